/*
 * Sorts the word by a chain of lookups in which the first rule that applies decides.
 */
#include "runtime/command_line_name.h"

#include <optional>

#include "runtime/current_directory.h"
#include "runtime/file_names.h"
#include "runtime/name_resolution.h"

namespace {

// A failed lookup becomes kNothing whichever kind was asked for, so the other kinds come with a
// path that was found.
CommandLineName Found(CommandLineNameKind kind, std::optional<std::string> path) {
    if (!path) return CommandLineName{CommandLineNameKind::kNothing, {}};
    return CommandLineName{kind, std::move(*path)};
}

}  // namespace

CommandLineName ExamineCommandLineName(std::string_view word) {
    // No file system takes a longer name; cutting it could name a
    // different file, so it names nothing.
    if (word.empty() || word.size() >= kCommandLineNameSize || HasWildcards(word))
        return CommandLineName{CommandLineNameKind::kNothing, {}};
    // A dot in the last component settles the matter: a directory "old.d" gives kNothing, as the
    // directory lookup is not reached.
    if (NameHasExtension(word))
        return Found(CommandLineNameKind::kGuideFile, ResolveNameIgnoringCase(word, FileKind::kFile));
    // Tried before ".NG" is added, so a directory "guide" wins over a file "guide.ng" beside it.
    if (auto directory = ResolveNameIgnoringCase(word, FileKind::kDirectory))
        return Found(CommandLineNameKind::kDirectory, std::move(directory));
    std::string completed = WithDefaultExtension(CompleteName(word));
    return Found(CommandLineNameKind::kGuideFile,
                 ResolveNameIgnoringCase(completed, FileKind::kFile));
}
