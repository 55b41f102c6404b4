// "Process Lost/Damaged Item" over the stand-in server on loopback: a lost
// item and a damaged one charged with the cost the window computes, the
// server's refusal shown, a reused window whose reload fails, the items the
// window refuses, and the "Change Date" dialog.

#include <gtest/gtest.h>

#include "client/shell/msg_disp_test_support.h"
#include "client/cat/items/change_date_form.h"
#include "client/cat/items/item_loopback_test_support.h"
#include "client/cat/items/lost_damaged_form.h"
#include "client/cat/items/lost_damaged_record.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "utilities/int_unit.h"
#include "client/protocol/search/search_test_support.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/lost_damaged.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrOk;
using ui::TMsgDlgType;
using ui::testing::Click;
using ui::testing::ProcessEvents;
using ui::testing::TUiTest;

// The server is started once for the whole suite, so charges made by one test are still there in
// the next. Tests therefore compare the number of charges before and after, or count charges of
// one amount and kind, instead of expecting an empty list.
class LostDamagedLoopback : public TItemLoopbackTest {
protected:
    // The tests pick items by index: 0 has an original purchase price, 1 an invoice price, 2 lacks
    // a depreciation rate and 3 lacks a price of either kind.
    static void SetUpTestSuite() { barcodes_ = server::AddDemoLostDamagedItems(StartServer()); }
    void SetUp() override
    {
        TItemLoopbackTest::SetUp();
        controller_ = std::make_unique<TCurrencyController>();
        // USD, the default, and a pound worth 1.25 dollars.
        controller_->LoadFormats({
            {std::string("USD"), int64_t(1), int64_t(0), std::string("Dollar"), std::string("$"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(1),
             int64_t(1), int64_t(0)},
            {std::string("GBP"), int64_t(125), int64_t(2), std::string("Pound"), std::string("£"), int64_t(2),
             std::string("."), int64_t(3), int64_t(1), int64_t(0), int64_t(0), std::string(","), int64_t(0),
             int64_t(125), int64_t(2)},
        });
        // The shared controller is installed as a raw pointer while the fixture keeps ownership,
        // so it must be uninstalled before controller_ is reset.
        InstallSharedCurrencyController(controller_.get());
        // The login name matters later: the kept charge is expected to carry "alice" as its user.
        alice_ = Login("alice", "secret", {pkGeneral});
    }
    void TearDown() override
    {
        // The base fixture is torn down while the controller is still installed. The shared
        // pointer is cleared next and the object destroyed last, so the pointer never refers to a
        // freed controller.
        TItemLoopbackTest::TearDown();
        InstallSharedCurrencyController(nullptr);
        controller_.reset();
    }
    // Reads the server's catalogue directly rather than through the connection, so the tests see
    // what was really kept and not what a reply claimed.
    static std::vector<server::TLostDamagedCharge> Charges() { return server::LostDamagedCharges(server_->Catalogue()); }
    // Amounts are compared as text in the form the server keeps them, without trailing zeros: a
    // total shown as "$82.50" is looked up as "82.5".
    static size_t ChargesOf(const std::string& amount, bool lost)
    {
        size_t count = 0;
        // The comparison adds 1 for a charge that matches in both amount and kind, and 0
        // otherwise.
        for (const auto& charge : Charges()) count += charge.Amount == amount && charge.Lost == lost;
        return count;
    }

    static inline std::vector<std::string> barcodes_;
    std::unique_ptr<TCurrencyController> controller_;
};

TEST_F(LostDamagedLoopback, ChargesALostItemWithTheComputedCost)
{
    TLostDamagedForm* window = TLostDamagedForm::ProcessItem(Connection(), true, barcodes_[0]);
    ASSERT_TRUE(window->GetVisible());
    ASSERT_NE(window->GetRecord(), nullptr);
    // 100, 3 years and 200 days at 10 %, at most 50 %: 70; binding 5; 10 %.
    EXPECT_EQ(window->TitleEdit->GetText(), "Replacement costs explained /");
    // The 200 days beyond the third year add nothing: 3 x 10 % is 30 %, under the 50 % limit,
    // which leaves 70. With binding that is 75, and the surcharge of 7.50 is taken on the 75, not
    // on the 70.
    EXPECT_EQ(window->TotalReplacementCostLabel->GetCaption(), "$82.50");
    EXPECT_EQ(window->SurchargeAmountLabel->GetCaption(), "$7.50");
    EXPECT_FALSE(window->InvoiceUnitPriceEdit->GetVisible());
    EXPECT_TRUE(window->OriginalPurchasePriceEdit->GetVisible());
    // Without edit mode the costs are read-only.
    EXPECT_FALSE(window->BindingCostEdit->GetEnabled());

    // The answer is queued before the click because the message comes up while the request is
    // being handled.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Transaction Complete ");
    Click(window->ContinueButton);
    ProcessEvents();
    EXPECT_EQ(TLostDamagedForm::FindOpenWindow(), nullptr);
    ASSERT_EQ(ChargesOf("82.5", true), 1u);
    for (const auto& charge : Charges()) {
        // Charges left by other tests are skipped, as their user and note are not what is checked
        // here.
        if (charge.Amount != "82.5") continue;
        EXPECT_EQ(charge.Currency, "USD");
        EXPECT_EQ(charge.User, "alice");
        EXPECT_EQ(charge.Note,
                  "Lamination Cost: $0.00\r\nBinding Cost: $5.00\r\nSurcharge: $7.50\r\n"
                  "Depreciated Unit Price: $70.00\r\nTotal Replacement Cost: $82.50");
    }

    // The server refuses a second charge of the item as lost: its
    // diagnostic is listed and the window stays for another try.
    window = TLostDamagedForm::ProcessItem(Connection(), true, barcodes_[0]);
    // No message answer is queued this time: a refusal is expected in the message list, read below
    // through MessageLines, and not in a dialog.
    Click(window->ContinueButton);
    ProcessEvents();
    EXPECT_EQ(TLostDamagedForm::FindOpenWindow(), window);
    const std::vector<std::string> lines = MessageLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("already charged as lost"), std::string::npos) << lines.back();
    // Still one charge, the one from the first half of the test, so the refused request left
    // nothing behind.
    EXPECT_EQ(ChargesOf("82.5", true), 1u);
}

