#pragma once
// The program's heap: blocks of exactly the size asked for. When a block
// cannot be had the program ends with the run-time error "Out of storage"
// (exit code 0, as every end of the program), so callers never see a null.
#include "runtime/types.h"

void InitHeap();

// Returns a block of `size` bytes (a block of size 0 is a valid, unique
// pointer). Never returns null.
void* HeapAlloc(std::size_t size);

// Gives back a block of `size` bytes from HeapAlloc; null is ignored.
void HeapFree(void* block, std::size_t size);

// Writes CR LF "Runtime error: " message CR LF to standard error and ends the
// process with exit code 0.
[[noreturn]] void FatalRuntimeError(const char* message);

// For tests: the next `count` allocations succeed, every one after fails.
// A negative count lets every allocation succeed again.
void HeapFailAfter(long count);
