/*
 * Works out where the profile and the help library are, once per run, and keeps both paths in
 * fixed buffers. LocateSupportFiles must run before ProfilePath is used to read or save options.
 * Each file is searched for in an ordered set of directories; if none has it, a default path is
 * kept, which may name a file that does not exist yet. PrepareProfileDirectory creates the
 * directory for such a profile just before saving.
 */
#include "options/support_files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/current_directory.h"
#include "runtime/directory_search.h"
#include "runtime/file_names.h"
#include "runtime/name_resolution.h"
#include "runtime/program_dir.h"

char ProfilePath[kSupportPathSize];
char HelpLibraryPath[kSupportPathSize];

namespace {

bool located = false;

std::optional<std::string> FileIn(const std::string& directory, std::string_view name) {
    // An unset variable or an empty piece of a search path ends here, so it is not taken to mean
    // the current directory.
    if (directory.empty()) return std::nullopt;
    std::optional<std::string> found =
        ResolveNameIgnoringCase(JoinPath(directory, name), FileKind::kFile);
    if (!found) return std::nullopt;
    return CompleteName(*found);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsWritableDirectory(const std::string& directory) {
    // Creating a file in a directory takes both write and search permission.
    return !directory.empty() && ::access(directory.c_str(), W_OK | X_OK) == 0;
}

// A name that does not fit leaves the buffer empty: a cut path would name
// another file.
void Keep(char (&buffer)[kSupportPathSize], const std::string& path) {
    // A path as long as the buffer is refused too, since the closing zero byte needs a place.
    if (path.size() >= kSupportPathSize || path.find('\0') != std::string::npos) {
        buffer[0] = '\0';
        return;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
}

std::string HomeDirectory() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    const passwd* account = ::getpwuid(::getuid());
    return account && account->pw_dir ? std::string(account->pw_dir) : std::string();
}

}  // namespace

std::optional<std::string> FindSupportFile(std::string_view name, const SupportFilePlaces& places) {
    if (auto found = FileIn(places.programDirectory, name)) return found;
    if (auto found = FileIn(places.currentDirectory, name)) return found;
    std::size_t start = 0;
    const std::string& path = places.searchPath;
    // Both ':' and ';' separate directories, so "a;b:c" is tried as a, b, c. An empty path gives
    // one empty piece, which FileIn rejects.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(":;", start);
        if (end == std::string::npos) end = path.size();
        if (auto found = FileIn(path.substr(start, end - start), name)) return found;
        start = end + 1;
    }
    return FileIn(places.lastDirectory, name);
}

std::string UserConfigDirectory() {
    std::string config = Environment("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, and the directory under the home directory is used
    // instead.
    if (IsAbsoluteName(config) && config[0] == '/') return JoinPath(config, "tomelens");
    std::string home = HomeDirectory();
    if (home.empty()) return std::string();
    return JoinPath(JoinPath(home, ".config"), "tomelens");
}

// Once the shared data directory exists, the program counts as installed and the profile goes to
// the user's own directory, even if the program directory is writable.
bool KeepsProfileBesideProgram(const std::string& programDirectory) {
    const bool installed = KindOfPath(InstalledDataDirectory(programDirectory)) == FileKind::kDirectory;
    return !installed && IsWritableDirectory(programDirectory);
}

std::string InstalledDataDirectory(const std::string& programDirectory) {
    if (programDirectory.empty()) return std::string();
    std::string parent = DirectoryOfPath(programDirectory);
    if (parent.empty()) return std::string();
    // A program in /usr/bin gets /usr/share/tomelens.
    return JoinPath(JoinPath(parent, "share"), "tomelens");
}

void LocateSupportFiles() {
    if (located) return;
    located = true;
    const std::string program = ProgramDirectory();
    const std::string current = RtCurrentDirectory();
    const std::string config = UserConfigDirectory();

    std::optional<std::string> profile =
        FindSupportFile(kProfileFileName, {program, current, Environment("DPATH"), config});
    if (!profile) {
        // Reached only when no profile was found, so an existing one is used wherever it lies. The
        // program directory also serves when no configuration directory is known.
        const std::string home = KeepsProfileBesideProgram(program) || config.empty() ? program : config;
        profile = JoinPath(home, kProfileFileName);
    }
    Keep(ProfilePath, *profile);

    std::optional<std::string> help =
        FindSupportFile(kHelpLibraryFileName,
                        {program, current, Environment("HELP"), InstalledDataDirectory(program)});
    Keep(HelpLibraryPath, help ? *help : JoinPath(program, kHelpLibraryFileName));
}

bool PrepareProfileDirectory() {
    std::string directory = DirectoryOfPath(ProfilePath);
    // A bare file name needs no directory, but an empty ProfilePath means there is nowhere to
    // save.
    if (directory.empty()) return ProfilePath[0] != '\0';
    // Each missing directory from the top down; one made by someone else
    // meanwhile is as good.
    for (std::size_t slash = 0; slash != std::string::npos;) {
        // Searching from slash + 1 skips the leading '/': "/home/u/.config" is made as "/home",
        // "/home/u", then whole, when no slash is left and the loop ends.
        slash = directory.find('/', slash + 1);
        std::string part = directory.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also reported for a plain file of that name, so the result is checked to be a
    // directory.
    return KindOfPath(directory) == FileKind::kDirectory;
}
