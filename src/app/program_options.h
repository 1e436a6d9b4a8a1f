#pragma once
// What the program answers at once, without a window: "--help" and
// "--version". "--find TEXT", "--at OFFSET" and "--code-page N" are the
// viewer's (refused without a text, without an offset, or without the
// number of a code page offered); any other argument that starts with "--"
// is refused; the first such argument decides. Every other argument is left
// to the viewer.
#include <cstdio>
#include <optional>

// The exit code when the run ends here (0 after --help or --version, written
// to `out`; 2 after a refused option, with a short message on `err`), or
// nothing when the viewer is to start.
std::optional<int> AnswerProgramOptions(int argc, const char* const* argv, std::FILE* out,
                                        std::FILE* err);
