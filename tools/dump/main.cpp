// tomelens-dump: the command line around DumpGuideFile.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "dump_guide.h"
#include "dump_guide_name.h"
#include "tool_command_line.h"
#include "tomelens-dump.1.h"

namespace {

constexpr const char* kProgram = "tomelens-dump";

int Usage(const std::string& message) { return UsageError(kProgram, message, kDumpUsage); }

struct Command {
    const char* name;
    DumpCommand command;
};
constexpr Command kCommands[] = {{"info", DumpCommand::Info},   {"menus", DumpCommand::Menus},
                                 {"first", DumpCommand::First}, {"entry", DumpCommand::Entry},
                                 {"all", DumpCommand::All}};

// "info, menus, first, entry or all".
std::string CommandNames() {
    std::string names;
    const std::size_t count = sizeof kCommands / sizeof kCommands[0];
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) names += k + 1 == count ? " or " : ", ";
        names += kCommands[k].name;
    }
    return names;
}

// What is wrong with the command word of the command line (the first word
// that is no option and no option's value); empty when it names a command.
// Said before the parse, which would call an unknown command a missing one.
std::string CommandProblem(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--code-page") {
            ++i;
            continue;
        }
        if (arg == "--") {
            if (i + 1 < argc) {
                ++i;
            } else {
                break;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            continue;
        }
        for (const Command& c : kCommands)
            if (argv[i] == std::string_view(c.name)) return {};
        return "unknown command \"" + std::string(argv[i]) + "\"; the commands are " + CommandNames();
    }
    return "a command is required: " + CommandNames();
}

}  // namespace

int main(int argc, char** argv) {
    if (AnswersAtOnce(argc, argv, kProgram, kDumpManual)) return kDumpOk;

    CLI::App app{"Print what the Tomelens viewer shows of a guide file", kProgram};
    app.set_help_flag();
    app.fallthrough();
    app.require_subcommand(1);
    bool json = false;
    bool raw = false;
    std::string codePageText;
    CLI::Option* jsonFlag = app.add_flag("--json", json);
    app.add_flag("--raw", raw)->excludes(jsonFlag);
    CLI::Option* codePageOption = app.add_option("--code-page", codePageText);

    std::string guide;
    std::string offsetText;
    DumpOptions options;
    for (const Command& c : kCommands) {
        CLI::App* sub = app.add_subcommand(c.name);
        sub->add_option("GUIDE", guide)->required();
        if (c.command == DumpCommand::Entry) sub->add_option("OFFSET", offsetText)->required();
        const DumpCommand command = c.command;
        sub->parse_complete_callback([&options, command] { options.command = command; });
    }

    if (const std::string problem = CommandProblem(argc, argv); !problem.empty()) return Usage(problem);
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
    if (codePageOption->count() > 0) {
        std::string message;
        const CodePage* page = CodePageOption(codePageText, &message);
        if (!page) return Usage(message);
        options.codePage = page->number;
    }

    // Standard output is written entry by entry as the dump goes.
    DumpResult result = DumpGuideFileTo(DumpGuidePath(guide), options, STDOUT_FILENO);
    WriteText(stdout, result.out);
    std::fflush(stdout);
    WriteText(stderr, result.err);
    return result.exitCode;
}
