#pragma once
// The program's command line: the arguments after the program name, joined
// with single spaces, as the program receives its command line on the system
// it was written for. Only the first word is ever used; words are separated
// by any characters with a code of 32 or less, and there is no quoting.
#include <string>
#include <string_view>

// One-time: keeps the command line of `argv` (argv[0], the program, left
// out). Later calls do nothing.
void InitCommandLine(int argc, const char* const* argv);

// The command line kept by InitCommandLine; empty before it and when the
// program got no arguments.
const std::string& CommandLineText();

// argv[1] .. argv[argc - 1] joined with single spaces.
std::string CommandLineTail(int argc, const char* const* argv);

// The first word of `commandLine`; empty when it holds none.
std::string_view FirstCommandWord(std::string_view commandLine);
