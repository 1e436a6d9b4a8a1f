// Shows the window-system layer at work, written the way the viewer is: a
// registered class, a window procedure, resource tables and one message loop.
// Its search dialog is the viewer's own template.
// The text is in code page 437, box drawing included.
#include <cstring>

#include "platform/api/pm.h"
#include "resources/resources.h"

namespace {

constexpr USHORT kPane = 4001;
constexpr USHORT kLinks = 8000;
// Height kept free along the bottom for the buttons and the link list. The upper button row starts
// at 33 and is 31 high, so it ends at 64.
constexpr LONG kStrip = 66;

// The ids arrive in DemoWndProc as WM_COMMAND. The key name after the tab is label text; what
// makes F3 work is its row in kKeys.
const MenuItemTemplate kFileItems[] = {
    {1101, "~Open...\tF2", MIS_TEXT, 0, nullptr},
    {65535, nullptr, MIS_SEPARATOR, MIA_DISABLED, nullptr},
    {100, "~Search...\tF3", MIS_TEXT, 0, nullptr},
    {6000, "~Fonts...\tF5", MIS_TEXT, 0, nullptr},
    {65535, nullptr, MIS_SEPARATOR, MIA_DISABLED, nullptr},
    {1108, "E~xit", MIS_TEXT, 0, nullptr},
};
const MenuTemplate kFileSubmenu = MakeMenuTemplate(kFileItems);
const MenuItemTemplate kHelpItems[] = {{30010, "~Product information\tF12", MIS_TEXT, 0, nullptr}};
const MenuTemplate kHelpSubmenu = MakeMenuTemplate(kHelpItems);
// Holds the addresses of the submenu templates, so these must be defined above and live as long as
// the bar.
const MenuItemTemplate kBarItems[] = {
    {1100, "~File", MIS_TEXT | MIS_SUBMENU, 0, &kFileSubmenu},
    {1000, "~Help", MIS_TEXT | MIS_SUBMENU, 0, &kHelpSubmenu},
};
const MenuTemplate kBar = MakeMenuTemplate(kBarItems);

// Each key sends the same kind of command as a menu item or button. F3 shares id 100 with the
// Search button, and the two scan codes share theirs with the > and < buttons.
const ACCEL kKeys[] = {
    {AF_VIRTUALKEY, VK_F3, 100},
    {AF_VIRTUALKEY, VK_ESC, 3001},
    {AF_SCANCODE, 0x4E, 8003},
    {AF_SCANCODE, 0x4A, 8004},
};
const AccelTableTemplate kAccel = MakeAccelTable(kKeys);

// The eight strings join into one of 64 characters, a character per pixel, so the rows must match
// the 8 by 8 size.
const IconTemplate kIcon = {8, 8,
                            "kkkkkkkk"
                            "k999999k"
                            "k9wwww9k"
                            "k9w99w9k"
                            "k9wwww9k"
                            "k9w9999k"
                            "k999999k"
                            "kkkkkkkk",
                            4, 4};

MRESULT SearchDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_INITDLG) {
        WinSetDlgItemText(hwnd, kSearchText, "box \xC9\xCD\xBB");
        WinSendDlgItemMsg(hwnd, kSearchFromTop, BM_SETCHECK, MPFROMSHORT(1), 0);
        // FALSE says the focus was not moved, which leaves it to the dialog's default.
        return FALSE;
    }
    // The default procedure ends the dialog on a button's command and passes on its id, which is
    // the result DemoWndProc compares with kSearchStart.
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

struct ButtonRow {
    USHORT id;
    PCSZ label;
};
// The order sets the place: CreateChildren puts index i in column i % 4 and row i / 4, counted
// from the bottom, so Expand to > form the lower row.
const ButtonRow kButtons[] = {{8001, "Expand"}, {8002, "Back"},   {8004, "<"},    {8003, ">"},
                              {100, "Search"},  {101, "Next"},    {6000, "Fonts"}, {7000, "Colors"}};

