/*
 * Assembles a guide file in memory from a fixed header, a list of entry specs and optional
 * trailing bytes. Adding an entry appends a spec whose links are zero placeholders, with fixups
 * that note where each target belongs; later calls can still change its header values. Build lays
 * the entries out back to back, turns targets into file offsets, encodes what follows the header
 * and cuts the result last. It works on copies, so a builder can be built, changed and built
 * again.
 */
#include "support/guide_builder.h"

#include <cstring>
#include <fstream>

#include "guide/guide_records.h"
#include "runtime/little_endian.h"
#include "support/guide_bytes.h"

namespace {

// Zeroing the whole field first clears the rest of a longer earlier value: "Title" in 40 bytes
// leaves 35 zeros.
void PutField(u8* field, std::size_t width, const std::string& s) {
    std::memset(field, 0, width);
    std::memcpy(field, s.data(), s.size() < width ? s.size() : width);
}

// Encodes or decodes bytes of the entry area (XOR 0x1A).
Bytes XorGuideBytes(Bytes bytes) {
    for (u8& b : bytes) b ^= kGuideXorKey;
    return bytes;
}

}  // namespace

GuideBuilder::GuideBuilder() {
    std::memset(header_, 0, sizeof header_);
    header_[0] = 'N';
    header_[1] = 'G';
}

GuideBuilder& GuideBuilder::Magic(std::string twoBytes) {
    header_[0] = twoBytes.size() > 0 ? static_cast<u8>(twoBytes[0]) : 0;
    header_[1] = twoBytes.size() > 1 ? static_cast<u8>(twoBytes[1]) : 0;
    return *this;
}

GuideBuilder& GuideBuilder::MenuCount(u16 count) {
    StoreU16(header_ + kMenuCountOffset, count);
    // Marks the count as chosen, so Build keeps it even when it is 0.
    menuCountSet_ = true;
    return *this;
}

GuideBuilder& GuideBuilder::Title(std::string title) {
    PutField(header_ + kTitleOffset, kTitleSize, title);
    return *this;
}

GuideBuilder& GuideBuilder::Credit(int index, std::string text) {
    if (index < 0 || index >= static_cast<int>(kCreditCount)) return *this;
    PutField(header_ + kCreditsOffset + kCreditSize * static_cast<u32>(index), kCreditSize, text);
    return *this;
}

GuideBuilder& GuideBuilder::HeaderByte(u32 offset, u8 value) {
    if (offset < sizeof header_) header_[offset] = value;
    return *this;
}

// Each item takes 6 bytes, a zero u16 and a u32 link, and the strings follow after the last item.
// "one" and "two" give 12 + 4 + 4 = 20 bytes, with links at 2 and 8.
int GuideBuilder::AddShort(const std::vector<Choice>& choices) {
    EntrySpec e;
    e.type = kShortEntry;
    e.itemCount = static_cast<u16>(choices.size());
    for (const Choice& c : choices) {
        PutU16(e.body, 0);
        // The position is taken before the placeholder goes in, so it marks the first byte of the
        // u32 that Build overwrites.
        e.fixups.emplace_back(static_cast<u32>(e.body.size()), c.target);
        PutU32(e.body, 0);
    }
    for (const Choice& c : choices) PutString(e.body, c.text);
    entries_.push_back(std::move(e));
    return EntryCount() - 1;
}

int GuideBuilder::AddLong(const std::vector<std::string>& lines,
                          const std::vector<Choice>& seeAlso) {
    EntrySpec e;
    e.type = kLongEntry;
    e.itemCount = static_cast<u16>(lines.size());
    for (const std::string& l : lines) PutString(e.body, l);
    // Without references the flag stays 0 and the body ends after the lines. For the line "ab" and
    // references "R1" and "R2" the count lies at 3, the links at 5 and 9, and the strings from 13.
    if (!seeAlso.empty()) {
        e.seeAlsoFlag = 1;
        PutU16(e.body, static_cast<u16>(seeAlso.size()));
        for (const Choice& c : seeAlso) {
            e.fixups.emplace_back(static_cast<u32>(e.body.size()), c.target);
            PutU32(e.body, 0);
        }
        for (const Choice& c : seeAlso) PutString(e.body, c.text);
    }
    entries_.push_back(std::move(e));
    return EntryCount() - 1;
}

int GuideBuilder::AddMenu(const std::string& title, const std::vector<Choice>& choices) {
    EntrySpec e;
    e.type = kMenuEntry;
    // The title counts as an item, though it has no link: three choices give n = 4, so 12 link
    // bytes, 32 gap bytes and strings from 44.
    const u32 n = static_cast<u32>(choices.size()) + 1;
    e.itemCount = static_cast<u16>(n);
    for (const Choice& c : choices) {
        e.fixups.emplace_back(static_cast<u32>(e.body.size()), c.target);
        PutU32(e.body, 0);
    }
    e.body.insert(e.body.end(), 8 * n, 0);
    PutString(e.body, title);
    for (const Choice& c : choices) PutString(e.body, c.text);
    entries_.push_back(std::move(e));
    ++menusAdded_;
    return EntryCount() - 1;
}

