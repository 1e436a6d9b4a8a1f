#pragma once
// The guides a tomelens-grep command line names: files as given, and the
// regular files of each directory (its subdirectories too with -r), in name
// order; with -r and no path, those of the working directory, named without
// "./". Whether a file in a directory is a guide is told by its magic when
// it is searched. --include and --exclude choose among the files as grep's
// do: a file in a directory by its name, a file given by any end of its
// path that follows a "/" (or the whole); the last glob that matches
// decides, and where none does, a file is taken unless the first glob is an
// --include.
#include <string>
#include <vector>

#include "grep_command_line.h"

struct GrepTarget {
    std::string path;
    bool named;  // given on the command line: one that is not a guide is an error
};

struct GrepPathProblem {
    std::string path;
    std::string why;
};

std::vector<GrepTarget> CollectGrepTargets(const std::vector<std::string>& paths, bool recursive,
                                           const std::vector<GrepGlob>& globs,
                                           std::vector<GrepPathProblem>* problems);

// Whether the globs take a file: `name` is its name in its directory, or
// with `named` the path given.
bool GrepGlobsTake(const std::vector<GrepGlob>& globs, const std::string& name, bool named);
