#pragma once
// A text line of a short or long entry, from the code page bytes of the
// source to the bytes stored in the guide: line codes pass through as
// written ("^B", "^C41", "^^"), runs of three or more plain spaces become the
// space-run code (0xFF and a count).
#include <string>
#include <string_view>

#include "view/entry_text.h"

// A guide line holds at most 255 bytes before its zero byte (the viewer reads
// a line into 256 bytes), and the viewer shows at most 256 characters of it.
inline constexpr u32 kMaxStoredLine = kLineBufferSize - 1;
inline constexpr u32 kMaxShownLine = kLineBufferSize;

struct StoredLine {
    std::string bytes;  // as stored, without the zero byte
    u32 shown = 0;      // characters the viewer shows for it
};

// False with `error` set when the line cannot be stored as written: a byte
// 0xFF (the space-run code itself), a "^C" without two hexadecimal digits, a
// "^A" without its two bytes, or a line past the limits above.
bool StoreTextLine(std::string_view bytes, StoredLine* line, std::string* error);
