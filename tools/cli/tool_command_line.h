#pragma once
// What the command-line tools share around their command lines: writing a
// text as it is, answering --help and --version, and saying that the
// command line is wrong.
#include <cstdio>
#include <string>
#include <string_view>

#include "runtime/code_page.h"

// Writes the bytes of `text` to `stream`, zero bytes included.
void WriteText(std::FILE* stream, std::string_view text);

// --help (or -h) prints `manual`, --version prints "PROGRAM VERSION"; either
// answers whatever else the command line holds, up to a "--". True when one
// of them was answered.
bool AnswersAtOnce(int argc, char** argv, std::string_view program, std::string_view manual);
// The same for a program whose -h means something else: --help only.
bool AnswersHelpOrVersion(int argc, char** argv, std::string_view program, std::string_view manual);

// The version of the tools, "2.4.0".
std::string ToolVersion();

// "PROGRAM: MESSAGE" and where to find help, on standard error. Returns
// `exitCode`.
int UsageError(std::string_view program, std::string_view message, int exitCode);

// The code page a --code-page value names (its number, "866"); null when it
// names none of the code pages offered, with `message` saying which there are.
const CodePage* CodePageOption(std::string_view value, std::string* message);
