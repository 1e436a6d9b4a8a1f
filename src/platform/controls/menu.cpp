// Menus: the action bar of a frame (a QMenuBar) and its submenus (QMenus),
// each a window with its items. A submenu taken off a menu with
// MM_REMOVEITEM stays alive and can be inserted again with its saved MENUITEM.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMainWindow>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOption>
#include <QTimer>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

// One item of a menu. MM_QUERYITEM hands out the MENUITEM, so its position and attributes must
// follow each change. The action is held by a QPointer because it can be deleted along with its
// widget; it then reads as null, and code here tests it before use.
struct MenuItemRec {
    MENUITEM item{};
    std::string text;
    QPointer<QAction> action;  // the submenu's own action for a submenu item
};

struct MenuState : ControlState {
    bool actionBar = false;
    bool popup = false;            // a pop-up menu of its own (WinLoadMenu without a frame)
    std::vector<MenuItemRec> items;
    HWND holder = NULLHANDLE;      // the menu whose item this submenu is (or was)
    std::vector<HWND> submenus;    // on the action bar or a pop-up: every submenu built under it
    HWND popupOwner = NULLHANDLE;  // a pop-up's: where its commands go (WinPopupMenu)
};

MenuState* StateOf(HWND hwnd) { return StateOfKind<MenuState>(hwnd, Kind::Menu); }

