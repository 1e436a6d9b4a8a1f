// The handle table, window classes, and creating and destroying windows.
#include <QFont>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/layer.h"
#include "runtime/code_page.h"

namespace pmlayer {

namespace {

// Handles are (generation << 16) | slot, so a handle of a destroyed window
// never names the window that reuses its slot, and no handle is below 0x10000
// (the special handles HWND_DESKTOP etc. stay free).
struct Slot {
    // Null while the slot is free. The record lives on the heap, so a Window pointer stays good
    // when the table grows, while a reference to a Slot does not.
    std::unique_ptr<Window> window;
    // Kept when the window goes, so the next window in this slot gets a different handle.
    USHORT generation = 0;
};

std::vector<Slot>& Slots() {
    static std::vector<Slot> table(1);  // slot 0 is never used
    return table;
}

struct ClassInfo {
    // WinCreateWindow copies these values into each new window, so registering a name again
    // changes later windows only.
    PFNWP proc;
    ULONG style;
    ULONG cbWindowData;
};

std::map<std::string, ClassInfo>& Classes() {
    static std::map<std::string, ClassInfo> classes;
    return classes;
}

// The dynamic property that ties a Qt object to its window; AttachWidget sets it, HwndOfWidget
// reads it and RemoveWindow clears it.
constexpr const char* kHwndProperty = "pmHwnd";

struct BuiltinClass {
    PCSZ name;
    Kind kind;
    // Runs when the record already has its handle and is in the table. The parent widget is null
    // when there is no parent window or the parent has no widget.
    void (*create)(Window&, QWidget*);
    PFNWP proc;
};

const BuiltinClass kBuiltins[] = {
    {WC_MLE, Kind::Mle, CreateMle, MleProc},
    {WC_LISTBOX, Kind::ListBox, CreateListBox, ListBoxProc},
    {WC_BUTTON, Kind::Button, CreateButton, ButtonProc},
    {WC_ENTRYFIELD, Kind::EntryField, CreateEntryField, EntryFieldProc},
    {WC_STATIC, Kind::Static, CreateStatic, StaticProc},
};

const BuiltinClass* FindBuiltin(const std::string& name) {
    // Names are compared as text, so case counts.
    for (const auto& b : kBuiltins)
        if (name == b.name) return &b;
    return nullptr;
}

// The window's words at `index` when `size` bytes fit there, or null.
BYTE* WordsAt(Window& w, LONG index, std::size_t size) {
    // The test for a negative index must come first, since the cast would turn it into a huge
    // number. With 8 bytes of words, 4 bytes at index 4 fit (4 + 4 = 8), but at index 5 they do
    // not (9 > 8).
    if (index < 0 || static_cast<std::size_t>(index) + size > w.words.size()) return nullptr;
    return w.words.data() + index;
}

// Works from the top down: the window hears WM_DESTROY while its children still exist, then the
// children go, then its own record. Window procedures run on the way and may destroy windows
// themselves, so the handle is looked up again rather than trusting the old pointer.
void DestroyTree(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    WinSendMsg(hwnd, WM_DESTROY, 0, 0);
    w = Find(hwnd);
    if (!w) return;
    // A modeless dialog closed while it is active leaves the keys to its owner.
    if (IsDialog(*w) && w->widget && w->widget->isActiveWindow()) {
        w->widget->hide();
        ActivateOwner(*w);
    }
    // A copy, because RemoveWindow takes each child out of the parent's own list while this loop
    // runs.
    const std::vector<HWND> children = w->children;
    for (HWND child : children) DestroyTree(child);
    w = Find(hwnd);
    if (!w) return;
    // A frame names its menu in a field of its own. If the menu was among the children too, it is
    // gone by now and this call finds nothing.
    if (w->kind == Kind::Frame && w->menu) DestroyTree(w->menu);
    w = Find(hwnd);
    if (w) RemoveWindow(hwnd);
}

}  // namespace

// The defaults suit a control with no text store of its own: WinSetWindowText has already put the
// bytes in the record, and Text reads them back from there.
void ControlState::SetText(HWND, std::string_view) {}
std::string ControlState::TextUtf8(HWND hwnd) const { return CodePageToUtf8(CodePageOf(hwnd), Text(hwnd)); }
// This default goes through the code page, so a character that has no byte there becomes "?". A
// control that can hold Unicode must override it, and TextUtf8 as well, to keep such characters.
void ControlState::SetTextUnicode(HWND hwnd, const QString& text) { SetText(hwnd, FromQString(text, CodePageOf(hwnd))); }
std::string ControlState::Text(HWND hwnd) const {
    const Window* w = Find(hwnd);
    return w ? w->text : std::string();
}

// Sent, not posted: the owner's procedure has run when this returns, and it may have destroyed the
// control. Callers must look the control up again before they touch it.
void NotifyOwner(HWND control, USHORT code) {
    if (Window* w = Find(control))
        WinSendMsg(w->owner, WM_CONTROL, MPFROM2SHORT(w->id, code), MPFROMHWND(control));
}

Window* Find(HWND hwnd) {
    // For 0x00030005 the slot is 5 and the generation 3. Once another window has taken slot 5 with
    // generation 4, the old handle finds nothing.
    const ULONG slot = hwnd & 0xFFFF;
    const USHORT generation = static_cast<USHORT>(hwnd >> 16);
    auto& table = Slots();
    if (slot == 0 || slot >= table.size()) return nullptr;
    Slot& s = table[slot];
    if (!s.window || s.generation != generation) return nullptr;
    return s.window.get();
}

// Takes ownership of the record and reuses the lowest free slot before growing the table. On
// failure the record is destroyed with the argument.
HWND AddWindow(std::unique_ptr<Window> w) {
    auto& table = Slots();
    std::size_t index = 1;
    while (index < table.size() && table[index].window) ++index;
    if (index == table.size()) {
        // The slot number has only the low 16 bits of the handle, so the last usable slot is
        // 0xFFFF.
        if (table.size() > 0xFFFF) return NULLHANDLE;
        table.emplace_back();
    }
    Slot& s = table[index];
    s.generation = static_cast<USHORT>(s.generation + 1 == 0 ? 1 : s.generation + 1);
    // The first window in slot 1 has generation 1 and so the handle 0x00010001.
    const HWND hwnd = (static_cast<ULONG>(s.generation) << 16) | static_cast<ULONG>(index);
    w->hwnd = hwnd;
    s.window = std::move(w);
    return hwnd;
}

// Removes one record without sending messages or touching its children; DestroyTree deals with
// those first.
void RemoveWindow(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return;
    if (Window* parent = Find(w->parent)) {
        auto& c = parent->children;
        c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
    }
    // Take the record out first, so that whatever Qt reports while the widget
    // goes finds no window any more.
    std::unique_ptr<Window> record = std::move(Slots()[hwnd & 0xFFFF].window);
    if (record->widget) {
        QWidget* widget = record->widget;
        widget->setProperty(kHwndProperty, QVariant());
        widget->hide();
        // Deleted from the event loop and not here, because the call may come from inside one of
        // this widget's own events or signals.
        widget->deleteLater();
    }
    record->state.reset();
}

// Climbs the Qt parents, since an event may reach an inner part of a control that carries no
// handle itself. A handle that is no longer valid is passed over and the search goes on upward.
HWND HwndOfWidget(const QObject* object) {
    for (const QObject* o = object; o; o = o->parent()) {
        const QVariant v = o->property(kHwndProperty);
        if (v.isValid()) {
            const HWND hwnd = v.toUInt();
            if (Find(hwnd)) return hwnd;
        }
    }
    return NULLHANDLE;
}

// The window must have been through AddWindow before, or the property would hold no usable handle.
void AttachWidget(Window& w, QWidget* widget) {
    w.widget = widget;
    if (widget) widget->setProperty(kHwndProperty, QVariant::fromValue<uint>(w.hwnd));
}

// A snapshot in slot order, which is not the order of creation once slots are reused. Entries may
// die while the caller walks it.
std::vector<HWND> AllWindows() {
    std::vector<HWND> out;
    for (const auto& s : Slots())
        if (s.window) out.push_back(s.window->hwnd);
    return out;
}

}  // namespace pmlayer

