// The setup windows of the circulation options menu as the menu opens them:
// what OK stores in each receipt and slip section (every value, on a first
// start with its default), the location and barcode choices, copies that
// are not a number, the slip windows' refusals, Cancel, and the next receipt
// following what was stored; the address label's font description and
// printer choice; and the loan page labels.

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "client/circ/receipts/ckout_receipt_formatter.h"
#include "client/circ/receipts/fine_receipt_formatter.h"
#include "client/circ/receipts/receipt_replies_test_support.h"
#include "client/circ/receipts/receipt_settings.h"
#include "client/circ/patron_editor/patron_address_labels.h"
#include "client/circ/setup/circ_setup_dialogs.h"
#include "client/circ/setup/loan_page_setup.h"
#include "client/circ/setup/patron_address_label_setup.h"
#include "client/circ/setup/receipt_setup_forms.h"
#include "client/parameters/current_connection.h"
#include "platform/registry/registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/printer.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/loan_pages_setup_registry.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

class SetupWindowsTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        language_ = std::make_unique<testing_support::TLanguageFixture>();
    }
    void TearDown() override
    {
        TUiTest::TearDown();
        language_.reset();
    }

    // Opens the window of the action through the menu's dialog entry; act
    // runs on it as shown.
    template <class TWindow>
    void Open(const std::string& action, const std::string& className, std::function<void(TWindow&)> act)
    {
        Responder().ExpectForm(className, [&](TForm& shown) {
            auto* window = dynamic_cast<TWindow*>(&shown);
            ASSERT_NE(window, nullptr) << className;
            act(*window);
        });
        ASSERT_TRUE(ShowCircSetupDialog(action));
        Responder().VerifyAndClear();
    }

    static std::vector<std::string> StoredNames(const std::string& section)
    {
        TRegistryInterface settings(section);
        return settings.GetRegistry().GetValueNames();
    }

    std::unique_ptr<testing_support::TLanguageFixture> language_;
};

const char* ClassOf(const std::string& action)
{
    static const std::map<std::string, const char*> classes = {
        {"CheckoutRenewReceiptSetupAction", "TCheckOutReceiptSetupForm"},
        {"CheckInReceiptSetupAction", "TCheckInReceiptSetupForm"},
        {"FineReceiptSetupAction", "TFineReceiptSetupForm"},
        {"InTransitSlipSetupAction", "TInTransitSlipSetupForm"},
        {"BilledMaterialSlipSetupAction", "TBilledMaterialSlipSetupForm"},
        {"RequestedInTransitSlipSetupAction", "TInTransitRequestedSlipSetupForm"},
        {"RequestedSlipSetupAction", "TSatisfiedRequestSlipSetupForm"},
        {"AgencyRequestedSlipSetupAction", "TCircAgencyRequestedSlipSetupForm"},
    };
    return classes.at(action);
}

