// The dump as it streams: JSON laid out exactly as a JSON library lays out
// the same document, and output written out a megabyte at a time that is the
// same, byte for byte, as output kept whole.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tool_fixture.h"

namespace {

using G = GuideBuilder;
using Ordered = nlohmann::ordered_json;

// Every kind of value the dump writes: menus, lists, pages with and without
// see-also references, empty lists, quotes, backslashes, code page 437
// characters and control bytes shown as graphics.
G VariedGuide() {
    G g;
    g.Title("Quote \" and \\ back").Credit(0, "caf\x82 \xC9\xCD\xBB").Credit(3, "\x01\x7F");
    g.AddMenu("Menu \"one\"", {{"go \\ there", G::Ref(2)}, {"also", G::Ref(3)}});
    g.AddMenu("Empty", {});
    g.AddShort({{"first \"choice\"", G::Ref(3)}, {"^C01 smile \x0B", G::Ref(4)}, {"", G::At(0)}});
    g.AddLong({"Line with \"quotes\" and \\ backslashes", "", "\xB3 box \xB3 ^Bbold^b",
               std::string(300, 'w')},
              {{"Back \"home\"", G::Ref(2)}, {"\\", G::Ref(4)}});
    g.AddLong({"no references"});
    g.AddShort({});
    g.ChainInOrder();
    return g;
}

}  // namespace

TEST(DumpStream, JsonIsLaidOutAsAJsonLibraryLaysItOut) {
    TempDir dir;
    const G g = VariedGuide();
    struct Case {
        DumpCommand command;
        u32 offset;
    };
    const Case cases[] = {{DumpCommand::Info, 0},  {DumpCommand::Menus, 0},
                          {DumpCommand::First, 0}, {DumpCommand::Entry, g.OffsetOf(3)},
                          {DumpCommand::All, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.command));
        const DumpResult r = Dump(dir, g.Build(), c.command, true, c.offset);
        ASSERT_EQ(r.exitCode, kDumpOk) << r.err;
        const Ordered parsed = Ordered::parse(r.out, nullptr, false);
        ASSERT_FALSE(parsed.is_discarded()) << r.out;
        EXPECT_EQ(r.out, parsed.dump(2, ' ', false, Ordered::error_handler_t::strict) + "\n");
    }
    // A guide without any entry to list.
    G empty;
    empty.MenuCount(0);
    EXPECT_EQ(Dump(dir, empty.Build(), DumpCommand::All, true).out, "[]\n");
}

TEST(DumpStream, OutputWrittenAsItGoesIsOutputKeptWhole) {
    TempDir dir;
    // Some megabytes of output, so that it is written out several times.
    G g;
    std::vector<std::string> lines(200, std::string(70, 'x') + " caf\x82 \xC4\xC4");
    for (int i = 0; i < 400; ++i) g.AddLong(lines);
    const std::string path = dir.Write("big.ng", g.Build());
    for (bool json : {false, true}) {
        SCOPED_TRACE(json);
        DumpOptions options;
        options.command = DumpCommand::All;
        options.json = json;
        const DumpResult whole = DumpGuideFile(path, options);
        ASSERT_GT(whole.out.size(), 3u << 20);

        const std::string written = dir.File("written.txt");
        const int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        const DumpResult streamed = DumpGuideFileTo(path, options, fd);
        ::close(fd);
        EXPECT_EQ(streamed.exitCode, whole.exitCode);
        EXPECT_EQ(streamed.out, "");
        EXPECT_EQ(ReadWholeFile(written), whole.out);
    }
}
