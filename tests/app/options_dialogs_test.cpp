// Fonts, colours and saving the options, as a user does it: the font
// dialog (F5), the colour dialog (F6), Save Options (Ctrl+V), and the
// options at the next start and the next guide load.
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <cstring>

#include "app/app_fixture.h"
#include "app/sample_guide.h"
#include "options/font_list.h"
#include "options/options_profile.h"
#include "options/options_record.h"
#include "resources/resource_ids.h"
#include "view/viewer_handles.h"

namespace {

// Follows an option through the places where it lives: the dialog's controls, CurrentOptions, the
// pane and the profile. The pane is asked by window messages and the profile is read back by
// Stored(), so a value that stops halfway is noticed. Callbacks for a dialog are queued before the
// key that opens it, and their findings are checked once it has ended. FontList, ChosenFont,
// HighlightedFont and CurrentOptions are globals shared with the program; some tests set them
// directly, after the start, to reach states that the dialogs alone do not give.
const std::vector<std::string> kColourNamesSorted{
    "Background", "Black",     "Blue",      "Brown",      "Cyan",      "Dark Blue",
    "Dark Cyan",  "Dark Gray", "Dark Green", "Dark Pink", "Dark Red",  "Green",
    "Neutral",    "Pale Gray", "Pink",      "Red",        "White",     "Yellow"};

// The helpers look at the controls and the pane from outside, by messages and list positions, so
// that the tests do not take the program's own variables as proof of what the user sees.
class OptionsDialogsTest : public AppFixture {
protected:
    void StartWithGuide() {
        WriteGuide("sample.ng", MakeSampleGuide("Sample guide").builder);
        Start({"sample.ng"});
    }
    // A profile in the fixture's directory holding `record`, before the start.
    void StoreProfile(const OptionsRecord& record) {
        ASSERT_TRUE(SaveOptions(NULLHANDLE, record));
    }
    OptionsRecord Stored() const {
        OptionsRecord record{};
        // The preset is not one of the colours the dialog offers, whereas a zero would be
        // CLR_BACKGROUND. A read that filled in nothing therefore does not look like a stored
        // record.
        record.foreground = 0x5EED;
        ReadOptions(NULLHANDLE, &record);
        return record;
    }

    FATTRS PaneFont() const {
        FATTRS fa{};
        // The structure carries its own length, which is set before the pane is asked to fill it.
        // The rest starts as zero, so two answers can be compared byte by byte.
        fa.usRecordLength = sizeof fa;
        WinSendMsg(PaneWindow(), MLM_QUERYFONT, MPFROMP(&fa), 0);
        return fa;
    }
    LONG PaneTextColour() const { return LONGFROMMR(WinSendMsg(PaneWindow(), MLM_QUERYTEXTCOLOR, 0, 0)); }
    LONG PaneBackColour() const { return LONGFROMMR(WinSendMsg(PaneWindow(), MLM_QUERYBACKCOLOR, 0, 0)); }

    static LONG Checked(HWND dialog, USHORT id) {
        return LONGFROMMR(WinSendDlgItemMsg(dialog, id, BM_QUERYCHECK, 0, 0));
    }
    static std::string SelectedText(HWND dialog, USHORT id) {
        const LONG at = probe::ListSelection(WinWindowFromID(dialog, id));
        // LIT_NONE is negative and would turn into a huge index in the cast below, so it is
        // answered first.
        if (at == LIT_NONE) return "(none)";
        return DialogListItems(dialog, id).at(static_cast<std::size_t>(at)).text;
    }
    // A text that is not in the list selects nothing and leaves the earlier selection standing,
    // without a failure here. Callers have to give the item's text exactly as it is shown.
    static void SelectByText(HWND dialog, USHORT id, const std::string& text) {
        const std::vector<ListItem> items = DialogListItems(dialog, id);
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].text == text) SelectDialogListItem(dialog, id, static_cast<LONG>(i));
    }
    // Counts along FontList, which equals the index in the list box as long as the dialog lists
    // the entries in that order; the first font test checks this. A null or unknown entry gives
    // LIT_NONE.
    static LONG PositionOf(const FontEntry* wanted) {
        LONG at = 0;
        for (FontEntry* e = FontList; e; e = e->next, ++at)
            if (e == wanted) return at;
        return LIT_NONE;
    }
};

// ---- The font dialog ----------------------------------------------------------------

