#pragma once
// A small guide for the window tests, and the indices of its entries.
//
//   menus      "Topics" (Alpha, Beta), then "More", "Extra", ... as asked
//   contents   short: "Line alpha" -> alpha, "Line beta" -> beta, "Line list" -> list
//   alpha      long: "Alpha page", "second line"; see also "Beta" -> beta,
//              "List" -> list, "Nowhere" -> the first menu entry (not shown)
//   beta       long: "Beta page"; alpha is its previous entry, it is alpha's next
//   list       short: "Back to alpha" -> alpha
#include <string>
#include <vector>

#include "support/guide_builder.h"

struct SampleGuide {
    GuideBuilder builder;
    int contents;
    int alpha;
    int beta;
    int list;
};

SampleGuide MakeSampleGuide(const std::string& title, int menuCount = 2);

// The lines the pane shows for the entries of the sample guide.
inline const std::vector<std::string> kContentsLines{"Line alpha", "Line beta", "Line list"};
inline const std::vector<std::string> kAlphaLines{"Alpha page", "second line"};
inline const std::vector<std::string> kBetaLines{"Beta page"};
inline const std::vector<std::string> kListLines{"Back to alpha"};
