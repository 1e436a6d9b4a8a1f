/*
 * Reads, checks and writes help text made of panels, whose blocks are runs of plain and linked
 * spans. Source text and library files both pass through ParsePanels, which feeds a PanelParser
 * line by line; for a library file, ReadLibrary checks header, trailer and checksum first. Writing
 * uses the lines kept in each panel, not its blocks, so the library must have been parsed with its
 * lines. An index keeps the file's bytes and each panel's place in them instead, and parses a
 * single panel again when it is asked for. Reading stops at the first fault, and the result then
 * has a message and no library.
 */
#include "platform/services/help_library.h"

#include <zlib.h>

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cstdio>

namespace {

constexpr std::string_view kHeaderLine = "@help-library 1";
constexpr std::string_view kPanelKeyword = "@panel";
constexpr std::string_view kTrailerKeyword = "@end";
// A 32-bit checksum in hexadecimal, padded with zeros: the writer fills this width and the reader
// accepts no other.
constexpr int kChecksumDigits = 8;

struct Fault {
    std::string error;
    int line = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    return s;
}

// Also takes off a carriage return, so lines ended by CR LF read like those ended by LF alone.
// TrimLeft does not.
std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

// A whole decimal number from 1 to 65535, nothing else.
bool ParsePanelId(std::string_view digits, std::uint16_t* id) {
    // Five digits cannot overflow `value`; 99999 gets through here and is refused by the range
    // check below.
    if (digits.empty() || digits.size() > 5) return false;
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must use up all the characters, or "12a" would pass as 12.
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
    // A span with link 0 is plain text, which is unambiguous because ParsePanelId refuses 0. "See
    // [[12|Setup]] now" becomes "See " with 0, "Setup" with 12 and " now" with 0. After a failure
    // `out` may hold the spans found so far.
    out->clear();
    while (!text.empty()) {
        const std::size_t open = text.find("[[");
        if (open == std::string_view::npos) {
            out->push_back({std::string(text), 0});
            break;
        }
        if (open > 0) out->push_back({std::string(text.substr(0, open)), 0});
        text.remove_prefix(open + 2);
        // Both are searched from just after "[[". A bar beyond the "]]" belongs to later text, as
        // in "[[12]] a | b", so that link has no text of its own and is refused.
        const std::size_t bar = text.find('|');
        const std::size_t close = text.find("]]");
        std::uint16_t id = 0;
        if (bar == std::string_view::npos || close == std::string_view::npos || bar > close ||
            !ParsePanelId(text.substr(0, bar), &id)) {
            *error = "a link is written [[panel id|text]]";
            return false;
        }
        // Only the first bar divides the link, so its text may contain further bars.
        const std::string_view linkText = Trim(text.substr(bar + 1, close - bar - 1));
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
    // The bar inside a link is part of the link: for "[[7|Keys]] | list" the result is 11, not 3.
    // A link that is never closed hides the bars after it, and the row is then refused for having
    // no break.
    bool inLink = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!inLink && text.substr(i, 2) == "[[") inLink = true;
        else if (inLink && text.substr(i, 2) == "]]") inLink = false;
        else if (!inLink && text[i] == '|') return i;
    }
    return std::string_view::npos;
}

// Adds the spans of a continued line to a block's text, with one blank
// between the lines; `more` is left empty.
void AppendSpans(std::vector<HelpSpan>* to, std::vector<HelpSpan>* more) {
    if (more->empty()) return;
    std::size_t first = 0;
    if (!to->empty()) {
        HelpSpan& last = to->back();
        HelpSpan& next = more->front();
        // Two plain spans become one, so plain text that runs over many lines stays a single span:
        // "press the" and "key" give "press the key".
        if (last.link == 0 && next.link == 0) {
            last.text += ' ';
            last.text += next.text;
            first = 1;
        } else if (next.link == 0) {
            // The blank goes into the plain neighbour, so that a link's text never gains one at
            // its edge.
            next.text.insert(0, 1, ' ');
        } else if (last.link == 0) {
            last.text += ' ';
        } else {
            // Between two links the blank needs a plain span of its own. Adding it may move the
            // spans, so `last` must not be used after this.
            to->push_back({" ", 0});
        }
    }
    for (std::size_t i = first; i < more->size(); ++i) to->push_back(std::move((*more)[i]));
    // Clearing keeps the vector's memory, which the parser uses again for the next joined line.
    more->clear();
}

