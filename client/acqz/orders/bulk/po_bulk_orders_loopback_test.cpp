// Cancelling, merging and renewing orders on the stand-in over the real
// connection: two lines of one order cancelled as two requests and rows,
// the error texts and pop-up rules, sorting a column twice, two lines
// merged into a new order in the request window, a serial order's
// renewal entries completed from the order's lines, and a renewal beyond
// the free balance asked about and renewed only when accepted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/acqz/acqz_modules.h"
#include "client/acqz/orders/bulk/cancel_orders_summary_form.h"
#include "client/acqz/orders/bulk/po_bulk_orders.h"
#include "client/acqz/orders/order_window_links_test_support.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/orders/window/po_request_form.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/add_response.h"
#include "client/shell/data_modules.h"
#include "platform/ui/actions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_funds.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

using ui::mrOk;
using ui::TMsgDlgType;

// Gives each test its own server, session and acquisitions module, so an order cancelled or
// renewed in one test is untouched in the next. Calls that go through the order window links are
// recorded in links_ instead of opening a window, while the summary, order and request windows
// really open and are looked up by class name.
class BulkOrdersLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterAcquisitionsAddResponse();
        RegisterPurchaseOrderRecordClass();
        RegisterVendorRecordClasses();
        RegisterExtendedServicesClasses();
        module_ = std::make_unique<TAcqModule>(&ui::Application());
        AcqModule = module_.get();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        // A failed login ends SetUp here and the test body is skipped, but TearDown still runs, so
        // it must cope with links_ and the connection provider never having been set.
        ASSERT_TRUE(session_->IsInitialized());
        session_->Connection().RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062});
        // The lambda reads session_ when it is called, so the provider has to be withdrawn before
        // session_ is reset.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
        links_ = std::make_shared<order_test::TRecordingOrderWindowLinks>();
        SetOrderWindowLinks(links_);
    }
    // Takes things down in dependency order: the windows while their connection still exists, then
    // the globals, then the session before the server it talks to.
    void TearDown() override
    {
        ui::testing::ProcessEvents();
        // Walks a copy, because freeing a form changes the screen's own list. Forms already marked
        // as released are left alone, so none is freed twice.
        for (ui::TForm* form : std::vector<ui::TForm*>(ui::Screen().GetForms()))
            if (dynamic_cast<THalvexForm*>(form) && !form->IsReleased()) ui::TComponent::Free(form);
        SetOrderWindowLinks(nullptr);
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        // The global is a bare pointer to what module_ owns, so it is cleared before the module is
        // destroyed.
        AcqModule = nullptr;
        module_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &session_->Connection(); }
    // Reads account 1 straight from the server's catalogue, past the client, so the tests see what
    // was really booked. The amount is in hundredths; -1 means no such account row was found.
    int64_t GeneralFundEncumbrance()
    {
        for (const server::TAccountRow& row : server::AccountRows(server_->Catalogue()))
            if (row.Id == 1) return row.Encumbrance;
        return -1;
    }
    static TCancelOrdersSummaryForm* Summary()
    {
        return dynamic_cast<TCancelOrdersSummaryForm*>(FindFormByClass("TCancelOrdersSummaryForm"));
    }
    // Collects one column's texts from the first node to the last in the tree's present order,
    // which is how a test sees the effect of a sort.
    static std::vector<std::string> Column(TCancelOrdersSummaryForm& form, int column)
    {
        std::vector<std::string> texts;
        for (ui::TVirtualNode* node = form.CurrentPOTree->GetFirst(); node; node = form.CurrentPOTree->GetNext(node))
            texts.push_back(form.CurrentPOTree->GetText(node, column));
        return texts;
    }
    // Calls the popup handler by hand, as no real menu is opened; the tests read the actions'
    // enabled states after it.
    static void SelectOnly(TCancelOrdersSummaryForm& form, int row)
    {
        form.CurrentPOTree->ClearSelection();
        form.CurrentPOTree->SetSelected(form.CurrentPOTree->GetRoot(row), true);
        form.CancelPopupMenuPopup();
    }

    std::unique_ptr<TAcqModule> module_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::shared_ptr<order_test::TRecordingOrderWindowLinks> links_;
};

