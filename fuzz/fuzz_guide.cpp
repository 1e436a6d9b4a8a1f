// Any bytes as a guide file, read through the real reader: the header, a walk
// over every entry to the end of the file, every short, long and menu entry
// read whole and its text converted, a search for an entry type, and the
// links it holds followed once.
// The work per entry follows its body, not the counts it declares: past the
// body every further line, item, reference or string reads the same (as
// zeros), so one of them stands for all.
//
// The input goes into a memory file that is opened by name, so the reader
// works on a real file descriptor exactly as it does for a guide on disk.
#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "guide/guide_reader.h"
#include "input_file.h"
#include "runtime/ascii_words.h"
#include "runtime/heap.h"
#include "view/entry_text.h"

namespace {

// The shape of the import text `text` converted from `lineCount` lines:
// the shown lines with one line feed each, one closing zero, nothing past
// 62000. Eight bytes at a time, not a call per line, since a text may hold
// thousands of empty lines. The harness's own checks carry no coverage: it
// would only tell the fuzzer about the checking, and it costs a call for
// every compare.
[[clang::no_sanitize("coverage")]] void CheckImportText(const u8* text, const ConvertedText& converted,
                                                       u16 lineCount) {
    const u16 count = converted.length;
    Check(count >= 1 && count <= kTextBufferSize);
    Check(text[count - 1] == 0);
    const u32 size = count - 1u;  // the lines, without the closing zero
    Check(size == 0 || text[size - 1] == 0x0A);
    u32 lines = 0;
    u32 run = 0;  // bytes since the last line feed
    u32 at = 0;
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + at, 8);
        Check(ascii_words::BytesEqual(word, 0) == 0);
        const std::uint64_t feeds = ascii_words::BytesEqual(word, 0x0A);  // the high bit of each
        if (feeds == 0) {
            run += 8;
            Check(run <= kLineBufferSize);
            continue;
        }
        lines += static_cast<u32>(std::popcount(feeds));
        Check(run + static_cast<u32>(std::countr_zero(feeds)) / 8 <= kLineBufferSize);
        run = static_cast<u32>(std::countl_zero(feeds)) / 8;
    }
    for (; at < size; ++at) {
        Check(text[at] != 0);
        if (text[at] == 0x0A) {
            ++lines;
            run = 0;
        } else {
            Check(++run <= kLineBufferSize);
        }
    }
    Check(lines <= lineCount && lines == converted.lines);
    Check(converted.linesInBody <= lineCount);
}

// Converts `lineCount` lines and checks the import text. A line begins at
// one byte of the body at most, and every line past the body is empty: the
// count is cut to the bytes from `firstLine` on and one line more.
void ConvertText(BodyView body, u16 lineCount, u32 firstLine) {
    const u32 mostInBody = firstLine < body.size ? body.size - firstLine : 0;
    lineCount = static_cast<u16>(std::min<u32>(lineCount, mostInBody + 1));
    // One text buffer of exactly its size serves every conversion.
    static u8* const text = static_cast<u8*>(HeapAlloc(kTextBufferSize));
    CheckImportText(text, ConvertEntryLines(lineCount, text, body, firstLine), lineCount);
}

// How many of `count` records of `size` bytes from body offset `at` to look
// at: those that begin inside the body, and one more.
u32 Bounded(u32 count, BodyView body, std::uint64_t at, u32 size) {
    const std::uint64_t inside = at < body.size ? (body.size - at + size - 1) / size : 0;
    return static_cast<u32>(std::min<std::uint64_t>(count, inside + 1));
}

// The input of the current run, decoded as a whole, to check the bytes
// handed out against.
std::vector<u8> decodedInput;

// True when `bytes` are the decoded input from `at` on (zeros past its end).
[[clang::no_sanitize("coverage")]] bool IsDecodedInput(const u8* bytes, std::uint64_t at, u32 count) {
    const std::uint64_t inside = at < decodedInput.size() ? std::min<std::uint64_t>(count, decodedInput.size() - at) : 0;
    if (inside > 0 && std::memcmp(bytes, decodedInput.data() + at, inside) != 0) return false;
    static const std::vector<u8> zeros(65535, 0);
    return std::memcmp(bytes + inside, zeros.data(), count - inside) == 0;
}

// The first links met; following each reads a whole entry, so a few stand
// for all of them.
struct Links {
    u32 offsets[8];
    int count = 0;
    void Add(u32 offset) {
        if (count < 8) offsets[count++] = offset;
    }
};

