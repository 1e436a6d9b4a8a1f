#pragma once
// What tomelens-grep writes for a hit, a count and a guide with a match: as
// text (grep's "GUIDE:OFFSET:LINE:TEXT", "-" in place of ":" for a line of
// context, "--" between groups of lines, grep's colours) or as one JSON
// object a line.
#include <string>
#include <string_view>

#include "grep_colors.h"
#include "search/guide_search.h"

struct GrepFormat {
    bool json = false;
    bool withGuide = false;     // the text form starts with the guide's path
    bool onlyMatching = false;  // -o: each match on a line of its own
    bool invert = false;        // -v: the selected lines are those that do not match
    const GrepColors* colors = nullptr;  // text in colour; null: none
};

// A guide's name as the lines below write it: its path, or in JSON the
// path as a JSON string (made once a guide: a line of a guide with a long
// path is mostly its name).
std::string GrepGuideName(const GrepFormat& format, std::string_view path);

// `guide` is the hit's guide, from GrepGuideName (hits made lean carry none).
// With `address`, the guide's entry address up to the offset
// ("tomelens:///path#", for --url), the text form starts with the entry's
// address instead of GUIDE:OFFSET, and the JSON form gains "url". A line of
// context gains "context": true in JSON. With -o, the line's matches as
// grep writes them: those of selected lines, or with -v of lines of context
// (whose matches are what -v leaves out), in JSON {"guide", "entry", "line",
// "start", "text"} each.
void AppendHit(std::string& out, const GrepFormat& format, std::string_view guide, const GuideSearchHitView& hit,
               std::string_view address = {});
// "--", between groups of lines that do not follow one another (text only).
void AppendGroupSeparator(std::string& out, const GrepFormat& format);
void AppendCount(std::string& out, const GrepFormat& format, std::string_view guide, std::uint64_t count);
void AppendGuideName(std::string& out, const GrepFormat& format, std::string_view guide);

// A name as a JSON string: UTF-8 as it is (bytes that are not UTF-8 become
// U+FFFD), the quote, the backslash and control characters escaped.
void AppendJsonName(std::string& out, std::string_view name);
