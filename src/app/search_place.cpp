#include "app/search_place.h"

#include "app/commands.h"
#include "guide/guide_reader.h"
#include "runtime/cp437.h"
#include "runtime/file_identity.h"
#include "view/navigation.h"
#include "view/open_failure.h"
#include "view/open_guide.h"
#include "view/places.h"
#include "view/viewer_handles.h"

namespace {

void MarkMatch(const SearchPlace& place) {
    const LONG lineStart =
        LONGFROMMR(WinSendMsg(TextPaneWindow, MLM_CHARFROMLINE, MPFROMLONG(static_cast<LONG>(place.line - 1)), 0));
    const LONG anchor = lineStart + static_cast<LONG>(place.start);
    // The cursor at the match's end, as the pane's own search leaves it.
    WinSendMsg(TextPaneWindow, MLM_SETSEL, MPFROMLONG(anchor), MPFROMLONG(anchor + static_cast<LONG>(place.length)));
}

}  // namespace

bool ShowSearchPlace(HWND client, const SearchPlace& place) {
    if (!CurrentGuide.isOpen || !IsSameFile(CurrentGuide.file, place.guide)) {
        // Opened at the place, so that Back returns to the guide before.
        if (!OpenGuideAt(client, place.guide, place.entry, nullptr)) return false;
        ForwardClear();
        ShowForwardState();
        EnableGuideButtons(client);
    } else {
        ShowEntry(place.entry);
    }
    // The position is the entry's only when it was shown: an entry that is
    // no longer there leaves the pane as it was, and nothing is marked in it.
    if (place.line > 0 && CurrentGuide.position == place.entry) MarkMatch(place);
    return true;
}

void ShowChosenSearchPlace(HWND client) {
    SearchPlace place;
    if (!TakeChosenSearchPlace(&place)) return;
    if (ShowSearchPlace(client, place)) return;
    const std::string_view why = WhyNoGuide(place.guide);
    // Names come from the file system in UTF-8.
    ShowGuideSearchNote(Utf8ToCp437(place.guide) + " " + std::string(why.empty() ? kCannotBeRead : why));
}
