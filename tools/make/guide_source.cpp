/*
 * Reads the text form of a guide line by line into a GuideSource, converting its texts from UTF-8
 * to a code page and reporting errors with their lines. ForEachSourceLine cuts the text into
 * lines, and Parser hands each one to a method by its first word, while block_ remembers which
 * menu or entry the lines that follow belong to. Parsing goes on after an error, so one run can
 * report many. ChooseSourceCodePage runs the same parser just to gather characters, before the
 * real parse that needs the page it picks.
 */
#include "guide_source.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>

#include "guide/guide_records.h"
#include "runtime/code_page.h"
#include "text_line.h"
#include "view/entry_text.h"
#include "view/guide_menu_table.h"
#include "view/history.h"

namespace {

constexpr u32 kMaxMenuText = kMenuTextSize - 1;
constexpr std::size_t kMaxChoices = kMenuSlotCount - 1;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsLabelChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-' || c == '.';
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// ParseLine needs a branch for each word here: its last branch takes whatever is left for "see".
// LooksLikeGuideSource goes by the same list.
constexpr std::string_view kKeywords[] = {"title", "credit", "magic", "menu", "choice", "short", "long", "see"};

bool IsKeyword(std::string_view word) {
    for (std::string_view k : kKeywords)
        if (word == k) return true;
    return false;
}

// The lines of a source, without their line ends (LF or CR LF) and without
// a byte-order mark before the first.
template <typename Visit>
void ForEachSourceLine(std::string_view text, Visit visit) {
    // The mark is three bytes in UTF-8; left in place it would become part of the first keyword.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        std::size_t feed = text.find('\n');
        std::string_view line = text.substr(0, feed);
        // Without a line feed the rest of the text is the last line; a line feed at the very end
        // starts no further line.
        text.remove_prefix(feed == std::string_view::npos ? text.size() : feed + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // The visitor returns false to stop early, as LooksLikeGuideSource does once it has seen
        // enough.
        if (!visit(line)) return;
    }
}

// A line without the blanks before it; empty for a comment.
std::string_view Statement(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && IsBlank(line[start])) ++start;
    line.remove_prefix(start);
    // A "#" starts a comment only as the first character that is not blank. In "| # one" it
    // follows the bar and is text.
    return !line.empty() && line.front() == '#' ? std::string_view() : line;
}

// Holds the state of one pass over a source. The text must outlive the pass, since lineText_ and
// the pieces cut from it are views into it. An object serves for one Parse, which moves the result
// out.
class Parser {
public:
    // `characters` set: the characters of the texts beyond ASCII are only
    // gathered there, none of them an error.
    Parser(const CodePage& page, SourceErrors* errors, std::set<char32_t>* characters = nullptr)
        : page_(page), errors_(errors), characters_(characters) {}

    GuideSource Parse(std::string_view text) {
        // Blank lines and comments are counted too, so that the numbers match those an editor
        // shows.
        int number = 0;
        ForEachSourceLine(text, [&](std::string_view line) {
            line_ = ++number;
            lineText_ = line;
            ParseLine(line);
            return true;
        });
        // No later block comes to close the last one, so its size is checked here.
        FinishEntry();
        if (!hasTitle_) Error(1, "the guide has no title (a line \"title TEXT\")");
        bool hasShort = false;
        for (const SourceEntry& e : source_.entries) hasShort |= e.type == kShortEntry;
        if (!hasShort)
            Error(1, "the guide has no short entry; the viewer opens a guide at its first one");
        return std::move(source_);
    }

private:
    // None holds until the first menu or entry; from then on each line read belongs to the latest
    // block.
    enum class Block { None, Menu, Short, Long };

    void Error(int line, std::string message) {
        errors_->Add(line, std::move(message));
    }
    void Error(std::string message) { Error(line_, std::move(message)); }

