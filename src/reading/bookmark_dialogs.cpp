/*
 * Runs the two modal bookmark dialogs and makes the texts they show. Each Run function keeps its
 * state on its own stack and hangs it on a file-level pointer, through which the dialog procedure
 * and its helpers reach it while WinDlgBox runs. The edit dialog works on a copy of the list whose
 * indexes match those of the list box, so both are changed together. The caller's data is written
 * back after the dialog has closed, and only when the result is not a cancel.
 */
#include "reading/bookmark_dialogs.h"

#include <algorithm>
#include <utility>

#include "help/help.h"
#include "output/file_failure.h"
#include "resources/resource_ids.h"
#include "runtime/code_page.h"
#include "view/open_failure.h"

namespace {

constexpr ULONG kOk = 1;
constexpr ULONG kCancel = 0;
constexpr ULONG kShowResult = 2;
// In characters. FieldText sizes its buffer from it: 200 characters of at most 4 UTF-8 bytes, and
// 8 bytes over, make 808.
constexpr LONG kNameLimit = 200;
constexpr std::size_t kShownNameChars = 100;

std::string Trimmed(std::string text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return {};
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(start, end - start + 1);
}

std::string FieldText(HWND dialog, USHORT id) {
    char text[kNameLimit * 4 + 8] = {};
    WinQueryWindowTextUtf8(WinWindowFromID(dialog, id), sizeof text, text);
    return Trimmed(text);
}

// The selection from 0 to 0x7FFF reaches past the text limit, so the whole text is marked and
// typing replaces it.
void SetFieldText(HWND dialog, USHORT id, const std::string& utf8) {
    const HWND field = WinWindowFromID(dialog, id);
    WinSendMsg(field, EM_SETTEXTLIMIT, MPFROMSHORT(kNameLimit), 0);
    WinSetWindowTextUtf8(field, utf8.c_str());
    WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 0x7FFF), 0);
}

// ---- Add bookmark --------------------------------------------------------------------

struct NameState {
    std::string offered;
    std::string place;
    std::string given;
};
// Points into the stack of RunBookmarkNameDialog, so it may be used only while that dialog is up.
NameState* nameState = nullptr;

// ---- Edit bookmarks -------------------------------------------------------------------

struct EditState {
    std::vector<Bookmark> list;
    std::size_t shown = 0;
};
EditState* editState = nullptr;

// The list box answers in 16 bits. The cast to SHORT turns 0xFFFF into -1, without which the
// comparisons with LIT_NONE would fail.
LONG Highlighted(HWND dialog) {
    return static_cast<SHORT>(
        SHORT1FROMMR(WinSendDlgItemMsg(dialog, kEditBookmarksList, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), 0)));
}

std::string ListText(const Bookmark& b) {
    const std::string name = ShownBookmarkName(b.name);
    return b.guideTitle.empty() ? name : name + "  (" + ShownBookmarkName(b.guideTitle) + ")";
}

// Rebuilds the list box from the working copy and highlights `select`, moved into range: after the
// last of three is deleted, 2 becomes 1. The lines below the list are filled by ShowHighlighted,
// when the list box reports the selection.
void FillEditList(HWND dialog, LONG select) {
    WinSendDlgItemMsg(dialog, kEditBookmarksList, LM_DELETEALL, 0, 0);
    for (const Bookmark& b : editState->list)
        WinSendDlgItemMsg(dialog, kEditBookmarksList, LM_INSERTITEMUTF8, MPFROMLONG(LIT_END), MPFROMP(ListText(b).c_str()));
    const LONG count = static_cast<LONG>(editState->list.size());
    const bool any = count > 0;
    for (USHORT id : {kEditBookmarksShow, kEditBookmarksRename, kEditBookmarksUp, kEditBookmarksDown, kEditBookmarksDelete})
        WinEnableWindow(WinWindowFromID(dialog, id), any ? TRUE : FALSE);
    // Must return before the clamp below, whose upper bound would be -1 for an empty list.
    if (!any) {
        SetFieldText(dialog, kEditBookmarksName, "");
        WinSetWindowTextUtf8(WinWindowFromID(dialog, kEditBookmarksPlace), MessageText(kStrNoBookmarks).c_str());
        return;
    }
    WinSendDlgItemMsg(dialog, kEditBookmarksList, LM_SELECTITEM, MPFROMLONG(std::clamp<LONG>(select, 0, count - 1)),
                      MPFROMLONG(TRUE));
}

