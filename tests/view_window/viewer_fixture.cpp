/*
 * Gives each test a real frame, client, text pane and link list, and loads generated guides into
 * them. SetUp registers the menu template and window class; creating the frame then runs
 * TestClientProc, which stores the two child windows in the globals TextPaneWindow and
 * LinkListWindow. Load replaces the guide in CurrentGuide and shows its first short entry, after
 * which the query helpers read the windows, History and LineLinkTable back. As this state is
 * global, TearDown closes the guide and clears the two handles for the next test.
 */
#include "view_window/viewer_fixture.h"

#include <cstdlib>

#include "guide/guide_reader.h"
#include "view/entry_render.h"
#include "view/guide_menu_table.h"
#include "view/guide_menus.h"
#include "view/guide_title.h"
#include "view/history.h"
#include "view/viewer_handles.h"

namespace {

// The program's action bar: "~File", four placeholders, "~Help".
const MenuItemTemplate kFileItems[] = {
    {1101, "~Open...\tF2", MIS_TEXT, 0, nullptr},
    {100, "~Search...\tF3", 0, MIA_DISABLED, nullptr},
    {1102, "C~opy\tCtrl+Ins", 0, MIA_DISABLED, nullptr},
};
const MenuTemplate kFileMenu = MakeMenuTemplate(kFileItems);
const MenuItemTemplate kHelpItems[] = {
    {30001, "~Help for Help...", MIS_TEXT, 0, nullptr},
};
const MenuTemplate kHelpMenu = MakeMenuTemplate(kHelpItems);
// The four placeholders share this one empty template; they differ only by the ids given in
// kBarItems.
const MenuTemplate kEmpty = kEmptyMenuTemplate;
const MenuItemTemplate kBarItems[] = {
    {1100, "~File", MIS_TEXT | MIS_SUBMENU, 0, &kFileMenu},
    {1200, "", MIS_TEXT | MIS_SUBMENU, 0, &kEmpty},
    {1300, "", MIS_TEXT | MIS_SUBMENU, 0, &kEmpty},
    {1400, "", MIS_TEXT | MIS_SUBMENU, 0, &kEmpty},
    {1500, "", MIS_TEXT | MIS_SUBMENU, 0, &kEmpty},
    {1000, "~Help", MIS_TEXT | MIS_SUBMENU, 0, &kHelpMenu},
};
const MenuTemplate kBar = MakeMenuTemplate(kBarItems);

constexpr ULONG kMenuId = 1;
constexpr PCSZ kClientClass = "TestViewer";

MRESULT TestClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The children are made during WM_CREATE so that they exist by the time WinCreateStdWindow
    // returns; SetUp looks them up by id right after that.
    if (msg == WM_CREATE) {
        const auto* create = static_cast<const CREATESTRUCT*>(PVOIDFROMMP(mp2));
        const LONG cx = create->cx > 0 ? create->cx : 640;
        // The link list takes the strip at the bottom (62 high from y 2), and the pane starts at
        // 66. A height of 66 or less would leave the pane nothing, so 480 stands in and the pane
        // becomes 414 high. The width falls back separately.
        const LONG cy = create->cy > 66 ? create->cy : 480;
        TextPaneWindow = WinCreateWindow(
            hwnd, WC_MLE, "", WS_VISIBLE | MLS_READONLY | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL, 0,
            66, cx, cy - 66, hwnd, HWND_TOP, kTextPaneId, nullptr, nullptr);
        LinkListWindow = WinCreateWindow(hwnd, WC_LISTBOX, nullptr, WS_VISIBLE, 200, 2, 300, 62,
                                         hwnd, HWND_TOP, kLinkListId, nullptr, nullptr);
        // Zero lets the creation go on; a nonzero answer to WM_CREATE would cancel the window.
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace

// A failed ASSERT returns from here at once, and GoogleTest then skips the test body but still
// runs TearDown.
void ViewerFixture::SetUp() {
    // Windows are real but never need a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    InitGuideMenus();
    InitEntryRender();
    ASSERT_NE(WinInitialize(0), NULLHANDLE) << "no display (set QT_QPA_PLATFORM=offscreen)";
    WinCreateMsgQueue(1, 0);
    WinRegisterMenuTemplate(NULLHANDLE, kMenuId, &kBar);
    ASSERT_TRUE(WinRegisterClass(1, kClientClass, TestClientProc, 0, 0));
    ULONG flags = FCF_TITLEBAR | FCF_MENU | FCF_SIZEBORDER;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, kClientClass, "Tomelens", 0,
                                NULLHANDLE, kMenuId, &client_);
    ASSERT_NE(frame_, NULLHANDLE);
    ASSERT_NE(client_, NULLHANDLE);
    ASSERT_EQ(WinWindowFromID(client_, kTextPaneId), TextPaneWindow);
    ASSERT_EQ(WinWindowFromID(client_, kLinkListId), LinkListWindow);
    WinSetWindowPos(frame_, HWND_TOP, 20, 20, 800, 600, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    // What the main window does when it is created.
    DetachGuideMenus(client_);
    // No guide is open yet, hence a menu count of 0; Load reads the menus again with the count
    // from the guide's header.
    ReadGuideMenus(0);
    InsertGuideMenus(client_);
    HistoryClear();
    Pump();
}

void ViewerFixture::TearDown() {
    CloseGuide(CurrentGuide);
    // The frame is null when SetUp stopped before creating it. Destroying the frame also destroys
    // its children, so the handles cleared below are already dead.
    if (frame_) WinDestroyWindow(frame_);
    TextPaneWindow = NULLHANDLE;
    LinkListWindow = NULLHANDLE;
    // As the program ends: the layer's own threads (the font catalog's) are
    // done before the process's exit takes Qt down under them.
    WinTerminate(1);
}

// Failure to open is an EXPECT because ASSERT needs a function returning void. In that case the
// bytes are returned early, with the previous guide closed but its menus and window texts still in
// place.
Bytes ViewerFixture::Load(const GuideBuilder& guide) {
    const Bytes bytes = guide.Build();
    CloseGuide(CurrentGuide);
    // The counter gives each guide of a test its own file (GUIDE1.NG, then GUIDE2.NG), so loading
    // a second one does not overwrite the first.
    const std::string path = dir_.Write("GUIDE" + std::to_string(++guidesWritten_) + ".NG", bytes);
    EXPECT_TRUE(OpenGuideFile(path.c_str(), &CurrentGuide)) << path;
    if (!CurrentGuide.isOpen) return bytes;
    // The old menus come off before ReadGuideMenus reads new ones, and the header is loaded first
    // because both the menu count and the title come from it.
    RemoveGuideMenus(client_);
    LoadGuideHeader(CurrentGuide);
    ReadGuideMenus(CurrentGuide.header.menuCount);
    InsertGuideMenus(client_);
    SetGuideTitle(frame_, CurrentGuide.header);
    // Must come before ShowShortEntry, which records the entry it shows. Clearing later would lose
    // that record; not clearing would leave Back with offsets from the previous guide.
    HistoryClear();
    LineLinkClear();
    WinSendMsg(TextPaneWindow, MLM_DISABLEREFRESH, 0, 0);
    ShowShortEntry();
    // Pairs with the disabling above; without it the pane would go on not repainting.
    WinSendMsg(TextPaneWindow, MLM_ENABLEREFRESH, 0, 0);
    Pump();
    return bytes;
}

std::string ViewerFixture::PaneText() const { return probe::PaneText(TextPaneWindow); }

std::vector<std::string> ViewerFixture::PaneLines() const { return probe::PaneLines(TextPaneWindow); }

void ViewerFixture::PutCursorOnLine(LONG line) const { probe::PutCursorOnLine(TextPaneWindow, line); }

std::vector<ListItem> ViewerFixture::LinkItems() const { return probe::ListItems(LinkListWindow); }

LONG ViewerFixture::LinkSelection() const { return probe::ListSelection(LinkListWindow); }

std::string ViewerFixture::LinkListText() const { return probe::WindowText(LinkListWindow); }

std::string ViewerFixture::FrameTitle() const { return probe::WindowText(frame_); }

std::vector<MenuEntry> ViewerFixture::ActionBar() const {
    return probe::MenuItems(WinWindowFromID(frame_, FID_MENU));
}

std::vector<MenuEntry> ViewerFixture::Submenu(USHORT id) const {
    return probe::SubmenuItems(WinWindowFromID(frame_, FID_MENU), id);
}

bool ViewerFixture::MenuItemDisabled(USHORT id) const {
    return probe::MenuItemDisabled(WinWindowFromID(frame_, FID_MENU), id);
}

std::vector<u32> ViewerFixture::HistoryOffsets() const {
    // Only the first depth slots are in use; what lies above them is left out.
    return std::vector<u32>(History.slots, History.slots + History.depth);
}

ViewState ViewerFixture::Capture() const {
    ViewState state;
    state.pane = PaneText();
    state.links = LinkItems();
    state.history = HistoryOffsets();
    // Copies the whole table, not just the slots for the lines on show, so that a stray write
    // anywhere in it makes two captures differ.
    state.lineLinks.assign(LineLinkTable, LineLinkTable + kLineLinkSlots);
    state.currentHeader.resize(kEntryHeaderSize);
    // The header is compared in its stored form, and the buffer needs its full size before this
    // call writes into it.
    StoreEntryHeader(CurrentEntry.header, state.currentHeader.data());
    state.position = CurrentGuide.position;
    return state;
}

bool ViewerFixture::PaneHasFocus() const {
    // Pending events are run first, since a focus change may still be waiting in Qt.
    Pump();
    return WinQueryFocus(HWND_DESKTOP) == TextPaneWindow;
}

void ViewerFixture::FocusLinkList() const {
    WinSetFocus(HWND_DESKTOP, LinkListWindow);
    Pump();
}

void ViewerFixture::Pump() const {
    QMSG msg;
    // Lets Qt handle what is pending; the queue's own messages stay queued.
    WinPeekMsg(1, &msg, NULLHANDLE, 0, 0, PM_NOREMOVE);
}
