// The patron access dialog and the check-out window, as the main window's
// Check Out and Renew commands open them.

#include "offline/checkout_form.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "components/multi_column_list_box.h"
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

// A barcode that customer mode accepts, unlike the "X" it is tested against.
constexpr const char* kValidBarcode = "21234567890124";

// Drives a real main window through its Check Out and Renew commands. Results are read from three
// places: the item window, the transaction list and the transaction file in the test's folder.
class CheckOutTest : public tarvik_testing::TTarvikFolderTest {
protected:
    // `main` adds lines to the [MAIN] section and `sections` adds whole sections at the end, so
    // the order of the pieces matters. Location and user are set before the form exists; they come
    // back in the file lines as 12, the number of Main Desk, and alice.
    TMainForm* Start(const std::string& main = "", const std::string& sections = "") {
        WriteSettings("[MAIN]\nstation=01\n" + main + "[LOCATIONS]\n12=Main Desk\n" + sections);
        ReadSettings();
        globals_->SetText(tiLocation, "Main Desk");
        globals_->SetText(tiUserName, "alice");
        return ui::Create<TMainForm>(&ui::Application(), *globals_);
    }
    // The item windows are found among the main form's components, so a freed window drops out.
    // Open takes the last one as the newest.
    static std::vector<TCkOutForm*> Windows(TMainForm* form) {
        std::vector<TCkOutForm*> windows;
        for (int i = 0; i < form->GetComponentCount(); ++i)
            if (auto* window = dynamic_cast<TCkOutForm*>(form->GetComponent(i))) windows.push_back(window);
        return windows;
    }
    // Check Out (or Renew) for a patron through the access dialog.
    // With `warning`, the blocked patron's warning comes and gets that answer.
    TCkOutForm* Open(TMainForm* form, const std::string& patron, bool renewal = false,
                     ui::TModalResult warning = ui::mrNone, const std::string& text = "") {
        // Queued before the command runs, because the dialog is modal and the command returns only
        // when it is closed. The lambda copies its values.
        Responder().ExpectForm("TAccessDlg", [=](ui::TForm& dialog) {
            auto& access = static_cast<TAccessDlg&>(dialog);
            EXPECT_EQ(access.GetCaption(), renewal ? "Patron Access - Renewal" : "Patron Access - Check-out");
            EXPECT_EQ(access.GetActiveControl(), access.BarcodeEdit);
            EXPECT_EQ(access.BarcodeEdit->GetText(), "");
            EXPECT_FALSE(access.OKBtn->GetEnabled());
            Type(access.BarcodeEdit, patron);
            EXPECT_TRUE(access.OKBtn->GetEnabled());
            // Return presses the default OK button, as a scanner would.
            PressKey(access.BarcodeEdit, ui::vk::Return);
        });
        // The warning comes up from the dialog's OK click, so its answer is queued after the
        // dialog's. With mrNone no warning is expected.
        if (warning != ui::mrNone) Responder().ExpectMessage(warning, ui::TMsgDlgType::mtWarning, text);
        // Other patrons' windows may be open already, so only a higher count proves that this
        // command opened one. Otherwise the result is nullptr.
        const size_t before = Windows(form).size();
        renewal ? form->RenewExecute() : form->CheckOutExecute();
        const std::vector<TCkOutForm*> windows = Windows(form);
        return windows.size() > before ? windows.back() : nullptr;
    }
    // Counts only lines closed by "\r\n": "a\r\nb" gives just "a", so a half-written last line
    // would not pass as a transaction. The 01 in the file name is the station from Start.
    std::vector<std::string> FileLines() const {
        const std::string text = FileText(folder_ + "Trans01.DAT");
        std::vector<std::string> lines;
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }
    // Works like a scanner: the characters, then Return, which presses the default button if it is
    // enabled.
    static void Scan(TCkOutForm* window, const std::string& item) {
        Type(window->ItemEdit, item);
        PressKey(window->ItemEdit, ui::vk::Return);
    }
};

