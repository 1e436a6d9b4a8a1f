#pragma once
// The input of a run as a file, for targets that read a guide by name through
// the real reader on a real file descriptor: a memory file (an unlinked
// temporary file where there is none), named through /proc/self/fd.
#include <cstddef>
#include <cstdint>
#include <string>

// Makes the file on the first call (aborts when it cannot be), replaces its
// content with the `size` bytes at `data`, and returns its name.
const std::string& StoreFuzzInput(const std::uint8_t* data, std::size_t size);
