// Writes the benchmark guides into a folder:
//   make_bench_guides FOLDER
// realistic.ng, realistic-866.ng, empty-entries.ng, huge-counts.ng and
// tiny.ng (bench_guides.h).
#include <cstdio>
#include <string>

#include "bench_guides.h"

// Builds and writes one guide at a time and stops at the first failure, so files written earlier
// stay in place. The folder must exist already, since fopen makes none. Exit code 2 means wrong
// arguments, 1 a failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bench_guides FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    struct Made {
        const char* name;
        Bytes (*make)();
    };
    const Made guides[] = {{"realistic.ng", RealisticGuide},
                           {"realistic-866.ng", RussianRealisticGuide},
                           {"empty-entries.ng", EmptyEntriesGuide},
                           {"huge-counts.ng", HugeCountsGuide},
                           {"tiny.ng", TinyGuide}};
    for (const Made& g : guides) {
        const Bytes bytes = g.make();
        const std::string path = folder + "/" + g.name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        // The close is tested as well, because buffered bytes may reach the disk only then, and a
        // full disk would show up there.
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
            std::fprintf(stderr, "make_bench_guides: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", path.c_str(), bytes.size());
    }
    return 0;
}
