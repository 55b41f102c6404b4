// The reminder filter's terms in each list, the acquisition reminder
// record's defaults and id, and the dialogs' checks: the remark's length in
// characters, the ignore-until increments from the original day, and the
// request window's choice rules.
#include <gtest/gtest.h>

#include "client/acqz/reminders/acquisition_reminder_record.h"
#include "client/acqz/reminders/reminder_dialogs.h"
#include "client/acqz/reminders/reminders_manager.h"
#include "client/opac/search/search_start.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

// Runs each filter through both query functions, because the same fields give different terms in
// the two lists. Terms are compared as whole vectors, so a change in their order fails as surely
// as a missing term.
TEST(ReminderQueryTest, FilterFieldsGiveTermsInOrder)
{
    TRemindersManager fresh;
    EXPECT_EQ(fresh.Module, -1);
    EXPECT_EQ(fresh.FromDate, kNoReminderDate);
    EXPECT_EQ(fresh.ToDate, kNoReminderDate);

    const TDateTime march1 = EncodeDate(2026, 3, 1), march9 = EncodeDate(2026, 3, 9);
    struct TCase {
        const char* Name;
        TRemindersManager Filter;
        std::vector<TReminderTerm> Acquisitions, Serials;
        bool AcqPrivate, SerialPrivate;
    };
    TRemindersManager onlyModule;
    onlyModule.Module = 1;
    // Holdings are the only field that counts without a module. The acquisition query comes out
    // empty, while the serial query gives just the holdings term and drops the type and location
    // set here.
    TRemindersManager noModule;
    noModule.ReminderType = 2;
    noModule.LocationId = 10000;
    noModule.HoldingsId = 77;
    TRemindersManager everything;
    everything.Module = 1;
    // Type 0 must still produce a term with the text "0"; a check for zero instead of -1 would
    // lose it.
    everything.ReminderType = 0;
    everything.LocationId = 10000;
    everything.FromDate = march1;
    everything.ToDate = march9;
    everything.PurchaseOrderId = 5120;
    everything.OrderLineId = 1;
    everything.VendorId = 130;
    everything.OrderType = 1;
    // With no type or location the dates take first place, so vendor 130 arrives third and
    // PrivateSet stays false in both lists.
    TRemindersManager datesFirst;
    datesFirst.Module = 0;
    datesFirst.FromDate = march1;
    datesFirst.ToDate = march9;
    datesFirst.VendorId = 130;
    // Relation 4 marks the lower end of the range and 2 the upper, both as yyyymmdd text.
    const TReminderTerm from{5054, 4, "20260301"}, to{5054, 2, "20260309"};
    const TCase cases[] = {
        {"only the module", onlyModule, {}, {}, false, false},
        {"no module", noModule, {}, {{12104, 0, "77"}}, false, true},
        {"every field", everything,
         {{5052, 0, "0"}, {5053, 0, "10000"}, from, to, {5055, 0, "5120"}, {5056, 0, "1"}, {5057, 0, "130"},
          {5062, 0, "1"}},
         {{5052, 0, "0"}, {5053, 0, "10000"}, from, to, {5057, 0, "130"}}, true, true},
        {"the dates first", datesFirst, {from, to, {5057, 0, "130"}}, {from, to, {5057, 0, "130"}}, false, false},
    };
    for (const TCase& c : cases) {
        const TReminderQuery acq = AcquisitionReminderQuery(c.Filter);
        const TReminderQuery serial = SerialReminderQuery(c.Filter);
        EXPECT_EQ(acq.Terms, c.Acquisitions) << c.Name;
        EXPECT_EQ(acq.PrivateSet, c.AcqPrivate) << c.Name;
        EXPECT_EQ(serial.Terms, c.Serials) << c.Name;
        EXPECT_EQ(serial.PrivateSet, c.SerialPrivate) << c.Name;
    }
}

