#include "runtime/cell_shapes.h"

#include <algorithm>
#include <array>

namespace cell_shapes {

namespace {

struct LineCharacter {
    char16_t c;
    Arms arms;
};

// The 40 line characters, 0xB3 to 0xDA: up, down, left, right.
constexpr LineCharacter kLineCharacters[] = {
    {0x2502, {1, 1, 0, 0}},  // │
    {0x2524, {1, 1, 1, 0}},  // ┤
    {0x2561, {1, 1, 2, 0}},  // ╡
    {0x2562, {2, 2, 1, 0}},  // ╢
    {0x2556, {0, 2, 1, 0}},  // ╖
    {0x2555, {0, 1, 2, 0}},  // ╕
    {0x2563, {2, 2, 2, 0}},  // ╣
    {0x2551, {2, 2, 0, 0}},  // ║
    {0x2557, {0, 2, 2, 0}},  // ╗
    {0x255D, {2, 0, 2, 0}},  // ╝
    {0x255C, {2, 0, 1, 0}},  // ╜
    {0x255B, {1, 0, 2, 0}},  // ╛
    {0x2510, {0, 1, 1, 0}},  // ┐
    {0x2514, {1, 0, 0, 1}},  // └
    {0x2534, {1, 0, 1, 1}},  // ┴
    {0x252C, {0, 1, 1, 1}},  // ┬
    {0x251C, {1, 1, 0, 1}},  // ├
    {0x2500, {0, 0, 1, 1}},  // ─
    {0x253C, {1, 1, 1, 1}},  // ┼
    {0x255E, {1, 1, 0, 2}},  // ╞
    {0x255F, {2, 2, 0, 1}},  // ╟
    {0x255A, {2, 0, 0, 2}},  // ╚
    {0x2554, {0, 2, 0, 2}},  // ╔
    {0x2569, {2, 0, 2, 2}},  // ╩
    {0x2566, {0, 2, 2, 2}},  // ╦
    {0x2560, {2, 2, 0, 2}},  // ╠
    {0x2550, {0, 0, 2, 2}},  // ═
    {0x256C, {2, 2, 2, 2}},  // ╬
    {0x2567, {1, 0, 2, 2}},  // ╧
    {0x2568, {2, 0, 1, 1}},  // ╨
    {0x2564, {0, 1, 2, 2}},  // ╤
    {0x2565, {0, 2, 1, 1}},  // ╥
    {0x2559, {2, 0, 0, 1}},  // ╙
    {0x2558, {1, 0, 0, 2}},  // ╘
    {0x2552, {0, 1, 0, 2}},  // ╒
    {0x2553, {0, 2, 0, 1}},  // ╓
    {0x256B, {2, 2, 1, 1}},  // ╫
    {0x256A, {1, 1, 2, 2}},  // ╪
    {0x2518, {1, 0, 1, 0}},  // ┘
    {0x250C, {0, 1, 0, 1}},  // ┌
};

constexpr std::array<Shape, kEnd - kFirst> BuildShapes() {
    std::array<Shape, kEnd - kFirst> shapes{};
    for (const LineCharacter& l : kLineCharacters) shapes[l.c - kFirst] = {Kind::kLines, l.arms, Part::kFull, 0};
    shapes[0x2588 - kFirst] = {Kind::kBlock, {}, Part::kFull, 0};   // █
    shapes[0x2584 - kFirst] = {Kind::kBlock, {}, Part::kLower, 0};  // ▄
    shapes[0x258C - kFirst] = {Kind::kBlock, {}, Part::kLeft, 0};   // ▌
    shapes[0x2590 - kFirst] = {Kind::kBlock, {}, Part::kRight, 0};  // ▐
    shapes[0x2580 - kFirst] = {Kind::kBlock, {}, Part::kUpper, 0};  // ▀
    shapes[0x2591 - kFirst] = {Kind::kShade, {}, Part::kFull, 1};   // ░
    shapes[0x2592 - kFirst] = {Kind::kShade, {}, Part::kFull, 2};   // ▒
    shapes[0x2593 - kFirst] = {Kind::kShade, {}, Part::kFull, 3};   // ▓
    return shapes;
}

constexpr std::array<Shape, kEnd - kFirst> kShapes = BuildShapes();

// An arm: which line it is, and the arms it meets at the centre.
struct Arm {
    bool vertical;
    bool towardsEnd;             // down or right
    std::uint8_t line;
    std::uint8_t perpendicular;  // the style of the crossing arms
    bool lowSide, highSide;      // which crossing arms there are (left or above; right or below)
    bool opposite;               // the arm straight through on the other side
};

class StrokeSink {
public:
    explicit StrokeSink(Stroke* out) : out_(out) {}
    void Add(const Arm& arm, int start, int across) {
        if (count_ < kMaxStrokes)
            out_[count_++] = Stroke{arm.vertical, arm.towardsEnd, static_cast<std::int8_t>(start),
                                    static_cast<std::int8_t>(across)};
    }
    int count() const { return count_; }

private:
    Stroke* out_;
    int count_ = 0;
};

void AddArm(StrokeSink& sink, const Arm& arm) {
    const bool crossedByDouble = arm.perpendicular == kDouble;
    const bool crossedBothSides = arm.lowSide && arm.highSide;
    if (arm.line == kSingle) {
        // Straight through when it goes on beyond the centre; otherwise up to
        // the crossing line, or to its far stroke when that bends away.
        int start = 0;
        if (!arm.opposite && crossedByDouble) start = crossedBothSides ? 1 : -1;
        sink.Add(arm, start, 0);
        return;
    }
    // Double: each stroke meets the crossing double line where the two
    // outlines of the joint meet; the stroke on the outside of a corner goes
    // on to the far stroke.
    int lowStart = 0, highStart = 0;
    if (crossedByDouble) {
        lowStart = crossedBothSides || arm.lowSide ? 1 : -1;
        highStart = crossedBothSides || arm.highSide ? 1 : -1;
    }
    sink.Add(arm, lowStart, -1);
    sink.Add(arm, highStart, 1);
}

}  // namespace

const Shape* ShapeOf(char16_t c) {
    if (c < kFirst || c >= kEnd) return nullptr;
    const Shape& s = kShapes[c - kFirst];
    return s.kind == Kind::kNothing ? nullptr : &s;
}

int LineStrokes(const Arms& a, Stroke* out) {
    StrokeSink sink(out);
    const std::uint8_t vertical = std::max(a.up, a.down);
    const std::uint8_t horizontal = std::max(a.left, a.right);
    const bool left = a.left != kNone, right = a.right != kNone;
    const bool up = a.up != kNone, down = a.down != kNone;
    if (up) AddArm(sink, {true, false, a.up, horizontal, left, right, down});
    if (down) AddArm(sink, {true, true, a.down, horizontal, left, right, up});
    if (left) AddArm(sink, {false, false, a.left, vertical, up, down, right});
    if (right) AddArm(sink, {false, true, a.right, vertical, up, down, left});
    return sink.count();
}

}  // namespace cell_shapes
