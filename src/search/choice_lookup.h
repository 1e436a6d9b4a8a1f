#pragma once
// The choice that `tomelens --find TEXT` looks for: a choice of a guide
// menu or of a short entry (a line of a list) whose text, without the
// blanks around it, reads TEXT without regard to case (folded as the
// search folds); when no choice reads it, a choice whose first word reads
// TEXT (letters, digits and "_", with or without the "()" that follows it:
// "FUNC150" and "FUNC150()" find "FUNC150() returns..."). Each guide is read
// in its own code page, TEXT converted for it: a character that code page
// lacks is in no choice of that guide. Read with readers of their own
// (search/guide_choices.h), so any thread may look.
#include <atomic>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/code_page.h"
#include "runtime/types.h"

// What is compared: text of a code page without its surrounding blanks,
// folded in that code page.
std::string ChoiceKey(std::string_view bytes, const CodePage& page);

// A guide's path and the offset of an entry in it.
using ChoiceTarget = std::pair<std::string, u32>;

// The entries that the choices of `guides` reading `text` (UTF-8) lead to,
// each once, in the order of the guides and of their choices (menus first);
// only when none reads the text whole, those whose first word reads it.
// Guide i is read in `codePages[i]` where that is given and not 0, else in
// the code page found in its text. Guides that do not open give none.
// `stop` (may be null) ends it early, with none.
std::vector<ChoiceTarget> ChoiceTargets(const std::vector<std::string>& guides, std::string_view text,
                                        const std::vector<u16>& codePages = {},
                                        const std::atomic<bool>* stop = nullptr);