TEST_F(OptionsDialogsTest, TheFontDialogListsTheFontsAndStartsOnTheChosenOne) {
    StartWithGuide();
    ASSERT_NE(ChosenFont, nullptr);
    std::vector<std::string> labels, expected;
    LONG selected = -9;
    LONG bold = -1, italic = -1;
    // The expected labels are built from FontList itself, in its order, so the test does not
    // depend on which fonts the display has.
    for (FontEntry* e = FontList; e; e = e->next)
        expected.push_back(std::string(e->attributes.szFacename) + " " + std::to_string(e->pointSize));
    WhenDialogShows([&](HWND dialog) {
        for (const ListItem& item : DialogListItems(dialog, kFontList)) labels.push_back(item.text);
        selected = probe::ListSelection(WinWindowFromID(dialog, kFontList));
        bold = Checked(dialog, kFontBold);
        italic = Checked(dialog, kFontItalic);
        ClickDialogButton(dialog, kFontCancel);
    });
    PressKey(Qt::Key_F5);
    EXPECT_EQ(dialogsShown_, std::vector<std::string>{"Fonts available"});
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(selected, PositionOf(ChosenFont));
    EXPECT_EQ(bold, 0);
    EXPECT_EQ(italic, 0);
    // The first family fetched at its smallest size: the last of its sizes listed.
    EXPECT_EQ(ChosenFont->pointSize, 10);
    EXPECT_EQ(std::string(PaneFont().szFacename), std::string(ChosenFont->attributes.szFacename));
}