// On a first start every window shows its formatter's defaults, and OK
// stores each of its values as shown: the section then holds exactly the
// window's values, each equal to what the formatter reads by default.
TEST_F(SetupWindowsTest, OKOnAFirstStartStoresEveryValueWithItsDefault)
{
    struct TCase {
        const char* Action;
        const char* Caption;
        int Help;
        const char* Section;
        size_t Values;  // the values of the window but the count of characters
        bool Tabs;
    };
    const TCase cases[] = {
        {"CheckoutRenewReceiptSetupAction", "Check-out/Renew Receipt Setup", 2040, "CheckOutRenewReceiptSetup", 18,
         false},
        {"CheckInReceiptSetupAction", "Check-in Receipt Setup", 2041, "CheckInReceiptSetup", 19, false},
        {"FineReceiptSetupAction", "Fine Receipt Setup", 2042, "FineReceiptSetup", 25, false},
        {"InTransitSlipSetupAction", "In Transit Slip Setup", 2083, "InTransitSlipSetup", 13, false},
        {"BilledMaterialSlipSetupAction", "Billed Material Slip Setup", 2084, "BilledMaterialSlipSetup", 16, false},
        {"RequestedInTransitSlipSetupAction", "Requested In Transit Slip Setup", 2085, "InTransitRequestedSlipSetup",
         27, true},
        {"RequestedSlipSetupAction", "Requested Slip Setup", 2086, "SatisfiedRequestSlipSetup", 28, true},
        {"AgencyRequestedSlipSetupAction", "Agency Requested Slip Setup", 2317, "AgencyRequestSlipSetup", 15, true},
    };
    ASSERT_EQ(ReceiptSetupWindows().size(), std::size(cases));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Action);
        ASSERT_TRUE(StoredNames(c.Section).empty());
        const TReceiptSetupWindow& window = *FindReceiptSetupWindow(c.Action);
        Open<TReceiptSetupForm>(c.Action, ClassOf(c.Action), [&](TReceiptSetupForm& form) {
            EXPECT_EQ(form.GetCaption(), c.Caption);
            EXPECT_EQ(form.GetHelpContext(), c.Help);
            EXPECT_EQ(form.PageControl != nullptr, c.Tabs);
            EXPECT_EQ(form.CopiesToPrintEdit->GetText(), "1");
            Click(form.OKButton);
            EXPECT_EQ(form.GetModalResult(), mrOk);
        });
        const std::vector<std::string> stored = StoredNames(c.Section);
        EXPECT_EQ(stored.size(), c.Values);
        const auto settings = CreateReceiptSettings(window.Kind);
        const std::set<std::string> names(stored.begin(), stored.end());
        for (const TSetupValueRow& row : window.Rows) {
            SCOPED_TRACE(row.Value);
            EXPECT_TRUE(names.count(row.Value));
            std::string text;
            bool flag = false;
            std::int32_t number = 0;
            if (ReceiptStringDefault(window.Kind, row.Value, text))
                EXPECT_EQ(settings->ReadString(row.Value, "(none)"), text);
            else if (ReceiptBoolDefault(window.Kind, row.Value, flag))
                EXPECT_EQ(settings->ReadBool(row.Value, !flag), flag);
            else if (ReceiptIntegerDefault(window.Kind, row.Value, number))
                EXPECT_EQ(settings->ReadInteger(row.Value, -99), number);
            else
                ADD_FAILURE() << "a value its formatter does not read";
        }
        // All characters is the default: the count box is empty, so its
        // count stays unwritten.
        EXPECT_FALSE(names.count("PatronBarcodeCharactersToShowLabel"));
    }
}

// The tabbed windows: the texts on one tab and the labels on the other,
// with their own captions.
TEST_F(SetupWindowsTest, TheTabbedWindowsCaptionTheirTabs)
{
    const std::pair<const char*, std::pair<const char*, const char*>> cases[] = {
        {"RequestedInTransitSlipSetupAction", {"Starting/Ending Text", "Field Labels"}},
        {"RequestedSlipSetupAction", {"Starting/EndingText", "FieldLabels"}},
        {"AgencyRequestedSlipSetupAction", {"Starting/EndingText", "FieldLabels"}},
    };
    for (const auto& [action, tabs] : cases) {
        SCOPED_TRACE(action);
        Open<TReceiptSetupForm>(action, ClassOf(action), [&](TReceiptSetupForm& form) {
            ASSERT_EQ(form.PageControl->GetPageCount(), 2);
            EXPECT_EQ(form.PageControl->GetPage(0)->GetCaption(), tabs.first);
            EXPECT_EQ(form.PageControl->GetPage(1)->GetCaption(), tabs.second);
            EXPECT_TRUE(form.TextsTabSheet->ContainsControl(form.StartingTextMemo->GetParent()));
            EXPECT_EQ(form.FieldLabelsGroupBox->GetCaption(), "Field Labels:");
            Click(form.CancelButton);
        });
    }
}

// "LocationsToShow" outside 0 to 2 selects no entry, and OK then stores -1.
TEST_F(SetupWindowsTest, ALocationChoiceOutsideTheEntriesStoresNone)
{
    for (const char* action : {"CheckoutRenewReceiptSetupAction", "CheckInReceiptSetupAction", "FineReceiptSetupAction"}) {
        SCOPED_TRACE(action);
        const TReceiptSetupWindow& window = *FindReceiptSetupWindow(action);
        CreateReceiptSettings(window.Kind)->WriteInteger("LocationsToShow", 5);
        Open<TReceiptSetupForm>(action, ClassOf(action), [](TReceiptSetupForm& form) {
            EXPECT_EQ(form.ShowLocationRadioGroup->GetItemIndex(), -1);
            Click(form.OKButton);
        });
        EXPECT_EQ(CreateReceiptSettings(window.Kind)->ReadInteger("LocationsToShow", 0), -1);
    }
}

