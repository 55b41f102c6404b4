// The order choosers: "Select PO" over the open order windows, and "PO By
// Id" over the orders the stand-in's order desk finds by number, fetching
// the orders not yet read 30 at a time from the row asked for.
#include "client/acqz/orders/po_chooser_forms.h"

#include <gtest/gtest.h>

#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/po_window.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/orders.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using Strings = std::vector<std::string>;
using ui::mrCancel;
using ui::mrNone;
using ui::mrOk;
using ui::TMsgDlgType;

class TNumberedWindow : public IPurchaseOrderWindow {
public:
    explicit TNumberedWindow(std::string number) : number_(std::move(number)) {}
    std::string GetOrderNumber() const override { return number_; }
    void AddRecord(const TMARCRec*) override {}

private:
    std::string number_;
};

class SelectPOTest : public ui::testing::TUiTest {};

TEST_F(SelectPOTest, OKNeedsAChoiceAndAnswersItsPosition)
{
    TNumberedWindow first("AB/100"), second("100");
    auto* form = ui::Create<TSelectPOForm>(&ui::Application());
    form->SetOrderWindows({&first, &second});
    EXPECT_EQ(form->POListBox->GetItems().ToVector(), (Strings{"AB/100", "100"}));
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please make a selection.");
    form->OKButton->Click();
    EXPECT_EQ(form->GetModalResult(), mrNone);
    EXPECT_EQ(form->GetSelectedIndex(), -1);
    form->POListBox->SetItemIndex(1);
    form->OKButton->Click();
    EXPECT_EQ(form->GetModalResult(), mrOk);
    EXPECT_EQ(form->GetSelectedIndex(), 1);
    ui::TComponent::Free(form);

    Responder().ExpectForm("TSelectPOForm", mrCancel);
    EXPECT_EQ(TSelectPOForm::ChooseOrderWindow({&first, &second}), -1);
}

class POByIdTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterPurchaseOrderRecordClass();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        form_ = ui::Create<TPOByIdForm>(&ui::Application());
        form_->SetConnection(&session_->Connection());
    }
    void TearDown() override
    {
        ui::TComponent::Free(form_);
        search_.reset();
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // The number search of the order request window, its first order read
    // with the search.
    // Truncated, the number finds every order whose number starts so;
    // `first` orders come with the search.
    void Find(const std::string& number, bool truncated = false, uint32_t first = 1)
    {
        search_ = TAPISearch::CreateForDatabase(SearchConnectionOf(session_->Connection()), server::kOrdersDatabase);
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
        ASSERT_FALSE(search_->Failed());
        form_->SetNumberText(number);
        form_->SetSearch(search_.get());
        form_->SetLocation(10000);
    }
    int RowOf(const std::string& number)
    {
        for (int row = 0; row < form_->POSearchRecordTree->GetRootNodeCount(); ++row)
            if (form_->POSearchRecordTree->GetText(form_->POSearchRecordTree->GetRoot(row), 0) == number) return row;
        return -1;
    }
    void Focus(int row) { form_->POSearchRecordTree->SetFocusedNode(form_->POSearchRecordTree->GetRoot(row)); }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    TAPISearchPtr search_{nullptr, [](TAPISearch* search) { delete search; }};
    TPOByIdForm* form_ = nullptr;
};

// "100" finds the prefixed "AB/100" and the plain "100". An order not yet
// read is fetched from its own row's position, 30 at most.
TEST_F(POByIdTest, TheRowsFetchTheOrdersFromTheirPosition)
{
    Find("100");
    ASSERT_EQ(search_->GetResultCount(), 2);
    search_->ClearRecords();
    ASSERT_NE(form_->OrderOfRow(1), nullptr);
    EXPECT_EQ(search_->GetWindowStart(), 2u);
    EXPECT_EQ(search_->GetWindowCount(), 30u);
    EXPECT_EQ(search_->FindRecord(1), nullptr);
    EXPECT_EQ(form_->OrderOfRow(2), nullptr) << "no row beyond the result";

    form_->LoadOrders();
    EXPECT_EQ(form_->GetCaption(), "PO By Id - 100");
    EXPECT_NE(search_->FindRecord(1), nullptr);
    const int prefixed = RowOf("AB/100"), plain = RowOf("100");
    ASSERT_GE(prefixed, 0);
    ASSERT_GE(plain, 0);
    ui::TStringTree& tree = *form_->POSearchRecordTree;
    EXPECT_EQ(tree.GetText(tree.GetRoot(prefixed), 1), "Demo Books Ltd");
    EXPECT_EQ(tree.GetText(tree.GetRoot(prefixed), 2), "2");
    EXPECT_EQ(tree.GetText(tree.GetRoot(plain), 1), "Acme Library Supply");
    EXPECT_EQ(tree.GetText(tree.GetRoot(plain), 2), "1");
    EXPECT_FALSE(tree.GetText(tree.GetRoot(plain), 3).empty());
}

// Fifty orders of one vendor: row 31 fetches orders 31 to 50 in one present
// from its own position, and later rows of that window fetch nothing more.
TEST_F(POByIdTest, Row31OfFiftyOrdersFetchesOrders31To60)
{
    Find("PG-53", true, 30);
    ASSERT_EQ(search_->GetResultCount(), 50);
    // None read yet: the view scrolled straight to row 31.
    search_->ClearRecords();
    TXarRecAcqzPO* row31 = form_->OrderOfRow(30);
    ASSERT_NE(row31, nullptr);
    EXPECT_EQ(row31->OrderNumber, "AB/PG-5340");
    EXPECT_EQ(search_->GetWindowStart(), 31u);
    EXPECT_EQ(search_->GetWindowCount(), 30u);
    for (uint32_t position = 31; position <= 50; ++position)
        EXPECT_NE(search_->FindRecord(position), nullptr) << position;
    EXPECT_EQ(search_->FindRecord(30), nullptr) << "one present, from the row's own position";
    ASSERT_NE(form_->OrderOfRow(49), nullptr);
    EXPECT_EQ(search_->GetWindowStart(), 31u) << "no second fetch for rows already read";

    form_->LoadOrders();
    ui::TStringTree& tree = *form_->POSearchRecordTree;
    ASSERT_EQ(tree.GetRootNodeCount(), 50);
    EXPECT_EQ(tree.GetText(tree.GetRoot(49), 0), "AB/PG-5359");
    EXPECT_EQ(tree.GetText(tree.GetRoot(49), 1), "Paging Press");
}

// A number with "/" is chosen as it stands under 5001, one without by the
// order's id under 5012.
TEST_F(POByIdTest, TheChoiceIsTheNumberWithASlashElseTheId)
{
    Find("100");
    form_->LoadOrders();
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "A PO must be selected.");
    form_->OKButton->Click();
    EXPECT_EQ(form_->GetModalResult(), mrNone);

    const struct {
        std::string Row;
        std::string Chosen;
        int Use;
    } cases[] = {{"AB/100", "AB/100", 5001}, {"100", "5002", 5012}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Row);
        form_->SetModalResult(mrNone);
        Focus(RowOf(c.Row));
        form_->OKButton->Click();
        EXPECT_EQ(form_->GetModalResult(), mrOk);
        EXPECT_EQ(form_->GetNumberText(), c.Chosen);
        EXPECT_EQ(form_->GetUseAttribute(), c.Use);
        ASSERT_NE(form_->GetChosenOrder(), nullptr);
        EXPECT_EQ(form_->GetChosenOrder()->OrderNumber, c.Row);
    }
}

}  // namespace
}  // namespace halvex
