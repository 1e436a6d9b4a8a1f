#pragma once
// The core of tomelens-grep: searching the guides of a command line and
// writing what grep would, so that the program and the tests run the same
// code.
#include <string>

#include "grep_colors.h"
#include "grep_command_line.h"

struct GrepResult {
    int exitCode = kGrepNoMatch;
    std::string out;  // standard output, when it was not written to a file descriptor
    std::string err;  // standard error: one message per line
};

// Searches and writes standard output to `fd` as it goes (-1: kept in
// `out`). `colors` are used when the command asks for colour (and, for
// --color=auto, `fd` is a terminal).
GrepResult RunGrep(const GrepCommand& command, int fd, const GrepColors& colors = {});

// Whether --color's WHEN gives colour on `fd`: "auto" on a terminal whose
// TERM is set and not "dumb", as grep decides.
bool GrepUsesColor(GrepColorWhen when, int fd);
