#pragma once
// One shown line of an entry as page text: its characters (html_characters.h),
// its drawn cells (html_cells.h), and the attributes its codes ask for
// (view/line_attributes.h) as spans with the style sheet's classes:
//   b  bold, u  underline, r  reverse (the page's own colours swapped),
//   fX kY  the text colour X and the background Y of a colour attribute
//          (hexadecimal digits 0..f, the 16 colours of the PC's text modes;
//          reversed, the two are swapped).
// Attributes last to the end of their line.
#include <string_view>

#include "dump_output.h"
#include "html_characters.h"
#include "view/line_attributes.h"

void AppendHtmlLine(DumpOutput& out, std::string_view shown, const LineAttributeMark* marks, u32 markCount,
                    const HtmlCharacters& chars);
