#include "bench_guides.h"

#include "bench_support.h"
#include "guide/guide_records.h"
#include "runtime/code_page.h"

namespace {

using R = GuideBuilder;

// The words of a guide's text in its code page: plain ones, and marked ones
// (codes, accents, quotes).
struct Words {
    std::vector<std::string> plain;
    std::vector<std::string> marked;
};

const Words& EnglishWords() {
    static const Words words{
        {"returns", "the",     "value",   "of",     "a",       "register", "offset", "segment",
         "handle",  "buffer",  "interrupt", "vector", "function", "call",   "with",   "in",
         "flag",    "carry",   "set",     "error",  "code",    "file",     "device", "read",
         "write",   "memory",  "block",   "address", "string", "zero",     "byte",   "word"},
        {"^Bbold^b", "^Uunder^u", "^C41", "caf\x82", "\"quoted\"", "path\\name", "na\x8Bve", "^^caret"}};
    return words;
}

const Words& RussianWords() {
    static const Words words = [] {
        const char* const plain[] = {
            "возвращает", "значение", "регистра", "в",       "смещение", "сегмент", "дескриптор", "буфер",
            "прерывание", "вектор",   "функция",  "вызов",   "с",        "и",       "флаг",       "перенос",
            "установлен", "ошибка",   "код",      "файл",    "устройство", "чтение", "запись",    "память",
            "блок",       "адрес",    "строка",   "ноль",    "байт",     "слово",   "объём",      "ещё"};
        const char* const marked[] = {"^Bжирный^b", "^Uподчёркнутый^u", "^C41", "(скобки)", "\"цитата\"",
                                      "путь\\имя", "Ёмкость", "^^знак"};
        const CodePage& page = *FindCodePage(866);
        Words w;
        for (const char* word : plain) w.plain.push_back(Utf8ToCodePage(page, word));
        for (const char* word : marked) w.marked.push_back(Utf8ToCodePage(page, word));
        return w;
    }();
    return words;
}

// Reference-page text as guides hold it: mostly plain words, indents
// stored as space runs on a third of the lines, now and then a bold or
// underlined word, a character code, an accented letter or a quote, and
// every so often a line of a box-drawn table.
std::string TextLine(BenchRandom& rng, const Words& words) {
    const std::vector<std::string>& kWords = words.plain;
    const std::vector<std::string>& kMarked = words.marked;
    std::string line;
    if (rng.Below(20) == 0) {
        // A row of a table: box-drawing characters around a few words.
        line = "\xB3 ";
        line += kWords[rng.Below(std::size(kWords))];
        line += "\xFF\x08\xB3 ";
        line += kWords[rng.Below(std::size(kWords))];
        line += " \xB3";
        return rng.Below(2) == 0 ? line : std::string(40, '\xC4');
    }
    if (rng.Below(3) == 0) {
        line += '\xFF';
        line += static_cast<char>(2 + rng.Below(10));
    }
    const u32 length = 30 + rng.Below(45);
    while (line.size() < length) {
        line += rng.Below(25) == 0 ? kMarked[rng.Below(std::size(kMarked))]
                                   : kWords[rng.Below(std::size(kWords))];
        line += ' ';
    }
    return line;
}

Bytes MakeRealisticGuide(int entries, std::uint32_t seed, const Words& words, const std::string& title) {
    const auto TextLine = [&words](BenchRandom& rng) { return ::TextLine(rng, words); };
    const int kEntries = entries;
    constexpr int kPerList = 20;
    BenchRandom rng(seed);
    GuideBuilder g;
    g.Title(title).Credit(0, "Generated for the benchmarks");
    // Entry l * (kPerList + 1) is a list, the kPerList after it its pages.
    for (int list = 0; list < kEntries; list += kPerList + 1) {
        std::vector<R::Choice> choices;
        const int pages = std::min(kPerList, kEntries - list - 1);
        for (int p = 1; p <= pages; ++p) choices.push_back({TextLine(rng), R::Ref(list + p)});
        g.AddShort(choices);
        for (int p = 1; p <= pages; ++p) {
            const std::vector<std::string> lines = PageLines(rng, 21 + rng.Below(33), 6, TextLine);
            std::vector<R::Choice> seeAlso;
            if (rng.Below(2) == 0) seeAlso.push_back({"Back to the list", R::Ref(list)});
            if (rng.Below(3) == 0) seeAlso.push_back({"Next page \xAF", R::Ref(list + 1 + p % pages)});
            g.AddLong(lines, seeAlso);
        }
    }
    g.ChainInOrder();
    return g.Build();
}

}  // namespace