// The empty string does not count as digits and a leading blank is refused, while leading zeros
// are accepted.
TEST(ReminderQueryTest, AllDigits)
{
    for (const auto& [text, expected] : std::vector<std::pair<std::string, bool>>{
             {"", false}, {"0012", true}, {"12a", false}, {" 12", false}, {"7", true}})
        EXPECT_EQ(IsAllDigits(text), expected) << '"' << text << '"';
}

// The record id is text and the reminder id is its number: "42" reads back as 42, and text that is
// no number, such as "x1", reads back as -1 instead of keeping the earlier 42.
TEST(AcquisitionReminderRecordTest, DefaultsAndIdentifier)
{
    TAcquisitionReminderRecord record;
    EXPECT_EQ(TXarGenericRecord::GetSchemaIdentifier(*record.GetRoot()), "1.2.840.10003.13.1000.24.30");
    EXPECT_EQ(record.GetPurchaseOrderId(), -1);
    EXPECT_EQ(record.GetOrderLineId(), -1);
    EXPECT_EQ(record.GetQuantity(), 0);
    EXPECT_EQ(record.GetReminderType(), 0);
    EXPECT_FALSE(record.GetRenewalAllowed());
    record.SetRecordId("42");
    EXPECT_EQ(record.GetReminderId(), 42);
    EXPECT_EQ(record.GetRecordId(), "42");
    record.SetRecordId("x1");
    EXPECT_EQ(record.GetReminderId(), -1);
}

class ReminderDialogsTest : public ui::testing::TUiTest {};

// Every increment is added to the day that was loaded, not to the date now shown. The items are
// clicked out of order to prove it: item 2 gives 15 March, and item 0 after it gives 2 March, not
// 16 March. The loaded time of 15:30 is dropped, since the results are compared with plain days.
TEST_F(ReminderDialogsTest, IncrementsCountFromTheOriginalDay)
{
    TSerialsIgnoreUntilForm dialog(&ui::Application());
    const TDateTime original = EncodeDateTime(2026, 3, 1, 15, 30, 0, 0);
    dialog.LoadSerial(7, 0, original);
    const int days[] = {1, 7, 14, 21, 28, 30};
    for (int item : {2, 0, 5, 1, 4, 3}) {
        dialog.IgnoreDateRadioGroup->SetItemIndex(item);
        dialog.IncrementClick();
        EXPECT_EQ(dialog.GetNewDate(), EncodeDate(2026, 3, 1) + days[item]) << item;
    }
    // Back to the original day: nothing changed.
    dialog.NewDateTime->SetDateTime(original);
    // The expected message is set up before the click that raises it. An unchanged date ends the
    // dialog with mrCancel, so the caller sees no change.
    Responder().ExpectMessage(ui::mrOk, "The date has not been changed.");
    dialog.OKBtnClick();
    EXPECT_EQ(dialog.GetModalResult(), ui::mrCancel);
    Responder().VerifyAndClear();
}

TEST_F(ReminderDialogsTest, NoReminderIsRefused)
{
    TSerialsIgnoreUntilForm dialog(&ui::Application());
    dialog.LoadSerial(-1, 0, EncodeDate(2026, 3, 1));
    // The date is moved by a day so that the unchanged-date message cannot be the one that
    // appears; what remains to refuse is the id of -1.
    dialog.NewDateTime->SetDateTime(EncodeDate(2026, 3, 2));
    Responder().ExpectMessage(ui::mrOk, "The reminder ID is invalid.");
    dialog.OKBtnClick();
    Responder().VerifyAndClear();
}

