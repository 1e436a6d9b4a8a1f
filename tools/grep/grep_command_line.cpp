/*
 * Turns argv into a GrepCommand, or into an error text ready to print. Parser walks the words
 * once: Long and Cluster recognise an option's spelling and find its value, then hand both to
 * Option, which stores the setting. Words that are no options are held as operands until the walk
 * ends, because only then is it known whether -e or -f gave the patterns or the first operand
 * does. Context lengths wait too, so -A and -B beat -C in any order. The caller's command is
 * written only on success, its error only on failure.
 */
#include "grep_command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>

#include "tool_command_line.h"

namespace {

constexpr std::string_view kProgram = "tomelens-grep: ";
constexpr std::string_view kUsage =
    "Usage: tomelens-grep [OPTION]... PATTERNS PATH...\n"
    "Try 'tomelens-grep --help' for more information.\n";

// MaybeValue takes a value only when it is joined with "=": in "--color always" the second word
// stays an operand.
enum class Takes { Nothing, Value, MaybeValue };

// Options without a letter of their own.
enum : int {
    // Starts above the range of a char, so that these ids and the option letters can share
    // Option's switch without clashing.
    kColor = 256,
    kInclude,
    kExclude,
    kJson,
    kUrl,
    kCodePage,
    kNoIgnoreCase,
    kHelp,
    kVersion,
};

struct LongOption {
    std::string_view name;
    int id;  // the letter of the short option it spells out, or one of the above
    Takes takes;
};

// Two names may share an id, which keeps "--colo" from being ambiguous. Every id here needs a case
// in Option, or it fails there as invalid.
constexpr LongOption kLongOptions[] = {
    {"regexp", 'e', Takes::Value},
    {"file", 'f', Takes::Value},
    {"fixed-strings", 'F', Takes::Nothing},
    {"ignore-case", 'i', Takes::Nothing},
    {"no-ignore-case", kNoIgnoreCase, Takes::Nothing},
    {"word-regexp", 'w', Takes::Nothing},
    {"line-regexp", 'x', Takes::Nothing},
    {"invert-match", 'v', Takes::Nothing},
    {"count", 'c', Takes::Nothing},
    {"files-with-matches", 'l', Takes::Nothing},
    {"max-count", 'm', Takes::Value},
    {"only-matching", 'o', Takes::Nothing},
    {"quiet", 'q', Takes::Nothing},
    {"silent", 'q', Takes::Nothing},
    {"no-messages", 's', Takes::Nothing},
    {"line-number", 'n', Takes::Nothing},
    {"with-filename", 'H', Takes::Nothing},
    {"no-filename", 'h', Takes::Nothing},
    {"recursive", 'r', Takes::Nothing},
    {"after-context", 'A', Takes::Value},
    {"before-context", 'B', Takes::Value},
    {"context", 'C', Takes::Value},
    {"color", kColor, Takes::MaybeValue},
    {"colour", kColor, Takes::MaybeValue},
    {"include", kInclude, Takes::Value},
    {"exclude", kExclude, Takes::Value},
    {"json", kJson, Takes::Nothing},
    {"url", kUrl, Takes::Nothing},
    {"code-page", kCodePage, Takes::Value},
    {"help", kHelp, Takes::Nothing},
    {"version", kVersion, Takes::Nothing},
};

constexpr std::string_view kShortFlags = "FiwxvclorqsnHhV";
constexpr std::string_view kShortWithValue = "efmABC";

// A number as grep reads one (strtoimax in base 10, nothing after it):
// blanks before it and a sign allowed; past the range, the nearest end of
// it. Empty when it is no number.
std::optional<long long> ReadNumber(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    if (at == text.size()) return std::nullopt;
    long long value = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c < '0' || c > '9') return std::nullopt;
        const int digit = c - '0';
        // Tested before the multiplication, so the sum cannot overflow. Once at LLONG_MAX the
        // value stays there, but the loop reads on, so a stray letter after many digits is still
        // refused.
        if (value > (LLONG_MAX - digit) / 10) value = LLONG_MAX;
        else value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// Patterns given as one text: one a line, as grep takes them ("a\n" is "a"
// and the empty pattern).
void AddPatterns(std::string_view text, std::vector<std::string>* patterns) {
    for (;;) {
        const std::size_t feed = text.find('\n');
        // With no feed left, substr takes the rest. An empty text therefore still adds one
        // pattern, the empty one.
        patterns->emplace_back(text.substr(0, feed));
        if (feed == std::string_view::npos) return;
        text.remove_prefix(feed + 1);
    }
}

// The whole of a file ("-": standard input); false with the reason.
bool ReadWhole(const std::string& path, std::string* text, std::string* why) {
    const int fd = path == "-" ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *why = std::strerror(errno);
        return false;
    }
    char block[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n > 0) {
            text->append(block, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = std::strerror(errno);
            // What was read before the failure stays in text, so the caller must not use it on
            // false.
            ok = false;
        }
        break;
    }
    if (fd != STDIN_FILENO) ::close(fd);
    return ok;
}

