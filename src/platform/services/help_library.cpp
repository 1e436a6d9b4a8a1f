/*
 * Reads and writes help texts: panels of headings, lists, rows and paragraphs with links between
 * them. ParseHelpSource and ReadHelpLibrary feed their lines to the same PanelParser, which keeps
 * each panel in two forms: the lines, which WriteHelpLibrary writes out again, and the blocks of
 * spans parsed from them. A library adds a header line and a trailer with panel count and
 * checksum, which ReadHelpLibrary checks before it parses the panels. Reading stops at the first
 * fault, and the result then has an error but no library. Broken links fail only ReadHelpLibrary;
 * for a source, BrokenHelpLinks has to be called separately.
 */
#include "platform/services/help_library.h"

#include <zlib.h>

#include <charconv>
#include <cstdio>

namespace {

constexpr std::string_view kHeaderLine = "@help-library 1";
constexpr std::string_view kPanelKeyword = "@panel";
constexpr std::string_view kTrailerKeyword = "@end";
// Eight hexadecimal digits hold any 32-bit checksum. The writer pads with zeros to this width and
// the reader accepts no other.
constexpr int kChecksumDigits = 8;

// PanelParser::Line sets the line number before its checks, so a Fault means something only after
// Line has returned false.
struct Fault {
    std::string error;
    int line = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

// Also drops a carriage return, so lines ended by CR LF parse like those ended by LF.
std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

// A whole decimal number from 1 to 65535, nothing else.
bool ParsePanelId(std::string_view digits, std::uint16_t* id) {
    // Five digits are enough for 65535. Leading zeros pass: "00012" is 12.
    if (digits.empty() || digits.size() > 5) return false;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that is no digit, so "7x" is refused by the end
    // test.
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    if (value == 0 || value > 0xFFFF) return false;
    *id = static_cast<std::uint16_t>(value);
    return true;
}

std::uint32_t Checksum(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// The spans of one line of text: plain text and links written [[id|text]].
bool ParseSpans(std::string_view text, std::vector<HelpSpan>* out, std::string* error) {
    // "See [[12|Keys]] now" becomes "See " with link 0, "Keys" with link 12 and " now" with link
    // 0. After an error `out` may be partly filled, and the callers drop it.
    out->clear();
    while (!text.empty()) {
        const std::size_t open = text.find("[[");
        if (open == std::string_view::npos) {
            out->push_back({std::string(text), 0});
            break;
        }
        if (open > 0) out->push_back({std::string(text.substr(0, open)), 0});
        // From here both searches start just after the opening brackets. A bar behind the close,
        // as in "[[12]] a|b", belongs to later text and makes the link invalid.
        text.remove_prefix(open + 2);
        const std::size_t bar = text.find('|');
        const std::size_t close = text.find("]]");
        std::uint16_t id = 0;
        if (bar == std::string_view::npos || close == std::string_view::npos || bar > close ||
            !ParsePanelId(text.substr(0, bar), &id)) {
            *error = "a link is written [[panel id|text]]";
            return false;
        }
        const std::string_view linkText = Trim(text.substr(bar + 1, close - bar - 1));
        // Refuses "[[1|a [[2|b]]", where a missing close would otherwise swallow the second link
        // into the text of the first.
        if (linkText.empty() || linkText.find("[[") != std::string_view::npos) {
            *error = "a link needs a text, and no link inside it";
            return false;
        }
        out->push_back({std::string(linkText), id});
        text.remove_prefix(close + 2);
    }
    return true;
}

// Where a row's term ends: the first "|" outside a link.
std::size_t ColumnBreak(std::string_view text) {
    // In "[[5|Ins]] | Adds" the bar at index 3 is inside the link and is skipped, so the result is
    // 10. A link that is never closed hides every later bar.
    bool inLink = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!inLink && text.substr(i, 2) == "[[") inLink = true;
        else if (inLink && text.substr(i, 2) == "]]") inLink = false;
        else if (!inLink && text[i] == '|') return i;
    }
    return std::string_view::npos;
}

// Adds the spans of a continued line to a block's text, with one blank
// between the lines.
void AppendSpans(std::vector<HelpSpan>* to, std::vector<HelpSpan> more) {
    if (more.empty()) return;
    if (!to->empty()) {
        // Two plain spans merge into one: "Press" and "Enter" become "Press Enter". Next to a link
        // the blank goes into the plain neighbour, and between two links it gets a span of its
        // own, so link texts never gain a blank.
        if (to->back().link == 0 && more.front().link == 0) {
            to->back().text += ' ';
            to->back().text += more.front().text;
            more.erase(more.begin());
        } else if (more.front().link == 0) {
            more.front().text.insert(0, 1, ' ');
        } else if (to->back().link == 0) {
            to->back().text += ' ';
        } else {
            to->push_back({" ", 0});
        }
    }
    for (HelpSpan& s : more) to->push_back(std::move(s));
}

// The body lines of a source or a library, read panel by panel.
class PanelParser {
public:
    explicit PanelParser(HelpLibrary* library) : library_(library) {}

