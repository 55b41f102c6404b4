/*
 * Appends to, moves and reads back a station's files so that a process killed midway leaves the
 * old file or the new one. Appends and StageBack end in RewriteUnderLock, which locks, reads the
 * old content, has a callback compose the new and renames a synced temporary file over the old.
 * StageStationFile takes the same lock for its check and rename. The lock belongs to one open
 * descriptor, so code holding it must not call a function that takes it for the same file: that
 * call would wait on its own caller.
 */
#include "utilities/station_files.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "utilities/data_path.h"

namespace halvex {

namespace fs = std::filesystem;

namespace {

// Temporary files of an append carry this between the file's name and
// mkstemp's letters; one left behind by a killed writer is removed by the
// next writer, under the lock.
constexpr const char* kTemporaryInfix = ".tmp-";

bool Refused(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

std::string ErrnoText(int error) { return std::strerror(error); }

// Adds to `content` without clearing it, so callers pass an empty string. On false, errno still
// holds the read's error and `content` may hold a part of the file.
bool ReadStationFile(int fd, std::string& content) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        content.append(buffer, static_cast<size_t>(n));
    }
}

bool WriteStationFile(int fd, const std::string& content) {
    size_t done = 0;
    // write may take fewer bytes than it was given, so the loop goes on from `done` until the
    // whole content is out.
    while (done < content.size()) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

void SyncStationFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// Removes what killed writers left: only a lock holder calls this, and a
// writer's temporary file lives only while it holds the lock.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    const std::string prefix = name + kTemporaryInfix;
    // The names are collected first and unlinked after closedir, so the folder does not change
    // while it is being read. For "Trans01.DAT" the prefix is "Trans01.DAT.tmp-", which
    // "Trans01.DAT.lock" does not match.
    std::vector<std::string> leftovers;
    while (const dirent* entry = readdir(dir))
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) leftovers.emplace_back(entry->d_name);
    closedir(dir);
    for (const std::string& leftover : leftovers) unlink((folder + "/" + leftover).c_str());
}

// Makes a missing folder and its missing parents, each 0700.
bool MakePrivateFolders(const fs::path& folder, std::string* why) {
    // "/a/b" is walked as "/", "/a", "/a/b". A part that exists answers EEXIST and is passed over,
    // whatever it is; OfflineFolder looks at the last one afterwards.
    fs::path partial;
    for (const fs::path& part : folder) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return Refused(why, partial.string() + " cannot be made: " + ErrnoText(errno));
    }
    return true;
}

}  // namespace

std::string OfflineFolder(std::string* why) {
    const char* configured = std::getenv("HALVEX_OFFLINE_DIR");
    fs::path folder;
    if (configured && *configured) {
        folder = configured;
    } else {
        const std::string data = GetUserDataFolder();
        if (data.empty()) {
            Refused(why, "there is no data folder (HOME is not set)");
            return {};
        }
        folder = fs::path(data) / "offline";
    }
    folder = folder.lexically_normal();
    // Trailing slashes must go before lstat: "/x/link/" would be resolved to the folder behind the
    // link, and the link check below would not see it. A lone "/" is kept.
    std::string path = folder.string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty()) {
        Refused(why, "the folder has no name");
        return {};
    }

    struct stat info{};
    if (lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            Refused(why, path + " cannot be read: " + ErrnoText(errno));
            return {};
        }
        if (!MakePrivateFolders(path, why)) return {};
        // The second look fills `info` for the folder just made, since the checks below read
        // nothing else.
        if (lstat(path.c_str(), &info) != 0) {
            Refused(why, path + " cannot be read: " + ErrnoText(errno));
            return {};
        }
    }
    // The first reason that applies is the one reported. Only write bits count here: 0755 passes,
    // while 0770 has the group's write bit and is refused.
    std::string refusal;
    if (S_ISLNK(info.st_mode)) refusal = "it is a link";
    else if (!S_ISDIR(info.st_mode)) refusal = "it is not a folder";
    else if (info.st_uid != geteuid()) refusal = "it belongs to another user";
    else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) refusal = "other users can write to it";
    if (!refusal.empty()) {
        Refused(why, path + " is refused: " + refusal);
        return {};
    }
    return path == "/" ? path : path + "/";
}

std::string OfflineSettingsPath(const std::string& folder) {
    if (auto found = ResolveCaseInsensitive(folder, kOfflineSettingsFileName)) return *found;
    return StationFilePath(folder, kOfflineSettingsFileName);
}

std::string TransactionFileName(const std::string& station) { return "Trans" + station + ".DAT"; }

std::string NewPatronFileName(const std::string& station) { return "NewPat" + station + ".DAT"; }

std::string StationFilePath(const std::string& folder, const std::string& fileName) {
    if (folder.empty()) return fileName;
    // The path join adds a slash only where one is needed. An absolute `fileName` would replace
    // the folder, so callers pass bare names.
    return (fs::path(folder) / fileName).string();
}

