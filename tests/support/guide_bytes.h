#pragma once
// Entry bodies for tests: values appended as guide files store them (numbers
// little-endian, strings with their closing zero), and bytes seen as a body.
#include <string>

#include "guide/guide_records.h"
#include "support/guide_builder.h"

inline void PutU16(Bytes& b, u16 v) {
    b.push_back(static_cast<u8>(v));
    b.push_back(static_cast<u8>(v >> 8));
}

inline void PutU32(Bytes& b, u32 v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<u8>(v >> (8 * i)));
}

inline void PutString(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}

// `bytes` as an entry body, read in place.
inline BodyView BodyOf(const Bytes& bytes) {
    return BodyView{bytes.empty() ? nullptr : bytes.data(), static_cast<u32>(bytes.size())};
}
