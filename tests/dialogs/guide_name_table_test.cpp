/*
 * Tests the list of guides made from a directory, using small guides written to a temporary one.
 * BuildGuideNameTable returns a table whose slots follow the file names, while listOrder holds
 * slot numbers in title order. FillGuideNameTable does the same for the current directory into the
 * global GuideNameTable, from which OpenGuideNameSlot opens a file. The second fixture therefore
 * changes the current directory, and has to change it back.
 */
#include "dialogs/guide_name_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/guide_builder.h"
#include "support/temp_file.h"

namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

class GuideNameTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table is global and outlives a test, so it is reset here; NothingToOpenBeforeAnyFill
        // depends on that.
        InitGuideNameTable();
        ASSERT_FALSE(dir.path().empty());
    }

    std::string WriteGuide(const std::string& name, const std::string& title,
                           const std::vector<std::string>& credits = {}, const char* magic = "NG") {
        GuideBuilder g;
        g.Magic(magic).Title(title);
        for (std::size_t i = 0; i < credits.size(); ++i) g.Credit(static_cast<int>(i), credits[i]);
        // One entry, linked to itself, gives the file something to read after its header.
        g.AddShort({{"choice", GuideBuilder::Ref(0)}});
        g.WriteTo(dir.File(name));
        return dir.File(name);
    }

    // Titles in list order, and the file of each.
    static Texts ListedTitles(const GuideNameList& table) {
        Texts titles;
        // at() throws on a slot number out of range, so a bad listOrder fails the test instead of
        // reading past the slots.
        for (u32 slot : table.listOrder) titles.push_back(table.slots.at(slot).title);
        return titles;
    }
    static Texts ListedFiles(const GuideNameList& table) {
        Texts files;
        for (u32 slot : table.listOrder) files.push_back(table.slots.at(slot).fileName);
        return files;
    }

    TempDir dir;
};

TEST_F(GuideNameTableTest, ListsGuidesOnlyWhateverTheCaseOfTheExtension) {
    WriteGuide("alpha.ng", "Alpha");
    WriteGuide("BETA.NG", "Beta");
    WriteGuide("gamma.Ng", "Gamma");
    WriteGuide("delta.ng", "Delta", {}, "EH");
    WriteGuide(".hidden.ng", "Hidden");
    WriteGuide("guide.txt", "Not an .NG name");
    WriteGuide("wrong.ng", "Wrong magic", {}, "GN");
    dir.Write("empty.ng", Bytes{});
    // Only the first byte of the magic: the check needs both.
    dir.Write("one.ng", Bytes{'N'});
    fs::create_directories(dir.File("folder.ng"));
    // Opening a pipe for reading blocks until a writer comes, so a scan that opened this one like
    // a plain file would hang here.
    ASSERT_EQ(::mkfifo(dir.File("pipe.ng").c_str(), 0600), 0);

    GuideNameList table = BuildGuideNameTable(dir.path());
    EXPECT_EQ(ListedTitles(table), (Texts{"Alpha", "Beta", "Delta", "Gamma", "Hidden"}));
    EXPECT_EQ(ListedFiles(table), (Texts{"alpha.ng", "BETA.NG", "delta.ng", "gamma.Ng", ".hidden.ng"}));
}

TEST_F(GuideNameTableTest, SortedByTitleWithSlotsInSearchOrder) {
    WriteGuide("a.ng", "Zebra");
    WriteGuide("b.ng", "Apple");
    WriteGuide("c.ng", "Mango");
    WriteGuide("d.ng", "Apple");  // the same title again: its own entry, its own file
    GuideNameList table = BuildGuideNameTable(dir.path());
    ASSERT_EQ(table.slots.size(), 4u);
    // Slots follow the file names; the list follows the titles.
    EXPECT_EQ(table.slots[0].fileName, "a.ng");
    EXPECT_EQ(table.slots[3].fileName, "d.ng");
    // The slots hold Zebra, Apple, Mango, Apple. The two Apples come first, in slot order (1, 3),
    // then Mango (2) and Zebra (0).
    EXPECT_EQ(table.listOrder, (std::vector<u32>{1, 3, 2, 0}));
    EXPECT_EQ(ListedTitles(table), (Texts{"Apple", "Apple", "Mango", "Zebra"}));
}