// A window closed is freed once the events run: the next item, scanned
// before that, gets a window of its own rather than the one going.
TEST_F(LostDamagedLoopback, TheNextItemDoesNotGoToAWindowBeingClosed)
{
    // Loading an item that is already charged as lost still works; it is the charge that the
    // server refuses.
    TLostDamagedForm* first = TLostDamagedForm::ProcessItem(Connection(), true, barcodes_[0]);
    ASSERT_TRUE(first->GetVisible());
    first->Close();
    TLostDamagedForm* next = TLostDamagedForm::ProcessItem(Connection(), false, barcodes_[1]);
    // Events have not run since Close, so the first window still exists and its address cannot
    // have been reused. That makes comparing the two pointers meaningful.
    ASSERT_NE(next, first);
    ProcessEvents();
    ASSERT_EQ(TLostDamagedForm::FindOpenWindow(), next);
    EXPECT_TRUE(next->GetVisible());
    EXPECT_NE(next->GetRecord(), nullptr);
    next->Close();
    ProcessEvents();
}

TEST_F(LostDamagedLoopback, DamagedItemWithAnInvoicePriceNeedsItsBindingCost)
{
    TLostDamagedForm* window = TLostDamagedForm::ProcessItem(Connection(), false, barcodes_[1]);
    ASSERT_TRUE(window->GetVisible());
    // The invoice price replaces the original price and its currency.
    EXPECT_TRUE(window->InvoiceUnitPriceEdit->GetVisible());
    EXPECT_FALSE(window->OriginalPurchasePriceEdit->GetVisible());
    EXPECT_FALSE(window->OriginalPurchaseCurrencyCombo->GetVisible());
    EXPECT_EQ(window->LaminationStatusEdit->GetText(), "Paperboard");
    // No binding cost is included yet, and Continue must stop on that before anything is sent.
    EXPECT_EQ(window->TotalReplacementCostLabel->GetCaption(), "$40.00");

    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Binding Cost Required.");
    Click(window->ContinueButton);
    EXPECT_TRUE(Charges().empty() || ChargesOf("43.5", false) == 0);

    // A typed binding cost passes the check.
    Click(window->EditButton);
    EXPECT_TRUE(window->BindingCostEdit->GetEnabled());
    // The value is in ten-thousandths, so 35000 is 3.50. It raises the total from 40.00 to exactly
    // 43.50, so no surcharge is added for this item.
    window->BindingCostEdit->SetValue(35000);
    // Called directly in place of moving the focus out of the field; the total is checked after
    // this step.
    window->CostFieldExit();
    EXPECT_EQ(window->TotalReplacementCostLabel->GetCaption(), "$43.50");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Transaction Complete ");
    Click(window->ContinueButton);
    ProcessEvents();
    EXPECT_EQ(ChargesOf("43.5", false), 1u);
}

