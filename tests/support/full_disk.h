#pragma once
// A folder on a disk that is all but full, for the tests of failed writes:
// a small tmpfs mounted there when the machine allows it (only root may
// mount), else the runtime's write hook standing in for one (every write
// through runtime/output_file.h to a file in the folder fails with ENOSPC
// once the room is used up).
#include <cstddef>
#include <string>

class FullDisk {
public:
    // Makes the folder `path` (which must not exist) and mounts the disk there.
    explicit FullDisk(std::string path);
    // Leaves the folder (when it is the current directory) and unmounts it.
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Whether a real file system stands behind the folder.
    bool mounted() const { return mounted_; }

    // Fills the disk, leaving about `room` bytes (a whole number of pages
    // on a tmpfs) for what is written next. Files put there before stay.
    void Fill(std::size_t room);

private:
    std::string path_;
    bool mounted_ = false;
};
