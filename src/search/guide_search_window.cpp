#include "search/guide_search_window.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <vector>

#include "dialogs/guide_name_table.h"
#include "guide/guide_reader.h"
#include "help/help.h"
#include "resources/resource_ids.h"
#include "runtime/code_page.h"
#include "runtime/file_identity.h"
#include "runtime/file_names.h"
#include "runtime/processor_count.h"
#include "search/search_results_text.h"
#include "view/guide_code_pages.h"
#include "view/shown_code_page.h"

namespace {

constexpr ULONG kTickTimer = 1;
// Hits come in batches of up to 20 ms; taking them every 20 ms shows the
// first of them soon after they are found.
constexpr ULONG kTickMilliseconds = 20;
// More places than anyone reads, and few enough that emptying the list for
// the next search is quick (20,000 rows take some 20 ms); the count line
// goes on counting what does not fit.
constexpr std::size_t kMaxListed = 10000;
// How long one tick may spend on adding rows, and how many it adds at most
// (a thousand take some 3 ms), so that the list fills over several ticks
// and the viewer answers between them.
constexpr auto kRowTimeBudget = std::chrono::milliseconds(8);
constexpr std::size_t kRowsPerTick = 1000;
constexpr LONG kTextLimit = 1024;

// A listed place: its item handle in the list is its index here.
struct ListedPlace {
    u32 guideIndex;
    u32 entry;
    u32 line;
    SearchMatch match;
};

struct WindowState {
    HWND window = NULLHANDLE;
    HWND owner = NULLHANDLE;
    std::unique_ptr<GuideSearch> run;
    bool busy = false;                // a search runs, or its hits are still being listed
    bool stopped = false;             // by the Stop button
    std::vector<std::string> guides;  // the run's guides, by their index in it
    std::vector<std::string> titles;  // and their titles
    std::vector<u16> codePages;       // and the code pages they are given in (0: found by the engine)
    std::deque<GuideSearchHit> pending;  // taken from the engine, not listed yet
    std::vector<ListedPlace> listed;
    std::uint64_t unlisted = 0;       // hits beyond the list's room
    std::string problem;              // shown in place of the count, once set
    // Guides whose code page lacks a character of the text, the last such
    // character and code page.
    u32 lackingGuides = 0;
    char32_t lacking = 0;
    const CodePage* lackingPage = nullptr;
    const GuideSearchWatch* watch = nullptr;
    bool chosenWaiting = false;
    SearchPlace chosen;
};

WindowState state;
// The text and the options of the last search, for the next window.
GuideSearchRequest lastRequest;

MRESULT SendItem(USHORT id, ULONG msg, MPARAM mp1 = 0, MPARAM mp2 = 0) {
    return WinSendDlgItemMsg(state.window, id, msg, mp1, mp2);
}

bool Checked(USHORT id) { return SendItem(id, BM_QUERYCHECK) != 0; }
void Check(USHORT id, bool on) { SendItem(id, BM_SETCHECK, MPFROMSHORT(on ? 1 : 0)); }
void Enable(USHORT id, bool on) { WinEnableWindow(WinWindowFromID(state.window, id), on ? TRUE : FALSE); }

void SetCountLine(const std::string& text) { WinSetDlgItemText(state.window, kGuideSearchCount, text.c_str()); }

// A text of the string table with %1 and %2 put in (UTF-8).
std::string StringWith(USHORT id, const std::string& first, const std::string& second) {
    char text[256] = {};
    WinLoadString(WinQueryAnchorBlock(state.window), NULLHANDLE, id, sizeof text, text);
    std::string out = CodePageToUtf8(Cp437(), text);
    for (const auto& [mark, value] : {std::pair{"%1", &first}, std::pair{"%2", &second}})
        if (const std::size_t at = out.find(mark); at != std::string::npos) out.replace(at, 2, *value);
    return out;
}

// Where a guide's code page lacks a character of the text, the count says so.
std::string LackingNote() {
    if (state.lackingGuides == 0) return {};
    std::string character;
    AppendUtf8(character, state.lacking);
    if (state.guides.size() == 1 && state.lackingPage)
        return StringWith(kStrCodePageLacks, CodePageLabel(*state.lackingPage), character);
    return StringWith(kStrCodePagesLack, GroupedNumber(state.lackingGuides), character);
}

void ShowCount() {
    if (!state.problem.empty()) return SetCountLine(state.problem);
    if (!state.run) return SetCountLine("");
    GuideSearchProgress progress = state.run->Progress();
    // Searched to the end, every entry is counted, whether or not the
    // count of the entries came in before the search was through.
    if (progress.finished && !state.stopped && !progress.entriesCounted) {
        progress.entriesInAll = progress.entriesDone;
        progress.entriesCounted = true;
    }
    const std::string line = SearchCountLine(progress, state.stopped, state.listed.size(), state.unlisted);
    const std::string note = LackingNote();
    if (note.empty()) return SetCountLine(line);
    WinSetWindowTextUtf8(WinWindowFromID(state.window, kGuideSearchCount),
                         (CodePageToUtf8(Cp437(), line) + ". " + note).c_str());
}

// "This guide" when it is wanted and a guide is on show, else "All guides".
void PutScope(bool wantThisGuide) {
    const bool thisGuide = wantThisGuide && CurrentGuide.isOpen;
    Enable(kGuideSearchThisGuide, CurrentGuide.isOpen);
    Check(kGuideSearchThisGuide, thisGuide);
    Check(kGuideSearchAllGuides, !thisGuide);
}

void PutRequest(const GuideSearchRequest& request) {
    WinSetWindowTextUtf8(WinWindowFromID(state.window, kGuideSearchText), request.text.c_str());
    Check(kGuideSearchCaseSensitive, request.caseSensitive);
    Check(kGuideSearchRegularExpression, request.regularExpression);
    Check(kGuideSearchWholeWords, request.wholeWords);
    PutScope(!request.allGuides);
}

GuideSearchRequest RequestOfControls() {
    GuideSearchRequest request;
    char text[kTextLimit * 4 + 1] = {};
    WinQueryWindowTextUtf8(WinWindowFromID(state.window, kGuideSearchText), sizeof text, text);
    request.text = text;
    request.caseSensitive = Checked(kGuideSearchCaseSensitive);
    request.regularExpression = Checked(kGuideSearchRegularExpression);
    request.wholeWords = Checked(kGuideSearchWholeWords);
    request.allGuides = !CurrentGuide.isOpen || !Checked(kGuideSearchThisGuide);
    return request;
}

// The guides the request looks in, with their titles; false with the
// reason when there is none.
bool GuidesToSearch(const GuideSearchRequest& request, std::string* problem) {
    state.guides.clear();
    state.titles.clear();
    state.codePages.clear();
    if (!request.allGuides) {
        const std::string path = PathOfOpenFile(CurrentGuide.file);
        if (path.empty()) {
            *problem = "The guide on show is no longer found under its name.";
            return false;
        }
        state.guides.push_back(path);
        state.titles.emplace_back(GuideTitle(CurrentGuide.header));
        // Searched as it is shown.
        state.codePages.push_back(ShownCodePage().number);
        return true;
    }
    // The guides "Open a guide" lists, in its order, each in the code page
    // it is shown in: the one on show as it is, the others as they open.
    const GuideNameList list = BuildGuideNameTable(".");
    const std::string onShow = CurrentGuide.isOpen ? PathOfOpenFile(CurrentGuide.file) : std::string();
    for (u32 slot : list.listOrder) {
        state.guides.push_back(JoinPath(list.directory, list.slots[slot].fileName));
        state.titles.push_back(list.slots[slot].title);
        const std::string path = AbsolutePathOf(state.guides.back());
        state.codePages.push_back(!onShow.empty() && path == onShow ? ShownCodePage().number : KnownCodePageOf(path));
    }
    if (state.guides.empty()) *problem = "There is no guide in this folder.";
    return !state.guides.empty();
}

// Why the pattern cannot be searched, as a sentence of the count line (the
// engine says it in UTF-8, quoting the pattern maybe).
std::string PatternProblem(const SearchPatternError& error) {
    if (error.problem == SearchPatternProblem::BadRegularExpression)
        return "The regular expression is not sound: " + Utf8ToCodePage(Cp437(), error.message) + ".";
    std::string sentence = Utf8ToCodePage(Cp437(), error.message);
    if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] = static_cast<char>(sentence[0] - 32);
    return sentence + ".";
}

