// Test helper: saves the bookmarks file PATH again and again, each time the
// next list of a numbered series, until it is killed. Starts after the
// number the file holds, and writes one byte to standard output once its
// first save is done.
//   bookmarks_saver PATH
#include <unistd.h>

#include "bookmarks_series.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string path = argv[1];
    u32 number = SeriesNumber(LoadBookmarks(path).bookmarks);
    bool told = false;
    for (;;) {
        ++number;
        const RtStoreOutcome saved =
            ChangeBookmarks(path, [&](std::vector<Bookmark>& list) { list = SeriesList(number); }, nullptr, nullptr);
        if (!saved.ok()) return 1;
        if (!told) {
            told = ::write(STDOUT_FILENO, "s", 1) == 1;
            if (!told) return 1;
        }
    }
}