// Reads the entry at `at` whole, checks what it holds, and converts its
// text when `convert`.
void ReadWhole(u32 at, Links& links, bool convert) {
    Entry entry{};
    u8 type = ReadEntry(at, entry);
    Check(type == static_cast<u8>(entry.header.entryType));
    Check(CurrentGuide.position == at);
    Check((entry.body == nullptr) == (entry.header.bodyLength == 0));
    const std::uint64_t bodyAt = std::uint64_t{at} + kEntryHeaderSize;
    Check(LastReadWhole() == (bodyAt + entry.header.bodyLength <= decodedInput.size()));
    Check(entry.header.bodyLength == 0 || IsDecodedInput(entry.body, bodyAt, entry.header.bodyLength));
    // Past the end of the input a body holds zeros only (checked above): its
    // part inside the input stands for it, so the work follows the input.
    BodyView body = EntryBody(entry);
    const std::uint64_t inInput = bodyAt < decodedInput.size() ? decodedInput.size() - bodyAt : 0;
    if (body.size > inInput) body.size = static_cast<u32>(inInput);
    const u16 n = entry.header.itemCount;
    links.Add(entry.header.previousEntry);
    links.Add(entry.header.nextEntry);
    switch (entry.header.entryType) {
        case kShortEntry:
            for (u32 i = 0; i < Bounded(n, body, 0, kShortEntryItemSize); ++i) {
                u32 target = ShortEntryItemAt(body, i).target;
                if (i < 4) links.Add(target);
            }
            if (convert) ConvertText(body, n, kShortEntryItemSize * n);
            break;
        case kLongEntry:
            if (convert) ConvertText(body, n, 0);
            if (entry.header.seeAlsoFlag != 0) {
                SeeAlsoBlock block = LocateSeeAlsoBlock(body, n);
                u32 title = block.titlesAt;
                // Each reference takes four offset bytes and at least one title byte.
                const u32 references = Bounded(block.referenceCount, body, block.offsetsAt, 5);
                for (u32 i = 0; i < references; ++i) {
                    u32 target = BodyU32(body, block.offsetsAt + 4 * i);
                    if (i < 4) links.Add(target);
                    std::string_view text = BodyString(body, title);
                    Check(title >= body.size || text.size() <= body.size - title);
                    u32 next = SkipBodyString(body, title);
                    Check(next > title);
                    title = next;
                }
            }
            break;
        case kMenuEntry:
            if (n > 0) {
                for (u32 k = 0; k + 1 < Bounded(n, body, 0, 4); ++k) links.Add(BodyU32(body, 4 * k));
                u32 at_string = 12u * n - 4;
                for (u32 k = 0; k < Bounded(n, body, at_string, 1); ++k) {
                    (void)BodyString(body, at_string);
                    at_string = SkipBodyString(body, at_string);
                }
            }
            break;
        default:
            break;
    }
    ReleaseEntryBody(entry);
    Check(entry.body == nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InitGuideReader();
    const std::string& path = StoreFuzzInput(data, size);
    decodedInput.assign(data, data + size);
    DecodeGuideBytes(decodedInput.data(), decodedInput.size());

    if (!OpenGuideFile(path.c_str(), &CurrentGuide)) {
        Check(size < 2 || !HasGuideMagic(data));
        return 0;
    }
    Check(size >= 2 && HasGuideMagic(data));
    Check(LoadGuideHeader(CurrentGuide));
    Check(CurrentGuide.position == (size < kGuideHeaderSize ? size : kGuideHeaderSize));
    Check(GuideTitle(CurrentGuide.header).size() <= kTitleSize);
    for (int k = 0; k < static_cast<int>(kCreditCount); ++k)
        Check(GuideCredit(CurrentGuide.header, k).size() <= kCreditSize);

    // The walk over every entry, as the menu reader and the renderer step.
    Links links;
    std::vector<u32> walked;  // offsets of the entries read whole, ascending
    u32 at = kGuideHeaderSize;
    for (;;) {
        EntryHeader header{};
        ReadEntryHeader(at, header);
        Check(CurrentGuide.position == at);
        if (!LastReadWhole()) {
            Check(std::uint64_t{at} + kEntryHeaderSize > size);
            break;
        }
        Check(std::uint64_t{at} + kEntryHeaderSize <= size);
        if (header.entryType <= kMenuEntry) {
            ReadWhole(at, links, true);
            walked.push_back(at);
        }
        if (!NextEntryOffset(at, header, &at)) break;
    }

    // The search of the renderer or the menu reader meets an entry of the
    // walk. One search per input, for the type that header byte 2 (which a
    // guide does not interpret) picks: each search starts afresh at the
    // header, and the three differ in the type they look for only.
    {
        const u16 types[] = {kShortEntry, kLongEntry, kMenuEntry};
        const u16 type = types[(size > 2 ? data[2] : 0) % 3];
        EntryHeader header{};
        u32 found = 0;
        if (FindEntryOfType(kGuideHeaderSize, type, &header, &found)) {
            Check(header.entryType == type && CurrentGuide.position == found);
            Check(std::binary_search(walked.begin(), walked.end(), found));
        }
    }
    // One hop along the links found, wherever they point, as following a
    // link reads the entry at its offset. Entries of the walk are done, and
    // the text of the others was converted as theirs was.
    Links ignored;
    for (int i = 0; i < links.count; ++i) {
        const u32 target = links.offsets[i];
        if (std::binary_search(walked.begin(), walked.end(), target)) continue;
        EntryHeader header{};
        ReadEntryHeader(target, header);
        if (LastReadWhole() && header.entryType <= kMenuEntry) ReadWhole(target, ignored, false);
    }

    CloseGuide(CurrentGuide);
    return 0;
}
