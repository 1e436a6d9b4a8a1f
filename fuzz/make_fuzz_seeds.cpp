// make_fuzz_seeds DIR: writes seed guides for the fuzzers into DIR, made with
// the guide builder: well-formed guides with every kind of entry, line codes,
// see-also blocks and menus, and damaged ones; and texts for the readers of
// the profile, the reading state, addresses and bookmarks.
#include <cstdio>
#include <string>
#include <vector>

#include "guide/guide_records.h"
#include "support/guide_builder.h"

namespace {

using Choices = std::vector<GuideBuilder::Choice>;
using R = GuideBuilder;

// Lines that use every line code and the bytes shown as spaces.
std::vector<std::string> CodedLines() {
    // A hex escape takes every hex digit that follows it, so a literal is split where the text
    // goes on with one: "\x04four" in one piece would begin with the byte 0x4F. The lines of 255,
    // 256 and 300 bytes lie on both sides of what a one-byte length can hold.
    return {
        "Plain text line.",
        "Runs:\xFF\x04" "four\xFF\x00" "none\xFF\x5E" "caret-count",
        "^C41^c42^C4a^C09^C0A^C1A^CFF^CG1 codes",
        "^Aab attribute ^Bbold^b ^Nnormal^n ^Uunder^u ^Rrev^r",
        "^^ caret, ^X unknown, ^7 digit, ends with a caret ^",
        "tab\there, line feed\nhere, 0x1A\x1Ahere",
        "code zero ends the line ^C00 not shown",
        "short code at the end ^C4",
        std::string(255, 'L'),
        std::string(256, 'M'),
        std::string(300, 'N'),
        "\xFF\xFF\xFF\x2D",
        "",
    };
}

// R::Ref takes an entry's number, counted from 0 in the order of the Add calls, and may name an
// entry that is added later, as the first menu does. An entry put in between shifts the ones after
// it, and the numbers given to Ref must be changed with it.
GuideBuilder Complete(const std::string& magic) {
    GuideBuilder g;
    g.Magic(magic).Title("Seed guide with every entry type").Credit(0, "First credit line");
    g.Credit(1, "Second").Credit(4, std::string(66, 'c'));
    // 0, 1: menus; 2..4: short entries; 5..8: long entries; 9: unknown type.
    g.AddMenu("Main", {{"Contents", R::Ref(2)}, {"Index", R::Ref(3)}, {"About", R::Ref(5)}});
    g.AddMenu("Only title", {});
    g.AddShort({{"First page", R::Ref(5)}, {"Second page", R::Ref(6)}, {"^C41 coded choice", R::Ref(7)}});
    g.AddShort({{"Back to contents", R::Ref(2)}, {"\xFF\x08" "indented", R::Ref(8)}});
    g.AddShort({});
    g.AddLong(CodedLines(), {{"Contents", R::Ref(2)}, {"Next page", R::Ref(6)}});
    g.AddLong({"A page without references.", "", "Last line."});
    // This is entry 7, so its only reference leads back to itself.
    g.AddLong({"One line"}, {{"Self", R::Ref(7)}});
    g.AddLong({});
    g.AddRaw(5, {1, 2, 3, 4, 5});
    // The type needs both of its bytes: the low one alone would read as 2.
    g.AddRaw(0x0102, {});
    g.ChainInOrder();
    return g;
}

// Entry 0 is short and leads to entry 1, a long one that leads back. The damaged seeds below name
// these two by number, so the numbers must stay if entries are added.
GuideBuilder Small() {
    GuideBuilder g;
    g.Title("Small");
    g.AddShort({{"a", R::Ref(1)}, {"b", R::Ref(1)}});
    g.AddLong({"a", "b"}, {{"see", R::Ref(0)}});
    return g;
}

struct Seed {
    std::string name;
    GuideBuilder guide;
};

// The order counts: main numbers the files by it and takes header byte 2 from the number, so a
// seed put in the middle renames the ones after it and changes that byte in them.
std::vector<Seed> Seeds() {
    std::vector<Seed> seeds;
    seeds.push_back({"header-only", GuideBuilder().Title("Empty guide")});
    seeds.push_back({"complete-ng", Complete("NG")});
    seeds.push_back({"complete-eh", Complete("EH")});
    seeds.push_back({"small", Small()});

    {
        GuideBuilder g;
        g.Title("Large bodies");
        std::vector<std::string> many;
        // The text of the 400 lines comes to 5890 bytes: 12 fixed ones a line, and 1090 digits.
        for (int i = 0; i < 400; ++i) many.push_back("Line " + std::to_string(i) + " \xFF\x10" "^C41");
        g.AddLong(many, {{"start", R::Ref(1)}});
        Choices choices;
        for (int i = 0; i < 300; ++i) choices.push_back({"Choice " + std::to_string(i), R::Ref(0)});
        g.AddShort(choices);
        // One line is declared, and none of the 1500 bytes is a zero that could end it.
        g.AddRaw(kLongEntry, std::vector<u8>(1500, 'x'), 1);
        seeds.push_back({"large-bodies", g.ChainInOrder()});
    }

    // Damaged guides.
    seeds.push_back({"truncated-header", Small().TruncateTo(100)});
    // The first entry starts at 378, right after the file header, so 10 bytes of its own header
    // are left.
    seeds.push_back({"truncated-entry-header", Small().TruncateTo(378 + 10)});
    {
        GuideBuilder g = Small();
        // The entry header takes 26 bytes, so the file ends 3 bytes into the body of entry 1.
        seeds.push_back({"truncated-body", g.TruncateTo(g.OffsetOf(1) + 26 + 3)});
    }
    {
        GuideBuilder g = Small();
        seeds.push_back({"body-longer-than-file", g.BodyLength(1, 0xFFFF)});
    }
    {
        GuideBuilder g = Small();
        // Entry 0 holds two choices and entry 1 two lines, so a reader that goes by the counts
        // alone leaves the bodies early on.
        seeds.push_back({"counts-larger-than-body", g.ItemCount(0, 1000).ItemCount(1, 60000)});
    }
    {
        GuideBuilder g;
        // R::At gives a bare offset instead of an entry. The first is 16 below 2^32, so adding a
        // 26-byte entry header to it in 32 bits wraps round to 10.
        g.AddShort({{"far", R::At(0xFFFFFFF0)}, {"past", R::At(100000)}});
        // Both offsets lie inside the 378 bytes of the file header, where no entry starts.
        g.AddLong({"x"}, {{"none", R::At(0)}, {"header", R::At(10)}});
        g.Next(1, R::At(0xFFFFFFFF));
        seeds.push_back({"offsets-past-end", g});
    }
    {
        GuideBuilder g;
        int e = g.AddLong({"x"}, {{"one", R::Ref(0)}});
        // Three lines are declared where one was added, so counting them off to reach the
        // references goes on past the real end of the text.
        g.SeeAlsoFlag(e, 1).ItemCount(e, 3);
        g.AddRaw(kLongEntry, {0xFF, 0xFF, 0}, 0, 1);  // 65535 references in three bytes
        g.AddRaw(kMenuEntry, {}, 0);
        // 200 items are declared for two bytes, and in the entry after it 5 for a body of none.
        g.AddRaw(kMenuEntry, {1, 2}, 200);
        g.AddRaw(kShortEntry, {}, 5);
        seeds.push_back({"bad-blocks", g});
    }
    {
        GuideBuilder g;
        g.AddRaw(9, {});
        g.Trailer(std::vector<u8>(3000, 0x07));
        seeds.push_back({"trailing-garbage", g});
    }
    {
        GuideBuilder g = Complete("NG");
        // The contents are those of complete-ng, but a reader that decodes what it reads gets
        // other bytes from them.
        seeds.push_back({"not-encoded", g.Encode(false)});
    }
    return seeds;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    int number = 0;
    for (const Seed& seed : Seeds()) {
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%02d-", ++number);
        const std::string path = dir + "/" + prefix + seed.name + ".ng";
        // Header bytes 2..5 are not interpreted; fuzz_dump takes its command
        // and form from byte 2 and an entry offset (here 378) from 3..5, so
        // the seeds between them start every command in every form.
        GuideBuilder guide = seed.guide;
        // 0x7A and 0x01 are the offset with its low byte first: 0x017A = 256 + 122 = 378. The
        // number has been counted up already, so the first seed gets 1 in byte 2.
        guide.HeaderByte(2, static_cast<u8>(number % 15)).HeaderByte(3, 0x7A).HeaderByte(4, 0x01);
        guide.WriteTo(path);
        // Opening the file again is how a failed write is noticed here, for instance when DIR does
        // not exist, as main does not make it.
        std::FILE* check = std::fopen(path.c_str(), "rb");
        if (check == nullptr) {
            std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
        std::fclose(check);
    }
    // Profile texts, for the profile reader; reading states and entry
    // addresses, for theirs.
    const char* const profiles[] = {
        "; Tomelens profile\n\n[Tomelens]\nOptions = 00000000070000000a00000044656a6156752053616e73\n",
        "[Editor]\r\nWindow=0102\r\n# note\r\n[Other%20app]\n key%3d = ff \n",
        ("# state\ntomelens-reading-state 1\nwindow -20 80 800 600\nguide /home/ann/C%20guide.NG\n"
         "title The%20C%20guide\nentry 5678\ncursor 120\ntop 3\ncodepage 866\nguide /b.ng\nentry 378\n"),
        "tomelens-reading-state 1\r\nlater \r\nguide /%C3%A9.ng\r\n",
        "tomelens:///home/ann/my%20guide.NG#378",
        "file://localhost/x.ng",
        // Bookmarks files: the viewer's own, and another program's.
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n"
        " <bookmark href=\"tomelens:///home/ann/C%20guide.NG#5678\" id=\"tl-1\">\n"
        "  <title>printf &amp; friends</title>\n"
        "  <info><metadata owner=\"tomelens\"><guide>The C guide</guide></metadata></info>\n"
        " </bookmark>\n</xbel>\n",
        "<xbel version=\"1.0\"><title>Mine</title><folder><title>f</title><separator/>"
        "<bookmark href=\"tomelens:///a.ng#400\"><title>in a folder</title></bookmark></folder>"
        "<bookmark href=\"https://example.org/\"><title>web</title></bookmark></xbel>",
    };
    // The numbers go on from the 14 guides, so these texts are 15 to 22. All of them are named
    // "-profile.ini", whichever reader they are meant for.
    for (const char* text : profiles) {
        char name[32];
        std::snprintf(name, sizeof name, "/%02d-profile.ini", ++number);
        std::FILE* out = std::fopen((dir + name).c_str(), "wb");
        // The text may still be in the stream's buffer after fputs, so a full disk can show only
        // when fclose writes it out.
        if (out == nullptr || std::fputs(text, out) < 0 || std::fclose(out) != 0) {
            std::fprintf(stderr, "make_fuzz_seeds: cannot write %s%s\n", dir.c_str(), name);
            return 1;
        }
    }
    std::printf("%d seeds in %s\n", number, dir.c_str());
    return 0;
}
