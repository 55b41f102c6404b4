/*
 * Builds a throwaway folder of copies around a fake server file and checks which ones the pruner
 * takes and which it leaves. Copies are told apart by the stamp in their ready file: the fixture
 * writes it as given, so a test can date a copy a day back or alter one part of it. The lock test
 * plays the other road from within the same process.
 */
#include "utilities/testing/demo_copies.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace halvex::test_support {
namespace {

namespace fs = std::filesystem;

class DemoCopies : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/demo-copies-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        root_ = name;
        server_ = root_ / "halvex-server";
        std::ofstream(server_) << "program";
        fs::create_directories(root_ / "copies");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A finished copy whose key starts with `stamp`, made for `server`.
    void Copy(const std::string& name, const std::string& stamp, const fs::path& server) {
        fs::create_directories(root_ / "copies" / name / "data");
        std::ofstream(root_ / "copies" / (name + ".lock"));
        std::ofstream(root_ / "copies" / name / "ready") << stamp << '\n' << server.string() << "\n--port\n0";
    }
    bool Kept(const std::string& name) const { return fs::exists(root_ / "copies" / name); }

    fs::path root_;
    fs::path server_;
};

TEST_F(DemoCopies, OnlyCopiesNoRoadCanUseAgainAreRemoved) {
    const std::time_t now = std::time(nullptr);
    const std::string today = DemoCopyStamp(server_, now);
    ASSERT_FALSE(today.empty());
    Copy("current", today, server_);
    Copy("yesterday", DemoCopyStamp(server_, now - 24 * 60 * 60), server_);
    // The text after the last dot is the size: "program" is 7 bytes, so a stamp ending in .7 ends
    // in .1 here.
    Copy("rebuilt", today.substr(0, today.rfind('.')) + ".1", server_);  // another size
    Copy("gone", today, root_ / "no-such-server");
    Copy("kept-by-name", DemoCopyStamp(server_, now - 24 * 60 * 60), server_);
    fs::create_directories(root_ / "copies" / "being-made" / "data");  // no ready file yet

    EXPECT_EQ(PruneStaleDemoCopies((root_ / "copies").string(), "kept-by-name", now), 3);
    EXPECT_TRUE(Kept("current"));
    EXPECT_TRUE(Kept("kept-by-name"));
    EXPECT_TRUE(Kept("being-made"));
    for (const char* name : {"yesterday", "rebuilt", "gone"}) {
        EXPECT_FALSE(Kept(name)) << name;
        EXPECT_FALSE(fs::exists(root_ / "copies" / (std::string(name) + ".lock"))) << name;
    }
}

TEST_F(DemoCopies, AStaleCopyAnotherRoadHoldsIsLeftToIt) {
    const std::time_t now = std::time(nullptr);
    Copy("held", DemoCopyStamp(server_, now - 24 * 60 * 60), server_);
    const int lock = open((root_ / "copies" / "held.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    // An flock lock belongs to the open file description, so the pruner's own open of the same
    // file is refused even within one process.
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    EXPECT_EQ(PruneStaleDemoCopies((root_ / "copies").string(), "", now), 0);
    EXPECT_TRUE(Kept("held"));
    // Closing the only descriptor drops the lock, and the same call now removes the copy.
    close(lock);
    EXPECT_EQ(PruneStaleDemoCopies((root_ / "copies").string(), "", now), 1);
    EXPECT_FALSE(Kept("held"));
}

}  // namespace
}  // namespace halvex::test_support
