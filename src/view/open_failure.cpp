/*
 * Tests a path in stages to find why it is no guide, and holds one note from a failed open until
 * it is taken.
 */
#include "view/open_failure.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "guide/guide_records.h"
#include "runtime/file.h"

namespace {

std::string note;

}  // namespace

std::string_view WhyNoGuide(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == EACCES ? kCannotBeRead : kNotFound;
    if (!S_ISREG(info.st_mode)) return kNotAGuide;
    RtFile file = kNoFile;
    if (!RtOpenRead(path.c_str(), &file)) return kCannotBeRead;
    u8 magic[2] = {};
    const std::size_t got = RtRead(file, magic, sizeof magic);
    RtClose(&file);
    // A one-byte file fails on size before its half-filled magic is looked at.
    if (got < sizeof magic || !HasGuideMagic(magic)) return kNotAGuide;
    return {};
}

void ReportGuideNotOpened(std::string_view name, std::string_view reason) {
    note = std::string(name) + " " + std::string(reason);
    std::fprintf(stderr, "tomelens: %s\n", note.c_str());
}

std::string TakeOpenFailureNote() {
    std::string taken;
    // Leaves note empty, so a second call returns an empty string.
    taken.swap(note);
    return taken;
}
