// What Qt reports about a key, as the program's keyboard sees it: a virtual
// key, a character and the PC keyboard scan code of the physical key.
#include <QGuiApplication>

#include "runtime/code_page.h"
#include "platform/core/layer.h"

namespace pmlayer {

namespace {

// Scan codes of the keys of the main keyboard by the character they carry
// unshifted and shifted (a US keyboard).
struct CharScan {
    char lower;
    char upper;
    BYTE scan;
};

constexpr CharScan kCharScans[] = {
    {'1', '!', 0x02}, {'2', '@', 0x03}, {'3', '#', 0x04}, {'4', '$', 0x05}, {'5', '%', 0x06},
    {'6', '^', 0x07}, {'7', '&', 0x08}, {'8', '*', 0x09}, {'9', '(', 0x0A}, {'0', ')', 0x0B},
    {'-', '_', 0x0C}, {'=', '+', 0x0D}, {'q', 'Q', 0x10}, {'w', 'W', 0x11}, {'e', 'E', 0x12},
    {'r', 'R', 0x13}, {'t', 'T', 0x14}, {'y', 'Y', 0x15}, {'u', 'U', 0x16}, {'i', 'I', 0x17},
    {'o', 'O', 0x18}, {'p', 'P', 0x19}, {'[', '{', 0x1A}, {']', '}', 0x1B}, {'a', 'A', 0x1E},
    {'s', 'S', 0x1F}, {'d', 'D', 0x20}, {'f', 'F', 0x21}, {'g', 'G', 0x22}, {'h', 'H', 0x23},
    {'j', 'J', 0x24}, {'k', 'K', 0x25}, {'l', 'L', 0x26}, {';', ':', 0x27}, {'\'', '"', 0x28},
    {'`', '~', 0x29}, {'\\', '|', 0x2B}, {'z', 'Z', 0x2C}, {'x', 'X', 0x2D}, {'c', 'C', 0x2E},
    {'v', 'V', 0x2F}, {'b', 'B', 0x30}, {'n', 'N', 0x31}, {'m', 'M', 0x32}, {',', '<', 0x33},
    {'.', '>', 0x34}, {'/', '?', 0x35}, {' ', ' ', 0x39},
};

struct KeyInfo {
    int qtKey;
    USHORT vk;
    BYTE scan;        // on the main keyboard (or the only place the key is)
    BYTE keypadScan;  // the same key on the numeric keypad, 0 when there is none
};

// The keypad keys keep their own scan codes whatever Num Lock makes of them;
// keypad Enter is not Enter on the main keyboard (0x1C).
constexpr KeyInfo kKeys[] = {
    {Qt::Key_Escape, VK_ESC, 0x01, 0},
    {Qt::Key_Backspace, VK_BACKSPACE, 0x0E, 0},
    {Qt::Key_Tab, VK_TAB, 0x0F, 0},
    {Qt::Key_Backtab, VK_BACKTAB, 0x0F, 0},
    {Qt::Key_Return, VK_NEWLINE, 0x1C, 0},
    {Qt::Key_Enter, VK_ENTER, 0x5A, 0x5A},
    {Qt::Key_Control, VK_CTRL, 0x1D, 0},
    {Qt::Key_Shift, VK_SHIFT, 0x2A, 0},
    {Qt::Key_Alt, VK_ALT, 0x38, 0},
    {Qt::Key_AltGr, VK_ALTGRAF, 0x5E, 0},
    {Qt::Key_Space, VK_SPACE, 0x39, 0},
    {Qt::Key_CapsLock, VK_CAPSLOCK, 0x3A, 0},
    {Qt::Key_F1, VK_F1, 0x3B, 0},
    {Qt::Key_F2, VK_F2, 0x3C, 0},
    {Qt::Key_F3, VK_F3, 0x3D, 0},
    {Qt::Key_F4, VK_F4, 0x3E, 0},
    {Qt::Key_F5, VK_F5, 0x3F, 0},
    {Qt::Key_F6, VK_F6, 0x40, 0},
    {Qt::Key_F7, VK_F7, 0x41, 0},
    {Qt::Key_F8, VK_F8, 0x42, 0},
    {Qt::Key_F9, VK_F9, 0x43, 0},
    {Qt::Key_F10, VK_F10, 0x44, 0},
    {Qt::Key_F11, VK_F11, 0x57, 0},
    {Qt::Key_F12, VK_F12, 0x58, 0},
    {Qt::Key_NumLock, VK_NUMLOCK, 0x45, 0},
    {Qt::Key_ScrollLock, VK_SCRLLOCK, 0x46, 0},
    {Qt::Key_Home, VK_HOME, 0x60, 0x47},
    {Qt::Key_Up, VK_UP, 0x61, 0x48},
    {Qt::Key_PageUp, VK_PAGEUP, 0x62, 0x49},
    {Qt::Key_Left, VK_LEFT, 0x63, 0x4B},
    {Qt::Key_Right, VK_RIGHT, 0x64, 0x4D},
    {Qt::Key_End, VK_END, 0x65, 0x4F},
    {Qt::Key_Down, VK_DOWN, 0x66, 0x50},
    {Qt::Key_PageDown, VK_PAGEDOWN, 0x67, 0x51},
    {Qt::Key_Insert, VK_INSERT, 0x68, 0x52},
    {Qt::Key_Delete, VK_DELETE, 0x69, 0x53},
    {Qt::Key_Pause, VK_PAUSE, 0x5F, 0},
    {Qt::Key_Print, VK_PRINTSCRN, 0x5D, 0},
    {Qt::Key_Clear, 0, 0x4C, 0x4C},
};

// Keypad keys that carry a character.
struct KeypadChar {
    int qtKey;
    BYTE scan;
};

constexpr KeypadChar kKeypadChars[] = {
    {Qt::Key_7, 0x47}, {Qt::Key_8, 0x48}, {Qt::Key_9, 0x49}, {Qt::Key_Minus, 0x4A},
    {Qt::Key_4, 0x4B}, {Qt::Key_5, 0x4C}, {Qt::Key_6, 0x4D}, {Qt::Key_Plus, 0x4E},
    {Qt::Key_1, 0x4F}, {Qt::Key_2, 0x50}, {Qt::Key_3, 0x51}, {Qt::Key_0, 0x52},
    {Qt::Key_Period, 0x53}, {Qt::Key_Comma, 0x53}, {Qt::Key_Asterisk, 0x37},
    {Qt::Key_Slash, 0x5C},
};

// On X11 the native scan code is the evdev key code plus 8, and evdev codes 1
// to 88 are the PC scan codes themselves: use them, so the physical key counts
// whatever the keyboard layout.
BYTE NativeScan(quint32 native, bool keypad) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return 0;
    if (native <= 8 || native > 8 + 88) return 0;
    const BYTE scan = static_cast<BYTE>(native - 8);
    if (keypad && scan == 0x1C) return 0x5A;
    return scan;
}

}  // namespace

