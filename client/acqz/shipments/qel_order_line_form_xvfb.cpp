// "Order Line Editor - Qel" on a real X server (run under xvfb-run) over the
// stand-in as dora: a screenshot of each tab the line shows; and by keys
// alone from "Unit Price:": a price, Tab to the discount, Ctrl+Tab to
// Locations, Tab to Add and Space, a participant from the cell's list, its
// copies, and Alt+S saving the line with its accounts at 100 %; and from
// "Set" on a set's volume tab: a set price over a range of volumes; a
// serial's end date and expected issues on its enumeration tab, saved past
// the date warning; a renewal's price; a note added through the notes window.

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "client/acqz/orders/order_window_links.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/acqz/shipments/qel_order_line_form.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/general_data_module.h"
#include "components/currency_controller.h"
#include "components/currency_edit.h"
#include "components/currency_label.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/date_time.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Runs the editor against a test server inside the process, so each test starts from its own login
// and order data. The order is fetched per test and kept by the fixture, because the form edits
// its line and the tests read that line afterwards.
class QelOrderLineXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // If a script or window hangs, SIGALRM ends the whole process after 180 seconds instead of
        // blocking the run. TearDown cancels it with alarm(0).
        alarm(180);
        folders_.emplace("qel-order-line-xvfb");
        po_hdr_test::RegisterOrderWindowClasses();
        RegisterExtendedServicesClasses();
        // The handler has to be in place before LogIn opens a connection through it.
        SetConnectionHandler(&handler_);
        server_.emplace();
        // The user is added once the server exists and before the login that depends on it.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "dora", "reasons");
        handler_.SetCurrentConnection(connection_);
        // The parameters come over the connection, so this can only follow the login.
        LoadOPACParameters(*connection_);
        po_hdr_test::RequestOrderWindowParameters(*connection_);
        bool loaded = false;
        TGeneralDataModule::LoadCurrencyFormats(currencies_, loaded);
        // A plain pointer to the fixture's own member is installed, so TearDown withdraws it
        // before the fixture is destroyed.
        InstallSharedCurrencyController(&currencies_);
    }
    // Takes things down in the order of their dependence: the form while its connection and
    // currencies still exist, then the connection, then the server it talks to, and the user
    // folders last.
    void TearDown() override
    {
        // form_ is null once a window has closed, since the OnClosed handlers reset it; without
        // that the same form would be freed twice.
        if (form_) ui::TComponent::Free(form_);
        ui::testing::ProcessEvents();
        InstallSharedCurrencyController(nullptr);
        SetConnectionHandler(nullptr);
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Opens the first line of the order. It gives null when the order cannot be fetched or the
    // form declines the line; in the second case form_ stays set so that TearDown frees the form.
    TAcqzPO_Dtl_QelForm* OpenLine(int64_t orderId, int mode, bool renewal = false)
    {
        order_ = po_hdr_test::FetchOrder(*connection_, orderId);
        EXPECT_NE(order_, nullptr);
        if (!order_) return nullptr;
        form_ = ui::Create<TAcqzPO_Dtl_QelForm>(&ui::Application());
        form_->SetConnection(connection_);
        // Records the closing for scripts that wait on closed_ and forgets the form. A test that
        // replaces this handler has to reset form_ itself.
        form_->OnClosed = [this] {
            closed_ = true;
            form_ = nullptr;
        };
        if (!form_->ShowOrderLine(order_->GetLines()->GetDetail(0), *order_, renewal, mode)) return nullptr;
        return form_;
    }
    // Uses EXPECT rather than ASSERT, so one bad picture does not keep the remaining tabs from
    // being taken.
    void Shoot(ui::TForm& form, const std::string& name)
    {
        // Handles pending events first, so that a tab just switched to has been painted before the
        // snapshot.
        ui::testing::PumpFor(300);
        const ui::TBitmap shot = form.Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name)) << name;
    }

    // Folders and server are optional so that SetUp and TearDown, not the fixture's constructor
    // and destructor, decide when they begin and end.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TCurrencyController currencies_{nullptr};
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    // Must outlive the open form, which was given a reference to this order and its line.
    TPartialPtr<TXarRecAcqzPO> order_;
    TAcqzPO_Dtl_QelForm* form_ = nullptr;
    bool closed_ = false;
};

using QelOrderLineScreenshot = QelOrderLineXvfb;
using QelOrderLineKeyboard = QelOrderLineXvfb;

