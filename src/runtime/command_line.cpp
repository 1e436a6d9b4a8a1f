#include "runtime/command_line.h"

#include <string_view>

#include "runtime/code_page.h"

namespace {

constexpr std::string_view kFindOption = "--find";
constexpr std::string_view kAtOption = "--at";
constexpr std::string_view kCodePageOption = "--code-page";

bool initialised = false;
std::string firstArgument;
bool findRequested = false;
std::string findText;
bool atRequested = false;
std::string atText;
bool codePageRequested = false;
std::string codePageText;

// "--name=VALUE", or "--name" with VALUE the next word, whatever it looks like.
FindOption ValueOptionAt(std::string_view option, int argc, const char* const* argv, int i, std::string_view* text) {
    const std::string_view arg = argv[i];
    if (arg.size() > option.size() && arg.substr(0, option.size()) == option && arg[option.size()] == '=') {
        *text = arg.substr(option.size() + 1);
        return FindOption::Joined;
    }
    if (arg != option) return FindOption::None;
    if (i + 1 >= argc || argv[i + 1] == nullptr) return FindOption::WithoutText;
    *text = argv[i + 1];
    return FindOption::TextAfter;
}

}  // namespace

void InitCommandLine(int argc, const char* const* argv) {
    if (initialised) return;
    initialised = true;
    bool nameTaken = false;
    for (int i = 1; i < argc && argv != nullptr && argv[i] != nullptr; ++i) {
        std::string_view text;
        if (const FindOption find = FindOptionAt(argc, argv, i, &text); find != FindOption::None) {
            if (find == FindOption::WithoutText) break;
            findRequested = true;
            findText = text;
            if (find == FindOption::TextAfter) ++i;
            continue;
        }
        if (const FindOption at = AtOptionAt(argc, argv, i, &text); at != FindOption::None) {
            if (at == FindOption::WithoutText) break;
            atRequested = true;
            atText = text;
            if (at == FindOption::TextAfter) ++i;
            continue;
        }
        if (const FindOption page = CodePageOptionAt(argc, argv, i, &text); page != FindOption::None) {
            if (page == FindOption::WithoutText) break;
            codePageRequested = true;
            codePageText = text;
            if (page == FindOption::TextAfter) ++i;
            continue;
        }
        if (!nameTaken) {
            firstArgument = argv[i];
            nameTaken = true;
        }
    }
}

FindOption FindOptionAt(int argc, const char* const* argv, int i, std::string_view* text) {
    return ValueOptionAt(kFindOption, argc, argv, i, text);
}

FindOption AtOptionAt(int argc, const char* const* argv, int i, std::string_view* text) {
    return ValueOptionAt(kAtOption, argc, argv, i, text);
}

const std::string& FirstCommandArgument() { return firstArgument; }

bool FindRequested() { return findRequested; }

const std::string& FindText() { return findText; }

bool AtRequested() { return atRequested; }

const std::string& AtText() { return atText; }

FindOption CodePageOptionAt(int argc, const char* const* argv, int i, std::string_view* text) {
    return ValueOptionAt(kCodePageOption, argc, argv, i, text);
}

bool CodePageRequested() { return codePageRequested; }

const std::string& CodePageText() { return codePageText; }

const CodePage* CodePageNamed(std::string_view number) {
    if (number.empty() || number.size() > 5) return nullptr;
    int value = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return nullptr;
        value = value * 10 + (c - '0');
    }
    return FindCodePage(value);
}
