// Any bytes as a guide for tomelens-html's exporter, through the real reader
// and the real folder writer: the site goes to a folder in the scratch
// folder, and nothing may appear anywhere else in it, nor anything in the
// site but the names the exporter gives. Byte 2 of the header, which a guide
// does not interpret, steers it: with its low bit set, the site of the run
// before stays and the input itself is added to its manifest, so that the
// manifest is read from any bytes too and pages are replaced rather than
// made.
#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "export_site.h"
#include "fuzz_check.h"
#include "input_file.h"
#include "scratch_folder.h"

namespace {

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

void RemoveTree(const std::string& path) { ::nftw(path.c_str(), RemoveOne, 16, FTW_DEPTH | FTW_PHYS); }

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = ::readdir(d)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(d);
    return names;
}

bool IsRegular(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// "search-N.js", N from 1.
bool IsIndexName(const std::string& n) {
    if (n.size() < 11 || n.compare(0, 7, "search-") != 0 || n.compare(n.size() - 3, 3, ".js") != 0) return false;
    for (std::size_t i = 7; i + 3 < n.size(); ++i)
        if (n[i] < '0' || n[i] > '9' || (i == 7 && n[i] == '0')) return false;
    return true;
}

// "OFFSET.html" with an offset past the header.
bool IsPageName(const std::string& n) {
    if (n.size() < 6 || n.compare(n.size() - 5, 5, ".html") != 0) return false;
    std::uint64_t offset = 0;
    for (std::size_t i = 0; i + 5 < n.size(); ++i) {
        if (n[i] < '0' || n[i] > '9' || (i == 0 && n[i] == '0')) return false;
        offset = offset * 10 + static_cast<unsigned>(n[i] - '0');
        if (offset > 0xFFFFFFFFu) return false;
    }
    return offset >= 378;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& input = StoreFuzzInput(data, size);
    const std::string& scratch = ScratchFolder();
    const std::string site = scratch + "/site";
    const bool keep = size > 2 && (data[2] & 1) != 0;
    if (!keep) RemoveTree(site);
    if (keep) {
        ::mkdir(site.c_str(), 0777);  // there already after most runs
        std::ofstream(site + "/.tomelens-html", std::ios::binary | std::ios::app).write(reinterpret_cast<const char*>(data),
                                                                        static_cast<std::streamsize>(size));
    }

    HtmlOptions options;
    options.paths = {input};
    options.output = site;
    HtmlSay say;
    std::size_t messages = 0;
    say.message = [&](std::string_view) { ++messages; };
    const int status = ExportSite(options, say);
    const bool guide = size >= 2 && ((data[0] == 'N' && data[1] == 'G') || (data[0] == 'E' && data[1] == 'H'));
    Check(status == kHtmlOk || status == kHtmlWarnings || (!guide && status == kHtmlErrors));
    Check((status == kHtmlOk) == (messages == 0));

    // Nothing beside the input and the site in the scratch folder.
    for (const std::string& n : Names(scratch)) Check(n == "site" || scratch + "/" + n == input);
    // In the site only the exporter's own names, as regular files.
    const std::string folder = input.substr(input.rfind('/') + 1);
    for (const std::string& n : Names(site)) {
        if (n == folder) continue;
        Check(n == "index.html" || n == "tomelens.css" || n == "tomelens.js" || n == "tomelens-mono.woff" ||
              n == "tomelens-mono-bold.woff" || n == ".tomelens-html");
        Check(IsRegular(site + "/" + n));
    }
    if (!guide) return 0;
    bool index = false;
    for (const std::string& n : Names(site + "/" + folder)) {
        Check(n == "index.html" || IsIndexName(n) || IsPageName(n));
        Check(IsRegular(site + "/" + folder + "/" + n));
        index = index || n == "index.html";
    }
    Check(index);
    return 0;
}
