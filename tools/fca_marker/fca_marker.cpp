// halvex_fca_marker [--folder DIR] [--timeout SECONDS] BARCODE...
//
// Drops one marker per barcode into the circulation assistant's folder (by
// default $XDG_RUNTIME_DIR/halvex/fca, else /tmp/halvex-<uid>/fca) and waits
// until the client has answered each with a result marker, which it prints
// and removes. The folder is made private when absent and refused when it
// is a link, another user's or open to others, as the client does.
// Exit status: 0 every item succeeded, 1 one failed, 2 time ran out,
// 3 wrong use or an unusable folder.

#include <dirent.h>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string DefaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/halvex/fca";
    return "/tmp/halvex-" + std::to_string(geteuid()) + "/fca";
}

int OpenFolder(const std::string& path, std::string& why)
{
    if (path.empty() || path[0] != '/') {
        why = "the folder must be an absolute path";
        return -1;
    }
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) break;
        if (slash == std::string::npos) break;
    }
    const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open the folder (a link, or not a folder)";
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || info.st_uid != geteuid() || (info.st_mode & 077) != 0) {
        close(fd);
        why = "the folder belongs to another user or is open to others";
        return -1;
    }
    return fd;
}

bool ValidId(const std::string& id)
{
    if (id.empty() || id == "." || id == ".." || id.find('.') != std::string::npos) return false;
    for (unsigned char c : id)
        if (c == '/' || c < 0x20 || c == 0x7f) return false;
    return true;
}

const char* Describe(char operation, char outcome)
{
    if (outcome != '1') return "refused";
    return operation == '2' ? "renewed" : operation == '1' ? "checked in" : "lent";
}

}  // namespace

int main(int argc, char** argv)
{
    std::string folder = DefaultFolder();
    double timeout = 60;
    std::vector<std::string> ids;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--folder" && i + 1 < argc) folder = argv[++i];
        else if (arg == "--timeout" && i + 1 < argc) timeout = std::atof(argv[++i]);
        else if (arg == "--help") {
            std::cout << "usage: halvex_fca_marker [--folder DIR] [--timeout SECONDS] BARCODE...\n";
            return 0;
        } else if (!ValidId(arg)) {
            std::cerr << "halvex_fca_marker: not a barcode: " << arg << "\n";
            return 3;
        } else ids.push_back(arg);
    }
    if (ids.empty()) {
        std::cerr << "usage: halvex_fca_marker [--folder DIR] [--timeout SECONDS] BARCODE...\n";
        return 3;
    }
    std::string why;
    const int dir = OpenFolder(folder, why);
    if (dir < 0) {
        std::cerr << "halvex_fca_marker: " << folder << ": " << why << "\n";
        return 3;
    }
    for (const std::string& id : ids) {
        const int fd = openat(dir, (id + ".fca").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            std::cerr << "halvex_fca_marker: cannot write " << id << ".fca\n";
            return 3;
        }
        close(fd);
    }
    std::map<std::string, std::string> answered;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    bool failed = false;
    while (answered.size() < ids.size() && std::chrono::steady_clock::now() < end) {
        const int copy = dup(dir);
        DIR* listing = copy >= 0 ? fdopendir(copy) : nullptr;
        while (listing && answered.size() < ids.size()) {
            const dirent* entry = readdir(listing);
            if (!entry) break;
            const std::string name = entry->d_name;
            for (const std::string& id : ids) {
                if (answered.count(id) || name.size() != id.size() + 4 || name.compare(0, id.size(), id) != 0) continue;
                if (name[id.size()] != '.' || name[id.size() + 2] != '.') continue;
                const char operation = name[id.size() + 1], outcome = name[id.size() + 3];
                if (operation < '0' || operation > '2' || (outcome != '0' && outcome != '1')) continue;
                answered[id] = Describe(operation, outcome);
                failed = failed || outcome != '1';
                std::cout << id << " " << answered[id] << std::endl;
                unlinkat(dir, name.c_str(), 0);
            }
        }
        if (listing) closedir(listing);
        else if (copy >= 0) close(copy);
        if (answered.size() < ids.size()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    close(dir);
    for (const std::string& id : ids)
        if (!answered.count(id)) std::cout << id << " no answer" << std::endl;
    if (answered.size() < ids.size()) return 2;
    return failed ? 1 : 0;
}
