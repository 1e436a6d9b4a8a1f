// What a reader sees of the line, block and shade characters of code page
// 437 in the text pane, read from the pane's pixels (QWidget::grab of its
// viewport) at every size the font dialog offers. The binary runs once per
// device pixel ratio (see CMakeLists.txt); TOMELENS_TEST_DPR says which, and
// the tests check that the platform took it.
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "layer_fixture.h"
#include "runtime/code_page.h"

namespace {

// The figures, in code page 437: a table of single lines with tees and a
// cross (columns 0-6, lines 1-5), a bar of 15 x 4 full blocks (columns
// 9-23, lines 1-4), a column of double verticals over six lines (column 26,
// lines 1-6) and a shade row, light, medium, dark (columns 29-37, line 1).
// Line 0 is text, and holds the cursor.
const char* const kFigures[] = {
    "Cells and text",
    "\xDA\xC4\xC4\xC2\xC4\xC4\xBF  \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB  \xBA  "
    "\xB0\xB0\xB0\xB1\xB1\xB1\xB2\xB2\xB2",
    "\xB3  \xB3  \xB3  \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB  \xBA",
    "\xC3\xC4\xC4\xC5\xC4\xC4\xB4  \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB  \xBA",
    "\xB3  \xB3  \xB3  \xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB  \xBA",
    "\xC0\xC4\xC4\xC1\xC4\xC4\xD9                   \xBA",
    "                          \xBA",
};
constexpr int kTableLeft = 0, kTableRight = 6, kTableTop = 1, kTableBottom = 5;
constexpr int kBarLeft = 9, kBarRight = 23, kBarTop = 1, kBarBottom = 4;
constexpr int kDoubleColumn = 26, kDoubleTop = 1, kDoubleBottom = 6;
constexpr int kShadeLeft = 29, kShadeLine = 1;

double ExpectedDpr() {
    const QByteArray value = qgetenv("TOMELENS_TEST_DPR");
    return value.isEmpty() ? 1.0 : value.toDouble();
}

class PaneCellsTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        top_ = MakeTopWindow(900, 420);
        mle_ = WinCreateWindow(top_, WC_MLE, nullptr,
                               WS_VISIBLE | MLS_READONLY | MLS_HSCROLL | MLS_VSCROLL | MLS_BORDER, 0, 0, 900,
                               420, top_, HWND_TOP, 4001, nullptr, nullptr);
        ASSERT_NE(mle_, NULLHANDLE);
        WinSendMsg(mle_, MLM_SETTEXTCOLOR, MPFROMLONG(CLR_YELLOW), 0);
        WinSendMsg(mle_, MLM_SETBACKCOLOR, MPFROMLONG(CLR_DARKBLUE), 0);
    }

    QPlainTextEdit* Edit() { return static_cast<QPlainTextEdit*>(WidgetOf(mle_)); }

    // Gives the pane the public font of that size, as the font dialog does.
    void SetFontSize(int points) {
        const HPS hps = WinGetPS(top_);
        LONG count = 0;
        count = GpiQueryFonts(hps, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), nullptr);
        std::vector<FONTMETRICS> fonts(static_cast<std::size_t>(std::max<LONG>(count, 0)));
        GpiQueryFonts(hps, QF_PUBLIC, nullptr, &count, sizeof(FONTMETRICS), fonts.data());
        WinReleasePS(hps);
        for (const FONTMETRICS& m : fonts) {
            if (std::strcmp(m.szFacename, "DejaVu Sans Mono") != 0 || m.sNominalPointSize != points * 10) continue;
            FATTRS fa{};
            fa.usRecordLength = sizeof fa;
            fa.lMatch = m.lMatch;
            std::memcpy(fa.szFacename, m.szFacename, sizeof fa.szFacename);
            fa.lMaxBaselineExt = m.lMaxBaselineExt;
            ASSERT_TRUE(WinSendMsg(mle_, MLM_SETFONT, MPFROMP(&fa), 0));
            return;
        }
        FAIL() << "no DejaVu Sans Mono of " << points << " points";
    }

    void Show(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        ImportIntoPane(mle_, buffer_, text);
        Pump();
    }
    void ShowFigures() { Show(std::vector<std::string>(std::begin(kFigures), std::end(kFigures))); }

    void Grab() {
        Pump();
        dpr_ = Edit()->viewport()->devicePixelRatioF();
        image_ = Edit()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        text_ = Edit()->palette().color(QPalette::Text).rgb();
        back_ = Edit()->palette().color(QPalette::Base).rgb();
    }

    // A place in the figures; they start at line `first_` of the pane.
    LONG Position(int line, int column) {
        return LONGFROMMR(WinSendMsg(mle_, MLM_CHARFROMLINE, MPFROMLONG(first_ + line), 0)) + column;
    }

    // Where the caret stands before character `column` of `line`, in the
    // viewport's logical pixels: the centre of the rectangle the pane gives
    // for a cursor there.
    QPoint CaretAt(int line, int column) {
        QTextCursor c(Edit()->document());
        c.setPosition(Position(line, column));
        const QRect r = Edit()->cursorRect(c);
        return QPoint(r.center().x(), r.top());
    }

    // The cell of a character, in device pixels of the grab.
    QRect Cell(int line, int column) {
        const QPoint from = CaretAt(line, column);
        const QPoint to = CaretAt(line, column + 1);
        QTextCursor c(Edit()->document());
        c.setPosition(Position(line, column));
        const int height = Edit()->cursorRect(c).height();
        auto device = [this](double v) { return static_cast<int>(std::lround(v * dpr_)); };
        return QRect(QPoint(device(from.x()), device(from.y())),
                     QPoint(device(to.x()) - 1, device(from.y() + height) - 1));
    }
    QRect Cells(int line, int column, int lastLine, int lastColumn) {
        return Cell(line, column).united(Cell(lastLine, lastColumn));
    }

    QRgb At(int x, int y) const { return image_.pixel(x, y); }
    bool IsText(int x, int y) const { return At(x, y) == text_; }

    // The pixel columns of `span` (a cell) that are text from row `y0` to
    // row `y1`, both included.
    std::set<int> UnbrokenColumns(const QRect& span, int y0, int y1) const {
        std::set<int> out;
        for (int x = span.left(); x <= span.right(); ++x) {
            bool whole = true;
            for (int y = y0; y <= y1 && whole; ++y) whole = IsText(x, y);
            if (whole) out.insert(x);
        }
        return out;
    }
    std::set<int> UnbrokenRows(const QRect& span, int x0, int x1) const {
        std::set<int> out;
        for (int y = span.top(); y <= span.bottom(); ++y) {
            bool whole = true;
            for (int x = x0; x <= x1 && whole; ++x) whole = IsText(x, y);
            if (whole) out.insert(y);
        }
        return out;
    }
    // Pixels of `r` that are neither colour.
    int StrayPixels(const QRect& r, QRgb a, QRgb b) const {
        int stray = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (At(x, y) != a && At(x, y) != b) ++stray;
        return stray;
    }
    int PixelsOf(const QRect& r, QRgb colour) const {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) n += At(x, y) == colour;
        return n;
    }

    HWND top_ = NULLHANDLE;
    HWND mle_ = NULLHANDLE;
    std::vector<char> buffer_;
    QImage image_;
    double dpr_ = 1;
    QRgb text_ = 0, back_ = 0;
    int first_ = 0;

    void ExpectFiguresIntact();
};

