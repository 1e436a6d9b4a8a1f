// Any bytes as the reading state file: read, or refused as damaged, never
// anything else; what is read writes back to the same state, and stays a
// state of at most ten guides, each path once, when a guide is noted.
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "reading/reading_state.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<ReadingState> state = ParseReadingState(bytes);
    if (!state) return 0;
    Check(state->guides.size() <= kRecentGuideCount);
    const std::string text = FormatReadingState(*state);
    const std::optional<ReadingState> again = ParseReadingState(text);
    Check(again.has_value() && *again == *state);
    Check(FormatReadingState(*again) == text);
    // Noting the first guide again, and one of a name the input gives.
    RecentGuide noted;
    noted.path = "/" + std::string(bytes.substr(0, 16));
    if (noted.path.find('\0') != std::string::npos) noted.path = "/fuzz.ng";
    NoteRecentGuide(*state, noted, size % 2 == 0);
    if (!state->guides.empty()) NoteRecentGuide(*state, state->guides.back(), true);
    Check(state->guides.size() <= kRecentGuideCount);
    for (std::size_t i = 0; i < state->guides.size(); ++i)
        for (std::size_t k = i + 1; k < state->guides.size(); ++k) Check(state->guides[i].path != state->guides[k].path);
    const std::optional<ReadingState> noted_back = ParseReadingState(FormatReadingState(*state));
    Check(noted_back.has_value() && *noted_back == *state);
    return 0;
}
