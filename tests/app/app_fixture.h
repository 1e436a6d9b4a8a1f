#pragma once
// The viewer program on the real window-system layer, offscreen: started as
// main() starts it (every module's set-up, the window system, resources, the
// class "Tomelens" and the main frame), then driven by its message loop, by
// real key and mouse events, and inside its modal dialogs by a short timer.
//
// Dialogs never hang a test: the timer runs the actions queued with
// WhenDialogShows, one per tick, on whatever modal dialog is up; a dialog
// that comes with no action queued is recorded and cancelled. A modeless
// window is left to the test.
//
// A test may make a frame of its own instead of calling Start (setting
// hab_, hmq_, frame_ and client_); the input and read-back helpers serve it
// the same, and TearDown takes it down.
#include <gtest/gtest.h>

#include <QString>
#include <Qt>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/api/pm.h"
#include "support/guide_builder.h"
#include "support/pane_probe.h"
#include "support/temp_file.h"

class QListWidget;
class QMainWindow;
class QWidget;
class QTimer;

class AppFixture : public ::testing::Test {
public:
    using DialogAction = std::function<void(HWND dialog)>;

    // For use inside a dialog action: they act without running the loop.
    static std::string DialogItemText(HWND dialog, USHORT id);
    static std::vector<ListItem> DialogListItems(HWND dialog, USHORT id);
    static void ClickDialogButton(HWND dialog, USHORT id);
    static void SelectDialogListItem(HWND dialog, USHORT id, LONG index);
    // A key to the dialog's focus widget.
    static void SendKeyToFocus(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
    // The main window's title as Qt shows it (UTF-8).
    static std::string MainWindowTitle();

protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program in the fixture's directory (its current directory)
    // with these words after the program's name, and runs its loop until it
    // is idle. Its profile is "MOSS.INI" in that directory.
    void Start(const std::vector<std::string>& args = {});
    // Dispatches queued messages until none is left (a dialog that starts
    // runs its own loop meanwhile).
    void RunUntilIdle();

    // Queues `action` to run on the next dialog tick that finds a dialog up.
    void WhenDialogShows(DialogAction action);
    // The titles of the dialogs that came up, in order, each once.
    std::vector<std::string> dialogsShown_;
    // Titles of dialogs that came up with no action queued (and were cancelled).
    std::vector<std::string> unexpectedDialogs_;

    // Writes a guide into the fixture's directory.
    std::string WriteGuide(const std::string& name, const GuideBuilder& guide) const;

    // Real input, through Qt: a key to the widget with the focus, mouse clicks
    // at a point of the client window (program coordinates, y upwards).
    void PressKey(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                  const QString& text = QString());
    void ClickClient(Qt::MouseButton button, LONG x, LONG y);
    void DoubleClickLink(int index);

    // The text pane, and its marking set as a program sets it.
    HWND PaneWindow() const;
    void SetPaneSelection(LONG anchor, LONG cursor) const;

    // What a user sees.
    std::string FrameTitle() const;
    std::string PaneText() const;
    std::vector<std::string> PaneLines() const;
    void PutCursorOnLine(LONG line) const;
    probe::Selection PaneSelection() const;
    std::vector<ListItem> LinkItems() const;
    std::vector<MenuEntry> ActionBar() const;
    std::vector<MenuEntry> Submenu(USHORT id) const;
    bool MenuItemDisabled(USHORT id) const;
    bool ButtonEnabled(USHORT id) const;
    bool PaneHasFocus() const;
    SWP PositionOf(HWND window) const;
    RECTL ClientRect() const;

    // Changes the frame's size (through Qt, as a user's drag would).
    void ResizeFrame(int width, int height);
    // Closes the frame as its title bar's close button does.
    void CloseFrame();

    TempDir dir_;
    HAB hab_ = NULLHANDLE;
    HMQ hmq_ = NULLHANDLE;
    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
    bool quit_ = false;

    // The frame's Qt window, the client widget inside it, and the link
    // list's widget.
    static QMainWindow* MainWindow();
    QWidget* ClientWidget() const;
    QListWidget* LinkListWidget() const;

private:
    void Tick();
    HWND FindDialog() const;

    std::deque<DialogAction> actions_;
    std::vector<HWND> dialogHandles_;
    QTimer* timer_ = nullptr;
    std::string savedDirectory_;
};
