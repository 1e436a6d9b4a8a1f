/*
 * Builds a small linked guide for tests and returns it with its entries' indices. The indices are
 * computed before anything is added, so links can point forward. The Add calls must therefore keep
 * the order menus, contents, alpha, beta, list.
 */
#include "app/sample_guide.h"

SampleGuide MakeSampleGuide(const std::string& title, int menuCount) {
    SampleGuide s;
    // Menus come first, so the other entries' indices follow from their count.
    s.contents = menuCount;
    // With two menus at 0 and 1, contents is 2, alpha 3, beta 4 and list 5.
    s.alpha = menuCount + 1;
    s.beta = menuCount + 2;
    s.list = menuCount + 3;
    GuideBuilder& g = s.builder;
    g.Title(title).Credit(0, title + " credits").Credit(1, "second line");
    const char* const names[] = {"Topics", "More", "Extra", "Last"};
    for (int m = 0; m < menuCount; ++m) {
        // A fifth menu (m = 4) is "Topics" again.
        g.AddMenu(names[m % 4], {{"Alpha", GuideBuilder::Ref(s.alpha)},
                                 {"Beta", GuideBuilder::Ref(s.beta)}});
    }
    g.AddShort({{"Line alpha", GuideBuilder::Ref(s.alpha)},
                {"Line beta", GuideBuilder::Ref(s.beta)},
                {"Line list", GuideBuilder::Ref(s.list)}});
    // Without menus, index 0 would be the contents entry.
    const GuideBuilder::Target nowhere =
        menuCount > 0 ? GuideBuilder::Ref(0) : GuideBuilder::At(0x7FFFFFF0u);
    g.AddLong({"Alpha page", "second line"}, {{"Beta", GuideBuilder::Ref(s.beta)},
                                              {"List", GuideBuilder::Ref(s.list)},
                                              {"Nowhere", nowhere}});
    g.AddLong({"Beta page"});
    g.AddShort({{"Back to alpha", GuideBuilder::Ref(s.alpha)}});
    g.Next(s.alpha, GuideBuilder::Ref(s.beta)).Previous(s.beta, GuideBuilder::Ref(s.alpha));
    return s;
}
