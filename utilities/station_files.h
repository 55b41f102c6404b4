#pragma once
// The files of the offline program Tarvik, which the staff client reads too:
// the settings file and, per station, the transaction file and the
// new-patron file, all in one private folder. A station's file grows one
// line at a time through AppendStationLine, which a kill at any moment
// leaves whole: the file is always either the old one or the old one with
// the new line, never a torn line. Readers that must not race a writer (the
// upload, which reads the file and then renames it) hold the same lock.

#include <functional>
#include <string>

namespace halvex {

// The settings file's name as the programs write it.
inline constexpr const char* kOfflineSettingsFileName = "Tarvik.INI";

// $HALVEX_OFFLINE_DIR, else "offline/" in the user's data folder
// (utilities/data_path.h), ending in "/". A missing folder is made (mode
// 0700, its missing parents too). Empty, with the reason in `why`, when it
// cannot be made or is refused: a link, not a folder, another user's, or
// writable by group or others.
std::string OfflineFolder(std::string* why = nullptr);

// The settings file of a folder: an existing file whose name is "Tarvik.INI"
// in any case, else "Tarvik.INI" there (made by the first write).
std::string OfflineSettingsPath(const std::string& folder);

// "Trans" + station + ".DAT" and "NewPat" + station + ".DAT".
std::string TransactionFileName(const std::string& station);
std::string NewPatronFileName(const std::string& station);

// A file of a folder, joined as a path: "/a/b" and "/a/b/" name the same
// folder. An empty folder gives the name alone.
std::string StationFilePath(const std::string& folder, const std::string& fileName);

// Letters and digits (ASCII), "_" and "-", at most 20 characters: the
// station becomes part of file names. Empty passes here; the offline
// program refuses an empty station itself.
bool IsValidStationId(const std::string& station);

// An exclusive lock (flock) on "<file>.lock" beside a station file, held
// while the object lives. Waits for another holder, at most `waitMs` when
// it is not negative; then it is not had, and GetError says why.
class TStationFileLock {
public:
    explicit TStationFileLock(const std::string& file, int waitMs = -1);
    ~TStationFileLock();
    TStationFileLock(const TStationFileLock&) = delete;
    TStationFileLock& operator=(const TStationFileLock&) = delete;

    bool IsLocked() const { return fd_ >= 0; }
    // Why the lock could not be had (the system's text).
    const std::string& GetError() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

// Rewrites the file under its lock (TStationFileLock): compose is given the
// old content (empty, existed false, when there is none) and answers the new
// one, which goes to a temporary file in the same folder, synced and renamed
// over the file (mode kept, 0600 for a new file); the folder is synced. A
// reader never sees half of it, and two writers lose nothing. False, with
// the reason in `why`, when nothing was written (a link, not a plain file).
bool RewriteLockedFile(const std::string& file,
                       const std::function<std::string(const std::string& content, bool existed)>& compose,
                       std::string* why = nullptr);

// How long a desk's append waits for another program's lock.
inline constexpr int kStationLockWaitMs = 5000;

// Appends `line` and CR LF to the file (made 0600 when missing) under its
// lock (waiting at most kStationLockWaitMs): the old content and the new line go to a temporary file in the same
// folder, which is synced and renamed over the file, and the folder is
// synced. Old content that does not end in a line break gets one first, so
// the new line never joins the last one. A line holding CR or LF is refused.
// False, with the reason in `why`, when nothing was written.
bool AppendStationLine(const std::string& file, const std::string& line, std::string* why = nullptr);

// Appends `record` as it is, without a line break, in the same safe way:
// the new-patron file holds records that end in a terminator of their own.
bool AppendStationRecord(const std::string& file, const std::string& record, std::string* why = nullptr);

// The upload's side of a transaction file. It sends a staged copy, so that
// what Tarvik writes meanwhile goes to a new file and is never renamed away
// unsent.
//
// Under the file's lock: moves the file to `staged` (a missing or empty
// file moves nothing, `moved` false). A `staged` file already there is
// first checked: one whose text begins the file is what an interrupted
// StageBack left, and goes; any other stays, and nothing moves (the caller
// sends it first). False, with the reason, when the file cannot be moved.
bool StageStationFile(const std::string& file, const std::string& staged, bool& moved, std::string* why = nullptr);
// Under the file's lock: the text of `staged` goes back in front of what
// the file holds now (the same safe rename as an append), then `staged` is
// removed.
bool StageBack(const std::string& file, const std::string& staged, std::string* why = nullptr);
// Renames `from` to `to`, never replacing `to` (false with "exists" in
// `exists` then).
bool RenameWithoutReplacing(const std::string& from, const std::string& to, bool* exists = nullptr,
                            std::string* why = nullptr);
// The whole content of a plain file (no link); false with the reason.
bool ReadStationText(const std::string& file, std::string& content, std::string* why = nullptr);

}  // namespace halvex
