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

// The whole run. 0, a failed start as a normal close, except where the
// command line holds an option it refuses (AnswerProgramOptions).
int RunTomelens(int argc, const char* const* argv);
