#pragma once
// The manual of tomelens-grep (docs/man/tomelens-grep.1 as man shows it),
// printed by --help.
inline constexpr const char* kGrepManual = R"manual(TOMELENS-GREP(1)                   Tomelens                   TOMELENS-GREP(1)

NAME
       tomelens-grep - search guide files for a pattern, line by shown line

SYNOPSIS
       tomelens-grep [OPTIONS] PATTERN PATH...
       tomelens-grep --help | --version

DESCRIPTION
       Searches every line of every short and long entry of the guide files
       (".NG") given, as the Tomelens viewer shows them: each entry's text
       converted, within its 62000 bytes, from the first entry to the end of
       the file.  A damaged guide is searched as far as it can be read.
       Several guides are searched at once, one on each processor.

       A PATH that is a directory is searched for guides, known by their first
       bytes whatever their names; with -r its subdirectories too.  Links met
       inside a directory are not followed.

       PATTERN is an RE2 regular expression, or with -F a fixed string, in
       UTF-8.  Each of its characters must be one that code page 437 has (a
       guide shows nothing else); a pattern with any other character is
       refused.  A match never spans two lines; "^" and "$" match at the start
       and the end of each line.

       Each matching line is written as

              GUIDE:OFFSET:LINE:TEXT

       OFFSET is the entry's offset in the file, in decimal (what
       tomelens-dump entry takes), LINE the line number within the entry from
       1, TEXT the shown line in UTF-8.  Bytes 0x01 to 0x1F and 0x7F are
       written as the code page's graphic characters (U+263A for 0x01 to
       U+25BC for 0x1F, U+2302 for 0x7F), as the viewer shows them.  The
       guides are written in the order of the command line, the files of a
       directory in the order of their names.

OPTIONS
       -F     PATTERN is a fixed string, not a regular expression.

       -i     Ignore case: a letter matches its other case as in the viewer's
              own search (the ASCII letters, and Ç ç, Ü ü, É é, Ä ä, Å å, Æ æ,
              Ö ö, Ñ ñ, Σ σ, Φ φ).

       -w     Match whole words only: the characters before and after a match
              are not word characters (letters of code page 437, digits and
              "_").

       -c     Write the number of matching lines of each guide instead of the
              lines.

       -l     Write the path of each guide with a match instead of the lines.

       -m NUM Stop searching a guide after NUM matching lines.

       -r     Search the subdirectories of a directory too.

       -H     Start each line with the guide's path (the default when more
              than one guide or a directory is searched).

       -h     Do not start lines with the guide's path.

       --json Write one JSON object for each matching line (JSON Lines,
              UTF-8):

                     {"guide": PATH, "entry": OFFSET, "line": N, "text": TEXT,
                     "matches": [[START, LENGTH], ...]}

              START and LENGTH count characters of TEXT.  With -c each object
              is {"guide", "count"}, with -l {"guide"}.

       --help Print this manual.

       --version
              Print the version.

EXIT STATUS
       0      A line matched.

       1      No line matched.

       2      An error: a bad pattern or command line, a path that cannot be
              read, or a file named on the command line that is not a guide.
              The reason is written on standard error; the other guides are
              searched all the same.  A damaged guide is reported there too,
              without changing the status.

EXAMPLES
       tomelens-grep -F -i printer tomelens-tour.ng
       tomelens-grep -w -c 'F[0-9]+' *.ng
       tomelens-grep -r -l '^Chapter' ~/guides
       tomelens-grep --json -F Enter tomelens-tour.ng | jq .entry
       tomelens-dump entry tomelens-tour.ng "$(tomelens-grep -h -m 1 -F Back tomelens-tour.ng | cut -d: -f1)"

SEE ALSO
       grep(1), tomelens(1), tomelens-dump(1)

Tomelens 0.1.0                                                TOMELENS-GREP(1)
)manual";
