#pragma once
// The window-system layer: everything the program calls to show windows.
// Only src/platform/ includes Qt; this header and the ones it includes do not.
#include "platform/api/pm_constants.h"
#include "platform/api/pm_help.h"
#include "platform/api/pm_gpi.h"
#include "platform/api/pm_prf.h"
#include "platform/api/pm_resources.h"
#include "platform/api/pm_types.h"
#include "platform/api/pm_win.h"