// The highlighted bookmark's name and place into the lines below the list.
void ShowHighlighted(HWND dialog) {
    const LONG at = Highlighted(dialog);
    if (at == LIT_NONE || static_cast<std::size_t>(at) >= editState->list.size()) return;
    const Bookmark& b = editState->list[static_cast<std::size_t>(at)];
    SetFieldText(dialog, kEditBookmarksName, b.name);
    WinSetWindowTextUtf8(WinWindowFromID(dialog, kEditBookmarksPlace), BookmarkPlaceLine(b).c_str());
}

// A name typed and not yet taken goes to the highlighted bookmark.
void Rename(HWND dialog) {
    const LONG at = Highlighted(dialog);
    if (at == LIT_NONE || static_cast<std::size_t>(at) >= editState->list.size()) return;
    const std::string name = FieldText(dialog, kEditBookmarksName);
    Bookmark& b = editState->list[static_cast<std::size_t>(at)];
    // An emptied field leaves the bookmark its old name.
    if (name.empty() || name == b.name) return;
    b.name = name;
    // The text is a temporary that lasts to the end of this statement, so the message is sent and
    // not posted.
    WinSendDlgItemMsg(dialog, kEditBookmarksList, LM_SETITEMTEXTUTF8, MPFROMLONG(at), MPFROMP(ListText(b).c_str()));
}

// The entry after the deleted one moves up to the same index and is highlighted next: with B gone
// from A, B, C, that is C.
void Delete(HWND dialog) {
    const LONG at = Highlighted(dialog);
    if (at == LIT_NONE || static_cast<std::size_t>(at) >= editState->list.size()) return;
    editState->list.erase(editState->list.begin() + at);
    FillEditList(dialog, at);
}

void Move(HWND dialog, int by) {
    const LONG at = Highlighted(dialog);
    const LONG to = at + by;
    // The test for LIT_NONE is needed beside the range check: with nothing highlighted, -1 + 1
    // gives 0, which is in range.
    if (at == LIT_NONE || to < 0 || static_cast<std::size_t>(to) >= editState->list.size()) return;
    // Takes the typed name while the old index still holds; refilling the list puts another text
    // into the field.
    Rename(dialog);
    std::swap(editState->list[static_cast<std::size_t>(at)], editState->list[static_cast<std::size_t>(to)]);
    FillEditList(dialog, to);
}

void Finish(HWND dialog, ULONG result) {
    Rename(dialog);
    const LONG at = Highlighted(dialog);
    // Show with nothing highlighted leaves the dialog open. OK goes on, with 0 standing for the
    // index.
    if (result == kShowResult && at == LIT_NONE) return;
    editState->shown = at == LIT_NONE ? 0 : static_cast<std::size_t>(at);
    WinDismissDlg(dialog, result);
}

}  // namespace

std::string ShownBookmarkName(const std::string& utf8) {
    // UTF-8, as the names come from guides of any code page; a byte that is
    // no UTF-8 shows as U+FFFD.
    std::string shown;
    std::size_t chars = 0;
    std::size_t cut = std::string::npos;  // where "..." goes if the name is too long
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t c = 0;
        const std::size_t n = DecodeUtf8(utf8, at, &c);
        // A byte that does not decode is stepped over alone, so the loop moves on and the next
        // character gets its chance.
        if (n == 0) c = 0xFFFD;
        at += n == 0 ? 1 : n;
        // Remembers the length after 97 characters. A 101st character cuts the text back to there
        // and adds the three dots, 100 in all; a name of exactly 100 stays whole.
        if (chars == kShownNameChars - 3) cut = shown.size();
        if (++chars > kShownNameChars) {
            shown.resize(cut);
            return shown + "...";
        }
        // Tabs and line feeds become spaces, which keeps the name on one line.
        AppendUtf8(shown, c < 0x20 ? U' ' : c);
    }
    return shown;
}

