#pragma once
// The current directory of the process.
#include <string>
#include <string_view>

// The absolute path of the current directory; empty when it cannot be told
// (it was removed, or its path is too long).
std::string RtCurrentDirectory();

// Makes `path` the current directory. False when it cannot be.
bool RtChangeDirectory(const std::string& path);

// `name` completed to a full path: a relative name gets the current
// directory in front of it; an absolute one, or one whose current directory
// cannot be told, stays as it is. The name's own separators stay as typed.
std::string CompleteName(std::string_view name);
