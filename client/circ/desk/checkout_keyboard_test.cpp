// The check-out window by keyboard alone on a real display (real key
// events), against the stand-in's desk: "Patron Access" as Check Out opens
// it, the patron's barcode and Enter, then items scanned with Enter into
// the item field, the fines accepted, pieces entered, F5 bringing the last
// barcode back, Esc cancelling, Ctrl+Tab to the limits, and the receipt
// question answered when the window closes; and a blocked patron whose
// block is overridden with Space and cancelled with Esc, the barcodes
// scanned over it lent after it or refused aloud.

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/checkout_test_support.h"
#include "client/circ/desk/circ_desk_services.h"
#include "client/circ/desk/patron_access.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/client_test_support.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

class CkOutKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(150);  // a window that never goes away must not hang the build
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<ckout_testing::TCkOutDesk>();
        SetConnectionHandler(&handler_);
        connection_ = server::testing::LogIn(handler_, desk_->Port(), "alice", "secret", "DEFAULT");
        connection_->RequestParameters(0, {2, 3, 18});
        connection_->RequestParameters(2, {10, 11, 12, 13, 18, 22, 35});
        handler_.SetCurrentConnection(connection_);
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
        printer_ = std::make_shared<TRecordingReceiptPrinter>();
        SetReceiptPrinter(printer_);
        TPrintOptions().SetCheckOutRenewPrintOption(true);
        TPrintOptions().SetCkoutReceiptType(TPrintOptions::ReceiptAfterAll);
        TCIRCRegistryInterface().SetSortCkoutRenewReceiptItems(true);
        InstallCheckOutOpener();
    }
    void TearDown() override
    {
        alarm(0);
        ui::Application().FreeComponents();
        SetCircWindowOpeners(nullptr);
        SetReceiptPrinter(nullptr);
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
    }
    // Closes the window from the event loop: its question is modal, and the
    // script goes on to answer it. (Without a window manager no key closes a
    // window.)
    static void CloseLater()
    {
        auto* timer = new ui::TTimer(&ui::Application());
        timer->SetInterval(10);
        timer->OnTimer = [timer](halvex::TObject*) {
            timer->SetEnabled(false);
            if (TCircCkOutForm* window = Window()) window->Close();
        };
    }
    static TCircCkOutForm* Window()
    {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* window = dynamic_cast<TCircCkOutForm*>(form); window && window->GetVisible()) return window;
        return nullptr;
    }
    std::string Item(size_t index) const { return desk_->Items.at(index); }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<ckout_testing::TCkOutDesk> desk_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    std::shared_ptr<TRecordingReceiptPrinter> printer_;
};

// Fay Owing owes fines: every check-out asks, her window's opening as well,
// Space accepts, Esc cancels. The first check-out offers the alternate barcode; the arrow keys pick
// "Both", which finds her by her own barcode.
TEST_F(CkOutKeyboard, CheckOutByKeyboardAlone)
{
    TKeyScript script;
    script.WaitForWindow("Patron Access")
        .ExpectFocus("PatronBarcodeEdit")
        .Type("P0006")
        .Keys("Tab")
        .ExpectFocus("PrimaryAccessRadio")
        .Keys("Right Right")
        .ExpectFocus("BothAccessRadio")
        .Keys("Return")
        .WaitForWindow("Messages")
        .Keys("space")
        .WaitForWindow("Check Out/Renew")
        .ExpectFocus("ItemNumEdit");
    // An item: its fines question accepted with Space on Accept All (a
    // scanner's Enter answers an item's question nothing).
    script.Type(Item(12)).Keys("Return").WaitForWindow("Messages").Keys("space").WaitForWindow("Check Out/Renew")
        .ExpectFocus("ItemNumEdit");
    // Three pieces: two are lent.
    script.Type(Item(4))
        .Keys("Return")
        .WaitForWindow("Check Out: Number of Pieces")
        .ExpectFocus("PiecesEdit")
        .Keys("End BackSpace")
        .Type("2")
        .Keys("Return")
        .WaitForWindow("Messages")
        .Keys("space")
        .WaitForWindow("Check Out/Renew")
        .ExpectFocus("ItemNumEdit");
    script.Type(Item(13)).Keys("Return").WaitForWindow("Messages").Keys("space").WaitForWindow("Check Out/Renew")
        .ExpectFocus("ItemNumEdit");
    // F5 brings the last barcode back.
    script.Keys("F5").WaitFor("the last barcode", [this] {
        return Window() && Window()->ItemNumEdit->GetText() == Item(13);
    });
    script.Keys("End shift+Home BackSpace");
    // Esc cancels: the server's "cancelled" answer is closed with Enter.
    script.Type(Item(5)).Keys("Return").WaitForWindow("Messages").Keys("Escape").WaitForWindow("Information")
        .Keys("Return")
        .WaitForWindow("Check Out/Renew")
        .ExpectFocus("ItemNumEdit");
    // Ctrl+Tab: the patron's limits.
    script.Keys("ctrl+Tab").WaitFor("the limits", [] {
        TCircCkOutForm* window = Window();
        return window && window->CkOutBook->GetActivePage() == window->PatronLimitsTab &&
               window->LimitTree->GetRootNodeCount() > 0;
    });
    // Closing: Enter prints the receipt the run collected.
    script.Do([] { CloseLater(); }).WaitForWindow("Confirm").Keys("Return");
    script.WaitFor("the window closed", [] { return Window() == nullptr; });
    script.Start();
    TPatronAccessForm::ShowAccess(pakCheckOut, "");
    ASSERT_TRUE(script.Finish(120000));

    EXPECT_EQ(desk_->Circulation().Borrower(Item(12)), "P0006");
    EXPECT_EQ(desk_->Circulation().Borrower(Item(4)), "P0006");
    EXPECT_EQ(desk_->Circulation().Borrower(Item(13)), "P0006");
    EXPECT_EQ(desk_->Circulation().Borrower(Item(5)), "");
    ASSERT_EQ(printer_->Jobs.size(), 1u);
    int lines = 0;
    for (const auto& draw : printer_->AllDraws())
        for (size_t i : {12u, 4u, 13u}) lines += draw.Text.find(Item(i)) != std::string::npos;
    EXPECT_EQ(lines, 3);
}

