// "Patron Access" and "Item Access": the radio, label and caption a
// permission, a kind, the stored options and general parameter 143 give;
// what is remembered and when; the card reader's lines; and what the
// windows it opens are given.

#include "client/circ/desk/patron_access.h"

#include <gtest/gtest.h>

#include "client/app/windows/windows_support.h"
#include "client/circ/desk/circ_desk_services.h"
#include "client/protocol/circ/checkout_messages.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/circ_options.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
namespace tp = testing_parameters;

// Turns each call into one line of text, so a test compares number, order and arguments of the
// calls in a single check. Nothing is opened.
class TRecordingOpeners : public ICircWindowOpeners {
public:
    void SearchPatron(const TPatronSearchArgs& a) override
    {
        // The owner is compared with the application because ShowAccess creates the dialog under
        // it, and the dialog passes its own owner on.
        Calls.push_back("search " + a.Id + " " + a.Suffix + " " + a.RecordSyntax + " " + a.UseAttribute +
                        (a.Owner == &Application() ? " owner" : " other") + (a.Connection ? " connected" : ""));
    }
    bool CheckOutForPatron(const TCheckOutArgs& a) override
    {
        Calls.push_back("checkout " + a.Id + " " + std::to_string(a.Access) + " [" + a.ItemBarcode + "]" +
                        (a.Connection ? " connected" : ""));
        // False stands for a patron who was not found. The default "NOBODY" matches no id used
        // below, so check-outs succeed unless a test changes Unknown.
        return a.Id != Unknown;
    }
    std::string Unknown = "NOBODY";
    std::vector<std::string> Calls;
};

// Makes the general parameters of a demo connection. 143 is present in both cases, as 1 or 0, and
// switches the card mode. The permission entry is added only to deny the "Both" search, with the
// value 0.
std::vector<TBERValue> Parameters(bool bothDenied, bool zirp)
{
    std::vector<TBERValue> general;
    if (bothDenied) general.push_back(tp::Nested(9, {{kAllowPatronAccessSearchBoth, 0}}));
    general.push_back(tp::Flat(143, zirp ? 1 : 0));
    return general;
}

class PatronAccess : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The fixture keeps its own pointer as well, so tests can read Calls and change Unknown
        // while the dialog uses the same object.
        openers_ = std::make_shared<TRecordingOpeners>();
        SetCircWindowOpeners(openers_);
    }
    void TearDown() override
    {
        // The openers and the card handler factory are global settings. They are reset before the
        // base class tears down, so the next test starts without them.
        SetCircWindowOpeners(nullptr);
        SetZirpInfoHandlerFactory(nullptr);
        TUiTest::TearDown();
    }
    // What the dialog shows for a kind, then the act.
    struct TSeen {
        // The table of expectations fills these fields by position: four strings, the label's left
        // edge, then whether the barcode field and the "Both" radio are visible. A change of order
        // here has to be made in every row too.
        std::string Checked, Label, Caption, Focus;
        int LabelLeft = 0;
        bool BarcodeShown = false, BothShown = false;
    };
    TSeen ShowAndLook(int kind, std::function<void(TPatronAccessForm&)> act = nullptr,
                      const std::string& item = "")
    {
        TSeen seen;
        // The expectation is registered first because ShowAccess blocks until the dialog closes.
        // The callback runs while it is open and copies what it sees, since ShowAccess frees the
        // form before returning. The look comes before the act, so seen holds the state FormShow
        // left.
        Responder().ExpectForm("TPatronAccessForm", [&](TForm& form) {
            auto& dialog = dynamic_cast<TPatronAccessForm&>(form);
            seen.Checked = dialog.PrimaryAccessRadio->GetChecked()     ? "Primary"
                           : dialog.AlternateAccessRadio->GetChecked() ? "Alternate"
                           : dialog.BothAccessRadio->GetChecked()      ? "Both"
                                                                       : "none";
            seen.Label = dialog.AccessMethodLabel->GetCaption();
            seen.LabelLeft = dialog.AccessMethodLabel->GetLeft();
            seen.Caption = dialog.GetCaption();
            seen.BarcodeShown = dialog.PatronBarcodeEdit->GetVisible();
            seen.BothShown = dialog.BothAccessRadio->GetVisible();
            // The focus is recorded by component name; an empty string means no active control.
            seen.Focus = dialog.GetActiveControl() ? dialog.GetActiveControl()->GetName() : "";
            if (act) act(dialog);
        }, mrCancel);
        TPatronAccessForm::ShowAccess(kind, item);
        Responder().VerifyAndClear();
        return seen;
    }

    testing_support::TLanguageFixture language_;
    std::shared_ptr<TRecordingOpeners> openers_;
};

