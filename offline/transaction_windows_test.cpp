// The check-in, usage-count, payment and add-fee windows as the main
// window opens them: their texts, their checks and their lines.

#include "offline/transaction_windows.h"

#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/multi_column_list_box.h"
#include "offline/amount_edit.h"
#include "offline/circ_printouts.h"
#include "offline/login_dialog.h"
#include "offline/main_form.h"
#include "offline/tarvik_globals.h"
#include "offline/tarvik_test_support.h"
#include "offline/transaction_texts.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::tarvik {
namespace {

using namespace ui::testing;

// Passes the barcode check of customer mode. The refused number in CustomerModeChecksTheBarcodes
// differs from it in the last digit alone, 5 instead of 4.
constexpr const char* kValidBarcode = "21234567890124";

// Each test builds its main form through Start and reads the outcome back through Lines. The base
// class supplies the folder and the globals that both work on.
class TransactionWindowsTest : public tarvik_testing::TTarvikFolderTest {
protected:
    // The order matters: the settings must be on disk before ReadSettings, and location and user
    // must be set before the form is made from the globals. Extra sections are appended after
    // [LOCATIONS], so they have to begin with a section header of their own.
    TMainForm* Start(const std::string& sections = "") {
        WriteSettings("[MAIN]\nstation=01\n[LOCATIONS]\n12=Main Desk\n3=Branch\n" + sections);
        ReadSettings();
        globals_->SetText(tiLocation, "Main Desk");
        globals_->SetText(tiUserName, "alice");
        return ui::Create<TMainForm>(&ui::Application(), *globals_);
    }
    // The lines written, without the time stamp: "1;12;alice;...".
    std::vector<std::string> Lines() const {
        // The number in the file name is the station=01 that Start writes into the settings.
        const std::string text = FileText(folder_ + "Trans01.DAT");
        std::vector<std::string> lines;
        // Takes lines that end in CR LF and steps two characters past each end. A last line
        // without that ending would not be returned.
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            std::string line = text.substr(start, end - start);
            // A line starts with one digit for the kind of transaction, then a stamp of 14 digits.
            // The stamp changes from run to run, so its form is checked here and its value is
            // dropped below.
            EXPECT_TRUE(std::regex_search(line, std::regex("^\\d;\\d{14};"))) << line;
            // The kind and its semicolon take 2 characters, the stamp and its semicolon 15, so the
            // rest starts at 17: "1;20240106100000;12;alice" becomes "1;12;alice".
            lines.push_back(line.substr(0, 2) + line.substr(17));
        }
        return lines;
    }
};

