#include "search/choice_lookup.h"

#include "guide/guide_open.h"
#include "search/cp437_case.h"
#include "search/search_results_text.h"
#include "view/guide_menu_table.h"

namespace {

// Opens `path` into `guide` with `reader` tied to it; false when it is no guide.
bool OpenOwnGuide(const std::string& path, GuideFile* guide, GuideReaderState& reader) {
    std::string why;
    if (OpenGuideByName(path, guide, &why) != GuideOpenFailure::None) return false;
    LoadGuideHeader(reader, *guide);
    return true;
}

}  // namespace

std::string ChoiceKey(std::string_view cp437) {
    std::string key(TrimmedBlanks(cp437));
    FoldCp437Bytes(reinterpret_cast<const u8*>(key.data()), reinterpret_cast<u8*>(key.data()), key.size());
    return key;
}

// No InitGuideReader: that sets up the CurrentGuide; a reader of one's own needs none of it.
ChoiceReader::ChoiceReader() : reader(std::make_unique<GuideReaderState>()) {
    AttachGuideReader(*reader, kNoFile);
}

ChoiceReader::~ChoiceReader() { CloseGuide(guide); }

bool HitChoiceTarget(ChoiceReader& r, const GuideSearchHit& hit, std::string_view key, u32* target) {
    if (hit.line == 0 || ChoiceKey(hit.text) != key) return false;
    if (r.path != hit.guide) {
        CloseGuide(r.guide);
        AttachGuideReader(*r.reader, kNoFile);
        r.path.clear();
        if (!OpenOwnGuide(hit.guide, &r.guide, *r.reader)) return false;
        r.path = hit.guide;
    }
    Entry entry{};
    const u8 type = ReadEntry(*r.reader, hit.entry, entry);
    const u32 index = hit.line - 1;
    // The line of a list is its choice of the same number (the file may
    // have changed since it was searched, so this is checked again).
    const bool choice = type == kShortEntry && LastReadWhole(*r.reader) && index < entry.header.itemCount &&
                        kShortEntryItemSize * (index + 1) <= entry.header.bodyLength;
    if (choice) *target = ShortEntryItemAt(EntryBody(entry), index).target;
    ReleaseEntryBody(entry);
    return choice;
}

std::vector<u32> MenuChoiceTargets(const std::string& path, std::string_view key) {
    std::vector<u32> targets;
    GuideFile guide{false, kNoFile, {}, 0};
    auto reader = std::make_unique<GuideReaderState>();
    AttachGuideReader(*reader, kNoFile);
    if (!OpenOwnGuide(path, &guide, *reader)) return targets;
    GuideMenuSlots menus{};
    ReadGuideMenusInto(*reader, guide.header.menuCount, menus);
    CloseGuide(guide);
    for (const auto& menu : menus) {
        if (menu[0].text[0] == '\0') continue;  // a menu the viewer does not show
        for (int slot = 1; slot < kMenuSlotCount && menu[slot].text[0] != '\0'; ++slot)
            if (ChoiceKey(menu[slot].text) == key) targets.push_back(menu[slot].target);
    }
    return targets;
}
