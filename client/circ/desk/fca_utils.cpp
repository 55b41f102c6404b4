/*
 * Turns marker files into queue entries and queue entries into result files, using renames inside
 * one checked folder. Collecting renames a marker to its bare id and queues it; WriteResult and
 * HandBack later look for that bare file and rename it again. Each of these calls opens and checks
 * the folder anew, and does nothing to the files when it is refused.
 */
#include "client/circ/desk/fca_utils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "utilities/settings/circ_registry.h"

namespace halvex {
namespace {

constexpr const char* kQueued = ".fca";
constexpr const char* kRequeued = ".fca.ng";

// The text must be longer than the tail, so a file named just ".fca" does not match.
bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// An open descriptor of a checked folder; -1 when refused.
class TFolder {
public:
    TFolder(const std::string& path, std::string* reason) { fd_ = Open(path, reason); }
    ~TFolder()
    {
        if (fd_ >= 0) close(fd_);
    }
    // A copy would close the same descriptor twice.
    TFolder(const TFolder&) = delete;
    TFolder& operator=(const TFolder&) = delete;
    int Fd() const { return fd_; }
    // Hands the descriptor to the caller; with -1 left behind, the destructor closes nothing.
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    // The result is false in every case, so a check can record its reason and clear ok in one
    // statement.
    static bool Refuse(std::string* reason, const std::string& why)
    {
        if (reason) *reason = why;
        return false;
    }
    static int Open(const std::string& path, std::string* reason)
    {
        if (path.empty() || path[0] != '/') {
            Refuse(reason, "the folder must be an absolute path");
            return -1;
        }
        // Missing folders are made private; what exists is checked below.
        for (size_t slash = path.find('/', 1); ; slash = path.find('/', slash + 1)) {
            // For "/a/b" the parts are "/a" and then, with slash at npos, the whole path.
            const std::string part = path.substr(0, slash);
            // An existing part is no failure. Any other error ends the loop, and the open below
            // reports the outcome.
            if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) break;
            if (slash == std::string::npos) break;
        }
        const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            Refuse(reason, errno == ELOOP || errno == ENOTDIR ? "the folder is a link or not a folder"
                                                              : "the folder cannot be opened");
            return -1;
        }
        // The checks read the opened descriptor, not the path, so they hold for the very folder
        // that is used later. Mode 0700 passes, 0750 is refused.
        struct stat info {};
        bool ok = fstat(fd, &info) == 0;
        if (!ok)
            Refuse(reason, "the folder cannot be read");
        else if (!S_ISDIR(info.st_mode))
            ok = Refuse(reason, "not a folder");
        else if (info.st_uid != geteuid())
            ok = Refuse(reason, "the folder belongs to another user");
        else if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
            ok = Refuse(reason, "the folder is open to other users");
        if (!ok) {
            close(fd);
            return -1;
        }
        return fd;
    }

    int fd_ = -1;
};

// A regular file of the folder, looked at without following a link.
bool IsRegularFile(int folder, const std::string& name)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang here; this way it opens and
    // fstat rules it out.
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular;
}

std::vector<std::string> Names(int folder)
{
    std::vector<std::string> names;
    // closedir closes the descriptor it was given, so the listing works on a copy. Both share one
    // read position: a second listing needs a freshly opened folder.
    const int copy = dup(folder);
    if (copy < 0) return names;
    DIR* dir = fdopendir(copy);
    if (!dir) {
        close(copy);
        return names;
    }
    while (const dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
    // Arrival order is not kept by the folder; a stable order is.
    std::sort(names.begin(), names.end());
    return names;
}

// Removes every entry equal to the id; an absent id changes nothing.
void Drop(TFCAQueue& queue, const std::string& id)
{
    queue.erase(std::remove(queue.begin(), queue.end(), id), queue.end());
}

void Collect(TFCAQueue& queue, const std::string& folderPath, const char* suffix)
{
    TFolder folder(folderPath, nullptr);
    if (folder.Fd() < 0) return;
    for (const std::string& name : Names(folder.Fd())) {
        if (!EndsWith(name, suffix)) continue;
        // The plain pattern does not take the handed-back ones.
        if (std::string(suffix) == kQueued && EndsWith(name, kRequeued)) continue;
        // The id ends at the first dot: "39001.fca.ng" gives "39001". A name that starts with a
        // dot gives an empty id, which is refused next.
        const std::string id = name.substr(0, name.find('.'));
        if (!TFCAUtils::IsValidId(id) || !IsRegularFile(folder.Fd(), name)) continue;
        // The rename is the client's claim; it replaces a leftover of the id.
        if (renameat(folder.Fd(), name.c_str(), folder.Fd(), id.c_str()) != 0) continue;
        // An id dropped again while it waits keeps its place and is not queued twice.
        if (std::find(queue.begin(), queue.end(), id) == queue.end()) queue.push_back(id);
    }
}

}  // namespace

std::string TFCAUtils::DefaultFolder()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/halvex/fca";
    return "/tmp/halvex-" + std::to_string(geteuid()) + "/fca";
}

std::string TFCAUtils::ConfiguredFolder()
{
    const std::string stored = TCIRCRegistryInterface().GetFCAFolder();
    return stored.empty() ? DefaultFolder() : stored;
}

bool TFCAUtils::CheckFolder(const std::string& folder, std::string* reason)
{
    TFolder opened(folder, reason);
    return opened.Fd() >= 0;
}

int TFCAUtils::OpenCheckedFolder(const std::string& folder, std::string* reason)
{
    TFolder opened(folder, reason);
    return opened.Release();
}

bool TFCAUtils::IsValidId(const std::string& id)
{
    if (id.empty() || id == "." || id == "..") return false;
    // Unsigned, so that UTF-8 bytes from 0x80 up pass; as negative chars they would fall below
    // 0x20.
    for (unsigned char c : id)
        if (c == '/' || c < 0x20 || c == 0x7f) return false;
    return true;
}

void TFCAUtils::CollectQueued(TFCAQueue& queue, const std::string& folder) { Collect(queue, folder, kQueued); }

void TFCAUtils::CollectRequeued(TFCAQueue& queue, const std::string& folder) { Collect(queue, folder, kRequeued); }

void TFCAUtils::WriteResult(const std::string& operation, const std::string& id, bool renewal, TFCAQueue& queue,
                            bool success, const std::string& folderPath)
{
    // Dropped before any check, so the id leaves the queue even when no result can be written.
    Drop(queue, id);
    const std::string op = renewal ? std::string(Renewal) : operation;
    if (!IsValidId(id) || (op != CheckOut && op != CheckIn && op != Renewal)) return;
    TFolder folder(folderPath, nullptr);
    if (folder.Fd() < 0 || !IsRegularFile(folder.Fd(), id)) return;
    // A successful check-in of 39001 becomes "39001.1.1"; with renewal set it is "39001.2.1",
    // whatever operation was passed.
    const std::string result = id + "." + op + "." + (success ? "1" : "0");
    renameat(folder.Fd(), id.c_str(), folder.Fd(), result.c_str());
}

void TFCAUtils::HandBack(const std::string& id, TFCAQueue& queue, const std::string& folderPath)
{
    Drop(queue, id);
    if (!IsValidId(id)) return;
    TFolder folder(folderPath, nullptr);
    if (folder.Fd() < 0 || !IsRegularFile(folder.Fd(), id)) return;
    // The new name ends in ".ng", so CollectRequeued finds it and CollectQueued does not.
    renameat(folder.Fd(), id.c_str(), folder.Fd(), (id + kRequeued).c_str());
}

}  // namespace halvex
