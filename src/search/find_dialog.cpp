#include "search/find_dialog.h"

#include "help/help.h"
#include "resources/resource_ids.h"
#include "search/entry_search.h"
#include "view/guide_menus.h"

namespace {

constexpr ULONG kResultSearch = 1;
constexpr ULONG kResultNothing = 0;

void SetCheck(HWND dialog, USHORT id, bool on) {
    WinSendDlgItemMsg(dialog, id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0), 0);
}

bool IsChecked(HWND dialog, USHORT id) {
    return SHORT1FROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, 0, 0)) == 1;
}

void FillDialog(HWND dialog) {
    AssociateHelp(dialog);
    TrimSearchText(SearchText);
    // The characters of the guide on show, in whatever code page it is.
    FollowShownCodePage();
    WinSetWindowTextUtf8(WinWindowFromID(dialog, kSearchText), SearchTextUtf8().c_str());
    // All of it selected, so that what the user types replaces it.
    WinSendDlgItemMsg(dialog, kSearchText, EM_SETSEL, MPFROM2SHORT(0, 0xFFFF), 0);
    SetCheck(dialog, kSearchFromTop, SearchFromTop);
    SetCheck(dialog, kSearchMarkedBlock, SearchMarkedBlock);
    SetCheck(dialog, kSearchCaseSensitive, SearchCaseSensitive);
}

// "Search", or Enter as the default button: what is typed and checked is
// taken even when it is empty, and only a text to look for starts a search.
void AcceptSearch(HWND dialog) {
    // Read as the user sees it, so that a character the code page lacks is
    // not taken for a "?".
    char typed[kSearchTextMax * 4 + 1] = {};
    WinQueryWindowTextUtf8(WinWindowFromID(dialog, kSearchText), sizeof typed, typed);
    TakeTypedSearchText(typed);
    SearchFromTop = IsChecked(dialog, kSearchFromTop);
    SearchMarkedBlock = IsChecked(dialog, kSearchMarkedBlock);
    SearchCaseSensitive = IsChecked(dialog, kSearchCaseSensitive);
    const bool any = SearchText[0] != '\0';
    SetMenuItemEnabled(kCmdSearchNext, any);
    WinDismissDlg(dialog, any ? kResultSearch : kResultNothing);
}

}  // namespace

MRESULT FINDDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            FillDialog(dialog);
            return FALSE;  // the dialog manager places the focus
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case kSearchStart:
                case kSearchText:
                    AcceptSearch(dialog);
                    return 0;
                case kSearchCancel:
                // The Escape key arrives as DID_CANCEL, so it ends the dialog just as the cancel
                // button does.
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

ULONG RunSearchDialog(HWND owner) {
    return WinDlgBox(HWND_DESKTOP, owner, FINDDLGPROC, NULLHANDLE, kSearchDialogId, nullptr);
}