// The application's style, except that an item of a selected action bar
// (F10 or Alt pressed alone: the bar has the focus) is drawn highlighted
// as an open one is; the style draws the highlight only under an open menu.
class ActionBarStyle : public QProxyStyle {
public:
    // Built from the style's name, the proxy creates a base style of its own. Given the
    // application's style object instead, it would take ownership of it and delete it with the
    // bar.
    ActionBarStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() &&
            (item->state & State_Selected)) {
            // The option is const, so a copy is changed. State_Sunken is the flag that an open
            // item of the bar carries.
            QStyleOptionMenuItem selected = *item;
            selected.state |= State_Sunken;
            QProxyStyle::drawControl(element, &selected, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// Esc in a menu that hangs on the action bar closes it, and Qt then leaves
// the bar selected (its item highlighted, the focus on the bar), so that
// the next Esc would only leave the bar. Here the bar is left with the menu:
// once the menu is closed, Esc is the window's again (Back in the viewer).
// A menu that hangs on another menu goes back to that one, as ever.
class LeaveBarWithMenu : public QObject {
public:
    LeaveBarWithMenu(HWND menu, QObject* parent) : QObject(parent), menu_(menu) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        if (QMenuBar* bar = HoldingBar()) {
            // After the menu has handled the key and closed: the bar in its
            // selected state takes Esc as the key that leaves it.
            QTimer::singleShot(0, bar, [bar] {
                if (!bar->hasFocus()) return;
                QKeyEvent leave(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(bar, &leave);
            });
        }
        return false;
    }

private:
    QMenuBar* HoldingBar() const;
    HWND menu_;
};

// The action bar or pop-up menu that the menu hangs under (or is).
HWND TopMenuOf(HWND menu) {
    for (int depth = 0; depth < 64 && menu; ++depth) {
        MenuState* s = StateOf(menu);
        if (!s) return NULLHANDLE;
        if (s->actionBar || s->popup) return menu;
        menu = s->holder;
    }
    return NULLHANDLE;
}

// Where the menu's messages go: the client of the frame that owns the
// action bar, or the owner a pop-up menu was shown for.
HWND CommandTarget(HWND menu) {
    const HWND top = TopMenuOf(menu);
    if (MenuState* s = StateOf(top); s && s->popup) {
        const HWND owner = s->popupOwner ? s->popupOwner : Find(top)->owner;
        return Find(owner) ? owner : NULLHANDLE;
    }
    Window* bar = Find(top);
    if (!bar) return NULLHANDLE;
    Window* frame = Find(bar->owner);
    if (!frame) return NULLHANDLE;
    return Find(frame->client) ? frame->client : frame->hwnd;
}

// Looks through the menu's own items before going down into submenus, so with a duplicate id the
// one on the upper menu wins, and among equals on one menu the first. The output arguments are
// written on a hit and otherwise left alone. The depth limit guards against menus nested in a
// circle.
bool FindItem(HWND menu, USHORT id, bool deep, HWND* foundMenu, std::size_t* index, int depth = 0) {
    MenuState* s = StateOf(menu);
    if (!s || depth > 64) return false;
    for (std::size_t i = 0; i < s->items.size(); ++i) {
        if (s->items[i].item.id == id) {
            *foundMenu = menu;
            *index = i;
            return true;
        }
    }
    if (!deep) return false;
    for (const MenuItemRec& r : s->items)
        if (r.item.hwndSubMenu && FindItem(r.item.hwndSubMenu, id, true, foundMenu, index, depth + 1))
            return true;
    return false;
}

// A submenu whose dimmed items (MIA_DIMMED) look as disabled ones do and
// can still be chosen.
class PopupMenu : public QMenu {
protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override {
        QMenu::initStyleOption(option, action);
        if (!action || !action->property(kDimmed).toBool()) return;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
                option->palette.setColor(group, role, option->palette.color(QPalette::Disabled, role));
        }
    }

public:
    static constexpr const char* kDimmed = "tomelensDimmed";
};

void ApplyAttributes(MenuItemRec& r) {
    if (!r.action) return;
    r.action->setProperty(PopupMenu::kDimmed, (r.item.afAttribute & MIA_DIMMED) != 0);
    r.action->setEnabled(!(r.item.afAttribute & MIA_DISABLED));
    if (r.item.afAttribute & MIA_CHECKED) {
        r.action->setCheckable(true);
        r.action->setChecked(true);
    } else if (r.action->isCheckable()) {
        r.action->setChecked(false);
    }
}

// Gives null for a dead window and also for an action bar, whose widget is a QMenuBar. InsertItem
// then has no popup to hang on the item.
QMenu* PopupOf(HWND menu) {
    Window* w = Find(menu);
    return w ? qobject_cast<QMenu*>(w->widget.data()) : nullptr;
}

// The first half of mp1 is the item and the second tells a choice (1) from a mere highlight (0). A
// menu that leads to no frame has no target, and the message is dropped.
void SendMenuSelect(HWND menu, USHORT id, bool chosen) {
    if (HWND target = CommandTarget(menu))
        WinSendMsg(target, WM_MENUSELECT, MPFROM2SHORT(id, chosen ? 1 : 0), MPFROMHWND(menu));
}

// The item of the holding menu whose submenu this is.
bool HolderItem(HWND submenu, HWND* holder, USHORT* id) {
    MenuState* s = StateOf(submenu);
    if (!s) return false;
    // Reads the menu last noted as the holder; it may be gone, or may no longer have this submenu
    // among its items, and both cases return false.
    MenuState* h = StateOf(s->holder);
    if (!h) return false;
    for (const MenuItemRec& r : h->items) {
        if (r.item.hwndSubMenu == submenu) {
            *holder = s->holder;
            *id = r.item.id;
            return true;
        }
    }
    return false;
}

QMenuBar* LeaveBarWithMenu::HoldingBar() const {
    HWND holder = NULLHANDLE;
    USHORT id = 0;
    if (!HolderItem(menu_, &holder, &id)) return nullptr;
    const MenuState* h = StateOf(holder);
    Window* w = Find(holder);
    return h && h->actionBar && w ? qobject_cast<QMenuBar*>(w->widget.data()) : nullptr;
}

// An item's text: before its tab, the item's name; after it, its key, which
// the action then carries as its shortcut: Qt shows it in the key column and
// gives it to screen readers with the mnemonic. Qt never acts on it: the
// frame's accelerator table claims the key before any shortcut (accel.cpp),
// and the shortcut would match only inside the open menu itself.
void SetItemLabel(QAction& action, const QString& text) {
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    const QKeySequence key = tab < 0 ? QKeySequence()
                                     : QKeySequence::fromString(text.mid(tab + 1), QKeySequence::PortableText);
    if (key.isEmpty() || key[0].key() == Qt::Key_unknown) {
        // A second column that is no key (a recent guide's path) follows the
        // name after a gap: a tab would stay in what a screen reader reads.
        action.setText(tab < 0 ? text : text.left(tab) + QStringLiteral("    ") + text.mid(tab + 1));
        action.setShortcut(QKeySequence());
        return;
    }
    action.setText(text.left(tab));
    action.setShortcutContext(Qt::WidgetShortcut);
    action.setShortcutVisibleInContextMenu(true);
    action.setShortcut(key);
}

void SetItemText(QAction& action, std::string_view bytes, const CodePage& page) {
    SetItemLabel(action, MnemonicText(bytes, page));
}

// The code page of an item's text: its submenu's for an item that opens one
// (a guide menu's title, in the guide's), else its menu's.
const CodePage& ItemCodePage(HWND menu, const MENUITEM& item) {
    const bool opensOne = (item.afStyle & MIS_SUBMENU) && Find(item.hwndSubMenu);
    return CodePageOf(opensOne ? item.hwndSubMenu : menu);
}

// Null for an index at the end, which is what QWidget::insertAction takes as a request to append.
QAction* ActionAt(MenuState& s, std::size_t index) {
    return index < s.items.size() ? s.items[index].action.data() : nullptr;
}

// `utf8`: the text is UTF-8 (MM_INSERTITEMUTF8), kept in the item's code page.
MRESULT InsertItem(HWND hwnd, MenuState& s, const MENUITEM* mi, PCSZ text, bool utf8 = false) {
    Window* w = Find(hwnd);
    if (!mi || !w || !w->widget) return MRFROMLONG(MIT_ERROR);
    QMenu* sub = (mi->afStyle & MIS_SUBMENU) ? PopupOf(mi->hwndSubMenu) : nullptr;
    if (sub) {
        // A submenu hangs on one menu only: take it off where it is first.
        HWND oldHolder = NULLHANDLE;
        USHORT oldId = 0;
        if (HolderItem(mi->hwndSubMenu, &oldHolder, &oldId))
            WinSendMsg(oldHolder, MM_REMOVEITEM, MPFROM2SHORT(oldId, FALSE), 0);
        if (MenuState* subState = StateOf(mi->hwndSubMenu)) subState->holder = hwnd;
    }
    MenuItemRec r;
    r.item = *mi;
    r.text = SafeString(text);
    std::size_t pos = s.items.size();
    if (mi->iPosition >= 0 && static_cast<std::size_t>(mi->iPosition) < s.items.size())
        pos = static_cast<std::size_t>(mi->iPosition);
    r.item.iPosition = static_cast<SHORT>(pos);
    if (!sub) r.item.hwndSubMenu = (mi->afStyle & MIS_SUBMENU) ? NULLHANDLE : mi->hwndSubMenu;
    QAction* action = nullptr;
    if (sub) {
        action = sub->menuAction();
    } else {
        action = new QAction(w->widget);
        if (mi->afStyle & MIS_SEPARATOR) action->setSeparator(true);
        const USHORT id = mi->id;
        QObject::connect(action, &QAction::triggered, action, [hwnd, id]() {
            HWND target = CommandTarget(hwnd);
            if (!target) return;
            SendMenuSelect(hwnd, id, true);
            PostInputMessage(target, WM_COMMAND, MPFROM2SHORT(id, 0), MPFROM2SHORT(CMDSRC_MENU, FALSE));
        });
    }
    if (utf8) {
        const QString unicode = QString::fromUtf8(r.text.data(), static_cast<qsizetype>(r.text.size()));
        r.text = FromQString(unicode, ItemCodePage(hwnd, r.item));
        SetItemLabel(*action, MnemonicText(unicode));
    } else {
        SetItemText(*action, r.text, ItemCodePage(hwnd, r.item));
    }
    action->setData(QVariant::fromValue<uint>(mi->id));
    r.action = action;
    w->widget->insertAction(ActionAt(s, pos), action);
    ApplyAttributes(r);
    s.items.insert(s.items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(r));
    for (std::size_t i = 0; i < s.items.size(); ++i) s.items[i].item.iPosition = static_cast<SHORT>(i);
    return MRFROMSHORT(static_cast<USHORT>(pos));
}

// Shared by MM_REMOVEITEM and MM_DELETEITEM, which differ in whether a submenu's window is
// destroyed. Returns the number of items left on the menu that held the item, and also 0 if the id
// was not found.
MRESULT TakeItem(HWND hwnd, USHORT id, bool deep, bool destroySubmenu) {
    HWND menu = NULLHANDLE;
    std::size_t index = 0;
    if (!FindItem(hwnd, id, deep, &menu, &index)) return MRFROMSHORT(0);
    // In a deep search the item may lie on a submenu, so the state and the widget are those of the
    // menu found, not of hwnd.
    MenuState* s = StateOf(menu);
    Window* w = Find(menu);
    // A copy, since the erase below destroys the record while its action and submenu are still
    // needed.
    MenuItemRec r = s->items[index];
    s->items.erase(s->items.begin() + static_cast<std::ptrdiff_t>(index));
    for (std::size_t i = 0; i < s->items.size(); ++i) s->items[i].item.iPosition = static_cast<SHORT>(i);
    // Detaches the action from the widget without deleting it.
    if (r.action && w && w->widget) w->widget->removeAction(r.action);
    // A live submenu keeps its action, which belongs to its popup, and can be inserted again. In
    // the other case the action was made by InsertItem for this item alone and is deleted here.
    if (r.item.hwndSubMenu && Find(r.item.hwndSubMenu)) {
        if (destroySubmenu) WinDestroyWindow(r.item.hwndSubMenu);
    } else if (r.action) {
        delete r.action.data();
    }
    return MRFROMSHORT(static_cast<USHORT>(s->items.size()));
}

void FillItem(const MenuItemRec& r, MENUITEM* out) {
    if (out) *out = r.item;
}

}  // namespace

