// The default window procedure.
#include "platform/core/layer.h"

using namespace pmlayer;

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM, MPARAM) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    switch (msg) {
        case WM_CLOSE:
            // Closing a window ends the program unless the window says otherwise.
            WinPostMsg(hwnd, WM_QUIT, 0, 0);
            return 0;
        case WM_HELP:
            // From a BS_HELP button or a help key: the help manager shows the help.
            HelpRequested(hwnd);
            return 0;
        case WM_ERASEBACKGROUND:
            return TRUE;  // let the layer fill it with the window background
        default:
            return 0;
    }
}
