#include "runtime/heap.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// Allocations still allowed before the next one fails; negative: no limit.
long allowedAllocations = -1;

void WriteAll(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

}  // namespace

void InitHeap() { allowedAllocations = -1; }

void HeapFailAfter(long count) { allowedAllocations = count; }

void* HeapAlloc(std::size_t size) {
    if (allowedAllocations == 0) FatalRuntimeError("Out of storage");
    if (allowedAllocations > 0) --allowedAllocations;
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) FatalRuntimeError("Out of storage");
    return block;
}

void HeapFree(void* block, std::size_t) { std::free(block); }

void FatalRuntimeError(const char* message) {
    WriteAll(STDERR_FILENO, "\r\nRuntime error: ");
    WriteAll(STDERR_FILENO, message);
    WriteAll(STDERR_FILENO, "\r\n");
    // The whole process ends at once; nothing of the program runs after it.
    ::_exit(0);
}
