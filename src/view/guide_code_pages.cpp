/*
 * Both queries draw on two file-level variables set from outside: they ask the remembered lookup
 * first, then fall back to the given page. Only CodePageOfGuide goes on to detection, so it has a
 * page to return for every guide.
 */
#include "view/guide_code_pages.h"

#include "view/code_page_detection.h"

namespace {

RememberedCodePageLookup rememberedLookup = nullptr;
const CodePage* givenPage = nullptr;

const CodePage* Remembered(const std::string& path, const GuideFile& guide) {
    if (!rememberedLookup || path.empty()) return nullptr;
    return rememberedLookup(path, RtFileSize(guide.file), guide.header);
}

}  // namespace

void SetRememberedCodePageLookup(RememberedCodePageLookup lookup) { rememberedLookup = lookup; }

void SetGivenCodePage(const CodePage* page) { givenPage = page; }

const CodePage* GivenCodePage() { return givenPage; }

GuideCodePage CodePageOfGuide(const std::string& path, const GuideFile& guide) {
    if (const CodePage* page = Remembered(path, guide)) return {page, CodePageSource::kChosen};
    if (givenPage) return {givenPage, CodePageSource::kGiven};
    return {&DetectGuideCodePage(guide), CodePageSource::kFound};
}

u16 KnownCodePageOf(const std::string& path) {
    if (rememberedLookup) {
        GuideFile guide{false, kNoFile, {}, 0};
        if (OpenGuideFile(path.c_str(), &guide)) {
            // Remembered passes the header to the lookup, so it must be loaded first.
            ReadStoredHeader(guide.file, &guide.header);
            const CodePage* page = Remembered(path, guide);
            CloseGuide(guide);
            if (page) return page->number;
        }
    }
    // Also reached when the guide fails to open, so a given page still applies then.
    return givenPage ? givenPage->number : 0;
}
