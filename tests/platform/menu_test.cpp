// Menus of the action bar: items queried, taken off, put back, deleted,
// disabled; choosing one posts its command.
#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "frame_fixture.h"

namespace {

// The tests change and query menus through MM_ messages and compare the result with the Qt actions
// a user would see. Query looks an item up by id, and the hwndSubMenu it returns leads into a
// pull-down, where ActionOf finds the action at a position. The bar starts with four items: File
// (1100), two untitled placeholders (1200 and 1300) and Help (1000). Commands are posted, so they
// are recorded only once the queue is pumped, while menu selections are read straight from the
// record.
class MenuTest : public FrameTest {
protected:
    QMenuBar* Bar() { return qobject_cast<QMainWindow*>(WidgetOf(frame_))->menuBar(); }
    QStringList BarTexts() {
        QStringList out;
        for (QAction* a : Bar()->actions()) out << a->text();
        return out;
    }
    // value() gives null for a position out of range, so a caller can test for a missing item.
    QAction* ActionOf(HWND menu, int index) { return WidgetOf(menu)->actions().value(index); }
    // `deep` also searches the submenus. If the item is not found the test is marked failed but
    // goes on with a zeroed MENUITEM.
    MENUITEM Query(USHORT id, bool deep = true) {
        MENUITEM mi{};
        EXPECT_TRUE(WinSendMsg(menu_, MM_QUERYITEM, MPFROM2SHORT(id, deep), MPFROMP(&mi))) << id;
        return mi;
    }
};

TEST_F(MenuTest, TheActionBarShowsTheTemplateWithMnemonicsAndKeyTexts) {
    EXPECT_EQ(BarTexts(), (QStringList{QStringLiteral("&File"), QString(), QString(), QStringLiteral("&Help")}));
    const MENUITEM file = Query(1100, false);
    EXPECT_EQ(file.iPosition, 0);
    EXPECT_EQ(file.afStyle, MIS_TEXT | MIS_SUBMENU);
    ASSERT_NE(file.hwndSubMenu, NULLHANDLE);
    QAction* open = ActionOf(file.hwndSubMenu, 0);
    ASSERT_NE(open, nullptr);
    // The key text after the tab is the item's key: shown in the key column
    // and named to screen readers, apart from the item's name.
    EXPECT_EQ(open->text(), QStringLiteral("&Open..."));
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_TRUE(open->isEnabled());
    EXPECT_TRUE(ActionOf(file.hwndSubMenu, 1)->isSeparator());
    EXPECT_FALSE(ActionOf(file.hwndSubMenu, 2)->isEnabled()) << "Search starts disabled";

    const MENUITEM search = Query(100);
    // The position counts within the item's own submenu, separators included: Open, separator,
    // Search.
    EXPECT_EQ(search.iPosition, 2);
    EXPECT_EQ(search.afAttribute, MIA_DISABLED);
    MENUITEM none{};
    EXPECT_FALSE(WinSendMsg(menu_, MM_QUERYITEM, MPFROM2SHORT(100, FALSE), MPFROMP(&none)))
        << "without the flag submenus are not searched";
    // Exactly enough for "~Search", seven characters and the null. The text comes back with the
    // program's "~", not Qt's "&".
    char text[8];
    EXPECT_EQ(LONGFROMMR(WinSendMsg(menu_, MM_QUERYITEMTEXT, MPFROM2SHORT(100, sizeof text), MPFROMP(text))), 7);
    EXPECT_STREQ(text, "~Search");
}

// An item's text, as MM_SETITEMTEXT gives it: the name before the tab (0x09),
// the key after it; a text after the tab that names no key stays in the name.
struct ItemText {
    const char* text;
    const char* name;  // the action's text
    QKeySequence key;  // its shortcut
};

TEST_F(MenuTest, AnItemsKeyTextBecomesItsKeyAndTheRestItsName) {
    // Fetched once for all cases: setting a text has to change this action in place.
    const QAction* open = ActionOf(Query(1100, false).hwndSubMenu, 0);
    const ItemText cases[] = {
        {"~Open...\tF2", "&Open...", QKeySequence(Qt::Key_F2)},
        {"Copy\tCtrl+Ins", "Copy", QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {"Search the ~guide...\tShift+F3", "Search the &guide...", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
        {"Sa~ve Options\tAlt+V", "Sa&ve Options", QKeySequence(Qt::ALT | Qt::Key_V)},
        {"Fish & chips", "Fish && chips", QKeySequence()},
        // A second column that is no key: after a gap, so no tab reaches a
        // screen reader.
        {"Odd\tno such key", "Odd    no such key", QKeySequence()},
        {"~1 Guide\t/home/me/guide.ng", "&1 Guide    /home/me/guide.ng", QKeySequence()},
        {"Trailing tab\t", "Trailing tab    ", QKeySequence()},
    };
    for (const ItemText& c : cases) {
        ASSERT_TRUE(WinSendMsg(menu_, MM_SETITEMTEXT, MPFROMSHORT(1101), MPFROMP(c.text))) << c.text;
        // "~" becomes "&", and a real "&" is doubled so that Qt does not take it for a mnemonic. A
        // tab without a key after it turns into four spaces.
        EXPECT_EQ(open->text(), QString::fromUtf8(c.name)) << c.text;
        // The cases share one item, so a text without a key must also clear the key before it:
        // "Fish & chips" follows Alt+V.
        EXPECT_EQ(open->shortcut(), c.key) << c.text;
        char back[64];
        WinSendMsg(menu_, MM_QUERYITEMTEXT, MPFROM2SHORT(1101, sizeof back), MPFROMP(back));
        // The shown name cannot be turned back, since four spaces may have been a tab, so the text
        // given has to be kept as it was.
        EXPECT_STREQ(back, c.text) << "the program gets its own text back";
    }
}

TEST_F(MenuTest, PlaceholdersComeOffAndGoBackWithTheirSavedItems) {
    MENUITEM saved[2];
    // The later item comes off first. The other way round, 1300 would have moved from position 2
    // to 1 before it was saved.
    const USHORT ids[2] = {1300, 1200};
    for (int i = 0; i < 2; ++i) {
        saved[i] = Query(ids[i]);
        // MM_REMOVEITEM leaves the submenu alive, and the saved MENUITEM keeps the handle needed
        // to put it back.
        WinSendMsg(menu_, MM_REMOVEITEM, MPFROM2SHORT(ids[i], TRUE), 0);
    }
    EXPECT_EQ(saved[0].iPosition, 2);
    EXPECT_EQ(saved[1].iPosition, 1);
    EXPECT_EQ(BarTexts(), (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));
    EXPECT_TRUE(WinIsWindow(hab_, saved[0].hwndSubMenu)) << "a removed item keeps its submenu";

    // A guide's menu: its title on the bar, its choices in the kept submenu.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu_, MM_INSERTITEM, MPFROMP(&saved[1]), MPFROMP("Functions"))), 1);
    MENUITEM choice{};
    choice.iPosition = MIT_END;
    choice.afStyle = MIS_TEXT;
    choice.id = 1201;
    // Sent to the submenu itself by its handle, so MIT_END means the end of that submenu and not
    // of the bar.
    WinSendMsg(saved[1].hwndSubMenu, MM_INSERTITEM, MPFROMP(&choice), MPFROMP("abs()"));
    choice.id = 1202;
    WinSendMsg(saved[1].hwndSubMenu, MM_INSERTITEM, MPFROMP(&choice), MPFROMP("acos()"));
    EXPECT_EQ(BarTexts(), (QStringList{QStringLiteral("&File"), QStringLiteral("Functions"), QStringLiteral("&Help")}));
    EXPECT_EQ(WidgetOf(saved[1].hwndSubMenu)->actions().size(), 2);
    // Found through the bar again, because putting the title back attached the submenu with its
    // new choices.
    EXPECT_EQ(Query(1202).iPosition, 1);

    // Taking the guide's menu away again: choices deleted, title removed.
    WinSendMsg(menu_, MM_DELETEITEM, MPFROM2SHORT(1202, TRUE), 0);
    WinSendMsg(menu_, MM_DELETEITEM, MPFROM2SHORT(1201, TRUE), 0);
    WinSendMsg(menu_, MM_REMOVEITEM, MPFROM2SHORT(1200, TRUE), 0);
    EXPECT_EQ(BarTexts(), (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));
    EXPECT_TRUE(WidgetOf(saved[1].hwndSubMenu)->actions().isEmpty());
    // An item that is not there: nothing happens.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu_, MM_REMOVEITEM, MPFROM2SHORT(1509, TRUE), 0)), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu_, MM_DELETEITEM, MPFROM2SHORT(1509, TRUE), 0)), 0);

    // Inserted at a saved position past the end: appended behind "~Help".
    saved[0].iPosition = 2;
    WinSendMsg(menu_, MM_INSERTITEM, MPFROMP(&saved[0]), MPFROMP("Second"));
    EXPECT_EQ(BarTexts(), (QStringList{QStringLiteral("&File"), QStringLiteral("&Help"), QStringLiteral("Second")}));
}

TEST_F(MenuTest, ASubmenuHangsOnOneItemOnly) {
    // The copy carries the same id and submenu handle as the item still on the bar.
    MENUITEM again = Query(1200);
    again.iPosition = MIT_END;
    WinSendMsg(menu_, MM_INSERTITEM, MPFROMP(&again), MPFROMP("Moved"));
    EXPECT_EQ(BarTexts(), (QStringList{QStringLiteral("&File"), QString(), QStringLiteral("&Help"),
                                       QStringLiteral("Moved")}));
    // The item that held the submenu before leaves the bar, so there are four titles before and
    // after. The untitled one that remains is 1300, and 1200 is now last.
    EXPECT_EQ(Query(1200).iPosition, 3);
}

TEST_F(MenuTest, SetItemAttrDisablesAndEnablesInsideSubmenus) {
    QAction* search = ActionOf(Query(1100).hwndSubMenu, 2);
    // The low half of mp2 says which attributes to change, the high half their new values:
    // MIA_DISABLED with 0 enables the item, and with MIA_DISABLED it disables it.
    WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(100, TRUE), MPFROM2SHORT(MIA_DISABLED, 0));
    EXPECT_TRUE(search->isEnabled());
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(menu_, MM_QUERYITEMATTR, MPFROM2SHORT(100, TRUE), MPFROMSHORT(MIA_DISABLED))), 0);
    WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(100, TRUE), MPFROM2SHORT(MIA_DISABLED, MIA_DISABLED));
    EXPECT_FALSE(search->isEnabled());
    EXPECT_EQ(Query(100).afAttribute, MIA_DISABLED);
}

