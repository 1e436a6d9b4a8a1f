// The line, block and shade characters as drawn into a cell of any size:
// which characters they are, that every line leaves its cell exactly where
// the neighbour's line comes in, and that the blocks tile.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controls/cell_glyphs.h"
#include "runtime/code_page.h"

namespace {

using pmlayer::CellGlyphRects;
using pmlayer::CellShadeQuarters;
using pmlayer::CellStrokeWidth;
using pmlayer::DrawCellGlyph;
using pmlayer::IsCellGlyph;

// The lines of each character towards its top, bottom, left and right edge
// (0 none, 1 single, 2 double), after their Unicode names, and the number of
// separate strokes it shows: where double lines meet, each outline goes its
// own way (╔ is two corners, one inside the other; ╬ four).
struct Edges {
    char16_t c;
    int up, down, left, right;
    int parts;
};
const Edges kLines[] = {
    {0x2502, 1, 1, 0, 0, 1}, {0x2524, 1, 1, 1, 0, 1}, {0x2561, 1, 1, 2, 0, 1}, {0x2562, 2, 2, 1, 0, 2},
    {0x2556, 0, 2, 1, 0, 1}, {0x2555, 0, 1, 2, 0, 1}, {0x2563, 2, 2, 2, 0, 3}, {0x2551, 2, 2, 0, 0, 2},
    {0x2557, 0, 2, 2, 0, 2}, {0x255D, 2, 0, 2, 0, 2}, {0x255C, 2, 0, 1, 0, 1}, {0x255B, 1, 0, 2, 0, 1},
    {0x2510, 0, 1, 1, 0, 1}, {0x2514, 1, 0, 0, 1, 1}, {0x2534, 1, 0, 1, 1, 1}, {0x252C, 0, 1, 1, 1, 1},
    {0x251C, 1, 1, 0, 1, 1}, {0x2500, 0, 0, 1, 1, 1}, {0x253C, 1, 1, 1, 1, 1}, {0x255E, 1, 1, 0, 2, 1},
    {0x255F, 2, 2, 0, 1, 2}, {0x255A, 2, 0, 0, 2, 2}, {0x2554, 0, 2, 0, 2, 2}, {0x2569, 2, 0, 2, 2, 3},
    {0x2566, 0, 2, 2, 2, 3}, {0x2560, 2, 2, 0, 2, 3}, {0x2550, 0, 0, 2, 2, 2}, {0x256C, 2, 2, 2, 2, 4},
    {0x2567, 1, 0, 2, 2, 2}, {0x2568, 2, 0, 1, 1, 1}, {0x2564, 0, 1, 2, 2, 2}, {0x2565, 0, 2, 1, 1, 1},
    {0x2559, 2, 0, 0, 1, 1}, {0x2558, 1, 0, 0, 2, 1}, {0x2552, 0, 1, 0, 2, 1}, {0x2553, 0, 2, 0, 1, 1},
    {0x256B, 2, 2, 1, 1, 1}, {0x256A, 1, 1, 2, 2, 1}, {0x2518, 1, 0, 1, 0, 1}, {0x250C, 0, 1, 0, 1, 1},
};

const QRgb kInk = qRgb(255, 255, 0);
const QRgb kPaper = qRgb(0, 0, 128);

// The character drawn alone into an image the size of its cell.
QImage Draw(char16_t c, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kPaper);
    QPainter painter(&image);
    DrawCellGlyph(painter, c, QRect(0, 0, width, height), CellStrokeWidth(height), QColor::fromRgb(kInk));
    return image;
}

// Which pixels along one edge of the cell carry ink: "#" and ".".
std::string Edge(const QImage& image, char side) {
    std::string out;
    const bool row = side == 't' || side == 'b';
    const int n = row ? image.width() : image.height();
    for (int i = 0; i < n; ++i) {
        const int x = row ? i : (side == 'l' ? 0 : image.width() - 1);
        const int y = row ? (side == 't' ? 0 : image.height() - 1) : i;
        out += image.pixel(x, y) == kInk ? '#' : '.';
    }
    return out;
}

// The runs of ink along an edge.
int Runs(const std::string& edge) {
    int runs = 0;
    for (std::size_t i = 0; i < edge.size(); ++i) runs += edge[i] == '#' && (i == 0 || edge[i - 1] != '#');
    return runs;
}

// The separate shapes of ink in the image (pixels joined side by side).
int Parts(const QImage& image) {
    const int w = image.width(), h = image.height();
    std::vector<bool> seen(static_cast<std::size_t>(w * h), false);
    int parts = 0;
    for (int start = 0; start < w * h; ++start) {
        if (seen[static_cast<std::size_t>(start)] || image.pixel(start % w, start / w) != kInk) continue;
        ++parts;
        std::vector<int> todo{start};
        seen[static_cast<std::size_t>(start)] = true;
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            const int x = at % w, y = at / w;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int i = n[1] * w + n[0];
                if (seen[static_cast<std::size_t>(i)] || image.pixel(n[0], n[1]) != kInk) continue;
                seen[static_cast<std::size_t>(i)] = true;
                todo.push_back(i);
            }
        }
    }
    return parts;
}

