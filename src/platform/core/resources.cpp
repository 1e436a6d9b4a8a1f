// The resource registry: the program's tables by kind and id.
#include <QImage>
#include <QPixmap>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

using Key = std::pair<HMODULE, ULONG>;

// Menus, accelerators, dialogs and icons are kept as the caller's own pointers, so those tables
// must live as long as they are registered. Strings and help words are copied, and their source
// may go after the call. Each map is separate, so the same module and id can name one resource of
// each kind.
struct Registry {
    std::map<Key, const MenuTemplate*> menus;
    std::map<Key, const AccelTableTemplate*> accels;
    std::map<Key, const DlgTemplate*> dialogs;
    std::map<Key, const IconTemplate*> icons;
    std::map<Key, std::string> strings;
    std::map<Key, std::vector<USHORT>> helpTables;
    std::map<Key, std::vector<USHORT>> helpSubtables;
};

Registry& Reg() {
    static Registry registry;
    return registry;
}

// Registering a key again replaces the earlier table, and a null table takes the entry out. It
// answers TRUE even when there was nothing to take out.
template <typename T>
BOOL Put(std::map<Key, const T*>& map, HMODULE hmod, ULONG id, const T* table) {
    if (table)
        map[Key{hmod, id}] = table;
    else
        map.erase(Key{hmod, id});
    return TRUE;
}

template <typename T>
const T* Get(const std::map<Key, const T*>& map, HMODULE hmod, ULONG id) {
    auto it = map.find(Key{hmod, id});
    return it == map.end() ? nullptr : it->second;
}

// Capital letters only: "B" gives 11, while "b" gives -1 like any character that is not a digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

const MenuTemplate* FindMenuTemplate(HMODULE hmod, ULONG id) { return Get(Reg().menus, hmod, id); }
const AccelTableTemplate* FindAccelTemplate(HMODULE hmod, ULONG id) {
    return Get(Reg().accels, hmod, id);
}
const DlgTemplate* FindDlgTemplate(HMODULE hmod, ULONG id) { return Get(Reg().dialogs, hmod, id); }
const IconTemplate* FindIconTemplate(HMODULE hmod, ULONG id) { return Get(Reg().icons, hmod, id); }

// The pointer leads into the registry itself. Adding other tables leaves it valid, as map nodes do
// not move, but registering this key again changes the words behind it and WinClearResources ends
// it.
const std::vector<USHORT>* FindHelpTable(HMODULE hmod, ULONG id) {
    auto it = Reg().helpTables.find(Key{hmod, id});
    return it == Reg().helpTables.end() ? nullptr : &it->second;
}
const std::vector<USHORT>* FindHelpSubtable(HMODULE hmod, ULONG id) {
    auto it = Reg().helpSubtables.find(Key{hmod, id});
    return it == Reg().helpSubtables.end() ? nullptr : &it->second;
}

// The picture is one run of characters, row after row from the top, with no separators between
// rows. With cx 2 and cy 2, "w.k" gives white and transparent in the first row, then black, and
// the zero byte ends it with the last pixel transparent.
QPixmap IconPixmap(const IconTemplate& icon) {
    QImage image(icon.cx, icon.cy, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (icon.pixels) {
        // Stop at a zero byte: a short picture leaves the rest transparent.
        const char* p = icon.pixels;
        for (int y = 0; y < icon.cy; ++y) {
            for (int x = 0; x < icon.cx; ++x) {
                const char c = *p;
                if (!c) return QPixmap::fromImage(image);
                ++p;
                LONG index = HexValue(c);
                if (c == 'w') index = CLR_WHITE;
                if (c == 'k') index = CLR_BLACK;
                // An unknown character uses up its pixel and leaves it transparent. "k" is let
                // through by name because the index of black may equal the -1 that HexValue gives
                // for no digit.
                if (index == -1 && c != 'k') continue;
                image.setPixelColor(x, y, ColorFromIndex(index));
            }
        }
    }
    return QPixmap::fromImage(image);
}

}  // namespace pmlayer

using namespace pmlayer;

BOOL WinRegisterMenuTemplate(HMODULE hmod, ULONG id, const MenuTemplate* menu) {
    return Put(Reg().menus, hmod, id, menu);
}
BOOL WinRegisterAccelTemplate(HMODULE hmod, ULONG id, const AccelTableTemplate* table) {
    return Put(Reg().accels, hmod, id, table);
}
BOOL WinRegisterDlgTemplate(HMODULE hmod, ULONG id, const DlgTemplate* dlg) {
    return Put(Reg().dialogs, hmod, id, dlg);
}
BOOL WinRegisterIconTemplate(HMODULE hmod, ULONG id, const IconTemplate* icon) {
    return Put(Reg().icons, hmod, id, icon);
}

// Adds to the module's strings: an id already there gets the new text, and ids not in this table
// stay. A null text is stored as an empty string, and a null table is accepted only with a count
// of 0.
BOOL WinRegisterStringTable(HMODULE hmod, const StringTemplate* strings, std::size_t count) {
    if (!strings && count) return FALSE;
    for (std::size_t i = 0; i < count; ++i)
        Reg().strings[Key{hmod, strings[i].id}] = SafeString(strings[i].text);
    return TRUE;
}

// Replaces the whole table for that id. A count of 0 still registers it, so FindHelpTable then
// returns an empty vector and not null.
BOOL WinRegisterHelpTable(HMODULE hmod, ULONG id, const USHORT* words, std::size_t count) {
    if (!words && count) return FALSE;
    Reg().helpTables[Key{hmod, id}].assign(words, words + count);
    return TRUE;
}

BOOL WinRegisterHelpSubtable(HMODULE hmod, ULONG id, const USHORT* words, std::size_t count) {
    if (!words && count) return FALSE;
    Reg().helpSubtables[Key{hmod, id}].assign(words, words + count);
    return TRUE;
}

// Pointers got from FindHelpTable and FindHelpSubtable are dead after this. The templates
// themselves are not freed, since the registry does not own them.
void WinClearResources() { Reg() = Registry{}; }

// An id that is not registered reads as an empty string: the buffer gets just the zero byte and
// the result is 0, the same as for a registered empty text.
LONG WinLoadString(HAB, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer) {
    auto it = Reg().strings.find(Key{hmod, id});
    return CopyOut(it == Reg().strings.end() ? std::string_view() : std::string_view(it->second),
                   cchMax, pchBuffer);
}

HPOINTER WinLoadPointer(HWND, HMODULE hmod, ULONG idPointer) {
    // The pointer handle names the icon: module in the high half, id in the low.
    if (!FindIconTemplate(hmod, idPointer)) return NULLHANDLE;
    // Module 2 and id 0x105 give 0x20105.
    return (static_cast<ULONG>(hmod & 0xFFFF) << 16) | (idPointer & 0xFFFF);
}