// Drives one check-in window through an entry without a time, one with a selected time, and a
// close and reopen. The file lines and the list row are compared at the end of the second entry,
// so they cover both.
TEST_F(TransactionWindowsTest, CheckInsOneAfterTheOther) {
    TMainForm* form = Start();
    form->CheckInExecute();
    TCkInForm* window = form->CkInForm;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetVisible());
    EXPECT_EQ(window->GetCaption(), "Check In");
    EXPECT_EQ(window->UserLabel->GetCaption(), "alice");
    EXPECT_EQ(window->LocationLabel->GetCaption(), "Main Desk");
    EXPECT_TRUE(window->UserCaptionLabel->GetFont().Style.Bold);
    EXPECT_FALSE(window->UseTimeCheck->GetChecked());
    EXPECT_FALSE(window->TimePicker->GetEnabled());
    EXPECT_EQ(window->GetActiveControl(), window->ItemEdit);
    // With the item field still empty there is nothing to check in, so the button is off.
    EXPECT_FALSE(window->CheckInBtn->GetEnabled());

    Type(window->ItemEdit, "31234000000001");
    // Return in the item field records the entry, empties the field and leaves the focus there, so
    // the next item can be typed without touching the mouse.
    PressKey(window->ItemEdit, ui::vk::Return);
    EXPECT_EQ(window->ItemEdit->GetText(), "");
    EXPECT_EQ(window->GetActiveControl(), window->ItemEdit);

    // With a selected time: six fields; the box keeps its state.
    Click(window->UseTimeCheck);
    EXPECT_TRUE(window->TimePicker->GetEnabled());
    EXPECT_TRUE(window->DatePicker->GetEnabled());
    // A fixed date and time make the result predictable: the file gets 20240106100000, while the
    // display text has the month first and no leading zeros, 1/6/2024.
    window->DatePicker->SetDate(EncodeDate(2024, 1, 6));
    window->TimePicker->SetTime(EncodeTime(10, 0, 0, 0));
    Type(window->ItemEdit, "31234000000002");
    // The window supplies just its own fields. Kind, stamp, location and user stand in front of
    // them once the line is in the file.
    EXPECT_EQ(window->GetFileData(), "31234000000002;20240106100000");
    EXPECT_EQ(window->GetDisplayText(), "Item: 31234000000002; Time: 1/6/2024 10:00:00 AM");
    PressKey(window->ItemEdit, ui::vk::Return);
    EXPECT_TRUE(window->UseTimeCheck->GetChecked());
    EXPECT_EQ(window->ItemEdit->GetText(), "");
    // The first entry was made with the box off and ends after the item number; the second carries
    // the selected time as one field more.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"1;12;alice;31234000000001", "1;12;alice;31234000000002;20240106100000"}));
    // Row 0 holds the second check-in, so the newest transaction stands at the top of the list.
    // Column 5 has the window's display text.
    EXPECT_EQ(form->TransactionList->GetCell(0, 5), "Item: 31234000000002; Time: 1/6/2024 10:00:00 AM");

    // Made once: Close hides it, the command shows it again empty.
    Type(window->ItemEdit, "left over");
    window->Close();
    EXPECT_FALSE(window->GetVisible());
    form->CheckInExecute();
    // The same pointer shows that the window was reused, not made anew, so the empty field comes
    // from a reset when it is shown.
    EXPECT_EQ(form->CkInForm, window);
    EXPECT_TRUE(window->GetVisible());
    EXPECT_EQ(window->ItemEdit->GetText(), "");
}

// Both windows are opened before the login changes, to show that open windows follow the new user
// and location and that later lines are written under them.
TEST_F(TransactionWindowsTest, AnOpenCheckInShowsTheNextOperator) {
    TMainForm* form = Start();
    form->CheckInExecute();
    form->UsageCountExecute();
    // The handler has to be registered before LogInExecute, which opens the dialog and needs its
    // answer while it runs.
    Responder().ExpectForm("TTarvikLoginDlg", [](ui::TForm& dialog) {
        auto& login = static_cast<TTarvikLoginDlg&>(dialog);
        login.UserEdit->SetText("bob");
        // Index 1 is the second entry of [LOCATIONS], 3=Branch, which is why the line below
        // carries location 3.
        login.LocationCombo->SetItemIndex(1);
        Click(login.OKBtn);
    });
    form->LogInExecute();
    for (ui::TLabel* user : {form->CkInForm->UserLabel, form->UsageCntForm->UserLabel}) EXPECT_EQ(user->GetCaption(), "bob");
    EXPECT_EQ(form->CkInForm->LocationLabel->GetCaption(), "Branch");
    EXPECT_EQ(form->UsageCntForm->LocationLabel->GetCaption(), "Branch");
    Type(form->CkInForm->ItemEdit, "31234000000001");
    Click(form->CkInForm->CheckInBtn);
    // Looks at the last line alone, so the test does not depend on what the login itself may have
    // written before it.
    EXPECT_EQ(Lines().back(), "1;3;bob;31234000000001");
}

// A usage count is a line of kind 7 with the item as its single field of its own. As in the
// check-in window, Return records the entry and empties the field.
TEST_F(TransactionWindowsTest, UsageCounts) {
    TMainForm* form = Start();
    form->UsageCountExecute();
    TUsageCntForm* window = form->UsageCntForm;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCaption(), "Usage Counter");
    EXPECT_EQ(window->UserLabel->GetCaption(), "alice");
    EXPECT_FALSE(window->CountBtn->GetEnabled());
    Type(window->ItemEdit, "31234000000009");
    EXPECT_EQ(window->GetDisplayText(), "Item: 31234000000009");
    PressKey(window->ItemEdit, ui::vk::Return);
    EXPECT_EQ(window->ItemEdit->GetText(), "");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"7;12;alice;31234000000009"}));
    EXPECT_EQ(form->RowType(0), ttUsageCount);
}

