/*
 * Builds a help library from source text and refuses to hand one out unless it is complete. The
 * ids gathered from the resource tables are passed in by the caller as the wanted list.
 * Compilation substitutes the version, parses, checks and only then serializes, and each stage
 * runs only if the one before it succeeded.
 */
#include "help_compile.h"

#include <algorithm>

#include "help/help.h"
#include "resources/resources.h"

std::vector<USHORT> PanelsTheProgramNames() {
    std::vector<USHORT> panels{kCmdHelpForHelp, kKeysHelpPanel, kGuideMenuKeysPanel, kCmdProductInfo};
    // Rows of four words up to the 0 word; the extended-help panel is the fourth.
    for (std::size_t at = 0; at + 3 < HelpTable.size() && HelpTable[at] != 0; at += 4)
        panels.push_back(HelpTable[at + 3]);
    // The entry size, then (item, panel) pairs up to the 0 word.
    for (const HelpSubtable& subtable : HelpSubtables) {
        const std::size_t size = subtable.words.empty() ? 0 : subtable.words[0];
        // A size below 2 has no room for a pair, and 0 would never advance `at`. Words {2, 5, 100,
        // 6, 101, 0} give panels 100 and 101.
        for (std::size_t at = 1; size >= 2 && at + 1 < subtable.words.size() && subtable.words[at] != 0;
             at += size)
            panels.push_back(subtable.words[at + 1]);
    }
    // Sorting comes first because unique drops only adjacent duplicates.
    std::sort(panels.begin(), panels.end());
    panels.erase(std::unique(panels.begin(), panels.end()), panels.end());
    return panels;
}

std::vector<std::string> CheckHelpLibrary(const HelpLibrary& library, const std::vector<USHORT>& wanted) {
    std::vector<std::string> errors;
    for (USHORT id : wanted)
        if (!library.Find(id)) errors.push_back("no panel " + std::to_string(id) + ", which the program names");
    for (std::string& broken : BrokenHelpLinks(library)) errors.push_back(std::move(broken));
    return errors;
}

CompiledHelp CompileHelpSource(std::string_view source, std::string_view version,
                               const std::vector<USHORT>& wanted) {
    CompiledHelp out;
    std::string text(source);
    // The search resumes after the inserted text, so a version containing the mark cannot loop: a
    // mark at 10 replaced by "0.1.0" continues from 15.
    for (std::size_t at = text.find(kVersionMark); at != std::string::npos;
         at = text.find(kVersionMark, at + version.size()))
        text.replace(at, kVersionMark.size(), version);
    HelpReadResult read = ParseHelpSource(text);
    if (!read.library) {
        out.errors.push_back("line " + std::to_string(read.line) + ": " + read.error);
        return out;
    }
    out.errors = CheckHelpLibrary(*read.library, wanted);
    if (!out.errors.empty()) return out;
    std::string library = WriteHelpLibrary(*read.library);
    // The help manager would refuse it.
    if (library.size() > kHelpLibraryMaxBytes)
        out.errors.push_back("the library is " + std::to_string(library.size()) + " bytes, more than " +
                             std::to_string(kHelpLibraryMaxBytes));
    else
        out.library = std::move(library);
    return out;
}
