#pragma once
// Every choice a guide offers, for looking up a word among them (tomelens
// --find): the choices of its menus as the action bar shows them, and the
// lines of its short entries, each with the entry it leads to. Read with a
// reader of its own, so any thread may call it.
#include <atomic>
#include <string>
#include <vector>

#include "runtime/types.h"

struct CodePage;

struct GuideChoice {
    std::string text;  // as shown, in the guide's code page
    u32 target = 0;    // offset of the entry it leads to
    u32 entry = 0;     // offset of the short entry that holds it; 0 for a menu choice
};

// False when `path` does not open as a guide. A damaged guide gives the
// choices that can be read. `stop` (may be null) ends the walk early.
// `page` (may be null) gets the guide's code page, which the texts are in:
// `codePage` where it is not 0, else the one found in its text.
bool ReadGuideChoices(const std::string& path, std::vector<GuideChoice>* choices,
                      const std::atomic<bool>* stop = nullptr, u16 codePage = 0, const CodePage** page = nullptr);