TEST_F(GuideNameTableTest, TitlesSortByTheirBytes) {
    WriteGuide("1.ng", "apple");
    WriteGuide("2.ng", "Banana");
    WriteGuide("3.ng", "\xC4\xC4 Box");  // code page 437 letters sort after ASCII
    WriteGuide("4.ng", "");
    WriteGuide("5.ng", "Apple");
    GuideNameList table = BuildGuideNameTable(dir.path());
    // "A" is 65, "B" 66, "a" 97 and \xC4 196. Compared as signed characters, \xC4 would be
    // negative and come before the letters.
    EXPECT_EQ(ListedTitles(table), (Texts{"", "Apple", "Banana", "apple", "\xC4\xC4 Box"}));
}

TEST_F(GuideNameTableTest, TitleEndsAtItsZeroOrFillsItsField) {
    // Fills the title field to its last byte, leaving no room for a zero; the reader has to stop
    // by length.
    std::string forty(40, 'T');
    WriteGuide("full.ng", forty, {"credit one"});
    GuideNameList table = BuildGuideNameTable(dir.path());
    ASSERT_EQ(table.slots.size(), 1u);
    EXPECT_EQ(table.slots[0].title, forty) << "runs into the first credit line";
    EXPECT_EQ(table.slots[0].credits[0], "credit one");
}

TEST_F(GuideNameTableTest, CreditLinesAreTrimmedAtBothEnds) {
    // Different first and last characters show whether the line was shifted or cut at either end.
    std::string full66(66, 'x');
    full66.front() = 'A';
    full66.back() = 'Z';
    // Codes up to 32 count as blanks here, which covers \x01, \x1F, tabs and line ends. Blanks
    // inside a line stay. \xC4 and \xB3 would be below 32 if taken as signed characters.
    WriteGuide("c.ng", "Credits",
               {"   leading blanks", "trailing blanks and controls  \t\r\n\x01", full66,
                " \x1F \xC4\xC4 box \xB3 ", "\x20\x20"});
    GuideNameList table = BuildGuideNameTable(dir.path());
    ASSERT_EQ(table.slots.size(), 1u);
    const GuideNameSlot& slot = table.slots[0];
    EXPECT_EQ(slot.credits[0], "leading blanks");
    EXPECT_EQ(slot.credits[1], "trailing blanks and controls");
    EXPECT_EQ(slot.credits[2], full66) << "a full field is taken whole, not run into the next";
    EXPECT_EQ(slot.credits[3], "\xC4\xC4 box \xB3") << "codes above 127 are no blanks";
    EXPECT_EQ(slot.credits[4], "");
}

TEST_F(GuideNameTableTest, TrimmedCreditOfAHeader) {
    GuideHeader header{};
    std::string text = "\t centred \x7F ";
    // Copied without a zero; the zeroed header supplies the end of the text.
    std::copy(text.begin(), text.end(), header.credits[2]);
    EXPECT_EQ(TrimmedCredit(header, 2), "centred \x7F");  // 127 is above 32
    EXPECT_EQ(TrimmedCredit(header, 0), "");
}

TEST_F(GuideNameTableTest, ShortFileGivesWhatItsBytesHold) {
    // The title starts at byte 8, after the two magic bytes and six more, so this file ends three
    // characters into it. The fields beyond the end must come out empty rather than hold leftovers
    // of another read.
    dir.Write("tiny.ng", Bytes{'N', 'G', 0, 0, 0, 0, 0, 0, 'T', 'i', 'n'});
    GuideNameList table = BuildGuideNameTable(dir.path());
    ASSERT_EQ(table.slots.size(), 1u);
    EXPECT_EQ(table.slots[0].title, "Tin");
    for (const std::string& credit : table.slots[0].credits) EXPECT_EQ(credit, "");
}