// Dan Blocked: asked once, when his window opens; Space on Override (a
// scanner's Enter answers the block nothing) overrides it and his items are
// lent without asking again.
TEST_F(CkOutKeyboard, BlockOverriddenOnceForTheWindow)
{
    TKeyScript script;
    script.WaitForWindow("Patron Access")
        .Type("P0004")
        .Keys("Tab Right Right")
        .ExpectFocus("BothAccessRadio")
        .Keys("Return")
        .WaitForWindow("Blocks")
        .ExpectFocus("OverrideBtn")
        .Keys("space")
        .WaitForWindow("Check Out/Renew")
        .ExpectFocus("ItemNumEdit")
        .Type(Item(14))
        .Keys("Return")
        .WaitFor("the first item lent", [this] { return desk_->Circulation().Borrower(Item(14)) == "P0004"; })
        .WaitForWindow("Check Out/Renew")
        .ExpectFocus("ItemNumEdit")
        .Type(Item(15))
        .Keys("Return")
        .WaitFor("the second item lent", [this] { return desk_->Circulation().Borrower(Item(15)) == "P0004"; })
        .WaitForWindow("Check Out/Renew")
        .ExpectFocus("ItemNumEdit")
        .Do([] { CloseLater(); })
        .WaitForWindow("Confirm")
        .Keys("Escape")
        .WaitFor("the window kept", [] { return Window() != nullptr; });
    script.Start();
    TPatronAccessForm::ShowAccess(pakCheckOut, "");
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_EQ(desk_->Circulation().Borrower(Item(14)), "P0004");
    EXPECT_EQ(desk_->Circulation().Borrower(Item(15)), "P0004");
    EXPECT_TRUE(printer_->Jobs.empty());
}

// Another patron waits for an item: the barcodes scanned over its question
// answer nothing and go once it is answered. Esc cancels the first, the
// second is lent, the third asks in turn and Space on Accept All lends it.
TEST_F(CkOutKeyboard, ScansOverAQuestionAnswerNothingAndGoAfterIt)
{
    desk_->Circulation().AddRequest("P0020", Item(16), 10000);
    desk_->Circulation().AddRequest("P0020", Item(18), 10000);
    const auto active = [](const std::string& caption) {
        ui::TForm* form = ui::Screen().GetActiveForm();
        return form && form->GetCaption().rfind(caption, 0) == 0;
    };
    TKeyScript script;
    script.WaitForWindow("Patron Access")
        .Type("P0001")
        .Keys("Tab Right Right")
        .ExpectFocus("BothAccessRadio")
        .Keys("Return")
        .WaitForWindow("Check Out/Renew")
        .ExpectFocus("ItemNumEdit")
        .Type(Item(16))
        .Keys("Return")
        .WaitForWindow("Messages")
        .ExpectFocus("AcceptButton")
        .Type(Item(17))
        .Keys("Return")
        .Type(Item(18))
        .Keys("Return")
        // Keys go in order: once Tab has moved the focus, the scans before
        // it have reached the question.
        .Keys("Tab")
        .ExpectFocus("CancelButton")
        .WaitFor("the question still up, nothing lent", [&] {
            return active("Messages") && desk_->Circulation().Borrower(Item(16)).empty() &&
                   desk_->Circulation().Borrower(Item(17)).empty();
        })
        .Keys("space")
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitForWindow("Messages")
        .ExpectFocus("AcceptButton")
        .WaitFor("the second lent", [this] { return desk_->Circulation().Borrower(Item(17)) == "P0001"; })
        .Keys("space")
        .WaitFor("the third lent", [this] { return desk_->Circulation().Borrower(Item(18)) == "P0001"; })
        .WaitForWindow("Check Out/Renew")
        .ExpectFocus("ItemNumEdit");
    script.Start();
    TPatronAccessForm::ShowAccess(pakCheckOut, "");
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_EQ(desk_->Circulation().Borrower(Item(16)), "");
    TCircCkOutForm* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetItems().size(), 2u);
}

