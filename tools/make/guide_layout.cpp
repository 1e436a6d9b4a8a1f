/*
 * Turns a parsed source into the bytes of a guide in two steps. PlanMenu and PlanEntry build each
 * body with zeros where links go and note those places in targets; the sizes of the bodies then
 * fix the offset of each entry, and LayOutGuide writes the offsets over the zeros. The plan points
 * at the choices in the source, so the source must stay unchanged meanwhile. Bytes are put out
 * only when no error was found.
 */
#include "guide_layout.h"

#include <cstring>

#include "guide/guide_records.h"
#include "runtime/little_endian.h"

namespace {

constexpr u32 kMaxBody = 0xFFFF;

// Low byte first, whatever the machine's own order is.
void PutU16(std::vector<u8>& b, u16 v) {
    b.push_back(static_cast<u8>(v));
    b.push_back(static_cast<u8>(v >> 8));
}

void PutU32(std::vector<u8>& b, u32 v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<u8>(v >> (8 * i)));
}

void PutString(std::vector<u8>& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}

// Pads with zero bytes; a text as long as the field fills it and leaves no zero at its end.
void PutField(char* field, std::size_t width, const std::string& s) {
    std::memset(field, 0, width);
    std::memcpy(field, s.data(), s.size() < width ? s.size() : width);
}

// One entry of the file: its header fields and body, targets still labels.
struct Planned {
    int line;
    EntryHeader header{};
    std::vector<u8> body;
    std::vector<std::pair<u32, const SourceChoice*>> targets;  // body offset of a u32 -> choice
};

// The place is noted as an offset, not a pointer, because the body still grows and its bytes may
// move.
void PutTarget(Planned& p, const SourceChoice& c) {
    p.targets.emplace_back(static_cast<u32>(p.body.size()), &c);
    PutU32(p.body, 0);
}

Planned PlanMenu(const SourceMenu& menu) {
    Planned p;
    p.line = menu.line;
    const u32 n = static_cast<u32>(menu.choices.size()) + 1;
    p.header.entryType = kMenuEntry;
    p.header.itemCount = static_cast<u16>(n);
    for (const SourceChoice& c : menu.choices) PutTarget(p, c);
    // With 3 choices n is 4: 12 bytes of targets, 32 zero bytes here, and the title starts at
    // offset 44 of the body.
    p.body.insert(p.body.end(), 8 * n, 0);  // bytes the viewer does not interpret
    PutString(p.body, menu.title);
    for (const SourceChoice& c : menu.choices) PutString(p.body, c.text);
    return p;
}

Planned PlanEntry(const SourceEntry& e) {
    Planned p;
    p.line = e.line;
    p.header.entryType = e.type;
    if (e.type == kShortEntry) {
        p.header.itemCount = static_cast<u16>(e.choices.size());
        for (const SourceChoice& c : e.choices) {
            // Two zero bytes go before each target, so the targets lie 6 bytes apart, at offsets
            // 2, 8, 14 and so on.
            PutU16(p.body, 0);
            PutTarget(p, c);
        }
        for (const SourceChoice& c : e.choices) PutString(p.body, c.text);
    } else {
        p.header.itemCount = static_cast<u16>(e.lines.size());
        for (const std::string& l : e.lines) PutString(p.body, l);
        // Without references not even their count is written; the flag in the header tells the two
        // forms apart.
        if (!e.seeAlso.empty()) {
            p.header.seeAlsoFlag = 1;
            PutU16(p.body, static_cast<u16>(e.seeAlso.size()));
            for (const SourceChoice& c : e.seeAlso) PutTarget(p, c);
            for (const SourceChoice& c : e.seeAlso) PutString(p.body, c.text);
        }
    }
    return p;
}

}  // namespace

