/*
 * Checks the station files in real temporary folders: names and refusals first, then what appends
 * leave on disk, writers in forked processes, and finally the upload's moves. StationFilesTest
 * gives each test built on it a folder of its own and puts HALVEX_OFFLINE_DIR back afterwards. The
 * process tests fork RunWriter, which appends numbered lines and can report each start and finish
 * through a pipe. The parent kills it or waits for it, then splits the file with WholeLines and
 * compares the lines with the numbers it expects.
 */
#include "utilities/station_files.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "utilities/testing/read_only_folder.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as "", which the kill test relies on in its first round, when
// there is no file yet.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file's lines; false when anything is not a whole CR LF line.
bool WholeLines(const std::string& content, std::vector<std::string>& lines) {
    lines.clear();
    size_t start = 0;
    while (start < content.size()) {
        const size_t end = content.find("\r\n", start);
        if (end == std::string::npos) return false;
        const std::string line = content.substr(start, end - start);
        // The search stops at the first CR LF pair, so a lone CR or LF can still sit inside the
        // piece: "a\nb\r\n" gives "a\nb" and is rejected as torn.
        if (line.find_first_of("\r\n") != std::string::npos) return false;
        lines.push_back(line);
        start = end + 2;
    }
    return true;
}

class StationFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "halvex-station-XXXXXX").string();
        // mkdtemp writes the chosen letters into `pattern` itself, so root_ can be set only after
        // the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The value is copied because a later setenv may invalidate the pointer from getenv.
        // hadOffline_ tells a variable that was unset from one that was set but empty.
        const char* old = std::getenv("HALVEX_OFFLINE_DIR");
        if (old) savedOffline_ = old;
        hadOffline_ = old != nullptr;
    }
    void TearDown() override {
        if (hadOffline_) setenv("HALVEX_OFFLINE_DIR", savedOffline_.c_str(), 1);
        else unsetenv("HALVEX_OFFLINE_DIR");
        std::error_code ignored;
        // The owner's rights come back first, since remove_all must be able to list and write the
        // folder. Errors are ignored so that cleaning up does not fail a test.
        fs::permissions(root_, fs::perms::owner_all, ignored);
        fs::remove_all(root_, ignored);
    }
    std::string root_;
    std::string savedOffline_;
    bool hadOffline_ = false;
};