TEST_F(PatronAccess, PermissionKindOptionsAndCardFlagChooseRadioLabelAndCaption)
{
    // The server name follows the caption in barcode mode only; the card mode sets its caption
    // bare.
    const std::string server = " - Halvex demo server";
    struct TCase {
        const char* Label;
        bool BothDenied;
        int Kind;
        // The first pair belongs to activity, the second to check-out. "Account keeps the design"
        // stores Both as true and still expects Primary, because FormShow reads no option for kind
        // 3. "Both denied, check-out" expects Primary from the first pair, although the second one
        // says Both.
        bool Primary, Both, CkOutPrimary, CkOutBoth;  // stored options
        bool Zirp;
        TSeen Expected;
    } cases[] = {
        {"first use, record", false, 1, true, false, false, false, false,
         {"Primary", "Primary Barcode:", "Patron Access" + server, "PatronBarcodeEdit", 8, true, true}},
        {"first use, check-out", false, 4, true, false, false, false, false,
         {"Alternate", "Alternate Barcode:", "Patron Access" + server, "PatronBarcodeEdit", 8, true, true}},
        {"check-out with the card", false, 4, true, false, false, false, true,
         {"Alternate", "Insert Zirp Card", "Insert Zirp Card", "ZirpInfoEdit", 60, false, true}},
        {"activity remembers both", false, 2, false, true, false, false, false,
         {"Both", "Barcode:", "Patron Access" + server, "PatronBarcodeEdit", 8, true, true}},
        {"activity remembers alternate", false, 2, false, false, false, false, false,
         {"Alternate", "Alternate Barcode:", "Patron Access" + server, "PatronBarcodeEdit", 8, true, true}},
        {"account keeps the design", false, 3, false, true, false, false, false,
         {"Primary", "Primary Barcode:", "Patron Access" + server, "PatronBarcodeEdit", 8, true, true}},
        {"check-out remembers primary", false, 4, false, false, true, false, false,
         {"Primary", "Primary Barcode:", "Patron Access" + server, "PatronBarcodeEdit", 8, true, true}},
        {"both denied, check-out", true, 4, true, false, false, true, false,
         {"Primary", "Primary Barcode:", "Patron Access" + server, "PatronBarcodeEdit", 8, true, false}},
        {"both denied, primary off", true, 2, false, true, false, false, false,
         {"Alternate", "Alternate Barcode:", "Patron Access" + server, "PatronBarcodeEdit", 8, true, false}},
    };
    for (const TCase& c : cases) {
        // Made anew for each row, because the permission and the card flag come from the
        // connection's parameters.
        windows_test::TCurrentDemoConnection connection(Parameters(c.BothDenied, c.Zirp));
        {
            // All four options are written in each row, so none carries over from the row before.
            // The block ends this object before the dialog creates its own, which therefore has to
            // get the values from the store.
            TCircOptions options;
            options.SetAccessByPrimaryPatronIDOption(c.Primary);
            options.SetAccessByBothPatronIDsOption(c.Both);
            options.SetCkOutAccessByPrimaryPatronIdOption(c.CkOutPrimary);
            options.SetCkOutAccessByBothPatronIdsOption(c.CkOutBoth);
        }
        const TSeen seen = ShowAndLook(c.Kind);
        EXPECT_EQ(seen.Checked, c.Expected.Checked) << c.Label;
        EXPECT_EQ(seen.Label, c.Expected.Label) << c.Label;
        EXPECT_EQ(seen.LabelLeft, c.Expected.LabelLeft) << c.Label;
        EXPECT_EQ(seen.Caption, c.Expected.Caption) << c.Label;
        EXPECT_EQ(seen.BarcodeShown, c.Expected.BarcodeShown) << c.Label;
        EXPECT_EQ(seen.BothShown, c.Expected.BothShown) << c.Label;
        EXPECT_EQ(seen.Focus, c.Expected.Focus) << c.Label;
        // Showing stores nothing.
        TCircOptions after;
        // FormShow checks radios and so runs the click handlers. These comparisons fail if
        // settingUp_ no longer keeps them from storing.
        EXPECT_EQ(after.GetAccessByPrimaryPatronIDOption(), c.Primary) << c.Label;
        EXPECT_EQ(after.GetAccessByBothPatronIDsOption(), c.Both) << c.Label;
        EXPECT_EQ(after.GetCkOutAccessByPrimaryPatronIdOption(), c.CkOutPrimary) << c.Label;
        EXPECT_EQ(after.GetCkOutAccessByBothPatronIdsOption(), c.CkOutBoth) << c.Label;
    }
}