// Walks the remark check through its edges. Sixty accented letters take 120 bytes yet pass, and
// one more letter makes 61 characters and is refused. Passing shows as the next message, about the
// holdings, because these windows have none set.
TEST_F(ReminderDialogsTest, RemarkLengthIsCountedInCharacters)
{
    // Sixty two-byte characters pass the check and reach the next one.
    std::string sixty;
    for (int i = 0; i < 60; ++i) sixty += "\xc3\xa9";
    const struct {
        std::string Remark;
        const char* Message;
    } cases[] = {
        {"", "You must enter text in the remark box."},
        {sixty + "e", "Remark must be 60 characters or less."},
        {sixty, "The reminder is not processed: Error in holdings ID or reminders type."},
        {"   ", "The reminder is not processed: Error in holdings ID or reminders type."},
    };
    // Each case gets a new window, so no text or state carries over from the one before.
    for (const auto& c : cases) {
        // The window closes itself (and goes) after the last refusal.
        auto* window = ui::Create<TSerialsAddRemindersForm>(&ui::Application());
        window->RemarkEdit->SetText(c.Remark);
        Responder().ExpectMessage(ui::mrOk, c.Message);
        window->OKBtnClick();
        Responder().VerifyAndClear();
        // Lets a pending close take effect before the next line asks whether the window is still
        // there. Only a window that is still open is freed, as one that closed itself must not be
        // freed twice.
        ui::testing::ProcessEvents();
        if (IsFormOpen(window)) ui::TComponent::Free(window);
    }
}

// The add window is shared: asking again while it is open returns the same object. The fields are
// given values other than -1 first, so the checks fail if the second request leaves the first
// opener's order or issue in place.
TEST_F(ReminderDialogsTest, AnOpenerGetsTheOpenWindowWithItsStateReset)
{
    auto* caller = new TSerialsGeneralRemindersRequestForm(&ui::Application());
    TSerialsAddRemindersForm* first = TSerialsAddRemindersForm::GetAddReminderForm(caller);
    first->PurchaseOrderId = 5120;
    first->IssueId = 4;
    first->Module = 1;
    first->Show();
    TSerialsAddRemindersForm* second = TSerialsAddRemindersForm::GetAddReminderForm(caller);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->PurchaseOrderId, -1);
    EXPECT_EQ(second->IssueId, -1);
    EXPECT_EQ(second->Module, -1);
    EXPECT_EQ(second->GetHoldingsRecord(), nullptr);
    ui::TComponent::Free(caller);
}

// Each choice of kind resets the order type box: button 8 fixes it on entry 1 and locks it, button
// 5 unlocks it with nothing chosen, and button 3 locks it again. OK is disabled until a kind is
// chosen.
TEST_F(ReminderDialogsTest, RequestChoiceRules)
{
    auto* window = new TSerialsGeneralRemindersRequestForm(&ui::Application());
    EXPECT_FALSE(window->OKBtn->GetEnabled());
    EXPECT_FALSE(window->OrderTypeCombo->GetEnabled());
    // The entries are added by hand, and their order matters: index 1, expected below for button
    // 8, is "Serial" in this list.
    window->OrderTypeCombo->GetItems().Add("Monograph");
    window->OrderTypeCombo->GetItems().Add("Serial");
    window->TypeButtons[8]->SetChecked(true);
    EXPECT_TRUE(window->OKBtn->GetEnabled());
    EXPECT_EQ(window->OrderTypeCombo->GetItemIndex(), 1);
    EXPECT_FALSE(window->OrderTypeCombo->GetEnabled());
    window->TypeButtons[5]->SetChecked(true);
    EXPECT_TRUE(window->OrderTypeCombo->GetEnabled());
    EXPECT_EQ(window->OrderTypeCombo->GetItemIndex(), -1);
    window->TypeButtons[3]->SetChecked(true);
    EXPECT_FALSE(window->OrderTypeCombo->GetEnabled());
    EXPECT_TRUE(window->LocationBox->GetEnabled());
    // One date box only: nothing opens.
    window->ToDateTime->SetChecked(false);
    Responder().ExpectMessage(ui::mrOk, "If you want to specify a date range, you must enter both date boxes.");
    window->OKBtnClick();
    Responder().VerifyAndClear();
    ui::TComponent::Free(window);
}

}  // namespace
}  // namespace halvex
