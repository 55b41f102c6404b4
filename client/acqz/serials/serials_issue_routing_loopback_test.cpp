// "Holdings Issue Routing List" over the real connection to the stand-in's
// demo routing serial: the sheet against its golden text (a negative
// location, a patron the desk no longer knows), printed with page headers
// off, a known issue without a list, an unknown issue's failed search; and
// the Add Copies dialog's count.
#include "client/acqz/serials/serials_issue_routing_form.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "client/acqz/serials/routing_test_support.h"
#include "client/output/formatters/print_device_test_support.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serials.h"
#include "server/serials/serial_routing.h"
#include "server/serials/serials.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using ui::mrOk;

// Keeps error texts and message lines in one list, so a test can tell a search that reported
// nothing (empty Lines) from one that failed, whichever way the text came. The first argument of
// ShowMessages is dropped.
class TRecordingSearchUI : public ISearchUI {
public:
    void ShowError(const std::string& text) override { Lines.push_back(text); }
    void ShowMessages(const std::string&, const std::vector<std::string>& lines) override
    {
        Lines.insert(Lines.end(), lines.begin(), lines.end());
    }
    void CloseRecordView() override {}
    std::vector<std::string> Lines;
};

// The recording UI is installed before the desk starts, so messages from its first search on are
// caught. TearDown releases the holdings record before the desk it was read through, and takes the
// UI out again because SetSearchUI outlives a single test.
class SerialsIssueRoutingLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        searchUI_ = std::make_shared<TRecordingSearchUI>();
        SetSearchUI(searchUI_);
        desk_ = std::make_unique<routing_testing::TRoutingDesk>();
        ASSERT_TRUE(desk_->Session->IsInitialized());
        demo_ = desk_->Demo;
        holdings_ = desk_->Holdings(demo_.Listed);
        ASSERT_TRUE(holdings_);
    }
    void TearDown() override
    {
        holdings_.reset();
        desk_.reset();
        SetSearchUI(nullptr);
        TUiTest::TearDown();
    }
    // Changes the server's database directly, behind the client's back. The statement takes
    // exactly one parameter, the id bound at position 1.
    void Sql(const std::string& statement, int64_t id)
    {
        desk_->Server.Catalogue().WithDatabase([&](sqlite3* db) { server::TStatement(db, statement.c_str()).Bind(1, id).Run(); });
    }
    // The application is the owner and no bibliographic record is passed, so the sheet has to get
    // by with the holdings record alone.
    TSerialsIssueRoutingForm* Open(int32_t issue, const std::string& text)
    {
        return TSerialsIssueRoutingForm::ShowForIssue(&ui::Application(), &desk_->Connection(), nullptr,
                                                      holdings_.get(), issue, text);
    }

    std::shared_ptr<TRecordingSearchUI> searchUI_;
    std::unique_ptr<routing_testing::TRoutingDesk> desk_;
    server::TDemoRoutingLists demo_;
    TPartialPtr<TMARCRec> holdings_;
};

TEST_F(SerialsIssueRoutingLoopbackTest, TheSheetListsEveryPatronAndPrintsWithoutPageHeaders)
{
    // Both changes come before the sheet is opened, because it reads its data while opening. The
    // deleted patron's id stays on the routing list, which is what brings up "Missing Patron
    // Record." below.
    Sql("UPDATE routing_lists SET location = -1 WHERE holdings = ?", demo_.Listed);
    Sql("DELETE FROM patrons WHERE id = ?", demo_.WithoutPhone);
    TSerialsIssueRoutingForm* window = Open(static_cast<int32_t>(demo_.Issue), "v.30 no.8 (2026 Aug.)");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetVisible());
    std::ifstream golden(std::string(HALVEX_SOURCE_DIR) + "/client/acqz/serials/testdata/issue_routing_sheet.txt");
    ASSERT_TRUE(golden.good());
    std::vector<std::string> expected;
    // The golden text can't hold a fixed date, so its line "Date:   <today>" is swapped for
    // today's date. The other lines must match exactly, in order and number.
    for (std::string line; std::getline(golden, line);)
        expected.push_back(line == "Date:   <today>" ? "Date:   " + FormatDateTime("ddddd", Date()) : line);
    EXPECT_EQ(window->Lines(), expected);

    auto device = std::make_shared<testing_support::TRecordingPrintDevice>();
    window->SetPrintDevice(device);
    // The dialog's answer is queued before the click that opens it. Two copies are expected as one
    // job with a copy count of 2, not as two jobs.
    Responder().ExpectPrintDialog(true, 2);
    window->PrintBtnClick();
    EXPECT_EQ(device->Jobs, 1);
    EXPECT_EQ(device->Copies, 2);
    const std::vector<std::string> printed = device->Texts();
    ASSERT_FALSE(printed.empty());
    // No page header before the sheet's first line.
    EXPECT_EQ(printed.front(), "Title:   Routing monthly.");
    EXPECT_NE(std::find(printed.begin(), printed.end(), "Missing Patron Record."), printed.end());

    // A cancelled print dialog prints nothing.
    Responder().ExpectPrintDialog(false);
    // The same device is still set, so its count staying at 1 shows that no second job was
    // started.
    window->PrintBtnClick();
    EXPECT_EQ(device->Jobs, 1);
    window->Close();
}

TEST_F(SerialsIssueRoutingLoopbackTest, AnIssueWithoutAListGoesToThePrinterQueueAndAnUnknownOneShowsItsErrors)
{
    // An issue of the check-in demo has holdings without a list.
    server::TSerialIssueRow issue;
    // The row is added to the holdings that have no routing list, so the issue is known but has no
    // patrons to print.
    issue.Holdings = demo_.Unlisted;
    issue.Data863 = "$a1 ";
    issue.Expected = "20260101000000";
    const int64_t unlisted = server::AddSerialIssue(desk_->Server.Catalogue(), issue);
    // Without a list the call answers with this message and returns no window. The expectation is
    // set first because the message appears inside Open.
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation,
                              "The issue routing list was put on the printer queue.");
    EXPECT_EQ(Open(static_cast<int32_t>(unlisted), "no. 1"), nullptr);
    EXPECT_TRUE(searchUI_->Lines.empty());

    // Here the failure comes through the search UI and not as a message box, so no dialog is
    // expected.
    EXPECT_EQ(Open(999999, "no. 1"), nullptr);
    ASSERT_FALSE(searchUI_->Lines.empty());
    EXPECT_NE(searchUI_->Lines.front().find("There is no issue 999999"), std::string::npos) << searchUI_->Lines.front();

    // An id of -1 is refused with a message box of its own.
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, "The issue ID is corrupt.");
    EXPECT_EQ(Open(-1, ""), nullptr);
}

TEST_F(SerialsIssueRoutingLoopbackTest, AddCopiesCountsTheChosenEntry)
{
    TAddCopiesForm dialog(&ui::Application());
    // With nothing chosen the count is 0. Of the six entries, the one at index 5 stands for 5
    // copies.
    EXPECT_EQ(dialog.GetCopyCount(), 0);
    EXPECT_EQ(dialog.CountCombo->GetItems().GetCount(), 6);
    dialog.CountCombo->SetItemIndex(5);
    EXPECT_EQ(dialog.GetCopyCount(), 5);
}

}  // namespace
}  // namespace halvex