class Parser {
public:
    bool Parse(int argc, char** argv, GrepCommand* command, std::string* error) {
        std::vector<std::string_view> operands;
        bool optionsEnd = false;
        for (int i = 1; i < argc; ++i) {
            const std::string_view arg = argv[i];
            // A lone "-" is an operand, and after "--" so is every word. Options may follow
            // operands: "cat guide -i" still ignores case.
            if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
                operands.push_back(arg);
            } else if (arg == "--") {
                optionsEnd = true;
            } else if (arg[1] == '-') {
                // Both step i over a value found in the next word, which would otherwise be read
                // again as a word of its own. On false they have set error_ through Fail.
                if (!Long(arg, argc, argv, &i)) break;
            } else if (!Cluster(arg, argc, argv, &i)) {
                break;
            }
        }
        // An error met in the walk comes before --help, but the checks for missing patterns and
        // paths come after it, so "--help" alone succeeds.
        if (!error_.empty()) return *error = error_, false;
        if (c_.help || c_.version) return *command = std::move(c_), true;
        std::size_t next = 0;
        // Without -e or -f the first operand is the patterns, one a line; with either, it is
        // already a path.
        if (!patternsGiven_) {
            if (operands.empty()) return *error = std::string(kUsage), false;
            AddPatterns(operands[next++], &c_.patterns);
        }
        for (; next < operands.size(); ++next) c_.paths.emplace_back(operands[next]);
        // grep -r with no file searches the working directory (named as
        // its files' paths without "./"); a guide is never standard input.
        if (c_.paths.empty() && !c_.recursive)
            return *error = std::string(kProgram) +
                            "PATH is required: the guides or folders of guides to search "
                            "(a guide is not read from standard input)\n" + std::string(kUsage),
                   false;
        // Any length given counts, even 0: "-C 0" leaves before and after at 0 but still sets
        // contextGiven.
        c_.contextGiven = before_ >= 0 || after_ >= 0 || context_ >= 0;
        // The side's own option wins over -C: "-C 5 -A 1" makes before 5 and after 1, in either
        // order. With none given, the -1 becomes 0 in Lines.
        c_.before = Lines(before_ >= 0 ? before_ : context_);
        c_.after = Lines(after_ >= 0 ? after_ : context_);
        *command = std::move(c_);
        return true;
    }