TEST_F(PatronAccess, BothChosenForActivityIsNotLostByShowingRecordAndAccount)
{
    windows_test::TCurrentDemoConnection connection(Parameters(false, false));
    // The click comes after FormShow has finished, so it counts as the operator's choice and
    // stores Both as true and Primary as false.
    ShowAndLook(2, [](TPatronAccessForm& dialog) { Click(dialog.BothAccessRadio); });
    EXPECT_TRUE(TCircOptions().GetAccessByBothPatronIDsOption());
    EXPECT_FALSE(TCircOptions().GetAccessByPrimaryPatronIDOption());
    // Record and account open on Primary without reading the options. If showing them stored that
    // radio, the activity dialog below would lose its Both.
    EXPECT_EQ(ShowAndLook(1).Checked, "Primary");
    EXPECT_EQ(ShowAndLook(3).Checked, "Primary");
    EXPECT_EQ(ShowAndLook(2).Checked, "Both");
    // Check-out keeps its own choice.
    EXPECT_EQ(ShowAndLook(4).Checked, "Alternate");
    // Writes the check-out pair; the last line shows that the activity pair did not change with
    // it.
    ShowAndLook(4, [](TPatronAccessForm& dialog) { Click(dialog.PrimaryAccessRadio); });
    EXPECT_TRUE(TCircOptions().GetCkOutAccessByPrimaryPatronIdOption());
    EXPECT_EQ(ShowAndLook(2).Checked, "Both");
}

