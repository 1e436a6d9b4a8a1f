// make_code_pages: writes the code page tables of the program (a .cpp of
// CodePageSource records, see runtime/code_page_build.h), run by the build.
//
//   make_code_pages OUTPUT UnicodeData.txt CaseFolding.txt Scripts.txt
//
// Each byte's character comes from the C library's iconv, the code page to
// UTF-32; what kind of character it is (a letter, its case, its script, or
// a piece of a box) and
// its simple case fold from the Unicode character data. Bytes 0x01..0x1F and
// 0x7F are the exception: iconv gives their control codes, but every DOS
// code page shows the same graphics for them, listed here.
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/code_page_build.h"

namespace {

struct Wanted {
    u16 number;
    const char* iconvName;
    const char* name;
};

// 437 first: the default, and the first the detection and the lists offer.
constexpr Wanted kWanted[kCodePageCount] = {
    {437, "CP437", "English (United States)"},
    {737, "CP737", "Greek"},
    {775, "CP775", "Baltic"},
    {850, "CP850", "Western European"},
    {852, "CP852", "Central European"},
    {855, "CP855", "Cyrillic (Serbian, Macedonian, Bulgarian)"},
    {857, "CP857", "Turkish"},
    {860, "CP860", "Portuguese"},
    {861, "CP861", "Icelandic"},
    {862, "CP862", "Hebrew"},
    {863, "CP863", "French (Canada)"},
    {865, "CP865", "Nordic"},
    {866, "CP866", "Cyrillic (Russian)"},
    {869, "CP869", "Greek (modern)"},
};

// What bytes 0x00..0x1F show in every DOS code page; 0x7F shows U+2302.
constexpr char16_t kLowGraphics[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char16_t kGraphic7F = 0x2302;

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "make_code_pages: %s\n", why.c_str());
    std::exit(1);
}

// The character iconv gives for `byte` in `code`; U+FFFD when it has none.
char16_t IconvCharacter(iconv_t cd, u8 byte) {
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[8] = {};
    char* inAt = in;
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
        return kUndefinedCharacter;
    if (sizeof out - outLeft != 4) Fail("iconv gave more than one character for a byte");
    const u32 c = out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<u32>(out[3]) << 24);
    if (c > 0xFFFF) Fail("a character outside the Basic Multilingual Plane");
    return static_cast<char16_t>(c);
}

std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, separator)) {
        const auto first = field.find_first_not_of(' ');
        const auto last = field.find_last_not_of(' ');
        fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
    }
    return fields;
}

u32 Hex(const std::string& text) { return static_cast<u32>(std::strtoul(text.c_str(), nullptr, 16)); }

std::ifstream OpenData(const char* path) {
    std::ifstream in(path);
    if (!in) Fail(std::string("cannot read ") + path);
    return in;
}

// General category of every BMP character named in UnicodeData.txt.
std::map<u32, std::string> ReadCategories(const char* path) {
    std::map<u32, std::string> categories;
    std::ifstream in = OpenData(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> f = Fields(line, ';');
        if (f.size() > 2) categories[Hex(f[0])] = f[2];
    }
    return categories;
}

// Simple case folds: status C and S of CaseFolding.txt.
std::map<u32, u32> ReadFolds(const char* path) {
    std::map<u32, u32> folds;
    std::ifstream in = OpenData(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Fields(line, ';');
        if (f.size() > 2 && (f[1] == "C" || f[1] == "S")) folds[Hex(f[0])] = Hex(f[2]);
    }
    return folds;
}

// The script of every character in Scripts.txt, by first and last code.
struct ScriptRange {
    u32 first;
    u32 last;
    u8 script;
};

std::vector<ScriptRange> ReadScripts(const char* path) {
    std::vector<ScriptRange> ranges;
    std::ifstream in = OpenData(path);
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        const std::vector<std::string> f = Fields(line, ';');
        if (f.size() < 2 || f[0].empty()) continue;
        const auto dots = f[0].find("..");
        const u32 first = Hex(f[0].substr(0, dots));
        const u32 last = dots == std::string::npos ? first : Hex(f[0].substr(dots + 2));
        const std::string& name = f[1];
        const u8 script = name == "Latin"      ? kScriptLatin
                          : name == "Greek"    ? kScriptGreek
                          : name == "Cyrillic" ? kScriptCyrillic
                          : name == "Hebrew"   ? kScriptHebrew
                          : name == "Common" || name == "Inherited" ? kScriptCommon
                                                                    : kScriptOther;
        ranges.push_back({first, last, script});
    }
    return ranges;
}

