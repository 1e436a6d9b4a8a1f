/*
 * Turns one source line into its stored form in a single left-to-right pass, building the bytes in
 * a local buffer and counting shown characters separately, because codes and compressed spaces
 * make the two differ. Both totals are checked after the pass, and the caller's line is filled in
 * only once they fit, so a failure leaves it untouched.
 */
#include "text_line.h"

namespace {

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Expects a digit that IsUpperHex has accepted; a lower-case letter would give a wrong value.
u8 HexValue(char c) { return static_cast<u8>(c <= '9' ? c - '0' : c - 'A' + 10); }

constexpr u8 kSpaceRun = 0xFF;
constexpr std::size_t kShortestRun = 3;  // a shorter run saves nothing

}  // namespace

bool StoreTextLine(std::string_view in, StoredLine* line, std::string* error) {
    std::string out;
    u32 shown = 0;
    bool ended = false;  // a character code 0 ends what the line shows
    // Bytes after the end are still stored and count towards the stored limit; only the shown
    // count stops.
    auto show = [&](u32 n) {
        if (!ended) shown += n;
    };
    std::size_t i = 0;
    while (i < in.size()) {
        const char c = in[i];
        // The cast matters where char is signed: 0xFF would then be -1 and never match.
        if (static_cast<u8>(c) == kSpaceRun) {
            *error = "character 0xFF (no-break space) is the space-run code in a text line; "
                     "write ^CFF to show it";
            return false;
        }
        if (c == ' ') {
            std::size_t run = 0;
            while (i + run < in.size() && in[i + run] == ' ') ++run;
            i += run;
            show(static_cast<u32>(run));
            if (run < kShortestRun) {
                out.append(run, ' ');
                continue;
            }
            // The count must fit one byte, so 300 spaces become two pairs, 255 and 45: four stored
            // bytes.
            for (; run > 0;) {
                const std::size_t piece = run > 255 ? 255 : run;
                out.push_back(static_cast<char>(kSpaceRun));
                out.push_back(static_cast<char>(piece));
                run -= piece;
            }
            continue;
        }
        if (c != '^') {
            out.push_back(c);
            show(1);
            ++i;
            continue;
        }
        // A code: "^" and its letter, and for A and C two more bytes, all
        // stored as written so that no space inside one is compressed.
        if (i + 1 >= in.size()) {
            *error = "a \"^\" ends the line; write ^^ for a caret";
            return false;
        }
        const char x = in[i + 1];
        std::size_t length = 2;
        if (x == 'A' || x == 'a' || x == 'C' || x == 'c') {
            length = 4;
            if (i + length > in.size()) {
                *error = std::string("^") + x + " needs two more characters";
                return false;
            }
        }
        if (x == 'C' || x == 'c') {
            if (!IsUpperHex(in[i + 2]) || !IsUpperHex(in[i + 3])) {
                *error = std::string("^") + x +
                         " needs two hexadecimal digits, 0-9 or upper-case A-F";
                return false;
            }
            // ^C41 gives 4 * 16 + 1 = 65 and shows one character; ^C00 gives 0 and ends the shown
            // text.
            if (HexValue(in[i + 2]) * 16 + HexValue(in[i + 3]) == 0)
                ended = true;
            else
                show(1);
        } else if (x == '^') {
            show(1);
        }
        out.append(in.substr(i, length));
        i += length;
    }
    if (out.size() > kMaxStoredLine) {
        *error = "the line takes " + std::to_string(out.size()) +
                 " bytes as stored; a guide line holds at most " + std::to_string(kMaxStoredLine);
        return false;
    }
    // Compression can pass the first limit and still fail here: 300 spaces store as four bytes but
    // show 300 characters.
    if (shown > kMaxShownLine) {
        *error = "the line shows " + std::to_string(shown) +
                 " characters; the viewer shows at most " + std::to_string(kMaxShownLine);
        return false;
    }
    line->bytes = std::move(out);
    line->shown = shown;
    return true;
}