// The figures as a reader must see them, in the last grab.
void PaneCellsTest::ExpectFiguresIntact() {
    // The vertical lines of the table: unbroken from the top corner's centre
    // to the bottom corner's, at the same pixels as the plain vertical line
    // of the rows between (one centre for │, ├, ┼, ┤ and the corners).
    const int topCentre = Cell(kTableTop, 0).center().y();
    const int bottomCentre = Cell(kTableBottom, 0).center().y();
    for (int column : {kTableLeft, 3, kTableRight}) {
        const std::set<int> unbroken = UnbrokenColumns(Cell(kTableTop, column), topCentre, bottomCentre);
        EXPECT_FALSE(unbroken.empty()) << "vertical line in column " << column << " is broken";
        for (int line : {2, 4}) {
            const QRect plain = Cell(line, column);
            std::set<int> stroke;
            for (int x = plain.left(); x <= plain.right(); ++x)
                if (IsText(x, plain.center().y())) stroke.insert(x);
            EXPECT_EQ(stroke, unbroken) << "line " << line << ", column " << column;
        }
    }
    // The horizontal lines: top edge, middle and bottom edge, each from the
    // left corner's centre to the right corner's, at the pixels of ─.
    const int leftCentre = Cell(kTableTop, kTableLeft).center().x();
    const int rightCentre = Cell(kTableTop, kTableRight).center().x();
    for (int line : {kTableTop, 3, kTableBottom}) {
        const std::set<int> unbroken = UnbrokenRows(Cell(line, kTableLeft), leftCentre, rightCentre);
        EXPECT_FALSE(unbroken.empty()) << "horizontal line on line " << line << " is broken";
        const QRect plain = Cell(line, 1);
        std::set<int> stroke;
        for (int y = plain.top(); y <= plain.bottom(); ++y)
            if (IsText(plain.center().x(), y)) stroke.insert(y);
        EXPECT_EQ(stroke, unbroken) << "line " << line;
    }

    // The bar: every pixel of its 15 x 4 cells is the text colour.
    const QRect bar = Cells(kBarTop, kBarLeft, kBarBottom, kBarRight);
    EXPECT_EQ(PixelsOf(bar, text_), bar.width() * bar.height()) << "seams in the bar of blocks";

    // The double verticals: two strokes with background between them on
    // every pixel row, and both strokes unbroken over the six lines.
    const QRect column = Cells(kDoubleTop, kDoubleColumn, kDoubleBottom, kDoubleColumn);
    int rowsWithTwoStrokes = 0;
    for (int y = column.top(); y <= column.bottom(); ++y) {
        int runs = 0;
        bool inStroke = false;
        for (int x = column.left(); x <= column.right(); ++x) {
            if (IsText(x, y) && !inStroke) ++runs;
            inStroke = IsText(x, y);
        }
        rowsWithTwoStrokes += runs == 2;
    }
    EXPECT_EQ(rowsWithTwoStrokes, column.height());
    EXPECT_EQ(UnbrokenColumns(column, column.top(), column.bottom()).size() % 2, 0u);
    EXPECT_GE(UnbrokenColumns(column, column.top(), column.bottom()).size(), 2u);

    // The shades: an even dither, so every 2 x 2 square inside a shade
    // holds one, two or three pixels of the text colour.
    for (int quarters = 1; quarters <= 3; ++quarters) {
        const int first = kShadeLeft + 3 * (quarters - 1);
        const QRect shade = Cells(kShadeLine, first, kShadeLine, first + 2);
        int uneven = 0;
        for (int y = shade.top(); y < shade.bottom(); ++y)
            for (int x = shade.left(); x < shade.right(); ++x)
                uneven += PixelsOf(QRect(x, y, 2, 2), text_) != quarters;
        EXPECT_EQ(uneven, 0) << quarters << " quarters";
    }

    // Nothing in the figures is neither colour: no anti-aliased glyph of the
    // font, inside a cell or spilled from a neighbour.
    for (const QRect& figure :
         {Cells(kTableTop, kTableLeft, kTableBottom, kTableRight), bar, column,
          Cells(kShadeLine, kShadeLeft, kShadeLine, kShadeLeft + 8)})
        EXPECT_EQ(StrayPixels(figure, text_, back_), 0)
            << "in the figure at " << figure.x() << "," << figure.y() << " " << figure.width() << "x"
            << figure.height();
    // The text line above them is still drawn by the font.
    EXPECT_GT(StrayPixels(Cells(0, 0, 0, 4), text_, back_), 0) << "letters are anti-aliased as before";
}

