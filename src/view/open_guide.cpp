#include "view/open_guide.h"

#include "guide/guide_reader.h"
#include "options/colour_dialog.h"
#include "options/font_list.h"
#include "options/options_record.h"
#include "resources/resource_ids.h"
#include "runtime/command_line.h"
#include "runtime/command_line_name.h"
#include "runtime/current_directory.h"
#include "runtime/directory_search.h"
#include "runtime/file_identity.h"
#include "runtime/file_names.h"
#include "view/entry_render.h"
#include "view/guide_menu_table.h"
#include "view/guide_menus.h"
#include "view/guide_title.h"
#include "view/history.h"
#include "view/navigation.h"
#include "view/open_failure.h"
#include "view/places.h"
#include "view/shown_code_page.h"
#include "view/viewer_handles.h"

namespace {

// The File items a loaded guide makes available, in the order they are
// enabled. "Search next" is not among them: a search enables it.
constexpr USHORT kGuideMenuItems[] = {kCmdSearch, kCmdCopy, kCmdPrint, kCmdCopyToFile,
                                      kCmdAppendToFile, kCmdCopyAddress, kCmdNewWindow, kCmdAddBookmark,
                                      kCmdCodePage};

GuideChangeHook guideChangeHook = nullptr;

void PostStartupGuide(HWND client, bool opened) {
    WinPostMsg(client, WM_COMMAND, MPFROM2SHORT(kCmdStartupGuide, opened ? 1 : 0), 0);
}

// A guide without any short entry has nothing to show: rather than leave
// the previous guide's text, whose links lead nowhere in this file, the
// pane is emptied and "<" and ">" have no entry to step from.
void ShowNothing(HWND pane) {
    MRESULT length = WinSendMsg(pane, MLM_QUERYTEXTLENGTH, 0, 0);
    WinSendMsg(pane, MLM_DELETE, 0, length);
    WinSendMsg(pane, MLM_SETCHOICELINES, MPFROMLONG(FALSE), 0);
    CurrentEntry.header = EntryHeader{};
}

// Says why the command line's guide did not open, under the name the
// program looked for (".NG" added where it has no extension). `found` is
// the file found for the name, empty when none was.
void ReportCommandLineFailure(const std::string& argument, const std::string& found) {
    const std::string shown = NameHasExtension(argument) ? argument : WithDefaultExtension(argument);
    std::string_view reason = found.empty() ? kNotFound : WhyNoGuide(found);
    if (found.empty() && !HasWildcards(argument) && argument.size() < kCommandLineNameSize) {
        // Something of that name that is no file: a directory, a device.
        const std::string_view there = WhyNoGuide(shown);
        if (!there.empty()) reason = there;
    }
    // It opens now, so a moment ago it could not be read.
    if (reason.empty()) reason = kCannotBeRead;
    ReportGuideNotOpened(shown, reason);
}

bool CurrentDirectoryHoldsAGuide() {
    for (const std::string& name : FindGuideFiles("."))
        if (WhyNoGuide(name).empty()) return true;
    return false;
}

}  // namespace

void OpenCommandLineGuide(HWND client) { OpenCommandLineGuide(client, FirstCommandArgument()); }

void OpenCommandLineGuide(HWND client, const std::string& argument) {
    if (argument.empty()) {
        PostStartupGuide(client, false);
        return;
    }
    CommandLineName name = ExamineCommandLineName(argument);
    bool opened = false;
    if (name.kind == CommandLineNameKind::kDirectory) {
        // The open-guide dialog will list it; a failure leaves the
        // directory as it was.
        RtChangeDirectory(name.path);
        if (!CurrentDirectoryHoldsAGuide()) ReportGuideNotOpened(argument, kHoldsNoGuides);
    } else if (name.kind == CommandLineNameKind::kGuideFile) {
        opened = OpenGuideFile(name.path.c_str(), &CurrentGuide);
        if (!opened) ReportCommandLineFailure(argument, name.path);
    } else {
        ReportCommandLineFailure(argument, {});
    }
    PostStartupGuide(client, opened);
}

namespace {

// Everything of loading a guide but the entry it shows; the pane's refresh
// is off at the end.
void PrepareGuide(HWND client) {
    // Works from the previous guide's menu table, so before it is refilled.
    RemoveGuideMenus(client);
    LoadGuideHeader(CurrentGuide);
    ReadGuideMenus(CurrentGuide.header.menuCount);
    TextPaneWindow = WinWindowFromID(client, kTextPaneId);
    // Before anything of the guide's text goes to a window.
    TakeGuideCodePage(client);
    InsertGuideMenus(client);
    ApplyFont(TextPaneWindow);

    WinSendMsg(TextPaneWindow, MLM_DISABLEREFRESH, 0, 0);
    for (USHORT id : kGuideMenuItems) SetMenuItemEnabled(id, true);
    SetGuideTitle(WinQueryWindow(client, QW_PARENT), CurrentGuide.header);
    ApplyColours(TextPaneWindow);
    // Line links of the guide shown before mean nothing in this one.
    LineLinkClear();
    HistoryGuide = HistoryGuideTag(PathOfOpenFile(CurrentGuide.file));
}

void ShowFirstEntry() {
    if (!ShowShortEntry()) ShowNothing(TextPaneWindow);
}

void GuideChanged(HWND client, bool left, const GuidePlace& place) {
    ShowForwardState();
    if (guideChangeHook) guideChangeHook(client, left ? &place : nullptr);
}

}  // namespace

void LoadGuide(HWND client, u32 firstEntry) {
    GuidePlace left;
    const bool wasShown = PlaceOnShow(&left);
    // Offsets recorded in the guide shown before mean nothing in this one.
    HistoryClear();
    PrepareGuide(client);
    if (firstEntry == 0 || !ShowEntryReturning(firstEntry, nullptr)) ShowFirstEntry();
    WinSendMsg(TextPaneWindow, MLM_ENABLEREFRESH, 0, 0);
    GuideChanged(client, wasShown, left);
}

bool OpenGuideAt(HWND client, const std::string& path, u32 offset, const EntryPlace* place) {
    GuideFile working{false, kNoFile, {}, 0};
    if (!OpenGuideFile(path.c_str(), &working)) return false;
    GuidePlace left;
    const bool wasShown = PlaceOnShow(&left);
    CloseGuide(CurrentGuide);
    CurrentGuide = working;
    WinSendMsg(LinkListWindow, LM_DELETEALL, 0, 0);
    PrepareGuide(client);
    // Shown as after a link, so that it is recorded on top of the History.
    if (!ShowEntryReturning(offset, place)) ShowFirstEntry();
    WinSendMsg(TextPaneWindow, MLM_ENABLEREFRESH, 0, 0);
    GuideChanged(client, wasShown, left);
    return true;
}

void SetGuideChangeHook(GuideChangeHook hook) { guideChangeHook = hook; }