// Runs a table of amounts through one payment window. Accepted entries must each give one line in
// hundredths, and the others must leave the button off without a message.
TEST_F(TransactionWindowsTest, PaymentsAreWrittenInHundredthsExactly) {
    TMainForm* form = Start();
    form->PaymentExecute();
    TPatPayDlg* window = form->PatPayDlg;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCaption(), "Account Payment");
    EXPECT_EQ(window->PaymentGroup->GetCaption(), "Payment Info");
    EXPECT_EQ(window->GetActiveControl(), window->BarcodeEdit);
    EXPECT_EQ(window->AmountEdit->GetText(), "0");
    struct Case {
        const char* patron;
        const char* typed;  // into the emptied amount field
        bool enabled;
        // The amount in the line is a whole number of hundredths. A half goes to the even
        // neighbour: 0.125 is 12.5 hundredths and gives 12, 0.135 is 13.5 and gives 14. The
        // display text keeps the amount as it was typed.
        const char* line;     // nullptr: the button is off
        const char* display;
    } cases[] = {
        {"21234000456789", "-5", true, "5;12;alice;21234000456789;-500", "Patron: 21234000456789; Amount: -5"},
        {"21234000456789", "0.125", true, "5;12;alice;21234000456789;12", "Patron: 21234000456789; Amount: 0.125"},
        {"21234000456789", "12.5", true, "5;12;alice;21234000456789;1250", "Patron: 21234000456789; Amount: 12.5"},
        {"21234000456789", "0.135", true, "5;12;alice;21234000456789;14", "Patron: 21234000456789; Amount: 0.135"},
        // Outside customer mode any barcode is taken.
        {"X", "3", true, "5;12;alice;X;300", "Patron: X; Amount: 3"},
        // Only 0 is refused, as typed or as no digits at all.
        {"21234000456789", "0.00", false, nullptr, nullptr},
        {"21234000456789", "-", false, nullptr, nullptr},
        {"", "5", false, nullptr, nullptr},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases) {
        // A case with the button off records nothing and so leaves its entry in the fields; the
        // reset keeps it out of the next case.
        window->ResetEntry();
        Type(window->BarcodeEdit, c.patron);
        // A reset field holds "0", so it is emptied first to make the typed text its whole
        // content.
        window->AmountEdit->SetText("");
        Type(window->AmountEdit, c.typed);
        EXPECT_EQ(window->AmountEdit->GetText(), c.typed);
        EXPECT_EQ(window->PayBtn->GetEnabled(), c.enabled) << c.typed;
        // Return is not pressed for a case with the button off, and no line is expected from it.
        if (!c.line) continue;
        EXPECT_EQ(window->GetDisplayText(), c.display);
        PressKey(window->AmountEdit, ui::vk::Return);
        lines.push_back(c.line);
        // Reset: the barcode empty and focused, the amount 0.
        EXPECT_EQ(window->BarcodeEdit->GetText(), "");
        EXPECT_EQ(window->GetActiveControl(), window->BarcodeEdit);
        EXPECT_EQ(window->AmountEdit->GetText(), "0");
    }
    // Compares the whole file, so an extra line, a missing one or a changed order fails as well as
    // a wrong amount.
    EXPECT_EQ(Lines(), lines);
    EXPECT_TRUE(Responder().Messages().empty());
}

