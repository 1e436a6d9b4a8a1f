/*
 * Holds one code page and its source for the guide on show, and gives its number to the text pane,
 * link list and frame. Loading a guide sets it from the file, while the reader's choice sets it
 * and then rebuilds what is shown.
 */
#include "view/shown_code_page.h"

#include "guide/guide_reader.h"
#include "runtime/file_identity.h"
#include "view/guide_menus.h"
#include "view/guide_title.h"
#include "view/navigation.h"
#include "view/viewer_handles.h"

namespace {

// Only the page's address is kept, so a page chosen through ShowGuideInCodePage must outlive its
// use here.
GuideCodePage shown{&Cp437(), CodePageSource::kFound};

HWND FrameOf(HWND client) { return WinQueryWindow(client, QW_PARENT); }

void PutInWindows(HWND client) {
    PutShownCodePage(TextPaneWindow);
    PutShownCodePage(LinkListWindow);
    PutShownCodePage(FrameOf(client));
}

}  // namespace

const CodePage& ShownCodePage() { return *shown.page; }

CodePageSource ShownCodePageSource() { return shown.source; }

void TakeGuideCodePage(HWND client) {
    shown = CodePageOfGuide(PathOfOpenFile(CurrentGuide.file), CurrentGuide);
    PutInWindows(client);
}

void PutShownCodePage(HWND window) { WinSetWindowCp(window, shown.page->number); }

void ShowGuideInCodePage(HWND client, const CodePage& page) {
    if (!CurrentGuide.isOpen) return;
    shown = GuideCodePage{&page, CodePageSource::kChosen};
    PutInWindows(client);
    // The menus, from the same table, with texts converted anew.
    RemoveGuideMenus(client);
    InsertGuideMenus(client);
    SetGuideTitle(FrameOf(client), CurrentGuide.header);
    ShowEntryAgain();
}
