// The list box (WC_LISTBOX) over QListWidget: one selection at a time, each
// item a text and a 32-bit handle of the program's. The owner hears
// LN_SELECT when an item gets selected and LN_ENTER on a double click or Enter.
// Mouse button 2 is ignored.
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <algorithm>

#include "platform/core/layer.h"

namespace pmlayer {

namespace {

// Keeps a list of items beside a QListWidget and answers the LM_ messages on both. Row i of the
// widget and items[i] must stay the same item, so each insertion and deletion is made in both at
// the same place. Changes made by the program run with the selection model's signals blocked,
// while the user's reach the owner through the selectionChanged handler set up in CreateListBox. A
// selection made by the program is scrolled back into view by FollowSelection after insertions,
// deletions, showing and resizing, until keepSelectionInView is cleared.
struct ListItem {
    std::string text;  // in the list's code page
    ULONG handle = 0;
    std::string utf8;  // the text as given to LM_INSERTITEMUTF8, which sorts by it; else empty
};

struct ListBoxState : ControlState {
    std::vector<ListItem> items;  // the same order as the widget's rows
    // The item the program selected is kept in view while the list is filled
    // around it and laid out, until the user scrolls or selects.
    bool keepSelectionInView = false;
};

void FollowSelection(HWND hwnd);

class ListWidget : public QListWidget {
public:
    ListWidget(HWND hwnd, QWidget* parent) : QListWidget(parent), hwnd_(hwnd) {}

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Enter on the main keyboard or on the keypad, without Shift, Ctrl or Alt.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            NotifyOwner(hwnd_, LN_ENTER);
            return;
        }
        QListWidget::keyPressEvent(e);
    }

    // Mouse button 2 does nothing in a list box: it selects no item. The
    // middle button selects the item and asks for it in a new window.
    void mousePressEvent(QMouseEvent* e) override {
        // The middle button's press is swallowed as well; its work is done on release, in
        // EnterNew.
        if (e->button() == Qt::RightButton || e->button() == Qt::MiddleButton) return e->accept();
        QListWidget::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton) return e->accept();
        if (e->button() == Qt::MiddleButton) {
            e->accept();
            EnterNew(e);
            return;
        }
        QListWidget::mouseReleaseEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Compares the whole set of buttons, so only a drag with button 2 alone is dropped; with
        // the left button also down the move goes through.
        if (e->buttons() == Qt::RightButton) return e->accept();
        QListWidget::mouseMoveEvent(e);
    }

    // A double click on an item selects it and enters it.
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (e->button() == Qt::RightButton) return e->accept();
        QListWidget::mouseDoubleClickEvent(e);
        if (e->button() != Qt::LeftButton) return;
        const QModelIndex index = indexAt(e->position().toPoint());
        // The base class may have reported a selection to the owner, whose code can destroy the
        // window, so the handle is checked again. A double click below the last item hits no index
        // and enters nothing.
        if (!index.isValid() || !Find(hwnd_)) return;
        // Selected first, so that the owner finds this item when it asks for the selection on
        // being notified.
        if (!selectionModel()->isSelected(index)) setCurrentIndex(index);
        NotifyOwner(hwnd_, (e->modifiers() & Qt::ShiftModifier) ? LN_ENTERNEW : LN_ENTER);
    }

    // Shown or laid out for the first time (a dialog's list filled in
    // WM_INITDLG), or resized: the selected item is where it can be seen.
    void showEvent(QShowEvent* e) override {
        QListWidget::showEvent(e);
        FollowSelection(hwnd_);
    }
    void resizeEvent(QResizeEvent* e) override {
        QListWidget::resizeEvent(e);
        FollowSelection(hwnd_);
    }

private:
    void EnterNew(QMouseEvent* e) {
        const QModelIndex index = indexAt(e->position().toPoint());
        if (!index.isValid() || !Find(hwnd_)) return;
        if (!selectionModel()->isSelected(index)) setCurrentIndex(index);
        NotifyOwner(hwnd_, LN_ENTERNEW);
    }

    HWND hwnd_;
};

ListWidget* WidgetOf(HWND hwnd) { return WidgetOfKind<ListWidget>(hwnd, Kind::ListBox); }
ListBoxState* StateOf(HWND hwnd) { return StateOfKind<ListBoxState>(hwnd, Kind::ListBox); }