using namespace pmlayer;

BOOL WinRegisterClass(HAB, PCSZ pszClassName, PFNWP pfnWndProc, ULONG flStyle,
                      ULONG cbWindowData) {
    if (!pszClassName || !*pszClassName || !pfnWndProc) return FALSE;
    // WinCreateWindow prefers a built-in class, so a registered one of the same name could not be
    // reached.
    if (FindBuiltin(pszClassName)) return FALSE;
    Classes()[pszClassName] = ClassInfo{pfnWndProc, flStyle, cbWindowData};
    return TRUE;
}

// The order matters: the record enters the table, the widget is made and placed, WM_CREATE is
// sent, and only then is the window shown. The procedure can therefore use its handle and widget
// during WM_CREATE, and its changes are made before the window appears.
HWND WinCreateWindow(HWND hwndParent, PCSZ pszClass, PCSZ pszName, ULONG flStyle, LONG x, LONG y,
                     LONG cx, LONG cy, HWND hwndOwner, HWND hwndInsertBehind, ULONG id,
                     PVOID pCtlData, PVOID pPresParams) {
    if (!LayerStarted() || !pszClass) return NULLHANDLE;
    Window* parent = Find(hwndParent);
    if (!parent && hwndParent != HWND_DESKTOP && hwndParent != HWND_OBJECT) return NULLHANDLE;
    const std::string className = pszClass;
    const BuiltinClass* builtin = FindBuiltin(className);
    const auto registered = Classes().find(className);
    if (!builtin && registered == Classes().end()) return NULLHANDLE;

    auto record = std::make_unique<Window>();
    record->className = className;
    record->parent = parent ? hwndParent : (hwndParent == HWND_OBJECT ? HWND_OBJECT : HWND_DESKTOP);
    record->owner = Find(hwndOwner) ? hwndOwner : NULLHANDLE;
    // Only the low 16 bits are kept, so 0x10005 is stored as 5; WinWindowFromID cuts the id it is
    // given in the same way.
    record->id = static_cast<USHORT>(id);
    record->style = flStyle;
    record->x = x;
    record->y = y;
    record->cx = cx < 0 ? 0 : cx;
    record->cy = cy < 0 ? 0 : cy;
    record->text = SafeString(pszName);
    if (builtin) {
        record->kind = builtin->kind;
        record->proc = builtin->proc;
    } else {
        record->kind = Kind::Plain;
        record->proc = registered->second.proc;
        record->classStyle = registered->second.style;
        // The window words start as zeros, so a pointer or number read before it is set comes back
        // as 0.
        record->words.assign(registered->second.cbWindowData, 0);
    }
    const HWND hwnd = AddWindow(std::move(record));
    if (!hwnd) return NULLHANDLE;
    Window* w = Find(hwnd);
    if (parent) parent->children.push_back(hwnd);

    QWidget* parentWidget = parent ? parent->widget.data() : nullptr;
    if (builtin)
        builtin->create(*w, parentWidget);
    else
        CreatePlain(*w, parentWidget);
    // Creating the widget can run other code, so the window may be gone already.
    w = Find(hwnd);
    if (!w) return NULLHANDLE;
    if (w->widget) {
        PlaceWidget(*w);
        if (flStyle & WS_DISABLED) w->widget->setEnabled(false);
        if (hwndInsertBehind == HWND_BOTTOM) w->widget->lower();
    }

    // Lives on the stack and passes the caller's pointers on, so a procedure must copy what it
    // wants to keep after WM_CREATE.
    CREATESTRUCT cs{};
    cs.pPresParams = pPresParams;
    cs.pCtlData = pCtlData;
    cs.id = id;
    cs.hwndInsertBehind = hwndInsertBehind;
    cs.hwndOwner = hwndOwner;
    cs.cx = w->cx;
    cs.cy = w->cy;
    cs.x = x;
    cs.y = y;
    cs.flStyle = flStyle;
    cs.pszText = pszName;
    cs.pszClass = pszClass;
    cs.hwndParent = hwndParent;
    // Any result but 0 refuses the window. It is then destroyed in the usual way, so its procedure
    // still gets WM_DESTROY.
    if (WinSendMsg(hwnd, WM_CREATE, MPFROMP(pCtlData), MPFROMP(&cs)) != 0) {
        WinDestroyWindow(hwnd);
        return NULLHANDLE;
    }
    w = Find(hwnd);
    if (!w) return NULLHANDLE;
    // Qt shows a child along with its parent unless it was hidden explicitly, hence the hide. A
    // top-level widget stays hidden until it is shown.
    if (w->widget) {
        if (flStyle & WS_VISIBLE)
            w->widget->show();
        else if (!w->widget->isWindow())
            w->widget->hide();
    }
    return hwnd;
}

