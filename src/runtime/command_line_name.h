#pragma once
// What the name on the command line stands for. The caller at start-up is
//
//   CommandLineName name = ExamineCommandLineName(FirstCommandArgument());
//   bool opened = false;
//   if (name.kind == CommandLineNameKind::kDirectory) RtChangeDirectory(name.path);
//   if (name.kind == CommandLineNameKind::kGuideFile)
//       opened = OpenGuideFile(name.path.c_str(), &CurrentGuide);  // the magic check
//   ... post command 223 with `opened` ...
//
// The name is only ever looked up and opened as a file name.
#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

// Names are as long as the file system lets them be: shorter than PATH_MAX.
inline constexpr std::size_t kCommandLineNameSize = PATH_MAX;

enum class CommandLineNameKind {
    kNothing,    // no guide: no name, wildcards, too long, or nothing found
    kGuideFile,  // `path` is an existing file, to be opened and checked
    kDirectory,  // `path` is a directory, to become the current directory
};

struct CommandLineName {
    CommandLineNameKind kind;
    std::string path;  // the real path found, "/" separated; empty for kNothing
};

// Decides what `word`, the first argument of the command line, stands for:
// - a name with "*" or "?", or of PATH_MAX characters or more: nothing;
// - a name with an extension (see NameHasExtension): the existing file it
//   names, as typed (relative names stay relative);
// - a name without extension that names a directory: that directory;
// - any other name without extension: completed to a full path (the current
//   directory in front of a relative name) with ".NG" appended, the existing
//   file it then names.
// Names compare without case and "\" separates directories as "/" does; an
// existing file is a regular one, hidden or not.
CommandLineName ExamineCommandLineName(std::string_view word);