TEST_F(BulkOrdersLoopbackTest, TwoLinesOfOneOrderAreTwoCancelsAndTwoRowsSortedByLineBothWays)
{
    const auto results = CancelOrderLines(Connection(), {{"AB/BC-5406", 1}, {"AB/BC-5406", 2}}, nullptr);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0]->GetSuccess());
    EXPECT_EQ(results[0]->GetQuantityCanceled(), 2);
    EXPECT_EQ(results[1]->GetLineNumber(), 2);
    TCancelOrdersSummaryForm* form = Summary();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Column(*form, TCancelOrdersSummaryForm::kColStatus), (std::vector<std::string>{"Success", "Success"}));
    EXPECT_EQ(Column(*form, TCancelOrdersSummaryForm::kColError), (std::vector<std::string>{"", ""}));
    // The first click on a header sorts ascending, giving 1, 2; a second click on the same header
    // turns the order round to 2, 1.
    form->CurrentPOTreeHeaderClick(TCancelOrdersSummaryForm::kColLine);
    EXPECT_EQ(Column(*form, TCancelOrdersSummaryForm::kColLine), (std::vector<std::string>{"1", "2"}));
    form->CurrentPOTreeHeaderClick(TCancelOrdersSummaryForm::kColLine);
    EXPECT_EQ(Column(*form, TCancelOrdersSummaryForm::kColLine), (std::vector<std::string>{"2", "1"}));
    // The lines are cancelled now: a second try says so.
    const auto again = CancelOrderLines(Connection(), {{"AB/BC-5406", 1}}, nullptr);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_FALSE(again[0]->GetSuccess());
    // The refusal carries code 2 for a line that is already cancelled.
    EXPECT_EQ(again[0]->GetErrorCode(), 2);
}

TEST_F(BulkOrdersLoopbackTest, TheErrorTextsAndWhatThePopupOffers)
{
    // Not sent yet; no such line (0, "Unknown"); and a result without a code.
    auto results = CancelOrderLines(Connection(), {{"AB/SO-5400", 1}, {"AB/BC-5406", 9}}, nullptr);
    ASSERT_EQ(results.size(), 2u);
    // A made-up failure with code -1, which must leave the error cell empty, and with patron 7 as
    // the only requestor.
    results.push_back(TPurchaseOrderCancelResponseFactory::CreateResult("AB/X-1", 1, 0, false, "Reader, Ann", 7, "",
                                                                       -1, -1));
    // Code 7 has no text of its own, so the cell is expected to show the message key,
    // POCancelError7.
    results.push_back(TPurchaseOrderCancelResponseFactory::CreateResult("AB/X-2", 1, 0, false, "", -1, "", -1, 7));
    ui::testing::ProcessEvents();
    // CancelOrderLines has already opened a summary for its two results. It is freed so that the
    // window under test is the one built from all four.
    if (TCancelOrdersSummaryForm* first = Summary()) ui::TComponent::Free(first);
    TCancelOrdersSummaryForm* form = TCancelOrdersSummaryForm::ShowResults(Connection(), results, nullptr);
    EXPECT_EQ(Column(*form, TCancelOrdersSummaryForm::kColError),
              (std::vector<std::string>{"Not transmitted", "Unknown", "", "POCancelError7"}));
    EXPECT_EQ(Column(*form, TCancelOrdersSummaryForm::kColStatus)[0], "Failure");
    // Row 1 failed with code 0 and has no patron: cancelling is offered, the patron is not.
    SelectOnly(*form, 1);
    EXPECT_TRUE(form->CancelAction->GetEnabled());
    EXPECT_FALSE(form->PatronAction->GetEnabled());
    // Row 2 is the reverse: without an error code there is no cancelling to offer, but requestor 7
    // can be opened. The purchase requestor's id is -1, so that action stays off.
    SelectOnly(*form, 2);
    EXPECT_FALSE(form->CancelAction->GetEnabled());
    EXPECT_TRUE(form->PatronAction->GetEnabled());
    EXPECT_FALSE(form->PatronPRAction->GetEnabled());
    form->PatronActionExecute();
    EXPECT_EQ(links_->Calls, (std::vector<std::string>{"patron 7"}));
    // Adds row 1 without clearing row 2, so two rows are selected. Each action was enabled for one
    // of them alone, and both must now be off.
    form->CurrentPOTree->SetSelected(form->CurrentPOTree->GetRoot(1), true);
    form->CancelPopupMenuPopup();
    EXPECT_FALSE(form->CancelAction->GetEnabled());
    EXPECT_FALSE(form->PatronAction->GetEnabled());
}

TEST_F(BulkOrdersLoopbackTest, CancelOrderOpensTheOrderByItsNumberForCancelling)
{
    // No line 9: error 0, and the order is opened by its number.
    CancelOrderLines(Connection(), {{"AB/BC-5406", 9}}, nullptr);
    TCancelOrdersSummaryForm* form = Summary();
    ASSERT_NE(form, nullptr);
    SelectOnly(*form, 0);
    ASSERT_TRUE(form->CancelAction->GetEnabled());
    form->CancelActionExecute();
    auto* window = dynamic_cast<TAcqzPO_HdrForm*>(FindFormByClass("TAcqzPO_HdrForm"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetOrder()->OrderId, 5406);
    // rfind from position 0 returns 0 only when the caption starts with the text, so this is a
    // prefix test.
    EXPECT_EQ(window->GetCaption().rfind("Cancel", 0), 0u) << window->GetCaption();
}

TEST_F(BulkOrdersLoopbackTest, TwoLinesMergeIntoANewOrderInTheRequestWindow)
{
    TPOMergeSearchManager merge(Connection());
    // Merging takes the ids of order lines, not the pairs of order number and line number that
    // cancelling takes.
    merge.AddLine(5406001);
    merge.AddLine(5406002);
    merge.Execute();
    auto* request = dynamic_cast<TAcqzPORequestForm*>(FindFormByClass("TAcqzPORequestForm"));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetMode(), 0);
    EXPECT_EQ(request->GetCaption().rfind("Merge PO Request", 0), 0u) << request->GetCaption();
}

