/*
 * Turns plain text into menu item text and finds the letters that menu items and Alt keys already
 * use. Letters are handed back in lower case, the form in which GuideMenuBarText looks them up in
 * its list of taken letters and adds to it.
 */
#include "view/menu_text.h"

#include <string>

#include "platform/api/pm_constants.h"

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The letter keys of the standard PC keyboard by scan code, row by row.
struct ScanRow {
    unsigned short first;
    const char* letters;
};
constexpr ScanRow kScanRows[] = {{0x10, "qwertyuiop"}, {0x1E, "asdfghjkl"}, {0x2C, "zxcvbnm"}};

}  // namespace

std::string PlainMenuText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '~') out.push_back('~');
        out.push_back(c);
    }
    return out;
}

char MenuTextMnemonic(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '~') continue;
        // Both halves of a doubled "~" are passed over, so "a~~b~C" gives c and not b.
        if (text[i + 1] == '~') {
            ++i;
            continue;
        }
        return Lower(text[i + 1]);
    }
    return 0;
}

char AccelLetter(unsigned short flags, unsigned short key) {
    if (!(flags & AF_ALT)) return 0;
    if (flags & AF_CHAR) return key < 0x80 && IsLetter(static_cast<char>(key)) ? Lower(static_cast<char>(key)) : 0;
    if (!(flags & AF_SCANCODE)) return 0;
    for (const ScanRow& row : kScanRows) {
        const std::string_view letters(row.letters);
        // Scan code 0x20 lies 2 past 0x1E, the start of the second row, and gives d.
        if (key >= row.first && key < row.first + letters.size()) return letters[key - row.first];
    }
    return 0;
}

std::string GuideMenuBarText(std::string_view title, std::string& taken) {
    for (std::size_t i = 0; i < title.size(); ++i) {
        if (!IsLetter(title[i])) continue;
        const char letter = Lower(title[i]);
        // Only the first letter is tried; when it is taken, the title goes without a mnemonic.
        if (taken.find(letter) != std::string::npos) break;
        taken.push_back(letter);
        // The parts are doubled separately so that the marker stays single: "~Foo" becomes
        // "~~~Foo", a shown "~" and then the mnemonic F.
        return PlainMenuText(title.substr(0, i)) + "~" + PlainMenuText(title.substr(i));
    }
    return PlainMenuText(title);
}
