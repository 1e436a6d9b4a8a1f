/*
 * Turns code page bytes into UTF-8 or the inside of a JSON string, and UTF-8 back into code page
 * bytes. The way out is one template, WriteWithTable, which the three Write functions call with a
 * table of forms and the AsciiRun that goes with it; AppendCodePageAsUtf8 makes room in a string
 * for it and trims the rest. The way back decodes one character at a time with DecodeUtf8 and
 * looks it up by binary search in the page's sorted pairs. The pages are constant tables, so no
 * call leaves state for the next.
 */
#include "runtime/code_page.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "runtime/ascii_words.h"

// The extern is needed: a const array at namespace scope is otherwise private to its file and
// would have to be initialised here. Cp437 relies on 437 being entry 0.
extern const CodePage* const kCodePageTables[kCodePageCount];  // made at build time

std::span<const CodePage* const> CodePages() { return std::span<const CodePage* const>(kCodePageTables, kCodePageCount); }

const CodePage& Cp437() { return *kCodePageTables[0]; }

// The comparison is made as int, so a number too large for u16, such as 65973, finds no page
// instead of wrapping round to 437.
const CodePage* FindCodePage(int number) {
    for (const CodePage* page : CodePages())
        if (page->number == number) return page;
    return nullptr;
}

std::string CodePageLabel(const CodePage& page) { return std::to_string(page.number) + " " + page.name; }

int UnicodeToCodePage(const CodePage& page, char32_t c) {
    // Without this test the cast below would drop the high bits, and U+12502 would be found as
    // U+2502.
    if (c > 0xFFFF) return -1;
    const char16_t wanted = static_cast<char16_t>(c);
    const auto* end = page.bytes + page.byteCount;
    const auto* it = std::lower_bound(page.bytes, end, wanted,
                                      [](const std::pair<char16_t, u8>& e, char16_t w) { return e.first < w; });
    // lower_bound may stop at the end or at a later character, so both are ruled out before the
    // byte is taken. U+FFFD also ends here, since undefined bytes have no pair.
    if (it == end || it->first != wanted) return -1;
    return it->second;
}

int UnicodeToCodePageText(const CodePage& page, char32_t c) {
    // These come before the lookup because the table knows bytes 0x09, 0x0A and 0x0D only by their
    // graphics: U+000A itself has no pair there.
    if (c == U'\t' || c == U'\n' || c == U'\r') return static_cast<int>(c);
    return UnicodeToCodePage(page, c);
}

// Each continuation byte carries six bits and the lead byte the rest: U+2502 becomes 0xE2 0x94
// 0x82.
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

std::string CodePageToUtf8(const CodePage& page, std::string_view bytes) {
    std::string out;
    AppendCodePageAsUtf8(out, page, bytes);
    return out;
}

void AppendCodePageAsUtf8(std::string& out, const CodePage& page, std::string_view bytes) {
    // Room for the longest form, then cut to what was written.
    const std::size_t at = out.size();
    out.resize(at + 3 * bytes.size());
    // The place is kept as an index and data() read only now, because the resize may have moved
    // the buffer.
    char* end = WriteCodePageAsUtf8(page, bytes, out.data() + at);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

namespace {

// Whether byte `b` goes out as itself, one byte for one, in the text `run` names.
bool IsOwnForm(std::uint8_t b, AsciiRun run) {
    // 0x7F is left out because it shows a graphic, and the quote and backslash are left out for
    // JSON because their table entries hold the escapes.
    return b >= 0x20 && b < 0x7F && (run != AsciiRun::JsonPlain || (b != '"' && b != '\\'));
}

// Writes each byte of `bytes` as its form in `table`; all of a form's bytes
// are written, so `out` needs room for that many per byte.
template <typename Form>
char* WriteWithTable(std::string_view bytes, char* out, const Form (&table)[256], AsciiRun run) {
    const char* in = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    // Every pass must move i on. With sixteen or more bytes left, that needs IsOwnForm to refuse
    // whatever byte NonAsciiBytes flags first; if the two disagreed, none of the inner loops would
    // advance.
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
            // The lowest set bit is the first byte that needs the table: with "ab" before a 0xB3,
            // bit 2 is the lowest, so two bytes count as copied and the third is looked up.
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
            // Fewer than sixteen bytes are left here, too few for the block copy; a longer plain
            // run goes back to the top for it.
            const std::uint8_t b = static_cast<std::uint8_t>(in[i]);
            if (!IsOwnForm(b, run)) break;
            *out++ = static_cast<char>(b);
            ++i;
        }
    }
    return out;
}

}  // namespace

char* WriteCodePageAsUtf8(const CodePage& page, std::string_view bytes, char* out) {
    return WriteWithTable(bytes, out, page.utf8, AsciiRun::Plain);
}

// utf8Text gives 0x0A as a line feed, so it comes out the same whether the block copy or the table
// handles it.
char* WriteCodePageTextAsUtf8(const CodePage& page, std::string_view bytes, char* out) {
    return WriteWithTable(bytes, out, page.utf8Text, AsciiRun::Lines);
}

// The copy from this table is six bytes wide even for a short form, hence the larger room.
char* WriteCodePageAsJsonText(const CodePage& page, std::string_view bytes, char* out) {
    return WriteWithTable(bytes, out, page.json, AsciiRun::JsonPlain);
}

std::string Utf8ToCodePage(const CodePage& page, std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t ch = 0;
        std::size_t used = DecodeUtf8(utf8, at, &ch);
        int byte = used ? UnicodeToCodePageText(page, ch) : -1;
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
        // After a bad byte only that byte is skipped, so a cut-off 0xE2 0x94 gives two question
        // marks and decoding picks up at the next valid character.
        at += used ? used : 1;
    }
    return out;
}

bool Utf8ToCodePageExactly(const CodePage& page, std::string_view utf8, std::string* bytes, char32_t* bad,
                           std::size_t* badAt) {
    for (std::size_t at = 0; at < utf8.size();) {
        char32_t ch = 0;
        const std::size_t used = DecodeUtf8(utf8, at, &ch);
        // U+0000 has a byte in the table, so it must be refused by hand. Tab and line feed fail
        // too, as this lookup is the one without the text exceptions.
        const int byte = used == 0 ? -1 : ch == 0 ? -1 : UnicodeToCodePage(page, ch);
        if (byte < 0) {
            *bad = used == 0 ? kNotUtf8 : ch;
            if (badAt) *badAt = at;
            return false;
        }
        // Bytes converted before a failure stay in `bytes`; a caller that gets false has a partial
        // result.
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
    // Written as a subtraction, which cannot wrap because `at` is below the size by now.
    if (text.size() - at < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<std::uint8_t>(text[at + k]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // `smallest` catches overlong forms: 0xC0 0x80 decodes to 0, below the 0x80 that two bytes
    // must reach.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *ch = value;
    return length;
}
