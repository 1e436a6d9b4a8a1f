/*
 * Reads the /proc/self/exe link and cuts its target at the last slash; a failed lookup passes
 * through as an empty string.
 */
#include "runtime/program_dir.h"

#include <unistd.h>

#include <vector>

std::string ProgramPath() {
    std::vector<char> buffer(4096);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return std::string();
        // readlink adds no terminating zero, so n sets the length.
        if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
        // The link filled the buffer and may have been cut: try a larger one.
        if (buffer.size() >= (1u << 20)) return std::string();
        // Eight doublings take 4096 to 1048576, the last size tried.
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramDirectory() {
    const std::string path = ProgramPath();
    return path.empty() ? std::string() : DirectoryOfPath(path);
}

std::string DirectoryOfPath(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return std::string();
    // Cutting "/tool" at 0 would give the empty result that means no slash.
    if (slash == 0) return std::string("/");
    return std::string(path.substr(0, slash));
}
