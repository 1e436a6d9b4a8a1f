// The 72 bytes of the options record, as memory holds them and as the
// profile stores them.
#include "options/options_record.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(OptionsRecord, IsStoredLittleEndianFieldByField) {
    OptionsRecord r{};
    r.background = -2;
    r.foreground = 0x01020309;
    r.pointSize = 0xA10B;
    r.styleFlags = 0x0021;
    std::memcpy(r.faceName, "Mono", 5);
    for (std::size_t i = 33; i < kOptionsFaceNameSize; ++i) r.faceName[i] = static_cast<char>(0xC0 + i);
    u8 bytes[kOptionsRecordSize];
    StoreOptionsRecord(r, bytes);

    u8 expected[kOptionsRecordSize] = {0xFE, 0xFF, 0xFF, 0xFF, 0x09, 0x03, 0x02, 0x01,
                                       0x0B, 0xA1, 0x21, 0x00, 'M',  'o',  'n',  'o'};
    for (std::size_t i = 33; i < kOptionsFaceNameSize; ++i) expected[12 + i] = static_cast<u8>(0xC0 + i);
    for (std::size_t i = 0; i < kOptionsRecordSize; ++i) EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;

    const OptionsRecord back = LoadOptionsRecord(bytes);
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
    EXPECT_EQ(back.background, -2);
    EXPECT_EQ(back.pointSize, 0xA10B);
}

// Text in "Neutral" on "Background": a first run without a profile shows
// its text (colour 0 on colour 0 would hide it).
TEST(OptionsRecord, StartsWithNeutralTextOnTheBackgroundAndNoFont) {
    EXPECT_EQ(CurrentOptions.background, 0);
    EXPECT_EQ(CurrentOptions.foreground, 7);
    EXPECT_EQ(CurrentOptions.pointSize, 0);
    EXPECT_EQ(CurrentOptions.styleFlags, 0);
    for (char c : CurrentOptions.faceName) EXPECT_EQ(c, '\0');
}

}  // namespace
