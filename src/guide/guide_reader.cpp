#include "guide/guide_reader.h"

#include <algorithm>
#include <cstring>

#include "runtime/heap.h"
#include "runtime/little_endian.h"

GuideFile CurrentGuide{false, kNoFile, {}, 0};

namespace {

bool initialised = false;

// The reader of the CurrentGuide; reached through CurrentGuideReader().
GuideReaderState currentReader;

u16 ReadAheadIndex() {
    const std::uint64_t handed = currentReader.next - currentReader.runStart;
    if (handed == 0) return 0;
    return static_cast<u16>((handed - 1) % kDecodeBufferSize + 1);
}

u16 ReadAheadFill() {
    const std::uint64_t handed = currentReader.next - currentReader.runStart;
    if (handed == 0) return 0;
    const std::uint64_t windowStart = currentReader.runStart + (handed - 1) / kDecodeBufferSize * kDecodeBufferSize;
    const ReadBlock* block = HeldBlockAt(currentReader.cache, windowStart);
    if (block == nullptr) return 0;
    if (block->fill == kReadBlockSize) return static_cast<u16>(kDecodeBufferSize);
    const std::uint64_t end = block->start + block->fill;
    if (end <= windowStart) return 0;
    return static_cast<u16>(std::min<std::uint64_t>(kDecodeBufferSize, end - windowStart));
}

// Puts the next byte to hand out at `at`, as a header read or load does.
void StartRun(GuideReaderState& reader, std::uint64_t at) {
    reader.next = at;
    reader.runStart = at;
    reader.readPastEnd = false;
}

}  // namespace

const ReadAheadView bufferIndex{ReadAheadIndex};
const ReadAheadView bufferFill{ReadAheadFill};

void InitGuideReader() {
    if (initialised) return;
    initialised = true;
    InitHeap();
    CurrentGuide.position = 0;
    CurrentGuide.isOpen = false;
    CurrentGuide.file = kNoFile;
    AttachGuideReader(currentReader, kNoFile);
}

void AttachGuideReader(GuideReaderState& reader, RtFile file) {
    reader.file = file;
    reader.position = 0;
    reader.lastHeaderAt = 0;
    reader.walkNext = 0;
    reader.walking = false;
    StartRun(reader, 0);
    ForgetBlocks(reader.cache);
}

GuideReaderState& CurrentGuideReader() {
    if (currentReader.file.descriptor != CurrentGuide.file.descriptor) {
        // Another guide was installed: it goes on where its record stands.
        AttachGuideReader(currentReader, CurrentGuide.file);
        StartRun(currentReader, CurrentGuide.position);
    }
    currentReader.position = CurrentGuide.position;
    return currentReader;
}

bool OpenGuideFile(const char* path, GuideFile* guide) {
    guide->isOpen = false;
    if (!RtOpenRead(path, &guide->file)) return false;
    u8 magic[2] = {0, 0};
    bool ok = RtRead(guide->file, magic, 2) == 2 && HasGuideMagic(magic) && RtSeek(guide->file, 0);
    if (!ok) {
        RtClose(&guide->file);
        return false;
    }
    guide->isOpen = true;
    return true;
}

std::size_t ReadStoredHeader(RtFile file, GuideHeader* header) {
    u8 bytes[kGuideHeaderSize] = {};
    std::size_t got = RtSeek(file, 0) ? RtRead(file, bytes, kGuideHeaderSize) : 0;
    *header = ParseGuideHeader(bytes, got);
    return got;
}

bool LoadGuideHeader(GuideReaderState& reader, GuideFile& guide) {
    // Also forgets an end of file met in a guide read before: the next
    // ReadDecoded continues in this file after its header.
    AttachGuideReader(reader, guide.file);
    guide.position = static_cast<u32>(ReadStoredHeader(guide.file, &guide.header));
    reader.position = guide.position;
    StartRun(reader, guide.position);
    return HasGuideMagic(guide.header);
}

bool LoadGuideHeader(GuideFile& guide) {
    if (&guide == &CurrentGuide) return LoadGuideHeader(currentReader, guide);
    guide.position = static_cast<u32>(ReadStoredHeader(guide.file, &guide.header));
    return HasGuideMagic(guide.header);
}

u8 ReadEntryHeader(GuideReaderState& reader, u32 offset, EntryHeader& header) {
    const bool continuesWalk =
        reader.walking && (offset == reader.lastHeaderAt || offset == reader.walkNext);
    if (!continuesWalk) ForgetBlocks(reader.cache);
    reader.position = offset;
    StartRun(reader, offset);
    u8 bytes[kEntryHeaderSize];
    ReadDecoded(reader, bytes, kEntryHeaderSize);
    header = ParseEntryHeader(bytes);
    reader.lastHeaderAt = offset;
    reader.walkNext = std::uint64_t{offset} + kEntryHeaderSize + header.bodyLength;
    reader.walking = true;
    return static_cast<u8>(header.entryType);
}

