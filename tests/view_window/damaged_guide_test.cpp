// Damaged guides show what they can and never crash or hang the viewer.
#include <gtest/gtest.h>

#include "guide/guide_records.h"
#include "view/entry_text.h"
#include "view/history.h"
#include "view/navigation.h"
#include "view_window/viewer_fixture.h"

namespace {

using Damaged = ViewerFixture;
using G = GuideBuilder;

}  // namespace

TEST_F(Damaged, ShortEntryCutByTheEndOfTheFileShowsItsLinesThatArePresent) {
    G g;
    int list = g.AddShort({{"first", G::At(5000)}, {"second", G::At(6000)}, {"third", G::At(7000)}});
    // Three items (18 bytes), "first", "second" and the "th" of "third".
    g.TruncateTo(g.OffsetOf(list) + kEntryHeaderSize + 18 + 6 + 7 + 2);
    Load(g);
    EXPECT_EQ(PaneLines(), (std::vector<std::string>{"first", "second", "th"}));
    // The items come before the lines, so the third target is still in the file although its text
    // is cut.
    EXPECT_EQ(LineLinkTable[2], 7000u);
}

TEST_F(Damaged, ShortEntryCutInsideItsItems) {
    G g;
    int list = g.AddShort({{"first", G::At(5000)}, {"second", G::At(6000)}});
    // An item takes 6 bytes, so the second one is cut after 2, before its target is complete.
    g.TruncateTo(g.OffsetOf(list) + kEntryHeaderSize + 8);  // one item and two bytes
    Load(g);
    EXPECT_EQ(PaneText(), "\n\n") << "two choices whose lines are missing";
    EXPECT_EQ(LineLinkTable[0], 5000u);
    EXPECT_EQ(LineLinkTable[1], 0u) << "a target the file does not hold leads nowhere";
    PutCursorOnLine(1);
    // A slot of 0 means the line has no link, so expanding it must leave the pane alone.
    ExpandLine();
    EXPECT_EQ(PaneText(), "\n\n");
}

TEST_F(Damaged, AnEntryHeaderCutByTheEndOfTheFileIsNotAnEntry) {
    G g;
    g.AddShort({{"first", G::Ref(1)}});
    int page = g.AddLong({"page"});
    // Twenty bytes of the page remain, too few for an entry header, so ShowEntry has to turn it
    // down before it changes anything.
    g.TruncateTo(g.OffsetOf(page) + 20);
    Load(g);
    const ViewState before = Capture();
    ShowEntry(g.OffsetOf(page));
    EXPECT_EQ(Capture(), before);
}

TEST_F(Damaged, CountsBeyondTheBody) {
    G g;
    int list = g.AddShort({{"one", G::Ref(1)}});
    // Only the declared count changes; the body still holds one choice. The lines are looked for
    // after 40000 * 6 = 240000 bytes of items, far past the body.
    g.ItemCount(list, 40000);
    int page = g.AddLong({"a", "b"}, {{"See", G::Ref(0)}});
    g.ItemCount(page, 60000);
    Load(g);
    // 40000 lines, most of them read from where the body has ended: empty.
    const std::vector<std::string> lines = PaneLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(PaneText().size(), kTextBufferSize);
    ShowEntry(g.OffsetOf(page));
    EXPECT_EQ(PaneLines().at(0), "a");
    EXPECT_TRUE(LinkItems().empty()) << "the see-also block lies past the body";
}

