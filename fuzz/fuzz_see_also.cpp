// Any bytes as a long entry's line count, see-also flag and body: the
// see-also references handed out lie inside the body, in order, and the walk
// ends. The first four bytes are the line count and the flag, the rest (its
// last 65535 bytes, all a body can hold) is the body.
#include <cstdint>

#include "fuzz_check.h"
#include "view/see_also.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    EntryHeader header{};
    header.entryType = kLongEntry;
    header.itemCount = static_cast<u16>(data[0] | (data[1] << 8));
    header.seeAlsoFlag = static_cast<u16>(data[2] | (data[3] << 8));
    // The body ends where the input ends (libFuzzer hands each input over in
    // a block of exactly its size), so any read past the body is an ASan
    // finding without a copy. A longer input gives its last 65535 bytes.
    const size_t bodySize = size - 4 > 65535 ? 65535 : size - 4;
    const BodyView body{bodySize == 0 ? nullptr : data + size - bodySize, static_cast<u32>(bodySize)};

    SeeAlsoCursor cursor = FirstSeeAlso(header, body);
    const u16 declared = cursor.remaining;
    Check(header.seeAlsoFlag != 0 || declared == 0);
    const u8* lastTitle = nullptr;
    u32 count = 0;
    SeeAlsoReference reference;
    while (NextSeeAlso(cursor, &reference)) {
        ++count;
        Check(count <= declared);
        // Each reference takes at least its four offset bytes and one title byte.
        Check(count * 5 <= body.size);
        const auto* title = reinterpret_cast<const u8*>(reference.title.data());
        Check(title >= body.data && title + reference.title.size() <= body.data + body.size);
        Check(lastTitle == nullptr || title > lastTitle);
        lastTitle = title;
    }
    Check(!NextSeeAlso(cursor, &reference));
    return 0;
}
