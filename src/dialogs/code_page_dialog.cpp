#include "dialogs/code_page_dialog.h"

#include <memory>
#include <string>

#include "guide/guide_reader.h"
#include "help/help.h"
#include "resources/resource_ids.h"
#include "runtime/heap.h"
#include "view/code_page_detection.h"
#include "view/entry_text.h"
#include "view/history.h"
#include "view/places.h"
#include "view/shown_code_page.h"
#include "view/shown_text.h"
#include "view/viewer_handles.h"

namespace {

constexpr ULONG kResultChosen = 1;
constexpr ULONG kResultNothing = 0;

// What the dialog shows while it runs.
struct DialogState {
    std::string entryText;             // the entry on show, its lines as the guide holds them
    const CodePage* found = nullptr;   // the code page found in the guide's text
    const CodePage* chosen = nullptr;  // highlighted in the list
};

DialogState state;

MRESULT SendToList(HWND dialog, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0) {
    return WinSendDlgItemMsg(dialog, kCodePageList, msg, mp1, mp2);
}

// The lines of the entry on show as the guide holds them, read again with
// a reader of its own (the pane has them only as characters, in the code
// page they are shown in); empty when no entry of the guide is on show.
std::string EntryOnShowText() {
    if (!CurrentGuide.isOpen || !HistoryTopOnShow()) return {};
    const u32 offset = History.slots[HistoryDepth() - 1];
    auto reader = std::make_unique<GuideReaderState>();
    AttachGuideReader(*reader, CurrentGuide.file);
    Entry entry;
    ReadEntry(*reader, offset, entry);
    u8* buffer = static_cast<u8*>(HeapAlloc(kTextBufferSize));
    std::string text(ConvertShownText(entry, buffer).text);
    HeapFree(buffer, kTextBufferSize);
    ReleaseEntryBody(entry);
    // The line feed after the last line starts no line of its own.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The entry on show in the highlighted code page, in the pane's font.
void ShowPreview(HWND dialog) {
    const HWND preview = WinWindowFromID(dialog, kCodePagePreview);
    WinSetWindowCp(preview, state.chosen->number);
    WinSendMsg(preview, MLM_DISABLEREFRESH, 0, 0);
    WinSendMsg(preview, MLM_DELETE, 0, WinSendMsg(preview, MLM_QUERYTEXTLENGTH, 0, 0));
    WinSendMsg(preview, MLM_FORMAT, MPFROMULONG(MLFIE_NOTRANS), 0);
    WinSendMsg(preview, MLM_SETIMPORTEXPORT, MPFROMP(state.entryText.data()),
               MPFROMULONG(static_cast<ULONG>(state.entryText.size())));
    IPT at = 0;
    WinSendMsg(preview, MLM_IMPORT, MPFROMP(&at), MPFROMULONG(static_cast<ULONG>(state.entryText.size())));
    WinSendMsg(preview, MLM_SETIMPORTEXPORT, 0, 0);
    WinSendMsg(preview, MLM_SETSEL, 0, 0);
    WinSendMsg(preview, MLM_ENABLEREFRESH, 0, 0);
}

void FillList(HWND dialog) {
    std::string found = " ";
    char word[32] = {};
    WinLoadString(WinQueryAnchorBlock(dialog), NULLHANDLE, kStrCodePageFound, sizeof word, word);
    found += word;
    LONG shownAt = 0;
    const auto pages = CodePages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::string label = CodePageLabel(*pages[i]);
        if (pages[i] == state.found) label += found;
        const MRESULT at = SendToList(dialog, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(label.c_str()));
        SendToList(dialog, LM_SETITEMHANDLE, at, MPFROMULONG(static_cast<ULONG>(i)));
        if (pages[i] == &ShownCodePage()) shownAt = LONGFROMMR(at);
    }
    // Selecting it shows the preview.
    SendToList(dialog, LM_SELECTITEM, MPFROMLONG(shownAt), MPFROMLONG(TRUE));
}

void Highlighted(HWND dialog) {
    const LONG selected =
        static_cast<SHORT>(SHORT1FROMMR(SendToList(dialog, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST))));
    if (selected == LIT_NONE) return;
    const ULONG index = ULONGFROMMR(SendToList(dialog, LM_QUERYITEMHANDLE, MPFROMLONG(selected)));
    if (index >= CodePages().size()) return;
    state.chosen = CodePages()[index];
    ShowPreview(dialog);
}

MRESULT InitDialog(HWND dialog) {
    state = DialogState{};
    state.entryText = EntryOnShowText();
    state.found = CurrentGuide.isOpen ? &DetectGuideCodePage(CurrentGuide) : &Cp437();
    state.chosen = &ShownCodePage();
    // The pane's font, so that the preview looks as the pane will.
    FATTRS font{};
    font.usRecordLength = sizeof font;
    const HWND preview = WinWindowFromID(dialog, kCodePagePreview);
    if (WinSendMsg(TextPaneWindow, MLM_QUERYFONT, MPFROMP(&font), 0)) WinSendMsg(preview, MLM_SETFONT, MPFROMP(&font), 0);
    FillList(dialog);
    AssociateHelp(dialog);
    return FALSE;  // the list, the first tab stop, gets the focus
}

}  // namespace

MRESULT CODEPAGEDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            return InitDialog(dialog);
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) != kCodePageList) break;
            if (SHORT2FROMMP(mp1) == LN_SELECT) Highlighted(dialog);
            if (SHORT2FROMMP(mp1) == LN_ENTER) WinDismissDlg(dialog, kResultChosen);
            return 0;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case kCodePageOk:
                    WinDismissDlg(dialog, kResultChosen);
                    return 0;
                case kCodePageCancel:
                case DID_CANCEL:
                    WinDismissDlg(dialog, kResultNothing);
                    return 0;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

ULONG RunCodePageDialog(HWND owner, const CodePage** chosen) {
    const ULONG result = WinDlgBox(HWND_DESKTOP, owner, CODEPAGEDLGPROC, NULLHANDLE, kCodePageDialogId, nullptr);
    if (result == kResultChosen && chosen) *chosen = state.chosen;
    // The entry's text is not kept past the dialog.
    state = DialogState{};
    return result;
}
