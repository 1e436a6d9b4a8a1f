#pragma once
// A small file that the program keeps for itself (the profile, the reading
// state) and replaces whole: a change is never made in place. The new bytes
// are written to "<file>.new" beside it, flushed to the disk and renamed
// over the file, so whatever happens the file is either the old one or the
// new one, whole. Writers take turns through a lock on the ".new" file, and
// each reads the file only once it holds the lock, so two programs changing
// it at once lose neither's change.
//
// Such a file may lie in a folder of guides (the profile in the current
// directory), which is outside input: neither file is followed through a
// symbolic link, only regular files are read or written (see
// runtime/output_file.h), and a pipe of that name is never waited for.
// Results are return values; nothing here reports to the user.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

#include "runtime/types.h"

// Why a store file was not read or written.
enum class RtStoreFailure : u8 {
    kNone,
    kSystem,          // the system's error number in `error` says why
    kSymbolicLink,    // the name is a symbolic link
    kNotRegularFile,  // a directory, a pipe, a device
    kReadOnly,        // no write permission bit
    kTooLarge,        // the file is, or would grow, larger than is read back
    kLocked,          // another writer held the lock all the while
    kRefused,         // the change refused the file as it found it
};

struct RtStoreOutcome {
    RtStoreFailure failure = RtStoreFailure::kNone;
    int error = 0;         // for kSystem: the errno value
    bool newFile = false;  // the reason is the ".new" file's beside it, not the file's
    bool ok() const { return failure == RtStoreFailure::kNone; }
};

enum class RtStoreFileState : u8 { kRead, kMissing, kUnreadable };

// A store file as read: its bytes, or why it could not be read.
struct RtStoreFile {
    RtStoreFileState state = RtStoreFileState::kUnreadable;
    RtStoreOutcome why;  // for kUnreadable
    std::string bytes;   // for kRead
    mode_t mode = 0;     // for kRead: its permission bits
};

// Reads the whole file at `path`: kMissing when there is none, kUnreadable
// (with the reason) for a link, anything but a regular file, a file larger
// than `maxBytes`, or a failing read. Opened without following a link and
// without waiting, so that a pipe of that name cannot hold up the program.
RtStoreFile RtReadStoreFile(const std::string& path, std::size_t maxBytes);

// What a change made of the file as it found it under the lock.
enum class RtStoreChange : u8 {
    kReplace,      // the new bytes are to take the file's place
    kNothingToDo,  // the file stays as it is; the change succeeded
    kRefused,      // the file stays as it is; the change failed (kRefused)
};

// `current` is the file (kRead or kMissing) read under the lock; the change
// puts the file's new bytes in `replacement` when it answers kReplace.
using RtStoreChangeFunction = std::function<RtStoreChange(const RtStoreFile& current, std::string* replacement)>;

// Changes the file at `path`: takes the lock (waiting at most
// `lockWaitMilliseconds` for another writer), reads the file, lets `change`
// make its new bytes and puts them in its place, keeping its permissions. A
// file that cannot be read, a refused change, new bytes larger than
// `maxBytes` and every failure on the way leave the file as it was.
RtStoreOutcome RtChangeStoreFile(const std::string& path, std::size_t maxBytes, unsigned lockWaitMilliseconds,
                                 const RtStoreChangeFunction& change);

// For a change that replaces a file it cannot read as its own (damaged, or
// another program's): keeps a copy of `bytes` beside `path`, as
// "<path>.damaged", or "<path>.damaged-2" and on when that name is taken,
// never over another file. On success `copy` (if given) gets its name.
RtStoreOutcome RtKeepCopyBeside(const std::string& path, const std::string& bytes, std::string* copy = nullptr);