// The count box beside "Show:": read-only until the user picks "Show:",
// then the stored count; back to all characters empties it, and OK keeps
// the stored count.
TEST_F(SetupWindowsTest, ShowAndAllCharactersKeepTheStoredCount)
{
    auto settings = CreateReceiptSettings(TReceiptKind::CheckOutRenew);
    settings->WriteInteger("PatronBarcodeCharactersToShowLabel", 6);
    Open<TReceiptSetupForm>("CheckoutRenewReceiptSetupAction", "TCheckOutReceiptSetupForm", [](TReceiptSetupForm& form) {
        EXPECT_TRUE(form.ShowAllCharactersRadioButton->GetChecked());
        EXPECT_EQ(form.ShowCharactersEdit->GetText(), "");
        EXPECT_TRUE(form.ShowCharactersEdit->GetReadOnly());
        EXPECT_EQ(form.ShowCharactersEdit->GetColor(), clBtnFace);
        Click(form.ShowSomeCharactersRadioButton);
        EXPECT_EQ(form.ShowCharactersEdit->GetText(), "6");
        EXPECT_FALSE(form.ShowCharactersEdit->GetReadOnly());
        EXPECT_EQ(form.ShowCharactersEdit->GetColor(), clWindow);
        // Digits and backspace only in the receipt windows.
        form.ShowCharactersEdit->SetFocus();
        form.ShowCharactersEdit->SetSelStart(1);
        Type(form.ShowCharactersEdit, "x2-");
        EXPECT_EQ(form.ShowCharactersEdit->GetText(), "62");
        Click(form.ShowAllCharactersRadioButton);
        EXPECT_EQ(form.ShowCharactersEdit->GetText(), "");
        EXPECT_TRUE(form.ShowCharactersEdit->GetReadOnly());
        Click(form.OKButton);
    });
    EXPECT_TRUE(settings->ReadBool("ShowAllPatronBarcodeCharactersLabel", false));
    EXPECT_EQ(settings->ReadInteger("PatronBarcodeCharactersToShowLabel", 0), 6);

    // A stored "Show:" opens with its count, read-only as loaded; OK stores
    // the count in the box.
    settings->WriteBool("ShowAllPatronBarcodeCharactersLabel", false);
    settings->WriteInteger("PatronBarcodeCharactersToShowLabel", 3);
    Open<TReceiptSetupForm>("CheckoutRenewReceiptSetupAction", "TCheckOutReceiptSetupForm", [](TReceiptSetupForm& form) {
        EXPECT_TRUE(form.ShowSomeCharactersRadioButton->GetChecked());
        EXPECT_EQ(form.ShowCharactersEdit->GetText(), "3");
        EXPECT_TRUE(form.ShowCharactersEdit->GetReadOnly());
        Click(form.OKButton);
    });
    EXPECT_FALSE(settings->ReadBool("ShowAllPatronBarcodeCharactersLabel", true));
    EXPECT_EQ(settings->ReadInteger("PatronBarcodeCharactersToShowLabel", 0), 3);
}

// Copies that are no number: the receipt windows store 1, the slip windows
// refuse them; a bad count of characters is refused where the window
// checks it. A refusal stores nothing and keeps the window open.
TEST_F(SetupWindowsTest, CopiesAndCountsThatAreNoNumber)
{
    const std::string copies = "You must correctly specify the number of copies to print.";
    const std::string count = "You must correctly specify the number of patron barcode characters to show.";
    struct TCase {
        const char* Action;
        const char* Copies;
        const char* Count;  // nullptr: all characters stay chosen
        const char* Message;  // nullptr: stored
        std::int32_t StoredCopies;
    };
    const TCase cases[] = {
        {"CheckoutRenewReceiptSetupAction", "abc", nullptr, nullptr, 1},
        {"FineReceiptSetupAction", "3", nullptr, nullptr, 3},
        {"InTransitSlipSetupAction", "abc", nullptr, copies.c_str(), 0},
        {"InTransitSlipSetupAction", "", nullptr, copies.c_str(), 0},
        {"AgencyRequestedSlipSetupAction", "2", nullptr, nullptr, 2},
        {"BilledMaterialSlipSetupAction", "2", "", count.c_str(), 0},
        {"RequestedInTransitSlipSetupAction", "2", "4a", count.c_str(), 0},
        {"RequestedSlipSetupAction", "2", "5", nullptr, 2},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Action) + " copies " + c.Copies);
        const TReceiptSetupWindow& window = *FindReceiptSetupWindow(c.Action);
        receipts_test::ClearSettings(*CreateReceiptSettings(window.Kind));
        Open<TReceiptSetupForm>(c.Action, ClassOf(c.Action), [&](TReceiptSetupForm& form) {
            form.CopiesToPrintEdit->SetText(c.Copies);
            if (c.Count) {
                Click(form.ShowSomeCharactersRadioButton);
                form.ShowCharactersEdit->SetText(c.Count);
            }
            if (c.Message) Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, c.Message);
            Click(form.OKButton);
            if (c.Message) {
                EXPECT_EQ(form.GetModalResult(), mrNone);
                Click(form.CancelButton);
            }
        });
        const auto settings = CreateReceiptSettings(window.Kind);
        EXPECT_EQ(settings->ReadInteger("CopiesToPrint", 0), c.StoredCopies);
        if (c.Message) {
            EXPECT_TRUE(StoredNames(settings->GetSection()).empty());
        } else if (c.Count) {
            EXPECT_EQ(settings->ReadInteger("PatronBarcodeCharactersToShowLabel", 0), std::stoi(c.Count));
        }
    }
}