// Checks the three ways text can be turned down: a key that does not fit, a character too many,
// and a paste that is no amount.
TEST_F(TransactionWindowsTest, TheAmountFieldTakesOnlyANumber) {
    TMainForm* form = Start();
    form->PaymentExecute();
    TAmountEdit* amount = form->PatPayDlg->AmountEdit;
    const struct {
        const char* typed;
        const char* kept;
        const char* value;
        // Empty when each key of the case is accepted. In "12a.5" the "a" is refused and "12"
        // becomes selected, the "." then replaces it, and the "5" joins to give ".5".
        const char* refused;  // the key said to be no part of an amount
    } cases[] = {
        // What follows a refused key replaces the field, which the refusal
        // left selected.
        {"12a.5", ".5", "0.5", "a"},    {"1-2", "2", "2", "-"},    {"-0.5.5", "5", "5", "."},
        {"--5", "5", "5", "-"},         {".5", ".5", "0.5", ""},   {"5.", "5.", "5", ""},
        {"1;2", "2", "2", ";"},         {"1 000", "000", "0", " "},
        // The comma is no separator here: said, not taken as 1250 unseen.
        {"12,50", "50", "50", ","},
    };
    for (const auto& c : cases) {
        amount->SetText("");
        // Forgets the messages of the case before, so that the count of 1 below belongs to this
        // case.
        Responder().ClearMessages();
        // Has to be announced before typing, since the message comes up in the middle of Type.
        if (*c.refused) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
        Type(amount, c.typed);
        Responder().VerifyAndClear();
        // The text stays as typed and the value is read from it: ".5" has the value 0.5, "5." has
        // 5 and "000" has 0.
        EXPECT_EQ(amount->GetText(), c.kept) << c.typed;
        EXPECT_EQ(AmountDisplay(amount->GetAmount()), c.value) << c.typed;
        if (!*c.refused) continue;
        ASSERT_EQ(Responder().Messages().size(), 1u) << c.typed;
        // Searching backwards from position 0 can match just at the start, so this tests that the
        // message begins with the refused key; its further wording is left open.
        EXPECT_EQ(Responder().Messages()[0].text.rfind("\"" + std::string(c.refused) + "\" is not part of an amount", 0),
                  0u)
            << Responder().Messages()[0].text;
    }
    // At most 15 characters, and a 16th is said to be one too many.
    amount->SetText("");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "An amount has at most 15 characters.");
    // These are 16 digits: the first 15 stay and the last one brings the message.
    Type(amount, "1234567890123456");
    Responder().VerifyAndClear();
    EXPECT_EQ(amount->GetText(), "123456789012345");
    // A paste is taken whole or not at all.
    amount->SetText("");
    ui::SetClipboardText("7.25");
    amount->PasteFromClipboard();
    EXPECT_EQ(amount->GetText(), "7.25");
    ui::SetClipboardText("1;2");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "\"1;2\" is not an amount.");
    // The clipboard text has valid digits in it, yet they are not picked out: the 7.25 of the
    // paste before remains.
    amount->PasteFromClipboard();
    Responder().VerifyAndClear();
    EXPECT_EQ(amount->GetText(), "7.25");
}

// 0.001 is not 0, so the pay button does not stop it, but it is a tenth of a hundredth and would
// round to 0 in the file. The refusal comes on recording, and both fields keep their text to be
// corrected.
TEST_F(TransactionWindowsTest, AnAmountBelowOneHundredthIsRefusedNotRecordedAsNothing) {
    TMainForm* form = Start();
    form->PaymentExecute();
    TPatPayDlg* window = form->PatPayDlg;
    Type(window->BarcodeEdit, "21234000456789");
    window->AmountEdit->SetText("");
    Type(window->AmountEdit, "0.001");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "0.001 is less than one hundredth and cannot be recorded.");
    PressKey(window->AmountEdit, ui::vk::Return);
    Responder().VerifyAndClear();
    // No file at all shows that opening the window and the refused payment wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(folder_ + "Trans01.DAT"));
    EXPECT_EQ(window->AmountEdit->GetText(), "0.001");
    EXPECT_EQ(window->BarcodeEdit->GetText(), "21234000456789");
}

// When the line cannot be written, each window must tell the user and keep its fields, since
// clearing them would lose an entry that is in no file.
TEST_F(TransactionWindowsTest, OnAFullDiskCheckInAndPaymentKeepWhatWasEntered) {
    TMainForm* form = Start();
    // Puts a first line in the file, so there is content whose survival can be compared.
    form->LogTransaction(ttLogIn, "", "");
    const std::string before = FileText(folder_ + "Trans01.DAT");
    form->CheckInExecute();
    form->PaymentExecute();
    {
        // The limit is the present size of the file, so not one more byte fits. It ends with the
        // block, before the file is read again.
        tarvik_testing::TFileSizeLimit full(before.size());
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
        Type(form->CkInForm->ItemEdit, "31234000000001");
        PressKey(form->CkInForm->ItemEdit, ui::vk::Return);
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
        Type(form->PatPayDlg->BarcodeEdit, "21234000456789");
        form->PatPayDlg->AmountEdit->SetText("");
        Type(form->PatPayDlg->AmountEdit, "2.5");
        PressKey(form->PatPayDlg->AmountEdit, ui::vk::Return);
        Responder().VerifyAndClear();
    }
    ASSERT_EQ(Responder().Messages().size(), 2u);
    for (const auto& said : Responder().Messages()) EXPECT_TRUE(said.scanProof) << said.text;
    // The content must be the same to the byte: a line written in part would spoil the file for
    // what is appended later.
    EXPECT_EQ(FileText(folder_ + "Trans01.DAT"), before);
    EXPECT_EQ(form->CkInForm->ItemEdit->GetText(), "31234000000001");
    EXPECT_EQ(form->PatPayDlg->BarcodeEdit->GetText(), "21234000456789");
    EXPECT_EQ(form->PatPayDlg->AmountEdit->GetText(), "2.5");
}

