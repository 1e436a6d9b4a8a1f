/*
 * Ties a code page choice to the very file it was made for: noting a choice stores the file's size
 * and header digest in the guide's record, and a lookup compares both before the stored number is
 * used.
 */
#include "reading/code_page_choice.h"

std::uint64_t GuideHeaderDigest(const GuideHeader& header) {
    u8 bytes[kGuideHeaderSize];
    StoreGuideHeader(header, bytes);
    std::uint64_t digest = 0xCBF29CE484222325u;
    for (u8 b : bytes) {
        digest ^= b;
        digest *= 0x100000001B3u;
    }
    return digest;
}

const CodePage* ChosenCodePage(const ReadingState& state, const std::string& path, std::uint64_t size,
                               const GuideHeader& header) {
    for (const RecentGuide& guide : state.guides) {
        if (guide.path != path) continue;
        // A choice made for another file stays in the record; only the answer is null.
        if (!guide.codePageChosen || guide.chosenSize != size || guide.chosenHeader != GuideHeaderDigest(header))
            return nullptr;
        return FindCodePage(guide.codePage);
    }
    return nullptr;
}

void NoteGuideCodePage(RecentGuide& guide, const CodePage& page, bool chosen, std::uint64_t size,
                       const GuideHeader& header) {
    guide.codePage = page.number;
    guide.codePageChosen = chosen;
    guide.chosenSize = chosen ? size : 0;
    guide.chosenHeader = chosen ? GuideHeaderDigest(header) : 0;
}
