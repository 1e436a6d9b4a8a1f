#pragma once
// A folder of the fuzzer's own under the temporary directory, for targets
// that need files to look at.
#include <string>

// Made on the first call (aborts when it cannot be), the same folder after
// that; removed with everything in it when the fuzzer exits.
const std::string& ScratchFolder();
