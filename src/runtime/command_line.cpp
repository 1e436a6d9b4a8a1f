#include "runtime/command_line.h"

#include <string_view>

namespace {

constexpr std::string_view kFindOption = "--find";

bool initialised = false;
std::string firstArgument;
bool findRequested = false;
std::string findText;

}  // namespace

void InitCommandLine(int argc, const char* const* argv) {
    if (initialised) return;
    initialised = true;
    bool nameTaken = false;
    for (int i = 1; i < argc && argv != nullptr && argv[i] != nullptr; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kFindOption) {
            // The next word is the text, whatever it looks like.
            if (i + 1 >= argc || argv[i + 1] == nullptr) break;
            findRequested = true;
            findText = argv[++i];
            continue;
        }
        if (arg.substr(0, kFindOption.size() + 1) == std::string(kFindOption) + "=") {
            findRequested = true;
            findText = arg.substr(kFindOption.size() + 1);
            continue;
        }
        if (!nameTaken) {
            firstArgument = arg;
            nameTaken = true;
        }
    }
}

const std::string& FirstCommandArgument() { return firstArgument; }

bool FindRequested() { return findRequested; }

const std::string& FindText() { return findText; }
