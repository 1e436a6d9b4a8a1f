#include "search/choice_lookup.h"

#include <algorithm>

#include "search/code_page_case.h"
#include "search/guide_choices.h"
#include "search/search_results_text.h"

namespace {

struct ReadGuide {
    std::string path;
    std::vector<GuideChoice> choices;
    const CodePage* page = &Cp437();  // which the choices are in
    std::string key;                  // the text's, in that code page; empty when it lacks a character
};

// The keys under which a choice's first word is found: the word of letters,
// digits and "_" that the choice starts with, and that word with the "()"
// that follows it in the choice. "FUNC150() returns..." has the keys of
// "FUNC150" and "FUNC150()"; a choice that starts with no word has none.
bool FirstWordMatches(std::string_view choice, const CodePage& page, const std::string& key) {
    const std::string folded = ChoiceKey(choice, page);
    std::size_t word = 0;
    while (word < folded.size() && IsCodePageWordByte(page, static_cast<u8>(folded[word]))) ++word;
    if (word == 0) return false;
    const std::string_view start(folded.data(), folded.size());
    if (start.substr(0, word) == key) return true;
    return start.substr(word, 2) == "()" && start.substr(0, word + 2) == key;
}

template <typename Match>
std::vector<ChoiceTarget> Targets(const std::vector<ReadGuide>& guides, Match matches) {
    std::vector<ChoiceTarget> targets;
    for (const ReadGuide& guide : guides) {
        if (guide.key.empty()) continue;
        for (const GuideChoice& choice : guide.choices) {
            if (!matches(guide, choice.text)) continue;
            ChoiceTarget target{guide.path, choice.target};
            // Two choices that lead to the same entry are one place to go.
            if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
        }
    }
    return targets;
}

}  // namespace

std::string ChoiceKey(std::string_view bytes, const CodePage& page) {
    std::string key(TrimmedBlanks(bytes));
    FoldCodePageBytes(page, reinterpret_cast<const u8*>(key.data()), reinterpret_cast<u8*>(key.data()), key.size());
    return key;
}

std::vector<ChoiceTarget> ChoiceTargets(const std::vector<std::string>& guides, std::string_view text,
                                        const std::vector<u16>& codePages, const std::atomic<bool>* stop) {
    std::vector<ReadGuide> read;
    for (std::size_t i = 0; i < guides.size(); ++i) {
        if (stop && stop->load()) return {};
        ReadGuide one;
        one.path = guides[i];
        const u16 given = i < codePages.size() ? codePages[i] : 0;
        if (!ReadGuideChoices(guides[i], &one.choices, stop, given, &one.page)) continue;
        std::string bytes;
        char32_t lacking = 0;
        if (Utf8ToCodePageExactly(*one.page, text, &bytes, &lacking)) one.key = ChoiceKey(bytes, *one.page);
        read.push_back(std::move(one));
    }
    if (stop && stop->load()) return {};
    std::vector<ChoiceTarget> targets = Targets(
        read, [](const ReadGuide& guide, std::string_view choice) { return ChoiceKey(choice, *guide.page) == guide.key; });
    if (!targets.empty()) return targets;
    // An editor hands over the word under its cursor, "FUNC150" or
    // "FUNC150()", where the guide's choice reads "FUNC150() returns...".
    return Targets(read, [](const ReadGuide& guide, std::string_view choice) {
        return FirstWordMatches(choice, *guide.page, guide.key);
    });
}