TEST_F(GuideNameTableTest, LongNamesAndManyGuides) {
    // 243 characters with the extension, close to the 255 bytes that common Linux file systems
    // allow.
    std::string longName = std::string(240, 'n') + ".NG";
    WriteGuide(longName, "Long name");
    for (int i = 0; i < 200; ++i) {
        char name[32], title[32];
        std::snprintf(name, sizeof name, "g%03d.ng", i);
        // Titles fall as file names rise: g000.ng is "Title 199" and g199.ng is "Title 000". A
        // list left in file name order would fail.
        std::snprintf(title, sizeof title, "Title %03d", 199 - i);
        WriteGuide(name, title);
    }
    GuideNameList table = BuildGuideNameTable(dir.path());
    ASSERT_EQ(table.slots.size(), 201u);
    Texts titles = ListedTitles(table);
    EXPECT_EQ(titles.front(), "Long name");
    EXPECT_EQ(titles[1], "Title 000");
    EXPECT_EQ(titles.back(), "Title 199");
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end()));
    // Every slot is listed exactly once.
    std::vector<u32> order = table.listOrder;
    std::sort(order.begin(), order.end());
    // Sorted, the slot numbers must read 0, 1, 2 and so on; a repeated or skipped one breaks the
    // run.
    for (u32 i = 0; i < order.size(); ++i) ASSERT_EQ(order[i], i);
    EXPECT_EQ(table.slots[table.listOrder.front()].fileName, longName);
}

TEST_F(GuideNameTableTest, EmptyDirectoryGivesAnEmptyList) {
    GuideNameList table = BuildGuideNameTable(dir.path());
    EXPECT_TRUE(table.slots.empty());
    EXPECT_TRUE(table.listOrder.empty());
}

TEST_F(GuideNameTableTest, LeavesTheCurrentGuideAndItsBufferAlone) {
    std::string current = WriteGuide("current.ng", "Current");
    WriteGuide("other.ng", "Other");
    ASSERT_TRUE(OpenGuideFile(current.c_str(), &CurrentGuide));
    LoadGuideHeader(CurrentGuide);
    EntryHeader header{};
    // Reads through the shared buffer, so that it holds data of the current guide when the scan
    // starts.
    ReadEntryHeader(kGuideHeaderSize, header);
    u16 index = bufferIndex, fill = bufferFill;
    // With an empty buffer the comparisons below would prove little.
    ASSERT_GT(fill, 0);

    GuideNameList table = BuildGuideNameTable(dir.path());
    EXPECT_EQ(table.slots.size(), 2u);
    EXPECT_TRUE(CurrentGuide.isOpen);
    EXPECT_EQ(bufferIndex, index);
    EXPECT_EQ(bufferFill, fill);
    CloseGuide(CurrentGuide);
}

TEST_F(GuideNameTableTest, ClosesEveryFileItOpened) {
    for (int i = 0; i < 20; ++i) WriteGuide("g" + std::to_string(i) + ".ng", "T");
    // A refused file has to be closed as well, and that is a different path from a listed one.
    WriteGuide("bad.ng", "bad", {}, "XX");
    auto openFiles = [] {
        // The count includes the descriptor that the iteration itself opens, but it does so both
        // times, so the comparison holds.
        return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{});
    };
    auto before = openFiles();
    BuildGuideNameTable(dir.path());
    EXPECT_EQ(openFiles(), before);
}

