/*
 * Runs a whole search, from the parsed command to the exit status. GuideSearch hands back batches
 * marked with their guide, while the output keeps the order of the targets: only the guide at next
 * goes straight out, and the others wait in their GuidePending. With a descriptor, output and
 * messages are written as guides finish; with a negative one they are gathered in the result.
 */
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
        // Keeps the text when there is no descriptor, so RunGrep can move it into the result at
        // the end.
        if (fd_ < 0) return;
        WriteText(fd_, text_);
        text_.clear();
    }

private:
    int fd_;
    std::string text_;
};

// What one guide has made, until every guide before it is written.
struct GuidePending {
    std::string out;
    std::string err;
    bool done = false;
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
    if (command.listGuides) options.maxLinesPerGuide = 1;
    // -l needs one line to know of a match, so "-l -m 5" keeps the limit of 1; only -m 0 overrides
    // it.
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
        // Placed after the pattern and the paths are checked, so errors in them are still
        // reported.
        result.exitCode = trouble ? kGrepTrouble : kGrepNoMatch;
        return result;
    }
    // The counts can differ when a directory gave no file or several. A directory that gave just
    // one is caught by the next line, since that file is not named, and so its name is still
    // shown.
    bool anyDirectory = targets.size() != command.paths.size();
    for (const GrepTarget& t : targets) anyDirectory = anyDirectory || !t.named;
    GrepFormat format;
    format.json = command.json;
    format.withGuide = command.withGuide == 1 || (command.withGuide == -1 && (targets.size() > 1 || anyDirectory));

    std::vector<std::string> paths;
    // Same order as targets, because a batch's guideIndex indexes targets, pending and addresses
    // alike.
    for (const GrepTarget& t : targets) paths.push_back(t.path);
    // --url: each guide's address up to the offset, from its absolute path.
    std::vector<std::string> addresses(command.url ? targets.size() : 0);
    for (std::size_t i = 0; i < addresses.size(); ++i) addresses[i] = EntryAddressPrefix(AbsolutePathOf(targets[i].path));
    GuideSearch search;
    search.Start(paths, pattern, options);

    GrepOutput out(fd);
    std::vector<GuidePending> pending(targets.size());
    std::size_t next = 0;  // the first guide not written whole
    std::vector<GuideSearchBatch> batches;
    const bool lines = !command.count && !command.listGuides;
    while (next < targets.size()) {
        batches.clear();
        search.WaitForBatches(&batches, std::chrono::milliseconds(200));
        for (GuideSearchBatch& b : batches) {
            // next does not move during this loop, so a guide that follows the finished one in the
            // same round still goes to its pending text and comes out after it.
            GuidePending& p = pending[b.guideIndex];
            // The guide being written goes straight to the output.
            std::string& text = b.guideIndex == next ? out.Text() : p.out;
            if (lines)
                for (const GuideSearchHit& hit : b.hits)
                    AppendHit(text, format, targets[b.guideIndex].path, hit,
                              addresses.empty() ? std::string_view() : std::string_view(addresses[b.guideIndex]));
            if (!b.hits.empty()) matched = true;
            if (!b.guideDone) continue;
            // With -c or -l the report's line count tells of a match even where no hits are handed
            // over.
            if (b.report.lines > 0) matched = true;
            p.done = true;
            const GrepTarget& target = targets[b.guideIndex];
            const GuideSearchReport& r = b.report;
            switch (r.outcome) {
                case GuideSearchOutcome::NotAGuide:
                    // A file met in a directory that is no guide is passed over without a word;
                    // one given by name is trouble.
                    if (!target.named) break;
                    [[fallthrough]];
                case GuideSearchOutcome::CannotOpen:
                    p.err += kProgram + target.path + ": " + r.problem + "\n";
                    trouble = true;
                    break;
                case GuideSearchOutcome::Damaged:
                    p.err += kProgram + target.path + ": " + r.problem + "\n";
                    [[fallthrough]];
                default:
                    if (command.listGuides) {
                        if (r.lines > 0) AppendGuideName(text, format, target.path);
                    } else if (command.count) {
                        AppendCount(text, format, target.path, r.lines);
                    }
                    break;
            }
        }
        while (next < targets.size()) {
            GuidePending& p = pending[next];
            // A guide that has just become next hands over what it made so far, before its later
            // hits go straight to the output.
            out.Text() += p.out;
            p.out.clear();
            if (!p.done) break;
            // Output goes out before the guide's messages, so on a terminal they follow its lines.
            out.Flush();
            result.err += p.err;
            if (fd >= 0) {
                const std::string err = std::move(result.err);
                result.err.clear();
                WriteText(STDERR_FILENO, err);
            }
            ++next;
        }
        out.MaybeFlush();
    }
    out.Flush();
    if (fd < 0) result.out = std::move(out.Text());
    // Trouble outranks a match: one path that cannot be opened gives kGrepTrouble even when other
    // guides matched.
    result.exitCode = trouble ? kGrepTrouble : matched ? kGrepMatched : kGrepNoMatch;
    return result;
}
