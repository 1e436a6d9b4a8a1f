#pragma once
// Case and words in code page 437, for the whole-guide search.
//
// Folding: two bytes are the same without case when the simple Unicode case
// folds of the characters they show are the same (as the text pane's search
// compares). FoldCp437 maps each byte to one byte of its kind: the ASCII
// letters to their small forms, and of the pairs Ç ç, Ü ü, É é, Ä ä, Å å,
// Æ æ, Ö ö, Ñ ñ, Σ σ, Φ φ each to its small letter; every other byte to
// itself (no other character of the code page has its other case there).
//
// Words: ASCII letters and digits, "_", and the letters of the code page
// (Unicode category L: the accented Latin letters, ª º ƒ ß µ ⁿ and the Greek
// letters).
#include <cstddef>

#include "runtime/types.h"

u8 FoldCp437(u8 byte);
bool IsCp437WordByte(u8 byte);

// `count` bytes of `from` folded into `to` (which may be `from`).
void FoldCp437Bytes(const u8* from, u8* to, std::size_t count);
