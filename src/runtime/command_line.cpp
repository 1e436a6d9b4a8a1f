/*
 * Reads the argument list once into file-level strings, which the accessors hand out by reference.
 * InitCommandLine asks FindOptionAt about each word it visits, so a word used as search text is
 * not also taken as the guide's name.
 */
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
        std::string_view text;
        if (const FindOption find = FindOptionAt(argc, argv, i, &text); find != FindOption::None) {
            if (find == FindOption::WithoutText) break;
            findRequested = true;
            // A repeated option replaces the earlier text.
            findText = text;
            // For "--find a b c" this steps over a, so b becomes the guide's name and c is
            // ignored.
            if (find == FindOption::TextAfter) ++i;
            continue;
        }
        if (!nameTaken) {
            firstArgument = argv[i];
            nameTaken = true;
        }
    }
}

// Needs a non-null argv[i]; leaves `text` untouched for None and WithoutText.
FindOption FindOptionAt(int argc, const char* const* argv, int i, std::string_view* text) {
    const std::string_view arg = argv[i];
    // The prefix is 7 characters long. "--find=" alone is Joined with an empty text, while
    // "--finder" ends up as None.
    if (arg.substr(0, kFindOption.size() + 1) == "--find=") {
        *text = arg.substr(kFindOption.size() + 1);
        return FindOption::Joined;
    }
    if (arg != kFindOption) return FindOption::None;
    // The next word is the text, whatever it looks like.
    if (i + 1 >= argc || argv[i + 1] == nullptr) return FindOption::WithoutText;
    *text = argv[i + 1];
    return FindOption::TextAfter;
}

const std::string& FirstCommandArgument() { return firstArgument; }

bool FindRequested() { return findRequested; }

const std::string& FindText() { return findText; }
