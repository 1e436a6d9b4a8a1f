// The bookmarks file: what is read of it, a change made to the file as it
// is when it is written, a file the viewer cannot keep as it is kept beside
// it first, the Edit dialog's changes over another viewer's, and the name a
// new bookmark is offered.
#include "reading/bookmarks.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "runtime/code_page.h"
#include "support/temp_file.h"

namespace {

// Ids and names are what the tests vary. Path, offset and guide title are the same unless given,
// so two bookmarks built here can share an address and still be different bookmarks by id.
Bookmark Mark(const std::string& id, const std::string& name, u32 offset = 400, const std::string& path = "/g/guide.ng") {
    Bookmark b;
    b.id = id;
    b.path = path;
    b.offset = offset;
    b.name = name;
    b.guideTitle = "Guide";
    return b;
}

// Keeps the order of the list, so comparing two results checks which bookmarks are there and in
// what sequence, but not their ids, addresses or guide titles.
std::vector<std::string> Names(const std::vector<Bookmark>& list) {
    std::vector<std::string> names;
    for (const Bookmark& b : list) names.push_back(b.name);
    return names;
}

// Gives each test a temporary folder of its own. The two folders above the bookmarks file are not
// made here: a test either lets the first save make them or makes them itself to put a file there
// beforehand.
class BookmarksStoreTest : public ::testing::Test {
protected:
    // Appends to whatever list ChangeBookmarks hands the callback, so the result shows what was in
    // the file at that moment. The two optional pointers receive the list as written and the path
    // of a copy, if one was made.
    RtStoreOutcome Add(const Bookmark& b, std::vector<Bookmark>* written = nullptr, std::string* copy = nullptr) {
        return ChangeBookmarks(path_, [&](std::vector<Bookmark>& list) { list.push_back(b); }, written, copy);
    }