class PaneCellsAtSize : public PaneCellsTest, public ::testing::WithParamInterface<int> {};

TEST_P(PaneCellsAtSize, FiguresJoinAreSolidAndUseOnlyTheTwoColours) {
    SetFontSize(GetParam());
    ShowFigures();
    Grab();
    ASSERT_DOUBLE_EQ(dpr_, ExpectedDpr()) << "the platform did not take the device pixel ratio";
    ASSERT_FALSE(image_.isNull());
    ASSERT_NE(text_, back_);

    ExpectFiguresIntact();
}

TEST_P(PaneCellsAtSize, CellsAreWholePixelsAndTextKeepsItsFont) {
    SetFontSize(GetParam());
    ShowFigures();
    const QFont chosen = Edit()->font();
    EXPECT_EQ(chosen.family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_DOUBLE_EQ(chosen.pointSizeF(), GetParam());
    const QFont shown = Edit()->document()->defaultFont();
    EXPECT_EQ(shown.family(), chosen.family());
    EXPECT_DOUBLE_EQ(shown.pointSizeF(), chosen.pointSizeF());
    EXPECT_LE(std::abs(shown.letterSpacing()), 0.5) << "letters keep their spacing within half a pixel";
    const QFontMetricsF metrics(shown);
    for (const QString& s : {QStringLiteral("M"), QStringLiteral("\u2500"), QStringLiteral("i")}) {
        const qreal advance = metrics.horizontalAdvance(s);
        EXPECT_DOUBLE_EQ(advance, std::round(advance)) << s.toStdString();
    }
    // Every cell of a line is as wide as the next, text and figures alike.
    const int advance = CaretAt(kTableTop, 1).x() - CaretAt(kTableTop, 0).x();
    EXPECT_GT(advance, 0);
    for (int line : {0, 1, 2})
        for (int column = 0; column < 13; ++column)
            EXPECT_EQ(CaretAt(line, column + 1).x() - CaretAt(line, column).x(), advance)
                << "line " << line << ", column " << column;
}

INSTANTIATE_TEST_SUITE_P(OfferedSizes, PaneCellsAtSize, ::testing::Values(10, 11, 12, 13, 14, 16, 18, 20, 24),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "pt";
                         });

