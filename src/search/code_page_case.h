#pragma once
// Case and words in a guide's code page, for the whole-guide search.
//
// Folding: two bytes are the same without case when the simple Unicode case
// folds of the characters they show are the same (as the text pane's search
// compares), so Cyrillic, Greek and accented letters fold as the ASCII
// letters do. FoldCodePage maps each byte to one byte of its kind: to the
// byte that shows its fold where the code page has that character (the
// capital letters to their small ones), otherwise to the first byte whose
// character folds the same; every byte that has no other case to itself.
// Below 0x80 only the ASCII capitals fold: the graphics of the low bytes stay
// as they are, even where the code page shows the same character again from
// 0x80 on (§ and ¶).
//
// Words: ASCII letters and digits, "_", and the letters of the code page
// (Unicode category L: accented Latin letters, ª º ƒ ß µ ⁿ, Greek, Cyrillic
// and Hebrew letters).
#include <cstddef>

#include "runtime/code_page.h"

inline u8 FoldCodePage(const CodePage& page, u8 byte) { return page.fold[byte]; }
inline bool IsCodePageWordByte(const CodePage& page, u8 byte) { return page.word[byte]; }

// `count` bytes of `from` folded into `to` (which may be `from`).
void FoldCodePageBytes(const CodePage& page, const u8* from, u8* to, std::size_t count);
