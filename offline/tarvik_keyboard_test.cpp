// The windows no menu opens, the usage count, the added fee and the patron
// editor, shown as the main window shows them and used by keyboard alone on
// a real X display. Runs under run_on_xvfb.sh.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "offline/amount_edit.h"
#include "offline/main_form.h"
#include "offline/new_patron_record.h"
#include "offline/patron_editor.h"
#include "offline/tarvik_globals.h"
#include "offline/transaction_windows.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::tarvik {
namespace {

namespace fs = std::filesystem;
using ui::testing::TKeyScript;

// Gives each test a folder of its own, the settings in it and a shown main form. A test opens a
// window through one of the form's Execute methods, lets a TKeyScript press the keys and then
// compares the lines in the station's file.
class TarvikKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        HALVEX_REQUIRE_REAL_DISPLAY();
        std::string pattern = (fs::temp_directory_path() / "halvex-tarvik-keys-XXXXXX").string();
        // mkdtemp writes the final name over the X's in the string's own buffer, so pattern holds
        // the real folder afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
        // Written before the globals are built, because they read the file once, in their
        // constructor. The temporary stream closes at the end of the statement, so the text is on
        // disk by then.
        std::ofstream(folder_ + "Tarvik.INI") << "[MAIN]\nstation=01\n[LOCATIONS]\n12=Main Desk\n3=Branch\n"
                                              << "[FINES]\n7=Overdue\n9=Lost card\n[CURRENCY]\n1=USD\n2=EUR\n"
                                              << "[PATRONS]\nAD=Adult\nCH=Child\n";
        globals_ = std::make_unique<TTarvikGlobals>(folder_);
        // Takes the place of a login: the lines written later carry "12;alice", and no log-in line
        // comes before them.
        globals_->SetText(tiLocation, "Main Desk");
        globals_->SetText(tiUserName, "alice");
        form_ = ui::Create<TMainForm>(&ui::Application(), *globals_);
        ASSERT_TRUE(ui::testing::ShowAndWait(*form_));
    }
    void TearDown() override {
        // The forms go first because the main form was given a reference to *globals_, which the
        // next statement destroys.
        ui::Application().FreeComponents();
        globals_.reset();
        std::error_code ignored;
        // TearDown runs even when SetUp stopped early; folder_ is then still empty and there is
        // nothing to remove.
        if (!folder_.empty()) fs::remove_all(folder_, ignored);
    }
    // The lines written, without their time stamps.
    std::vector<std::string> Lines() const {
        std::ifstream in(folder_ + "Trans01.DAT", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        // Counts a line only once its "\r\n" is there, so a wait on Lines().size() does not end on
        // a half-written line.
        for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
            const std::string line = text.substr(start, end - start);
            // Cuts the 14 digits after the kind: "7;20240105143000;12;alice" becomes "7;12;alice".
            lines.push_back(std::regex_replace(line, std::regex("^(\\d;)\\d{14};"), "$1"));
        }
        return lines;
    }

    // The program's main window, whose short cuts work from every window
    // beside it.
    struct MainFormAsInTheProgram {
        explicit MainFormAsInTheProgram(TMainForm* form) { ui::Application().SetMainForm(form); }
        // Runs at the end of the test body, before TearDown frees the form, so the application
        // keeps no pointer to a freed main form.
        ~MainFormAsInTheProgram() { ui::Application().SetMainForm(nullptr); }
    };

    std::string folder_;
    std::unique_ptr<TTarvikGlobals> globals_;
    TMainForm* form_ = nullptr;
};

TEST_F(TarvikKeyboard, CountingItemsOneAfterTheOther) {
    form_->UsageCountExecute();
    TKeyScript script;
    script.WaitForWindow("Usage Counter")
        .ExpectFocus("ItemEdit")
        .Type("31234000000009")
        .Keys("Return")
        .WaitFor("the first count", [&] { return Lines().size() == 1; })
        .ExpectFocus("ItemEdit")
        .Type("31234000000010")
        .Keys("Return")
        .WaitFor("the second count", [&] { return Lines().size() == 2; });
    script.Start();
    ASSERT_TRUE(script.Finish());
    // Kind 7, the number of Main Desk, the operator and the item.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"7;12;alice;31234000000009", "7;12;alice;31234000000010"}));
    // The field is emptied after a count; otherwise the next barcode would be added to the
    // previous one.
    EXPECT_EQ(form_->UsageCntForm->ItemEdit->GetText(), "");
}

// Ctrl+A in a text field selects its text there, so that what is typed
// next replaces it; everywhere else it stays Accept Payment's short cut.
TEST_F(TarvikKeyboard, CtrlASelectsTheTextOfATextField) {
    // Makes the main form's short cuts reachable from this window. Without it Ctrl+A could not
    // open the payment window anyway, and the last check would prove nothing.
    MainFormAsInTheProgram main(form_);
    form_->UsageCountExecute();
    TKeyScript script;
    script.WaitForWindow("Usage Counter")
        .ExpectFocus("ItemEdit")
        .Type("31234000000009")
        .Keys("ctrl+a")
        .WaitFor("the text selected", [&] { return form_->UsageCntForm->ItemEdit->GetSelLength() == 14; })
        .Type("31234000000010")
        .WaitFor("the text replaced",
                 [&] { return form_->UsageCntForm->ItemEdit->GetText() == "31234000000010"; })
        .ExpectFocus("ItemEdit");
    script.Start();
    ASSERT_TRUE(script.Finish());
    // The payment window may not have been created at all, hence the test of the pointer before
    // its visibility.
    EXPECT_FALSE(form_->PatPayDlg && form_->PatPayDlg->GetVisible());
}