BOOL WinDestroyWindow(HWND hwnd) {
    if (!Find(hwnd)) return FALSE;
    DestroyTree(hwnd);
    return TRUE;
}

BOOL WinIsWindow(HAB, HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

HWND WinQueryWindow(HWND hwnd, LONG cmd) {
    Window* w = Find(hwnd);
    if (!w) return NULLHANDLE;
    switch (cmd) {
        case QW_PARENT:
            return w->parent;
        case QW_OWNER:
            return w->owner;
        case QW_TOP:
            return w->children.empty() ? NULLHANDLE : w->children.front();
        case QW_BOTTOM:
            return w->children.empty() ? NULLHANDLE : w->children.back();
        case QW_NEXT:
        case QW_PREV: {
            // The desktop has no record, so a top-level window has no siblings here and gets
            // NULLHANDLE.
            Window* p = Find(w->parent);
            if (!p) return NULLHANDLE;
            auto& c = p->children;
            auto it = std::find(c.begin(), c.end(), hwnd);
            if (it == c.end()) return NULLHANDLE;
            // With the list A, B, C, the next of A is B and the next of C is NULLHANDLE.
            if (cmd == QW_NEXT) return (it + 1 == c.end()) ? NULLHANDLE : *(it + 1);
            return it == c.begin() ? NULLHANDLE : *(it - 1);
        }
        default:
            return NULLHANDLE;
    }
}

HWND WinWindowFromID(HWND hwndParent, ULONG id) {
    Window* p = Find(hwndParent);
    if (!p) return NULLHANDLE;
    // A frame's menu and client are found through its fields, whatever ids they carry; if the
    // field names no living window, the children are searched as usual.
    if (p->kind == Kind::Frame) {
        if (id == FID_MENU && Find(p->menu)) return p->menu;
        if (id == FID_CLIENT && Find(p->client)) return p->client;
    }
    for (HWND child : p->children) {
        Window* c = Find(child);
        if (c && c->id == static_cast<USHORT>(id)) return child;
    }
    return NULLHANDLE;
}

HAB WinQueryAnchorBlock(HWND hwnd) { return Find(hwnd) ? 1 : NULLHANDLE; }

USHORT WinQueryWindowUShort(HWND hwnd, LONG index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (index == QWS_ID) return w->id;
    USHORT v = 0;
    // Copied bytewise, since the index need not be aligned. An index out of range gives 0, just
    // like a stored 0.
    if (const BYTE* p = WordsAt(*w, index, sizeof v)) std::memcpy(&v, p, sizeof v);
    return v;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    if (index == QWL_STYLE) {
        // These two bits go stale in the stored style, so they are taken out and read from the
        // widget. Qt counts a widget as visible only if its ancestors are too, so a child of a
        // hidden window reads as not visible.
        ULONG style = w->style & ~(WS_VISIBLE | WS_DISABLED);
        if (w->widget ? w->widget->isVisible() : (w->style & WS_VISIBLE)) style |= WS_VISIBLE;
        if (w->widget && !w->widget->isEnabled()) style |= WS_DISABLED;
        return style;
    }
    ULONG v = 0;
    if (const BYTE* p = WordsAt(*w, index, sizeof v)) std::memcpy(&v, p, sizeof v);
    return v;
}

BOOL WinSetWindowULong(HWND hwnd, LONG index, ULONG value) {
    Window* w = Find(hwnd);
    BYTE* p = w ? WordsAt(*w, index, sizeof value) : nullptr;
    if (!p) return FALSE;
    std::memcpy(p, &value, sizeof value);
    return TRUE;
}

// Needs the full size of a pointer: on a 64-bit platform a class with 4 bytes of window data
// cannot hold one, and the result is null.
PVOID WinQueryWindowPtr(HWND hwnd, LONG index) {
    Window* w = Find(hwnd);
    void* p = nullptr;
    if (const BYTE* at = w ? WordsAt(*w, index, sizeof p) : nullptr) std::memcpy(&p, at, sizeof p);
    return p;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, PVOID p) {
    Window* w = Find(hwnd);
    BYTE* at = w ? WordsAt(*w, index, sizeof p) : nullptr;
    if (!at) return FALSE;
    std::memcpy(at, &p, sizeof p);
    return TRUE;
}

// The record and the control both get the text; only frames and dialogs show it as a title. A null
// text counts as empty.
BOOL WinSetWindowText(HWND hwnd, PCSZ pszText) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    w->text = SafeString(pszText);
    if (w->state) w->state->SetText(hwnd, w->text);
    if (w->kind == Kind::Frame || w->kind == Kind::Dialog) {
        if (w->widget) w->widget->setWindowTitle(ToQString(w->text, *w->codePage));
    }
    return TRUE;
}

