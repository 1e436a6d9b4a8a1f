/*
 * Asks the system for the current directory on each call and keeps no copy, so completed names
 * follow the latest successful change.
 */
#include "runtime/current_directory.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "runtime/file_names.h"

std::string RtCurrentDirectory() {
    std::vector<char> buffer(256);
    // Directories can lie deeper than any fixed buffer; grow until it fits.
    while (buffer.size() <= (1u << 20)) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) return std::string(buffer.data());
        if (errno != ERANGE) return std::string();
        // Doubling from 256 makes 1048576 bytes the last size tried; a path that does not fit even
        // then gives the empty string.
        buffer.resize(buffer.size() * 2);
    }
    return std::string();
}

bool RtChangeDirectory(const std::string& path) {
    return !path.empty() && ::chdir(path.c_str()) == 0;
}

std::string CompleteName(std::string_view name) {
    if (IsAbsoluteName(name)) return std::string(name);
    std::string current = RtCurrentDirectory();
    if (current.empty()) return std::string(name);
    return JoinPath(current, name);
}
