// The pages of an exported guide: what they show is what the viewer shows
// (the dump's text of each entry), their links, menus, titles, and the
// search index and site index beside them.
#include <gtest/gtest.h>

#include <set>

#include "guide/guide_records.h"
#include "runtime/code_page.h"
#include "html_fixture.h"
#include "tool_fixture.h"

namespace {

using G = GuideBuilder;

// Every entry the dump shows, as the text a page of it must show.
std::vector<std::pair<u32, std::string>> DumpedEntries(const TempDir& dir, const Bytes& guide) {
    const DumpResult r = Dump(dir, guide, DumpCommand::All, true);
    const Json all = ParseJson(r.out);
    std::vector<std::pair<u32, std::string>> entries;
    for (const Json& e : all) {
        std::string text;
        // Each line gets a line feed, the last one too, because a page ends its lines the same
        // way. An entry without lines gives an empty text.
        for (const Json& line : e["lines"]) text += line.get<std::string>() + "\n";
        entries.emplace_back(e["offset"].get<u32>(), text);
    }
    return entries;
}

void ExpectPagesShowWhatTheDumpShows(const TempDir& dir, const Bytes& guide) {
    const SiteRun run = ExportGuide(dir, guide);
    ASSERT_LE(run.exitCode, kHtmlWarnings) << run.Messages();
    const auto entries = DumpedEntries(dir, guide);
    // Without this check a dump of no entries would pass, as the loop below would compare nothing.
    ASSERT_FALSE(entries.empty());
    for (const auto& [offset, text] : entries) EXPECT_EQ(PreText(ReadPage(dir, offset)), text) << "entry " << offset;
}

TEST(HtmlPages, ShowWhatTheViewerShows) {
    G g;
    // Ref takes an entry's index in the order of adding, and may name one that is added later: 0
    // is this menu, 1 the list, 2 and 3 the two long entries.
    g.Title("Codes").AddMenu("Menu", {{"Page", G::Ref(2)}});
    g.AddShort({{"^Bbold^b choice", G::Ref(2)}, {"\xFF\x04" "run <&>", G::Ref(3)}, {"", G::Ref(2)}});
    // Some literals are split after a hex escape because the compiler takes as many hex digits as
    // follow: without the split, the "f" of "four" would become part of \x04.
    g.AddLong({"Plain text line.", "Runs:\xFF\x04" "four\xFF\x00" "none\xFF\x5E" "caret-count",
               "^C41^c42^C4a^C09^C0A^C1A^CFF^CG1 codes", "^Aab attribute ^Bbold^b ^Nnormal^n ^Uunder^u ^Rrev^r",
               "^^ caret, ^X unknown, ^7 digit, ends with a caret ^", "tab\there, line feed\nhere, 0x1A\x1Ahere",
               "code zero ends the line ^C00 not shown", "short code at the end ^C4",
               "\xC9\xCD\xCD\xBB \xB0\xB1\xB2\xDB \xDF\xDC\xDD\xDE", "quotes \" and ' and \\",
               "\x01\x02\x0D\x7F graphics"},
              {{"See <this> & \"that\"", G::Ref(1)}});
    // The empty first line must still be there after PreText has dropped the one line feed that
    // follows <pre>.
    g.AddLong({"", "first line empty, last empty", ""});
    g.ChainInOrder();
    TempDir dir;
    ExpectPagesShowWhatTheDumpShows(dir, g.Build());
}

TEST(HtmlPages, AGuideInAnotherCodePageShowsItsOwnLetters) {
    // Cyrillic in code page 866, found by the export as the dump finds it.
    const CodePage& russian = *FindCodePage(866);
    G g;
    // The builder stores bytes as they are given, so the UTF-8 literals are first turned into code
    // page 866. The export has to find that code page from the guide and turn them back.
    g.Title(Utf8ToCodePage(russian, "Справочник"));
    g.AddShort({{Utf8ToCodePage(russian, "Память и файлы"), G::Ref(1)}});
    g.AddLong({Utf8ToCodePage(russian, "Функция выделяет блок памяти заданного размера."),
               Utf8ToCodePage(russian, "┌──────┐ Ёмкость │блока│")});
    TempDir dir;
    ExpectPagesShowWhatTheDumpShows(dir, g.Build());
    // Compared with a literal as well, since the check above would also pass if the dump and the
    // export both chose the same wrong code page. 378 is the offset of the first entry, here the
    // list.
    EXPECT_EQ(PreText(ReadPage(dir, 378)), "Память и файлы\n");
}

TEST(HtmlPages, TheSampleGuideShowsWhatTheViewerShows) {
    TempDir dir;
    const std::string sample = ReadWholeFile(TOMELENS_TOUR_GUIDE);
    // An empty read ends the test here, so that it is not the export that gets blamed for it.
    ASSERT_FALSE(sample.empty());
    ExpectPagesShowWhatTheDumpShows(dir, Bytes(sample.begin(), sample.end()));
}

TEST(HtmlPages, LinesOfNoCharacterAndOfTheLongestLength) {
    G g;
    g.AddShort({});
    // A stored line of 256 characters: shown whole, then its zero byte as an
    // empty line, and the entry's last line no longer shown (as in the viewer).
    const std::string longest(256, 'M');
    const int page = g.AddLong({"", longest, "", "not shown"});
    TempDir dir;
    ASSERT_EQ(ExportGuide(dir, g.Build()).exitCode, kHtmlOk);
    // The entry counts four lines and the extra empty one uses up a place: shown are "", the 256
    // letters, the empty line from the zero byte and the stored "". Nothing is left for the fourth
    // stored line.
    EXPECT_EQ(PreText(ReadPage(dir, g.OffsetOf(page))), "\n" + longest + "\n\n\n");
    // Runs of spaces past 256 are cut there.
    G h;
    // A 0xFF byte is followed by a count of spaces, so the two pairs ask for 2 * 255 = 510. The
    // "x" after them lies past the cut at 256 and is not shown.
    const int runs = h.AddShort({{"\xFF\xFF\xFF\xFF" "x", G::At(0)}});
    TempDir other;
    ASSERT_EQ(ExportGuide(other, h.Build()).exitCode, kHtmlOk);
    EXPECT_EQ(PreText(ReadPage(other, h.OffsetOf(runs))), std::string(256, ' ') + "\n");
}

TEST(HtmlPages, AShortEntryWithTheMostItemsLinksItsFirst8000Lines) {
    G g;
    std::vector<G::Choice> choices(9000, G::Choice{"", G::Ref(1)});
    // The two texts mark the ends of the list: "last" shows that a line past the linked ones is
    // still on the page, as plain text.
    choices[0].text = "first";
    choices[8999].text = "last";
    const int list = g.AddShort(choices);
    g.AddLong({"target"});
    TempDir dir;
    ASSERT_EQ(ExportGuide(dir, g.Build()).exitCode, kHtmlOk);
    const std::string page = ReadPage(dir, g.OffsetOf(list));
    // The guide has no menu and is not chained, so the links counted below are those of the list's
    // own lines.
    const std::string target = "<a href=\"" + std::to_string(g.OffsetOf(1)) + ".html\">";
    EXPECT_EQ(Count(page, target), 8000u);
    // Of the 9000 lines, 9000 - 8000 = 1000 have no link, and one of these holds "last".
    EXPECT_EQ(Count(page, "<span>\n</span>"), 999u);  // the lines past 8000, the last one but "last"
    EXPECT_NE(page.find("<span>last\n</span>"), std::string::npos);
    // No line is lost, linked or not: 1 + 8998 + 1 = 9000.
    EXPECT_EQ(PreText(page), "first\n" + std::string(8998, '\n') + "last\n");
}

// A menu, a list, a page and a raw entry of type 7 whose body holds a long
// entry's header and body; "inside" leads to that header.
G LinkGuide(u32 inside) {
    G g;
    // At gives a bare file offset where Ref names an entry. Offset 3 lies inside the guide's
    // header, before the first entry, so no page can come of it.
    g.AddMenu("Menu", {{"Good", G::Ref(1)}, {"Nowhere", G::At(3)}, {"Menu entry", G::Ref(0)}});
    g.AddShort({{"page", G::Ref(2)}, {"past the end", G::At(0x7FFFFFFF)}, {"none", G::At(0)},
                {"inside", G::At(inside)}, {"menu", G::Ref(0)}});
    g.AddLong({"page"}, {{"back", G::Ref(1)}, {"nowhere", G::At(77)}});
    EntryHeader h{};
    h.entryType = kLongEntry;
    // Six letters and the zero byte that ends the line make 7 bytes, and the item count of 1 is
    // that one line. These must agree with the body appended below for "hidden" to be read whole.
    h.bodyLength = 7;
    h.itemCount = 1;
    u8 header[kEntryHeaderSize];
    StoreEntryHeader(h, header);
    Bytes raw(header, header + kEntryHeaderSize);
    for (char c : std::string("hidden")) raw.push_back(static_cast<u8>(c));
    raw.push_back(0);
    g.AddRaw(7, raw);
    // Neither step of the page has a page to lead to: offset 5 lies in the guide's header, and
    // entry 3 is the raw one.
    g.Previous(2, G::At(5)).Next(2, G::Ref(3));
    return g;
}

TEST(HtmlPages, LinksLeadOnlyToPagesThatExist) {
    // The guide is built twice: the first time just to learn where the raw entry lands. An offset
    // takes the same room whatever its value, so the second guide has the same layout and the link
    // meets the hidden header, which starts right after the raw entry's own.
    const u32 inside = LinkGuide(0).OffsetOf(3) + kEntryHeaderSize;
    const G g = LinkGuide(inside);
    TempDir dir;
    // A choice past the end of the file is the one damage the guide has.
    ASSERT_EQ(ExportGuide(dir, g.Build()).exitCode, kHtmlWarnings);
    const std::string list = ReadPage(dir, g.OffsetOf(1));
    const std::string pageName = std::to_string(g.OffsetOf(2)) + ".html";
    // The line feed stands inside the link or the span, so the text searched for includes it.
    EXPECT_NE(list.find("<a href=\"" + pageName + "\">page\n</a>"), std::string::npos);
    EXPECT_NE(list.find("<span>past the end\n</span>"), std::string::npos);
    EXPECT_NE(list.find("<span>none\n</span>"), std::string::npos);
    // Entry 0 does exist, but it is a menu, and menus get no page of their own.
    EXPECT_NE(list.find("<span>menu\n</span>"), std::string::npos);
    // The viewer shows what it reads at "inside", so that has a page too.
    EXPECT_NE(list.find("<a href=\"" + std::to_string(inside) + ".html\">inside\n</a>"), std::string::npos);
    EXPECT_EQ(PreText(ReadPage(dir, inside)), "hidden\n");
    // Menus and the steps: a link only where there is a page.
    EXPECT_NE(list.find("<li><span class=\"off\">Nowhere</span></li>"), std::string::npos);
    EXPECT_NE(list.find("<li><span class=\"off\">Menu entry</span></li>"), std::string::npos);
    const std::string page = ReadPage(dir, g.OffsetOf(2));
    EXPECT_NE(page.find("<span class=\"off\">&lt; Previous</span>"), std::string::npos);
    EXPECT_NE(page.find("<span class=\"off\">Next &gt;</span>"), std::string::npos) << "a raw entry is no page";
    EXPECT_NE(page.find("<li><span class=\"off\">nowhere</span></li>"), std::string::npos);
    EXPECT_NE(page.find("<li><a href=\"" + std::to_string(g.OffsetOf(1)) + ".html\">back</a></li>"),
              std::string::npos);
}

TEST(HtmlPages, EveryLinkOfAPageNamesAFileOfTheSite) {
    G g;
    g.AddMenu("M", {{"a", G::Ref(1)}, {"b", G::At(999999)}});
    g.AddShort({{"x", G::Ref(2)}, {"y", G::At(12345)}, {"z", G::Ref(1)}});
    // Offset 400 falls inside the menu that starts at 378. What the exporter makes of the bytes
    // there does not matter here: if it writes a link, the file must exist too.
    g.AddLong({"t"}, {{"r", G::Ref(1)}, {"s", G::At(400)}});
    g.ChainInOrder();
    g.Next(2, G::At(424242));
    TempDir dir;
    const Bytes bytes = g.Build();
    ASSERT_LE(ExportGuide(dir, bytes).exitCode, kHtmlWarnings);
    // Entry 0 is the menu and has no page, so the loop starts at 1.
    for (int e = 1; e <= 2; ++e) {
        const std::string page = ReadPage(dir, g.OffsetOf(e));
        for (std::size_t at = page.find("href=\""); at != std::string::npos; at = page.find("href=\"", at + 1)) {
            // The 6 is the length of `href="`, and the target runs up to the closing quote.
            const std::string target = page.substr(at + 6, page.find('"', at + 6) - at - 6);
            // Targets are resolved from the folder the page lies in, as a browser does it. A
            // missing file is told by its empty content, so a link to an empty file would fail
            // too.
            EXPECT_FALSE(ReadWholeFile(dir.File("site/guide/" + target)).empty()) << target << " from entry " << e;
        }
    }
}

TEST(HtmlPages, TitlesMenusAndReferencesAreEscaped) {
    G g;
    // Credit 1 is left unset between 0 and 2, to see what the site index does with the gap.
    g.Title("A <b> & \"C\" guide").Credit(0, "by <me> & 'you'").Credit(2, "third");
    g.AddMenu("<Menu> & \"co\"", {{"<choice> & \"quote\"", G::Ref(1)}});
    // The spaces at both ends must be gone from the page's title below.
    g.AddShort({{"  <heading> & \"quote\"  ", G::Ref(2)}});
    // The first line is made of frame characters alone and the second has a bar at each end, so
    // the title has to pass over the one and strip the other.
    g.AddLong({"\xDA\xC4\xBF", "\xB3 Page & \"title\" \xB3"}, {{"<ref> & \"q\"", G::Ref(1)}});
    TempDir dir;
    ASSERT_EQ(ExportGuide(dir, g.Build()).exitCode, kHtmlOk);
    const std::string list = ReadPage(dir, g.OffsetOf(1));
    const std::string title = "A &lt;b&gt; &amp; &quot;C&quot; guide";
    // The bytes C2 B7 are a middle dot in UTF-8, set between the entry's title and the guide's.
    EXPECT_NE(list.find("<title>&lt;heading&gt; &amp; &quot;quote&quot; \xC2\xB7 " + title + "</title>"),
              std::string::npos) << list;
    EXPECT_NE(list.find("<a class=\"guide\" href=\"index.html\">" + title + "</a>"), std::string::npos);
    EXPECT_NE(list.find("<summary>&lt;Menu&gt; &amp; &quot;co&quot;</summary>"), std::string::npos);
    EXPECT_NE(list.find("&lt;choice&gt; &amp; &quot;quote&quot;</a>"), std::string::npos);
    const std::string page = ReadPage(dir, g.OffsetOf(2));
    // The title is the first line with words, out of its frame.
    EXPECT_NE(page.find("<title>Page &amp; &quot;title&quot; \xC2\xB7 "), std::string::npos) << page;
    EXPECT_NE(page.find("&lt;ref&gt; &amp; &quot;q&quot;</a>"), std::string::npos);
    const std::string index = ReadWholeFile(dir.File("site/index.html"));
    EXPECT_NE(index.find("<a href=\"guide/index.html\">" + title + "</a>"), std::string::npos) << index;
    // The unset credit leaves no empty line between the other two. Single quotes stay as they are,
    // while <, > and & are escaped.
    EXPECT_NE(index.find("<div class=\"credits\">by &lt;me&gt; &amp; 'you'\nthird</div>"), std::string::npos);
    EXPECT_EQ(Count(index, "<script src=\"guide/search-1.js\" defer></script>"), 1u);
}

TEST(HtmlPages, TheFirstEntryIsAlsoTheGuidesIndexPage) {
    G g;
    // A long entry and a menu come before the short one, so the index page cannot simply be made
    // from whatever stands first in the file.
    g.AddLong({"a long entry first"});
    g.AddMenu("M", {});
    const int first = g.AddShort({{"the first short entry", G::Ref(0)}});
    TempDir dir;
    ASSERT_EQ(ExportGuide(dir, g.Build()).exitCode, kHtmlOk);
    // Both files lie in the same folder, so the same relative links work in either and the
    // contents can be equal byte for byte.
    EXPECT_EQ(ReadWholeFile(dir.File("site/guide/index.html")), ReadPage(dir, g.OffsetOf(first)));
    G none;
    none.AddLong({"no short entry at all"});
    TempDir other;
    ASSERT_EQ(ExportGuide(other, none.Build()).exitCode, kHtmlOk);
    const std::string index = ReadWholeFile(other.File("site/guide/index.html"));
    EXPECT_NE(index.find("This guide shows no entry: no short entry follows offset 378."), std::string::npos) << index;
    // The long entry has its page even though no short entry leads to it and the index page shows
    // none.
    EXPECT_EQ(PreText(ReadPage(other, 378)), "no short entry at all\n");
}

TEST(HtmlPages, TheSearchIndexHoldsEveryLineOfEveryPage) {
    G g;
    g.Title("Index \"test\"");
    // 0x82 is é in the guide's code page: one byte there, two in UTF-8, but one character in the
    // places counted below.
    g.AddShort({{"one \"quoted\" \\ line", G::Ref(1)}, {"caf\x82", G::Ref(1)}});
    g.AddLong({"page line", "", "\xC4\xC4"});
    // An entry without lines adds nothing to the text, yet must still be listed among the pages.
    g.AddLong({});
    TempDir dir;
    ASSERT_EQ(ExportGuide(dir, g.Build()).exitCode, kHtmlOk);
    const std::string index = ReadWholeFile(dir.File("site/guide/search-1.js"));
    // A backward search that starts at 0 can match nowhere else, so this asks whether the file
    // begins with the text. The script creates the shared array if it is not there yet and pushes
    // to it, so several parts or guides can add to the same one.
    EXPECT_EQ(index.rfind("(self.tomelensSearch = self.tomelensSearch || []).push({folder: \"guide\", "
                          "title: \"Index \\\"test\\\"\", text: \"", 0), 0u) << index;
    // This is the text as it stands in the script: quotes and backslashes are escaped, and a line
    // feed is the two characters \n. Lines of all pages follow each other with no mark between
    // pages.
    const std::string text = "one \\\"quoted\\\" \\\\ line\\ncafé\\npage line\\n\\n──\\n";
    EXPECT_NE(index.find("text: \"" + text + "\",\n"), std::string::npos) << index;
    // Each page with the place of its first line (one for each character).
    const std::string pages = "pages: [378,0," + std::to_string(g.OffsetOf(1)) + ",25," +
                              std::to_string(g.OffsetOf(2)) + ",39]});\n";
    // The places count characters as the script reads them, after the escapes. The first page has
    // 19 + 1 for its first line and 4 + 1 for "café", so the next starts at 25. That one adds 9 +
    // 1, 1 and 2 + 1, which puts the empty third page at 39.
    EXPECT_NE(index.find(pages), std::string::npos) << index;
}

}  // namespace

