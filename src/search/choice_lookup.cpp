#include "search/choice_lookup.h"

#include <algorithm>

#include "search/code_page_case.h"
#include "search/guide_choices.h"
#include "search/search_results_text.h"

std::string ChoiceKey(std::string_view cp437) {
    std::string key(TrimmedBlanks(cp437));
    FoldCodePageBytes(Cp437(), reinterpret_cast<const u8*>(key.data()), reinterpret_cast<u8*>(key.data()), key.size());
    return key;
}

std::vector<ChoiceTarget> ChoiceTargets(const std::vector<std::string>& guides, const std::string& key,
                                        const std::atomic<bool>* stop) {
    std::vector<ChoiceTarget> targets;
    for (const std::string& guide : guides) {
        if (stop && stop->load()) break;
        std::vector<GuideChoice> choices;
        if (!ReadGuideChoices(guide, &choices, stop)) continue;
        for (const GuideChoice& choice : choices) {
            if (ChoiceKey(choice.text) != key) continue;
            ChoiceTarget target{guide, choice.target};
            // Two choices that lead to the same entry are one place to go.
            if (std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
        }
    }
    return targets;
}
