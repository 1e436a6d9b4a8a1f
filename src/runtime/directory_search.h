#pragma once
// Looking at the file system: what a path names, and the guide files of a
// directory.
#include <string>
#include <vector>

enum class FileKind {
    kMissing,    // nothing there, or it cannot be looked at
    kFile,       // a regular file (through symbolic links)
    kDirectory,  // a directory (through symbolic links)
    kOther,      // devices, pipes, sockets: never opened as a guide
};

FileKind KindOfPath(const std::string& path);

// Names of the entries of `directory` ("." when empty), without "." and
// "..", in ascending byte order so that every listing of the same directory
// comes out alike. Empty when the directory cannot be read; `error` (when
// given) is then the system's reason, else 0.
std::vector<std::string> ListDirectory(const std::string& directory, int* error = nullptr);

// The guide files of `directory` ("." when empty): the names that "*.NG"
// matches without regard to case, whatever their length, in ascending byte
// order. The search takes what the guide list of the open-guide dialog takes
// on the system the program was written for: normal, read-only and hidden
// files (hidden: the name starts with "."). It leaves out directories, and
// everything that is no regular file (devices and pipes, which stand where
// system files stood: opening a pipe would wait for a writer). A file that
// cannot be read is listed here; opening it is what fails.
std::vector<std::string> FindGuideFiles(const std::string& directory);

// The folders of `directory` ("." when empty) that a reader looks into:
// directories (through symbolic links) whose name does not start with ".",
// in ascending byte order.
std::vector<std::string> FindSubfolders(const std::string& directory);

// `path` made absolute (against the current directory) and plain: no ".",
// no "..", no doubled or trailing "/" (symbolic links are left as they are).
std::string PlainAbsolutePath(const std::string& path);
