/*
 * Walks a name part by part from the root or the current directory, replacing each part by the
 * spelling found on disk. Each step keeps its first match and does not go back: if "a" and "A"
 * both exist, "a/x" is looked for only in "a".
 */
#include "runtime/name_resolution.h"

#include <vector>

#include "runtime/file_names.h"

namespace {

std::vector<std::string_view> SplitName(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs one past the end so that the last part is closed too; empty parts are dropped, so
    // "a//b\" gives "a" and "b".
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || IsPathSeparator(name[i])) {
            if (i > start) parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The entry of `base` that `part` names as a thing of kind `wanted`.
std::optional<std::string> FindPart(const std::string& base, std::string_view part,
                                    FileKind wanted) {
    std::string spelled(part);
    // The exact spelling wins over other cases and saves the listing. It is also how "." and ".."
    // resolve, since ListDirectory leaves them out.
    if (KindOfPath(JoinPath(base, spelled)) == wanted) return spelled;
    for (const std::string& entry : ListDirectory(base)) {
        if (entry != spelled && SameNameIgnoringCase(entry, part) &&
            KindOfPath(JoinPath(base, entry)) == wanted)
            return entry;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ResolveNameIgnoringCase(std::string_view name, FileKind wanted) {
    // A zero byte would end the name early in the system calls, which would then look at a
    // different file.
    if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
    std::vector<std::string_view> parts = SplitName(name);
    std::string path = IsAbsoluteName(name) ? "/" : "";
    if (parts.empty()) {
        // Nothing but separators: the root directory.
        if (wanted == FileKind::kDirectory && KindOfPath(path) == FileKind::kDirectory) return path;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        FileKind kind = i + 1 == parts.size() ? wanted : FileKind::kDirectory;
        std::optional<std::string> real = FindPart(path, parts[i], kind);
        if (!real) return std::nullopt;
        path = JoinPath(path, *real);
    }
    return path;
}
