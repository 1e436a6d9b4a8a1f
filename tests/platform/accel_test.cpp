// Accelerator keys of a frame, pressed as real Qt key events in the text pane.
#include <QTest>

#include "frame_fixture.h"

namespace {

// Clicks keys on the widget of a text pane inside the frame and checks which WM_COMMAND messages
// come out of the accelerator table, and that other keys still reach the pane. Press empties the
// shared record of messages, sends one key and returns the commands recorded since, so its result
// belongs to that key alone. The last test clicks without Press and takes the command off the
// queue by hand, because it looks at the time between a key and the handling of its command.
class AccelTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        mle_ = WinCreateWindow(client_, WC_MLE, nullptr, WS_VISIBLE | MLS_READONLY, 0, 66, 300, 200, client_,
                               HWND_TOP, 4001, nullptr, nullptr);
        ASSERT_NE(mle_, NULLHANDLE);
        WinSetFocus(HWND_DESKTOP, mle_);
        // Creating the pane and moving the focus may have been recorded; the tests start from an
        // empty record.
        RecordedMessages().clear();
    }

    std::vector<USHORT> Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        RecordedMessages().clear();
        QTest::keyClick(WidgetOf(mle_), key, mods);
        return Commands();
    }

    void SetEnabled(USHORT id, bool enable) {
        // TRUE makes the menu search its submenus for the item. The second parameter is a mask and
        // a value: MIA_DISABLED with 0 clears that one bit and leaves the item's other attributes
        // alone.
        WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(id, TRUE),
                   MPFROM2SHORT(MIA_DISABLED, enable ? 0 : MIA_DISABLED));
    }

    HWND mle_ = NULLHANDLE;
};

using CommandList = std::vector<USHORT>;

TEST_F(AccelTest, KeysOfTheTableBecomeCommands) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        CommandList expected;
        const char* what;
    };
    // An empty list means that no command came. Modifiers count as part of the key: F2 gives 1101
    // but Shift+F2 nothing, and + gives 8003 with the keypad modifier but nothing with Shift.
    const Case cases[] = {
        {Qt::Key_F2, Qt::NoModifier, {1101}, "F2, an enabled menu item"},
        {Qt::Key_F5, Qt::NoModifier, {6000}, "F5"},
        {Qt::Key_F, Qt::ControlModifier, {6000}, "Ctrl+F, a character with Ctrl"},
        {Qt::Key_V, Qt::ControlModifier, {1107}, "Ctrl+V"},
        {Qt::Key_V, Qt::AltModifier, {}, "Alt+V is no key of the table"},
        {Qt::Key_Escape, Qt::NoModifier, {3001}, "Esc, no menu item"},
        {Qt::Key_S, Qt::AltModifier, {1106}, "Alt with the key of scan code 0x1F"},
        {Qt::Key_Return, Qt::NoModifier, {102}, "Enter on the main keyboard (scan code 0x1C)"},
        {Qt::Key_Enter, Qt::KeypadModifier, {102}, "Enter on the keypad (VK_ENTER)"},
        {Qt::Key_Plus, Qt::KeypadModifier, {8003}, "keypad +"},
        {Qt::Key_Minus, Qt::KeypadModifier, {8004}, "keypad -"},
        {Qt::Key_Plus, Qt::ShiftModifier, {}, "+ on the main keyboard is not keypad +"},
        {Qt::Key_Minus, Qt::NoModifier, {}, "- on the main keyboard is not keypad -"},
        {Qt::Key_F2, Qt::ShiftModifier, {}, "Shift+F2 is not F2"},
        {Qt::Key_F9, Qt::NoModifier, {}, "a key of no row"},
    };
    for (const Case& c : cases) EXPECT_EQ(Press(c.key, c.mods), c.expected) << c.what;
}

TEST_F(AccelTest, AKeyOfADisabledMenuItemDoesNothing) {
    EXPECT_EQ(Press(Qt::Key_F3), CommandList{}) << "item 100 starts disabled";
    EXPECT_EQ(Press(Qt::Key_A, Qt::AltModifier), CommandList{}) << "item 1105 starts disabled";
    EXPECT_EQ(Press(Qt::Key_Insert, Qt::ControlModifier), CommandList{});
    // The item's state counts at the moment of the key press: F3 gives nothing, then 100, then
    // nothing again once the item is disabled.
    SetEnabled(100, true);
    SetEnabled(1105, true);
    EXPECT_EQ(Press(Qt::Key_F3), CommandList{100});
    EXPECT_EQ(Press(Qt::Key_A, Qt::AltModifier), CommandList{1105}) << "Alt+A is scan code 0x1E";
    SetEnabled(100, false);
    EXPECT_EQ(Press(Qt::Key_F3), CommandList{});
}