    TempDir dir_;
    // Initialized from dir_, so it must stay declared after it: members are initialized in the
    // order of their declaration.
    std::string path_ = dir_.File("data/tomelens/bookmarks.xbel");
};

TEST(BookmarksPath, InTheReadersDataFolder) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate what getenv returned. From here on the old
    // pointer only tells whether the variable was set.
    const std::string kept = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/somewhere/data", 1);
    EXPECT_EQ(BookmarksPath(), "/somewhere/data/tomelens/bookmarks.xbel");
    // A variable that was unset is unset again rather than left empty, so later tests in this
    // process find the environment as it was.
    if (old) {
        ::setenv("XDG_DATA_HOME", kept.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

// Covers an id that is given, one that is missing and one used twice. The first holder of "x"
// keeps it; the other two get ids that differ from it and from each other, and the file still
// counts as the viewer's own.
TEST(BookmarksOfXbel, EveryAddressWithAnIdOfItsOwn) {
    const std::string bytes =
        "<xbel version=\"1.0\">"
        "<bookmark href=\"tomelens:///g/a.ng#400\" id=\"x\"><title>a</title></bookmark>"
        "<bookmark href=\"tomelens:///g/b.ng#500\"><title>no id</title></bookmark>"
        "<bookmark href=\"tomelens:///g/c.ng#600\" id=\"x\"><title>the same id</title></bookmark>"
        "</xbel>";
    // Starts at a value the test does not expect, so the check below fails if the verdict is never
    // written.
    XbelVerdict verdict = XbelVerdict::kNotXbel;
    const std::vector<Bookmark> list = BookmarksOfXbel(bytes, &verdict);
    EXPECT_EQ(verdict, XbelVerdict::kOurs);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, "x");
    EXPECT_EQ(list[0].path, "/g/a.ng");
    EXPECT_EQ(list[0].offset, 400u);
    EXPECT_FALSE(list[1].id.empty());
    EXPECT_NE(list[2].id, "x");
    EXPECT_NE(list[1].id, list[2].id);
}

// One unreadable address is enough for the foreign verdict, but it does not cost the reader the
// rest: the good bookmark after the two bad ones is still returned.
TEST(BookmarksOfXbel, AnAddressTheViewerCannotReadMakesTheFileAnothersOwn) {
    const std::string bytes =
        "<xbel version=\"1.0\">"
        "<bookmark href=\"tomelens://host/g/a.ng#400\"><title>a host</title></bookmark>"
        "<bookmark href=\"tomelens:///g/b.ng#x\"><title>no offset</title></bookmark>"
        "<bookmark href=\"tomelens:///g/c.ng#600\"><title>good</title></bookmark>"
        "</xbel>";
    XbelVerdict verdict = XbelVerdict::kOurs;
    EXPECT_EQ(Names(BookmarksOfXbel(bytes, &verdict)), std::vector<std::string>{"good"});
    EXPECT_EQ(verdict, XbelVerdict::kForeign);
}

TEST_F(BookmarksStoreTest, TheFirstBookmarkMakesTheFolderAndTheFile) {
    std::vector<Bookmark> written;
    std::string copy;
    ASSERT_TRUE(Add(Mark("a", "first"), &written, &copy).ok());
    EXPECT_EQ(Names(written), std::vector<std::string>{"first"});
    // There was no file before, hence nothing to keep a copy of.
    EXPECT_TRUE(copy.empty());
    // Read back from disk, so this checks the saved bytes and not just the list the save returned.
    const BookmarksLoad load = LoadBookmarks(path_);
    EXPECT_EQ(load.file, RtStoreFileState::kRead);
    EXPECT_EQ(load.verdict, XbelVerdict::kOurs);
    ASSERT_EQ(load.bookmarks.size(), 1u);
    EXPECT_EQ(load.bookmarks[0].id, "a");
    EXPECT_EQ(load.bookmarks[0].guideTitle, "Guide");
}

// Another viewer's bookmark, added since this one read the file, stays.
TEST_F(BookmarksStoreTest, AChangeIsMadeToTheFileAsItIsNow) {
    ASSERT_TRUE(Add(Mark("a", "mine")).ok());
    // Plays the other viewer's save, between two changes made here. The second change must start
    // from these two bookmarks and put its own after them.
    WriteWholeFile(path_, XbelOfBookmarks({Mark("a", "mine"), Mark("b", "another viewer's")}));
    std::vector<Bookmark> written;
    ASSERT_TRUE(Add(Mark("c", "mine too"), &written).ok());
    EXPECT_EQ(Names(written), (std::vector<std::string>{"mine", "another viewer's", "mine too"}));
    EXPECT_EQ(Names(LoadBookmarks(path_).bookmarks), Names(written));
}

struct ForeignCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> kept;  // the bookmarks read of it, before the one added
};

// GoogleTest finds this by argument type and prints the case's name in its messages instead of the
// raw bytes.
void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface and not TestWithParam, since the fixture already derives from Test and
// a second Test base would clash.
class BookmarksForeignFile : public BookmarksStoreTest, public ::testing::WithParamInterface<ForeignCase> {};

// Never written over before a copy of it is beside it; what could be read
// of it stays in the new file.
TEST_P(BookmarksForeignFile, IsKeptBesideItBeforeTheNewFileTakesItsPlace) {
    const ForeignCase& c = GetParam();
    // The foreign file has to be there before the first save, so the folders are made by hand, the
    // outer one first, because mkdir makes a single level.
    ASSERT_EQ(::mkdir(dir_.File("data").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir_.File("data/tomelens").c_str(), 0700), 0);
    WriteWholeFile(path_, c.bytes);
    std::vector<Bookmark> written;
    std::string copy;
    ASSERT_TRUE(Add(Mark("new", "added"), &written, &copy).ok());
    EXPECT_EQ(copy, path_ + ".damaged");
    // The copy is the old file byte for byte, including what could not be read as a bookmark.
    EXPECT_EQ(ReadWholeFile(copy), c.bytes);
    std::vector<std::string> names = c.kept;
    names.push_back("added");
    EXPECT_EQ(Names(written), names);
    const BookmarksLoad load = LoadBookmarks(path_);
    EXPECT_EQ(load.verdict, XbelVerdict::kOurs);
    EXPECT_EQ(Names(load.bookmarks), names);

    // The next change finds the viewer's own file: no second copy.
    std::string second;
    ASSERT_TRUE(Add(Mark("next", "next"), nullptr, &second).ok());
    EXPECT_TRUE(second.empty());
}

// Cut at half its length, this text still holds the whole of "one" but not of "two", which is why
// the CutInHalf case expects only the first name.
std::string TwoBookmarks() { return XbelOfBookmarks({Mark("a", "one"), Mark("b", "two")}); }

INSTANTIATE_TEST_SUITE_P(
    Files, BookmarksForeignFile,
    ::testing::Values(ForeignCase{"CutInHalf", TwoBookmarks().substr(0, TwoBookmarks().size() / 2), {"one"}},
                      ForeignCase{"NotXbelAtAll", "my bookmarks: printf, scanf\n", {}},
                      ForeignCase{"AnotherProgramsXbel",
                                  "<xbel version=\"1.0\"><folder><title>f</title>"
                                  "<bookmark href=\"tomelens:///g/a.ng#400\"><title>in a folder</title></bookmark>"
                                  "</folder><bookmark href=\"https://example.org/\"><title>web</title></bookmark></xbel>",
                                  {"in a folder"}}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.name); });