TEST_F(QelOrderLineScreenshot, EachTabOfACancelledParticipantLine)
{
    TAcqzPO_Dtl_QelForm* form = OpenLine(5681, TAcqzPO_Dtl_QelForm::kCancel);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    Shoot(*form, "qel_order_line_header.png");
    form->LineItemPageControl->SetActivePage(form->LocationsSheet);
    // The page is switched in code, so the change handler is called by hand to do what a user's
    // click on the tab would cause.
    form->LineItemPageControlChange();
    Shoot(*form, "qel_order_line_locations.png");
    form->LineItemPageControl->SetActivePage(form->EnrichedSheet);
    form->LineItemPageControlChange();
    Shoot(*form, "qel_order_line_enriched.png");
    form->LineItemPageControl->SetActivePage(form->AccountSheet);
    form->LineItemPageControlChange();
    Shoot(*form, "qel_order_line_accounts.png");
    form->OuterPages->SetActivePage(form->BibInfoSheet);
    Shoot(*form, "qel_order_line_bibliographic.png");
}

TEST_F(QelOrderLineScreenshot, TheVolumeTabOfASet)
{
    TAcqzPO_Dtl_QelForm* form = OpenLine(5683, TAcqzPO_Dtl_QelForm::kUpdate);
    ASSERT_NE(form, nullptr);
    // The control takes its value as a whole number of digits at CurrencyAmountScale, so 25 has to
    // be rescaled first; at a scale of 4, for example, it would be 250000.
    form->VolPriceEdit->SetValue(TDecimalAmount::Parse("25").Rescaled(CurrencyAmountScale).Digits);
    form->VolLocationCombo->SetItemIndex(form->VolLocationCombo->GetItems().IndexOf("North Participant Library"));
    // Selecting an index in code is not enough: this handler brings the default year and account,
    // and without them VolumeChecks would refuse the Apply below and show a message box.
    form->VolLocationComboChange();
    form->ApplyBtnClick();
    // The range still runs from one number to the same number, so a single part results.
    ASSERT_EQ(form->WorkingVolumes()->Count(), 1);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // The test never selects a page, so this shows that a set opens on its volume tab.
    ASSERT_EQ(form->LineItemPageControl->GetActivePage(), form->VolumeSheet);
    Shoot(*form, "qel_order_line_volumes.png");
}

TEST_F(QelOrderLineScreenshot, TheEnumerationTabOfASerialAndItsRenewalTab)
{
    TAcqzPO_Dtl_QelForm* form = OpenLine(5820, TAcqzPO_Dtl_QelForm::kUpdate);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    form->LineItemPageControl->SetActivePage(form->EnumerationSheet);
    form->LineItemPageControlChange();
    EXPECT_TRUE(form->StartDateTimePicker->GetChecked());
    Shoot(*form, "qel_order_line_enumeration.png");
    // The first form goes before OpenLine replaces order_, because the form still refers to that
    // order.
    ui::TComponent::Free(form);
    ui::testing::ProcessEvents();
    // Reset by hand: if the second OpenLine failed to fetch the order it would return before
    // assigning form_, and TearDown would free the dead form.
    form_ = nullptr;
    TAcqzPO_Dtl_QelForm* renewed = OpenLine(5820, TAcqzPO_Dtl_QelForm::kRenew, true);
    ASSERT_NE(renewed, nullptr);
    ASSERT_TRUE(ui::testing::ShowAndWait(*renewed));
    // Renew mode is expected to bring up the renewal tab by itself.
    ASSERT_EQ(renewed->LineItemPageControl->GetActivePage(), renewed->RenewalSheet);
    Shoot(*renewed, "qel_order_line_renewal.png");
}