u8 ReadEntry(GuideReaderState& reader, u32 offset, Entry& entry) {
    u8 type = ReadEntryHeader(reader, offset, entry.header);
    entry.body = nullptr;
    if (entry.header.bodyLength > 0) {
        entry.body = static_cast<u8*>(HeapAlloc(entry.header.bodyLength));
        ReadDecoded(reader, entry.body, entry.header.bodyLength);
    }
    return type;
}

void ReadDecoded(GuideReaderState& reader, u8* destination, u32 count) {
    while (count > 0) {
        const ReadBlock& block = BlockAt(reader.cache, reader.file, reader.next);
        const std::uint64_t inBlock = reader.next - block.start;
        if (inBlock >= block.fill) {
            // The file ends before this byte: it and every one after it read as 0.
            std::memset(destination, 0, count);
            reader.readPastEnd = true;
            reader.next += count;
            return;
        }
        const u32 run = static_cast<u32>(std::min<std::uint64_t>(count, block.fill - inBlock));
        std::memcpy(destination, block.bytes + inBlock, run);
        reader.next += run;
        destination += run;
        count -= run;
    }
}

bool LastReadWhole(const GuideReaderState& reader) { return !reader.readPastEnd; }

namespace {

// Steps on from `at`, which continues the reader's walk, over entries whose
// headers lie wholly in a block already held and whose type is not `type`,
// judging each by its type and length alone, as a header read would.
// Returns the first entry it cannot judge that way: one of `type`, one whose
// header is not wholly in a held block (so perhaps not in the file), or the
// last before 4 GiB.
u32 StepOverHeldEntries(GuideReaderState& reader, u32 at, u16 type) {
    for (;;) {
        const ReadBlock* block = HeldBlockAt(reader.cache, at);
        if (block == nullptr) return at;
        const std::uint64_t end = block->start + block->fill;
        std::uint64_t here = at;
        while (here + kEntryHeaderSize <= end) {
            const u8* bytes = block->bytes + (here - block->start);
            if (LoadU16(bytes + kEntryTypeOffset) == type) return static_cast<u32>(here);
            const std::uint64_t next = here + kEntryHeaderSize + LoadU16(bytes + kBodyLengthOffset);
            if (next > 0xFFFFFFFFull) return static_cast<u32>(here);
            reader.lastHeaderAt = static_cast<u32>(here);
            reader.walkNext = next;
            here = next;
        }
        if (here == at) return at;  // a header across the block's end, or the file's
        at = static_cast<u32>(here);
    }
}

}  // namespace

bool FindEntryOfType(GuideReaderState& reader, u32 from, u16 type, EntryHeader* header, u32* found) {
    u32 at = from;
    for (;;) {
        ReadEntryHeader(reader, at, *header);
        if (!LastReadWhole(reader)) return false;
        if (header->entryType == type) {
            *found = at;
            return true;
        }
        // Each step moves at least 26 bytes on, so the walk reaches the end
        // of the file (or the 4 GiB limit) after finitely many entries.
        if (!NextEntryOffset(at, *header, &at)) return false;
        // A guide of many small entries is mostly stepped over in its blocks.
        at = StepOverHeldEntries(reader, at, type);
    }
}

void ReleaseEntryBody(Entry& entry) {
    HeapFree(entry.body, entry.header.bodyLength);
    entry.body = nullptr;
}

void CloseGuide(GuideFile& guide) {
    if (!guide.isOpen) return;
    // Its descriptor may come back for another file: nothing of it may stay.
    if (&guide == &CurrentGuide) AttachGuideReader(currentReader, kNoFile);
    RtClose(&guide.file);
    guide.isOpen = false;
}

// The CurrentGuide forms.

u8 ReadEntryHeader(u32 offset, EntryHeader& header) {
    GuideReaderState& reader = CurrentGuideReader();
    const u8 type = ReadEntryHeader(reader, offset, header);
    CurrentGuide.position = reader.position;
    return type;
}

u8 ReadEntry(u32 offset, Entry& entry) {
    GuideReaderState& reader = CurrentGuideReader();
    const u8 type = ReadEntry(reader, offset, entry);
    CurrentGuide.position = reader.position;
    return type;
}

void ReadDecoded(u8* destination, u32 count) { ReadDecoded(CurrentGuideReader(), destination, count); }

bool LastReadWhole() { return LastReadWhole(currentReader); }

bool FindEntryOfType(u32 from, u16 type, EntryHeader* header, u32* found) {
    GuideReaderState& reader = CurrentGuideReader();
    const bool ok = FindEntryOfType(reader, from, type, header, found);
    CurrentGuide.position = reader.position;
    return ok;
}
