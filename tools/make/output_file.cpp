#include "output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "runtime/file.h"
#include "runtime/output_file.h"

bool WriteOutputFile(const std::string& path, const std::vector<u8>& bytes, std::string* error) {
    std::string temporary = path + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        *error = "cannot create a file beside it: " + std::string(std::strerror(errno));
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
