#pragma once
// grep's colours: the SGR sequences of GNU grep's --color, its defaults and
// their override by the GREP_COLORS variable (and the older GREP_COLOR).
#include <string>
#include <string_view>

struct GrepColors {
    std::string selectedMatch = "01;31";  // ms: a match in a selected line
    std::string contextMatch = "01;31";   // mc: a match in a line of context
    std::string selectedLine;             // sl: the rest of a selected line
    std::string contextLine;              // cx: the rest of a line of context
    std::string guide = "35";             // fn: the guide's path (or the entry's address)
    std::string lineNumber = "32";        // ln
    std::string offset = "32";            // bn: the entry's offset
    std::string separator = "36";         // se: ":", "-" and "--"
    bool reverse = false;                 // rv: sl and cx swap places with -v
    bool noErase = false;                 // ne: no "erase to the end of the line" after each

    // `text` in colour `sgr` (none when it is empty).
    void Append(std::string& out, const std::string& sgr, std::string_view text) const;
    void Start(std::string& out, const std::string& sgr) const;
    void End(std::string& out, const std::string& sgr) const;
};

// The colours that the two variables' values make (null or empty: unset):
// GREP_COLOR is a colour for matches; GREP_COLORS a list of CAP=VALUE and
// CAP, parted by ":", read as far as it is well formed (a value holds
// digits and ";"), unknown caps passed over. `warning` is what grep says of
// GREP_COLOR when it counts (empty when it does not).
GrepColors ReadGrepColors(const char* grepColors, const char* grepColor, std::string* warning);