TEST_F(TarvikKeyboard, CtrlASelectsTheTextOfThePaymentsFields) {
    MainFormAsInTheProgram main(form_);
    form_->PaymentExecute();
    TKeyScript script;
    script.WaitForWindow("Account Payment")
        .ExpectFocus("BarcodeEdit")
        .Type("21234000456789")
        .Keys("ctrl+a")
        .WaitFor("the barcode selected", [&] { return form_->PatPayDlg->BarcodeEdit->GetSelLength() == 14; })
        .Keys("Tab")
        .ExpectFocus("AmountEdit")
        .Type("12")
        .Keys("ctrl+a")
        .WaitFor("the amount selected", [&] {
            // Compared with the field's own text rather than with 2, so the check holds however
            // the field shows the typed "12".
            return form_->PatPayDlg->AmountEdit->GetSelLength() == static_cast<int>(form_->PatPayDlg->AmountEdit->GetText().size());
        })
        .Type("3")
        .WaitFor("the amount replaced", [&] { return form_->PatPayDlg->AmountEdit->GetText() == "3"; });
    script.Start();
    ASSERT_TRUE(script.Finish());
}

TEST_F(TarvikKeyboard, AFeeByCategoryAndAnotherCurrency) {
    form_->AddFeeExecute();
    TKeyScript script;
    script.WaitForWindow("Add Fee")
        .ExpectFocus("PatronEdit")
        .Type("21234000456789")
        .Keys("Tab")
        .ExpectFocus("CategoryCombo")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("AmountEdit")
        .Type("-5")
        .Keys("Tab")
        .ExpectFocus("CurrencyCombo")
        .Keys("Down")
        // Another currency only says so.
        .WaitForWindow("Information")
        .Keys("Return")
        .WaitForWindow("Add Fee")
        .ExpectFocus("CurrencyCombo")
        .Keys("Return")
        .WaitFor("the fee", [&] { return Lines().size() == 1; })
        .ExpectFocus("PatronEdit")
        .Keys("Escape")
        .WaitFor("the window hidden", [&] { return !form_->AddFeeDlg->GetVisible(); });
    script.Start();
    ASSERT_TRUE(script.Finish());
    // One Down moves from the first fee category to the second, number 9. The amount is in
    // hundredths, -5 as -500, and the line does not name the currency.
    EXPECT_EQ(Lines(), (std::vector<std::string>{"4;12;alice;21234000456789;9;-500"}));
    // Saving puts the fields back to their start, the currency to the first of the list. They can
    // still be read because Escape hides the window and does not free it.
    EXPECT_EQ(form_->AddFeeDlg->AmountEdit->GetText(), "0");
    EXPECT_EQ(form_->AddFeeDlg->CurrencyCombo->GetText(), "USD");
}

TEST_F(TarvikKeyboard, ANewPatronTypedInAndSavedWithEnter) {
    TKeyScript script;
    script.WaitForWindow("Patron Editor")
        .ExpectFocus("NameKindCombo")
        .Keys("Tab")
        .ExpectFocus("LastEdit")
        .Type("Chan")
        .Keys("Tab")
        .Type("Tai")
        .Keys("Tab")
        .ExpectFocus("MiddleEdit")
        .Keys("Tab")
        .ExpectFocus("PatronNumberEdit")
        .Type("P100")
        .Keys("Tab")
        .ExpectFocus("PatronTypeCombo")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("AlternateIdEdit")
        .Keys("Tab")
        .ExpectFocus("HomeLibraryCombo")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("AddressMemo")
        .Type("Flat 3")
        .Keys("Return")
        .Type("12 Nathan Road")
        .Keys("Tab")
        .ExpectFocus("CityEdit")
        .Type("Kowloon")
        .Keys("Return")
        .WaitFor("the new patron", [&] { return Lines().size() == 1; });
    // Started before the editor is opened, unlike in the other tests: the script is what finishes
    // the editor, so a call that returns only after that would otherwise wait for keys nobody
    // sends.
    script.Start();
    form_->NewPatronExecute();
    ASSERT_TRUE(script.Finish());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"6;12;alice;P100"}));
    std::ifstream in(folder_ + "NewPat01.DAT", std::ios::binary);
    // In the expected strings below, "\x1f" and the letter after it are separate literals, because
    // C++ would read "a" or "b" as a further digit of the hexadecimal escape. "CH" and "Branch"
    // are the second entries of their lists, reached by one Down; last and first name are joined
    // as "Chan, Tai".
    const std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The choices and the two address lines, each field ended.
    for (const std::string field : {"  \x1f" "aP100\x1e", "  \x1f" "aCH\x1e", "10\x1f" "aChan, Tai\x1e",
                                    "1 \x1f" "aBranch\x1e", "1 \x1f" "aFlat 3\x1f" "a12 Nathan Road\x1f" "bKowloon\x1e"})
        EXPECT_NE(record.find(field), std::string::npos) << field;
    EXPECT_EQ(record.back(), kRecordTerminator);
}

}  // namespace
}  // namespace halvex::tarvik