TEST_F(BulkOrdersLoopbackTest, ARenewalOfLineTwoOfThreeListsLinesTwoOneAndThree)
{
    // The search owns the orders that links_->RenewalOrders points to, so it must stay in scope
    // until RenewOrders has returned.
    TMultiplePOSearchManager search(Connection());
    search.AddDetail("AB/RN-5407", 2);
    search.Execute();
    // The count is of orders, not lines: three entries below belong to one order.
    ASSERT_EQ(links_->Calls, (std::vector<std::string>{"renewal of 1 orders"}));
    std::vector<int32_t> lines;
    for (const auto& entry : links_->RenewalEntries) lines.push_back(entry->GetLineNumber());
    // The line asked for stays first, and the order's other lines follow it.
    EXPECT_EQ(lines, (std::vector<int32_t>{2, 1, 3}));
    ASSERT_EQ(links_->RenewalOrders.size(), 1u);
    EXPECT_EQ(TPOFinder::FindByNumber("AB/RN-5407", links_->RenewalOrders), links_->RenewalOrders[0]);
    // The number must match in full; without its "AB/" prefix it finds nothing.
    EXPECT_EQ(TPOFinder::FindByNumber("RN-5407", links_->RenewalOrders), nullptr);

    // Sent as it stands: the desk renews it under the next renewal number.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Purchase Order Renewed: AB/RN-5407-1");
    // The request count is not part of the renewal interface, hence the cast to the concrete
    // class.
    auto* renewer = dynamic_cast<TMultiplePORenewManager*>(links_->Renewer.get());
    ASSERT_NE(renewer, nullptr);
    renewer->RenewOrders(Connection(), links_->RenewalOrders);
    Responder().VerifyAndClear();
    EXPECT_EQ(renewer->GetRequestsSent(), 1);
}

// Runs declined before accepted, because both cases share one server and accepting books the
// amount and renews the order.
TEST_F(BulkOrdersLoopbackTest, ARenewalBeyondTheFreeBalanceIsAskedAboutAndRenewedOnlyOnYes)
{
    // AB/RN-5480's 52000.00 is more than General Fund's 50000.00 free and
    // within its allowance: declined, nothing is renewed; accepted, it is
    // sent again confirmed and renewed.
    const struct {
        const char* Name;
        ui::TModalResult Answer;
        int Sent;
        int64_t Encumbered;  // hundredths added to General Fund
    } cases[] = {
        {"declined", ui::mrNo, 1, 0},
        {"accepted", ui::mrYes, 2, 5200000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Taken anew for each case, so only the change made by that case is compared.
        const int64_t before = GeneralFundEncumbrance();
        // The pointers left by the previous case belong to a search that no longer exists, so they
        // are dropped before the next one runs.
        links_->RenewalOrders.clear();
        links_->RenewalEntries.clear();
        TMultiplePOSearchManager search(Connection());
        search.AddDetail("AB/RN-5480", 1);
        search.Execute();
        ASSERT_EQ(links_->RenewalOrders.size(), 1u);
        Responder().ExpectForm("TAcqMsgDispForm", c.Answer);
        // The success message is expected only after a yes; a declined renewal ends with the
        // question.
        if (c.Answer == ui::mrYes)
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Purchase Order Renewed: AB/RN-5480-1");
        auto* renewer = dynamic_cast<TMultiplePORenewManager*>(links_->Renewer.get());
        ASSERT_NE(renewer, nullptr);
        renewer->RenewOrders(Connection(), links_->RenewalOrders);
        Responder().VerifyAndClear();
        EXPECT_EQ(renewer->GetRequestsSent(), c.Sent);
        // Accepted, 52000.00 is booked as 5200000 hundredths; declined, the difference is 0.
        EXPECT_EQ(GeneralFundEncumbrance() - before, c.Encumbered);
    }
}

// A number the server does not know must leave the links uncalled, so no empty renewal window
// appears.
TEST_F(BulkOrdersLoopbackTest, NoOrderFoundOpensNoRenewal)
{
    TMultiplePOSearchManager search(Connection());
    search.AddDetail("AB/NOSUCH-1", 1);
    search.Execute();
    EXPECT_TRUE(links_->Calls.empty());
    EXPECT_TRUE(search.GetOrders().empty());
}

// The id goes in as text and comes back as a number; an unknown id gives nullptr rather than an
// empty record.
TEST_F(BulkOrdersLoopbackTest, TheVendorIsFoundByItsId)
{
    const TPartialPtr<TVendorRecord> vendor = TVendorSearch::FindVendor(Connection(), "260");
    ASSERT_NE(vendor, nullptr);
    EXPECT_EQ(vendor->GetVendorId(), 260);
    EXPECT_EQ(TVendorSearch::FindVendor(Connection(), "9876"), nullptr);
}

}  // namespace
}  // namespace halvex