    // One line as it stands in the file, without its line feed.
    bool Line(std::string_view raw, int number, Fault* fault) {
        fault->line = number;
        // Measured before trimming, so trailing blanks and the carriage return count towards the
        // limit.
        if (raw.size() > kHelpLineMaxBytes) return Fail(fault, "the line is too long");
        std::string line(TrimRight(raw));
        for (char& c : line) {
            const auto byte = static_cast<unsigned char>(c);
            // Changed in `line` itself, so the kept line has blanks for tabs too.
            if (c == '\t') c = ' ';
            else if (byte < 0x20 || byte == 0x7F) return Fail(fault, "a control character in the text");
        }
        const std::string_view text = TrimLeft(line);
        if (text.empty()) return Blank();
        // Comments are not kept, so a written library has none. They leave open_ alone: a
        // paragraph goes on across a comment line.
        if (text.front() == '#') return true;  // a comment
        // Must come before the inPanel_ test, since @panel is what opens the first panel.
        if (text.front() == '@') return Directive(text, fault);
        if (!inPanel_) return Fail(fault, "text before the first panel");
        // The line is kept with its indentation and before its markup is checked. If that fails,
        // ParsePanels drops the whole library, so no half-read panel remains.
        KeepLine(line);
        switch (text.front()) {
            case '=': return Heading(text.substr(1), fault);
            case '-': return ListItem(text, fault);
            case '|': return Row(text.substr(1), fault);
            default: return Text(text, fault);
        }
    }

    void Finish() {
        open_ = false;
        if (inPanel_) DropTrailingBlanks();
        inPanel_ = false;
    }

private:
    // Needs a panel in the list, which inPanel_ vouches for. Adding a panel may move the others,
    // so take the reference afresh and do not store it.
    HelpPanel& Current() { return library_->panels.back(); }

    static bool Fail(Fault* fault, const char* error) {
        fault->error = error;
        return false;
    }

    // Ends the open paragraph or list item. A run of blank lines is kept as one, and those before
    // the panel's first text are dropped.
    bool Blank() {
        open_ = false;
        if (inPanel_ && !Current().lines.empty() && !Current().lines.back().empty()) Current().lines.emplace_back();
        return true;
    }

    void KeepLine(const std::string& line) { Current().lines.push_back(line); }

    void DropTrailingBlanks() {
        while (!Current().lines.empty() && Current().lines.back().empty()) Current().lines.pop_back();
    }

    bool Directive(std::string_view text, Fault* fault) {
        // The keyword needs a blank after it, so "@panels" and a bare "@panel" are refused. Every
        // other @ line is a fault as well, so the trailer must be cut off before parsing.
        if (text.substr(0, kPanelKeyword.size()) != kPanelKeyword ||
            text.size() == kPanelKeyword.size() || !IsBlank(text[kPanelKeyword.size()]))
            return Fail(fault, "unknown line starting with @");
        std::string_view rest = TrimLeft(text.substr(kPanelKeyword.size()));
        std::size_t digits = 0;
        while (digits < rest.size() && !IsBlank(rest[digits])) ++digits;
        std::uint16_t id = 0;
        if (!ParsePanelId(rest.substr(0, digits), &id))
            return Fail(fault, "a panel id is a number from 1 to 65535");
        const std::string_view title = Trim(rest.substr(digits));
        if (title.empty()) return Fail(fault, "a panel needs a title");
        if (title.size() > kHelpTitleMaxBytes) return Fail(fault, "the panel title is too long");
        if (library_->Find(id)) return Fail(fault, "a second panel with the same id");
        if (library_->panels.size() >= kHelpMaxPanels) return Fail(fault, "too many panels");
        // Closes the previous panel while it is still the last one. After the push, the trimming
        // would work on the new panel, and open_ could point at a block it does not have.
        Finish();
        library_->panels.push_back(HelpPanel{id, std::string(title), {}, {}});
        inPanel_ = true;
        return true;
    }

    bool Spans(std::string_view text, std::vector<HelpSpan>* out, Fault* fault) {
        // Trimming first means a text of blanks gives no spans at all, which is what the callers'
        // empty() tests rely on.
        return ParseSpans(Trim(text), out, &fault->error);
    }