BOOL WinSetWindowTextUtf8(HWND hwnd, const char* utf8) {
    Window* w = Find(hwnd);
    if (!w) return FALSE;
    const QString text = QString::fromUtf8(utf8 ? utf8 : "");
    w->text = FromQString(text, *w->codePage);
    // The control and the title get the full Unicode text, while the record's copy above has "?"
    // for what the code page lacks.
    if (w->state) w->state->SetTextUnicode(hwnd, text);
    if (w->kind == Kind::Frame || w->kind == Kind::Dialog) {
        if (w->widget) w->widget->setWindowTitle(text);
    }
    return TRUE;
}

LONG WinQueryWindowText(HWND hwnd, LONG cchBufferMax, PCH pchBuffer) {
    Window* w = Find(hwnd);
    if (!w) {
        // The buffer is ended even for a dead handle, so a caller that ignores the result reads an
        // empty string.
        if (pchBuffer && cchBufferMax > 0) pchBuffer[0] = 0;
        return 0;
    }
    // The control comes first, since its text may have changed after the record's copy was set.
    const std::string text = w->state ? w->state->Text(hwnd) : w->text;
    return CopyOut(text, cchBufferMax, pchBuffer);
}

LONG WinQueryWindowTextUtf8(HWND hwnd, LONG cchBufferMax, char* pchBuffer) {
    Window* w = Find(hwnd);
    if (!pchBuffer || cchBufferMax <= 0) return 0;
    pchBuffer[0] = 0;
    std::string text;
    if (w) text = w->state ? w->state->TextUtf8(hwnd) : CodePageToUtf8(*w->codePage, w->text);
    // One byte is kept for the final zero. "aé" is 61 C3 A9: a buffer of 3 gives n = 2, byte 2 is
    // a continuation byte, so n drops to 1 and only "a" is copied.
    std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(cchBufferMax - 1));
    // Cut between characters, never inside one.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return CopyOut(std::string_view(text).substr(0, n), cchBufferMax, pchBuffer);
}

