#pragma once
// The records of a guide file, decoded field by field from bytes.
//
// A guide file is a 378-byte header stored as is, followed by entries stored
// XOR 0x1A. Every entry is a 26-byte header and a body of `bodyLength` bytes;
// the next entry follows directly. Numbers are little-endian.
#include <string_view>

#include "runtime/types.h"

inline constexpr u32 kGuideHeaderSize = 378;
inline constexpr u32 kEntryHeaderSize = 26;
inline constexpr u8 kGuideXorKey = 0x1A;

inline constexpr u16 kShortEntry = 0;
inline constexpr u16 kLongEntry = 1;
inline constexpr u16 kMenuEntry = 2;

// GuideHeader layout: offset and width of each field.
inline constexpr u32 kMagicOffset = 0;
inline constexpr u32 kMenuCountOffset = 6;
inline constexpr u32 kTitleOffset = 8;
inline constexpr u32 kTitleSize = 40;
inline constexpr u32 kCreditsOffset = 48;
inline constexpr u32 kCreditSize = 66;
inline constexpr u32 kCreditCount = 5;

struct GuideHeader {
    u8 magic[2];                          // "NG" or "EH"
    u8 notInterpreted[4];                 // bytes 2..5
    u16 menuCount;                        // number of menu entries
    char title[kTitleSize];               // string in a fixed field
    char credits[kCreditCount][kCreditSize];  // five strings in fixed fields
};

// EntryHeader layout.
inline constexpr u32 kEntryTypeOffset = 0;
inline constexpr u32 kBodyLengthOffset = 2;
inline constexpr u32 kItemCountOffset = 4;
inline constexpr u32 kSeeAlsoFlagOffset = 6;
inline constexpr u32 kEntryReservedOffset = 8;
inline constexpr u32 kEntryReservedSize = 10;
inline constexpr u32 kPreviousEntryOffset = 18;
inline constexpr u32 kNextEntryOffset = 22;

struct EntryHeader {
    u16 entryType;                        // 0 short, 1 long, 2 menu, other: never shown
    u16 bodyLength;                       // body bytes after the header
    u16 itemCount;                        // choices, lines or menu strings
    u16 seeAlsoFlag;                      // long entry: body ends with a see-also block
    u8 notInterpreted[kEntryReservedSize];
    u32 previousEntry;                    // 0 = none
    u32 nextEntry;                        // 0 = none
};

// A short entry's body starts with `itemCount` of these 6-byte records.
inline constexpr u32 kShortEntryItemSize = 6;
inline constexpr u32 kShortEntryTargetOffset = 2;

struct ShortEntryItem {
    u8 notInterpreted[2];
    u32 target;                           // entry offset the choice leads to
};

// Header bytes as stored -> fields. `size` may be less than 378 for a short
// file: the missing bytes read as zero.
GuideHeader ParseGuideHeader(const u8* bytes, std::size_t size);
void StoreGuideHeader(const GuideHeader& header, u8 bytes[kGuideHeaderSize]);

// Decoded entry header bytes (26) -> fields, and back.
EntryHeader ParseEntryHeader(const u8 bytes[kEntryHeaderSize]);
void StoreEntryHeader(const EntryHeader& header, u8 bytes[kEntryHeaderSize]);

// True for "NG" and "EH", compared exactly as stored. Looks at two bytes.
bool HasGuideMagic(const u8* bytes);
bool HasGuideMagic(const GuideHeader& header);

// A string in a fixed-size field: up to its first zero byte, or the whole
// field when it holds none.
std::string_view FixedFieldString(const char* field, std::size_t width);
std::string_view GuideTitle(const GuideHeader& header);
std::string_view GuideCredit(const GuideHeader& header, int index);  // index 0..4

// Offset of the entry after the one at `offset`. False when stepping would
// wrap around 4 GiB.
bool NextEntryOffset(u32 offset, const EntryHeader& header, u32* next);

// A decoded entry body, read inside its bounds only. Bytes past the end of
// the body read as zero, so counts larger than the body give zeros instead of
// taking bytes from elsewhere.
struct BodyView {
    const u8* data;  // may be null when size is 0
    u32 size;
};

inline u8 BodyByte(BodyView body, std::uint64_t at) { return at < body.size ? body.data[at] : 0; }
u16 BodyU16(BodyView body, u32 at);
u32 BodyU32(BodyView body, u32 at);

// Offset just after the zero byte of the string that starts at `at`. A
// string that runs past the body ends at the body's end (plus the zero that
// would follow it).
u32 SkipBodyString(BodyView body, u32 at);
// The bytes of the string at `at`, cut at the body's end.
std::string_view BodyString(BodyView body, u32 at);

ShortEntryItem ShortEntryItemAt(BodyView body, u32 index);

// The see-also block at the end of a long entry's body.
struct SeeAlsoBlock {
    u16 referenceCount;  // n
    u32 offsetsAt;       // body offset of the n u32 entry offsets
    u32 titlesAt;        // body offset of the first of the n titles
};

// Locates the block after the `lineCount` text lines that start at body
// offset 0. Only meaningful when the entry's seeAlsoFlag is non-zero.
SeeAlsoBlock LocateSeeAlsoBlock(BodyView body, u16 lineCount);