TEST_F(LostDamagedLoopback, AFailedReloadLeavesNothingToCharge)
{
    TLostDamagedForm* window = TLostDamagedForm::ProcessItem(Connection(), false, barcodes_[0]);
    ASSERT_TRUE(window->GetVisible());
    // Taken after the first load and before the failing one, so the final comparison covers all
    // that the reused window does.
    const size_t before = Charges().size();
    // The same window for a barcode the database does not know: it must not
    // keep the first item to charge.
    TLostDamagedForm* again = TLostDamagedForm::ProcessItem(Connection(), false, "39609999999999");
    EXPECT_EQ(again, window);
    // The record belongs to the window's search, so a failed reload must leave this pointer null
    // rather than pointing at the previous item's record.
    EXPECT_EQ(window->GetRecord(), nullptr);
    // Calls the handler itself, so the result does not depend on whether the button can be
    // clicked. Without a record the window closes and sends no charge.
    window->ContinueButtonClick();
    ProcessEvents();
    EXPECT_EQ(TLostDamagedForm::FindOpenWindow(), nullptr);
    EXPECT_EQ(Charges().size(), before);
}

TEST_F(LostDamagedLoopback, RefusesItemsWithoutRateOrPrice)
{
    // Queued before ProcessItem because the refusal appears during the load. The returned window
    // is not kept, since it is on its way out and is gone once the events have run.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Depreciation Rate is not set");
    TLostDamagedForm::ProcessItem(Connection(), true, barcodes_[2]);
    ProcessEvents();
    EXPECT_EQ(TLostDamagedForm::FindOpenWindow(), nullptr);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation,
                              "Item is not linked to invoice and does not have a purchase price.");
    TLostDamagedForm::ProcessItem(Connection(), true, barcodes_[3]);
    ProcessEvents();
    EXPECT_EQ(TLostDamagedForm::FindOpenWindow(), nullptr);
}

TEST_F(LostDamagedLoopback, ACurrencyChangeShowsTheRateOfTheFactors)
{
    TLostDamagedForm* window = TLostDamagedForm::ProcessItem(Connection(), true, barcodes_[0]);
    ASSERT_TRUE(window->GetVisible());
    Click(window->EditButton);
    window->OriginalPurchaseCurrencyCombo->SetItemIndex(1);  // GBP
    // The handler is called explicitly, so the test does not rely on SetItemIndex raising a change
    // event.
    window->OriginalPurchaseCurrencyComboChange();
    // The rate comes from the GBP factor loaded in SetUp, 125 with 2 decimals. It turns the price
    // of 100 into 125 dollars before depreciation.
    EXPECT_EQ(window->ExchangeRateEdit->GetText(), "1.25");
    // 125 at 70 % is 87.50; binding 5; 10 %: 101.75.
    EXPECT_EQ(window->TotalReplacementCostLabel->GetCaption(), "$101.75");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Lost/Damaged Transaction Canceled");
    Click(window->CancelButton);
}

TEST_F(LostDamagedLoopback, CancelChargesNothing)
{
    const size_t before = Charges().size();
    TLostDamagedForm* window = TLostDamagedForm::ProcessItem(Connection(), false, barcodes_[0]);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Lost/Damaged Transaction Canceled");
    Click(window->CancelButton);
    ProcessEvents();
    EXPECT_EQ(TLostDamagedForm::FindOpenWindow(), nullptr);
    EXPECT_EQ(Charges().size(), before);
}

