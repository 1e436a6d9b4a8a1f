#include "source_errors.h"

#include <algorithm>

void SourceErrors::Add(int line, std::string message, int column) {
    ++count_;
    // An error on a later line than the last kept, or on its line (found
    // after it), is not among the first.
    if (kept_.size() == kKept && line >= kept_.back().line) return;
    const auto at = std::upper_bound(kept_.begin(), kept_.end(), line,
                                     [](int l, const SourceError& e) { return l < e.line; });
    kept_.insert(at, SourceError{line, std::move(message), column});
    if (kept_.size() > kKept) kept_.pop_back();
}
