// "Receipt/PO By Id -" on a real X server (run under xvfb-run) over the
// stand-in's receipt desk over the two receipts of "1200": a screenshot, and
// by keyboard alone from the tree's first focus: Down, Up and Enter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/receipts/receipt_by_id_form.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/acquisitions/receipts.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Puts the receipt form on a real display and feeds it from a test server that the fixture starts
// for each test. SetUp logs in, runs the search for "1200" and gives the form the finished search,
// so the tests start with both rows to show. One test takes a picture of the form; the other runs
// it modally under a key script and reads back what was chosen. The form holds plain pointers to
// the search and the connection, so teardown frees the form first, then the search, the connection
// and the server.
class ReceiptByIdXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A modal form that never closes would hang the run; after 90 seconds SIGALRM ends the
        // process instead. TearDown cancels the timer with alarm(0).
        alarm(90);
        folders_.emplace("receipt-by-id-xvfb");
        RegisterReceiptRecordClass();
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        // The receipts request window's search: "1200" finds "AB / 1200" and "CD / 1200".
        search_ = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), server::kReceiptsDatabase);
        search_->SetWindowCount(1);
        auto leaf = TXarAttrTermQueryNode::Create();
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, server::kUseReceiptOrderNumber));
        // Attribute 7 carries the lock mode; 2 reads without locking, so no receipt has to be
        // released afterwards.
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 2));
        leaf->GetTerm().GetTerm().SetText("1200");
        search_->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
        search_->GetSearchRequest().SetString(5, server::kReceiptRecordOid);
        search_->GetPresentRequest().SetPreferredRecordSyntax(server::kReceiptRecordOid);
        search_->Execute();
        // A failure here leaves SetUp before the form exists, which is why TearDown tests form_
        // for null.
        ASSERT_EQ(search_->GetResultCount(), 2);
        form_ = ui::Create<TReceiptByIdForm>(&ui::Application());
        form_->SetConnection(connection_);
        form_->SearchText = "1200";
        form_->Search = search_.get();
        form_->InstitutionId = 1;
    }
    void TearDown() override
    {
        if (form_) ui::TComponent::Free(form_);
        search_.reset();
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    TAPISearchPtr search_{nullptr, [](TAPISearch* search) { delete search; }};
    TReceiptByIdForm* form_ = nullptr;
};

using ReceiptByIdScreenshot = ReceiptByIdXvfb;
using ReceiptByIdKeyboard = ReceiptByIdXvfb;

// The suite name is an alias of the fixture, so pictures and keyboard tests can be filtered apart
// while sharing one setup.
TEST_F(ReceiptByIdScreenshot, TwoOrdersOfOneNumber)
{
    ASSERT_TRUE(ui::testing::ShowAndWait(*form_));
    ui::testing::PumpFor(300);
    const ui::TBitmap shot = form_->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/receipt_by_id.png"));
}

TEST_F(ReceiptByIdKeyboard, DownUpToTheFirstRowAndEnter)
{
    // A local copy lets the script's lambdas capture the pointer by value; a member could be
    // reached only through this.
    TReceiptByIdForm* form = form_;
    TKeyScript script;
    script.WaitForWindow("Receipt/PO By Id - - 1200")
        .ExpectFocus("ReceiptSearchRecordTree")
        .Keys("Down")  // from the first row to the second
        .WaitFor("the second row focused",
                 [form] {
                     ui::TVirtualNode* node = form->ReceiptSearchRecordTree->GetFocusedNode();
                     // No focused node counts as "not yet", so the script goes on waiting rather
                     // than reading through null. Index counts from 0.
                     return node && node->Index() == 1;
                 })
        .Keys("Up")
        .WaitFor("the first row focused",
                 [form] {
                     ui::TVirtualNode* node = form->ReceiptSearchRecordTree->GetFocusedNode();
                     return node && node->Index() == 0;
                 })
        .Keys("Return");
    // The script has to be started before ShowModal, which does not return until the form is
    // closed by the script's Return key.
    script.Start();
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    // A number with a word "/" is searched again as it stands.
    EXPECT_EQ(form->ChosenText, "AB / 1200");
    // 5003 is the use attribute for an order number, as in the query "@attr 1=5003 1200".
    EXPECT_EQ(form->ChosenUse, 5003);
}

}  // namespace
}  // namespace halvex
