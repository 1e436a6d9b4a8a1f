// Any bytes as the text of a profile file: read as a profile or refused,
// never more. Whatever is read formats back to the same bytes, and setting
// the options value keeps every other value and gives a text that is read
// again with the new value.
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "platform/services/profile_text.h"

namespace {

using namespace profile;

struct Entry {
    std::string app;
    std::string key;
    Bytes value;
};

std::vector<Entry> Entries(const ProfileText& text) {
    std::vector<Entry> entries;
    std::string app;
    for (const ProfileLine& line : text.lines) {
        if (line.kind == LineKind::kApplication) app = line.name;
        if (line.kind == LineKind::kKey) entries.push_back({app, line.name, line.value});
    }
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<ProfileText> text = ParseProfileText(bytes);
    if (!text) return 0;

    const std::string formatted = FormatProfileText(*text);
    const bool endsWithLine = bytes.empty() || bytes.back() == '\n';
    Check(formatted == (endsWithLine ? std::string(bytes) : std::string(bytes) + "\n"));

    const std::vector<Entry> before = Entries(*text);
    for (const Entry& e : before) {
        const Bytes* found = FindProfileValue(*text, e.app, e.key);
        Check(found && *found == e.value);
    }

    const Bytes record(72, 0x5A);
    Check(SetProfileValue(*text, "Tomelens", "Options", record));
    std::optional<ProfileText> again = ParseProfileText(FormatProfileText(*text));
    Check(again.has_value());
    const Bytes* stored = FindProfileValue(*again, "Tomelens", "Options");
    Check(stored && *stored == record);
    for (const Entry& e : before) {
        if (e.app == "Tomelens" && e.key == "Options") continue;
        const Bytes* kept = FindProfileValue(*again, e.app, e.key);
        Check(kept && *kept == e.value);
    }

    Check(RemoveProfileApplication(*again, "Tomelens"));
    std::optional<ProfileText> removed = ParseProfileText(FormatProfileText(*again));
    Check(removed.has_value() && !FindProfileValue(*removed, "Tomelens", "Options"));
    return 0;
}
