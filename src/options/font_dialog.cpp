/*
 * Lets the user pick an entry of FontList and switch its italic and bold flags. Selecting a line
 * moves HighlightedFont and redraws the two check boxes; clicking a box changes the highlighted
 * entry itself; "Select" copies HighlightedFont to ChosenFont. List positions and FontList
 * positions must stay equal, since FontAt turns one into the other. The pane is not touched here:
 * a caller has to run ApplyFont afterwards.
 */
#include "options/font_dialog.h"

#include <string>

#include "guide/guide_records.h"
#include "help/help.h"
#include "options/font_list.h"
#include "resources/resource_ids.h"

namespace {

constexpr ULONG kChosen = 1;
constexpr ULONG kCancelled = 0;

MRESULT SendToList(HWND list, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0) {
    return WinSendMsg(list, msg, mp1, mp2);
}

// "Face size": the face name up to its zero byte (32 characters at most),
// one space, the size in whole points.
std::string FontLabel(const FontEntry& entry) {
    const FATTRS& fa = entry.attributes;
    std::string label(FixedFieldString(fa.szFacename, sizeof fa.szFacename));
    return label + " " + std::to_string(entry.pointSize);
}

void FillFontList(HWND list) {
    // Stays 0, the first line, when ChosenFont is not found in the list.
    LONG chosenAt = 0;
    LONG position = 0;
    for (FontEntry* entry = FontList; entry; entry = entry->next, ++position) {
        // LIT_END keeps the lines in FontList order, which Highlight relies on. The label is a
        // temporary that lives until the call returns, so the list must be done with the pointer
        // by then.
        SendToList(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(FontLabel(*entry).c_str()));
        if (entry == ChosenFont) chosenAt = position;
    }
    // The selection tells the dialog (LN_SELECT), which sets the check boxes.
    SendToList(list, LM_SELECTITEM, MPFROMLONG(chosenAt), MPFROMLONG(TRUE));
    // Also covers an empty list: with ChosenFont null, a highlight left from an earlier run of the
    // dialog is cleared.
    HighlightedFont = ChosenFont;
}

void ShowFlags(HWND dialog, const FontEntry& entry) {
    const USHORT flags = entry.attributes.fsSelection;
    WinSendDlgItemMsg(dialog, kFontBold, BM_SETCHECK, MPFROMSHORT((flags & FATTR_SEL_BOLD) ? 1 : 0), 0);
    WinSendDlgItemMsg(dialog, kFontItalic, BM_SETCHECK, MPFROMSHORT((flags & FATTR_SEL_ITALIC) ? 1 : 0),
                      0);
}

void Highlight(HWND dialog, HWND list) {
    const LONG selected =
        static_cast<SHORT>(SHORT1FROMMR(SendToList(list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST))));
    // With nothing selected the position is -1, FontAt gives null, and the previous highlight
    // stays.
    FontEntry* entry = FontAt(selected);
    if (!entry) return;
    HighlightedFont = entry;
    ShowFlags(dialog, *entry);
}

// The flag changes in the entry at once; the box follows it. With no
// highlighted entry (an empty list) there is nothing to change, and the box
// stays as it is.
void ToggleFlag(HWND dialog, USHORT box, USHORT flag) {
    if (!HighlightedFont) return;
    // Exclusive-or flips this one bit and leaves the other: italic 0x0001 with bold 0x0020 toggled
    // becomes 0x0021, and a second click brings back 0x0001.
    HighlightedFont->attributes.fsSelection ^= flag;
    // The box is set to the opposite of its own state, not from the flag. The two agree because
    // ShowFlags set the box when the entry was highlighted.
    const bool checked = SHORT1FROMMR(WinSendDlgItemMsg(dialog, box, BM_QUERYCHECK, 0, 0)) != 0;
    WinSendDlgItemMsg(dialog, box, BM_SETCHECK, MPFROMSHORT(checked ? 0 : 1), 0);
}

MRESULT Control(HWND dialog, HWND list, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const USHORT id = SHORT1FROMMP(mp1);
    const USHORT code = SHORT2FROMMP(mp1);
    if (id == kFontList) {
        if (code == LN_SELECT) {
            Highlight(dialog, list);
            return 0;
        }
        if (code == LN_ENTER) {  // a double click, or Enter in the list
            // Takes the same path as the "Select" button; posting lets the list finish with the
            // event before the dialog closes.
            WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(kFontSelect), 0);
            return 0;
        }
    } else if (code == BN_CLICKED && (id == kFontBold || id == kFontItalic)) {
        ToggleFlag(dialog, id, id == kFontBold ? FATTR_SEL_BOLD : FATTR_SEL_ITALIC);
        return 0;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

}  // namespace

MRESULT FONTDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const HWND list = WinWindowFromID(dialog, kFontList);
    switch (msg) {
        case WM_INITDLG:
            FillFontList(list);
            AssociateHelp(dialog);
            return 0;
        case WM_CONTROL:
            return Control(dialog, list, msg, mp1, mp2);
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case kFontSelect:
                    // Both pointers are null when the list is empty, so the dialog can return
                    // kChosen without a font. A zoom in effect is not dropped here either.
                    ChosenFont = HighlightedFont;
                    WinDismissDlg(dialog, kChosen);
                    return 0;
                case kFontCancel:
                case DID_CANCEL:
                    WinDismissDlg(dialog, kCancelled);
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

ULONG RunFontDialog(HWND owner) {
    return WinDlgBox(HWND_DESKTOP, owner, FONTDLGPROC, NULLHANDLE, kFontDialogId, nullptr);
}
