// Fonts of the display: which families and sizes are offered, their metrics,
// logical fonts, and a public font given to the text pane.
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <cstring>
#include <string>
#include <vector>

#include "layer_fixture.h"
#include "platform/services/font_catalog.h"

namespace {

// Checks the fonts and colours the platform layer offers by comparing its answers with what Qt
// itself reports. The fixture makes one top window and takes a presentation space on it, and the
// font queries go through that space. AllFonts fetches the whole public list, and most tests walk
// it, using a record's match number as the key that leads back to a catalog entry, a logical font
// or the font of a text pane. The remaining tests feed small tables to the family ordering and
// naming helpers, or set a pane's colours and read back its palette.
class FontServicesTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        top_ = MakeTopWindow(300, 200);
        hps_ = WinGetPS(top_);
        // A failed ASSERT in SetUp keeps the test body from running, so no test queries fonts
        // through a null handle.
        ASSERT_NE(hps_, NULLHANDLE);
    }
    void TearDown() override {
        // The space was taken on top_ after the base fixture was set up, so it is given back
        // before the base fixture is torn down.
        WinReleasePS(hps_);
        LayerTest::TearDown();
    }

    // Asks twice: a count of 0 fetches nothing and makes the return value the number of fonts
    // still left, which sizes the vector for the second call. That call must return 0, as nothing
    // is left over, and must report as many records as were asked for. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    std::vector<FONTMETRICS> AllFonts() {
        LONG none = 0;
        const LONG count = GpiQueryFonts(hps_, QF_PUBLIC, nullptr, &none, sizeof(FONTMETRICS), nullptr);
        EXPECT_GT(count, 0);
        // An error comes back as a negative count. Without the clamp to 0 it would turn into a
        // huge unsigned size.
        std::vector<FONTMETRICS> fonts(static_cast<std::size_t>(std::max<LONG>(count, 0)));
        LONG fetched = count;
        EXPECT_EQ(GpiQueryFonts(hps_, QF_PUBLIC, nullptr, &fetched, sizeof(FONTMETRICS), fonts.data()), 0);
        EXPECT_EQ(fetched, count);
        return fonts;
    }

    // The length is bounded by the array, so a name that fills szFacename without a closing zero
    // is not read past its end.
    static std::string Face(const FONTMETRICS& m) {
        return std::string(m.szFacename, strnlen(m.szFacename, sizeof m.szFacename));
    }

    HWND top_ = NULLHANDLE;
    HPS hps_ = NULLHANDLE;
};

TEST_F(FontServicesTest, DejaVuSansMonoComesAtEverySizeAndProportionalFamiliesNever) {
    const std::vector<FONTMETRICS> fonts = AllFonts();
    std::vector<SHORT> monoSizes;
    for (const FONTMETRICS& m : fonts) {
        EXPECT_TRUE(QFontDatabase::isFixedPitch(QString::fromLatin1(Face(m).c_str()))) << Face(m);
        EXPECT_NE(Face(m), "DejaVu Sans");
        EXPECT_NE(Face(m), "DejaVu Serif");
        // Masked before comparing, since fsType may carry other flags as well.
        EXPECT_EQ(m.fsType & FM_TYPE_FIXED, FM_TYPE_FIXED);
        EXPECT_EQ(m.usCodePage, 437);
        if (Face(m) == "DejaVu Sans Mono") monoSizes.push_back(m.sNominalPointSize);
    }
    // Sizes are in tenths of a point, so 100 is 10 points and 240 is 24. The vectors are compared
    // in order, so the list must also give the sizes ascending and without repeats.
    EXPECT_EQ(monoSizes, (std::vector<SHORT>{100, 110, 120, 130, 140, 160, 180, 200, 240}));
}