// Cancel stores nothing, whatever was changed.
TEST_F(SetupWindowsTest, CancelStoresNothing)
{
    for (const TReceiptSetupWindow& window : ReceiptSetupWindows()) {
        SCOPED_TRACE(window.Action);
        Open<TReceiptSetupForm>(window.Action, ClassOf(window.Action), [](TReceiptSetupForm& form) {
            form.StartingTextMemo->SetText("Changed");
            form.Edit("AuthorEdit")->SetText("");
            form.CopiesToPrintEdit->SetText("7");
            Click(form.CancelButton);
            EXPECT_EQ(form.GetModalResult(), mrCancel);
        });
        EXPECT_TRUE(StoredNames(CreateReceiptSettings(window.Kind)->GetSection()).empty());
    }
}

// An emptied author label and new texts go to the next check-out receipt:
// no author line, and the heading as typed.
TEST_F(SetupWindowsTest, TheNextCheckOutReceiptFollowsTheStoredLabels)
{
    Open<TReceiptSetupForm>("CheckoutRenewReceiptSetupAction", "TCheckOutReceiptSetupForm", [](TReceiptSetupForm& form) {
        EXPECT_EQ(form.Edit("AuthorEdit")->GetText(), "Author:");
        form.Edit("AuthorEdit")->SetText("");
        form.Edit("TitleEdit")->SetText("Book:");
        form.StartingTextMemo->SetText("Main Library\r\nOn the square");
        form.CopiesToPrintEdit->SetText("2");
        Click(form.OKButton);
    });
    receipts_test::TReceiptsConnection connection;
    TReceiptLines lines;
    const TPatronPhoneFormatter phone(&connection);
    TCkOutReceiptFormatter::AddItemLines("21234000567890", &connection.Parameters(), nullptr, lines,
                                         *receipts_test::MakeCkOutReply({}), &phone);
    for (const std::string& line : lines) EXPECT_EQ(line.rfind("Author", 0), std::string::npos) << line;
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Book: The Hobbit"), lines.end());
    EXPECT_EQ(TCkOutReceiptFormatter::GetCopiesToPrint(), 2);
    TReceiptLines heading;
    TCkOutReceiptFormatter::AddStartingText(heading, &connection);
    EXPECT_EQ(heading, (TReceiptLines{"Main Library", "On the square"}));
}

// With the server's layout of a printout the window says its settings are
// not what is printed; without one it says nothing of the kind.
TEST_F(SetupWindowsTest, TheServersLayoutIsToldWhereItWinsOverTheSettings)
{
    receipts_test::TReceiptsConnection connection;
    testing_parameters::TItem row{};
    row.Items = {testing_parameters::TItem(1), testing_parameters::TItem("Patron:")};
    connection.Source.Arrive(pkGeneral, {testing_parameters::Nested(111, {row})});
    SetCurrentConnectionProvider([&connection]() -> IParameterConnection* { return &connection; });
    for (const auto& [action, className, told] :
         {std::tuple{"CheckoutRenewReceiptSetupAction", "TCheckOutReceiptSetupForm", true},
          std::tuple{"FineReceiptSetupAction", "TFineReceiptSetupForm", false}})
        Open<TReceiptSetupForm>(action, className, [told = told](TReceiptSetupForm& form) {
            EXPECT_EQ(form.ServerLayoutLabel->GetVisible(), told) << form.GetCaption();
            Click(form.CancelButton);
        });
    SetCurrentConnectionProvider(nullptr);
}

