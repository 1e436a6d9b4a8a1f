/*
 * Builds a table of the guides in a directory, with a separate list of slot indices sorted by
 * title. BuildGuideNameTable opens each file in a local GuideFile, copies its texts and closes it;
 * FillGuideNameTable replaces the shared GuideNameTable with the result for the current directory.
 * OpenGuideNameSlot reopens a file by slot index, so an index holds only until the next fill.
 */
#include "dialogs/guide_name_table.h"

#include <algorithm>

#include "runtime/directory_search.h"
#include "runtime/file_identity.h"
#include "runtime/file_names.h"
#include "view/guide_code_pages.h"

GuideNameList GuideNameTable;

namespace {

bool initialised = false;

// Where char is signed, byte 0x80 is -128 and would count as a control without the cast.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

void InitGuideNameTable() {
    if (initialised) return;
    initialised = true;
    InitGuideReader();
    GuideNameTable = GuideNameList{};
}

std::string TrimmedCredit(const GuideHeader& header, int index) {
    std::string_view text = GuideCredit(header, index);
    while (!text.empty() && IsBlankOrControl(text.back())) text.remove_suffix(1);
    while (!text.empty() && IsBlankOrControl(text.front())) text.remove_prefix(1);
    return std::string(text);
}

GuideNameList BuildGuideNameTable(const std::string& directory, bool codePages) {
    GuideNameList table;
    table.directory = directory;
    for (std::string& name : FindGuideFiles(directory)) {
        GuideFile working{false, kNoFile, {}, 0};
        const std::string path = JoinPath(directory, name);
        if (!OpenGuideFile(path.c_str(), &working)) continue;
        // Not LoadGuideHeader: the CurrentGuide's read-ahead buffer stays as it is.
        GuideHeader header;
        ReadStoredHeader(working.file, &header);
        working.header = header;
        // Comes before CloseGuide because finding the code page may read from the open file.
        const CodePage* page = codePages ? CodePageOfGuide(AbsolutePathOf(path), working).page : &Cp437();
        CloseGuide(working);

        GuideNameSlot slot;
        slot.codePage = page;
        slot.fileName = std::move(name);
        slot.title = std::string(GuideTitle(header));
        for (u32 i = 0; i < kCreditCount; ++i) slot.credits[i] = TrimmedCredit(header, static_cast<int>(i));
        table.slots.push_back(std::move(slot));
    }
    table.listOrder.resize(table.slots.size());
    // Only the indices get sorted: titles C, A, B give the order 1, 2, 0 while the slots stay put.
    for (u32 i = 0; i < table.listOrder.size(); ++i) table.listOrder[i] = i;
    // Guides of the same title keep the order in which they were found.
    std::stable_sort(table.listOrder.begin(), table.listOrder.end(), [&](u32 a, u32 b) {
        return table.slots[a].title < table.slots[b].title;
    });
    return table;
}

u32 FillGuideNameTable() {
    GuideNameTable = BuildGuideNameTable(".", true);
    return static_cast<u32>(GuideNameTable.slots.size());
}

bool OpenGuideNameSlot(u32 slot, GuideFile* working) {
    // `working` must not hold an open file, since its handle is overwritten, not closed. Clearing
    // it first makes CloseGuide a no-op after a bad slot.
    working->isOpen = false;
    working->file = kNoFile;
    if (slot >= GuideNameTable.slots.size()) return false;
    std::string path = JoinPath(GuideNameTable.directory, GuideNameTable.slots[slot].fileName);
    return OpenGuideFile(path.c_str(), working);
}
