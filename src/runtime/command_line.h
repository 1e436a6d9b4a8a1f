#pragma once
// The program's command line: the arguments after the program name, as the
// shell (or the file manager, through the desktop file's %f) has already
// split and unquoted them. The first argument, whole, is the name of the
// guide to open, spaces and all; further arguments are not looked at.
#include <string>

// One-time: keeps the first argument of `argv` (argv[0], the program, left
// out). Later calls do nothing.
void InitCommandLine(int argc, const char* const* argv);

// argv[1] as InitCommandLine got it; empty before it and when the program
// got no arguments.
const std::string& FirstCommandArgument();
