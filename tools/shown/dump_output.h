#pragma once
// Output as it is made: one growing block of bytes that is written to a file
// descriptor whenever it holds a megabyte or more (so a dump of any guide
// needs little memory), or kept whole for the caller (a page of
// tomelens-html, made whole and then written to its file).
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/types.h"

class DumpOutput {
public:
    // fd -1: nothing is written; Take() hands out everything.
    explicit DumpOutput(int fd);
    ~DumpOutput();
    DumpOutput(const DumpOutput&) = delete;
    DumpOutput& operator=(const DumpOutput&) = delete;

    // Room for `count` more bytes at the end; Commit says where they end.
    char* Reserve(std::size_t count);
    void Commit(const char* end) { size_ = static_cast<std::size_t>(end - data_); }

    void Append(std::string_view text);
    void Append(char c);
    void AppendNumber(std::uint64_t value);

    // After each entry: writes out what is there once it is a megabyte.
    void EntryDone();
    // Writes out everything (nothing without a file descriptor).
    void Flush();
    // Everything made, for output kept whole.
    std::string Take();
    // The same without copying it; valid until the next change.
    std::string_view View() const { return std::string_view(data_ ? data_ : "", size_); }
    // Drops what was made and keeps the room, for the next output.
    void Clear() { size_ = 0; }
    std::size_t Size() const { return size_; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    int fd_;
};
