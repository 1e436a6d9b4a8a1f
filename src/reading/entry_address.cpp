/*
 * Writes and reads the URLs that name an entry, and reads file: URLs. Both readers check the
 * scheme without case, drop what stands before the path's first "/" and hand the path to one
 * strict decoder. The writer escapes more than that decoder demands, so an address made from an
 * absolute path without zero bytes reads back to the same path and offset. Outputs are set only
 * once the whole text has passed, so a false result leaves the caller's value as it was.
 */
#include "reading/entry_address.h"

#include <charconv>

namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr std::string_view kFileScheme = "file:";

bool IsAlphaNumeric(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// RFC 3986's unreserved characters: the only ones written as they are.
bool IsUnreserved(char c) { return IsAlphaNumeric(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// What a path segment may hold as it is besides: the sub-delimiters, ":"
// and "@". A URL written by another program may leave them unencoded.
bool IsPathCharacter(char c) {
    if (IsUnreserved(c)) return true;
    switch (c) {
        case '!': case '$': case '&': case '\'': case '(': case ')': case '*':
        case '+': case ',': case ';': case '=': case ':': case '@':
            return true;
        default:
            return false;
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Only `text` is folded, so `start` must be given in lower case: a capital in it would match
// nothing.
bool StartsWithNoCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != start[i]) return false;
    }
    return true;
}

void AppendEncodedPath(std::string& out, std::string_view path) {
    for (char c : path) {
        if (c == '/' || IsUnreserved(c)) {
            out.push_back(c);
            continue;
        }
        // Through unsigned char, so that a byte above 0x7F cannot become a negative index: 0xC3
        // gives "%C3".
        const auto byte = static_cast<unsigned char>(c);
        out.push_back('%');
        out.push_back(kHexDigits[byte >> 4]);
        out.push_back(kHexDigits[byte & 0xF]);
    }
}

// The path of a URL after its "//" (the empty authority): it starts with
// "/", holds only what a path may hold, and its escapes decode to no zero
// byte.
bool DecodePath(std::string_view encoded, std::string* path) {
    if (encoded.empty() || encoded[0] != '/') return false;
    std::string decoded;
    decoded.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '%') {
            // Both digits must lie inside the text: in "/a%4" the "%" is at 2, and 2 + 2 is not
            // below the size 4, so it fails.
            if (i + 2 >= encoded.size()) return false;
            const int high = HexValue(encoded[i + 1]);
            const int low = HexValue(encoded[i + 2]);
            if (high < 0 || low < 0) return false;
            const int byte = high * 16 + low;
            if (byte == 0) return false;
            decoded.push_back(static_cast<char>(byte));
            i += 2;
            continue;
        }
        if (c != '/' && !IsPathCharacter(c)) return false;
        decoded.push_back(c);
    }
    *path = std::move(decoded);
    return true;
}

}  // namespace

std::string EntryAddressPrefix(std::string_view absolutePath) {
    std::string out(kEntryAddressScheme);
    out += "//";
    AppendEncodedPath(out, absolutePath);
    out.push_back('#');
    return out;
}

std::string MakeEntryAddress(std::string_view absolutePath, u32 offset) {
    std::string out = EntryAddressPrefix(absolutePath);
    // Ten digits hold the largest u32, 4294967295, so to_chars cannot run out of room.
    char digits[10];
    const auto end = std::to_chars(digits, digits + sizeof digits, offset).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
    return out;
}

bool IsEntryAddress(std::string_view word) { return StartsWithNoCase(word, kEntryAddressScheme); }

bool ParseEntryOffset(std::string_view text, u32* offset) {
    // At most ten digits keep the 64-bit sum from overflowing: 9999999999 still fits, and the
    // range check after the loop refuses it.
    if (text.empty() || text.size() > 10) return false;
    if (text.size() > 1 && text[0] == '0') return false;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (value > 0xFFFFFFFFull) return false;
    *offset = static_cast<u32>(value);
    return true;
}

bool ParseEntryAddress(std::string_view url, EntryAddress* address) {
    if (!IsEntryAddress(url)) return false;
    std::string_view rest = url.substr(kEntryAddressScheme.size());
    // The authority is empty: the path follows "//" at once.
    if (rest.substr(0, 3) != "///") return false;
    // Drops only the "//": the path keeps its leading "/", which DecodePath asks for.
    rest.remove_prefix(2);
    // The first "#" ends the path; a second one lands in the offset and fails there as no digit.
    const std::size_t hash = rest.find('#');
    if (hash == std::string_view::npos) return false;
    EntryAddress parsed;
    if (!DecodePath(rest.substr(0, hash), &parsed.path)) return false;
    if (!ParseEntryOffset(rest.substr(hash + 1), &parsed.offset)) return false;
    *address = std::move(parsed);
    return true;
}

bool IsFileUrl(std::string_view word) { return StartsWithNoCase(word, kFileScheme); }

bool ParseFileUrl(std::string_view url, std::string* path) {
    if (!IsFileUrl(url)) return false;
    std::string_view rest = url.substr(kFileScheme.size());
    if (rest.substr(0, 2) != "//") return false;
    rest.remove_prefix(2);
    // Nine of the ten characters matched go: the "/" after the host is the path's first.
    if (StartsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    return DecodePath(rest, path);
}
