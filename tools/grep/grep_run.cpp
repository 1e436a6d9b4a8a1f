#include "grep_run.h"

#include <unistd.h>

#include "grep_output.h"
#include "grep_paths.h"
#include "reading/entry_address.h"
#include "runtime/file_identity.h"
#include "runtime/output_file.h"
#include "search/guide_search.h"

namespace {

constexpr const char* kProgram = "tomelens-grep: ";

// Writes all of `text` that the descriptor takes.
void WriteText(int fd, const std::string& text) {
    (void)RtWrite(RtFile{fd}, reinterpret_cast<const u8*>(text.data()), text.size());
}

// Standard output as it is made: written out whenever it holds a megabyte.
class GrepOutput {
public:
    explicit GrepOutput(int fd) : fd_(fd) {}
    std::string& Text() { return text_; }
    void MaybeFlush() {
        if (text_.size() >= (1u << 20)) Flush();
    }
    void Flush() {
        if (fd_ < 0) return;
        WriteText(fd_, text_);
        text_.clear();
    }

private:
    int fd_;
    std::string text_;
};

}  // namespace

GrepResult RunGrep(const GrepCommand& command, int fd) {
    GrepResult result;
    GuideSearchOptions options;
    options.regularExpression = !command.fixed;
    options.caseSensitive = !command.ignoreCase;
    options.wholeWords = command.wholeWords;
    options.countEntries = false;
    options.countOnly = command.count || command.listGuides;
    options.leanHits = true;
    // The guides are written one after another: what the later ones find
    // waits in the search, within its bound, not here.
    options.inGuideOrder = true;
    // What waits may take 12 MiB, about a fifth of the program's 64 MiB at
    // most: the rest is the threads' readers and buffers, and what the heap
    // keeps of blocks once freed.
    options.waitingBytesMax = 12u << 20;
    options.codePage = command.codePage;
    if (command.listGuides) options.maxLinesPerGuide = 1;
    if (command.limited && (!command.listGuides || command.maxLines == 0)) options.maxLinesPerGuide = command.maxLines;

    SearchPatternError patternError;
    std::shared_ptr<const SearchPattern> pattern = CompileSearchPattern(command.pattern, options, &patternError);
    if (!pattern) {
        result.err = std::string(kProgram) + "bad pattern: " + patternError.message + "\n";
        result.exitCode = kGrepTrouble;
        return result;
    }
    bool trouble = false;
    bool matched = false;
    std::vector<GrepPathProblem> problems;
    const std::vector<GrepTarget> targets = CollectGrepTargets(command.paths, command.recursive, &problems);
    for (const GrepPathProblem& p : problems) {
        result.err += kProgram + p.path + ": " + p.why + "\n";
        trouble = true;
    }
    // -m 0 reads nothing, as grep.
    if (command.limited && command.maxLines == 0) {
        result.exitCode = trouble ? kGrepTrouble : kGrepNoMatch;
        return result;
    }
    bool anyDirectory = targets.size() != command.paths.size();
    for (const GrepTarget& t : targets) anyDirectory = anyDirectory || !t.named;
    GrepFormat format;
    format.json = command.json;
    format.withGuide = command.withGuide == 1 || (command.withGuide == -1 && (targets.size() > 1 || anyDirectory));

    std::vector<std::string> paths;
    for (const GrepTarget& t : targets) paths.push_back(t.path);
    // --url: each guide's address up to the offset, from its absolute path.
    std::vector<std::string> addresses(command.url ? targets.size() : 0);
    for (std::size_t i = 0; i < addresses.size(); ++i) addresses[i] = EntryAddressPrefix(AbsolutePathOf(targets[i].path));
    GuideSearch search;
    search.Start(paths, pattern, options);

    GrepOutput out(fd);
    const bool lines = !command.count && !command.listGuides;
    std::string name;  // of guide `next`, as written
    for (u32 next = 0; next < targets.size();) {
        const GrepTarget& target = targets[next];
        if (name.empty()) name = GrepGuideName(format, target.path);
        bool done = false;
        GuideSearchReport r;
        search.WaitForGuideHits(
            next,
            [&](const GuideSearchHitView& hit) {
                matched = true;
                if (!lines) return;
                AppendHit(out.Text(), format, name, hit,
                          addresses.empty() ? std::string_view() : std::string_view(addresses[next]));
                // Written out as it grows: a line is as long as its guide's path.
                out.MaybeFlush();
            },
            &done, &r, std::chrono::milliseconds(200));
        if (!done) continue;
        if (r.lines > 0) matched = true;
        std::string err;
        switch (r.outcome) {
            case GuideSearchOutcome::NotAGuide:
                if (!target.named) break;
                [[fallthrough]];
            case GuideSearchOutcome::CannotOpen:
                err = kProgram + target.path + ": " + r.problem + "\n";
                trouble = true;
                break;
            case GuideSearchOutcome::Damaged:
                err = kProgram + target.path + ": " + r.problem + "\n";
                [[fallthrough]];
            default:
                if (command.listGuides) {
                    if (r.lines > 0) AppendGuideName(out.Text(), format, name);
                } else if (command.count) {
                    AppendCount(out.Text(), format, name, r.lines);
                }
                break;
        }
        // A guide's complaint follows what it wrote.
        out.Flush();
        result.err += err;
        if (fd >= 0) {
            WriteText(STDERR_FILENO, result.err);
            result.err.clear();
        }
        ++next;
        name.clear();
    }
    out.Flush();
    if (fd < 0) result.out = std::move(out.Text());
    result.exitCode = trouble ? kGrepTrouble : matched ? kGrepMatched : kGrepNoMatch;
    return result;
}
