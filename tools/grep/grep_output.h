#pragma once
// What tomelens-grep writes for a hit, a count and a guide with a match: as
// text (grep's "GUIDE:OFFSET:LINE:TEXT") or as one JSON object a line.
#include <string>
#include <string_view>

#include "search/guide_search.h"

struct GrepFormat {
    bool json = false;
    bool withGuide = false;  // the text form starts with the guide's path
};

// `guide` is the hit's guide (hits made lean carry none). With `address`,
// the guide's entry address up to the offset ("tomelens:///path#", for
// --url), the text form starts with the entry's address instead of
// GUIDE:OFFSET, and the JSON form gains "url".
void AppendHit(std::string& out, const GrepFormat& format, std::string_view guide, const GuideSearchHit& hit,
               std::string_view address = {});
void AppendCount(std::string& out, const GrepFormat& format, std::string_view guide, std::uint64_t count);
void AppendGuideName(std::string& out, const GrepFormat& format, std::string_view guide);

// A name as a JSON string: UTF-8 as it is (bytes that are not UTF-8 become
// U+FFFD), the quote, the backslash and control characters escaped.
void AppendJsonName(std::string& out, std::string_view name);