TEST_F(AccelTest, CommandsArePostedWithTheAcceleratorAsSource) {
    Press(Qt::Key_F2);
    const auto got = RecordedOf(WM_COMMAND);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].hwnd, client_);
    EXPECT_EQ(SHORT1FROMMP(got[0].mp2), CMDSRC_ACCELERATOR);
}

TEST_F(AccelTest, OtherKeysReachTheFocusedControl) {
    static char text[] = "ab\ncd\n";
    WinSendMsg(mle_, MLM_FORMAT, MPFROMULONG(MLFIE_NOTRANS), 0);
    WinSendMsg(mle_, MLM_SETIMPORTEXPORT, MPFROMP(text), MPFROMULONG(sizeof text));
    IPT ipt = 0;
    WinSendMsg(mle_, MLM_IMPORT, MPFROMP(&ipt), MPFROMULONG(sizeof text));
    WinSendMsg(mle_, MLM_SETSEL, 0, 0);
    EXPECT_EQ(Press(Qt::Key_Down), CommandList{});
    // The -1 asks for the line of the cursor. Down moved it from 0 to 1, and Enter below must
    // leave it there.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle_, MLM_LINEFROMCHAR, MPFROMLONG(-1), 0)), 1);
    EXPECT_EQ(Press(Qt::Key_Return), CommandList{102});
    EXPECT_EQ(LONGFROMMR(WinSendMsg(mle_, MLM_LINEFROMCHAR, MPFROMLONG(-1), 0)), 1) << "Enter went to the table";
}

// The program shows another entry for keypad +, as a posted command; Shift+End
// typed right after it must mark a line of the entry shown then, as it would
// have with the system's one input queue.
TEST_F(AccelTest, KeysTypedAheadWaitForTheCommandOfAnEarlierKey) {
    static char first[] = "first entry\n";
    static char next[] = "the next entry\n";
    const auto show = [this](char* text, ULONG size) {
        WinSendMsg(mle_, MLM_FORMAT, MPFROMULONG(MLFIE_NOTRANS), 0);
        const LONG length = LONGFROMMR(WinSendMsg(mle_, MLM_QUERYTEXTLENGTH, 0, 0));
        // Import inserts, so the old text is deleted first over its full length; otherwise both
        // entries would stand in the pane.
        WinSendMsg(mle_, MLM_DELETE, 0, MPFROMLONG(length));
        WinSendMsg(mle_, MLM_SETIMPORTEXPORT, MPFROMP(text), MPFROMULONG(size));
        IPT ipt = 0;
        WinSendMsg(mle_, MLM_IMPORT, MPFROMP(&ipt), MPFROMULONG(size));
        WinSendMsg(mle_, MLM_SETSEL, 0, 0);
    };
    const auto marked = [this] {
        char buffer[64] = {};
        WinSendMsg(mle_, MLM_QUERYSELTEXT, MPFROMP(buffer), MPFROMLONG(sizeof buffer));
        return std::string(buffer);
    };
    show(first, sizeof first);
    QTest::keyClick(WidgetOf(mle_), Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(WidgetOf(mle_), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(marked(), "") << "Shift+End waits behind the command";

    QMSG msg{};
    // Removes the command without dispatching it, so the test can play the program's part. The new
    // entry must be shown before Pump lets the waiting Shift+End through; had the key acted early,
    // "first entry" would have been marked.
    ASSERT_TRUE(WinPeekMsg(hab_, &msg, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.msg, WM_COMMAND);
    EXPECT_EQ(SHORT1FROMMP(msg.mp1), 8003);
    show(next, sizeof next);  // what the program does for the command
    Pump();
    EXPECT_EQ(marked(), "the next entry");
    // With nothing queued, keys act at once again.
    WinSendMsg(mle_, MLM_SETSEL, 0, 0);
    QTest::keyClick(WidgetOf(mle_), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(marked(), "the next entry");
}

}  // namespace
