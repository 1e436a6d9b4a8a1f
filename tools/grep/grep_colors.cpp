/*
 * Builds the colour set from the two variables' values and wraps text in SGR sequences.
 * ReadGrepColors applies the older GREP_COLOR first and then each capability of GREP_COLORS
 * through TakeCap, so the newer variable wins. MatchesSet records which match colours it replaced,
 * which decides the warning.
 */
#include "grep_colors.h"

namespace {

bool IsValueCharacter(char c) { return c == ';' || (c >= '0' && c <= '9'); }

// Which of the colours of matches GREP_COLORS set.
struct MatchesSet {
    bool selected = false;
    bool context = false;
};

// Takes one "CAP" or "CAP=VALUE" of GREP_COLORS (`value` null for none).
void TakeCap(GrepColors& c, std::string_view name, const std::string* value, MatchesSet& set) {
    struct Cap {
        std::string_view name;
        std::string GrepColors::*colour;
    };
    static const Cap caps[] = {
        {"ms", &GrepColors::selectedMatch}, {"mc", &GrepColors::contextMatch}, {"sl", &GrepColors::selectedLine},
        {"cx", &GrepColors::contextLine},   {"fn", &GrepColors::guide},        {"ln", &GrepColors::lineNumber},
        {"bn", &GrepColors::offset},        {"se", &GrepColors::separator},
    };
    // "mt" stands for "ms" and "mc" together and does nothing without a value. "rv" and "ne" are
    // switches: their presence counts, and a value is disregarded.
    if (name == "mt") {
        if (value) c.selectedMatch = c.contextMatch = *value;
        if (value) set.selected = set.context = true;
    } else if (name == "rv") {
        c.reverse = true;
    } else if (name == "ne") {
        c.noErase = true;
    } else {
        for (const Cap& cap : caps) {
            // A name without "=" changes no colour, but "ms=" passes an empty value, which counts
            // as set and leaves those matches uncoloured.
            if (cap.name != name || !value) continue;
            c.*cap.colour = *value;
            set.selected = set.selected || cap.colour == &GrepColors::selectedMatch;
            set.context = set.context || cap.colour == &GrepColors::contextMatch;
        }
    }
}

}  // namespace

// With "01;31" this writes "\33[01;31m\33[K", or without the erase part under noErase. An empty
// `sgr` writes nothing here or in End, so the two stay paired.
void GrepColors::Start(std::string& out, const std::string& sgr) const {
    if (sgr.empty()) return;
    out += "\33[";
    out += sgr;
    out += noErase ? "m" : "m\33[K";
}

void GrepColors::End(std::string& out, const std::string& sgr) const {
    if (sgr.empty()) return;
    out += noErase ? "\33[m" : "\33[m\33[K";
}

void GrepColors::Append(std::string& out, const std::string& sgr, std::string_view text) const {
    Start(out, sgr);
    out += text;
    End(out, sgr);
}

GrepColors ReadGrepColors(const char* grepColors, const char* grepColor, std::string* warning) {
    GrepColors c;
    warning->clear();
    // The older variable: one colour for matches, if it is all digits and ";".
    std::string legacy;
    if (grepColor && *grepColor) {
        legacy = grepColor;
        bool wellFormed = true;
        // One other character drops the whole value: "1;32" colours both kinds of match, "red"
        // neither colours nor warns.
        for (char ch : legacy) wellFormed = wellFormed && IsValueCharacter(ch);
        if (wellFormed) c.selectedMatch = c.contextMatch = legacy;
        else legacy.clear();
    }
    // Only when both fields end up true is GREP_COLOR without effect and the warning left out.
    // With "ms=1;31" alone, matches in context lines still have the older colour, so it is given.
    MatchesSet set;
    if (grepColors && *grepColors) {
        const std::string_view all = grepColors;
        std::string name, value;
        bool inValue = false;
        // Runs one step past the text, where the '\0' hands over the last capability:
        // "ms=01;32:ne" gives "ms" with its value at the ":" and "ne" with null at the end.
        for (std::size_t at = 0;; ++at) {
            const char ch = at < all.size() ? all[at] : '\0';
            if (ch == ':' || ch == '\0') {
                TakeCap(c, name, inValue ? &value : nullptr, set);
                if (ch == '\0') break;
                name.clear();
                value.clear();
                inValue = false;
            } else if (ch == '=') {
                if (name.empty() || inValue) break;  // malformed: the rest is not read
                inValue = true;
            } else if (!inValue) {
                name.push_back(ch);
            } else if (IsValueCharacter(ch)) {
                value.push_back(ch);
            } else {
                // Drops the capability being read and all after it but keeps the earlier ones:
                // "sl=1:ms=x:ne" sets only "sl".
                break;
            }
        }
    }
    // Told when it colours something still.
    if (!legacy.empty() && !(set.selected && set.context))
        *warning = "warning: GREP_COLOR='" + legacy + "' is deprecated; use GREP_COLORS='mt=" + legacy + "'";
    return c;
}
