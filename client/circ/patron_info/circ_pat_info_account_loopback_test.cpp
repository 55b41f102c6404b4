// Patron Information's Account page against the stand-in's desk over a real
// connection: tabs and totals of the demo patron's fees (disputed and waived
// left out), a cash payment with change whose receipt prints once and is
// kept for reprinting, the payment summary, "PatronAccountReceiptOption"
// off, and a waive the server refuses leaving the window usable.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/circ/patron_info/categ_info.h"
#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/circ/receipts/fee_receipt_file.h"
#include "client/shell/msg_disp_form.h"
#include "client/protocol/circ/patron_account_record.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/records/grs1_element.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

using namespace patinfo_testing;

// Takes the place of the account page's modal dialogs, so a button click runs to its end without
// an operator. Each call leaves one line in Calls, in the order made, and the public fields let a
// test choose the payment it answers with before clicking.
class TRecordingAccountDialogs : public IPatronAccountDialogs {
public:
    // Answers as an operator who pays at once. The amounts follow from two fields: with 1300
    // payable, PayCents 1300 and TenderedCents 2000, the change is 2000 - 1300 = 700 and the new
    // balance 1300 - 1300 = 0. The payment goes into the request, while the result carries what
    // the summary and the receipt need.
    bool TakePayment(TXarPatAcctRequest& request, TXarPatAccountRecord&, const std::string& caption,
                     int64_t payableCents, TAccountPaymentResult& result) override
    {
        Calls.push_back("payment " + caption + " " + std::to_string(payableCents));
        // "For the whole account": no category.
        request.SetField(3, -1);
        request.SetField(5, static_cast<int>(PayCents));
        result.Method = Method;
        result.Scope = 2;
        result.BalanceDueCents = payableCents;
        result.TenderedCents = TenderedCents;
        result.ChangeCents = TenderedCents - PayCents;
        result.NewBalanceCents = payableCents - PayCents;
        // Method 6 is the card-terminal payment; the card fields stay untouched for other methods.
        // CardNumber is passed on as text, so a test can hand over one that is not a number.
        if (Method == 6) {
            result.CardDeviceId = "DEV-7";
            result.CardReceiptNumber = "OC000123";
            result.CardNumber = CardNumber;
            result.CardBalance = "88.50";
            result.CardAmount = "13.00";
            result.CardReceiptBody = {"Receipt No.: OC000123", "Device No.: DEV-7"};
        }
        return true;
    }
    // Returns false as a cancelled dialog does, so nothing is adjusted and a test can click Adjust
    // repeatedly on the same record. The category text is kept apart from Calls because a test
    // compares it for one row after another.
    bool AdjustFees(TXarPatAcctRequest&, int64_t, bool restricted, const std::string&, const std::string& category,
                    TAccountPaymentResult&) override
    {
        Calls.push_back(std::string("adjust") + (restricted ? " restricted" : ""));
        CategoryLabel = category;
        return false;
    }
    // Accepts without adding a reason to the request, which lets the command go on to the server.
    bool AskReason(TXarPatAcctRequest&) override
    {
        Calls.push_back("reason");
        return true;
    }
    void ShowDepositAccount(TConnection*, const std::string& name, int, TCircPatInfoForm&) override
    {
        Calls.push_back("deposit " + name);
    }
    void SearchDepositAccounts(TConnection*, const std::string& patron) override
    {
        Calls.push_back("deposit search " + patron);
    }
    std::vector<std::string> Calls;
    std::string CategoryLabel;
    // The default payment covers the demo patron's whole debt, 12.00 and 1.00, and is handed over
    // as 20.00 so that change is due. Tests that set TenderedCents to 0 register no summary window
    // with the responder.
    int64_t PayCents = 1300, TenderedCents = 2000;
    int Method = 1;
    // Thirteen digits, more than a 32-bit integer holds, so a conversion of this number needs a
    // wider type.
    std::string CardNumber = "9876543210123";
};

