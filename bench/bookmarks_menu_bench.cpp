// What the bookmarks cost where the viewer spends it: the "Bookmarks" menu
// opening with 1,000 bookmarks, the first time (the file read, 300 items
// made) and again (the file unchanged: the items made again).
//   bookmarks_menu_bench DATA_HOME GUIDE [ROUNDS]
// DATA_HOME holds tomelens/bookmarks.xbel (make_reader_files writes one).
// Runs the real program under Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise. Prints milliseconds.
#include <QApplication>
#include <QMenu>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/startup.h"
#include "guide/guide_reader.h"
#include "options/support_files.h"
#include "resources/resource_ids.h"
#include "support/temp_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void DispatchUntilIdle(HAB hab) {
    QMSG m{};
    for (int quiet = 0; quiet < 3;) {
        if (WinPeekMsg(hab, &m, NULLHANDLE, 0, 0, PM_REMOVE)) {
            quiet = 0;
            WinDispatchMsg(hab, &m);
        } else {
            ++quiet;
        }
    }
}

// WM_INITMENU of the menu, as its opening sends it.
double OpenMenu(HWND client, HWND menu) {
    const Clock::time_point start = Clock::now();
    WinSendMsg(client, WM_INITMENU, MPFROMSHORT(kBookmarksMenu), MPFROMHWND(menu));
    QApplication::processEvents();
    return Ms(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bookmarks_menu_bench DATA_HOME GUIDE [ROUNDS]\n");
        return 2;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_DATA_HOME", argv[1], 1);
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;
    TempDir dir;
    const char* args[] = {"tomelens", argv[2], nullptr};
    InitProgramModules(2, args);
    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", dir.File("MOSS.INI").c_str());
    const HAB hab = WinInitialize(0);
    if (!hab) return 1;
    WinCreateMsgQueue(hab, 0);
    HWND client = NULLHANDLE;
    const HWND frame = CreateMainWindow(hab, &client);
    if (!frame) return 1;
    DispatchUntilIdle(hab);
    MENUITEM item{};
    WinSendMsg(WinWindowFromID(frame, FID_MENU), MM_QUERYITEM, MPFROM2SHORT(kBookmarksMenu, TRUE), MPFROMP(&item));
    const double first = OpenMenu(client, item.hwndSubMenu);
    std::vector<double> again;
    for (int i = 0; i < rounds; ++i) again.push_back(OpenMenu(client, item.hwndSubMenu));
    std::sort(again.begin(), again.end());
    const LONG items = SHORT1FROMMR(WinSendMsg(item.hwndSubMenu, MM_QUERYITEMCOUNT, 0, 0));
    std::printf("the Bookmarks menu, 1,000 bookmarks (%ld items): first opening %.1f ms, again %.1f ms (median of %d)\n",
                static_cast<long>(items), first, again[again.size() / 2], rounds);
    return 0;
}
