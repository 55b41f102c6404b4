// The check-out window when the server goes away in the middle of a run:
// nothing lent is forgotten, nothing scanned after is lost without a word.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/checkout_test_support.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/xar_message.h"
#include "client/shell/halvex_form.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

using ui::mrOk;
using ui::Screen;
using ui::TMsgDlgType;
using ui::testing::ProcessEvents;

class CkOutLostConnection : public ckout_testing::TCkOutLoopbackTest {
protected:
    void SetUp() override
    {
        printer_ = std::make_shared<TRecordingReceiptPrinter>();
        SetReceiptPrinter(printer_);
        // Each test stops its server: a desk of its own.
        Desk() = std::make_unique<ckout_testing::TCkOutDesk>();
        TCkOutLoopbackTest::SetUp();
        // As the program routes it, keeping what the windows left of the
        // notice's words for the main window.
        Connection()->OnNotice = [this](TConnection*, std::unique_ptr<TXarMessage> notice) {
            auto* error = dynamic_cast<TXarError*>(notice.get());
            if (!error || dynamic_cast<TXarDestroy*>(error)) return;
            for (ui::TForm* form : Screen().GetForms())
                if (auto* window = dynamic_cast<THalvexForm*>(form)) window->APIErrorHandler(*error);
            LeftForTheMainWindow.push_back(error->GetText());
        };
    }
    void TearDown() override
    {
        TCkOutLoopbackTest::TearDown();
        SetReceiptPrinter(nullptr);
    }
    void Scan(TCircCkOutForm& form, size_t item)
    {
        form.ItemNumEdit->SetText(Desk()->Items.at(item));
        form.CkOutBtnClick(nullptr);
        ProcessEvents();
    }
    static bool IsOpen(TCircCkOutForm* form)
    {
        const auto forms = Screen().GetForms();
        return std::find(forms.begin(), forms.end(), form) != forms.end() && form->GetVisible();
    }
    int Printed(const std::string& text) const
    {
        int count = 0;
        for (const auto& draw : printer_->AllDraws())
            if (draw.Text.find(text) != std::string::npos) ++count;
        return count;
    }
    std::shared_ptr<TRecordingReceiptPrinter> printer_;
    std::vector<std::string> LeftForTheMainWindow;
};

TEST_F(CkOutLostConnection, TheRunStaysInSightAndClosingSaysWhatWasLentAndWhatWasNot)
{
    TPrintOptions().SetCheckOutRenewPrintOption(true);
    TPrintOptions().SetCkoutReceiptType(TPrintOptions::ReceiptAfterAll);
    TCIRCRegistryInterface().SetSortCkoutRenewReceiptItems(false);
    TCircCkOutForm* form = TCircCkOutForm::CheckOutForPatron(Connection(), "P0007", 1, "");
    ProcessEvents();
    ASSERT_NE(form, nullptr);
    const std::vector<std::string>& items = Desk()->Items;
    Scan(*form, 15);
    Scan(*form, 16);
    ASSERT_EQ(Desk()->Circulation().Borrower(items[15]), "P0007");
    ASSERT_EQ(Desk()->Circulation().Borrower(items[16]), "P0007");
    EXPECT_TRUE(printer_->Jobs.empty());

    Desk()->StopServer();
    // The scan that meets the loss asks nothing: a scanner's Return would answer it.
    Scan(*form, 17);
    EXPECT_EQ(form->GetLostConnectionText(), "The server has closed the connection.");
    EXPECT_EQ(form->GetUnlentItems(), std::vector<std::string>{items[17]});
    // The connection's notice comes with the next poll; the window stays, and
    // the receipts of what was lent print while the connection's settings are here.
    Connection()->GetHandler()->PollConnections();
    ProcessEvents();
    ASSERT_TRUE(IsOpen(form));
    // No box from the main window to swallow the next scan: the window says it.
    EXPECT_EQ(LeftForTheMainWindow, std::vector<std::string>{""});
    EXPECT_EQ(form->GetConnection(), nullptr);
    EXPECT_NE(form->GetCaption().find("The server has closed the connection."), std::string::npos);
    ASSERT_EQ(printer_->Jobs.size(), 1u);
    EXPECT_EQ(Printed(items[15]), 1);
    EXPECT_EQ(Printed(items[16]), 1);
    EXPECT_EQ(Printed(items[17]), 0);
    // Scans after the loss are kept with the ones not lent.
    Scan(*form, 18);
    Scan(*form, 19);
    EXPECT_EQ(form->GetLentItems(), (std::vector<std::string>{items[15], items[16]}));
    EXPECT_EQ(form->GetUnlentItems(), (std::vector<std::string>{items[17], items[18], items[19]}));
    for (size_t i : {17, 18, 19}) EXPECT_EQ(Desk()->Circulation().Borrower(items[i]), "");

    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "The server has closed the connection.\n\nChecked out: " + items[15] + ", " + items[16] +
                                  "\n\nNot checked out: " + items[17] + ", " + items[18] + ", " + items[19]);
    form->Close();
    ProcessEvents();
    Responder().VerifyAndClear();
    EXPECT_FALSE(IsOpen(form));
    EXPECT_EQ(printer_->Jobs.size(), 1u);  // nothing printed twice
}

TEST_F(CkOutLostConnection, AWindowWithoutARunClosesWithItsConnection)
{
    TCircCkOutForm* form = TCircCkOutForm::CheckOutForPatron(Connection(), "P0007", 1, "");
    ProcessEvents();
    ASSERT_NE(form, nullptr);
    Desk()->StopServer();
    for (int i = 0; i < 400 && IsOpen(form); ++i) {
        Connection()->GetHandler()->PollConnections();
        ProcessEvents();
    }
    EXPECT_FALSE(IsOpen(form));
    // The main window says it.
    EXPECT_EQ(LeftForTheMainWindow, std::vector<std::string>{"The server has closed the connection."});
}

}  // namespace
}  // namespace halvex
