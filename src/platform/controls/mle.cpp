// The multi-line entry control (WC_MLE), the text pane, over QPlainTextEdit.
//
// Insertion points are positions in the Qt document: every character counts
// one, and so does a line end (a block separator), exactly as the program
// counts them. Imports and exports convert between the program's bytes
// (in the pane's code page, lines ending in LF or in CR LF by the form) and
// Unicode.
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstring>

#include "runtime/code_page.h"
#include "platform/controls/cell_text_edit.h"
#include "platform/controls/mle_pane.h"
#include "platform/core/layer.h"
#include "platform/services/clipboard.h"
#include "platform/services/logical_font.h"

namespace pmlayer {

namespace {

// Qt's mark for a line end in the strings that selectedText and toRawText return.
constexpr QChar kParagraph(0x2029);

struct MleState : ControlState {
    ULONG format = MLFIE_CFTEXT;          // form of imports and exports
    // Only the pointer is kept, so the program's memory must stay valid until another buffer is
    // set.
    char* buffer = nullptr;               // the import and export buffer
    ULONG bufferSize = 0;                 // its size in bytes
    LONG textColor = CLR_NEUTRAL;         // colour indices of the whole pane
    LONG backColor = CLR_BACKGROUND;
    bool refresh = true;                  // MLM_DISABLEREFRESH turns it off
    // While refresh is off a selection set is only noted, and the pane's
    // cursor is moved once, when refresh comes back on.
    bool selectionPending = false;
    // These two have a meaning only while selectionPending is set. Import and MLM_CLEAR keep them
    // in step with the text they change.
    LONG pendingAnchor = 0;
    LONG pendingCursor = 0;
    LONG textLimit = -1;                  // kept for MLM_QUERYTEXTLIMIT

    void SetText(HWND hwnd, std::string_view text) override;
    std::string Text(HWND hwnd) const override;
};

QPlainTextEdit* WidgetOf(HWND hwnd) { return WidgetOfKind<QPlainTextEdit>(hwnd, Kind::Mle); }
MleState* StateOf(HWND hwnd) { return StateOfKind<MleState>(hwnd, Kind::Mle); }

// Qt counts a closing separator even in an empty document, so characterCount is 1 there and the
// length is 0.
LONG Length(const QPlainTextEdit& e) { return static_cast<LONG>(e.document()->characterCount() - 1); }

// Brings a position from the program into the range from 0 to the end of the text; setPosition
// does not accept positions outside the document.
LONG Clamp(const QPlainTextEdit& e, LONG ipt) { return std::clamp<LONG>(ipt, 0, Length(e)); }

// Bytes to text with '\n' line ends; a zero byte ends the text. The text
// is sized once and filled from the code page table.
QString BytesToText(const char* bytes, std::size_t count, ULONG format, const CodePage& page) {
    if (const void* zero = std::memchr(bytes, 0, count))
        count = static_cast<std::size_t>(static_cast<const char*>(zero) - bytes);
    QString out(static_cast<qsizetype>(count), Qt::Uninitialized);
    QChar* to = out.data();
    for (std::size_t i = 0; i < count; ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if (b == 0x0A) {
            *to++ = QLatin1Char('\n');
        } else if (b == 0x0D && format == MLFIE_CFTEXT && i + 1 < count && bytes[i + 1] == 0x0A) {
            *to++ = QLatin1Char('\n');
            ++i;
        } else {
            *to++ = QChar(CodePageToUnicode(page, b));
        }
    }
    out.truncate(static_cast<qsizetype>(to - out.data()));
    return out;
}

// One character of the document as bytes: a paragraph separator (or '\n') is
// a line end of the form.
void AppendAsBytes(std::string& out, QChar c, ULONG format, const CodePage& page) {
    if (c == kParagraph || c == QLatin1Char('\n')) {
        if (format == MLFIE_CFTEXT) out.push_back('\r');
        out.push_back('\n');
    } else {
        const int b = UnicodeToCodePage(page, c.unicode());
        out.push_back(b < 0 ? '?' : static_cast<char>(b));
    }
}

std::string TextToBytes(const QString& text, ULONG format, const CodePage& page) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text) AppendAsBytes(out, c, format, page);
    return out;
}

