#include "search/entry_search.h"

#include <cstring>

#include "output/selection.h"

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

}  // namespace

void InitEntrySearch() {
    if (initialised) return;
    initialised = true;
    std::memset(SearchText, 0, sizeof SearchText);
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
}

void TrimSearchText(char* text) {
    std::size_t length = std::strlen(text);
    while (length > 0 && IsBlank(text[length - 1])) --length;
    text[length] = '\0';
    std::size_t start = 0;
    while (start < length && IsBlank(text[start])) ++start;
    std::memmove(text, text + start, length - start + 1);
}

void RunSearch(HWND pane) {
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
}
