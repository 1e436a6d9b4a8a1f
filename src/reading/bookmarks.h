#pragma once
// The reader's bookmarks, kept in "bookmarks.xbel" in the reader's data
// folder (reading/reading_store.h: "$XDG_DATA_HOME/tomelens/", else
// "~/.local/share/tomelens/"), in XBEL (docs/bookmarks-format.md): each
// bookmark's href is its entry's address (reading/entry_address.h).
//
// The file is written the way the profile is (runtime/store_file.h): the
// whole file beside it, flushed, renamed over it, under a lock, no symbolic
// link followed, only a regular file. Two viewers may run at once, so each
// change is made to the file as it is when the change is written: neither
// loses the other's bookmarks. A file the viewer would not write as it is
// (damaged, not XBEL, or XBEL with more in it than the viewer keeps) is
// never written over without a copy of it kept beside it
// ("bookmarks.xbel.damaged"); it never stops the viewer: what can be read
// of it is shown.
//
// No window here: the menu and the dialogs (app/bookmark_menu.h) show
// what this keeps.
#include <functional>
#include <string>
#include <vector>

#include "platform/services/xbel.h"
#include "runtime/code_page.h"
#include "runtime/store_file.h"
#include "runtime/types.h"

inline constexpr const char* kBookmarksFileName = "bookmarks.xbel";
// Larger files are not read: 10,000 bookmarks take about 3 MB.
inline constexpr std::size_t kMaxBookmarksFileBytes = 16u << 20;
// A change waits this long at most for another viewer's lock.
inline constexpr unsigned kBookmarksLockWait = 2000;

struct Bookmark {
    std::string id;          // unique in the file; made when the bookmark is added
    std::string path;        // the guide's absolute path
    u32 offset = 0;          // the entry's
    std::string name;        // UTF-8
    std::string guideTitle;  // UTF-8; "" when not known
    bool operator==(const Bookmark&) const = default;
};

// The file in the reader's data folder; empty when there is none.
std::string BookmarksPath();

struct BookmarksLoad {
    RtStoreFileState file = RtStoreFileState::kMissing;
    XbelVerdict verdict = XbelVerdict::kOurs;  // kOurs for a missing file
    RtStoreOutcome why;                        // for an unreadable file
    std::string problem;                       // what ReadXbel found wrong
    std::vector<Bookmark> bookmarks;           // what could be read
};
BookmarksLoad LoadBookmarks(const std::string& path);

// The bookmarks of a file's bytes: every bookmark whose href is an entry's
// address. One that has no id gets one made from its place in the file, the
// same for the same file. *verdict (if given) gets ReadXbel's, made
// kForeign when a tomelens: href is no address the viewer reads.
std::vector<Bookmark> BookmarksOfXbel(std::string_view bytes, XbelVerdict* verdict = nullptr,
                                      std::string* problem = nullptr);
std::string XbelOfBookmarks(const std::vector<Bookmark>& bookmarks);

// Changes the file at `path` as `change` does to the bookmarks it holds now
// (none for no file; what can be read of a damaged or foreign one), making
// the folder when it is missing. A damaged or foreign file is kept beside
// it first (`keptCopy` gets its name); when the copy cannot be made the
// file stays as it is. `written` gets the bookmarks now in the file.
RtStoreOutcome ChangeBookmarks(const std::string& path, const std::function<void(std::vector<Bookmark>&)>& change,
                               std::vector<Bookmark>* written, std::string* keptCopy);

// A fresh id: the time, this process and a count.
std::string NewBookmarkId();

// The Edit bookmarks dialog's work made over the file as it is now:
// `edited` is what the reader made of `before` (renamed, deleted, moved);
// bookmarks another viewer added meanwhile stay (after the edited ones),
// and those it deleted stay deleted.
std::vector<Bookmark> MergeEditedBookmarks(const std::vector<Bookmark>& before, const std::vector<Bookmark>& edited,
                                           const std::vector<Bookmark>& now);

// The name offered for a new bookmark, from the guide's bytes in its code
// page: the guide's title for its first entry; else the first line of the
// entry's text (lines ending in LF or CR LF) that holds a letter or a digit,
// without the blanks and line and box characters around it; else its first
// line that is not blank. UTF-8.
std::string OfferedBookmarkName(std::string_view entryText, bool firstEntry, std::string_view guideTitle,
                                const CodePage& page = Cp437());