// The body lines of a source or a library, read panel by panel.
class PanelParser {
public:
    // Without `keepLines` the panels' lines are not kept (they are only
    // needed to write a library).
    PanelParser(HelpLibrary* library, bool keepLines) : library_(library), keepLines_(keepLines) {}

    // One line as it stands in the file, without its line feed.
    bool Line(std::string_view raw, int number, Fault* fault) {
        // Set before the first check, so that whichever check fails reports this line.
        fault->line = number;
        if (raw.size() > kHelpLineMaxBytes) return Fail(fault, "the line is too long");
        // Every line after a panel's "@panel" line counts, comments too: they
        // are read again whenever the panel is shown.
        if (inPanel_ && !TrimLeft(raw).starts_with('@') &&
            (panelBytes_ += raw.size() + 1) > kHelpPanelMaxBytes)
            return Fail(fault, "the panel is longer than " + std::to_string(kHelpPanelMaxBytes) + " bytes");
        // A copy, because tabs are changed to blanks in it. Trimming comes first so that a
        // carriage return at the end is gone before the control characters are refused; one in the
        // middle of a line still fails.
        std::string line(TrimRight(raw));
        for (char& c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (c == '\t') c = ' ';
            else if (byte < 0x20 || byte == 0x7F) return Fail(fault, "a control character in the text");
        }
        const std::string_view text = TrimLeft(line);
        if (text.empty()) return Blank();
        // Returns without touching `open_`, so a comment between two lines of a paragraph does not
        // split it. Comments are not kept either, and so do not reach a written library.
        if (text.front() == '#') return true;  // a comment
        // Must come before the check for an open panel, since "@panel" is what opens one.
        if (text.front() == '@') return Directive(text, fault);
        if (!inPanel_) return Fail(fault, "text before the first panel");
        // The line is kept as text with its indent, not rebuilt from blocks, so a written library
        // parses to the same blocks.
        KeepLine(line);
        switch (text.front()) {
            case '=': return Heading(text.substr(1), fault);
            case '-': return ListItem(text, fault);
            case '|': return Row(text.substr(1), fault);
            default: return Text(text, fault);
        }
    }

    // Ends the panel being read. It runs both before a new panel is added and after the last line
    // of the text.
    void Finish() {
        open_ = false;
        if (inPanel_) DropTrailingBlanks();
        inPanel_ = false;
    }

    // Whether some link leads to no panel.
    bool LinksLeadNowhere() const { return (linked_ & ~ids_).any(); }

private:
    HelpPanel& Current() { return library_->panels.back(); }

    static bool Fail(Fault* fault, std::string error) {
        fault->error = std::move(error);
        return false;
    }

    bool Blank() {
        open_ = false;
        // A run of blank lines is kept as one, and none is kept before a panel's first line;
        // Finish removes one left at the end.
        if (keepLines_ && inPanel_ && !Current().lines.empty() && !Current().lines.back().empty())
            Current().lines.emplace_back();
        return true;
    }

    void KeepLine(const std::string& line) {
        if (keepLines_) Current().lines.push_back(line);
    }

    // Does nothing when lines are not kept, as the list is then empty.
    void DropTrailingBlanks() {
        while (!Current().lines.empty() && Current().lines.back().empty()) Current().lines.pop_back();
    }

