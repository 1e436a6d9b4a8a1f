#pragma once
// A numbered series of bookmark lists for the save tests: every bookmark
// follows from the number, so a list that is not one of the series (a mix
// of two saves, a cut file) shows. Long enough for a kill to land inside a
// save.
#include <string>
#include <vector>

#include "reading/bookmarks.h"

inline constexpr u32 kSeriesBookmarks = 400;

inline std::vector<Bookmark> SeriesList(u32 number) {
    std::vector<Bookmark> list(kSeriesBookmarks);
    for (u32 i = 0; i < kSeriesBookmarks; ++i) {
        Bookmark& b = list[i];
        b.id = "s" + std::to_string(i);
        b.path = "/guides/series" + std::to_string(i % 7) + ".ng";
        b.offset = number + i;
        b.name = "Bookmark " + std::to_string(number) + " of " + std::to_string(i) + std::string(300, '.');
        b.guideTitle = "Guide " + std::to_string(number);
    }
    return list;
}

inline u32 SeriesNumber(const std::vector<Bookmark>& list) { return list.empty() ? 0 : list[0].offset; }

inline bool IsSeriesList(const std::vector<Bookmark>& list) {
    const std::vector<Bookmark> expected = SeriesList(SeriesNumber(list));
    return list == expected;
}
