#include "resources/resources.h"

namespace {

// Scan codes of the standard PC keyboard.
constexpr USHORT kScanEnter = 0x1C;
// A scan code names a key by its position, so the Alt rows using these follow the physical key and
// not the character the keyboard layout puts on it.
constexpr USHORT kScanA = 0x1E;
constexpr USHORT kScanC = 0x2E;
constexpr USHORT kScanP = 0x19;
constexpr USHORT kScanS = 0x1F;
constexpr USHORT kScanPadPlus = 0x4E;
constexpr USHORT kScanPadMinus = 0x4A;

constexpr ACCEL kMainKeys[] = {
    {AF_VIRTUALKEY, VK_F2, kCmdOpen},
    {AF_VIRTUALKEY, VK_F3, kCmdSearch},
    {AF_VIRTUALKEY, VK_F4, kCmdSearchNext},
    {AF_VIRTUALKEY, VK_F5, kCmdFonts},
    {AF_VIRTUALKEY, VK_F6, kCmdColors},
    {AF_VIRTUALKEY, VK_F11, kCmdHelpIndex},
    {AF_VIRTUALKEY, VK_F12, kCmdProductInfo},
    {AF_VIRTUALKEY, VK_ESC, kCmdBackKey},
    {AF_VIRTUALKEY, VK_ENTER, kCmdExpandKey},  // Enter on the numeric keypad
    {AF_SCANCODE, kScanEnter, kCmdExpandKey},  // Enter on the main keyboard
    {AF_VIRTUALKEY | AF_CONTROL, VK_INSERT, kCmdCopy},
    {AF_SCANCODE | AF_ALT, kScanA, kCmdAppendToFile},
    {AF_SCANCODE | AF_ALT, kScanC, kCmdCopyToFile},
    {AF_SCANCODE | AF_ALT, kScanP, kCmdPrint},
    {AF_SCANCODE | AF_ALT, kScanS, kCmdSearchKey},
    {AF_CHAR | AF_CONTROL, 'f', kCmdFonts},
    {AF_CHAR | AF_CONTROL, 'v', kCmdSaveOptions},
    {AF_SCANCODE, kScanPadPlus, kCmdNextEntry},
    {AF_SCANCODE, kScanPadMinus, kCmdPreviousEntry},
    // The conveniences, on keys the rows above leave free.
    {AF_VIRTUALKEY, VK_F8, kCmdLinkListFocus},
    {AF_CHAR | AF_CONTROL, 'q', kCmdQuit},
    {AF_VIRTUALKEY | AF_SHIFT, VK_F3, kCmdSearchGuide},
    // Back and Forward as a browser has them; Back as Esc is.
    {AF_VIRTUALKEY | AF_ALT, VK_LEFT, kCmdBackKey},
    {AF_VIRTUALKEY, VK_BACKSPACE, kCmdBackKey},
    {AF_VIRTUALKEY | AF_ALT, VK_RIGHT, kCmdForward},
    // A reader's keys: next and previous also where there is no keypad,
    // zoom, bookmarks and a second window.
    {AF_VIRTUALKEY | AF_CONTROL, VK_PAGEDOWN, kCmdNextEntry},
    {AF_VIRTUALKEY | AF_CONTROL, VK_PAGEUP, kCmdPreviousEntry},
    {AF_CHAR, '+', kCmdNextEntry},
    {AF_CHAR, '-', kCmdPreviousEntry},
    {AF_CHAR | AF_CONTROL, '+', kCmdZoomIn},
    {AF_CHAR | AF_CONTROL, '=', kCmdZoomIn},
    {AF_CHAR | AF_CONTROL, '-', kCmdZoomOut},
    {AF_CHAR | AF_CONTROL, '0', kCmdZoomReset},
    {AF_CHAR | AF_CONTROL, 'd', kCmdAddBookmark},
    {AF_CHAR | AF_CONTROL, 'n', kCmdNewWindow},
    {AF_VIRTUALKEY | AF_SHIFT, VK_ENTER, kCmdChoiceInNewWindow},
    {AF_SCANCODE | AF_SHIFT, kScanEnter, kCmdChoiceInNewWindow},
};

}  // namespace

const AccelTableTemplate MainAccelTable = MakeAccelTable(kMainKeys, 437);
