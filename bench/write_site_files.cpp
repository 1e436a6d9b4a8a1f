// write_site_files SITE OUT THREADS: what writing a site costs the file
// system alone, the floor under tomelens-html. Makes in OUT the folders and
// files that SITE holds, each of the same size (zero bytes), each file made
// new and written whole as the exporter writes its pages, by THREADS
// threads taking the files in turn; prints the milliseconds this took.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

struct File {
    std::string path;  // relative to SITE and OUT
    std::size_t size;
};

void List(const std::string& root, const std::string& relative, std::vector<std::string>* folders,
          std::vector<File>* files) {
    const std::string dir = relative.empty() ? root : root + "/" + relative;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string rel = relative.empty() ? name : relative + "/" + name;
        struct stat info {};
        if (::lstat((root + "/" + rel).c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            folders->push_back(rel);
            List(root, rel, folders, files);
        } else if (S_ISREG(info.st_mode)) {
            files->push_back({rel, static_cast<std::size_t>(info.st_size)});
        }
    }
    ::closedir(d);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: write_site_files SITE OUT THREADS\n");
        return 2;
    }
    const std::string site = argv[1], out = argv[2];
    const unsigned threads = std::max(1, std::atoi(argv[3]));
    std::vector<std::string> folders;
    std::vector<File> files;
    List(site, "", &folders, &files);
    std::size_t largest = 0;
    for (const File& f : files) largest = std::max(largest, f.size);
    const std::vector<char> zeros(largest, 0);

    const auto start = std::chrono::steady_clock::now();
    if (::mkdir(out.c_str(), 0777) != 0) return 1;
    for (const std::string& f : folders)
        if (::mkdir((out + "/" + f).c_str(), 0777) != 0) return 1;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (std::size_t i = next++; i < files.size(); i = next++) {
            const int fd = ::open((out + "/" + files[i].path).c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 || ::write(fd, zeros.data(), files[i].size) != static_cast<ssize_t>(files[i].size)) failed = true;
            if (fd >= 0) ::close(fd);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
    const auto end = std::chrono::steady_clock::now();
    if (failed) return 1;
    std::printf("%.2f\n", std::chrono::duration<double, std::milli>(end - start).count());
    return 0;
}
