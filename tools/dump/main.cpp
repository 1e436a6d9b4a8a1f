// tomelens-dump: the command line around DumpGuideFile.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "dump_guide.h"
#include "usage.h"

namespace {

void Write(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// --help and --version answer whatever else the command line holds.
bool AnswersAtOnce(int argc, char** argv, int* exitCode) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") break;
        if (arg == "--help" || arg == "-h") {
            Write(stdout, kDumpManual);
            *exitCode = kDumpOk;
            return true;
        }
        if (arg == "--version") {
            Write(stdout, "tomelens-dump " TOMELENS_VERSION "\n");
            *exitCode = kDumpOk;
            return true;
        }
    }
    return false;
}

int Usage(const std::string& message) {
    Write(stderr, "tomelens-dump: " + message + "\nTry 'tomelens-dump --help'.\n");
    return kDumpUsage;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    if (AnswersAtOnce(argc, argv, &exitCode)) return exitCode;

    CLI::App app{"Print what the Tomelens viewer shows of a guide file", "tomelens-dump"};
    app.set_help_flag();
    app.fallthrough();
    app.require_subcommand(1);
    bool json = false;
    bool raw = false;
    CLI::Option* jsonFlag = app.add_flag("--json", json);
    app.add_flag("--raw", raw)->excludes(jsonFlag);

    std::string guide;
    std::string offsetText;
    struct Command {
        const char* name;
        DumpCommand command;
    };
    const Command commands[] = {{"info", DumpCommand::Info},   {"menus", DumpCommand::Menus},
                                {"first", DumpCommand::First}, {"entry", DumpCommand::Entry},
                                {"all", DumpCommand::All}};
    DumpOptions options;
    for (const Command& c : commands) {
        CLI::App* sub = app.add_subcommand(c.name);
        sub->add_option("GUIDE", guide)->required();
        if (c.command == DumpCommand::Entry) sub->add_option("OFFSET", offsetText)->required();
        const DumpCommand command = c.command;
        sub->parse_complete_callback([&options, command] { options.command = command; });
    }

    // CLI11 reports a bad command line by throwing; this is the one place
    // where the program meets an exception, and it turns it into a message.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return Usage(e.what());
    }

    if (options.command == DumpCommand::Entry) {
        std::optional<u32> offset = ParseEntryOffset(offsetText);
        if (!offset) return Usage("OFFSET must be a number from 0 to 4294967295, not \"" + offsetText + "\"");
        options.offset = *offset;
    }
    options.json = json;
    options.raw = raw;

    DumpResult result = DumpGuideFile(guide, options);
    Write(stdout, result.out);
    std::fflush(stdout);
    Write(stderr, result.err);
    return result.exitCode;
}