void StopTicks() { WinStopTimer(WinQueryAnchorBlock(state.window), state.window, kTickTimer); }
void StartTicks() {
    WinStartTimer(WinQueryAnchorBlock(state.window), state.window, kTickTimer, kTickMilliseconds);
}

// Everything found is listed. A watch still deciding goes on getting ticks.
void EndListing() {
    state.busy = false;
    Enable(kGuideSearchStop, false);
    if (!state.watch) StopTicks();
}

void Start(const GuideSearchRequest& request) {
    lastRequest = request;
    // Ends an earlier run; a fresh one counts afresh.
    state.run.reset();
    state.pending.clear();
    state.listed.clear();
    state.unlisted = 0;
    state.stopped = false;
    state.problem.clear();
    state.lackingGuides = 0;
    state.lacking = 0;
    state.lackingPage = nullptr;
    SendItem(kGuideSearchResults, LM_DELETEALL);
    if (request.text.empty()) {
        state.problem = "Type the text to look for.";
    } else if (GuidesToSearch(request, &state.problem)) {
        GuideSearchOptions options;
        options.caseSensitive = request.caseSensitive;
        options.regularExpression = request.regularExpression;
        options.wholeWords = request.wholeWords;
        // One processor stays free for the viewer, which the searching
        // threads would otherwise crowd out while it lists their places.
        options.threads = std::max(1u, UsableProcessors() - 1);
        options.guideCodePages = state.codePages;
        SearchPatternError error;
        state.run = std::make_unique<GuideSearch>();
        if (!state.run->Start(state.guides, request.text, options, &error)) state.problem = PatternProblem(error);
    }
    if (!state.problem.empty()) {
        // Nothing runs: the reason stays on the count line. A watch hears
        // of the end on the next tick.
        state.run.reset();
        ShowCount();
        EndListing();
        if (state.watch) StartTicks();
        return;
    }
    state.busy = true;
    Enable(kGuideSearchStop, true);
    ShowCount();
    StartTicks();
}

