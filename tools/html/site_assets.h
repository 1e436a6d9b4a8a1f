#pragma once
// The files a site has beside its guides' folders: the style sheet, the
// script, the two faces of the font the text of entries is set in (DejaVu
// Sans Mono, cut to the characters of the code pages, with its licence in
// its name table), and the index page that lists the guides.
#include <string>
#include <string_view>
#include <vector>

#include "export_guide.h"

inline constexpr const char* kStyleSheetName = "tomelens.css";
inline constexpr const char* kScriptName = "tomelens.js";
inline constexpr const char* kFontName = "tomelens-mono.woff";
inline constexpr const char* kBoldFontName = "tomelens-mono-bold.woff";
inline constexpr const char* kIndexName = "index.html";

std::string SiteStyleSheet();
std::string_view SiteScript();
std::string_view SiteFont();
std::string_view SiteBoldFont();

// DIR/index.html: every guide exported, by title and credits, each leading
// to its first entry, and the search box over all of them.
std::string SiteIndexPage(const std::vector<ExportedGuide>& guides);
