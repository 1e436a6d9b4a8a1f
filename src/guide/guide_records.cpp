/*
 * Converts guide headers and entry headers between bytes and structs, and reads decoded entry
 * bodies without leaving their bounds. Storing mirrors parsing at the same offsets, so the two
 * must change together. Body readers share the rule that bytes past the end count as zero: the
 * number readers get it from BodyByte, while the string readers test the offset before touching
 * the data. LocateSeeAlsoBlock builds on both, stepping over text lines and then reading a count.
 * The XOR is not undone here, so entry bytes must arrive decoded.
 */
#include "guide/guide_records.h"

#include <cstring>

#include "runtime/little_endian.h"

GuideHeader ParseGuideHeader(const u8* bytes, std::size_t size) {
    // The zeroed buffer lets every fixed offset below be read whatever `size` is. With 100 bytes
    // the title (8..47) is whole and the credits get only bytes 48..99. Input beyond 378 bytes is
    // ignored.
    u8 full[kGuideHeaderSize] = {};
    std::memcpy(full, bytes, size < kGuideHeaderSize ? size : kGuideHeaderSize);
    GuideHeader h{};
    std::memcpy(h.magic, full + kMagicOffset, 2);
    // Carried along unread, so that parsing and then storing gives back the same bytes.
    std::memcpy(h.notInterpreted, full + 2, 4);
    h.menuCount = LoadU16(full + kMenuCountOffset);
    std::memcpy(h.title, full + kTitleOffset, kTitleSize);
    for (u32 k = 0; k < kCreditCount; ++k)
        std::memcpy(h.credits[k], full + kCreditsOffset + kCreditSize * k, kCreditSize);
    return h;
}

void StoreGuideHeader(const GuideHeader& h, u8 bytes[kGuideHeaderSize]) {
    std::memcpy(bytes + kMagicOffset, h.magic, 2);
    std::memcpy(bytes + 2, h.notInterpreted, 4);
    StoreU16(bytes + kMenuCountOffset, h.menuCount);
    std::memcpy(bytes + kTitleOffset, h.title, kTitleSize);
    for (u32 k = 0; k < kCreditCount; ++k)
        std::memcpy(bytes + kCreditsOffset + kCreditSize * k, h.credits[k], kCreditSize);
}

EntryHeader ParseEntryHeader(const u8 bytes[kEntryHeaderSize]) {
    EntryHeader h{};
    h.entryType = LoadU16(bytes + kEntryTypeOffset);
    h.bodyLength = LoadU16(bytes + kBodyLengthOffset);
    h.itemCount = LoadU16(bytes + kItemCountOffset);
    h.seeAlsoFlag = LoadU16(bytes + kSeeAlsoFlagOffset);
    std::memcpy(h.notInterpreted, bytes + kEntryReservedOffset, kEntryReservedSize);
    h.previousEntry = LoadU32(bytes + kPreviousEntryOffset);
    h.nextEntry = LoadU32(bytes + kNextEntryOffset);
    return h;
}

void StoreEntryHeader(const EntryHeader& h, u8 bytes[kEntryHeaderSize]) {
    StoreU16(bytes + kEntryTypeOffset, h.entryType);
    StoreU16(bytes + kBodyLengthOffset, h.bodyLength);
    StoreU16(bytes + kItemCountOffset, h.itemCount);
    StoreU16(bytes + kSeeAlsoFlagOffset, h.seeAlsoFlag);
    std::memcpy(bytes + kEntryReservedOffset, h.notInterpreted, kEntryReservedSize);
    StoreU32(bytes + kPreviousEntryOffset, h.previousEntry);
    StoreU32(bytes + kNextEntryOffset, h.nextEntry);
}

bool HasGuideMagic(const u8* bytes) {
    return (bytes[0] == 'N' && bytes[1] == 'G') || (bytes[0] == 'E' && bytes[1] == 'H');
}

