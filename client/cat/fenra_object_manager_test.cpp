// The repository client against the repository stand-in on loopback (plain
// and with a throw-away CA over TLS): the PID rules, objects created and
// set inactive, and what a refusing or failing repository leaves.

#include "client/cat/fenra_object_manager.h"

#include <gtest/gtest.h>

#include "platform/net/net_test_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "server/repository_server.h"

namespace halvex {
namespace {

TEST(FenraObjectManager, ThePIDRules)
{
    // ":12" shows that the part before the colon may be empty, and "demo:1:2" that only the first
    // colon splits. The last two rows meet the upper limit: 250 + 6 = 256 characters pass, 251 + 6
    // = 257 do not.
    const struct {
        std::string Pid;
        bool Valid;
    } cases[] = {
        {"demo:12", true},   {"a-b:1", true},      {"Demo-9:0042", true}, {":12", true},
        {"demo:12a", false}, {"demo:", false},     {"de mo:12", false},   {"ab", false},
        {"demo", false},     {"demo:1:2", false},  {"dé:12", false},      {"demo:12 ", false},
        {"demo:-1", false},  {"", false},          {"d_o:1", false},
        {std::string(250, 'a') + ":12345", true},  {std::string(251, 'a') + ":12345", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TFenraObjectManager::IsValidPIDText(c.Pid), c.Valid) << c.Pid;
}

TEST(FenraObjectManager, TheBaseAddressEndsWithASlashAndThePIDIsEncoded)
{
    EXPECT_EQ(TFenraObjectManager::NormalizeBaseURL("http://repo.example/base"), "http://repo.example/base/");
    EXPECT_EQ(TFenraObjectManager::NormalizeBaseURL("http://repo.example/base/"), "http://repo.example/base/");
    EXPECT_EQ(TFenraObjectManager::EncodePID("demo:12"), "demo%3A12");
    // Dots are unreserved and stay, while each slash becomes %2F, so the encoded text adds no path
    // segment.
    EXPECT_EQ(TFenraObjectManager::EncodePID("a/../b?c#d"), "a%2F..%2Fb%3Fc%23d");
    TFenraObjectManager manager("demo:12", "https://repo.example/base", "u", "p");
    // The base was given without a final slash, so this also checks that the constructor
    // normalises it.
    EXPECT_EQ(manager.GetAccessURL(), "https://repo.example/base/fenra/access/manager/Repository/demo%3A12");
    // A PID that breaks the rules never enters an address.
    EXPECT_EQ(TFenraObjectManager("x/../../admin:1", "https://repo.example/", "u", "p").GetAccessURL(), "");
    EXPECT_EQ(TFenraObjectManager("", "https://repo.example/", "u", "p").GetAccessURL(), "");
}

// googletest builds a new fixture for each test, so every test has its own repository and the
// object numbers start again at "demo:1".
class FenraRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port, which can only be read back after Start.
        repository_.Start("127.0.0.1", 0);
        // Has no final slash, which the manager adds; the expected addresses below are therefore
        // base_ plus "/fenra".
        base_ = "http://127.0.0.1:" + std::to_string(repository_.GetPort());
    }
    TFenraObjectManager Manager(const std::string& pid = "", const std::string& password = "fenra-pw")
    {
        return TFenraObjectManager(pid, base_, "fenra", password);
    }
    server::TRepositoryService repository_{"fenra", "fenra-pw"};
    std::string base_;
};

TEST_F(FenraRepositoryTest, AnObjectIsCreatedAndSetInactive)
{
    TFenraObjectManager manager = Manager();
    // No PID was given, so the flag starts false; IsValidPID then creates the object and raises
    // it.
    EXPECT_FALSE(manager.IsUsable());
    EXPECT_TRUE(manager.IsValidPID());
    EXPECT_EQ(manager.GetPID(), "demo:1");
    EXPECT_TRUE(manager.IsUsable());
    EXPECT_EQ(manager.GetAccessURL(), base_ + "/fenra/access/manager/Repository/demo%3A1");
    // The PID is kept: asking again creates nothing.
    EXPECT_EQ(manager.GetPID(), "demo:1");
    EXPECT_EQ(repository_.GetCreatedCount(), 1);
    EXPECT_TRUE(manager.DeactivateObject());
    EXPECT_EQ(repository_.GetInactive(), std::set<std::string>{"demo:1"});
}

TEST_F(FenraRepositoryTest, DeactivationIsTrueOnlyForA2xx)
{
    // Creates "demo:1" through a manager of its own, so that the first row has an object to set
    // inactive.
    ASSERT_TRUE(Manager().IsValidPID());
    const struct {
        const char* Pid;
        int Fail;
        bool Result;
    } cases[] = {
        {"demo:1", 0, true},     // 204
        {"demo:99", 0, false},   // "no path in db registry for [demo:99]"
        {"demo:1", 500, false},  // a server error
        {"demo:1", 302, false},  // a redirect is not followed
    };
    for (const auto& c : cases) {
        // Set anew for each row, so the status forced by one row does not carry over; 0 leaves the
        // answer to the repository.
        repository_.FailWith(c.Fail);
        EXPECT_EQ(Manager(c.Pid).DeactivateObject(), c.Result) << c.Pid << " " << c.Fail;
    }
    repository_.FailWith(0);
    // DeactivateObject gives only a bool, so the text of the refusal is read from the service
    // directly.
    EXPECT_EQ(repository_.Answer("PUT", "/fedora/objects/demo%3A99?state=I",
                                 "Basic " + EncodeBase64("fenra:fenra-pw")).second,
              "no path in db registry for [demo:99]");
}

TEST_F(FenraRepositoryTest, ARefusingOrFailingRepositoryGivesNoPID)
{
    // Wrong credentials: 401, whose text is no PID.
    TFenraObjectManager refused = Manager("", "wrong");
    EXPECT_FALSE(refused.IsValidPID());
    // The PID is still empty, so this sends a second request, which must be refused as well.
    EXPECT_EQ(refused.GetPID(), "");
    repository_.FailWith(500);
    TFenraObjectManager failed = Manager();
    EXPECT_FALSE(failed.IsValidPID());
    EXPECT_EQ(failed.GetPID(), "");
    repository_.FailWith(0);
    // Nothing listens, and no http address.
    EXPECT_FALSE(TFenraObjectManager("", "http://127.0.0.1:1/", "fenra", "fenra-pw").IsValidPID());
    // GetPID catches only EHttpError, so an address that cannot be used has to fail with that
    // type; another exception would escape and fail the test.
    EXPECT_FALSE(TFenraObjectManager("", "file:///tmp/", "fenra", "fenra-pw").IsValidPID());
    EXPECT_FALSE(TFenraObjectManager("", "", "fenra", "fenra-pw").IsValidPID());
    // Neither the 401 nor the 500 may have made an object.
    EXPECT_EQ(repository_.GetCreatedCount(), 0);
}

TEST_F(FenraRepositoryTest, TheAccessPageOpensOnlyForAUsablePID)
{
    ui::testing::StartApplication();
    std::vector<std::string> opened;
    ui::SetShellOpenHandler([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    TFenraObjectManager made = Manager();
    made.ShowObject();  // no PID yet: nothing
    ASSERT_TRUE(made.IsValidPID());
    made.ShowObject();
    // A given PID counts as usable until its form is checked. IsValidPID lowers the flag and, as
    // the PID is not empty, creates nothing.
    TFenraObjectManager broken = Manager("demo:x");
    EXPECT_FALSE(broken.IsValidPID());
    broken.ShowObject();
    // The handler refers to the local list, so it is removed before the list goes out of scope.
    ui::SetShellOpenHandler(nullptr);
    // Three ShowObject calls leave one address, the one made after IsValidPID succeeded.
    EXPECT_EQ(opened, std::vector<std::string>{base_ + "/fenra/access/manager/Repository/demo%3A1"});
}

TEST(FenraRepositoryTls, ObjectsAreCreatedOverTLSWithTheCAChecked)
{
    net_test::TTempDir dir;
    const net_test::TPki pki = net_test::MakePki(dir);
    server::TRepositoryService repository("fenra", "fenra-pw");
    repository.Start("127.0.0.1", 0, pki.localhostCert, pki.localhostKey);
    const std::string base = "https://localhost:" + std::to_string(repository.GetPort()) + "/";
    TFenraObjectManager manager("", base, "fenra", "fenra-pw");
    // Has to come before the first request, as IsValidPID connects at once.
    manager.HttpClient().SetCAFile(pki.caCert);
    EXPECT_TRUE(manager.IsValidPID());
    EXPECT_EQ(manager.GetPID(), "demo:1");
    // Without the CA the chain does not verify: no object.
    TFenraObjectManager untrusting("", base, "fenra", "fenra-pw");
    EXPECT_FALSE(untrusting.IsValidPID());
    // Still the one object of the first manager: the failed TLS connection created none.
    EXPECT_EQ(repository.GetCreatedCount(), 1);
}

}  // namespace
}  // namespace halvex