u8 ScriptOf(const std::vector<ScriptRange>& ranges, u32 c) {
    for (const ScriptRange& r : ranges)
        if (c >= r.first && c <= r.last) return r.script;
    return kScriptCommon;
}

u8 KindOf(char16_t c, const std::map<u32, std::string>& categories, const std::vector<ScriptRange>& scripts) {
    if (c >= 0x2500 && c <= 0x259F) return kBoxPiece;
    const auto it = categories.find(c);
    if (it == categories.end() || it->second.empty() || it->second[0] != 'L') return 0;
    const std::string& category = it->second;
    u8 kind = static_cast<u8>(kLetter | ScriptOf(scripts, c));
    if (category == "Lu" || category == "Lt") kind |= kUpper;
    if (category == "Ll") kind |= kLower;
    return kind;
}

void WriteArray(std::ostream& out, const char* type, const unsigned* values) {
    out << "        {";
    for (int b = 0; b < 256; ++b) {
        if (b % 12 == 0) out << "\n         ";
        char text[16];
        std::snprintf(text, sizeof text, " 0x%04X,", values[b]);
        out << text;
    }
    out << "},  // " << type << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) Fail("usage: make_code_pages OUTPUT UnicodeData.txt CaseFolding.txt Scripts.txt");
    const std::map<u32, std::string> categories = ReadCategories(argv[2]);
    const std::map<u32, u32> folds = ReadFolds(argv[3]);
    const std::vector<ScriptRange> scripts = ReadScripts(argv[4]);
    if (categories.empty() || folds.empty() || scripts.empty()) Fail("the Unicode data files are empty");

    std::ostringstream out;
    out << "// Made by make_code_pages from iconv and the Unicode character data at\n"
           "// build time; see runtime/make_code_pages.cpp.\n"
           "#include \"runtime/code_page_build.h\"\n\n"
           "namespace {\n\n"
           "constexpr CodePageSource kSources[kCodePageCount] = {\n";
    for (const Wanted& w : kWanted) {
        iconv_t cd = iconv_open("UTF-32LE", w.iconvName);
        if (cd == reinterpret_cast<iconv_t>(-1)) Fail(std::string("iconv does not know ") + w.iconvName);
        unsigned unicode[256];
        unsigned folded[256];
        unsigned kind[256];
        for (int b = 0; b < 256; ++b) {
            char16_t c = b < 0x20 ? kLowGraphics[b] : b == 0x7F ? kGraphic7F : IconvCharacter(cd, static_cast<u8>(b));
            if (b >= 0x20 && b < 0x7F && c != b) Fail(std::string(w.iconvName) + " is not ASCII below 0x80");
            unicode[b] = c;
            const auto fold = folds.find(c);
            folded[b] = fold != folds.end() && fold->second <= 0xFFFF ? fold->second : c;
            kind[b] = c == kUndefinedCharacter ? 0 : KindOf(c, categories, scripts);
        }
        iconv_close(cd);
        out << "    {" << w.number << ", \"" << w.name << "\",\n";
        WriteArray(out, "unicode", unicode);
        WriteArray(out, "folded", folded);
        WriteArray(out, "kind", kind);
        out << "    },\n";
    }
    // Each table a constant of its own: a compiler counts the steps of one
    // constant evaluation, and fourteen tables in one would be many.
    out << "};\n\n";
    for (int k = 0; k < kCodePageCount; ++k)
        out << "constinit const CodePage kPage" << k << " = MakeCodePage(kSources[" << k << "], " << k << ");\n";
    out << "\n}  // namespace\n\n"
           "extern const CodePage* const kCodePageTables[kCodePageCount];\n"
           "const CodePage* const kCodePageTables[kCodePageCount] = {\n";
    for (int k = 0; k < kCodePageCount; ++k) out << "    &kPage" << k << ",\n";
    out << "};\n";

    // Written beside, then renamed: a build stopped halfway leaves no half file.
    const std::string path = argv[1];
    const std::string beside = path + ".new";
    {
        std::ofstream file(beside, std::ios::binary);
        file << out.str();
        if (!file.flush()) Fail("cannot write " + beside);
    }
    if (std::rename(beside.c_str(), path.c_str()) != 0) Fail("cannot write " + path);
    return 0;
}