Bytes RealisticGuide() { return RealisticGuide(30000, 0x9E3779B9u); }

Bytes RealisticGuide(int entries, std::uint32_t seed) {
    return MakeRealisticGuide(entries, seed, EnglishWords(), "Reading benchmark guide");
}

Bytes RussianRealisticGuide() {
    return MakeRealisticGuide(30000, 0x9E3779B9u, RussianWords(),
                              Utf8ToCodePage(*FindCodePage(866), "Справочник для тестов скорости"));
}

Bytes EmptyEntriesGuide() {
    constexpr std::size_t kSize = 64u << 20;
    GuideBuilder g;
    g.Title("Empty entries").MenuCount(1);
    // Zero bytes once decoded: headers of type 0 with no body.
    const std::size_t entries = (kSize - kGuideHeaderSize) / kEntryHeaderSize;
    g.Trailer(Bytes(entries * kEntryHeaderSize, 0));
    return g.Build();
}

Bytes HugeCountsGuide() {
    constexpr std::size_t kSize = 64u << 20;
    GuideBuilder g;
    g.Title("Huge counts").MenuCount(0xFFFF);
    // A menu, a list and a page, each declaring 65,535 strings, choices or
    // lines in a body of a few bytes; repeated to the size, built as raw
    // bytes since the builder keeps a record per entry.
    Bytes area;
    auto add = [&](u16 type, u16 seeAlso, const Bytes& body) {
        EntryHeader h{};
        h.entryType = type;
        h.bodyLength = static_cast<u16>(body.size());
        h.itemCount = 0xFFFF;
        h.seeAlsoFlag = seeAlso;
        u8 raw[kEntryHeaderSize];
        StoreEntryHeader(h, raw);
        area.insert(area.end(), raw, raw + kEntryHeaderSize);
        area.insert(area.end(), body.begin(), body.end());
    };
    while (area.size() + kGuideHeaderSize < kSize - 200) {
        add(kMenuEntry, 0, {0x7A, 0x01, 0, 0, 'M', 0});
        add(kShortEntry, 0, {0, 0, 0x7A, 0x01, 0, 0, 'x', 0});
        add(kLongEntry, 1, {'p', 0, 0xFF, 0xFF});
    }
    g.Trailer(area);
    return g.Build();
}

Bytes TinyGuide() {
    GuideBuilder g;
    g.Title("Tiny guide");
    g.AddMenu("Menu", {{"List", R::Ref(1)}});
    g.AddShort({{"First page", R::Ref(2)}, {"Second page", R::Ref(3)}, {"Third page", R::Ref(4)}});
    g.AddLong({"The first page.", "", "It has three lines."}, {{"Second", R::Ref(3)}});
    g.AddLong({"The second page."});
    g.AddLong({"The third page."});
    g.ChainInOrder();
    return g.Build();
}

std::vector<std::string> FullPageLines() {
    BenchRandom rng(0x51ED270Bu);
    std::vector<std::string> lines;
    std::size_t shown = 0;
    // Lines of 60 to 90 characters until the text is 62,000 bytes with its
    // line feeds and closing zero.
    for (;;) {
        std::string line;
        const u32 length = 60 + rng.Below(31);
        while (line.size() < length) line += static_cast<char>('a' + rng.Below(26));
        if (rng.Below(8) == 0) line[rng.Below(static_cast<u32>(line.size()))] = '\xB3';
        if (shown + line.size() + 1 + 1 > 62000) {
            const std::size_t rest = 62000 - shown - 2;
            lines.push_back(std::string(rest, 'z'));
            return lines;
        }
        shown += line.size() + 1;
        lines.push_back(line);
    }
}
