// Any bytes as a "*.NG" file of the current directory: the open-guide list
// made from it, its title and trimmed credit lines.
#include <fcntl.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "dialogs/guide_name_table.h"
#include "input_file.h"
#include "scratch_folder.h"

namespace {

std::string folder;
RewrittenFile fuzzed;  // Fuzzed.Ng, open from the first run on

// The folder and its files are made once; a run only writes its input over
// the fuzzed guide.
void MakeFolder() {
    folder = ScratchFolder();
    // A second guide, so that the list is sorted and the slots differ.
    std::ofstream(folder + "/other.ng", std::ios::binary) << "NG" << std::string(6, '\0') << "M";
    fuzzed.fd = ::open((folder + "/Fuzzed.Ng").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fuzzed.fd < 0) std::abort();
    InitGuideNameTable();
}

bool IsTrimmed(const std::string& text) {
    return text.empty() || (static_cast<unsigned char>(text.front()) > 32 &&
                            static_cast<unsigned char>(text.back()) > 32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (folder.empty()) MakeFolder();
    Rewrite(fuzzed, data, size);

    GuideNameList table = BuildGuideNameTable(folder);
    if (table.slots.size() != table.listOrder.size() || table.slots.empty() || table.slots.size() > 2)
        std::abort();
    for (std::size_t i = 1; i < table.listOrder.size(); ++i)
        if (table.slots.at(table.listOrder[i]).title < table.slots.at(table.listOrder[i - 1]).title)
            std::abort();
    for (const GuideNameSlot& slot : table.slots) {
        if (slot.title.size() > kTitleSize) std::abort();
        for (const std::string& credit : slot.credits)
            if (credit.size() > kCreditSize || !IsTrimmed(credit)) std::abort();
    }
    return 0;
}
