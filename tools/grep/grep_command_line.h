#pragma once
// The command line of tomelens-grep, in grep's conventions: GNU grep's
// options (short ones clustered, long ones abbreviated, options among the
// operands), its meanings and its words for what is wrong.
#include <string>
#include <vector>

#include "runtime/types.h"

// --color's WHEN.
enum class GrepColorWhen { Never, Always, Auto };

// An --include or --exclude glob, in the order given.
struct GrepGlob {
    bool include;
    std::string pattern;
};

struct GrepCommand {
    std::vector<std::string> patterns;  // UTF-8; a line matches any of them (none: nothing)
    std::vector<std::string> paths;     // guides and directories
    bool fixed = false;              // -F
    bool ignoreCase = false;         // -i
    bool wholeWords = false;         // -w
    bool wholeLines = false;         // -x
    bool invert = false;             // -v
    bool count = false;              // -c
    bool listGuides = false;         // -l
    bool onlyMatching = false;       // -o
    bool quiet = false;              // -q
    bool noMessages = false;         // -s
    bool recursive = false;          // -r
    bool json = false;               // --json
    bool url = false;                // --url: lines start with the entry's address
    bool limited = false;            // -m given, and not negative
    u32 maxLines = 0;                // -m NUM
    bool contextGiven = false;       // -A, -B, -C or -NUM given: groups are parted by "--"
    u32 before = 0;                  // -B NUM (or -C)
    u32 after = 0;                   // -A NUM (or -C)
    int withGuide = -1;              // -H 1, -h 0, neither -1 (shown when more than one guide)
    GrepColorWhen color = GrepColorWhen::Never;  // --color[=WHEN]
    std::vector<GrepGlob> globs;     // --include, --exclude
    u16 codePage = 0;                // --code-page N; 0: each guide's own, found in its text
    bool help = false;               // --help: nothing else is done
    bool version = false;            // --version
};

// Exit statuses, as grep's.
inline constexpr int kGrepMatched = 0;
inline constexpr int kGrepNoMatch = 1;
inline constexpr int kGrepTrouble = 2;

// Parses argv; reads the pattern files of -f ("-": standard input). False
// when the command line is wrong, with `error` holding what to write on
// standard error, whole lines, as grep words them (and for a misused option
// the usage lines after it).
bool ParseGrepCommandLine(int argc, char** argv, GrepCommand* command, std::string* error);
