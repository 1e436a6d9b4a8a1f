#pragma once
// The choice that `tomelens --find TEXT` looks for: a choice of a guide
// menu or of a short entry (a line of a list) whose text, without the
// blanks around it, reads TEXT without regard to case (folded as the
// search folds); when no choice reads it, a choice whose first word reads
// TEXT (letters, digits and "_", with or without the "()" that follows it:
// "FUNC150" and "FUNC150()" find "FUNC150() returns..."). Read with readers
// of their own (search/guide_choices.h), so any thread may look.
#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/types.h"

// What is compared: code page 437 text without its surrounding blanks, folded.
std::string ChoiceKey(std::string_view cp437);

// A guide's path and the offset of an entry in it.
using ChoiceTarget = std::pair<std::string, u32>;

// The entries that the choices of `guides` with the key `key` lead to,
// each once, in the order of the guides and of their choices (menus first);
// only when none reads the key whole, those whose first word reads it.
// Guides that do not open give none. `stop` (may be null) ends it early,
// with none.
std::vector<ChoiceTarget> ChoiceTargets(const std::vector<std::string>& guides, const std::string& key,
                                        const std::atomic<bool>* stop = nullptr);
