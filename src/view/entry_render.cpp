#include "view/entry_render.h"

#include <algorithm>
#include <string>

#include "runtime/heap.h"
#include "view/entry_damage.h"
#include "view/entry_text.h"
#include "view/guide_title.h"
#include "view/history.h"
#include "view/see_also.h"
#include "view/shown_text.h"
#include "view/viewer_handles.h"

Entry CurrentEntry{};

namespace {

bool initialised = false;

// The entry being shown: where it is, and whether every byte of it came
// from the file.
struct EntryShown {
    u32 offset;
    bool readWhole;
};

// Finds the first entry of `type` from the CurrentGuide's position on and
// reads it whole into the CurrentEntry. The walk ends at the end of the
// file; then the position goes back to where it was and nothing else has
// changed (the headers met on the way were read into a scratch header).
bool ReadEntryToShow(u16 type, EntryShown* shown) {
    const u32 start = CurrentGuide.position;
    EntryHeader scratch;
    u32 found = 0;
    if (!FindEntryOfType(start, type, &scratch, &found)) {
        CurrentGuide.position = start;
        return false;
    }
    ReadEntry(found, CurrentEntry);
    *shown = EntryShown{found, LastReadWhole()};
    HistoryPush(found);
    return true;
}

// The stored lines of the CurrentEntry that begin inside its body, and the
// body offset after the last of them; and the lines the pane shows.
struct LinesInBody {
    u32 count;
    u32 end;
    u32 shown;
};

// Tells, with the frame's title, what the entry on show lacks in a damaged
// guide, as tomelens-dump reports it, what its references lack (`seeAlso`)
// last; an entry that lacks nothing takes the report of the one before away.
void TellEntryDamage(const EntryShown& shown, LinesInBody lines, const std::vector<DamageNote>& seeAlso = {}) {
    std::vector<DamageNote> notes;
    NoteEntryDamage(shown.offset, CurrentEntry, shown.readWhole, lines.count, lines.end,
                    RtFileSize(CurrentGuide.file), &notes);
    notes.insert(notes.end(), seeAlso.begin(), seeAlso.end());
    ShowEntryDamage(EntryDamageReport(notes));
}

// FillSeeAlsoList, noting in `damage` (when not null) what the references of
// the entry at `offset` lack in a file of `fileSize` bytes.
void FillLinkList(const Entry& entry, u32 offset, std::uint64_t fileSize, std::vector<DamageNote>* damage) {
    bool first = true;
    ReadSeeAlso(offset, entry, fileSize, [&](const SeeAlsoReference& reference) {
        // The list takes zero-terminated texts; the title in the body may lack its zero.
        const std::string title(reference.title);
        if (first) WinSetWindowText(LinkListWindow, title.c_str());
        first = false;
        const SHORT index = static_cast<SHORT>(SHORT1FROMMR(
            WinSendMsg(LinkListWindow, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)),
                       MPFROMP(title.c_str()))));
        if (index < 0) return;  // LIT_ERROR or LIT_MEMERROR: the list took no item
        WinSendMsg(LinkListWindow, LM_SETITEMHANDLE, MPFROMSHORT(static_cast<USHORT>(index)),
                   MPFROMULONG(reference.offset));
    }, damage);
    if (entry.header.seeAlsoFlag == 0) return;
    WinSendMsg(LinkListWindow, LM_SELECTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_NONE)),
               MPFROMLONG(FALSE));
}

// A line leads somewhere when an entry header can be read at its target.
bool LeadsSomewhere(u32 target, std::uint64_t fileSize) {
    return target >= kGuideHeaderSize && static_cast<std::uint64_t>(target) + kEntryHeaderSize <= fileSize;
}

// A list often opens with lines that lead nowhere (the edges of a box, a
// heading): the cursor, and so the bar, starts on the first choice that
// leads somewhere, or on the first line when none does.
void PutCursorOnFirstChoice(u32 links) {
    const std::uint64_t fileSize = RtFileSize(CurrentGuide.file);
    u32 line = 0;
    while (line < links && !LeadsSomewhere(LineLinkTable[line], fileSize)) ++line;
    if (line == links) return;
    const MRESULT at = WinSendMsg(TextPaneWindow, MLM_CHARFROMLINE, MPFROMLONG(static_cast<LONG>(line)), 0);
    WinSendMsg(TextPaneWindow, MLM_SETSEL, at, at);
}