    bool Heading(std::string_view text, Fault* fault) {
        // A heading takes no continuation: the next text line starts a paragraph.
        open_ = false;
        HelpBlock block{HelpBlockKind::Heading, {}, {}};
        if (!Spans(text, &block.text, fault)) return false;
        if (block.text.empty()) return Fail(fault, "a heading needs a text");
        Current().blocks.push_back(std::move(block));
        return true;
    }

    bool ListItem(std::string_view text, Fault* fault) {
        // "-" must stand alone before its text; "-5 degrees" is plain text.
        if (text.size() > 1 && !IsBlank(text[1])) return Text(text, fault);
        HelpBlock block{HelpBlockKind::ListItem, {}, {}};
        // A lone "-" reaches this with nothing behind it and fails the test below.
        if (!Spans(text.substr(1), &block.text, fault)) return false;
        if (block.text.empty()) return Fail(fault, "a list item needs a text");
        Current().blocks.push_back(std::move(block));
        // Following text lines now extend this item, until a blank line or another kind of block.
        open_ = true;
        return true;
    }

    bool Row(std::string_view text, Fault* fault) {
        open_ = false;
        const std::size_t bar = ColumnBreak(text);
        // Only the first bar outside a link divides the row. In "| a | b | c" the description is
        // "b | c", and a closing bar at the end would belong to it too.
        if (bar == std::string_view::npos) return Fail(fault, "a row is written | term | description");
        HelpBlock block{HelpBlockKind::Row, {}, {}};
        if (!Spans(text.substr(0, bar), &block.text, fault)) return false;
        if (!Spans(text.substr(bar + 1), &block.detail, fault)) return false;
        if (block.text.empty() || block.detail.empty())
            return Fail(fault, "a row needs a term and a description");
        Current().blocks.push_back(std::move(block));
        return true;
    }

    bool Text(std::string_view text, Fault* fault) {
        std::vector<HelpSpan> spans;
        if (!Spans(text, &spans, fault)) return false;
        // open_ is set only after a block was added and cleared before a new panel starts, so
        // back() has a block here.
        if (open_) {
            AppendSpans(&Current().blocks.back().text, std::move(spans));
            return true;
        }
        Current().blocks.push_back(HelpBlock{HelpBlockKind::Paragraph, std::move(spans), {}});
        open_ = true;
        return true;
    }

