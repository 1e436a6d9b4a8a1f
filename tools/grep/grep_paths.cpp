/*
 * Expands the paths of a command line into one flat list of files to search, kept in the order
 * given. A path that is a directory is replaced by its files; one that is not, or that stat fails
 * on, is passed on unchanged. A directory that cannot be opened is noted in `problems` and the
 * walk goes on.
 */
#include "grep_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

void AddDirectory(const std::string& dir, bool recursive, std::vector<GrepTarget>* out,
                  std::vector<GrepPathProblem>* problems) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) {
        problems->push_back({dir, std::strerror(errno)});
        return;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
    // readdir promises no order. Subdirectories are sorted among the files, so with recursion b/x
    // comes between a and c.
    std::sort(names.begin(), names.end());
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    for (const std::string& name : names) {
        const std::string path = prefix + name;
        struct stat info {};
        // As grep -r: links met inside a directory are not followed.
        if (::lstat(path.c_str(), &info) != 0) continue;
        if (S_ISREG(info.st_mode)) out->push_back({path, false});
        else if (S_ISDIR(info.st_mode) && recursive) AddDirectory(path, recursive, out, problems);
    }
}

}  // namespace

std::vector<GrepTarget> CollectGrepTargets(const std::vector<std::string>& paths, bool recursive,
                                           std::vector<GrepPathProblem>* problems) {
    std::vector<GrepTarget> out;
    for (const std::string& path : paths) {
        struct stat info {};
        // stat follows links, so a link to a directory is expanded when named on the command line.
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) AddDirectory(path, recursive, &out, problems);
        else out.push_back({path, true});  // opening it tells what is wrong with it
    }
    return out;
}
