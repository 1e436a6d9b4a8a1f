#pragma once
// A small deterministic generator (xorshift32) for tests and benchmarks
// that want the same "random" data on every run. The seed must not be 0.
#include "runtime/types.h"

struct XorShiftRandom {
    explicit XorShiftRandom(u32 seed) : state(seed) {}
    u32 Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    u32 Below(u32 n) { return Next() % n; }

    u32 state;
};
