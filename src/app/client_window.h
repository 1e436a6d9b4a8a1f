#pragma once
// The main window: class "Tomelens", whose client holds the text pane above
// a pale gray strip of 66 pixels with nine buttons and the link list.
#include "platform/api/pm.h"

inline constexpr PCSZ kClientClass = "Tomelens";

// Layout of the bottom strip, in pixels from the client's bottom-left corner.
inline constexpr LONG kStripHeight = 66;
inline constexpr LONG kButtonWidth = 60;
inline constexpr LONG kButtonHeight = 31;
inline constexpr LONG kButtonPitchX = 61;
inline constexpr LONG kButtonPitchY = 33;
inline constexpr int kButtonsPerRow = 5;
inline constexpr LONG kLinkListX = kButtonsPerRow * kButtonPitchX;
inline constexpr LONG kLinkListY = 0;
inline constexpr LONG kLinkListWidth = 242;  // the least; a wider window gives it more
inline constexpr LONG kLinkListHeight = 65;
inline constexpr LONG kStripColor = CLR_PALEGRAY;

// The smallest client area: the buttons, the link list at its least with
// some of the strip beside it (where the right mouse button goes Back), and
// a text pane of a few lines.
inline constexpr LONG kMinClientWidth = 560;
inline constexpr LONG kMinClientHeight = 200;

// The link list's width in a client area `clientWidth` wide: half of the
// strip right of the buttons, at least kLinkListWidth.
LONG LinkListWidth(LONG clientWidth);

// One button of the strip: the command it sends and its label.
struct StripButton {
    USHORT id;
    PCSZ label;
};
// Lower row left to right, then the upper row. "Forward" is enabled while
// there is an entry to go forward to; of the others, all but "Fonts" and
// "Colors" need an open guide.
inline constexpr int kStripButtonCount = 9;
extern const StripButton StripButtons[kStripButtonCount];

MRESULT CLIENTWNDPROC(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