TEST_F(PatronAccess, OKOpensTheWindowOfTheKindWithTheTrimmedIdAndTheMethodsUseAttribute)
{
    windows_test::TCurrentDemoConnection connection(Parameters(false, false));
    struct TCase {
        int Kind;
        const char* Radio;
        const char* Item;
        // The whole recorded line. Kind 2 with Alternate gives the suffix :PATACTIV and the use
        // attribute 125; kind 4 gives access 1, 2 or -1 and the item barcode in brackets.
        std::string Call;
    } cases[] = {
        {1, "PrimaryAccessRadio", "", "search P0001 :PATINFO 1.2.840.10003.5.1000.24.31 126 owner connected"},
        {2, "AlternateAccessRadio", "", "search P0001 :PATACTIV 1.2.840.10003.5.105 125 owner connected"},
        {3, "BothAccessRadio", "", "search P0001 :PATACCT 1.2.840.10003.5.105 121 owner connected"},
        {4, "PrimaryAccessRadio", "39001", "checkout P0001 1 [39001] connected"},
        {4, "AlternateAccessRadio", "", "checkout P0001 2 [] connected"},
        {4, "BothAccessRadio", "", "checkout P0001 -1 [] connected"},
    };
    for (const TCase& c : cases) {
        openers_->Calls.clear();
        TModalResult result = mrNone;
        Responder().ExpectForm("TPatronAccessForm", [&](TForm& form) {
            auto& dialog = dynamic_cast<TPatronAccessForm&>(form);
            // The radio is clicked explicitly in each row because the rows before have stored
            // choices of their own.
            Click(dynamic_cast<TControl*>(dialog.FindComponent(c.Radio)));
            // Spaces on both sides, so the expected P0001 shows that the id is trimmed at either
            // end.
            Type(dialog.PatronBarcodeEdit, "  P0001 ");
            // Return in the barcode field has to reach OK, the default button.
            PressKey(dialog.PatronBarcodeEdit, vk::Return);
            // Read inside the callback, as the form no longer exists once ShowAccess returns. The
            // answer given to the responder is mrNone, so mrOk can come only from the dialog.
            result = form.GetModalResult();
        }, mrNone);
        TPatronAccessForm::ShowAccess(c.Kind, c.Item);
        Responder().VerifyAndClear();
        EXPECT_EQ(result, mrOk) << c.Call;
        EXPECT_EQ(openers_->Calls, std::vector<std::string>{c.Call});
    }
}

// A first check-out scans an alternate barcode by default: a primary barcode
// finds nobody, and the dialog stays with the barcode selected so that the
// librarian can choose "Primary" and try again.
TEST_F(PatronAccess, ACheckOutThatFindsNobodyLeavesTheDialogForASecondTry)
{
    windows_test::TCurrentDemoConnection connection(Parameters(false, false));
    // Makes the first check-out fail for the very barcode that is typed.
    openers_->Unknown = "P0001";
    TModalResult first = mrNone, second = mrNone;
    std::string selected;
    Responder().ExpectForm("TPatronAccessForm", [&](TForm& form) {
        auto& dialog = dynamic_cast<TPatronAccessForm&>(form);
        EXPECT_TRUE(dialog.AlternateAccessRadio->GetChecked());
        Type(dialog.PatronBarcodeEdit, "P0001");
        PressKey(dialog.PatronBarcodeEdit, vk::Return);
        first = form.GetModalResult();
        // The selected text is read before the next click and key press can change it. A full
        // selection lets a new scan replace the old barcode.
        selected = dialog.PatronBarcodeEdit->GetSelText();
        EXPECT_EQ(form.GetActiveControl(), dialog.PatronBarcodeEdit);
        // With Unknown empty, P0001 no longer matches it and the second check-out succeeds.
        openers_->Unknown.clear();
        // Changing to Primary keeps the typed text, so Return sends the same barcode again, now
        // with access 1 instead of 2. The click also stores the choice, which the last line
        // checks.
        Click(dialog.PrimaryAccessRadio);
        PressKey(dialog.PatronBarcodeEdit, vk::Return);
        second = form.GetModalResult();
    }, mrNone);
    TPatronAccessForm::ShowAccess(4, "");
    Responder().VerifyAndClear();
    EXPECT_EQ(first, mrNone);
    EXPECT_EQ(selected, "P0001");
    EXPECT_EQ(second, mrOk);
    EXPECT_EQ(openers_->Calls, (std::vector<std::string>{"checkout P0001 2 [] connected", "checkout P0001 1 [] connected"}));
    EXPECT_TRUE(TCircOptions().GetCkOutAccessByPrimaryPatronIdOption());
}

TEST_F(PatronAccess, ABlankIdKeepsTheDialogOpen)
{
    windows_test::TCurrentDemoConnection connection(Parameters(false, false));
    ShowAndLook(1, [](TPatronAccessForm& dialog) {
        // Three spaces are trimmed to nothing, so OKBtnClick returns before it calls an opener or
        // sets a result. The responder then closes the dialog with mrCancel.
        Type(dialog.PatronBarcodeEdit, "   ");
        Click(dialog.OKBtn);
        EXPECT_EQ(dialog.GetModalResult(), mrNone);
    });
    EXPECT_TRUE(openers_->Calls.empty());
}

