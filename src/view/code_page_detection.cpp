#include "view/code_page_detection.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "runtime/ascii_words.h"
#include "view/entry_text.h"

namespace {

constexpr std::uint64_t kReadLimit = 256 * 1024;  // file bytes walked past the header
constexpr u32 kEntryLimit = 4096;
constexpr std::size_t kSampleLimit = 32 * 1024;
constexpr u32 kEnoughHighBytes = 4096;  // evidence enough: the walk stops
constexpr long kLeastEvidence = 16;

// The order in which code pages that read equally well are taken.
constexpr u16 kPreferred[] = {437, 866, 850, 852};

int Preference(const CodePage& page) {
    for (int k = 0; k < static_cast<int>(std::size(kPreferred)); ++k)
        if (kPreferred[k] == page.number) return k;
    return static_cast<int>(std::size(kPreferred));
}

bool IsLetter(u8 kind) { return (kind & kLetter) != 0; }
bool IsBoxPiece(u8 kind) { return (kind & kBoxPiece) != 0; }

bool SameScript(u8 a, u8 b) {
    const u8 sa = a & kScriptMask;
    const u8 sb = b & kScriptMask;
    return sa == sb || sa == kScriptCommon || sb == kScriptCommon;
}

// What the letter `second` right after the letter `first` says of a code page.
long PairScore(u8 first, u8 second) {
    if (!SameScript(first, second)) return -2;
    if ((first & kLower) && (second & kUpper)) return -2;  // "wOrd"
    if ((first & kUpper) && (second & kUpper)) return 1;   // capitals: a heading, or another script's letters
    return 2;
}

// A byte from 0x80 on in the sample with the bytes beside it, and how
// often the three stand together: the score of a code page depends on
// nothing else, and a sample of 4,096 such bytes holds far fewer distinct
// ones, each scored once for every code page.
struct Context {
    u8 me;
    u16 left;   // the byte before, plus one; 0 at the start of the sample
    u16 right;  // the byte after, plus one; 0 at its end
    long count;
};

std::vector<Context> HighByteContexts(std::string_view sample) {
    std::vector<u32> keys;
    for (std::size_t i = 0; i < sample.size(); ++i) {
        const u32 me = static_cast<u8>(sample[i]);
        if (me < 0x80) continue;
        const u32 left = i > 0 ? static_cast<u8>(sample[i - 1]) + 1u : 0u;
        const u32 right = i + 1 < sample.size() ? static_cast<u8>(sample[i + 1]) + 1u : 0u;
        keys.push_back(left << 17 | right << 8 | me);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<Context> contexts;
    for (std::size_t k = 0; k < keys.size();) {
        std::size_t next = k + 1;
        while (next < keys.size() && keys[next] == keys[k]) ++next;
        const u32 key = keys[k];
        contexts.push_back(Context{static_cast<u8>(key & 0xFF), static_cast<u16>(key >> 17),
                                   static_cast<u16>((key >> 8) & 0x1FF), static_cast<long>(next - k)});
        k = next;
    }
    return contexts;
}

// The score of `page` over the bytes from 0x80 on of the sample.
long Score(const CodePage& page, const std::vector<Context>& contexts) {
    const u8* kind = page.kind;
    long score = 0;
    for (const Context& c : contexts) {
        const u8 me = kind[c.me];
        const u8 left = c.left != 0 ? kind[c.left - 1] : 0;
        const u8 right = c.right != 0 ? kind[c.right - 1] : 0;
        long here = 0;
        if (!IsLetter(me)) {
            if (IsLetter(left) && IsLetter(right)) here -= 2;  // a symbol inside a word
        } else {
            // A letter touching a frame is more likely a piece of it read wrongly.
            if (IsLetter(left)) here += PairScore(left, me);
            else if (IsBoxPiece(left)) here -= 2;
            if (IsLetter(right)) here += PairScore(me, right);
            else if (IsBoxPiece(right)) here -= 2;
        }
        score += here * c.count;
    }
    return score;
}

// The sample being gathered.
struct Sample {
    std::string text;
    u32 highBytes = 0;

    bool Full() const { return text.size() >= kSampleLimit || highBytes >= kEnoughHighBytes; }

    void Add(std::string_view line) {
        u32 high = 0;
        for (char c : line) high += static_cast<u8>(c) >= 0x80;
        if (high == 0 || Full()) return;
        text.append(line.substr(0, kSampleLimit - std::min(kSampleLimit, text.size())));
        text.push_back('\n');
        highBytes += high;
    }
};

// The n strings of a menu entry (its title and choices), from body offset 12 * n - 4.
void AddMenuStrings(Sample& sample, const Entry& entry) {
    const BodyView body = EntryBody(entry);
    const std::uint64_t n = entry.header.itemCount;
    std::uint64_t at = 12 * n - 4;
    for (std::uint64_t k = 0; k < n && at < body.size && !sample.Full(); ++k) {
        sample.Add(BodyString(body, static_cast<u32>(at)));
        at = SkipBodyString(body, static_cast<u32>(at));
    }
}

// Whether the `count` stored bytes at `bytes` hold one from 0x80 on or a
// "^", which starts every code.
bool MayShowHighBytes(const u8* bytes, u32 count) {
    u32 k = 0;
    for (std::uint64_t word; count - k >= 8; k += 8) {
        std::memcpy(&word, bytes + k, 8);
        if ((word & ascii_words::kHighBits) != 0 || ascii_words::BytesEqual(word, '^') != 0) return true;
    }
    for (; k < count; ++k)
        if (bytes[k] >= 0x80 || bytes[k] == '^') return true;
    return false;
}

// The shown lines of a short or long entry that begin inside its body (a
// damaged entry may promise 65,535 lines in a few bytes).
void AddEntryLines(Sample& sample, const Entry& entry) {
    const BodyView body = EntryBody(entry);
    const u32 lines = entry.header.itemCount;
    std::uint64_t at = entry.header.entryType == kShortEntry ? std::uint64_t{kShortEntryItemSize} * lines : 0;
    u8 shown[kLineBufferSize];
    for (u32 k = 0; k < lines && at < body.size && !sample.Full();) {
        const u32 from = static_cast<u32>(at);
        if (body.data[from] == 0) {
            // Empty lines, a run at once.
            const u32 empty = ZeroRunLength(body.data + from, std::min(body.size - from, lines - k));
            at += empty;
            k += empty;
            continue;
        }
        ++k;
        // A line shows a byte from 0x80 on only through such a byte or a
        // code: one with neither tells nothing and is only stepped over.
        const StoredLineSpan stored = MeasureStoredLine(body, from);
        if (!MayShowHighBytes(body.data + from, stored.length)) {
            at += stored.consumed;
            continue;
        }
        const ShownLine line = ConvertStoredLine(body, from, shown);
        sample.Add(std::string_view(reinterpret_cast<const char*>(shown), line.length));
        at += line.consumed;
    }
}

}  // namespace

const CodePage& DetectTextCodePage(std::string_view sample) {
    const std::vector<Context> contexts = HighByteContexts(sample);
    long highBytes = 0;
    for (const Context& c : contexts) highBytes += c.count;
    const CodePage* best = &Cp437();
    long bestScore = Score(Cp437(), contexts);
    const long score437 = bestScore;
    for (const CodePage* page : CodePages()) {
        if (page == &Cp437()) continue;
        const long score = Score(*page, contexts);
        if (score > bestScore || (score == bestScore && Preference(*page) < Preference(*best))) {
            best = page;
            bestScore = score;
        }
    }
    const long evidence = bestScore - score437;
    const long wanted = std::max<long>(kLeastEvidence, highBytes / 2);
    return evidence >= wanted ? *best : Cp437();
}

std::string GuideTextSample(GuideReaderState& reader, const GuideHeader& header, std::uint64_t fileSize) {
    Sample sample;
    sample.Add(GuideTitle(header));
    for (u32 k = 0; k < kCreditCount; ++k) sample.Add(GuideCredit(header, static_cast<int>(k)));
    u32 at = kGuideHeaderSize;
    for (u32 entries = 0; entries < kEntryLimit && at < fileSize && at - kGuideHeaderSize < kReadLimit &&
                          !sample.Full();
         ++entries) {
        Entry entry;
        ReadEntry(reader, at, entry);
        const bool whole = LastReadWhole(reader);
        if (whole && entry.header.entryType == kMenuEntry) AddMenuStrings(sample, entry);
        if (whole && (entry.header.entryType == kShortEntry || entry.header.entryType == kLongEntry))
            AddEntryLines(sample, entry);
        ReleaseEntryBody(entry);
        if (!whole || !NextEntryOffset(at, entry.header, &at)) break;
    }
    return sample.text;
}

const CodePage& DetectGuideCodePage(GuideReaderState& reader, const GuideHeader& header, std::uint64_t fileSize) {
    return DetectTextCodePage(GuideTextSample(reader, header, fileSize));
}

const CodePage& DetectGuideCodePage(const GuideFile& guide) {
    // The reader's blocks are large for a stack.
    auto reader = std::make_unique<GuideReaderState>();
    AttachGuideReader(*reader, guide.file);
    return DetectGuideCodePage(*reader, guide.header, RtFileSize(guide.file));
}
