#include "search_index.h"

void SearchIndexWriter::Begin(std::string_view folder, std::string_view title) {
    out_.Append("(self.tomelensSearch = self.tomelensSearch || []).push({folder: \"");
    out_.Append(folder);
    out_.Append("\", title: \"");
    AppendScriptText(out_, title, chars_);
    out_.Append("\", text: \"");
    pages_.clear();
    place_ = 0;
}

void SearchIndexWriter::Add(const ShownEntry& entry) {
    pages_.push_back(entry.offset);
    pages_.push_back(place_);
    ForEachShownLine(entry.text, [&](std::string_view line) {
        AppendScriptText(out_, line, chars_);
        out_.Append("\\n");
        place_ += static_cast<u32>(line.size()) + 1;
    });
    // The last line feed of the text ends its last line; one that is not
    // there (no line at all) adds nothing.
}

void SearchIndexWriter::End() {
    out_.Append("\",\npages: [");
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (i > 0) out_.Append(i % 16 == 0 ? ",\n" : ",");
        out_.AppendNumber(pages_[i]);
    }
    out_.Append("]});\n");
}
