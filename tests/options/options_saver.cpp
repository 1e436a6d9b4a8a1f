// Test helper: saves the options into the profile PATH again and again,
// each time the next record of a numbered series, until it is killed.
// Starts after the number of the record the profile holds, and writes one
// byte to standard output once its first save is done.
//   options_saver PATH
#include <unistd.h>

#include <cstdio>

#include "options/options_profile.h"
#include "save_series.h"
#include "options/support_files.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::snprintf(ProfilePath, sizeof ProfilePath, "%s", argv[1]);
    OptionsRecord record{};
    ReadOptions(NULLHANDLE, &record);
    u32 number = SeriesNumber(record);
    bool told = false;
    for (;;) {
        if (!SaveOptions(NULLHANDLE, SeriesRecord(++number))) return 1;
        if (!told) {
            told = ::write(STDOUT_FILENO, "s", 1) == 1;
            if (!told) return 1;
        }
    }
}
