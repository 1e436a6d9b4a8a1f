#include "dialogs/file_open_dialog.h"

#include <cstring>

#include "dialogs/folder_dialog.h"
#include "dialogs/guide_name_table.h"
#include "help/help.h"
#include "options/font_zoom.h"
#include "output/file_failure.h"
#include "resources/resource_ids.h"
#include "runtime/code_page.h"
#include "runtime/current_directory.h"
#include "runtime/file_names.h"
#include "view/open_failure.h"

namespace {

constexpr ULONG kResultOpened = 1;
constexpr ULONG kResultNothing = 0;

MRESULT SendToList(HWND dialog, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0) {
    return WinSendDlgItemMsg(dialog, kOpenGuideList, msg, mp1, mp2);
}

void PostCommand(HWND dialog, USHORT command) {
    WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(command), 0);
}

// A guide as the list shows it, in UTF-8: its title in its own code page,
// then its file's name, so that two guides of one title are told apart.
std::string ListText(const GuideNameSlot& slot) {
    const std::string name = "(" + slot.fileName + ")";
    return slot.title.empty() ? name : CodePageToUtf8(*slot.codePage, slot.title) + "  " + name;
}

// The line above the list: the folder listed, or that it holds no guides.
void ShowFolderLine(HWND dialog, bool empty) {
    const std::string text = MessageText(empty ? kStrNoGuidesIn : kStrGuidesIn, RtCurrentDirectory());
    WinSetWindowTextUtf8(WinWindowFromID(dialog, kOpenGuideFolderLine), text.c_str());
}

// Credit lines drawn with line and box characters join up in the text
// pane's fixed-pitch face, drawn in cells as the pane draws them.
void UseFixedPitchForCredits(HWND dialog) {
    // The font in use, or the one a guide will get when none is loaded yet.
    const FontEntry* font = ShownFont();
    if (!font) return;
    const FATTRS& fa = font->attributes;
    const std::size_t face = strnlen(fa.szFacename, sizeof fa.szFacename);
    if (face == 0) return;
    const std::string param = "0." + std::string(fa.szFacename, face);
    for (u32 i = 0; i < kCreditCount; ++i)
        WinSetPresParam(WinWindowFromID(dialog, kOpenGuideFirstCredit + i), PP_FONTNAMESIZE,
                        static_cast<ULONG>(param.size() + 1), param.c_str());
}

// The list sorts the titles in ascending order as it takes them; each
// entry's item handle is the slot of GuideNameTable that names its file.
// Guides of the same title come in the order of their file names.
void FillGuideList(HWND dialog) {
    // No credits until a guide is there to describe.
    for (u32 i = 0; i < kCreditCount; ++i) WinSetDlgItemText(dialog, kOpenGuideFirstCredit + i, "");
    SendToList(dialog, LM_DELETEALL);
    FillGuideNameTable();
    for (u32 slot : GuideNameTable.listOrder) {
        // Each guide's title in its own code page.
        const std::string text = ListText(GuideNameTable.slots[slot]);
        MRESULT at = SendToList(dialog, LM_INSERTITEMUTF8, MPFROMLONG(LIT_SORTASCENDING), MPFROMP(text.c_str()));
        SendToList(dialog, LM_SETITEMHANDLE, at, MPFROMULONG(slot));
    }
    LONG top = static_cast<SHORT>(SHORT1FROMMR(SendToList(dialog, LM_QUERYTOPINDEX)));
    ShowFolderLine(dialog, top == LIT_NONE);
    if (top == LIT_NONE) return;
    // Shows the credits of the first guide in title order as soon as the
    // dialog is up.
    SendToList(dialog, LM_SELECTITEM, MPFROMLONG(top), TRUE);
    PostCommand(dialog, kOpenGuideShowCredits);
}

// The slot of GuideNameTable behind the highlighted entry, or false when
// nothing is highlighted.
bool SelectedSlot(HWND dialog, u32* slot) {
    LONG selected =
        static_cast<SHORT>(SHORT1FROMMR(SendToList(dialog, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST))));
    if (selected == LIT_NONE) return false;
    // The whole handle: the table has no limit of slots.
    *slot = ULONGFROMMR(SendToList(dialog, LM_QUERYITEMHANDLE, MPFROMLONG(selected)));
    return true;
}

