/*
 * Queries panes, list boxes and menus and copies the answers into plain strings and vectors,
 * keeping no state between calls. PaneLines splits what PaneText returns, and MenuItems turns each
 * position into an id before it asks for the text. PaneText sets the pane's text format and lends
 * it a buffer for the time of the call, and PutCursorOnLine moves the selection; the other window
 * helpers just query.
 */
#include "support/pane_probe.h"

#include <cstddef>

// GoogleTest finds PrintTo by the argument's type, so it must stay in the namespace of ListItem.
void PrintTo(const ListItem& item, std::ostream* os) {
    *os << "{\"" << item.text << "\", " << item.handle << "}";
}

void PrintTo(const MenuEntry& entry, std::ostream* os) {
    *os << "{" << entry.id << ", \"" << entry.text << "\"}";
}

namespace probe {

std::string PaneText(HWND pane) {
    // The format comes first because the length asked for next depends on it. With MLFIE_NOTRANS
    // lines end in a single line feed.
    WinSendMsg(pane, MLM_FORMAT, MPFROMULONG(MLFIE_NOTRANS), 0);
    const LONG bytes =
        LONGFROMMR(WinSendMsg(pane, MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(0), MPFROMLONG(-1)));
    // The extra byte keeps the buffer from being empty when the pane has no text or gives a
    // negative answer.
    std::vector<char> buffer(static_cast<std::size_t>(bytes > 0 ? bytes : 0) + 1, 0);
    WinSendMsg(pane, MLM_SETIMPORTEXPORT, MPFROMP(buffer.data()),
               MPFROMULONG(static_cast<ULONG>(buffer.size())));
    // MLM_EXPORT takes pointers to the start and the count, and it fills the buffer set before, so
    // the order of these calls matters.
    IPT start = 0;
    ULONG count = static_cast<ULONG>(LONGFROMMR(WinSendMsg(pane, MLM_QUERYTEXTLENGTH, 0, 0)));
    const LONG written = LONGFROMMR(WinSendMsg(pane, MLM_EXPORT, MPFROMP(&start), MPFROMP(&count)));
    // The buffer goes with this call: the pane must not keep pointing at it.
    WinSendMsg(pane, MLM_SETIMPORTEXPORT, 0, 0);
    return std::string(buffer.data(), static_cast<std::size_t>(written > 0 ? written : 0));
}

std::vector<std::string> PaneLines(HWND pane) {
    std::vector<std::string> lines;
    const std::string text = PaneText(pane);
    std::size_t begin = 0;
    // "a\n\nb" gives "a", "" and "b": an empty line in the middle counts.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') continue;
        lines.push_back(text.substr(begin, i - begin));
        begin = i + 1;
    }
    if (begin < text.size()) lines.push_back(text.substr(begin));
    return lines;
}

void PutCursorOnLine(HWND pane, LONG line) {
    const MRESULT at = WinSendMsg(pane, MLM_CHARFROMLINE, MPFROMLONG(line), 0);
    WinSendMsg(pane, MLM_SETSEL, at, at);
}

Selection PaneSelection(HWND pane) {
    return {LONGFROMMR(WinSendMsg(pane, MLM_QUERYSEL, MPFROMULONG(MLFQS_ANCHORSEL), 0)),
            LONGFROMMR(WinSendMsg(pane, MLM_QUERYSEL, MPFROMULONG(MLFQS_CURSORSEL), 0))};
}

std::vector<ListItem> ListItems(HWND list) {
    std::vector<ListItem> items;
    const LONG count = SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0));
    for (LONG i = 0; i < count; ++i) {
        // Cleared for each item, so an item that gives no text does not repeat the one before.
        char text[256] = {};
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(static_cast<USHORT>(i), sizeof text),
                   MPFROMP(text));
        items.push_back({text, ULONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMLONG(i), 0))});
    }
    return items;
}

LONG ListSelection(HWND list) {
    // The cast brings back the sign: the low 16 bits 0xFFFF become -1, which is LIT_NONE.
    return static_cast<SHORT>(SHORT1FROMMR(
        WinSendMsg(list, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)), 0)));
}

std::vector<MenuEntry> MenuItems(HWND menu) {
    std::vector<MenuEntry> items;
    const LONG count = SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, 0, 0));
    for (LONG i = 0; i < count; ++i) {
        const USHORT id = SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMLONG(i), 0));
        items.push_back({id, MenuItemText(menu, id)});
    }
    return items;
}

std::vector<MenuEntry> SubmenuItems(HWND menu, USHORT id) { return MenuItems(SubmenuOf(menu, id)); }

HWND SubmenuOf(HWND menu, USHORT id) {
    MENUITEM item{};
    // FALSE keeps the search to this menu; MenuItemDisabled passes TRUE and so looks into submenus
    // as well.
    if (!WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&item))) return NULLHANDLE;
    return item.hwndSubMenu;
}

std::string MenuItemText(HWND menu, USHORT id) {
    char text[256] = {};
    WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof text), MPFROMP(text));
    return text;
}

bool MenuItemDisabled(HWND menu, USHORT id) {
    return SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                   MPFROMSHORT(MIA_DISABLED))) != 0;
}

std::string WindowText(HWND hwnd) {
    char text[512] = {};
    WinQueryWindowText(hwnd, sizeof text, text);
    return text;
}

}  // namespace probe
