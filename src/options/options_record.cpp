/*
 * Holds the options in effect and converts them to and from their 72 stored bytes. Both functions
 * use the same offsets, so a change to one needs the same change in the other, and profiles
 * already written depend on the layout.
 */
#include "options/options_record.h"

#include <cstring>

#include "runtime/little_endian.h"

OptionsRecord CurrentOptions = {kColourBackground, kColourNeutral, 0, 0, {}};

namespace {

constexpr std::size_t kBackgroundAt = 0;
constexpr std::size_t kForegroundAt = 4;
constexpr std::size_t kPointSizeAt = 8;
constexpr std::size_t kStyleFlagsAt = 10;
constexpr std::size_t kFaceNameAt = 12;
// The name must end exactly where the record does: 12 + 60 = 72.
static_assert(kFaceNameAt + kOptionsFaceNameSize == kOptionsRecordSize);

}  // namespace

void StoreOptionsRecord(const OptionsRecord& record, u8 (&bytes)[kOptionsRecordSize]) {
    // The cast keeps the bit pattern of negative colours: -2 is stored as 0xFFFFFFFE and loads as
    // -2 again.
    StoreU32(bytes + kBackgroundAt, static_cast<u32>(record.background));
    StoreU32(bytes + kForegroundAt, static_cast<u32>(record.foreground));
    StoreU16(bytes + kPointSizeAt, record.pointSize);
    StoreU16(bytes + kStyleFlagsAt, record.styleFlags);
    std::memcpy(bytes + kFaceNameAt, record.faceName, kOptionsFaceNameSize);
}

OptionsRecord LoadOptionsRecord(const u8 (&bytes)[kOptionsRecordSize]) {
    OptionsRecord record{};
    record.background = static_cast<i32>(LoadU32(bytes + kBackgroundAt));
    record.foreground = static_cast<i32>(LoadU32(bytes + kForegroundAt));
    record.pointSize = LoadU16(bytes + kPointSizeAt);
    record.styleFlags = LoadU16(bytes + kStyleFlagsAt);
    std::memcpy(record.faceName, bytes + kFaceNameAt, kOptionsFaceNameSize);
    return record;
}
