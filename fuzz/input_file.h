#pragma once
// The input of a run as a file, for targets that read a guide by name through
// the real reader on a real file descriptor: a file in the scratch folder when
// that lies in memory (a name there is the quickest to open), else a memory
// file named through /proc/self/fd (an unlinked temporary file where there is
// none).
#include <cstddef>
#include <cstdint>
#include <string>

// Makes the file on the first call (aborts when it cannot be), replaces its
// content with the `size` bytes at `data`, and returns its name. In the
// scratch folder it is "fuzz-input", which no "*.NG" search finds.
const std::string& StoreFuzzInput(const std::uint8_t* data, std::size_t size);

// A file that each run writes its input over, open for writing.
struct RewrittenFile {
    int fd = -1;
    std::size_t size = 0;  // bytes it holds
};

// Replaces the content of `file` with the `size` bytes at `data` (aborts when
// it cannot): written over, and cut to its size only when it is shorter than
// before, since emptying it first would give its pages back only to take
// them again.
void Rewrite(RewrittenFile& file, const std::uint8_t* data, std::size_t size);
