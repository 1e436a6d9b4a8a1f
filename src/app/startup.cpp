#include "app/startup.h"

#include "app/bookmark_menu.h"
#include "app/client_window.h"
#include "app/program_options.h"
#include "app/reading_session.h"
#include "dialogs/guide_name_table.h"
#include "guide/guide_reader.h"
#include "help/help.h"
#include "options/font_list.h"
#include "options/font_zoom.h"
#include "options/support_files.h"
#include "resources/resources.h"
#include "runtime/command_line.h"
#include "runtime/heap.h"
#include "search/entry_search.h"
#include "view/entry_render.h"
#include "view/guide_menu_table.h"
#include "view/guide_code_pages.h"
#include "view/history.h"

HAB AnchorBlock = NULLHANDLE;
HWND MainFrame = NULLHANDLE;

namespace {

// Title bar, system menu, action bar, sizing border, minimise and maximise
// buttons, position by the shell, task list, icon and accelerator table.
constexpr ULONG kMainFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER |
                                  FCF_MINBUTTON | FCF_MAXBUTTON | FCF_SHELLPOSITION |
                                  FCF_TASKLIST | FCF_ICON | FCF_ACCELTABLE;
// Title bar, system menu, action bar, border and the two buttons give 0x3F, shell position and
// task list 0xC00, icon and accelerator table 0xC000.
static_assert(kMainFrameFlags == 0xCC3F);

constexpr PCSZ kProgramTitle = "Tomelens";

}  // namespace

void InitProgramModules(int argc, const char* const* argv) {
    InitHeap();
    InitGuideReader();
    LocateSupportFiles();
    InitEntrySearch();
    InitFontSelection();
    InitFontZoom();
    InitHistory();
    InitEntryRender();
    InitGuideMenus();
    InitGuideNameTable();
    InitBookmarks();
    InitCommandLine(argc, argv);
    // Refused before here when it names no code page offered.
    if (CodePageRequested()) SetGivenCodePage(CodePageNamed(CodePageText()));
    InitReadingSession();
}

HWND CreateMainWindow(HAB hab, HWND* client) {
    RegisterResources();
    // Not examined: without the class the frame cannot be made either.
    WinRegisterClass(hab, kClientClass, CLIENTWNDPROC, CS_SIZEREDRAW, 0);
    ULONG flags = kMainFrameFlags;
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, kClientClass, kProgramTitle,
                                          WS_VISIBLE, NULLHANDLE, kMainResources, client);
    // The size and position the reader left it at.
    if (frame) RestoreWindowPlace(frame);
    return frame;
}

int RunTomelens(int argc, const char* const* argv) {
    if (std::optional<int> answered = AnswerProgramOptions(argc, argv, stdout, stderr))
        return *answered;
    InitProgramModules(argc, argv);
    AnchorBlock = WinInitialize(0);
    const HAB hab = AnchorBlock;
    if (hab == NULLHANDLE) return 0;
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    if (hmq == NULLHANDLE) {
        WinTerminate(hab);
        return 0;
    }
    // Without a help library the program runs without help.
    InitHelp(hab, HelpLibraryPath);
    HWND client = NULLHANDLE;
    MainFrame = CreateMainWindow(hab, &client);
    const HWND frame = MainFrame;
    if (frame == NULLHANDLE) {
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        return 0;
    }
    QMSG qmsg{};
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) WinDispatchMsg(hab, &qmsg);
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
