#pragma once
// The guide's menus as the viewer keeps them, without any window: the
// `GuideMenuTable` of 4 menus x 10 slots, filled from the menu entries of the
// CurrentGuide. Putting the menus on the action bar works from this table.
//
// Menus are numbered 12 to 15 after the hundreds of their action-bar ids
// (1200, 1300, 1400, 1500); slot i of menu m is the menu item 100 * m + i.
// Slot 0 holds the menu's title, slots 1 to 9 its choices. An empty text
// marks a slot that holds nothing: a menu with an empty title is not shown,
// and a menu's choices end at its first empty choice.
#include "runtime/types.h"

inline constexpr int kGuideMenuCount = 4;
inline constexpr int kMenuSlotCount = 10;
inline constexpr int kFirstGuideMenu = 12;  // number of the menu with id 1200
inline constexpr u32 kMenuTextSize = 80;    // 79 characters and a NUL

struct MenuSlot {
    char text[kMenuTextSize];  // NUL-terminated, byte 79 always NUL; empty: holds nothing
    u32 target;                // entry offset the choice leads to; 0 for the title
};

// [menu - 12][slot]
extern MenuSlot GuideMenuTable[kGuideMenuCount][kMenuSlotCount];

// One-time set-up (the guide reader first): every slot empty.
void InitGuideMenus();

// Slot `slot` (0..9) of menu `menu` (12..15).
MenuSlot& GuideMenuSlot(int menu, int slot);

// Empties every slot's text, then takes the first `count` menu entries met
// when stepping through the CurrentGuide from offset 378: the first four fill
// menus 12 to 15 (title and at most nine choices, texts cut to 79
// characters), further ones are counted and not kept. The walk ends at the
// end of the file; the menus found up to there are the guide's menus.
// Afterwards the CurrentGuide's position is the offset of the last menu entry
// taken (unchanged when none was found).
void ReadGuideMenus(u16 count);
// The same through any reader (guide/guide_reader.h): its position plays
// the part of the CurrentGuide's.
struct GuideReaderState;
void ReadGuideMenus(GuideReaderState& reader, u16 count);
// The same into a table of the caller's instead of GuideMenuTable (a
// worker thread reading another guide's menus).
void ReadGuideMenus(GuideReaderState& reader, u16 count, MenuSlot (&table)[kGuideMenuCount][kMenuSlotCount]);

// The target of the slot that a menu command id (1200..1509) names: menu
// id / 100, slot id % 10. Ids of other menus give 0.
u32 MenuChoiceTarget(u16 id);
