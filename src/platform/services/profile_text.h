#pragma once
// The text of a profile file (docs/profile-format.md): "[application]"
// lines, each followed by "key = hex" lines, with blank lines and comment
// lines anywhere. Parsing keeps every line as it was, so that changing one
// value and formatting again gives back the rest of the file byte for byte.
//
// No file access here: the profile calls read and write the bytes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

// Larger files are not read as profiles.
inline constexpr std::size_t kMaxProfileFileBytes = 1 << 20;
// The largest value a key can hold.
inline constexpr std::size_t kMaxValueBytes = 65535;

using Bytes = std::vector<std::uint8_t>;

enum class LineKind { kOther, kApplication, kKey };

struct ProfileLine {
    LineKind kind = LineKind::kOther;
    std::string raw;   // the line as stored, without its line feed
    std::string name;  // kApplication, kKey: the name, unescaped
    Bytes value;       // kKey
};

struct ProfileText {
    std::vector<ProfileLine> lines;
};

// The lines of `bytes`, or nothing when they are not a profile: a NUL byte,
// a line that is neither blank, a comment, an application nor a key, a key
// before the first application, a bad escape or hex digit, an empty name,
// an application or a key given twice, or more than kMaxProfileFileBytes.
std::optional<ProfileText> ParseProfileText(std::string_view bytes);

// The file's bytes: every line with a line feed after it.
std::string FormatProfileText(const ProfileText& text);

// The text a new profile file starts with.
ProfileText NewProfileText();

const Bytes* FindProfileValue(const ProfileText& text, std::string_view app, std::string_view key);

// Sets the value, adding the key after the application's last key, and the
// application at the end of the file, when they are missing. False (nothing
// changed) for an empty name, a name holding a NUL byte, or a value larger
// than kMaxValueBytes.
bool SetProfileValue(ProfileText& text, std::string_view app, std::string_view key,
                     const Bytes& value);
// Takes the key's line out; true when it was there.
bool RemoveProfileKey(ProfileText& text, std::string_view app, std::string_view key);
// Takes the application's line and its keys out; other lines stay. True when
// it was there.
bool RemoveProfileApplication(ProfileText& text, std::string_view app);

// A name as the file writes it: bytes "!" to "~" as they are, except
// "%", "[", "]", "=", ";" and "#", which like every other byte become "%XX".
std::string EscapeProfileName(std::string_view name);

}  // namespace profile
