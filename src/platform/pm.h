#pragma once
// The window-system layer: everything the program calls to show windows.
// Only src/platform/ includes Qt; this header and the ones it includes do not.
#include "platform/pm_constants.h"
#include "platform/pm_resources.h"
#include "platform/pm_types.h"
#include "platform/pm_win.h"
