#pragma once
// The folder a site is written to, and the only way tomelens-html writes.
//
// Every name is the tool's own (a guide's folder name made by
// SiteGuideName, an offset, the site's files), and every file is opened
// relative to the folder it lies in, so nothing is written outside DIR:
// no name comes from a guide, and symbolic links inside DIR are not
// followed. A file is made new where there is none; one that is there
// already is replaced (written beside it, then renamed over it) only when
// the manifest says that the tool wrote it there before, or with --force,
// and only when it is a regular file or a symbolic link, never followed.
// The manifest, DIR/.tomelens-html, lists every file the tool wrote.
// Files of the guides' folders may be written from several threads at
// once; opening DIR and the folders and saving the manifest is done by one.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

class SiteFolder {
public:
    SiteFolder() = default;
    ~SiteFolder();
    SiteFolder(const SiteFolder&) = delete;
    SiteFolder& operator=(const SiteFolder&) = delete;

    // Opens DIR, making it when it is missing (its parent must be there),
    // and reads the manifest of an earlier run.
    bool Open(const std::string& path, bool force, std::string* why);

    // The folder of a guide, DIR/NAME, made when missing. Returns its
    // handle (>= 0), or -1 with `why`.
    int OpenGuideFolder(const std::string& name, std::string* why);
    static constexpr int kTop = -1;  // DIR itself, for WriteFile

    // Whether `name` of `folder` may be written: it is not there, or it is
    // a file that may be replaced.
    bool MayWrite(int folder, std::string_view name, std::string* why) const;

    // Writes `bytes` as the whole file `name` of `folder`.
    bool WriteFile(int folder, std::string_view name, std::string_view bytes, std::string* why);

    // A file written in parts (the search index): Begin gives a descriptor
    // to write to, End closes it and puts it in place.
    struct Pending {
        int fd = -1;
        int folder = kTop;
        std::string name;
        std::string temporary;  // empty when the file was made new under its name
    };
    bool Begin(int folder, std::string_view name, Pending* file, std::string* why);
    bool End(Pending* file, std::string* why);

    // Writes the manifest: the files of an earlier run and those written now.
    bool SaveManifest(std::string* why);

    // DIR/RELATIVE, for messages.
    std::string Shown(int folder, std::string_view name) const;
    const std::string& Path() const { return path_; }

private:
    int FolderFd(int folder) const { return folder == kTop ? top_ : folders_[folder].fd; }
    std::string Relative(int folder, std::string_view name) const;
    bool Create(int folder, std::string_view name, Pending* file, std::string* why);
    bool MayReplace(int folder, std::string_view name, std::string* why) const;
    void ReadManifest();

    struct Folder {
        std::string name;
        int fd;
    };
    std::string path_;
    int top_ = -1;
    bool force_ = false;
    std::vector<Folder> folders_;
    std::unordered_set<std::string> before_;   // the manifest of an earlier run
    mutable std::mutex lock_;                   // for the two that follow
    std::unordered_set<std::string> written_;  // written in this run
    unsigned temporaries_ = 0;
};

// The name of a guide's folder, from the name of its file: its base name
// without the extension, letters, digits, "-" and "_" kept, everything else
// as "-"; "guide" when nothing is left. `taken` holds the names given to
// the other guides of the site (compared without case, for file systems
// that do not tell case apart); a name taken already gets "-2", "-3", ...
std::string SiteGuideName(std::string_view path, const std::vector<std::string>& taken);

inline constexpr const char* kManifestName = ".tomelens-html";
