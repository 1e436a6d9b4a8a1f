#pragma once
// Bookmarks in the XML Bookmark Exchange Language (XBEL 1.0), the format the
// freedesktop bookmark files use, read and written with Qt's XML stream
// classes. No Qt type shows here: the program passes bytes and plain
// records, so the bookmark store, its tests and the fuzzer use it without a
// window. Texts are UTF-8.
//
// What the viewer writes, and calls its own:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <xbel version="1.0">
//    <bookmark href="tomelens:///abs/path/Guide.NG#OFFSET" id="...">
//     <title>the bookmark's name</title>
//     <info><metadata owner="tomelens"><guide>the guide's title</guide></metadata></info>
//    </bookmark>
//    ...
//   </xbel>
// (docs/bookmarks-format.md). Anything else in an XBEL file that the viewer
// would not write again (folders, separators, links elsewhere, other
// programs' metadata, a title of the whole file) makes it another
// program's: its tomelens: bookmarks are read all the same.
#include <string>
#include <string_view>
#include <vector>

struct XbelBookmark {
    std::string id;          // its "id" attribute, "" when it has none
    std::string href;        // the entry's address
    std::string title;       // the bookmark's name
    std::string guideTitle;  // the title of its guide, "" when not told
    bool operator==(const XbelBookmark&) const = default;
};

enum class XbelVerdict {
    kOurs,     // a file as the viewer writes it (or an empty one)
    kForeign,  // XBEL with more in it than the viewer keeps
    kDamaged,  // it breaks off, or its XML is wrong somewhere
    kNotXbel,  // XML of another kind, or no XML at all
};

struct XbelDocument {
    XbelVerdict verdict = XbelVerdict::kOurs;
    // Every bookmark whose href is a tomelens: address, in the file's order
    // (those in folders too); for a damaged file those before the damage.
    std::vector<XbelBookmark> bookmarks;
    std::string problem;  // for kDamaged and kNotXbel: what is wrong, and where
};

// Never fails: any bytes give a verdict.
XbelDocument ReadXbel(std::string_view bytes);

// The file the viewer writes for `bookmarks` (ReadXbel gives them back, with
// the verdict kOurs). Texts are written as XML allows: characters XML 1.0
// cannot hold (control characters) are left out.
std::string WriteXbel(const std::vector<XbelBookmark>& bookmarks);
