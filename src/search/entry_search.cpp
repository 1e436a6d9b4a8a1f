#include "search/entry_search.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "output/selection.h"
#include "runtime/code_page.h"
#include "view/shown_code_page.h"

char SearchText[kSearchTextSize] = {};
bool SearchFromTop = false;
bool SearchMarkedBlock = false;
bool SearchCaseSensitive = false;

namespace {

bool initialised = false;

constexpr USHORT kSearchDataSize = 24;
constexpr IPT kAtCursor = -1;
constexpr IPT kToTheEnd = -1;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// What the dialog last took as typed, and the search text made of it: the
// dialog shows the typed form again (what the code page lacks included) for
// as long as the search text is still the one it made.
std::string typedText;
std::string typedBytes;
bool typedInCodePage = true;
bool typedStands = false;
// The code page the search text's bytes are in: that of the guide on show
// when it was taken.
const CodePage* searchTextPage = &Cp437();

bool TypedStands() { return typedStands && typedBytes == SearchText; }

// A character whose byte in the code page is 32 or less, as the trimming of
// the search text removes it (a typed blank, tab or line end among them).
bool IsBlankCharacter(const CodePage& page, char32_t ch) {
    if (ch == 0) return true;
    const int byte = UnicodeToCodePageText(page, ch);
    return byte >= 0 && byte <= 32;
}

}  // namespace

void InitEntrySearch() {
    if (initialised) return;
    initialised = true;
    std::memset(SearchText, 0, sizeof SearchText);
    typedText.clear();
    typedBytes.clear();
    typedInCodePage = true;
    typedStands = false;
    searchTextPage = &Cp437();
    SearchFromTop = false;
    SearchMarkedBlock = false;
    SearchCaseSensitive = false;
}

void TakeSelectionAsSearchText(HWND pane) {
    const u32 size = SelectionSize(pane);
    if (size == 0 || size > kSearchTextMax) return;
    // The measure is at least as long as what is copied, so the text and its
    // zero byte always fit.
    const u32 copied = CopySelectionText(pane, SearchText, kSearchTextMax);
    SearchText[copied] = '\0';
    // The pane's own bytes: nothing typed stands for them any more.
    typedStands = false;
    searchTextPage = &ShownCodePage();
}

void TrimSearchText(char* text) {
    std::size_t length = std::strlen(text);
    while (length > 0 && IsBlank(text[length - 1])) --length;
    text[length] = '\0';
    std::size_t start = 0;
    while (start < length && IsBlank(text[start])) ++start;
    std::memmove(text, text + start, length - start + 1);
}

void TakeTypedSearchText(const char* utf8) {
    const CodePage& page = ShownCodePage();
    searchTextPage = &page;
    const std::string_view all(utf8 ? utf8 : "");
    // Where the first 64 characters end, and where the text is left after
    // blank characters are taken off its end and then its beginning.
    std::size_t end = 0, trimmedEnd = 0, trimmedStart = std::string_view::npos;
    for (std::size_t count = 0; end < all.size() && count < kSearchTextMax; ++count) {
        char32_t ch = kNotUtf8;
        const std::size_t used = DecodeUtf8(all, end, &ch);
        const std::size_t at = end;
        end += used ? used : 1;
        if (used && IsBlankCharacter(page, ch)) continue;
        if (trimmedStart == std::string_view::npos) trimmedStart = at;
        trimmedEnd = end;
    }
    typedText.assign(trimmedStart == std::string_view::npos
                         ? std::string_view()
                         : all.substr(trimmedStart, trimmedEnd - trimmedStart));
    std::string bytes;
    char32_t lacking = 0;
    typedInCodePage = Utf8ToCodePageExactly(page, typedText, &bytes, &lacking);
    if (!typedInCodePage) {
        // Only for the measure of the marked block: nothing searches it.
        bytes = Utf8ToCodePage(page, typedText);
        for (char& b : bytes)
            if (b == '\0') b = '?';
    }
    bytes.resize(std::min(bytes.size(), kSearchTextMax));
    std::memcpy(SearchText, bytes.data(), bytes.size());
    SearchText[bytes.size()] = '\0';
    typedBytes = bytes;
    typedStands = true;
}

const char* SearchTextAsTyped() { return TypedStands() ? typedText.c_str() : nullptr; }

bool SearchTextIsInCodePage() { return !TypedStands() || typedInCodePage; }

std::string SearchTextUtf8() {
    if (const char* typed = SearchTextAsTyped()) return typed;
    return CodePageToUtf8(*searchTextPage, SearchText);
}

void FollowShownCodePage() {
    const CodePage& page = ShownCodePage();
    if (searchTextPage == &page) return;
    if (TypedStands()) {
        const std::string typed = typedText;
        TakeTypedSearchText(typed.c_str());
        return;
    }
    // Character by character; the line ends and tabs of a marked text stay.
    std::string bytes;
    for (char c : std::string_view(SearchText)) {
        const auto b = static_cast<u8>(c);
        const int to = (b == '\r' || b == '\n' || b == '\t')
                           ? b
                           : UnicodeToCodePage(page, CodePageToUnicode(*searchTextPage, b));
        if (to < 0) {
            // A character this code page lacks: the text, typed so, finds nothing here.
            const std::string utf8 = SearchTextUtf8();
            TakeTypedSearchText(utf8.c_str());
            return;
        }
        bytes.push_back(static_cast<char>(to));
    }
    std::memcpy(SearchText, bytes.data(), bytes.size());
    searchTextPage = &page;
}

void RunSearch(HWND pane) {
    FollowShownCodePage();
    // A character the code page lacks is in no entry, and a "?" made of it
    // must not find a real one.
    if (!SearchTextIsInCodePage()) {
        WinSendMsg(pane, MLM_MARKMATCHES, 0, 0);
        return;
    }
    ULONG flags = MLFSEARCH_SELECTMATCH;
    if (SearchCaseSensitive) flags |= MLFSEARCH_CASESENSITIVE;
    MLE_SEARCHDATA search{};
    search.cb = kSearchDataSize;
    search.pchFind = SearchText;
    search.pchReplace = "";
    search.cchFind = 0;
    search.cchReplace = 0;
    search.iptStart = SearchFromTop ? 0 : kAtCursor;
    search.iptStop = kToTheEnd;
    if (SearchMarkedBlock) {
        const LONG min = QuerySel(pane, MLFQS_MINSEL);
        const LONG max = QuerySel(pane, MLFQS_MAXSEL);
        // Once a match is selected the block is exactly as long as the text,
        // so the next search leaves it again.
        if (static_cast<u32>(max) - static_cast<u32>(min) > std::strlen(SearchText)) {
            search.iptStart = min;
            search.iptStop = max;
        }
    }
    // Nothing found leaves the pane as it was; nothing is reported either way.
    WinSendMsg(pane, MLM_SEARCH, MPFROMULONG(flags), MPFROMP(&search));
    // Every place of the text in the entry is marked, the one found aside
    // (it is the selection); the pane forgets them with the entry's text.
    WinSendMsg(pane, MLM_MARKMATCHES, MPFROMULONG(flags & MLFSEARCH_CASESENSITIVE), MPFROMP(SearchText));
}
