/*
 * Holds what the tools share for help, version, usage errors and the code page option. The two
 * answering functions run the same scan and differ only in whether -h counts as help. Nothing here
 * ends the program: results and exit codes go back to the caller.
 */
#include "tool_command_line.h"

#include <string>

void WriteText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

namespace {

bool Answers(int argc, char** argv, std::string_view program, std::string_view manual, bool shortHelp) {
    // Starts after the program name, and the first match wins: "--version --help" prints only the
    // version.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == "--help" || (shortHelp && arg == "-h")) {
            WriteText(stdout, manual);
            return true;
        }
        if (arg == "--version") {
            WriteText(stdout, std::string(program) + " " TOMELENS_VERSION "\n");
            return true;
        }
    }
    return false;
}

}  // namespace

bool AnswersAtOnce(int argc, char** argv, std::string_view program, std::string_view manual) {
    return Answers(argc, argv, program, manual, true);
}

bool AnswersHelpOrVersion(int argc, char** argv, std::string_view program, std::string_view manual) {
    return Answers(argc, argv, program, manual, false);
}

std::string ToolVersion() { return TOMELENS_VERSION; }

int UsageError(std::string_view program, std::string_view message, int exitCode) {
    const std::string name(program);
    WriteText(stderr, name + ": " + std::string(message) + "\nTry '" + name + " --help'.\n");
    return exitCode;
}

const CodePage* CodePageOption(std::string_view value, std::string* message) {
    int number = 0;
    // At most four digits keeps the number within 9999, so it cannot overflow. "866" builds up as
    // 8, 86, 866; an empty value, a sign or a letter clears the flag and skips the lookup.
    bool digits = !value.empty() && value.size() <= 4;
    for (char c : value) {
        digits = digits && c >= '0' && c <= '9';
        if (digits) number = number * 10 + (c - '0');
    }
    if (const CodePage* page = digits ? FindCodePage(number) : nullptr) return page;
    std::string numbers;
    for (const CodePage* page : CodePages()) numbers += (numbers.empty() ? "" : ", ") + std::to_string(page->number);
    *message = "--code-page must be one of " + numbers + ", not \"" + std::string(value) + "\"";
    return nullptr;
}
