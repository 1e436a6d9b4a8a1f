#pragma once
// A main window as the viewer has it, on the real window-system layer: a
// frame with an action bar ("~File", the four empty guide-menu placeholders,
// "~Help"), and a client holding the text pane (MLE 4001) and the link list
// (list box 8000). Guides built with the GuideBuilder are opened into the
// CurrentGuide and loaded the way the viewer loads a guide; the helpers read
// back what a user would see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/api/pm.h"
#include "support/guide_builder.h"
#include "support/pane_probe.h"
#include "support/temp_file.h"

// Everything that showing an entry may change, to check that something
// changed nothing.
struct ViewState {
    std::string pane;
    std::vector<ListItem> links;
    std::vector<u32> history;       // the recorded offsets, bottom first
    std::vector<u32> lineLinks;     // all 8000 slots
    std::vector<u8> currentHeader;  // the CurrentEntry's header, as stored
    u32 position;                   // of the CurrentGuide
    bool operator==(const ViewState&) const = default;
};

class ViewerFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the guide, opens it as the CurrentGuide (closing the one before)
    // and loads it: old menus off, header, menus on, History and line links
    // emptied, the title set, the first short entry shown. Returns the built
    // bytes.
    Bytes Load(const GuideBuilder& guide);

    // The text pane's text, lines separated by one line feed.
    std::string PaneText() const;
    // The pane's lines (the text split at its line feeds; the empty piece
    // after the last line feed is dropped).
    std::vector<std::string> PaneLines() const;
    // Puts the cursor at the start of line `line` of the pane.
    void PutCursorOnLine(LONG line) const;

    std::vector<ListItem> LinkItems() const;
    // Index of the selected link-list item, or -1.
    LONG LinkSelection() const;
    std::string LinkListText() const;
    std::string FrameTitle() const;

    // The action bar's items, and the items of the submenu of item `id`.
    std::vector<MenuEntry> ActionBar() const;
    std::vector<MenuEntry> Submenu(USHORT id) const;
    bool MenuItemDisabled(USHORT id) const;

    ViewState Capture() const;
    std::vector<u32> HistoryOffsets() const;

    bool PaneHasFocus() const;
    // Moves the focus away from the text pane (to the link list).
    void FocusLinkList() const;

    // Runs Qt's pending events.
    void Pump() const;

    TempDir dir_;
    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
    int guidesWritten_ = 0;
};
