#pragma once
// The core of tomelens-html: the guides a command line names, each exported
// into its folder of the site, then the site's own files and its manifest;
// so that the program, the tests and the fuzz target run the same code.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/types.h"

// Exit codes of tomelens-html.
inline constexpr int kHtmlOk = 0;
inline constexpr int kHtmlWarnings = 1;  // exported, but a guide is damaged
inline constexpr int kHtmlErrors = 2;    // bad command line, a guide not exported, a file not written

struct HtmlOptions {
    std::vector<std::string> paths;  // guides, and folders of guides
    std::string output;              // DIR
    bool force = false;              // replace files the tool did not write
    bool recursive = false;          // into the subfolders of folders
    u16 codePage = 0;                // of every guide; 0: each guide's own, found in its text
};

struct HtmlSay {
    // One message a call, without its line feed; "tomelens-html: " before it.
    std::function<void(std::string_view message)> message;
    // The progress line, when there is one (null: none): the guide and how
    // far its export is; `done` -1 ends the line.
    std::function<void(std::string_view guide, double done)> progress;
};

int ExportSite(const HtmlOptions& options, const HtmlSay& say);
