// Writes what a daily reader's viewer starts with, for bench/reader_start.sh:
//   make_reader_files FOLDER
// FOLDER/guides/tiny.ng and recent0.ng .. recent9.ng (the tiny benchmark
// guide), and FOLDER/full/tomelens/ with 1,000 bookmarks of those guides
// (bookmarks.xbel) and a full list of ten recent guides (reading-state).
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "bench_guides.h"
#include "reading/bookmarks.h"
#include "reading/reading_store.h"

namespace {

// True only when the file opened, took every byte and closed without error. The order matters: a
// null file ends the chain before fwrite could use it.
bool Write(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_reader_files FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // mkdir makes just this last level, so FOLDER must exist already. Its result is not read: a
    // folder left by an earlier run will do, and if there is none the first Write fails and clears
    // ok.
    const std::string guides = folder + "/guides";
    ::mkdir(guides.c_str(), 0755);
    const Bytes tiny = TinyGuide();
    bool ok = Write(guides + "/tiny.ng", tiny);
    // Once ok is false, && skips each later write and change, so the first failure ends the work
    // and is reported once, near the end.
    for (int i = 0; i < 10; ++i) ok = ok && Write(guides + "/recent" + std::to_string(i) + ".ng", tiny);

    const std::string data = folder + "/full/tomelens";
    ok = ok && ChangeBookmarks(data + "/bookmarks.xbel",
                               [&](std::vector<Bookmark>& list) {
                                   for (int i = 0; i < 1000; ++i) {
                                       Bookmark b;
                                       b.id = "bench-" + std::to_string(i);
                                       // The remainder spreads the bookmarks evenly, 100 to each
                                       // guide: number 37 goes to recent7.ng, number 990 to
                                       // recent0.ng.
                                       b.path = guides + "/recent" + std::to_string(i % 10) + ".ng";
                                       b.offset = 378;
                                       b.name = "A bookmark of a daily reader, number " + std::to_string(i);
                                       b.guideTitle = "Tiny guide";
                                       list.push_back(b);
                                   }
                               },
                               nullptr, nullptr)
                   .ok();
    ok = ok && ChangeReadingState(data + "/" + kReadingStateName,
                                  [&](ReadingState& state) {
                                      // Counts down so that recent0.ng is noted last and is thus
                                      // the guide read most recently.
                                      for (int i = 9; i >= 0; --i) {
                                          RecentGuide g;
                                          g.path = guides + "/recent" + std::to_string(i) + ".ng";
                                          g.title = "Tiny guide";
                                          g.entry = 378;
                                          NoteRecentGuide(state, g, true);
                                      }
                                  },
                                  nullptr, nullptr)
                   .ok();
    if (!ok) {
        std::fprintf(stderr, "make_reader_files: cannot write into %s\n", folder.c_str());
        return 1;
    }
    // The figures are fixed text: tiny.ng and the ten recent guides make 11. They must be changed
    // together with the loops above.
    std::printf("%s: 11 guides, 1000 bookmarks, 10 recent guides\n", folder.c_str());
    return 0;
}
