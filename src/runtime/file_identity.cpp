/*
 * Finds the path of an open descriptor through the /proc/self/fd link, and compares files by
 * device and inode. A path read from that link is returned only once the comparison shows it still
 * leads to the open file.
 */
#include "runtime/file_identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string_view>

std::string PathOfOpenFile(RtFile file) {
    if (file.descriptor < 0) return {};
    const std::string link = "/proc/self/fd/" + std::to_string(file.descriptor);
    char buffer[PATH_MAX];
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
    // A pipe or socket has link text such as "pipe:[...]", with no leading slash.
    if (n <= 0 || buffer[0] != '/') return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    // The name of a file removed while open, which no longer leads to it.
    if (!IsSameFile(file, path)) return {};
    return path;
}

std::string AbsolutePathOf(const std::string& path) {
    // Given null, realpath allocates the result, hence the free.
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string resolved(real);
        std::free(real);
        return resolved;
    }
    if (!path.empty() && path[0] == '/') return path;
    char here[PATH_MAX];
    if (!::getcwd(here, sizeof here)) return path;
    return std::string(here) + "/" + path;
}

bool IsSameFile(RtFile file, const std::string& path) {
    struct stat open {}, named {};
    if (file.descriptor < 0 || fstat(file.descriptor, &open) != 0) return false;
    if (stat(path.c_str(), &named) != 0) return false;
    // Inode numbers are unique only within one device.
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}
