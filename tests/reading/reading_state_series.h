#pragma once
// A numbered series of reading states for the save tests: every guide's
// path, entry and place follow from the number, so a state that is not one
// of the series (a mix of two saves, a cut file) shows.
#include <string>

#include "reading/reading_state.h"

inline void SetSeries(ReadingState& state, u32 number) {
    state.guides.resize(kRecentGuideCount);
    for (u32 i = 0; i < kRecentGuideCount; ++i) {
        RecentGuide& g = state.guides[i];
        g.path = "/guides/series" + std::to_string(i) + ".ng";
        g.title = "Guide " + std::to_string(number);
        g.entry = number + i;
        g.cursor = number * 3;
        g.topLine = number % 1000;
    }
    state.window = WindowPlace{true, static_cast<i32>(number), -static_cast<i32>(number % 1000), number, 1};
}

inline u32 SeriesNumber(const ReadingState& state) { return state.guides.empty() ? 0 : state.guides[0].entry; }

inline bool IsSeriesState(const ReadingState& state) {
    ReadingState expected = state;
    SetSeries(expected, SeriesNumber(state));
    return expected == state;
}