// A renamed label and new copies of the fine receipt go to the next one.
TEST_F(SetupWindowsTest, TheNextFineReceiptFollowsTheStoredLabelsAndCopies)
{
    Open<TReceiptSetupForm>("FineReceiptSetupAction", "TFineReceiptSetupForm", [](TReceiptSetupForm& form) {
        EXPECT_EQ(form.Edit("AmountPaidEdit")->GetText(), "Amount Paid:");
        form.Edit("AmountPaidEdit")->SetText("Paid today:");
        form.Edit("PatronIdEdit")->SetText("");
        form.CopiesToPrintEdit->SetText("3");
        Click(form.OKButton);
    });
    receipts_test::TReceiptsConnection connection;
    TReceiptLines lines;
    TFineReceiptFormatter::AddPaymentLines(&connection.Parameters(), *receipts_test::MakePayment({}), nullptr, lines);
    bool paid = false;
    for (const std::string& line : lines) {
        paid = paid || line.rfind("Paid today: ", 0) == 0;
        EXPECT_EQ(line.rfind("Amount Paid:", 0), std::string::npos) << line;
        EXPECT_EQ(line.find("P0012345"), std::string::npos) << line;
    }
    EXPECT_TRUE(paid);
    EXPECT_EQ(TFineReceiptFormatter::GetCopiesToPrint(), 3);
}

// "What's This?" on a control of a setup window asks for the window's help.
TEST_F(SetupWindowsTest, WhatsThisShowsTheWindowsHelp)
{
    std::vector<std::intptr_t> asked;
    Application().OnHelp = [&](unsigned, std::intptr_t data, bool& callHelp) {
        asked.push_back(data);
        callHelp = false;
        return true;
    };
    for (const char* action : {"FineReceiptSetupAction", "AgencyRequestedSlipSetupAction"}) {
        TReceiptSetupForm* form = CreateReceiptSetupForm(action, &Application());
        EXPECT_EQ(form->CopiesToPrintEdit->GetParentForm(), form);
        form->PopupMenu->SetPopupComponent(form->FieldLabelsGroupBox);
        form->WhatsThisMenuItem->Click();
        TComponent::Free(form);
    }
    Application().OnHelp = nullptr;
    EXPECT_EQ(asked, (std::vector<std::intptr_t>{2042, 2317}));
}

// The address label's font as one line: the colour in brackets unless
// black, the name, the style words, the size.
TEST_F(SetupWindowsTest, TheAddressLabelFontDescription)
{
    auto* form = Create<TPatronAddressLabelSetupForm>(&Application());
    struct TCase {
        TColor Color;
        TFontStyles Style;
        const char* Description;
    };
    const TCase cases[] = {
        {clBlack, {true, false, false, false}, "Arial Bold 12"},
        {0x0000FF, {}, "[Red] Arial 12"},
        {clMaroon, {true, true, true, true}, "[Maroon] Arial Bold Italic Underline Strikeout 12"},
        {0xFFFFFF, {}, "[White] Arial 12"},
        {0x123456, {false, true, false, false}, "[Colored] Arial Italic 12"},
    };
    for (const TCase& c : cases) {
        TFont font;
        font.Name = "Arial";
        font.Size = 12;
        font.Color = c.Color;
        font.Style = c.Style;
        EXPECT_EQ(form->FontDescription(font), c.Description);
    }
}

// The printer entry: the stored name whatever its letter case, else the
// current printer.
TEST_F(SetupWindowsTest, TheAddressLabelPrinterEntry)
{
    const std::vector<std::string> printers = {"Front Desk", "Labels", "Office"};
    EXPECT_EQ(PatronLabelPrinterIndex(printers, "labels", "Office"), 1);
    EXPECT_EQ(PatronLabelPrinterIndex(printers, "", "Office"), 2);
    EXPECT_EQ(PatronLabelPrinterIndex(printers, "Gone", "Front Desk"), 0);
    EXPECT_EQ(PatronLabelPrinterIndex(printers, "Gone", "Elsewhere"), -1);
    EXPECT_EQ(PatronLabelPrinterIndex({}, "Labels", "Labels"), -1);
}

