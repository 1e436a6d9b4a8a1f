/*
 * Picks a guide's code page: the chosen one if found, otherwise by detection.
 */
#include "html_code_page.h"

#include "view/code_page_detection.h"

const CodePage& GuideCodePage(const GuideFile& guide, u16 chosen) {
    if (const CodePage* page = chosen ? FindCodePage(chosen) : nullptr) return *page;
    return DetectGuideCodePage(guide);
}