// Sorting ignores the case of the letters A to Z; other bytes sort by value.
int Compare(std::string_view a, std::string_view b) {
    // Compares the common length byte by byte and lets the shorter text come first if that part is
    // equal. "abc" and "ABC" are equal, "ab" comes before "ABC", and "abd" after "ABC". The bytes
    // are taken as unsigned, so those above 127 sort after the ASCII ones.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto fold = [](char c) {
            auto u = static_cast<unsigned char>(c);
            return (u >= 'a' && u <= 'z') ? u - 'a' + 'A' : u;
        };
        const int d = static_cast<int>(fold(a[i])) - static_cast<int>(fold(b[i]));
        if (d) return d;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

void FollowSelection(HWND hwnd) {
    ListWidget* l = WidgetOf(hwnd);
    ListBoxState* s = StateOf(hwnd);
    if (!l || !s || !s->keepSelectionInView) return;
    // selectedRows() promises no order, so the topmost row is searched for; with several items
    // selected that is the one brought into view.
    int first = -1;
    for (const QModelIndex& r : l->selectionModel()->selectedRows())
        if (first < 0 || r.row() < first) first = r.row();
    if (first >= 0) l->scrollToItem(l->item(first));
}

// Guards each use of an index from a message. Negative values such as LIT_NONE are refused before
// the cast to an unsigned type could turn them into huge ones.
bool ValidIndex(const ListBoxState& s, LONG index) {
    return index >= 0 && static_cast<std::size_t>(index) < s.items.size();
}

// What an item sorts by: its UTF-8 when it was given so, else its bytes.
const std::string& SortKey(const ListItem& item) { return item.utf8.empty() ? item.text : item.utf8; }

// Adds one item to widget and list and returns its position. A position at or past the end
// appends, as LIT_END does; a negative value with no meaning of its own gives LIT_ERROR before
// anything is changed. Both forms of the text are made here: the one shown, and the code page
// bytes that the query and search messages use.
MRESULT Insert(ListWidget& l, ListBoxState& s, const CodePage& page, SHORT where, PCSZ text, bool utf8) {
    ListItem item;
    QString shown;
    if (utf8) {
        item.utf8 = SafeString(text);
        shown = QString::fromUtf8(item.utf8.data(), static_cast<qsizetype>(item.utf8.size()));
        item.text = FromQString(shown, page);
    } else {
        item.text = SafeString(text);
        shown = ToQString(item.text, page);
    }
    std::size_t pos = s.items.size();
    if (where == LIT_SORTASCENDING || where == LIT_SORTDESCENDING) {
        // After the items that sort equal, so equal texts keep their order of insertion.
        const bool ascending = where == LIT_SORTASCENDING;
        // A binary search, which finds the right place only if the items already stand in the same
        // order. Inserting "Banana" ascending into Apple, banana, cherry stops at cherry and gives
        // position 2, after its equal.
        auto it = std::upper_bound(s.items.begin(), s.items.end(), SortKey(item),
                                   [ascending](const std::string& t, const ListItem& i) {
                                       const int c = Compare(t, SortKey(i));
                                       return ascending ? c < 0 : c > 0;
                                   });
        pos = static_cast<std::size_t>(it - s.items.begin());
    } else if (where >= 0 && static_cast<std::size_t>(where) < s.items.size()) {
        pos = static_cast<std::size_t>(where);
    } else if (where != LIT_END && where < 0) {
        return MRFROMLONG(LIT_ERROR);
    }
    {
        // Keeps the selectionChanged handler quiet, which would otherwise clear
        // keepSelectionInView and could send the owner an LN_SELECT for something the user did not
        // do.
        const QSignalBlocker block(l.selectionModel());
        l.insertItem(static_cast<int>(pos), shown);
    }
    s.items.insert(s.items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
    return MRFROMLONG(static_cast<LONG>(pos));
}

void SetTextOf(ListWidget& l, int row, const std::string& text, const CodePage& page) {
    if (QListWidgetItem* it = l.item(row)) it->setText(ToQString(text, page));
}

}  // namespace

