/*
 * Walks the arguments in order and returns at the first that settles the run: help or version text
 * gives 0, a refusal gives 2. Valid viewer options are checked here but not kept, and arguments
 * without a leading "--" are passed over. Order counts: "--help --bogus" prints the manual and
 * returns 0, while "--bogus --help" is refused.
 */
#include "app/program_options.h"

#include <string>
#include <string_view>

#include "reading/entry_address.h"
#include "runtime/code_page.h"
#include "runtime/command_line.h"
#include "tomelens.1.h"

namespace {

constexpr int kRefused = 2;

void Write(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

}  // namespace

std::optional<int> AnswerProgramOptions(int argc, const char* const* argv, std::FILE* out,
                                        std::FILE* err) {
    // Index 0 is the program's name. A null argv or a null element ends the walk just as argc
    // does, with nothing refused.
    for (int i = 1; i < argc && argv != nullptr && argv[i] != nullptr; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, 2) != "--") continue;
        std::string_view text;
        if (const FindOption find = FindOptionAt(argc, argv, i, &text); find != FindOption::None) {
            if (text.empty()) {
                Write(err, "tomelens: option '--find' needs a text\nTry 'tomelens --help'.\n");
                return kRefused;
            }
            // A text in its own argument is stepped over, or one starting with "--" would be
            // judged as an option. For "--find abc" at 1 and 2, i becomes 2 here and the loop goes
            // on at 3.
            if (find == FindOption::TextAfter) ++i;
            continue;
        }
        if (const FindOption at = AtOptionAt(argc, argv, i, &text); at != FindOption::None) {
            u32 offset = 0;
            if (at == FindOption::WithoutText || !ParseEntryOffset(text, &offset)) {
                Write(err, "tomelens: option '--at' needs an entry's offset (a decimal number)\n"
                           "Try 'tomelens --help'.\n");
                return kRefused;
            }
            if (at == FindOption::TextAfter) ++i;
            continue;
        }
        if (const FindOption page = CodePageOptionAt(argc, argv, i, &text); page != FindOption::None) {
            if (page == FindOption::WithoutText || CodePageNamed(text) == nullptr) {
                std::string numbers;
                for (const CodePage* p : CodePages()) numbers += (numbers.empty() ? "" : ", ") + std::to_string(p->number);
                // Quotes the refused value back to the user; when no value was given there is
                // nothing to quote and the message ends after the list.
                const std::string given = page == FindOption::WithoutText ? std::string() : ", not \"" + std::string(text) + "\"";
                Write(err, "tomelens: option '--code-page' must be one of " + numbers + given + "\nTry 'tomelens --help'.\n");
                return kRefused;
            }
            if (page == FindOption::TextAfter) ++i;
            continue;
        }
        if (arg == "--help") {
            Write(out, kViewerManual);
            return 0;
        }
        if (arg == "--version") {
            Write(out, "tomelens " TOMELENS_VERSION "\n");
            return 0;
        }
        Write(err, "tomelens: unknown option '" + std::string(arg) + "'\nTry 'tomelens --help'.\n");
        return kRefused;
    }
    return std::nullopt;
}
