#pragma once
// Where the viewer keeps what a reader leaves behind, and the reading state
// file there: "$XDG_DATA_HOME/tomelens/" (or "~/.local/share/tomelens/"
// without it), the file "reading-state". It is read once at the start and
// written at each change of guide and at the end, the way the profile is
// written (runtime/store_file.h): the whole file beside it, flushed, renamed
// over it, under a lock, no symbolic link followed, only a regular file.
//
// Two viewers may run at once: each change is made to the file as it is
// when the change is written, so neither loses the other's guides. A file
// that is not a reading state (damaged, or another program's) is never
// written over without a copy of it kept beside it ("reading-state.damaged")
// and never stops the viewer: it reads as an empty state.
#include <functional>
#include <string>

#include "reading/reading_state.h"
#include "runtime/store_file.h"

inline constexpr const char* kReadingStateName = "reading-state";
// A change waits this long at most for another viewer's lock.
inline constexpr unsigned kReadingStateLockWait = 2000;

// The folder for the reader's files: "$XDG_DATA_HOME/tomelens" when
// XDG_DATA_HOME is an absolute path, else "$HOME/.local/share/tomelens";
// empty when neither can be told. It need not exist.
std::string ReaderDataDirectory();
// Makes `directory` and its missing parents (mode 0700). False with the
// system's error number in `error` when it cannot be made.
bool MakeReaderDataDirectory(const std::string& directory, int* error);

struct ReadingStateLoad {
    RtStoreFileState file = RtStoreFileState::kMissing;
    bool damaged = false;  // read, but no reading state
    RtStoreOutcome why;    // for an unreadable file
    ReadingState state;    // empty unless a reading state was read
};
ReadingStateLoad LoadReadingState(const std::string& path);

// Changes the reading state at `path` as `change` does to the state the
// file holds now (an empty one for no file, a damaged or foreign one),
// making the folder when it is missing. A damaged or foreign file is kept
// beside it first (`keptCopy` gets its name); when the copy cannot be made
// the file stays as it is. `written` gets the state now in the file.
RtStoreOutcome ChangeReadingState(const std::string& path, const std::function<void(ReadingState&)>& change,
                                  ReadingState* written, std::string* keptCopy);