TEST_F(OptionsDialogsTest, ChoosingAFontGivesItToThePaneAndCtrlVSavesIt) {
    StartWithGuide();
    FontEntry* wanted = nullptr;
    // Searched by name and size because the position depends on the fonts installed. Here the size
    // is in whole points.
    for (FontEntry* e = FontList; e; e = e->next)
        if (std::string(e->attributes.szFacename) == "DejaVu Sans Mono" && e->pointSize == 16) wanted = e;
    ASSERT_NE(wanted, nullptr);
    // The entry is selected before the click, since the style boxes act on the highlighted font.
    // The dialog stays up after this callback, and the next one presses Select in the same run.
    WhenDialogShows([&](HWND dialog) {
        SelectDialogListItem(dialog, kFontList, PositionOf(wanted));
        ClickDialogButton(dialog, kFontItalic);
    });
    WhenDialogShows([&](HWND dialog) { ClickDialogButton(dialog, kFontSelect); });
    PressKey(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(ChosenFont, wanted);
    EXPECT_EQ(PaneFont().lMatch, wanted->attributes.lMatch);
    EXPECT_EQ(PaneFont().fsSelection & FATTR_SEL_ITALIC, FATTR_SEL_ITALIC);

    PressKey(Qt::Key_V, Qt::ControlModifier);
    const OptionsRecord stored = Stored();
    EXPECT_STREQ(stored.faceName, "DejaVu Sans Mono");
    EXPECT_EQ(stored.pointSize, 16);
    // Compared as a whole, not masked: italic must be the only style flag saved.
    EXPECT_EQ(stored.styleFlags, FATTR_SEL_ITALIC);
}

// The flags change in the entry at once; Cancel does not undo them, and the
// next load applies them.
TEST_F(OptionsDialogsTest, BoldToggledAndCancelledReachesThePaneAtTheNextLoad) {
    StartWithGuide();
    WriteGuide("second.ng", MakeSampleGuide("Second guide").builder);
    LONG boxAfterClick = -1;
    WhenDialogShows([&](HWND dialog) {
        ClickDialogButton(dialog, kFontBold);
        boxAfterClick = Checked(dialog, kFontBold);
        ClickDialogButton(dialog, kFontCancel);
    });
    PressKey(Qt::Key_F5);
    EXPECT_EQ(boxAfterClick, 1);
    // The click has changed the flags in the font entry, but neither the pane nor CurrentOptions
    // may have them before a font is applied again.
    EXPECT_EQ(PaneFont().fsSelection & FATTR_SEL_BOLD, 0) << "cancelled: the pane is unchanged";
    EXPECT_EQ(CurrentOptions.styleFlags & FATTR_SEL_BOLD, 0);

    // The load of the second guide is what applies the entry's flags. The first guide stays in the
    // list, so the item is picked by its full text, file name included.
    WhenDialogShows([&](HWND dialog) {
        SelectByText(dialog, kOpenGuideList, "Second guide  (second.ng)");
        ClickDialogButton(dialog, kOpenGuideOpen);
    });
    PressKey(Qt::Key_F2);
    ASSERT_EQ(FrameTitle(), "Second guide");
    EXPECT_EQ(PaneFont().fsSelection & FATTR_SEL_BOLD, FATTR_SEL_BOLD);
    EXPECT_EQ(CurrentOptions.styleFlags & FATTR_SEL_BOLD, FATTR_SEL_BOLD);
}

// The box toggles one bit: the first click sets it and shows 1, the second clears it and shows 0.
// Select ends the dialog instead of Cancel, so the entry is really applied and the pane would show
// a bit left behind.
TEST_F(OptionsDialogsTest, ItalicToggledTwiceLeavesTheEntryAsItWas) {
    StartWithGuide();
    const USHORT before = ChosenFont->attributes.fsSelection;
    std::vector<LONG> boxes;
    WhenDialogShows([&](HWND dialog) {
        ClickDialogButton(dialog, kFontItalic);
        boxes.push_back(Checked(dialog, kFontItalic));
        ClickDialogButton(dialog, kFontItalic);
        boxes.push_back(Checked(dialog, kFontItalic));
        ClickDialogButton(dialog, kFontSelect);
    });
    PressKey(Qt::Key_F5);
    EXPECT_EQ(boxes, (std::vector<LONG>{1, 0}));
    EXPECT_EQ(ChosenFont->attributes.fsSelection, before);
    EXPECT_EQ(PaneFont().fsSelection & FATTR_SEL_ITALIC, 0);
}

TEST_F(OptionsDialogsTest, TheBoxesFollowTheHighlightedFont) {
    StartWithGuide();
    ASSERT_NE(FontList, nullptr);
    ASSERT_NE(FontList->next, nullptr);
    // The flags are written straight into the entries, as a user's earlier clicks would have left
    // them, and differ so that boxes showing the wrong entry are noticed.
    FontList->attributes.fsSelection = FATTR_SEL_BOLD;
    FontList->next->attributes.fsSelection = FATTR_SEL_ITALIC;
    std::vector<LONG> boxes;  // bold, italic of entries 0 and 1
    WhenDialogShows([&](HWND dialog) {
        // Entry 0 is bold and gives 1, 0; entry 1 is italic and gives 0, 1. Boxes that were not
        // cleared on the change of font would give 1, 1 for the second.
        for (LONG i : {0, 1}) {
            SelectDialogListItem(dialog, kFontList, i);
            boxes.push_back(Checked(dialog, kFontBold));
            boxes.push_back(Checked(dialog, kFontItalic));
        }
        ClickDialogButton(dialog, kFontCancel);
    });
    PressKey(Qt::Key_F5);
    EXPECT_EQ(boxes, (std::vector<LONG>{1, 0, 0, 1}));
    // The highlight outlives the dialog: even after Cancel it stays on the entry selected last.
    EXPECT_EQ(HighlightedFont, FontList->next);
}

TEST_F(OptionsDialogsTest, ADoubleClickChoosesTheFontLikeSelect) {
    StartWithGuide();
    FontEntry* second = FontAt(1);
    ASSERT_NE(second, nullptr);
    WhenDialogShows([&](HWND dialog) {
        // The dialog's handle is not a Qt widget, so the list is reached through the focus, which
        // it must have when the dialog opens.
        auto* list = qobject_cast<QListWidget*>(QApplication::focusWidget());
        ASSERT_NE(list, nullptr) << "the list has the focus";
        const QPoint at = list->visualItemRect(list->item(1)).center();
        // A real double click starts with a single one, which selects the entry; the double click
        // then chooses it and must close the dialog without a button.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        (void)dialog;
    });
    PressKey(Qt::Key_F5);
    EXPECT_TRUE(unexpectedDialogs_.empty());
    EXPECT_EQ(ChosenFont, second);
    EXPECT_EQ(PaneFont().lMatch, second->attributes.lMatch);
}

// A font of 95 tenths of a point shows as 9 points and is saved so.
TEST_F(OptionsDialogsTest, NinetyFiveTenthsIsListedAndSavedAsNinePoints) {
    StartWithGuide();
    FONTMETRICS m{};
    // The five bytes are the four letters and the terminating zero.
    std::memcpy(m.szFacename, "Mono", 5);
    // In tenths of a point: 95 / 10 gives 9 with the rest dropped, where rounding would give 10.
    // The list and the profile must agree on it.
    m.sNominalPointSize = 95;
    m.sXDeviceRes = m.sYDeviceRes = 96;
    m.lMatch = 999;
    m.lMaxBaselineExt = 16;
    // Put in front of the list, and chosen: the smallest of what it brings.
    CollectFonts(&m, 1, 96, 96, CurrentOptions);
    std::string first;
    WhenDialogShows([&](HWND dialog) {
        first = SelectedText(dialog, kFontList);
        ClickDialogButton(dialog, kFontSelect);
    });
    PressKey(Qt::Key_F5);
    EXPECT_EQ(first, "Mono 9");
    PressKey(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Stored().pointSize, 9);
    EXPECT_STREQ(Stored().faceName, "Mono");
}

// Without a font of the display: an empty list, boxes that change nothing,
// and Select leaves the pane its own font.
TEST_F(OptionsDialogsTest, WithoutFontsTheDialogIsEmptyAndSelectKeepsThePanesFont) {
    StartWithGuide();
    static FontEntry* const systemFonts = FontList;  // still reachable, for the leak check
    // Cleared after the guide has loaded, so the pane already has a font that Select could wrongly
    // replace.
    FontList = ChosenFont = HighlightedFont = nullptr;
    const FATTRS before = PaneFont();
    // Starts with an item in it, so that finding it empty later proves the callback read the list.
    std::vector<ListItem> items{{"not read", 0}};
    LONG bold = -1;
    WhenDialogShows([&](HWND dialog) {
        items = DialogListItems(dialog, kFontList);
        ClickDialogButton(dialog, kFontBold);
        bold = Checked(dialog, kFontBold);
        ClickDialogButton(dialog, kFontSelect);
    });
    PressKey(Qt::Key_F5);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(bold, 0);
    EXPECT_EQ(ChosenFont, nullptr);
    const FATTRS after = PaneFont();
    // The whole structure is compared, not just the face name, so a change of size or style would
    // show as well.
    EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0);
    EXPECT_NE(systemFonts, nullptr);
}