// The middle of the ink along an edge, in half pixels.
int Middle(const std::string& edge) {
    return static_cast<int>(edge.find('#') + edge.rfind('#'));
}

// Cells as the pane makes them: about twice as high as wide, at 96 dots per
// inch and at the larger device pixel ratios.
std::vector<QSize> CellSizes() {
    std::vector<QSize> sizes;
    for (int width = 6; width <= 40; ++width)
        for (int height : {2 * width - 1, 2 * width, 2 * width + 1}) sizes.emplace_back(width, height);
    return sizes;
}

TEST(CellGlyphs, TheCharactersAreTheLineBlockAndShadeBytesOfTheCodePage) {
    for (int b = 0; b <= 0xFF; ++b) {
        const char16_t c = CodePageToUnicode(Cp437(), static_cast<std::uint8_t>(b));
        EXPECT_EQ(IsCellGlyph(c), b >= 0xB0 && b <= 0xDF) << "byte " << b;
    }
    EXPECT_FALSE(IsCellGlyph(0x2501)) << "a heavy line, which the code page has not";
    EXPECT_FALSE(IsCellGlyph(u'-'));
    EXPECT_EQ(CellShadeQuarters(0x2591), 1);
    EXPECT_EQ(CellShadeQuarters(0x2592), 2);
    EXPECT_EQ(CellShadeQuarters(0x2593), 3);
    EXPECT_EQ(CellShadeQuarters(0x2588), 0);
}

// The pane draws by the character, so a guide in any code page has its
// lines, blocks and shades drawn as cells: every one a code page has is
// among them (850 and the others keep fewer of them than 437, at other
// bytes; 866 has 437's set at 437's bytes).
TEST(CellGlyphs, EveryCodePagesLineBlockAndShadeCharactersAreAmongThem) {
    for (const CodePage* page : CodePages()) {
        int cells = 0;
        for (int b = 0; b <= 0xFF; ++b) {
            const char16_t c = CodePageToUnicode(*page, static_cast<std::uint8_t>(b));
            if (!pmlayer::MayBeCellGlyph(c)) continue;
            EXPECT_TRUE(IsCellGlyph(c)) << page->number << ", byte " << b;
            ++cells;
        }
        EXPECT_GE(cells, 28) << page->number << ": the single and double lines, the blocks and shades at least";
    }
}

TEST(CellGlyphs, StrokesAreOnePixelAtSmallSizesAndGrow) {
    struct Case {
        double height;
        int stroke;
    };
    for (const Case c : {Case{16, 1}, Case{20, 1}, Case{23, 1}, Case{25, 2}, Case{38, 2}, Case{76, 5}, Case{2, 1}})
        EXPECT_EQ(CellStrokeWidth(c.height), c.stroke) << c.height;
}

// Two neighbours join when the edges they share carry ink at the same
// pixels: every single line leaves at the pixels of │ or ─, every double
// line at those of ║ or ═, and an edge without a line carries none.
TEST(CellGlyphs, EveryLineLeavesItsCellWhereItsNeighbourComesIn) {
    for (const QSize size : CellSizes()) {
        const int w = size.width(), h = size.height();
        const QImage vertical = Draw(0x2502, w, h), doubleVertical = Draw(0x2551, w, h);
        const QImage horizontal = Draw(0x2500, w, h), doubleHorizontal = Draw(0x2550, w, h);
        const std::string none(static_cast<std::size_t>(w), '.'), noneSide(static_cast<std::size_t>(h), '.');
        const std::string columns[] = {none, Edge(vertical, 't'), Edge(doubleVertical, 't')};
        const std::string rows[] = {noneSide, Edge(horizontal, 'l'), Edge(doubleHorizontal, 'l')};
        ASSERT_EQ(Runs(columns[1]), 1) << w << "x" << h;
        ASSERT_EQ(Runs(columns[2]), 2) << "two strokes with background between, " << w << "x" << h;
        ASSERT_EQ(Runs(rows[2]), 2) << w << "x" << h;
        EXPECT_EQ(Edge(vertical, 'b'), columns[1]);
        EXPECT_EQ(Edge(horizontal, 'r'), rows[1]);
        // A double line is centred where a single one runs.
        EXPECT_EQ(Middle(columns[2]), Middle(columns[1])) << w << "x" << h;
        EXPECT_EQ(Middle(rows[2]), Middle(rows[1])) << w << "x" << h;
        for (const Edges& e : kLines) {
            const QImage image = Draw(e.c, w, h);
            const std::string at = " at " + std::to_string(w) + "x" + std::to_string(h);
            EXPECT_EQ(Edge(image, 't'), columns[e.up]) << std::hex << int(e.c) << " top" << at;
            EXPECT_EQ(Edge(image, 'b'), columns[e.down]) << std::hex << int(e.c) << " bottom" << at;
            EXPECT_EQ(Edge(image, 'l'), rows[e.left]) << std::hex << int(e.c) << " left" << at;
            EXPECT_EQ(Edge(image, 'r'), rows[e.right]) << std::hex << int(e.c) << " right" << at;
            EXPECT_EQ(Parts(image), e.parts) << std::hex << int(e.c) << " strokes" << at;
        }
    }
}