// Every name a copy could take is taken (the copies of earlier damage).
TEST_F(BookmarksStoreTest, WhereNoCopyCanBeMadeTheFileStaysAsItIs) {
    ASSERT_EQ(::mkdir(dir_.File("data").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir_.File("data/tomelens").c_str(), 0700), 0);
    WriteWholeFile(path_, "not xbel");
    WriteWholeFile(path_ + ".damaged", "an older copy");
    // Together with the plain ".damaged" above, this takes 100 names, the numbered ones running
    // from 2 to 100.
    for (int i = 2; i <= 100; ++i) WriteWholeFile(path_ + ".damaged-" + std::to_string(i), "an older copy");
    const RtStoreOutcome outcome = Add(Mark("new", "added"));
    EXPECT_FALSE(outcome.ok());
    EXPECT_TRUE(outcome.newFile) << "the copy's failure, not the file's";
    EXPECT_EQ(ReadWholeFile(path_), "not xbel");
    EXPECT_EQ(ReadWholeFile(path_ + ".damaged"), "an older copy");
}

// The save is refused with a failure of its own, the link's target keeps its content, and loading
// reports the file as unreadable instead of reading through the link.
TEST_F(BookmarksStoreTest, ALinkInItsPlaceIsNotFollowed) {
    ASSERT_EQ(::mkdir(dir_.File("data").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(dir_.File("data/tomelens").c_str(), 0700), 0);
    WriteWholeFile(dir_.File("elsewhere"), "precious");
    ASSERT_EQ(::symlink(dir_.File("elsewhere").c_str(), path_.c_str()), 0);
    const RtStoreOutcome outcome = Add(Mark("new", "added"));
    EXPECT_EQ(outcome.failure, RtStoreFailure::kSymbolicLink);
    EXPECT_EQ(ReadWholeFile(dir_.File("elsewhere")), "precious");
    EXPECT_EQ(LoadBookmarks(path_).file, RtStoreFileState::kUnreadable);
}

// The two ids are asked for back to back, so they must differ even when no time passes between the
// calls.
TEST(NewBookmarkId, EachIsNew) {
    const std::string a = NewBookmarkId(), b = NewBookmarkId();
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.empty());
}