TEST_F(CheckOutTest, ThreeItemsForAPatronAreThreeLinesAndTheTotalThree) {
    TMainForm* form = Start();
    TCkOutForm* window = Open(form, "21234000456789");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetVisible());
    EXPECT_EQ(window->GetCaption(), "Check Out - 21234000456789");
    EXPECT_EQ(window->CheckOutBtn->GetCaption(), "Check &Out");
    EXPECT_EQ(window->TypeGroup->GetCaption(), "Check-out Type");
    EXPECT_FALSE(window->BatchRenewalCheck->GetVisible());
    EXPECT_TRUE(window->RegularRadio->GetChecked());
    EXPECT_FALSE(window->TimePicker->GetEnabled());
    EXPECT_FALSE(window->DatePicker->GetEnabled());
    EXPECT_EQ(window->GetActiveControl(), window->ItemEdit);
    EXPECT_EQ(window->TotalLabel->GetCaption(), "0");
    EXPECT_FALSE(window->CheckOutBtn->GetEnabled());

    // Outside customer mode any text is an item barcode.
    for (const char* item : {"31234000000001", "X", "31234000000003"}) Scan(window, item);
    EXPECT_EQ(window->TotalLabel->GetCaption(), "3");
    EXPECT_EQ(window->ItemEdit->GetText(), "");
    EXPECT_FALSE(window->CheckOutBtn->GetEnabled());
    // The fields of a line are the transaction type (2 for a check-out), the time in 14 digits,
    // location, user, patron, item and kind of loan. The time varies from run to run, hence the
    // regular expressions.
    const std::vector<std::string> lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("2;\\d{14};12;alice;21234000456789;31234000000001;1")));
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("2;\\d{14};12;alice;21234000456789;X;1")));
    // The list shows the newest transaction first, so row 0 is the third item.
    EXPECT_EQ(form->TransactionList->GetCell(0, 5), "Patron: 21234000456789; Item: 31234000000003; Type: Regular");
    EXPECT_TRUE(Responder().Messages().empty());

    // A second patron's window beside the first logs its own patron.
    TCkOutForm* second = Open(form, "21234000111111");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, window);
    Scan(second, "31234000000004");
    EXPECT_EQ(second->TotalLabel->GetCaption(), "1");
    EXPECT_EQ(window->TotalLabel->GetCaption(), "3");
    EXPECT_TRUE(std::regex_match(FileLines().back(), std::regex("2;\\d{14};12;alice;21234000111111;31234000000004;1")));

    // Closing frees the window; Escape closes it.
    window->Close();
    // The window is freed only once events are processed. After this `window` points to nothing
    // usable and must not be read.
    ProcessEvents();
    EXPECT_EQ(Windows(form).size(), 1u);
    PressKey(second->ItemEdit, ui::vk::Escape);
    ProcessEvents();
    EXPECT_TRUE(Windows(form).empty());
}

TEST_F(CheckOutTest, AnItemThatCannotBeWrittenOnAFullDiskStaysInTheFieldUncounted) {
    TMainForm* form = Start();
    TCkOutForm* window = Open(form, "21234000456789");
    ASSERT_NE(window, nullptr);
    Scan(window, "31234000000001");
    // The file after one good item; its size becomes the limit, and its text shows later that
    // nothing was added.
    const std::string before = FileText(folder_ + "Trans01.DAT");
    {
        // With the limit at the present size not one more byte fits, so the next write fails. The
        // limit ends with the block, before the item is tried again.
        tarvik_testing::TFileSizeLimit full(before.size());
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
        Scan(window, "31234000000002");
        Responder().VerifyAndClear();
    }
    // ASSERT, because the lines below index the first message.
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_NE(Responder().Messages()[0].text.find("could not be written"), std::string::npos);
    EXPECT_TRUE(Responder().Messages()[0].scanProof);
    EXPECT_EQ(window->ItemEdit->GetText(), "31234000000002");
    EXPECT_EQ(window->TotalLabel->GetCaption(), "1");
    // A failed write leaves no part of a line behind.
    EXPECT_EQ(FileText(folder_ + "Trans01.DAT"), before);
    // Room again: the same item goes in with Return.
    PressKey(window->ItemEdit, ui::vk::Return);
    EXPECT_EQ(window->TotalLabel->GetCaption(), "2");
    // Two lines for a total of 2: the failed try left neither a line nor a count.
    ASSERT_EQ(FileLines().size(), 2u);
    EXPECT_NE(FileLines()[1].find(";31234000000002;1"), std::string::npos);
}

