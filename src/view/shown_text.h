#pragma once
// The text an entry shows: its stored lines converted (view/entry_text.h),
// without the lines that begin past the end of its body (a damaged entry
// whose counts promise more than its body holds).
#include <string_view>

#include "guide/guide_reader.h"
#include "view/entry_text.h"

struct EntryShownText {
    std::string_view text;  // the shown lines, each followed by a line feed; no closing zero
    u32 linesInBody;        // of the entry's itemCount lines, those that begin inside the body
    u32 end;                // body offset after the last of those
};

// Number of the first `lineCount` stored lines from body offset `first` that
// begin inside the body, stepping as the conversion does. `end` receives the
// offset after the last.
u32 LinesInsideBody(BodyView body, u32 first, u16 lineCount, u32* end);

// LinesInsideBody of all `lineCount` lines from the first one converted,
// for a conversion that stopped at a full buffer (`converted.full`):
// counting goes on from where it stopped. `end` as above.
u32 AllLinesInsideBody(const ConvertedText& converted, BodyView body, u16 lineCount, u32* end);

// Converts the short or long entry read into `entry` into `buffer`
// (kTextBufferSize bytes); the text points into it.
EntryShownText ConvertShownText(const Entry& entry, u8* buffer);
