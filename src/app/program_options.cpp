#include "app/program_options.h"

#include <string>
#include <string_view>

namespace {

constexpr int kRefused = 2;

constexpr std::string_view kUsage =
    "Usage: tomelens [GUIDE]\n"
    "       tomelens --help | --version\n"
    "\n"
    "Shows the guide file GUIDE (\".NG\" is added to a name without an\n"
    "extension). A directory becomes the current directory. Without a guide\n"
    "that opens, \"Open a guide\" lists the guides of the current directory.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

void Write(std::FILE* stream, std::string_view text) { std::fwrite(text.data(), 1, text.size(), stream); }

}  // namespace

std::optional<int> AnswerProgramOptions(int argc, const char* const* argv, std::FILE* out,
                                        std::FILE* err) {
    for (int i = 1; i < argc && argv != nullptr && argv[i] != nullptr; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, 2) != "--") continue;
        if (arg == "--help") {
            Write(out, kUsage);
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
