#pragma once
// Online help: the help instance made at start-up from the help library
// "Tomelens.HLP", the windows tied to it, and the Help menu's requests.
// The Help items that follow whether help is there are in app/help_menu.h.
#include "platform/api/pm.h"

// The help instance, NULLHANDLE when the library could not be read; help is
// available exactly when there is one. Both are set once by InitHelp.
extern HWND HelpInstance;
extern bool HelpAvailable;

inline constexpr PCSZ kHelpWindowTitle = "Tomelens Help Window";

// Panels answered to HM_QUERY_KEYS_HELP: the guide menus' keys, and the
// keys of the program.
inline constexpr USHORT kGuideMenuKeysPanel = 1300;
inline constexpr USHORT kLastGuideMenuKeysItem = 1999;
inline constexpr USHORT kKeysHelpPanel = 30003;

// Creates the help instance with help table 1 and the help library of that
// full name (start-up gives HelpLibraryPath). Start-up goes on without help
// when it fails.
void InitHelp(HAB hab, PCSZ library);

// Ties the window (the main client window, or a dialog as it initialises)
// to the help instance; does nothing harmful without one.
void AssociateHelp(HWND window);

// Commands 30001..30004 and 30010: the panel of that number, or the
// extended help, the keys help or the index.
void RequestHelp(USHORT command);

// The reply to HM_QUERY_KEYS_HELP: 1300 when the low 16 bits of mp1 are one
// of 1300..1999, else 30003.
MRESULT KeysHelpReply(MPARAM mp1);
