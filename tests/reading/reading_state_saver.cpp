// Test helper: saves the reading state PATH again and again, each time the
// next state of a numbered series, until it is killed. Starts after the
// number the file holds, and writes one byte to standard output once its
// first save is done.
//   reading_state_saver PATH
#include <unistd.h>

#include "reading/reading_store.h"
#include "reading_state_series.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const std::string path = argv[1];
    u32 number = SeriesNumber(LoadReadingState(path).state);
    bool told = false;
    for (;;) {
        ++number;
        const RtStoreOutcome saved = ChangeReadingState(path, [&](ReadingState& s) { SetSeries(s, number); }, nullptr, nullptr);
        if (!saved.ok()) return 1;
        if (!told) {
            told = ::write(STDOUT_FILENO, "s", 1) == 1;
            if (!told) return 1;
        }
    }
}
