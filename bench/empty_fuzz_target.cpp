// A fuzz target that does nothing: what libFuzzer itself costs a run, the
// ceiling of any target's runs per second.
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }
