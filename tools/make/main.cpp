// tomelens-make: the command line around MakeGuide.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <string>

#include "guide_layout.h"
#include "guide_source.h"
#include "output_file.h"
#include "tool_command_line.h"
#include "tomelens-make.1.h"

namespace {

constexpr int kMakeOk = 0;
constexpr int kMakeSourceErrors = 1;
constexpr int kMakeUsage = 2;
constexpr int kMakeCannotWrite = 3;

constexpr const char* kProgram = "tomelens-make";

// Errors shown of a file that does not read as a guide source.
constexpr std::size_t kErrorsOfNoSource = 10;

int Usage(const std::string& message) { return UsageError(kProgram, message, kMakeUsage); }

// SOURCE with its extension (if any) replaced by ".ng".
std::string DefaultOutput(const std::string& source) {
    const std::size_t slash = source.find_last_of('/');
    const std::size_t dot = source.find_last_of('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? source.substr(0, dot) : source) + ".ng";
}

}  // namespace

int main(int argc, char** argv) {
    if (AnswersAtOnce(argc, argv, kProgram, kMakeManual)) return kMakeOk;

    CLI::App app{"Build a guide file from a text source", kProgram};
    app.set_help_flag();
    std::string source;
    std::string output;
    app.add_option("SOURCE", source)->required();
    app.add_option("-o,--output", output);
    std::string codePageText;
    CLI::Option* codePageOption = app.add_option("--code-page", codePageText);
    // CLI11 reports a bad command line by throwing; this is the one place
    // where the program meets an exception, and it turns it into a message.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return Usage(e.what());
    }
    u16 codePage = 0;
    if (codePageOption->count() > 0) {
        std::string message;
        const CodePage* page = CodePageOption(codePageText, &message);
        if (!page) return Usage(message);
        codePage = page->number;
    }
    if (output.empty()) output = DefaultOutput(source);
    if (output == source || ReplacesFile(output, source))
        return Usage("the output would replace the source; name it with -o");

    std::string text;
    std::string error;
    if (!ReadSourceFile(source, &text, &error)) {
        WriteText(stderr, "tomelens-make: " + source + ": " + error + "\n");
        return kMakeCannotWrite;
    }
    MadeGuide guide;
    SourceErrors errors;
    if (!MakeGuide(text, &guide, &errors, codePage)) {
        // A file that is no guide source at all (a README given by mistake)
        // is told so after a few of its errors rather than a screenful.
        const bool looksLikeSource = LooksLikeGuideSource(text);
        const std::size_t shown = looksLikeSource ? errors.Kept().size()
                                                  : std::min(errors.Kept().size(), kErrorsOfNoSource);
        for (std::size_t k = 0; k < shown; ++k) {
            const SourceError& e = errors.Kept()[k];
            const std::string column = e.column > 0 ? ":" + std::to_string(e.column) : "";
            WriteText(stderr, source + ":" + std::to_string(e.line) + column + ": " + e.message + "\n");
        }
        if (errors.Count() > shown)
            WriteText(stderr, source + ": " + std::to_string(errors.Count() - shown) + " more errors\n");
        if (!looksLikeSource)
            WriteText(stderr, source +
                                  ": none of the first lines is a statement (title, menu, short, long, ...):"
                                  " is this a guide source? The format is described in guide-source.md"
                                  " (see tomelens-make --help)\n");
        return kMakeSourceErrors;
    }
    if (!WriteOutputFile(output, guide.bytes, &error)) {
        WriteText(stderr, "tomelens-make: " + output + ": " + error + "\n");
        return kMakeCannotWrite;
    }
    return kMakeOk;
}