TEST_F(QelOrderLineKeyboard, APriceAndAParticipantAddedAndSaved)
{
    TAcqzPO_Dtl_QelForm* form = OpenLine(5682, TAcqzPO_Dtl_QelForm::kUpdate);
    ASSERT_NE(form, nullptr);
    ui::TStringTree* tree = form->LineLocationTree;
    // Looks the row up afresh on each call and gives null until it exists, so a waiting step can
    // poll it before the row is added and holds no pointer across changes to the list.
    const auto entry = [form](int i) -> const TXarAcqzMultipleLocationRecord* {
        TXarAcqzMultipleLocationList* places = form->WorkingLocations();
        return places && places->Count() > i ? &places->GetLocation(i) : nullptr;
    };
    // Points into order_, not into the form, so it can still be read after the window has closed.
    TXarAcqzPODetail* line = &order_->GetLines()->GetDetail(0);
    bool closed = false;
    // Replaces the handler set by OpenLine, so form_ is reset here too. The local flag is tested
    // first in the waiting steps, since tree may not be used once the form has gone.
    form->OnClosed = [this, &closed] {
        closed = true;
        form_ = nullptr;
    };
    TKeyScript script;
    // Row 0 is the participant already on the line, so the new one is entry(1). Its account 2 is
    // never typed; it has to arrive with the choice of participant. Three steps to the right then
    // lead to the quantity column, and the first Return there opens the cell while the second
    // commits the 2. Each waiting step keeps the next keys from arriving before the form has
    // caught up.
    script.WaitForWindow("Order Line Editor")
        .ExpectFocus("UnitPriceEdit")
        .Keys("ctrl+a")
        .Type("25")
        .Keys("Tab")
        .ExpectFocus("DiscountEdit")
        .Keys("ctrl+Tab")
        .WaitFor("the Locations tab", [form] { return form->LineItemPageControl->GetActivePage() == form->LocationsSheet; })
        .ExpectFocus("LineLocationTree")
        .Keys("Tab")
        .ExpectFocus("AddButton")
        .Keys("space")
        .WaitFor("the new row's participant list", [tree, entry] { return entry(1) && tree->IsEditing(); })
        .Keys("Down")
        .Keys("Return")
        .Keys("Return")
        .WaitFor("a participant with its account",
                 [&closed, tree, entry] { return !closed && !tree->IsEditing() && entry(1)->LocationId != -1 && entry(1)->AccountId == 2; })
        .Keys("Right")
        .Keys("Right")
        .Keys("Right")
        .WaitFor("the Order Quantity column", [tree] { return tree->GetFocusedColumn() == TAcqzPO_Dtl_QelForm::lcOrdered; })
        .Keys("Return")
        .WaitFor("the quantity edited", [tree] { return tree->IsEditing(); })
        .Keys("ctrl+a")
        .Type("2")
        .Keys("Return")
        .WaitFor("two copies there", [&closed, tree, entry] { return !closed && !tree->IsEditing() && entry(1)->Copies == 2; })
        .Keys("alt+s")
        .WaitFor("the line saved", [&closed] { return closed; });
    // Started before the window is shown; the script's own first step waits for the window to
    // appear.
    script.Start();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    // Checked before the line is read: the values below count as saved only if Alt+S really closed
    // the editor.
    ASSERT_TRUE(closed);
    // Two copies were typed for the new participant, so the other two belong to the one already
    // there.
    EXPECT_EQ(line->Quantity, 4);
    ASSERT_NE(line->GetUnitPrice(), nullptr);
    EXPECT_EQ(line->GetUnitPrice()->GetValue(), TDecimalAmount::Parse("25"));
    ASSERT_NE(line->GetMultipleLocations(), nullptr);
    EXPECT_EQ(line->GetMultipleLocations()->Count(), 2);
    // Both participants pay from Books: one account, the whole line.
    ASSERT_EQ(line->GetAccounts()->Count(), 1);
    EXPECT_EQ(line->GetAccounts()->GetAccount(0).GetAccountId(), 2);
    EXPECT_EQ(line->GetAccounts()->GetAccount(0).GetPercent(), po_decimal::Whole());
    ASSERT_NE(line->GetAccounts()->GetAccount(0).GetAmount(), nullptr);
    // Four copies at 25 make 100, with the discount field passed over by Tab and left as it was.
    EXPECT_EQ(line->GetAccounts()->GetAccount(0).GetAmount()->GetValue(), TDecimalAmount::Parse("100"));
}