// Logs in to a desk of its own for each test and installs the recording dialogs. The fixture
// shares ownership of the recorder with the page's code, so a test can change the answers and read
// the calls at any time.
class PatInfoAccount : public TPatInfoDeskTest<> {
protected:
    PatInfoAccount() : TPatInfoDeskTest("patinfo-account") {}
    void SetUp() override
    {
        // The base class comes first, since LogIn needs the desk it starts. Parameter 179 in the
        // list is the one the deposit account test sets on the server.
        TPatInfoDeskTest::SetUp();
        LogIn({20019, 63, 179});
        dialogs_ = std::make_shared<TRecordingAccountDialogs>();
        SetPatronAccountDialogs(dialogs_);
    }
    void TearDown() override
    {
        // The dialogs are registered outside the fixture and would outlive it, so they are taken
        // back before the base class tears down the desk.
        SetPatronAccountDialogs(nullptr);
        TPatInfoDeskTest::TearDown();
    }
    // Opens the window straight on the account page, on the connection of the current login. The
    // pointer is not owned by the test; a test that logs in again has to release the window first.
    TCircPatInfoForm* Account(const std::string& barcode = "P0021")
    {
        TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
        form->ShowPatronAccount(barcode, false);
        return form;
    }
    // Finds a tab by its category, because the tabs present depend on the patron's fees and an
    // index would not be stable. The category is read from the selected tab, so each one is
    // selected in turn; the explicit click then fills the page as a user's click would. Without a
    // match it returns false with the last tab selected and not clicked.
    static bool ShowFeeCategory(TCircPatInfoForm& form, int category)
    {
        for (int i = 0; i < form.FinesTab->GetTabCount(); ++i) {
            form.FinesTab->SetTabIndex(i);
            if (form.GetAccountCategory() == category) {
                form.FinesTabClick(i);
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<TRecordingAccountDialogs> dialogs_;
};

TEST_F(PatInfoAccount, TabsAndTotalsLeaveDisputedAndWaivedFeesOut)
{
    TCircPatInfoForm* form = Account();
    ASSERT_TRUE(form->GetVisible());
    EXPECT_EQ(form->PatronInfoPageControl->GetActivePage(), form->AccountTabSheet);
    ASSERT_NE(form->GetAccountRecord(), nullptr);
    std::vector<std::string> tabs;
    for (int i = 0; i < form->FinesTab->GetTabCount(); ++i) tabs.push_back(form->FinesTab->GetTabCaption(i));
    EXPECT_EQ(tabs, (std::vector<std::string>{"Summary", "Dispute", "Waive", "Overdue", "Request Placed"}));
    // 12.00 overdue and 1.00 request fee; 6.40 disputed and 8.40 waived are not owed.
    EXPECT_EQ(form->GetAccountTotalCents(), 1300);
    EXPECT_EQ(form->GetPayableTotalCents(), 1300);
    EXPECT_NE(form->PayableFinesLabel->GetCaption().find("13"), std::string::npos);
    // A button's tag is its command, so the list of tags checks both which buttons are placed and
    // their order.
    std::vector<int> placed;
    for (ui::TButton* button : form->PlacedAccountButtons()) placed.push_back(static_cast<int>(button->GetTag()));
    EXPECT_EQ(placed, (std::vector<int>{adAdjust, adPayment}));
    EXPECT_TRUE(form->GetAccountButton(adPayment)->GetEnabled());

    // The total follows the selected tab: category 2 holds the one waived fee, so 840 is shown
    // here although the fee is missing from the 1300 of the summary. The buttons change too, since
    // a waived fee can be reinstated or deleted but not paid.
    ASSERT_TRUE(ShowFeeCategory(*form, 2));
    EXPECT_EQ(form->GetAccountTotalCents(), 840);
    ASSERT_EQ(form->AccountItems->GetItems().GetCount(), 1);
    placed.clear();
    for (ui::TButton* button : form->PlacedAccountButtons()) placed.push_back(static_cast<int>(button->GetTag()));
    EXPECT_EQ(placed, (std::vector<int>{adInfo, adReinstate, adDelete}));
}

// Circulation > Patron > Account...: the access dialog's search names the
// patron by the term alone, so the window learns the barcode from the account
// record. With it the other pages find the patron, an older window of the
// same patron closes, and the summary's buttons lie on the page, which the
// window had not yet shown when they were first placed.
TEST_F(PatInfoAccount, OpenedOnTheAccountTheWindowKnowsThePatronOnEveryPage)
{
    TCircPatInfoForm* older = TCircPatInfoForm::CreateFor(&link_->Connection());
    older->ShowPatronActivity("P0021");
    ASSERT_TRUE(older->GetVisible());
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&link_->Connection());
    form->SearchPatron("P0021", ":PATACCT", GRS1RecordSyntax, "126");
    ASSERT_TRUE(form->GetVisible());
    // Pending window events run before the open windows are counted and the buttons measured, so
    // that work the search left in the queue is done by then.
    ui::testing::ProcessEvents();
    EXPECT_EQ(OpenPatInfoWindows(), std::vector<TCircPatInfoForm*>{form});
    EXPECT_EQ(form->PatronInfoPageControl->GetActivePage(), form->AccountTabSheet);
    EXPECT_EQ(form->GetPatronBarcode(), "P0021");
    // Asserts the count first; with no buttons placed, the loop below would pass without checking
    // anything.
    ASSERT_EQ(form->PlacedAccountButtons().size(), 2u);
    for (ui::TButton* button : form->PlacedAccountButtons()) {
        EXPECT_TRUE(button->GetVisible()) << button->GetName();
        EXPECT_GE(button->GetLeft(), 0) << button->GetName();
        EXPECT_GE(button->GetTop(), 0) << button->GetName();
        EXPECT_LE(button->GetTop() + button->GetHeight(), form->AccountTabSheet->GetClientHeight()) << button->GetName();
    }
    // One page to the left: the patron's activity, loaded by the barcode.
    form->PatronInfoPageControl->SelectNextPage(false);
    ASSERT_EQ(form->PatronInfoPageControl->GetActivePage(), form->ActivityTabSheet);
    ASSERT_NE(form->GetActivityRecord(), nullptr);
    EXPECT_EQ(form->GetActivityRecord()->GetPatronBarcode(), "P0021");
    EXPECT_GT(form->ItemsTab->GetTabCount(), 1);
    ReleasePatInfoWindows();
}

TEST_F(PatInfoAccount, ACashPaymentWithChangePrintsOneReceiptAndKeepsItForReprinting)
{
    TCircPatInfoForm* form = Account();
    ASSERT_TRUE(form->GetVisible());
    std::vector<std::string> summary;
    bool closeFocused = false;
    ui::TModalResult closed = ui::mrNone;
    // Enter closes the summary: the Close button, not the memo, has the focus.
    Responder().ExpectForm("TMsgDispForm", [&](ui::TForm& window) {
        // The cast to a reference throws if another kind of form turns up, so a wrong window
        // cannot pass for the summary.
        auto& messages = dynamic_cast<TMsgDispForm&>(window);
        summary = messages.GetMessages();
        // The focus is noted before the key is pressed, because Return may close the window. The
        // key goes to whichever control has the focus, and the modal result read afterwards shows
        // whether that control closed the form. The responder itself is given mrNone, so mrOk can
        // come from the key press alone.
        closeFocused = window.GetActiveControl() == messages.CloseBtn;
        ui::testing::PressKey(window.GetActiveControl(), ui::vk::Return);
        closed = window.GetModalResult();
    }, ui::mrNone);
    // The click returns after the payment, the summary window and the reload are finished. The
    // locals captured by reference above are therefore still alive whenever the responder uses
    // them.
    form->AccountCommandButtonClick(form->GetAccountButton(adPayment));
    Responder().VerifyAndClear();
    EXPECT_TRUE(closeFocused);
    EXPECT_EQ(closed, ui::mrOk);
    EXPECT_TRUE(form->GetEnabled());
    ASSERT_EQ(dialogs_->Calls.size(), 1u);
    // The recorder joins the caption and the payable cents: "Account Payment for:P0021" and 1300.
    EXPECT_EQ(dialogs_->Calls[0], "payment Account Payment for:P0021 1300");
    ASSERT_EQ(summary.size(), 5u);
    // Searching backwards from position 0 and finding 0 means "starts with". The amounts after the
    // tab, 20.00 tendered and 7.00 change, are not compared.
    EXPECT_EQ(summary[1].rfind("Amount Tendered: \t", 0), 0u);
    EXPECT_EQ(summary[3].rfind("Change Due to Patron: \t", 0), 0u);
    // The page was reloaded: nothing is owed any more.
    EXPECT_EQ(form->GetPayableTotalCents(), 0);
    ASSERT_EQ(printer_->Jobs.size(), 1u);
    std::string printed;
    // A print job is a series of text draws; joining them with line breaks gives one string to
    // search.
    for (const auto& draw : printer_->Jobs[0].Draws) printed += draw.Text + "\n";
    const std::optional<std::string> kept = ReadStoredFeeReceipt();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->rfind(" \r\nReprinting Fine Receipt\r\n", 0), 0u) << *kept;
    // The body of the server's answer: the whole account paid, each fee paid with its name.
    EXPECT_NE(kept->find("Payment Type: Account\r\n"), std::string::npos) << *kept;
    EXPECT_NE(kept->find("Fine: Overdue\r\n"), std::string::npos) << *kept;
    EXPECT_NE(kept->find("Fine: Request Placed\r\n"), std::string::npos) << *kept;
    EXPECT_NE(kept->find("New Balance: 0.00\r\n"), std::string::npos) << *kept;
    // The server's receipt number, printed and kept alike.
    const size_t at = kept->find("Receipt Number:  R");
    ASSERT_NE(at, std::string::npos) << *kept;
    // The server assigns the number, so the test cannot name it. It cuts the whole line out of the
    // kept receipt, up to the line break, and looks for the same line in the printed text.
    const std::string line = kept->substr(at, kept->find("\r\n", at) - at);
    EXPECT_NE(printed.find(line), std::string::npos) << printed;
}

TEST_F(PatInfoAccount, WithTheReceiptOptionOffAPaymentPrintsNothingAndKeepsTheOldFile)
{
    TPrintOptions().SetPatronAccountReceiptOption(false);
    // Known text is stored beforehand, so the test can tell a file left alone from one rewritten
    // or removed.
    ASSERT_TRUE(StoreFeeReceipt("old\r\n"));
    TCircPatInfoForm* form = Account();
    dialogs_->TenderedCents = 0;
    form->AccountCommandButtonClick(form->GetAccountButton(adPayment));
    EXPECT_TRUE(printer_->Jobs.empty());
    EXPECT_EQ(ReadStoredFeeReceipt(), std::optional<std::string>("old\r\n"));
    EXPECT_EQ(form->GetPayableTotalCents(), 0);
    // The option is written through a temporary object, so its value lives outside the test and is
    // switched back on for the tests that follow.
    TPrintOptions().SetPatronAccountReceiptOption(true);
}

TEST_F(PatInfoAccount, ACardTerminalPaymentPrintsItsReceiptWithTheOptionOff)
{
    TPrintOptions().SetPatronAccountReceiptOption(false);
    // The option is off as in the previous test, yet a receipt is expected: for method 6 the
    // terminal's own body is printed and kept whatever the option says.
    TCircPatInfoForm* form = Account();
    dialogs_->TenderedCents = 0;
    dialogs_->Method = 6;
    form->AccountCommandButtonClick(form->GetAccountButton(adPayment));
    EXPECT_EQ(printer_->Jobs.size(), 1u);
    const std::optional<std::string> kept = ReadStoredFeeReceipt();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->rfind("OCTOPUS\r\n", 0), 0u) << *kept;
    // The card's body, not the payment lines.
    EXPECT_NE(kept->find("Receipt No.: OC000123"), std::string::npos) << *kept;
    // "Amount Paid" stands in an ordinary payment receipt, as the test of the unwritable folder
    // shows, so its absence proves that the card's body replaced those lines.
    EXPECT_EQ(kept->find("Amount Paid"), std::string::npos) << *kept;
    TPrintOptions().SetPatronAccountReceiptOption(true);
}