// Counts far beyond the body: a short entry shows a line for each choice its
// body begins to describe (lines past the body are empty), a long entry only
// the lines that begin inside its body; the blank rest is left out.
TEST_F(Damaged, CountsBeyondTheBodyLeaveOutTheBlankRest) {
    struct Case {
        const char* name;
        u16 type;
        Bytes body;
        std::string text;
    };
    // The target is the little-endian value in the item's last four bytes: 0x7A + 0x01 * 256 =
    // 378.
    const Bytes oneItem = {0, 0, 0x7A, 0x01, 0, 0};
    Bytes itemAndLine = oneItem;
    // The body is now 10 bytes long. A second item begins at byte 6, inside it, so two lines are
    // shown. Both are blank, because line text would only start after 60000 items.
    itemAndLine.insert(itemAndLine.end(), {'o', 'n', 'e', 0});
    const std::vector<Case> cases = {
        {"a short entry's whole item", kShortEntry, oneItem, "\n"},
        {"a short entry's item and the start of the next", kShortEntry, itemAndLine, "\n\n"},
        {"a short entry with no body", kShortEntry, {}, ""},
        {"a long entry", kLongEntry, {'a', 0, 'b', 0}, "a\nb\n"},
        {"a long entry whose last line runs to the end of the body", kLongEntry, {'a', 0, 'b'}, "a\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        G g;
        g.AddShort({{"start", G::Ref(1)}});
        // The declared count of 60000 goes with a body of at most 10 bytes, so the body's length
        // has to limit what is shown.
        const int damaged = g.AddRaw(c.type, c.body, 60000, 0);
        Load(g);
        ShowEntry(g.OffsetOf(damaged));
        EXPECT_EQ(PaneText(), c.text);
        // Only a short entry with at least one item in its body sets slot 0, so the other cases
        // have no target to compare.
        if (c.type == kShortEntry && !c.body.empty()) {
            EXPECT_EQ(LineLinkTable[0], 378u);
        }
    }
}

TEST_F(Damaged, SeeAlsoCountLargerThanTheBlock) {
    G g;
    g.AddShort({{"one", G::Ref(1)}});
    // Lines "a", then a block that declares 5 references and holds one.
    Bytes body = {'a', 0, 5, 0, 0xF4, 0x01, 0, 0, 'O', 'n', 'l', 'y', 0};
    int page = g.AddRaw(kLongEntry, body, 1, 1);
    Load(g);
    ShowEntry(g.OffsetOf(page));
    EXPECT_EQ(PaneText(), "a\n");
    EXPECT_TRUE(LinkItems().empty()) << "the titles would start past the body";
}

TEST_F(Damaged, LastSeeAlsoTitleCutByTheEndOfTheFile) {
    G g;
    g.AddShort({{"one", G::Ref(1)}});
    int page = g.AddLong({"text"}, {{"First", G::At(500)}, {"Second", G::At(600)}});
    const Bytes whole = g.Build();
    // The file ends with "Second" and its zero, 7 bytes, of which 3 stay.
    g.TruncateTo(whole.size() - 4);  // "Sec" of the last title remains
    Load(g);
    ShowEntry(g.OffsetOf(page));
    EXPECT_EQ(PaneText(), "text\n");
    EXPECT_EQ(LinkItems(), (std::vector<ListItem>{{"First", 500}, {"Sec", 600}}))
        << "bytes past the end of the file read as zero: the title ends there";
}

TEST_F(Damaged, LinksBeyondTheFileShowNothing) {
    G g;
    // The first target is close to the largest signed 32-bit value, and the second is -1 when read
    // as signed, so both test the range check at its edges.
    g.AddShort({{"far", G::At(0x7FFFFFF0)}, {"end", G::At(0xFFFFFFFF)}});
    Load(g);
    const ViewState before = Capture();
    for (LONG line : {0, 1}) {
        PutCursorOnLine(line);
        ExpandLine();
        EXPECT_EQ(Capture(), before);
    }
}

// A damaged entry says so in the title bar, once, with what tomelens-dump
// says of it; an entry that lacks nothing shows the guide's title alone.
// Guide "Cut": 0 short "whole" -> 1, "cut" -> 2, "far" -> 3; 1 long, whole;
// 2 long, cut in the middle of its text; 3 long, past the end of the file.
TEST_F(Damaged, TheTitleSaysWhatTheEntryOnShowLacks) {
    G g;
    g.Title("Cut");
    g.AddShort({{"whole", G::Ref(1)}, {"cut", G::Ref(2)}, {"far", G::Ref(3)}});
    g.AddLong({"one page"});
    g.AddLong({"a page that", "ends in the mid", "dle of a word"});
    g.AddLong({"never read"});
    const u32 cutPage = g.OffsetOf(2);
    const u32 size = cutPage + kEntryHeaderSize + 12 + 15;  // "a page that", "ends in the "
    g.TruncateTo(size);
    Load(g);
    const std::string file = "past the end of the file (" + std::to_string(size) + " bytes)";
    const std::string list = "Cut - damaged at offset 378: the choice on line 3 leads to offset " +
                             std::to_string(g.OffsetOf(3)) + ", " + file;
    EXPECT_EQ(FrameTitle(), list);

    const struct {
        const char* what;
        LONG line;          // the choice followed; -1 for Back
        std::string pane;   // its first line
        std::string title;
    } kSteps[] = {
        {"the choice past the end", 2, "whole", list},
        {"a whole entry", 0, "one page", "Cut"},
        {"back", -1, "whole", list},
        {"the entry cut in a word", 1, "a page that",
         "Cut - damaged at offset " + std::to_string(cutPage) + ": the file ends inside this entry"},
        {"back again", -1, "whole", list},
    };
    for (const auto& step : kSteps) {
        if (step.line < 0) {
            GoBack();
        } else {
            PutCursorOnLine(step.line);
            ExpandLine();
        }
        EXPECT_EQ(PaneLines().at(0), step.pane) << step.what;
        EXPECT_EQ(FrameTitle(), step.title) << step.what;
    }
}

// A page's references that lead past the end of the file are told of in
// the title too, and the link list still holds them all.
TEST_F(Damaged, TheTitleSaysWhichReferenceLeadsPastTheEnd) {
    G g;
    g.Title("Refs");
    g.AddShort({{"page", G::Ref(1)}});
    const int page = g.AddLong({"text"}, {{"Here", G::Ref(0)}, {"Gone", G::At(900000)}, {"Far", G::At(800000)}});
    const std::size_t size = g.Build().size();
    Load(g);
    ShowEntry(g.OffsetOf(page));
    EXPECT_EQ(LinkItems(), (std::vector<ListItem>{{"Here", 378}, {"Gone", 900000}, {"Far", 800000}}));
    EXPECT_EQ(FrameTitle(), "Refs - damaged at offset " + std::to_string(g.OffsetOf(page)) +
                                ": 2 see-also references lead past the end of the file (" + std::to_string(size) +
                                " bytes), the first, number 2, to offset 900000");
}

TEST_F(Damaged, AGuideWithoutAShortEntryShowsNothing) {
    struct Case {
        const char* name;
        G guide;
    };
    std::vector<Case> cases;
    cases.push_back({"no entries at all", G()});
    cases.back().guide.MenuCount(0);
    cases.push_back({"only long entries", G()});
    cases.back().guide.AddLong({"a"});
    cases.back().guide.AddLong({"b"});
    cases.push_back({"header cut short", G()});
    cases.back().guide.TruncateTo(200);
    cases.push_back({"menus declared, none there", G()});
    cases.back().guide.MenuCount(4).AddLong({"x"});
    cases.push_back({"an entry whose body runs past the file", G()});
    cases.back().guide.AddRaw(7, Bytes(30, 'r'));
    // The entry holds 30 bytes but declares 60000, so stepping to the next entry by its length
    // leads out of the file.
    cases.back().guide.BodyLength(0, 60000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.guide);
        EXPECT_EQ(PaneText(), "");
        EXPECT_EQ(HistoryDepth(), 0);
        EXPECT_EQ(ActionBar().size(), 2u);
        // With no entry shown, these commands have nothing to start from and must leave the pane
        // empty.
        GoBack();
        ShowNextEntry();
        ExpandLine();
        EXPECT_EQ(PaneText(), "");
    }
}

TEST_F(Damaged, EntriesThatPointAtThemselvesDoNotLoop) {
    G g;
    int list = g.AddShort({{"self", G::Ref(0)}});
    g.Next(list, G::Ref(list)).Previous(list, G::Ref(list));
    Load(g);
    // Each call follows one link and shows the same entry again. 600 calls are more than the
    // history can hold, so it fills to 499 and refuses the rest.
    for (int i = 0; i < 600; ++i) ShowNextEntry();
    EXPECT_EQ(HistoryDepth(), 499);
    EXPECT_EQ(PaneText(), "self\n");
}
