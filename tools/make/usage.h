#pragma once
// The manual of tomelens-make, printed by --help.
inline constexpr const char* kMakeManual = R"(TOMELENS-MAKE(1)                 Tomelens                 TOMELENS-MAKE(1)

NAME
       tomelens-make - build a guide file from a text source

SYNOPSIS
       tomelens-make [-o OUTPUT] SOURCE
       tomelens-make --help | --version

DESCRIPTION
       Reads a guide source, a UTF-8 text file in the format described in
       docs/guide-source.md, and writes the guide file (".NG") it describes:
       title and credit lines, menus with their choices, short entries with
       their choices, long entries with text lines and see-also references.
       Entries are named by labels, which become entry offsets; short and
       long entries are chained by their previous and next links in source
       order. Text is converted to code page 437.

       Every error in the source is reported as "SOURCE:LINE: message" on
       standard error. When there is any, no output file is written; an
       output file from an earlier run stays as it was. The output is
       written to a temporary file beside it first and replaces it only when
       it is complete.

OPTIONS
       -o, --output OUTPUT
              The guide file to write. Without it, SOURCE with its extension
              replaced by ".ng".

       --help Print this manual.

       --version
              Print the version.

EXIT STATUS
       0      The guide was written.
       1      The source has errors; nothing was written.
       2      The command line is wrong.
       3      The source cannot be read or the output cannot be written.

EXAMPLES
       tomelens-make examples/tomelens-tour.ngs -o tomelens-tour.ng
       tomelens-dump all tomelens-tour.ng

SEE ALSO
       tomelens-dump(1), docs/guide-source.md
)";
