#include "html_command_line.h"

#include <CLI/CLI.hpp>

#include "tool_command_line.h"

bool ParseHtmlCommandLine(int argc, char** argv, HtmlOptions* options, std::string* error) {
    CLI::App app{"Export guide files as a static web site", "tomelens-html"};
    app.set_help_flag();
    HtmlOptions o;
    app.add_option("-o,--output", o.output)->required();
    app.add_flag("--force", o.force);
    app.add_flag("-r,--recursive", o.recursive);
    std::string codePage;
    CLI::Option* codePageOption = app.add_option("--code-page", codePage);
    app.add_option("GUIDE", o.paths)->required();
    // CLI11 reports a bad command line by throwing; this is the one place
    // where tomelens-html meets an exception, and it turns it into a message.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        *error = e.what();
        return false;
    }
    if (o.output.empty()) {
        *error = "-o needs the folder to write the site to";
        return false;
    }
    if (codePageOption->count() > 0) {
        const CodePage* page = CodePageOption(codePage, error);
        if (!page) return false;
        o.codePage = page->number;
    }
    *options = std::move(o);
    return true;
}