HWND CreateMenuWindow(HWND owner, bool actionBar) {
    auto record = std::make_unique<Window>();
    record->kind = Kind::Menu;
    record->className = WC_MENU;
    record->proc = MenuProc;
    record->parent = HWND_OBJECT;
    record->owner = owner;
    record->id = actionBar ? FID_MENU : 0;
    const HWND hwnd = AddWindow(std::move(record));
    if (!hwnd) return NULLHANDLE;
    Window* w = Find(hwnd);
    auto state = std::make_unique<MenuState>();
    state->actionBar = actionBar;
    if (actionBar) {
        auto* bar = new QMenuBar;
        bar->setNativeMenuBar(false);
        auto* style = new ActionBarStyle;
        style->setParent(bar);
        bar->setStyle(style);
        QObject::connect(bar, &QMenuBar::hovered, bar, [hwnd](QAction* a) {
            if (a) SendMenuSelect(hwnd, static_cast<USHORT>(a->data().toUInt()), false);
        });
        AttachWidget(*w, bar);
    } else {
        auto* popup = new PopupMenu;
        QObject::connect(popup, &QMenu::aboutToShow, popup, [hwnd]() {
            HWND holder = NULLHANDLE;
            USHORT id = 0;
            if (!HolderItem(hwnd, &holder, &id)) return;
            if (HWND target = CommandTarget(hwnd))
                WinSendMsg(target, WM_INITMENU, MPFROMSHORT(id), MPFROMHWND(hwnd));
            SendMenuSelect(holder, id, false);
        });
        QObject::connect(popup, &QMenu::hovered, popup, [hwnd](QAction* a) {
            if (a && !a->isSeparator()) SendMenuSelect(hwnd, static_cast<USHORT>(a->data().toUInt()), false);
        });
        popup->installEventFilter(new LeaveBarWithMenu(hwnd, popup));
        AttachWidget(*w, popup);
    }
    w->state = std::move(state);
    return hwnd;
}