// Line ends come back as paragraph separators, not '\n', and callers convert them. The range is
// read through a cursor of its own, so the pane's cursor does not move.
QString RangeText(QPlainTextEdit& e, LONG start, LONG end) {
    QTextCursor c(e.document());
    c.setPosition(Clamp(e, start));
    c.setPosition(Clamp(e, end), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// Line ends among the characters [start, end).
LONG LineEndsIn(QPlainTextEdit& e, LONG start, LONG end) {
    QTextDocument* d = e.document();
    // The difference of the block numbers is the number of separators crossed. In "ab", line end,
    // "cd" the range [0, 2) stays in block 0 and gives 0, while [0, 3) reaches block 1 and gives
    // 1.
    return d->findBlock(Clamp(e, end)).blockNumber() - d->findBlock(Clamp(e, start)).blockNumber();
}

// The size in bytes of a range given in characters, with a negative count meaning up to the end.
// For "ab", line end, "cd" the whole text is 5 characters, which is 6 bytes with MLFIE_CFTEXT and
// 5 without.
LONG FormatLength(QPlainTextEdit& e, ULONG format, LONG start, LONG count) {
    const LONG s = Clamp(e, start);
    // Limiting count to the length first keeps the sum from overflowing when a program passes a
    // very large count.
    const LONG end = count < 0 ? Length(e) : Clamp(e, s + std::min<LONG>(count, Length(e)));
    if (end <= s) return 0;
    return (end - s) + (format == MLFIE_CFTEXT ? LineEndsIn(e, s, end) : 0);
}

// The system's own colour of a role (the default text for the text, the
// window background for the background) is not set but left to the style's
// palette, so the pane follows the desktop's light or dark scheme, also when
// it changes while the program runs; any other colour is set and stays.
void ApplyColors(QPlainTextEdit& e, const MleState& s) {
    QPalette p;  // the application's, with nothing set of its own
    if (s.textColor != CLR_NEUTRAL) p.setColor(QPalette::Text, ColorFromIndex(s.textColor));
    if (s.backColor != CLR_BACKGROUND && s.backColor != CLR_DEFAULT)
        p.setColor(QPalette::Base, ColorFromIndex(s.backColor));
    e.setPalette(p);
    e.viewport()->update();
}

}  // namespace

// The pane paints only when both switches are on: the MLE's own refresh and the window's
// updateEnabled. Whoever changes either one calls this to bring the widget in line.
void ApplyMleRefresh(HWND hwnd) {
    Window* w = Find(hwnd);
    MleState* s = StateOf(hwnd);
    QPlainTextEdit* e = WidgetOf(hwnd);
    if (!w || !s || !e) return;
    const bool on = s->refresh && w->updateEnabled;
    e->setUpdatesEnabled(on);
    // Repaints the whole pane, since changes made while painting was off were not drawn.
    if (on) e->viewport()->update();
}

namespace {

void Select(QPlainTextEdit& e, LONG anchor, LONG cursor) {
    QTextCursor c(e.document());
    // The first setPosition moves both ends of the selection and the second moves the cursor
    // alone. The cursor may therefore stand before the anchor, and the direction is kept.
    c.setPosition(Clamp(e, anchor));
    c.setPosition(Clamp(e, cursor), QTextCursor::KeepAnchor);
    e.setTextCursor(c);
    e.ensureCursorVisible();
}

// Takes the two ends in either order and returns the number of characters removed, 0 for an empty
// range.
LONG RemoveRange(QPlainTextEdit& e, LONG start, LONG end) {
    const LONG s = Clamp(e, std::min(start, end)), t = Clamp(e, std::max(start, end));
    if (t <= s) return 0;
    if (s == 0 && t == Length(e)) {
        // All of it: the document is emptied at once rather than block by block.
        e.setPlainText(QString());
        // setPlainText marks the document as unmodified, but a deletion has to count as a change
        // for MLM_QUERYCHANGED.
        e.document()->setModified(true);
        return t;
    }
    QTextCursor c(e.document());
    c.setPosition(s);
    c.setPosition(t, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    return t - s;
}

// While refresh is off a selection is only noted; it is applied once when
// refresh comes back on.
void NoteSelection(MleState& s, LONG anchor, LONG cursor) {
    s.selectionPending = true;
    s.pendingAnchor = anchor;
    s.pendingCursor = cursor;
}

MRESULT Import(QPlainTextEdit& e, MleState& s, const CodePage& page, IPT* ipt, ULONG count) {
    if (!s.buffer || s.bufferSize == 0) return 0;
    const std::size_t n = std::min<std::size_t>(count, s.bufferSize);
    const QString text = BytesToText(s.buffer, n, s.format, page);
    const LONG at = Clamp(e, ipt ? *ipt : 0);
    // The pane's own cursor stays where it was: one standing at the insertion
    // point is not pushed behind the imported text, so a freshly filled pane
    // shows its first line with the cursor on it.
    const QTextCursor shown = e.textCursor();
    const LONG beforeAnchor = s.selectionPending ? s.pendingAnchor : shown.anchor();
    const LONG beforeCursor = s.selectionPending ? s.pendingCursor : shown.position();
    const LONG inserted = static_cast<LONG>(text.size());
    auto kept = [&](LONG p) { return p > at ? p + inserted : p; };
    const LONG anchor = kept(beforeAnchor);
    const LONG cursor = kept(beforeCursor);
    if (Length(e) == 0) {
        // An empty pane takes the whole text in one call (and one layout);
        // the document counts as changed, as after any insertion.
        SetEditText(e, text);
        e.document()->setModified(true);
    } else {
        QTextCursor c(e.document());
        c.setPosition(at);
        c.insertText(text);
    }
    if (!s.refresh) {
        NoteSelection(s, anchor, cursor);
    } else {
        QTextCursor after(e.document());
        after.setPosition(anchor);
        after.setPosition(cursor, QTextCursor::KeepAnchor);
        e.setTextCursor(after);
    }
    if (ipt) *ipt = at + inserted;
    return MRFROMLONG(inserted);
}

// Messages that work on a selection noted while refresh is off; every other
// one first moves the pane's cursor to it.
bool KeepsSelectionPending(ULONG msg) {
    switch (msg) {
        case MLM_SETSEL:
        case MLM_CLEAR:
        case MLM_IMPORT:
        case MLM_FORMAT:
        case MLM_QUERYTEXTLENGTH:
        case MLM_SETIMPORTEXPORT:
        case MLM_DISABLEREFRESH:
        case MLM_ENABLEREFRESH:
            return true;
        // A message not listed gets the noted selection applied first. One may be listed only if
        // it does not depend on the pane's cursor, or deals with the noted selection itself, as
        // MLM_CLEAR and MLM_IMPORT do.
        default:
            return false;
    }
}

void ApplyPendingSelection(QPlainTextEdit& e, MleState& s) {
    if (!s.selectionPending) return;
    // Select clamps both positions, so a selection noted before text was deleted still falls
    // inside the document.
    s.selectionPending = false;
    Select(e, s.pendingAnchor, s.pendingCursor);
}

MRESULT Export(QPlainTextEdit& e, MleState& s, const CodePage& page, IPT* ipt, ULONG* count) {
    if (!ipt || !count || !s.buffer || s.bufferSize == 0) return 0;
    const LONG start = Clamp(e, *ipt);
    const LONG end = Clamp(e, start + static_cast<LONG>(std::min<ULONG>(*count, 0x7FFFFFFF)));
    const QString text = RangeText(e, start, end);
    std::size_t written = 0;
    LONG chars = 0;
    for (QChar c : text) {
        std::string piece;
        AppendAsBytes(piece, c, s.format, page);
        if (written + piece.size() > s.bufferSize) break;  // a CR LF is never split
        std::memcpy(s.buffer + written, piece.data(), piece.size());
        written += piece.size();
        ++chars;
    }
    *ipt = start + chars;
    *count -= static_cast<ULONG>(chars);
    return MRFROMLONG(static_cast<LONG>(written));
}

// The text and the pane's are compared as Unicode, so the case of the
// letters of every code page (Cyrillic, Greek, accented) folds alike.
MRESULT Search(QPlainTextEdit& e, const CodePage& page, ULONG flags, MLE_SEARCHDATA* sd) {
    if (!sd || !sd->pchFind) return FALSE;
    const std::size_t findLen =
        sd->cchFind > 0 ? static_cast<std::size_t>(sd->cchFind) : std::strlen(sd->pchFind);
    const QString needle = BytesToText(sd->pchFind, findLen, MLFIE_CFTEXT, page);
    if (needle.isEmpty()) return FALSE;
    const LONG length = Length(e);
    const LONG start = sd->iptStart < 0 ? e.textCursor().position() : std::min(sd->iptStart, length);
    const LONG stop = sd->iptStop < 0 ? length : std::min(sd->iptStop, length);
    if (start >= stop) return FALSE;
    QString hay = e.document()->toRawText().left(length);
    hay.replace(kParagraph, QLatin1Char('\n'));
    const Qt::CaseSensitivity cs =
        (flags & MLFSEARCH_CASESENSITIVE) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const qsizetype at = hay.indexOf(needle, start, cs);
    if (at < 0 || at + needle.size() > stop) return FALSE;
    sd->cchFound = static_cast<USHORT>(std::min<qsizetype>(needle.size(), 0xFFFF));
    if (flags & MLFSEARCH_SELECTMATCH)
        Select(e, static_cast<LONG>(at), static_cast<LONG>(at + needle.size()));
    return TRUE;
}

// The first line shown: the scroll bar counts lines, one a line of text
// without word wrap, each line a line is wrapped into with it.
MRESULT QueryFirstChar(QPlainTextEdit& e) {
    return MRFROMLONG(static_cast<LONG>(e.cursorForPosition(QPoint(0, 0)).block().position()));
}

MRESULT SetFirstChar(QPlainTextEdit& e, LONG ipt) {
    const QTextBlock target = e.document()->findBlock(Clamp(e, ipt));
    int value = target.blockNumber();
    if (e.lineWrapMode() != QPlainTextEdit::NoWrap) {
        value = 0;
        for (QTextBlock b = e.document()->firstBlock(); b.isValid() && b != target; b = b.next())
            value += std::max(1, b.lineCount());
    }
    e.verticalScrollBar()->setValue(value);
    return TRUE;
}

MRESULT QueryFont(QPlainTextEdit& e, FATTRS* out) {
    if (!out) return FALSE;
    // The caller states the size of its record in usRecordLength. No more than that is written, so
    // a program with a shorter record gets the leading fields.
    const std::size_t room = std::min<std::size_t>(out->usRecordLength, sizeof(FATTRS));
    if (room < sizeof(USHORT)) return FALSE;
    FATTRS fa = AttrsOfFont(e.font());
    // Put back to the caller's value, because the copy below overwrites this field too.
    fa.usRecordLength = out->usRecordLength;
    std::memcpy(out, &fa, room);
    return TRUE;
}

MRESULT SetFont(QPlainTextEdit& e, const FATTRS* in) {
    if (!in) return FALSE;
    e.setFont(FontFromAttrs(AttrsFromRecord(*in), e.font()));
    return TRUE;
}

void MleState::SetText(HWND hwnd, std::string_view text) {
    if (QPlainTextEdit* e = WidgetOf(hwnd))
        SetEditText(*e, BytesToText(text.data(), text.size(), MLFIE_CFTEXT, CodePageOf(hwnd)));
}

std::string MleState::Text(HWND hwnd) const {
    QPlainTextEdit* e = WidgetOf(hwnd);
    return e ? TextToBytes(RangeText(*e, 0, Length(*e)), format, CodePageOf(hwnd)) : std::string();
}

}  // namespace

void CreateMle(Window& w, QWidget* parent) {
    QPlainTextEdit* e = NewPaneWidget(w.hwnd, parent);
    auto state = std::make_unique<MleState>();
    e->document()->setUndoRedoEnabled(false);
    e->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    e->setLineWrapMode((w.style & MLS_WORDWRAP) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    e->setVerticalScrollBarPolicy((w.style & MLS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The sideways bar only while a line is wider than the pane: it would
    // take a line's height from the text for nothing.
    e->setHorizontalScrollBarPolicy((w.style & MLS_HSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    e->setFrameShape((w.style & MLS_BORDER) ? QFrame::StyledPanel : QFrame::NoFrame);
    e->setTabChangesFocus((w.style & MLS_IGNORETAB) != 0);
    // Asked for, the context menu is the owner's to show (WM_CONTEXTMENU).
    e->setContextMenuPolicy(Qt::DefaultContextMenu);
    if (w.style & MLS_READONLY) {
        // Read-only, yet the user moves the cursor and marks text as in any text view.
        e->setReadOnly(true);
        // Nothing is dropped into it: a drop goes to the window around it.
        e->setAcceptDrops(false);
        e->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    e->setFocusPolicy(Qt::StrongFocus);
    if (!w.text.empty()) SetEditText(*e, BytesToText(w.text.data(), w.text.size(), MLFIE_CFTEXT, *w.codePage));
    ApplyColors(*e, *state);
    AttachWidget(w, e);
    w.state = std::move(state);
}

MRESULT MleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    QPlainTextEdit* e = WidgetOf(hwnd);
    MleState* s = StateOf(hwnd);
    if (!e || !s) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (s->selectionPending && !KeepsSelectionPending(msg)) ApplyPendingSelection(*e, *s);
    const CodePage& page = CodePageOf(hwnd);
    switch (msg) {
        case MLM_FORMAT:
            s->format = ULONGFROMMP(mp1) == MLFIE_NOTRANS ? MLFIE_NOTRANS : MLFIE_CFTEXT;
            return TRUE;
        case MLM_QUERYTEXTLENGTH:
            return MRFROMLONG(Length(*e));
        case MLM_QUERYFORMATTEXTLENGTH:
            return MRFROMLONG(FormatLength(*e, s->format, LONGFROMMP(mp1), LONGFROMMP(mp2)));
        case MLM_QUERYLINECOUNT:
            return MRFROMLONG(e->document()->blockCount());
        case MLM_LINEFROMCHAR: {
            const LONG ipt = LONGFROMMP(mp1) < 0 ? e->textCursor().position() : Clamp(*e, LONGFROMMP(mp1));
            return MRFROMLONG(e->document()->findBlock(ipt).blockNumber());
        }
        case MLM_CHARFROMLINE: {
            LONG line = LONGFROMMP(mp1);
            if (line < 0) line = e->textCursor().blockNumber();
            // A line past the last starts at the end of the text.
            if (line >= e->document()->blockCount()) return MRFROMLONG(Length(*e));
            return MRFROMLONG(e->document()->findBlockByNumber(line).position());
        }
        case MLM_QUERYLINELENGTH: {
            const LONG ipt = LONGFROMMP(mp1) < 0 ? e->textCursor().position() : Clamp(*e, LONGFROMMP(mp1));
            return MRFROMLONG(e->document()->findBlock(ipt).length() - 1);
        }
        case MLM_SETIMPORTEXPORT:
            s->buffer = static_cast<char*>(PVOIDFROMMP(mp1));
            s->bufferSize = s->buffer ? ULONGFROMMP(mp2) : 0;
            return TRUE;
        case MLM_IMPORT:
            return Import(*e, *s, page, static_cast<IPT*>(PVOIDFROMMP(mp1)), ULONGFROMMP(mp2));
        case MLM_EXPORT:
            return Export(*e, *s, page, static_cast<IPT*>(PVOIDFROMMP(mp1)), static_cast<ULONG*>(PVOIDFROMMP(mp2)));
        case MLM_DELETE: {
            const LONG start = Clamp(*e, LONGFROMMP(mp1));
            const LONG count = std::max<LONG>(0, LONGFROMMP(mp2));
            return MRFROMLONG(RemoveRange(*e, start, start + std::min(count, Length(*e))));
        }
        case MLM_INSERT: {
            const PCSZ text = static_cast<PCSZ>(PVOIDFROMMP(mp1));
            if (!text) return 0;
            QTextCursor c = e->textCursor();
            const QString t = BytesToText(text, std::strlen(text), s->format, page);
            c.insertText(t);
            e->setTextCursor(c);
            return MRFROMLONG(static_cast<LONG>(t.size()));
        }
        case MLM_SETSEL: {
            const LONG anchor = LONGFROMMP(mp1) < 0 ? Length(*e) : Clamp(*e, LONGFROMMP(mp1));
            const LONG cursor = LONGFROMMP(mp2) < 0 ? Length(*e) : Clamp(*e, LONGFROMMP(mp2));
            if (s->refresh) {
                Select(*e, anchor, cursor);
            } else {
                NoteSelection(*s, anchor, cursor);
            }
            return TRUE;
        }
        case MLM_QUERYSEL: {
            const QTextCursor c = e->textCursor();
            switch (ULONGFROMMP(mp1)) {
                case MLFQS_MINSEL: return MRFROMLONG(c.selectionStart());
                case MLFQS_MAXSEL: return MRFROMLONG(c.selectionEnd());
                case MLFQS_ANCHORSEL: return MRFROMLONG(c.anchor());
                default: return MRFROMLONG(c.position());
            }
        }
        case MLM_QUERYSELTEXT: {
            char* out = static_cast<char*>(PVOIDFROMMP(mp1));
            const ULONG size = ULONGFROMMP(mp2);
            if (!out || size == 0) return 0;
            const std::string bytes = TextToBytes(e->textCursor().selectedText(), s->format, page);
            const std::size_t n = std::min<std::size_t>(bytes.size(), size);
            std::memcpy(out, bytes.data(), n);
            return MRFROMLONG(static_cast<LONG>(n));
        }
        case MLM_CLEAR: {
            if (s->selectionPending) {
                // The selection noted collapses to where it started.
                const LONG start = std::min(s->pendingAnchor, s->pendingCursor);
                const LONG removed = RemoveRange(*e, start, std::max(s->pendingAnchor, s->pendingCursor));
                s->pendingAnchor = s->pendingCursor = start;
                return MRFROMLONG(removed);
            }
            const QTextCursor c = e->textCursor();
            return MRFROMLONG(RemoveRange(*e, c.selectionStart(), c.selectionEnd()));
        }
        case MLM_COPY:
        case MLM_CUT: {
            const QTextCursor c = e->textCursor();
            if (!c.hasSelection()) return 0;
            QString text = c.selectedText();
            text.replace(kParagraph, QLatin1Char('\n'));
            PutClipboardText(text);
            if (msg == MLM_CUT && !e->isReadOnly()) RemoveRange(*e, c.selectionStart(), c.selectionEnd());
            return TRUE;
        }
        case MLM_PASTE: {
            if (e->isReadOnly()) return 0;
            QTextCursor c = e->textCursor();
            c.insertText(ClipboardText());
            e->setTextCursor(c);
            return TRUE;
        }
        case MLM_SEARCH:
            return Search(*e, page, ULONGFROMMP(mp1), static_cast<MLE_SEARCHDATA*>(PVOIDFROMMP(mp2)));
        case MLM_QUERYFIRSTCHAR:
            return QueryFirstChar(*e);
        case MLM_SETFIRSTCHAR:
            return SetFirstChar(*e, LONGFROMMP(mp1));
        case MLM_QUERYFONT:
            return QueryFont(*e, static_cast<FATTRS*>(PVOIDFROMMP(mp1)));
        case MLM_SETFONT:
            return SetFont(*e, static_cast<const FATTRS*>(PVOIDFROMMP(mp1)));
        case MLM_SETTEXTCOLOR:
        case MLM_SETBACKCOLOR: {
            const LONG index = LONGFROMMP(mp1);
            LONG& slot = msg == MLM_SETTEXTCOLOR ? s->textColor : s->backColor;
            const LONG previous = slot;
            if (IsColorIndex(index)) {
                slot = index;
                ApplyColors(*e, *s);
            }
            return MRFROMLONG(previous);
        }
        case MLM_QUERYTEXTCOLOR:
            return MRFROMLONG(s->textColor);
        case MLM_QUERYBACKCOLOR:
            return MRFROMLONG(s->backColor);
        case MLM_DISABLEREFRESH:
            s->refresh = false;
            ApplyMleRefresh(hwnd);
            return TRUE;
        case MLM_ENABLEREFRESH:
            s->refresh = true;
            ApplyPendingSelection(*e, *s);
            ApplyMleRefresh(hwnd);
            return TRUE;
        case MLM_SETREADONLY: {
            const bool was = e->isReadOnly();
            e->setReadOnly(mp1 != 0);
            e->setAcceptDrops(mp1 == 0);
            e->setTextInteractionFlags(mp1 ? (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)
                                           : Qt::TextEditorInteraction);
            return was ? TRUE : FALSE;
        }
        case MLM_QUERYREADONLY:
            return e->isReadOnly() ? TRUE : FALSE;
        case MLM_SETWRAP:
            e->setLineWrapMode(mp1 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
            return TRUE;
        case MLM_QUERYWRAP:
            return e->lineWrapMode() == QPlainTextEdit::NoWrap ? FALSE : TRUE;
        case MLM_QUERYCHANGED:
            return e->document()->isModified() ? TRUE : FALSE;
        case MLM_SETCHANGED: {
            const bool was = e->document()->isModified();
            e->document()->setModified(mp1 != 0);
            return was ? TRUE : FALSE;
        }
        case MLM_SETTEXTLIMIT:
            s->textLimit = LONGFROMMP(mp1);
            return TRUE;
        case MLM_QUERYTEXTLIMIT:
            return MRFROMLONG(s->textLimit);
        case MLM_SETCHOICELINES:
            return SetChoiceLines(*e, mp1 != 0);
        case MLM_QUERYCHOICELINES:
            return QueryChoiceLines(*e);
        case MLM_CENTERCURSOR:
            e->centerCursor();
            return TRUE;

        case MLM_MARKMATCHES: {
            const PCSZ text = static_cast<PCSZ>(PVOIDFROMMP(mp2));
            const QString needle = text ? BytesToText(text, std::strlen(text), MLFIE_CFTEXT, page) : QString();
            return MarkMatches(*e, needle, (ULONGFROMMP(mp1) & MLFSEARCH_CASESENSITIVE) != 0);
        }
        case MLM_QUERYMARKS:
            return QueryMark(*e, LONGFROMMP(mp1), static_cast<IPT*>(PVOIDFROMMP(mp2)));
        case WM_ENABLE:
            return 0;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pmlayer
