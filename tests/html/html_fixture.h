#pragma once
// Shared helpers of tomelens-html's tests: exporting builder-made guides
// through the exporter's core, and reading back what a page shows.
#include <string>
#include <vector>

#include "export_site.h"
#include "support/guide_builder.h"
#include "support/temp_file.h"

struct SiteRun {
    int exitCode = -1;
    std::vector<std::string> messages;  // as the program writes them, without "tomelens-html: "
    std::string Messages() const;
};

SiteRun ExportToSite(const std::vector<std::string>& paths, const std::string& output, bool force = false,
                     bool recursive = false);

// Writes `guide` as DIR/NAME and exports it to DIR/site.
SiteRun ExportGuide(const TempDir& dir, const Bytes& guide, const std::string& name = "guide.ng");

// The page of the entry at `offset` in the site of ExportGuide.
std::string ReadPage(const TempDir& dir, u32 offset, const std::string& folder = "guide");

// The text of a page's entry as a reader sees it: the inside of its
// <pre class="text..."> without the tags, the entities read back, in UTF-8.
std::string PreText(const std::string& page);
// The inside of the first element that starts with `open` up to `close`.
std::string Between(const std::string& text, const std::string& open, const std::string& close);
// Tags removed and entities read back.
std::string Unescaped(const std::string& html);
// How often `part` stands in `text`.
std::size_t Count(const std::string& text, const std::string& part);