// The same figures in a guide of code page 866 (which has all of 437's
// line characters) and of 850 (which keeps the single and double lines, the
// blocks and the shades, and has letters where 437 has the lines that mix
// them): the pane in the guide's code page draws them as cells all the same,
// and the bytes that are letters in 850 as the font's letters.
struct CodePageSize {
    int codePage;
    int points;
};

void PrintTo(const CodePageSize& c, std::ostream* os) { *os << c.codePage << " at " << c.points << " points"; }

class PaneCellsInCodePage : public PaneCellsTest, public ::testing::WithParamInterface<CodePageSize> {};

TEST_P(PaneCellsInCodePage, FiguresJoinAreSolidAndUseOnlyTheTwoColours) {
    const CodePage& page = *FindCodePage(GetParam().codePage);
    ASSERT_TRUE(WinSetWindowCp(mle_, page.number));
    // The figures as characters, then as the bytes of that code page.
    std::vector<std::string> lines;
    for (const char* figure : kFigures) {
        const std::string utf8 = CodePageToUtf8(Cp437(), figure);
        std::string bytes;
        char32_t lacking = 0;
        ASSERT_TRUE(Utf8ToCodePageExactly(page, utf8, &bytes, &lacking)) << "U+" << std::hex << static_cast<int>(lacking);
        lines.push_back(bytes);
    }
    // ╡ ╢ ╖ in 437 and 866, Á Â À in 850; then α in 437, р in 866, Ó in 850.
    const int mixedLine = static_cast<int>(lines.size());
    lines.push_back("\xB5\xB6\xB7 \xE0");
    SetFontSize(GetParam().points);
    Show(lines);
    ASSERT_EQ(Edit()->document()->findBlockByNumber(1).text().toStdString(), CodePageToUtf8(Cp437(), kFigures[1]));
    const bool letters = page.number == 850;
    EXPECT_EQ(Edit()->document()->findBlockByNumber(mixedLine).text().toStdString(),
              letters ? "\u00C1\u00C2\u00C0 \u00D3" : "\u2561\u2562\u2556 \u0440");
    Grab();
    ASSERT_DOUBLE_EQ(dpr_, ExpectedDpr());
    ExpectFiguresIntact();
    const int strays = StrayPixels(Cells(mixedLine, 0, mixedLine, 2), text_, back_);
    if (letters)
        EXPECT_GT(strays, 0) << "letters are the font's, anti-aliased";
    else
        EXPECT_EQ(strays, 0) << "lines are cells";
}

