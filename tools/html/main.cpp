// tomelens-html: the command line around ExportSite.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "export_site.h"
#include "html_command_line.h"
#include "tool_command_line.h"
#include "tomelens-html.1.h"

namespace {

constexpr const char* kProgram = "tomelens-html";

}  // namespace

int main(int argc, char** argv) {
    // Comes before parsing, which would reject a command line that lacks the required output and
    // guides.
    if (AnswersAtOnce(argc, argv, kProgram, kHtmlManual)) return kHtmlOk;
    HtmlOptions options;
    std::string error;
    if (!ParseHtmlCommandLine(argc, argv, &options, &error)) return UsageError(kProgram, error, kHtmlErrors);

    // Shared by both callbacks: true while a progress line stands on the terminal without a line
    // feed.
    bool lineShown = false;
    auto endLine = [&] {
        // Returns to the first column and erases to the end of the line.
        if (lineShown) WriteText(stderr, "\r\x1b[K");
        lineShown = false;
    };
    HtmlSay say;
    say.message = [&](std::string_view message) {
        // Without this a message would be appended to the progress line.
        endLine();
        WriteText(stderr, std::string(kProgram) + ": " + std::string(message) + "\n");
    };
    // The progress line only where someone watches it.
    if (::isatty(STDERR_FILENO)) {
        say.progress = [&](std::string_view guide, double done) {
            if (done < 0) {
                endLine();
                return;
            }
            char percent[16];
            // `done` is a fraction: 0.5 is shown as " 50 %".
            std::snprintf(percent, sizeof percent, "%3d %%", static_cast<int>(done * 100));
            WriteText(stderr, "\r\x1b[K" + std::string(kProgram) + ": " + std::string(guide) + " " + percent);
            lineShown = true;
        };
    }
    const int status = ExportSite(options, say);
    // Clears a progress line that the export left standing.
    endLine();
    return status;
}