TEST_F(FontServicesTest, EachFontIsOfTheDisplaysResolutionWithAMatchNumberOfItsOwn) {
    LONG caps[2] = {0, 0};
    // Asks for two consecutive capabilities from the horizontal font resolution on, so caps[1]
    // receives the vertical one.
    ASSERT_TRUE(DevQueryCaps(GpiQueryDevice(hps_), CAPS_HORIZONTAL_FONT_RES, 2, caps));
    EXPECT_GT(caps[0], 0);
    EXPECT_GT(caps[1], 0);
    std::vector<LONG> matches;
    LONG previousHeight = 0;
    std::string previousFace;
    for (const FONTMETRICS& m : AllFonts()) {
        EXPECT_EQ(m.sXDeviceRes, caps[0]);
        EXPECT_EQ(m.sYDeviceRes, caps[1]);
        // Compared with every number seen so far, so a repeat is caught even when the two fonts
        // are far apart in the list.
        for (LONG seen : matches) EXPECT_NE(seen, m.lMatch);
        matches.push_back(m.lMatch);
        EXPECT_GT(m.lAveCharWidth, 0);
        // Within a family the cells grow with the size.
        if (Face(m) == previousFace) {
            // Equal heights pass, because neighbouring sizes can round to the same number of
            // pixels. The first font of a family is not compared, as previousHeight then belongs
            // to another face.
            EXPECT_GE(m.lMaxBaselineExt, previousHeight) << Face(m);
        }
        previousFace = Face(m);
        previousHeight = m.lMaxBaselineExt;
    }
}

// The catalog measures its fonts without making a Qt font of each size:
// what it tells must be what Qt's own metrics say of the font it gives.
TEST_F(FontServicesTest, EveryFontsMetricsAreThoseOfTheQtFontItStandsFor) {
    const std::vector<FONTMETRICS> fonts = AllFonts();
    ASSERT_FALSE(fonts.empty());
    for (const FONTMETRICS& m : fonts) {
        const pmlayer::CatalogFont* font = pmlayer::CatalogFontByMatch(m.lMatch);
        ASSERT_NE(font, nullptr);
        const QFontMetrics fm(pmlayer::CatalogQFont(*font));
        // Labels a failure with face and size: "DejaVu Sans Mono 120" is the 12 point font.
        const std::string name = Face(m) + " " + std::to_string(m.sNominalPointSize);
        EXPECT_EQ(m.lMaxAscender, fm.ascent()) << name;
        EXPECT_EQ(m.lMaxDescender, fm.descent()) << name;
        EXPECT_EQ(m.lMaxBaselineExt, fm.height()) << name;
        EXPECT_EQ(m.lAveCharWidth, fm.averageCharWidth()) << name;
        EXPECT_EQ(m.lMaxCharInc, fm.maxWidth()) << name;
    }
}

TEST_F(FontServicesTest, TheSystemsFixedFamilyComesFirst) {
    // QFontInfo gives the family Qt really resolved the font to, where the requested name may only
    // be an alias.
    const QString system = QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family();
    const std::vector<FONTMETRICS> fonts = AllFonts();
    ASSERT_FALSE(fonts.empty());
    // The system's family can lead the list only if it qualifies for it; on a system where it does
    // not, only the table below is checked.
    if (pmlayer::HasBoxDrawing(system) && QFontDatabase::isFixedPitch(system)) {
        EXPECT_EQ(QString::fromLatin1(Face(fonts.front()).c_str()), system);
    }

    struct Case {
        QStringList qualifying;
        QString system;
        QStringList expected;
    };
    const Case cases[] = {
        {{"A Mono", "B Mono", "C Mono"}, "C Mono", {"C Mono", "A Mono", "B Mono"}},
        {{"A Mono", "B Mono"}, "A Mono", {"A Mono", "B Mono"}},
        {{"A Mono", "B Mono"}, "Not offered", {"A Mono", "B Mono"}},
        {{}, "A Mono", {}},
    };
    // The system's family moves to the front and the others keep their order: A, B, C with C as
    // the system's gives C, A, B. A system family that is not among the qualifying ones is not
    // added.
    for (const Case& c : cases)
        EXPECT_EQ(pmlayer::OrderFamilies(c.qualifying, c.system), c.expected) << c.system.toStdString();
}

