// Tarvik goes on writing while the client uploads again and again: a
// writer process appends without pause and is killed and restarted at
// random moments. Every line it wrote ends in exactly one kept upload or in
// the file still at the station, and none is missing between two others.
// Refused uploads put their lines back in front of the new ones; and an
// uploading client killed at random moments loses nothing and has nothing
// counted twice.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "client/circ/offline/offline_test_support.h"
#include "client/circ/offline/offline_transaction_managers.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"

extern char** environ;

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using namespace offline_testing;

constexpr const char* kWriterFile = "HALVEX_OFFLINE_TEST_WRITER_FILE";
constexpr const char* kWriterRun = "HALVEX_OFFLINE_TEST_WRITER_RUN";
constexpr const char* kWriterTime = "HALVEX_OFFLINE_TEST_WRITER_TIME";
// A time stamp cut short: no line of it is a transaction.
constexpr const char* kDamagedTime = "2026121709";

// The writer: this program again, with the file and its run in the
// environment; it appends "0;...;10000;w<run>n<number>" lines until killed.
TEST(OfflineTestWriter, AppendsUntilKilled)
{
    const char* file = getenv(kWriterFile);
    const char* run = getenv(kWriterRun);
    if (!file || !run) GTEST_SKIP() << "started by the kill test only";
    const char* time = getenv(kWriterTime);
    for (int n = 0;; ++n)
        AppendStationLine(file, Line(0, time ? time : "20261217090000", 10000,
                                     std::string("w") + run + "n" + std::to_string(n)));
}

// This program again, running one test, with `extra` in front of the
// environment.
pid_t SpawnSelf(const std::string& test, std::vector<std::string> extra)
{
    for (char** e = environ; *e; ++e) extra.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : extra) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=" + test;
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = -1;
    return posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) == 0 ? child : -1;
}

pid_t StartWriter(const std::string& file, int run, const std::string& time = "")
{
    std::vector<std::string> environment = {std::string(kWriterFile) + "=" + file,
                                            std::string(kWriterRun) + "=" + std::to_string(run)};
    if (!time.empty()) environment.push_back(std::string(kWriterTime) + "=" + time);
    return SpawnSelf("OfflineTestWriter.AppendsUntilKilled", environment);
}

void CloseMessageWindows()
{
    for (TForm* form : Screen().GetForms())
        if (auto* messages = dynamic_cast<TMsgDispForm*>(form); messages && messages->GetVisible()) messages->Close();
    ProcessEvents();
}

class OfflineUploadKill : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        SetConnectionHandler(&desk_.Handler());
    }
    void TearDown() override
    {
        SetConnectionHandler(nullptr);
        TUiTest::TearDown();
    }
    void Upload()
    {
        Responder().ExpectMessage(mrOk);  // success, or nothing to send yet
        TOfflineTransactionReceiveManager manager;
        manager.ReceiveTransactions();
        Responder().VerifyAndClear();
        CloseMessageWindows();
    }

    TOfflineFolder folder_{"offlinekill"};
    TOfflineDesk desk_;
};

TEST_F(OfflineUploadKill, EveryLineWrittenEndsUpOnceWhileTheClientUploads)
{
    folder_.SetStation("K");
    const std::string trans = folder_.File("TransK.DAT");
    std::mt19937 random(178);
    for (int run = 0; run < 6; ++run) {
        const pid_t writer = StartWriter(trans, run);
        ASSERT_GT(writer, 0);
        // The writer's start-up is slow on a busy machine: its first line
        // comes before the uploads, so every run races with some.
        const auto started = std::chrono::steady_clock::now();
        while (Slurp(trans).empty() && std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(700 + random() % 900);
        while (std::chrono::steady_clock::now() < until) {
            Upload();
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
        }
        kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
    }
    Upload();

    std::string everything;
    for (const std::string& text : desk_.Uploads()) everything += text;
    everything += Slurp(trans) + Slurp(TOfflineTransactionReceiveManager::StagedName(trans));
    std::map<int, std::set<int>> seen;
    std::istringstream lines(everything);
    size_t count = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t w = line.rfind(";w");
        ASSERT_NE(w, std::string::npos) << line;
        const size_t n = line.find('n', w);
        const int run = std::stoi(line.substr(w + 2, n - w - 2)), number = std::stoi(line.substr(n + 1));
        EXPECT_TRUE(seen[run].insert(number).second) << "twice: " << line;
        ++count;
    }
    EXPECT_GT(desk_.Uploads().size(), 1u);
    for (const auto& [run, numbers] : seen) {
        // From 0 without a gap: no line lost between two written ones.
        EXPECT_EQ(*numbers.begin(), 0) << "run " << run;
        EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size()) - 1) << "run " << run;
    }
    EXPECT_GT(count, 0u);
}