// Opens the file of the highlighted entry into `working`. False (nothing
// open) when nothing is selected or the file is no longer a guide; then
// the reason is reported for the next dialog, as for the command line.
bool OpenSelectedGuide(HWND dialog, GuideFile* working) {
    working->isOpen = false;
    working->file = kNoFile;
    u32 slot = 0;
    if (!SelectedSlot(dialog, &slot)) return false;
    if (OpenGuideNameSlot(slot, working)) return true;
    if (slot < GuideNameTable.slots.size()) {
        const std::string& name = GuideNameTable.slots[slot].fileName;
        const std::string_view reason = WhyNoGuide(JoinPath(GuideNameTable.directory, name));
        ReportGuideNotOpened(name, reason.empty() ? kCannotBeRead : reason);
    }
    return false;
}

// "Open a guide — junk.NG is not a guide file" when the guide asked for
// last did not open.
void ShowOpenFailure(HWND dialog) {
    const std::string note = TakeOpenFailureNote();
    if (note.empty()) return;
    char title[128] = {};
    WinQueryWindowText(dialog, sizeof title, title);
    WinSetWindowTextUtf8(dialog, (CodePageToUtf8(Cp437(), title) + " \u2014 " + note).c_str());
}

MRESULT ShowCredits(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    GuideFile working{false, kNoFile, {}, 0};
    // A guide that went away since the list was filled ends the dialog with
    // 2001 through the default processing of the command.
    if (!OpenSelectedGuide(dialog, &working)) return WinDefDlgProc(dialog, msg, mp1, mp2);
    // The CurrentGuide stays open under the dialog, so its buffer is left alone.
    ReadStoredHeader(working.file, &working.header);
    u32 slot = 0;
    const bool listed = SelectedSlot(dialog, &slot) && slot < GuideNameTable.slots.size();
    const CodePage& page = listed ? *GuideNameTable.slots[slot].codePage : Cp437();
    for (u32 i = 0; i < kCreditCount; ++i) {
        std::string line = TrimmedCredit(working.header, static_cast<int>(i));
        // In the guide's code page, as its title.
        WinSetWindowCp(WinWindowFromID(dialog, kOpenGuideFirstCredit + i), page.number);
        WinSetDlgItemText(dialog, kOpenGuideFirstCredit + i, line.c_str());
    }
    CloseGuide(working);
    return 0;
}

void OpenGuide(HWND dialog) {
    GuideFile working{false, kNoFile, {}, 0};
    if (!OpenSelectedGuide(dialog, &working)) {
        WinDismissDlg(dialog, kResultNothing);
        return;
    }
    CloseGuide(CurrentGuide);
    CurrentGuide = working;
    WinDismissDlg(dialog, kResultOpened);
}

// "Folder...": another folder becomes the current directory, as a folder
// named on the command line does, and its guides are listed.
void ChooseFolder(HWND dialog) {
    std::string chosen;
    if (RunChooseFolderDialog(dialog, RtCurrentDirectory(), &chosen) != 1) return;
    if (!RtChangeDirectory(chosen)) return;
    FillGuideList(dialog);
}

MRESULT ListNotification(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (SHORT2FROMMP(mp1)) {
        case LN_ENTER:  // a double click, or Enter in the list
            PostCommand(dialog, kOpenGuideOpen);
            return 0;
        case LN_SELECT:
            PostCommand(dialog, kOpenGuideShowCredits);
            return 0;
        default:
            return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

}  // namespace

MRESULT FILEOPENDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            UseFixedPitchForCredits(dialog);
            FillGuideList(dialog);
            ShowOpenFailure(dialog);
            AssociateHelp(dialog);
            return FALSE;  // the first tab stop gets the focus
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == kOpenGuideList) return ListNotification(dialog, msg, mp1, mp2);
            break;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case kOpenGuideOpen:
                    OpenGuide(dialog);
                    return 0;
                case kOpenGuideShowCredits:
                    return ShowCredits(dialog, msg, mp1, mp2);
                case kOpenGuideFolder:
                    ChooseFolder(dialog);
                    return 0;
                case kOpenGuideCancel:
                case DID_CANCEL:
                    WinDismissDlg(dialog, kResultNothing);
                    return 0;
                case kOpenGuideRecent:
                    // The caller offers the guides read last in its place.
                    WinDismissDlg(dialog, kOpenGuideRecent);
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

ULONG RunOpenGuideDialog(HWND owner) {
    return WinDlgBox(HWND_DESKTOP, owner, FILEOPENDLGPROC, NULLHANDLE, kOpenGuideDialogId, nullptr);
}
