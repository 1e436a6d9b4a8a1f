/*
 * Judges and builds names purely as text, so no result says whether a file exists. One separator
 * test serves the extension, absolute-name and joining rules, and one ASCII case folding serves
 * the comparisons.
 */
#include "runtime/file_names.h"

namespace {

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

bool NameHasExtension(std::string_view name) {
    // The index runs one ahead of the character, since an unsigned count cannot go below zero to
    // end the loop.
    for (std::size_t i = name.size(); i > 0; --i) {
        char c = name[i - 1];
        // A leading dot counts too, so ".guide" and ".." have an extension.
        if (c == '.') return true;
        if (c == ':' || IsPathSeparator(c)) return false;
    }
    return false;
}

std::string WithDefaultExtension(std::string_view name) {
    std::string result(name);
    result += kDefaultExtension;
    return result;
}

bool HasWildcards(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

bool IsAbsoluteName(std::string_view name) { return !name.empty() && IsPathSeparator(name[0]); }

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool MatchesGuidePattern(std::string_view name) {
    // Without this the subtraction below would wrap for a name such as "ng", and substr would
    // throw.
    if (name.size() < kDefaultExtension.size()) return false;
    return SameNameIgnoringCase(name.substr(name.size() - kDefaultExtension.size()),
                                kDefaultExtension);
}

bool IsHiddenName(std::string_view name) { return !name.empty() && name[0] == '.'; }

std::string JoinPath(std::string_view directory, std::string_view name) {
    std::string result(directory);
    if (!result.empty() && !IsPathSeparator(result.back())) result += '/';
    result += name;
    return result;
}