// A hex escape takes in every hex digit that follows it. Each one here is followed by another
// escape, a space or a newline; a letter such as b directly behind it would become part of the
// number.
const char kText[] =
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB\n"
    "\xBA  Tomelens window-system layer    \xBA\n"
    "\xCC\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB9\n"
    "\xBA text pane      \xBA WC_MLE 4001     \xBA\n"
    "\xBA link list      \xBA WC_LISTBOX 8000 \xBA\n"
    "\xBA buttons        \xBA WC_BUTTON x 8   \xBA\n"
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC\n"
    "\n"
    "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC2\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF\n"
    "\xB3 Code page \xB3 437     \xB3\n"
    "\xC3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC5\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xB4\n"
    "\xB3 Accents   \xB3 \x82\x8A\x85\x87\x81\x94\x84 \xB3\n"
    "\xB3 Shades    \xB3 \xB0\xB1\xB2\xDB\xDC\xDF\xFE \xB3\n"
    "\xB3 Symbols   \xB3 \x01\x02\x03\x04\x05\x06\x0E \xB3\n"
    "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC1\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9\n"
    "\n"
    "Keypad + and - step through the entries; Esc goes back;\n"
    "mouse button 2 over the button bar goes back as well.\n";

const char* const kLinksText[] = {"See also: abs()", "See also: acos()", "See also: \x9B and \x9C"};

// Set while the client handles WM_CREATE and read by main for the first focus, so it serves one
// demo window.
HWND g_pane = NULLHANDLE;

// The link list doubles as a log: each message is added below the links already there.
void Say(HWND client, const char* what) {
    HWND links = WinWindowFromID(client, kLinks);
    WinSendMsg(links, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(what));
}

void FillPane(HWND pane) {
    static char buffer[sizeof kText];
    std::memcpy(buffer, kText, sizeof kText);
    // The format must be set before the import. MLFIE_NOTRANS takes a bare line feed as the line
    // end, which is what kText uses.
    WinSendMsg(pane, MLM_FORMAT, MPFROMULONG(MLFIE_NOTRANS), 0);
    // The pane is told where the buffer is here and reads it on MLM_IMPORT, so the buffer has to
    // stay valid between the two messages.
    WinSendMsg(pane, MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMULONG(sizeof buffer));
    IPT ipt = 0;
    WinSendMsg(pane, MLM_IMPORT, MPFROMP(&ipt), MPFROMULONG(sizeof buffer));
    // Selecting from 0 to 0 puts the cursor back at the start of the text.
    WinSendMsg(pane, MLM_SETSEL, 0, 0);
}

MRESULT CreateChildren(HWND hwnd) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    // Fills the client above the strip. WM_SIZE sets the width and height again whenever the
    // window changes.
    g_pane = WinCreateWindow(hwnd, WC_MLE, nullptr,
                             WS_VISIBLE | MLS_READONLY | MLS_HSCROLL | MLS_VSCROLL | MLS_BORDER, 0, kStrip,
                             r.xRight, r.yTop - kStrip, hwnd, HWND_TOP, kPane, nullptr, nullptr);
    // Steps of 61 and 33 leave gaps of 1 and 2 between buttons of 60 by 31. Next, at index 5,
    // lands at (61, 33). The fourth column ends at 243, just before the list at 244.
    // BS_NOPOINTERFOCUS keeps a click from taking the focus away from the pane.
    for (int i = 0; i < 8; ++i)
        WinCreateWindow(hwnd, WC_BUTTON, kButtons[i].label, WS_VISIBLE | BS_PUSHBUTTON | BS_NOPOINTERFOCUS,
                        (i % 4) * 61, (i / 4) * 33, 60, 31, hwnd, HWND_TOP, kButtons[i].id, nullptr, nullptr);
    const HWND links = WinCreateWindow(hwnd, WC_LISTBOX, nullptr, WS_VISIBLE, 244, 0, 242, 65, hwnd, HWND_TOP,
                                       kLinks, nullptr, nullptr);
    for (const char* link : kLinksText)
        WinSendMsg(links, LM_INSERTITEM, MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(link));
    FillPane(g_pane);
    // Zero lets the creation go on; a true value from WM_CREATE would stop it.
    return 0;
}

