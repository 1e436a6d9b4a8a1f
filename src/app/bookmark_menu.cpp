/*
 * Keeps the bookmarks menu in step with the bookmarks file, and opens, adds and edits bookmarks.
 * `known` mirrors the file and is read again when the file's look has changed; FillBookmarksMenu
 * copies its head to `listed` and gives item i the id kCmdFirstBookmark + i. ChooseBookmark turns
 * such an id back into a bookmark through `listed`, so it depends on the filling before it. Adding
 * and editing both write through Change, which takes what was written as the new `known` or, on
 * failure, has the file read again.
 */
#include "app/bookmark_menu.h"

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/open_place.h"
#include "guide/guide_reader.h"
#include "output/file_failure.h"
#include "reading/bookmark_dialogs.h"
#include "reading/bookmarks.h"
#include "resources/resource_ids.h"
#include "runtime/code_page.h"
#include "runtime/file_identity.h"
#include "view/guide_menu_table.h"
#include "view/menu_text.h"
#include "view/places.h"
#include "view/shown_code_page.h"
#include "view/viewer_handles.h"

namespace {

// Both ends of the id range count, hence the 1. No more items than this may be inserted, or their
// ids would run into those of other commands.
constexpr USHORT kMenuRoom = kCmdLastBookmark - kCmdFirstBookmark + 1;

// What the file held when it was last read or written, and how it looked
// then: a change of it (another viewer's) is read again.
struct FileLook {
    bool there = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec changed{};
    bool operator==(const FileLook& o) const {
        // Two looks at a missing file are equal, so its absence is not looked into again and
        // again. The inode tells a file that was replaced by another of the same size, and the
        // nanoseconds tell two writes within one second.
        return there == o.there && device == o.device && inode == o.inode && size == o.size &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

bool initialised = false;
// While this is false, `looked` counts for nothing and the next Refresh reads the file.
bool loaded = false;
std::vector<Bookmark> known;   // the file's bookmarks
FileLook looked;               // the file when `known` was taken from it
// Kept apart from `known`, which a change or a refresh can replace while the menu still has its
// old items.
std::vector<Bookmark> listed;  // the menu's items, as it was filled last

FileLook LookAt(const std::string& path) {
    FileLook look;
    struct stat info {};
    // lstat looks at the name itself, so a symbolic link put in the file's place shows as a
    // change.
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) return look;
    look.there = true;
    look.device = info.st_dev;
    look.inode = info.st_ino;
    look.size = info.st_size;
    look.changed = info.st_mtim;
    return look;
}

// `known` as the file holds it now.
void Refresh() {
    const std::string path = BookmarksPath();
    // The look is taken before the reading: if the file changes in between, the older look differs
    // from the next one and the file is read again. Taken afterwards, it would hide that change.
    const FileLook now = LookAt(path);
    if (loaded && now == looked) return;
    loaded = true;
    looked = now;
    known = LoadBookmarks(path).bookmarks;
}

std::string StoreReason(const RtStoreOutcome& why) {
    switch (why.failure) {
        // No failure gives an empty reason, by way of the return at the end.
        case RtStoreFailure::kNone: break;
        case RtStoreFailure::kSymbolicLink: return MessageText(kStrReasonSymbolicLink);
        case RtStoreFailure::kNotRegularFile: return MessageText(kStrReasonNotRegularFile);
        case RtStoreFailure::kReadOnly: return MessageText(kStrReasonReadOnly);
        case RtStoreFailure::kTooLarge: return MessageText(kStrReasonTooLarge);
        case RtStoreFailure::kLocked: return MessageText(kStrReasonLocked);
        case RtStoreFailure::kRefused: return MessageText(kStrReasonNotXbel);
        case RtStoreFailure::kSystem: return SystemReason(why.error);
    }
    return {};
}

// Writes a change, and tells what went wrong, or that a file the viewer
// could not keep as it was is kept beside it.
void Change(HWND client, const std::function<void(std::vector<Bookmark>&)>& change) {
    const std::string path = BookmarksPath();
    if (path.empty()) {
        // There is no path to quote here, so the bare file name stands in for it, in quotes of its
        // own.
        TellFailure(client, kStrBookmarksNotSaved, "\"bookmarks.xbel\"", SystemReason(ENOENT));
        return;
    }
    std::vector<Bookmark> written;
    std::string copy;
    // The change goes in as a function, to be applied to the list ChangeBookmarks hands it, which
    // need not equal `known`.
    const RtStoreOutcome outcome = ChangeBookmarks(path, change, &written, &copy);
    if (!outcome.ok()) {
        std::string reason = StoreReason(outcome);
        // The failure then concerns the ".new" file, so the reason is wrapped in a text that names
        // it.
        if (outcome.newFile) reason = MessageText(kStrReasonOfNewFile, QuotedFileName(path + ".new"), reason);
        TellFailure(client, kStrBookmarksNotSaved, QuotedFileName(path), reason);
        loaded = false;
        return;
    }
    known = std::move(written);
    looked = LookAt(path);
    loaded = true;
    if (!copy.empty()) {
        const std::string text = MessageText(kStrBookmarksKeptCopy, QuotedFileName(path), QuotedFileName(copy));
        const std::string caption = MessageText(kStrMessageCaption);
        WinMessageBoxUtf8(HWND_DESKTOP, client, text.c_str(), caption.c_str(), kStrBookmarksKeptCopy, MB_OK | MB_MOVEABLE);
    }
}

HWND BookmarksSubmenu(HWND client) {
    const HWND bar = WinWindowFromID(WinQueryWindow(client, QW_PARENT), FID_MENU);
    // Zeroed, so that a query that finds no item leaves a null submenu, which FillBookmarksMenu
    // takes as nothing to fill.
    MENUITEM item{};
    WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(kBookmarksMenu, TRUE), MPFROMP(&item));
    return item.hwndSubMenu;
}

// `utf8`: the texts of the menu, in UTF-8 (the bookmarks' names, from
// guides of any code page).
void Insert(HWND menu, USHORT id, const std::string& utf8, USHORT attributes) {
    // MIT_END appends, so the order of the calls is the order in the menu.
    MENUITEM item{MIT_END, MIS_TEXT, attributes, id, NULLHANDLE, 0};
    WinSendMsg(menu, MM_INSERTITEMUTF8, MPFROMP(&item), MPFROMP(utf8.c_str()));
}

// Whether a guide file is there, and whether it is the guide on show.
struct GuideLook {
    bool there = false;
    bool onShow = false;
};

GuideLook LookAtGuide(const std::string& path, const struct stat* shown) {
    GuideLook look;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return look;
    look.there = true;
    // Device and inode are compared, not paths, so the guide on show is known under another name
    // or through a link too. With no guide on show `shown` is null and the answer is false.
    look.onShow = shown && shown->st_dev == info.st_dev && shown->st_ino == info.st_ino;
    return look;
}

void OpenBookmark(HWND client, const Bookmark& b) {
    const std::string gone = WhyBookmarkGone(b);
    if (!gone.empty()) {
        TellFailure(client, kStrBookmarkGone, b.name, gone);
        return;
    }
    OpenPlace(client, b.path, b.offset);
}

bool IsFirstEntry(u32 offset) {
    if (!CurrentGuide.isOpen) return false;
    GuideFile guide{true, CurrentGuide.file, {}, 0};
    // The search runs on a reader state of its own, which starts afresh from the header.
    auto reader = std::make_unique<GuideReaderState>();
    AttachGuideReader(*reader, guide.file);
    LoadGuideHeader(*reader, guide);
    MenuSlot table[kGuideMenuCount][kMenuSlotCount];
    // The table is filled but not used: the menus are read for the position they leave the reader
    // at, from which the search below starts.
    ReadGuideMenus(*reader, guide.header.menuCount, table);
    EntryHeader header;
    u32 first = 0;
    // The first short entry from the last menu, as a guide is loaded.
    return FindEntryOfType(*reader, reader->position, kShortEntry, &header, &first) && first == offset;
}

std::string PaneText() {
    const LONG length = WinQueryWindowTextLength(TextPaneWindow);
    // One byte more for the terminating zero, which the count returned below leaves out: 5 bytes
    // of text need a buffer of 6, and the string is then cut back to 5.
    std::string text(static_cast<std::size_t>(std::max<LONG>(0, length)) + 1, '\0');
    text.resize(static_cast<std::size_t>(WinQueryWindowText(TextPaneWindow, static_cast<LONG>(text.size()), text.data())));
    return text;
}

}  // namespace

