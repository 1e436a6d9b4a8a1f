#include "app/command_line_find.h"

#include <chrono>
#include <future>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "app/search_place.h"
#include "guide/guide_reader.h"
#include "runtime/command_line.h"
#include "runtime/cp437.h"
#include "search/choice_lookup.h"
#include "search/guide_search_window.h"

namespace {

using ChoiceTarget = std::pair<std::string, u32>;  // guide path, entry offset

struct FindState {
    HWND client = NULLHANDLE;
    std::string key;  // ChoiceKey of the text
    ChoiceReader reader;
    std::set<ChoiceTarget> targets;
    // The guides' menus, read on a thread of their own.
    std::future<std::vector<ChoiceTarget>> menus;
    bool severalTargets = false;
};

std::unique_ptr<FindState> lookup;
bool started = false;

// The text in code page 437; false when it holds a character the code page
// lacks: then no choice can read it.
bool ToCp437(std::string_view utf8, std::string* out) {
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t ch = 0;
        const std::size_t n = DecodeUtf8(utf8, at, &ch);
        const int byte = n ? UnicodeToCp437(ch) : -1;
        if (byte < 0) return false;
        out->push_back(static_cast<char>(byte));
        at += n;
    }
    return true;
}

std::vector<ChoiceTarget> MenuTargets(std::vector<std::string> guides, std::string key) {
    std::vector<ChoiceTarget> targets;
    for (const std::string& guide : guides)
        for (u32 target : MenuChoiceTargets(guide, key)) targets.emplace_back(guide, target);
    return targets;
}

void Hit(const GuideSearchHit& hit) {
    if (!lookup || lookup->severalTargets) return;
    u32 target = 0;
    if (HitChoiceTarget(lookup->reader, hit, lookup->key, &target)) lookup->targets.emplace(hit.guide, target);
    lookup->severalTargets = lookup->targets.size() > 1;
}

// Decides once the search and the menus are through, or at once when two
// choices already lead to different entries.
bool Tick(bool finished) {
    if (!lookup) return false;
    if (!lookup->severalTargets) {
        if (!finished) return true;
        std::future<std::vector<ChoiceTarget>>& menus = lookup->menus;
        if (menus.valid() && menus.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
        if (menus.valid())
            for (ChoiceTarget& t : menus.get()) lookup->targets.insert(std::move(t));
    }
    const std::unique_ptr<FindState> done = std::move(lookup);
    if (done->targets.size() != 1) {
        ShowGuideSearchWindow();
        return false;
    }
    const ChoiceTarget& only = *done->targets.begin();
    CloseGuideSearchWindow();
    ShowSearchPlace(done->client, SearchPlace{only.first, only.second, 0, 0, 0});
    return false;
}

constexpr GuideSearchWatch kWatch{Hit, Tick};

}  // namespace

bool FindTakesTheOpenDialogsPlace() { return FindRequested() && FirstCommandArgument().empty(); }

void StartCommandLineFind(HWND client) {
    if (!FindRequested() || started) return;
    started = true;
    GuideSearchRequest request;
    // The blanks around the text are no part of a choice, nor of what is searched.
    const std::string& text = FindText();
    const std::size_t first = text.find_first_not_of(" \t");
    request.text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
    request.allGuides = !CurrentGuide.isOpen;
    std::string cp437;
    if (!ToCp437(request.text, &cp437)) {
        // The search says why nothing can be found.
        StartGuideSearch(client, request);
        return;
    }
    lookup = std::make_unique<FindState>();
    lookup->client = client;
    lookup->key = ChoiceKey(cp437);
    StartGuideSearch(client, request, &kWatch);
    const HWND window = GuideSearchWindow();
    if (!window || !lookup) return;
    lookup->menus = std::async(std::launch::async, MenuTargets, GuideSearchGuides(), lookup->key);
}
