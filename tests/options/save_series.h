#pragma once
// A numbered series of options records for the save tests: every field and
// every byte of the face name, the bytes after its zero byte too, follow
// from the number, so a record that is not one of the series shows.
#include <cstdio>
#include <cstring>

#include "options/options_record.h"

inline OptionsRecord SeriesRecord(u32 number) {
    OptionsRecord r{};
    r.background = static_cast<i32>(number);
    r.foreground = -static_cast<i32>(number);
    r.pointSize = static_cast<u16>(number);
    r.styleFlags = static_cast<u16>(~number);
    std::snprintf(r.faceName, 33, "Face %u", static_cast<unsigned>(number));
    for (std::size_t i = 33; i < kOptionsFaceNameSize; ++i)
        r.faceName[i] = static_cast<char>(number + i);
    return r;
}

inline u32 SeriesNumber(const OptionsRecord& r) { return static_cast<u32>(r.background); }

inline bool IsSeriesRecord(const OptionsRecord& r) {
    const OptionsRecord expected = SeriesRecord(SeriesNumber(r));
    return std::memcmp(&expected, &r, sizeof r) == 0;
}