// A three-volume set at a set price, by keys from "Set".
TEST_F(QelOrderLineKeyboard, ASetOfThreeVolumesAtASetPrice)
{
    TAcqzPO_Dtl_QelForm* form = OpenLine(5683, TAcqzPO_Dtl_QelForm::kUpdate);
    ASSERT_NE(form, nullptr);
    // Apply adds to this same list, so the pointer can be polled while the script runs. The form
    // stays open to the end of the test, which keeps it valid.
    const TXarAcqzVolumePartList* parts = form->WorkingVolumes();
    TKeyScript script;
    // Space ticks the set box, which the changed caption confirms. From is filled before To
    // because a change of From copies itself into To. Typing N picks the North library by its
    // first letter, and the year and account then follow from the location, so the script waits
    // for the account before it presses Apply.
    script.WaitForWindow("Order Line Editor")
        .ExpectFocus("SetCheckBox")
        .Keys("space")
        .WaitFor("the set price", [form] { return form->VolPriceLabel->GetCaption() == "Set Price:"; })
        .Keys("Tab")
        .ExpectFocus("VolPriceEdit")
        .Keys("ctrl+a")
        .Type("90")
        .Keys("Tab")
        .ExpectFocus("FromEdit")
        .Keys("ctrl+a")
        .Type("1")
        .Keys("Tab")
        .ExpectFocus("ToEdit")
        .Keys("ctrl+a")
        .Type("3")
        .Keys("Tab")
        .ExpectFocus("VolLocationCombo")
        .Type("N")
        .WaitFor("North's account", [form] { return form->MVAccountCombo->GetItemIndex() >= 0; })
        .Keys("Tab")
        .ExpectFocus("ApplyBtn")
        .Keys("space")
        .WaitFor("three volumes", [parts] { return parts->Count() == 3; });
    script.Start();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    ASSERT_EQ(parts->Count(), 3);
    // The set price of 90 is divided over three volumes at quantity 1, giving 30 each, and the
    // designations are the numbers of the range.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parts->GetVolumePart(i).VolumeDesignation, std::to_string(i + 1));
        EXPECT_EQ(parts->GetVolumePart(i).GetUnitPrice().GetValue(), TDecimalAmount::Parse("30"));
        EXPECT_EQ(parts->GetVolumePart(i).LocationId, 30000);
    }
    // One copy per volume adds up to three.
    EXPECT_EQ(form->CopiesEdit->GetText(), "3");
    // Three parts paying from the same account are merged into one share that carries the whole.
    // The working lists are read here because the test does not save the line.
    ASSERT_EQ(form->WorkingAccounts()->Count(), 1);
    EXPECT_EQ(form->WorkingAccounts()->GetAccount(0).GetAccountId(), 2);
    EXPECT_EQ(form->WorkingAccounts()->GetAccount(0).GetPercent(), po_decimal::Whole());
}

// Ctrl+Tab from the header to a tab further on: as many presses as there
// are tabs shown on the way.
std::string CtrlTabsTo(const TAcqzPO_Dtl_QelForm& form, const ui::TTabSheet* target)
{
    // With the pages Header, Locations, a hidden one and Enumeration, the way to Enumeration gives
    // "ctrl+Tab ctrl+Tab": the header itself adds no press and neither does the hidden page.
    std::string keys;
    bool counting = false;
    for (int i = 0; i < form.LineItemPageControl->GetPageCount(); ++i) {
        ui::TTabSheet* sheet = form.LineItemPageControl->GetPage(i);
        if (sheet == form.HeaderSheet) counting = true;
        else if (counting && sheet->GetTabVisible()) keys += keys.empty() ? "ctrl+Tab" : " ctrl+Tab";
        // Leaves the loop after the target has been counted, so the press that lands on it is
        // included.
        if (sheet == target) break;
    }
    return keys;
}

// A serial's subscription ending before it starts is saved once the
// warning is answered Yes, with the expected issues typed beside it.
TEST_F(QelOrderLineKeyboard, ASerialsEndDateAndExpectedIssuesSavedPastTheWarning)
{
    TAcqzPO_Dtl_QelForm* form = OpenLine(5820, TAcqzPO_Dtl_QelForm::kUpdate);
    ASSERT_NE(form, nullptr);
    TXarAcqzPODetail* line = &order_->GetLines()->GetDetail(0);
    TKeyScript script;
    // A date left alone takes three Tabs to pass, one for each field, but after eight typed digits
    // the caret already stands in the year and one Tab leaves. The end date typed here lies before
    // the line's start date, which brings up the warning after Alt+S; Return accepts its
    // preselected answer, and only then does the line get saved.
    script.WaitForWindow("Order Line Editor")
        .ExpectFocus("UnitPriceEdit")
        .Keys(CtrlTabsTo(*form, form->EnumerationSheet))
        .WaitFor("the Enumeration tab", [form] { return form->LineItemPageControl->GetActivePage() == form->EnumerationSheet; })
        .ExpectFocus("EnumerationMemo")
        .Keys("Tab")
        .ExpectFocus("StartDateTimePicker")
        // Month, day and year take a Tab each.
        .Keys("Tab Tab Tab")
        .ExpectFocus("EndDateTimePicker")
        .Type("06302026")
        .WaitFor("the end date", [form] { return form->EndDateTimePicker->GetDate() == EncodeDate(2026, 6, 30); })
        .Keys("Tab")
        .ExpectFocus("CancelDateTimePicker")
        .Keys("Tab Tab Tab")
        .ExpectFocus("IssuesToBindEdit")
        .Keys("Tab")
        .ExpectFocus("ExpectedIssuesEdit")
        .Keys("ctrl+a")
        .Type("10")
        .Keys("alt+s")
        .WaitForWindow("Warning")
        .Keys("Return")
        .WaitFor("the line saved", [this] { return closed_; });
    script.Start();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    ASSERT_TRUE(closed_);
    EXPECT_EQ(line->SubscriptionEnd, EncodeDate(2026, 6, 30));
    // The start date was only passed through with Tab and must be unchanged, so the saved end lies
    // half a year before it.
    EXPECT_EQ(line->SubscriptionStart, EncodeDate(2027, 1, 1));
    EXPECT_EQ(line->ExpectedIssues, 10);
}

