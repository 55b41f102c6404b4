/*
 * Reads, saves, rewrites and appends single records on disk, turning record objects into bytes
 * with BuildRecordText and back with ParseRecord. SaveToFile and UpdateInFile swap in a complete
 * new file through ReplaceFile, while AppendToFile writes straight onto the end of an existing
 * one. UpdateInFile finds the bytes to replace by the name, offset and length held on the record.
 * The writers change that state after the bytes are out, so a failed write throws and leaves it as
 * it was.
 */
#include "client/protocol/records/catalogue/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"

namespace halvex {

namespace {

// Offsets are worked out in 64 bits but kept on the record in 32, so a value above 2147483647
// throws instead of wrapping to a wrong place.
std::int32_t AsOffset(std::int64_t value) {
    if (value < 0 || value > std::numeric_limits<std::int32_t>::max())
        throw EFileError("Record offset " + std::to_string(value) + " is beyond what a record file can hold.");
    return static_cast<std::int32_t>(value);
}

// The message is built from errno, so a caller that cleans up first has to put the failed call's
// value back.
[[noreturn]] void RaiseIoError(const std::string& what, const std::string& fileName) {
    throw EFileError(what + " '" + fileName + "': " + std::strerror(errno));
}

// Writes all of text to fd; false on a failed write.
bool WriteAll(int fd, const char* data, std::size_t size) {
    // One write may take fewer bytes than asked: of 100 bytes with 60 taken, data moves on by 60
    // and 40 remain for the next round.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file's new content goes into a file beside it that then replaces it,
// so that a failed write never leaves half a record file.
void ReplaceFile(const std::string& fileName, const std::string& before, const std::string& text,
                 const std::string& after) {
    // mkstemp fills in the X's in place, so temp then holds the real name. Staying in the same
    // folder matters because rename cannot cross file systems.
    std::string temp = fileName + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) RaiseIoError("Cannot create a file beside", fileName);
    struct stat info {};
    // mkstemp creates the file for its owner alone, so an existing file's permission bits are
    // copied over before it is replaced.
    if (::stat(fileName.c_str(), &info) == 0) ::fchmod(fd, info.st_mode & 07777);
    // The fsync comes before the rename, so the name is not switched to content that has yet to
    // reach the disk.
    const bool written = WriteAll(fd, before.data(), before.size()) && WriteAll(fd, text.data(), text.size()) &&
                         WriteAll(fd, after.data(), after.size()) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    // close stands first in the condition so that the descriptor is released even after a failed
    // write; it can also report a write error of its own.
    if (::close(fd) != 0 || !written) {
        ::unlink(temp.c_str());
        errno = written ? errno : savedErrno;
        RaiseIoError("Cannot write", fileName);
    }
    if (::rename(temp.c_str(), fileName.c_str()) != 0) {
        const int renameErrno = errno;
        ::unlink(temp.c_str());
        errno = renameErrno;
        RaiseIoError("Cannot replace", fileName);
    }
}

std::string ReadBytes(const std::string& fileName, std::int64_t offset, std::int64_t count) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) RaiseIoError("Cannot open", fileName);
    std::string bytes;
    if (count <= 0) return bytes;
    in.seekg(offset);
    bytes.resize(static_cast<std::size_t>(count));
    in.read(bytes.data(), count);
    // Near the end of the file fewer bytes arrive than asked, and the result shrinks to what was
    // read.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

std::int64_t GetFileSize(const std::string& fileName) {
    struct stat info {};
    if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    return static_cast<std::int64_t>(info.st_size);
}

std::int64_t LeaderRecordLength(std::string_view head) {
    // Starting at -1 marks a head of the wrong size, and digits cannot lift it: -1 * 10 + 9 is -1
    // again, so "999" still throws, while "00123" gives 123.
    std::int64_t length = head.size() == 5 ? 0 : -1;
    for (char c : head) {
        if (c < '0' || c > '9') {
            length = -1;
            break;
        }
        length = length * 10 + (c - '0');
    }
    if (length < 0)
        throw ReadError("The record length indicated in a MARC record leader (" + std::string(head) + ") is invalid.");
    return length;
}

void ReadFromFile(TMARCRec& record, const std::string& fileName, std::int64_t offset) {
    if (!std::filesystem::exists(fileName))
        throw Exception(GetIso2709Message("TMARCRec", "FileDoesNotExist") + "\n\r" + fileName);
    // The length counts from the start of the leader, so the second read begins at the same offset
    // and takes the five digits again.
    const std::int64_t length = LeaderRecordLength(ReadBytes(fileName, offset, 5));
    ParseRecord(record, ReadBytes(fileName, offset, length));
    record.SetFileOffset(AsOffset(offset));
    record.SetSavedToFile(true);
    record.SetFileName(fileName);
    record.SetSourceFileName(fileName);
    record.SetInFile(true);
}

void SaveToFile(TMARCRec& record, const std::string& fileName, bool dummyData) {
    if (fileName.empty()) throw Exception("No file specified to save to.");
    std::string name = fileName;
    // The dot is looked for in the whole path, so a folder name with a dot also keeps the
    // extension from being added.
    if (name.find('.') == std::string::npos) name += record.GetIsWorkform() ? ".wfm" : ".rec";
    const std::string text = BuildRecordText(record, dummyData);
    const std::string path = std::filesystem::absolute(name).string();
    ReplaceFile(path, std::string(), text, std::string());
    record.SetFileName(name);
    record.SetInFile(true);
    record.SetFileOffset(0);
    record.SetFileLength(static_cast<std::int32_t>(text.size()));
    record.SetSavedToFile(true);
}

void UpdateInFile(TMARCRec& record, bool dummyData) {
    const std::string fileName = record.GetFileName();
    if (fileName.empty()) throw Exception("No file specified to save to.");
    if (!std::filesystem::exists(fileName)) {
        SaveToFile(record, fileName, dummyData);
        return;
    }
    const std::string text = BuildRecordText(record, dummyData);
    const std::int64_t size = GetFileSize(fileName);
    const std::int64_t offset = record.GetFileOffset();
    const std::int64_t end = offset + record.GetFileLength();
    if (offset < 0 || record.GetFileLength() < 0 || end > size)
        throw EFileError("The record is no longer at its place in '" + fileName + "'.");
    // With offset 100 and length 50 in a 300-byte file, bytes 0 to 99 and 150 to 299 are kept; a
    // new text of 70 bytes makes the file 320 long.
    ReplaceFile(fileName, ReadBytes(fileName, 0, offset), text, ReadBytes(fileName, end, size - end));
    record.SetFileLength(static_cast<std::int32_t>(text.size()));
    record.SetSavedToFile(true);
}

void AppendToFile(TMARCRec& record, const std::string& fileName) {
    if (!std::filesystem::exists(fileName)) {
        SaveToFile(record, fileName, false);
        return;
    }
    // Taken before the write, because the old end of the file is where the new record starts.
    const std::int64_t offset = GetFileSize(fileName);
    const std::string text = BuildRecordText(record, false);
    {
        std::ofstream out(fileName, std::ios::binary | std::ios::app);
        if (!out) RaiseIoError("Cannot open", fileName);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing brings out errors on buffered bytes while they can still be reported, before
        // the record is marked as saved.
        out.flush();
        if (!out) RaiseIoError("Cannot write", fileName);
    }
    record.SetFileName(fileName);
    record.SetInFile(true);
    record.SetFileOffset(AsOffset(offset));
    record.SetFileLength(static_cast<std::int32_t>(text.size()));
    record.SetSavedToFile(true);
}

}  // namespace halvex
