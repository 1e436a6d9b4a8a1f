#pragma once
// Files the program writes (the output file "Tomelens.tmp"): opened for
// reading and writing, created when missing. Results are return values;
// nothing here reports to the user.
#include <cstdint>

#include "runtime/file.h"
#include "runtime/types.h"

enum class RtOutputMode {
    OpenOrCreate,  // an existing file keeps its contents; the position is 0
    Replace,       // an existing file is emptied
};

// Opens `path` for reading and writing. A file that allows nobody to write
// it is read-only and is not opened, whoever runs the program; nothing of
// such a file, or of one that cannot be opened, is changed.
bool RtOpenOutput(const char* path, RtOutputMode mode, RtFile* file);

// Writes `count` bytes at the file position; returns how many were written.
std::size_t RtWrite(RtFile file, const u8* bytes, std::size_t count);

// Moves the file position to `offset` from the start of the file.
bool RtSetPosition(RtFile file, std::uint64_t offset);
