/*
 * Reads the program's arguments once into file-level strings and flags, which the small getters
 * then hand out. InitCommandLine tries each word against a table of value-taking options through
 * ValueOptionAt; the first word that belongs to no option becomes the guide's name. Until it has
 * run, the getters report nothing given and empty text.
 */
#include "runtime/command_line.h"

#include <string_view>

#include "runtime/code_page.h"

namespace {

constexpr std::string_view kFindOption = "--find";
constexpr std::string_view kAtOption = "--at";
constexpr std::string_view kCodePageOption = "--code-page";

bool initialised = false;
std::string firstArgument;
// The flag is kept apart from the text because "--find=" is a request with empty text.
bool findRequested = false;
std::string findText;
bool atRequested = false;
std::string atText;
bool codePageRequested = false;
std::string codePageText;

// "--name=VALUE", or "--name" with VALUE the next word, whatever it looks like.
FindOption ValueOptionAt(std::string_view option, int argc, const char* const* argv, int i, std::string_view* text) {
    const std::string_view arg = argv[i];
    // The size test comes first so that the index of '=' is in range; "--finder" fails on the '='
    // and is no option.
    if (arg.size() > option.size() && arg.substr(0, option.size()) == option && arg[option.size()] == '=') {
        *text = arg.substr(option.size() + 1);
        return FindOption::Joined;
    }
    if (arg != option) return FindOption::None;
    if (i + 1 >= argc || argv[i + 1] == nullptr) return FindOption::WithoutText;
    *text = argv[i + 1];
    return FindOption::TextAfter;
}

// The options that take a value, and where each keeps it.
struct ValueOption {
    std::string_view name;
    bool* requested;
    std::string* text;
};
const ValueOption kValueOptions[] = {
    {kFindOption, &findRequested, &findText},
    {kAtOption, &atRequested, &atText},
    {kCodePageOption, &codePageRequested, &codePageText},
};

}  // namespace

void InitCommandLine(int argc, const char* const* argv) {
    if (initialised) return;
    initialised = true;
    bool nameTaken = false;
    // A value is taken whatever it looks like: in "--find --at 100" the text is "--at", and 100
    // becomes the guide's name.
    for (int i = 1; i < argc && argv != nullptr && argv[i] != nullptr; ++i) {
        FindOption found = FindOption::None;
        for (const ValueOption& option : kValueOptions) {
            std::string_view text;
            found = ValueOptionAt(option.name, argc, argv, i, &text);
            if (found == FindOption::None) continue;
            // A repeated option overwrites the earlier value, so the last one counts, whereas the
            // first name is kept.
            if (found != FindOption::WithoutText) {
                *option.requested = true;
                *option.text = text;
                // Steps over the value, which would otherwise be read as the guide's name.
                if (found == FindOption::TextAfter) ++i;
            }
            break;
        }
        // An option without its value ends the line.
        if (found == FindOption::WithoutText) break;
        if (found != FindOption::None) continue;
        if (!nameTaken) {
            firstArgument = argv[i];
            nameTaken = true;
        }
    }
}

// Looks only at the argv it is given and stores nothing, so it works before InitCommandLine as
// well.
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
    // Five digits hold any u16 and keep the sum below at 99999 or less, so it cannot overflow.
    if (number.empty() || number.size() > 5) return nullptr;
    int value = 0;
    for (char c : number) {
        if (c < '0' || c > '9') return nullptr;
        // "866" builds up as 8, 86, 866; leading zeros do no harm, so "0866" names the same page.
        value = value * 10 + (c - '0');
    }
    return FindCodePage(value);
}