// The global table of the current directory, and opening a slot.
class CurrentDirectoryTableTest : public GuideNameTableTest {
protected:
    void SetUp() override {
        GuideNameTableTest::SetUp();
        // Must be read before chdir, as TearDown needs the old directory.
        before_ = fs::current_path().string();
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // directory by the time dir goes.
    void TearDown() override { ASSERT_EQ(::chdir(before_.c_str()), 0); }
    // Reads from where the file stands, without seeking. The title comes out right only if the
    // guide was handed over at its start.
    static std::string TitleOfOpened(GuideFile& guide) {
        u8 bytes[kGuideHeaderSize] = {};
        std::size_t got = RtRead(guide.file, bytes, kGuideHeaderSize);
        return std::string(GuideTitle(ParseGuideHeader(bytes, got)));
    }
    std::string before_;
};

TEST_F(CurrentDirectoryTableTest, EachFillListsAfreshFromSlotZero) {
    WriteGuide("a.ng", "A");
    WriteGuide("b.ng", "B");
    WriteGuide("c.ng", "C");
    EXPECT_EQ(FillGuideNameTable(), 3u);
    fs::remove(dir.File("a.ng"));
    fs::remove(dir.File("b.ng"));
    EXPECT_EQ(FillGuideNameTable(), 1u);
    ASSERT_EQ(GuideNameTable.slots.size(), 1u);
    // c.ng was in slot 2 after the first fill and has to move to slot 0, with nothing left of the
    // two removed files.
    EXPECT_EQ(GuideNameTable.slots[0].fileName, "c.ng");
    EXPECT_EQ(GuideNameTable.listOrder, std::vector<u32>{0});
}

TEST_F(CurrentDirectoryTableTest, OpenSlotOpensItsOwnFileAtItsStart) {
    WriteGuide("first.ng", "Same");
    WriteGuide("second.ng", "Same");
    ASSERT_EQ(FillGuideNameTable(), 2u);
    for (u32 slot = 0; slot < 2; ++slot) {
        GuideFile working{false, kNoFile, {}, 0};
        ASSERT_TRUE(OpenGuideNameSlot(slot, &working));
        EXPECT_TRUE(working.isOpen);
        EXPECT_EQ(TitleOfOpened(working), "Same");
        // Both titles are "Same", so only the inode tells which file was opened. The slot's bare
        // file name works for stat because the directory is the current one.
        struct stat opened {}, named {};
        ASSERT_EQ(::fstat(working.file.descriptor, &opened), 0);
        ASSERT_EQ(::stat(GuideNameTable.slots[slot].fileName.c_str(), &named), 0);
        EXPECT_EQ(opened.st_ino, named.st_ino) << "slot " << slot;
        CloseGuide(working);
    }
}

TEST_F(CurrentDirectoryTableTest, OpenSlotFailsWhenTheFileIsGoneOrNoLongerAGuide) {
    WriteGuide("gone.ng", "Gone");
    WriteGuide("changed.ng", "Changed");
    ASSERT_EQ(FillGuideNameTable(), 2u);
    fs::remove(dir.File("gone.ng"));
    dir.Write("changed.ng", Bytes{'P', 'K', 3, 4});
    // By file name, changed.ng is slot 0 and gone.ng slot 1. Slot 2 is one past the end, and the
    // largest u32 catches a range check that overflows.
    for (u32 slot : {0u, 1u, 2u, 0xFFFFFFFFu}) {
        // Starts out marked as open, to show that a failed call clears the mark instead of leaving
        // it as it was.
        GuideFile working{true, RtFile{-1}, {}, 0};
        EXPECT_FALSE(OpenGuideNameSlot(slot, &working)) << "slot " << slot;
        EXPECT_FALSE(working.isOpen);
        EXPECT_EQ(working.file.descriptor, -1);
    }
}

TEST_F(CurrentDirectoryTableTest, NothingToOpenBeforeAnyFill) {
    GuideFile working{false, kNoFile, {}, 0};
    // Slot 0 is already out of range in an empty table.
    EXPECT_FALSE(OpenGuideNameSlot(0, &working));
}

}  // namespace
