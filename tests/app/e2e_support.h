#pragma once
// For the tests that run the built program as a user starts it, on a
// virtual X display of its own (xvfb-run), driven by keys and clicks
// (xdotool) and closed as a window manager's close button closes it.
#include <string>
#include <vector>

struct ShellRun {
    std::string output;  // standard output and standard error
    int status = -1;     // the shell's exit status
};

ShellRun RunShell(const std::string& command);

// `s` quoted for the shell.
std::string Quoted(const std::string& s);

bool EndsWith(const std::string& text, const std::string& end);

// Starts the viewer in `directory` with `args` on a fresh virtual display,
// presses `key` (if any) once the window titled like the last of `titles`
// is up, closes the windows with these titles one after the other as a
// window manager's close button would, and prints what happened as
// "closed=... exit=...". The program uses the display, whatever the tests
// around it use.
ShellRun StartAndClose(const std::string& directory, const std::string& args,
                       const std::vector<std::string>& titles, const std::string& key = "");

// Starts the viewer in `directory` with `args` on a fresh virtual display,
// waits for its window titled `title`, gives it the keyboard focus (there is
// no window manager to do it) and runs the shell commands `drive` (which use
// xdotool; $W is the window), then closes the window, titled `closeTitle`
// by then when one is given. Prints "exit=...". The second's pause lets the
// program take the focus it was given before the first key comes, however
// busy the machine.
ShellRun StartDriveAndClose(const std::string& directory, const std::string& args,
                            const std::string& title, const std::string& drive,
                            const std::string& closeTitle = "");

// A shell function for the drives: `snap TEXT COPY` waits until
// "Tomelens.tmp" holds TEXT (or gives up) and keeps a copy of it as COPY.
inline constexpr const char* kSnapOutputFile =
    "snap() { i=0; while [ $i -lt 200 ] && [ \"$(cat Tomelens.tmp 2>/dev/null)\" != \"$1\" ]; do "
    "sleep 0.05; i=$((i+1)); done; cp Tomelens.tmp \"$2\" 2>/dev/null; }; ";
