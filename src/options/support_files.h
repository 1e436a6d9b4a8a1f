#pragma once
// Where the profile "MOSS.INI" and the help library "Tomelens.HLP" are,
// decided once at start-up by LocateSupportFiles.
//
// Each is looked for beside the program, then in the current directory, then
// in each directory of an environment variable ("DPATH" for the profile,
// "HELP" for the help library; ":" or ";" between directories), then in a
// last place of its own: the user's configuration directory for the profile,
// the installed data directory ("../share/tomelens" from the program) for
// the help library. Names match without regard to case; only a regular file
// counts (a directory, a pipe or a device named "MOSS.INI" does not).
//
// The profile is written, and a folder of guides (the current directory, a
// DPATH directory) may hold a symbolic link named "MOSS.INI" that leads to
// any file of the user: a link counts as the profile only in the user's
// configuration directory, where the user keeps a profile kept elsewhere
// (with other settings files) behind a link, and there it stands for the
// file it leads to, which is read and written in its place. Elsewhere a
// link is passed over as a directory is.
//
// When found nowhere, the help library is named beside the program anyway
// (the help manager then finds nothing), and the profile goes beside the
// program if that directory can be written and the program is not an
// installed one, else into the configuration directory, which
// PrepareProfileDirectory makes when a save first needs it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Room for any path the file system takes, with its zero byte.
inline constexpr std::size_t kSupportPathSize = 4096;

inline constexpr std::string_view kProfileFileName = "MOSS.INI";
inline constexpr std::string_view kHelpLibraryFileName = "Tomelens.HLP";

// Full names, zero-terminated; empty before LocateSupportFiles and when a
// name would not fit.
extern char ProfilePath[kSupportPathSize];
extern char HelpLibraryPath[kSupportPathSize];

// The places one support file is looked for, in this order.
struct SupportFilePlaces {
    std::string programDirectory;  // the executable's directory
    std::string currentDirectory;
    std::string searchPath;     // the environment variable's value
    std::string lastDirectory;  // searched last; empty for none
    // A symbolic link counts (as the file it leads to) in the last directory
    // only; elsewhere only a regular file that is no link counts.
    bool linksOnlyInLast = false;
};

// The full name of the first regular file named `name` (any case) in the
// places, or nothing. A link that counts gives the full name of the file it
// leads to.
std::optional<std::string> FindSupportFile(std::string_view name, const SupportFilePlaces& places);

// $XDG_CONFIG_HOME/tomelens (when that is an absolute path), else
// $HOME/.config/tomelens, else the home directory of the user's account
// with .config/tomelens. Empty when no home can be told.
std::string UserConfigDirectory();

// The installed data directory: "../share/tomelens" from the program's
// directory, made absolute without resolving links.
std::string InstalledDataDirectory(const std::string& programDirectory);

// Whether a new profile goes beside the program: its directory can be
// written and the program is not an installed one, whose installed data
// directory exists. So root, who can write /usr/bin, saves into the
// configuration directory as everyone else does.
bool KeepsProfileBesideProgram(const std::string& programDirectory);

// Sets ProfilePath and HelpLibraryPath. Runs its search once; later calls do
// nothing.
void LocateSupportFiles();

// Makes the directory that ProfilePath names a file in, and its parents, if
// it is missing (readable by the user only). True when it exists afterwards.
bool PrepareProfileDirectory();
