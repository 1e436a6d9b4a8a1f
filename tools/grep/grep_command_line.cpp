#include "grep_command_line.h"

#include <CLI/CLI.hpp>
#include <string_view>

namespace {

// -H and -h: the last one given counts, in clusters of short flags too.
int LastGuideNameFlag(int argc, char** argv) {
    int last = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg.size() < 2 || arg[0] != '-' || arg[1] == '-') continue;
        for (std::size_t k = 1; k < arg.size(); ++k) {
            if (arg[k] == 'm') break;  // the rest is its number
            if (arg[k] == 'H') last = 1;
            if (arg[k] == 'h') last = 0;
        }
        if (arg == "-m") ++i;
    }
    return last;
}

}  // namespace

bool ParseGrepCommandLine(int argc, char** argv, GrepCommand* command, std::string* error) {
    CLI::App app{"Search guide files", "tomelens-grep"};
    app.set_help_flag();
    GrepCommand c;
    bool withGuide = false;
    bool withoutGuide = false;
    long long maxLines = -1;
    app.add_flag("-F", c.fixed);
    app.add_flag("-i", c.ignoreCase);
    app.add_flag("-w", c.wholeWords);
    app.add_flag("-c", c.count);
    app.add_flag("-l", c.listGuides);
    app.add_flag("-r", c.recursive);
    app.add_flag("-H", withGuide);
    app.add_flag("-h", withoutGuide);
    app.add_flag("--json", c.json);
    app.add_flag("--url", c.url);
    app.add_option("-m", maxLines);
    app.add_option("PATTERN", c.pattern)->required();
    app.add_option("PATH", c.paths)->required();
    // CLI11 reports a bad command line by throwing; this is the one place
    // where tomelens-grep meets an exception, and it turns it into a message.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        *error = e.what();
        return false;
    }
    if (app.count("-m") > 0) {
        if (maxLines < 0 || maxLines > 0xFFFFFFFFll) {
            *error = "-m needs a number from 0 to 4294967295";
            return false;
        }
        c.limited = true;
        c.maxLines = static_cast<u32>(maxLines);
    }
    if (withGuide || withoutGuide) c.withGuide = LastGuideNameFlag(argc, argv);
    *command = std::move(c);
    return true;
}
