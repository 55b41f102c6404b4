// The assistant's marker files in a private folder: taking markers, result
// names, handing items back, and every way a folder, a marker or an id is
// refused.

#include "client/circ/desk/fca_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

namespace halvex {
namespace {

namespace fs = std::filesystem;

// Root_ is a fresh directory for the running test and folder_ a path inside it, so a test can put
// files next to the marker folder and TearDown still removes them. Taken markers, leftovers and
// results thus cannot reach another test.
class FCAUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array, not a pointer to a literal.
        char pattern[] = "/tmp/halvex-fca-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        folder_ = (root_ / "fca").string();
        // The folder does not exist yet: CheckFolder creates it. A failed ASSERT in SetUp skips
        // the test body, so no test runs against a folder that was refused.
        ASSERT_TRUE(TFCAUtils::CheckFolder(folder_));
    }
    void TearDown() override { fs::remove_all(root_); }
    // The stream is a temporary that closes at the end of the statement, so the content is in the
    // file before the next call looks at it. An existing file of that name is truncated.
    void Drop(const std::string& name, const std::string& content = "")
    {
        std::ofstream(fs::path(folder_) / name) << content;
    }
    // symlink_status does not follow links, so a link whose target is absent still counts as
    // present. The check on "777" further down depends on this.
    bool Exists(const std::string& name) const { return fs::exists(fs::symlink_status(fs::path(folder_) / name)); }
    // Directory iteration has no defined order. Sorting lets tests compare the whole folder with a
    // literal list, which also exposes unexpected extra files.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root_;
    std::string folder_;
};