TEST_F(PatInfoAccount, ACardNumberThatDoesNotConvertSendsNothing)
{
    TCircPatInfoForm* form = Account();
    dialogs_->TenderedCents = 0;
    dialogs_->Method = 6;
    // The trailing letter makes the conversion fail after the dialog has already been accepted.
    // The debt still being 1300 afterwards shows that no payment reached the server.
    dialogs_->CardNumber = "98765X";
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Invalid data was received from the Octopus software, the payment cannot be processed.");
    form->AccountCommandButtonClick(form->GetAccountButton(adPayment));
    EXPECT_TRUE(printer_->Jobs.empty());
    EXPECT_EQ(form->GetPayableTotalCents(), 1300);
}

TEST_F(PatInfoAccount, AReceiptThatCannotBeKeptStillPrints)
{
    // The receipt's folder is a file: no receipt can be stored there.
    const std::filesystem::path folder = std::filesystem::path(StoredFeeReceiptPath()).parent_path();
    // The folder is removed with its contents and a file of the same name takes its place. The
    // stream is a temporary, so the file is written and closed before the payment starts.
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "x";
    TCircPatInfoForm* form = Account();
    dialogs_->TenderedCents = 0;
    form->AccountCommandButtonClick(form->GetAccountButton(adPayment));
    EXPECT_FALSE(ReadStoredFeeReceipt().has_value());
    // Printing must not depend on storing: the job is there and the payment is booked although the
    // file could not be written.
    ASSERT_EQ(printer_->Jobs.size(), 1u);
    std::string printed;
    for (const auto& draw : printer_->Jobs[0].Draws) printed += draw.Text + "\n";
    EXPECT_NE(printed.find("Amount Paid: "), std::string::npos) << printed;
    EXPECT_EQ(form->GetPayableTotalCents(), 0);
    // The path is turned back into an empty folder, so that later tests can store receipts again.
    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
}

