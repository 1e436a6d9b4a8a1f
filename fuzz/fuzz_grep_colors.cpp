// Any bytes as GREP_COLORS (up to the first zero byte; what follows, as
// GREP_COLOR): every colour read holds only what an SGR sequence may (digits
// and ";"), so that what tomelens-grep writes around its text is never more
// than a colour; the warning is of GREP_COLOR only, and only when it is set.
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "grep_colors.h"

namespace {

bool IsSgr(const std::string& s) {
    for (char c : s)
        if (c != ';' && (c < '0' || c > '9')) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    const std::size_t zero = all.find('\0');
    const std::string colors = all.substr(0, zero);
    const std::string color = zero == std::string::npos ? std::string() : all.substr(zero + 1);
    std::string warning;
    const GrepColors c = ReadGrepColors(colors.c_str(), zero == std::string::npos ? nullptr : color.c_str(), &warning);
    for (const std::string* s : {&c.selectedMatch, &c.contextMatch, &c.selectedLine, &c.contextLine, &c.guide,
                                 &c.lineNumber, &c.offset, &c.separator})
        Check(IsSgr(*s));
    Check(warning.empty() || (zero != std::string::npos && warning.find("GREP_COLOR='") != std::string::npos));
    std::string out;
    c.Append(out, c.selectedMatch, "x");
    Check(out.find('x') != std::string::npos);
    return 0;
}
