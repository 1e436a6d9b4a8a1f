#pragma once
// The errors found in a guide source: the first ones by line are kept to be
// shown, the others only counted, so that a source made of errors costs no
// more than the errors shown.
#include <cstddef>
#include <string>
#include <vector>

struct SourceError {
    int line;  // 1-based
    std::string message;
    int column = 0;  // 1-based, in characters; 0: the line as a whole
};

class SourceErrors {
public:
    // Past a screenful the rest are mostly echoes of the first ones.
    static constexpr std::size_t kKept = 50;

    void Add(int line, std::string message, int column = 0);
    // Every error found, kept or not.
    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }
    // The first kKept errors by line; those of one line in the order found.
    const std::vector<SourceError>& Kept() const { return kept_; }

private:
    std::vector<SourceError> kept_;  // in order of line
    std::size_t count_ = 0;
};