INSTANTIATE_TEST_SUITE_P(Guides, PaneCellsInCodePage,
                         ::testing::Values(CodePageSize{866, 10}, CodePageSize{866, 13}, CodePageSize{866, 24},
                                           CodePageSize{850, 10}, CodePageSize{850, 13}, CodePageSize{850, 24}),
                         [](const ::testing::TestParamInfo<CodePageSize>& info) {
                             return "CodePage" + std::to_string(info.param.codePage) + "At" +
                                    std::to_string(info.param.points) + "pt";
                         });

TEST_F(PaneCellsTest, StrokesGrowWithTheFont) {
    auto strokeAt = [this](int points) {
        SetFontSize(points);
        Show({"", "\xB3"});
        Grab();
        const QRect cell = Cell(1, 0);
        int width = 0;
        for (int x = cell.left(); x <= cell.right(); ++x) width += IsText(x, cell.center().y());
        return width;
    };
    const int small = strokeAt(10), large = strokeAt(24);
    EXPECT_GE(small, 1);
    if (ExpectedDpr() == 1.0) {
        EXPECT_EQ(small, 1);
    }
    EXPECT_GT(large, small);
    EXPECT_LE(large, 3 * small + 2) << "still a line, not a bar";
}

// Scrolled sideways by a few pixels and down by lines, the cells still
// line up with each other.
TEST_F(PaneCellsTest, ScrolledFiguresStillJoin) {
    SetFontSize(13);
    std::vector<std::string> lines(5, "above");
    lines.insert(lines.end(), std::begin(kFigures), std::end(kFigures));
    lines.insert(lines.end(), 40, std::string(150, 'x'));
    Show(lines);
    first_ = 5;
    const QPoint before = CaretAt(0, 0);
    Edit()->verticalScrollBar()->setValue(3);
    Edit()->horizontalScrollBar()->setValue(3);
    Grab();
    ASSERT_EQ(CaretAt(0, 0).x(), before.x() - 3) << "the pane did not scroll sideways";
    ASSERT_LT(CaretAt(0, 0).y(), before.y()) << "nor down";
    ExpectFiguresIntact();
}

