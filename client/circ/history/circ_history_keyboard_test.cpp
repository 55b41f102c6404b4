// The history windows by keyboard alone on a real display (real key
// events), against the stand-in's demo desk, each from the item barcode
// field it opens with: an item's barcode, Enter searches, Down walks the
// rows and their details follow, the menu key opens the pop-up menu, Escape
// closes it and then the window.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/history/circ_audit_form.h"
#include "client/circ/history/circ_history_test_support.h"
#include "client/circ/history/circ_trans_log_form.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Drives the history windows with scripted key presses and checks focus, rows, details and menus
// after them. A test first puts what it needs on the desk through direct requests, then builds a
// script, starts it, opens the window and lets Finish report whether the steps were met. The
// script has to be started before the window opens, since its first step waits for that window.
// The wait conditions look the window up afresh through Shown, so they also notice when it has
// closed.
class HistoryKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // The alarm counts in seconds and its signal ends the whole process by default. It is set
        // anew for each test and cancelled in TearDown, so one test's time does not count against
        // the next.
        alarm(170);  // a window that never goes away must not hang the build
        // Only the heading row of the language table is loaded, with no entries under it.
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<history_testing::THistoryDesk>();
        connection_ = desk_->LogIn();
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(connection_, nullptr);
    }
    void TearDown() override
    {
        alarm(0);
        // Windows still open after a failed script are freed before the desk, because they were
        // opened on its connection.
        ui::Application().FreeComponents();
        desk_.reset();
    }
    // Finds the first visible form of type T on the screen. A hidden form counts as absent, so a
    // null result is what the scripts take as "the window closed".
    template <class T>
    static T* Shown()
    {
        for (int i = 0; i < ui::Screen().GetFormCount(); ++i)
            if (auto* form = dynamic_cast<T*>(ui::Screen().GetForm(i)); form && form->GetVisible()) return form;
        return nullptr;
    }
    // Lent with the block accepted, then returned: two log rows of the item.
    std::string LentAndReturned()
    {
        const std::string item = desk_->Desk().ItemBarcodes(20)[14];
        // Sends one checkout and returns field 8 of the reply, or -1 when the reply is missing or
        // of another type.
        auto lend = [&](int confirmation) {
            TXarCkOutRequest request(connection_);
            request.SetPatronBarcode("P0004");
            request.SetItem(item);
            request.SetTransactionType(0);
            request.SetConfirmation(confirmation);
            std::unique_ptr<TXarMessage> reply = connection_->SendRequest(request);
            auto* typed = dynamic_cast<TXarCkOutResponse*>(reply.get());
            return typed ? typed->GetField(8) : -1;
        };
        // A positive answer is sent back as the confirmation of a second, otherwise equal request.
        // With 0 or -1 nothing more is sent.
        if (const int asked = lend(0); asked > 0) lend(asked);
        TXarCkInRequest back(connection_);
        back.SetText(1, item);
        // The reply is not looked at here; if the return failed, the wait for two rows in the test
        // would not be met.
        connection_->SendRequest(back);
        return item;
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<history_testing::THistoryDesk> desk_;
    TConnection* connection_ = nullptr;
};

TEST_F(HistoryKeyboard, TransactionLog)
{
    const std::string item = LentAndReturned();
    TKeyScript script;
    script.WaitForWindow("Transaction Log")
        .ExpectFocus("ItemBarcodeEdit")
        .Type(item)
        .Keys("Return")
        .WaitFor("the item's two rows",
                 [] { return Shown<TCircTransLogForm>()->TransactionList->GetItems().GetCount() == 2; })
        .ExpectFocus("TransactionList")
        .Keys("Down")
        .WaitFor("the return's details", [] {
            // With no row selected the entry is null and the wait goes on. Type 11 on the second
            // row identifies the return, and the row count of the details view shows that they
            // followed the selection.
            TCircTransLogForm* form = Shown<TCircTransLogForm>();
            TXarTransLogData* entry = form->EntryOf(form->TransactionList->GetSelected());
            return entry && entry->TransactionType == 11 && form->TransactionDetailsView->GetItems().GetCount() > 0;
        })
        .Keys("Menu")
        .WaitFor("the pop-up menu", [] { return ui::testing::PopupMenuOpen(); })
        .WaitFor("its item entries", [] { return Shown<TCircTransLogForm>()->ItemRecPopUp->GetVisible(); })
        .Keys("Escape")
        .WaitFor("the menu closed", [] { return !ui::testing::PopupMenuOpen(); })
        .ExpectFocus("TransactionList")
        .Keys("Escape")
        .WaitFor("the window closed", [] { return Shown<TCircTransLogForm>() == nullptr; });
    script.Start();
    TCircTransLogForm::ShowTransactionLog("", "", connection_, false);
    ASSERT_TRUE(script.Finish(150000));
}

