/*
 * Gathers a guide's choices in two passes over one private reader: the menus first, then the short
 * entries as the walk meets them. Both passes append to the caller's list without clearing it, and
 * a stop during the walk still returns true with the list partly filled.
 */
#include "search/guide_choices.h"

#include <algorithm>

#include "runtime/code_page.h"
#include "search/own_guide.h"
#include "view/code_page_detection.h"
#include "view/entry_text.h"
#include "view/entry_walk.h"
#include "view/guide_menu_table.h"
#include "view/history.h"
#include "view/shown_text.h"

bool ReadGuideChoices(const std::string& path, std::vector<GuideChoice>* choices, const std::atomic<bool>* stop,
                      u16 codePage, const CodePage** page) {
    OwnGuide guide;
    std::string why;
    if (guide.Open(path, &why) != GuideOpenFailure::None) return false;
    GuideReaderState& reader = *guide.reader;
    // A number that FindCodePage does not know falls back to detection, just as 0 does.
    if (page) {
        const CodePage* given = codePage ? FindCodePage(codePage) : nullptr;
        *page = given ? given : &DetectGuideCodePage(reader, guide.file.header, RtFileSize(guide.file.file));
    }

    // The menus as the action bar shows them: a menu with an empty title
    // left out, a menu's choices up to its first empty one.
    MenuSlot table[kGuideMenuCount][kMenuSlotCount];
    ReadGuideMenus(reader, guide.file.header.menuCount, table);
    for (const auto& menu : table) {
        if (menu[0].text[0] == 0) continue;
        // Slot 0 holds the menu's title, so its choices begin at slot 1.
        for (int i = 1; i < kMenuSlotCount && menu[i].text[0] != 0; ++i)
            choices->push_back(GuideChoice{menu[i].text, menu[i].target, 0});
    }

    // Every short entry's lines that have a link.
    WalkShownEntries(
        reader, RtFileSize(guide.file.file),
        [&](u32 offset, const EntryHeader& header) {
            // False ends the whole walk, while true only moves on, so a stop takes effect between
            // entries.
            if (stop && stop->load(std::memory_order_relaxed)) return false;
            if (header.entryType != kShortEntry) return true;
            Entry entry;
            ReadEntry(reader, offset, entry);
            const EntryShownText shown = ConvertShownText(entry, guide.text);
            const BodyView body = EntryBody(entry);
            const u32 linked = std::min<u32>(shown.linesInBody, kLineLinkSlots);
            std::string_view rest = shown.text;
            for (u32 i = 0; i < linked && !rest.empty(); ++i) {
                const std::size_t feed = rest.find('\n');
                choices->push_back(GuideChoice{std::string(rest.substr(0, feed)), ShortEntryItemAt(body, i).target, offset});
                // With "ab\ncd" feed is 2, so three characters go and "cd" remains. A last line
                // without a feed takes all that is left and ends the loop.
                rest.remove_prefix(feed == std::string_view::npos ? rest.size() : feed + 1);
            }
            ReleaseEntryBody(entry);
            return true;
        },
        [](u32, std::string_view) {});
    return true;
}
