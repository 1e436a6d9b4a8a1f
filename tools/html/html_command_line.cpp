#include "html_command_line.h"

#include <CLI/CLI.hpp>

bool ParseHtmlCommandLine(int argc, char** argv, HtmlOptions* options, std::string* error) {
    CLI::App app{"Export guide files as a static web site", "tomelens-html"};
    app.set_help_flag();
    HtmlOptions o;
    app.add_option("-o,--output", o.output)->required();
    app.add_flag("--force", o.force);
    app.add_flag("-r,--recursive", o.recursive);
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
    *options = std::move(o);
    return true;
}
