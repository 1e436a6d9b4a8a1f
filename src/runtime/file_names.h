#pragma once
// Tests on file names, made as on the file system the program was written
// for: "/" and "\" both separate directories, and names compare without
// regard to the case of letters. Nothing here touches the file system.
#include <string>
#include <string_view>

inline constexpr std::string_view kDefaultExtension = ".NG";

// "/" or "\".
bool IsPathSeparator(char c);

// True when a "." is found searching backwards from the end of `name` before
// any ":", "\" or "/": "GUIDE.TXT" and "DIR.OLD\GUIDE.NG" have an extension,
// "DIR.OLD\GUIDE" and "dir.old/guide" have none.
bool NameHasExtension(std::string_view name);

// `name` with ".NG" appended.
std::string WithDefaultExtension(std::string_view name);

// True when `name` holds "*" or "?". Such a name never names a guide.
bool HasWildcards(std::string_view name);

// True when the name starts with a separator (it does not depend on the
// current directory).
bool IsAbsoluteName(std::string_view name);

// Letters compare without case (ASCII letters; other bytes must be equal).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// True for a name that the pattern "*.NG" matches: any name, the empty one
// included, followed by ".NG" in any case ("guide.ng", "A.Ng", ".ng").
bool MatchesGuidePattern(std::string_view name);

// A hidden file is one whose name starts with ".".
bool IsHiddenName(std::string_view name);

// `directory` and `name` joined with "/"; `name` alone when `directory` is
// empty, and no second "/" when `directory` already ends with a separator.
std::string JoinPath(std::string_view directory, std::string_view name);
