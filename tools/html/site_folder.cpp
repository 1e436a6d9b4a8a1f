/*
 * Writes files below one folder and replaces a file only when the tool wrote it, unless forced.
 * Open comes first: it opens the folder and loads the manifest into before_; OpenGuideFolder then
 * hands out indexes into folders_. WriteFile and the Begin/End pair both go through Create, which
 * makes the file new or, once MayReplace agrees, makes a temporary that End renames into place.
 * Create records the names in written_ under lock_, and SaveManifest, called last, joins them with
 * before_ for the next run.
 */
#include "site_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Begins with "#", so ReadManifest skips it instead of taking it for a file name.
constexpr std::string_view kManifestHeader = "# tomelens-html: the files it wrote here\n";

std::string Reason() { return std::strerror(errno); }

// A write may take fewer bytes than asked, so what it took is cut off the front and the rest is
// offered again; a call broken off by a signal is repeated. On false, errno still holds the cause
// for Reason.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameWithoutCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace

SiteFolder::~SiteFolder() {
    for (const Folder& f : folders_) ::close(f.fd);
    if (top_ >= 0) ::close(top_);
}

bool SiteFolder::Open(const std::string& path, bool force, std::string* why) {
    path_ = path;
    force_ = force;
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        *why = path + ": " + Reason();
        return false;
    }
    // No O_NOFOLLOW here, unlike the opens below the folder: the path given may itself be a
    // symbolic link.
    top_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (top_ < 0) {
        *why = path + ": " + (errno == ENOTDIR ? std::string("not a folder") : Reason());
        return false;
    }
    ReadManifest();
    return true;
}

void SiteFolder::ReadManifest() {
    // A missing manifest is no error: before_ stays empty and nothing counts as written earlier.
    // O_NONBLOCK keeps the open from waiting when the name belongs to a pipe, which the S_ISREG
    // test then leaves unread.
    const int fd = ::openat(top_, kManifestName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    std::string text;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char block[65536];
        for (;;) {
            const ssize_t n = ::read(fd, block, sizeof block);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text.append(block, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    // One name a line; a line that is no name of the tool's is looked up
    // like any other and matches nothing it writes.
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // A last line without its line feed still counts as a name.
        if (end == std::string::npos) end = text.size();
        if (end > at && text[at] != '#') before_.insert(text.substr(at, end - at));
        at = end + 1;
    }
}

int SiteFolder::OpenGuideFolder(const std::string& name, std::string* why) {
    if (::mkdirat(top_, name.c_str(), 0777) != 0 && errno != EEXIST) {
        *why = Shown(kTop, name) + ": " + Reason();
        return -1;
    }
    // mkdirat lets pass whatever has the name already, so it is this open that refuses a plain
    // file or a symbolic link.
    const int fd = ::openat(top_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        *why = Shown(kTop, name) + ": " +
               (errno == ENOTDIR || errno == ELOOP ? std::string("not a folder") : Reason());
        return -1;
    }
    // The handle is the index in folders_, so a folder must keep its place there until the
    // destructor. push_back may move the vector, so no other thread may use a handle meanwhile.
    folders_.push_back(Folder{name, fd});
    return static_cast<int>(folders_.size()) - 1;
}

std::string SiteFolder::Relative(int folder, std::string_view name) const {
    if (folder == kTop) return std::string(name);
    return folders_[folder].name + "/" + std::string(name);
}

std::string SiteFolder::Shown(int folder, std::string_view name) const {
    const std::string sep = !path_.empty() && path_.back() == '/' ? "" : "/";
    return path_ + sep + Relative(folder, name);
}

bool SiteFolder::Create(int folder, std::string_view name, Pending* file, std::string* why) {
    const int dir = FolderFd(folder);
    const std::string n(name);
    const std::string relative = Relative(folder, name);
    file->folder = folder;
    file->name = n;
    file->temporary.clear();
    // O_EXCL makes the test for an existing file and the creation one step; a symbolic link of
    // that name counts as existing too.
    file->fd = ::openat(dir, n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file->fd >= 0) {
        std::lock_guard<std::mutex> hold(lock_);
        written_.insert(relative);
        return true;
    }
    if (errno != EEXIST) {
        *why = Shown(folder, name) + ": " + Reason();
        return false;
    }
    if (!MayReplace(folder, name, why)) return false;
    // Written beside it and renamed over it: a file linked elsewhere too
    // keeps its contents there, and a symbolic link is replaced, not followed.
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned number;
        {
            std::lock_guard<std::mutex> hold(lock_);
            number = temporaries_++;
        }
        // The process number keeps two runs apart, the counter two threads of one run. A name that
        // is there already gives EEXIST and the next number is tried, up to 100 times; another
        // error ends the loop at once.
        std::string temporary = ".tomelens-html-" + std::to_string(::getpid()) + "-" + std::to_string(number);
        file->fd = ::openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file->fd >= 0) {
            file->temporary = std::move(temporary);
            std::lock_guard<std::mutex> hold(lock_);
            written_.insert(relative);
            return true;
        }
        if (errno != EEXIST) break;
    }
    *why = Shown(folder, name) + ": " + Reason();
    return false;
}