// Dan Blocked: two barcodes scanned over his block answer nothing, and once
// Space overrides it his window opens and lends both.
TEST_F(CkOutKeyboard, ScansOverThePatronsBlockAnswerNothingAndGoAfterIt)
{
    TKeyScript script;
    script.WaitForWindow("Patron Access")
        .Type("P0004")
        .Keys("Tab Right Right")
        .ExpectFocus("BothAccessRadio")
        .Keys("Return")
        .WaitForWindow("Blocks")
        .ExpectFocus("OverrideBtn")
        .Type(Item(14))
        .Keys("Return")
        .Type(Item(15))
        .Keys("Return")
        // Keys go in order: once Tab has moved the focus, the scans have
        // reached the block.
        .Keys("Tab")
        .ExpectFocus("CancelBtn")
        .WaitFor("the block still up, no window", [] {
            ui::TForm* form = ui::Screen().GetActiveForm();
            return form && form->GetCaption().rfind("Blocks", 0) == 0 && Window() == nullptr;
        })
        .Keys("shift+Tab")
        .ExpectFocus("OverrideBtn")
        .Keys("space")
        .WaitFor("both lent", [this] {
            return desk_->Circulation().Borrower(Item(14)) == "P0004" &&
                   desk_->Circulation().Borrower(Item(15)) == "P0004";
        })
        .WaitForWindow("Check Out/Renew")
        .ExpectFocus("ItemNumEdit");
    script.Start();
    TPatronAccessForm::ShowAccess(pakCheckOut, "");
    ASSERT_TRUE(script.Finish(120000));
    TCircCkOutForm* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetItems().size(), 2u);
}

// Eve's card expired: a barcode scanned over her block answers nothing; Esc
// cancels, no window opens, and the barcode is refused aloud in a box.
TEST_F(CkOutKeyboard, AScanOverACancelledBlockIsRefusedAloud)
{
    int beeps = 0;
    TKeyScript script;
    script.WaitForWindow("Patron Access")
        .Type("P0005")
        .Keys("Tab Right Right")
        .ExpectFocus("BothAccessRadio")
        .Keys("Return")
        .WaitForWindow("Blocks")
        .ExpectFocus("OverrideBtn")
        .Type(Item(14))
        .Keys("Return")
        .Keys("Tab")
        .ExpectFocus("CancelBtn")
        .Keys("Escape")
        .WaitForWindow("Information")
        .Do([&beeps] { beeps = ui::GetBeepCount(); })
        .Keys("Return")
        .WaitForWindow("Warning")
        .WaitFor("a beep with it", [&beeps] { return ui::GetBeepCount() > beeps; })
        .Keys("space");
    script.Start();
    TPatronAccessForm::ShowAccess(pakCheckOut, "");
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(desk_->Circulation().Borrower(Item(14)), "");
}

// Eve's card expired: Esc on the block cancels, and no window opens for her.
TEST_F(CkOutKeyboard, BlockCancelledWithEscapeOpensNoWindow)
{
    TKeyScript script;
    script.WaitForWindow("Patron Access")
        .Type("P0005")
        .Keys("Tab Right Right")
        .ExpectFocus("BothAccessRadio")
        .Keys("Return")
        .WaitForWindow("Blocks")
        .ExpectFocus("OverrideBtn")
        .Keys("Escape")
        .WaitForWindow("Information")
        .Keys("Return");
    script.Start();
    TPatronAccessForm::ShowAccess(pakCheckOut, "");
    ASSERT_TRUE(script.Finish(120000));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(desk_->Circulation().OpenLoans("P0005"), 0);
}

}  // namespace
}  // namespace halvex
