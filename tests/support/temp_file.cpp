/*
 * Gives each TempDir object a new folder that its destructor deletes with what it holds, and reads
 * and writes whole files as raw bytes.
 */
#include "support/temp_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tomelens-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable string; when it
    // fails, path_ is left empty.
    char* made = ::mkdtemp(pattern.data());
    path_ = made ? std::string(made) : std::string();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const Bytes& bytes) const {
    std::string full = File(name);
    std::ofstream file(full, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::optional<std::string> ReadFileIfPresent(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A missing file and an empty one look the same here.
std::string ReadWholeFile(const std::string& path) { return ReadFileIfPresent(path).value_or(std::string()); }

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
