#include "view/viewer_handles.h"

// Null until the main window creates its children; messages sent to a null
// handle do nothing.
HWND TextPaneWindow = NULLHANDLE;
HWND LinkListWindow = NULLHANDLE;
