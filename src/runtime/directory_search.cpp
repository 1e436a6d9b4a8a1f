/*
 * Classifies paths with stat and lists directories in sorted order; the guide and subfolder
 * searches build on both. Each search filters the listing by name first and asks the file system
 * only about names that pass. Separately, a path can be made absolute and plain by editing its
 * text alone. No state is kept between calls.
 */
#include "runtime/directory_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "runtime/current_directory.h"
#include "runtime/file_names.h"

FileKind KindOfPath(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return FileKind::kMissing;
    if (S_ISREG(info.st_mode)) return FileKind::kFile;
    if (S_ISDIR(info.st_mode)) return FileKind::kDirectory;
    return FileKind::kOther;
}

std::vector<std::string> ListDirectory(const std::string& directory, int* error) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    // Read before any other call can overwrite errno.
    if (error) *error = dir == nullptr ? errno : 0;
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> FindGuideFiles(const std::string& directory) {
    std::vector<std::string> found;
    for (std::string& name : ListDirectory(directory)) {
        if (!MatchesGuidePattern(name)) continue;
        // With an empty directory the joined path is the bare name, which stat resolves against
        // the same current directory that was listed.
        if (KindOfPath(JoinPath(directory, name)) != FileKind::kFile) continue;
        found.push_back(std::move(name));
    }
    return found;
}

std::vector<std::string> FindSubfolders(const std::string& directory) {
    std::vector<std::string> found;
    for (std::string& name : ListDirectory(directory)) {
        if (IsHiddenName(name)) continue;
        if (KindOfPath(JoinPath(directory.empty() ? "." : directory, name)) != FileKind::kDirectory) continue;
        found.push_back(std::move(name));
    }
    return found;
}

std::string PlainAbsolutePath(const std::string& path) {
    const std::string full = path.empty() || path[0] != '/' ? JoinPath(RtCurrentDirectory(), path) : path;
    std::vector<std::string> parts;
    std::size_t at = 0;
    // The bound includes the size so that the last part, which has no slash after it, is handled
    // too. "/a/./b/../c/" keeps a and c and gives "/a/c".
    while (at <= full.size()) {
        std::size_t slash = full.find('/', at);
        if (slash == std::string::npos) slash = full.size();
        const std::string part = full.substr(at, slash - at);
        if (part == "..") {
            // A ".." at the root stays there. After a link it drops the link's own name, not a
            // part of its target.
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = slash + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    // No parts left means the root itself.
    return out.empty() ? "/" : out;
}
