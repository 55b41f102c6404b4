// The watched child: its end and exit code are seen by polling, a running
// child can be ended, and a program that is not there is refused.

#include "utilities/child_process.h"

#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include "utilities/process_runner.h"

namespace halvex {
namespace {

// Polls until the child has ended (the cap only keeps a broken test from hanging).
bool ChildEndsWithin(TChildProcess& child, int seconds)
{
    for (int step = 0; step < seconds * 100; ++step) {
        if (!child.Poll()) return true;
        timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return false;
}

TEST(ChildProcess, ItsEndAndExitCodeAreSeenByPolling)
{
    const struct {
        std::vector<std::string> Argv;
        int Code;
    } cases[] = {
        {{"true"}, 0},
        {{"false"}, 1},
        {{"sh", "-c", "exit 7"}, 7},
        // Arguments go to the program as they stand: no shell sees "; exit 3".
        {{"sh", "-c", "exit \"$0\"", "5; exit 3"}, 2},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TChildProcess> child = TChildProcess::Start(c.Argv);
        ASSERT_TRUE(ChildEndsWithin(*child, 60)) << c.Argv.back();
        EXPECT_TRUE(child->HasEnded());
        EXPECT_EQ(child->GetExitCode(), c.Code) << c.Argv.back();
        EXPECT_EQ(child->EndedWell(), c.Code == 0);
        // Polling again after the end changes nothing.
        EXPECT_FALSE(child->Poll());
        EXPECT_EQ(child->GetExitCode(), c.Code);
    }
}

TEST(ChildProcess, ARunningChildIsEndedOnRequest)
{
    std::unique_ptr<TChildProcess> child = TChildProcess::Start({"sleep", "600"});
    EXPECT_TRUE(child->Poll());
    EXPECT_FALSE(child->HasEnded());
    EXPECT_EQ(child->GetExitCode(), -1);
    child->Terminate();
    EXPECT_TRUE(child->HasEnded());
    EXPECT_EQ(child->GetExitCode(), 128 + 15);
    EXPECT_FALSE(child->EndedWell());
}

TEST(ChildProcess, AProgramThatIsNotThereIsRefused)
{
    EXPECT_THROW(TChildProcess::Start({"/nonexistent/halvex-editor"}), EOSError);
    EXPECT_THROW(TChildProcess::Start({}), EOSError);
    EXPECT_THROW(StartProgram({"/nonexistent/halvex-editor"}), EOSError);
}

TEST(ChildProcess, AProgramStartedUnwatchedRunsOnItsOwn)
{
    char folder[] = "/tmp/halvex-child-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string marker = std::string(folder) + "/ran";
    StartProgram({"sh", "-c", "sleep 0.2; touch \"$0\"", marker});
    bool ran = false;
    for (int step = 0; step < 6000 && !ran; ++step) {
        ran = access(marker.c_str(), F_OK) == 0;
        timespec pause{0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    EXPECT_TRUE(ran);
    unlink(marker.c_str());
    rmdir(folder);
}

}  // namespace
}  // namespace halvex