// Builds a menu from its template, calling itself for each submenu before the item that holds it
// is inserted, since that item needs the submenu's handle. Without a template or items the result
// is an empty menu, not a failure.
HWND BuildMenu(HWND owner, const MenuTemplate* tmpl, bool actionBar) {
    const HWND menu = CreateMenuWindow(owner, actionBar);
    if (!menu) return NULLHANDLE;
    MenuState* top = StateOf(menu);
    if (!tmpl || !tmpl->items) return menu;
    for (std::size_t i = 0; i < tmpl->count; ++i) {
        const MenuItemTemplate& t = tmpl->items[i];
        MENUITEM mi{};
        // Appending keeps the items in the template's order.
        mi.iPosition = MIT_END;
        mi.afStyle = t.afStyle;
        mi.afAttribute = t.afAttribute;
        mi.id = t.id;
        if (t.afStyle & MIS_SUBMENU) {
            mi.hwndSubMenu = BuildMenu(menu, t.submenu, false);
            MenuState* sub = StateOf(mi.hwndSubMenu);
            // Each menu keeps every submenu built below it, so that they all
            // end with the action bar, on it or taken off it.
            top->submenus.push_back(mi.hwndSubMenu);
            if (sub) {
                // The handles move up one level and leave the lower list, so each stands in one
                // list and is destroyed from one place. If a bar holds File and File holds Recent,
                // File first lists Recent; the bar then lists File and Recent, and File's list is
                // empty.
                top->submenus.insert(top->submenus.end(), sub->submenus.begin(), sub->submenus.end());
                sub->submenus.clear();
            }
        }
        InsertItem(menu, *top, &mi, t.text);
    }
    return menu;
}

