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
inline constexpr LONG kLinkListWidth = 242;
inline constexpr LONG kLinkListHeight = 65;
inline constexpr LONG kStripColor = CLR_PALEGRAY;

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