TEST_F(PatInfoAccount, DepositAccountsAreOfferedOnlyWhereTheLibraryUsesThem)
{
    TCircPatInfoForm* plain = Account();
    // The menu items get their visibility when the menu pops up, so the handler is called directly
    // before each look at them.
    plain->PatInfoMenuPopup(nullptr);
    EXPECT_FALSE(plain->DepositAccountSearchMenuItem->GetVisible());
    EXPECT_EQ(plain->DepositAccountBalanceLabel->GetCaption(), "");
    // The window works on the connection of the present login, so it is released before LogIn is
    // called a second time.
    ReleasePatInfoWindows();

    // Parameter 179 is given the value 1 on the server. The client learns its parameters at login,
    // hence the new login before the next window is opened.
    desk_->Server().Parameters().LoadText("0 179 tree 1", "test");
    LogIn({20019, 63, 179});
    TCircPatInfoForm* form = Account();
    ASSERT_TRUE(form->GetVisible());
    std::vector<int> placed;
    for (ui::TButton* button : form->PlacedAccountButtons()) placed.push_back(static_cast<int>(button->GetTag()));
    EXPECT_EQ(placed, (std::vector<int>{adAdjust, adPayment, adDepositAccount}));
    EXPECT_EQ(form->DepositAccountBalanceLabel->GetCaption().rfind("Deposit Account Balance: ", 0), 0u);
    form->PatInfoMenuPopup(nullptr);
    EXPECT_TRUE(form->DepositAccountSearchMenuItem->GetVisible());
    form->DepositAccountSearchMenuItem->Click();
    form->AccountCommandButtonClick(form->GetAccountButton(adDepositAccount));
    EXPECT_EQ(dialogs_->Calls,
              (std::vector<std::string>{"deposit search P0021", "deposit " + form->GetAccountRecord()->GetPatronName()}));
}

