#pragma once
// The guide reader: the one open guide (`CurrentGuide`) and reading its
// header, entry headers and entry bodies through a 1024-byte read-ahead
// buffer that undoes the XOR 0x1A encoding.
//
// Damaged files. Every byte the reader hands out beyond the end of the file
// is 0, never a byte from elsewhere, and `LastReadWhole()` then turns false:
// it tells whether every byte handed out since the last `ReadEntryHeader`
// (so during that header read, or that `ReadEntry`) came from the file.
// `FindEntryOfType` is the walk from entry to entry; it stops at the end of
// the file (an entry header that cannot be read whole), and where stepping
// would wrap around 4 GiB. A header read that ends early (a file shorter than
// 378 bytes) reads the missing header bytes as zero.
#include "guide/guide_records.h"
#include "runtime/file.h"

inline constexpr u32 kDecodeBufferSize = 1024;

struct GuideFile {
    bool isOpen;         // true while `file` is open and passed the magic test
    RtFile file;         // opened for reading only
    GuideHeader header;  // the first 378 bytes, as stored
    u32 position;        // offset of the last entry header read (378 after LoadGuideHeader)
};

// An entry in memory: its decoded header and a heap block of exactly
// `bodyLength` decoded bytes (null when the length is 0). The caller owns
// the body and gives it back with ReleaseEntryBody.
struct Entry {
    EntryHeader header;
    u8* body;
};

extern GuideFile CurrentGuide;

// Reader state belonging to the CurrentGuide.
extern u8 DecodeBuffer[kDecodeBufferSize];
extern u16 bufferIndex;  // next byte to hand out
extern u16 bufferFill;   // valid decoded bytes; 0 = empty

// One-time set-up: no guide open, position 0, buffer empty. Safe to call
// more than once; only the first call does anything.
void InitGuideReader();

// Opens `path` as a guide: the file exists, can be read, and begins with a
// guide magic. On success `guide` is open with its file positioned at 0
// (header and position still to be loaded); otherwise nothing stays open.
bool OpenGuideFile(const char* path, GuideFile* guide);

// Reads the header of an open guide file as stored, from its start, without
// the decode buffer (which belongs to the CurrentGuide): so it serves for
// other guides while the CurrentGuide stays open. Bytes a short file lacks
// read as zero. Returns the number of bytes read (378 when complete).
std::size_t ReadStoredHeader(RtFile file, GuideHeader* header);

// Reads the 378 header bytes of `guide` as stored; position := the file
// position after the read (378 when complete). Returns HasGuideMagic.
bool LoadGuideHeader(GuideFile& guide);

// Reads the 26-byte header at `offset` of the CurrentGuide (fresh buffer),
// sets CurrentGuide.position := offset, returns the low byte of entryType.
u8 ReadEntryHeader(u32 offset, EntryHeader& header);

// ReadEntryHeader, then the body through the same buffer.
u8 ReadEntry(u32 offset, Entry& entry);

void ReleaseEntryBody(Entry& entry);

// Closes `guide` if it is open; otherwise does nothing.
void CloseGuide(GuideFile& guide);

// Hands out the next `count` decoded bytes of the CurrentGuide.
void ReadDecoded(u8* destination, u32 count);

// See the comment at the top of this file.
bool LastReadWhole();

// Steps from the entry at `from` (reading each header with ReadEntryHeader,
// so `position` follows) to the first entry whose entryType is `type`.
// Returns true with its header and offset; false when the walk reached the
// end of the file or would wrap around 4 GiB. `header` then holds the last
// header read.
bool FindEntryOfType(u32 from, u16 type, EntryHeader* header, u32* found);

inline BodyView EntryBody(const Entry& entry) {
    return BodyView{entry.body, entry.body ? entry.header.bodyLength : 0u};
}
