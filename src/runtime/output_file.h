#pragma once
// Files the program writes: "Tomelens.tmp", a printer file, the profile.
// A folder of guides is outside input, and any name in it may be a symbolic
// link to another of the user's files, or a pipe that never takes a write.
// So a name is written only when it is a regular file that is no link, or
// when nothing has that name yet (a new file gets mode 0644 under the
// umask); anything else is refused, with the reason, and left as it is.
// Results are return values; nothing here reports to the user.
//
// Writing past the process's file size limit fails with EFBIG instead of
// ending the program: the first output file opened here ignores SIGXFSZ.
#include <sys/types.h>

#include <cstdint>

#include "runtime/file.h"
#include "runtime/types.h"

// Why a file was not written.
enum class RtRefusal : u8 {
    kNone,
    kSystem,          // the system's error number in `error` says why
    kSymbolicLink,    // the name is a symbolic link, whether it leads anywhere or not
    kNotRegularFile,  // a directory, a pipe, a device or a socket
    kReadOnly,        // no write permission bit: read-only, whoever runs the program
};

struct RtOutcome {
    RtRefusal refusal = RtRefusal::kNone;
    int error = 0;  // for kSystem
    bool ok() const { return refusal == RtRefusal::kNone; }
};

inline RtOutcome RtSystemFailure(int error) { return RtOutcome{RtRefusal::kSystem, error}; }

// What a name is, looked at without following a link: OK for a writable
// regular file or no file at all (*exists tells which), the refusal
// otherwise.
RtOutcome RtCheckOutputName(const char* path, bool* exists = nullptr);

// Opens `path` for reading and writing at position 0, keeping what it
// holds, or makes it (mode 0644 under the umask). Nothing is changed of a
// name that is refused.
RtOutcome RtOpenOutput(const char* path, RtFile* file);

// Puts `bytes` in place of the file `path`: they are written to a new file
// beside it, which is then renamed over the name, so when anything fails
// the old file stays whole and nothing new is left. A replaced file keeps
// its permissions.
RtOutcome RtReplaceFile(const char* path, const u8* bytes, std::size_t count);

// Writes all `count` bytes at the file position; on a failure the result
// says why (what was written before it stays written).
RtOutcome RtWriteAll(RtFile file, const u8* bytes, std::size_t count);

// Writes `count` bytes at the file position; returns how many were written.
std::size_t RtWrite(RtFile file, const u8* bytes, std::size_t count);

// Moves the file position to `offset` from the start of the file.
bool RtSetPosition(RtFile file, std::uint64_t offset);

// Cuts the file to `length` bytes.
RtOutcome RtTruncate(RtFile file, std::uint64_t length);

// Closes the file, telling a failure the system reports only then.
RtOutcome RtCloseOutput(RtFile* file);

// Tests stand in for the disk: every write of the functions above goes
// through the hook while one is set (nullptr: the system's write). It
// answers as write(2) does, errno included.
using RtWriteHook = ssize_t (*)(int descriptor, const void* bytes, std::size_t count);
void RtSetWriteHook(RtWriteHook hook);
