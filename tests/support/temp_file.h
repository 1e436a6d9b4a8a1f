#pragma once
// Temporary files and folders for tests, removed when the object goes.
#include <optional>
#include <string>

#include "support/guide_builder.h"

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Path of `name` inside the folder.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes `bytes` to `name` inside the folder and returns its path.
    std::string Write(const std::string& name, const Bytes& bytes) const;

private:
    std::string path_;
};

// Makes or replaces the file at `path` with `bytes`.
void WriteWholeFile(const std::string& path, const std::string& bytes);
// The whole content of the file at `path`; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// The same, or nothing when there is no such file to read.
std::optional<std::string> ReadFileIfPresent(const std::string& path);
