#include "app/app_fixture.h"

#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "app/startup.h"
#include "guide/guide_reader.h"
#include "help/help.h"
#include "options/support_files.h"
#include "platform/core/layer.h"
#include "resources/resource_ids.h"
#include "runtime/current_directory.h"
#include "view/viewer_handles.h"

namespace {

constexpr int kTickMilliseconds = 20;
// A test that waits longer than this for the program to go idle has hung.
constexpr int kMaxIdleRounds = 20000;

// A key pressed and released, through the application, so the frame's
// accelerator table sees it first.
void SendKeyTo(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

}  // namespace

void AppFixture::SetUp() {
    // Real windows that never need a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    savedDirectory_ = RtCurrentDirectory();
    ASSERT_EQ(chdir(dir_.path().c_str()), 0);
    // The program's profile is the fixture's own, never one beside the test
    // binary; a test may store one before the start.
    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", dir_.File("MOSS.INI").c_str());
    // So is the reading state: the recent guides and the window's place.
    setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
}

void AppFixture::TearDown() {
    delete timer_;
    timer_ = nullptr;
    if (frame_) WinDestroyWindow(frame_);
    CloseGuide(CurrentGuide);
    if (hmq_) WinDestroyMsgQueue(hmq_);
    if (hab_) WinTerminate(hab_);
    if (!savedDirectory_.empty()) {
        EXPECT_EQ(chdir(savedDirectory_.c_str()), 0);
    }
}

void AppFixture::Start(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"tomelens"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    InitProgramModules(static_cast<int>(args.size() + 1), argv.data());
    // Start-up looked for the support files as it always does (so a test can
    // put a help library in the current directory first); the profile stays
    // the fixture's own.
    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", dir_.File("MOSS.INI").c_str());
    hab_ = WinInitialize(0);
    ASSERT_NE(hab_, NULLHANDLE);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_NE(hmq_, NULLHANDLE);
    InitHelp(hab_, HelpLibraryPath);

    timer_ = new QTimer;
    QObject::connect(timer_, &QTimer::timeout, [this] { Tick(); });
    timer_->start(kTickMilliseconds);

    frame_ = CreateMainWindow(hab_, &client_);
    ASSERT_NE(frame_, NULLHANDLE);
    ASSERT_NE(client_, NULLHANDLE);
    RunUntilIdle();
}

void AppFixture::RunUntilIdle() {
    QMSG msg{};
    // A few empty rounds in a row: Qt may still turn pending events into messages.
    int quiet = 0;
    for (int round = 0; round < kMaxIdleRounds && quiet < 3; ++round) {
        if (!WinPeekMsg(hab_, &msg, NULLHANDLE, 0, 0, PM_REMOVE)) {
            ++quiet;
            continue;
        }
        quiet = 0;
        if (msg.msg == WM_QUIT) {
            quit_ = true;
            continue;
        }
        WinDispatchMsg(hab_, &msg);
    }
    ASSERT_EQ(quiet, 3) << "the program never went idle";
}

void AppFixture::WhenDialogShows(DialogAction action) { actions_.push_back(std::move(action)); }

HWND AppFixture::FindDialog() const {
    // A dialog of the main window, or of one of its dialogs (a dialog that
    // another one opens).
    const auto ownedByClient = [this](HWND dialog) {
        for (int depth = 0; dialog && depth < 8; ++depth) {
            const HWND owner = WinQueryWindow(dialog, QW_OWNER);
            if (owner == client_) return true;
            dialog = owner;
        }
        return false;
    };
    // The dialog is the active window; failing that, the window of the focus.
    for (HWND candidate : {WinQueryActiveWindow(HWND_DESKTOP), WinQueryFocus(HWND_DESKTOP)}) {
        for (int depth = 0; candidate && depth < 8; ++depth) {
            if (WinQueryWindow(candidate, QW_PARENT) == HWND_DESKTOP && ownedByClient(candidate)) return candidate;
            candidate = WinQueryWindow(candidate, QW_PARENT);
        }
    }
    return NULLHANDLE;
}

void AppFixture::Tick() {
    // A modeless window ("Search the guide") runs in the program's own loop:
    // the test drives it between its steps.
    if (!QApplication::activeModalWidget()) return;
    // A dialog acted on may still be up with the effect of the action (a
    // click's command, a key held behind it) waiting in the queue: look
    // again once the program has caught up.
    if (!pmlayer::QueueEmpty() || pmlayer::InputHeld()) return;
    const HWND dialog = FindDialog();
    if (!dialog || !WinIsWindowVisible(dialog)) return;
    bool seen = false;
    for (HWND h : dialogHandles_) seen = seen || h == dialog;
    if (!seen) {
        dialogHandles_.push_back(dialog);
        dialogsShown_.push_back(probe::WindowText(dialog));
    }
    if (actions_.empty()) {
        unexpectedDialogs_.push_back(probe::WindowText(dialog));
        WinPostMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        return;
    }
    DialogAction action = std::move(actions_.front());
    actions_.pop_front();
    action(dialog);
}

std::string AppFixture::WriteGuide(const std::string& name, const GuideBuilder& guide) const {
    return dir_.Write(name, guide.Build());
}

void AppFixture::PressKey(Qt::Key key, Qt::KeyboardModifiers mods, const QString& text) {
    QWidget* target = QApplication::focusWidget();
    if (!target) target = ClientWidget();
    ASSERT_NE(target, nullptr);
    SendKeyTo(target, key, mods, text);
    RunUntilIdle();
}

QMainWindow* AppFixture::MainWindow() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<QMainWindow*>(top)) return main;
    return nullptr;
}

