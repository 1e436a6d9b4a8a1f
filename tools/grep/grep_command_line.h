#pragma once
// The command line of tomelens-grep, in grep's conventions.
#include <string>
#include <vector>

#include "runtime/types.h"

struct GrepCommand {
    std::string pattern;             // UTF-8
    std::vector<std::string> paths;  // guides and directories
    bool fixed = false;              // -F
    bool ignoreCase = false;         // -i
    bool wholeWords = false;         // -w
    bool count = false;              // -c
    bool listGuides = false;         // -l
    bool recursive = false;          // -r
    bool json = false;               // --json
    bool url = false;                // --url: lines start with the entry's address
    bool limited = false;            // -m given
    u32 maxLines = 0;                // -m NUM
    int withGuide = -1;              // -H 1, -h 0, neither -1 (shown when more than one guide)
};

// Exit statuses, as grep's.
inline constexpr int kGrepMatched = 0;
inline constexpr int kGrepNoMatch = 1;
inline constexpr int kGrepTrouble = 2;

// Parses argv (without --help and --version, answered before). False with
// `error` when the command line is wrong.
bool ParseGrepCommandLine(int argc, char** argv, GrepCommand* command, std::string* error);
