/*
 * Gathers appended text, single characters and numbers at the end of one heap block. Reserve makes
 * the room, flushing first when there is a descriptor and growing the block when that is not
 * enough, and the size moves on only after the bytes are in place.
 */
#include "dump_output.h"


#include <charconv>
#include <cstring>

#include "runtime/heap.h"
#include "runtime/output_file.h"

namespace {

constexpr std::size_t kWriteAt = 1 << 20;
// Output kept whole starts small (most of it is a few lines) and doubles.
constexpr std::size_t kFirstKept = 4096;

}  // namespace

DumpOutput::DumpOutput(int fd) : fd_(fd) {}

DumpOutput::~DumpOutput() {
    Flush();
    HeapFree(data_, capacity_);
}

char* DumpOutput::Reserve(std::size_t count) {
    if (capacity_ - size_ >= count) return data_ + size_;
    if (fd_ >= 0) Flush();
    if (capacity_ - size_ < count) {
        // EntryDone leaves less than kWriteAt bytes behind, so a block for a descriptor still has
        // over 64 KiB for the next entry before Reserve must flush in the middle of it.
        const std::size_t first = fd_ >= 0 ? kWriteAt + 64 * 1024 : kFirstKept;
        std::size_t capacity = capacity_ < first ? first : capacity_;
        while (capacity - size_ < count) capacity *= 2;
        char* grown = static_cast<char*>(HeapAlloc(capacity));
        if (size_ > 0) std::memcpy(grown, data_, size_);
        HeapFree(data_, capacity_);
        data_ = grown;
        capacity_ = capacity;
    }
    return data_ + size_;
}

void DumpOutput::Append(std::string_view text) {
    char* at = Reserve(text.size());
    if (!text.empty()) std::memcpy(at, text.data(), text.size());
    size_ += text.size();
}

void DumpOutput::Append(char c) {
    *Reserve(1) = c;
    ++size_;
}

void DumpOutput::AppendNumber(std::uint64_t value) {
    // The largest 64-bit value has 20 digits, so to_chars cannot run out of room.
    char* at = Reserve(20);
    Commit(std::to_chars(at, at + 20, value).ptr);
}

void DumpOutput::EntryDone() {
    if (fd_ >= 0 && size_ >= kWriteAt) Flush();
}

void DumpOutput::Flush() {
    if (fd_ < 0) return;
    // A closed pipe or a full disk: the rest goes nowhere.
    (void)RtWrite(RtFile{fd_}, reinterpret_cast<const u8*>(data_), size_);
    size_ = 0;
}

std::string DumpOutput::Take() {
    std::string text(data_ ? data_ : "", size_);
    size_ = 0;
    return text;
}
