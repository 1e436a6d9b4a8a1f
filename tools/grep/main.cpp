// tomelens-grep: the command line around RunGrep.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "grep_colors.h"
#include "grep_command_line.h"
#include "grep_run.h"
#include "tool_command_line.h"
#include "tomelens-grep.1.h"

int main(int argc, char** argv) {
    // The search threads make many small hits: their heaps grow and shrink
    // in large steps, not a page at a time (each step holds up every
    // thread's page faults).
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    GrepCommand command;
    std::string error;
    if (!ParseGrepCommandLine(argc, argv, &command, &error)) {
        WriteText(stderr, error);
        return kGrepTrouble;
    }
    // -h is grep's "no guide names", so only --help shows the manual.
    if (command.help) {
        WriteText(stdout, kGrepManual);
        return kGrepMatched;
    }
    if (command.version) {
        WriteText(stdout, "tomelens-grep " + ToolVersion() + "\n");
        return kGrepMatched;
    }
    GrepColors colors;
    if (GrepUsesColor(command.color, STDOUT_FILENO)) {
        std::string warning;
        colors = ReadGrepColors(std::getenv("GREP_COLORS"), std::getenv("GREP_COLOR"), &warning);
        if (!warning.empty()) WriteText(stderr, "tomelens-grep: " + warning + "\n");
    }
    GrepResult result = RunGrep(command, STDOUT_FILENO, colors);
    WriteText(stdout, result.out);
    std::fflush(stdout);
    WriteText(stderr, result.err);
    return result.exitCode;
}