    // The only directive allowed among the panels is "@panel" followed by a blank: "@panels 3"
    // fails, and so does a header or trailer line in this place.
    bool Directive(std::string_view text, Fault* fault) {
        if (text.substr(0, kPanelKeyword.size()) != kPanelKeyword ||
            text.size() == kPanelKeyword.size() || !IsBlank(text[kPanelKeyword.size()]))
            return Fail(fault, "unknown line starting with @");
        std::string_view rest = TrimLeft(text.substr(kPanelKeyword.size()));
        std::size_t digits = 0;
        while (digits < rest.size() && !IsBlank(rest[digits])) ++digits;
        std::uint16_t id = 0;
        // Everything up to the first blank has to be the id, so "12a Title" is refused.
        if (!ParsePanelId(rest.substr(0, digits), &id))
            return Fail(fault, "a panel id is a number from 1 to 65535");
        const std::string_view title = Trim(rest.substr(digits));
        if (title.empty()) return Fail(fault, "a panel needs a title");
        if (title.size() > kHelpTitleMaxBytes) return Fail(fault, "the panel title is too long");
        if (ids_.test(id)) return Fail(fault, "a second panel with the same id");
        if (library_->panels.size() >= kHelpMaxPanels) return Fail(fault, "too many panels");
        // Has to run before the new panel is added, because it trims the panel that Current()
        // names, which is the library's last one.
        Finish();
        library_->panels.push_back(HelpPanel{id, std::string(title), {}, {}});
        ids_.set(id);
        inPanel_ = true;
        // The limits are per panel. The "@panel" line itself is not counted in the bytes.
        panelBytes_ = 0;
        panelBlocks_ = 0;
        panelLinks_ = 0;
        return true;
    }

    bool Spans(std::string_view text, std::vector<HelpSpan>* out, Fault* fault) {
        if (!ParseSpans(Trim(text), out, &fault->error)) return false;
        for (const HelpSpan& span : *out) {
            if (!span.link) continue;
            if (++panelLinks_ > kHelpPanelMaxLinks)
                return Fail(fault, "the panel has more than " + std::to_string(kHelpPanelMaxLinks) + " links");
            // Only noted here, as a link may lead to a panel further down; LinksLeadNowhere
            // compares the two sets once all lines are read.
            linked_.set(span.link);
        }
        return true;
    }

    // Room for one more block in the panel.
    bool NewBlock(Fault* fault) {
        // Counts before comparing, so the block that reaches the limit is still accepted and the
        // next one fails. Fail returns false, which becomes the result.
        return ++panelBlocks_ <= kHelpPanelMaxBlocks ||
               Fail(fault, "the panel has more than " + std::to_string(kHelpPanelMaxBlocks) +
                               " paragraphs, headings, list items and rows");
    }

    bool Heading(std::string_view text, Fault* fault) {
        // A heading takes one line: text on the next line starts a paragraph.
        open_ = false;
        HelpBlock block{HelpBlockKind::Heading, {}, {}};
        if (!Spans(text, &block.text, fault)) return false;
        // A line with "=" alone gives no spans at all and ends up here.
        if (block.text.empty()) return Fail(fault, "a heading needs a text");
        if (!NewBlock(fault)) return false;
        Current().blocks.push_back(std::move(block));
        return true;
    }

    bool ListItem(std::string_view text, Fault* fault) {
        // "-" must stand alone before its text; "-5 degrees" is plain text.
        if (text.size() > 1 && !IsBlank(text[1])) return Text(text, fault);
        HelpBlock block{HelpBlockKind::ListItem, {}, {}};
        if (!Spans(text.substr(1), &block.text, fault)) return false;
        if (block.text.empty()) return Fail(fault, "a list item needs a text");
        if (!NewBlock(fault)) return false;
        Current().blocks.push_back(std::move(block));
        // Plain lines that follow join this item, until a blank line, another kind of block or a
        // new panel closes it.
        open_ = true;
        return true;
    }

