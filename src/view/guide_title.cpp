/*
 * Keeps the guide's title and the damage report as separate strings, so that the frame's whole
 * title can be built afresh when either one changes.
 */
#include "view/guide_title.h"

#include <cstring>

namespace {

HWND titledFrame = NULLHANDLE;
std::string guideTitle;
std::string shownReport;

void ShowTitle() {
    std::string text = guideTitle;
    if (!shownReport.empty()) text += (text.empty() ? "" : " - ") + shownReport;
    WinSetWindowText(titledFrame, text.c_str());
}

}  // namespace

void SetGuideTitle(HWND frame, const GuideHeader& header) {
    // The title field need not end with a zero byte.
    guideTitle.assign(header.title, strnlen(header.title, kTitleSize));
    titledFrame = frame;
    shownReport.clear();
    ShowTitle();
}

void ShowEntryDamage(const std::string& report) {
    // A report already on show ends here, without setting the window's text again.
    if (titledFrame == NULLHANDLE || report == shownReport) return;
    shownReport = report;
    ShowTitle();
}