USHORT KcFlags(Qt::KeyboardModifiers mods) {
    USHORT kc = 0;
    if (mods & Qt::ShiftModifier) kc |= KC_SHIFT;
    if (mods & Qt::ControlModifier) kc |= KC_CTRL;
    if (mods & Qt::AltModifier) kc |= KC_ALT;
    return kc;
}

PmKey TranslateKey(int qtKey, Qt::KeyboardModifiers mods, const QString& text,
                   quint32 nativeScanCode) {
    PmKey k;
    k.kc = KcFlags(mods);
    const bool keypad = (mods & Qt::KeypadModifier) != 0;

    for (const KeyInfo& info : kKeys) {
        if (info.qtKey != qtKey) continue;
        k.vk = info.vk;
        k.scan = keypad && info.keypadScan ? info.keypadScan : info.scan;
        break;
    }
    if (keypad && !k.vk) {
        for (const KeypadChar& kc : kKeypadChars)
            if (kc.qtKey == qtKey) k.scan = kc.scan;
    }

    // The character: letters from the key itself, since Ctrl and Alt change the text.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        const bool upper = (mods & Qt::ShiftModifier) != 0;
        k.ch = static_cast<USHORT>((upper ? 'A' : 'a') + (qtKey - Qt::Key_A));
    } else if (!text.isEmpty() && text[0].unicode() >= 0x20 && text[0].unicode() != 0x7F) {
        const int b = UnicodeToCodePage(Cp437(), text[0].unicode());
        if (b > 0) k.ch = static_cast<USHORT>(b);
    } else if (qtKey >= 0x20 && qtKey < 0x7F) {
        k.ch = static_cast<USHORT>(qtKey);
    }
    if (k.vk == VK_SPACE) k.ch = ' ';
    if (k.vk && k.vk != VK_SPACE) k.ch = 0;

    if (!k.scan && k.ch && k.ch < 0x80) {
        for (const CharScan& cs : kCharScans)
            if (cs.lower == static_cast<char>(k.ch) || cs.upper == static_cast<char>(k.ch))
                k.scan = cs.scan;
    }
    if (const BYTE native = NativeScan(nativeScanCode, keypad)) k.scan = native;
    return k;
}

}  // namespace pmlayer