// Whichever way text comes into the pane or leaves it, exactly the lines
// that hold cell characters are marked to have them drawn as cells (their
// layouts carry the formats that hide the font's glyphs), also when a
// change only splits or joins a line, or leaves cells outside itself.
TEST_F(PaneCellsTest, EveryChangeMarksExactlyTheLinesWithCells) {
    auto send = [this](ULONG msg, LONG mp1, LONG mp2) {
        return LONGFROMMR(WinSendMsg(mle_, msg, MPFROMLONG(mp1), MPFROMLONG(mp2)));
    };
    auto lineStart = [&](LONG line) { return send(MLM_CHARFROMLINE, line, 0); };
    auto insertAt = [&](LONG at, const char* text) {
        send(MLM_SETSEL, at, at);
        WinSendMsg(mle_, MLM_INSERT, MPFROMP(text), 0);
    };
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}},
        {"a line with cells imported between two", [&] { ImportIntoPane(mle_, buffer_, "x\xC4\xC5\n", lineStart(1)); }},
        {"cells typed into a plain line", [&] { insertAt(lineStart(0) + 1, "\xB3"); }},
        {"the cells of a line deleted", [&] { send(MLM_DELETE, lineStart(1), 3); }},
        {"a line with cells at its end split before them", [&] { insertAt(lineStart(2) + 2, "\n"); }},
        {"a line with cells split after them", [&] { insertAt(lineStart(2) + 4, "\n"); }},
        {"a plain line joined to one with cells", [&] { send(MLM_DELETE, lineStart(1) - 1, 1); }},
        {"the whole text deleted", [&] { send(MLM_DELETE, 0, send(MLM_QUERYTEXTLENGTH, 0, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        send(MLM_DELETE, 0, send(MLM_QUERYTEXTLENGTH, 0, 0));
        Show({"plain", "\xC4\xC4\xC4 text", "ab\xDA\xBF", "end"});
        c.change();
        for (QTextBlock b = Edit()->document()->begin(); b.isValid(); b = b.next()) {
            const QString text = b.text();
            const bool cells = std::any_of(text.cbegin(), text.cend(),
                                           [](QChar ch) { return ch.unicode() >= 0x2500 && ch.unicode() < 0x25A0; });
            EXPECT_EQ(!b.layout()->formats().isEmpty(), cells) << "line " << b.blockNumber();
        }
    }
}

// A selection over part of the table, a match that search marks, and the
// bar of a choice line: their cells take the selection's colours, the rest
// keep the pane's, and copying gives the box characters as Unicode.
TEST_F(PaneCellsTest, SelectedCellsTakeTheSelectionColoursAndCopyAsUnicode) {
    SetFontSize(12);
    ShowFigures();
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(Position(2, 0)), MPFROMLONG(Position(3, 7)));
    Grab();
    const QPalette p = Edit()->palette();
    // The pane marks text in the colours of its focus state.
    const QPalette::ColorGroup group = Edit()->hasFocus() ? QPalette::Active : QPalette::Inactive;
    const QRgb highlight = p.color(group, QPalette::Highlight).rgb();
    const QRgb highlighted = p.color(group, QPalette::HighlightedText).rgb();
    ASSERT_NE(highlight, back_);
    const QRect marked = Cells(2, kTableLeft, 3, kTableRight);
    EXPECT_EQ(StrayPixels(marked, highlight, highlighted), 0);
    EXPECT_GT(PixelsOf(marked, highlighted), 0) << "the lines are drawn in the selection's text colour";
    EXPECT_GT(PixelsOf(marked, highlight), 0);
    for (int line : {kTableTop, 4, kTableBottom})
        EXPECT_EQ(StrayPixels(Cells(line, kTableLeft, line, kTableRight), text_, back_), 0) << "line " << line;

    ASSERT_TRUE(WinSendMsg(mle_, MLM_COPY, 0, 0));
    const QString line2 = QStringLiteral("\u2502  \u2502  \u2502  ") + QString(15, QChar(0x2588)) +
                          QStringLiteral("  \u2551");
    EXPECT_EQ(QApplication::clipboard()->text(),
              line2 + QStringLiteral("\n\u251C\u2500\u2500\u253C\u2500\u2500\u2524"));

    // A match that search marks, as the search command finds it.
    MLE_SEARCHDATA sd{};
    sd.cb = sizeof sd;
    sd.pchFind = "\xC5\xC4";  // ┼─
    sd.pchReplace = "";
    sd.iptStart = 0;
    sd.iptStop = -1;
    ASSERT_TRUE(WinSendMsg(mle_, MLM_SEARCH, MPFROMULONG(MLFSEARCH_SELECTMATCH), MPFROMP(&sd)));
    Grab();
    const QRect found = Cells(3, 3, 3, 4);
    EXPECT_EQ(StrayPixels(found, highlight, highlighted), 0);
    EXPECT_GT(PixelsOf(found, highlighted), 0);
    EXPECT_EQ(StrayPixels(Cells(3, 0, 3, 2), text_, back_), 0) << "the cells before the match";

    // The bar of a choice line; the cursor stands after the table's last
    // cell, so its caret covers none of them.
    WinSendMsg(mle_, MLM_SETCHOICELINES, MPFROMLONG(TRUE), 0);
    WinSendMsg(mle_, MLM_SETSEL, MPFROMLONG(Position(4, 7)), MPFROMLONG(Position(4, 7)));
    Grab();
    const QRgb barBack = p.color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb barText = p.color(QPalette::Active, QPalette::HighlightedText).rgb();
    const QRect barLine = Cells(4, kTableLeft, 4, kTableRight);
    EXPECT_EQ(StrayPixels(barLine, barBack, barText), 0);
    EXPECT_GT(PixelsOf(barLine, barText), 0);
    for (int line : {2, 3, kTableBottom})
        EXPECT_EQ(StrayPixels(Cells(line, kTableLeft, line, kTableRight), text_, back_), 0) << "line " << line;
    // The bar reaches across the pane, beyond the figures on its line.
    EXPECT_EQ(At(image_.width() - 40, barLine.center().y()), barBack);
}

}  // namespace
