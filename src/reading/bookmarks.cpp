/*
 * Keeps the bookmark list in its XBEL file and works out names for new bookmarks. Loading goes
 * from the file's bytes through ReadXbel to Bookmark records, where addresses are parsed and
 * missing or repeated ids are filled in. A change does not start from a list loaded earlier: the
 * callback gets the list as read inside RtChangeStoreFile, and what it leaves is written. Ids
 * carry the merge of an edited list with one that changed meanwhile.
 */
#include "reading/bookmarks.h"

#include <unistd.h>

#include <chrono>
#include <set>

#include "reading/entry_address.h"
#include "runtime/code_page.h"
#include "reading/reading_store.h"
#include "runtime/file_names.h"

namespace {

bool IsOurs(XbelVerdict verdict) { return verdict == XbelVerdict::kOurs; }

std::set<std::string> IdsOf(const std::vector<Bookmark>& list) {
    std::set<std::string> ids;
    for (const Bookmark& b : list) ids.insert(b.id);
    return ids;
}

}  // namespace

std::string BookmarksPath() {
    const std::string folder = ReaderDataDirectory();
    return folder.empty() ? std::string() : JoinPath(folder, kBookmarksFileName);
}

std::vector<Bookmark> BookmarksOfXbel(std::string_view bytes, XbelVerdict* verdict, std::string* problem) {
    XbelDocument doc = ReadXbel(bytes);
    std::vector<Bookmark> list;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < doc.bookmarks.size(); ++i) {
        XbelBookmark& x = doc.bookmarks[i];
        EntryAddress address;
        // An entry skipped here still counts in `i`, so the ids made below tell the place among
        // all the bookmarks ReadXbel gave: the third gets "at-2", and the same bytes give the same
        // ids again.
        if (!ParseEntryAddress(x.href, &address)) {
            // A tomelens: link the viewer cannot follow: not its own.
            if (doc.verdict == XbelVerdict::kOurs) doc.verdict = XbelVerdict::kForeign;
            continue;
        }
        Bookmark b;
        b.id = std::move(x.id);
        // Ids tell the bookmarks apart when another viewer changed the file:
        // one without, or with an id met before, gets one of its place.
        if (b.id.empty() || ids.count(b.id)) b.id = "at-" + std::to_string(i);
        ids.insert(b.id);
        b.path = std::move(address.path);
        b.offset = address.offset;
        b.name = std::move(x.title);
        b.guideTitle = std::move(x.guideTitle);
        list.push_back(std::move(b));
    }
    if (verdict) *verdict = doc.verdict;
    if (problem) *problem = doc.problem;
    return list;
}

std::string XbelOfBookmarks(const std::vector<Bookmark>& bookmarks) {
    std::vector<XbelBookmark> out;
    out.reserve(bookmarks.size());
    for (const Bookmark& b : bookmarks)
        out.push_back(XbelBookmark{b.id, MakeEntryAddress(b.path, b.offset), b.name, b.guideTitle});
    return WriteXbel(out);
}

BookmarksLoad LoadBookmarks(const std::string& path) {
    BookmarksLoad load;
    const RtStoreFile file = RtReadStoreFile(path, kMaxBookmarksFileBytes);
    // Set before the early return, so a caller can tell a missing file from an unreadable one; the
    // list is empty for both.
    load.file = file.state;
    load.why = file.why;
    if (file.state != RtStoreFileState::kRead) return load;
    load.bookmarks = BookmarksOfXbel(file.bytes, &load.verdict, &load.problem);
    return load;
}

RtStoreOutcome ChangeBookmarks(const std::string& path, const std::function<void(std::vector<Bookmark>&)>& change,
                               std::vector<Bookmark>* written, std::string* keptCopy) {
    const std::size_t slash = path.rfind('/');
    // A bare file name, or a file directly under "/", has no folder to make.
    if (slash != std::string::npos && slash > 0) {
        int error = 0;
        if (!MakeReaderDataDirectory(path.substr(0, slash), &error)) return RtStoreOutcome{RtStoreFailure::kSystem, error, false};
    }
    std::vector<Bookmark> result;
    RtStoreOutcome copyFailure;
    std::string copy;
    const RtStoreOutcome outcome = RtChangeStoreFile(
        path, kMaxBookmarksFileBytes, kBookmarksLockWait,
        [&](const RtStoreFile& current, std::string* replacement) {
            // Stays kOurs when there is no file yet, so the change starts from an empty list and
            // no copy is made.
            XbelVerdict verdict = XbelVerdict::kOurs;
            if (current.state == RtStoreFileState::kRead) result = BookmarksOfXbel(current.bytes, &verdict);
            if (!IsOurs(verdict)) {
                // What the new file would not hold is kept beside it first.
                copyFailure = RtKeepCopyBeside(path, current.bytes, &copy);
                // Refusing leaves the old file in place, as its other content would be lost
                // without the copy.
                if (!copyFailure.ok()) return RtStoreChange::kRefused;
            }
            change(result);
            *replacement = XbelOfBookmarks(result);
            return RtStoreChange::kReplace;
        });
    // Comes first, because the outcome would say no more than that the change was refused; this
    // tells why the copy failed.
    if (!copyFailure.ok()) return copyFailure;
    // The new list is handed out only once it is stored. The copy's name is told in both cases,
    // since the copy may exist even when the replacing failed.
    if (outcome.ok()) {
        if (written) *written = std::move(result);
        if (keptCopy) *keptCopy = copy;
    } else if (keptCopy) {
        *keptCopy = copy;
    }
    return outcome;
}

