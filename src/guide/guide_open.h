#pragma once
// Opening a guide file by name for a reader of its own (tomelens-dump, the
// whole-guide search), telling why it does not open.
#include <string>

#include "guide/guide_reader.h"

enum class GuideOpenFailure {
    None,
    CannotOpen,  // missing, unreadable, a directory, not a regular file
    NotAGuide,   // it begins neither with "NG" nor with "EH"
};

// Opens `path` into `guide` (OpenGuideFile). On failure nothing stays open
// and `why` says what is wrong ("No such file or directory", "is a
// directory", "not a guide file (...)").
GuideOpenFailure OpenGuideByName(const std::string& path, GuideFile* guide, std::string* why);