void CreateListBox(Window& w, QWidget* parent) {
    const HWND hwnd = w.hwnd;
    auto* l = new ListWidget(hwnd, parent);
    l->setSelectionMode((w.style & LS_MULTIPLESEL) ? QAbstractItemView::MultiSelection
                                                   : QAbstractItemView::SingleSelection);
    // Makes the scroll bar's value a row number, which LM_QUERYTOPINDEX and LM_SETTOPINDEX rely
    // on.
    l->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    l->setHorizontalScrollBarPolicy((w.style & LS_HORZSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    l->setUniformItemSizes(true);
    l->setFocusPolicy((w.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
    // What the user selects is reported to the owner; what the program selects
    // is reported by LM_SELECTITEM itself.
    QObject::connect(l->selectionModel(), &QItemSelectionModel::selectionChanged, l,
                     [hwnd](const QItemSelection& selected, const QItemSelection&) {
                         if (ListBoxState* s = StateOf(hwnd)) s->keepSelectionInView = false;
                         // A change that only deselects clears the flag above but is not reported.
                         if (!selected.isEmpty()) NotifyOwner(hwnd, LN_SELECT);
                     });
    // Scrolled by the user (the bar, the wheel): the list stays where he put it.
    QObject::connect(l->verticalScrollBar(), &QAbstractSlider::actionTriggered, l, [hwnd](int) {
        if (ListBoxState* s = StateOf(hwnd)) s->keepSelectionInView = false;
    });
    AttachWidget(w, l);
    w.state = std::make_unique<ListBoxState>();
}

MRESULT ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    ListWidget* l = WidgetOf(hwnd);
    ListBoxState* s = StateOf(hwnd);
    if (!l || !s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    // The low half of mp1 read as signed, so that 0xFFFF is -1 and not 65535. Messages whose mp1
    // holds something else do not use it.
    const LONG index = static_cast<SHORT>(SHORT1FROMMP(mp1));
    switch (msg) {
        case LM_INSERTITEM:
        case LM_INSERTITEMUTF8: {
            const MRESULT at = Insert(*l, *s, CodePageOf(hwnd), static_cast<SHORT>(SHORT1FROMMP(mp1)),
                                      static_cast<PCSZ>(PVOIDFROMMP(mp2)), msg == LM_INSERTITEMUTF8);
            // Items sorted in before the selected one move it on.
            FollowSelection(hwnd);
            return at;
        }
        case LM_QUERYITEMCOUNT:
            return MRFROMLONG(static_cast<LONG>(s->items.size()));
        case LM_DELETEITEM: {
            if (!ValidIndex(*s, index)) return MRFROMLONG(static_cast<LONG>(s->items.size()));
            {
                const QSignalBlocker block(l->selectionModel());
                // takeItem() hands the item over to the caller, so it must be deleted here.
                delete l->takeItem(index);
            }
            s->items.erase(s->items.begin() + index);
            FollowSelection(hwnd);
            return MRFROMLONG(static_cast<LONG>(s->items.size()));
        }
        case LM_DELETEALL: {
            const QSignalBlocker block(l->selectionModel());
            l->clear();
            s->items.clear();
            s->keepSelectionInView = false;
            return TRUE;
        }
        case LM_SETITEMHANDLE:
            if (!ValidIndex(*s, index)) return FALSE;
            s->items[static_cast<std::size_t>(index)].handle = ULONGFROMMP(mp2);
            return TRUE;
        case LM_QUERYITEMHANDLE:
            return ValidIndex(*s, index) ? MRFROMULONG(s->items[static_cast<std::size_t>(index)].handle) : 0;
        case LM_SETITEMTEXT:
            if (!ValidIndex(*s, index)) return FALSE;
            s->items[static_cast<std::size_t>(index)].text = SafeString(static_cast<PCSZ>(PVOIDFROMMP(mp2)));
            // SortKey prefers the UTF-8 form, so a stale one would make later sorted insertions
            // compare with the old text. The item keeps its row even if the new text sorts
            // elsewhere.
            s->items[static_cast<std::size_t>(index)].utf8.clear();
            SetTextOf(*l, index, s->items[static_cast<std::size_t>(index)].text, CodePageOf(hwnd));
            return TRUE;
        case LM_SETITEMTEXTUTF8: {
            if (!ValidIndex(*s, index)) return FALSE;
            ListItem& item = s->items[static_cast<std::size_t>(index)];
            item.utf8 = SafeString(static_cast<PCSZ>(PVOIDFROMMP(mp2)));
            const QString shown = QString::fromUtf8(item.utf8.data(), static_cast<qsizetype>(item.utf8.size()));
            // Both forms are renewed together: the UTF-8 one for sorting, the code page one for
            // queries and searches.
            item.text = FromQString(shown, CodePageOf(hwnd));
            if (QListWidgetItem* it = l->item(index)) it->setText(shown);
            return TRUE;
        }
        case LM_QUERYITEMTEXTLENGTH:
            if (!ValidIndex(*s, index)) return MRFROMLONG(LIT_ERROR);
            // Counts bytes in the list's code page, as LM_QUERYITEMTEXT copies that form, and not
            // the UTF-8 ones.
            return MRFROMLONG(static_cast<LONG>(s->items[static_cast<std::size_t>(index)].text.size()));
        case LM_QUERYITEMTEXT: {
            char* out = static_cast<char*>(PVOIDFROMMP(mp2));
            const LONG size = SHORT2FROMMP(mp1);
            if (!ValidIndex(*s, index)) return MRFROMLONG(CopyOut({}, size, out));
            return MRFROMLONG(CopyOut(s->items[static_cast<std::size_t>(index)].text, size, out));
        }
        case LM_SELECTITEM: {
            const bool select = mp2 != 0;
            // Tested before the index check, which would refuse it. Clears the whole selection
            // without telling the owner.
            if (index == LIT_NONE) {
                const QSignalBlocker block(l->selectionModel());
                l->clearSelection();
                s->keepSelectionInView = false;
                return TRUE;
            }
            if (!ValidIndex(*s, index)) return FALSE;
            {
                const QSignalBlocker block(l->selectionModel());
                if (select) {
                    // setCurrentRow() with Select only adds to the selection, so in a list for one
                    // selection the old one is cleared first. With LS_MULTIPLESEL the other items
                    // stay selected.
                    if (!(Find(hwnd)->style & LS_MULTIPLESEL)) l->clearSelection();
                    l->setCurrentRow(index, QItemSelectionModel::Select);
                    s->keepSelectionInView = true;
                    FollowSelection(hwnd);
                } else {
                    l->item(index)->setSelected(false);
                }
            }
            // Sent by hand, as the signal was blocked, and only after the block has ended and the
            // state is complete, since the owner's code may call back into the list. Deselecting
            // is not reported.
            if (select) NotifyOwner(hwnd, LN_SELECT);
            return TRUE;
        }
        case LM_QUERYSELECTION: {
            const auto rows = l->selectionModel()->selectedRows();
            LONG best = LIT_NONE;
            for (const auto& r : rows)
                if (r.row() > (index == LIT_FIRST ? -1 : index) && (best == LIT_NONE || r.row() < best)) best = r.row();
            return MRFROMLONG(best);
        }
        case LM_QUERYTOPINDEX:
            if (s->items.empty()) return MRFROMLONG(LIT_NONE);
            return MRFROMLONG(std::clamp<LONG>(l->verticalScrollBar()->value(), 0,
                                               static_cast<LONG>(s->items.size()) - 1));
        case LM_SETTOPINDEX:
            if (!ValidIndex(*s, index)) return FALSE;
            // The program now chooses what is in view, so the next insertion or resize must not
            // scroll back to the selection.
            s->keepSelectionInView = false;
            l->verticalScrollBar()->setValue(index);
            return TRUE;
        case LM_SEARCHSTRING: {
            const PCSZ text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
            if (!text) return MRFROMLONG(LIT_ERROR);
            const USHORT flags = SHORT1FROMMP(mp1);
            const LONG after = static_cast<SHORT>(SHORT2FROMMP(mp1));
            const std::string needle = text;
            const std::size_t n = s->items.size();
            for (std::size_t k = 0; k < n; ++k) {
                // Starts at the item after the given one and wraps round, so that item itself is
                // tried last: with 4 items and after 2 the order is 3, 0, 1, 2. LIT_FIRST starts
                // at 0. An empty list does not enter the loop, so there is no division by zero.
                const std::size_t i = (static_cast<std::size_t>(after == LIT_FIRST ? -1 : after) + 1 + k) % n;
                const std::string& t = s->items[i].text;
                bool hit;
                auto eq = [flags](std::string_view a, std::string_view b) {
                    return (flags & LSS_CASESENSITIVE) ? a == b : Compare(a, b) == 0;
                };
                // LSS_SUBSTRING wins if LSS_PREFIX is set too; with neither, the whole text must
                // match. Each place where the needle still fits is tried, so "an" is found in
                // "Banana" at offset 1.
                if (flags & LSS_SUBSTRING) {
                    hit = false;
                    for (std::size_t p = 0; !hit && p + needle.size() <= t.size(); ++p)
                        hit = eq(std::string_view(t).substr(p, needle.size()), needle);
                } else if (flags & LSS_PREFIX) {
                    hit = t.size() >= needle.size() && eq(std::string_view(t).substr(0, needle.size()), needle);
                } else {
                    hit = eq(t, needle);
                }
                if (hit) return MRFROMLONG(static_cast<LONG>(i));
            }
            return MRFROMLONG(LIT_NONE);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pmlayer