    bool Row(std::string_view text, Fault* fault) {
        open_ = false;
        // "| Esc | close the window" arrives without its first bar and divides into "Esc" and
        // "close the window". Bars after the break remain in the description.
        const std::size_t bar = ColumnBreak(text);
        if (bar == std::string_view::npos) return Fail(fault, "a row is written | term | description");
        HelpBlock block{HelpBlockKind::Row, {}, {}};
        if (!Spans(text.substr(0, bar), &block.text, fault)) return false;
        if (!Spans(text.substr(bar + 1), &block.detail, fault)) return false;
        if (block.text.empty() || block.detail.empty())
            return Fail(fault, "a row needs a term and a description");
        if (!NewBlock(fault)) return false;
        Current().blocks.push_back(std::move(block));
        return true;
    }

    bool Text(std::string_view text, Fault* fault) {
        std::vector<HelpSpan> spans;
        if (open_) {
            // The line joins the paragraph: its spans are made in a vector
            // kept for that, as a paragraph may run over many lines.
            if (!Spans(text, &joining_, fault)) return false;
            // `open_` is set only after a paragraph or list item has been added, and Finish clears
            // it between panels, so the last block exists and belongs to this panel. A joined line
            // uses up no block, but its links and bytes still count.
            AppendSpans(&Current().blocks.back().text, &joining_);
            return true;
        }
        if (!Spans(text, &spans, fault)) return false;
        if (!NewBlock(fault)) return false;
        Current().blocks.push_back(HelpBlock{HelpBlockKind::Paragraph, std::move(spans), {}});
        open_ = true;
        return true;
    }

    HelpLibrary* library_;
    bool keepLines_;
    std::vector<HelpSpan> joining_;  // the spans of a line that joins the last block
    bool inPanel_ = false;        // a panel is being read: the library's last
    bool open_ = false;           // the last block takes the next text line
    std::size_t panelBytes_ = 0;  // of the panel being read: its lines after "@panel",
    std::size_t panelBlocks_ = 0; // its blocks
    std::size_t panelLinks_ = 0;  // and its links
    // One bit for each possible id, 0 to 65535, so a duplicate is found without searching the
    // panels.
    std::bitset<0x10000> ids_;    // the panels read so far
    std::bitset<0x10000> linked_; // the panels their links lead to
};

using Places = std::vector<HelpLibraryIndex::Entry>;

// Reads the lines of `text`, numbered from `firstLine`. With `places`, each
// panel is let go once it has been checked, and only its id, title and
// place in `text` are kept. `brokenLinks` tells whether a link leads to no
// panel. With `places` or `noLines` the panels' lines are not kept.
HelpReadResult ParsePanels(std::string_view text, int firstLine, Places* places = nullptr,
                           bool* brokenLinks = nullptr, bool noLines = false) {
    HelpReadResult result;
    HelpLibrary library;
    PanelParser parser(&library, places == nullptr && !noLines);
    Fault fault;
    int number = firstLine;
    // `text` shrinks as lines are taken from it; the places are measured from this unchanged
    // start.
    const std::string_view whole = text;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        // Compared after the line is parsed: a higher count means that this line opened a panel.
        const std::size_t panels = library.panels.size();
        if (!parser.Line(line, number, &fault)) {
            result.error = fault.error;
            result.line = fault.line;
            return result;
        }
        if (places && library.panels.size() > panels) {
            const std::size_t at = static_cast<std::size_t>(line.data() - whole.data());
            // A panel ends where the next begins. In "@panel 1 A\nhi\n@panel 2 B\nyo\n" the second
            // starts at 14, so the first gets start 0 and size 14.
            if (!places->empty()) places->back().size = at - places->back().start;
            if (panels > 0) {
                HelpPanel& done = library.panels[panels - 1];
                // Swapping with an empty vector gives the memory back, which clear() would not do.
                // The panel itself stays in the list, because the count of panels is still needed.
                std::vector<HelpBlock>().swap(done.blocks);
                std::vector<std::string>().swap(done.lines);
            }
            // The size is 0 until the next panel, or the end of the text, settles it.
            places->push_back({library.panels.back().id, library.panels.back().title, at, 0, number});
        }
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
        ++number;
    }
    parser.Finish();
    if (places && !places->empty()) places->back().size = whole.size() - places->back().start;
    // Asked only after the last line, when all the ids are known.
    if (brokenLinks) *brokenLinks = parser.LinksLeadNowhere();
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

