#pragma once
// Finding the real file for a name typed without regard to case, as the file
// system the program was written for would: "GUIDE.NG" finds "guide.ng",
// "DIR.OLD\GUIDE.NG" finds "dir.old/Guide.ng".
#include <optional>
#include <string>
#include <string_view>

#include "runtime/directory_search.h"

// The path of the `wanted` thing (kFile or kDirectory) that `name` names.
// "/" and "\" both separate directories; every part of the name is looked up
// in the directory before it, first as spelled, then among that directory's
// entries without regard to case (the first in byte order wins when several
// differ only by case). Every part but the last must be a directory. The
// result uses "/" only; it is absolute when `name` starts with a separator
// and relative to the current directory otherwise. Empty optional when
// nothing of that kind is there, or the name is empty or holds a zero byte.
std::optional<std::string> ResolveNameIgnoringCase(std::string_view name, FileKind wanted);