    // The column of the character at `at` of the line being read (from 1, in
    // characters); 0 when `at` is not in it.
    int ColumnOf(const char* at) const {
        // Compares addresses, so it works only for views cut from lineText_ itself, not for
        // copies.
        if (at < lineText_.data() || at > lineText_.data() + lineText_.size()) return 0;
        int column = 1;
        // Counts the bytes that start a character and passes over UTF-8 continuation bytes
        // (10xxxxxx). In "title éЖ" the Ж is at byte offset 8, but é counts once, which gives
        // column 8 rather than 9.
        for (const char* c = lineText_.data(); c < at; ++c) column += (static_cast<u8>(*c) & 0xC0) != 0x80;
        return column;
    }

    // UTF-8 -> the code page; false (with an error) for what it cannot hold.
    bool ToCodePage(std::string_view utf8, std::string* out) {
        // Each character becomes one byte, so the size of the result is the number of characters,
        // which the limits elsewhere rely on. After a failure the result holds just the part
        // before the bad character.
        out->clear();
        for (std::size_t at = 0; at < utf8.size();) {
            char32_t ch;
            std::size_t used = DecodeUtf8(utf8, at, &ch);
            if (used == 0) {
                Error("the text is not valid UTF-8");
                return false;
            }
            if (ch == '\t') {
                Error("a tab in text; write spaces instead");
                return false;
            }
            if (characters_ && ch >= 0x80) characters_->insert(ch);
            // A zero character is refused whatever the page holds, because the guide's strings end
            // at a zero byte.
            int byte = ch == 0 ? -1 : UnicodeToCodePage(page_, ch);
            // While characters are being gathered a "?" takes the place of what the page lacks, so
            // the rest of the text is still looked at and keeps its length.
            if (byte < 0 && characters_) byte = '?';
            if (byte < 0) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
                std::string shown;
                // A control character is named by its number alone, so that it does not upset the
                // message.
                if (ch >= 0x20) shown = " (" + std::string(utf8.substr(at, used)) + ")";
                errors_->Add(line_,
                             std::string("the character ") + code + shown + " is not in code page " +
                                 std::to_string(page_.number),
                             ColumnOf(utf8.data() + at));
                return false;
            }
            out->push_back(static_cast<char>(byte));
            at += used;
        }
        return true;
    }

    // Gives the line both as stored and by its shown length: the first goes into the guide, the
    // second counts toward the viewer's text buffer. Neither result is touched on failure.
    bool ToTextLine(std::string_view utf8, std::string* stored, u32* shown) {
        std::string bytes;
        if (!ToCodePage(utf8, &bytes)) return false;
        StoredLine line;
        std::string error;
        if (!StoreTextLine(bytes, &line, &error)) {
            Error(error);
            return false;
        }
        *stored = std::move(line.bytes);
        *shown = line.shown;
        return true;
    }

    // The rest after a keyword, from its first non-blank character.
    static std::string_view Rest(std::string_view line, std::size_t keywordEnd) {
        std::string_view rest = line.substr(keywordEnd);
        while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
        return rest;
    }

    // A text after its keyword or label: from the first non-blank character;
    // a "|" there starts it exactly after "| " (or "|"), so that it may
    // begin with spaces.
    static std::string_view Text(std::string_view rest) {
        while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
        // From "|  Name" the bar and one space are dropped, which leaves " Name" with one space in
        // front. A second bar would be part of the text.
        if (!rest.empty() && rest.front() == '|') {
            rest.remove_prefix(1);
            if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        }
        return rest;
    }

    // "LABEL TEXT": a label ("-" for none), one blank, the text as it stands.
    bool SplitLabel(std::string_view rest, bool allowNone, std::string* label,
                    std::string_view* text) {
        while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
        // The label ends at the first space or tab; the text after it may hold more of them.
        std::size_t end = 0;
        while (end < rest.size() && !IsBlank(rest[end])) ++end;
        std::string_view word = rest.substr(0, end);
        if (word.empty()) {
            Error("a label is missing");
            return false;
        }
        // Must be tested before ValidLabel, which would accept "-" as a label. Where it is
        // allowed, the label is left empty, and LayOutGuide then writes 0 as the target.
        if (word == "-") {
            if (!allowNone) {
                Error("a menu choice needs the label of its entry");
                return false;
            }
            label->clear();
        } else if (!ValidLabel(word)) {
            return false;
        } else {
            *label = std::string(word);
        }
        *text = Text(rest.substr(end));
        return true;
    }

    // Checks the characters only: an empty word and a single "-" both pass, so callers must deal
    // with these first.
    bool ValidLabel(std::string_view word) {
        for (char c : word) {
            if (!IsLabelChar(c)) {
                Error("label " + Quoted(word) + " may hold only letters, digits, \"_\", \"-\" and \".\"");
                return false;
            }
        }
        return true;
    }

    void ParseLine(std::string_view line) {
        line = Statement(line);
        if (line.empty()) return;
        // Tested before the keywords, because the text may follow the bar directly, as in
        // "|title", and must not be read as a word.
        if (line.front() == '|') {
            // Only one space after the bar is dropped, so "|   x" gives the text "  x" and
            // indentation is kept.
            std::string_view text = line.substr(1);
            if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
            TextLine(text);
            return;
        }
        std::size_t end = 0;
        while (end < line.size() && !IsBlank(line[end])) ++end;
        const std::string_view keyword = line.substr(0, end);
        const std::string_view rest = Rest(line, end);
        if (!IsKeyword(keyword)) {
            // The line is dropped and the open block stays open, so the lines after it are still
            // read as part of that block.
            Error("unknown keyword " + Quoted(keyword) +
                  " (title, credit, magic, menu, choice, short, long, see, or | for text)");
        } else if (keyword == "title" || keyword == "credit" || keyword == "magic") {
            HeaderLine(keyword, rest);
        } else if (keyword == "menu") {
            StartMenu(rest);
        } else if (keyword == "short" || keyword == "long") {
            StartEntry(keyword == "short" ? kShortEntry : kLongEntry, rest);
        } else if (keyword == "choice") {
            Choice(rest);
        } else {
            SeeAlso(rest);
        }
    }

    void HeaderLine(std::string_view keyword, std::string_view rest) {
        // A title line that is wrong (misplaced, too long) is still the
        // guide's title line: it is reported for what is wrong with it, not
        // as a missing title too.
        const bool again = keyword == "title" && hasTitle_;
        if (keyword == "title") hasTitle_ = true;
        // block_ alone would do while lines are read; the lists say the same of what has been
        // stored.
        if (block_ != Block::None || !source_.menus.empty() || !source_.entries.empty()) {
            Error(Quoted(keyword) + " belongs before the first menu or entry");
            return;
        }
        if (again) {
            Error("the guide has a title already");
            return;
        }
        std::string text;
        if (!ToCodePage(Text(rest), &text)) return;
        if (keyword == "magic") {
            if (text != "NG" && text != "EH") Error("the magic is \"NG\" or \"EH\"");
            else source_.magic = text;
        } else if (keyword == "title") {
            // Sizes are taken after the conversion, so they count bytes of the code page, not of
            // UTF-8. A title of exactly kTitleSize is accepted, since PutField needs no zero at
            // the end of the field.
            if (text.empty()) Error("the title is empty");
            else if (text.size() > kTitleSize)
                Error("the title has " + std::to_string(text.size()) + " characters; it holds at most " +
                      std::to_string(kTitleSize));
            else source_.title = text;
        } else {
            // An empty credit line is kept and takes up one of the places, so the lines after it
            // stay where the source puts them.
            if (source_.credits.size() == kCreditCount)
                Error("a guide has at most " + std::to_string(kCreditCount) + " credit lines");
            else if (text.size() > kCreditSize)
                Error("the credit line has " + std::to_string(text.size()) +
                      " characters; it holds at most " + std::to_string(kCreditSize));
            else source_.credits.push_back(text);
        }
    }

    void StartMenu(std::string_view rest) {
        // Closes the block before, while its entry is still the last one in the list.
        FinishEntry();
        block_ = Block::Menu;
        SourceMenu menu{line_, {}, {}};
        // Tested for equality so that the error comes once: surplus menus are still added, and the
        // size moves past the limit with the next one.
        if (source_.menus.size() == static_cast<std::size_t>(kGuideMenuCount))
            Error("the viewer shows at most " + std::to_string(kGuideMenuCount) + " menus");
        if (ToCodePage(Text(rest), &menu.title)) {
            if (menu.title.empty()) Error("the menu title is empty; the viewer would leave the menu out");
            else if (menu.title.size() > kMaxMenuText) Error(MenuTextTooLong("menu title", menu.title));
        }
        // Added even when its title is wrong, because the choices that follow go to the last menu
        // in the list.
        source_.menus.push_back(std::move(menu));
    }

    static std::string MenuTextTooLong(const char* what, const std::string& text) {
        return std::string("the ") + what + " has " + std::to_string(text.size()) +
               " characters; the viewer shows at most " + std::to_string(kMaxMenuText);
    }

    void StartEntry(u16 type, std::string_view rest) {
        FinishEntry();
        block_ = type == kShortEntry ? Block::Short : Block::Long;
        SourceEntry entry;
        entry.line = line_;
        entry.type = type;
        while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
        while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
        // The tests run from the most basic to ValidLabel, and a label that fails one leaves
        // entry.label empty.
        if (rest.empty()) Error("the entry needs a label");
        else if (rest.find_first_of(" \t") != std::string_view::npos) Error("an entry's label is one word");
        else if (rest == "-") Error("\"-\" is not a label");
        else if (ValidLabel(rest)) entry.label = std::string(rest);
        // Added without a label too, so the lines below it are still checked against the right
        // entry; LayOutGuide passes over empty labels.
        source_.entries.push_back(std::move(entry));
    }

    void Choice(std::string_view rest) {
        // Rules out None and Long, so that back() below finds a menu or an entry of the matching
        // kind.
        if (block_ != Block::Menu && block_ != Block::Short) {
            Error("\"choice\" belongs to a menu or a short entry");
            return;
        }
        SourceChoice choice{line_, {}, {}};
        std::string_view text;
        // Only a short entry may have a choice that leads nowhere; in a menu "-" is an error.
        if (!SplitLabel(rest, block_ == Block::Short, &choice.label, &text)) return;
        if (block_ == Block::Menu) {
            SourceMenu& menu = source_.menus.back();
            // Surplus choices are not stored, so the size stays at the limit and each one comes
            // back here; overLimit_ keeps the error to one for the block.
            if (menu.choices.size() == kMaxChoices) {
                if (!overLimit_) Error("a menu shows at most " + std::to_string(kMaxChoices) + " choices");
                overLimit_ = true;
                return;
            }
            if (!ToCodePage(text, &choice.text)) return;
            // The choice is stored even after this error, which is enough to keep LayOutGuide from
            // making a guide.
            if (choice.text.empty()) Error("the choice text is empty; the viewer would end the menu there");
            else if (choice.text.size() > kMaxMenuText) Error(MenuTextTooLong("choice text", choice.text));
            menu.choices.push_back(std::move(choice));
            return;
        }
        SourceEntry& entry = source_.entries.back();
        // The same limit check as for menus, but against the number of links the viewer keeps for
        // a short entry.
        if (entry.choices.size() == kLineLinkSlots) {
            if (!overLimit_)
                Error("the viewer links at most " + std::to_string(kLineLinkSlots) +
                      " choices of a short entry");
            overLimit_ = true;
            return;
        }
        u32 shown = 0;
        if (!ToTextLine(text, &choice.text, &shown)) return;
        // The 1 is for the line feed after the line: choices that show 5 and 7 characters add 6
        // and 8.
        entry.textBytes += shown + 1;
        entry.choices.push_back(std::move(choice));
    }

    void TextLine(std::string_view text) {
        // Only a long entry has lines of its own; a short entry gets its text from its choices.
        if (block_ != Block::Long) {
            Error("a text line (\"|\") belongs to a long entry");
            return;
        }
        SourceEntry& entry = source_.entries.back();
        std::string stored;
        u32 shown = 0;
        // A line that fails is left out of both the count and the list, so the two stay in step.
        if (!ToTextLine(text, &stored, &shown)) return;
        entry.textBytes += shown + 1;
        entry.lines.push_back(std::move(stored));
    }

    void SeeAlso(std::string_view rest) {
        // References may stand between text lines: they go to a list of their own, and PlanEntry
        // puts them after the text.
        if (block_ != Block::Long) {
            Error("\"see\" belongs to a long entry");
            return;
        }
        SourceChoice ref{line_, {}, {}};
        std::string_view text;
        if (!SplitLabel(rest, false, &ref.label, &text)) return;
        // Converted only, not passed through StoreTextLine, and not counted in textBytes as the
        // entry's lines are.
        if (!ToCodePage(text, &ref.text)) return;
        if (ref.text.empty()) Error("the see-also title is empty");
        source_.entries.back().seeAlso.push_back(std::move(ref));
    }

    // The viewer's import text: every shown line and its line feed, then a zero byte.
    void FinishEntry() {
        // Safe to call with no block open, as happens before the first menu or entry: there is
        // then nothing to measure.
        if (block_ == Block::Short || block_ == Block::Long) {
            const SourceEntry& entry = source_.entries.back();
            // Lines that show 5 and 7 characters take 6 + 8 + 1 = 15 bytes. A sum of exactly
            // kTextBufferSize still fits.
            const u32 bytes = entry.textBytes + 1;
            if (bytes > kTextBufferSize)
                Error(entry.line, "the entry shows " + std::to_string(bytes) +
                                      " bytes of text; the viewer shows at most " +
                                      std::to_string(kTextBufferSize));
        }
        // Cleared for each block, so that the next one reports its own limit again.
        block_ = Block::None;
        overLimit_ = false;
    }

    const CodePage& page_;
    SourceErrors* errors_;
    // Null in an ordinary parse; when set, ToCodePage gathers characters instead of refusing them.
    std::set<char32_t>* characters_;
    std::string_view lineText_;  // the line being read
    GuideSource source_;
    Block block_ = Block::None;
    bool hasTitle_ = false;  // a title line was met, right or wrong
    bool overLimit_ = false;  // the block's limit of choices was reported once
    int line_ = 0;
};

}  // namespace

