// The help manager: help instances, their ties to the program's windows,
// the HM_ requests, and help for the focused control or menu item (F1,
// WM_HELP) through the help table and its subtables.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/layer.h"
#include "platform/services/help_window.h"

namespace pmlayer {

namespace {

// One row of the help table: a window and how its help is found.
struct HelpRow {
    USHORT window;     // id of a frame or dialog window
    USHORT subtable;   // resource id of its subtable
    USHORT extPanel;   // its extended-help panel
};

constexpr std::size_t kHelpRowWords = 4;
constexpr USHORT kSubtableByResource = 65535;

struct HelpInstanceState : ControlState {
    HelpLibraryIndex library;
    QString title;               // of the help window
    bool showPanelIds = false;
    HMODULE tableModule = NULLHANDLE;
    ULONG tableId = 0;           // the help table's resource id; 0 for none
    QPointer<HelpWindow> window; // made when the first panel is shown

    ~HelpInstanceState() override { delete window.data(); }
};

// Windows tied to instances, the last tied last.
std::vector<std::pair<HWND, HWND>>& Ties() {
    static std::vector<std::pair<HWND, HWND>> ties;  // (window, instance)
    return ties;
}

HelpInstanceState* StateOf(HWND instance) {
    return StateOfKind<HelpInstanceState>(instance, Kind::HelpInstance);
}

// The rows of a stored help table, up to its 0 word. A row named some other
// way than by resource id is left out.
std::vector<HelpRow> ReadHelpRows(const std::vector<USHORT>& words) {
    std::vector<HelpRow> rows;
    for (std::size_t at = 0; at < words.size() && words[at] != 0; at += kHelpRowWords) {
        if (at + kHelpRowWords > words.size()) break;
        if (words[at + 2] != kSubtableByResource) continue;
        rows.push_back(HelpRow{words[at], words[at + 1], words[at + 3]});
    }
    return rows;
}

// The panel the subtable maps the item to, or 0.
USHORT SubtablePanel(HMODULE hmod, USHORT subtable, USHORT item) {
    const std::vector<USHORT>* words = FindHelpSubtable(hmod, subtable);
    if (!words || words->empty()) return 0;
    const std::size_t entrySize = (*words)[0];
    if (entrySize < 2) return 0;
    for (std::size_t at = 1; at < words->size() && (*words)[at] != 0; at += entrySize) {
        if (at + 2 > words->size()) break;
        if ((*words)[at] == item) return (*words)[at + 1];
    }
    return 0;
}

// The frame or dialog that holds the window (the window itself for one).
HWND TopWindowOf(HWND hwnd) {
    for (int depth = 0; depth < 64; ++depth) {
        Window* w = Find(hwnd);
        if (!w) return NULLHANDLE;
        if (!Find(w->parent)) return hwnd;
        hwnd = w->parent;
    }
    return NULLHANDLE;
}

// The tied window that the window is, or is inside (a frame counts by its
// client), and its instance.
bool TiedWindow(HWND hwnd, HWND* tied, HWND* instance) {
    for (int depth = 0; depth < 64 && Find(hwnd); ++depth) {
        const Window* w = Find(hwnd);
        for (const auto& [window, inst] : Ties()) {
            if ((window == hwnd || (w->kind == Kind::Frame && window == w->client)) && StateOf(inst)) {
                *tied = window;
                *instance = inst;
                return true;
            }
        }
        hwnd = w->parent;
    }
    return false;
}

// The tied window the user is working in: the one in the active window,
// else the one tied last.
HWND ActiveTiedWindow(HWND instance) {
    const HWND active = TopWindowOf(WinQueryActiveWindow(HWND_DESKTOP));
    for (const auto& [window, inst] : Ties())
        if (inst == instance && active && Find(window) && TopWindowOf(window) == active) return window;
    for (auto it = Ties().rbegin(); it != Ties().rend(); ++it)
        if (it->second == instance && Find(it->first)) return it->first;
    return NULLHANDLE;
}

// The help table is read when help is asked for, so the program may
// register its resources before or after it makes the instance.
std::optional<HelpRow> RowOf(const HelpInstanceState& s, HWND tied) {
    const Window* top = Find(TopWindowOf(tied));
    const std::vector<USHORT>* table = s.tableId ? FindHelpTable(s.tableModule, s.tableId) : nullptr;
    if (!top || !table) return std::nullopt;
    for (const HelpRow& row : ReadHelpRows(*table))
        if (row.window == top->id) return row;
    return std::nullopt;
}

bool DisplayPanel(HelpInstanceState& s, USHORT panel) {
    if (!panel || !s.library.Find(panel)) return false;
    if (!s.window) s.window = new HelpWindow(&s.library, s.title, s.showPanelIds);
    return s.window->ShowPanel(panel);
}

// Help for an item (a control or a menu item) of the window `from` is in.
bool ContextHelp(HWND from, USHORT item, USHORT context) {
    HWND tied = NULLHANDLE, instance = NULLHANDLE;
    if (!TiedWindow(from, &tied, &instance)) return false;
    HelpInstanceState* s = StateOf(instance);
    const std::optional<HelpRow> row = RowOf(*s, from);
    if (!row) return false;
    const HelpRow found = *row;
    if (const USHORT panel = SubtablePanel(s->tableModule, found.subtable, item))
        return DisplayPanel(*s, panel);
    const USHORT windowId = Find(TopWindowOf(from))->id;
    if (WinSendMsg(tied, HM_HELPSUBITEM_NOT_FOUND, MPFROMSHORT(context), MPFROM2SHORT(windowId, item)))
        return true;
    s = StateOf(instance);  // the window may have done anything meanwhile
    return s && DisplayPanel(*s, found.extPanel);
}

// What F1 asks help for: the highlighted item of an open menu or of the
// action bar, else the focused control.
bool HelpTarget(QObject* target, HWND* from, USHORT* item, USHORT* context) {
    auto* widget = qobject_cast<QWidget*>(target);
    if (!widget) return false;
    QAction* action = nullptr;
    if (auto* menu = qobject_cast<QMenu*>(widget)) action = menu->activeAction();
    if (auto* bar = qobject_cast<QMenuBar*>(widget)) action = bar->activeAction();
    if (qobject_cast<QMenu*>(widget) || (action && qobject_cast<QMenuBar*>(widget))) {
        *from = MenuCommandTarget(HwndOfWidget(widget));
        *item = action ? static_cast<USHORT>(action->data().toUInt()) : 0;
        *context = HLPM_MENU;
        return *from != NULLHANDLE;
    }
    *from = HwndOfWidget(widget);
    const Window* w = Find(*from);
    if (!w) return false;
    *item = w->id;
    *context = HLPM_WINDOW;
    return true;
}

// An open menu goes away before the help comes up, as it would on a click elsewhere.
void CloseMenus() {
    for (int i = 0; i < 16; ++i) {
        QWidget* popup = QApplication::activePopupWidget();
        if (!popup) break;
        popup->close();
    }
}

// The library file, read only when it is a regular file no larger than a
// library may be: its size is known before a byte is read, and a FIFO or a
// device put in its place neither blocks start-up nor feeds it for ever.
// 0, or why there is no library.
ULONG ReadLibraryFile(const char* name, std::string* out) {
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return HMERR_NO_LIBRARY;
    struct stat info {};
    ULONG error = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? 0 : HMERR_NO_LIBRARY;
    if (!error && static_cast<std::uint64_t>(info.st_size) > kHelpLibraryMaxBytes) error = HMERR_DAMAGED_LIBRARY;
    if (!error) {
        // One byte more than the size tells a file that is being written.
        out->resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t got = 0;
        while (got < out->size()) {
            const ssize_t n = ::read(fd, out->data() + got, out->size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error = HMERR_NO_LIBRARY;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (!error && got != static_cast<std::size_t>(info.st_size)) error = HMERR_DAMAGED_LIBRARY;
        out->resize(got);
    }
    ::close(fd);
    return error;
}

MRESULT HelpInstanceProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HelpInstanceState* s = StateOf(hwnd);
    if (!s) return 0;
    switch (msg) {
        case HM_DISPLAY_HELP:
            if (SHORT1FROMMP(mp2) != HM_RESOURCEID) return HMERR_NO_PANEL;
            return DisplayPanel(*s, SHORT1FROMMP(mp1)) ? 0 : HMERR_NO_PANEL;
        case HM_EXT_HELP: {
            const std::optional<HelpRow> row = RowOf(*s, ActiveTiedWindow(hwnd));
            return row && DisplayPanel(*s, row->extPanel) ? 0 : HMERR_NO_PANEL;
        }
        case HM_KEYS_HELP: {
            const USHORT panel = SHORT1FROMMR(WinSendMsg(ActiveTiedWindow(hwnd), HM_QUERY_KEYS_HELP, 0, 0));
            s = StateOf(hwnd);
            return s && DisplayPanel(*s, panel) ? 0 : HMERR_NO_PANEL;
        }
        case HM_HELP_INDEX:
            if (!s->window) s->window = new HelpWindow(&s->library, s->title, s->showPanelIds);
            s->window->ShowIndex();
            return 0;
        case HM_DISMISS_WINDOW:
            if (s->window) s->window->hide();
            return 0;
        case WM_DESTROY: {
            auto& ties = Ties();
            std::erase_if(ties, [hwnd](const auto& tie) { return tie.second == hwnd; });
            return 0;
        }
        default:
            return 0;
    }
}

}  // namespace

HelpWindow* HelpWindowOf(HWND helpInstance) {
    HelpInstanceState* s = StateOf(helpInstance);
    return s ? s->window.data() : nullptr;
}

bool HelpKey(QObject* target, int qtKey, Qt::KeyboardModifiers mods, bool act) {
    if (qtKey != Qt::Key_F1 || (mods & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    HWND from = NULLHANDLE, tied = NULLHANDLE, instance = NULLHANDLE;
    USHORT item = 0, context = HLPM_WINDOW;
    if (!HelpTarget(target, &from, &item, &context) || !TiedWindow(from, &tied, &instance)) return false;
    if (!act) return true;
    if (context == HLPM_MENU) CloseMenus();
    ContextHelp(from, item, context);
    return true;
}

void HelpRequested(HWND hwnd) {
    // The control with the focus in the window that asks (a BS_HELP button
    // leaves the focus where it was), whether or not that window is active
    // just now; else the window itself.
    const Window* top = Find(TopWindowOf(hwnd));
    QWidget* focus = top && top->widget ? top->widget->focusWidget() : nullptr;
    HWND from = focus ? HwndOfWidget(focus) : NULLHANDLE;
    if (!from || TopWindowOf(from) != TopWindowOf(hwnd)) from = hwnd;
    if (const Window* w = Find(from)) ContextHelp(from, w->id, HLPM_WINDOW);
}

}  // namespace pmlayer

using namespace pmlayer;

HWND WinCreateHelpInstance(HAB, HELPINIT* init) {
    if (!init) return NULLHANDLE;
    init->ulReturnCode = 0;
    if (init->cb < sizeof(HELPINIT) || !LayerStarted()) {
        init->ulReturnCode = HMERR_BAD_INIT;
        return NULLHANDLE;
    }
    std::string bytes;
    const ULONG readError = init->pszHelpLibraryName ? ReadLibraryFile(init->pszHelpLibraryName, &bytes)
                                                     : HMERR_NO_LIBRARY;
    if (readError) {
        init->ulReturnCode = readError;
        return NULLHANDLE;
    }
    HelpIndexResult read = IndexHelpLibrary(std::move(bytes));
    if (!read.index) {
        init->ulReturnCode = HMERR_DAMAGED_LIBRARY;
        return NULLHANDLE;
    }
    auto state = std::make_unique<HelpInstanceState>();
    state->library = std::move(*read.index);
    state->title = ToQString(SafeString(init->pszHelpWindowTitle));
    state->showPanelIds = init->usShowPanelId == CMIC_SHOW_PANEL_ID;
    state->tableModule = init->hmodHelpTableModule;
    // Only a table named by resource id is offered.
    if ((init->phtHelpTable >> 16) == kSubtableByResource) state->tableId = init->phtHelpTable & 0xFFFF;

    auto record = std::make_unique<Window>();
    record->kind = Kind::HelpInstance;
    record->className = "#HelpInstance";
    record->proc = HelpInstanceProc;
    record->parent = HWND_OBJECT;
    record->state = std::move(state);
    return AddWindow(std::move(record));
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
    if (!StateOf(hwndHelpInstance)) return FALSE;
    return WinDestroyWindow(hwndHelpInstance);
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
    if (!Find(hwndApp)) return FALSE;
    auto& ties = Ties();
    std::erase_if(ties, [hwndApp](const auto& tie) { return tie.first == hwndApp; });
    if (!hwndHelpInstance) return TRUE;
    if (!StateOf(hwndHelpInstance)) return FALSE;
    ties.emplace_back(hwndApp, hwndHelpInstance);
    return TRUE;
}

HWND WinQueryHelpInstance(HWND hwndApp) {
    HWND tied = NULLHANDLE, instance = NULLHANDLE;
    return TiedWindow(hwndApp, &tied, &instance) ? instance : NULLHANDLE;
}