// A renewal priced from the focus its tab gives, saved with Alt+S.
TEST_F(QelOrderLineKeyboard, ARenewalPricedAndSaved)
{
    TAcqzPO_Dtl_QelForm* form = OpenLine(5820, TAcqzPO_Dtl_QelForm::kRenew, true);
    ASSERT_NE(form, nullptr);
    TXarAcqzPODetail* line = &order_->GetLines()->GetDetail(0);
    TKeyScript script;
    // No tab is chosen by keys, so the first step also checks that a renewal opens with the focus
    // in its price.
    script.WaitForWindow("Order Line Editor")
        .ExpectFocus("RenewalPriceEdit")
        .Keys("ctrl+a")
        .Type("75")
        .WaitFor("the renewal total", [form] {
            // The label holds digits at CurrencyAmountScale; Normalized brings the amount to the
            // same form as the parsed 75 before the two are compared. Waiting for it makes sure
            // the total has followed the typing before Alt+S.
            return TDecimalAmount(form->RenewalTotalLabel->GetValue(), CurrencyAmountScale).Normalized() == TDecimalAmount::Parse("75");
        })
        .Keys("alt+s")
        .WaitFor("the line saved", [this] { return closed_; });
    script.Start();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    ASSERT_TRUE(closed_);
    ASSERT_NE(line->GetUnitPrice(), nullptr);
    // The renewal price ends up as the line's own unit price.
    EXPECT_EQ(line->GetUnitPrice()->GetValue(), TDecimalAmount::Parse("75"));
}

// A note added by keys through the notes window; the button shows it.
TEST_F(QelOrderLineKeyboard, ANoteAddedThroughTheNotesWindow)
{
    TAcqzPO_Dtl_QelForm* form = OpenLine(5682, TAcqzPO_Dtl_QelForm::kUpdate);
    ASSERT_NE(form, nullptr);
    TXarAcqzPODetail* line = &order_->GetLines()->GetDetail(0);
    TKeyScript script;
    // Shift+Tab walks backwards from the first field to the notes button. In the note window Tab
    // leaves the memo before Return is pressed, since Return inside a memo would add a line break
    // to the text. Back in the list, three Tabs lead from Add to Save.
    script.WaitForWindow("Order Line Editor")
        .ExpectFocus("UnitPriceEdit")
        .Keys("shift+Tab")
        .ExpectFocus("LineItemPageControl")
        .Keys("shift+Tab")
        .ExpectFocus("OuterPages")
        .Keys("shift+Tab")
        .ExpectFocus("NotesBtn")
        .Keys("space")
        .WaitForWindow("Acquisitions Notes")
        .ExpectFocus("NotesTree")
        .Keys("Tab")
        .ExpectFocus("AddButton")
        .Keys("space")
        .WaitForWindow("Edit Note")
        .ExpectFocus("NoteMemo")
        .Type("Bind in blue")
        .Keys("Tab")
        .ExpectFocus("PriorityCheckBox")
        .Keys("Return")
        .WaitForWindow("Acquisitions Notes")
        .ExpectFocus("AddButton")
        .Keys("Tab Tab Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitForWindow("Order Line Editor")
        .WaitFor("the notes marked", [form] { return form->NotesBtn->GetCaption() == "Notes*"; });
    script.Start();
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    EXPECT_TRUE(script.Finish());
    // The editor is still open and was not saved, so this shows that the notes window puts its
    // notes on the order line itself.
    ASSERT_NE(line->GetNotes(), nullptr);
    ASSERT_EQ(line->GetNotes()->GetNotes().GetCount(), 1);
    EXPECT_EQ(line->GetNotes()->GetNotes().GetNote(0).Text, "Bind in blue");
}

}  // namespace
}  // namespace halvex
