// make_browser_guide FILE: the guide the browser tests export beside the
// sample guide: two menus (one choice of them leading nowhere), a list
// whose lines lead to pages, nowhere and into the middle of an entry,
// pages with see-also references, attributes and a box, chained in order.
#include <cstdio>

#include "guide/guide_records.h"
#include "support/guide_builder.h"

namespace {

using G = GuideBuilder;

G Make(u32 inside) {
    G g;
    g.Title("Browser <test> & \"guide\"").Credit(0, "Made by the browser tests").Credit(1, "Second credit");
    g.AddMenu("Pages", {{"First page", G::Ref(3)}, {"Second page", G::Ref(4)}, {"Leads nowhere", G::At(5)}});
    g.AddMenu("Lists", {{"The list", G::Ref(2)}});
    g.AddShort({{"First page", G::Ref(3)}, {"Second page <2>", G::Ref(4)}, {"Nowhere", G::At(3)},
                {"Inside an entry", G::At(inside)}, {"", G::Ref(3)}, {"\xDA\xC4\xC4\xBF framed", G::Ref(4)}});
    g.AddLong({"The first page", "", "^Bbold^b, ^Uunderlined^u, ^Rreverse^r, ^A1Eyellow on blue^N.",
               "\xC9\xCD\xCD\xCD\xBB", "\xBA x \xBA", "\xC8\xCD\xCD\xCD\xBC", "A line to find: zebra crossing."},
              {{"Second page", G::Ref(4)}, {"The list", G::Ref(2)}, {"Nowhere", G::At(5)}});
    g.AddLong({"The second page", "It links back."}, {{"First page", G::Ref(3)}});
    EntryHeader h{};
    h.entryType = kLongEntry;
    h.bodyLength = 28;
    h.itemCount = 1;
    u8 header[kEntryHeaderSize];
    StoreEntryHeader(h, header);
    Bytes raw(header, header + kEntryHeaderSize);
    for (char c : std::string("A page inside another entry")) raw.push_back(static_cast<u8>(c));
    raw.push_back(0);
    g.AddRaw(9, raw);
    g.ChainInOrder();
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_browser_guide FILE\n");
        return 2;
    }
    const u32 inside = Make(0).OffsetOf(5) + kEntryHeaderSize;
    Make(inside).WriteTo(argv[1]);
    return 0;
}
