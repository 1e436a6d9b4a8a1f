#include "runtime/cp437.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "runtime/ascii_words.h"

namespace {

constexpr std::array<char16_t, 256> kUnicode = [] {
    std::array<char16_t, 256> t{};
    constexpr char16_t low[32] = {
        0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
        0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
        0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
        0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    };
    constexpr char16_t high[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
        0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
        0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
        0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
        0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
        0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
        0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
        0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
        0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
        0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
        0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
        0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
    };
    for (int b = 0; b < 32; ++b) t[b] = low[b];
    for (int b = 32; b < 127; ++b) t[b] = static_cast<char16_t>(b);
    t[0x7F] = 0x2302;
    for (int b = 0; b < 128; ++b) t[128 + b] = high[b];
    return t;
}();

// (character, byte) sorted by character, for the way back.
constexpr std::array<std::pair<char16_t, std::uint8_t>, 256> kBytes = [] {
    std::array<std::pair<char16_t, std::uint8_t>, 256> r{};
    for (int b = 0; b < 256; ++b) r[b] = {kUnicode[b], static_cast<std::uint8_t>(b)};
    std::sort(r.begin(), r.end());
    return r;
}();

// The UTF-8 form of every byte's character, for converting whole strings.
struct Utf8Form {
    std::uint8_t length;
    char bytes[3];
};

constexpr std::array<Utf8Form, 256> kUtf8 = [] {
    std::array<Utf8Form, 256> t{};
    for (int b = 0; b < 256; ++b) {
        const char16_t c = kUnicode[b];
        Utf8Form& f = t[b];
        if (c < 0x80) {
            f.length = 1;
            f.bytes[0] = static_cast<char>(c);
        } else if (c < 0x800) {
            f.length = 2;
            f.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
            f.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            f.length = 3;
            f.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
            f.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            f.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return t;
}();

// The same with the line feed kept as a line feed, for text split into lines.
constexpr std::array<Utf8Form, 256> kUtf8Text = [] {
    std::array<Utf8Form, 256> t = kUtf8;
    t[0x0A] = Utf8Form{1, {'\n', 0, 0}};
    return t;
}();

// Every byte's form inside a JSON string: its character in UTF-8, with the
// quote, the backslash and U+0000 (the one control character a byte shows)
// escaped as JSON writers escape them.
struct JsonForm {
    std::uint8_t length;
    char bytes[6];
};

constexpr std::array<JsonForm, 256> kJson = [] {
    std::array<JsonForm, 256> t{};
    for (int b = 0; b < 256; ++b) {
        t[b].length = kUtf8[b].length;
        for (int k = 0; k < 3; ++k) t[b].bytes[k] = kUtf8[b].bytes[k];
    }
    t['"'] = JsonForm{2, {'\\', '"'}};
    t['\\'] = JsonForm{2, {'\\', '\\'}};
    t[0] = JsonForm{6, {'\\', 'u', '0', '0', '0', '0'}};
    return t;
}();

}  // namespace

char16_t Cp437ToUnicode(std::uint8_t b) { return kUnicode[b]; }

int UnicodeToCp437(char32_t c) {
    if (c > 0xFFFF) return -1;
    const char16_t wanted = static_cast<char16_t>(c);
    auto it = std::lower_bound(
        kBytes.begin(), kBytes.end(), wanted,
        [](const std::pair<char16_t, std::uint8_t>& e, char16_t w) { return e.first < w; });
    if (it == kBytes.end() || it->first != wanted) return -1;
    return it->second;
}

int UnicodeToCp437Text(char32_t c) {
    if (c == U'\t' || c == U'\n' || c == U'\r') return static_cast<int>(c);
    return UnicodeToCp437(c);
}

void AppendUtf8(std::string& out, char32_t ch) {
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

std::string Cp437ToUtf8(std::string_view bytes) {
    std::string out;
    AppendCp437AsUtf8(out, bytes);
    return out;
}

void AppendCp437AsUtf8(std::string& out, std::string_view bytes) {
    // Room for the longest form, then cut to what was written.
    const std::size_t at = out.size();
    out.resize(at + 3 * bytes.size());
    char* end = WriteCp437AsUtf8(bytes, out.data() + at);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

namespace {

// Whether byte `b` goes out as itself, one byte for one, in the text `run` names.
bool IsOwnForm(std::uint8_t b, AsciiRun run) {
    return b >= 0x20 && b < 0x7F && (run != AsciiRun::JsonPlain || (b != '"' && b != '\\'));
}

// Writes each byte of `bytes` as its form in `table`; all of a form's bytes
// are written, so `out` needs room for that many per byte.
template <typename Form>
char* WriteWithTable(std::string_view bytes, char* out, const std::array<Form, 256>& table, AsciiRun run) {
    const char* in = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        // Printable ASCII is its own form: it goes sixteen bytes at a time,
        // up to the first byte that is not.
        while (size - i >= 16) {
            const unsigned others = NonAsciiBytes(reinterpret_cast<const std::uint8_t*>(in + i), run);
            std::memcpy(out, in + i, 16);  // past the first other byte is written over
            if (others == 0) {
                i += 16;
                out += 16;
                continue;
            }
            const unsigned plain = static_cast<unsigned>(std::countr_zero(others));
            i += plain;
            out += plain;
            break;
        }
        // Then the bytes that are not, one by one through the table (a row
        // of box-drawing characters, a line feed).
        while (i < size) {
            const std::uint8_t b = static_cast<std::uint8_t>(in[i]);
            if (IsOwnForm(b, run)) break;
            const Form& form = table[b];
            // All its bytes go; the ones past the form's length are written over next.
            std::memcpy(out, form.bytes, sizeof form.bytes);
            out += form.length;
            ++i;
        }
        // A short tail of printable ASCII.
        while (i < size && size - i < 16) {
            const std::uint8_t b = static_cast<std::uint8_t>(in[i]);
            if (!IsOwnForm(b, run)) break;
            *out++ = static_cast<char>(b);
            ++i;
        }
    }
    return out;
}

}  // namespace

char* WriteCp437AsUtf8(std::string_view bytes, char* out) { return WriteWithTable(bytes, out, kUtf8, AsciiRun::Plain); }

char* WriteCp437TextAsUtf8(std::string_view bytes, char* out) { return WriteWithTable(bytes, out, kUtf8Text, AsciiRun::Lines); }

char* WriteCp437AsJsonText(std::string_view bytes, char* out) {
    return WriteWithTable(bytes, out, kJson, AsciiRun::JsonPlain);
}

std::string Utf8ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t ch = 0;
        std::size_t used = DecodeUtf8(utf8, at, &ch);
        int byte = used ? UnicodeToCp437Text(ch) : -1;
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
        at += used ? used : 1;
    }
    return out;
}

bool Utf8ToCp437Exactly(std::string_view utf8, std::string* bytes, char32_t* bad) {
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t ch = 0;
        const std::size_t used = DecodeUtf8(utf8, at, &ch);
        const int byte = used == 0 ? -1 : ch == 0 ? -1 : UnicodeToCp437(ch);
        if (byte < 0) {
            *bad = used == 0 ? kNotUtf8 : ch;
            return false;
        }
        bytes->push_back(static_cast<char>(byte));
        at += used;
    }
    return true;
}

std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t* ch) {
    if (at >= text.size()) return 0;
    const auto lead = static_cast<std::uint8_t>(text[at]);
    std::size_t length;
    char32_t value;
    char32_t smallest;
    if (lead < 0x80) {
        *ch = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *ch = value;
    return length;
}