TEST(StationIdTest, LettersDigitsUnderscoreAndHyphenUpToTwenty) {
    // The two long entries sit on either side of the limit, 20 characters and 21. The last one is
    // a single accented letter in UTF-8, whose two bytes are both outside the ASCII ranges.
    struct Case {
        const char* station;
        bool valid;
    } cases[] = {
        {"", true},          {"01", true},         {"Desk_2-b", true},   {"ABCDEFGHIJ0123456789", true},
        {"ABCDEFGHIJ01234567890", false},          {"a b", false},       {"a/b", false},
        {"..", false},       {"a;b", false},       {"a\r\nb", false},    {"\xC3\xA9", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsValidStationId(c.station), c.valid) << c.station;
}

TEST(StationFileNamesTest, FolderJoinedAsAPath) {
    EXPECT_EQ(TransactionFileName("01"), "Trans01.DAT");
    EXPECT_EQ(NewPatronFileName("01"), "NewPat01.DAT");
    EXPECT_EQ(StationFilePath("/a/b", "Trans01.DAT"), "/a/b/Trans01.DAT");
    EXPECT_EQ(StationFilePath("/a/b/", "Trans01.DAT"), "/a/b/Trans01.DAT");
    EXPECT_EQ(StationFilePath("", "Trans01.DAT"), "Trans01.DAT");
}

TEST_F(StationFilesTest, OfflineFolderIsMadePrivateWithItsParents) {
    const std::string wanted = root_ + "/data/offline";
    // Neither "data" nor "offline" exists yet, so one call has to make both, and both modes are
    // checked below.
    setenv("HALVEX_OFFLINE_DIR", wanted.c_str(), 1);
    std::string why;
    EXPECT_EQ(OfflineFolder(&why), wanted + "/") << why;
    struct stat info{};
    ASSERT_EQ(stat(wanted.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((root_ + "/data").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // A readable folder of the user's own is taken as it is.
    chmod(wanted.c_str(), 0755);
    EXPECT_EQ(OfflineFolder(&why), wanted + "/") << why;
}

TEST_F(StationFilesTest, OfflineFolderDefaultsToTheDataFolder) {
    unsetenv("HALVEX_OFFLINE_DIR");
    const char* data = std::getenv("HALVEX_DATA_DIR");
    // Copied before setenv changes the variable, so the old value can be put back at the end. This
    // test restores it itself, because the fixture only looks after HALVEX_OFFLINE_DIR.
    const std::string saved = data ? data : "";
    setenv("HALVEX_DATA_DIR", (root_ + "/share").c_str(), 1);
    EXPECT_EQ(OfflineFolder(), root_ + "/share/offline/");
    if (data) setenv("HALVEX_DATA_DIR", saved.c_str(), 1);
    else unsetenv("HALVEX_DATA_DIR");
}

TEST_F(StationFilesTest, OfflineFolderRefusals) {
    struct Case {
        const char* name;
        // A function, so each path is made only when the loop reaches its case.
        std::function<std::string()> make;
        const char* reason;
    } cases[] = {
        {"a link", [&] {
             fs::create_directory(root_ + "/real");
             chmod((root_ + "/real").c_str(), 0700);
             fs::create_directory_symlink(root_ + "/real", root_ + "/link");
             return root_ + "/link";
         }, "it is a link"},
        {"a file", [&] {
             std::ofstream(root_ + "/file") << "x";
             return root_ + "/file";
         }, "it is not a folder"},
        {"group-writable", [&] {
             fs::create_directory(root_ + "/group");
             // chmod sets the mode exactly; the mode given at creation is cut by the umask, which
             // usually takes away the group's write bit this case needs.
             chmod((root_ + "/group").c_str(), 0770);
             return root_ + "/group";
         }, "other users can write to it"},
        {"another user's", [&] {
             // Only root can give a folder away with chown. Any other user takes "/", which
             // normally belongs to root and so is another user's folder already.
             if (geteuid() != 0) return std::string("/");
             fs::create_directory(root_ + "/foreign");
             chmod((root_ + "/foreign").c_str(), 0700);
             EXPECT_EQ(chown((root_ + "/foreign").c_str(), 65534, 65534), 0);
             return root_ + "/foreign";
         }, "it belongs to another user"},
    };
    for (const Case& c : cases) {
        const std::string path = c.make();
        setenv("HALVEX_OFFLINE_DIR", path.c_str(), 1);
        std::string why;
        EXPECT_EQ(OfflineFolder(&why), "") << c.name;
        // The reason is searched for inside `why`, because the message starts with the folder's
        // path.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}

TEST_F(StationFilesTest, SettingsFileFoundWithoutRegardToCase) {
    // With no file there yet, the answer is the default name. Once "tarvik.ini" exists, that
    // spelling must be returned, or a second settings file would appear beside it.
    EXPECT_EQ(OfflineSettingsPath(root_ + "/"), root_ + "/Tarvik.INI");
    std::ofstream(root_ + "/tarvik.ini") << "[MAIN]\n";
    EXPECT_EQ(OfflineSettingsPath(root_ + "/"), root_ + "/tarvik.ini");
}

TEST_F(StationFilesTest, AppendsCrLfLinesToANewPrivateFile) {
    const std::string file = root_ + "/Trans01.DAT";
    std::string why;
    ASSERT_TRUE(AppendStationLine(file, "0;20240105143200;12;alice", &why)) << why;
    ASSERT_TRUE(AppendStationLine(file, "5;20240105143300;12;alice;P1;1250", &why)) << why;
    EXPECT_EQ(Slurp(file), "0;20240105143200;12;alice\r\n5;20240105143300;12;alice;P1;1250\r\n");
    struct stat info{};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Nothing but the file and its lock is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root_)) names.push_back(entry.path().filename().string());
    // directory_iterator gives names in no fixed order, so they are sorted before the comparison.
    // A leftover ".tmp-" file would show up here as a third name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Trans01.DAT", "Trans01.DAT.lock"}));
}

TEST_F(StationFilesTest, TheLastLineIsEndedBeforeTheNewOne) {
    const std::string file = root_ + "/Trans01.DAT";
    // The old line is written without CR LF, so the append has to add the break; without it the
    // two lines would run together as one.
    std::ofstream(file, std::ios::binary) << "0;20240105143200;12;bob";
    ASSERT_TRUE(AppendStationLine(file, "0;20240105143300;12;alice"));
    EXPECT_EQ(Slurp(file), "0;20240105143200;12;bob\r\n0;20240105143300;12;alice\r\n");
}

TEST_F(StationFilesTest, RecordsFollowOneAnotherWithoutLineBreaks) {
    const std::string file = root_ + "/NewPat01.DAT";
    std::string why;
    // The literals are split because a hex escape takes every hex digit that follows: "\x1eA"
    // would be read as one escape, not as the separator and the letter A.
    ASSERT_TRUE(AppendStationRecord(file, "00030nha\x1e" "A\x1e\x1d", &why)) << why;
    ASSERT_TRUE(AppendStationRecord(file, "00031nha\x1e" "B\r\n\x1d", &why)) << why;
    EXPECT_EQ(Slurp(file), "00030nha\x1e" "A\x1e\x1d" "00031nha\x1e" "B\r\n\x1d");
    EXPECT_FALSE(AppendStationRecord(file, "", &why));
    EXPECT_EQ(why, "the record is empty");
    // With the folder missing, the lock file cannot be created, so this reason comes from
    // TStationFileLock before the record file is touched.
    EXPECT_FALSE(AppendStationRecord(root_ + "/missing/NewPat01.DAT", "x\x1d", &why));
    EXPECT_EQ(why, "No such file or directory");
}

TEST_F(StationFilesTest, RefusesLineBreaksLinksAndMissingFolders) {
    const std::string file = root_ + "/Trans01.DAT";
    std::string why;
    EXPECT_FALSE(AppendStationLine(file, "0;1;2;eve\r\n1;x", &why));
    EXPECT_EQ(why, "the line holds a line break");
    // The refusal comes before the lock and the rewrite, so not even an empty file may appear.
    EXPECT_FALSE(fs::exists(file));

    std::ofstream(root_ + "/elsewhere") << "kept\r\n";
    fs::create_symlink(root_ + "/elsewhere", file);
    EXPECT_FALSE(AppendStationLine(file, "0;1;2;eve", &why));
    EXPECT_EQ(why, "it is a link");
    // A writer that followed the link would have changed the file behind it, so the target is
    // compared as well as the reason.
    EXPECT_EQ(Slurp(root_ + "/elsewhere"), "kept\r\n");

    EXPECT_FALSE(AppendStationLine(root_ + "/missing/Trans01.DAT", "0;1;2;eve", &why));
    EXPECT_EQ(why, "No such file or directory");
}

TEST_F(StationFilesTest, AReadOnlyFolderKeepsTheOldFileAndSaysWhy) {
    const std::string folder = root_ + "/station";
    fs::create_directory(folder);
    const std::string file = folder + "/Trans01.DAT";
    // This first append also creates the lock file. The later one only has to open it, so the
    // failure under test can come from making the temporary file.
    ASSERT_TRUE(AppendStationLine(file, "0;20240105143200;12;bob"));
    std::string why;
    // Declared outside the block so that the checks run after `readOnly` is gone.
    bool written = false;
    {
        testing_support::TReadOnlyFolder readOnly(folder);
        if (!readOnly.Made()) GTEST_SKIP() << "the folder cannot be made read-only here";
        written = AppendStationLine(file, "0;20240105143300;12;alice", &why);
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(why == "Permission denied" || why == "Operation not permitted") << why;
    EXPECT_EQ(Slurp(file), "0;20240105143200;12;bob\r\n");
}

// ---- writers in other processes

std::string LineOf(const std::string& prefix, std::uint32_t n) { return prefix + "-" + std::to_string(n); }

// What a writer reports: the number of the line it starts or has finished.
struct TReport {
    // Two 32-bit numbers make 8 bytes, small enough for a pipe to take each report in one piece,
    // so a kill cannot leave half of one for the reader.
    std::uint32_t line = 0;
    std::uint32_t finished = 0;
};

// A child that appends prefix-first, prefix-(first+1), ... for ever (or
// `count` lines), reporting to `report` when it starts each line and once
// the line is in the file. It never returns.
[[noreturn]] void RunWriter(const std::string& file, const std::string& prefix, std::uint32_t first,
                            std::uint32_t count, int report) {
    for (std::uint32_t n = first; count == 0 || n < first + count; ++n) {
        const TReport started{n, 0}, finished{n, 1};
        if (report >= 0 && write(report, &started, sizeof started) != sizeof started) _exit(3);
        // The exit status tells the parent what went wrong: 2 for a failed append, 3 for a failed
        // report. _exit ends the forked child without running the exit handlers and stream flushes
        // it inherited from the test program.
        if (!AppendStationLine(file, LineOf(prefix, n))) _exit(2);
        if (report >= 0 && write(report, &finished, sizeof finished) != sizeof finished) _exit(3);
    }
    _exit(0);
}

// Reads one report; false at end of file or after the cap.
bool ReadReport(int fd, TReport& report, int capMs) {
    pollfd p{fd, POLLIN, 0};
    // 0 means the cap ran out and a negative value is an error. A closed pipe counts as ready, and
    // the read after it returns 0 bytes, which also answers false.
    if (poll(&p, 1, capMs) <= 0) return false;
    return read(fd, &report, sizeof report) == sizeof report;
}

TEST_F(StationFilesTest, AKillAtAnyMomentLeavesWholeLines) {
    using Clock = std::chrono::steady_clock;
    const std::string file = root_ + "/Trans01.DAT";
    // A fixed seed gives the same sequence of random choices in each run; the exact moment of a
    // kill still depends on the machine.
    std::mt19937 random(176);
    std::int64_t reported = -1;  // the highest line number known to be finished
    Clock::duration appendTime = std::chrono::milliseconds(1);
    for (int round = 0; round < 100; ++round) {
        std::vector<std::string> lines;
        ASSERT_TRUE(WholeLines(Slurp(file), lines)) << "round " << round;
        // The line the last writer had in flight counts as finished now.
        const auto first = static_cast<std::uint32_t>(lines.size());
        // The file is the truth at the start of a round. With 7 whole lines there, the numbers 0
        // to 6 are finished and the new writer starts at 7.
        reported = std::int64_t(first) - 1;
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child gives up its copy of the reading end, so if the test program dies, the
            // next report fails and the endless writer stops.
            close(pipeEnds[0]);
            RunWriter(file, "line", first, 0, pipeEnds[1]);
        }
        // Needed for the end of the pipe to be seen: while the parent held a writing end, reading
        // after the child's death would never reach end of file.
        close(pipeEnds[1]);
        // 0 to 2 appends finish; the kill comes at a random moment of the
        // next one, as long as an append has taken so far and a little more.
        const int finish = static_cast<int>(random() % 3);
        TReport report;
        Clock::time_point started;
        // A start report always comes before its finish report, so `started` is set when an append
        // is timed. With `finish` 1 the loop sees start, finish, start and breaks there, with the
        // second append under way.
        for (int done = 0;;) {
            ASSERT_TRUE(ReadReport(pipeEnds[0], report, 60000)) << "the writer stopped reporting";
            if (!report.finished) {
                started = Clock::now();
                if (done == finish) break;
                continue;
            }
            reported = report.line;
            // A running average in which the newest append weighs half, so the kill window follows
            // the current speed as the file grows.
            appendTime = (appendTime + (Clock::now() - started)) / 2;
            ++done;
        }
        // The wait runs from zero to just under one and a half times the average. At 4 ms and a
        // draw of 500 it is 6 ms * 500 / 1000 = 3 ms, so kills can land before, during or after
        // the rename.
        const auto spin = appendTime * 3 / 2 * static_cast<int>(random() % 1000) / 1000;
        // Busy waiting, because a sleep may overshoot by more than an append takes and would blur
        // the chosen moment.
        while (Clock::now() - started < spin) {
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // A writer that failed leaves through _exit, so this also catches an append that went
        // wrong before the kill.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;
        // Reports sent before the kill are still in the pipe.
        while (ReadReport(pipeEnds[0], report, 0))
            if (report.finished) reported = report.line;
        close(pipeEnds[0]);

        ASSERT_TRUE(WholeLines(Slurp(file), lines)) << "a torn line after round " << round;
        // Every finished line once and in order; at most the one line in
        // flight beyond them.
        ASSERT_GE(static_cast<std::int64_t>(lines.size()), reported + 1) << "round " << round;
        ASSERT_LE(static_cast<std::int64_t>(lines.size()), reported + 2) << "round " << round;
        for (std::uint32_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], LineOf("line", i));
    }
    // The next writer cleans up what the killed ones left.
    ASSERT_TRUE(AppendStationLine(file, "last"));
    // Some kills may have left ".tmp-" files; the append above removes them while it holds the
    // lock.
    for (const auto& entry : fs::directory_iterator(root_)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "Trans01.DAT" || name == "Trans01.DAT.lock") << name;
    }
}

TEST_F(StationFilesTest, TwoWritersAtOnceLoseNothing) {
    const std::string file = root_ + "/Trans01.DAT";
    constexpr std::uint32_t kEach = 150;
    std::vector<pid_t> children;
    for (const char* prefix : {"a", "b"}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // RunWriter never returns, so a child cannot fall through into the loop and fork writers
        // of its own.
        if (child == 0) RunWriter(file, prefix, 0, kEach, -1);
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::vector<std::string> lines;
    ASSERT_TRUE(WholeLines(Slurp(file), lines));
    ASSERT_EQ(lines.size(), 2 * kEach);
    // The two writers may interleave in any order, but each one's own lines must keep theirs. So
    // each writer has its own counter, and a lost or doubled line shows up as a wrong number.
    std::uint32_t next[2] = {0, 0};
    for (const std::string& line : lines) {
        const int writer = line[0] == 'a' ? 0 : 1;
        EXPECT_EQ(line, LineOf(writer == 0 ? "a" : "b", next[writer]));
        ++next[writer];
    }
    EXPECT_EQ(next[0], kEach);
    EXPECT_EQ(next[1], kEach);
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// The upload's moves: the file to its staged copy, the copy back in front
// of what was written meanwhile, and a rename that never replaces.
TEST_F(StationFilesTest, AStagedFileGoesBackInFrontOfWhatWasWrittenMeanwhile) {
    const std::string file = root_ + "/TransA.DAT", staged = root_ + "/TransA_sending.DAT";
    // Starts as true so that the check proves StageStationFile sets it to false, not that it was
    // left alone.
    bool moved = true;
    ASSERT_TRUE(StageStationFile(file, staged, moved));
    EXPECT_FALSE(moved) << "a missing file moves nothing";
    ASSERT_TRUE(AppendStationLine(file, "old 1"));
    ASSERT_TRUE(AppendStationLine(file, "old 2"));
    ASSERT_TRUE(StageStationFile(file, staged, moved));
    EXPECT_TRUE(moved);
    EXPECT_FALSE(fs::exists(file));
    // The file was moved away, so this append creates a new one, as a line written during an
    // upload would.
    ASSERT_TRUE(AppendStationLine(file, "new"));
    ASSERT_TRUE(StageBack(file, staged));
    EXPECT_EQ(Slurp(file), "old 1\r\nold 2\r\nnew\r\n");
    EXPECT_FALSE(fs::exists(staged));
}

TEST_F(StationFilesTest, AStagedCopyIsKeptUnlessAPutBackLeftIt) {
    const std::string file = root_ + "/TransA.DAT", staged = root_ + "/TransA_sending.DAT";
    struct TCase {
        const char* What;
        std::string Staged, File;
        bool StagedStays;
    };
    // Both cases start with the same staged text; only what the file begins with decides whether
    // the copy stays.
    const TCase cases[] = {
        // Sent and maybe kept by the server: it goes first, nothing moves.
        {"unsent lines of its own", "old\r\n", "new\r\n", true},
        // The file holds it already in front: an interrupted put-back.
        {"a put-back's leftover", "old\r\n", "old\r\nnew\r\n", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::ofstream(staged, std::ios::binary) << c.Staged;
        std::ofstream(file, std::ios::binary) << c.File;
        bool moved = true;
        ASSERT_TRUE(StageStationFile(file, staged, moved));
        if (c.StagedStays) {
            EXPECT_FALSE(moved);
            EXPECT_EQ(Slurp(staged), c.Staged);
            EXPECT_EQ(Slurp(file), c.File);
        } else {
            EXPECT_TRUE(moved);
            // The leftover goes first and the whole file then takes its name, so "old" is there
            // once and not twice.
            EXPECT_EQ(Slurp(staged), c.File);
            EXPECT_FALSE(fs::exists(file));
        }
        // Both files go, so the next case does not start with what this one left.
        fs::remove(staged);
        fs::remove(file);
    }
}

TEST_F(StationFilesTest, TheDatedRenameNeverReplaces) {
    const std::string a = root_ + "/a", b = root_ + "/b";
    std::ofstream(a) << "first";
    std::ofstream(b) << "second";
    bool exists = false;
    std::string why;
    EXPECT_FALSE(RenameWithoutReplacing(a, b, &exists, &why));
    EXPECT_TRUE(exists) << why;
    EXPECT_EQ(Slurp(b), "second");
    fs::remove(b);
    // The refused rename left `a` in place, so the same call can succeed once `b` is gone, and the
    // content shows that it was `a` that moved.
    EXPECT_TRUE(RenameWithoutReplacing(a, b, &exists));
    EXPECT_EQ(Slurp(b), "first");
}

}  // namespace
}  // namespace halvex
