// tomelens-grep: the command line around RunGrep.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "grep_command_line.h"
#include "grep_run.h"
#include "tool_command_line.h"
#include "tomelens-grep.1.h"

int main(int argc, char** argv) {
    constexpr const char* kProgram = "tomelens-grep";
    // -h is grep's "no guide names", so only --help shows the manual.
    if (AnswersHelpOrVersion(argc, argv, kProgram, kGrepManual)) return kGrepMatched;
    // The search threads make many small hits: their heaps grow and shrink
    // in large steps, not a page at a time (each step holds up every
    // thread's page faults).
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    GrepCommand command;
    std::string error;
    if (!ParseGrepCommandLine(argc, argv, &command, &error)) return UsageError(kProgram, error, kGrepTrouble);
    GrepResult result = RunGrep(command, STDOUT_FILENO);
    WriteText(stdout, result.out);
    std::fflush(stdout);
    WriteText(stderr, result.err);
    return result.exitCode;
}
