// The check-out window's receipts on the recording printer, against the
// stand-in's desk: one receipt per item, one at the end ordered by due date
// or by patron, and the three answers to the question on closing.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/checkout_test_support.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/circ/receipts/recording_receipt_printer.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

using ui::Application;
using ui::Create;
using ui::mrCancel;
using ui::mrNo;
using ui::mrNone;
using ui::mrOk;
using ui::mrYes;
using ui::Screen;
using ui::TForm;
using ui::TModalResult;
using ui::TMsgDlgType;
using ui::TTabSheet;
using ui::TVirtualNode;
using ui::testing::Click;
using ui::testing::ProcessEvents;
using ui::testing::TUiTest;

// Handed to the responder as the question expected on closing, with the two spaces after the full
// stop being part of the text.
constexpr const char* kAskReceipts = "There are receipts remaining to print.  Do you want to print them?";

// Keeps the recording printer beside the loopback desk, so a test can lend through the real window
// and then read from Jobs and the recorded draws what reached paper.
class CkOutReceipts : public ckout_testing::TCkOutLoopbackTest {
protected:
    void SetUp() override
    {
        // The printer goes in before the base fixture starts and comes out after it has stopped,
        // so whatever the base does in between meets the recorder. The fixture holds a share of it
        // to read the jobs.
        printer_ = std::make_shared<TRecordingReceiptPrinter>();
        SetReceiptPrinter(printer_);
        TCkOutLoopbackTest::SetUp();
    }
    void TearDown() override
    {
        TCkOutLoopbackTest::TearDown();
        SetReceiptPrinter(nullptr);
    }
    // A window for the patron with the receipt options set first.
    TCircCkOutForm* Open(const std::string& patron, bool print, int type, bool byDueDate)
    {
        // All three options are written on each call, so a second window in the same test does not
        // inherit the choices of the first.
        TPrintOptions().SetCheckOutRenewPrintOption(print);
        TPrintOptions().SetCkoutReceiptType(type);
        TCIRCRegistryInterface().SetSortCkoutRenewReceiptItems(byDueDate);
        TCircCkOutForm* form = TCircCkOutForm::CheckOutForPatron(Connection(), patron, 1, "");
        ProcessEvents();
        return form;
    }
    // The borrower is checked at the desk, not in the window, so a refused item shows up here and
    // not as a missing receipt. A failed ASSERT leaves only this helper; the calling test runs on.
    void Lend(TCircCkOutForm& form, size_t item)
    {
        form.ItemNumEdit->SetText(Desk()->Items.at(item));
        form.CkOutBtnClick(nullptr);
        ProcessEvents();
        ASSERT_EQ(Desk()->Circulation().Borrower(Desk()->Items.at(item)), form.GetPatronBarcode());
    }
    // Counts draws, not occurrences: one draw holding the text twice adds 1. It searches the draws
    // of all recorded jobs, so a test that loops has to clear Jobs between rounds.
    int Count(const std::string& text, bool boldOnly = false) const
    {
        int count = 0;
        for (const auto& draw : printer_->AllDraws())
            if (draw.Text.find(text) != std::string::npos && (draw.Bold || !boldOnly)) ++count;
        return count;
    }
    // The pointer is looked up among the screen's forms before it is used. A closed form may
    // already be destroyed, and the && keeps GetVisible from being called on it.
    static bool IsOpen(TCircCkOutForm* form)
    {
        const auto forms = Screen().GetForms();
        return std::find(forms.begin(), forms.end(), form) != forms.end() && form->GetVisible();
    }

    std::shared_ptr<TRecordingReceiptPrinter> printer_;
};

TEST_F(CkOutReceipts, AfterEachItemPrintsOneReceiptPerItemAndAsksNothing)
{
    TCircCkOutForm* form = Open("P0001", true, TPrintOptions::ReceiptPerItem, false);
    ASSERT_NE(form, nullptr);
    Lend(*form, 12);
    Lend(*form, 13);
    ASSERT_EQ(printer_->Jobs.size(), 2u);
    EXPECT_EQ(Count(Desk()->Items[12]), 1);
    EXPECT_EQ(Count(Desk()->Items[13]), 1);
    EXPECT_FALSE(form->PrintReceiptsButton->GetEnabled());
    form->Close();  // no question
    ProcessEvents();
    EXPECT_FALSE(IsOpen(form));
}

