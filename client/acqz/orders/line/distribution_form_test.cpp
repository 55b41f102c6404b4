// The distribution window over the groups of the demo profile "groups"
// (user gail): groups moved in and out, the grid's checks and quantities,
// Save and its refusal, the view layout; and the line window's
// "Distribution" button, which splits the line's accounts by the groups'
// lists.
#include "client/acqz/orders/line/distribution_form.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/orders/line/po_dtl_form.h"
#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/order_window_links_test_support.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "components/currency_controller.h"
#include "components/halvex_grid.h"
#include "components/variant.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"

namespace halvex {
namespace {

using ui::mrOk;
using ui::TMsgDlgType;

// Runs the window against a test server with gail logged in. SetUp builds the server, then the
// session, then the line; Open puts a window on that line; TearDown frees the window first and the
// server last, so that nothing is used after what it depends on has gone.
class DistributionFormTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterPurchaseOrderRecordClass();
        RegisterVendorRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        // The user has to be in the catalogue before the session below logs in under that name and
        // profile.
        server_->Catalogue().SetUser({"gail", server::test_passwords::kGail, false, "groups"});
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "gail", "groups");
        // A failed login ends SetUp here, with no provider set and line_ still null. GoogleTest
        // then skips the test body but still runs TearDown, which is why window_ is checked for
        // null there.
        ASSERT_TRUE(session_->IsInitialized());
        session_->Connection().RequestParameters(pkAcquisitions,
                                                 {10002, 10006, 10008, 10051, 10052, 10054, 10055, 10062, 10065});
        // The lambda reaches session_ through this whenever it is called, so TearDown clears the
        // provider before it resets the session.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
        line_ = TXarAcqzPODetail::CreateEmpty();
        // One copy is the mark of an untouched line: a refused Save must leave 1 here, while the
        // saving test ends with 4.
        line_->Quantity = 1;
    }
    void TearDown() override
    {
        // The window goes first because it was handed pointers to the connection and the line.
        // Events still queued are then handled while the provider, session and server exist.
        if (window_) ui::TComponent::Free(window_);
        ui::testing::ProcessEvents();
        SetCurrentConnectionProvider(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Creates the window, gives it its connection and then the line and mode, without showing it;
    // the tests drive it through its buttons and handlers. Call it once per test, since window_
    // remembers only the last window for TearDown to free.
    TDistributionForm& Open(int mode)
    {
        window_ = ui::Create<TDistributionForm>(&ui::Application());
        window_->SetConnection(&session_->Connection());
        window_->Setup(line_.get(), mode);
        return *window_;
    }
    static std::vector<std::string> Items(ui::TListBox* list)
    {
        std::vector<std::string> items;
        for (int i = 0; i < list->GetItems().GetCount(); ++i) items.push_back(list->GetItems().Get(i));
        return items;
    }
    // Moves one group by a real button click. The old selection is cleared first, because the
    // button moves whatever is selected and a leftover would go along. A name that is not in the
    // list selects nothing.
    static void Choose(TDistributionForm& window, const std::string& group)
    {
        ui::TListBox* list = window.UnselectedList;
        list->ClearSelection();
        for (int i = 0; i < list->GetItems().GetCount(); ++i)
            if (list->GetItems().Get(i) == group) list->SetSelected(i, true);
        window.SelectButton->Click();
    }
    // Reads a cell through the handler that feeds the grid, so it checks what the user would see.
    // Rows count from 1 for the first library, one more than the index in the working list. An
    // unchecked box and an empty value both come back as an empty string.
    static std::string Cell(const TDistributionForm& window, int col, int row)
    {
        TVariant value;
        window.GetGridEditData(col, row, value);
        return value.IsEmpty() ? std::string() : col == 0 ? (value.AsBoolean() ? "x" : "") : value.AsString();
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::unique_ptr<TXarAcqzPODetail> line_;
    // Owned by the application object; null until Open is called.
    TDistributionForm* window_ = nullptr;
};

// Follows the list from its single empty entry through two groups to Save: 1 entry, then 2, then
// 3, with the total going from 2 to 4.
TEST_F(DistributionFormTest, TheFirstGroupFillsTheEmptyEntryAndTheNextIsAppended)
{
    TDistributionForm& window = Open(0);
    EXPECT_EQ(window.GetCaption(), "Add Distribution Groups");
    EXPECT_EQ(Items(window.UnselectedList), (std::vector<std::string>{"City Libraries", "Branch Readers"}));
    // A list without groups still holds one empty entry, so a count of 1 does not mean that a
    // library was chosen.
    EXPECT_EQ(window.WorkingList()->Count(), 1);
    Choose(window, "City Libraries");
    ASSERT_EQ(window.WorkingList()->Count(), 2);  // exactly the group's libraries
    EXPECT_EQ(Cell(window, TDistributionForm::gcLibrary, 1), "Main Library");
    EXPECT_EQ(Cell(window, TDistributionForm::gcLibrary, 2), "Branch Library");
    EXPECT_EQ(Cell(window, TDistributionForm::gcOrdered, 1), "1");
    EXPECT_EQ(Cell(window, TDistributionForm::gcCheck, 1), "x");
    // Two libraries with the group's default of one copy each: 1 + 1 = 2.
    EXPECT_EQ(window.TotalOrderedValue->GetCaption(), "2");
    EXPECT_EQ(Items(window.UnselectedList), (std::vector<std::string>{"Branch Readers"}));
    EXPECT_TRUE(window.GetChanged());
    Choose(window, "Branch Readers");
    ASSERT_EQ(window.WorkingList()->Count(), 3);
    EXPECT_EQ(Cell(window, TDistributionForm::gcGroup, 3), "Branch Readers");
    EXPECT_EQ(Cell(window, TDistributionForm::gcOrdered, 3), "2");
    // The second group brings one library with two copies: 1 + 1 + 2 = 4.
    EXPECT_EQ(window.TotalOrderedValue->GetCaption(), "4");
    window.SaveButton->Click();
    EXPECT_EQ(window.GetModalResult(), mrOk);
    EXPECT_EQ(line_->Quantity, 4);
    // Groups are counted, not entries: three entries come from two groups.
    EXPECT_EQ(line_->DistributionGroupCount, 2);
    ASSERT_NE(line_->GetGroupDistribution(), nullptr);
    EXPECT_EQ(line_->GetGroupDistribution()->Count(), 3);
    // Index 2 is the entry shown in grid row 3, the one "Branch Readers" added.
    EXPECT_EQ(line_->GetGroupDistribution()->GetGroup(2).LibraryId, 10001);
}

// Taking out the last group must bring back the empty entry rather than an empty list, and Save
// must then refuse without touching the line.
TEST_F(DistributionFormTest, UnloadingTheOnlyGroupLeavesOneEmptyEntryAndSaveRefuses)
{
    TDistributionForm& window = Open(2);
    EXPECT_EQ(window.GetCaption(), "Update Distribution Groups");
    Choose(window, "City Libraries");
    window.SelectedList->SetSelected(0, true);
    window.NonSelectButton->Click();
    ASSERT_EQ(window.WorkingList()->Count(), 1);
    // A group code of -1 marks the entry that belongs to no group.
    EXPECT_EQ(window.WorkingList()->GetGroup(0).GroupCode, -1);
    EXPECT_EQ(window.TotalOrderedValue->GetCaption(), "0");
    // A group moved back goes to the end of the list, not to its former place, so the order
    // differs from the one the window opened with.
    EXPECT_EQ(Items(window.UnselectedList), (std::vector<std::string>{"Branch Readers", "City Libraries"}));
    // The answer is lined up before the click, because the message box opens inside the click and
    // has to be answered there.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The line item has zero quantity");
    window.SaveButton->Click();
    Responder().VerifyAndClear();
    EXPECT_NE(window.GetModalResult(), mrOk);
    // Still the value from SetUp, and still no distribution: the refusal comes before anything is
    // written to the line.
    EXPECT_EQ(line_->Quantity, 1);
    EXPECT_EQ(line_->GetGroupDistribution(), nullptr);
}

// Calls the grid's handlers directly, as the grid would after an edit. The total runs 2, 4, 1 and
// finally 0.
TEST_F(DistributionFormTest, ClearingTheCheckOfALibraryTakesItsCopiesOffTheTotal)
{
    TDistributionForm& window = Open(0);
    Choose(window, "City Libraries");
    window.SelectLibraryGridSetEditData(TDistributionForm::gcOrdered, 1, TVariant(std::string("3")));
    // Row 1 goes from 1 to 3 copies while row 2 keeps its 1, giving 4.
    EXPECT_EQ(window.TotalOrderedValue->GetCaption(), "4");
    window.SelectLibraryGridSetEditData(TDistributionForm::gcCheck, 1, TVariant(false));
    // Clearing the check sets row 1 to 0 instead of merely leaving it out of the sum, so only row
    // 2's single copy is left.
    EXPECT_EQ(window.TotalOrderedValue->GetCaption(), "1");
    EXPECT_EQ(Cell(window, TDistributionForm::gcOrdered, 1), "0");
    // A click on the check toggles it back without copies; text that is no
    // number counts 0.
    window.SelectLibraryGridCellClick(TDistributionForm::gcCheck, 1);
    EXPECT_EQ(Cell(window, TDistributionForm::gcCheck, 1), "x");
    window.SelectLibraryGridSetEditData(TDistributionForm::gcOrdered, 2, TVariant(std::string("2x")));
    // Row 1 is checked again but holds 0, and "2x" turns row 2's 1 into 0, so the sum is 0.
    EXPECT_EQ(window.TotalOrderedValue->GetCaption(), "0");
}

// Opens a line that already has a distribution and checks that the window rebuilds both group
// lists and both totals from it.
TEST_F(DistributionFormTest, TheViewLayoutShowsTheQuantitiesAndChangesNothing)
{
    auto groups = std::make_unique<TXarAcqzPOGroupDistList>();
    // A new list already has its one empty entry, so the first library is written into it and only
    // the second needs Add.
    groups->GetGroup(0).GroupCode = 1;
    groups->GetGroup(0).LibraryId = 10000;
    groups->GetGroup(0).Quantity = 2;
    TXarAcqzPOGroupDist& second = groups->Add(nullptr);
    second.GroupCode = 1;
    second.LibraryId = 10001;
    second.Quantity = 1;
    second.ReceivedQuantity = 1;
    line_->SetGroupDistribution(std::move(groups));
    // Matches the entries' sum, 2 + 1.
    line_->Quantity = 3;
    TDistributionForm& window = Open(1);
    EXPECT_EQ(window.GetCaption(), "View Distribution Groups");
    for (ui::TControl* control : std::initializer_list<ui::TControl*>{
             window.UnselectedList, window.SelectedList, window.SelectButton, window.NonSelectAllButton,
             window.SaveButton, window.SelectLibraryGrid})
        EXPECT_FALSE(control->GetEnabled()) << control->GetName();
    // Both entries carry group code 1, yet the group's name is listed once.
    EXPECT_EQ(Items(window.SelectedList), (std::vector<std::string>{"City Libraries"}));
    EXPECT_EQ(Items(window.UnselectedList), (std::vector<std::string>{"Branch Readers"}));
    EXPECT_EQ(window.TotalOrderedValue->GetCaption(), "3");
    // The distributed total comes from ReceivedQuantity, set to 1 on the second entry only.
    EXPECT_EQ(window.TotalDistributedValue->GetCaption(), "1");
    EXPECT_EQ(Cell(window, TDistributionForm::gcLibrary, 1), "Main Library");
    EXPECT_EQ(Cell(window, TDistributionForm::gcOrdered, 1), "2");
    // Calling the handler goes past the disabled grid, which proves that the handler itself turns
    // edits down in view mode.
    window.SelectLibraryGridSetEditData(TDistributionForm::gcOrdered, 1, TVariant(std::string("5")));
    EXPECT_EQ(window.TotalOrderedValue->GetCaption(), "3");
}

// The line window's button: the groups chosen there split the line's
// accounts by the lists' percentages, and Save hands them to the line.
TEST_F(DistributionFormTest, TheLineWindowSplitsItsAccountsByTheGroupsChosen)
{
    // Lives on the test's stack while the shared pointer refers to it, hence the reset to nullptr
    // at the end of the test.
    TCurrencyController currencies{nullptr};
    TCurrencyFormat* euro = currencies.GetFormats().Add();
    euro->SetCurrencyCode("EUR");
    euro->SetDecimalSeparator(".");
    euro->SetThousandSeparator(",");
    euro->SetDecimalDigits(2);
    euro->SetGroupingSize(3);
    euro->SetLeadingZero(true);
    euro->SetConversionValue(1);
    currencies.SetDefaultCurrency("EUR");
    InstallSharedCurrencyController(&currencies);
    auto links = std::make_shared<order_test::TRecordingOrderWindowLinks>();
    SetOrderWindowLinks(links);
    TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), 5144);
    ASSERT_NE(order, nullptr);
    // A reference into the order's own line list, so it is valid only as long as order is.
    TXarAcqzPODetail& line = order->GetLines()->GetDetail(0);
    auto* form = ui::Create<TAcqzPO_DtlForm>(&ui::Application());
    form->SetConnection(&session_->Connection());
    ASSERT_TRUE(form->OpenLine(line, *order, false, TAcqzPO_DtlForm::kUpdate));
    EXPECT_TRUE(form->DistributionButton->GetVisible());
    ASSERT_TRUE(form->DistributionButton->GetEnabled());
    // The window is modal: the click below returns only once it has closed. Its steps are
    // therefore queued beforehand and run while it is open.
    Responder().ExpectForm("TDistributionForm", [](ui::TForm& shown) {
        auto& window = dynamic_cast<TDistributionForm&>(shown);
        window.UnselectedList->SetSelected(0, true);
        window.SelectButton->Click();
        window.SaveButton->Click();
    });
    form->DistributionButton->Click();
    Responder().VerifyAndClear();
    // The first group listed has two libraries with one copy each, and their sum has reached the
    // copies edit.
    EXPECT_EQ(form->CopiesEdit->GetText(), "2");
    EXPECT_EQ(line.GetGroupDistribution(), nullptr);  // not before Save
    TXarAcqzPOAccountList* accounts = form->WorkingAccounts();
    ASSERT_EQ(accounts->Count(), 2);
    EXPECT_EQ(accounts->GetAccount(0).GetAccountId(), 2);
    // Digits 60 at scale 0, that is 60 percent; with the 40 of the second account the split covers
    // the whole line.
    EXPECT_EQ(accounts->GetAccount(0).GetPercent(), (TDecimalAmount{60, 0}));
    EXPECT_EQ(accounts->GetAccount(1).GetAccountId(), 3);
    EXPECT_EQ(accounts->GetAccount(1).GetPercent(), (TDecimalAmount{40, 0}));
    // Up to here the accounts and groups were the form's working copies; this click writes them to
    // the line.
    form->DoneBtn->Click();
    ASSERT_NE(line.GetGroupDistribution(), nullptr);
    EXPECT_EQ(line.GetGroupDistribution()->Count(), 2);
    EXPECT_EQ(line.DistributionGroupCount, 1);
    EXPECT_EQ(line.Quantity, 2);
    // Work the form left in the queue runs now, while the links and the currency controller are
    // still installed.
    ui::testing::ProcessEvents();
    SetOrderWindowLinks(nullptr);
    InstallSharedCurrencyController(nullptr);
}

}  // namespace
}  // namespace halvex