TEST_F(MenuTest, ChoosingAnItemPostsItsCommandAndOpeningAMenuSelectsItsTitle) {
    const HWND help = Query(1000).hwndSubMenu;
    auto* popup = qobject_cast<QMenu*>(WidgetOf(help));
    ASSERT_NE(popup, nullptr);
    RecordedMessages().clear();
    // Emitting the signal does what opening the menu would, without putting a popup on the screen.
    // WM_MENUSELECT has to arrive while it is handled, as no Pump follows.
    emit popup->aboutToShow();
    const auto selects = RecordedOf(WM_MENUSELECT);
    ASSERT_FALSE(selects.empty());
    EXPECT_EQ(selects.back().hwnd, client_);
    // The id is that of the title on the bar, not of a choice inside the menu.
    EXPECT_EQ(SHORT1FROMMP(selects.back().mp1), 1000);

    ActionOf(help, 1)->trigger();
    EXPECT_EQ(Commands(), std::vector<USHORT>{30010});
    // Read after Commands has pumped the queue; before that the posted WM_COMMAND would not be in
    // the record.
    EXPECT_EQ(SHORT1FROMMP(RecordedOf(WM_COMMAND).back().mp2), CMDSRC_MENU);

    RecordedMessages().clear();
    QAction* search = ActionOf(Query(1100).hwndSubMenu, 2);
    // Search starts disabled, and Qt ignores trigger() on a disabled action.
    search->trigger();
    EXPECT_TRUE(Commands().empty()) << "a disabled item sends nothing";
}

TEST_F(MenuTest, AMenuOfAnyLength) {
    const HWND sub = Query(1300).hwndSubMenu;
    MENUITEM mi{};
    mi.iPosition = MIT_END;
    mi.afStyle = MIS_TEXT;
    // Each item is appended to an empty submenu, so its id is 20000 plus its position: position 5
    // has 20005 and the last, 1999, has 21999.
    for (USHORT i = 0; i < 2000; ++i) {
        mi.id = static_cast<USHORT>(20000 + i);
        WinSendMsg(sub, MM_INSERTITEM, MPFROMP(&mi), MPFROMP("item"));
    }
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(sub, MM_QUERYITEMCOUNT, 0, 0)), 2000);
    EXPECT_EQ(Query(21999).iPosition, 1999);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(sub, MM_ITEMIDFROMPOSITION, MPFROMSHORT(5), 0)), 20005);
}

}  // namespace