namespace {

TEST(HtmlPages, AGuideOfManyMegabytesIsExportedInPartsOfOneSearchIndex) {
    G g;
    std::vector<G::Choice> choices;
    // The list is entry 0, so page i is also entry i, and the references can be made before the
    // pages are added.
    for (int i = 1; i <= 120; ++i) choices.push_back({"page " + std::to_string(i), G::Ref(i)});
    g.AddShort(choices);
    // 120 pages of about 55 KB: a guide of 6.6 MB, in two parts of the index.
    for (int i = 1; i <= 120; ++i) {
        // For page 1 a line has 13 + 1 + 1 + 60 = 75 characters and its zero byte, so 700 lines
        // take 53200 bytes. That keeps the body under the 65535 bytes an entry can hold.
        std::vector<std::string> lines(700, "line of page " + std::to_string(i) + " " + std::string(60, 'x'));
        g.AddLong(lines, {{"list", G::Ref(0)}});
    }
    g.ChainInOrder();
    TempDir dir;
    const Bytes bytes = g.Build();
    const SiteRun run = ExportGuide(dir, bytes);
    ASSERT_EQ(run.exitCode, kHtmlOk) << run.Messages();
    const std::string index = ReadWholeFile(dir.File("site/index.html"));
    // Deferred scripts run in the order they stand in the page, so the parts are expected in
    // number order, ahead of tomelens.js.
    EXPECT_NE(index.find("<script src=\"guide/search-1.js\" defer></script>\n"
                         "<script src=\"guide/search-2.js\" defer></script>\n<script src=\"tomelens.js\""),
              std::string::npos) << index.substr(0, 600);
    // Every page once, in file order: the first part the first 4 MiB.
    std::string texts;
    // The parts are joined so that one forward search can run over both.
    for (const char* part : {"site/guide/search-1.js", "site/guide/search-2.js"}) texts += ReadWholeFile(dir.File(part));
    std::size_t at = 0;
    for (int i = 1; i <= 120; ++i) {
        // The " x" after the number keeps page 1 from matching the lines of pages 10 to 19 or 100
        // to 120. Starting from the last match makes a page that comes too early count as missing.
        const std::size_t found = texts.find("line of page " + std::to_string(i) + " x", at);
        ASSERT_NE(found, std::string::npos) << "page " << i;
        at = found;
        EXPECT_EQ(Count(PreText(ReadPage(dir, g.OffsetOf(i))), "line of page " + std::to_string(i) + " "), 700u);
    }
    // The 120 pages hold about 6.5 million characters of text, more than one part of 4 MiB
    // (4194304) and less than two, so there must be no third.
    EXPECT_FALSE(FileExists(dir.File("site/guide/search-3.js")));
}

}  // namespace
