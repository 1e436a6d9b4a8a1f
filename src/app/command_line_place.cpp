/*
 * Turns the command line's word and --at offset into a guide name and optional entry offset, kept
 * after the first request. Window creation takes the name; the start-up command, once the guide is
 * open, checks the offset against its file before loading.
 */
#include "app/command_line_place.h"

#include <cstdio>

#include "app/place_note.h"
#include "guide/guide_reader.h"
#include "reading/entry_address.h"
#include "reading/entry_start.h"
#include "runtime/command_line.h"
#include "runtime/file_identity.h"
#include "view/open_failure.h"
#include "view/open_guide.h"

namespace {

constexpr std::string_view kNotAnAddress = "is not an entry's address (tomelens:///PATH#OFFSET)";

bool examined = false;
CommandLinePlace place;

CommandLinePlace Examine() {
    CommandLinePlace p;
    const std::string& word = FirstCommandArgument();
    if (AtRequested()) p.hasOffset = ParseEntryOffset(AtText(), &p.offset);
    if (IsEntryAddress(word)) {
        EntryAddress address;
        if (!ParseEntryAddress(word, &address)) {
            ReportGuideNotOpened(word, kNotAnAddress);
            // A fresh place also drops an offset already taken from --at.
            return CommandLinePlace{};
        }
        p.name = address.path;
        p.hasOffset = true;
        p.offset = address.offset;
        return p;
    }
    std::string path;
    // A file URL that fails to parse falls through and is used as a plain name.
    if (IsFileUrl(word) && ParseFileUrl(word, &path)) {
        p.name = path;
        return p;
    }
    p.name = word;
    return p;
}

}  // namespace

const CommandLinePlace& ExamineCommandLinePlace() {
    if (!examined) {
        // Set before examining, so a refused address is reported once.
        examined = true;
        place = Examine();
    }
    return place;
}

void LoadCommandLineGuide(HWND client) {
    const CommandLinePlace& p = ExamineCommandLinePlace();
    // Without an offset the verdict stays kEntry, which skips the note below.
    const EntryStartVerdict verdict =
        p.hasOffset ? CheckEntryStart(CurrentGuide.file, p.offset) : EntryStartVerdict::kEntry;
    if (!p.hasOffset || verdict != EntryStartVerdict::kEntry) {
        LoadGuide(client);
    } else {
        LoadGuide(client, p.offset);
    }
    if (verdict == EntryStartVerdict::kEntry) return;
    const std::string why =
        std::to_string(p.offset) + " " + std::string(WhyNoEntryStart(verdict)) + "; its first entry is shown";
    // The name as given stands in when the open file yields no path.
    std::string path = PathOfOpenFile(CurrentGuide.file);
    if (path.empty()) path = p.name;
    std::fprintf(stderr, "tomelens: %s: %s\n", path.c_str(), why.c_str());
    ShowPlaceNote(client, why);
}