bool IsValidStationId(const std::string& station) {
    if (station.size() > 20) return false;
    for (const char c : station) {
        // Plain ranges keep the answer independent of the locale, and a byte of a UTF-8 letter
        // matches none of them. With no "." or "/" let through, a station cannot lead a file name
        // out of its folder.
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '-') return false;
    }
    return true;
}

// The lock sits on a file of its own because each rewrite renames a new file over the station
// file: a lock on the station file itself would stay with the replaced one, and the next writer
// would lock another.
TStationFileLock::TStationFileLock(const std::string& file, int waitMs) {
    const std::string name = file + ".lock";
    fd_ = open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        error_ = ErrnoText(errno);
        return;
    }
    // flock has no time limit, so a bounded wait tries without blocking every 10 ms until the
    // deadline. A `waitMs` of 0 gives up after the first busy try; a negative one blocks inside
    // flock and never reaches the deadline test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(waitMs, 0));
    while (flock(fd_, waitMs < 0 ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        // The text is built before close, which may change errno. Setting fd_ to -1 afterwards is
        // what makes IsLocked answer false and keeps the destructor from closing the descriptor
        // again.
        error_ = errno == EWOULDBLOCK ? "another program has kept it locked (" + name + ") for over " +
                                            std::to_string(waitMs / 1000) +
                                            " seconds: close the other program that uses this station's files"
                                      : ErrnoText(errno);
        close(fd_);
        fd_ = -1;
        return;
    }
}

TStationFileLock::~TStationFileLock() {
    // Closing releases the lock; the lock file stays for the next writer.
    if (fd_ >= 0) close(fd_);
}

namespace {
bool RewriteUnderLock(const std::string& file,
                      const std::function<std::string(const std::string& content, bool existed)>& compose,
                      std::string* why, int waitMs);
}  // namespace

bool RewriteLockedFile(const std::string& file,
                       const std::function<std::string(const std::string& content, bool existed)>& compose,
                       std::string* why) {
    // -1 waits for the lock without limit, unlike the appends, which pass kStationLockWaitMs.
    return RewriteUnderLock(file, compose, why, -1);
}

namespace {
bool RewriteUnderLock(const std::string& file,
                      const std::function<std::string(const std::string& content, bool existed)>& compose,
                      std::string* why, int waitMs) {
    const fs::path path(file);
    // A bare file name has no parent path; "." keeps the temporary name below from starting with
    // "/" and landing in the root folder.
    const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
    const std::string name = path.filename().string();

    TStationFileLock lock(file, waitMs);
    if (!lock.IsLocked()) return Refused(why, lock.GetError());
    RemoveStaleTemporaries(folder, name);

    std::string content;
    mode_t mode = 0600;
    bool existed = false;
    const int in = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in >= 0) {
        struct stat info{};
        // The check is made on the open descriptor, so it is about the very file that is read
        // next, even if the name is given to another file meanwhile.
        if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(in);
            return Refused(why, "it is not a plain file");
        }
        mode = info.st_mode & 07777;
        existed = true;
        const bool read = ReadStationFile(in, content);
        // Saved before close, which may overwrite errno; it only means something when the read
        // failed.
        const int error = errno;
        close(in);
        if (!read) return Refused(why, ErrnoText(error));
    } else if (errno == ELOOP) {
        return Refused(why, "it is a link");
    } else if (errno != ENOENT) {
        return Refused(why, ErrnoText(errno));
    }
    // compose runs with the lock held, so no other holder of this lock can change the file between
    // the read and the rename. It must not take this file's lock itself.
    content = compose(content, existed);

    // The temporary file is in the same folder because rename cannot cross file systems. mkostemp
    // replaces the X letters in place, so `temporary` then holds the real name for the rename and
    // the unlink.
    std::string temporary = folder + "/" + name + kTemporaryInfix + "XXXXXX";
    const int out = mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) return Refused(why, ErrnoText(errno));
    // The order matters: the mode is set before any content is written, and fsync comes before the
    // rename, so the file's name never points to content that has not been synced. The chain stops
    // at the first failure, whose errno the next line keeps.
    bool ok = fchmod(out, mode) == 0 && WriteStationFile(out, content) && fsync(out) == 0;
    int error = ok ? 0 : errno;
    // close can report a write error late, so its failure also prevents the rename. An earlier
    // error is kept as the reason.
    if (close(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary.c_str(), file.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        return Refused(why, ErrnoText(error));
    }
    // The rename is on disk once the folder is. The content is in the file
    // either way, so a failed sync does not make it "not written" (the
    // operator would record the transaction twice).
    SyncStationFolder(folder);
    return true;
}
}  // namespace

