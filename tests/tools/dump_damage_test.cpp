// Bad input for tomelens-dump: files that are no guide, damaged guides, links
// that lead nowhere. Each gets a message and its exit code, shows what can be
// shown, and never crashes.
#include <gtest/gtest.h>

#include "guide/guide_records.h"
#include "tool_fixture.h"

namespace {

using G = GuideBuilder;

// The four cases share one exit code and print nothing on standard output, so only the message
// tells the user which of them occurred.
TEST(DumpBadFile, MissingDirectoryAndForeignFilesAreReported) {
    TempDir dir;
    // Lower-case letters are not the magic "NG". A file that does begin with the magic but is cut
    // short counts as a damaged guide instead, as the case "header cut" shows.
    const std::string notGuide = dir.Write("text.ng", Bytes{'n', 'g', 'x'});
    const std::string empty = dir.Write("empty.ng", Bytes{});
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {dir.File("missing.ng"), "No such file or directory"},
        {dir.path(), "is a directory"},
        {notGuide, "not a guide file"},
        {empty, "not a guide file"},
    };
    for (const Case& c : cases) {
        DumpResult r = DumpGuideFile(c.path, DumpOptions{});
        EXPECT_EQ(r.exitCode, kDumpCannotOpen) << c.path;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("tomelens-dump: " + c.path + ": " + c.message), std::string::npos) << r.err;
    }
}

