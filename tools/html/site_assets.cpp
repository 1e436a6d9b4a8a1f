/*
 * Makes the contents of the files that all guides of a site share and returns them as strings;
 * nothing is written here. The script and the two font faces are views of data compiled in, while
 * the style sheet joins a compiled-in part with the text-mode colours and the cell rules. The
 * index page is built from the exported guides: their search scripts in the head, then the list,
 * then the search box, which starts hidden.
 */
#include "site_assets.h"

#include "dump_output.h"
#include "html_cells.h"
#include "html_characters.h"
#include "html_code_page.h"
#include "site_font.h"
#include "site_script.js.h"
#include "site_style.css.h"

namespace {

// The 16 colours of the PC's text modes, for the colour attributes.
constexpr const char* kTextModeColours[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

}  // namespace

std::string SiteStyleSheet() {
    std::string css = kSiteStyle;
    const char hex[] = "0123456789abcdef";
    // A class for each colour, named by one hex digit: colour 12 gives .fc{color:#ff5555} here and
    // .kc{background:#ff5555} below.
    for (int c = 0; c < 16; ++c) css += std::string(".f") + hex[c] + "{color:" + kTextModeColours[c] + "}";
    css += '\n';
    for (int c = 0; c < 16; ++c) css += std::string(".k") + hex[c] + "{background:" + kTextModeColours[c] + "}";
    css += "\n/* The line, block and shade characters, drawn in their cells. */\n";
    css += CellStyleRules();
    return css;
}

std::string_view SiteScript() { return kSiteScript; }

// The size goes with the pointer because font data may hold zero bytes, where a view made from the
// pointer alone would end.
std::string_view SiteFont() { return std::string_view(reinterpret_cast<const char*>(kSiteFont), kSiteFontSize); }

std::string_view SiteBoldFont() {
    return std::string_view(reinterpret_cast<const char*>(kSiteBoldFont), kSiteBoldFontSize);
}

std::string SiteIndexPage(const std::vector<ExportedGuide>& guides) {
    DumpOutput out(-1);
    out.Append(
        "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>Guides</title>\n"
        "<link rel=\"stylesheet\" href=\"tomelens.css\">\n");
    // Deferred scripts run in document order, so these parts have run before tomelens.js does.
    // Parts count from 1: indexParts 2 gives search-1.js and search-2.js.
    for (const ExportedGuide& g : guides) {
        for (std::size_t k = 1; k <= g.indexParts; ++k) {
            out.Append("<script src=\"");
            out.Append(g.folder);
            out.Append("/search-");
            out.AppendNumber(k);
            out.Append(".js\" defer></script>\n");
        }
    }
    out.Append("<script src=\"tomelens.js\" defer></script>\n</head>\n<body>\n<div class=\"site\">\n<h1>Guides</h1>\n");
    out.Append("<ul class=\"guides\">\n");
    for (const ExportedGuide& g : guides) {
        // Made anew for each guide, since guides may differ in code page.
        const HtmlCharacters chars = MakeHtmlCharacters(*g.codePage);
        out.Append("<li><a href=\"");
        out.Append(g.folder);
        out.Append("/index.html\">");
        AppendHtmlText(out, g.info.title.empty() ? std::string_view(g.folder) : std::string_view(g.info.title), chars);
        out.Append("</a>");
        // The first credit that is not empty opens the div, later ones follow on new lines;
        // without one there is no div.
        bool any = false;
        for (const std::string& c : g.info.credits) {
            if (c.empty()) continue;
            out.Append(any ? "\n" : "\n<div class=\"credits\">");
            AppendHtmlText(out, c, chars);
            any = true;
        }
        if (any) out.Append("</div>");
        out.Append("</li>\n");
    }
    out.Append("</ul>\n");
    out.Append(
        "<section class=\"search\" id=\"search\" hidden>\n"
        "<label for=\"find\">Find a line in the guides</label>\n"
        "<input id=\"find\" type=\"search\" autocomplete=\"off\" spellcheck=\"false\">\n"
        "<output for=\"find\"></output>\n<ol class=\"found\"></ol>\n</section>\n"
        "</div>\n</body>\n</html>\n");
    return out.Take();
}
