// Which fonts are listed and which one is chosen, and what ApplyFont gives
// the text pane and records in the options.
#include "options/font_list.h"
#include "options/font_zoom.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QPlainTextEdit>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The resolution the cases give as the display's own; metrics made with another one stand for
// fonts of other devices.
constexpr LONG kRes = 96;

// Makes the metrics of one font, with its size in tenths of a point: 120 is 12 points, with a line
// height of 24 and a character width of 10. The match number tells the fonts apart in the checks.
// The structure starts zeroed, so a shorter face name ends with a zero byte, while one that fills
// the field has none.
FONTMETRICS Metrics(const std::string& face, SHORT tenths, LONG match, SHORT xRes = kRes,
                    SHORT yRes = kRes) {
    FONTMETRICS m{};
    std::memcpy(m.szFacename, face.data(), std::min(face.size(), sizeof m.szFacename));
    std::memcpy(m.szFamilyname, m.szFacename, sizeof m.szFamilyname);
    m.sNominalPointSize = tenths;
    m.sXDeviceRes = xRes;
    m.sYDeviceRes = yRes;
    m.lMatch = match;
    m.lMaxBaselineExt = tenths / 5;
    m.lAveCharWidth = tenths / 12;
    m.usCodePage = 437;
    return m;
}

// The size here is in whole points, not in tenths as for Metrics. The flags are stored just as
// given, so a case can also pass bits that are neither bold nor italic.
OptionsRecord Saved(const std::string& face, USHORT points, USHORT flags) {
    OptionsRecord r{};
    r.foreground = 7;
    std::memcpy(r.faceName, face.data(), std::min(face.size(), sizeof r.faceName));
    r.pointSize = points;
    r.styleFlags = flags;
    return r;
}

// Runs the two steps in the order they need. Afterwards FontList and ChosenFont reflect these
// metrics alone, whatever an earlier case left in the globals. An empty vector is allowed and
// gives a count of zero.
void Collect(const std::vector<FONTMETRICS>& metrics, const OptionsRecord& saved) {
    InitFontSelection();
    CollectFonts(metrics.data(), static_cast<LONG>(metrics.size()), kRes, kRes, saved);
}

// The match numbers of FontList, head first.
std::vector<LONG> ListedMatches() {
    std::vector<LONG> matches;
    for (FontEntry* e = FontList; e; e = e->next) matches.push_back(e->attributes.lMatch);
    return matches;
}

// Both resolutions have to match: B differs in both and C only in the vertical one, and neither is
// listed. Each font is put at the head, so fetching 1 and then 4 gives the order 4, 1.
TEST(CollectFonts, ListsTheFontsOfTheDisplaysResolutionLastFetchedFirst) {
    Collect({Metrics("A", 100, 1), Metrics("B", 100, 2, 120, 120), Metrics("C", 100, 3, kRes, 72),
             Metrics("D", 120, 4)},
            OptionsRecord{});
    EXPECT_EQ(ListedMatches(), (std::vector<LONG>{4, 1}));
    const FATTRS& fa = FontList->attributes;
    EXPECT_EQ(fa.usRecordLength, 56);
    EXPECT_STREQ(fa.szFacename, "D");
    EXPECT_EQ(fa.usCodePage, 437);
    EXPECT_EQ(fa.lMaxBaselineExt, 24);
    EXPECT_EQ(fa.lAveCharWidth, 10);
    EXPECT_EQ(fa.fsFontUse, FATTR_FONTUSE_NOMIX);
    EXPECT_EQ(fa.fsSelection, 0);
    EXPECT_EQ(FontList->pointSize, 12);
    // The index counts from zero at the head of the list; one past the end or below zero gives
    // null.
    EXPECT_EQ(FontAt(1), FontList->next);
    EXPECT_EQ(FontAt(2), nullptr);
    EXPECT_EQ(FontAt(-1), nullptr);
}

// Tenths are divided by ten and cut off, not rounded: 95 becomes 9 and 100 becomes 10. So a saved
// size of 9 can match only the first font.
TEST(CollectFonts, NinetyFiveTenthsOfAPointIsNinePoints) {
    Collect({Metrics("Mono", 95, 1), Metrics("Mono", 100, 2)}, Saved("Mono", 9, 0));
    ASSERT_NE(ChosenFont, nullptr);
    EXPECT_EQ(ChosenFont->attributes.lMatch, 1);
    EXPECT_EQ(ChosenFont->pointSize, 9);
}