// Two tests: the tool wrote the file (in an earlier run or in this one) or force is set, and it is
// a regular file or a symbolic link. Force lifts only the first, so a folder of that name is
// refused even then.
bool SiteFolder::MayReplace(int folder, std::string_view name, std::string* why) const {
    const std::string relative = Relative(folder, name);
    bool mine;
    {
        std::lock_guard<std::mutex> hold(lock_);
        mine = before_.count(relative) != 0 || written_.count(relative) != 0;
    }
    if (!force_ && !mine) {
        *why = Shown(folder, name) + ": is there already and was not written by tomelens-html (--force replaces it)";
        return false;
    }
    struct stat info {};
    if (::fstatat(FolderFd(folder), std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        *why = Shown(folder, name) + ": " + Reason();
        return false;
    }
    if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        *why = Shown(folder, name) + ": is there already and is not a file";
        return false;
    }
    return true;
}

// Looks without creating anything, so it can be asked ahead; Create still makes its own check when
// the file is written.
bool SiteFolder::MayWrite(int folder, std::string_view name, std::string* why) const {
    struct stat info {};
    if (::fstatat(FolderFd(folder), std::string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return MayReplace(folder, name, why);
    if (errno == ENOENT) return true;
    *why = Shown(folder, name) + ": " + Reason();
    return false;
}

bool SiteFolder::Begin(int folder, std::string_view name, Pending* file, std::string* why) {
    return Create(folder, name, file, why);
}

bool SiteFolder::End(Pending* file, std::string* why) {
    const int dir = FolderFd(file->folder);
    // close can report a write that failed late, so its result decides whether the temporary may
    // take the real name.
    bool ok = ::close(file->fd) == 0;
    if (!ok) *why = Shown(file->folder, file->name) + ": " + Reason();
    file->fd = -1;
    if (file->temporary.empty()) return ok;
    // Until this rename the old contents stay under the name, and after it the whole new file is
    // there. A temporary that cannot be put in place is removed.
    if (ok && ::renameat(dir, file->temporary.c_str(), dir, file->name.c_str()) != 0) {
        *why = Shown(file->folder, file->name) + ": " + Reason();
        ok = false;
    }
    if (!ok) ::unlinkat(dir, file->temporary.c_str(), 0);
    file->temporary.clear();
    return ok;
}

bool SiteFolder::WriteFile(int folder, std::string_view name, std::string_view bytes, std::string* why) {
    Pending file;
    if (!Create(folder, name, &file, why)) return false;
    if (!WriteAll(file.fd, bytes)) {
        *why = Shown(folder, name) + ": " + Reason();
        ::close(file.fd);
        if (!file.temporary.empty()) ::unlinkat(FolderFd(folder), file.temporary.c_str(), 0);
        return false;
    }
    return End(&file, why);
}

bool SiteFolder::SaveManifest(std::string* why) {
    // Names of an earlier run that were not written now stay listed, so a later run may still
    // replace those files. Sorting makes the text independent of the order of the sets.
    std::vector<std::string> names(written_.begin(), written_.end());
    for (const std::string& n : before_)
        if (written_.count(n) == 0) names.push_back(n);
    std::sort(names.begin(), names.end());
    std::string text(kManifestHeader);
    for (const std::string& n : names) text += n + "\n";
    // The manifest is the tool's own file, so it is always replaced.
    const bool force = force_;
    // MayReplace reads force_ without the lock, so no other thread may be writing files while it
    // is changed here.
    force_ = true;
    const bool ok = WriteFile(kTop, kManifestName, text, why);
    force_ = force;
    return ok;
}

// For example, "guides/C++ Lib.ng" loses its folder and extension and becomes "C---Lib"; if
// "c---lib" is taken, the result is "C---Lib-2".
std::string SiteGuideName(std::string_view path, const std::vector<std::string>& taken) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const std::size_t slash = path.rfind('/');
    std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = base.rfind('.');
    // A dot in first place does not start an extension: ".ng" keeps its letters and becomes "-ng".
    if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
    std::string name;
    for (char c : base) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        name += kept ? c : '-';
    }
    // Cut before a number is added, so the number is kept whole.
    if (name.size() > 100) name.resize(100);
    if (name.empty()) name = "guide";
    auto isTaken = [&](const std::string& n) {
        return std::any_of(taken.begin(), taken.end(), [&](const std::string& t) { return SameWithoutCase(t, n); });
    };
    if (!isTaken(name)) return name;
    for (unsigned k = 2;; ++k) {
        const std::string numbered = name + "-" + std::to_string(k);
        if (!isTaken(numbered)) return numbered;
    }
}
