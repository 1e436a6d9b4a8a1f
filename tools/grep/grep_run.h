#pragma once
// The core of tomelens-grep: searching the guides of a command line and
// writing what grep would, so that the program and the tests run the same
// code.
#include <string>

#include "grep_command_line.h"

struct GrepResult {
    int exitCode = kGrepNoMatch;
    std::string out;  // standard output, when it was not written to a file descriptor
    std::string err;  // standard error: one message per line
};

// Searches and writes standard output to `fd` as it goes (-1: kept in `out`).
GrepResult RunGrep(const GrepCommand& command, int fd);