void TakeHits() {
    std::vector<GuideSearchBatch> batches;
    state.run->TakeBatches(&batches);
    for (GuideSearchBatch& batch : batches) {
        for (GuideSearchHit& hit : batch.hits) {
            if (state.stopped) continue;
            if (state.listed.size() + state.pending.size() < kMaxListed)
                state.pending.push_back(std::move(hit));
            else
                ++state.unlisted;
        }
        if (batch.guideDone && batch.report.lacking != 0) {
            ++state.lackingGuides;
            state.lacking = batch.report.lacking;
            state.lackingPage = batch.report.codePage;
        }
        // One guide that cannot be searched says why: it was the one asked for.
        const GuideSearchOutcome outcome = batch.report.outcome;
        if (batch.guideDone && state.guides.size() == 1 &&
            (outcome == GuideSearchOutcome::CannotOpen || outcome == GuideSearchOutcome::NotAGuide))
            state.problem = "The guide cannot be searched: " + batch.report.problem;
    }
}

void ListPending() {
    const auto start = std::chrono::steady_clock::now();
    const bool wasEmpty = state.listed.empty();
    for (std::size_t n = 0; n < kRowsPerTick && !state.pending.empty(); ++n) {
        if (n > 0 && std::chrono::steady_clock::now() - start > kRowTimeBudget) break;
        const GuideSearchHit hit = std::move(state.pending.front());
        state.pending.pop_front();
        const std::string& title = hit.guideIndex < state.titles.size() ? state.titles[hit.guideIndex] : hit.guide;
        // In UTF-8: the places of several guides are of several code pages.
        const std::string row = SearchResultRow(title, hit);
        const MRESULT at = SendItem(kGuideSearchResults, LM_INSERTITEMUTF8,
                                    MPFROMSHORT(static_cast<USHORT>(LIT_END)), MPFROMP(row.c_str()));
        SendItem(kGuideSearchResults, LM_SETITEMHANDLE, at, MPFROMULONG(static_cast<ULONG>(state.listed.size())));
        const SearchMatch match = hit.matches.empty() ? SearchMatch{0, 0} : hit.matches.front();
        state.listed.push_back(ListedPlace{hit.guideIndex, hit.entry, hit.line, match});
    }
    // The first place is ready for Enter as soon as it is there.
    if (wasEmpty && !state.listed.empty()) SendItem(kGuideSearchResults, LM_SELECTITEM, MPFROMSHORT(0), MPFROMSHORT(TRUE));
}