TEST_F(PatInfoAccount, AdjustingARowOfTheSummaryNamesItsCategory)
{
    TCircPatInfoForm* form = Account();
    ASSERT_TRUE(ShowFeeCategory(*form, 0));
    TXarPatAccountRecord* record = form->GetAccountRecord();
    ASSERT_NE(record, nullptr);
    ASSERT_GE(form->AccountItems->GetItems().GetCount(), 2);
    // Row 1 comes before row 0. A handler that ignored the selected row and took the first one
    // would then fail at once, and the second pass shows that the label follows the selection
    // back.
    for (int row : {1, 0}) {
        form->AccountItems->SetItemIndex(row);
        form->AccountCommandButtonClick(form->GetAccountButton(adAdjust));
        EXPECT_EQ(dialogs_->CategoryLabel, "Current Category: \t" + GetFineCodeName(record->GetCategory(row))) << row;
    }
    // A category's own tab names itself.
    ASSERT_TRUE(ShowFeeCategory(*form, record->GetCategory(1)));
    form->AccountCommandButtonClick(form->GetAccountButton(adAdjust));
    EXPECT_EQ(dialogs_->CategoryLabel, "Current Category: \t" + GetFineCodeName(record->GetCategory(1)));
}

TEST_F(PatInfoAccount, AWaiveTheServerRefusesLeavesTheWindowUsable)
{
    TCircPatInfoForm* form = Account();
    ASSERT_TRUE(ShowFeeCategory(*form, 1));
    // Another desk waives the disputed fee first.
    auto other = PatInfoLogIn(desk_->Port());
    TXarPatAcctRequest waive(&other->Connection());
    waive.SetText(3, "P0021");
    waive.SetField(4, adWaive);
    waive.SetField(7, 0);
    // Field 3 carries the category, here 1 for disputed; the recording dialog puts -1 into the
    // same field for a payment on the whole account.
    waive.SetField(3, 1);
    std::unique_ptr<TXarMessage> reply = other->Connection().SendRequest(waive);
    ASSERT_TRUE(dynamic_cast<TXarPatAcctResponse*>(reply.get()));
    Responder().ExpectMessage(ui::mrOk, "");
    form->AccountCommandButtonClick(form->GetAccountButton(adWaive));
    // The window must be enabled again on the failure path too, or the operator could not go on.
    // The one "reason" call shows that the command got past the dialog before the server refused
    // it.
    EXPECT_TRUE(form->GetEnabled());
    EXPECT_TRUE(printer_->Jobs.empty());
    EXPECT_EQ(dialogs_->Calls, (std::vector<std::string>{"reason"}));
}

