/*
 * Tests the program runner against everyday tools such as sh, printf, sleep and cat, and the
 * yaz-ztest helper against real sockets. The runner's tests cover separate streams, unparsed
 * arguments, the time-out, standard input and a program that cannot start. The yaz-ztest tests
 * that need the program skip themselves where it is not installed; the last one needs none.
 */
#include "utilities/testing/process.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "utilities/testing/yaz_ztest.h"

namespace halvex::test_support {
namespace {

TEST(RunProcess, SeparatesStreamsAndKeepsExitCode) {
    const std::string sh = FindProgram("sh");
    ASSERT_FALSE(sh.empty());
    const TProcessResult run = RunProcess(sh, {"-c", "printf out; printf err >&2; exit 3"});
    EXPECT_TRUE(run.Started);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 3);
    EXPECT_EQ(run.Output, "out");
    EXPECT_EQ(run.Errors, "err");
}

TEST(RunProcess, ArgumentsAreNotShellWords) {
    std::string output;
    // A shell would split "a b" and run $(false). printf repeats its format for each argument, so
    // both come back whole with a bar after them.
    ASSERT_TRUE(RunProgram(FindProgram("printf"), {"%s|", "a b", "$(false);x"}, output));
    EXPECT_EQ(output, "a b|$(false);x|");
}

TEST(RunProcess, KilledAfterTimeOut) {
    const auto start = std::chrono::steady_clock::now();
    const TProcessResult run = RunProcess(FindProgram("sleep"), {"30"}, std::chrono::milliseconds(200));
    EXPECT_TRUE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, -1);
    // Far below the 30 seconds of sleep, yet roomy for a loaded machine: it shows that the child
    // was killed and not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(RunProcess, InputFromFileElseEmpty) {
    // A name of its own: copies of this test may run at the same time.
    std::string path = ::testing::TempDir() + "halvex-process-input-XXXXXX";
    const int fd = ::mkstemp(path.data());
    ASSERT_GE(fd, 0);
    ::close(fd);
    std::ofstream(path) << "line\n";
    EXPECT_EQ(RunProcess(FindProgram("cat"), {}, std::chrono::seconds(10), path).Output, "line\n");
    EXPECT_EQ(RunProcess(FindProgram("cat"), {}, std::chrono::seconds(10)).Output, "");
    std::remove(path.c_str());
}

TEST(RunProcess, MissingProgramIsNotStarted) {
    EXPECT_EQ(FindProgram("halvex-no-such-program"), "");
    EXPECT_FALSE(RunProcess("/nonexistent/halvex-no-such-program", {}).Started);
    std::string output = "kept";
    EXPECT_FALSE(RunProgram("/nonexistent/halvex-no-such-program", {}, output));
    // The text already there survives, since RunProgram returns before appending.
    EXPECT_EQ(output, "kept");
}

TEST(YazZtest, AcceptsOnItsPortAndCleansUp) {
    if (TYazZtest::Missing()) GTEST_SKIP() << "yaz-ztest is not installed";
    std::string folder;
    {
        TYazZtest server;
        ASSERT_TRUE(server.Start());
        EXPECT_GT(server.GetPort(), 0);
        folder = server.GetFolder();
        std::ifstream words(folder + "/dummy-words");
        EXPECT_TRUE(words.good());
    }
    // The server object is gone by now, and its folder must have gone with it.
    EXPECT_FALSE(std::ifstream(folder + "/dummy-words").good());
}

TEST(YazZtest, APortSomeoneElseListensOnIsNotTakenForItsOwn) {
    if (TYazZtest::Missing()) GTEST_SKIP() << "yaz-ztest is not installed";
    const int other = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // Port 0 lets the kernel choose a free port, and getsockname reads it back. Listening is
    // enough to answer: the kernel completes connections with no accept call.
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(other, 4), 0);
    ASSERT_EQ(::getsockname(other, reinterpret_cast<sockaddr*>(&address), &size), 0);
    TYazZtest server;
    ASSERT_TRUE(server.Start(TYazZtest::Program(), ntohs(address.sin_port)));
    EXPECT_FALSE(server.WaitAccepting());  // the port answers, but not through yaz-ztest
    ::close(other);
}

TEST(YazZtest, NoProgramNoStart) {
    TYazZtest server;
    EXPECT_FALSE(server.Start("/nonexistent/yaz-ztest", UnusedPort()));
    EXPECT_FALSE(server.WaitAccepting(100));
}

}  // namespace
}  // namespace halvex::test_support
