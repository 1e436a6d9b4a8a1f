// Any bytes as a help library file, read whole and as the help manager
// reads it (an index, each panel parsed again when shown), and as a help
// library source: a library that reads has unique ids and links that lead
// to panels, both readings agree panel by panel, and a source that reads
// writes a library that reads back to the same panels.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/services/help_library.h"

namespace {

void CheckSound(const HelpLibrary& library) {
    std::set<std::uint16_t> ids;
    for (const HelpPanel& panel : library.panels) {
        Check(panel.id != 0 && ids.insert(panel.id).second);
        Check(!panel.title.empty() && panel.title.size() <= kHelpTitleMaxBytes);
    }
    Check(BrokenHelpLinks(library).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const HelpReadResult library = ReadHelpLibrary(bytes);
    Check(library.library.has_value() == library.error.empty());
    if (library.library) CheckSound(*library.library);
    const HelpIndexResult index = IndexHelpLibrary(std::string(bytes));
    Check(index.index.has_value() == library.library.has_value());
    Check(index.error == library.error && index.line == library.line);
    if (index.index) {
        Check(index.index->panels.size() == library.library->panels.size());
        for (const HelpPanel& panel : library.library->panels) {
            const std::optional<HelpPanel> shown = index.index->Panel(panel.id);
            Check(shown && shown->id == panel.id && shown->title == panel.title && shown->blocks == panel.blocks);
        }
    }

    const HelpReadResult source = ParseHelpSource(bytes);
    if (!source.library) return 0;
    const std::string file = WriteHelpLibrary(*source.library);
    const HelpReadResult again = ReadHelpLibrary(file);
    const bool sound = !source.library->panels.empty() && BrokenHelpLinks(*source.library).empty() &&
                       file.size() <= kHelpLibraryMaxBytes;
    Check(again.library.has_value() == sound);
    if (!again.library) return 0;
    CheckSound(*again.library);
    Check(again.library->panels.size() == source.library->panels.size());
    for (std::size_t i = 0; i < again.library->panels.size(); ++i) {
        const HelpPanel& a = again.library->panels[i];
        const HelpPanel& b = source.library->panels[i];
        Check(a.id == b.id && a.title == b.title && a.blocks == b.blocks);
    }
    return 0;
}
