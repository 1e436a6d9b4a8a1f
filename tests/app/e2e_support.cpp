/*
 * Runs the built viewer under a virtual X display and gathers what it prints. The two start
 * functions each build one shell script, which starts the viewer in the background, closes its
 * windows by title, waits for it and prints its exit status last, so tests can check the end of
 * the output. Both hand the script to the shell runner as a single quoted argument.
 */
#include "app/e2e_support.h"

#include <sys/wait.h>

#include <cstdio>

ShellRun RunShell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    // A shell ended by a signal has no exit code and gives -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Quoted(const std::string& s) {
    std::string q = "'";
    // A single quote closes the string, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'. Quoted text can therefore be quoted again inside a whole script.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

ShellRun StartAndClose(const std::string& directory, const std::string& args,
                       const std::vector<std::string>& titles, const std::string& key) {
    std::string closes;
    if (!key.empty() && !titles.empty())
        closes = "timeout 30 xdotool search --sync --onlyvisible --name " + Quoted(titles.back()) +
                 " >/dev/null; sleep 1; xdotool key " + Quoted(key) + "; ";
    // Titles are closed in order; one failure sets closed=1, and the viewer is then killed so that
    // the wait ends.
    for (const std::string& title : titles)
        closes += "\"$X\" " + Quoted(title) + " 30000 || closed=1; ";
    const std::string script =
        "cd " + Quoted(directory) + " && X=" + Quoted(X_CLOSE_WINDOW) +
        "; QT_QPA_PLATFORM=xcb ASAN_OPTIONS=\"$ASAN_OPTIONS:strict_string_checks=0\" timeout 60 " +
        Quoted(TOMELENS_PROGRAM) + " " + args + " & pid=$!; closed=0; " + closes +
        "[ $closed -eq 0 ] || kill $pid; wait $pid; echo \"closed=$closed exit=$?\"";
    return RunShell("xvfb-run -a -s '-screen 0 1024x768x24' sh -c " + Quoted(script));
}

ShellRun StartDriveAndClose(const std::string& directory, const std::string& args,
                            const std::string& title, const std::string& drive, const std::string& closeTitle) {
    // args goes in unquoted, so it may hold several words; drive can use $W, the window found, and
    // $pid.
    const std::string script =
        "cd " + Quoted(directory) + " || exit 1; QT_QPA_PLATFORM=xcb ASAN_OPTIONS=\"$ASAN_OPTIONS:strict_string_checks=0\" " +
        "timeout 60 " + Quoted(TOMELENS_PROGRAM) + " " + args + " & pid=$!; " +
        "W=$(timeout 30 xdotool search --sync --onlyvisible --name " + Quoted("^" + title + "$") + " | head -n 1); " +
        "[ -n \"$W\" ] && xdotool windowfocus --sync \"$W\"; sleep 1; " + drive + "; " +
        Quoted(X_CLOSE_WINDOW) + " " + Quoted(closeTitle.empty() ? title : closeTitle) +
        " 30000 || kill $pid; wait $pid; echo \"exit=$?\"";
    return RunShell("xvfb-run -a -s '-screen 0 1024x768x24' sh -c " + Quoted(script));
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size test comes first because the unsigned subtraction would wrap for a shorter text.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