MRESULT DemoWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_CREATE:
            return CreateChildren(hwnd);
        case WM_SIZE:
            // With SWP_SIZE alone the position and order arguments are ignored. A client 200 high
            // gives a pane of 134, and one no higher than the strip gives 0. The buttons and list
            // need no move, as coordinates count up from the bottom left.
            WinSetWindowPos(WinWindowFromID(hwnd, kPane), HWND_TOP, 0, kStrip, SHORT1FROMMP(mp2),
                            SHORT2FROMMP(mp2) > kStrip ? SHORT2FROMMP(mp2) - kStrip : 0, SWP_SIZE);
            return 0;
        case WM_ERASEBACKGROUND: {
            const RECTL* r = static_cast<const RECTL*>(PVOIDFROMMP(mp2));
            if (r) WinFillRect(static_cast<HPS>(mp1), r, CLR_PALEGRAY);
            // Zero tells the sender that the background is done, so it is not filled again in the
            // default colour.
            return 0;
        }
        case WM_BUTTON2UP:
            Say(hwnd, "Mouse button 2: back");
            return 0;
        case WM_CONTROL:
            // The low half of mp1 is the control's id and the high half what happened to it.
            // LN_ENTER comes from Enter or a double click; other notices go to the default
            // procedure.
            if (SHORT1FROMMP(mp1) == kLinks && SHORT2FROMMP(mp1) == LN_ENTER) {
                Say(hwnd, "A link was entered");
                return 0;
            }
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_COMMAND:
            // Menu, keys and buttons all meet here, and the id alone decides, so one case serves
            // every way of giving a command.
            switch (SHORT1FROMMP(mp1)) {
                case 1108:
                    WinPostMsg(hwnd, WM_QUIT, 0, 0);
                    return 0;
                case 3001:
                case 8002:
                    Say(hwnd, "Back");
                    return 0;
                case 8003:
                    Say(hwnd, "Next entry");
                    return 0;
                case 8004:
                    Say(hwnd, "Previous entry");
                    return 0;
                case 100: {
                    // The call returns once the dialog is dismissed, so its outcome can be logged
                    // right after it. A result other than kSearchStart counts as cancelled.
                    const ULONG result = WinDlgBox(HWND_DESKTOP, hwnd, SearchDlgProc, NULLHANDLE, kSearchDialogId, nullptr);
                    Say(hwnd, result == kSearchStart ? "Search confirmed" : "Search cancelled");
                    return 0;
                }
                default:
                    Say(hwnd, "A command");
                    return 0;
            }
        case WM_CLOSE:
            // Posting WM_QUIT makes WinGetMsg return false, and main then destroys the window
            // after its loop has ended.
            WinPostMsg(hwnd, WM_QUIT, 0, 0);
            return 0;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace

// With the argument "search" the search dialog opens at once.
int main(int argc, char** argv) {
    // The templates must be registered before WinCreateStdWindow, which finds the menu,
    // accelerators and icon by the resource id 1 passed to it. The dialog is looked up later by
    // its own id.
    WinRegisterMenuTemplate(NULLHANDLE, 1, &kBar);
    WinRegisterDlgTemplate(NULLHANDLE, kSearchDialogId, &SearchDialog);
    WinRegisterAccelTemplate(NULLHANDLE, 1, &kAccel);
    WinRegisterIconTemplate(NULLHANDLE, 1, &kIcon);
    const HAB hab = WinInitialize(0);
    if (!hab) return 0;
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (!hmq) {
        WinTerminate(hab);
        return 0;
    }
    WinRegisterClass(hab, "LayerDemo", DemoWndProc, CS_SIZEREDRAW, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON | FCF_MAXBUTTON |
                  FCF_SHELLPOSITION | FCF_TASKLIST | FCF_ICON | FCF_ACCELTABLE;
    HWND client = NULLHANDLE;
    // WM_CREATE is handled inside this call, so the children and g_pane exist when it returns.
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, "LayerDemo", "Tomelens layer demo",
                                          WS_VISIBLE, NULLHANDLE, 1, &client);
    if (frame) {
        WinSetFocus(HWND_DESKTOP, g_pane);
        // Posted, not sent, so the dialog opens from the message loop by the same path as the
        // Search button.
        if (argc > 1 && std::strcmp(argv[1], "search") == 0)
            WinPostMsg(client, WM_COMMAND, MPFROM2SHORT(100, 0), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
        QMSG qmsg;
        while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
        WinDestroyWindow(frame);
    }
    // Torn down in reverse order of creation: the window first, then the queue it used, then the
    // anchor block.
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
