// Uploading and processing the station's file through the real connection
// to the stand-in's offline service: what is sent, the names the file
// takes, what the server keeps and applies, and what staff are told.

#include <gtest/gtest.h>

#include <regex>

#include "client/circ/offline/offline_test_support.h"
#include "client/circ/offline/offline_transaction_managers.h"
#include "client/protocol/new_messages.h"
#include "client/shell/msg_disp_form.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using namespace offline_testing;

// The visible message window's lines; closes it.
std::vector<std::string> TakeMessages()
{
    std::vector<std::string> lines;
    for (TForm* form : Screen().GetForms())
        if (auto* messages = dynamic_cast<TMsgDispForm*>(form); messages && messages->GetVisible()) {
            lines = messages->GetMessages();
            messages->Close();
        }
    ProcessEvents();
    return lines;
}

class OfflineUploadLoopback : public TUiTest {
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
    bool Upload(bool expectSuccess)
    {
        Responder().ExpectMessage(mrOk, GetNewMessage(expectSuccess ? "UploadOfflineTransactionSuccess"
                                                                    : "UploadOfflineTransactionFailure"));
        TOfflineTransactionReceiveManager manager;
        const bool result = manager.ReceiveTransactions();
        Responder().VerifyAndClear();
        return result;
    }
    std::string Trans() const { return folder_.File("TransA.DAT"); }

    TOfflineFolder folder_{"offlineupload"};
    TOfflineDesk desk_;
    const std::string first_ = Line(0, "20261217090000", 10000, "alice");
    const std::string item_ = desk_.ItemBarcodes(1)[0];
    const std::string second_ = Line(2, "20261217090500", 10000, "alice", "P0001;" + item_ + ";1");
};

TEST_F(OfflineUploadLoopback, TwoLinesGoUpWithCrLfAndTheFileTakesItsDatedName)
{
    folder_.SetStation("A");
    ASSERT_TRUE(AppendStationLine(Trans(), first_));
    ASSERT_TRUE(AppendStationLine(Trans(), second_));
    EXPECT_TRUE(Upload(true));
    EXPECT_EQ(desk_.Uploads(), std::vector<std::string>{first_ + "\r\n" + second_ + "\r\n"});
    const std::vector<std::string> names = folder_.Names("TransA");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(TransA_\d{8}\.\d{4}\.DAT)"))) << names[0];
    EXPECT_EQ(Slurp(folder_.File(names[0])), first_ + "\r\n" + second_ + "\r\n");
    // Nothing left: the next upload sends nothing and says so.
    EXPECT_FALSE(Upload(false));
    EXPECT_EQ(desk_.Uploads().size(), 1u);
}

TEST_F(OfflineUploadLoopback, AStationThatNamesNoFileSendsNothing)
{
    struct TCase {
        const char* What;
        std::optional<std::string> Settings;
    };
    const TCase cases[] = {
        {"no settings file", std::nullopt},
        {"an empty station", "[MAIN]\r\nstation=\r\n"},
        {"a station leaving the folder", "[MAIN]\r\nstation=../x\r\n"},
    };
    // A file the bad station would name if it were joined blindly.
    fs::create_directories(folder_.Path() + "/../x");
    WriteFile(folder_.File("Trans../x.DAT"), first_ + "\r\n");
    WriteFile(folder_.File("Trans.DAT"), first_ + "\r\n");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove(folder_.File("Tarvik.INI"));
        if (c.Settings) folder_.WriteSettings(*c.Settings);
        EXPECT_FALSE(Upload(false));
        EXPECT_TRUE(desk_.Uploads().empty());
    }
    EXPECT_EQ(Slurp(folder_.File("Trans.DAT")), first_ + "\r\n");
}

TEST_F(OfflineUploadLoopback, ARefusalListsEveryDiagnosticAndKeepsTheName)
{
    folder_.SetStation("A");
    const std::string text = first_ + "\r\nnot a transaction\r\n" + "2;2026121709;10000;alice;P0001\r\n";
    WriteFile(Trans(), text);
    TOfflineTransactionReceiveManager manager;
    EXPECT_FALSE(manager.ReceiveTransactions());  // no failure box: the diagnostics say it
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("Line 2"), std::string::npos) << messages[0];
    EXPECT_NE(messages[1].find("Line 3"), std::string::npos) << messages[1];
    EXPECT_EQ(Slurp(Trans()), text);
    EXPECT_EQ(folder_.Names("TransA"), std::vector<std::string>{"TransA.DAT"});
    EXPECT_TRUE(desk_.Uploads().empty());
}