// The lines of a converted text worth showing. Past the end of a damaged
// body every line is empty. A short entry keeps one for each choice whose
// item begins inside the body, so every choice it describes can still be
// followed; the rest, and a long entry's lines past its body, are left out:
// counts that promise tens of thousands of lines would otherwise give the
// pane as many blank lines to lay out and to scroll through.
u32 LinesToShow(const ConvertedText& converted, BodyView body) {
    const u32 inBody = std::min(converted.linesInBody, converted.lines);
    if (CurrentEntry.header.entryType != kShortEntry) return inBody;
    const u32 itemsBegun = (body.size + kShortEntryItemSize - 1) / kShortEntryItemSize;
    return std::max(inBody, std::min(converted.lines, itemsBegun));
}

// Replaces the text pane's whole text with one import of the entry's lines,
// the first at body offset `firstLine`. A short entry's old text goes by
// MLM_DELETE, a long entry's by selecting it all and MLM_CLEAR.
LinesInBody ImportEntryText(u32 firstLine, bool clearBySelection) {
    u8* text = static_cast<u8*>(HeapAlloc(kTextBufferSize));
    const BodyView body = EntryBody(CurrentEntry);
    const u16 lineCount = CurrentEntry.header.itemCount;
    const ConvertedText converted = ConvertEntryLines(lineCount, text, body, firstLine);
    // Only when the text buffer filled first are the lines past it counted on their own.
    LinesInBody inBody{converted.linesInBody, converted.end, LinesToShow(converted, body)};
    if (converted.full) inBody.count = AllLinesInsideBody(converted, body, lineCount, &inBody.end);
    // The lines left out are the last ones, one line feed each.
    const u32 left = converted.lines - inBody.shown;
    const u16 length = static_cast<u16>(converted.length - left);
    text[length - 1] = 0;

    WinSendMsg(TextPaneWindow, MLM_FORMAT, MPFROMULONG(MLFIE_NOTRANS), 0);
    const LONG shown = LONGFROMMR(WinSendMsg(TextPaneWindow, MLM_QUERYTEXTLENGTH, 0, 0));
    if (shown > 0) {
        if (clearBySelection) {
            WinSendMsg(TextPaneWindow, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(shown));
            WinSendMsg(TextPaneWindow, MLM_CLEAR, 0, 0);
        } else {
            WinSendMsg(TextPaneWindow, MLM_DELETE, MPFROMLONG(0), MPFROMLONG(shown));
        }
    }
    WinSendMsg(TextPaneWindow, MLM_SETIMPORTEXPORT, MPFROMP(text), MPFROMULONG(kTextBufferSize));
    IPT insertAt = 0;
    WinSendMsg(TextPaneWindow, MLM_IMPORT, MPFROMP(&insertAt), MPFROMULONG(length));
    // The pane must not keep a pointer to the block given back below.
    WinSendMsg(TextPaneWindow, MLM_SETIMPORTEXPORT, 0, 0);

    HeapFree(text, kTextBufferSize);
    return inBody;
}

}  // namespace

void InitEntryRender() {
    if (initialised) return;
    initialised = true;
    InitGuideReader();
    InitHistory();
    CurrentEntry = Entry{};
}

bool ShowShortEntry() {
    EntryShown shown;
    if (!ReadEntryToShow(kShortEntry, &shown)) return false;
    const EntryHeader& header = CurrentEntry.header;
    const BodyView body = EntryBody(CurrentEntry);
    // Targets that a damaged body does not hold read as 0: those lines lead nowhere.
    const u32 links = std::min<u32>(header.itemCount, kLineLinkSlots);
    for (u32 i = 0; i < links; ++i) LineLinkTable[i] = ShortEntryItemAt(body, i).target;
    const LinesInBody lines = ImportEntryText(kShortEntryItemSize * header.itemCount, false);
    TellEntryDamage(shown, lines);
    ReleaseEntryBody(CurrentEntry);
    // Each line is a choice: the pane marks the one Enter follows.
    WinSendMsg(TextPaneWindow, MLM_SETCHOICELINES, MPFROMLONG(TRUE), 0);
    PutCursorOnFirstChoice(std::min(links, lines.shown));
    return true;
}

bool ShowLongEntry() {
    EntryShown shown;
    if (!ReadEntryToShow(kLongEntry, &shown)) return false;
    std::vector<DamageNote> seeAlso;
    FillLinkList(CurrentEntry, shown.offset, RtFileSize(CurrentGuide.file), &seeAlso);
    const LinesInBody lines = ImportEntryText(0, true);
    TellEntryDamage(shown, lines, seeAlso);
    ReleaseEntryBody(CurrentEntry);
    WinSendMsg(TextPaneWindow, MLM_SETCHOICELINES, MPFROMLONG(FALSE), 0);
    return true;
}

void FillSeeAlsoList(const Entry& entry) { FillLinkList(entry, 0, UINT64_MAX, nullptr); }
