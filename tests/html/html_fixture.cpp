/*
 * Runs the exporter inside the test process and turns what it wrote back into strings to compare.
 * ExportGuide puts a guide's bytes in the temp directory and goes on to ExportToSite, which
 * gathers the messages and the exit code in a SiteRun. ReadPage then finds a page by its entry's
 * offset, and PreText cuts out the text block with Between and decodes it with Unescaped. Pages
 * are searched as plain text, not parsed as HTML.
 */
#include "html_fixture.h"

std::string SiteRun::Messages() const {
    std::string all;
    for (const std::string& m : messages) all += m + "\n";
    return all;
}

SiteRun ExportToSite(const std::vector<std::string>& paths, const std::string& output, bool force, bool recursive) {
    HtmlOptions options;
    options.paths = paths;
    options.output = output;
    options.force = force;
    options.recursive = recursive;
    SiteRun run;
    HtmlSay say;
    // The message comes as a view, so it is copied into the run, which outlives the export.
    say.message = [&](std::string_view m) { run.messages.emplace_back(m); };
    run.exitCode = ExportSite(options, say);
    return run;
}

SiteRun ExportGuide(const TempDir& dir, const Bytes& guide, const std::string& name) {
    return ExportToSite({dir.Write(name, guide)}, dir.File("site"));
}

std::string ReadPage(const TempDir& dir, u32 offset, const std::string& folder) {
    return ReadWholeFile(dir.File("site/" + folder + "/" + std::to_string(offset) + ".html"));
}

std::string Between(const std::string& text, const std::string& open, const std::string& close) {
    const std::size_t at = text.find(open);
    if (at == std::string::npos) return std::string();
    // The search for '>' begins at the match itself, so `open` may stop in the middle of a tag and
    // the remaining attributes are skipped.
    const std::size_t from = text.find('>', at) + 1;
    const std::size_t to = text.find(close, from);
    return to == std::string::npos ? std::string() : text.substr(from, to - from);
}

std::string Unescaped(const std::string& html) {
    std::string out;
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            i = html.find('>', i);
            if (i == std::string::npos) break;
            continue;
        }
        // Each entity is read once, in the same pass as the tags: "&amp;lt;" becomes "&lt;" and
        // not "<".
        if (c == '&') {
            const std::size_t end = html.find(';', i);
            const std::string name = html.substr(i + 1, end - i - 1);
            if (name == "lt") out += '<';
            else if (name == "gt") out += '>';
            else if (name == "amp") out += '&';
            else if (name == "quot") out += '"';
            else out += "&" + name + ";";  // left as it is: the test sees it
            i = end;
            continue;
        }
        out += c;
    }
    return out;
}

std::string PreText(const std::string& page) {
    std::string inside = Between(page, "<pre class=\"text", "</pre>");
    // The line feed after <pre> is the parser's to drop.
    if (!inside.empty() && inside[0] == '\n') inside.erase(0, 1);
    return Unescaped(inside);
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Matches do not overlap: "aa" is counted once in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}
