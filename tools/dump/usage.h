#pragma once
// The manual of tomelens-dump, printed by --help.
inline constexpr const char* kDumpManual = R"(TOMELENS-DUMP(1)                 Tomelens                 TOMELENS-DUMP(1)

NAME
       tomelens-dump - print what the Tomelens viewer shows of a guide file

SYNOPSIS
       tomelens-dump [--json | --raw] info  GUIDE
       tomelens-dump [--json | --raw] menus GUIDE
       tomelens-dump [--json | --raw] first GUIDE
       tomelens-dump [--json | --raw] entry GUIDE OFFSET
       tomelens-dump [--json | --raw] all   GUIDE
       tomelens-dump --help | --version

DESCRIPTION
       Reads a guide file (".NG") with the viewer's own code and prints what
       the viewer would show: for a terminal, a script or a search tool, or
       to check a guide without opening a window.

COMMANDS
       info   The magic ("NG" or "EH"), the title, the five credit lines and
              the number of menus the header declares.

       menus  The menus as the viewer puts them on its action bar: at most
              four menus of at most nine choices, texts cut to 79
              characters, a menu's choices ending at its first empty one, a
              menu with an empty title left out. Each choice is followed by
              the offset of the entry it leads to.

       first  The entry the viewer shows when it loads the guide: the first
              short entry after the menus.

       entry  The entry the viewer shows for a link to OFFSET (decimal, or
              hexadecimal after "0x"): a short or a long entry. Anything
              else shows nothing; that is said on standard error and the
              exit status is 1.

       all    Every short and long entry, in file order.

       An entry is printed as a line "[short entry OFFSET, previous P, next
       N]" (or "long entry"), then its text exactly as the viewer's text pane
       receives it, one shown line per output line, with at most 62000 bytes
       of text. Each line of a short entry is followed by a tab, "-> " and
       the offset of the entry it leads to; a long entry's see-also
       references follow its text after a line "[see also]", each a title, a
       tab, "-> " and its offset. "all" puts an empty line between entries.

OPTIONS
       --json Print one JSON document (UTF-8) instead of text:
                info   {"magic", "title", "credits": [5], "menuCount"}
                menus  [{"title", "choices": [{"text", "offset"}]}]
                first, entry
                       {"offset", "type": "short" | "long", "previous",
                        "next", "lines": [...], "links": [...]} for a short
                       entry, "seeAlso": [{"title", "offset"}] in place of
                       "links" for a long one
                all    an array of entries
              "links" holds the target of each of the first 8000 lines.

       --raw  Write the text bytes as converted, in code page 437, instead
              of converting them to UTF-8.

       --help Print this manual.

       --version
              Print the version.

       Text is written as UTF-8, converted from code page 437; bytes 0x01 to
       0x1F and 0x7F become the code page's graphic characters (U+263A for
       0x01 to U+25BC for 0x1F, U+2302 for 0x7F), as the viewer shows them.

EXIT STATUS
       0      Success.
       1      The entry asked for shows nothing.
       2      The command line is wrong (an offset that is not a number,
              among others).
       3      The file is missing, cannot be read or is not a guide file.
       4      The guide is damaged: what could be shown was printed, and
              standard error says where the damage is.

EXAMPLES
       tomelens-dump info tomelens-tour.ng
       tomelens-dump --json menus tomelens-tour.ng
       tomelens-dump entry tomelens-tour.ng 0x1a2
       tomelens-dump all tomelens-tour.ng | grep -i search

SEE ALSO
       tomelens-make(1), docs/guide-source.md
)";