// Looks at the first statements only and says yes at the first that starts with "|" or a keyword.
// Blank lines and comments are not counted, and a text that holds nothing else counts as a source
// too.
bool LooksLikeGuideSource(std::string_view text) {
    int statements = 0;
    bool looks = false;
    ForEachSourceLine(text, [&](std::string_view line) {
        line = Statement(line);
        if (line.empty()) return true;
        // When there is no blank, find_first_of gives npos and the whole line is the word.
        const std::string_view word = line.substr(0, line.find_first_of(" \t"));
        looks = line.front() == '|' || IsKeyword(word);
        return !looks && ++statements < kSourceLinesLooked;
    });
    return looks || statements == 0;
}

GuideSource ParseGuideSource(std::string_view text, const CodePage& page, SourceErrors* errors) {
    return Parser(page, errors).Parse(text);
}

const CodePage& ChooseSourceCodePage(std::string_view text) {
    std::set<char32_t> characters;
    SourceErrors ignored;
    // Running the parser rather than scanning the text leaves out comments and labels, so a
    // character that stands only in a comment has no say in the choice. The errors are dropped
    // here, since the real parse reports them again.
    Parser(Cp437(), &ignored, &characters).Parse(text);
    // 437 first, then the code pages of the most guides, then the rest.
    std::vector<const CodePage*> order{&Cp437(), FindCodePage(866), FindCodePage(850), FindCodePage(852)};
    // The pages named above are skipped here, so none is tried twice.
    for (const CodePage* page : CodePages())
        if (std::find(order.begin(), order.end(), page) == order.end()) order.push_back(page);
    const CodePage* best = order.front();
    std::size_t fewest = SIZE_MAX;
    for (const CodePage* page : order) {
        std::size_t lacking = 0;
        // The comparison adds 1 for each character the page cannot hold.
        for (char32_t c : characters) lacking += UnicodeToCodePage(*page, c) < 0;
        // Strictly fewer, so on a tie the page earlier in the order stays: counts of 2, 1 and 1
        // pick the second. A source in plain ASCII lacks nothing in 437 and ends the loop there.
        if (lacking < fewest) {
            best = page;
            fewest = lacking;
        }
        if (lacking == 0) break;
    }
    return *best;
}
