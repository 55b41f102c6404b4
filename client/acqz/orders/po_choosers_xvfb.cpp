// The order choosers on a real X server (run under xvfb-run) over the
// stand-in's order desk: a screenshot of each, and by keyboard alone from
// the first focus: "Select PO" by arrows and Enter, "PO By Id" by Down to a
// row and Enter.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/orders/po_chooser_forms.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_window.h"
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
#include "server/acquisitions/orders.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class TNumberedWindow : public IPurchaseOrderWindow {
public:
    explicit TNumberedWindow(std::string number) : number_(std::move(number)) {}
    std::string GetOrderNumber() const override { return number_; }
    void AddRecord(const TMARCRec*) override {}

private:
    std::string number_;
};

class POChoosersXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(90);
        folders_.emplace("po-choosers-xvfb");
        RegisterPurchaseOrderRecordClass();
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "alice", "secret");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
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
    // The order request window's search by number: "100" finds "AB/100"
    // and "100".
    void FindHundred() { FindOrders("100", false, 1, 2); }
    // Fifty orders of one vendor by a truncated number, thirty read with
    // the search.
    void FindFifty() { FindOrders("PG-53", true, 30, 50); }
    void FindOrders(const std::string& number, bool truncated, uint32_t first, int expected)
    {
        search_ = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), server::kOrdersDatabase);
        search_->SetWindowCount(first);
        auto leaf = TXarAttrTermQueryNode::Create();
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, server::kUseOrderNumber));
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 2));
        if (truncated) leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(5, 1));
        leaf->GetTerm().GetTerm().SetText(number);
        search_->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
        search_->GetSearchRequest().SetString(5, server::kOrderRecordOid);
        search_->GetPresentRequest().SetPreferredRecordSyntax(server::kOrderRecordOid);
        search_->Execute();
        ASSERT_EQ(search_->GetResultCount(), expected);
    }
    TPOByIdForm* MakePOById(const std::string& number = "100")
    {
        auto* form = ui::Create<TPOByIdForm>(&ui::Application());
        form->SetConnection(connection_);
        form->SetNumberText(number);
        form->SetSearch(search_.get());
        form->SetLocation(10000);
        return form;
    }
    static void Shoot(ui::TForm& form, const std::string& name)
    {
        const ui::TBitmap shot = form.Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name));
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    TAPISearchPtr search_{nullptr, [](TAPISearch* search) { delete search; }};
    ui::TForm* form_ = nullptr;
};

using POChoosersScreenshot = POChoosersXvfb;
using POChoosersKeyboard = POChoosersXvfb;

TEST_F(POChoosersScreenshot, SelectPO)
{
    TNumberedWindow first("AB/100"), second("AB/L-16");
    auto* form = ui::Create<TSelectPOForm>(&ui::Application());
    form_ = form;
    form->SetOrderWindows({&first, &second});
    form->POListBox->SetItemIndex(0);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    ui::testing::PumpFor(300);
    Shoot(*form, "select_po.png");
}

TEST_F(POChoosersScreenshot, POById)
{
    FindHundred();
    TPOByIdForm* form = MakePOById();
    form_ = form;
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    ui::testing::PumpFor(300);
    Shoot(*form, "po_by_id.png");
}

TEST_F(POChoosersKeyboard, SelectPOByArrowsAndEnter)
{
    TNumberedWindow first("AB/100"), second("AB/L-16");
    TKeyScript script;
    script.WaitForWindow("Select PO")
        .ExpectFocus("POListBox")
        .Keys("Down")
        .Keys("Down")
        .WaitFor("the second order highlighted",
                 [] {
                     for (ui::TForm* open : ui::Application().Forms())
                         if (auto* select = dynamic_cast<TSelectPOForm*>(open))
                             return select->POListBox->GetItemIndex() == 1;
                     return false;
                 })
        .Keys("Return");
    script.Start();
    EXPECT_EQ(TSelectPOForm::ChooseOrderWindow({&first, &second}), 1);
    EXPECT_TRUE(script.Finish());
}

TEST_F(POChoosersKeyboard, POByIdDownToARowAndEnter)
{
    FindHundred();
    TPOByIdForm* form = MakePOById();
    form_ = form;
    // The row of the plain number "100", chosen by its id.
    int plainRow = -1;
    TKeyScript script;
    script.WaitForWindow("PO By Id - 100")
        .ExpectFocus("POSearchRecordTree")
        .Do([form, &plainRow] {
            for (int row = 0; row < form->POSearchRecordTree->GetRootNodeCount(); ++row)
                if (form->POSearchRecordTree->GetText(form->POSearchRecordTree->GetRoot(row), 0) == "100") plainRow = row;
        })
        .Keys("Down",
              [&plainRow] {
                  std::string keys = "Down";
                  for (int i = 0; i < plainRow; ++i) keys += " Down";
                  return keys;
              })
        .WaitFor("the plain order's row focused",
                 [form, &plainRow] {
                     ui::TVirtualNode* node = form->POSearchRecordTree->GetFocusedNode();
                     return node && node->Index() == plainRow;
                 })
        .Keys("Return");
    script.Start();
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(form->GetNumberText(), "5002");
    EXPECT_EQ(form->GetUseAttribute(), 5012);
}

// Page Down past the thirty orders the search brought: the window fetches
// the next ones as their rows come into view, and Enter takes the order of
// the row reached.
TEST_F(POChoosersKeyboard, POByIdPagesPastTheFirstThirtyOrders)
{
    FindFifty();
    TPOByIdForm* form = MakePOById("PG-53");
    form_ = form;
    TKeyScript script;
    script.WaitForWindow("PO By Id - PG-53")
        .ExpectFocus("POSearchRecordTree")
        .Keys("Home")
        .Keys("End")
        .WaitFor("the last order's row focused",
                 [form] {
                     ui::TVirtualNode* node = form->POSearchRecordTree->GetFocusedNode();
                     return node && node->Index() == 49;
                 })
        .WaitFor("the last order fetched", [this] { return search_->FindRecord(50) != nullptr; })
        .Keys("Return");
    script.Start();
    EXPECT_EQ(form->ShowModal(), ui::mrOk);
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(form->GetNumberText(), "AB/PG-5359");
    EXPECT_EQ(form->GetUseAttribute(), 5001);
}

}  // namespace
}  // namespace halvex