bool HasGuideMagic(const GuideHeader& header) { return HasGuideMagic(header.magic); }

std::string_view FixedFieldString(const char* field, std::size_t width) {
    // The search stops at `width`, so a full field without a zero byte is not overrun. The result
    // points into `field` and is valid only as long as that memory is.
    const void* zero = std::memchr(field, 0, width);
    std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - field)
                              : width;
    return std::string_view(field, length);
}

std::string_view GuideTitle(const GuideHeader& header) {
    return FixedFieldString(header.title, kTitleSize);
}

std::string_view GuideCredit(const GuideHeader& header, int index) {
    if (index < 0 || index >= static_cast<int>(kCreditCount)) return {};
    return FixedFieldString(header.credits[index], kCreditSize);
}

bool NextEntryOffset(u32 offset, const EntryHeader& header, u32* next) {
    // Summed in 64 bits so that overflow can be seen: offset 378 with a 100-byte body gives 378 +
    // 26 + 100 = 504. When the sum does not fit, `*next` is left untouched.
    std::uint64_t step = std::uint64_t{offset} + kEntryHeaderSize + header.bodyLength;
    if (step > 0xFFFFFFFFull) return false;
    *next = static_cast<u32>(step);
    return true;
}

// Offsets are widened before adding, so a number that starts near 4 GiB
// never wraps around to the start of the body.
u16 BodyU16(BodyView body, u32 at) {
    const std::uint64_t from = at;
    return static_cast<u16>(BodyByte(body, from) | (BodyByte(body, from + 1) << 8));
}

u32 BodyU32(BodyView body, u32 at) {
    // The first test keeps the subtraction from wrapping. In a 10-byte body, offset 6 is loaded
    // whole, while offset 7 goes byte by byte and gets zero as its top byte.
    if (at < body.size && body.size - at >= 4) return LoadU32(body.data + at);
    const std::uint64_t from = at;
    u32 value = 0;
    for (u32 k = 0; k < 4; ++k) value |= static_cast<u32>(BodyByte(body, from + k)) << (8 * k);
    return value;
}

u32 SkipBodyString(BodyView body, u32 at) {
    if (at >= body.size) return at + 1;
    const void* zero = std::memchr(body.data + at, 0, body.size - at);
    // One past the end, as if a zero byte stood at body.size. LocateSeeAlsoBlock relies on this to
    // notice that the text has run out.
    if (zero == nullptr) return body.size + 1;
    return static_cast<u32>(static_cast<const u8*>(zero) - body.data) + 1;
}

std::string_view BodyString(BodyView body, u32 at) {
    if (at >= body.size) return {};
    const char* start = reinterpret_cast<const char*>(body.data + at);
    return FixedFieldString(start, body.size - at);
}

ShortEntryItem ShortEntryItemAt(BodyView body, u32 index) {
    u32 at = kShortEntryItemSize * index;
    ShortEntryItem item{};
    item.notInterpreted[0] = BodyByte(body, at);
    item.notInterpreted[1] = BodyByte(body, at + 1);
    item.target = BodyU32(body, at + kShortEntryTargetOffset);
    return item;
}

SeeAlsoBlock LocateSeeAlsoBlock(BodyView body, u16 lineCount) {
    u32 at = 0;
    for (u32 i = 0; i < lineCount; ++i) {
        // An empty line is one zero byte; no search needed.
        at = (at < body.size && body.data[at] == 0) ? at + 1 : SkipBodyString(body, at);
        // Past the body every further line is one virtual zero byte.
        if (at > body.size) {
            at += lineCount - i - 1;
            break;
        }
    }
    SeeAlsoBlock block{};
    block.referenceCount = BodyU16(body, at);
    block.offsetsAt = at + 2;
    // Each reference takes four bytes, so a count of 3 at offset 20 puts the offsets at 22 and the
    // titles at 34.
    block.titlesAt = block.offsetsAt + 4u * block.referenceCount;
    return block;
}
