#include "dump_guide_name.h"

#include <sys/stat.h>

#include "runtime/file_names.h"
#include "runtime/name_resolution.h"

std::string DumpGuidePath(const std::string& typed) {
    struct stat info {};
    if (::stat(typed.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) return typed;
    const std::string wanted = NameHasExtension(typed) ? typed : WithDefaultExtension(typed);
    if (std::optional<std::string> found = ResolveNameIgnoringCase(wanted, FileKind::kFile)) return *found;
    // A directory of that name is told as one, rather than as a guide not found.
    return ::stat(typed.c_str(), &info) == 0 ? typed : wanted;
}