TEST_F(PatronAccess, CardReaderLines)
{
    windows_test::TCurrentDemoConnection connection(Parameters(false, true));
    // The first row has both number and date. The second lacks the date and gets the general
    // message, the third lacks the number and gets the handler's own. The last has no END, so it
    // is not parsed yet: no call, no message, and the text stays.
    struct TCase {
        const char* Input;
        std::vector<std::string> Calls;
        std::string Error;  // empty: none
    } cases[] = {
        {"19701231-1234+20200115+HALVEXEND", {"checkout 19701231-1234:20200115 2 [] connected"}, ""},
        {"19701231-1234END", {}, "Zirp Error: There was problem reading data from the Zirp card, please try again."},
        {"+20200115END", {}, "Zirp Error: the card holds no identity number"},
        {"19701231-1234+2020", {}, ""},  // still arriving
    };
    for (const TCase& c : cases) {
        openers_->Calls.clear();
        std::string left;
        TModalResult result = mrNone;
        Responder().ExpectForm("TPatronAccessForm", [&](TForm& form) {
            auto& dialog = dynamic_cast<TPatronAccessForm&>(form);
            // A check-out with no stored choice opens on Alternate, which in card mode gives the
            // focus to the edit that receives the reader's text. That is also why the first row
            // expects access 2.
            EXPECT_EQ(form.GetActiveControl(), dialog.ZirpInfoEdit);
            // Setting the text raises OnChange at once, so the card is parsed, and any message
            // answered, before the next line reads what is left.
            dialog.ZirpInfoEdit->SetText(c.Input);
            left = dialog.ZirpInfoEdit->GetText();
            result = form.GetModalResult();
        }, mrCancel);
        // Registered after the form because the message appears while the form is open.
        if (!c.Error.empty()) Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, c.Error);
        TPatronAccessForm::ShowAccess(4, "");
        Responder().VerifyAndClear();
        EXPECT_EQ(openers_->Calls, c.Calls) << c.Input;
        // A refused card leaves the dialog open for another try, just like an incomplete one; a
        // card that was read closes it with mrOk.
        EXPECT_EQ(result, c.Calls.empty() ? mrNone : mrOk) << c.Input;
        // Read or refused, the edit is emptied; an incomplete input stays.
        EXPECT_EQ(left, std::string(c.Input).find("END") == std::string::npos ? c.Input : "") << c.Input;
    }
}

TEST_F(PatronAccess, ItemAccessTakesABarcodeOnlyWithText)
{
    // One form object is shown twice, so the second showing proves that FormShow resets it. The
    // test keeps the pointer and can read BarcodeEntered after ShowModal.
    auto* dialog = Create<TCircItemAccessForm>(&Application());
    dialog->Kind = 10;
    std::string entered;
    Responder().ExpectForm("TCircItemAccessForm", [&](TForm&) {
        // OK starts disabled and is enabled by the change event of the typed text, without which
        // Return could not close the form.
        EXPECT_FALSE(dialog->OKBtn->GetEnabled());
        EXPECT_EQ(dialog->GetActiveControl(), dialog->InputEdit);
        Type(dialog->InputEdit, "39001");
        EXPECT_TRUE(dialog->OKBtn->GetEnabled());
        PressKey(dialog->InputEdit, vk::Return);
    }, mrNone);
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_EQ(dialog->BarcodeEntered, "39001");
    // Shown again: the field starts empty.
    Responder().ExpectForm("TCircItemAccessForm", [&](TForm&) {
        EXPECT_EQ(dialog->InputEdit->GetText(), "");
        // Emptying the field in FormShow raised the change event, so OK is disabled again although
        // it was enabled when the form last closed.
        EXPECT_FALSE(dialog->OKBtn->GetEnabled());
    }, mrCancel);
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

}  // namespace
}  // namespace halvex
