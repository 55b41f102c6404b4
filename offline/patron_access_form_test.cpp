// The customer library's "Patron Access": its three layouts, the checks
// behind OK, the card reader's line, and the two patron lists read after
// the start's login.

#include "offline/patron_access_form.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "offline/checkout_form.h"
#include "offline/login_dialog.h"
#include "offline/main_form.h"
#include "offline/patron_lists.h"
#include "offline/tarvik_globals.h"
#include "offline/tarvik_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/settings/circ_options.h"

namespace halvex::tarvik {
namespace {

using namespace ui::testing;

// WriteLists puts this one on the deny-list. The cases expect only the deny-list message for it,
// not "Invalid barcode".
constexpr const char* kDeniedBarcode = "21234567890124";
// Accepted as it stands. The table of OK cases also uses it with its last character changed to X,
// which draws "Invalid barcode".
constexpr const char* kBarcode = "21234000456780";
// Stands for an unreadable date too: the cases expect this text when either the date of issue or
// the disabled date cannot be read.
constexpr const char* kTooOld = "Date of Issue < Disabled Date, cannot continue.";
constexpr const char* kNotAllowed = "Patron was not found in the Whitelist, cannot continue.";
constexpr const char* kDenied = "Patron was found in the Blacklist, cannot continue.";

// Each test fills the folder with the list files first, then calls Start, which loads them, and
// only then opens access windows. What ValidatePatron decided is read from the outside: from the
// messages that came up and from the check-out windows the main form now owns.
class PatronAccessTest : public tarvik_testing::TTarvikFolderTest {
protected:
    // Must run before Start, since the lists are read there and a list file written later would
    // not be seen by the form.
    void WriteLists() {
        // Each line is a card number, ";" and a disabled date that may be empty. A1234563 and
        // C1111111 are disabled from 1 January 2020, B7654321 and D2222222 have no date, and
        // F4444444 has month 13, so its date cannot be read.
        std::ofstream(folder_ + "PatronWhitelist", std::ios::binary)
            << "A1234563;20200101\r\nB7654321;\r\nC1111111;20200101\r\nD2222222;\r\nF4444444;20201301\r\n";
        // D2222222 is on both lists, so its refusal can come only from the deny-list. The same
        // file holds barcodes and card numbers.
        std::ofstream(folder_ + "PatronBlacklist", std::ios::binary) << kDeniedBarcode << "\r\nD2222222\r\n";
    }
    // Loads the lists directly instead of going through LogInAtStart. A test that leaves a list
    // file out has to queue the expected message before calling this, because the message comes up
    // during the load.
    TMainForm* Start() {
        WriteSettings("[MAIN]\nstation=01\n[LOCATIONS]\n12=Main Desk\n[CUSTOMER]\nDunq=1\n");
        ReadSettings();
        // No login dialog runs on this path, so the location and the user name are filled in by
        // hand.
        globals_->SetText(tiLocation, "Main Desk");
        globals_->SetText(tiUserName, "alice");
        auto* form = ui::Create<TMainForm>(&ui::Application(), *globals_);
        form->LoadPatronLists();
        return form;
    }
    // Collects the check-out windows among the form's components. The result is a separate vector,
    // so FreeWindows can free each window without disturbing a loop that counts through the form's
    // own components.
    static std::vector<TCkOutForm*> Windows(TMainForm* form) {
        std::vector<TCkOutForm*> windows;
        for (int i = 0; i < form->GetComponentCount(); ++i)
            if (auto* window = dynamic_cast<TCkOutForm*>(form->GetComponent(i))) windows.push_back(window);
        return windows;
    }
    static std::vector<std::string> Captions(TMainForm* form) {
        std::vector<std::string> captions;
        for (TCkOutForm* window : Windows(form)) captions.push_back(window->GetCaption());
        return captions;
    }
    // Cases that share one main form call this between them. Otherwise Captions would still report
    // the window opened by the case before.
    static void FreeWindows(TMainForm* form) {
        for (TCkOutForm* window : Windows(form)) ui::TComponent::Free(window);
    }
    // The window as a check-out opens it, with the stored choices.
    static TTarvikPatronAccessForm* ShowAccess(TMainForm* form, bool primary, bool skip) {
        // Both choices are stored before the window is created, because it takes its first layout
        // from them. The options outlive this object: the tests read them back through fresh
        // TCircOptions objects.
        TCircOptions options;
        options.SetAccessByPrimaryPatronIDOption(primary);
        options.SetSkipZirpClientCheck(skip);
        auto* access = ui::Create<TTarvikPatronAccessForm>(form, *form, TLoanMode::CheckOut);
        access->Show();
        // Lets the events raised by showing the window run, so that the caller sees the settled
        // layout and focus.
        ProcessEvents();
        return access;
    }
    // OK on what is typed, the messages queued before; the check-out window
    // it opened ("" for none), freed with the access window.
    std::string Validate(TMainForm* form, bool alternate, const std::string& typed, TDateTime picked = 0) {
        // One flag sets both options: an alternate case also skips the reader check, which gives
        // the manual layout, where the card number is typed into BarcodeEdit. A primary case types
        // a barcode into the same field.
        TTarvikPatronAccessForm* access = ShowAccess(form, !alternate, alternate);
        access->BarcodeEdit->SetText(typed);
        // A date of 0 means that the box stays unticked, so a case cannot ask for the zero date
        // itself.
        if (picked != 0) {
            Click(access->DOICheck);
            access->DOIPicker->SetDate(picked);
        }
        // True for refused patrons as well as accepted ones: it means that the window has done its
        // work, not that the patron may borrow. Acceptance shows only in whether a check-out
        // window was opened.
        EXPECT_TRUE(access->ValidatePatron());
        Responder().VerifyAndClear();
        // The captions are copied out before the windows are freed, so the result below does not
        // depend on them.
        const std::vector<std::string> captions = Captions(form);
        EXPECT_LE(captions.size(), 1u);
        FreeWindows(form);
        ui::TComponent::Free(access);
        return captions.empty() ? "" : captions[0];
    }
    // What a check-out window for the patron is called ("" for none).
    static std::string CheckOutOf(const char* patron) { return patron ? std::string("Check Out - ") + patron : ""; }
    // Used on a window just opened and again after a return from the alternate layouts, so
    // switching back has to undo the caption, label position, height, visibility and focus.
    static void ExpectPrimaryLayout(TTarvikPatronAccessForm& access) {
        EXPECT_EQ(access.GetCaption(), "Patron Access");
        EXPECT_EQ(access.AccessLabel->GetCaption(), "Primary &Barcode:");
        EXPECT_EQ(access.AccessLabel->GetLeft(), 8);
        EXPECT_EQ(access.GetShowSize().cy, kPrimaryAccessHeight);
        EXPECT_TRUE(access.BarcodeEdit->GetVisible());
        EXPECT_EQ(access.GetActiveControl(), access.BarcodeEdit);
        EXPECT_FALSE(access.SkipZirpClientCheck->GetVisible());
        EXPECT_FALSE(access.DOILabel->GetVisible());
        EXPECT_FALSE(access.DOIPicker->GetVisible());
    }
    // The same expectations hold whether this layout is reached by clicking or from the stored
    // choices.
    static void ExpectManualLayout(TTarvikPatronAccessForm& access) {
        EXPECT_EQ(access.GetCaption(), "Patron Access");
        EXPECT_EQ(access.AccessLabel->GetCaption(), "Alternate &Barcode:");
        EXPECT_EQ(access.AccessLabel->GetLeft(), 8);
        EXPECT_EQ(access.GetShowSize().cy, kAlternateAccessHeight);
        EXPECT_TRUE(access.AlternateRadio->GetChecked());
        EXPECT_TRUE(access.BarcodeEdit->GetVisible());
        EXPECT_EQ(access.GetActiveControl(), access.BarcodeEdit);
        EXPECT_TRUE(access.SkipZirpClientCheck->GetChecked());
        EXPECT_TRUE(access.DOILabel->GetVisible());
        EXPECT_TRUE(access.DOIPicker->GetVisible());
    }
};

// Walks one window from primary to card reader, to manual entry and back the same way, then opens
// a second one straight into manual entry.
TEST_F(PatronAccessTest, TheThreeLayoutsAndTheStoredChoice) {
    WriteLists();
    TMainForm* form = Start();
    TTarvikPatronAccessForm* access = ShowAccess(form, true, false);
    ExpectPrimaryLayout(*access);
    // The card field has no width and no tab stop, so the user neither sees it nor tabs into it.
    // It is not hidden outright, because the card layout has to give it the focus.
    EXPECT_FALSE(access->ZirpInfoEdit->GetTabStop());
    EXPECT_EQ(access->ZirpInfoEdit->GetWidth(), 0);

    // The reader check is not skipped at this point, so Alternate leads to the card prompt and not
    // to manual entry.
    Click(access->AlternateRadio);
    EXPECT_EQ(access->GetCaption(), "Insert Zirp Card");
    EXPECT_EQ(access->AccessLabel->GetCaption(), "Insert Zirp Card");
    EXPECT_EQ(access->AccessLabel->GetLeft(), 60);
    EXPECT_EQ(access->GetShowSize().cy, kAlternateAccessHeight);
    EXPECT_FALSE(access->BarcodeEdit->GetVisible());
    EXPECT_TRUE(access->SkipZirpClientCheck->GetVisible());
    EXPECT_FALSE(access->SkipZirpClientCheck->GetChecked());
    EXPECT_TRUE(access->DOIPicker->GetVisible());
    // The reader's line lands in the card field.
    EXPECT_EQ(access->GetActiveControl(), access->ZirpInfoEdit);

    // The tick is stored at once, without OK being pressed; the fresh TCircOptions object below
    // already reads it.
    Click(access->SkipZirpClientCheck);
    ExpectManualLayout(*access);
    EXPECT_TRUE(TCircOptions().GetSkipZirpClientCheck());
    // The picker counts only when ticked.
    EXPECT_FALSE(access->DOICheck->GetChecked());
    EXPECT_FALSE(access->DOIPicker->GetEnabled());
    Click(access->DOICheck);
    EXPECT_TRUE(access->DOIPicker->GetEnabled());

    Click(access->SkipZirpClientCheck);
    EXPECT_FALSE(TCircOptions().GetSkipZirpClientCheck());
    EXPECT_EQ(access->GetCaption(), "Insert Zirp Card");
    EXPECT_EQ(access->GetActiveControl(), access->ZirpInfoEdit);
    Click(access->PrimaryRadio);
    ExpectPrimaryLayout(*access);
    // The radio choice is the staff client's to store.
    EXPECT_TRUE(TCircOptions().GetAccessByPrimaryPatronIDOption());
    ui::TComponent::Free(access);

    // Stored: Alternate with the check skipped opens on manual entry.
    access = ShowAccess(form, false, true);
    ExpectManualLayout(*access);
    ui::TComponent::Free(access);
    // Changing layouts is silent: any message box during the walk would be a failure.
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(PatronAccessTest, WhatOkLetsThroughAndWhatItRefuses) {
    WriteLists();
    TMainForm* form = Start();
    // The typed text is a card number, ":" and the date of issue. For A1234563, disabled on
    // 20200101, an issue date of 20191231 is earlier and refused, while 20200101 itself passes. A
    // typed date wins over the picker: 20200601 is accepted although the picker says 1 June 2019.
    // With neither date the card passes, but an unreadable one such as "2019" is refused.
    const struct {
        const char* name;
        bool alternate;
        const char* typed;
        TDateTime pickedDate;  // 0: the picker unticked
        // The messages in the order expected; an empty list means that the patron passes without a
        // word.
        std::vector<std::string> errors;
        // The patron as the check-out caption names it, with "HKID:" in front of a card number, or
        // nullptr when no window may open.
        const char* opened;
    } cases[] = {
        {"a barcode", false, kBarcode, 0, {}, kBarcode},
        {"a barcode on the deny-list", false, kDeniedBarcode, 0, {kDenied}, nullptr},
        {"a barcode against the rule", false, "2123400045678X", 0, {"Invalid barcode"}, nullptr},
        {"issued before the disabled date", true, "A1234563:20191231", 0, {kTooOld}, nullptr},
        {"issued on the disabled date", true, "A1234563:20200101", 0, {}, "HKID:A1234563"},
        {"issued after it", true, "A1234563:20200102", 0, {}, "HKID:A1234563"},
        {"no disabled date", true, "B7654321:19900101", 0, {}, "HKID:B7654321"},
        {"no date typed, the picker unticked", true, "A1234563", 0, {}, "HKID:A1234563"},
        {"the picker's date", true, "A1234563", EncodeDate(2019, 6, 1), {kTooOld}, nullptr},
        {"the typed date before the picker's", true, "A1234563:20200601", EncodeDate(2019, 6, 1), {}, "HKID:A1234563"},
        {"an unreadable date of issue", true, "A1234563:2019", 0, {kTooOld}, nullptr},
        {"an unreadable disabled date", true, "F4444444:20200101", 0, {kTooOld}, nullptr},
        {"not on the allow-list", true, "Z9999999:20200101", 0, {kNotAllowed}, nullptr},
        {"other letter case", true, "a1234563:20200101", 0, {kNotAllowed}, nullptr},
        {"a card number on the deny-list", true, "D2222222:20200101", 0, {kDenied}, nullptr},
        {"no card number", true, ":20200101", 0, {kNotAllowed}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Queued before Validate, because the message boxes come up inside that call and need
        // their answer ready.
        for (const std::string& error : c.errors) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, error);
        EXPECT_EQ(Validate(form, c.alternate, c.typed, c.pickedDate), CheckOutOf(c.opened));
    }
}

TEST_F(PatronAccessTest, AnEmptyBarcodeKeepsTheWindowOpen) {
    WriteLists();
    TMainForm* form = Start();
    // The window is shown from within CheckOutExecute, so the handler and the answers have to be
    // queued before that call. Each Return on the empty field brings two messages, "Invalid
    // barcode" and then the request for a barcode, hence four for the two presses.
    Responder()
        .ExpectForm("TTarvikPatronAccessForm",
                    [](ui::TForm& window) {
                        auto& access = static_cast<TTarvikPatronAccessForm&>(window);
                        PressKey(access.BarcodeEdit, ui::vk::Return);
                        PressKey(access.BarcodeEdit, ui::vk::Return);
                        EXPECT_TRUE(access.GetVisible());
                        // With no modal result set the window goes on waiting, so the same window
                        // can still take the valid barcode below.
                        EXPECT_EQ(access.GetModalResult(), ui::mrNone);
                        Type(access.BarcodeEdit, kBarcode);
                        PressKey(access.BarcodeEdit, ui::vk::Return);
                    })
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Invalid barcode")
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please enter a patron barcode.")
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Invalid barcode")
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please enter a patron barcode.");
    form->CheckOutExecute();
    EXPECT_EQ(Captions(form), std::vector<std::string>{std::string("Check Out - ") + kBarcode});
    // Released after its showing.
    for (int i = 0; i < form->GetComponentCount(); ++i)
        EXPECT_EQ(dynamic_cast<TTarvikPatronAccessForm*>(form->GetComponent(i)), nullptr);
}

TEST_F(PatronAccessTest, ABlockedPatronIsAskedAboutByBarcodeOrCardNumber) {
    WriteLists();
    // The fields are the patron's barcode or card number, the balance in hundredths and the
    // reasons. 1234 is shown as 12.34 and -5 as -0.05. The second line has no reasons, so its
    // warning ends without the " -- " part.
    std::ofstream(folder_ + "ptrnblok", std::ios::binary) << "C1111111;1234;A\r\n" << kBarcode << ";-5\r\n";
    TMainForm* form = Start();
    const std::string cardWarning =
        "Account Balance:     12.34.  This patron is blocked for the following reason(s) -- A";
    const std::string barcodeWarning = "Account Balance:     -0.05.  This patron is blocked for the following reason(s)";
    const struct {
        bool alternate;
        const char* typed;
        // Refers to one of the two strings above, which live until the end of the test and so
        // outlast the table.
        const std::string& warning;
        // OK goes on to the check-out in spite of the block, and Cancel drops the patron. Each
        // patron is tried with both answers.
        ui::TModalResult answer;
        const char* opened;
    } cases[] = {
        {true, "C1111111:20200101", cardWarning, ui::mrCancel, nullptr},
        {true, "C1111111:20200101", cardWarning, ui::mrOk, "HKID:C1111111"},
        {false, kBarcode, barcodeWarning, ui::mrCancel, nullptr},
        {false, kBarcode, barcodeWarning, ui::mrOk, kBarcode},
    };
    // The card was issued on its disabled date, which still passes the allow-list check, so the
    // block is the one thing left to ask about.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.answer == ui::mrOk ? " OK" : " Cancel"));
        Responder().ExpectMessage(c.answer, ui::TMsgDlgType::mtWarning, c.warning);
        EXPECT_EQ(Validate(form, c.alternate, c.typed), CheckOutOf(c.opened));
    }
}

// The reader's line is made of parts joined by "+" and closed by "END". HKID- gives the card
// number, DOI- the date of issue and ERR- an error text that is shown to the user.
TEST_F(PatronAccessTest, TheCardReadersLine) {
    WriteLists();
    TMainForm* form = Start();
    // Stores only the radio choice. The check stays unskipped, so each window opens on the card
    // prompt.
    TCircOptions().SetAccessByPrimaryPatronIDOption(false);
    const struct {
        const char* name;
        const char* line;
        const char* error;
        const char* opened;
    } cases[] = {
        {"a card on the allow-list", "HKID-A1234563+DOI-20200505+END", nullptr, "HKID:A1234563"},
        {"a card issued before its disabled date", "HKID-C1111111+DOI-20191231+END", kTooOld, nullptr},
        {"no date of issue", "HKID-A1234563+ENG-CHAN+END",
         "There was problem reading data from the Zirp card, please try again. ", nullptr},
        {"the reader's error", "HKID-A1234563+ERR-Card removed+END", "Zirp Error: Card removed", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Responder().ExpectForm("TTarvikPatronAccessForm", [&](ui::TForm& window) {
            auto& access = static_cast<TTarvikPatronAccessForm&>(window);
            EXPECT_EQ(access.GetActiveControl(), access.ZirpInfoEdit);
            // No Return follows: the "+END" at the close of the text is enough to make the window
            // act on the line.
            Type(access.ZirpInfoEdit, c.line);
            EXPECT_EQ(access.ZirpInfoEdit->GetText(), "");
            // Expected for the accepted card too, so mrCancel here says only that the window has
            // closed. Whether the card was accepted is told by the check-out window looked for
            // below.
            EXPECT_EQ(access.GetModalResult(), ui::mrCancel);
        });
        if (c.error) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, c.error);
        form->CheckOutExecute();
        Responder().VerifyAndClear();
        EXPECT_EQ(Captions(form), c.opened ? std::vector<std::string>{std::string("Check Out - ") + c.opened}
                                           : std::vector<std::string>{});
        FreeWindows(form);
    }
    // An ordinary reader error such as "Card removed" leaves the choice alone, so the next opening
    // asks for a card again.
    EXPECT_FALSE(TCircOptions().GetSkipZirpClientCheck());

    // The reader client cannot be used: manual entry from the next opening.
    Responder()
        .ExpectForm("TTarvikPatronAccessForm",
                    [](ui::TForm& window) {
                        auto& access = static_cast<TTarvikPatronAccessForm&>(window);
                        Type(access.ZirpInfoEdit, "ERR-<-503> No card reader+END");
                        EXPECT_EQ(access.GetModalResult(), ui::mrCancel);
                    })
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Zirp Error: <-503> No card reader");
    form->CheckOutExecute();
    // The switch to manual entry is stored, not just applied to the window that failed, so the
    // next check-out below opens in the manual layout.
    EXPECT_TRUE(TCircOptions().GetSkipZirpClientCheck());
    Responder().ExpectForm("TTarvikPatronAccessForm", [this](ui::TForm& window) {
        auto& access = static_cast<TTarvikPatronAccessForm&>(window);
        ExpectManualLayout(access);
        // With the check skipped the card field is not read.
        access.ZirpInfoEdit->SetText("HKID-A1234563+DOI-20200505+END");
        // A complete reader's line would have closed the window in the card layout; here it has no
        // effect.
        EXPECT_EQ(access.GetModalResult(), ui::mrNone);
        Type(access.BarcodeEdit, "A1234563:20200505");
        PressKey(access.BarcodeEdit, ui::vk::Return);
    });
    form->CheckOutExecute();
    EXPECT_EQ(Captions(form), std::vector<std::string>{"Check Out - HKID:A1234563"});
}

TEST_F(PatronAccessTest, TheListsAreReadAfterTheStartsLoginInCustomerMode) {
    const struct {
        const char* name;
        const char* whitelist;  // nullptr: no file
        const char* blacklist;
        // Expected in this order, the allow-list before the deny-list. A missing file is a
        // warning, while a file that repeats an entry is an error, even if the repeat has a
        // different date, as with A1234563 here.
        std::vector<std::pair<ui::TMsgDlgType, std::string>> messages;
    } cases[] = {
        {"both missing", nullptr, nullptr,
         {{ui::TMsgDlgType::mtWarning,
           "The PatronWhitelist file could not be located. HKIDs for Patrons who have opted in cannot be verified."},
          {ui::TMsgDlgType::mtWarning,
           "The PatronBlacklist file could not be located. Disabled patron barcodes cannot be denied from making "
           "offline transactions."}}},
        {"a repeated HKID", "A1234563;20200101\nA1234563;\n", "21234567890124\n",
         {{ui::TMsgDlgType::mtError,
           "There was a problem processing the PatronWhitelist. HKIDs for Patrons who have opted in cannot be "
           "verified."}}},
        {"a repeated barcode", "A1234563;20200101\n", "21234567890124\n21234567890124\n",
         {{ui::TMsgDlgType::mtError,
           "There was a problem processing the PatronBlacklist. Disabled patron barcodes cannot be denied from making "
           "offline transactions."}}},
        {"both sound", "A1234563;20200101\n", "21234567890124\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so files left by the case before have to go. Removing a file
        // that does not exist is no error.
        std::filesystem::remove(folder_ + "PatronWhitelist");
        std::filesystem::remove(folder_ + "PatronBlacklist");
        // No file to offer clearing at the login.
        std::filesystem::remove(folder_ + "Trans01.DAT");
        if (c.whitelist) std::ofstream(folder_ + "PatronWhitelist", std::ios::binary) << c.whitelist;
        if (c.blacklist) std::ofstream(folder_ + "PatronBlacklist", std::ios::binary) << c.blacklist;
        WriteSettings("[MAIN]\nstation=01\n[CUSTOMER]\nDunq=1\n");
        // The form is built here and not by Start, so that LogInAtStart is what reads the lists.
        auto* form = ui::Create<TMainForm>(&ui::Application(), ReadSettings());
        Responder().ExpectForm("TTarvikLoginDlg", [](ui::TForm& dialog) {
            auto& login = static_cast<TTarvikLoginDlg&>(dialog);
            login.UserEdit->SetText("alice");
            Click(login.OKBtn);
        });
        // Queued after the login dialog, in the order in which they are to appear. The last case
        // queues none and so expects the login to pass in silence.
        for (const auto& [type, text] : c.messages) Responder().ExpectMessage(ui::mrOk, type, text);
        ASSERT_TRUE(form->LogInAtStart());
        Responder().VerifyAndClear();
        // Each case needs a form that has not logged in or read any list yet.
        ui::TComponent::Free(form);
    }
}

TEST_F(PatronAccessTest, WithoutAnAllowListEveryCardIsRefused) {
    std::ofstream(folder_ + "PatronBlacklist", std::ios::binary) << kDeniedBarcode << "\r\n";
    // Only the deny-list was written, so loading the lists inside Start brings up one warning,
    // about the allow-list.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "");
    TMainForm* form = Start();
    TTarvikPatronAccessForm* access = ShowAccess(form, false, true);
    access->BarcodeEdit->SetText("A1234563:20200101");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, kNotAllowed);
    // True again for a refusal; that no check-out window exists is what shows the card was turned
    // down.
    EXPECT_TRUE(access->ValidatePatron());
    EXPECT_TRUE(Windows(form).empty());
    // Barcodes do not need the allow-list.
    ui::TComponent::Free(access);
    // Back to primary access, where the barcode is checked against the deny-list alone. No message
    // is queued, so it has to pass in silence.
    access = ShowAccess(form, true, false);
    access->BarcodeEdit->SetText(kBarcode);
    EXPECT_TRUE(access->ValidatePatron());
    EXPECT_EQ(Captions(form), std::vector<std::string>{std::string("Check Out - ") + kBarcode});
}

}  // namespace
}  // namespace halvex::tarvik
