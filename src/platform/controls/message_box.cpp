// Message boxes: a modal dialog of the layer, made from a template sized to
// its text, with the text above one OK push button. As the system's message
// box, it is centred over its owner's frame and takes Enter and Esc as OK.
#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include "platform/core/layer.h"
#include "runtime/code_page.h"

namespace pmlayer {

namespace {

// Dialog units.
constexpr SHORT kMargin = 8;
// Heights and gaps stack upward from the box's bottom edge: 4 below the button, 14 of button, 6
// above it, so the text starts at 24.
constexpr SHORT kButtonWidth = 40;
constexpr SHORT kButtonHeight = 14;
constexpr SHORT kBelowButton = 4;
constexpr SHORT kAboveButton = 6;
constexpr SHORT kMinTextWidth = 120;
// About sixty characters a line before the text wraps.
constexpr SHORT kMaxTextWidth = 240;

// The value passed to WinDismissDlg is what WinProcessDlg returns in RunMessageBox. Messages other
// than WM_COMMAND get the default dialog handling.
MRESULT MessageBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_COMMAND:
            // OK, Enter and Esc alike: the box has nothing else to answer.
            WinDismissDlg(hwnd, MBID_OK);
            return 0;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

// The size the text takes, wrapped, in dialog units.
QSize TextSize(const QString& text) {
    // A dialog unit is a quarter of the average character width across and an eighth of the font
    // height down. With a font 8 wide and 16 high, both units are 2 pixels and text wraps at 240 *
    // 2 = 480 pixels.
    const QFontMetrics metrics(QApplication::font());
    const double unitX = metrics.averageCharWidth() / 4.0;
    const double unitY = metrics.height() / 8.0;
    const int maxWidth = static_cast<int>(kMaxTextWidth * unitX);
    // The rectangle's huge height leaves the width as the only limit, so the result shows how tall
    // the wrapped text gets.
    const QRect r = metrics.boundingRect(QRect(0, 0, maxWidth, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, text);
    // Rounding up and adding 2 units leaves slack, so that pixel rounding does not wrap a line
    // again in the control.
    const int width = std::clamp(static_cast<int>(std::ceil(r.width() / unitX)) + 2, int{kMinTextWidth},
                                 int{kMaxTextWidth});
    const int height = static_cast<int>(std::ceil(r.height() / unitY)) + 2;
    // The cap bounds the box at 24 + 400 + 8 = 432 units high, well within a SHORT.
    return QSize(width, std::min(height, 400));
}

void CentreOverOwner(HWND box, HWND owner) {
    Window* b = Find(box);
    if (!b || !b->widget) return;
    QRect area(QPoint(0, 0), DesktopSize());
    if (QScreen* s = QGuiApplication::primaryScreen()) area = s->availableGeometry();
    const Window* o = Find(owner);
    // The owner may be a child window, so its top-level window is used, title bar included. With
    // no owner the box is centred on the screen area.
    const QRect over = o && o->widget ? o->widget->window()->frameGeometry() : area;
    QRect r(QPoint(0, 0), b->widget->size());
    r.moveCenter(over.center());
    // QRect::right() is left + width - 1, hence the + 1: in an area from 0 to 1919, a box 300 wide
    // can start at 1620 at most. std::max keeps the upper bound from falling below the lower one,
    // which std::clamp requires; an oversized box is placed at the left or top edge.
    r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() + 1 - r.width())));
    r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() + 1 - r.height())));
    b->widget->move(r.topLeft());
}

ULONG RunMessageBox(HWND hwndParent, HWND hwndOwner, const std::string& utf8Text, const std::string& utf8Caption,
                    ULONG idWindow) {
    if (!LayerStarted()) return MBID_ERROR;
    const QString text = QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size()));
    const QSize size = TextSize(text);
    const SHORT textWidth = static_cast<SHORT>(size.width());
    const SHORT textHeight = static_cast<SHORT>(size.height());
    const SHORT textBottom = kBelowButton + kButtonHeight + kAboveButton;
    // The text plus both margins: 120 units of text give 136, and the button then starts at (136 -
    // 40) / 2 = 48.
    const SHORT width = textWidth + 2 * kMargin;
    const DlgItemTemplate items[] = {
        {MBID_TEXT, WC_STATIC, nullptr, WS_VISIBLE | SS_TEXT | DT_LEFT | DT_TOP | DT_WORDBREAK, kMargin,
         textBottom, textWidth, textHeight},
        {DID_OK, WC_BUTTON, "OK", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_DEFAULT,
         static_cast<SHORT>((width - kButtonWidth) / 2), kBelowButton, kButtonWidth, kButtonHeight},
    };
    const DlgTemplate box = MakeDlgTemplate(nullptr, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
                                            WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER, 0, 0, width,
                                            static_cast<SHORT>(textBottom + textHeight + kMargin), items);
    const HWND dlg = LoadDialogFromTemplate(hwndParent, hwndOwner, MessageBoxProc, box, idWindow, nullptr, true);
    if (!dlg) return MBID_ERROR;
    // The template carries neither caption nor message, so both are set here as UTF-8, before the
    // dialog runs.
    WinSetWindowTextUtf8(dlg, utf8Caption.c_str());
    WinSetWindowTextUtf8(WinWindowFromID(dlg, MBID_TEXT), utf8Text.c_str());
    CentreOverOwner(dlg, hwndOwner);
    const ULONG result = WinProcessDlg(dlg);
    // Dismissing a dialog only ends its loop and hides it; the window must still be destroyed,
    // after the result is taken.
    WinDestroyWindow(dlg);
    return result == DID_ERROR ? MBID_ERROR : MBID_OK;
}

// Code page 437 with its line feeds kept as line breaks.
std::string Cp437TextToUtf8(PCSZ text) {
    const std::string_view bytes = text ? std::string_view(text) : std::string_view();
    // A code page 437 character needs at most three bytes in UTF-8, so 10 bytes of text get room
    // for 30. The returned end pointer then gives the length to keep.
    std::string out(bytes.size() * 3, '\0');
    out.resize(static_cast<std::size_t>(WriteCodePageTextAsUtf8(Cp437(), bytes, out.data()) - out.data()));
    return out;
}

}  // namespace

}  // namespace pmlayer

using namespace pmlayer;

// The last parameter, the style, is ignored: the box has its single OK button whatever is asked
// for.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG) {
    return RunMessageBox(hwndParent, hwndOwner, Cp437TextToUtf8(pszText), Cp437TextToUtf8(pszCaption), idWindow);
}

ULONG WinMessageBoxUtf8(HWND hwndParent, HWND hwndOwner, const char* utf8Text, const char* utf8Caption,
                        ULONG idWindow, ULONG) {
    // Null becomes an empty string here, because a std::string must not be built from a null
    // pointer.
    return RunMessageBox(hwndParent, hwndOwner, utf8Text ? utf8Text : "", utf8Caption ? utf8Caption : "",
                         idWindow);
}