// ---- The colour dialog --------------------------------------------------------------

// A first run: the text in "Neutral", not in the background's own colour.
TEST_F(OptionsDialogsTest, WithoutAProfileTheTextIsNeutralOnTheBackground) {
    StartWithGuide();
    EXPECT_EQ(PaneTextColour(), CLR_NEUTRAL);
    EXPECT_EQ(PaneBackColour(), CLR_BACKGROUND);
    std::vector<ListItem> foreground;
    std::string fg, bg;
    WhenDialogShows([&](HWND dialog) {
        foreground = DialogListItems(dialog, kColorForegroundList);
        fg = SelectedText(dialog, kColorForegroundList);
        bg = SelectedText(dialog, kColorBackgroundList);
        ClickDialogButton(dialog, kColorCancel);
    });
    PressKey(Qt::Key_F6);
    EXPECT_EQ(dialogsShown_, std::vector<std::string>{"Colors available"});
    std::vector<std::string> names;
    // The list is sorted by name, so an item's position says nothing about its colour and the
    // handle has to. White, index -2, has string id 0; Dark Blue, index 9, has 11.
    for (const ListItem& item : foreground) {
        names.push_back(item.text);
        // Each name carries its string id: the colour index plus 2.
        char name[64] = {};
        WinLoadString(hab_, NULLHANDLE, item.handle, sizeof name, name);
        EXPECT_EQ(item.text, name);
    }
    // There are 18 names, one for each index from -2 to 15.
    EXPECT_EQ(names, kColourNamesSorted);
    EXPECT_EQ(fg, "Neutral");
    EXPECT_EQ(bg, "Background");
}