TEST_F(FCAUtilsTest, AMissingFolderIsMadePrivate)
{
    struct stat info {};
    ASSERT_EQ(stat(folder_.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode, leaving the permissions: 0700 means the owner
    // alone may list, enter or write.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, geteuid());
}

TEST_F(FCAUtilsTest, AMarkerIsTakenAndAnsweredByItsResult)
{
    // The result name is the id and two digits. The first tells the action: 2 for a renewal, 0 for
    // another check-out, 1 for a check-in. The second is 1 on success, else 0. A successful
    // renewal of 1234 therefore gives 1234.2.1.
    struct TCase {
        const char* Operation;
        bool Renewal;
        bool Success;
        const char* Result;
    };
    for (const TCase& c : {TCase{TFCAUtils::CheckOut, true, true, "1234.2.1"},
                           TCase{TFCAUtils::CheckOut, false, true, "1234.0.1"},
                           TCase{TFCAUtils::CheckOut, false, false, "1234.0.0"},
                           TCase{TFCAUtils::CheckIn, false, false, "1234.1.0"},
                           TCase{TFCAUtils::CheckIn, false, true, "1234.1.1"}}) {
        SCOPED_TRACE(c.Result);
        // The rows share one folder, so the result of the row before has to go first. Files()
        // returns a finished list, so removing entries does not disturb a running directory
        // iteration.
        for (const std::string& name : Files()) fs::remove(fs::path(folder_) / name);
        Drop("1234.fca");
        TFCAQueue queue;
        TFCAUtils::CollectQueued(queue, folder_);
        EXPECT_EQ(queue, TFCAQueue{"1234"});
        // Taking drops the extension: 1234.fca is gone and 1234 stands for the item until its
        // result is written.
        EXPECT_EQ(Files(), std::vector<std::string>{"1234"});
        // Taken once: the next tick finds nothing new.
        TFCAUtils::CollectQueued(queue, folder_);
        EXPECT_EQ(queue, TFCAQueue{"1234"});
        // One call does two things: it turns the taken file into the result and removes the id
        // from the queue.
        TFCAUtils::WriteResult(c.Operation, "1234", c.Renewal, queue, c.Success, folder_);
        EXPECT_TRUE(queue.empty());
        EXPECT_EQ(Files(), std::vector<std::string>{c.Result});
    }
}

TEST_F(FCAUtilsTest, ANewMarkerReplacesALeftoverAndAnOldResult)
{
    // Three files for one id: a taken marker with no result yet, an earlier result and a new
    // marker. The contents differ so that the surviving file can be told from the one it replaced.
    Drop("1234", "old");
    Drop("1234.0.1", "old result");
    Drop("1234.fca", "new");
    TFCAQueue queue;
    TFCAUtils::CollectQueued(queue, folder_);
    std::ifstream taken(fs::path(folder_) / "1234");
    std::string content;
    taken >> content;
    EXPECT_EQ(content, "new");
    // This result has the name of the old one, so an existing target must not stop the write, and
    // the taken 1234 must not stay beside it.
    TFCAUtils::WriteResult(TFCAUtils::CheckOut, "1234", false, queue, true, folder_);
    EXPECT_EQ(Files(), std::vector<std::string>{"1234.0.1"});
}

TEST_F(FCAUtilsTest, AHandedBackItemWaitsForAnotherWindow)
{
    Drop("5678.fca");
    TFCAQueue group;
    TFCAUtils::CollectQueued(group, folder_);
    TFCAUtils::HandBack("5678", group, folder_);
    EXPECT_TRUE(group.empty());
    EXPECT_EQ(Files(), std::vector<std::string>{"5678.fca.ng"});
    // The plain pattern leaves it; the requeue takes it.
    TFCAQueue desk;
    TFCAUtils::CollectQueued(desk, folder_);
    EXPECT_TRUE(desk.empty());
    TFCAUtils::CollectRequeued(desk, folder_);
    EXPECT_EQ(desk, TFCAQueue{"5678"});
    EXPECT_EQ(Files(), std::vector<std::string>{"5678"});
}

TEST_F(FCAUtilsTest, FoldersOthersCouldWriteOrSwapAreRefused)
{
    struct TCase {
        const char* Name;
        std::function<std::string(const fs::path& root)> Make;
    };
    const TCase cases[] = {
        {"world-writable", [](const fs::path& root) {
             fs::create_directory(root / "open");
             // create_directory is subject to the umask: with 022 the folder would get 0755. chmod
             // sets the exact mode the case is about.
             chmod((root / "open").c_str(), 0777);
             return (root / "open").string();
         }},
        {"group-readable", [](const fs::path& root) {
             fs::create_directory(root / "group");
             chmod((root / "group").c_str(), 0750);
             return (root / "group").string();
         }},
        {"another user's", [](const fs::path& root) {
             fs::create_directory(root / "foreign");
             chmod((root / "foreign").c_str(), 0700);
             // Giving a folder to another user takes root rights, so the case is built differently
             // for root and for an ordinary user.
             if (geteuid() == 0) {
                 EXPECT_EQ(chown((root / "foreign").c_str(), 65534, 65534), 0);
             }
             // Without root the test takes a folder root owns.
             return geteuid() == 0 ? (root / "foreign").string() : std::string("/usr/share");
         }},
        {"a link to a private folder", [](const fs::path& root) {
             // The target is private and would pass by itself, which leaves the link as the one
             // ground for refusal.
             fs::create_directory(root / "real");
             chmod((root / "real").c_str(), 0700);
             fs::create_directory_symlink(root / "real", root / "link");
             return (root / "link").string();
         }},
        {"a file", [](const fs::path& root) {
             std::ofstream(root / "plain") << "x";
             return (root / "plain").string();
         }},
        {"a relative path", [](const fs::path&) { return std::string("fca"); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string folder = c.Make(root_);
        std::string reason;
        EXPECT_FALSE(TFCAUtils::CheckFolder(folder, &reason));
        EXPECT_FALSE(reason.empty());
        // is_directory follows links, so the linked folder is tried too. /usr/share is left out
        // because the test must not write there.
        if (fs::is_directory(folder) && folder != "/usr/share") {
            std::ofstream(fs::path(folder) / "1234.fca") << "";
            TFCAQueue queue;
            // CollectQueued is called without a CheckFolder that succeeded, so the refusal has to
            // come from the collecting itself.
            TFCAUtils::CollectQueued(queue, folder);
            EXPECT_TRUE(queue.empty());
            EXPECT_TRUE(fs::exists(fs::path(folder) / "1234.fca"));
        }
    }
}

TEST_F(FCAUtilsTest, MarkersThatAreNotPlainFilesOrNameNoItemAreLeft)
{
    const fs::path outside = root_ / "outside";
    std::ofstream(outside) << "secret";
    // The target is a plain file, so a check that followed the link would accept it.
    fs::create_symlink(outside, fs::path(folder_) / "link.fca");
    // Opening a pipe for reading blocks until a writer comes, so code that simply opened the
    // markers would hang here.
    ASSERT_EQ(mkfifo((fs::path(folder_) / "pipe.fca").c_str(), 0600), 0);
    fs::create_directory(fs::path(folder_) / "dir.fca");
    // Without its extension this name leaves an empty id.
    Drop(".fca");
    Drop("a\nb.fca");
    Drop("tab\tid.fca");
    TFCAQueue queue;
    TFCAUtils::CollectQueued(queue, folder_);
    EXPECT_TRUE(queue.empty());
    for (const char* name : {"link.fca", "pipe.fca", "dir.fca", ".fca", "a\nb.fca", "tab\tid.fca"})
        EXPECT_TRUE(Exists(name)) << name;
    EXPECT_FALSE(Exists("link"));
    EXPECT_FALSE(Exists("a\nb"));
}

TEST_F(FCAUtilsTest, ResultsForBadIdsTouchNothing)
{
    for (const char* id : {"", "a/b", "a\nb", "..", "."})
        EXPECT_FALSE(TFCAUtils::IsValidId(id)) << id;
    EXPECT_TRUE(TFCAUtils::IsValidId("39000010"));
    // A file one folder down must not be reachable through an id.
    fs::create_directory(fs::path(folder_) / "a");
    std::ofstream(fs::path(folder_) / "a" / "b") << "x";
    // The bad ids are put into the queue directly, because collecting would not let them in.
    TFCAQueue queue{"a/b", "a\nb", ""};
    for (const std::string id : {"a/b", "a\nb", ""}) {
        TFCAUtils::WriteResult(TFCAUtils::CheckOut, id, false, queue, false, folder_);
        TFCAUtils::HandBack(id, queue, folder_);
    }
    // The ids go from the queue all the same: no item comes back every tick.
    EXPECT_TRUE(queue.empty());
    EXPECT_TRUE(fs::exists(fs::path(folder_) / "a" / "b"));
    EXPECT_EQ(Files(), std::vector<std::string>{"a"});
    // A link planted under an id is never renamed into a result.
    fs::create_symlink(root_ / "elsewhere", fs::path(folder_) / "777");
    TFCAQueue one{"777"};
    TFCAUtils::WriteResult(TFCAUtils::CheckOut, "777", false, one, true, folder_);
    EXPECT_TRUE(Exists("777"));
    EXPECT_FALSE(Exists("777.0.1"));
}

}  // namespace
}  // namespace halvex
