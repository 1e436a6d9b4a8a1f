#pragma once
// A broken promise of the code under test is a finding too: the fuzzer
// stops on it as on a crash.
inline void Check(bool holds) {
    if (!holds) __builtin_trap();
}
