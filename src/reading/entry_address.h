#pragma once
// The address of an entry: its guide's absolute path and its offset (the
// offset `tomelens-dump entry` takes and `tomelens-grep` prints), written as
// the URL
//
//   tomelens:///abs/path/Guide.NG#OFFSET
//
// The path is percent-encoded as in a file: URL (RFC 3986, RFC 8089): its
// bytes are those of the file system's name, "/" separates its segments,
// and every byte that is no letter, digit, "-", ".", "_" or "~" is written
// "%XX". OFFSET is decimal. A link in a browser, a wiki or an editor, and a
// line of `tomelens-grep --url`, open the entry with `tomelens URL`.
//
// No file access and no window here: the tools and the fuzzer use it too.
#include <string>
#include <string_view>

#include "runtime/types.h"

inline constexpr std::string_view kEntryAddressScheme = "tomelens:";

struct EntryAddress {
    std::string path;  // absolute, as the file system names it (bytes, not decoded further)
    u32 offset = 0;
};

// The URL of the entry at `offset` of the guide at `absolutePath` (which
// starts with "/").
std::string MakeEntryAddress(std::string_view absolutePath, u32 offset);
// The URL up to its offset: "tomelens:///abs/path/Guide.NG#".
std::string EntryAddressPrefix(std::string_view absolutePath);

// Reads a URL made as above. False for anything that is not exactly that
// form: another scheme, a host ("tomelens://host/..."), a relative or empty
// path, a query, a character a URL path may not hold as it is (a space, a
// "#", a byte above 0x7F), a bad or encoded zero byte ("%00"), and an
// OFFSET that is missing, not decimal, has a sign or a leading zero, or is
// larger than 4294967295. The scheme is read without case, as URLs are.
bool ParseEntryAddress(std::string_view url, EntryAddress* address);

// Whether `word` is meant as an entry's address (it starts with the
// scheme, in any case), good or bad.
bool IsEntryAddress(std::string_view word);

// An OFFSET as `--at` and the address take it: decimal digits, no sign, no
// leading zero, at most 4294967295.
bool ParseEntryOffset(std::string_view text, u32* offset);

// A file: URL as a file manager passes a file through the desktop entry's
// %u: "file:///abs/path" or "file://localhost/abs/path", decoded. False for
// anything else (another host, a query or a fragment, a bad escape).
bool IsFileUrl(std::string_view word);
bool ParseFileUrl(std::string_view url, std::string* path);
