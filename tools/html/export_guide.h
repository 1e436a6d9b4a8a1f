#pragma once
// Exporting one guide into its folder of a site: a page for every entry the
// viewer can show (html_page.h), the first entry also as index.html, and
// the guide's search index (search_index.h) in parts of a few megabytes of
// the guide each. Streamed entry by entry through the dump's walks
// (guide_view.h), a part of the guide on each of a few processors.
//
// An entry has a page when the viewer shows something for it: every short
// and long entry met when stepping through the file, and every other
// offset a link leads to where a whole short or long entry header stands
// (a damaged guide may link into the middle of an entry, and the viewer
// then shows what it reads there). Links to anything else are text.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "guide_view.h"
#include "html_code_page.h"
#include "site_folder.h"

// What the export of a guide tells as it goes.
struct ExportReport {
    std::function<void(std::string_view message)> warn;   // the guide is damaged
    std::function<void(std::string_view message)> error;  // something could not be written
    // Now and then: how far into the guide's file the export is (0..1).
    std::function<void(double done)> progress;
};

struct ExportedGuide {
    std::string folder;  // the guide's folder in the site
    GuideInfo info;
    const CodePage* codePage = nullptr;  // what its bytes stand for
    std::size_t pages = 0;
    std::size_t indexParts = 0;  // its search index: GUIDE/search-1.js and on
};

// Exports the guide opened into `guide` (its header loaded) as the folder
// `folder` of `site`, in the code page numbered `codePage` (0: the one found
// in the guide). False when a file could not be written; what was written
// stays.
bool ExportGuide(SiteFolder& site, DumpedGuide& guide, const std::string& folder, const ExportReport& report,
                 ExportedGuide* exported, u16 codePage = 0);
