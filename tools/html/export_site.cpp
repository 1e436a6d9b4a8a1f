#include "export_site.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "export_guide.h"
#include "runtime/directory_search.h"
#include "guide/guide_open.h"
#include "site_assets.h"

namespace {

struct Candidate {
    std::string path;
    bool named;  // on the command line: one that is not a guide is an error
};

// A folder's regular files in name order, its subfolders' too with
// `recursive`; links inside a folder are not followed. Whether a file is a
// guide its first bytes tell when it is opened.
void AddFolder(const std::string& dir, bool recursive, std::vector<Candidate>* out, const HtmlSay& say, bool* trouble) {
    int error = 0;
    const std::vector<std::string> names = ListDirectory(dir, &error);
    if (error) {
        say.message(dir + ": " + std::strerror(error));
        *trouble = true;
        return;
    }
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    for (const std::string& name : names) {
        const std::string path = prefix + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) continue;
        if (S_ISREG(info.st_mode)) out->push_back({path, false});
        else if (S_ISDIR(info.st_mode) && recursive) AddFolder(path, recursive, out, say, trouble);
    }
}

// The same file as the site's folder or inside it: a site is not exported
// into itself.
bool InsideOutput(const std::string& path, const std::string& output) {
    char* real = ::realpath(path.c_str(), nullptr);
    char* out = ::realpath(output.c_str(), nullptr);
    bool inside = false;
    if (real && out) {
        const std::string r = real, o = out;
        inside = r == o || (r.size() > o.size() && r.compare(0, o.size(), o) == 0 && r[o.size()] == '/');
    }
    std::free(real);
    std::free(out);
    return inside;
}

}  // namespace

int ExportSite(const HtmlOptions& options, const HtmlSay& say) {
    bool trouble = false;
    bool damaged = false;
    std::vector<Candidate> candidates;
    for (const std::string& path : options.paths) {
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            if (InsideOutput(path, options.output)) {
                say.message(path + ": is the site's own folder, or inside it");
                trouble = true;
                continue;
            }
            AddFolder(path, options.recursive, &candidates, say, &trouble);
        } else {
            candidates.push_back({path, true});
        }
    }

    SiteFolder site;
    std::string why;
    if (!site.Open(options.output, options.force, &why)) {
        say.message(why);
        return kHtmlErrors;
    }
    // The site's own files are looked at before anything is written, so
    // that a folder that holds other files of those names is left as it is.
    const char* const siteFiles[] = {kStyleSheetName, kScriptName, kFontName, kBoldFontName, kIndexName};
    bool mayWrite = true;
    for (const char* name : siteFiles) {
        if (!site.MayWrite(SiteFolder::kTop, name, &why)) {
            say.message(why);
            mayWrite = false;
        }
    }
    if (!mayWrite) return kHtmlErrors;

    InitGuideReader();
    std::vector<ExportedGuide> exported;
    std::vector<std::string> folders;
    // The reader's blocks are large; one serves every guide in turn.
    auto reader = std::make_unique<GuideReaderState>();
    EntryRendering rendering;
    for (const Candidate& c : candidates) {
        DumpedGuide guide{GuideFile{false, kNoFile, {}, 0}, *reader, rendering};
        const GuideOpenFailure failure = OpenGuideByName(c.path, &guide.file, &why);
        if (failure == GuideOpenFailure::NotAGuide && !c.named) continue;
        if (failure != GuideOpenFailure::None) {
            say.message(c.path + ": " + why);
            trouble = true;
            continue;
        }
        AttachGuideReader(*reader, kNoFile);
        LoadGuideHeader(*reader, guide.file);
        guide.fileSize = RtFileSize(guide.file.file);
        const std::string folder = SiteGuideName(c.path, folders);
        folders.push_back(folder);
        ExportReport report;
        report.warn = [&](std::string_view message) {
            say.message(c.path + ": " + std::string(message));
            damaged = true;
        };
        report.error = [&](std::string_view message) {
            say.message(std::string(message));
            trouble = true;
        };
        if (say.progress) report.progress = [&](double done) { say.progress(c.path, done); };
        ExportedGuide g;
        const bool ok = ExportGuide(site, guide, folder, report, &g, options.codePage);
        if (say.progress) say.progress(c.path, -1);
        CloseGuide(guide.file);
        if (ok) exported.push_back(std::move(g));
    }
    if (exported.empty() && !trouble) {
        say.message("found no guide to export");
        trouble = true;
    }

    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {kStyleSheetName, SiteStyleSheet()},
        {kScriptName, std::string(SiteScript())},
        {kFontName, std::string(SiteFont())},
        {kBoldFontName, std::string(SiteBoldFont())},
        {kIndexName, SiteIndexPage(exported)},
    };
    for (const auto& f : files) {
        if (!site.WriteFile(SiteFolder::kTop, f.name, f.bytes, &why)) {
            say.message(why);
            trouble = true;
        }
    }
    if (!site.SaveManifest(&why)) {
        say.message(why);
        trouble = true;
    }
    if (trouble) return kHtmlErrors;
    return damaged ? kHtmlWarnings : kHtmlOk;
}
