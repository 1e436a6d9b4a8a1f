/*
 * Works out at start-up where the profile and the help library are, and keeps both paths in fixed
 * buffers for the rest of the run. LocateSupportFiles tries a list of directories through
 * FindSupportFile and falls back to a default path when nothing is found. PrepareProfileDirectory
 * comes later, when options are saved, and makes the directory that ProfilePath points into. An
 * empty buffer means there is no usable name.
 */
#include "options/support_files.h"

#include <limits.h>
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

// Whether a symbolic link counts as a find or is skipped so the search goes on.
enum class Links { kCount, kPassOver };

bool IsSymbolicLink(const std::string& path) {
    // lstat looks at the link itself, where stat would describe the file behind it.
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

std::optional<std::string> FileIn(const std::string& directory, std::string_view name, Links links) {
    // An empty element of a search path is skipped; it does not stand for the current directory.
    if (directory.empty()) return std::nullopt;
    std::optional<std::string> found =
        ResolveNameIgnoringCase(JoinPath(directory, name), FileKind::kFile);
    if (!found) return std::nullopt;
    if (!IsSymbolicLink(*found)) return CompleteName(*found);
    if (links == Links::kPassOver) return std::nullopt;
    // The file the link leads to, which is itself no link.
    char real[PATH_MAX];
    // Fails for a link that leads nowhere, which then counts as not found in this directory.
    if (!::realpath(found->c_str(), real)) return std::nullopt;
    return std::string(real);
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

bool IsWritableDirectory(const std::string& directory) {
    // Making a file in a directory takes both write and search permission.
    return !directory.empty() && ::access(directory.c_str(), W_OK | X_OK) == 0;
}

// A name that does not fit leaves the buffer empty: a cut path would name
// another file.
void Keep(char (&buffer)[kSupportPathSize], const std::string& path) {
    // A path as long as the buffer is refused too, as its zero byte would not fit. One with a zero
    // inside would be read back cut short.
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
    const Links links = places.linksOnlyInLast ? Links::kPassOver : Links::kCount;
    if (auto found = FileIn(places.programDirectory, name, links)) return found;
    if (auto found = FileIn(places.currentDirectory, name, links)) return found;
    std::size_t start = 0;
    const std::string& path = places.searchPath;
    // For "a:b" the starts are 0 and 2; the last element ends at 3, start becomes 4 and the loop
    // stops. An empty path gets one pass, which FileIn turns down.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(":;", start);
        if (end == std::string::npos) end = path.size();
        if (auto found = FileIn(path.substr(start, end - start), name, links)) return found;
        start = end + 1;
    }
    // The last directory accepts links whatever linksOnlyInLast says.
    return FileIn(places.lastDirectory, name, Links::kCount);
}

std::string UserConfigDirectory() {
    std::string config = Environment("XDG_CONFIG_HOME");
    // A relative value is ignored and the home directory is used instead.
    if (IsAbsoluteName(config) && config[0] == '/') return JoinPath(config, "tomelens");
    std::string home = HomeDirectory();
    if (home.empty()) return std::string();
    return JoinPath(JoinPath(home, ".config"), "tomelens");
}

bool KeepsProfileBesideProgram(const std::string& programDirectory) {
    // The presence of the data directory marks an installed program, whose profile goes to the
    // user's configuration directory even if the program's own is writable.
    const bool installed = KindOfPath(InstalledDataDirectory(programDirectory)) == FileKind::kDirectory;
    return !installed && IsWritableDirectory(programDirectory);
}

std::string InstalledDataDirectory(const std::string& programDirectory) {
    if (programDirectory.empty()) return std::string();
    // A program in /usr/bin gives /usr/share/tomelens.
    std::string parent = DirectoryOfPath(programDirectory);
    if (parent.empty()) return std::string();
    return JoinPath(JoinPath(parent, "share"), "tomelens");
}

void LocateSupportFiles() {
    if (located) return;
    located = true;
    const std::string program = ProgramDirectory();
    const std::string current = RtCurrentDirectory();
    const std::string config = UserConfigDirectory();

    std::optional<std::string> profile =
        FindSupportFile(kProfileFileName, {program, current, Environment("DPATH"), config, true});
    if (!profile) {
        // The condition is the whole "or": the program's directory is also the fallback when no
        // configuration directory is known.
        const std::string home = KeepsProfileBesideProgram(program) || config.empty() ? program : config;
        profile = JoinPath(home, kProfileFileName);
    }
    Keep(ProfilePath, *profile);

    std::optional<std::string> help =
        FindSupportFile(kHelpLibraryFileName,
                        {program, current, Environment("HELP"), InstalledDataDirectory(program)});
    // A pipe or a device there would hold the start up in its open: no
    // name then, which the help manager finds nothing for either.
    std::string helpPath = help ? *help : JoinPath(program, kHelpLibraryFileName);
    // A missing file keeps its path; what exists but is not a plain file loses it.
    const FileKind helpKind = KindOfPath(helpPath);
    if (helpKind != FileKind::kFile && helpKind != FileKind::kMissing) helpPath.clear();
    Keep(HelpLibraryPath, helpPath);
}

bool PrepareProfileDirectory() {
    std::string directory = DirectoryOfPath(ProfilePath);
    // A bare file name needs no directory made, while an empty path is a failure.
    if (directory.empty()) return ProfilePath[0] != '\0';
    // Each missing directory from the top down; one made by someone else
    // meanwhile is as good.
    for (std::size_t slash = 0; slash != std::string::npos;) {
        // Searching from slash + 1 passes the leading slash: "/home/u/.config" is made as "/home",
        // "/home/u", then the whole, when no further slash is found.
        slash = directory.find('/', slash + 1);
        std::string part = directory.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also given for a plain file of that name, so the result is checked once more.
    return KindOfPath(directory) == FileKind::kDirectory;
}
