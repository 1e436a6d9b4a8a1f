#pragma once
// A folder of the fuzzer's own, for targets that need files to look at: in a
// memory file system where there is one, since a run may look at its files
// many times.
#include <string>

// Made on the first call (aborts when it cannot be), the same folder after
// that; removed with everything in it when the fuzzer exits. It lies under
// $TMPDIR when that is set, else under /dev/shm when that is a writable
// folder, else under the system's temporary directory.
const std::string& ScratchFolder();

// True when the scratch folder lies in a memory file system (tmpfs).
bool ScratchFolderInMemory();
