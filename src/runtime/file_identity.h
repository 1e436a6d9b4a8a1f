#pragma once
// Which file an open file is: its path, and whether a name leads to it.
// The CurrentGuide keeps its file, not the name it was opened by; these
// tell the whole-guide search which guide that is.
#include <string>

#include "runtime/file.h"

// The path of the open file (absolute), or empty when it cannot be told
// (not open, or its name is gone: it was removed while open).
std::string PathOfOpenFile(RtFile file);

// The absolute path of `path`, links resolved when it exists; otherwise
// the current directory in front of a relative path.
std::string AbsolutePathOf(const std::string& path);

// Whether `path` names the very file `file` has open (the same device and
// inode, whatever name or link leads there).
bool IsSameFile(RtFile file, const std::string& path);