// The server refuses every upload (no line of the file is a transaction)
// while the writer appends: each refusal puts the sent lines back in front
// of what was written meanwhile, so the file ends as it was begun, followed
// by every written line once, in order.
TEST_F(OfflineUploadKill, RefusedUploadsPutTheLinesBackInFrontOfWhatIsWrittenMeanwhile)
{
    folder_.SetStation("K");
    const std::string trans = folder_.File("TransK.DAT");
    WriteFile(trans, "not a transaction\r\n");
    const pid_t writer = StartWriter(trans, 0, kDamagedTime);
    ASSERT_GT(writer, 0);
    const auto started = std::chrono::steady_clock::now();
    while (Slurp(trans).find(";w0n") == std::string::npos &&
           std::chrono::steady_clock::now() - started < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    int refused = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        TOfflineTransactionReceiveManager manager;
        EXPECT_FALSE(manager.ReceiveTransactions());  // the diagnostics say it, no box
        Responder().VerifyAndClear();
        CloseMessageWindows();
        ++refused;
    }
    kill(writer, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);

    EXPECT_GT(refused, 1);
    EXPECT_TRUE(desk_.Uploads().empty());
    EXPECT_FALSE(fs::exists(TOfflineTransactionReceiveManager::StagedName(trans)));
    std::istringstream lines(Slurp(trans));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "not a transaction\r");
    int next = 0;
    for (; std::getline(lines, line); ++next)
        ASSERT_EQ(line, Line(0, kDamagedTime, 10000, "w0n" + std::to_string(next)) + "\r") << "line " << next + 2;
    EXPECT_GT(next, 0);
}

constexpr const char* kUploaderPort = "HALVEX_OFFLINE_TEST_UPLOADER_PORT";
constexpr const char* kUploaderReady = "HALVEX_OFFLINE_TEST_UPLOADER_READY";

// The uploader: this program again, logged in to the test's stand-in on the
// port in the environment; it says so in the ready file, then uploads the
// station's file again and again until killed.
class OfflineTestUploader : public TUiTest {};

TEST_F(OfflineTestUploader, UploadsUntilKilled)
{
    const char* port = getenv(kUploaderPort);
    const char* ready = getenv(kUploaderReady);
    if (!port || !ready) GTEST_SKIP() << "started by the kill test only";
    RegisterCirculationClasses();
    RegisterExtendedServicesClasses();
    TConnectionHandler handler;
    handler.SetCurrentConnection(server::testing::LogIn(handler, std::atoi(port), "alice", "secret", "DEFAULT"));
    SetConnectionHandler(&handler);
    std::ofstream(ready) << "ready";
    for (;;) {
        Responder().ExpectMessage(mrOk);
        TOfflineTransactionReceiveManager manager;
        manager.ReceiveTransactions();
        Responder().VerifyAndClear();
        CloseMessageWindows();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

pid_t StartUploader(int port, const std::string& ready)
{
    return SpawnSelf("OfflineTestUploader.UploadsUntilKilled",
                     {std::string(kUploaderPort) + "=" + std::to_string(port), std::string(kUploaderReady) + "=" + ready});
}

// The client itself is killed at random moments while it uploads (staging,
// sending, between the server's acceptance and the dated name): the next
// upload sends a file left staged again, the server refuses what it holds
// already, and every line is kept once and processed once.
TEST_F(OfflineUploadKill, TheClientKilledWhileUploadingLosesNothingAndCountsNothingTwice)
{
    folder_.SetStation("U");
    const std::string trans = folder_.File("TransU.DAT");
    const std::string ready = folder_.File("uploader-ready");
    std::mt19937 random(1780);
    int written = 0;
    const auto write = [&] {
        AppendStationLine(trans, Line(0, "20261217090000", 10000, "u" + std::to_string(written++)));
    };
    for (int run = 0; run < 12; ++run) {
        fs::remove(ready);
        const pid_t uploader = StartUploader(desk_.Server().Port(), ready);
        ASSERT_GT(uploader, 0);
        const auto started = std::chrono::steady_clock::now();
        while (!fs::exists(ready) && std::chrono::steady_clock::now() - started < std::chrono::seconds(90))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(fs::exists(ready)) << "the uploader did not log in";
        // Tarvik goes on lending, so every upload has something to send.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(random() % 200);
        while (std::chrono::steady_clock::now() < until) {
            write();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        kill(uploader, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(uploader, &status, 0), uploader);
    }
    write();
    // Back at the desk: at most one upload for a file left staged and one
    // for the station's own.
    for (int i = 0; i < 2 && (fs::exists(trans) || fs::exists(TOfflineTransactionReceiveManager::StagedName(trans)));
         ++i)
        Upload();
    EXPECT_FALSE(fs::exists(trans));
    EXPECT_FALSE(fs::exists(TOfflineTransactionReceiveManager::StagedName(trans)));

    std::map<std::string, int> kept;
    for (const std::string& text : desk_.Uploads()) {
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) ++kept[line];
    }
    for (int n = 0; n < written; ++n) {
        const auto at = kept.find(Line(0, "20261217090000", 10000, "u" + std::to_string(n)) + "\r");
        ASSERT_NE(at, kept.end()) << "lost: u" << n;
        EXPECT_EQ(at->second, 1) << "kept twice: u" << n;
    }
    EXPECT_EQ(kept.size(), static_cast<size_t>(written));

    TOfflineTransactionProcessManager process;
    EXPECT_TRUE(process.ProcessTransactions(-1, true, 30, 9, false));
    EXPECT_EQ(server::OfflineLinesApplied(desk_.Catalogue()), written);
}

}  // namespace
}  // namespace halvex
