/*
 * Turns the paths of a command line into the list of files to search. CollectGrepTargets takes a
 * given file when the globs allow it and hands each directory to AddDirectory, which calls itself
 * for subdirectories with -r. A directory that cannot be listed becomes an entry in problems and
 * the rest goes on.
 */
#include "grep_paths.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <cstring>

#include "runtime/directory_search.h"

namespace {

// A glob against a name: "*" and "?" match "/" too, as in grep.
bool Matches(const std::string& glob, const char* name) { return ::fnmatch(glob.c_str(), name, 0) == 0; }

// A path given: the whole of it, or any end of it that follows a "/".
bool MatchesSuffix(const std::string& glob, const std::string& path) {
    if (Matches(glob, path.c_str())) return true;
    // For "a/b/c" this tries "b/c" and then "c"; in "a//b" only the second slash starts an end.
    for (std::size_t at = 0; at + 1 < path.size(); ++at)
        if (path[at] == '/' && path[at + 1] != '/' && Matches(glob, path.c_str() + at + 1)) return true;
    return false;
}

void AddDirectory(const std::string& dir, const std::string& prefix, bool recursive,
                  const std::vector<GrepGlob>& globs, std::vector<GrepTarget>* out,
                  std::vector<GrepPathProblem>* problems) {
    int error = 0;
    const std::vector<std::string> names = ListDirectory(dir, &error);
    if (error) {
        problems->push_back({dir, std::strerror(error)});
        return;
    }
    for (const std::string& name : names) {
        const std::string path = prefix + name;
        struct stat info {};
        // As grep -r: links met inside a directory are not followed.
        if (::lstat(path.c_str(), &info) != 0) continue;
        if (S_ISREG(info.st_mode)) {
            if (GrepGlobsTake(globs, name, false)) out->push_back({path, false});
        } else if (S_ISDIR(info.st_mode) && recursive) {
            // The globs are not asked about directories, so an --exclude that matches this name
            // does not keep its files out.
            AddDirectory(path, path + "/", recursive, globs, out, problems);
        }
    }
}

}  // namespace

bool GrepGlobsTake(const std::vector<GrepGlob>& globs, const std::string& name, bool named) {
    // Walked from the back, so the first match found is the last glob given.
    for (auto g = globs.rbegin(); g != globs.rend(); ++g)
        if (named ? MatchesSuffix(g->pattern, name) : Matches(g->pattern, name.c_str())) return g->include;
    return globs.empty() || !globs.front().include;
}

std::vector<GrepTarget> CollectGrepTargets(const std::vector<std::string>& paths, bool recursive,
                                           const std::vector<GrepGlob>& globs,
                                           std::vector<GrepPathProblem>* problems) {
    std::vector<GrepTarget> out;
    if (paths.empty() && recursive) AddDirectory(".", "", recursive, globs, &out, problems);
    for (const std::string& path : paths) {
        struct stat info {};
        // stat, unlike the lstat above, follows a link, so a link to a directory given by name is
        // searched.
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            // Keeps "dir/" from turning into "dir//name".
            const std::string prefix = path.empty() || path.back() == '/' ? path : path + "/";
            AddDirectory(path, prefix, recursive, globs, &out, problems);
        } else if (GrepGlobsTake(globs, path, true)) {
            out.push_back({path, true});  // opening it tells what is wrong with it
        }
    }
    return out;
}