// Smaller fonts before and after the matches do not change the choice.
TEST(CollectFonts, OfTwoFontsLikeTheSavedOneTheLastFetchedIsChosenWithTheSavedFlags) {
    // Font 5 is fetched last but has 14 points, so the choice falls on 3, the later of the two
    // 12-point fonts.
    Collect({Metrics("Mono", 120, 1), Metrics("Tiny", 80, 2), Metrics("Mono", 120, 3),
             Metrics("Tiny", 60, 4), Metrics("Mono", 140, 5)},
            Saved("Mono", 12, FATTR_SEL_BOLD | FATTR_SEL_ITALIC | 0x0100));
    ASSERT_NE(ChosenFont, nullptr);
    EXPECT_EQ(ChosenFont->attributes.lMatch, 3);
    // The saved flags are taken over whole, including the bit 0x0100 that is neither bold nor
    // italic. Together with italic, 0x0001, and bold, 0x0020, they make the 0x0121 checked below.
    EXPECT_EQ(ChosenFont->attributes.fsSelection, FATTR_SEL_BOLD | FATTR_SEL_ITALIC | 0x0100);
    // Each font like the saved one takes its flags; the others have none.
    for (FontEntry* e = FontList; e; e = e->next) {
        const bool likeSaved = e->attributes.lMatch == 1 || e->attributes.lMatch == 3;
        EXPECT_EQ(e->attributes.fsSelection, likeSaved ? 0x0121 : 0) << e->attributes.lMatch;
    }
}

// 85 tenths also count as 8 points, so B and C tie as the smallest. Here the first fetched wins
// the tie, while among fonts like the saved one it is the last.
TEST(CollectFonts, WithoutSavedOptionsTheFirstFetchedOfTheSmallestIsChosen) {
    Collect({Metrics("A", 100, 1), Metrics("B", 80, 2), Metrics("C", 85, 3), Metrics("D", 120, 4)},
            OptionsRecord{});
    ASSERT_NE(ChosenFont, nullptr);
    EXPECT_EQ(ChosenFont->attributes.lMatch, 2);
    EXPECT_EQ(ChosenFont->attributes.fsSelection, 0);
    // Listed after the one of its size fetched later.
    EXPECT_EQ(ListedMatches(), (std::vector<LONG>{4, 3, 2, 1}));
}

// The face name must match exactly, case and all, and so must the size.
TEST(CollectFonts, ASavedFontNoFontHasGivesTheSmallestWithoutFlags) {
    Collect({Metrics("Mono", 120, 1), Metrics("Mono", 100, 2), Metrics("Mono", 140, 3)},
            Saved("mono", 12, FATTR_SEL_BOLD));
    ASSERT_NE(ChosenFont, nullptr);
    // "mono" is not "Mono", so nothing matches and the 10-point font is taken as the smallest. The
    // saved bold belonged to the missing font and is dropped.
    EXPECT_EQ(ChosenFont->attributes.lMatch, 2);
    EXPECT_EQ(ChosenFont->attributes.fsSelection, 0);
}

// With no usable font both globals are null, a state ApplyFont has to cope with as well.
TEST(CollectFonts, NoFontOfTheResolutionLeavesTheListEmpty) {
    Collect({Metrics("A", 100, 1, 72, 72)}, OptionsRecord{});
    EXPECT_EQ(FontList, nullptr);
    EXPECT_EQ(ChosenFont, nullptr);
}

// A window, a text pane in it, on the real layer.
class ApplyFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt reads this variable when its application object is made, so it is set before the
        // first window call. The 0 keeps a value that is already set.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        hab_ = WinInitialize(0);
        ASSERT_NE(hab_, NULLHANDLE);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        ASSERT_TRUE(WinRegisterClass(hab_, "FontTest", WinDefWindowProc, 0, 0));
        top_ = WinCreateWindow(HWND_DESKTOP, "FontTest", "fonts", WS_VISIBLE, 0, 0, 400, 300,
                               NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        pane_ = WinCreateWindow(top_, WC_MLE, nullptr, WS_VISIBLE | MLS_READONLY, 0, 0, 400, 300,
                                top_, HWND_TOP, 4001, nullptr, nullptr);
        ASSERT_NE(pane_, NULLHANDLE);
        // ApplyFont writes into this global, so every case starts from the same record with an
        // empty face name.
        CurrentOptions = OptionsRecord{0, 7, 0, 0, {}};
    }
    // Undoes SetUp in reverse. The pane is a child of top_ and is destroyed with it, so it needs
    // no call of its own.
    void TearDown() override {
        WinDestroyWindow(top_);
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
    }

    // Looks beneath the window layer for the Qt widget and takes the first text pane found, which
    // relies on the fixture having just one. ASSERT cannot be used in a function that returns a
    // value, so a missing pane is recorded as a failure and a default font returned.
    QFont PaneFont() const {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* edit = qobject_cast<QPlainTextEdit*>(w)) return edit->font();
        ADD_FAILURE() << "no text pane";
        return QFont();
    }

    HAB hab_ = NULLHANDLE;
    HMQ hmq_ = NULLHANDLE;
    HWND top_ = NULLHANDLE;
    HWND pane_ = NULLHANDLE;
};

