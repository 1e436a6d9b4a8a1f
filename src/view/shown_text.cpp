#include "view/shown_text.h"

#include <algorithm>

#include "view/entry_text.h"

u32 LinesInsideBody(BodyView body, u32 first, u16 lineCount, u32* end) {
    u32 at = first;
    u32 count = 0;
    while (count < lineCount && at < body.size) {
        if (body.data[at] == 0) {
            // A run of empty lines at once.
            const u32 empty = ZeroRunLength(body.data + at, std::min<u32>(body.size - at, lineCount - count));
            at += empty;
            count += empty;
            continue;
        }
        at += MeasureStoredLine(body, at).consumed;
        ++count;
    }
    *end = at;
    return count;
}

u32 AllLinesInsideBody(const ConvertedText& converted, BodyView body, u16 lineCount, u32* end) {
    // The lines the conversion looked at all began inside the body (it
    // stops at the first that does not): counting goes on after them.
    const u16 left = static_cast<u16>(lineCount - std::min<u32>(converted.linesInBody, lineCount));
    return converted.linesInBody + LinesInsideBody(body, converted.end, left, end);
}

EntryShownText ConvertShownText(const Entry& entry, u8* buffer) {
    const EntryHeader& h = entry.header;
    const BodyView body = EntryBody(entry);
    u32 first = 0;
    if (h.entryType == kShortEntry) first = kShortEntryItemSize * h.itemCount;
    // One pass converts the lines and tells how many the body holds; only
    // when the text buffer filled first are the rest counted on their own.
    const ConvertedText converted = ConvertEntryLines(h.itemCount, buffer, body, first);
    EntryShownText shown{{}, converted.linesInBody, converted.end};
    if (converted.full) shown.linesInBody = AllLinesInsideBody(converted, body, h.itemCount, &shown.end);
    // The lines that start past the body are not shown: each is one line feed at the end.
    const u32 pastBody = converted.lines > shown.linesInBody ? converted.lines - shown.linesInBody : 0;
    shown.text = std::string_view(reinterpret_cast<const char*>(buffer), converted.length - 1u - pastBody);
    return shown;
}
