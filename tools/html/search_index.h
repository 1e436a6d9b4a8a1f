#pragma once
// A part of the search index of one guide, GUIDE/search-N.js: a script (so
// that the site's search works from file:// as well as from a web server)
// that adds to `tomelensSearch` the guide's folder, its title, the shown
// lines of the part's pages in one string (each line followed by "\n"),
// and for each page its offset and the place of its first line in that
// string. Written as the entries go by; only the table of pages is held
// until the end.
#include <string>
#include <vector>

#include "dump_output.h"
#include "html_characters.h"
#include "shown_entry.h"

class SearchIndexWriter {
public:
    SearchIndexWriter(DumpOutput& out, const HtmlCharacters& chars) : out_(out), chars_(chars) {}

    // `folder` is ASCII (SiteGuideName); `title` the guide's title bytes.
    void Begin(std::string_view folder, std::string_view title);
    void Add(const ShownEntry& entry);
    void End();

private:
    DumpOutput& out_;
    const HtmlCharacters& chars_;
    std::vector<u32> pages_;  // offset, then the place of its first line, for each page
    u32 place_ = 0;           // characters of the lines so far (each byte one, each "\n" one)
};