void Tick() {
    bool finished = true;
    if (state.run && state.busy) {
        TakeHits();
        ListPending();
        ShowCount();
        finished = state.run->Done() && state.pending.empty();
    }
    const HWND window = state.window;
    if (state.watch && !state.watch->tick(finished)) state.watch = nullptr;
    // The watch may have closed the window.
    if (state.window != window) return;
    if (finished) EndListing();
}

// The list stops growing at once: hits found but not listed yet go too.
void StopSearch() {
    if (!state.run || !state.busy) return;
    state.run->Stop();
    state.stopped = true;
    state.pending.clear();
    TakeHits();
    ShowCount();
    EndListing();
}

void ChooseSelected() {
    const LONG selected = static_cast<SHORT>(
        SHORT1FROMMR(SendItem(kGuideSearchResults, LM_QUERYSELECTION, MPFROMSHORT(static_cast<USHORT>(LIT_FIRST)))));
    if (selected == LIT_NONE) return;
    const ULONG index = ULONGFROMMR(SendItem(kGuideSearchResults, LM_QUERYITEMHANDLE, MPFROMSHORT(selected)));
    if (index >= state.listed.size()) return;
    const ListedPlace& p = state.listed[index];
    state.chosen = SearchPlace{state.guides[p.guideIndex], p.entry, p.line, p.match.start, p.match.length};
    state.chosenWaiting = true;
    WinPostMsg(state.owner, WM_COMMAND, MPFROMSHORT(kCmdShowSearchResult), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

MRESULT InitWindow(HWND dialog) {
    state.window = dialog;
    SendItem(kGuideSearchText, EM_SETTEXTLIMIT, MPFROMSHORT(kTextLimit));
    PutRequest(lastRequest);
    Enable(kGuideSearchStop, false);
    AssociateHelp(dialog);
    return FALSE;  // the text gets the focus
}

void Forget(HWND dialog) {
    if (state.window != dialog) return;
    StopTicks();
    // Ends the worker threads before the window's state goes.
    state.run.reset();
    state = WindowState{};
}

// Right of the main window where the screen has room, else at the screen's
// right edge, level with the main window's bottom: the pane's text starts
// at its left, so that is where the entry shown stays in sight.
void PlaceBesideOwner(HWND window, HWND owner) {
    SWP frame{}, self{};
    WinQueryWindowPos(WinQueryWindow(owner, QW_PARENT), &frame);
    WinQueryWindowPos(window, &self);
    const LONG screenWidth = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG screenHeight = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    const LONG x = std::max<LONG>(0, std::min<LONG>(frame.x + frame.cx, screenWidth - self.cx));
    const LONG y = std::clamp<LONG>(frame.y, 0, std::max<LONG>(0, screenHeight - self.cy));
    WinSetWindowPos(window, HWND_TOP, x, y, 0, 0, SWP_MOVE);
}

HWND MakeWindow(HWND owner) {
    if (state.window) return state.window;
    state.owner = owner;
    const HWND window =
        WinLoadDlg(HWND_DESKTOP, owner, GUIDESEARCHDLGPROC, NULLHANDLE, kGuideSearchDialogId, nullptr);
    if (window) PlaceBesideOwner(window, owner);
    return window;
}

}  // namespace

MRESULT GUIDESEARCHDLGPROC(HWND dialog, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
        case WM_INITDLG:
            return InitWindow(dialog);
        case WM_TIMER:
            if (SHORT1FROMMP(mp1) == kTickTimer) Tick();
            return 0;
        case WM_CONTROL:
            if (SHORT1FROMMP(mp1) == kGuideSearchResults && SHORT2FROMMP(mp1) == LN_ENTER) ChooseSelected();
            return 0;
        case WM_COMMAND:
            // The default processing would end the window on any command.
            switch (SHORT1FROMMP(mp1)) {
                case kGuideSearchStart:
                    Start(RequestOfControls());
                    break;
                case kGuideSearchStop:
                    StopSearch();
                    break;
                case kGuideSearchClose:
                case DID_CANCEL:
                    CloseGuideSearchWindow();
                    break;
                default:
                    break;
            }
            return 0;
        case WM_DESTROY:
            Forget(dialog);
            return WinDefDlgProc(dialog, msg, mp1, mp2);
        default:
            return WinDefDlgProc(dialog, msg, mp1, mp2);
    }
}