    // Not owned; the library must outlive the parser.
    HelpLibrary* library_;
    bool inPanel_ = false;        // a panel is being read: the library's last
    bool open_ = false;           // the last block takes the next text line
};

// Reads the lines of `text`, numbered from `firstLine`.
HelpReadResult ParsePanels(std::string_view text, int firstLine) {
    HelpReadResult result;
    HelpLibrary library;
    PanelParser parser(&library);
    Fault fault;
    int number = firstLine;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a line feed `end` is npos and substr takes the rest, so an unended last line is
        // still read. A final line feed adds no empty line.
        const std::string_view line = text.substr(0, end);
        if (!parser.Line(line, number, &fault)) {
            result.error = fault.error;
            result.line = fault.line;
            return result;
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        ++number;
    }
    // No @panel line follows the last panel, so its trailing blank lines are dropped here.
    parser.Finish();
    // Set only on success; ReadHelpLibrary tells a failed parse by its absence.
    result.library = std::move(library);
    return result;
}

HelpReadResult Damaged(const char* error, int line = 0) {
    HelpReadResult result;
    result.error = error;
    result.line = line;
    return result;
}

int CountLines(std::string_view text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

const HelpPanel* HelpLibrary::Find(std::uint16_t id) const {
    // The parser refuses duplicate ids, so at most one panel of a parsed library fits. The pointer
    // lasts only until `panels` changes.
    for (const HelpPanel& p : panels)
        if (p.id == id) return &p;
    return nullptr;
}

HelpReadResult ParseHelpSource(std::string_view text) {
    // A byte-order mark, as editors may write one.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return ParsePanels(text, 1);
}

// Writes the kept lines and not the blocks, so a change made only to blocks would not reach the
// file.
std::string WriteHelpLibrary(const HelpLibrary& library) {
    std::string out(kHeaderLine);
    out += '\n';
    for (const HelpPanel& panel : library.panels) {
        out += kPanelKeyword;
        out += ' ';
        out += std::to_string(panel.id);
        out += ' ';
        out += panel.title;
        out += '\n';
        for (const std::string& line : panel.lines) {
            out += line;
            out += '\n';
        }
    }
    char trailer[64];
    // The checksum is taken before the trailer is appended, so it covers the header and all
    // panels. Three panels give a line like "@end 3 0a1b2c3d". The precision in %.*s is needed
    // because a string_view promises no terminating zero.
    std::snprintf(trailer, sizeof trailer, "%.*s %zu %0*x\n", static_cast<int>(kTrailerKeyword.size()),
                  kTrailerKeyword.data(), library.panels.size(), kChecksumDigits,
                  static_cast<unsigned>(Checksum(out)));
    out += trailer;
    return out;
}

HelpReadResult ReadHelpLibrary(std::string_view bytes) {
    // Comes first, so an oversized file is neither searched nor checksummed.
    if (bytes.size() > kHelpLibraryMaxBytes) return Damaged("the file is too large");
    // The header: the first line, exactly.
    const std::size_t headerEnd = bytes.find('\n');
    if (headerEnd == std::string_view::npos || TrimRight(bytes.substr(0, headerEnd)) != kHeaderLine)
        return Damaged("not a help library", 1);
    // The trailer: the last line, ended by a line feed; a file cut short has none.
    if (bytes.back() != '\n') return Damaged("the file is cut short");
    // Without its final line feed, the last break left is the one before the trailer. A file with
    // nothing but a header has none and counts as cut short.
    const std::string_view withoutEnd = bytes.substr(0, bytes.size() - 1);
    const std::size_t lastBreak = withoutEnd.rfind('\n');
    if (lastBreak == std::string_view::npos || lastBreak < headerEnd)
        return Damaged("the file is cut short");
    const std::size_t trailerStart = lastBreak + 1;
    const int trailerLine = CountLines(bytes.substr(0, trailerStart)) + 1;
    std::string_view trailer = TrimRight(withoutEnd.substr(trailerStart));
    if (trailer.substr(0, kTrailerKeyword.size() + 1) != "@end ")
        return Damaged("the file is cut short", trailerLine);
    trailer.remove_prefix(kTrailerKeyword.size() + 1);
    const std::size_t space = trailer.find(' ');
    std::size_t count = 0;
    std::uint32_t checksum = 0;
    // With no second field `space` is npos: the count takes the whole rest and the checksum text
    // stays empty, which the length test refuses.
    const std::string_view countText = trailer.substr(0, space);
    const std::string_view sumText =
        space == std::string_view::npos ? std::string_view() : trailer.substr(space + 1);
    // Both reads must end exactly at the end of their text, so "3x" is no count.
    const auto countRead = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    const auto sumRead = std::from_chars(sumText.data(), sumText.data() + sumText.size(), checksum, 16);
    if (countText.empty() || countRead.ec != std::errc() ||
        countRead.ptr != countText.data() + countText.size() ||
        sumText.size() != static_cast<std::size_t>(kChecksumDigits) || sumRead.ec != std::errc() ||
        sumRead.ptr != sumText.data() + sumText.size())
        return Damaged("the last line is not a trailer", trailerLine);
    // The same bytes WriteHelpLibrary summed: everything up to and including the line feed before
    // the trailer.
    if (checksum != Checksum(bytes.substr(0, trailerStart)))
        return Damaged("the checksum does not match: the file is damaged", trailerLine);

    HelpReadResult result =
        ParsePanels(bytes.substr(headerEnd + 1, trailerStart - headerEnd - 1), 2);
    if (!result.library) return result;
    if (result.library->panels.empty()) return Damaged("the library has no panels");
    if (result.library->panels.size() != count)
        return Damaged("the trailer counts another number of panels", trailerLine);
    if (!BrokenHelpLinks(*result.library).empty()) return Damaged("a link leads to no panel");
    return result;
}

// Gives one message per link, so a missing panel linked twice is listed twice.
std::vector<std::string> BrokenHelpLinks(const HelpLibrary& library) {
    std::vector<std::string> broken;
    auto check = [&](const HelpPanel& panel, const std::vector<HelpSpan>& spans) {
        for (const HelpSpan& s : spans) {
            // Link 0 marks plain text; panel ids start at 1.
            if (s.link && !library.Find(s.link))
                broken.push_back("panel " + std::to_string(panel.id) + " links to panel " +
                                 std::to_string(s.link) + ", which does not exist");
        }
    };
    for (const HelpPanel& panel : library.panels) {
        for (const HelpBlock& block : panel.blocks) {
            check(panel, block.text);
            // Only rows have a detail; for other blocks this checks an empty list.
            check(panel, block.detail);
        }
    }
    return broken;
}
