#pragma once
// The code page of the guide on show (view/guide_code_pages.h), and the
// windows that show its text in it: the text pane, the link list, the
// guide's menus on the action bar and the main window's title. Everything
// else of the program (its menus, dialogs and messages) stays in 437.
#include "platform/api/pm.h"
#include "runtime/code_page.h"
#include "view/guide_code_pages.h"

// 437 until a guide is loaded.
const CodePage& ShownCodePage();
CodePageSource ShownCodePageSource();

// Loading a guide: decides the CurrentGuide's code page (its header
// loaded) and gives it to the text pane, the link list and the frame of
// `client`, before the guide's menus, title and first entry go there.
void TakeGuideCodePage(HWND client);

// The guide's menus take the code page shown (InsertGuideMenus, before
// their titles go on the action bar).
void PutShownCodePage(HWND window);

// File > "Code page...": the guide on show in `page` from now on, as the
// reader's choice: its menus, its title and the entry on show again, at
// the place the reader is in it.
void ShowGuideInCodePage(HWND client, const CodePage& page);