TEST(DumpNothingShown, LinksToAnythingButShortAndLongEntriesShowNothing) {
    TempDir dir;
    G g;
    g.AddMenu("Menu", {});
    g.AddRaw(7, {1, 2, 3});
    g.AddShort({});
    const Bytes bytes = g.Build();
    struct Case {
        u32 offset;
        const char* message;
    };
    // The two offsets taken from the file's size leave 0 and 10 bytes, too few for an entry
    // header. 0xFFFFFFF0 is 16 below the end of the 32-bit range, where adding a header's size in
    // 32 bits could wrap round to a small number and seem to lie inside the file.
    const Case cases[] = {
        {g.OffsetOf(0), "is a menu entry, which shows nothing"},
        {g.OffsetOf(1), "is of type 7, which shows nothing"},
        {0, "which shows nothing"},  // the guide header read as an entry
        {static_cast<u32>(bytes.size()), "holds no whole entry header"},
        {static_cast<u32>(bytes.size() - 10), "holds no whole entry header"},
        {0xFFFFFFF0u, "holds no whole entry header"},
    };
    for (const Case& c : cases) {
        DumpResult r = Dump(dir, bytes, DumpCommand::Entry, true, c.offset);
        EXPECT_EQ(r.exitCode, kDumpNothingShown) << c.offset;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST(DumpNothingShown, GuideWithoutShortEntryHasNoFirstEntry) {
    TempDir dir;
    G g;
    g.AddMenu("Menu", {});
    g.AddLong({"page"});
    DumpResult r = Dump(dir, g.Build(), DumpCommand::First);
    EXPECT_EQ(r.exitCode, kDumpNothingShown);
    // The offset named is that of the menu, the last one read, after which the search for a short
    // entry begins. The long entry that follows does not count as one.
    EXPECT_NE(r.err.find("no short entry follows offset " + std::to_string(g.OffsetOf(0))),
              std::string::npos) << r.err;
}

// A finished guide file with the command that should run into its damage. Both expected texts are
// searched for as parts of the output, so a case gives only the piece that matters to it; the name
// just labels a failure.
struct DamageCase {
    const char* name;
    Bytes bytes;
    DumpCommand command;
    std::string message;  // on standard error
    std::string shown;    // expected in standard output
};

// Each case has a block and a builder of its own, so a count or flag falsified for one guide
// cannot reach the next.
std::vector<DamageCase> DamageCases() {
    std::vector<DamageCase> cases;
    {
        G g;
        g.Title("Short file");
        // G(g) copies the builder, so the cut applies to the copy and g still describes the whole
        // guide. At 100 of the header's 378 bytes the magic at the start can still be shown.
        cases.push_back({"header cut", G(g).TruncateTo(100).Build(), DumpCommand::Info,
                         "damaged at offset 0: the file ends inside the guide header (100 of 378 bytes)",
                         "\"magic\": \"NG\""});
    }
    {
        G g;
        g.AddLong({"whole"});
        g.AddLong({"first line", "second line of the cut entry"});
        std::size_t end = g.Build().size();
        // The last line takes 28 characters and a zero byte, so losing 12 bytes cuts into it and
        // leaves "first line" whole.
        cases.push_back({"entry cut by the end of the file", G(g).TruncateTo(end - 12).Build(),
                         DumpCommand::All,
                         "damaged at offset " + std::to_string(g.OffsetOf(1)) +
                             ": the file ends inside this entry",
                         "\"first line\""});
    }
    {
        G g;
        g.AddLong({"whole"});
        // Five bytes are too few for an entry header, so they are reported as a cut entry, while
        // the page before them is still shown.
        g.Trailer({1, 2, 3, 4, 5});
        cases.push_back({"bytes after the last entry", g.Build(), DumpCommand::All,
                         "the file ends inside this entry's header", "\"whole\""});
    }
    {
        G g;
        // Sets the number the header declares, which stays 3 although only one menu is added.
        g.MenuCount(3);
        g.AddMenu("Only", {{"a", G::At(1)}});
        g.AddShort({});
        cases.push_back({"fewer menus than declared", g.Build(), DumpCommand::Menus,
                         "damaged at offset 6: the header declares 3 menus; the file holds 1",
                         "\"Only\""});
    }
    {
        G g;
        int menu = g.AddMenu("Title", {{"choice", G::At(1)}});
        // The menu holds only a title and one choice. Unlike lists and pages, which keep an entry
        // in the output, a menu whose strings overrun its body is left out altogether, hence the
        // empty list.
        g.ItemCount(menu, 5);
        g.AddShort({});
        cases.push_back({"menu strings past the body", g.Build(), DumpCommand::Menus,
                         "its 5 menu strings run past the end of its body", "[]"});
    }
    {
        G g;
        int list = g.AddShort({{"kept", G::At(9)}, {"also", G::At(8)}});
        // Two lines are stored, yet none is expected to show. The long entry in the next case,
        // with a false count too, still shows the lines it has.
        g.ItemCount(list, 40000);
        cases.push_back({"short entry counting more lines than its body holds", g.Build(),
                         DumpCommand::First, "holds 0 of its 40000 text lines", "\"lines\": []"});
    }
    {
        G g;
        int page = g.AddLong({"one", "two"});
        g.ItemCount(page, 9);
        g.AddShort({});
        cases.push_back({"long entry counting more lines than its body holds", g.Build(),
                         DumpCommand::All, "holds 2 of its 9 text lines", "\"two\""});
    }
    {
        G g;
        // The last argument is the line count. The short entry added next puts more bytes behind
        // this body, so a reader that looked for a zero byte beyond the body's end would show more
        // than "ab".
        g.AddRaw(kLongEntry, Bytes{'a', 'b'}, 1);
        g.AddShort({});
        cases.push_back({"last line without its zero byte", g.Build(), DumpCommand::All,
                         "its last text line runs past the end of its body", "\"ab\""});
    }
    {
        G g;
        int page = g.AddLong({"text"}, {{"Ref", G::At(5)}});
        g.AddShort({});
        Bytes bytes = g.Build();
        // The see-also count (just after "text\0") says 60000 references.
        const u32 countAt = g.OffsetOf(page) + kEntryHeaderSize + 5;
        // 60000 is 0xEA60, stored low byte first: 0x60, then 0xEA. Each is combined with the key
        // by XOR because the built bytes are already in the form the file stores.
        bytes[countAt] = static_cast<u8>(0x60 ^ kGuideXorKey);
        bytes[countAt + 1] = static_cast<u8>(0xEA ^ kGuideXorKey);
        cases.push_back({"see-also count past the body", bytes, DumpCommand::All,
                         "its body holds 0 of its 60000 see-also references", "\"text\""});
    }
    {
        G g;
        int page = g.AddLong({"text"});
        // Sets the flag alone: no references were given, so the body ends right after the text.
        g.SeeAlsoFlag(page, 1);
        g.AddShort({});
        cases.push_back({"see-also flag without a block", g.Build(), DumpCommand::All,
                         "its see-also block lies past the end of its body", "\"text\""});
    }
    {
        // Cut in the middle of its last entry's header: the choice that leads
        // there leads past the end of the file.
        G g;
        g.AddShort({{"kept", G::Ref(1)}, {"cut", G::Ref(2)}, {"nowhere", G::At(0)}});
        g.AddLong({"kept"});
        g.AddLong({"cut"});
        // The target offset lies ten bytes before the new end of the file, but no whole entry
        // header fits there, so the choice still counts as leading past the end.
        const std::size_t cut = g.OffsetOf(2) + 10;
        cases.push_back({"a choice past the end of a cut guide", G(g).TruncateTo(cut).Build(), DumpCommand::First,
                         "damaged at offset 378: the choice on line 2 leads to offset " +
                             std::to_string(g.OffsetOf(2)) + ", past the end of the file (" +
                             std::to_string(cut) + " bytes)",
                         "\"cut\""});
    }
    {
        G g;
        // Offset 0 on the second line is no complaint, so the note counts two choices, not three.
        // It names only the first, 0xFFFFFF00, which is 4294967040.
        g.AddShort({{"a", G::At(0xFFFFFF00u)}, {"b", G::At(0)}, {"c", G::At(0xFFFFFFFFu)}});
        const std::string size = std::to_string(g.Build().size());
        cases.push_back({"every choice past the end, in one note", g.Build(), DumpCommand::First,
                         "damaged at offset 378: 2 choices lead past the end of the file (" + size +
                             " bytes), the first on line 1 to offset 4294967040",
                         "\"b\""});
    }
    {
        G g;
        g.AddShort({});
        // References are numbered from 1 in the message, so the bad one is number 2; the first
        // leads to the short entry and is in order.
        g.AddLong({"page"}, {{"here", G::Ref(0)}, {"gone", G::At(1000000)}});
        const std::string size = std::to_string(g.Build().size());
        cases.push_back({"a see-also reference past the end", g.Build(), DumpCommand::All,
                         "damaged at offset " + std::to_string(g.OffsetOf(1)) +
                             ": see-also reference 2 leads to offset 1000000, past the end of the file (" + size +
                             " bytes)",
                         "\"gone\""});
    }
    return cases;
}

TEST(DumpDamage, ShowsWhatCanBeShownThenSaysWhereTheGuideIsDamaged) {
    for (const DamageCase& c : DamageCases()) {
        TempDir dir;
        DumpResult r = Dump(dir, c.bytes, c.command);
        EXPECT_EQ(r.exitCode, kDumpDamaged) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << "\n" << r.err;
        EXPECT_NE(r.out.find(c.shown), std::string::npos) << c.name << "\n" << r.out;
        // Damage must not break the JSON: output that stopped in the middle would leave its
        // brackets open and could not be parsed.
        EXPECT_FALSE(ParseJson(r.out).is_null()) << c.name;
    }
}

// Every command on every damaged guide, in both forms: a message, never a crash.
TEST(DumpDamage, EveryCommandCopesWithEveryDamagedGuide) {
    const DumpCommand commands[] = {DumpCommand::Info, DumpCommand::Menus, DumpCommand::First,
                                    DumpCommand::Entry, DumpCommand::All};
    for (const DamageCase& c : DamageCases()) {
        TempDir dir;
        for (DumpCommand command : commands) {
            for (bool json : {true, false}) {
                // The offset matters to Entry, which then reads the entry right after the guide
                // header. In the guide cut to 100 bytes that place lies past the end.
                DumpResult r = Dump(dir, c.bytes, command, json, kGuideHeaderSize);
                // These files all begin with the magic, so none may be turned away as no guide.
                EXPECT_NE(r.exitCode, kDumpCannotOpen) << c.name;
                // A command that does not meet the damage may succeed, so a message is required
                // only with another exit code.
                if (r.exitCode != kDumpOk) {
                    EXPECT_NE(r.err, "") << c.name;
                }
            }
        }
    }
}

}  // namespace