bool LayOutGuide(const GuideSource& source, MadeGuide* guide, SourceErrors* errors) {
    std::vector<Planned> plan;
    for (const SourceMenu& m : source.menus) plan.push_back(PlanMenu(m));
    const std::size_t firstEntry = plan.size();
    for (const SourceEntry& e : source.entries) plan.push_back(PlanEntry(e));

    // Offsets, from the sizes of the bodies alone.
    std::map<std::string, u32> offsets;
    std::map<std::string, int> definedAt;
    std::vector<u32> at(plan.size());
    // Wider than an offset, so that growing past 32 bits shows in the test below instead of
    // wrapping round to a small number.
    std::uint64_t position = kGuideHeaderSize;
    for (std::size_t i = 0; i < plan.size(); ++i) {
        // A body that is too big is reported but still counted, so that later errors are found in
        // the same run. Its length would not fit bodyLength, but the error keeps the guide from
        // being put out.
        if (plan[i].body.size() > kMaxBody)
            errors->Add(plan[i].line, "the entry's body takes " + std::to_string(plan[i].body.size()) +
                                                 " bytes; an entry holds at most " + std::to_string(kMaxBody));
        at[i] = static_cast<u32>(position);
        position += kEntryHeaderSize + plan[i].body.size();
        if (position > 0xFFFFFFFFull) {
            errors->Add(plan[i].line, "the guide grows past 4 GiB here");
            return false;
        }
    }
    for (std::size_t k = 0; k < source.entries.size(); ++k) {
        const SourceEntry& e = source.entries[k];
        // The parser leaves the label empty when it refused it, and has reported that already.
        if (e.label.empty()) continue;
        // The first definition keeps the label; a later one is reported with the line of the
        // first.
        auto [it, fresh] = definedAt.emplace(e.label, e.line);
        if (!fresh) {
            errors->Add(e.line, "label \"" + e.label + "\" is defined already, at line " +
                                           std::to_string(it->second));
            continue;
        }
        offsets[e.label] = at[firstEntry + k];
    }

    // Short and long entries are chained in source order.
    for (std::size_t i = firstEntry; i < plan.size(); ++i) {
        // Menus lie before firstEntry and stay out of the chain. The first entry's link back and
        // the last one's link on keep the 0 they were initialised with.
        if (i > firstEntry) plan[i].header.previousEntry = at[i - 1];
        if (i + 1 < plan.size()) plan[i].header.nextEntry = at[i + 1];
    }

    for (Planned& p : plan) {
        for (const auto& [where, choice] : p.targets) {
            // A choice without a label keeps the 0 that PutTarget wrote.
            if (choice->label.empty()) continue;
            auto found = offsets.find(choice->label);
            if (found == offsets.end()) {
                errors->Add(choice->line, "unknown label \"" + choice->label + "\"");
                continue;
            }
            StoreU32(p.body.data() + where, found->second);
        }
        p.header.bodyLength = static_cast<u16>(p.body.size());
    }
    // Counts the errors of the parse too, so a source with a bad line stops here even when its
    // labels are right.
    if (!errors->Empty()) return false;

    GuideHeader header{};
    header.magic[0] = static_cast<u8>(source.magic[0]);
    header.magic[1] = static_cast<u8>(source.magic[1]);
    header.menuCount = static_cast<u16>(source.menus.size());
    PutField(header.title, kTitleSize, source.title);
    for (std::size_t k = 0; k < source.credits.size() && k < kCreditCount; ++k)
        PutField(header.credits[k], kCreditSize, source.credits[k]);

    std::vector<u8>& out = guide->bytes;
    out.assign(kGuideHeaderSize, 0);
    StoreGuideHeader(header, out.data());
    out.reserve(static_cast<std::size_t>(position));
    for (const Planned& p : plan) {
        u8 raw[kEntryHeaderSize];
        StoreEntryHeader(p.header, raw);
        out.insert(out.end(), raw, raw + kEntryHeaderSize);
        out.insert(out.end(), p.body.begin(), p.body.end());
    }
    // The guide's header stays plain; what follows is XORed, entry headers included. The same XOR
    // again gives the bytes back.
    for (std::size_t i = kGuideHeaderSize; i < out.size(); ++i) out[i] ^= kGuideXorKey;
    guide->offsets = std::move(offsets);
    return true;
}

bool MakeGuide(std::string_view sourceText, MadeGuide* guide, SourceErrors* errors, u16 codePage) {
    // When FindCodePage gives null, the page is chosen from the text, as it is for 0.
    const CodePage* page = codePage ? FindCodePage(codePage) : nullptr;
    guide->codePage = page ? page : &ChooseSourceCodePage(sourceText);
    GuideSource source = ParseGuideSource(sourceText, *guide->codePage, errors);
    // Laid out whatever the parse found, so that an unknown or doubled label
    // is reported in the same run as the other errors.
    return LayOutGuide(source, guide, errors);
}
