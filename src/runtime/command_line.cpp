#include "runtime/command_line.h"

namespace {

bool initialised = false;
std::string firstArgument;

}  // namespace

void InitCommandLine(int argc, const char* const* argv) {
    if (initialised) return;
    initialised = true;
    if (argc > 1 && argv != nullptr && argv[1] != nullptr) firstArgument = argv[1];
}

const std::string& FirstCommandArgument() { return firstArgument; }