// Counts code page bytes without the final zero, so a buffer needs one more. It is no measure for
// WinQueryWindowTextUtf8, where a character can take several bytes.
LONG WinQueryWindowTextLength(HWND hwnd) {
    Window* w = Find(hwnd);
    if (!w) return 0;
    return static_cast<LONG>((w->state ? w->state->Text(hwnd) : w->text).size());
}

BOOL WinSetWindowCp(HWND hwnd, ULONG idCodePage) {
    Window* w = Find(hwnd);
    // The range is tested before the cast, so a large number cannot turn into another valid one.
    const CodePage* page = idCodePage <= 0xFFFF ? FindCodePage(static_cast<int>(idCodePage)) : nullptr;
    if (!w || !page) return FALSE;
    // Bytes already stored are not converted; from now on they are read in the new page.
    w->codePage = page;
    return TRUE;
}

ULONG WinQueryWindowCp(HWND hwnd) {
    const Window* w = Find(hwnd);
    return w ? w->codePage->number : 0;
}

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG cbParam, const void* pbParam) {
    Window* w = pmlayer::Find(hwnd);
    if (!w || !w->widget || id != PP_FONTNAMESIZE || !pbParam) return FALSE;
    const auto* bytes = static_cast<const char*>(pbParam);
    // The value may fill cbParam bytes with no final zero, so the search for its end stops there.
    const std::string value(bytes, strnlen(bytes, cbParam));
    // The format is size, dot, face: "10.Helv" gives 10 points and "Helv". The first dot divides,
    // so later ones belong to the face name; ".Helv" and "10." are refused.
    const std::size_t dot = value.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= value.size()) return FALSE;
    int points = 0;
    for (std::size_t i = 0; i < dot; ++i) {
        // The limit is tested before multiplying, so points cannot pass 1000 * 10 + 9 and a long
        // run of digits cannot overflow.
        if (value[i] < '0' || value[i] > '9' || points > 1000) return FALSE;
        points = points * 10 + (value[i] - '0');
    }
    const QString face = pmlayer::ToQString(std::string_view(value).substr(dot + 1));
    // Size 0 never reaches QFont, which needs a point size above 0; the face goes to
    // SetStaticCellFace, whose answer is the result.
    if (points == 0) return pmlayer::SetStaticCellFace(hwnd, face) ? TRUE : FALSE;
    w->widget->setFont(QFont(face, points));
    return TRUE;
}
