#pragma once
// The directory the program was started from: the directory of the running
// executable. The profile and the help library are looked for there first.
#include <string>
#include <string_view>

// Absolute path of the running executable; empty when it cannot be told.
std::string ProgramPath();

// Absolute path of the running executable's directory, without a trailing
// "/" ("/" itself for the root). Empty when it cannot be told.
std::string ProgramDirectory();

// The directory part of `path`: everything before its last "/" ("/" for a
// file in the root, empty when `path` has no "/").
std::string DirectoryOfPath(std::string_view path);
