#include "app/command_line_find.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <vector>

#include "app/search_place.h"
#include "guide/guide_reader.h"
#include "runtime/command_line.h"
#include "search/choice_lookup.h"
#include "search/guide_search_window.h"

namespace {

struct FindState {
    HWND client = NULLHANDLE;
    std::atomic<bool> stop{false};
    // The choices of the guides, read on a thread of their own.
    std::future<std::vector<ChoiceTarget>> targets;
    ~FindState() { stop = true; }  // the future's end waits for the thread
};

std::unique_ptr<FindState> lookup;
bool started = false;

// The blanks around the text are no part of a choice, nor of what is searched.
std::string WithoutBlanksAround(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Each tick of the hidden window: decides once the choices are read. The
// search goes on meanwhile, so the window that may come has its places.
bool Tick(bool) {
    if (!lookup) return false;
    if (lookup->targets.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return true;
    const std::unique_ptr<FindState> done = std::move(lookup);
    const std::vector<ChoiceTarget> targets = done->targets.get();
    if (targets.size() != 1) {
        ShowGuideSearchWindow();
        return false;
    }
    CloseGuideSearchWindow();
    ShowSearchPlace(done->client, SearchPlace{targets.front().first, targets.front().second, 0, 0, 0});
    return false;
}

constexpr GuideSearchWatch kWatch{Tick};

}  // namespace

bool FindTakesTheOpenDialogsPlace() { return FindRequested() && FirstCommandArgument().empty(); }

void StartCommandLineFind(HWND client) {
    if (!FindRequested() || started) return;
    started = true;
    GuideSearchRequest request;
    request.text = WithoutBlanksAround(FindText());
    request.allGuides = !CurrentGuide.isOpen;
    lookup = std::make_unique<FindState>();
    lookup->client = client;
    StartGuideSearch(client, request, &kWatch);
    if (!GuideSearchWindow() || !lookup) return;
    // The same guides as the search, each in the same code page: the one on
    // show, or those of the folder. A character a guide's code page lacks is
    // in none of its choices, and the search says so.
    lookup->targets = std::async(std::launch::async,
                                 [guides = GuideSearchGuides(), text = request.text,
                                  pages = GuideSearchCodePages(), stop = &lookup->stop] {
                                     return ChoiceTargets(guides, text, pages, stop);
                                 });
}
