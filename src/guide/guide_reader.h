#pragma once
// The guide reader: the one open guide (`CurrentGuide`) and reading its
// header, entry headers and entry bodies, decoded from the XOR 0x1A form.
//
// Readers. All reading state lives in a `GuideReaderState`: the file it reads,
// its decoded blocks (guide/guide_blocks.h), the offset of the last entry
// header read (`position`), the next byte `ReadDecoded` hands out, and
// whether every byte since the last header read came from the file. The
// forms that take a `GuideReaderState&` touch nothing else, so a worker thread
// with a reader of its own, on a guide file it opened itself, can walk that
// guide while the viewer goes on with the CurrentGuide. A reader is used by
// one thread at a time; it holds its blocks (128 KiB), so a thread with a
// small stack keeps it on the heap. The converter (view/entry_text.h)
// writes only into the buffers it is given, so such a thread converts into
// its own.
//
// The CurrentGuide forms (the ones without a reader) read the CurrentGuide
// through the reader that belongs to it: each first ties that reader to the
// CurrentGuide's file and takes over its `position`, then gives the
// position back. A guide installed as the CurrentGuide (a record assigned
// whole) is read afresh from its own file.
//
// Blocks. A header read that continues a walk (at the entry just read, or
// at the one after it) is served from the blocks held; a header read
// anywhere else (a link followed, Back, a walk started from elsewhere)
// fetches its block afresh, so a guide rewritten while it is open shows
// what the file holds now, and a walk never sees two states of the file
// in one block. Loading the header and closing the guide drop every block.
//
// Damaged files. Every byte the reader hands out beyond the end of the file
// is 0, never a byte from elsewhere, and `LastReadWhole()` then turns false:
// it tells whether every byte handed out since the last `ReadEntryHeader`
// (so during that header read, or that `ReadEntry`) came from the file.
// `FindEntryOfType` is the walk from entry to entry; it stops at the end of
// the file (an entry header that cannot be read whole), and where stepping
// would wrap around 4 GiB. A header read that ends early (a file shorter than
// 378 bytes) reads the missing header bytes as zero. A file cut short while
// it is open reads as zeros from its new end on, once its blocks are
// fetched afresh; one that grows shows its new bytes the same way.
#include "guide/guide_blocks.h"
#include "guide/guide_records.h"
#include "runtime/file.h"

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

struct GuideReaderState {
    RtFile file;               // the guide file read (not owned: its GuideFile closes it)
    u32 position;              // offset of the last entry header read
    std::uint64_t next;        // file offset of the next byte ReadDecoded hands out
    std::uint64_t runStart;    // where the last header read or header load put `next`
    u32 lastHeaderAt;          // offset of the last header read, and
    std::uint64_t walkNext;    // the offset of the entry after it
    bool walking;              // a header was read since the blocks were last dropped
    bool readPastEnd;          // a byte since the last header read lay past the file's end
    BlockCache cache;
};

extern GuideFile CurrentGuide;

// One-time set-up: no guide open, position 0, nothing read. Safe to call
// more than once; only the first call does anything.
void InitGuideReader();

// Opens `path` as a guide: the file exists, can be read, and begins with a
// guide magic. On success `guide` is open with its file positioned at 0
// (header and position still to be loaded); otherwise nothing stays open.
bool OpenGuideFile(const char* path, GuideFile* guide);

// Reads the header of an open guide file as stored, from its start, without
// any reader: so it serves for other guides while the CurrentGuide stays
// open. Bytes a short file lacks read as zero. Returns the number of bytes
// read (378 when complete).
std::size_t ReadStoredHeader(RtFile file, GuideHeader* header);

// Reads the 378 header bytes of `guide` as stored; position := the file
// position after the read (378 when complete), where ReadDecoded goes on.
// Returns HasGuideMagic. The reader form ties `reader` to the guide's file
// and drops what it held.
bool LoadGuideHeader(GuideFile& guide);
bool LoadGuideHeader(GuideReaderState& reader, GuideFile& guide);

// Reads the 26-byte header at `offset` (afresh, not from where the last
// read stopped), sets position := offset, returns the low byte of entryType.
u8 ReadEntryHeader(u32 offset, EntryHeader& header);
u8 ReadEntryHeader(GuideReaderState& reader, u32 offset, EntryHeader& header);

// ReadEntryHeader, then the body from the bytes that follow.
u8 ReadEntry(u32 offset, Entry& entry);
u8 ReadEntry(GuideReaderState& reader, u32 offset, Entry& entry);

void ReleaseEntryBody(Entry& entry);

// Closes `guide` if it is open; otherwise does nothing. A reader tied to
// its file forgets it.
void CloseGuide(GuideFile& guide);

// Hands out the next `count` decoded bytes.
void ReadDecoded(u8* destination, u32 count);
void ReadDecoded(GuideReaderState& reader, u8* destination, u32 count);

// See the comment at the top of this file.
bool LastReadWhole();
bool LastReadWhole(const GuideReaderState& reader);

// Steps from the entry at `from` (reading each header with ReadEntryHeader,
// so `position` follows) to the first entry whose entryType is `type`.
// Returns true with its header and offset; false when the walk reached the
// end of the file or would wrap around 4 GiB. `header` then holds the last
// header read.
bool FindEntryOfType(u32 from, u16 type, EntryHeader* header, u32* found);
bool FindEntryOfType(GuideReaderState& reader, u32 from, u16 type, EntryHeader* header, u32* found);

// Ties a reader to `file`, with nothing read yet and position 0.
void AttachGuideReader(GuideReaderState& reader, RtFile file);

// The reader of the CurrentGuide, tied to its file, with its position.
// For code that walks the CurrentGuide through the reader forms; it gives
// the position back to CurrentGuide.position itself when it is done.
GuideReaderState& CurrentGuideReader();

inline BodyView EntryBody(const Entry& entry) {
    return BodyView{entry.body, entry.body ? entry.header.bodyLength : 0u};
}

// For tests written against the 1 KiB read-ahead buffer the reader once
// had: where that buffer would stand now for the CurrentGuide (the index of
// the next byte to hand out in it, and how many bytes of the file it would
// hold; both 0 while nothing was handed out since the last header read or
// header load). Read like the u16 variables they were.
inline constexpr u32 kDecodeBufferSize = 1024;
struct ReadAheadView {
    u16 (*value)();
    operator u16() const { return value(); }
};
extern const ReadAheadView bufferIndex;
extern const ReadAheadView bufferFill;
