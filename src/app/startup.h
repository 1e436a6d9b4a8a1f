#pragma once
// The program from start to end: every module's one-time set-up, the window
// system, the main window, the message loop and the shutdown.
#include "platform/api/pm.h"

// The anchor block and the main frame window of the run, NULLHANDLE before
// they exist and after a failed start.
extern HAB AnchorBlock;
extern HWND MainFrame;

// One-time set-up of every module, dependencies first, and the command line.
void InitProgramModules(int argc, const char* const* argv);

// Registers the resources and the class "Tomelens" and creates the main
// frame window (visible, from resources 1). NULLHANDLE when it cannot be made.
HWND CreateMainWindow(HAB hab, HWND* client);

// The whole run. Always 0: a failed start ends as quietly as a normal close.
int RunTomelens(int argc, const char* const* argv);
