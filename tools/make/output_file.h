#pragma once
// Writes a made guide so that no half-written file is ever left: the bytes go
// to a temporary file beside the output, which then replaces the output in
// one step. On failure the temporary file is removed again and an existing
// output stays as it was.
#include <string>
#include <vector>

#include "runtime/types.h"

bool WriteOutputFile(const std::string& path, const std::vector<u8>& bytes, std::string* error);

// True when writing `output` would replace the file that `source` reads: the
// name `output` (itself, not what a link there points to) is the file that
// `source` names, however either is spelt. False when either is missing.
bool ReplacesFile(const std::string& output, const std::string& source);

// Reads a whole source file.
bool ReadSourceFile(const std::string& path, std::string* text, std::string* error);
