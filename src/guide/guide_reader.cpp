#include "guide/guide_reader.h"

#include <algorithm>
#include <cstring>

#include "runtime/heap.h"

GuideFile CurrentGuide{false, kNoFile, {}, 0};
u8 DecodeBuffer[kDecodeBufferSize];
u16 bufferIndex = 0;
u16 bufferFill = 0;

namespace {

bool initialised = false;
// A refill delivered less than a whole block: the file ends there, and every
// further byte until the next reposition is handed out as 0.
bool endOfFileSeen = false;
// Some byte since the last entry header read did not come from the file.
bool readPastEnd = false;

void EmptyBuffer() {
    bufferFill = 0;
    bufferIndex = 0;
    endOfFileSeen = false;
}

void Refill() {
    std::size_t got = RtRead(CurrentGuide.file, DecodeBuffer, kDecodeBufferSize);
    bufferFill = static_cast<u16>(got);
    bufferIndex = 0;
    if (got < kDecodeBufferSize) endOfFileSeen = true;
    for (std::size_t i = 0; i < got; ++i) DecodeBuffer[i] ^= kGuideXorKey;
}

}  // namespace

void InitGuideReader() {
    if (initialised) return;
    initialised = true;
    InitHeap();
    bufferIndex = 0;
    bufferFill = 0;
    CurrentGuide.position = 0;
    CurrentGuide.isOpen = false;
    CurrentGuide.file = kNoFile;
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

bool LoadGuideHeader(GuideFile& guide) {
    // Also forgets an end of file met in a guide read before: the next
    // ReadDecoded continues in this file after its header.
    EmptyBuffer();
    guide.position = static_cast<u32>(ReadStoredHeader(guide.file, &guide.header));
    return HasGuideMagic(guide.header);
}

std::size_t ReadStoredHeader(RtFile file, GuideHeader* header) {
    u8 bytes[kGuideHeaderSize] = {};
    std::size_t got = RtSeek(file, 0) ? RtRead(file, bytes, kGuideHeaderSize) : 0;
    *header = ParseGuideHeader(bytes, got);
    return got;
}

u8 ReadEntryHeader(u32 offset, EntryHeader& header) {
    CurrentGuide.position = offset;
    EmptyBuffer();
    readPastEnd = false;
    if (!RtSeek(CurrentGuide.file, offset)) endOfFileSeen = true;
    u8 bytes[kEntryHeaderSize];
    ReadDecoded(bytes, kEntryHeaderSize);
    header = ParseEntryHeader(bytes);
    return static_cast<u8>(header.entryType);
}

u8 ReadEntry(u32 offset, Entry& entry) {
    u8 type = ReadEntryHeader(offset, entry.header);
    entry.body = nullptr;
    if (entry.header.bodyLength > 0) {
        entry.body = static_cast<u8*>(HeapAlloc(entry.header.bodyLength));
        ReadDecoded(entry.body, entry.header.bodyLength);
    }
    return type;
}

void ReleaseEntryBody(Entry& entry) {
    HeapFree(entry.body, entry.header.bodyLength);
    entry.body = nullptr;
}

void CloseGuide(GuideFile& guide) {
    if (!guide.isOpen) return;
    RtClose(&guide.file);
    guide.isOpen = false;
}

void ReadDecoded(u8* destination, u32 count) {
    while (count > 0) {
        if (bufferIndex >= bufferFill) {
            if (endOfFileSeen) {
                std::memset(destination, 0, count);
                readPastEnd = true;
                return;
            }
            Refill();
            if (bufferFill == 0) continue;
        }
        u32 run = std::min<u32>(count, static_cast<u32>(bufferFill - bufferIndex));
        std::memcpy(destination, DecodeBuffer + bufferIndex, run);
        bufferIndex = static_cast<u16>(bufferIndex + run);
        destination += run;
        count -= run;
    }
}

bool LastReadWhole() { return !readPastEnd; }

bool FindEntryOfType(u32 from, u16 type, EntryHeader* header, u32* found) {
    u32 at = from;
    for (;;) {
        ReadEntryHeader(at, *header);
        if (!LastReadWhole()) return false;
        if (header->entryType == type) {
            *found = at;
            return true;
        }
        // Each step moves at least 26 bytes on, so the walk reaches the end
        // of the file (or the 4 GiB limit) after finitely many entries.
        if (!NextEntryOffset(at, *header, &at)) return false;
    }
}