private:
    // Brings a length into 32 bits: -1 (not given) becomes 0, and anything past 4294967295 becomes
    // that.
    static u32 Lines(long long n) { return n <= 0 ? 0 : n > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<u32>(n); }

    // Adds the program name and the line end, so messages come without them. The result is always
    // false, so a caller can record the error and stop with one return.
    bool Fail(std::string message, bool usage = true) {
        error_ = std::string(kProgram) + message + "\n";
        if (usage) error_ += kUsage;
        return false;
    }

    // "--name", "--name=VALUE", "--name VALUE"; a name may be cut short
    // where no other option begins so.
    bool Long(std::string_view arg, int argc, char** argv, int* i) {
        const std::string_view body = arg.substr(2);
        const std::size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        const LongOption* found = nullptr;
        std::vector<const LongOption*> candidates;
        for (const LongOption& o : kLongOptions) {
            // An exact name ends the search at once: "--file" is also the start of
            // "files-with-matches" and would otherwise be ambiguous.
            if (o.name == name) {
                found = &o;
                break;
            }
            if (o.name.substr(0, name.size()) == name) candidates.push_back(&o);
        }
        if (!found && !candidates.empty()) {
            // A cut name is taken when its candidates all have one id. "--fi" finds file,
            // fixed-strings and files-with-matches, and fails with those names listed.
            bool same = true;
            for (const LongOption* o : candidates) same = same && o->id == candidates[0]->id;
            if (!same) {
                std::string all;
                for (const LongOption* o : candidates) all += " '--" + std::string(o->name) + "'";
                return Fail("option '" + std::string(arg) + "' is ambiguous; possibilities:" + all);
            }
            found = candidates[0];
        }
        if (!found) return Fail("unrecognized option '" + std::string(arg) + "'");
        const std::string spelled = "--" + std::string(found->name);
        std::optional<std::string_view> value;
        if (equals != std::string_view::npos) {
            if (found->takes == Takes::Nothing) return Fail("option '" + spelled + "' doesn't allow an argument");
            value = body.substr(equals + 1);
        } else if (found->takes == Takes::Value) {
            if (*i + 1 >= argc) return Fail("option '" + spelled + "' requires an argument");
            // The next word is taken whatever it looks like, so "--regexp -x" searches for "-x".
            value = std::string_view(argv[++*i]);
        }
        return Option(found->id, value);
    }

    // "-abc": flags, digits (-NUM, grep's -C NUM: as in grep, the digits of
    // one word make one number, "-1i2" is -C 12), and an option taking a
    // value from the rest of the word or from the next one.
    bool Cluster(std::string_view arg, int argc, char** argv, int* i) {
        std::string digits;
        for (std::size_t k = 1; k < arg.size(); ++k) {
            const char letter = arg[k];
            if (letter >= '0' && letter <= '9') {
                digits.push_back(letter);
                // The number is converted at the end of each run of digits, but digits is never
                // cleared within a word. In "-1i2" the context is first 1, then "12" replaces it.
                // A new word starts afresh: "-1 -2" is 2.
                if (k + 1 < arg.size() && arg[k + 1] >= '0' && arg[k + 1] <= '9') continue;
                if (!Context(&context_, digits)) return false;
                continue;
            }
            if (kShortFlags.find(letter) != std::string_view::npos) {
                if (!Option(letter, std::nullopt)) return false;
                continue;
            }
            if (kShortWithValue.find(letter) == std::string_view::npos)
                return Fail(std::string("invalid option -- '") + letter + "'");
            // The rest of the word is the value, with no "=" removed: "-m5" gives 5, while "-m=5"
            // gives "=5" and is refused as a number.
            if (k + 1 < arg.size()) return Option(letter, arg.substr(k + 1));
            if (*i + 1 >= argc) return Fail(std::string("option requires an argument -- '") + letter + "'");
            return Option(letter, std::string_view(argv[++*i]));
        }
        return true;
    }

    // Shared by -A, -B, -C and -NUM. The last one given for a length wins, and a refused value
    // leaves the length as it was.
    bool Context(long long* into, std::string_view text) {
        const std::optional<long long> n = ReadNumber(text);
        if (!n || *n < 0) return Fail(std::string(text) + ": invalid context length argument", false);
        *into = *n;
        return true;
    }

    // Both spellings of an option end here. For flags and a bare --color value is missing and v is
    // empty. Settings are overwritten, so the later of -i and --no-ignore-case wins; patterns and
    // globs add up.
    bool Option(int id, std::optional<std::string_view> value) {
        const std::string_view v = value.value_or(std::string_view());
        switch (id) {
            case 'e': patternsGiven_ = true; AddPatterns(v, &c_.patterns); return true;
            case 'f': return PatternFile(std::string(v));
            case 'F': c_.fixed = true; return true;
            case 'i': c_.ignoreCase = true; return true;
            case kNoIgnoreCase: c_.ignoreCase = false; return true;
            case 'w': c_.wholeWords = true; return true;
            case 'x': c_.wholeLines = true; return true;
            case 'v': c_.invert = true; return true;
            case 'c': c_.count = true; return true;
            case 'l': c_.listGuides = true; return true;
            case 'o': c_.onlyMatching = true; return true;
            case 'q': c_.quiet = true; return true;
            case 's': c_.noMessages = true; return true;
            case 'n': return true;  // every line has its number already
            case 'H': c_.withGuide = 1; return true;
            case 'h': c_.withGuide = 0; return true;
            case 'r': c_.recursive = true; return true;
            case 'm': return MaxCount(v);
            case 'A': return Context(&after_, v);
            case 'B': return Context(&before_, v);
            case 'C': return Context(&context_, v);
            // Gets the optional itself, because a bare --color means auto while "--color=" is an
            // empty value and refused.
            case kColor: return Color(value);
            // One list for both options keeps their order, which GrepGlobsTake needs to let the
            // last matching glob decide.
            case kInclude: c_.globs.push_back({true, std::string(v)}); return true;
            case kExclude: c_.globs.push_back({false, std::string(v)}); return true;
            case kJson: c_.json = true; return true;
            case kUrl: c_.url = true; return true;
            case kCodePage: return CodePageNumber(v);
            case kHelp: c_.help = true; return true;
            case 'V':
            case kVersion: c_.version = true; return true;
            default: return Fail("invalid option");
        }
    }

    bool PatternFile(const std::string& path) {
        std::string text, why;
        if (!ReadWhole(path, &text, &why)) return Fail(path + ": " + why, false);
        // Set before the test for an empty file: such a file adds no pattern, yet the first
        // operand is still a path.
        patternsGiven_ = true;
        // Its last line end ends its last pattern; an empty file has none.
        if (!text.empty() && text.back() == '\n') text.pop_back();
        else if (text.empty()) return true;
        AddPatterns(text, &c_.patterns);
        return true;
    }

    // A negative count is no limit, as a count past the range is.
    bool MaxCount(std::string_view v) {
        const std::optional<long long> n = ReadNumber(v);
        if (!n) return Fail("invalid max count", false);
        // -m 0 is a limit, of no lines; -m -1 and -m 4294967296 are none. Both fields are set each
        // time, so a later -m undoes an earlier one.
        c_.limited = *n >= 0 && *n <= 0xFFFFFFFFll;
        c_.maxLines = c_.limited ? static_cast<u32>(*n) : 0;
        return true;
    }

    bool Color(std::optional<std::string_view> value) {
        if (!value) {
            c_.color = GrepColorWhen::Auto;
            return true;
        }
        // In any case of letters, as grep takes them.
        std::string v(*value);
        for (char& ch : v)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        if (v == "always" || v == "yes" || v == "force") c_.color = GrepColorWhen::Always;
        else if (v == "never" || v == "no" || v == "none") c_.color = GrepColorWhen::Never;
        else if (v == "auto" || v == "tty" || v == "if-tty") c_.color = GrepColorWhen::Auto;
        else
            return Fail("invalid argument '" + std::string(*value) +
                        "' for '--color'\n"
                        "Valid arguments are:\n"
                        "  - 'always', 'yes', 'force'\n"
                        "  - 'never', 'no', 'none'\n"
                        "  - 'auto', 'tty', 'if-tty'");
        return true;
    }

    bool CodePageNumber(std::string_view v) {
        std::string message;
        const CodePage* page = CodePageOption(v, &message);
        if (!page) return Fail(message);
        c_.codePage = page->number;
        return true;
    }

    GrepCommand c_;
    std::string error_;
    bool patternsGiven_ = false;  // by -e or -f: every operand is a path
    long long before_ = -1, after_ = -1, context_ = -1;  // -1: not given
};

}  // namespace

bool ParseGrepCommandLine(int argc, char** argv, GrepCommand* command, std::string* error) {
    return Parser().Parse(argc, argv, command, error);
}