TEST_F(OptionsDialogsTest, WhiteOnDarkBlueIsStoredAsMinusTwoAndNineAndSelectedAgain) {
    StartWithGuide();
    WhenDialogShows([&](HWND dialog) {
        SelectByText(dialog, kColorForegroundList, "White");
        SelectByText(dialog, kColorBackgroundList, "Dark Blue");
        ClickDialogButton(dialog, kColorSet);
    });
    PressKey(Qt::Key_F6);
    // What is stored is the colour index, not the place in the list, counted from 0: "White"
    // stands at 16 and is stored as -2, "Dark Blue" stands at 5 and is stored as 9.
    EXPECT_EQ(CurrentOptions.foreground, -2);
    EXPECT_EQ(CurrentOptions.background, 9);
    EXPECT_EQ(PaneTextColour(), CLR_WHITE);
    EXPECT_EQ(PaneBackColour(), CLR_DARKBLUE);

    std::string fg, bg;
    int inView = 0;
    WhenDialogShows([&](HWND dialog) {
        fg = SelectedText(dialog, kColorForegroundList);
        bg = SelectedText(dialog, kColorBackgroundList);
        // Both lists open with their selected name in view.
        auto* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        // The search starts at the dialog's window, found through the focus, and covers both
        // lists. An item counts only when its whole rectangle lies inside the viewport, so a row
        // cut off at the edge does not pass.
        for (QListWidget* list : focus->window()->findChildren<QListWidget*>()) {
            const QList<QListWidgetItem*> selected = list->selectedItems();
            if (selected.size() == 1 &&
                list->viewport()->rect().contains(list->visualItemRect(selected.front())))
                ++inView;
        }
        ClickDialogButton(dialog, kColorCancel);
    });
    PressKey(Qt::Key_F6);
    EXPECT_EQ(fg, "White");
    EXPECT_EQ(bg, "Dark Blue");
    EXPECT_EQ(inView, 2);
}

TEST_F(OptionsDialogsTest, SetWithoutTouchingTheListsWritesBackWhatWasShown) {
    // Copies the record as it stands before the start, so that the two colours are the only fields
    // that differ from it.
    OptionsRecord saved = CurrentOptions;
    saved.foreground = 14;  // "Brown"
    saved.background = 1;   // "Blue"
    StoreProfile(saved);
    StartWithGuide();
    EXPECT_EQ(PaneTextColour(), 14) << "the guide load applies the stored colours";
    EXPECT_EQ(PaneBackColour(), 1);
    std::string fg, bg;
    WhenDialogShows([&](HWND dialog) {
        fg = SelectedText(dialog, kColorForegroundList);
        bg = SelectedText(dialog, kColorBackgroundList);
        // Set reads the selections back from the lists. If it took positions for colours, "Brown"
        // would come back as 3 and "Blue" as 2, not as 14 and 1.
        ClickDialogButton(dialog, kColorSet);
    });
    PressKey(Qt::Key_F6);
    EXPECT_EQ(fg, "Brown");
    EXPECT_EQ(bg, "Blue");
    EXPECT_EQ(CurrentOptions.foreground, 14);
    EXPECT_EQ(CurrentOptions.background, 1);
}

// Enter in either list presses "Set", the dialog's default button, as Enter
// in the fonts dialog's list presses "Select".
TEST_F(OptionsDialogsTest, EnterInEitherColourListPressesSet) {
    StartWithGuide();
    // The foreground differs from case to case, so a run in which Enter did nothing cannot pass on
    // the value left by the one before. Return and the keypad's Enter are different keys to Qt and
    // both have to work.
    const struct {
        USHORT list;
        Qt::Key key;
        const char* foreground;
        LONG foregroundIndex;
    } kCases[] = {
        {kColorForegroundList, Qt::Key_Return, "Red", CLR_RED},
        {kColorBackgroundList, Qt::Key_Return, "Green", CLR_GREEN},
        {kColorForegroundList, Qt::Key_Enter, "Cyan", CLR_CYAN},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.foreground);
        WhenDialogShows([&](HWND dialog) {
            SelectByText(dialog, kColorForegroundList, c.foreground);
            SelectByText(dialog, kColorBackgroundList, "Yellow");
            // The focus is set last, just before the key, because the key goes to the focused
            // control and the case is about this list.
            WinSetFocus(HWND_DESKTOP, WinWindowFromID(dialog, c.list));
            SendKeyToFocus(c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        });
        PressKey(Qt::Key_F6);
        EXPECT_TRUE(unexpectedDialogs_.empty()) << "the dialog stayed up";
        EXPECT_EQ(CurrentOptions.foreground, c.foregroundIndex);
        EXPECT_EQ(CurrentOptions.background, CLR_YELLOW);
        EXPECT_EQ(PaneTextColour(), c.foregroundIndex);
    }
}