// OK stores layout, font and the chosen printer; with a stored printer that
// is not installed and nothing to choose, the stored name stays. Cancel
// leaves all three.
TEST_F(SetupWindowsTest, TheAddressLabelSetupStoresOnOKOnly)
{
    {
        TPatronAddressLabelConfiguration configuration;
        configuration.SetPrinterName("Gone Printer");
    }
    TFont red;
    red.Name = "DejaVu Serif";
    red.Size = 14;
    red.Color = 0x0000FF;
    red.Style.Bold = true;
    Open<TPatronAddressLabelSetupForm>("PatronAddressLabelSetupAction", "TPatronAddressLabelSetupForm",
                                       [&](TPatronAddressLabelSetupForm& form) {
                                           EXPECT_EQ(form.GetCaption(), "Patron Address Label Setup");
                                           EXPECT_EQ(form.GetHelpContext(), 2103);
                                           EXPECT_EQ(form.LayoutMemo->GetText(),
                                                     TPatronAddressLabelConfiguration::DefaultLayout());
                                           EXPECT_EQ(form.FontEdit->GetText(), "Arial 12");
                                           EXPECT_EQ(form.PrinterComboBox->GetItemIndex(),
                                                     PatronLabelPrinterIndex(Printer().GetPrinters(), "Gone Printer",
                                                                             Printer().GetPrinterName()));
                                           Responder().ExpectFontDialog(red);
                                           Click(form.ChangeFontBtn);
                                           EXPECT_EQ(form.FontEdit->GetText(), "[Red] DejaVu Serif Bold 14");
                                           form.LayoutMemo->SetText("$PATRON_NAME\r\n$CITY");
                                           Click(form.CancelButton);
                                       });
    {
        TPatronAddressLabelConfiguration configuration;
        EXPECT_EQ(configuration.GetLayout(), TPatronAddressLabelConfiguration::DefaultLayout());
        EXPECT_EQ(configuration.GetFont().Name, "Arial");
        EXPECT_EQ(configuration.GetPrinterName(), "Gone Printer");
    }
    Open<TPatronAddressLabelSetupForm>("PatronAddressLabelSetupAction", "TPatronAddressLabelSetupForm",
                                       [&](TPatronAddressLabelSetupForm& form) {
                                           Responder().ExpectFontDialog(red);
                                           Click(form.ChangeFontBtn);
                                           form.LayoutMemo->SetText("$PATRON_NAME\r\n$CITY");
                                           Click(form.OkButton);
                                       });
    TPatronAddressLabelConfiguration configuration;
    EXPECT_EQ(configuration.GetLayout(), "$PATRON_NAME\r\n$CITY");
    EXPECT_EQ(configuration.GetFont(), red);
    const std::vector<std::string> printers = Printer().GetPrinters();
    if (printers.empty()) EXPECT_EQ(configuration.GetPrinterName(), "Gone Printer");
    else EXPECT_EQ(configuration.GetPrinterName(), Printer().GetPrinterName());
}

// The loan page labels: the defaults on a first use, all nineteen stored by
// Save (an emptied box as empty text), nothing by Cancel.
TEST_F(SetupWindowsTest, TheLoanPageLabels)
{
    const auto& values = TLoansPagesSetupRegistryInterface::Values();
    Open<TLoanPageSetupForm>("LoansPagesSetupAction", "TLoanPageSetupForm", [&](TLoanPageSetupForm& form) {
        EXPECT_EQ(form.GetCaption(), "Loans/Pages Setup");
        EXPECT_EQ(form.GetHelpContext(), 2250);
        ASSERT_EQ(form.Edits.size(), values.size());
        for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(form.Edits[i]->GetText(), values[i].DefaultLabel);
        form.EditOf("Edition")->SetText("");
        form.EditOf("Title")->SetText("Work: ");
        Click(form.CancelButton);
    });
    EXPECT_TRUE(StoredNames("LoanPagesSetup").empty());
    Open<TLoanPageSetupForm>("LoansPagesSetupAction", "TLoanPageSetupForm", [&](TLoanPageSetupForm& form) {
        EXPECT_EQ(form.EditOf("BibId")->GetName(), "BibIDEdit");
        EXPECT_EQ(form.EditOf("ShelvingLocation")->GetName(), "ShelfLocationEdit");
        form.EditOf("Edition")->SetText("");
        form.EditOf("Title")->SetText("Work: ");
        Click(form.SaveButton);
        EXPECT_EQ(form.GetModalResult(), mrOk);
    });
    EXPECT_EQ(StoredNames("LoanPagesSetup").size(), values.size());
    const TLoansPagesSetupRegistryInterface settings;
    EXPECT_EQ(settings.ReadString("Edition", "(none)"), "");
    EXPECT_EQ(settings.GetLabel("Title"), "Work: ");
    EXPECT_EQ(settings.GetLabel("Author"), "Author: ");
}

}  // namespace
}  // namespace halvex
