// Writes a folder of guides for the parallel search benchmark:
//   make_guide_folder FOLDER COUNT ENTRIES
// COUNT guides of ENTRIES entries each (bench_guides.h), each of its own text.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_guides.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_guide_folder FOLDER COUNT ENTRIES\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]);
    const int entries = std::atoi(argv[3]);
    for (int k = 0; k < count; ++k) {
        const Bytes bytes = RealisticGuide(entries, 0x51ED270Bu + static_cast<std::uint32_t>(k) * 7919u);
        char name[32];
        std::snprintf(name, sizeof name, "/guide%03d.ng", k);
        const std::string path = folder + name;
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
            std::fprintf(stderr, "make_guide_folder: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
