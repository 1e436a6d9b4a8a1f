#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/file.h"
#include "runtime/output_file.h"

namespace {

// The folder that `path` names a file in ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Why no file can be made in the folder of `path`, `saved` being the errno of
// the attempt: the folder itself, when it is missing or is no folder.
std::string WhyNoFileBeside(const std::string& path, int saved) {
    const std::string folder = FolderOf(path);
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        if (errno == ENOENT) return "the folder \"" + folder + "\" does not exist";
    } else if (!S_ISDIR(info.st_mode)) {
        return "\"" + folder + "\" is not a folder";
    }
    return "cannot create a file in the folder \"" + folder + "\": " + std::strerror(saved);
}

}  // namespace

bool WriteOutputFile(const std::string& path, const std::vector<u8>& bytes, std::string* error) {
    std::string temporary = path + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        *error = WhyNoFileBeside(path, errno);
        return false;
    }
    // mkstemp makes the file private; a guide gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && RtWrite(RtFile{fd}, bytes.data(), bytes.size()) == bytes.size();
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        *error = std::strerror(saved);
    }
    return ok;
}

bool ReplacesFile(const std::string& output, const std::string& source) {
    // The output is renamed into place: that replaces the name `output`, so
    // a link there is replaced, not followed; the source is read through links.
    struct stat out {};
    struct stat in {};
    return ::lstat(output.c_str(), &out) == 0 && ::stat(source.c_str(), &in) == 0 &&
           out.st_dev == in.st_dev && out.st_ino == in.st_ino;
}

bool ReadSourceFile(const std::string& path, std::string* text, std::string* error) {
    // RtOpenRead turns away a pipe or device at once instead of waiting on it.
    RtFile file;
    errno = 0;
    if (!RtOpenRead(path.c_str(), &file)) {
        *error = errno != 0 ? std::strerror(errno) : "not a regular file";
        return false;
    }
    text->clear();
    u8 block[65536];
    std::size_t n = 0;
    do {
        errno = 0;
        n = RtRead(file, block, sizeof block);
        text->append(reinterpret_cast<const char*>(block), n);
    } while (n == sizeof block);
    // A short read is the end of the file, or an error that set errno (an
    // interrupted read was taken up again).
    const int saved = errno;
    RtClose(&file);
    if (saved != 0 && saved != EINTR) {
        *error = std::strerror(saved);
        return false;
    }
    return true;
}
