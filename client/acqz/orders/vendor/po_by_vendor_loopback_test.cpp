// A vendor's orders on the stand-in over the real connection: "All" sends
// no status term, a status narrows by its type, one day as start and stop,
// the rows fetched 30 from a position, the state texts and the mode a row
// opens in, and Enter opening the order by its id.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/vendor/po_by_vendor_forms.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/add_response.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/date_time.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

// Each test gets its own server and a logged-in session, and the current-connection provider
// points at that session for the length of the test. SetUp builds from the server outwards and
// TearDown undoes it in reverse, because the open windows use the connection and the connection
// uses the server.
class POByVendorLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterAcquisitionsAddResponse();
        RegisterPurchaseOrderRecordClass();
        RegisterVendorRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        // The acquisitions parameters are requested before a test opens a window, so that they are
        // asked for on this session ahead of the forms that read them.
        session_->Connection().RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062, 10065});
        // The lambda holds the fixture's this pointer and reads session_ at each call, so TearDown
        // has to clear the provider before it resets session_.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
    }
    void TearDown() override
    {
        ui::testing::ProcessEvents();
        // The loop walks a copy of the form list, because freeing a form changes the screen's own
        // list. Forms that are already released are skipped, so that they are not freed a second
        // time.
        for (ui::TForm* form : std::vector<ui::TForm*>(ui::Screen().GetForms()))
            if (dynamic_cast<THalvexForm*>(form) && !form->IsReleased()) ui::TComponent::Free(form);
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    TConnection* Connection() { return &session_->Connection(); }
    // Opens the request window and picks the vendor by name. An unknown name gives index -1, and
    // the text check then reports it here rather than as an odd search result later.
    TPOByVendorRequestForm* Request(const std::string& vendor)
    {
        TPOByVendorRequestForm* form = TPOByVendorRequestForm::Open(Connection());
        EXPECT_NE(form, nullptr);
        form->VendorCombo->SetItemIndex(form->VendorCombo->GetItems().IndexOf(vendor));
        EXPECT_EQ(form->VendorCombo->GetText(), vendor);
        return form;
    }
    // The order numbers the search finds.
    static std::vector<std::string> Found(TAPISearch& search)
    {
        // Result positions start at 1, not 0, and the loop includes the last one. A record that is
        // missing or of another class is left out of the list, so a comparison with the expected
        // numbers fails by a shorter list.
        search.Execute();
        std::vector<std::string> numbers;
        for (int i = 1; i <= search.GetResultCount(); ++i)
            if (auto* order = dynamic_cast<TXarRecAcqzPO*>(search.FindRecord(static_cast<uint32_t>(i))))
                numbers.push_back(order->OrderNumber);
        return numbers;
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

TEST_F(POByVendorLoopbackTest, AllSendsNoStatusTermAndAStatusNarrowsByItsType)
{
    TPOByVendorRequestForm* form = Request("Paper Lane Books");
    EXPECT_EQ(form->StatusCombo->GetText(), "All");
    EXPECT_FALSE(form->DateTypeCombo->GetEnabled());
    TAPISearchPtr all = form->BuildSearch();
    // The query text is checked as well as the hits: a status term that happened to match all
    // three orders would not show in the result list.
    EXPECT_EQ(all->GetQueryText().find("5061"), std::string::npos) << all->GetQueryText();
    EXPECT_EQ(Found(*all), (std::vector<std::string>{"AB/SO-5403", "AB/SO-5405", "AB/BC-5406"}));

    const int onOrder = form->StatusCombo->GetItems().IndexOf("On Order");
    ASSERT_GE(onOrder, 0);
    form->StatusCombo->SetItemIndex(onOrder);
    TAPISearchPtr ordered = form->BuildSearch();
    EXPECT_EQ(Found(*ordered), (std::vector<std::string>{"AB/SO-5405", "AB/BC-5406"}));
}

TEST_F(POByVendorLoopbackTest, OneDayAsStartAndStopFindsThatDaysOrders)
{
    TPOByVendorRequestForm* form = Request("Paper Lane Books");
    form->ByDateCheckBox->SetChecked(true);
    EXPECT_TRUE(form->DateTypeCombo->GetEnabled());
    EXPECT_EQ(form->DateTypeCombo->GetText(), "Create Date");
    // The same day as start and stop must still find AB/SO-5403, so the stop date counts as part
    // of the range. Moving the stop to the 6th then adds AB/SO-5405.
    form->StartDatePicker->SetDate(EncodeDate(2026, 12, 4));
    form->StopDatePicker->SetDate(EncodeDate(2026, 12, 4));
    TAPISearchPtr search = form->BuildSearch();
    EXPECT_EQ(Found(*search), (std::vector<std::string>{"AB/SO-5403"}));
    form->StopDatePicker->SetDate(EncodeDate(2026, 12, 6));
    TAPISearchPtr longer = form->BuildSearch();
    EXPECT_EQ(Found(*longer), (std::vector<std::string>{"AB/SO-5403", "AB/SO-5405"}));
}

TEST_F(POByVendorLoopbackTest, RowsAreFetchedThirtyFromTheirPosition)
{
    TPOByVendorRequestForm* form = Request("Paging Press");
    form->SearchButtonClick();
    ui::testing::ProcessEvents();
    auto* list = dynamic_cast<TPOByVendorForm*>(FindFormByClass("TPOByVendorForm"));
    ASSERT_NE(list, nullptr);
    // Finding the text at position 0 tests a prefix, so the caption may go on after the vendor's
    // name.
    EXPECT_EQ(list->GetCaption().rfind("PO By Vendor - Paging Press", 0), 0u) << list->GetCaption();
    const TAPISearch* search = list->GetSearch();
    ASSERT_EQ(search->GetResultCount(), 50);
    // The list's rows asked for their orders: 1 to 30 came with the search,
    // row 31 brought 31 to 50.
    EXPECT_EQ(list->CellText(30, TPOByVendorForm::kColId), "AB/PG-5340");
    // Rows count from 0 and positions from 1, so row 30 above is position 31. Positions 1, 30, 31
    // and 50 are the two ends of each of the two fetches.
    for (uint32_t position : {1u, 30u, 31u, 50u}) EXPECT_NE(search->FindRecord(position), nullptr) << position;
    EXPECT_EQ(list->CellText(30, TPOByVendorForm::kColStates), "Needs Approval");
    EXPECT_EQ(list->CellText(30, TPOByVendorForm::kColOrderedBy), "alice");
}

TEST_F(POByVendorLoopbackTest, TheLastStateDecidesTheModeAndEnterOpensTheOrderById)
{
    TPartialPtr<TXarRecAcqzPO> fetched = po_hdr_test::FetchOrder(*Connection(), 5403);
    ASSERT_NE(fetched, nullptr);
    // Encodes the fetched order, replaces its list of state codes and builds a new record from the
    // result. The fetched order stays as it was, so each call starts from the same data.
    const auto withStates = [&](std::vector<int> states) {
        TBERValue record = fetched->WriteRecord();
        std::vector<TBERValue> codes;
        for (int state : states) codes.push_back(TBERValue::Integer(state));
        record[1][24] = TBERValue::SequenceOf(std::move(codes));
        return MakePartial<TXarRecAcqzPO>(kPurchaseOrderSyntax, std::move(record));
    };
    // The list gets a null search because this part only calls StatesText and OpenModeOf, which
    // take the order as an argument.
    TPOByVendorForm* list = TPOByVendorForm::ShowOrders(Connection(), 262, TAPISearchPtr(nullptr, &ReleaseSearch));
    const auto orderedApproved = withStates({0, 11});
    EXPECT_EQ(list->StatesText(*orderedApproved), "Ordered, Approved");
    // Only the last state counts: {0, 11} ends in Approved and gives 2, {11, 0} ends in Ordered
    // and gives 1, and an order without states also gives 1.
    EXPECT_EQ(TPOByVendorForm::OpenModeOf(*orderedApproved), 2);
    EXPECT_EQ(TPOByVendorForm::OpenModeOf(*withStates({11, 0})), 1);
    EXPECT_EQ(TPOByVendorForm::OpenModeOf(*withStates({})), 1);
    // Freed before the next part, which looks a list up by class name and could otherwise find
    // this one.
    ui::TComponent::Free(list);

    TPOByVendorRequestForm* form = Request("Paper Lane Books");
    form->SearchButtonClick();
    ui::testing::ProcessEvents();
    list = dynamic_cast<TPOByVendorForm*>(FindFormByClass("TPOByVendorForm"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->CellText(0, TPOByVendorForm::kColStates), "Approved");
    ui::testing::PressKey(list->POSearchRecordTree, ui::vk::Return);
    auto* window = dynamic_cast<TAcqzPO_HdrForm*>(FindFormByClass("TAcqzPO_HdrForm"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetOrder()->OrderId, 5403);
}

}  // namespace
}  // namespace halvex
