#pragma once
// How each byte of a guide is written by tomelens-html, made once per guide
// from its code page (html_code_page.h): in the text of a page, in the
// search index's strings, and whether it is a drawn cell (html_cells.h).
#include <cstring>
#include <string_view>

#include "dump_output.h"
#include "html_cells.h"
#include "html_code_page.h"

struct HtmlCharacters {
    // A byte's written form: at most 7 bytes, so that the form and its
    // length are copied as one 8-byte word.
    struct Form {
        char bytes[7];
        unsigned char length;
    };
    Form text[256];    // page text: UTF-8, with "<", ">", "&" and '"' as entities
    Form script[256];  // inside a JavaScript string: UTF-8, the quote and the backslash escaped
    char16_t unicode[256];
    CellDrawing drawing[256];
    bool asciiAsIs;  // bytes 0x20..0x7E are those ASCII characters (true of the DOS code pages)
};

HtmlCharacters MakeHtmlCharacters(const CodePage& codePage);

// Appends `bytes` as page text (a title, a menu choice, a line without
// cells). Zero bytes never reach a page: each is left out.
void AppendHtmlText(DumpOutput& out, std::string_view bytes, const HtmlCharacters& chars);
// Appends `bytes` as the inside of a JavaScript string literal.
void AppendScriptText(DumpOutput& out, std::string_view bytes, const HtmlCharacters& chars);


