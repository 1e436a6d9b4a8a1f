#include "runtime/command_line.h"

namespace {

bool initialised = false;
std::string commandLine;

bool IsWordSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

void InitCommandLine(int argc, const char* const* argv) {
    if (initialised) return;
    initialised = true;
    commandLine = CommandLineTail(argc, argv);
}

const std::string& CommandLineText() { return commandLine; }

std::string CommandLineTail(int argc, const char* const* argv) {
    std::string tail;
    for (int i = 1; i < argc && argv != nullptr && argv[i] != nullptr; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    return tail;
}

std::string_view FirstCommandWord(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size() && IsWordSeparator(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !IsWordSeparator(line[end])) ++end;
    return line.substr(start, end - start);
}