// The next barcode scanned while the full disk's message is up neither
// closes it nor goes unseen: it is refused with a sound and a row naming it,
// and the field keeps the item that was not written.
TEST_F(CheckOutTest, AScanAtTheFullDisksMessageIsRefusedAloudAndListed) {
    TMainForm* form = Start();
    TCkOutForm* window = Open(form, "21234000456789");
    ASSERT_NE(window, nullptr);
    Scan(window, "31234000000001");
    const std::string before = FileText(folder_ + "Trans01.DAT");
    // The count may not start at 0, so the test compares the difference.
    const int beeps = ui::GetBeepCount();
    {
        tarvik_testing::TFileSizeLimit full(before.size());
        // The message is answered with OK, but only after the barcode has been scanned over it.
        Responder().ExpectMessageScannedOver(ui::mrOk, ui::TMsgDlgType::mtError, {"31234000000003"});
        Scan(window, "31234000000002");
        Responder().VerifyAndClear();
    }
    EXPECT_EQ(window->ItemEdit->GetText(), "31234000000002");
    EXPECT_EQ(FileText(folder_ + "Trans01.DAT"), before);
    EXPECT_EQ(ui::GetBeepCount(), beeps + 1);
    // Newest first: row 0 is the scan refused while the message was up, row 1 the item that could
    // not be written.
    const std::string row = form->TransactionList->GetCell(0, 5);
    EXPECT_NE(row.find("Not recorded: 31234000000003"), std::string::npos) << row;
    EXPECT_NE(form->TransactionList->GetCell(1, 5).find("Not written to the file"), std::string::npos);
    // The refused scan's row is no check-out, and there is no receipt to print for it.
    EXPECT_NE(form->RowType(0), ttCheckOut);
    EXPECT_FALSE(form->PrintReceiptAction->GetEnabled());
}

TEST_F(CheckOutTest, TheKindsAndTheirTexts) {
    // The preset belongs to [MAIN], so it goes in as the first argument.
    TMainForm* form = Start("selectDateTime=20240106100000\n");
    TCkOutForm* window = Open(form, "21234000456789", true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetCaption(), "Renew - 21234000456789");
    EXPECT_EQ(window->CheckOutBtn->GetCaption(), "Re&new");
    EXPECT_EQ(window->TypeGroup->GetCaption(), "Renewal Type");
    EXPECT_TRUE(window->BatchRenewalCheck->GetVisible());
    EXPECT_FALSE(window->BatchRenewalCheck->GetEnabled());
    // The preset time opens the pickers; the kind stays Regular.
    EXPECT_TRUE(window->RegularRadio->GetChecked());
    // In the format "nn" is the minutes and "mm" the month. The two pickers together must give
    // back the preset time.
    EXPECT_EQ(FormatDateTime("yyyymmddhhnnss", PickedDateTime(*window->DatePicker, *window->TimePicker)),
              "20240106100000");

    struct Case {
        ui::TRadioButton* kind;
        const char* data;
        const char* display;
    } cases[] = {
        {window->InHouseRadio, "21234000456789;31234000000001;2",
         "Patron: 21234000456789; Item: 31234000000001; Type: In-house"},
        {window->SelectedRadio, "21234000456789;31234000000001;3;20240106100000",
         "Patron: 21234000456789; Item: 31234000000001; Type: Selected; Time: 1/6/2024 10:00:00 AM"},
        {window->RegularRadio, "21234000456789;31234000000001;1",
         "Patron: 21234000456789; Item: 31234000000001; Type: Regular"},
    };
    // Set once for all the cases, since reading the texts does not change the field.
    window->ItemEdit->SetText("31234000000001");
    // Regular comes last on purpose: the batch checks after the loop expect kind 1.
    for (const Case& c : cases) {
        Click(c.kind);
        EXPECT_EQ(window->TimePicker->GetEnabled(), c.kind == window->SelectedRadio);
        EXPECT_EQ(window->DatePicker->GetEnabled(), c.kind == window->SelectedRadio);
        // Only Selected adds a fourth field, the time from the pickers; the other two kinds end
        // after their number.
        EXPECT_EQ(window->GetFileData(), c.data);
        EXPECT_EQ(window->GetDisplayText(), c.display);
    }
    // A renewal of every loan writes "-1" for the item and closes the
    // window; nothing in the program ticks the box, but the line is ready.
    window->BatchRenewalCheck->SetChecked(true);
    // The item field still holds 31234000000001, and "-1" is written in its place.
    EXPECT_EQ(window->GetFileData(), "21234000456789;-1;1");
    EXPECT_EQ(window->GetDisplayText(), "Patron: 21234000456789; Item: Batch; Type: Regular");
    window->ItemEdit->SetText("");
    // The item field is empty, so only the ticked box keeps the button enabled.
    EXPECT_TRUE(window->CheckOutBtn->GetEnabled());
    Click(window->CheckOutBtn);
    ProcessEvents();
    EXPECT_TRUE(Windows(form).empty());
    ASSERT_EQ(FileLines().size(), 1u);
    // 3 is the type of a renewal, where a check-out writes 2.
    EXPECT_TRUE(std::regex_match(FileLines()[0], std::regex("3;\\d{14};12;alice;21234000456789;-1;1")));
    EXPECT_EQ(form->RowType(0), ttRenewal);
}

