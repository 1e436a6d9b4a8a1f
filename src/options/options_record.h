#pragma once
// The display options of the text pane: its colours and the chosen font.
// The same 72 bytes, little-endian, are the value stored in the profile:
//
//   offset  size  field
//        0     4  background   colour index (signed)
//        4     4  foreground   colour index (signed)
//        8     2  pointSize    of the chosen font, whole points
//       10     2  styleFlags   FATTRS selection bits: 0x0001 italic, 0x0020 bold
//       12    60  faceName     of the chosen font, ends with a zero byte
//
// The program writes at most 32 characters of face name and a zero byte;
// the face name's bytes after those keep what the record held, so a stored
// record brings them back unchanged.
#include "runtime/types.h"

inline constexpr std::size_t kOptionsRecordSize = 72;
inline constexpr std::size_t kOptionsFaceNameSize = 60;

struct OptionsRecord {
    i32 background;
    i32 foreground;
    u16 pointSize;
    u16 styleFlags;
    char faceName[kOptionsFaceNameSize];
};

// The colour indices the colour dialog offers for these two.
inline constexpr i32 kColourBackground = 0;
inline constexpr i32 kColourNeutral = 7;

// The options in effect. Until a profile says otherwise: text in "Neutral"
// on "Background" (not the background colour on itself), no font.
extern OptionsRecord CurrentOptions;

void StoreOptionsRecord(const OptionsRecord& record, u8 (&bytes)[kOptionsRecordSize]);
OptionsRecord LoadOptionsRecord(const u8 (&bytes)[kOptionsRecordSize]);
