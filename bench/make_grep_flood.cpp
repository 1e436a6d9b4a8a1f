// Writes guides made to flood tomelens-grep with hits, for its memory bound
// (bench/grep_memory.sh):
//   make_grep_flood FOLDER COUNT ENTRIES
// COUNT guides of ENTRIES long entries, each entry 61,000 empty lines: about
// one matching line for every byte of the file, each written with its
// guide's path, however long the path is.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/guide_builder.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_grep_flood FOLDER COUNT ENTRIES\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]);
    const int entries = std::atoi(argv[3]);
    GuideBuilder g;
    g.Title("Flood");
    const std::vector<std::string> empty(61000);
    for (int e = 0; e < entries; ++e) g.AddLong(empty);
    const Bytes bytes = g.Build();
    for (int k = 0; k < count; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "/flood%03d.ng", k);
        const std::string path = folder + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
            std::fprintf(stderr, "make_grep_flood: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
