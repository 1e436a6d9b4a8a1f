// Any bytes as the program's first argument: the name tests, what the name
// stands for in a small folder of guides, and why it would not open.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "guide/guide_reader.h"
#include "runtime/command_line_name.h"
#include "runtime/directory_search.h"
#include "runtime/file_names.h"
#include "view/open_failure.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string folder;

void WriteFile(const std::string& name, std::string_view bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

// A folder to look names up in, made once. It is put in front of every name
// instead of being made current: libFuzzer's corpus paths are relative.
void MakeFolder() {
    folder = ScratchFolder();
    fs::create_directories(folder + "/Dir.Old");
    fs::create_directories(folder + "/Guides");
    fs::create_directories(folder + "/folder.ng");
    WriteFile("guide.ng", std::string("NG") + std::string(400, '\0'));
    WriteFile("Dir.Old/GUIDE.NG", "EH");
    WriteFile("notes.txt", "notes");
    InitGuideReader();
}

// Names that leave the folder would look at the whole file system.
bool StaysInFolder(std::string_view word) {
    return !IsAbsoluteName(word) && word.find("..") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (folder.empty()) MakeFolder();
    std::string_view word(reinterpret_cast<const char*>(data), size);
    (void)NameHasExtension(word);
    (void)MatchesGuidePattern(word);
    if (!StaysInFolder(word)) return 0;

    std::string inFolder = folder + "/" + std::string(word);
    CommandLineName name = ExamineCommandLineName(inFolder);
    // Why it would not open: a known reason, or none for a guide.
    if (inFolder.find('\0') == std::string::npos) {
        const std::string_view why = WhyNoGuide(inFolder);
        if (!why.empty() && why != kNotFound && why != kCannotBeRead && why != kNotAGuide) std::abort();
    }
    if (name.kind == CommandLineNameKind::kNothing) {
        if (!name.path.empty()) std::abort();
        return 0;
    }
    if (inFolder.size() >= kCommandLineNameSize || HasWildcards(word)) std::abort();
    if (name.kind == CommandLineNameKind::kDirectory) {
        if (KindOfPath(name.path) != FileKind::kDirectory) std::abort();
        return 0;
    }
    if (KindOfPath(name.path) != FileKind::kFile) std::abort();
    GuideFile guide{false, kNoFile, {}, 0};
    if (OpenGuideFile(name.path.c_str(), &guide)) CloseGuide(guide);
    return 0;
}
