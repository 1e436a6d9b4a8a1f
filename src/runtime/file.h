#pragma once
// Files of the run-time: open by name, read, position, close. Results are
// return values; nothing here reports to the user.
#include "runtime/types.h"

struct RtFile {
    int descriptor;  // -1 when not open
};

inline constexpr RtFile kNoFile{-1};

// Opens an existing regular file for reading only. Others may go on reading
// it; the program itself never writes a file it opened this way.
bool RtOpenRead(const char* path, RtFile* file);
void RtClose(RtFile* file);

// Moves the file position to `offset` from the start of the file.
bool RtSeek(RtFile file, u32 offset);

// Reads up to `count` bytes at the file position; returns how many were read
// (0 at the end of the file or on an error).
std::size_t RtRead(RtFile file, u8* destination, std::size_t count);

// Reads up to `count` bytes at `offset` from the start of the file, without
// moving the file position; returns how many were read (fewer only at the
// end of the file or on an error).
std::size_t RtReadAt(RtFile file, std::uint64_t offset, u8* destination, std::size_t count);

// Size of the open file in bytes, or 0 when it cannot be told.
std::uint64_t RtFileSize(RtFile file);
