// The sample guide, examples/tomelens-tour.ngs, as the viewer shows it: its
// pages on keys name every key of the program and only those, so that the
// tour cannot fall behind the program's keys again; its tables line up.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "guide/guide_open.h"
#include "guide/guide_reader.h"
#include "resources/resources.h"
#include "view/entry_text.h"
#include "view/entry_walk.h"
#include "view/shown_text.h"

namespace {

// Keys of the program that are not in the accelerator table: the window
// system gives them (help, and the action bar).
const std::set<std::string> kKeysBeyondTheTable = {"F1", "F10"};

// The pages on keys, by their first lines.
const char* const kKeyPages[] = {"Keys of the text pane", "Keys of the File menu"};

// The lines each short and long entry of the built sample guide shows, by
// its first line.
std::map<std::string, std::vector<std::string>> ShownEntries() {
    std::map<std::string, std::vector<std::string>> entries;
    GuideFile file{false, kNoFile, {}, 0};
    std::string why;
    EXPECT_EQ(OpenGuideByName(TOMELENS_TOUR_GUIDE, &file, &why), GuideOpenFailure::None) << why;
    if (!file.isOpen) return entries;
    InitGuideReader();
    auto reader = std::make_unique<GuideReaderState>();
    AttachGuideReader(*reader, kNoFile);
    LoadGuideHeader(*reader, file);
    std::vector<u8> text(kTextBufferSize);
    WalkShownEntries(
        *reader, RtFileSize(file.file),
        [&](u32 offset, const EntryHeader&) {
            Entry entry;
            ReadEntry(*reader, offset, entry);
            const EntryShownText shown = ConvertShownText(entry, text.data());
            std::vector<std::string> lines;
            std::string_view rest = shown.text;
            while (!rest.empty()) {
                const std::size_t feed = rest.find('\n');
                lines.emplace_back(rest.substr(0, feed));
                rest.remove_prefix(feed == std::string_view::npos ? rest.size() : feed + 1);
            }
            ReleaseEntryBody(entry);
            if (!lines.empty()) entries.emplace(lines.front(), lines);
            return true;
        },
        [](u32, std::string_view) {});
    CloseGuide(file);
    return entries;
}

// A row of a table: two spaces, then its first column up to a run of two
// spaces or more. Empty for any other line.
std::string FirstColumn(const std::string& line) {
    if (line.size() < 3 || line.compare(0, 2, "  ") != 0 || line[2] == ' ') return {};
    const std::size_t end = line.find("  ", 2);
    return line.substr(2, end == std::string::npos ? std::string::npos : end - 2);
}

// The keys of a first column: "F5, Ctrl+F".
std::vector<std::string> KeysOf(const std::string& column) {
    std::vector<std::string> keys;
    for (std::size_t from = 0; !column.empty();) {
        const std::size_t comma = column.find(", ", from);
        keys.push_back(column.substr(from, comma == std::string::npos ? comma : comma - from));
        if (comma == std::string::npos) break;
        from = comma + 2;
    }
    return keys;
}

// Where the second column of a table's row starts, or npos.
std::size_t SecondColumnAt(const std::string& line) {
    const std::size_t gap = line.find("  ", 2);
    return gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
}

// A key of the accelerator table as the guide names it: "Ctrl+Ins",
// "Alt+P", "keypad +", "Shift+F3".
std::string KeyName(const ACCEL& key) {
    std::string name;
    if (key.fs & AF_CONTROL) name += "Ctrl+";
    if (key.fs & AF_ALT) name += "Alt+";
    if (key.fs & AF_SHIFT) name += "Shift+";
    if (key.fs & AF_VIRTUALKEY) {
        if (key.key >= VK_F1 && key.key <= VK_F12) return name + "F" + std::to_string(key.key - VK_F1 + 1);
        if (key.key == VK_ESC) return name + "Esc";
        if (key.key == VK_ENTER) return name + "keypad Enter";
        if (key.key == VK_INSERT) return name + "Ins";
        const struct {
            USHORT key;
            const char* name;
        } kNamed[] = {{VK_BACKSPACE, "Backspace"}, {VK_LEFT, "Left"},    {VK_RIGHT, "Right"},
                      {VK_UP, "Up"},               {VK_DOWN, "Down"},    {VK_PAGEUP, "PgUp"},
                      {VK_PAGEDOWN, "PgDn"},       {VK_HOME, "Home"},    {VK_END, "End"}};
        for (const auto& n : kNamed)
            if (key.key == n.key) return name + n.name;
    } else if (key.fs & AF_SCANCODE) {
        // The letters' scan codes of a PC keyboard, row by row.
        const struct {
            USHORT first;
            const char* letters;
        } kRows[] = {{0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"}, {0x2C, "ZXCVBNM"}};
        if (key.key == 0x1C) return name + "Enter";
        if (key.key == 0x4E) return name + "keypad +";
        if (key.key == 0x4A) return name + "keypad -";
        for (const auto& row : kRows)
            if (key.key >= row.first && key.key < row.first + std::char_traits<char>::length(row.letters))
                return name + row.letters[key.key - row.first];
    } else if (key.fs & AF_CHAR) {
        if (key.key >= 'a' && key.key <= 'z') return name + static_cast<char>(key.key - 'a' + 'A');
        // "Ctrl+plus" reads better than "Ctrl++".
        if (key.key == '+') return name.empty() ? "+" : name + "plus";
        if (key.key == '-') return name.empty() ? "-" : name + "minus";
        if (key.key == '=' || (key.key >= '0' && key.key <= '9')) return name + static_cast<char>(key.key);
    }
    return name + "key " + std::to_string(key.key);
}

TEST(SampleGuide, ItsPagesOnKeysNameEveryKeyOfTheProgramAndOnlyThose) {
    std::set<std::string> program = kKeysBeyondTheTable;
    for (std::size_t i = 0; i < MainAccelTable.count; ++i) program.insert(KeyName(MainAccelTable.keys[i]));

    const auto entries = ShownEntries();
    std::set<std::string> listed;
    for (const char* page : kKeyPages) {
        const auto found = entries.find(page);
        ASSERT_NE(found, entries.end()) << "no page \"" << page << "\"";
        for (const std::string& line : found->second)
            for (const std::string& key : KeysOf(FirstColumn(line))) listed.insert(key);
    }
    for (const std::string& key : program) EXPECT_TRUE(listed.count(key)) << key << " is not in the sample guide";
    for (const std::string& key : listed) EXPECT_TRUE(program.count(key)) << key << " is no key of the program";
}

TEST(SampleGuide, TheRowsOfATableStartTheirSecondColumnInOnePlace) {
    const auto entries = ShownEntries();
    for (const char* page : {"Line codes", "Keys of the text pane", "Keys of the File menu", "The button bar"}) {
        SCOPED_TRACE(page);
        const auto found = entries.find(page);
        ASSERT_NE(found, entries.end());
        std::size_t column = std::string::npos;
        for (const std::string& line : found->second) {
            if (FirstColumn(line).empty()) continue;
            const std::size_t at = SecondColumnAt(line);
            if (column == std::string::npos) column = at;
            EXPECT_EQ(at, column) << line;
        }
    }
}

}  // namespace
