// Any bytes as the bookmarks file: a verdict and what can be read, never
// more. What was read, written as the viewer writes it, reads back as the
// viewer's own file with the same bookmarks; and so do the bookmarks the
// store makes of it (every one with an address and an id of its own).
#include <set>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/services/xbel.h"
#include "reading/bookmarks.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const XbelDocument doc = ReadXbel(bytes);
    // A file that is damaged or no XBEL says what is wrong with it.
    const bool readable = doc.verdict == XbelVerdict::kOurs || doc.verdict == XbelVerdict::kForeign;
    Check(readable || !doc.problem.empty());
    for (const XbelBookmark& b : doc.bookmarks) Check(b.href.compare(0, 9, "tomelens:") == 0);

    const std::string written = WriteXbel(doc.bookmarks);
    const XbelDocument again = ReadXbel(written);
    Check(again.verdict == XbelVerdict::kOurs);
    Check(again.bookmarks.size() == doc.bookmarks.size());
    // Texts lose only what XML cannot hold; once written they stay.
    Check(ReadXbel(WriteXbel(again.bookmarks)).bookmarks == again.bookmarks);

    XbelVerdict verdict = XbelVerdict::kOurs;
    const std::vector<Bookmark> list = BookmarksOfXbel(bytes, &verdict);
    std::set<std::string> ids;
    for (const Bookmark& b : list) {
        Check(!b.id.empty() && ids.insert(b.id).second);
        Check(!b.path.empty() && b.path[0] == '/');
    }
    XbelVerdict back = XbelVerdict::kForeign;
    Check(BookmarksOfXbel(XbelOfBookmarks(list), &back) == BookmarksOfXbel(XbelOfBookmarks(list)));
    Check(back == XbelVerdict::kOurs);
    return 0;
}
