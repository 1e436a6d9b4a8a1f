// tomelens-helpc: compiles the help library source into "Tomelens.HLP" at
// build time, and fails the build when the library lacks a panel the
// program names or a link leads nowhere.
//   tomelens-helpc SOURCE OUTPUT VERSION
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "help_compile.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tomelens-helpc SOURCE OUTPUT VERSION\n");
        return 2;
    }
    const std::string sourceName = argv[1], outputName = argv[2];
    std::ifstream in(sourceName, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tomelens-helpc: cannot read %s\n", sourceName.c_str());
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const CompiledHelp compiled = CompileHelpSource(source, argv[3], PanelsTheProgramNames());
    for (const std::string& error : compiled.errors)
        std::fprintf(stderr, "%s: %s\n", sourceName.c_str(), error.c_str());
    if (!compiled.errors.empty()) return 1;
    // Written whole, then put in place: a failed build leaves no half library.
    const std::string partName = outputName + ".part";
    {
        std::ofstream out(partName, std::ios::binary | std::ios::trunc);
        out << compiled.library;
        if (!out.flush()) {
            std::fprintf(stderr, "tomelens-helpc: cannot write %s\n", partName.c_str());
            return 1;
        }
    }
    if (std::rename(partName.c_str(), outputName.c_str()) != 0) {
        std::fprintf(stderr, "tomelens-helpc: cannot write %s\n", outputName.c_str());
        return 1;
    }
    return 0;
}
