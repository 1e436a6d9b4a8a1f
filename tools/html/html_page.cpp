/*
 * Builds whole pages from parts appended in order: head with title and menus, the previous and
 * next steps, the main text, and the closing tags. The menu bar is made once per guide and pasted
 * into each page, so it must exist before the first page is written. Every link to an entry first
 * asks hasPage, and without a page the same words appear as a span. Text from the guide is escaped
 * here, while the guide's title and menus are expected as finished page text.
 */
#include "html_page.h"

#include <cstring>

#include "html_line.h"
#include "view/entry_text.h"

namespace {

// Leaves the element open; the caller writes the text and the closing tag.
void AppendLink(DumpOutput& out, u32 offset) {
    out.Append("<a href=\"");
    AppendPageName(out, offset);
    out.Append("\">");
}

void AppendHead(DumpOutput& out, const GuidePages& guide, std::string_view firstLine) {
    out.Append(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>");
    if (!firstLine.empty()) {
        AppendHtmlText(out, firstLine, *guide.chars);
        out.Append(" \xC2\xB7 ");  // a middle dot between the line and the guide
    }
    out.Append(guide.title);
    out.Append(
        "</title>\n<link rel=\"stylesheet\" href=\"../tomelens.css\">\n"
        "<script src=\"../tomelens.js\" defer></script>\n</head>\n<body>\n<header>\n"
        "<a class=\"guide\" href=\"index.html\">");
    out.Append(guide.title);
    out.Append("</a>\n");
    out.Append(guide.menus);
    out.Append("</header>\n");
}

// "< Previous" and "Next >": a link when the entry there has a page.
void AppendStep(DumpOutput& out, const GuidePages& guide, u32 offset, std::string_view rel, std::string_view text) {
    // Offset 0 means that there is no such entry, so hasPage is not asked about it.
    if (offset != 0 && guide.hasPage(offset)) {
        out.Append("<a rel=\"");
        out.Append(rel);
        out.Append("\" href=\"");
        AppendPageName(out, offset);
        out.Append("\">");
        out.Append(text);
        out.Append("</a>");
    } else {
        out.Append("<span class=\"off\">");
        out.Append(text);
        out.Append("</span>");
    }
}

void AppendSteps(DumpOutput& out, const GuidePages& guide, const ShownEntry* entry) {
    out.Append("<nav class=\"steps\">\n<a href=\"index.html\">First entry</a>\n");
    // Without an entry both steps get offset 0 and appear as plain text.
    AppendStep(out, guide, entry ? entry->previous : 0, "prev", "&lt; Previous");
    out.Append('\n');
    AppendStep(out, guide, entry ? entry->next : 0, "next", "Next &gt;");
    out.Append("\n<a href=\"../index.html\">All guides</a>\n</nav>\n");
}

void AppendFoot(DumpOutput& out) { out.Append("</main>\n</body>\n</html>\n"); }

// The entry's name in the page title: its first line with a letter or a
// digit, without the spaces and drawn cells around it (a heading in a box).
std::string_view FirstLine(std::string_view text, const HtmlCharacters& chars) {
    auto isWord = [&](unsigned char b) {
        // Bytes from 0x80 up count when they are not drawn cells, so a heading in accented or
        // non-Latin letters is found too.
        return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
               (b >= 0x80 && chars.drawing[b] == CellDrawing::Text);
    };
    auto isFrame = [&](unsigned char b) { return b == ' ' || chars.drawing[b] != CellDrawing::Text; };
    std::string_view found;
    ForEachShownLine(text, [&](std::string_view line) {
        // The walk over the lines goes on after a match, so later lines are passed over here.
        if (!found.empty()) return;
        bool any = false;
        for (unsigned char b : line) any = any || isWord(b);
        if (!any) return;
        // The line has a word character, which stops both loops, so neither needs a bounds check.
        // A boxed line "║ Intro ║" is cut to "Intro".
        std::size_t from = 0, to = line.size();
        while (isFrame(static_cast<unsigned char>(line[from]))) ++from;
        while (isFrame(static_cast<unsigned char>(line[to - 1]))) --to;
        found = line.substr(from, to - from);
    });
    return found;
}

}  // namespace

void AppendPageName(DumpOutput& out, u32 offset) {
    out.AppendNumber(offset);
    out.Append(".html");
}

std::string MakeMenuBar(const std::vector<ShownMenu>& menus, const HtmlCharacters& chars, const HasPage& hasPage) {
    // A guide without menus gets no empty navigation element in its header.
    if (menus.empty()) return std::string();
    DumpOutput out(-1);
    out.Append("<nav class=\"menus\">\n");
    for (const ShownMenu& menu : menus) {
        // Browsers treat details elements of the same name as one group, so opening a menu closes
        // the one open before.
        out.Append("<details name=\"menu\"><summary>");
        AppendHtmlText(out, menu.title, chars);
        out.Append("</summary>\n<ul>\n");
        for (const ShownChoice& c : menu.choices) {
            out.Append("<li>");
            // Kept for the closing tag, which has to match the opening one.
            const bool linked = hasPage(c.offset);
            if (linked) AppendLink(out, c.offset);
            else out.Append("<span class=\"off\">");
            AppendHtmlText(out, c.text, chars);
            out.Append(linked ? "</a>" : "</span>");
            out.Append("</li>\n");
        }
        out.Append("</ul>\n</details>\n");
    }
    out.Append("</nav>\n");
    return out.Take();
}

void AppendEntryPage(DumpOutput& out, const GuidePages& guide, const ShownEntry& entry) {
    const HtmlCharacters& chars = *guide.chars;
    const bool isShort = entry.type == kShortEntry;
    AppendHead(out, guide, FirstLine(entry.text, chars));
    AppendSteps(out, guide, &entry);
    out.Append("<main>\n");
    // The newline after <pre> is dropped by every HTML parser, so an empty
    // first line stays.
    out.Append(isShort ? "<pre class=\"text choices\">\n" : "<pre class=\"text\">\n");
    LineAttributeMark marks[kMaxLineAttributeMarks];
    // The shown text and the stored body are walked side by side: `stored` is the offset in the
    // body of the line being shown, because the attribute codes are found only there.
    u32 stored = entry.firstLine;
    std::size_t i = 0;
    ForEachShownLine(entry.text, [&](std::string_view line) {
        const StoredLineSpan span = MeasureStoredLine(entry.body, stored);
        u32 markCount = 0;
        // A line without "^" has no attribute codes, so the search is skipped. The buffer may then
        // still hold an earlier line's marks, which a count of 0 keeps out of use.
        if (span.length > 0 && std::memchr(entry.body.data + stored, '^', span.length) != nullptr)
            markCount = FindLineAttributes(entry.body, stored, marks).count;
        // Has to advance on every line, with or without marks, or the following lines would take
        // their attributes from the wrong stored line.
        stored += span.consumed;
        if (isShort) {
            // Line i belongs to link i; lines beyond the end of the list are written as text.
            const bool linked = i < entry.links.size() && guide.hasPage(entry.links[i]);
            if (linked) AppendLink(out, entry.links[i]);
            else out.Append("<span>");
            AppendHtmlLine(out, line, marks, markCount, chars);
            out.Append(linked ? "\n</a>" : "\n</span>");
        } else {
            AppendHtmlLine(out, line, marks, markCount, chars);
            out.Append('\n');
        }
        ++i;
    });
    out.Append("</pre>\n");
    if (!entry.seeAlso.empty()) {
        out.Append("<nav class=\"see-also\">\n<h2>See also</h2>\n<ul>\n");
        for (const ShownReference& r : entry.seeAlso) {
            out.Append("<li>");
            const bool linked = guide.hasPage(r.offset);
            if (linked) AppendLink(out, r.offset);
            else out.Append("<span class=\"off\">");
            AppendHtmlText(out, r.title, chars);
            out.Append(linked ? "</a>" : "</span>");
            out.Append("</li>\n");
        }
        out.Append("</ul>\n</nav>\n");
    }
    AppendFoot(out);
}

void AppendNothingShownPage(DumpOutput& out, const GuidePages& guide, std::string_view why) {
    // The empty first line leaves just the guide's title in the page title.
    AppendHead(out, guide, {});
    AppendSteps(out, guide, nullptr);
    out.Append("<main>\n<p class=\"nothing\">This guide shows no entry: ");
    // Goes out unescaped and is followed by a full stop, so `why` must be page text without one.
    out.Append(why);
    out.Append(".</p>\n");
    AppendFoot(out);
}
