#pragma once
// Inside the layer: the window records, the handle table and the helpers the
// control files share. Includes Qt; nothing outside src/platform/ and the
// layer's own tests includes it.
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api/pm.h"
#include "runtime/code_page.h"

class QPainter;

namespace pmlayer {

enum class Kind { Plain, Frame, Dialog, Menu, Button, Static, EntryField, ListBox, Mle, HelpInstance };

// A control's own state; the text hooks let WinSetWindowText and
// WinQueryWindowText reach the Qt widget.
struct ControlState {
    virtual ~ControlState() = default;
    virtual void SetText(HWND hwnd, std::string_view text);
    virtual std::string Text(HWND hwnd) const;
    // The text as the user sees it, in UTF-8: what the window's code page
    // lacks kept.
    virtual std::string TextUtf8(HWND hwnd) const;
    // WinSetWindowTextUtf8: by default the window's code page form, as SetText.
    virtual void SetTextUnicode(HWND hwnd, const QString& text);
};

// A fill drawn through WinGetPS outside painting, shown at the next repaint.
struct PendingFill {
    RECTL rect;
    LONG color;
};

struct Window {
    HWND hwnd = NULLHANDLE;
    Kind kind = Kind::Plain;
    std::string className;
    PFNWP proc = nullptr;       // the window (or dialog) procedure
    ULONG classStyle = 0;       // CS_* of its class
    HWND parent = NULLHANDLE;
    HWND owner = NULLHANDLE;
    USHORT id = 0;
    ULONG style = 0;
    LONG x = 0, y = 0, cx = 0, cy = 0;  // in the parent's coordinates, y upwards
    std::string text;                    // window text, in `codePage`
    const CodePage* codePage = &Cp437(); // of its texts (WinSetWindowCp)
    std::vector<BYTE> words;             // the class's window words
    QPointer<QWidget> widget;            // what shows it
    std::vector<HWND> children;          // creation order
    std::unique_ptr<ControlState> state; // the control's own record
    bool managedGeometry = false;        // size follows Qt's layout (a frame's client)
    bool updateEnabled = true;           // WinEnableWindowUpdate
    std::vector<PendingFill> pendingFills;
    QPainter* painter = nullptr;         // set while the window is being painted
    // Frames and dialogs.
    HWND client = NULLHANDLE;
    HWND menu = NULLHANDLE;
    HACCEL accel = NULLHANDLE;
    // Dialogs.
    bool dismissed = false;
    ULONG result = 0;
    HWND focusOnShow = NULLHANDLE;  // the control to focus once the dialog shows
};

// ---- Handle table (window.cpp) ----------------------------------------------
Window* Find(HWND hwnd);
HWND AddWindow(std::unique_ptr<Window> w);
void RemoveWindow(HWND hwnd);
// The window a widget (or one of its ancestors) shows.
HWND HwndOfWidget(const QObject* object);
void AttachWidget(Window& w, QWidget* widget);
std::vector<HWND> AllWindows();
bool LayerStarted();

// For the file of a control class: the control's record and its widget, or
// null when the window is not of that kind.
template <typename State>
State* StateOfKind(HWND hwnd, Kind kind) {
    Window* w = Find(hwnd);
    return (w && w->kind == kind) ? static_cast<State*>(w->state.get()) : nullptr;
}

template <typename Widget>
Widget* WidgetOfKind(HWND hwnd, Kind kind) {
    Window* w = Find(hwnd);
    return (w && w->kind == kind) ? static_cast<Widget*>(w->widget.data()) : nullptr;
}

// ---- Geometry (coords.cpp) ----------------------------------------------------
// Qt rectangle of a child in its parent, from the child's program coordinates.
QRect ChildQtRect(LONG parentHeight, LONG x, LONG y, LONG cx, LONG cy);
// Program rectangle (y upwards) of a Qt rectangle in a window of that height.
RECTL ProgramRect(LONG height, const QRect& r);
QRect QtRect(LONG height, const RECTL& r);
// Puts the window's widget where its record says.
void PlaceWidget(Window& w);
// Repositions the children after the window's height changed.
void PlaceChildren(Window& w);
// The height of the window's parent (the desktop for top-level windows).
LONG ParentHeight(const Window& w);
// Dialog units to pixels, from the dialog font.
LONG DialogUnitsToPixelsX(LONG du);
LONG DialogUnitsToPixelsY(LONG du);
QSize DesktopSize();

// ---- Text (qtext.cpp) --------------------------------------------------------------
// The program's bytes in a code page (437, the program's own, unless a
// window's texts are in another) to and from Unicode; "?" for a character
// the code page lacks.
QString ToQString(std::string_view bytes, const CodePage& page = Cp437());
std::string FromQString(const QString& s, const CodePage& page = Cp437());
// "~" marks the mnemonic letter ("~~" is a plain "~"); Qt wants "&" (and
// "&&" for a plain "&"). The byte 0x09 is the tab before a menu item's key
// text.
QString MnemonicText(std::string_view bytes, const CodePage& page = Cp437());
// The same for a text already in Unicode, its tab a tab.
QString MnemonicText(const QString& text);
// The code page of a window's texts; 437 for no window.
const CodePage& CodePageOf(HWND hwnd);
std::string SafeString(PCSZ text);
// Copies text into a buffer of cchMax bytes: at most cchMax - 1 bytes and a zero byte.
LONG CopyOut(std::string_view text, LONG cchMax, char* buffer);

// ---- Colours (paint.cpp) ----------------------------------------------------------
// The default colour table: CLR_BACKGROUND and CLR_NEUTRAL are the system's
// window background and text colours, the others the sixteen PC colours.
QColor ColorFromIndex(LONG index);
// Whether hps is a presentation space that has not been released.
bool IsPresentationSpace(HPS hps);
bool IsColorIndex(LONG index);
void FlushPendingFills(Window& w, QPainter& painter);
// Runs the erase and paint messages of a program window inside Qt's paintEvent.
void PaintProgramWindow(HWND hwnd, QWidget* widget, const QRect& area);

// ---- Messages (queue.cpp) -----------------------------------------------------------
void PostToWindow(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Posts a command that input caused (a menu choice, a button, an
// accelerator's key): later input waits behind it (input_order.cpp).
void PostInputMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Posts a key or a mouse button of a program window (WM_CHAR, WM_BUTTON*),
// which later input does not wait for. A modal dialog's loop drops both kinds
// of input for the windows outside the dialog, but nothing the program posts.
void PostKeyOrMouse(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// WinPeekMsg with PM_REMOVE and no filter, telling whether input caused the
// message taken.
bool TakeMessage(QMSG* out, bool* fromInput);
bool InputMessagesQueued();
bool QueueEmpty();
// Whether a message of that window, number and first parameter waits in the
// queue; and taking every such message off it.
bool MessageQueued(HWND hwnd, ULONG msg, MPARAM mp1);
void RemoveQueuedMessage(HWND hwnd, ULONG msg, MPARAM mp1);
void WaitForEvents();
void WakeLoop();
ULONG MillisecondsSinceStart();

// Runs Qt's event loop until a message is queued or done() turns true.
template <typename F>
void WaitUntil(F done) {
    while (QueueEmpty() && !done()) WaitForEvents();
}

// ---- Screen readers (accessible.cpp) ------------------------------------------------
// Dialogs are told as dialogs to screen readers (once, before the first).
void InstallAccessibleRoles();
// Names the dialog's controls that have no text of their own after the
// group box around each, or else after the dialog's title.
void NameDialogControls(HWND dialog);

// ---- Timers (timer.cpp) ---------------------------------------------------------------
// Ends every timer, for WinTerminate.
void StopAllTimers();

// ---- Controls -----------------------------------------------------------------------
// Sends the control's owner WM_CONTROL with the control's id and the code.
void NotifyOwner(HWND control, USHORT code);
// Each built-in class makes its state and widget in its Create function and
// answers messages in its procedure.
void CreateMle(Window& w, QWidget* parent);
// Repaints the text pane only while both its refresh and its window update are on.
void ApplyMleRefresh(HWND hwnd);
MRESULT MleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void CreateListBox(Window& w, QWidget* parent);
MRESULT ListBoxProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void CreateButton(Window& w, QWidget* parent);
MRESULT ButtonProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
bool IsPushButton(HWND hwnd);
bool IsDefaultPushButton(HWND hwnd);
// What a click does, for Enter in a dialog: nothing while the button is disabled.
void PressButton(HWND hwnd);
void CreateEntryField(Window& w, QWidget* parent);
MRESULT EntryFieldProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void CreateStatic(Window& w, QWidget* parent);
MRESULT StaticProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// WinSetPresParam's font of size 0 for a text static: its text in cells of
// that family (see static.cpp). False for any other window.
bool SetStaticCellFace(HWND hwnd, const QString& family);
void CreatePlain(Window& w, QWidget* parent);

// Menus (menu.cpp).
HWND CreateMenuWindow(HWND owner, bool actionBar);
HWND BuildMenu(HWND owner, const MenuTemplate* tmpl, bool actionBar);
MRESULT MenuProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The menu item with that id in the menu or its submenus: its attributes, or -1.
LONG MenuItemAttributes(HWND menu, USHORT id);
// Where the menu's commands go: the client of the frame whose action bar it is on.
HWND MenuCommandTarget(HWND menu);
// F10: selects the frame's action bar as a lone Alt does, or leaves it.
void ToggleActionBarSelection(HWND frame);

// Frames (frame.cpp).
MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Dialogs (dialog.cpp).
bool IsDialog(const Window& w);
// WinLoadDlg from a template at hand (modal: made modal before it shows).
HWND LoadDialogFromTemplate(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, const DlgTemplate& dlgTemplate,
                            ULONG idDlg, PVOID pCreateParams, bool modal);
// Gives the activation to the dialog's owner (its frame), for a dialog that
// goes while it is the active window.
void ActivateOwner(const Window& dialog);
// WinShowWindow of a dialog: shown with the focus where the dialog set it
// (its first tab stop, unless WM_INITDLG chose).
void DialogShown(Window& dialog);
bool HandleDialogKey(HWND dialog, QObject* target, int qtKey, Qt::KeyboardModifiers mods);
bool IsDialogKey(HWND dialog, QObject* target, int qtKey, Qt::KeyboardModifiers mods);

// Keyboard (keys.cpp, accel.cpp).
struct PmKey {
    USHORT vk = 0;     // VK_* or 0
    USHORT ch = 0;     // the character in code page 437, or 0
    BYTE scan = 0;     // PC keyboard scan code, or 0
    USHORT kc = 0;     // KC_SHIFT, KC_CTRL, KC_ALT
};
PmKey TranslateKey(int qtKey, Qt::KeyboardModifiers mods, const QString& text,
                   quint32 nativeScanCode);
// KC_SHIFT, KC_CTRL and KC_ALT of the modifiers (for keys and mouse messages alike).
USHORT KcFlags(Qt::KeyboardModifiers mods);
// Resources (resources.cpp).
const MenuTemplate* FindMenuTemplate(HMODULE hmod, ULONG id);
const AccelTableTemplate* FindAccelTemplate(HMODULE hmod, ULONG id);
const DlgTemplate* FindDlgTemplate(HMODULE hmod, ULONG id);
const IconTemplate* FindIconTemplate(HMODULE hmod, ULONG id);
QPixmap IconPixmap(const IconTemplate& icon);
// Help tables and subtables in their stored form of words, or null.
const std::vector<USHORT>* FindHelpTable(HMODULE hmod, ULONG id);
const std::vector<USHORT>* FindHelpSubtable(HMODULE hmod, ULONG id);
// Accelerator tables (accel.cpp).
const AccelTableTemplate* AccelTableOf(HACCEL haccel);
void InstallKeyFilter();
void RemoveKeyFilter();
// The pointer's side buttons as WM_SIDEBUTTONUP (side_buttons.cpp).
void InstallSideButtons();
void RemoveSideButtons();
// Input order (input_order.cpp): while a message that input caused waits in
// the queue, later input for the program's windows waits behind it.
// ReplayHeldInput hands it out again while the queue is empty; true when it
// handed out anything.
void InstallInputOrder();
void RemoveInputOrder();
bool ReplayHeldInput();
bool InputHeld();

// Help (services/help_manager.cpp).
// F1 for the help of the focused control or the highlighted menu item: true
// when the key is the help manager's (and, with `act`, its help is shown).
bool HelpKey(QObject* target, int qtKey, Qt::KeyboardModifiers mods, bool act);
// WM_HELP reaching the default window procedure of `hwnd`.
void HelpRequested(HWND hwnd);

}  // namespace pmlayer
