/*
 * Finds the folder for the reader's files, makes it when needed, and loads or changes the reading
 * state. Loading turns a file's bytes into a state and reports a file it cannot parse as damaged,
 * with an empty state. Changing runs inside RtChangeStoreFile: the callback parses the bytes it is
 * handed, applies the caller's change and returns the formatted result, so the change works on
 * those bytes and not on a state loaded earlier.
 */
#include "reading/reading_store.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr mode_t kDirectoryMode = 0700;

// An unset or relative HOME falls through to the user's passwd entry, held to the same rule; empty
// when neither gives an absolute path.
std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && entry->pw_dir[0] == '/')
        return entry->pw_dir;
    return {};
}

// "/a/b" gives "/a"; "/a" and a name without a slash give "/", where MakeReaderDataDirectory stops
// climbing.
std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

std::string ReaderDataDirectory() {
    // XDG base directories: a relative value is to be ignored.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return std::string(data) + "/tomelens";
    const std::string home = HomeDirectory();
    if (home.empty()) return {};
    return home + "/.local/share/tomelens";
}

bool MakeReaderDataDirectory(const std::string& directory, int* error) {
    struct stat info {};
    if (::stat(directory.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        *error = ENOTDIR;
        return false;
    }
    // Parents come first, since mkdir makes one level only.
    if (directory.size() > 1 && !MakeReaderDataDirectory(DirectoryOf(directory), error)) return false;
    // EEXIST counts as made: another viewer may create the directory after the stat above.
    if (::mkdir(directory.c_str(), kDirectoryMode) == 0 || errno == EEXIST) return true;
    *error = errno;
    return false;
}

ReadingStateLoad LoadReadingState(const std::string& path) {
    ReadingStateLoad load;
    const RtStoreFile file = RtReadStoreFile(path, kMaxReadingStateBytes);
    load.file = file.state;
    load.why = file.why;
    if (file.state != RtStoreFileState::kRead) return load;
    if (std::optional<ReadingState> state = ParseReadingState(file.bytes)) {
        load.state = std::move(*state);
    } else {
        load.damaged = true;
    }
    return load;
}

RtStoreOutcome ChangeReadingState(const std::string& path, const std::function<void(ReadingState&)>& change,
                                  ReadingState* written, std::string* keptCopy) {
    int error = 0;
    if (!MakeReaderDataDirectory(DirectoryOf(path), &error)) return RtStoreOutcome{RtStoreFailure::kSystem, error, false};
    ReadingState result;
    const RtStoreOutcome outcome = RtChangeStoreFile(
        path, kMaxReadingStateBytes, kReadingStateLockWait, [&](const RtStoreFile& file, std::string* replacement) {
            ReadingState state;
            if (file.state == RtStoreFileState::kRead) {
                std::optional<ReadingState> read = ParseReadingState(file.bytes);
                if (read) {
                    state = std::move(*read);
                } else if (!RtKeepCopyBeside(path, file.bytes, keptCopy).ok()) {
                    return RtStoreChange::kRefused;
                }
            }
            change(state);
            result = state;
            *replacement = FormatReadingState(state);
            return RtStoreChange::kReplace;
        });
    // On failure `written` is left alone, as `result` may hold a change that never reached the
    // file.
    if (outcome.ok() && written) *written = std::move(result);
    return outcome;
}
