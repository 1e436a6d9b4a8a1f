#pragma once
// The help library "Tomelens.HLP": panels of help text, each with a 16-bit
// id, a title and a body of paragraphs, headings, list items and two-column
// rows whose text may link to other panels. The format is described in
// docs/help-library.md.
//
// No Qt here: the help compiler (tools/helpc), the help manager of the
// layer and the fuzzer share this one parser. The library file is outside
// input: ReadHelpLibrary checks everything before it hands out a panel.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A piece of text: plain, or the text of a link to another panel.
struct HelpSpan {
    std::string text;   // UTF-8
    std::uint16_t link; // the panel it leads to; 0 for plain text
    bool operator==(const HelpSpan&) const = default;
};

enum class HelpBlockKind { Paragraph, Heading, ListItem, Row };

struct HelpBlock {
    HelpBlockKind kind;
    std::vector<HelpSpan> text;    // the block's text; for a row, its first column
    std::vector<HelpSpan> detail;  // a row's second column; empty for the others
    bool operator==(const HelpBlock&) const = default;
};

struct HelpPanel {
    std::uint16_t id;
    std::string title;
    std::vector<HelpBlock> blocks;
    // The body as written (comments left out), to write it back; empty in
    // a panel that HelpLibraryIndex::Panel makes to be shown.
    std::vector<std::string> lines;
};

struct HelpLibrary {
    std::vector<HelpPanel> panels;  // in the order they were written; ids are unique

    const HelpPanel* Find(std::uint16_t id) const;
};

// Limits a library must keep, so a damaged or crafted file cannot make the
// reader, or the help window that shows a panel, take much memory or time.
inline constexpr std::size_t kHelpLibraryMaxBytes = 512u << 10;
inline constexpr std::size_t kHelpLineMaxBytes = 4096;
inline constexpr std::size_t kHelpTitleMaxBytes = 200;
inline constexpr std::size_t kHelpMaxPanels = 4096;
// Per panel: the bytes of the lines after its "@panel" line, its blocks,
// and its links.
inline constexpr std::size_t kHelpPanelMaxBytes = 16u << 10;
inline constexpr std::size_t kHelpPanelMaxBlocks = 256;
inline constexpr std::size_t kHelpPanelMaxLinks = 256;

// The result of reading a source or a library: the library, or why not and
// on which line (from 1; 0 when the fault is not on one line).
struct HelpReadResult {
    std::optional<HelpLibrary> library;
    std::string error;
    int line = 0;
};

// Panels as a source writes them: no header and no trailer. Links are not
// checked here (see BrokenHelpLinks).
HelpReadResult ParseHelpSource(std::string_view text);

// The library file: the header line, every panel, and the trailer that
// holds the panel count and the checksum of everything before it.
std::string WriteHelpLibrary(const HelpLibrary& library);

// Reads a library file: header, trailer, checksum, every panel, and every
// link leading to a panel. Anything else is a damaged library.
HelpReadResult ReadHelpLibrary(std::string_view bytes);

// One line for each link that leads to no panel of the library.
std::vector<std::string> BrokenHelpLinks(const HelpLibrary& library);

// A library file as the help manager keeps it: checked whole as
// ReadHelpLibrary checks it, but held as the file's bytes and the ids,
// titles and places of its panels; a panel's blocks are made again from its
// bytes when it is shown. So a library costs its size and its titles, not
// the many times that its blocks and spans would take.
struct HelpLibraryIndex {
    struct Entry {
        std::uint16_t id;
        std::string title;
        std::size_t start;  // the panel's "@panel" line in `bytes`
        std::size_t size;   // from there up to the next panel or the trailer
        int line;           // the number of its "@panel" line
    };
    std::string bytes;                // the file as it was read
    std::vector<Entry> panels;        // in the order they were written
    std::vector<std::uint16_t> byId;  // positions in `panels`, in the order of their ids

    const Entry* Find(std::uint16_t id) const;
    // The panel's blocks; none for an id not in the library.
    std::optional<HelpPanel> Panel(std::uint16_t id) const;
};

struct HelpIndexResult {
    std::optional<HelpLibraryIndex> index;
    std::string error;
    int line = 0;
};

// Checks a library file exactly as ReadHelpLibrary does and indexes it.
HelpIndexResult IndexHelpLibrary(std::string bytes);
