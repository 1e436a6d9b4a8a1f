#pragma once
// The guides a tomelens-grep command line names: files as given, and the
// regular files of each directory (its subdirectories too with -r), in name
// order. Whether a file in a directory is a guide is told by its magic when
// it is searched.
#include <string>
#include <vector>

struct GrepTarget {
    std::string path;
    bool named;  // given on the command line: one that is not a guide is an error
};

struct GrepPathProblem {
    std::string path;
    std::string why;
};

std::vector<GrepTarget> CollectGrepTargets(const std::vector<std::string>& paths, bool recursive,
                                           std::vector<GrepPathProblem>* problems);
