#include "input_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace {

int MakeFile() {
    int fd = ::memfd_create("tomelens-fuzz-input", MFD_CLOEXEC);
    if (fd >= 0) return fd;
    char name[] = "/tmp/tomelens-fuzz-input-XXXXXX";
    fd = ::mkstemp(name);
    if (fd < 0) std::abort();
    ::unlink(name);
    return fd;
}

}  // namespace

const std::string& StoreFuzzInput(const std::uint8_t* data, std::size_t size) {
    static const int fd = MakeFile();
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (::ftruncate(fd, 0) != 0) std::abort();
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    return path;
}