// Inside the cell: a line with a straight way through it is unbroken on
// that way (├ keeps │ whole, ╪ keeps │ and ═ whole), and where double
// lines cross or branch the strokes stop at each other, leaving the
// background between them open (╬ is four corners).
TEST(CellGlyphs, LinesGoStraightThroughAndDoubleJointsStayOpen) {
    const int w = 10, h = 20;
    auto column = [&](char16_t c, int x) {
        const QImage image = Draw(c, w, h);
        std::string out;
        for (int y = 0; y < h; ++y) out += image.pixel(x, y) == kInk ? '#' : '.';
        return out;
    };
    auto row = [&](char16_t c, int y) {
        const QImage image = Draw(c, w, h);
        std::string out;
        for (int x = 0; x < w; ++x) out += image.pixel(x, y) == kInk ? '#' : '.';
        return out;
    };
    const std::string vertical = Edge(Draw(0x2502, w, h), 't');
    const int x = static_cast<int>(vertical.find('#'));
    const std::string horizontal = Edge(Draw(0x2500, w, h), 'l');
    const int y = static_cast<int>(horizontal.find('#'));
    const std::string doubleColumns = Edge(Draw(0x2551, w, h), 't');
    const int innerLeft = static_cast<int>(doubleColumns.find('#')) + 1;  // the gap's first pixel
    const std::string whole(static_cast<std::size_t>(h), '#'), wholeRow(static_cast<std::size_t>(w), '#');
    for (char16_t c : {u'\u2502', u'\u251C', u'\u2524', u'\u253C', u'\u256A', u'\u255E', u'\u2561'})
        EXPECT_EQ(column(c, x), whole) << std::hex << int(c);
    for (char16_t c : {u'\u2500', u'\u252C', u'\u2534', u'\u253C', u'\u256B', u'\u2565', u'\u2568'})
        EXPECT_EQ(row(c, y), wholeRow) << std::hex << int(c);
    // ╬ and ╪ leave the gap of the double vertical open where it crosses a
    // double horizontal only at the strokes of the horizontal: ╬ has no ink
    // in the middle of its gap at the centre.
    EXPECT_EQ(Draw(0x256C, w, h).pixel(innerLeft, y), kPaper);
    EXPECT_EQ(Draw(0x2551, w, h).pixel(innerLeft, y), kPaper);
    EXPECT_EQ(Draw(0x256B, w, h).pixel(innerLeft, y), kInk) << "╫: the single line crosses the gap";
}

TEST(CellGlyphs, BlocksFillTheirPartAndHalvesTile) {
    for (const QSize size : CellSizes()) {
        const int w = size.width(), h = size.height();
        auto inked = [&](char16_t c) {
            const QImage image = Draw(c, w, h);
            std::vector<bool> out;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) out.push_back(image.pixel(x, y) == kInk);
            return out;
        };
        const std::vector<bool> full = inked(0x2588);
        EXPECT_EQ(std::count(full.begin(), full.end(), true), w * h);
        for (const auto& [a, b] : {std::pair{u'\u2580', u'\u2584'}, std::pair{u'\u258C', u'\u2590'}}) {
            const std::vector<bool> first = inked(a), second = inked(b);
            for (std::size_t i = 0; i < full.size(); ++i)
                ASSERT_NE(first[i], second[i]) << "halves overlap or leave a gap at " << w << "x" << h;
            const long n = std::count(first.begin(), first.end(), true);
            EXPECT_LE(std::abs(2 * n - w * h), a == u'\u2580' ? w : h) << "about half";
        }
    }
    QRect rects[pmlayer::kMaxCellRects];
    EXPECT_EQ(CellGlyphRects(0x2588, QRect(), 1, rects), 0) << "an empty cell draws nothing";
    EXPECT_EQ(CellGlyphRects(0x2591, QRect(0, 0, 8, 16), 1, rects), 0) << "a shade is no rectangle";
}

// Shades are dithered on the device's grid from its origin: two shaded
// cells side by side continue one pattern, whatever their sizes.
TEST(CellGlyphs, ShadesDitherEvenlyAcrossNeighbouringCells) {
    for (int quarters = 1; quarters <= 3; ++quarters) {
        const char16_t c = static_cast<char16_t>(0x2590 + quarters);
        QImage image(21, 17, QImage::Format_RGB32);
        image.fill(kPaper);
        QPainter painter(&image);
        DrawCellGlyph(painter, c, QRect(0, 0, 9, 17), 1, QColor::fromRgb(kInk));
        DrawCellGlyph(painter, c, QRect(9, 0, 12, 17), 1, QColor::fromRgb(kInk));
        painter.end();
        for (int y = 0; y + 1 < image.height(); ++y)
            for (int x = 0; x + 1 < image.width(); ++x) {
                int ink = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) ink += image.pixel(x + dx, y + dy) == kInk;
                ASSERT_EQ(ink, quarters) << "at " << x << "," << y;
            }
    }
}

}  // namespace
