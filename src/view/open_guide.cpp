#include "view/open_guide.h"

#include <cstring>

#include "guide/guide_reader.h"
#include "options/font_list.h"
#include "options/options_record.h"
#include "resources/resource_ids.h"
#include "runtime/command_line.h"
#include "runtime/command_line_name.h"
#include "runtime/current_directory.h"
#include "view/entry_render.h"
#include "view/guide_menu_table.h"
#include "view/guide_menus.h"
#include "view/history.h"
#include "view/viewer_handles.h"

namespace {

// The File items a loaded guide makes available, in the order they are
// enabled. "Search next" is not among them: a search enables it.
constexpr USHORT kGuideMenuItems[] = {kCmdSearch, kCmdCopy, kCmdPrint, kCmdCopyToFile,
                                      kCmdAppendToFile};

void PostStartupGuide(HWND client, bool opened) {
    WinPostMsg(client, WM_COMMAND, MPFROM2SHORT(kCmdStartupGuide, opened ? 1 : 0), 0);
}

void SetFrameTitle(HWND client, const GuideHeader& header) {
    // The title field need not end with a zero byte.
    char title[kTitleSize + 1] = {};
    std::memcpy(title, header.title, kTitleSize);
    WinSetWindowText(WinQueryWindow(client, QW_PARENT), title);
}

// A guide without any short entry has nothing to show: rather than leave
// the previous guide's text, whose links lead nowhere in this file, the
// pane is emptied and "<" and ">" have no entry to step from.
void ShowNothing(HWND pane) {
    MRESULT length = WinSendMsg(pane, MLM_QUERYTEXTLENGTH, 0, 0);
    WinSendMsg(pane, MLM_DELETE, 0, length);
    CurrentEntry.header = EntryHeader{};
}

}  // namespace

void OpenCommandLineGuide(HWND client) {
    std::string_view word = FirstCommandWord(CommandLineText());
    if (word.empty()) {
        PostStartupGuide(client, false);
        return;
    }
    CommandLineName name = ExamineCommandLineName(word);
    bool opened = false;
    if (name.kind == CommandLineNameKind::kDirectory) {
        // The open-guide dialog will list it; a failure leaves the
        // directory as it was.
        RtChangeDirectory(name.path);
    } else if (name.kind == CommandLineNameKind::kGuideFile) {
        opened = OpenGuideFile(name.path.c_str(), &CurrentGuide);
    }
    PostStartupGuide(client, opened);
}

void LoadGuide(HWND client) {
    // Works from the previous guide's menu table, so before it is refilled.
    RemoveGuideMenus(client);
    LoadGuideHeader(CurrentGuide);
    ReadGuideMenus(CurrentGuide.header.menuCount);
    InsertGuideMenus(client);
    ApplyFont(WinWindowFromID(client, kTextPaneId));

    TextPaneWindow = WinWindowFromID(client, kTextPaneId);
    WinSendMsg(TextPaneWindow, MLM_DISABLEREFRESH, 0, 0);
    for (USHORT id : kGuideMenuItems) SetMenuItemEnabled(id, true);
    SetFrameTitle(client, CurrentGuide.header);
    WinSendMsg(TextPaneWindow, MLM_SETBACKCOLOR, MPFROMLONG(CurrentOptions.background), 0);
    WinSendMsg(TextPaneWindow, MLM_SETTEXTCOLOR, MPFROMLONG(CurrentOptions.foreground), 0);

    // Offsets recorded in the guide shown before mean nothing in this one.
    HistoryClear();
    LineLinkClear();
    if (!ShowShortEntry()) ShowNothing(TextPaneWindow);
    WinSendMsg(TextPaneWindow, MLM_ENABLEREFRESH, 0, 0);
}