std::string AppFixture::MainWindowTitle() {
    QMainWindow* main = MainWindow();
    return main ? main->windowTitle().toStdString() : std::string();
}

QWidget* AppFixture::ClientWidget() const {
    QMainWindow* main = MainWindow();
    return main ? main->centralWidget() : nullptr;
}

void AppFixture::ClickClient(Qt::MouseButton button, LONG x, LONG y) {
    QWidget* client = ClientWidget();
    ASSERT_NE(client, nullptr);
    const QPoint at(x, client->height() - 1 - y);
    QTest::mouseClick(client, button, Qt::NoModifier, at);
    RunUntilIdle();
}

QListWidget* AppFixture::LinkListWidget() const {
    QWidget* client = ClientWidget();
    QListWidget* list = nullptr;
    if (client)
        for (QListWidget* l : client->findChildren<QListWidget*>()) list = l;
    return list;
}

void AppFixture::DoubleClickLink(int index) {
    QListWidget* list = LinkListWidget();
    ASSERT_NE(list, nullptr);
    QListWidgetItem* item = list->item(index);
    ASSERT_NE(item, nullptr);
    const QPoint at = list->visualItemRect(item).center();
    // A real double click: press, release, then the second press as a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    RunUntilIdle();
}

std::string AppFixture::FrameTitle() const { return probe::WindowText(frame_); }

HWND AppFixture::PaneWindow() const { return WinWindowFromID(client_, kTextPaneId); }

void AppFixture::SetPaneSelection(LONG anchor, LONG cursor) const {
    WinSendMsg(PaneWindow(), MLM_SETSEL, MPFROMLONG(anchor), MPFROMLONG(cursor));
}

std::string AppFixture::PaneText() const {
    return probe::PaneText(PaneWindow());
}

std::vector<std::string> AppFixture::PaneLines() const {
    return probe::PaneLines(PaneWindow());
}

void AppFixture::PutCursorOnLine(LONG line) const {
    probe::PutCursorOnLine(PaneWindow(), line);
}

probe::Selection AppFixture::PaneSelection() const {
    return probe::PaneSelection(PaneWindow());
}

std::vector<ListItem> AppFixture::LinkItems() const {
    return probe::ListItems(WinWindowFromID(client_, kLinkListId));
}

std::vector<MenuEntry> AppFixture::ActionBar() const {
    return probe::MenuItems(WinWindowFromID(frame_, FID_MENU));
}

std::vector<MenuEntry> AppFixture::Submenu(USHORT id) const {
    return probe::SubmenuItems(WinWindowFromID(frame_, FID_MENU), id);
}

bool AppFixture::MenuItemDisabled(USHORT id) const {
    return probe::MenuItemDisabled(WinWindowFromID(frame_, FID_MENU), id);
}

bool AppFixture::ButtonEnabled(USHORT id) const {
    return WinIsWindowEnabled(WinWindowFromID(client_, id)) != FALSE;
}

bool AppFixture::PaneHasFocus() const {
    QMSG msg;
    WinPeekMsg(hab_, &msg, NULLHANDLE, 0, 0, PM_NOREMOVE);
    return WinQueryFocus(HWND_DESKTOP) == PaneWindow();
}

SWP AppFixture::PositionOf(HWND window) const {
    SWP swp{};
    WinQueryWindowPos(window, &swp);
    return swp;
}

RECTL AppFixture::ClientRect() const {
    RECTL rect{};
    WinQueryWindowRect(client_, &rect);
    return rect;
}

void AppFixture::ResizeFrame(int width, int height) {
    QMainWindow* main = MainWindow();
    ASSERT_NE(main, nullptr);
    main->resize(width, height);
    RunUntilIdle();
}

void AppFixture::CloseFrame() {
    QMainWindow* main = MainWindow();
    ASSERT_NE(main, nullptr);
    main->close();
    RunUntilIdle();
}

std::string AppFixture::DialogItemText(HWND dialog, USHORT id) {
    char text[256] = {};
    WinQueryDlgItemText(dialog, id, sizeof text, text);
    return text;
}

std::vector<ListItem> AppFixture::DialogListItems(HWND dialog, USHORT id) {
    return probe::ListItems(WinWindowFromID(dialog, id));
}

void AppFixture::ClickDialogButton(HWND dialog, USHORT id) {
    WinSendDlgItemMsg(dialog, id, BM_CLICK, MPFROMSHORT(TRUE), 0);
}

void AppFixture::SelectDialogListItem(HWND dialog, USHORT id, LONG index) {
    WinSendDlgItemMsg(dialog, id, LM_SELECTITEM, MPFROMLONG(index), MPFROMSHORT(TRUE));
}

void AppFixture::SendKeyToFocus(Qt::Key key, Qt::KeyboardModifiers mods) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    SendKeyTo(target, key, mods, QString());
}