TEST_F(HistoryKeyboard, AuditTrail)
{
    // Two payments of Fay's fee: three rows of her account.
    for (int64_t cents : {200, 300}) {
        // The two payments differ in amount, 200 and then 300 cents, so that the script can tell
        // their rows apart.
        TXarPatAcctRequest pay(connection_);
        pay.SetText(3, "P0006");
        pay.SetField(4, 1);
        pay.SetField(7, 0);
        pay.SetField(5, cents);
        pay.SetField(6, 1);
        connection_->SendRequest(pay);
    }
    TKeyScript script;
    // FillList selects the first row, so two Downs reach the third, where the amount of 300 proves
    // that the later payment is selected. Tab comes first because the window opens in the item
    // field and this search is by patron.
    script.WaitForWindow("Audit Trail")
        .ExpectFocus("ItemBarcodeEdit")
        .Keys("Tab")
        .ExpectFocus("PatronBarcodeEdit")
        .Type("P0006")
        .Keys("Return")
        .WaitFor("Fay's three rows", [] { return Shown<TCircAuditForm>()->AuditList->GetItems().GetCount() == 3; })
        .ExpectFocus("AuditList")
        .Keys("Down Down")
        .WaitFor("the second payment's details", [] {
            TCircAuditForm* form = Shown<TCircAuditForm>();
            TXarAuditData* entry = form->EntryOf(form->AuditList->GetSelected());
            return entry && entry->GetAmount(5) == 300 && form->AuditDetailsView->GetItems().GetCount() > 0;
        })
        .Keys("Menu")
        .WaitFor("the pop-up menu", [] { return ui::testing::PopupMenuOpen(); })
        .WaitFor("its patron entries", [] { return Shown<TCircAuditForm>()->PatronRecordMenuItem->GetVisible(); })
        .Keys("Escape")
        .WaitFor("the menu closed", [] { return !ui::testing::PopupMenuOpen(); })
        .Keys("Escape")
        .WaitFor("the window closed", [] { return Shown<TCircAuditForm>() == nullptr; });
    script.Start();
    TCircAuditForm::ShowAuditTrail("", "", connection_, false);
    ASSERT_TRUE(script.Finish(150000));
}

// A barcode the server does not know: after OK on its box the librarian
// types on in the field the barcode went in.
TEST_F(HistoryKeyboard, AnUnknownBarcodeGivesTheFieldBack)
{
    TKeyScript script;
    // The text typed has the form of the patron barcodes used above but goes into the item field.
    // The second wait for "Audit Trail" makes sure the error box has gone before focus is checked;
    // otherwise the Escape could reach the box instead of the window.
    script.WaitForWindow("Audit Trail")
        .ExpectFocus("ItemBarcodeEdit")
        .Type("P0002")
        .Keys("Return")
        .WaitForWindow("Error")
        .Keys("Return")
        .WaitForWindow("Audit Trail")
        .ExpectFocus("ItemBarcodeEdit")
        .Keys("Escape")
        .WaitFor("the window closed", [] { return Shown<TCircAuditForm>() == nullptr; });
    script.Start();
    TCircAuditForm::ShowAuditTrail("", "", connection_, false);
    ASSERT_TRUE(script.Finish(150000));
}

}  // namespace
}  // namespace halvex