// The type asks for a receipt after all items, yet with printing off nothing may even be buffered:
// a line in the buffer would bring the question on closing.
TEST_F(CkOutReceipts, PrintReceiptsOffProducesNoLinesAndNoQuestion)
{
    TCircCkOutForm* form = Open("P0001", false, TPrintOptions::ReceiptAfterAll, false);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->PerItemRadio->GetEnabled());
    Lend(*form, 14);
    EXPECT_TRUE(printer_->Jobs.empty());
    EXPECT_EQ(form->GetReceiptBuffer()->GetLineCount(), 0);
    form->Close();
    ProcessEvents();
    EXPECT_FALSE(IsOpen(form));
}

TEST_F(CkOutReceipts, AtTheEndOneReceiptByDueDateOrByPatron)
{
    struct TCase {
        bool ByDueDate;
        size_t First;
    };
    // Each round lends three items of its own, 15 to 17 and then 18 to 20, because the same desk
    // serves both and the first three are still on loan in the second.
    for (const TCase& c : {TCase{true, 15}, TCase{false, 18}}) {
        SCOPED_TRACE(c.ByDueDate ? "by due date" : "by patron");
        printer_->Jobs.clear();
        TCircCkOutForm* form = Open("P0007", true, TPrintOptions::ReceiptAfterAll, c.ByDueDate);
        ASSERT_NE(form, nullptr);
        for (size_t i = c.First; i < c.First + 3; ++i) Lend(*form, i);
        EXPECT_TRUE(printer_->Jobs.empty());
        EXPECT_TRUE(form->PrintReceiptsButton->GetEnabled());
        Click(form->PrintReceiptsButton);
        ASSERT_EQ(printer_->Jobs.size(), 1u);
        for (size_t i = c.First; i < c.First + 3; ++i) EXPECT_EQ(Count(Desk()->Items[i]), 1);
        // By due date each day has its bold heading; by patron there are none.
        EXPECT_EQ(Count("Due Date:", true) > 0, c.ByDueDate);
        EXPECT_FALSE(form->PrintReceiptsButton->GetEnabled());
        form->Close();  // printed: no question
        ProcessEvents();
        EXPECT_FALSE(IsOpen(form));
    }
}

TEST_F(CkOutReceipts, ClosingAsksAndEachAnswerDoesItsPart)
{
    struct TCase {
        TModalResult Answer;
        bool Printed;
        bool StaysOpen;
    };
    // Counts on through the rounds, so the three answers use items 21, 22 and 23 and none is lent
    // twice.
    size_t item = 21;
    for (const TCase& c : {TCase{mrCancel, false, true}, TCase{mrNo, false, false}, TCase{mrYes, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.Answer));
        printer_->Jobs.clear();
        TCircCkOutForm* form = Open("P0003", true, TPrintOptions::ReceiptAfterAll, false);
        ASSERT_NE(form, nullptr);
        Lend(*form, item++);
        // The answer has to be waiting before Close, which raises the question.
        Responder().ExpectMessage(c.Answer, TMsgDlgType::mtConfirmation, kAskReceipts);
        form->Close();
        ProcessEvents();
        Responder().VerifyAndClear();
        EXPECT_EQ(!printer_->Jobs.empty(), c.Printed);
        EXPECT_EQ(IsOpen(form), c.StaysOpen);
        // After Cancel the window still holds its unprinted receipt. Closing it again with No
        // clears it away before the next round opens another window for the same patron.
        if (c.StaysOpen) {
            Responder().ExpectMessage(mrNo, TMsgDlgType::mtConfirmation, kAskReceipts);
            form->Close();
            ProcessEvents();
        }
    }
}

}  // namespace
}  // namespace halvex