// The process id separates two viewers in the same microsecond, and the counter two calls within
// one of them.
std::string NewBookmarkId() {
    static unsigned count = 0;
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    return "tl-" + std::to_string(now) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++count);
}

// Say `before` is A, B, C, the reader's `edited` is C, A, and `now` is A, B, D. C was deleted
// elsewhere and goes, A stays, B is not brought back because `before` knew it, and D is new: the
// result is A, D. Order and names of the kept ones come from `edited`.
std::vector<Bookmark> MergeEditedBookmarks(const std::vector<Bookmark>& before, const std::vector<Bookmark>& edited,
                                           const std::vector<Bookmark>& now) {
    const std::set<std::string> was = IdsOf(before);
    const std::set<std::string> is = IdsOf(now);
    std::vector<Bookmark> merged;
    // Edited ones that another viewer deleted meanwhile stay deleted.
    for (const Bookmark& b : edited)
        if (is.count(b.id) || !was.count(b.id)) merged.push_back(b);
    for (const Bookmark& b : now)
        if (!was.count(b.id)) merged.push_back(b);
    return merged;
}

namespace {

bool IsBlankByte(unsigned char c) { return c <= 32 || c == 0xFF; }

// Line, block and shade characters of the guide's code page, and blanks.
struct FrameBytes {
    // Held by reference, so the page must outlive the functor.
    const CodePage& page;
    bool operator()(unsigned char c) const { return IsBlankByte(c) || (page.kind[c] & kBoxPiece) != 0; }
};

bool IsWordByte(const CodePage& page, unsigned char c) {
    return (c >= '0' && c <= '9') || (page.kind[c] & kLetter) != 0;
}

// Gives a view into the caller's text, empty when every byte is dropped.
template <typename Drop>
std::string_view TrimmedLine(std::string_view line, Drop drop) {
    while (!line.empty() && drop(static_cast<unsigned char>(line.front()))) line.remove_prefix(1);
    while (!line.empty() && drop(static_cast<unsigned char>(line.back()))) line.remove_suffix(1);
    return line;
}

}  // namespace

// For a guide's first entry its title is preferred. Otherwise the first line with a letter or
// digit is taken, then the first line that is not blank, then the title, which may be empty.
std::string OfferedBookmarkName(std::string_view entryText, bool firstEntry, std::string_view guideTitle,
                                const CodePage& page) {
    const std::string_view title = TrimmedLine(guideTitle, IsBlankByte);
    if (firstEntry && !title.empty()) return CodePageToUtf8(page, title);
    std::string_view firstNonBlank;
    std::size_t at = 0;
    // With `<=` an empty text still gets one pass; the last line sets `at` to size + 1, which ends
    // the loop.
    while (at <= entryText.size()) {
        std::size_t end = entryText.find('\n', at);
        if (end == std::string_view::npos) end = entryText.size();
        const std::string_view line = entryText.substr(at, end - at);
        for (unsigned char c : line) {
            if (!IsWordByte(page, c)) continue;
            // Frame characters go from both ends, so a line boxed in by vertical bars gives the
            // words between them.
            return CodePageToUtf8(page, TrimmedLine(line, FrameBytes{page}));
        }
        // Only blanks are trimmed here: a line made wholly of frame characters would otherwise
        // come out empty.
        if (firstNonBlank.empty()) firstNonBlank = TrimmedLine(line, IsBlankByte);
        at = end + 1;
    }
    if (!firstNonBlank.empty()) return CodePageToUtf8(page, firstNonBlank);
    return CodePageToUtf8(page, title);
}
