/*
 * Keeps one input file for the whole process: StoreFuzzInput makes it on the first call, has
 * Rewrite put each run's bytes into it and returns the same name every time. The descriptor is
 * never closed here, which a /proc/self/fd name depends on.
 */
#include "input_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

#include "scratch_folder.h"

namespace {

struct InputFile {
    RewrittenFile file;
    std::string path;
};

InputFile MakeFile() {
    if (ScratchFolderInMemory()) {
        std::string path = ScratchFolder() + "/fuzz-input";
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) std::abort();
        return {{fd, 0}, path};
    }
    int fd = ::memfd_create("tomelens-fuzz-input", MFD_CLOEXEC);
    if (fd < 0) {
        char name[] = "/tmp/tomelens-fuzz-input-XXXXXX";
        fd = ::mkstemp(name);
        if (fd < 0) std::abort();
        ::unlink(name);
    }
    return {{fd, 0}, "/proc/self/fd/" + std::to_string(fd)};
}

}  // namespace

void Rewrite(RewrittenFile& file, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(file.fd, data + done, size - done, static_cast<off_t>(done));
        if (n <= 0) std::abort();
        done += static_cast<std::size_t>(n);
    }
    // After 100 bytes, an input of 40 overwrites the front and the file is cut to 40; a following
    // one of 70 simply grows it.
    if (size < file.size && ::ftruncate(file.fd, static_cast<off_t>(size)) != 0) std::abort();
    file.size = size;
}

const std::string& StoreFuzzInput(const std::uint8_t* data, std::size_t size) {
    static InputFile input = MakeFile();
    Rewrite(input.file, data, size);
    return input.path;
}