TEST_F(LostDamagedLoopback, TheServerRefusesAChargeOfNothing)
{
    // The request as the window sends it, with a cost of 0: the task says
    // false and gives the reason; nothing is kept.
    const size_t before = Charges().size();
    // Built by hand and sent straight over the connection, so the window's own checks play no part
    // and the server's rule is tested by itself.
    TXarESLostDamagedItemRequest request(Connection());
    request.SetRecordId(1);
    request.SetLost(true);
    TCurrencyUnit zero;
    zero.SetCurrencyCode("USD");
    zero.SetValue(TDecimalAmount{0, 2});
    request.SetReplacementCost(zero);
    request.SetNote("Total Replacement Cost: $0.00");
    std::unique_ptr<TXarMessage> reply = Connection()->SendRequest(request);
    // The cast gives null for any other kind of reply. The response points into reply, which keeps
    // ownership and must outlive it.
    auto* response = dynamic_cast<TXarExtendedServicesResponse*>(reply.get());
    ASSERT_NE(response, nullptr);
    ASSERT_NE(response->GetTaskPackage(), nullptr);
    EXPECT_EQ(response->GetTaskPackage()->GetPackageType(), kLostDamagedPackageOid);
    TXarLostDamagedItemResponse& result = response->GetTaskPackage()->AsLostDamaged();
    // The refusal travels inside a normal task package: the reply itself arrives, and the failure
    // shows in the success flag and its single diagnostic.
    EXPECT_FALSE(result.GetSuccess());
    ASSERT_EQ(result.GetDiagnosticCount(), 1);
    EXPECT_NE(result.GetDiagnostic(0)->GetMessage().find("is not above 0"), std::string::npos)
        << result.GetDiagnostic(0)->GetMessage();
    EXPECT_EQ(Charges().size(), before);
}

TEST(LostDamagedRequest, SettersNeedTheRequestPart)
{
    // A request can be made and filled without a connection, as nothing is sent. The record id
    // goes to position 0 of the request part and the lost flag to position 1.
    TXarESLostDamagedItemRequest request(nullptr);
    EXPECT_EQ(request.GetPackageType(), kLostDamagedPackageOid);
    request.SetRecordId(42);
    request.SetLost(false);
    EXPECT_EQ(request.GetRequestPart()[0].GetInt(), 42);
    EXPECT_FALSE(request.GetRequestPart()[1].GetBool());
}

class ChangeDateDialog : public TUiTest {};

TEST_F(ChangeDateDialog, ExpirationModeAndThePast)
{
    // Date() is midnight today and one day counts as 1, so this is tomorrow at 14:30 whatever the
    // time of the run.
    const TDateTime tomorrow = Date() + 1 + EncodeTime(14, 30, 0, 0);
    auto* dialog = ui::Create<TChangeDateForm>(&ui::Application(), TChangeDateForm::kExpirationDateMode, tomorrow);
    EXPECT_EQ(dialog->DateLabel->GetCaption(), "New Expiration Date:");
    EXPECT_EQ(dialog->GetHelpContext(), 3763);
    EXPECT_EQ(dialog->TimePicker->GetHelpContext(), 3765);
    // A day is 1.0, so 1.0 / 86400 allows a difference of one second, enough for rounding when
    // date and time are split and joined again.
    EXPECT_NEAR(dialog->GetDateTime(), tomorrow, 1.0 / 86400);
    ui::TComponent::Free(dialog);

    // Two days back is in the past at any hour of the run, so saving must ask for confirmation.
    auto* due = ui::Create<TChangeDateForm>(&ui::Application(), 3, Date() - 2 + EncodeTime(9, 0, 0, 0));
    EXPECT_EQ(due->DateLabel->GetCaption(), "New Due Date:");
    // The callback runs while ShowModal is active, and its two Save clicks use up the two message
    // answers in order: Cancel first, then OK.
    Responder()
        .ExpectForm("TChangeDateForm",
                    [](ui::TForm& form) {
                        auto& change = dynamic_cast<TChangeDateForm&>(form);
                        Click(change.SaveButton);  // the past: Cancel keeps the dialog
                        // A modal result of 0 means the dialog has not been told to close, so the
                        // second click still acts on an open dialog.
                        EXPECT_EQ(form.GetModalResult(), 0);
                        Click(change.SaveButton);  // OK takes it
                    },
                    mrCancel)
        .ExpectMessage(mrCancel, TMsgDlgType::mtConfirmation, "You have selected a date and time that is in the past.")
        .ExpectMessage(mrOk, TMsgDlgType::mtConfirmation, "You have selected a date and time that is in the past.");
    // This mrOk differs from the mrCancel given to ExpectForm, which shows that the result was set
    // by the confirmed Save click.
    EXPECT_EQ(due->ShowModal(), mrOk);
}

}  // namespace
}  // namespace halvex