std::string WhyBookmarkGone(const Bookmark& b) {
    const std::string_view why = WhyNoGuide(b.path);
    if (why.empty()) return {};
    return MessageText(kStrReasonGuideGone, QuotedFileName(b.path), std::string(why));
}

// The reason a guide does not open takes the place of the usual line, so a caller shows one or the
// other.
std::string BookmarkPlaceLine(const Bookmark& b) {
    const std::string gone = WhyBookmarkGone(b);
    if (!gone.empty()) return gone;
    return MessageText(kStrBookmarkPlace, b.guideTitle.empty() ? "?" : b.guideTitle, b.path);
}

MRESULT BOOKMARKNAMEDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            SetFieldText(dialog, kBookmarkNameText, nameState->offered);
            WinSetWindowTextUtf8(WinWindowFromID(dialog, kBookmarkNamePlace), nameState->place.c_str());
            AssociateHelp(dialog);
            // FALSE tells the dialog manager that the focus was not set here, so it sets the focus
            // itself.
            return FALSE;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case kBookmarkNameOk: {
                    nameState->given = FieldText(dialog, kBookmarkNameText);
                    if (nameState->given.empty()) nameState->given = nameState->offered;
                    WinDismissDlg(dialog, kOk);
                    return 0;
                }
                case kBookmarkNameCancel:
                case DID_CANCEL:
                    WinDismissDlg(dialog, kCancel);
                    return 0;
                default:
                    // Not passed on: WinDefDlgProc answers WM_COMMAND by closing the dialog.
                    return 0;
            }
        default:
            break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

ULONG RunBookmarkNameDialog(HWND owner, std::string* name, const std::string& place) {
    NameState local{*name, place, {}};
    // The outer pointer is put back afterwards, so a dialog run inside another does not cost the
    // first its state.
    NameState* outer = std::exchange(nameState, &local);
    const ULONG result = WinDlgBox(HWND_DESKTOP, owner, BOOKMARKNAMEDLGPROC, NULLHANDLE, kBookmarkNameDialogId, nullptr);
    nameState = outer;
    // A dialog that could not be loaded also ends here, as a cancel with *name untouched.
    if (result != kOk) return kCancel;
    *name = local.given;
    return kOk;
}

MRESULT EDITBOOKMARKSDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            FillEditList(dialog, 0);
            AssociateHelp(dialog);
            return FALSE;
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == kEditBookmarksList) {
                if (SHORT2FROMMP(mp1) == LN_SELECT) ShowHighlighted(dialog);
                // Posted, so that the list box is done with its notice before the dialog closes. A
                // double click or Enter then takes the same way as the Show button.
                if (SHORT2FROMMP(mp1) == LN_ENTER) WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(kEditBookmarksShow), 0);
                return 0;
            }
            break;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case kEditBookmarksRename: Rename(dialog); return 0;
                case kEditBookmarksDelete: Delete(dialog); return 0;
                case kEditBookmarksUp: Move(dialog, -1); return 0;
                case kEditBookmarksDown: Move(dialog, 1); return 0;
                case kEditBookmarksShow: Finish(dialog, kShowResult); return 0;
                case kEditBookmarksOk: Finish(dialog, kOk); return 0;
                case kEditBookmarksCancel:
                case DID_CANCEL:
                    // Leaves without Finish, so neither the typed name nor the changed copy is
                    // used.
                    WinDismissDlg(dialog, kCancel);
                    return 0;
                default:
                    return 0;
            }
        default:
            break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

EditOutcome RunEditBookmarksDialog(HWND owner, std::vector<Bookmark>* list, std::size_t* shown) {
    EditState local{*list, 0};
    EditState* outer = std::exchange(editState, &local);
    const ULONG result = WinDlgBox(HWND_DESKTOP, owner, EDITBOOKMARKSDLGPROC, NULLHANDLE, kEditBookmarksDialogId, nullptr);
    editState = outer;
    if (result != kOk && result != kShowResult) return EditOutcome::kCancelled;
    *list = std::move(local.list);
    if (shown) *shown = local.shown;
    return result == kShowResult ? EditOutcome::kShow : EditOutcome::kChanged;
}