// The list the dialog started from, the list the reader left in it, the file as it is at the save,
// and the names expected in order.
struct MergeCase {
    const char* name;
    std::vector<Bookmark> before, edited, now;
    std::vector<std::string> merged;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeEdited : public ::testing::TestWithParam<MergeCase> {};

// Bookmarks are matched by id, as a renamed one must still be recognized. Those still in the file
// come in the reader's order with the reader's names; then come those in the file that the dialog
// never had.
TEST_P(MergeEdited, KeepsTheReadersChangesAndAnotherViewersAdditions) {
    const MergeCase& c = GetParam();
    EXPECT_EQ(Names(MergeEditedBookmarks(c.before, c.edited, c.now)), c.merged);
}

const Bookmark A = Mark("a", "A"), B = Mark("b", "B"), C = Mark("c", "C"), D = Mark("d", "D");

// In AnotherViewerDeletedOne the reader renamed B and moved it first, but B is gone from the file,
// so A and C remain. In AllDeletedHereOneAddedThere, A and B were known to the dialog and are
// dropped, while D was not and stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, MergeEdited,
    ::testing::Values(
        MergeCase{"NothingElseChanged", {A, B, C}, {C, Mark("a", "A renamed")}, {A, B, C}, {"C", "A renamed"}},
        MergeCase{"AnotherViewerAddedOne", {A, B}, {B, A}, {A, B, D}, {"B", "A", "D"}},
        MergeCase{"AnotherViewerDeletedOne", {A, B, C}, {Mark("b", "B renamed"), A, C}, {A, C}, {"A", "C"}},
        MergeCase{"AllDeletedHereOneAddedThere", {A, B}, {}, {A, B, D}, {"D"}},
        MergeCase{"TheFileWasEmptied", {A}, {A}, {}, {}}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

struct NameCase {
    const char* name;
    std::string text;
    bool firstEntry;
    std::string offered;
    int codePage = 437;  // the guide's
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class OfferedName : public ::testing::TestWithParam<NameCase> {};

TEST_P(OfferedName, IsTheFirstLineWithWordsOrTheGuidesTitle) {
    const NameCase& c = GetParam();
    // The title carries blanks and a control character, so the cases expecting "The Guide" also
    // check that the fallback is tidied. The code page is dereferenced at once, so a case must
    // name one that has a table.
    EXPECT_EQ(OfferedBookmarkName(c.text, c.firstEntry, "  The Guide\x01 ", *FindCodePage(c.codePage)), c.offered);
}

// FramedTitle skips the top edge, then strips the frame and blanks from the second line, leaving
// "Files". OnlyLines has no words at all and is offered its line as it is, while an empty text
// gets the title. The last cases depend on the page: byte B5 is a letter in 850 but a line in 437,
// so reading it by 437 would lose the first letter of the name.
INSTANTIATE_TEST_SUITE_P(
    Entries, OfferedName,
    ::testing::Values(NameCase{"FirstEntry", "printf\n", true, "The Guide"},
                      NameCase{"FirstLine", "printf - formatted output\nsecond\n", false, "printf - formatted output"},
                      NameCase{"BlankLinesFirst", "\n   \n\t  sprintf  \nnext\n", false, "sprintf"},
                      // A box's edge is no name; the frame around a title is taken off.
                      NameCase{"FramedTitle", "\xC9\xCD\xCD\xCD\xBB\n\xBA Files \xBA\n\xC8\xCD\xCD\xCD\xBC\n", false,
                               "Files"},
                      NameCase{"OnlyLines", "\xC4\xC4\xC4\n", false, "\xE2\x94\x80\xE2\x94\x80\xE2\x94\x80"},
                      NameCase{"CrLfLines", "\r\nfopen\r\n", false, "fopen"},
                      NameCase{"AccentedLetters", "\x82t\x82\n", false, "\xC3\xA9t\xC3\xA9"},
                      NameCase{"Empty", "", false, "The Guide"},
                      // Letters, lines and boxes of the guide's code page.
                      NameCase{"RussianFramed", "\xC9\xCD\xBB\n\xBA \x94\xA0\xA9\xAB\xEB \xBA\n", false,
                               "\xD0\xA4\xD0\xB0\xD0\xB9\xD0\xBB\xD1\x8B", 866},  // "Файлы"
                      NameCase{"RussianLettersFromF0", "\xC4\xC4\n\xF0\xEF\n", false, "\xD0\x81\xD1\x8F", 866},  // "Ёя"
                      NameCase{"ALetterWhere437HasALine", "\xB5rbol\n", false, "\xC3\x81rbol", 850}),  // "Árbol"
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

}  // namespace