// Reads a library file's panels, after its header, trailer and checksum;
// with `places`, as ParsePanels keeps them, measured from the file's start.
HelpReadResult ReadLibrary(std::string_view bytes, Places* places) {
    if (bytes.size() > kHelpLibraryMaxBytes) return Damaged("the file is too large");
    // The header: the first line, exactly.
    const std::size_t headerEnd = bytes.find('\n');
    // Blanks or a carriage return after the header are accepted.
    if (headerEnd == std::string_view::npos || TrimRight(bytes.substr(0, headerEnd)) != kHeaderLine)
        return Damaged("not a help library", 1);
    // The trailer: the last line, ended by a line feed; a file cut short has none.
    if (bytes.back() != '\n') return Damaged("the file is cut short");
    const std::string_view withoutEnd = bytes.substr(0, bytes.size() - 1);
    const std::size_t lastBreak = withoutEnd.rfind('\n');
    if (lastBreak == std::string_view::npos || lastBreak < headerEnd)
        return Damaged("the file is cut short");
    const std::size_t trailerStart = lastBreak + 1;
    // The line feeds before the trailer, plus one, give its number in the file for the messages.
    const int trailerLine = CountLines(bytes.substr(0, trailerStart)) + 1;
    std::string_view trailer = TrimRight(withoutEnd.substr(trailerStart));
    if (trailer.substr(0, kTrailerKeyword.size() + 1) != "@end ")
        return Damaged("the file is cut short", trailerLine);
    trailer.remove_prefix(kTrailerKeyword.size() + 1);
    const std::size_t space = trailer.find(' ');
    std::size_t count = 0;
    std::uint32_t checksum = 0;
    // Without a blank in the trailer this is all of it, and the checksum text is empty and fails
    // the length check below.
    const std::string_view countText = trailer.substr(0, space);
    const std::string_view sumText =
        space == std::string_view::npos ? std::string_view() : trailer.substr(space + 1);
    const auto countRead = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    const auto sumRead = std::from_chars(sumText.data(), sumText.data() + sumText.size(), checksum, 16);
    if (countText.empty() || countRead.ec != std::errc() ||
        countRead.ptr != countText.data() + countText.size() ||
        sumText.size() != static_cast<std::size_t>(kChecksumDigits) || sumRead.ec != std::errc() ||
        sumRead.ptr != sumText.data() + sumText.size())
        return Damaged("the last line is not a trailer", trailerLine);
    // The sum covers every byte before the trailer, header included, exactly as stored. Even a
    // change of line endings alone makes the file count as damaged.
    if (checksum != Checksum(bytes.substr(0, trailerStart)))
        return Damaged("the checksum does not match: the file is damaged", trailerLine);

    const std::size_t bodyStart = headerEnd + 1;
    bool brokenLinks = false;
    HelpReadResult result =
        ParsePanels(bytes.substr(bodyStart, trailerStart - bodyStart), 2, places, &brokenLinks);
    if (!result.library) return result;
    if (result.library->panels.empty()) return Damaged("the library has no panels");
    if (result.library->panels.size() != count)
        return Damaged("the trailer counts another number of panels", trailerLine);
    // A library with a broken link is refused, while ParseHelpSource accepts one; BrokenHelpLinks
    // can then list them.
    if (brokenLinks) return Damaged("a link leads to no panel");
    if (places)
        for (HelpLibraryIndex::Entry& place : *places) place.start += bodyStart;
    return result;
}

}  // namespace

// The pointer leads into `panels` and holds only as long as that vector is not changed.
const HelpPanel* HelpLibrary::Find(std::uint16_t id) const {
    for (const HelpPanel& p : panels)
        if (p.id == id) return &p;
    return nullptr;
}