// The body gets no fixups, so links inside it must already be file offsets. A menu type given here
// does not raise the default menu count.
int GuideBuilder::AddRaw(u16 type, Bytes body, u16 itemCount, u16 seeAlsoFlag) {
    EntrySpec e;
    e.type = type;
    e.itemCount = itemCount;
    e.seeAlsoFlag = seeAlsoFlag;
    e.body = std::move(body);
    entries_.push_back(std::move(e));
    return EntryCount() - 1;
}

// The target may name an entry added later, since it is resolved in Build; `entry` itself must
// exist, or at() throws.
GuideBuilder& GuideBuilder::Previous(int entry, Target target) {
    entries_.at(static_cast<std::size_t>(entry)).previous = target;
    return *this;
}

GuideBuilder& GuideBuilder::Next(int entry, Target target) {
    entries_.at(static_cast<std::size_t>(entry)).next = target;
    return *this;
}

GuideBuilder& GuideBuilder::ItemCount(int entry, u16 count) {
    entries_.at(static_cast<std::size_t>(entry)).itemCount = count;
    return *this;
}

GuideBuilder& GuideBuilder::SeeAlsoFlag(int entry, u16 flag) {
    entries_.at(static_cast<std::size_t>(entry)).seeAlsoFlag = flag;
    return *this;
}

GuideBuilder& GuideBuilder::BodyLength(int entry, u16 length) {
    entries_.at(static_cast<std::size_t>(entry)).bodyLength = length;
    return *this;
}

GuideBuilder& GuideBuilder::EntryType(int entry, u16 type) {
    entries_.at(static_cast<std::size_t>(entry)).type = type;
    return *this;
}

// Covers the entries added so far, so call it after the last one. The first entry's previous link
// and the last one's next link are left as they were.
GuideBuilder& GuideBuilder::ChainInOrder() {
    for (int i = 0; i < EntryCount(); ++i) {
        if (i > 0) Previous(i, Ref(i - 1));
        if (i + 1 < EntryCount()) Next(i, Ref(i + 1));
    }
    return *this;
}

GuideBuilder& GuideBuilder::Trailer(Bytes bytes) {
    trailer_ = std::move(bytes);
    return *this;
}

GuideBuilder& GuideBuilder::TruncateTo(std::size_t size) {
    truncate_ = size;
    return *this;
}

GuideBuilder& GuideBuilder::Encode(bool on) {
    encode_ = on;
    return *this;
}

// Bodies of 10 and 0 bytes put three entries at 378, 414 and 440. When `entry` equals EntryCount()
// the result is the end of the last entry.
u32 GuideBuilder::OffsetOf(int entry) const {
    u32 offset = kGuideHeaderSize;
    for (int i = 0; i < entry; ++i)
        offset += kEntryHeaderSize + static_cast<u32>(entries_.at(static_cast<std::size_t>(i)).body.size());
    return offset;
}

std::vector<u32> GuideBuilder::Offsets() const {
    std::vector<u32> offsets;
    offsets.reserve(entries_.size());
    u32 offset = kGuideHeaderSize;
    for (const EntrySpec& e : entries_) {
        offsets.push_back(offset);
        offset += kEntryHeaderSize + static_cast<u32>(e.body.size());
    }
    return offsets;
}

u32 GuideBuilder::Resolve(Target t, const std::vector<u32>& offsets) const {
    if (!t.isIndex) return t.value;
    // An index past the entries added resolves as OffsetOf would.
    return t.value < offsets.size() ? offsets[t.value] : OffsetOf(static_cast<int>(t.value));
}

Bytes GuideBuilder::Build() const {
    Bytes out(header_, header_ + sizeof header_);
    // Goes into the copy, not header_, so menus added after this build still count in the next
    // one.
    if (!menuCountSet_) StoreU16(out.data() + kMenuCountOffset, static_cast<u16>(menusAdded_));
    // Offsets once up front: guides of tens of thousands of entries build in
    // linear time.
    const std::vector<u32> offsets = Offsets();
    Bytes area;
    for (const EntrySpec& e : entries_) {
        EntryHeader h{};
        h.entryType = e.type;
        h.bodyLength = e.bodyLength ? *e.bodyLength : static_cast<u16>(e.body.size());
        h.itemCount = e.itemCount;
        h.seeAlsoFlag = e.seeAlsoFlag;
        h.previousEntry = Resolve(e.previous, offsets);
        h.nextEntry = Resolve(e.next, offsets);
        u8 raw[kEntryHeaderSize];
        StoreEntryHeader(h, raw);
        area.insert(area.end(), raw, raw + kEntryHeaderSize);
        Bytes body = e.body;
        for (const auto& [at, target] : e.fixups) StoreU32(body.data() + at, Resolve(target, offsets));
        area.insert(area.end(), body.begin(), body.end());
    }
    area.insert(area.end(), trailer_.begin(), trailer_.end());
    if (encode_) area = XorGuideBytes(std::move(area));
    out.insert(out.end(), area.begin(), area.end());
    // Cutting comes last, so the size counts the finished file and may fall inside the header; a
    // size past the end changes nothing.
    if (truncate_ && *truncate_ < out.size()) out.resize(*truncate_);
    return out;
}

void GuideBuilder::WriteTo(const std::string& path) const {
    Bytes bytes = Build();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