TEST_F(CheckOutTest, ABlockedPatronIsWarnedOfAndCancelOpensNoWindow) {
    // Both files must be there before Start, since the main window reads the list at the start.
    std::ofstream(folder_ + "ptrnblok", std::ios::binary) << "21234000456789;1234;A\r\n";
    std::ofstream(folder_ + "ptrnblok.txt", std::ios::binary) << "A;Overdue items\r\n";
    TMainForm* form = Start();
    const std::string warning =
        "Account Balance:     12.34.  This patron is blocked for the following reason(s) -- Overdue items";
    // After Cancel the dialog is gone and the number of windows unchanged, so Open returns
    // nullptr.
    EXPECT_EQ(Open(form, "21234000456789", false, ui::mrCancel, warning), nullptr);
    // Cancel is the default, and a scanner's keys answer nothing.
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_EQ(Responder().Messages()[0].defaultButton, ui::mbCancel);
    EXPECT_TRUE(Responder().Messages()[0].scanProof);
    // OK lets the check-out go on.
    TCkOutForm* window = Open(form, "21234000456789", false, ui::mrOk, warning);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetPatron(), "21234000456789");
    // Neither the warning nor opening the window is a transaction; the file appears only with the
    // first item logged.
    EXPECT_FALSE(std::filesystem::exists(folder_ + "Trans01.DAT"));
}

TEST_F(CheckOutTest, CustomerModeChecksTheItemAndRenewsWithoutAPatron) {
    TMainForm* form = Start("", "[CUSTOMER]\nDunq=1\n");
    // ASSERT, since everything below depends on customer mode, which the [CUSTOMER] section turns
    // on.
    ASSERT_TRUE(form->IsCustomerMode());
    // Renew opens the window at once, for no patron.
    form->RenewExecute();
    ASSERT_EQ(Windows(form).size(), 1u);
    TCkOutForm* window = Windows(form)[0];
    // Two blanks at the end: one from the caption's own text, the other is the patron, a single
    // blank.
    EXPECT_EQ(window->GetCaption(), "Renew -  ");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Invalid barcode");
    Scan(window, "X");
    // Refused: the field keeps its text, nothing is logged.
    EXPECT_EQ(window->ItemEdit->GetText(), "X");
    EXPECT_EQ(window->TotalLabel->GetCaption(), "0");
    // Cleared here because a refusal, unlike a recorded item, does not empty the field.
    window->ItemEdit->SetText("");
    Scan(window, kValidBarcode);
    EXPECT_EQ(window->TotalLabel->GetCaption(), "1");
    ASSERT_EQ(FileLines().size(), 1u);
    // The patron field holds the single blank and is not left out, so the item stays in its usual
    // place in the line.
    EXPECT_TRUE(std::regex_match(FileLines()[0], std::regex(std::string("3;\\d{14};12;alice; ;") + kValidBarcode + ";1")));
}

TEST_F(CheckOutTest, TypedSeparatorsStayOutOfTheFields) {
    TMainForm* form = Start();
    // The access dialog drops the ";" as it is typed, so "2123;4" arrives as patron 21234. Left
    // in, it would read as the end of a field in the transaction line.
    TCkOutForm* window = Open(form, "2123;4");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetPatron(), "21234");
    Type(window->ItemEdit, "31;2");
    EXPECT_EQ(window->ItemEdit->GetText(), "312");
}

}  // namespace
}  // namespace halvex::tarvik
