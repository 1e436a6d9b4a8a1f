/*
 * Writes guide information, menus and entries either as plain text or as JSON. The text writers
 * pass guide strings through AppendForm, which copies the bytes or converts them to UTF-8
 * depending on the TextForm. The JSON writers hand the guide's bytes to the JsonStream, so they
 * take no form. Both kinds append to their output in reading order and keep no state between
 * calls.
 */
#include "dump_format.h"

#include <string_view>

#include "runtime/code_page.h"

namespace {

void AppendForm(DumpOutput& out, std::string_view bytes, TextForm form) {
    if (!form.page) {
        out.Append(bytes);
        return;
    }
    // Reserves for the worst case, three UTF-8 bytes for one code page byte, as a box-drawing
    // character needs; 10 bytes of input reserve 30. The conversion's result tells Commit how much
    // was really used.
    char* at = out.Reserve(3 * bytes.size());
    out.Commit(WriteCodePageAsUtf8(*form.page, bytes, at));
}

// {"<key>": text, "offset": offset}: a menu choice, a see-also reference.
void WriteTextAndOffset(JsonStream& json, std::string_view key, std::string_view text, u32 offset) {
    json.BeginObject();
    json.Key(key);
    json.String(text);
    json.Key("offset");
    json.Number(offset);
    json.EndObject();
}

// Writes no line feed; the caller ends the line.
void AppendTarget(DumpOutput& out, u32 offset) {
    out.Append("\t-> ");
    out.AppendNumber(offset);
}

}  // namespace

// The code page line is taken from codePage, not from form: for raw output form.page is null, yet
// codePage.page must still point to a page.
void WriteInfoText(DumpOutput& out, const GuideInfo& info, DumpCodePage codePage, TextForm form) {
    out.Append("magic: ");
    AppendForm(out, info.magic, form);
    out.Append("\ntitle: ");
    AppendForm(out, info.title, form);
    out.Append('\n');
    for (u32 k = 0; k < kCreditCount; ++k) {
        out.Append("credit ");
        // Credits are numbered from 1 in the output but indexed from 0.
        out.AppendNumber(k + 1);
        out.Append(": ");
        AppendForm(out, info.credits[k], form);
        out.Append('\n');
    }
    out.Append("menu count: ");
    out.AppendNumber(info.menuCount);
    out.Append("\ncode page: ");
    out.Append(CodePageLabel(*codePage.page));
    if (codePage.found) out.Append(" (found)");
    out.Append('\n');
}

void WriteMenusText(DumpOutput& out, const std::vector<ShownMenu>& menus, TextForm form) {
    for (const ShownMenu& m : menus) {
        AppendForm(out, m.title, form);
        out.Append('\n');
        for (const ShownChoice& c : m.choices) {
            out.Append("  ");
            AppendForm(out, c.text, form);
            AppendTarget(out, c.offset);
            out.Append('\n');
        }
    }
}

void WriteEntryText(DumpOutput& out, const ShownEntry& e, TextForm form) {
    const bool isShort = e.type == kShortEntry;
    out.Append(isShort ? "[short entry " : "[long entry ");
    out.AppendNumber(e.offset);
    out.Append(", previous ");
    out.AppendNumber(e.previous);
    out.Append(", next ");
    out.AppendNumber(e.next);
    out.Append("]\n");
    if (isShort) {
        // Counts shown lines to pair line i with links[i]. It has to advance on empty lines too,
        // or later targets would shift. With three lines and two links, the third line prints
        // without a target.
        std::size_t i = 0;
        ForEachShownLine(e.text, [&](std::string_view line) {
            AppendForm(out, line, form);
            if (i < e.links.size()) AppendTarget(out, e.links[i]);
            out.Append('\n');
            ++i;
        });
    } else if (!form.page) {
        out.Append(e.text);  // its lines already end in line feeds, and hold none
    } else {
        // The text is converted in one go instead of line by line, with the same reserve of three
        // bytes for each input byte.
        char* at = out.Reserve(3 * e.text.size());
        out.Commit(WriteCodePageTextAsUtf8(*form.page, e.text, at));
    }
    // Without references the heading is left out altogether, whereas the JSON form of a long entry
    // then holds an empty array.
    if (!e.seeAlso.empty()) {
        out.Append("[see also]\n");
        for (const ShownReference& r : e.seeAlso) {
            AppendForm(out, r.title, form);
            AppendTarget(out, r.offset);
            out.Append('\n');
        }
    }
}

void WriteInfoJson(JsonStream& json, const GuideInfo& info, DumpCodePage codePage) {
    json.BeginObject();
    json.Key("magic");
    json.String(info.magic);
    json.Key("title");
    json.String(info.title);
    json.Key("credits");
    json.BeginArray();
    for (const std::string& c : info.credits) json.String(c);
    json.EndArray();
    json.Key("menuCount");
    json.Number(info.menuCount);
    json.Key("codePage");
    json.Number(codePage.page->number);
    json.Key("codePageName");
    // The name is the program's own text and not guide bytes, so it does not go through String as
    // the title does.
    json.Ascii(codePage.page->name);
    json.Key("codePageFound");
    json.Boolean(codePage.found);
    json.EndObject();
}

void WriteMenusJson(JsonStream& json, const std::vector<ShownMenu>& menus) {
    json.BeginArray();
    for (const ShownMenu& m : menus) {
        json.BeginObject();
        json.Key("title");
        json.String(m.title);
        json.Key("choices");
        json.BeginArray();
        for (const ShownChoice& c : m.choices) WriteTextAndOffset(json, "text", c.text, c.offset);
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
}

// Links and lines are separate arrays here, so a reader pairs them by index. A short entry has
// "links" and any other type has "seeAlso"; the key is present even when its array is empty.
void WriteEntryJson(JsonStream& json, const ShownEntry& e) {
    json.BeginObject();
    json.Key("offset");
    json.Number(e.offset);
    json.Key("type");
    json.String(e.type == kShortEntry ? "short" : "long");
    json.Key("previous");
    json.Number(e.previous);
    json.Key("next");
    json.Number(e.next);
    json.Key("lines");
    json.BeginArray();
    ForEachShownLine(e.text, [&](std::string_view line) { json.String(line); });
    json.EndArray();
    if (e.type == kShortEntry) {
        json.Key("links");
        json.BeginArray();
        for (u32 link : e.links) json.Number(link);
        json.EndArray();
    } else {
        json.Key("seeAlso");
        json.BeginArray();
        for (const ShownReference& r : e.seeAlso) WriteTextAndOffset(json, "title", r.title, r.offset);
        json.EndArray();
    }
    json.EndObject();
}