HWND MenuCommandTarget(HWND menu) { return CommandTarget(menu); }

// Searches submenus too. An item without attributes gives 0, so a missing item is told apart by
// -1.
LONG MenuItemAttributes(HWND menu, USHORT id) {
    HWND found = NULLHANDLE;
    std::size_t index = 0;
    if (!FindItem(menu, id, true, &found, &index)) return -1;
    return StateOf(found)->items[index].item.afAttribute;
}

MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    MenuState* s = StateOf(hwnd);
    if (!s) return 0;
    const USHORT id = SHORT1FROMMP(mp1);
    const bool deep = SHORT2FROMMP(mp1) != 0;
    switch (msg) {
        case MM_INSERTITEM:
        case MM_INSERTITEMUTF8:
            return InsertItem(hwnd, *s, static_cast<const MENUITEM*>(PVOIDFROMMP(mp1)),
                              static_cast<PCSZ>(PVOIDFROMMP(mp2)), msg == MM_INSERTITEMUTF8);
        case MM_REMOVEITEM:
            return TakeItem(hwnd, id, deep, false);
        case MM_DELETEITEM:
            return TakeItem(hwnd, id, deep, true);
        case MM_QUERYITEMCOUNT:
            return MRFROMSHORT(static_cast<USHORT>(s->items.size()));
        case MM_QUERYITEM:
        case MM_SETITEMATTR:
        case MM_QUERYITEMATTR:
        case MM_ISITEMVALID:
        case MM_ITEMPOSITIONFROMID:
        case MM_SETITEMTEXT:
        case MM_QUERYITEMTEXT:
        case MM_QUERYITEMTEXTLENGTH:
        case MM_SETITEMHANDLE: {
            // MM_SETITEMTEXT, MM_QUERYITEMTEXTLENGTH and MM_SETITEMHANDLE search submenus too.
            const bool anyDepth = deep || msg == MM_SETITEMTEXT || msg == MM_QUERYITEMTEXTLENGTH ||
                                  msg == MM_SETITEMHANDLE;
            HWND found = NULLHANDLE;
            std::size_t index = 0;
            if (msg == MM_QUERYITEMTEXT) {
                if (!FindItem(hwnd, id, true, &found, &index)) {
                    CopyOut({}, SHORT2FROMMP(mp1), static_cast<char*>(PVOIDFROMMP(mp2)));
                    return 0;
                }
            } else if (!FindItem(hwnd, id, anyDepth, &found, &index)) {
                return msg == MM_ITEMPOSITIONFROMID ? MRFROMLONG(MIT_NONE) : 0;
            }
            MenuItemRec& r = StateOf(found)->items[index];
            switch (msg) {
                case MM_QUERYITEM:
                    FillItem(r, static_cast<MENUITEM*>(PVOIDFROMMP(mp2)));
                    return TRUE;
                case MM_SETITEMATTR: {
                    const USHORT mask = SHORT1FROMMP(mp2), value = SHORT2FROMMP(mp2);
                    r.item.afAttribute = static_cast<USHORT>((r.item.afAttribute & ~mask) | (value & mask));
                    ApplyAttributes(r);
                    return TRUE;
                }
                case MM_QUERYITEMATTR:
                    return MRFROMSHORT(static_cast<USHORT>(r.item.afAttribute & SHORT1FROMMP(mp2)));
                case MM_ISITEMVALID:
                    return (r.item.afAttribute & MIA_DISABLED) ? FALSE : TRUE;
                case MM_ITEMPOSITIONFROMID:
                    return MRFROMSHORT(static_cast<USHORT>(index));
                case MM_SETITEMTEXT:
                    r.text = SafeString(static_cast<PCSZ>(PVOIDFROMMP(mp2)));
                    if (r.action) SetItemText(*r.action, r.text, ItemCodePage(found, r.item));
                    return TRUE;
                case MM_QUERYITEMTEXT:
                    return MRFROMLONG(CopyOut(r.text, SHORT2FROMMP(mp1), static_cast<char*>(PVOIDFROMMP(mp2))));
                case MM_QUERYITEMTEXTLENGTH:
                    return MRFROMLONG(static_cast<LONG>(r.text.size()));
                case MM_SETITEMHANDLE:
                    r.item.hItem = ULONGFROMMP(mp2);
                    return TRUE;
            }
            return 0;
        }
        case MM_ITEMIDFROMPOSITION: {
            const LONG pos = LONGFROMMP(mp1);
            if (pos < 0 || static_cast<std::size_t>(pos) >= s->items.size()) return MRFROMLONG(MIT_ERROR);
            return MRFROMSHORT(s->items[static_cast<std::size_t>(pos)].item.id);
        }
        case WM_DESTROY: {
            const std::vector<HWND> subs = s->submenus;
            for (HWND sub : subs) WinDestroyWindow(sub);
            return 0;
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// QMenuBar takes Alt pressed and released alone as the key that selects
// it (the first item highlighted, nothing opened) and leaves it again; F10
// is the platform's other key for that, so it plays the same key events to
// the window's focus.
void ToggleActionBarSelection(HWND frame) {
    Window* w = Find(frame);
    auto* main = w ? qobject_cast<QMainWindow*>(w->widget.data()) : nullptr;
    if (!main || !Find(w->menu)) return;
    QWidget* focus = QApplication::focusWidget();
    // Focus in another top-level window, such as a dialog, is passed over and the frame gets the
    // events instead.
    QWidget* to = focus && focus->window() == main ? focus : main;
    // QMenuBar begins to watch for a lone Alt at this ShortcutOverride and acts on the release, so
    // the three events must come in this order with nothing in between.
    QKeyEvent claim(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(to, &claim);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(to, &down);
    // On release Alt is no longer held, so the event carries no modifier.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(to, &up);
}

}  // namespace pmlayer

using namespace pmlayer;

namespace {

// Its submenus are kept in its record (BuildMenu), and end with it.
HWND LoadPopupMenu(HWND owner, const MenuTemplate* tmpl) {
    const HWND menu = BuildMenu(owner, tmpl, false);
    if (MenuState* s = StateOf(menu)) s->popup = true;
    return menu;
}

// The first enabled item that is no separator.
QAction* FirstEnabledAction(QMenu& popup) {
    for (QAction* a : popup.actions())
        if (a->isEnabled() && !a->isSeparator() && a->isVisible()) return a;
    return nullptr;
}

}  // namespace

BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem, ULONG fs) {
    MenuState* s = StateOf(hwndMenu);
    QMenu* popup = PopupOf(hwndMenu);
    if (!s || !s->popup || !popup || !Find(hwndOwner)) return FALSE;
    s->popupOwner = hwndOwner;
    QPoint global(x, DesktopSize().height() - 1 - y);
    if (Window* parent = Find(hwndParent); parent && parent->widget)
        global = parent->widget->mapToGlobal(QPoint(x, parent->widget->height() - 1 - y));
    popup->popup(global);
    QAction* active = nullptr;
    if (fs & PU_SELECTITEM) {
        for (QAction* a : popup->actions())
            if (a->data().toUInt() == static_cast<uint>(idItem) && a->isEnabled()) active = a;
    }
    if (!active && (fs & PU_KEYBOARD)) active = FirstEnabledAction(*popup);
    if (active) popup->setActiveAction(active);
    return TRUE;
}

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
    Window* frame = Find(hwndFrame);
    const MenuTemplate* tmpl = FindMenuTemplate(hmod, idMenu);
    if (!tmpl) return NULLHANDLE;
    if ((frame && frame->kind != Kind::Frame) || hwndFrame == HWND_OBJECT) return LoadPopupMenu(hwndFrame, tmpl);
    if (!frame) return NULLHANDLE;
    const HWND bar = BuildMenu(hwndFrame, tmpl, true);
    if (!bar) return NULLHANDLE;
    if (Find(frame->menu)) WinDestroyWindow(frame->menu);
    frame->menu = bar;
    if (auto* main = qobject_cast<QMainWindow*>(frame->widget.data()))
        main->setMenuBar(static_cast<QMenuBar*>(Find(bar)->widget.data()));
    return bar;
}
