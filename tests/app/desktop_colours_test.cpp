// The text pane's colours against the desktop's scheme: without colours of
// the user's, the pane takes the style's palette (light or dark) and follows
// it when the desktop switches; colours the user chose and saved stay.
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPlainTextEdit>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "options/options_profile.h"
#include "options/options_record.h"
#include "platform/core/layer.h"
#include "view/viewer_handles.h"

namespace {

struct SchemeCase {
    const char* label;
    bool saved;      // a profile with these colours is there before the start
    LONG foreground;
    LONG background;
    // What the pane shows on the dark scheme: the scheme's own colour where
    // the index is the system's, the colour itself otherwise.
    QRgb darkText;
    QRgb darkBase;
};

void PrintTo(const SchemeCase& c, std::ostream* os) { *os << c.label; }

const QColor kDarkBase(30, 32, 36), kDarkText(225, 225, 220);

QPalette DarkScheme() {
    QPalette dark = QApplication::palette();
    dark.setColor(QPalette::Base, kDarkBase);
    dark.setColor(QPalette::Text, kDarkText);
    dark.setColor(QPalette::Window, QColor(40, 42, 46));
    dark.setColor(QPalette::WindowText, kDarkText);
    return dark;
}

class DesktopSchemeTest : public AppFixture, public ::testing::WithParamInterface<SchemeCase> {
protected:
    QPlainTextEdit* Pane() const { return static_cast<QPlainTextEdit*>(pmlayer::Find(PaneWindow())->widget.data()); }
    // A pixel of the pane's empty space (below the entry's few lines) and
    // the colour its text is drawn in.
    QRgb ShownBase() const {
        const QImage shot = Pane()->viewport()->grab().toImage();
        return shot.pixel(shot.width() - 4, shot.height() - 4) | 0xFF000000u;
    }
    QRgb ShownText() const { return Pane()->palette().color(QPalette::Active, QPalette::Text).rgb(); }
};

TEST_P(DesktopSchemeTest, ThePaneTakesTheDesktopsSchemeUnlessColoursWereSaved) {
    const SchemeCase& c = GetParam();
    if (c.saved) {
        OptionsRecord record{};
        record.foreground = c.foreground;
        record.background = c.background;
        ASSERT_TRUE(SaveOptions(NULLHANDLE, record));
    }
    WriteGuide("sample.ng", MakeSampleGuide("Scheme guide").builder);
    Start({"sample.ng"});
    ASSERT_EQ(FrameTitle(), "Scheme guide");
    const QColor lightBase = QApplication::palette().color(QPalette::Active, QPalette::Base);
    const QColor lightText = QApplication::palette().color(QPalette::Active, QPalette::Text);
    EXPECT_EQ(ShownBase(), c.background == CLR_BACKGROUND ? lightBase.rgb() : c.darkBase) << "on the light scheme";
    EXPECT_EQ(ShownText(), c.foreground == CLR_NEUTRAL ? lightText.rgb() : c.darkText) << "on the light scheme";

    // The desktop turns dark while the viewer runs.
    QApplication::setPalette(DarkScheme());
    RunUntilIdle();
    EXPECT_EQ(ShownBase(), c.darkBase) << "on the dark scheme";
    EXPECT_EQ(ShownText(), c.darkText) << "on the dark scheme";

    // A guide opened then keeps to the same rule.
    PressKey(Qt::Key_Down);
    WinPostMsg(client_, WM_COMMAND, MPFROMSHORT(8001), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    RunUntilIdle();
    EXPECT_EQ(ShownBase(), c.darkBase) << "after a new entry";
}

INSTANTIATE_TEST_SUITE_P(
    Colours, DesktopSchemeTest,
    ::testing::Values(
        // Nothing saved: "Neutral" on "Background", the scheme's own.
        SchemeCase{"NothingSaved", false, kColourNeutral, kColourBackground, kDarkText.rgb(), kDarkBase.rgb()},
        SchemeCase{"SavedSystemColours", true, kColourNeutral, kColourBackground, kDarkText.rgb(), kDarkBase.rgb()},
        // Colours chosen win over any scheme.
        SchemeCase{"SavedYellowOnDarkBlue", true, 6, 9, qRgb(255, 255, 0), qRgb(0, 0, 128)},
        SchemeCase{"SavedTextOnTheSchemesBackground", true, 6, kColourBackground, qRgb(255, 255, 0),
                   kDarkBase.rgb()}),
    [](const ::testing::TestParamInfo<SchemeCase>& info) { return std::string(info.param.label); });

}  // namespace
