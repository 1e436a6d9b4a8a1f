#pragma once
// The child windows of the main window that the viewing code drives: the
// text pane (MLE 4001) and the link list (list box 8000). The main window
// sets them when it creates its children; LoadGuide looks the text pane up
// again by its id.
#include "platform/api/pm.h"

inline constexpr USHORT kTextPaneId = 4001;
inline constexpr USHORT kLinkListId = 8000;

extern HWND TextPaneWindow;
extern HWND LinkListWindow;