// A payment the full disk kept out of the file is no transaction: its row
// offers no receipt and takes no part in one of several rows.
TEST_F(TransactionWindowsTest, APaymentNotWrittenTakesNoPartInReceipts) {
    // Makes the same payment twice, first with no room in the file and then with room, and
    // compares what the two rows offer for receipts.
    TMainForm* form = Start();
    form->LogTransaction(ttLogIn, "", "");
    form->PaymentExecute();
    const std::string before = FileText(folder_ + "Trans01.DAT");
    {
        tarvik_testing::TFileSizeLimit full(before.size());
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
        Type(form->PatPayDlg->BarcodeEdit, "21234000456789");
        form->PatPayDlg->AmountEdit->SetText("");
        Type(form->PatPayDlg->AmountEdit, "12.5");
        PressKey(form->PatPayDlg->AmountEdit, ui::vk::Return);
        Responder().VerifyAndClear();
    }
    // The failed payment has a row in the list, but one of another type, and that keeps the
    // receipt action off.
    EXPECT_NE(form->RowType(0), ttPayment);
    EXPECT_FALSE(form->PrintReceiptAction->GetEnabled());
    // Room again: the same payment is written, and a receipt of both rows
    // has that one alone.
    PressKey(form->PatPayDlg->AmountEdit, ui::vk::Return);
    // The retry needs no retyping because the failed payment left its fields filled. Its row is
    // again row 0, above the failed one.
    ASSERT_EQ(form->RowType(0), ttPayment);
    EXPECT_TRUE(form->PrintReceiptAction->GetEnabled());
    // Selects the whole list, the failed row included, so it is SelectedRows that has to leave
    // that row out.
    for (int row = 0; row < form->TransactionList->GetItems().GetCount(); ++row)
        form->TransactionList->SetSelected(row, true);
    const std::vector<TReceiptRow> rows = form->SelectedRows(ttPayment);
    ASSERT_EQ(rows.size(), 1u);
    // One row was returned; this makes sure that it is the written payment and not the failed one.
    EXPECT_EQ(rows[0].Display.find("Not written"), std::string::npos) << rows[0].Display;
}

// A refused key leaves the amount as it was, selected: the correction typed
// after the message replaces it instead of joining it.
TEST_F(TransactionWindowsTest, ARefusedKeyLeavesTheAmountSelectedForTheCorrection) {
    TMainForm* form = Start();
    form->PaymentExecute();
    TAmountEdit* amount = form->PatPayDlg->AmountEdit;
    amount->SetText("");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    Type(amount, "12x");
    Responder().VerifyAndClear();
    EXPECT_EQ(amount->GetText(), "12");
    // A selection of 2 covers the whole of "12", so the next key replaces it. Without that, typing
    // 0.001 would run into the old digits.
    EXPECT_EQ(amount->GetSelLength(), 2);
    Type(amount, "0.001");
    EXPECT_EQ(amount->GetText(), "0.001");
}

