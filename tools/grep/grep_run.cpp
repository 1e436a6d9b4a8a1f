#include "grep_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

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

// Where grep sees that no line can be selected it reads nothing, opens no
// file and writes nothing, not even counts: -m 0, no pattern at all (from
// an empty -f file), and -v of only the empty pattern (which every line
// matches) unless -x or -w make it match less.
bool SelectsNothing(const GrepCommand& command) {
    if (command.limited && command.maxLines == 0) return true;
    if (command.patterns.empty()) return !command.invert;
    if (!command.invert || command.wholeLines || command.wholeWords) return false;
    for (const std::string& p : command.patterns)
        if (!p.empty()) return false;
    return true;
}

}  // namespace

bool GrepUsesColor(GrepColorWhen when, int fd) {
    if (when != GrepColorWhen::Auto) return when == GrepColorWhen::Always;
    const char* term = std::getenv("TERM");
    return fd >= 0 && ::isatty(fd) && term && std::string_view(term) != "dumb";
}

GrepResult RunGrep(const GrepCommand& command, int fd, const GrepColors& colors) {
    GrepResult result;
    if (SelectsNothing(command)) {
        result.exitCode = kGrepNoMatch;
        return result;
    }
    // Lines are written unless only counts, guides or the exit status are.
    const bool lines = !command.count && !command.listGuides && !command.quiet;
    GuideSearchOptions options;
    options.regularExpression = !command.fixed;
    options.caseSensitive = !command.ignoreCase;
    options.wholeWords = command.wholeWords;
    options.wholeLines = command.wholeLines;
    options.invertMatch = command.invert;
    if (lines) {
        options.contextBefore = command.before;
        options.contextAfter = command.after;
    }
    options.countEntries = false;
    options.countOnly = !lines;
    options.leanHits = true;
    // The guides are written one after another: what the later ones find
    // waits in the search, within its bound, not here.
    options.inGuideOrder = true;
    // What waits may take 12 MiB, about a fifth of the program's 64 MiB at
    // most: the rest is the threads' readers and buffers, and what the heap
    // keeps of blocks once freed.
    options.waitingBytesMax = 12u << 20;
    options.codePage = command.codePage;
    // A guide is listed, and the exit status known, at its first line.
    if (command.listGuides || command.quiet) options.maxLinesPerGuide = 1;
    if (command.limited && (options.maxLinesPerGuide == 0 || command.maxLines == 0))
        options.maxLinesPerGuide = command.maxLines;

    SearchPatternError patternError;
    std::shared_ptr<const SearchPattern> pattern = CompileSearchPatterns(command.patterns, options, &patternError);
    if (!pattern) {
        result.err = std::string(kProgram) + "bad pattern: " + patternError.message + "\n";
        result.exitCode = kGrepTrouble;
        return result;
    }
    // -s: nothing said of the files; the exit status tells all the same.
    const auto say = [&](const std::string& path, const std::string& why) {
        if (!command.noMessages) result.err += kProgram + path + ": " + why + "\n";
    };
    bool trouble = false;
    bool matched = false;
    std::vector<GrepPathProblem> problems;
    const std::vector<GrepTarget> targets =
        CollectGrepTargets(command.paths, command.recursive, command.globs, &problems);
    for (const GrepPathProblem& p : problems) {
        say(p.path, p.why);
        trouble = true;
    }
    bool anyDirectory = command.paths.empty();
    for (const std::string& path : command.paths) {
        struct stat info {};
        anyDirectory = anyDirectory || (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
    }
    GrepFormat format;
    format.json = command.json;
    format.withGuide = command.withGuide == 1 || (command.withGuide == -1 && (targets.size() > 1 || anyDirectory));
    format.onlyMatching = command.onlyMatching;
    format.invert = command.invert;
    // JSON says where the matches are; colour is for the text form.
    if (!command.json && GrepUsesColor(command.color, fd)) format.colors = &colors;

    std::vector<std::string> paths;
    for (const GrepTarget& t : targets) paths.push_back(t.path);
    // --url: each guide's address up to the offset, from its absolute path.
    std::vector<std::string> addresses(command.url ? targets.size() : 0);
    for (std::size_t i = 0; i < addresses.size(); ++i) addresses[i] = EntryAddressPrefix(AbsolutePathOf(targets[i].path));
    GuideSearch search;
    search.Start(paths, pattern, options);

    GrepOutput out(fd);
    // The last line written (or left out by -o), for grep's "--" between
    // groups of lines that do not follow one another.
    bool anyLine = false;
    u32 lastGuide = 0, lastEntry = 0, lastLine = 0;
    std::string name;  // of guide `next`, as written
    for (u32 next = 0; next < targets.size();) {
        const GrepTarget& target = targets[next];
        if (name.empty()) name = GrepGuideName(format, target.path);
        bool done = false;
        GuideSearchReport r;
        search.WaitForGuideHits(
            next,
            [&](const GuideSearchHitView& hit) {
                if (!hit.context) matched = true;
                if (!lines) return;
                if (command.contextGiven && anyLine &&
                    !(lastGuide == next && lastEntry == hit.entry && lastLine + 1 == hit.line))
                    AppendGroupSeparator(out.Text(), format);
                anyLine = true;
                lastGuide = next;
                lastEntry = hit.entry;
                lastLine = hit.line;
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
                if (!command.noMessages) err = kProgram + target.path + ": " + r.problem + "\n";
                trouble = true;
                break;
            case GuideSearchOutcome::Damaged:
                if (!command.noMessages) err = kProgram + target.path + ": " + r.problem + "\n";
                [[fallthrough]];
            default:
                if (command.quiet) break;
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
        // -q: the first selected line is all it takes, whatever went wrong before.
        if (command.quiet && matched) break;
    }
    search.Stop();
    out.Flush();
    if (fd < 0) result.out = std::move(out.Text());
    result.exitCode = command.quiet && matched ? kGrepMatched : trouble ? kGrepTrouble : matched ? kGrepMatched : kGrepNoMatch;
    return result;
}
