// Placeholder bodies so that the interface links; the engine replaces them.
#include "search/guide_search.h"

// Answers every search call at once, without opening a guide or starting a thread. Compiling a
// pattern always fails, so the Start that takes text returns false before it reaches the Start
// that stores the guides. Waiting loops still end, since Done and Progress report a finished run.
class SearchPattern {};

std::shared_ptr<const SearchPattern> CompileSearchPattern(std::string_view, const GuideSearchOptions&,
                                                          SearchPatternError* error) {
    // The caller may pass null when it does not want the reason.
    if (error) *error = SearchPatternError{SearchPatternProblem::BadRegularExpression, "not built yet"};
    return nullptr;
}

std::vector<SearchMatch> FindLineMatches(const SearchPattern&, std::string_view) { return {}; }

// Calls neither callback, and leaves the report's problem text as constructed.
GuideSearchReport SearchGuideFile(const std::string&, const SearchPattern&, const GuideSearchOptions&,
                                  const std::function<bool(GuideSearchHit&&)>&, const std::atomic<bool>*,
                                  const std::function<void()>&) {
    GuideSearchReport report;
    report.outcome = GuideSearchOutcome::CannotOpen;
    return report;
}

struct GuideSearch::Run {
    std::vector<std::string> guides;
};

GuideSearch::GuideSearch() : run_(std::make_unique<Run>()) {}
// Defined below Run because deleting what run_ holds needs the complete type.
GuideSearch::~GuideSearch() = default;

bool GuideSearch::Start(std::vector<std::string> guides, std::string_view pattern,
                        const GuideSearchOptions& options, SearchPatternError* error) {
    std::shared_ptr<const SearchPattern> compiled = CompileSearchPattern(pattern, options, error);
    // A refused pattern leaves the guide list of an earlier Start in place.
    if (!compiled) return false;
    Start(std::move(guides), std::move(compiled), options);
    return true;
}

void GuideSearch::Start(std::vector<std::string> guides, std::shared_ptr<const SearchPattern>,
                        const GuideSearchOptions&) {
    run_->guides = std::move(guides);
}

void GuideSearch::Stop() {}
bool GuideSearch::TakeBatches(std::vector<GuideSearchBatch>*) { return false; }
bool GuideSearch::WaitForBatches(std::vector<GuideSearchBatch>*, std::chrono::milliseconds) { return false; }
GuideSearchProgress GuideSearch::Progress() const { GuideSearchProgress p;
    // Without this, a caller polling for the end could wait forever.
    p.finished = true;
    return p; }
bool GuideSearch::Done() const { return true; }
const std::vector<std::string>& GuideSearch::Guides() const { return run_->guides; }

// On false the caller's title is left untouched.
bool ReadGuideTitle(const std::string&, std::string*) { return false; }
bool ReadEntryFirstLine(const std::string&, u32, std::string*) { return false; }
