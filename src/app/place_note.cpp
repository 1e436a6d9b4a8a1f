/*
 * Puts a note behind the title in the frame's title bar and starts a timer on the client. When
 * that timer fires, EndPlaceNote stops it and rebuilds the plain title from CurrentGuide as it is
 * at that moment.
 */
#include "app/place_note.h"

#include <cstring>

#include "guide/guide_reader.h"
#include "resources/resource_ids.h"
#include "runtime/code_page.h"
#include "view/shown_code_page.h"

namespace {

// The title the frame has without a note: the guide's, or the program's.
std::string PlainTitle() {
    if (!CurrentGuide.isOpen) return "Tomelens";
    // The extra zero byte ends the string even when the title fills all kTitleSize bytes of the
    // header.
    char title[kTitleSize + 1] = {};
    std::memcpy(title, CurrentGuide.header.title, kTitleSize);
    return title;
}

HWND FrameOf(HWND client) { return WinQueryWindow(client, QW_PARENT); }

}  // namespace

void ShowPlaceNote(HWND client, const std::string& note) {
    WinSetWindowTextUtf8(FrameOf(client), (CodePageToUtf8(ShownCodePage(), PlainTitle()) + " \u2014 " + note).c_str());
    WinStartTimer(WinQueryAnchorBlock(client), client, kPlaceNoteTimer, kPlaceNoteMilliseconds);
}

bool EndPlaceNote(HWND client, USHORT timer) {
    if (timer != kPlaceNoteTimer) return false;
    WinStopTimer(WinQueryAnchorBlock(client), client, kPlaceNoteTimer);
    WinSetWindowText(FrameOf(client), PlainTitle().c_str());
    return true;
}
