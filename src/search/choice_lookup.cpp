#include "search/choice_lookup.h"

#include <algorithm>

#include "search/code_page_case.h"
#include "search/guide_choices.h"
#include "search/search_results_text.h"

namespace {

struct ReadGuide {
    std::string path;
    std::vector<GuideChoice> choices;
};

// The keys under which a choice's first word is found: the word of letters,
// digits and "_" that the choice starts with, and that word with the "()"
// that follows it in the choice. "FUNC150() returns..." has the keys of
// "FUNC150" and "FUNC150()"; a choice that starts with no word has none.
bool FirstWordMatches(std::string_view choice, const std::string& key) {
    const std::string folded = ChoiceKey(choice);
    std::size_t word = 0;
    while (word < folded.size() && IsCodePageWordByte(Cp437(), static_cast<u8>(folded[word]))) ++word;
    if (word == 0) return false;
    const std::string_view start(folded.data(), folded.size());
    if (start.substr(0, word) == key) return true;
    return start.substr(word, 2) == "()" && start.substr(0, word + 2) == key;
}

template <typename Match>
std::vector<ChoiceTarget> Targets(const std::vector<ReadGuide>& guides, Match matches) {
    std::vector<ChoiceTarget> targets;
    for (const ReadGuide& guide : guides) {
        for (const GuideChoice& choice : guide.choices) {
            if (!matches(choice.text)) continue;
            ChoiceTarget target{guide.path, choice.target};
            // Two choices that lead to the same entry are one place to go.
            if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
        }
    }
    return targets;
}

}  // namespace

std::string ChoiceKey(std::string_view cp437) {
    std::string key(TrimmedBlanks(cp437));
    FoldCodePageBytes(Cp437(), reinterpret_cast<const u8*>(key.data()), reinterpret_cast<u8*>(key.data()), key.size());
    return key;
}

std::vector<ChoiceTarget> ChoiceTargets(const std::vector<std::string>& guides, const std::string& key,
                                        const std::atomic<bool>* stop) {
    std::vector<ReadGuide> read;
    for (const std::string& guide : guides) {
        if (stop && stop->load()) return {};
        ReadGuide one{guide, {}};
        if (ReadGuideChoices(guide, &one.choices, stop)) read.push_back(std::move(one));
    }
    if (stop && stop->load()) return {};
    std::vector<ChoiceTarget> targets =
        Targets(read, [&](std::string_view text) { return ChoiceKey(text) == key; });
    if (!targets.empty() || key.empty()) return targets;
    // An editor hands over the word under its cursor, "FUNC150" or
    // "FUNC150()", where the guide's choice reads "FUNC150() returns...".
    return Targets(read, [&](std::string_view text) { return FirstWordMatches(text, key); });
}
