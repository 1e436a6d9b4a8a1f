/*
 * Writes one shown line as HTML by cutting it at the columns of its attribute marks. Each piece is
 * written under the attributes in force there, within a span if there are any, and is cut again
 * into plain text and drawn cells, which get elements of their own. The attribute state starts
 * fresh with each call, so nothing carries over to the next line.
 */
#include "html_line.h"

namespace {

const char kHex[] = "0123456789abcdef";

struct Attributes {
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    bool coloured = false;
    u8 colour = 0;

    bool Plain() const { return !bold && !underline && !reverse && !coloured; }

    // Bold, underline and reverse are toggles, so a second mark of the same kind ends the first. A
    // colour stays until another colour replaces it or Normal clears everything.
    void Apply(const LineAttributeMark& m) {
        switch (m.code) {
            case LineAttributeCode::Bold: bold = !bold; break;
            case LineAttributeCode::Underline: underline = !underline; break;
            case LineAttributeCode::Reverse: reverse = !reverse; break;
            case LineAttributeCode::Normal: *this = Attributes{}; break;
            case LineAttributeCode::Colour:
                coloured = true;
                colour = m.colour;
                break;
        }
    }
};

void OpenSpan(DumpOutput& out, const Attributes& a) {
    out.Append("<span class=\"");
    bool first = true;
    auto add = [&](std::string_view name) {
        if (!first) out.Append(' ');
        out.Append(name);
        first = false;
    };
    if (a.bold) add("b");
    if (a.underline) add("u");
    if (a.coloured) {
        // The low four bits are the text colour, the high four the background: 0x1E gives "fe k1",
        // and reversed "f1 ke". The swap already shows the reversal, so "r" is added only without
        // a colour.
        u8 text = a.colour & 0x0F, back = a.colour >> 4;
        if (a.reverse) std::swap(text, back);
        const char colours[] = {'f', kHex[text], ' ', 'k', kHex[back]};
        add(std::string_view(colours, sizeof colours));
    } else if (a.reverse) {
        add("r");
    }
    out.Append("\">");
}

// Characters, drawn cells among them.
void AppendCharacters(DumpOutput& out, std::string_view text, const HtmlCharacters& chars) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t plain = i;
        while (plain < n && chars.drawing[static_cast<u8>(text[plain])] == CellDrawing::Text) ++plain;
        if (plain > i) {
            AppendHtmlText(out, text.substr(i, plain - i), chars);
            i = plain;
            if (i == n) break;
        }
        const u8 b = static_cast<u8>(text[i]);
        std::size_t end = i + 1;
        // Only a Run character takes its repeats into the same element; a Single one keeps `end`
        // at one byte.
        if (chars.drawing[b] == CellDrawing::Run)
            while (end < n && static_cast<u8>(text[end]) == b) ++end;
        char tag[] = "<i class=\"g0000\">";
        const char16_t c = chars.unicode[b];
        // Index 11 is the first zero after "g", and the digits go in from the highest: U+2554
        // gives "g2554".
        for (int k = 0; k < 4; ++k) tag[11 + k] = "0123456789ABCDEF"[(c >> (12 - 4 * k)) & 0xF];
        out.Append(std::string_view(tag, sizeof tag - 1));
        AppendHtmlText(out, text.substr(i, end - i), chars);
        out.Append("</i>");
        i = end;
    }
}

}  // namespace

void AppendHtmlLine(DumpOutput& out, std::string_view shown, const LineAttributeMark* marks, u32 markCount,
                    const HtmlCharacters& chars) {
    Attributes attributes;
    bool open = false;
    std::size_t at = 0;
    u32 m = 0;
    while (at < shown.size()) {
        // Marks must come in column order. All those due here are applied before a span is opened,
        // so several marks at one column give at most one span, and spans never nest.
        if (m < markCount && marks[m].column <= at) {
            while (m < markCount && marks[m].column <= at) attributes.Apply(marks[m++]);
            if (open) out.Append("</span>");
            open = !attributes.Plain();
            if (open) OpenSpan(out, attributes);
        }
        std::size_t next = shown.size();
        // Marks at or before `at` are used up by now, so `next` lies beyond it and each round
        // moves forward. Marks past the end of the line are never reached.
        if (m < markCount && marks[m].column < next) next = marks[m].column;
        AppendCharacters(out, shown.substr(at, next - at), chars);
        at = next;
    }
    if (open) out.Append("</span>");
}