TEST_F(ApplyFontTest, AThirtyTwoCharacterFaceNameEndsWithItsZeroInByte44AndTheRestIsKept) {
    const std::string face = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    ASSERT_EQ(face.size(), 32u);
    Collect({Metrics(face, 110, 1)}, OptionsRecord{});
    // Gives each byte of the name a value of its own, so that a byte overwritten or moved shows.
    // In the stored record the name starts at byte 12, so byte 45 is faceName[33] and must still
    // be 0x80 + 33 = 0xA1.
    for (std::size_t i = 0; i < kOptionsFaceNameSize; ++i) CurrentOptions.faceName[i] = static_cast<char>(0x80 + i);
    ApplyFont(pane_);

    u8 bytes[kOptionsRecordSize];
    StoreOptionsRecord(CurrentOptions, bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 12), 32), face);
    EXPECT_EQ(bytes[44], 0);
    for (std::size_t at = 45; at < kOptionsRecordSize; ++at)
        EXPECT_EQ(bytes[at], static_cast<u8>(0x80 + (at - 12))) << "byte " << at;
    EXPECT_EQ(CurrentOptions.pointSize, 11);
    EXPECT_EQ(CurrentOptions.styleFlags, 0);
}

TEST_F(ApplyFontTest, ThePaneGetsTheChosenFontWithItsFlagsAndTheOptionsRecordIt) {
    // Unlike Collect, this lists the fonts the layer really offers, so the case needs DejaVu Sans
    // Mono at 14 points among them.
    BuildFontList(top_);
    FontEntry* mono = nullptr;
    for (FontEntry* e = FontList; e; e = e->next)
        if (std::string(e->attributes.szFacename) == "DejaVu Sans Mono" && e->pointSize == 14) mono = e;
    ASSERT_NE(mono, nullptr);
    // The choice is made by hand here. ApplyFont takes the font from ChosenFont and the style from
    // the flags kept in that entry, so both have to be set before the call.
    ChosenFont = mono;
    mono->attributes.fsSelection = FATTR_SEL_BOLD;
    ApplyFont(pane_);
    const QFont font = PaneFont();
    EXPECT_EQ(font.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(font.pointSize(), 14);
    EXPECT_TRUE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_STREQ(CurrentOptions.faceName, "DejaVu Sans Mono");
    EXPECT_EQ(CurrentOptions.pointSize, 14);
    EXPECT_EQ(CurrentOptions.styleFlags, FATTR_SEL_BOLD);
}

TEST_F(ApplyFontTest, WithoutAChosenFontThePaneKeepsItsFontAndTheOptionsTheirs) {
    Collect({}, OptionsRecord{});
    const QFont before = PaneFont();
    // Five bytes: the four letters and the zero byte that ends them.
    std::memcpy(CurrentOptions.faceName, "Kept", 5);
    CurrentOptions.pointSize = 13;
    ApplyFont(pane_);
    EXPECT_EQ(PaneFont(), before);
    EXPECT_STREQ(CurrentOptions.faceName, "Kept");
    EXPECT_EQ(CurrentOptions.pointSize, 13);
}

TEST_F(ApplyFontTest, TheSavedFontIsChosenAgainAtStartUp) {
    // BuildFontList gets no record as an argument; it compares the fonts with CurrentOptions,
    // which therefore has to be filled before the call.
    CurrentOptions = Saved("DejaVu Sans Mono", 18, FATTR_SEL_ITALIC);
    BuildFontList(top_);
    ASSERT_NE(ChosenFont, nullptr);
    EXPECT_STREQ(ChosenFont->attributes.szFacename, "DejaVu Sans Mono");
    EXPECT_EQ(ChosenFont->pointSize, 18);
    ApplyFont(pane_);
    EXPECT_EQ(PaneFont().pointSize(), 18);
    EXPECT_TRUE(PaneFont().italic());
}

// ---- Zoom ----------------------------------------------------------------------------

TEST(NextFontSize, StepsThroughTheSizesOfTheSameFace) {
    // Listed head first, these are 5 (12 points), 4 (24), 3 (11, another face), 2 (12) and 1 (10).
    // Nothing is saved, so the smallest, number 1, is the chosen one the steps start from.
    Collect({Metrics("Mono", 100, 1), Metrics("Mono", 120, 2), Metrics("Other", 110, 3), Metrics("Mono", 240, 4),
             Metrics("Mono", 120, 5)},
            OptionsRecord{});
    FontEntry* ten = ChosenFont;
    ASSERT_NE(ten, nullptr);
    ASSERT_EQ(ten->attributes.lMatch, 1);
    FontEntry* twelve = NextFontSize(ten, 1);
    ASSERT_NE(twelve, nullptr);
    EXPECT_EQ(twelve->pointSize, 12) << "not the other face's 11";
    EXPECT_EQ(twelve->attributes.lMatch, 5) << "of two alike, the first in FontList";
    // The second 12-point entry is no step of its own: a step goes to a really larger size.
    EXPECT_EQ(NextFontSize(twelve, 1)->pointSize, 24);
    EXPECT_EQ(NextFontSize(NextFontSize(twelve, 1), 1), nullptr) << "the largest";
    EXPECT_EQ(NextFontSize(twelve, -1), ten);
    EXPECT_EQ(NextFontSize(ten, -1), nullptr) << "the smallest";
    EXPECT_EQ(NextFontSize(nullptr, 1), nullptr);
}

// Ctrl+plus and Ctrl+minus through the dialog's sizes, with the chosen
// font's italic and bold; Ctrl+0 back to the size chosen; the options keep
// the size shown, which Save Options stores.
TEST_F(ApplyFontTest, ZoomStepsThroughTheOfferedSizesAndComesBack) {
    CurrentOptions = Saved("DejaVu Sans Mono", 12, FATTR_SEL_BOLD);
    BuildFontList(top_);
    InitFontZoom();
    ASSERT_NE(ChosenFont, nullptr);
    FontEntry* chosen = ChosenFont;
    ApplyFont(pane_);
    ASSERT_EQ(PaneFont().pointSize(), 12);
    EXPECT_TRUE(ZoomFont(pane_, 1));
    EXPECT_EQ(PaneFont().pointSize(), 13);
    EXPECT_TRUE(PaneFont().bold()) << "the chosen font's flags";
    EXPECT_EQ(CurrentOptions.pointSize, 13);
    EXPECT_EQ(CurrentOptions.styleFlags, FATTR_SEL_BOLD);
    EXPECT_EQ(ChosenFont, chosen) << "the dialog's choice stays";
    // Up to the largest size offered, and no further.
    int steps = 0;
    while (ZoomFont(pane_, 1)) ++steps;
    EXPECT_EQ(PaneFont().pointSize(), 24);
    // The first step, to 13, was taken before the loop. The call that finds no larger size returns
    // false and is not counted.
    EXPECT_EQ(steps, 5);  // 14, 16, 18, 20, 24
    // The result tells whether there was a zoom to undo, so a second call in a row gives false.
    EXPECT_TRUE(ResetFontZoom(pane_));
    EXPECT_EQ(PaneFont().pointSize(), 12);
    EXPECT_EQ(CurrentOptions.pointSize, 12);
    EXPECT_FALSE(ResetFontZoom(pane_)) << "nothing to go back from";
    // Down to the smallest.
    while (ZoomFont(pane_, -1)) {
    }
    EXPECT_EQ(PaneFont().pointSize(), 10);
    // ShownFont follows the zoom while ChosenFont stays on the 12-point entry.
    EXPECT_EQ(ShownFont()->pointSize, 10);
    // A guide loaded meanwhile keeps the size shown.
    ApplyFont(pane_);
    EXPECT_EQ(PaneFont().pointSize(), 10);
    ForgetFontZoom();
    // With the zoom forgotten, the font shown is again the chosen one.
    EXPECT_EQ(ShownFont(), chosen);
}

}  // namespace