// Qt names a family that two foundries make once for each, with the
// foundry ("Nimbus Mono PS [UKWN]"): the list offers it once, by its name.
TEST_F(FontServicesTest, AFamilyOfTwoFoundriesIsOfferedOnceWithoutTheirTags) {
    const struct {
        QStringList families;
        QStringList kept;
    } kCases[] = {
        {{"Nimbus Mono PS [UKWN]", "Nimbus Mono PS [urw]", "DejaVu Sans Mono"},
         {"Nimbus Mono PS [UKWN]", "DejaVu Sans Mono"}},
        {{"A Mono", "A Mono [x]", "B Mono [x]"}, {"A Mono", "B Mono [x]"}},
        {{"A Mono [x]", "A Mono [y]", "A Mono"}, {"A Mono [x]"}},
        {{"Mono [Bold]x", "Mono"}, {"Mono [Bold]x", "Mono"}},  // no foundry: it does not end the name
        {{}, {}},
    };
    // The first spelling of a name wins and keeps its tag: of "A Mono [x]", "A Mono [y]" and "A
    // Mono" only "A Mono [x]" stays. Taking the tag off is the separate step of WithoutFoundry.
    for (const auto& c : kCases) EXPECT_EQ(pmlayer::OneFamilyOfEachName(c.families), c.kept);
    EXPECT_EQ(pmlayer::WithoutFoundry(QStringLiteral("Nimbus Mono PS [urw]")), QStringLiteral("Nimbus Mono PS"));
    // A name that is nothing but a bracketed part is left alone, as cutting it would leave an
    // empty name.
    EXPECT_EQ(pmlayer::WithoutFoundry(QStringLiteral("[urw]")), QStringLiteral("[urw]"));
    // What the fonts dialog lists: no face twice, none with a foundry.
    std::vector<std::string> faces;
    for (const FONTMETRICS& m : AllFonts()) {
        EXPECT_EQ(Face(m).find('['), std::string::npos) << Face(m);
        // A face appears once for each of its sizes, so one size is picked out; a face found twice
        // at 10 points is a real duplicate.
        if (m.sNominalPointSize == 100) faces.push_back(Face(m));
    }
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (std::size_t j = i + 1; j < faces.size(); ++j) EXPECT_NE(faces[i], faces[j]);
}

TEST_F(FontServicesTest, FontsAreFetchedInPartsAndByFaceName) {
    const std::vector<FONTMETRICS> all = AllFonts();
    // Guards the reads of all[1] and the subtraction below. DejaVu Sans Mono alone accounts for
    // nine entries, one for each size.
    ASSERT_GE(all.size(), 9u);
    FONTMETRICS two[2] = {};
    LONG wanted = 2;
    // The return value counts the fonts that did not fit, so a list of 20 with room for 2 gives
    // 18, while the count passed in comes back as the number fetched.
    EXPECT_EQ(GpiQueryFonts(hps_, QF_PUBLIC, nullptr, &wanted, sizeof(FONTMETRICS), two),
              static_cast<LONG>(all.size()) - 2);
    EXPECT_EQ(wanted, 2);
    EXPECT_EQ(two[1].lMatch, all[1].lMatch);

    LONG none = 0;
    EXPECT_EQ(GpiQueryFonts(hps_, QF_PUBLIC, "DejaVu Sans Mono", &none, sizeof(FONTMETRICS), nullptr), 9);
    EXPECT_EQ(GpiQueryFonts(hps_, QF_PUBLIC, "No Such Face", &none, sizeof(FONTMETRICS), nullptr), 0);
    EXPECT_EQ(GpiQueryFonts(hps_, QF_PRIVATE, nullptr, &none, sizeof(FONTMETRICS), nullptr), 0);

    // A shorter record size gets that much of each record, nothing more.
    unsigned char shortRecords[2 * 32 + 1];
    // The pattern makes stray writes visible: two records of 32 bytes fill bytes 0 to 63, and byte
    // 64 must still hold 0xAB afterwards.
    std::memset(shortRecords, 0xAB, sizeof shortRecords);
    wanted = 2;
    GpiQueryFonts(hps_, QF_PUBLIC, nullptr, &wanted, 32, reinterpret_cast<FONTMETRICS*>(shortRecords));
    // The second record has to start at byte 32, so the record size passed in is also the stride
    // between records.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shortRecords + 32)), Face(all[1]));
    EXPECT_EQ(shortRecords[64], 0xAB);
    // A bad handle gives an error value, distinct from the 0 that means no font matches or none is
    // left.
    EXPECT_EQ(GpiQueryFonts(NULLHANDLE, QF_PUBLIC, nullptr, &none, sizeof(FONTMETRICS), nullptr), GPI_ALTERROR);
}