void OpenGuideSearchWindow(HWND owner) {
    const bool existed = state.window != NULLHANDLE;
    const HWND window = MakeWindow(owner);
    if (!window) return;
    // Whoever watched a hidden search gives it up: the user has it now.
    state.watch = nullptr;
    if (!state.busy) StopTicks();
    if (existed) {
        // A guide may have been loaded or closed meanwhile.
        PutScope(Checked(kGuideSearchThisGuide));
    }
    WinShowWindow(window, TRUE);
    const HWND text = WinWindowFromID(window, kGuideSearchText);
    WinSetFocus(HWND_DESKTOP, text);
    SendItem(kGuideSearchText, EM_SETSEL, MPFROM2SHORT(0, 0xFFFF));
}

void StartGuideSearch(HWND owner, const GuideSearchRequest& request, const GuideSearchWatch* watch) {
    if (!MakeWindow(owner)) return;
    PutRequest(request);
    state.watch = watch;
    Start(request);
    if (!watch && state.window) ShowGuideSearchWindow();
}

void ShowGuideSearchWindow() {
    if (!state.window) return;
    state.watch = nullptr;
    if (!state.busy) StopTicks();
    WinShowWindow(state.window, TRUE);
    // The places are what the user came for: Enter shows the first.
    if (!state.listed.empty()) WinSetFocus(HWND_DESKTOP, WinWindowFromID(state.window, kGuideSearchResults));
}

void CloseGuideSearchWindow() {
    if (state.window) WinDestroyWindow(state.window);
}

HWND GuideSearchWindow() { return state.window; }

const std::vector<std::string>& GuideSearchGuides() { return state.guides; }

const std::vector<u16>& GuideSearchCodePages() { return state.codePages; }

bool TakeChosenSearchPlace(SearchPlace* place) {
    if (!state.chosenWaiting) return false;
    state.chosenWaiting = false;
    *place = state.chosen;
    return true;
}

void ShowGuideSearchNote(const std::string& text) {
    if (state.window) SetCountLine(text);
}

bool GuideSearchBusy() { return state.busy; }
