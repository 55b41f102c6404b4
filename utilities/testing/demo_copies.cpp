/*
 * Stamps a program by its build and the local day, and clears out copies whose recorded stamp no
 * longer holds. The pruner works out each stamp afresh from the server path in the copy's own
 * ready file, so copies of several programs can share one folder.
 */
#include "utilities/testing/demo_copies.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace halvex::test_support {

namespace fs = std::filesystem;

std::string DemoCopyStamp(const std::string& server, std::time_t day) {
    struct stat program {};
    if (stat(server.c_str(), &program) != 0) return "";
    std::tm local{};
    localtime_r(&day, &local);
    return std::to_string(local.tm_year) + "-" + std::to_string(local.tm_yday) + "." +
           std::to_string(program.st_mtim.tv_sec) + "." + std::to_string(program.st_mtim.tv_nsec) + "." +
           std::to_string(program.st_size);
}

int PruneStaleDemoCopies(const std::string& folder, const std::string& keep, std::time_t now) {
    int removed = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name == keep || !entry.is_directory(error)) continue;
        // The ready file holds the copy's key: its stamp, then the server's
        // arguments, the program first. A copy still being made has none.
        std::ifstream ready(entry.path() / "ready");
        std::string stamp, server;
        if (!std::getline(ready, stamp) || !std::getline(ready, server)) continue;
        // A program that is gone stamps as "", which does not equal the stamp recorded, so its
        // copies go as well.
        if (DemoCopyStamp(server, now) == stamp) continue;
        const fs::path lockPath = fs::path(folder) / (name + ".lock");
        const int lock = open(lockPath.c_str(), O_RDWR | O_CLOEXEC);
        // The lock is tried without waiting and stays held through the removal. A missing lock
        // file gives -1, and the copy is then removed without one.
        if (lock >= 0 && flock(lock, LOCK_EX | LOCK_NB) != 0) {
            close(lock);
            continue;  // a road is copying it right now
        }
        fs::remove_all(entry.path(), error);
        if (!error) ++removed;
        fs::remove(lockPath, error);
        if (lock >= 0) close(lock);
    }
    return removed;
}

}  // namespace halvex::test_support
