#pragma once
// A text line of a short or long entry, from the code page 437 bytes of the
// source to the bytes stored in the guide: line codes pass through as
// written ("^B", "^C41", "^^"), runs of three or more plain spaces become the
// space-run code (0xFF and a count).
#include <string>
#include <string_view>

#include "runtime/types.h"

// A guide line holds at most 255 bytes before its zero byte, and the viewer
// shows at most 256 characters of it.
inline constexpr u32 kMaxStoredLine = 255;
inline constexpr u32 kMaxShownLine = 256;

struct StoredLine {
    std::string bytes;  // as stored, without the zero byte
    u32 shown = 0;      // characters the viewer shows for it
};

// False with `error` set when the line cannot be stored as written: a byte
// 0xFF (the space-run code itself), a "^C" without two hexadecimal digits, a
// "^A" without its two bytes, or a line past the limits above.
bool StoreTextLine(std::string_view cp437, StoredLine* line, std::string* error);