HelpReadResult ParseHelpSource(std::string_view text) {
    // A byte-order mark, as editors may write one.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Keeps the panels' lines, which WriteHelpLibrary needs.
    return ParsePanels(text, 1);
}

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
    // The checksum is taken while `out` ends with the last panel line, before the trailer is
    // added: the same range ReadLibrary checks. Three panels give "@end 3 " and eight hexadecimal
    // digits.
    std::snprintf(trailer, sizeof trailer, "%.*s %zu %0*x\n", static_cast<int>(kTrailerKeyword.size()),
                  kTrailerKeyword.data(), library.panels.size(), kChecksumDigits,
                  static_cast<unsigned>(Checksum(out)));
    out += trailer;
    return out;
}

HelpReadResult ReadHelpLibrary(std::string_view bytes) { return ReadLibrary(bytes, nullptr); }

std::vector<std::string> BrokenHelpLinks(const HelpLibrary& library) {
    std::vector<std::string> broken;
    std::bitset<0x10000> ids;
    // All ids are gathered first, so that links to later panels are not reported. Each broken link
    // gives its own message, even when several lead to the same id.
    for (const HelpPanel& panel : library.panels) ids.set(panel.id);
    auto check = [&](const HelpPanel& panel, const std::vector<HelpSpan>& spans) {
        for (const HelpSpan& s : spans) {
            if (s.link && !ids.test(s.link))
                broken.push_back("panel " + std::to_string(panel.id) + " links to panel " +
                                 std::to_string(s.link) + ", which does not exist");
        }
    };
    for (const HelpPanel& panel : library.panels) {
        for (const HelpBlock& block : panel.blocks) {
            check(panel, block.text);
            check(panel, block.detail);
        }
    }
    return broken;
}

const HelpLibraryIndex::Entry* HelpLibraryIndex::Find(std::uint16_t id) const {
    // `byId` holds positions in `panels`, sorted by panel id. With ids 30, 10, 20 in file order it
    // is 1, 2, 0, and a search for 20 stops at position 2. Both comparator arguments have the same
    // type, so their order matters: the position first, the wanted id second.
    const auto at = std::lower_bound(byId.begin(), byId.end(), id,
                                     [this](std::uint16_t position, std::uint16_t wanted) {
                                         return panels[position].id < wanted;
                                     });
    // The search stops at the first id that is not smaller, which may be a larger one, hence the
    // comparison.
    return at != byId.end() && panels[*at].id == id ? &panels[*at] : nullptr;
}

// Parses the panel's slice on each call and hands the caller a panel of its own, with blocks but
// without lines.
std::optional<HelpPanel> HelpLibraryIndex::Panel(std::uint16_t id) const {
    const Entry* entry = Find(id);
    if (!entry) return std::nullopt;
    // Checked when the library was read: the panel reads the same again.
    HelpReadResult read =
        ParsePanels(std::string_view(bytes).substr(entry->start, entry->size), entry->line, nullptr, nullptr, true);
    if (!read.library || read.library->panels.size() != 1) return std::nullopt;
    return std::move(read.library->panels.front());
}

HelpIndexResult IndexHelpLibrary(std::string bytes) {
    HelpIndexResult result;
    HelpLibraryIndex index;
    const HelpReadResult read = ReadLibrary(bytes, &index.panels);
    if (!read.library) {
        result.error = read.error;
        result.line = read.line;
        return result;
    }
    // Moved only after reading, which works on these bytes. Starts and sizes are offsets, not
    // pointers, so they remain right after the move.
    index.bytes = std::move(bytes);
    // Ids are unique and run from 1 to 65535, so there are at most 65535 panels and every position
    // fits in 16 bits.
    for (std::size_t i = 0; i < index.panels.size(); ++i) index.byId.push_back(static_cast<std::uint16_t>(i));
    std::sort(index.byId.begin(), index.byId.end(),
              [&](std::uint16_t a, std::uint16_t b) { return index.panels[a].id < index.panels[b].id; });
    result.index = std::move(index);
    return result;
}
