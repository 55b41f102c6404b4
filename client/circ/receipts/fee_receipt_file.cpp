/*
 * Keeps one fee receipt as a text file in the user's data folder. Storing writes a temporary file
 * beside the receipt and renames it into place, so a failed write leaves the earlier receipt as it
 * was.
 */
#include "client/circ/receipts/fee_receipt_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "utilities/data_path.h"

namespace halvex {

std::string StoredFeeReceiptPath()
{
    std::string folder = GetUserDataFolder();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "fee_receipt.txt";
}

bool StoreFeeReceipt(const std::string& text)
{
    const std::string path = StoredFeeReceiptPath();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const std::string temporary = path + ".tmp";
    // The mode given here applies when the file is created; a leftover temporary file keeps its
    // old mode until the fchmod that follows.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // The data is flushed before the rename, so the receipt's name is not given to text that
    // failed to reach the disk.
    const bool ok = written == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> ReadStoredFeeReceipt()
{
    std::ifstream in(StoredFeeReceiptPath(), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace halvex
