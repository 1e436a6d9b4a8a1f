#include "app/commands.h"

#include "app/bookmark_menu.h"
#include "app/command_line_find.h"
#include "app/command_line_place.h"
#include "app/entry_address_copy.h"
#include "app/link_list_keys.h"
#include "app/new_window.h"
#include "app/product_information.h"
#include "app/reading_session.h"
#include "app/recent_guides.h"
#include "app/search_place.h"
#include "dialogs/code_page_dialog.h"
#include "dialogs/file_open_dialog.h"
#include "guide/guide_reader.h"
#include "help/help.h"
#include "options/colour_dialog.h"
#include "options/font_dialog.h"
#include "options/font_list.h"
#include "options/font_zoom.h"
#include "options/options_profile.h"
#include "output/file_failure.h"
#include "output/output_commands.h"
#include "output/selection.h"
#include "resources/resource_ids.h"
#include "search/entry_search.h"
#include "search/find_dialog.h"
#include "search/guide_search_window.h"
#include "view/guide_menu_table.h"
#include "view/navigation.h"
#include "view/open_guide.h"
#include "view/shown_code_page.h"
#include "view/viewer_handles.h"

namespace {

constexpr ULONG kDialogConfirmed = 1;

using CommandHandler = void (*)(HWND client, MPARAM mp1);

struct CommandRow {
    USHORT id;
    CommandHandler run;
};

// The second half of the start-up hand-over: the guide named on the command
// line, or the open-guide dialog. The high word of the first parameter says
// whether the command line's guide is open; only its low byte counts.
void StartupGuide(HWND client, MPARAM mp1) {
    const bool opened = CHAR3FROMMP(mp1) != 0;
    const bool ask = !opened && !FindTakesTheOpenDialogsPlace();
    const ULONG result = opened || !ask ? 0 : RunOpenGuideDialog(client);
    if (opened) {
        LoadCommandLineGuide(client);
    } else if (result == kDialogConfirmed) {
        LoadGuide(client);
    } else if (result == kOpenGuideRecent) {
        ChooseRecentGuide(client);
    }
    EnableGuideButtons(client);
    WinSetFocus(HWND_DESKTOP, TextPaneWindow);
    // tomelens --find: in the guide just loaded, or in every guide here.
    StartCommandLineFind(client);
}

// File > Open. Anything but a confirmed dialog leaves the guide on show, its
// text, menus and history as they were. The focus is not moved.
void OpenGuide(HWND client, MPARAM) {
    WinEnableWindowUpdate(TextPaneWindow, FALSE);
    const ULONG result = RunOpenGuideDialog(client);
    if (result == kDialogConfirmed) WinSendMsg(LinkListWindow, LM_DELETEALL, 0, 0);
    WinEnableWindowUpdate(TextPaneWindow, TRUE);
    if (result == kDialogConfirmed) LoadGuide(client);
    if (result == kOpenGuideRecent) ChooseRecentGuide(client);
    EnableGuideButtons(client);
}

// Search: the marked text may become the search text, then the dialog; a
// confirmed dialog searches at once.
void Search(HWND client, MPARAM) {
    TakeSelectionAsSearchText(TextPaneWindow);
    if (RunSearchDialog(client) == kDialogConfirmed) RunSearch(TextPaneWindow);
}

void SearchNext(HWND, MPARAM) { RunSearch(TextPaneWindow); }
void SearchGuide(HWND client, MPARAM) { OpenGuideSearchWindow(client); }
void ShowSearchResult(HWND client, MPARAM) { ShowChosenSearchPlace(client); }
void Copy(HWND, MPARAM) { CopySelectionToClipboard(TextPaneWindow); }
void CopyAddressCommand(HWND client, MPARAM) { CopyAddress(client); }
void Print(HWND, MPARAM) { PrintSelection(TextPaneWindow); }
void CopyToFile(HWND, MPARAM) { CopySelectionToFile(TextPaneWindow); }
void AppendToFile(HWND, MPARAM) { AppendSelectionToFile(TextPaneWindow); }

void Expand(HWND, MPARAM) { ExpandLine(); }
void Back(HWND, MPARAM) { GoBack(); }
void ForwardCommand(HWND, MPARAM) { GoForward(); }
// Enter and Esc serve the link list while it has the focus.
void ExpandKey(HWND client, MPARAM) { EnterKey(client); }
void BackKey(HWND client, MPARAM) { EscKey(client); }
void LinkListFocus(HWND client, MPARAM) { ToggleLinkListFocus(client); }
// As closing the window: the client closes the guide and ends the loop.
void Quit(HWND client, MPARAM) { WinPostMsg(client, WM_CLOSE, 0, 0); }
void NextEntry(HWND, MPARAM) { ShowNextEntry(); }
void PreviousEntry(HWND, MPARAM) { ShowPreviousEntry(); }
void HelpForHelp(HWND, MPARAM) { RequestHelp(kCmdHelpForHelp); }
void ExtendedHelp(HWND, MPARAM) { RequestHelp(kCmdExtendedHelp); }
void KeysHelp(HWND, MPARAM) { RequestHelp(kCmdKeysHelp); }
void HelpIndex(HWND, MPARAM) { RequestHelp(kCmdHelpIndex); }
void ProductInformation(HWND client, MPARAM) { ShowProductInformation(client); }

// A font chosen in the dialog is shown at the size chosen there.
void Fonts(HWND client, MPARAM) {
    if (RunFontDialog(client) != kDialogConfirmed) return;
    ForgetFontZoom();
    ApplyFont(TextPaneWindow);
}

void NewWindow(HWND client, MPARAM) { NewWindowCommand(client); }
void OpenNewWindow(HWND client, MPARAM) { OpenInNewWindow(client); }
// A click posts the command with the id of the window clicked (the text
// pane, the link list) in the first parameter's high word; Shift+Enter
// takes the window with the focus.
void ChoiceNewWindow(HWND client, MPARAM mp1) {
    const USHORT from = SHORT2FROMMP(mp1);
    const ChoiceSource source = from == kLinkListId  ? ChoiceSource::kLinkList
                                : from == kTextPaneId ? ChoiceSource::kTextPane
                                                      : ChoiceSource::kFocus;
    ChoiceInNewWindow(client, source);
}

void AddBookmark(HWND client, MPARAM) { AddBookmarkCommand(client); }
void EditBookmarks(HWND client, MPARAM) { EditBookmarksCommand(client); }

void ZoomIn(HWND, MPARAM) { ZoomFont(TextPaneWindow, 1); }
void ZoomOut(HWND, MPARAM) { ZoomFont(TextPaneWindow, -1); }
void ZoomReset(HWND, MPARAM) { ResetFontZoom(TextPaneWindow); }

void Colours(HWND client, MPARAM) {
    if (RunColourDialog(client) == kDialogConfirmed) ApplyColours(TextPaneWindow);
}

// File > "Code page...": the guide on show in the code page chosen, which
// is remembered for it.
void CodePageCommand(HWND client, MPARAM) {
    if (!CurrentGuide.isOpen) return;
    const CodePage* chosen = nullptr;
    if (RunCodePageDialog(client, &chosen) != kDialogConfirmed || !chosen) return;
    ShowGuideInCodePage(client, *chosen);
    RememberShownCodePage();
}

// A failure is told; success is not.
void SaveOptionsCommand(HWND client, MPARAM) {
    PRFERRINFO why{};
    if (!SaveOptions(WinQueryAnchorBlock(client), CurrentOptions, &why)) TellSaveOptionsFailure(client, why);
}

constexpr CommandRow kCommands[] = {
    {kCmdStartupGuide, StartupGuide},
    {kCmdOpen, OpenGuide},
    {kCmdSearch, Search},
    {kCmdSearchKey, Search},
    {kCmdSearchNext, SearchNext},
    {kCmdCopy, Copy},
    {kCmdCopyAddress, CopyAddressCommand},
    {kCmdPrint, Print},
    {kCmdCopyToFile, CopyToFile},
    {kCmdAppendToFile, AppendToFile},
    {kCmdFonts, Fonts},
    {kCmdColors, Colours},
    {kCmdSaveOptions, SaveOptionsCommand},
    {kCmdCodePage, CodePageCommand},
    {kCmdExpand, Expand},
    {kCmdExpandKey, ExpandKey},
    {kCmdBack, Back},
    {kCmdBackKey, BackKey},
    {kCmdForward, ForwardCommand},
    {kCmdNextEntry, NextEntry},
    {kCmdPreviousEntry, PreviousEntry},
    {kCmdHelpForHelp, HelpForHelp},
    {kCmdExtendedHelp, ExtendedHelp},
    {kCmdKeysHelp, KeysHelp},
    {kCmdHelpIndex, HelpIndex},
    {kCmdProductInfo, ProductInformation},
    {kCmdLinkListFocus, LinkListFocus},
    {kCmdQuit, Quit},
    {kCmdSearchGuide, SearchGuide},
    {kCmdShowSearchResult, ShowSearchResult},
    {kCmdNewWindow, NewWindow},
    {kCmdOpenInNewWindow, OpenNewWindow},
    {kCmdChoiceInNewWindow, ChoiceNewWindow},
    {kCmdAddBookmark, AddBookmark},
    {kCmdEditBookmarks, EditBookmarks},
    {kBookmarksNote, EditBookmarks},
    {kCmdZoomIn, ZoomIn},
    {kCmdZoomOut, ZoomOut},
    {kCmdZoomReset, ZoomReset},
};

// The buttons that need an open guide, in the order they are set.
constexpr USHORT kGuideButtons[] = {kCmdExpand, kCmdBack, kCmdPreviousEntry,
                                    kCmdNextEntry, kCmdSearch, kCmdSearchNext};

}  // namespace

bool DispatchCommand(HWND client, USHORT id, MPARAM mp1) {
    for (const CommandRow& row : kCommands) {
        if (row.id == id) {
            row.run(client, mp1);
            return true;
        }
    }
    if (id >= kCmdFirstBookmark && id <= kCmdLastBookmark) {
        ChooseBookmark(client, id);
        return true;
    }
    // Every item of the guide menus, the menu titles' ids included: the menu
    // table tells which entry it leads to.
    if (id >= kCmdFirstGuideChoice && id <= kCmdLastGuideChoice) {
        ShowEntry(MenuChoiceTarget(id));
        return true;
    }
    if (IsRecentGuideCommand(id)) {
        OpenRecentGuide(client, id - kCmdFirstRecentGuide);
        return true;
    }
    return false;
}

void EnableGuideButtons(HWND client) {
    const BOOL enable = CurrentGuide.isOpen ? TRUE : FALSE;
    for (USHORT id : kGuideButtons) WinEnableWindow(WinWindowFromID(client, id), enable);
}
