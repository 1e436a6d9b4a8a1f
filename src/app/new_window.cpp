/*
 * Turns the place on show, or a choice under the cursor or in the link list, into an entry address
 * and hands it to a detached process. The public functions differ in how they pick the offset;
 * OpenEntry does the rest, and an offset of 0 passed to it means there is nothing to open.
 */
#include "app/new_window.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/link_list_keys.h"
#include "output/file_failure.h"
#include "reading/entry_address.h"
#include "resources/resource_ids.h"
#include "runtime/program_dir.h"
#include "runtime/start_program.h"
#include "view/guide_code_pages.h"
#include "view/history.h"
#include "view/navigation.h"
#include "view/places.h"
#include "view/viewer_handles.h"

namespace {

std::string programSet;  // empty: the viewer itself

void OpenEntry(HWND client, const std::string& path, u32 offset) {
    if (path.empty() || offset == 0) return;
    // programSet wins when set; otherwise the viewer's own path is used, and if that comes back
    // empty, the /proc link to the running executable.
    std::string program = programSet.empty() ? ProgramPath() : programSet;
    if (program.empty()) program = "/proc/self/exe";
    // The second window takes the code page this one was given for guides
    // without a choice; a choice is in the reading state for both.
    std::vector<std::string> args;
    if (const CodePage* given = GivenCodePage()) args.push_back("--code-page=" + std::to_string(given->number));
    args.push_back(MakeEntryAddress(path, offset));
    const int error = RtStartDetached(program, args);
    if (error != 0) TellFailure(client, kStrNewWindowFailed, QuotedFileName(program), SystemReason(error));
}

// The guide whose entries are on show, and the entry on show.
bool OnShow(GuidePlace* place) { return PlaceOnShow(place); }

// The entry offset kept as the item's handle, or 0 without a selection. The reply's low word is
// unsigned, so 65535 has to become -1 through the SHORT cast before it can equal LIT_NONE.
u32 SelectedReference() {
    const LONG chosen = static_cast<SHORT>(
        SHORT1FROMMR(WinSendMsg(LinkListWindow, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), 0)));
    if (chosen == LIT_NONE) return 0;
    return ULONGFROMMR(WinSendMsg(LinkListWindow, LM_QUERYITEMHANDLE, MPFROMLONG(chosen), 0));
}

}  // namespace

void NewWindowCommand(HWND client) {
    GuidePlace shown;
    if (OnShow(&shown)) OpenEntry(client, shown.path, shown.entry);
}

void ChoiceInNewWindow(HWND client, ChoiceSource source) {
    GuidePlace shown;
    if (!OnShow(&shown)) return;
    const bool list = source == ChoiceSource::kLinkList || (source == ChoiceSource::kFocus && LinkListHasFocus());
    OpenEntry(client, shown.path, list ? SelectedReference() : CursorLineTarget());
}

void OpenInNewWindow(HWND client) {
    GuidePlace shown;
    if (!OnShow(&shown)) return;
    // 0 means the cursor line gives no choice, and the entry on show is taken instead.
    const u32 choice = CursorLineTarget();
    OpenEntry(client, shown.path, choice ? choice : shown.entry);
}

void SetNewWindowProgram(const std::string& path) { programSet = path; }
