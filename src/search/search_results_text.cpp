#include "search/search_results_text.h"

namespace {

// The line of the box characters between the columns of a row (│).
constexpr std::string_view kColumnRule = " \u2502 ";

std::string Counted(std::uint64_t n, std::string_view one, std::string_view many) {
    return GroupedNumber(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

std::string GroupedNumber(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string SearchCountLine(const GuideSearchProgress& progress, bool stopped, std::uint64_t listed,
                            std::uint64_t unlisted) {
    std::string line = GroupedNumber(progress.entriesDone);
    // The total is told only once it is whole: a part of it would run ahead.
    if (progress.entriesCounted)
        line += " of " + Counted(progress.entriesInAll, "entry", "entries");
    else
        line += progress.entriesDone == 1 ? " entry" : " entries";
    line += ", " + Counted(progress.matches, "match", "matches");
    if (stopped) line += ", stopped";
    if (unlisted > 0) line += " (the first " + Counted(listed, "line", "lines") + " listed)";
    return line;
}

// A space, or the code page's blank 0xFF. The other bytes below 32 are
// graphics in a shown line (a face, an arrow), not blanks.
static bool IsBlank(char c) { return c == ' ' || static_cast<unsigned char>(c) == 0xFF; }

std::string_view TrimmedBlanks(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string SearchResultRow(std::string_view title, const GuideSearchHit& hit) {
    const CodePage& page = *hit.codePage;
    title = title.substr(0, title.find('\0'));
    std::string row;
    AppendCodePageAsUtf8(row, page, TrimmedBlanks(title));
    row += kColumnRule;
    AppendCodePageAsUtf8(row, page, TrimmedBlanks(hit.entryFirstLine));
    row += kColumnRule;
    row += std::to_string(hit.line);
    row += ": ";
    AppendCodePageAsUtf8(row, page, TrimmedBlanks(hit.text));
    return row;
}
