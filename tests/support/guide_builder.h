#pragma once
// Writes guide files byte by byte for tests, fuzz seeds and benchmarks.
//
//   GuideBuilder g;
//   g.Title("Demo").Credit(0, "by us").MenuCount(1);
//   int menu = g.AddMenu("File", {{"Open", g.Ref(1)}});
//   int list = g.AddShort({{"first", g.Ref(2)}});
//   int page = g.AddLong({"line one", "line two"}, {{"See", g.Ref(1)}});
//   std::vector<u8> bytes = g.Build();   // g.OffsetOf(page) is its offset
//
// Entries are laid out from offset 378 in the order they were added; a Ref
// to an entry index turns into that entry's offset when the file is built.
// Everything from byte 378 on is stored XOR 0x1A unless Encode(false).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/types.h"

using Bytes = std::vector<u8>;

class GuideBuilder {
public:
    // An entry offset to store: either a fixed value or an entry's index.
    struct Target {
        bool isIndex = false;
        u32 value = 0;
    };
    struct Choice {
        std::string text;
        Target target;
    };

    static Target Ref(int entryIndex) { return Target{true, static_cast<u32>(entryIndex)}; }
    static Target At(u32 offset) { return Target{false, offset}; }

    GuideBuilder();

    // Header. Magic defaults to "NG", menu count to the number of menus added.
    GuideBuilder& Magic(std::string twoBytes);
    GuideBuilder& MenuCount(u16 count);
    GuideBuilder& Title(std::string title);  // cut to 40 bytes, no zero when 40
    GuideBuilder& Credit(int index, std::string text);  // index 0..4, cut to 66; others ignored
    GuideBuilder& HeaderByte(u32 offset, u8 value);  // overrides any header byte (0..377)

    // Entries; each returns its index.
    int AddShort(const std::vector<Choice>& choices);
    int AddLong(const std::vector<std::string>& lines, const std::vector<Choice>& seeAlso = {});
    int AddMenu(const std::string& title, const std::vector<Choice>& choices);
    // Any type with a body given as bytes (the header's counts as given).
    int AddRaw(u16 type, Bytes body, u16 itemCount = 0, u16 seeAlsoFlag = 0);

    // Changes to an entry's header after the fact.
    GuideBuilder& Previous(int entry, Target target);
    GuideBuilder& Next(int entry, Target target);
    GuideBuilder& ItemCount(int entry, u16 count);
    GuideBuilder& SeeAlsoFlag(int entry, u16 flag);
    GuideBuilder& BodyLength(int entry, u16 length);  // stored value; body bytes stay
    GuideBuilder& EntryType(int entry, u16 type);
    // Chains every entry to the one before and after it, in the order added.
    GuideBuilder& ChainInOrder();

    // Bytes after the last entry (encoded like entries when encoding is on).
    GuideBuilder& Trailer(Bytes bytes);
    // Cuts the built file to `size` bytes (a damaged file).
    GuideBuilder& TruncateTo(std::size_t size);
    GuideBuilder& Encode(bool on);

    u32 OffsetOf(int entry) const;  // valid for any entry added so far
    int EntryCount() const { return static_cast<int>(entries_.size()); }

    Bytes Build() const;
    // Writes the built file to `path`.
    void WriteTo(const std::string& path) const;

private:
    struct EntrySpec {
        u16 type = 0;
        std::optional<u16> bodyLength;
        u16 itemCount = 0;
        u16 seeAlsoFlag = 0;
        Target previous;
        Target next;
        Bytes body;  // with targets at `fixups` still to be filled in
        std::vector<std::pair<u32, Target>> fixups;  // body offset of a u32 -> target
    };

    std::vector<u32> Offsets() const;  // of every entry, in order
    u32 Resolve(Target t, const std::vector<u32>& offsets) const;

    u8 header_[378];
    bool menuCountSet_ = false;
    int menusAdded_ = 0;
    std::vector<EntrySpec> entries_;
    Bytes trailer_;
    std::optional<std::size_t> truncate_;
    bool encode_ = true;
};
