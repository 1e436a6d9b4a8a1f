#pragma once
// The guide and the entry the command line names:
//
//   tomelens GUIDE                          its first entry
//   tomelens --at OFFSET GUIDE              the entry at OFFSET
//   tomelens tomelens:///path/G.NG#OFFSET   the entry at OFFSET (--at aside)
//   tomelens file:///path/G.NG              as a file manager passes a file
//                                           through the desktop entry's %u
//
// An OFFSET that is not the start of a short or long entry of the guide
// shows its first entry, and says why (on standard error and in the title
// bar for a moment). A word that starts with "tomelens:" but is not exactly
// an address names no guide: standard error and the title of the
// open-guide dialog, which comes instead, say so.
#include <string>

#include "platform/api/pm.h"
#include "runtime/types.h"

struct CommandLinePlace {
    std::string name;  // the name of the guide to open; empty for none
    bool hasOffset = false;
    u32 offset = 0;
};

// The command line's place, examined once; a refused address is told then.
const CommandLinePlace& ExamineCommandLinePlace();

// Command 223's load of the command line's guide, which is open: at the
// entry the command line names, else at its first entry.
void LoadCommandLineGuide(HWND client);