void InitBookmarks() {
    // Later calls change nothing. `looked` needs no clearing, since it is not consulted while
    // `loaded` is false.
    if (initialised) return;
    initialised = true;
    loaded = false;
    known.clear();
    listed.clear();
}

void FillBookmarksMenu(HWND client) {
    const HWND menu = BookmarksSubmenu(client);
    if (!menu) return;
    // The old items are deleted by the old `listed`, so this must come before it is assigned anew;
    // otherwise a shorter list would leave items behind.
    for (std::size_t i = 0; i < listed.size(); ++i)
        WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(static_cast<USHORT>(kCmdFirstBookmark + i), FALSE), 0);
    WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(kBookmarksNote, FALSE), 0);
    Refresh();
    listed.assign(known.begin(), known.begin() + std::min<std::size_t>(known.size(), kMenuRoom));

    struct stat shown {};
    const bool guideShown = CurrentGuide.isOpen && ::fstat(CurrentGuide.file.descriptor, &shown) == 0;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const Bookmark& b = listed[i];
        // Each filling looks at the guide files anew, so an item is dimmed or not by what is on
        // disk at that moment.
        const GuideLook look = LookAtGuide(b.path, guideShown ? &shown : nullptr);
        std::string text = PlainMenuText(ShownBookmarkName(b.name));
        // The guide's title at the right, where a menu shows a key.
        if (!look.onShow && !b.guideTitle.empty()) text += "\t" + PlainMenuText(ShownBookmarkName(b.guideTitle));
        Insert(menu, static_cast<USHORT>(kCmdFirstBookmark + i), text, look.there ? 0 : MIA_DIMMED);
    }
    if (known.empty()) Insert(menu, kBookmarksNote, MessageText(kStrNoBookmarks), MIA_DISABLED);
    // The two notes share one id but cannot both appear: with `known` empty, `listed` is empty too
    // and this test fails.
    if (known.size() > listed.size())
        Insert(menu, kBookmarksNote, MessageText(kStrMoreBookmarks, std::to_string(known.size() - listed.size())), 0);
}