TEST_F(FontServicesTest, LogicalFontsBelongToTheirPresentationSpace) {
    const FONTMETRICS m = AllFonts().front();
    FATTRS fa{};
    fa.usRecordLength = sizeof fa;
    fa.lMatch = m.lMatch;
    std::memcpy(fa.szFacename, m.szFacename, sizeof fa.szFacename);
    // Code page 850 is refused; 437 is the one the fonts in the list report.
    EXPECT_EQ(GpiSetCp(hps_, 850), FALSE);
    EXPECT_TRUE(GpiSetCp(hps_, 437));
    EXPECT_EQ(GpiQueryCp(hps_), 437);
    EXPECT_EQ(GpiSetCharSet(hps_, 1), FALSE) << "no such logical font yet";
    EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, 1, &fa), FONT_MATCH);
    EXPECT_TRUE(GpiSetCharSet(hps_, 1));
    EXPECT_EQ(GpiQueryCharSet(hps_), 1);
    // Without a match number the call still succeeds but answers FONT_DEFAULT, even though the
    // face name is filled in.
    fa.lMatch = 0;
    EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, 2, &fa), FONT_DEFAULT);
    // The ids 0 and 255 are refused, while 1 and 2 were accepted above.
    EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, 0, &fa), GPI_ERROR);
    EXPECT_EQ(GpiCreateLogFont(hps_, nullptr, 255, &fa), GPI_ERROR);

    // A fresh space starts without them.
    const HPS other = WinGetPS(top_);
    EXPECT_EQ(GpiQueryCharSet(other), LCID_DEFAULT);
    EXPECT_EQ(GpiSetCharSet(other, 1), FALSE);
    WinReleasePS(other);
    EXPECT_EQ(GpiCreateLogFont(other, nullptr, 1, &fa), GPI_ERROR) << "released";
}

TEST_F(FontServicesTest, ThePaneGetsExactlyThePublicFontItIsGiven) {
    const HWND pane = WinCreateWindow(top_, WC_MLE, nullptr, WS_VISIBLE | MLS_READONLY, 0, 0, 300, 200,
                                      top_, HWND_TOP, 4001, nullptr, nullptr);
    // The cast is unchecked: it relies on the layer building a WC_MLE window from a
    // QPlainTextEdit.
    auto* edit = static_cast<QPlainTextEdit*>(WidgetOf(pane));
    for (const FONTMETRICS& m : AllFonts()) {
        if (Face(m) != "DejaVu Sans Mono") continue;
        FATTRS fa{};
        fa.usRecordLength = sizeof fa;
        fa.lMatch = m.lMatch;
        std::memcpy(fa.szFacename, m.szFacename, sizeof fa.szFacename);
        fa.lMaxBaselineExt = m.lMaxBaselineExt;
        // Only the 12 point font is asked for in bold. The sizes come ascending, so the 13 point
        // font that follows also shows that bold is switched off again.
        fa.fsSelection = m.sNominalPointSize == 120 ? FATTR_SEL_BOLD : 0;
        ASSERT_TRUE(WinSendMsg(pane, MLM_SETFONT, MPFROMP(&fa), 0));
        EXPECT_EQ(edit->font().family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_DOUBLE_EQ(edit->font().pointSizeF(), m.sNominalPointSize / 10.0);
        EXPECT_EQ(edit->font().bold(), m.sNominalPointSize == 120);

        // Starts zeroed, so the values compared below can only have come from the pane.
        FATTRS back{};
        back.usRecordLength = sizeof back;
        ASSERT_TRUE(WinSendMsg(pane, MLM_QUERYFONT, MPFROMP(&back), 0));
        EXPECT_EQ(back.lMatch, m.lMatch);
        EXPECT_EQ(back.lMaxBaselineExt, m.lMaxBaselineExt);
        EXPECT_STREQ(back.szFacename, "DejaVu Sans Mono");
    }
    // The pane's own font, asked for and given back, stays as it was.
    edit->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 9));
    FATTRS own{};
    own.usRecordLength = sizeof own;
    WinSendMsg(pane, MLM_QUERYFONT, MPFROMP(&own), 0);
    EXPECT_EQ(own.lMatch, 0) << "9 points is no public font";
    // The record has no match number to go by, yet setting it must not move the pane to one of the
    // public sizes, the smallest of which is 10 points.
    WinSendMsg(pane, MLM_SETFONT, MPFROMP(&own), 0);
    EXPECT_EQ(edit->font().pointSize(), 9);
}