TEST_F(OfflineUploadLoopback, TwoUploadsInOneMinuteKeepTwoFiles)
{
    folder_.SetStation("A");
    ASSERT_TRUE(AppendStationLine(Trans(), first_));
    EXPECT_TRUE(Upload(true));
    ASSERT_TRUE(AppendStationLine(Trans(), second_));
    EXPECT_TRUE(Upload(true));
    const std::vector<std::string> names = folder_.Names("TransA");
    ASSERT_EQ(names.size(), 2u);
    std::string both = Slurp(folder_.File(names[0])) + Slurp(folder_.File(names[1]));
    EXPECT_NE(both.find(first_), std::string::npos);
    EXPECT_NE(both.find(second_), std::string::npos);
    // In one minute one of the names carries "-2".
    if (names[0].substr(0, 20) == names[1].substr(0, 20)) {
        const std::regex second(R"(TransA_\d{8}\.\d{4}-2\.DAT)");
        EXPECT_TRUE(std::regex_match(names[0], second) || std::regex_match(names[1], second))
            << names[0] << " " << names[1];
    }
}

TEST_F(OfflineUploadLoopback, AFileLeftStagedGoesFirstAndCountsOnce)
{
    // The server took the file, then the client died before its rename: the
    // staged copy is all that is left, and Tarvik has started a new file.
    folder_.SetStation("A");
    ASSERT_TRUE(AppendStationLine(Trans(), first_));
    EXPECT_TRUE(Upload(true));
    const std::string dated = folder_.Names("TransA_2")[0];
    fs::rename(folder_.File(dated), TOfflineTransactionReceiveManager::StagedName(Trans()));
    ASSERT_TRUE(AppendStationLine(Trans(), second_));

    TOfflineTransactionReceiveManager manager;
    Responder().ExpectMessage(mrOk, GetNewMessage("UploadOfflineTransactionSuccess"));
    EXPECT_TRUE(manager.ReceiveTransactions());
    Responder().VerifyAndClear();
    const std::vector<std::string> messages = TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("received before"), std::string::npos) << messages[0];
    EXPECT_EQ(desk_.Uploads(), (std::vector<std::string>{first_ + "\r\n", second_ + "\r\n"}));
    EXPECT_EQ(folder_.Names("TransA").size(), 2u);
    EXPECT_FALSE(fs::exists(TOfflineTransactionReceiveManager::StagedName(Trans())));

    TOfflineTransactionProcessManager process;
    EXPECT_TRUE(process.ProcessTransactions(-1, true, 30, 9, false));
    EXPECT_EQ(server::OfflineLinesApplied(desk_.Catalogue()), 2);
    EXPECT_EQ(desk_.Texts("SELECT COUNT(*) FROM loans WHERE returned_at IS NULL AND item = "
                          "(SELECT id FROM items WHERE barcode = '" +
                          item_ + "')"),
              std::vector<std::string>{"1"});
}

TEST_F(OfflineUploadLoopback, ProcessingALocationLeavesTheOthersAndAllLocationsTakesThem)
{
    folder_.SetStation("A");
    const std::vector<std::string> items = desk_.ItemBarcodes(2);
    ASSERT_TRUE(AppendStationLine(Trans(), Line(2, "20261217090000", 10000, "alice", "P0001;" + items[0] + ";1")));
    ASSERT_TRUE(AppendStationLine(Trans(), Line(2, "20261217090100", 20000, "alice", "P0002;" + items[1] + ";1")));
    EXPECT_TRUE(Upload(true));
    TOfflineTransactionProcessManager process;
    EXPECT_TRUE(process.ProcessTransactions(20000, true, 30, 9, false));
    EXPECT_EQ(server::OfflineLinesApplied(desk_.Catalogue()), 1);
    EXPECT_EQ(desk_.Server().Catalogue().Circulation().Borrower(items[1]), "P0002");
    EXPECT_TRUE(process.ProcessTransactions(-1, true, 30, 9, false));
    EXPECT_EQ(server::OfflineLinesApplied(desk_.Catalogue()), 2);
    EXPECT_EQ(desk_.Server().Catalogue().Circulation().Borrower(items[0]), "P0001");
    // Each line once: a second run finds nothing new.
    const std::vector<std::string> loans = desk_.Texts("SELECT COUNT(*) FROM loans");
    EXPECT_TRUE(process.ProcessTransactions(-1, true, 30, 9, false));
    EXPECT_EQ(server::OfflineLinesApplied(desk_.Catalogue()), 2);
    EXPECT_EQ(desk_.Texts("SELECT COUNT(*) FROM loans"), loans);
}

}  // namespace
}  // namespace halvex
