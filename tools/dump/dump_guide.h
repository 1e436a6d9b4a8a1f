#pragma once
// The core of tomelens-dump: everything it prints for a guide file, as
// strings, so that the program, the tests, the fuzz target and the benchmark
// run the same code without a process of their own.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/types.h"

enum class DumpCommand { Info, Menus, First, Entry, All };

struct DumpOptions {
    DumpCommand command = DumpCommand::All;
    u32 offset = 0;    // for DumpCommand::Entry
    bool json = false;
    bool raw = false;  // text as converted, without the UTF-8 conversion
    u16 codePage = 0;  // the guide's code page; 0: the one found in its text
};

// Exit codes of tomelens-dump.
inline constexpr int kDumpOk = 0;
inline constexpr int kDumpNothingShown = 1;  // the entry asked for shows nothing
inline constexpr int kDumpUsage = 2;         // bad command line
inline constexpr int kDumpCannotOpen = 3;    // missing file, not a guide
inline constexpr int kDumpDamaged = 4;       // shown what could be shown; the guide is damaged

struct DumpResult {
    int exitCode = kDumpOk;
    std::string out;  // for standard output (empty when it was written out)
    std::string err;  // for standard error: one message per line
};

// Opens `path` with a reader of its own (the CurrentGuide is not touched),
// loads its header, produces the output of `options`, and closes it again.
DumpResult DumpGuideFile(const std::string& path, const DumpOptions& options);
// The same, writing standard output to `fd` entry by entry as it is made.
DumpResult DumpGuideFileTo(const std::string& path, const DumpOptions& options, int fd);

// An entry offset as written on the command line: decimal, or hexadecimal
// after "0x". Nothing else (no sign, no spaces, nothing past 4 GiB).
std::optional<u32> ParseEntryOffset(std::string_view text);
