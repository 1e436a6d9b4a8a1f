#pragma once
// Starting another program as a process of its own: no shell reads its
// words, and nothing of this process waits for it or is left behind when
// it ends (it is not this process's child; the system reaps it).
#include <string>
#include <vector>

// Starts `program` (a path, not looked up in PATH) with `args` after its
// name, in this process's current directory and environment, with none of
// this process's files but the standard ones. Waits until the program has
// been loaded or has failed to be, at most `timeoutMs`. Returns 0 when it
// started (or was still starting when the time was up), else the errno
// value that says why not (ENOENT, EACCES, ...).
int RtStartDetached(const std::string& program, const std::vector<std::string>& args, int timeoutMs = 5000);