TEST_F(FontServicesTest, BackgroundAndNeutralAreTheSystemsWindowColours) {
    const HWND pane = WinCreateWindow(top_, WC_MLE, nullptr, WS_VISIBLE, 0, 0, 300, 200, top_, HWND_TOP,
                                      4001, nullptr, nullptr);
    auto* edit = static_cast<QPlainTextEdit*>(WidgetOf(pane));
    // Read from the running application rather than written as constants, so the expectations hold
    // under a light or a dark theme.
    const QPalette system = QGuiApplication::palette();
    struct Case {
        LONG index;
        QColor colour;
    };
    const Case cases[] = {
        {CLR_WHITE, QColor(255, 255, 255)},   {CLR_BLACK, QColor(0, 0, 0)},
        {CLR_BACKGROUND, system.color(QPalette::Base)}, {CLR_BLUE, QColor(0, 0, 255)},
        {CLR_RED, QColor(255, 0, 0)},         {CLR_PINK, QColor(255, 0, 255)},
        {CLR_GREEN, QColor(0, 255, 0)},       {CLR_CYAN, QColor(0, 255, 255)},
        {CLR_YELLOW, QColor(255, 255, 0)},    {CLR_NEUTRAL, system.color(QPalette::Text)},
        {CLR_DARKGRAY, QColor(128, 128, 128)}, {CLR_DARKBLUE, QColor(0, 0, 128)},
        {CLR_DARKRED, QColor(128, 0, 0)},     {CLR_DARKPINK, QColor(128, 0, 128)},
        {CLR_DARKGREEN, QColor(0, 128, 0)},   {CLR_DARKCYAN, QColor(0, 128, 128)},
        {CLR_BROWN, QColor(128, 128, 0)},     {CLR_PALEGRAY, QColor(204, 204, 204)},
    };
    // The same index is set as text and as background colour, which must land in the palette's
    // Text and Base roles. The pane is reused, so each row replaces the colours of the one before.
    for (const Case& c : cases) {
        WinSendMsg(pane, MLM_SETTEXTCOLOR, MPFROMLONG(c.index), 0);
        WinSendMsg(pane, MLM_SETBACKCOLOR, MPFROMLONG(c.index), 0);
        EXPECT_EQ(edit->palette().color(QPalette::Text), c.colour) << c.index;
        EXPECT_EQ(edit->palette().color(QPalette::Base), c.colour) << c.index;
    }
    // If the two system colours were equal, the rows for CLR_BACKGROUND and CLR_NEUTRAL would pass
    // even with the two mixed up.
    EXPECT_NE(system.color(QPalette::Base), system.color(QPalette::Text));
}

}  // namespace