void ChooseBookmark(HWND client, USHORT id) {
    const std::size_t at = static_cast<std::size_t>(id - kCmdFirstBookmark);
    // An id below the first makes `at` wrap to a huge value, and an id past the filled items has
    // no bookmark; both are ignored.
    if (id < kCmdFirstBookmark || at >= listed.size()) return;
    // A copy, so that it outlasts a refilling of `listed` while the guide is being opened.
    const Bookmark chosen = listed[at];
    OpenBookmark(client, chosen);
}

void AddBookmarkCommand(HWND client) {
    GuidePlace shown;
    if (!PlaceOnShow(&shown)) return;
    const std::string title(GuideTitle(CurrentGuide.header));
    const CodePage& page = ShownCodePage();
    std::string name = OfferedBookmarkName(PaneText(), IsFirstEntry(shown.entry), title, page);
    const std::string place = MessageText(kStrBookmarkPlace, CodePageToUtf8(page, title), shown.path);
    if (RunBookmarkNameDialog(client, &name, place) != 1) return;
    Bookmark b;
    b.id = NewBookmarkId();
    b.path = shown.path;
    b.offset = shown.entry;
    b.name = name;
    b.guideTitle = CodePageToUtf8(page, title);
    // The new bookmark goes last, so when the menu is already full it is only counted in the note.
    Change(client, [&](std::vector<Bookmark>& list) { list.push_back(b); });
}

void EditBookmarksCommand(HWND client) {
    Refresh();
    // The list as it was before the dialog is the base for the merge: by comparing it with
    // `edited`, the user's own changes can be told from those the file got meanwhile.
    const std::vector<Bookmark> before = known;
    std::vector<Bookmark> edited = known;
    std::size_t shown = 0;
    const EditOutcome outcome = RunEditBookmarksDialog(client, &edited, &shown);
    if (outcome == EditOutcome::kCancelled) return;
    if (edited != before) {
        Change(client, [&](std::vector<Bookmark>& list) { list = MergeEditedBookmarks(before, edited, list); });
    }
    // The index belongs to the edited list, not to `known`, and the chosen bookmark is opened even
    // if saving failed. The bound matters for an empty list, where `shown` may still be 0.
    if (outcome == EditOutcome::kShow && shown < edited.size()) OpenBookmark(client, edited[shown]);
}
