// Any bytes as a guide file, read through the real reader: the header, a walk
// over every entry to the end of the file, every short, long and menu entry
// read whole and its text converted, and the links it holds followed once.
//
// The input goes into a memory file that is opened by name, so the reader
// works on a real file descriptor exactly as it does for a guide on disk.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "guide/guide_reader.h"
#include "input_file.h"
#include "runtime/heap.h"
#include "view/entry_text.h"

namespace {

// A broken promise of the reader or the conversion is a finding too.
void Check(bool holds) {
    if (!holds) __builtin_trap();
}

// Converts `lineCount` lines and checks the shape of the import text: the
// shown lines with one line feed each, one closing zero, nothing past 62000.
void ConvertText(BodyView body, u16 lineCount, u32 firstLine) {
    auto* text = static_cast<u8*>(HeapAlloc(kTextBufferSize));
    u16 count = ConvertEntryText(lineCount, text, body, firstLine);
    Check(count >= 1 && count <= kTextBufferSize);
    Check(text[count - 1] == 0);
    u32 lines = 0;
    u32 run = 0;
    for (u32 i = 0; i + 1 < count; ++i) {
        Check(text[i] != 0);
        if (text[i] == 0x0A) {
            ++lines;
            run = 0;
        } else {
            Check(++run <= kLineBufferSize);
        }
    }
    Check(lines <= lineCount);
    Check(count == 1 || text[count - 2] == 0x0A);
    HeapFree(text, kTextBufferSize);
}

// The input of the current run, to check the decoded bytes against.
const uint8_t* inputData = nullptr;
size_t inputSize = 0;

u8 DecodedInputByte(std::uint64_t at) {
    return at < inputSize ? static_cast<u8>(inputData[at] ^ kGuideXorKey) : 0;
}

struct Links {
    u32 offsets[64];
    int count = 0;
    void Add(u32 offset) {
        if (count < 64) offsets[count++] = offset;
    }
};

void ReadWhole(u32 at, Links& links) {
    Entry entry{};
    u8 type = ReadEntry(at, entry);
    Check(type == static_cast<u8>(entry.header.entryType));
    Check(CurrentGuide.position == at);
    Check((entry.body == nullptr) == (entry.header.bodyLength == 0));
    const std::uint64_t bodyAt = std::uint64_t{at} + kEntryHeaderSize;
    Check(LastReadWhole() == (bodyAt + entry.header.bodyLength <= inputSize));
    for (u32 i = 0; i < entry.header.bodyLength; ++i) Check(entry.body[i] == DecodedInputByte(bodyAt + i));
    const BodyView body = EntryBody(entry);
    const u16 n = entry.header.itemCount;
    links.Add(entry.header.previousEntry);
    links.Add(entry.header.nextEntry);
    switch (entry.header.entryType) {
        case kShortEntry:
            for (u32 i = 0; i < n; ++i) {
                u32 target = ShortEntryItemAt(body, i).target;
                if (i < 4) links.Add(target);
            }
            ConvertText(body, n, kShortEntryItemSize * n);
            break;
        case kLongEntry:
            ConvertText(body, n, 0);
            if (entry.header.seeAlsoFlag != 0) {
                SeeAlsoBlock block = LocateSeeAlsoBlock(body, n);
                u32 title = block.titlesAt;
                for (u32 i = 0; i < block.referenceCount; ++i) {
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
                for (u32 k = 0; k + 1 < n; ++k) links.Add(BodyU32(body, 4 * k));
                u32 at_string = 12u * n - 4;
                for (u32 k = 0; k < n; ++k) {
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
    inputData = data;
    inputSize = size;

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
            ReadWhole(at, links);
            walked.push_back(at);
        }
        if (!NextEntryOffset(at, header, &at)) break;
    }

    // The searches of the renderer and the menu reader meet the entries of
    // the walk.
    for (u16 type : {kShortEntry, kLongEntry, kMenuEntry}) {
        EntryHeader header{};
        u32 found = 0;
        if (FindEntryOfType(kGuideHeaderSize, type, &header, &found)) {
            Check(header.entryType == type && CurrentGuide.position == found);
            Check(std::binary_search(walked.begin(), walked.end(), found));
        }
    }
    // One hop along the links found, wherever they point, as following a
    // link reads the entry at its offset. Entries of the walk are done.
    Links ignored;
    for (int i = 0; i < links.count; ++i) {
        const u32 target = links.offsets[i];
        if (std::binary_search(walked.begin(), walked.end(), target)) continue;
        EntryHeader header{};
        ReadEntryHeader(target, header);
        if (LastReadWhole() && header.entryType <= kMenuEntry) ReadWhole(target, ignored);
    }

    CloseGuide(CurrentGuide);
    return 0;
}