// With Dunq=1 the payment and check-in windows look at the barcode when the button is pressed. The
// "X" refused here is accepted in PaymentsAreWrittenInHundredthsExactly, which runs without that
// setting.
TEST_F(TransactionWindowsTest, CustomerModeChecksTheBarcodes) {
    TMainForm* form = Start("[CUSTOMER]\nDunq=1\n");
    form->PaymentExecute();
    TPatPayDlg* pay = form->PatPayDlg;
    Type(pay->BarcodeEdit, "X");
    pay->AmountEdit->SetText("5");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Invalid barcode");
    Click(pay->PayBtn);
    // A refused barcode leaves both fields alone, so correcting the barcode is enough: the amount
    // 5 is still there and is written as 500.
    EXPECT_EQ(pay->BarcodeEdit->GetText(), "X");
    EXPECT_EQ(pay->AmountEdit->GetText(), "5");
    pay->BarcodeEdit->SetText(kValidBarcode);
    Click(pay->PayBtn);

    form->CheckInExecute();
    Type(form->CkInForm->ItemEdit, "21234567890125");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Invalid barcode");
    Click(form->CkInForm->CheckInBtn);
    EXPECT_EQ(form->CkInForm->ItemEdit->GetText(), "21234567890125");
    form->CkInForm->ItemEdit->SetText(kValidBarcode);
    Click(form->CkInForm->CheckInBtn);

    // The usage count and the fee check nothing.
    form->UsageCountExecute();
    Type(form->UsageCntForm->ItemEdit, "X");
    Click(form->UsageCntForm->CountBtn);
    // Three lines in the order of the accepted entries: the two refused attempts left no trace in
    // the file.
    EXPECT_EQ(Lines(), (std::vector<std::string>{std::string("5;12;alice;") + kValidBarcode + ";500",
                                                 std::string("1;12;alice;") + kValidBarcode, "7;12;alice;X"}));
}

// Follows one fee from the lists filled out of the settings to the written line. The category goes
// into the file by its number, and the currency goes into neither file nor display text.
TEST_F(TransactionWindowsTest, FeesByCategoryWithoutTheirCurrency) {
    TMainForm* form = Start("[FINES]\n7=Overdue\n9=Lost card\n[CURRENCY]\n1=USD\n2=EUR\n");
    form->AddFeeExecute();
    TAddFeeDlg* window = form->AddFeeDlg;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCaption(), "Add Fee");
    EXPECT_EQ(window->FeeGroup->GetCaption(), "Fee Info");
    EXPECT_EQ(window->CategoryCombo->GetItems().ToVector(), (std::vector<std::string>{"Overdue", "Lost card"}));
    EXPECT_EQ(window->CurrencyCombo->GetItems().ToVector(), (std::vector<std::string>{"USD", "EUR"}));
    EXPECT_EQ(window->CategoryCombo->GetText(), "Overdue");
    EXPECT_EQ(window->CurrencyCombo->GetText(), "USD");
    EXPECT_EQ(window->GetActiveControl(), window->PatronEdit);
    Type(window->PatronEdit, "21234000456789");
    // A patron alone is not enough, as the amount is still 0; the button comes on once an amount
    // is set.
    EXPECT_FALSE(window->AddBtn->GetEnabled());
    window->AmountEdit->SetText("12.5");
    EXPECT_TRUE(window->AddBtn->GetEnabled());
    // Index 1 is 9=Lost card: the display text shows the name, the file data the key 9.
    window->CategoryCombo->SetItemIndex(1);
    // Another currency only says so.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Adjust the display for this currency");
    window->CurrencyCombo->SetFocus();
    // The Down key moves from USD to EUR and brings up the message announced above. The amount is
    // not converted and stays 12.5.
    PressKey(window->CurrencyCombo, ui::vk::Down);
    EXPECT_EQ(window->CurrencyCombo->GetText(), "EUR");
    EXPECT_EQ(window->AmountEdit->GetText(), "12.5");
    EXPECT_EQ(window->GetFileData(), "21234000456789;9;1250");
    EXPECT_EQ(window->GetDisplayText(), "Patron: 21234000456789; Category: Lost card; Amount: 12.5");
    Click(window->AddBtn);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"4;12;alice;21234000456789;9;1250"}));
    // Reset: the first category and currency again.
    EXPECT_EQ(window->CategoryCombo->GetText(), "Overdue");
    EXPECT_EQ(window->CurrencyCombo->GetText(), "USD");
    EXPECT_EQ(window->AmountEdit->GetText(), "0");
    // Close hides it.
    PressKey(window->PatronEdit, ui::vk::Escape);
    // Escape in the patron field closes the window.
    EXPECT_FALSE(window->GetVisible());
}

}  // namespace
}  // namespace halvex::tarvik