TEST_F(OptionsDialogsTest, CancelAfterChangingBothChangesNothing) {
    StartWithGuide();
    WhenDialogShows([&](HWND dialog) {
        SelectByText(dialog, kColorForegroundList, "Red");
        SelectByText(dialog, kColorBackgroundList, "Yellow");
        // Esc stands for Cancel here. Both selections have changed by then, so this shows that
        // choosing a name alone touches neither the options nor the pane.
        SendKeyToFocus(Qt::Key_Escape);
    });
    PressKey(Qt::Key_F6);
    EXPECT_EQ(CurrentOptions.foreground, CLR_NEUTRAL);
    EXPECT_EQ(CurrentOptions.background, CLR_BACKGROUND);
    EXPECT_EQ(PaneTextColour(), CLR_NEUTRAL);
    EXPECT_EQ(PaneBackColour(), CLR_BACKGROUND);
}

// Only a profile can bring a colour outside -2..15: its list shows none
// selected, and Set keeps it.
// A hand-edited profile may hold any 32-bit value: none of them outside -2
// to 15 selects a name (the largest ones among them overflow nothing), and
// "Set" keeps them.
TEST_F(OptionsDialogsTest, AStoredColourOutsideTheNamesSelectsNothingAndSetKeepsIt) {
    // The values lie just outside the names and at the ends of the 32-bit range. With the offset
    // of 2, 16 gives 18, one past the last name, and -3 gives -1, one before the first; 0x7FFFFFFF
    // + 2 would not fit in 32 bits.
    const LONG outside[] = {0x7FFFFFFF, 99, 16, -3, static_cast<LONG>(0x80000000), 0x7FFFFFFE};
    OptionsRecord saved = CurrentOptions;
    saved.foreground = outside[0];
    saved.background = outside[0];
    StoreProfile(saved);
    StartWithGuide();
    for (const LONG colour : outside) {
        // The profile brings in the first value at the start. The others are put into the record
        // directly, which spares a restart for each.
        CurrentOptions.foreground = colour;
        CurrentOptions.background = colour;
        std::string fg, bg;
        WhenDialogShows([&](HWND dialog) {
            fg = SelectedText(dialog, kColorForegroundList);
            bg = SelectedText(dialog, kColorBackgroundList);
            ClickDialogButton(dialog, kColorSet);
        });
        PressKey(Qt::Key_F6);
        EXPECT_EQ(fg, "(none)") << colour;
        EXPECT_EQ(bg, "(none)") << colour;
        // With no name selected, Set has no colour to read from the list and must leave the stored
        // one as it is, not write LIT_NONE or an index made from it.
        EXPECT_EQ(CurrentOptions.foreground, colour);
        EXPECT_EQ(CurrentOptions.background, colour);
    }
}

// ---- Saving ----------------------------------------------------------------------------

// No guide open and no font ever applied: the record goes back as it came
// from the profile, bytes after the face name's zero included.
TEST_F(OptionsDialogsTest, SaveWithoutAGuideStoresTheRecordReadAtStartUp) {
    // The values are ones the program would not arrive at by itself, so a record rebuilt from
    // defaults or from a font found on the display would differ.
    OptionsRecord saved{};
    saved.foreground = 3;
    saved.background = 12;
    saved.pointSize = 77;
    saved.styleFlags = 0x4021;
    std::memcpy(saved.faceName, "Gone Font", 10);
    // Fills the bytes well behind the name's terminating zero, which a copy made as a string would
    // lose.
    for (std::size_t i = 40; i < kOptionsFaceNameSize; ++i) saved.faceName[i] = static_cast<char>(i);
    StoreProfile(saved);
    // A start without a guide brings up the open-guide dialog, which has to be cancelled before
    // the key can reach the main window.
    WhenDialogShows([&](HWND dialog) { ClickDialogButton(dialog, kOpenGuideCancel); });
    Start();
    // The profile is removed once the program has read it, so what Stored() finds afterwards can
    // only have been written by Ctrl+V.
    std::remove(dir_.File("MOSS.INI").c_str());
    PressKey(Qt::Key_V, Qt::ControlModifier);
    const OptionsRecord stored = Stored();
    EXPECT_EQ(std::memcmp(&stored, &saved, sizeof saved), 0);
}

}  // namespace
