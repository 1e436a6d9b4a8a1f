/*
 * Opens a guide by path and sorts a failure into a category and a text: file status first, then
 * the guide open, then a plain open to learn why that failed.
 */
#include "guide/guide_open.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

GuideOpenFailure OpenGuideByName(const std::string& path, GuideFile* guide, std::string* why) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        *why = std::strerror(errno);
        return GuideOpenFailure::CannotOpen;
    }
    if (S_ISDIR(info.st_mode)) {
        *why = "is a directory";
        return GuideOpenFailure::CannotOpen;
    }
    // Tested before any open, because opening a named pipe for reading can block until a writer
    // appears.
    if (!S_ISREG(info.st_mode)) {
        *why = "is not a regular file";
        return GuideOpenFailure::CannotOpen;
    }
    if (OpenGuideFile(path.c_str(), guide)) return GuideOpenFailure::None;
    // Only a failed open tells apart a file that cannot be read from one
    // that is not a guide.
    RtFile probe;
    // Cleared so that an error left by an earlier call is not reported as this one's.
    errno = 0;
    if (!RtOpenRead(path.c_str(), &probe)) {
        *why = errno != 0 ? std::strerror(errno) : "cannot be read";
        return GuideOpenFailure::CannotOpen;
    }
    RtClose(&probe);
    *why = "not a guide file (it begins neither with \"NG\" nor with \"EH\")";
    return GuideOpenFailure::NotAGuide;
}
