#include "app/product_information.h"

#include "help/help.h"
#include "resources/resource_ids.h"

void ShowProductInformation(HWND client) {
    if (HelpAvailable) {
        RequestHelp(kCmdProductInfo);
        return;
    }
    // Its result says nothing the program needs.
    WinDlgBox(HWND_DESKTOP, client, ABOUTDLGPROC, NULLHANDLE, kProductInfoDialogId, nullptr);
}

// The dialog shows its template as it stands and is tied to no help.
MRESULT ABOUTDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == DID_CANCEL) {
        WinDismissDlg(dialog, 1);
        return 0;
    }
    return WinDefDlgProc(dialog, msg, mp1, mp2);
}