TEST_F(PatInfoAccount, TheMenuOffersTheItemRecordAuditTrailAndNotesOfTheCurrentFee)
{
    // The recorder replaces the links to other windows, so the audit trail command leaves a line
    // of text instead of opening a form.
    auto links = std::make_shared<TRecordingPatronInfoLinks>();
    SetPatronInfoLinks(links);
    // The audit-trail menus are on (circulation parameter 22).
    link_->Connection().RequestParameters(2, {22});
    TCircPatInfoForm* form = Account();
    ASSERT_TRUE(form->GetVisible());
    form->PatInfoMenuPopup(nullptr);
    for (ui::TMenuItem* hidden : {form->ItemRequestsMenuItem, form->HoldingsRequestsMenuItem,
                                  form->TransactionLogMenuItem, form->BibliographicRecordMenuItem,
                                  form->ItemBookingsMenuItem})
        EXPECT_FALSE(hidden->GetVisible()) << hidden->GetName();
    EXPECT_TRUE(form->ItemRecordMenuItem->GetVisible());
    // The Summary has no current fee.
    EXPECT_FALSE(form->ItemRecordMenuItem->GetEnabled());
    EXPECT_FALSE(form->LostDamagedNoteMenuItem->GetEnabled());

    ASSERT_TRUE(ShowFeeCategory(*form, 6));
    // The menu is popped up again because the enabled states are worked out at that moment for the
    // fee then current.
    form->PatInfoMenuPopup(nullptr);
    EXPECT_TRUE(form->ItemRecordMenuItem->GetEnabled());
    EXPECT_FALSE(form->LostDamagedNoteMenuItem->GetEnabled());
    form->AuditTrailMenuItem->Click();
    ASSERT_EQ(links->Calls.size(), 1u);
    EXPECT_EQ(links->Calls[0].rfind("audit ", 0), 0u);
    // The last six characters are a space and the five of the barcode. Together with the leading
    // "audit " that makes twelve, the length of the text compared next; anything longer has an
    // item identifier in the middle.
    EXPECT_EQ(links->Calls[0].substr(links->Calls[0].size() - 6), " P0021");
    EXPECT_GT(links->Calls[0].size(), std::string("audit  P0021").size());
    SetPatronInfoLinks(nullptr);
}

}  // namespace
}  // namespace halvex