namespace {

// The old content and `text`, under the file's lock. A line (`asLine`)
// first ends an unended last line.
// A desk's write waits a bounded time: one that hangs on another program
// would freeze the desk without a word.
bool AppendUnderLock(const std::string& file, const std::string& text, bool asLine, std::string* why) {
    return RewriteUnderLock(
        file,
        [&text, asLine](const std::string& old, bool) {
            std::string content = old;
            // Old content "a" and line "b" give "a\r\nb\r\n". A last line ended by LF alone counts
            // as ended, and an empty file gets no break in front.
            if (asLine && !content.empty() && content.back() != '\n') content += "\r\n";
            return content + text;
        },
        why, kStationLockWaitMs);
}

}  // namespace

namespace {

// The content of a file that may be missing (empty then); false with the
// reason for a link, something not plain, or a read error.
bool ReadOptionalFile(const std::string& file, std::string& content, std::string* why) {
    // A missing file answers true and leaves `content` untouched. No lock is taken here, so
    // StageStationFile and StageBack can call this while they hold it.
    const int in = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (in >= 0) {
        struct stat info{};
        if (fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(in);
            return Refused(why, "it is not a plain file");
        }
        const bool read = ReadStationFile(in, content);
        const int error = errno;
        close(in);
        if (!read) return Refused(why, ErrnoText(error));
    } else if (errno == ELOOP) {
        return Refused(why, "it is a link");
    } else if (errno != ENOENT) {
        return Refused(why, ErrnoText(errno));
    }
    return true;
}

}  // namespace

bool ReadStationText(const std::string& file, std::string& content, std::string* why) {
    content.clear();
    if (!ReadOptionalFile(file, content, why)) return false;
    // ReadOptionalFile accepts a missing file, but this function must not: access turns that case
    // into false with the system's reason.
    if (access(file.c_str(), F_OK) != 0) return Refused(why, ErrnoText(errno));
    return true;
}

bool RenameWithoutReplacing(const std::string& from, const std::string& to, bool* exists, std::string* why) {
    if (exists) *exists = false;
    // The kernel tests for `to` and renames in one step. A separate test beforehand would leave a
    // gap in which another program could create `to` and have it replaced.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        const fs::path path(to);
        SyncStationFolder(path.has_parent_path() ? path.parent_path().string() : std::string("."));
        return true;
    }
    if (errno == EEXIST && exists) *exists = true;
    return Refused(why, ErrnoText(errno));
}

bool StageStationFile(const std::string& file, const std::string& staged, bool& moved, std::string* why) {
    moved = false;
    TStationFileLock lock(file);
    if (!lock.IsLocked()) return Refused(why, lock.GetError());
    std::string current, left;
    if (!ReadOptionalFile(file, current, why)) return false;
    if (access(staged.c_str(), F_OK) == 0) {
        // With "old\r\n" staged, a file "old\r\nnew\r\n" already holds that text in front, so the
        // copy is removed and the move goes on. A file "new\r\n" does not, so the copy stays and
        // the answer is true with `moved` false.
        if (!ReadOptionalFile(staged, left, why)) return false;
        // A put-back that was cut off between its rewrite and the removal.
        if (left.empty() || current.compare(0, left.size(), left) != 0) return true;
        unlink(staged.c_str());
    }
    if (current.empty()) return true;
    if (!RenameWithoutReplacing(file, staged, nullptr, why)) return false;
    moved = true;
    return true;
}

bool StageBack(const std::string& file, const std::string& staged, std::string* why) {
    std::string sent;
    // compose can only return content, so a failed read of `staged` is carried out through this
    // flag. The callback then hands back the current text unchanged, and the staged copy is not
    // removed.
    bool read = true;
    // The staged copy is read under the file's lock, in front of what the
    // file holds then.
    const bool written = RewriteLockedFile(
        file,
        [&](const std::string& current, bool) {
            read = ReadOptionalFile(staged, sent, why);
            if (!read) return current;
            if (!sent.empty() && sent.back() != '\n') sent += "\r\n";
            return sent + current;
        },
        why);
    // The copy may go only after the rewrite has succeeded. In the other order, a kill between the
    // two steps would lose the staged lines.
    if (!written || !read) return false;
    // A kill before this removal leaves a copy StageStationFile recognises
    // as the text the file begins with, and removes.
    if (unlink(staged.c_str()) != 0) return Refused(why, ErrnoText(errno));
    return true;
}

bool AppendStationLine(const std::string& file, const std::string& line, std::string* why) {
    // Checked before the lock is taken, so a refused line creates neither the station file nor its
    // lock file.
    if (line.find_first_of("\r\n") != std::string::npos) return Refused(why, "the line holds a line break");
    return AppendUnderLock(file, line + "\r\n", true, why);
}

bool AppendStationRecord(const std::string& file, const std::string& record, std::string* why) {
    if (record.empty()) return Refused(why, "the record is empty");
    return AppendUnderLock(file, record, false, why);
}

}  // namespace halvex
