#include "view/shown_text.h"

#include "view/entry_text.h"

u32 LinesInsideBody(BodyView body, u32 first, u16 lineCount, u32* end) {
    u32 at = first;
    u32 count = 0;
    for (; count < lineCount && at < body.size; ++count) at += MeasureStoredLine(body, at).consumed;
    *end = at;
    return count;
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
    if (converted.full) shown.linesInBody = LinesInsideBody(body, first, h.itemCount, &shown.end);
    // The lines that start past the body are not shown: each is one line feed at the end.
    const u32 pastBody = converted.lines > shown.linesInBody ? converted.lines - shown.linesInBody : 0;
    shown.text = std::string_view(reinterpret_cast<const char*>(buffer), converted.length - 1u - pastBody);
    return shown;
}
