/*
 * Runs a modal dialog for walking the folder tree: a list shows the subfolders of one folder, and
 * a path line shows its path or takes a typed one. RunChooseFolderDialog keeps a FolderState on
 * its stack and points `state` at it before the window exists, because WM_INITDLG already reads
 * it. Entering an item relists through ShowFolder; OK checks the path line and stores the result,
 * which is copied out once the dialog has been dismissed with kChosen.
 */
#include "dialogs/folder_dialog.h"

#include <vector>

#include "help/help.h"
#include "resources/resource_ids.h"
#include "runtime/code_page.h"
#include "runtime/directory_search.h"
#include "runtime/file_names.h"

namespace {

constexpr ULONG kChosen = 1;
constexpr ULONG kCancelled = 0;
constexpr LONG kPathSize = 4096;

// One dialog at a time: it is modal.
struct FolderState {
    std::string folder;              // the folder listed, absolute
    std::vector<std::string> names;  // the list's items by handle: ".." and the folders, as named on disk
    // Set only by TakeTyped, just before it dismisses with kChosen.
    std::string chosen;
};
FolderState* state = nullptr;

void ShowFolder(HWND dialog, const std::string& folder) {
    // TakeTyped passes state->folder itself, so this may be a self-assignment, which std::string
    // allows.
    state->folder = folder;
    WinSetWindowTextUtf8(WinWindowFromID(dialog, kChooseFolderPath), folder.c_str());
    WinSendDlgItemMsg(dialog, kChooseFolderList, LM_DELETEALL, 0, 0);
    state->names.clear();
    // The root has no parent to go to, so there handle 0 is its first subfolder.
    if (folder != "/") state->names.push_back("..");
    for (std::string& name : FindSubfolders(folder)) state->names.push_back(std::move(name));
    for (ULONG i = 0; i < state->names.size(); ++i) {
        // The list shows the code page's form; the handle names the folder as it is.
        const std::string shown = Utf8ToCodePage(Cp437(), state->names[i]);
        const MRESULT at = WinSendDlgItemMsg(dialog, kChooseFolderList, LM_INSERTITEM, MPFROMLONG(LIT_END),
                                             MPFROMP(shown.c_str()));
        WinSendDlgItemMsg(dialog, kChooseFolderList, LM_SETITEMHANDLE, at, MPFROMULONG(i));
    }
    if (!state->names.empty())
        WinSendDlgItemMsg(dialog, kChooseFolderList, LM_SELECTITEM, MPFROMLONG(0), MPFROMLONG(TRUE));
}

void EnterSelected(HWND dialog) {
    // The cast restores the sign: LIT_NONE is -1, but SHORT1FROMMR yields it as 65535, which would
    // not match as a LONG.
    const LONG at = static_cast<SHORT>(
        SHORT1FROMMR(WinSendDlgItemMsg(dialog, kChooseFolderList, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), 0)));
    if (at == LIT_NONE) return;
    const ULONG index = ULONGFROMMR(WinSendDlgItemMsg(dialog, kChooseFolderList, LM_QUERYITEMHANDLE, MPFROMLONG(at), 0));
    if (index >= state->names.size()) return;
    const std::string next = PlainAbsolutePath(JoinPath(state->folder, state->names[index]));
    if (KindOfPath(next) == FileKind::kDirectory) ShowFolder(dialog, next);
}

// OK: the folder the path line names, typed or gone into.
void TakeTyped(HWND dialog) {
    std::vector<char> typed(kPathSize);
    WinQueryWindowTextUtf8(WinWindowFromID(dialog, kChooseFolderPath), kPathSize, typed.data());
    std::string path(typed.data());
    while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
    // A blank line stands for the listed folder.
    if (path.empty()) path = state->folder;
    // A relative path starts from the listed folder, not the process's directory: with /home
    // listed, "docs" is joined to /home.
    const std::string folder = PlainAbsolutePath(path[0] == '/' ? path : JoinPath(state->folder, path));
    if (KindOfPath(folder) != FileKind::kDirectory) {
        // Not a folder: the line shows the one listed again.
        ShowFolder(dialog, state->folder);
        return;
    }
    state->chosen = folder;
    WinDismissDlg(dialog, kChosen);
}

}  // namespace

MRESULT FOLDERDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            ShowFolder(dialog, state->folder);
            AssociateHelp(dialog);
            return FALSE;
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == kChooseFolderList && SHORT2FROMMP(mp1) == LN_ENTER) {
                // Posted, not handled here, so ShowFolder empties the list only after the list box
                // has finished with this notification.
                WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(kChooseFolderEnter), 0);
                return 0;
            }
            break;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case kChooseFolderEnter:
                    EnterSelected(dialog);
                    return 0;
                case kChooseFolderOk:
                    TakeTyped(dialog);
                    return 0;
                case kChooseFolderCancel:
                case DID_CANCEL:
                    WinDismissDlg(dialog, kCancelled);
                    return 0;
                // Unknown commands stop here, since WinDefDlgProc would dismiss the dialog on
                // them.
                default:
                    return 0;
            }
        default:
            break;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}

ULONG RunChooseFolderDialog(HWND owner, const std::string& start, std::string* chosen) {
    FolderState local;
    local.folder = PlainAbsolutePath(start.empty() ? "." : start);
    // Saved and put back below, so a nested run would leave the outer dialog its own state.
    FolderState* outer = state;
    state = &local;
    const ULONG result = WinDlgBox(HWND_DESKTOP, owner, FOLDERDLGPROC, NULLHANDLE, kChooseFolderDialogId, nullptr);
    state = outer;
    if (result == kChosen && chosen) *chosen = local.chosen;
    // Any other result, such as DID_ERROR, counts as cancelled and leaves *chosen untouched.
    return result == kChosen ? kChosen : kCancelled;
}
