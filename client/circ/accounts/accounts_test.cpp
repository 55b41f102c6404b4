// The account dialogs without a server: the adjustment reason and its
// handler, the activity note, the card terminal's texts, answer and receipt
// and the file exchange, the payment dialog's check, and the fine
// adjustment wizard's flows with what they write into the request.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <thread>

#include "client/circ/accounts/acct_adjust_reason_form.h"
#include "client/circ/accounts/add_activity_note_form.h"
#include "client/circ/accounts/circ_pat_pay_dlg.h"
#include "client/circ/accounts/fine_wiz_dlg.h"
#include "client/circ/accounts/octopus_payment_utils.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "components/currency_edit.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using testing_parameters::TItem;
using ui::mrCancel;
using ui::mrOk;

// Shown after Cancel in the adjustment dialog and in the withdrawal dialog alike, so both tests
// compare with the same text.
constexpr const char* kCancelText = "Transaction canceled. No adjustment made to patron account.";

// Runs the dialogs against a fake parameter connection. The dialogs find it through the
// current-connection provider, which makes connection_ the state shared by the fixture, the tests
// and the code under test. General() swaps it for a new one, and it has to be called before the
// dialog that reads the parameters is built.
class AccountDialogs : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        connection_ = std::make_unique<testing_parameters::TFakeConnection>();
        // The lambda looks connection_ up on each call instead of keeping the pointer, so a
        // connection swapped in by General() is the one found from then on.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_.get(); });
        // Several cases leave parameters out on purpose. The empty handler keeps such a report
        // from disturbing the test.
        SetParameterErrorHandler([](const std::string&) {});
    }
    void TearDown() override
    {
        // Forms a test left open are freed first, while the provider and the connection they were
        // built on are still in place. The provider has to be cleared too, since its lambda
        // captures this fixture and would outlive it.
        ui::Application().FreeComponents();
        SetCurrentConnectionProvider(nullptr);
        SetParameterErrorHandler(nullptr);
        TUiTest::TearDown();
    }
    // A fresh parameter cache holding these general parameters (and the fine codes).
    void General(std::vector<TBERValue> entries)
    {
        // The whole connection is replaced, not added to, so in a table of cases no parameter of
        // one case is left for the next.
        connection_ = std::make_unique<testing_parameters::TFakeConnection>();
        connection_->General(std::move(entries));
        // The new connection has lost the fine categories along with everything else. The call is
        // virtual, so a fixture that needs them puts them back here.
        FineCodes();
    }
    // Empty here because the reason, note and payment tests do without fine categories. FineWizard
    // overrides it.
    virtual void FineCodes() {}
    // The last number of an item tells whether the reason is active. "Old policy" has 0 and is not
    // offered, so the combo holds two lines: index 0 is code 1 and index 1 is code 2.
    static TBERValue Reasons()
    {
        return testing_parameters::Nested(134, {TItem{1, "Staff error", 1}, TItem{2, "Patron hardship", 1},
                                                TItem{3, "Old policy", 0}});
    }

    std::unique_ptr<testing_parameters::TFakeConnection> connection_;
    testing_support::TTemporaryUserFolders folders_{"accounts-dialogs"};
};

// ----------------------------------------------------------------- reasons

TEST_F(AccountDialogs, AskReasonFollowsParameter133AndPutsTheAnswerIntoTheRequest)
{
    // One run of AskReason: the parameters in force, what the operator does, and what the request
    // must hold afterwards.
    struct TCase {
        const char* Name;
        std::vector<TBERValue> Parameters;
        // What the operator does in the dialog; nullptr: no dialog comes.
        std::function<void(TAcctAdjustReasonForm&)> Act;
        // False when the operator cancels, in which case the cancel message is expected as well.
        bool Proceed;
        int ReasonCode;
        std::string ReasonText;
    };
    // Index 1 is the second active reason, "Patron hardship", so the request must get code 2 and
    // no text.
    const auto standard = [](TAcctAdjustReasonForm& form) {
        form.StandardReasonsCombo->SetItemIndex(1);
        form.StandardReasonsComboChange();
        form.SaveBtn->Click();
    };
    // The memo needs the focus and real key events, because text set by the program does not
    // select the typed reason. The inner lambda copies the text: it runs after this call has
    // returned, when the temporary string behind the reference is gone.
    const auto typed = [](const std::string& text) {
        return [text](TAcctAdjustReasonForm& form) {
            form.ReasonMemo->SetFocus();
            ui::testing::ProcessEvents();
            ui::testing::Type(form.ReasonMemo, text);
            form.SaveBtn->Click();
        };
    };
    // Parameter 133 opens the dialog when it is a number other than 0. When it is absent, a text
    // or 0, the work goes on unasked with code -1 and no text. A chosen reason fills the code and
    // a typed one fills the text, with the code left at -1. Blanks count as a typed reason here,
    // unlike in the activity note.
    const std::vector<TCase> cases = {
        {"133 absent", {Reasons()}, nullptr, true, -1, ""},
        {"133 a text", {Reasons(), testing_parameters::Flat(133, "yes")}, nullptr, true, -1, ""},
        {"133 zero", {Reasons(), testing_parameters::Flat(133, 0)}, nullptr, true, -1, ""},
        {"a standard reason", {Reasons(), testing_parameters::Flat(133, 1)}, standard, true, 2, ""},
        {"a typed reason", {Reasons(), testing_parameters::Flat(133, 1)}, typed("Goodwill"), true, -1, "Goodwill"},
        {"blanks are a reason", {Reasons(), testing_parameters::Flat(133, 1)}, typed("   "), true, -1, "   "},
        {"no reasons defined", {testing_parameters::Flat(133, 1)},
         [](TAcctAdjustReasonForm& form) {
             // Without parameter 134 the combo holds a single notice line. It can be saved, but it
             // is no reason, so the request gets code -1 and not the line's index or text.
             ASSERT_EQ(form.StandardReasonsCombo->GetItems().GetCount(), 1);
             EXPECT_EQ(form.StandardReasonsCombo->GetText(), "NO REASONS HAVE BEEN DEFINED IN THE WEMBLE");
             form.SaveBtn->Click();
         },
         true, -1, ""},
        {"Cancel", {Reasons(), testing_parameters::Flat(133, 1)},
         [](TAcctAdjustReasonForm& form) { form.CancelBtn->Click(); }, false, -1, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        General(c.Parameters);
        // The expectation is registered before AskReason, because the dialog is modal and the
        // action has to be waiting when it opens.
        if (c.Act)
            Responder().ExpectForm("TAcctAdjustReasonForm", [&](ui::TForm& form) {
                c.Act(dynamic_cast<TAcctAdjustReasonForm&>(form));
            });
        // Cancel brings a second window, the information message, which has to be answered before
        // AskReason returns.
        if (!c.Proceed) Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtInformation, kCancelText);
        // No connection is needed, since the handler is checked by the fields it fills and nothing
        // is sent.
        TXarPatAcctRequest request(nullptr);
        request.SetField(4, 4);
        // Starts as true, so the Cancel case passes only if the handler itself writes false.
        bool proceed = true;
        TAcctAdjustReasonHandler::AskReason(request, proceed);
        Responder().VerifyAndClear();
        EXPECT_EQ(proceed, c.Proceed);
        // Field 8 is the reason's code and text 1 the typed reason. In these cases at most one of
        // them is filled.
        EXPECT_EQ(request.GetField(8), c.ReasonCode);
        EXPECT_EQ(request.GetText(1), c.ReasonText);
    }
}

TEST_F(AccountDialogs, TypingChoosesTheTypedReasonOnlyWhileTheMemoHasTheFocus)
{
    General({Reasons()});
    // No connection is passed, yet two reasons are expected below: the form gets them through the
    // current connection. The form is not freed here; TearDown frees what the application still
    // owns.
    auto* form = new TAcctAdjustReasonForm(&ui::Application(), nullptr);
    form->Show();
    ui::testing::ProcessEvents();
    // Inactive reasons are not offered.
    EXPECT_EQ(form->StandardReasonsCombo->GetItems().GetCount(), 2);
    EXPECT_TRUE(form->StandardReasonRadioBtn->GetChecked());
    // The memo does not have the focus yet, so this change must leave the standard reason
    // selected. Otherwise a program filling the memo would override the operator's choice.
    form->ReasonMemo->SetText("set by the program");
    EXPECT_TRUE(form->StandardReasonRadioBtn->GetChecked());
    form->ReasonMemo->SetFocus();
    ui::testing::ProcessEvents();
    // With the focus in the memo one key is enough to move the choice to the typed reason.
    ui::testing::Type(form->ReasonMemo, "!");
    EXPECT_TRUE(form->UserReasonRadioBtn->GetChecked());
    form->ReasonMemo->SetText("");
    // Called by hand so that the button's state is worked out now. With the typed reason selected
    // and the memo emptied there is nothing to save, so Save goes off.
    form->SaveActionUpdate();
    EXPECT_FALSE(form->SaveBtn->GetEnabled()) << "the typed reason chosen with an empty memo";
    // The mode can be set on a form that is already showing. It changes the caption and the
    // instructions, as checked below.
    form->SetWithdrawalMode();
    EXPECT_EQ(form->GetCaption(), "Add Withdrawal Reason");
    EXPECT_EQ(form->UserInstructions->GetCaption(), TAcctAdjustReasonForm::DepositAccountUserInstructions);
}

TEST_F(AccountDialogs, AWithdrawalReasonIsAlwaysAsked)
{
    // Parameter 133 is left out on purpose. It would keep the adjustment dialog away, but the
    // withdrawal dialog comes regardless.
    General({Reasons()});
    Responder().ExpectForm("TAcctAdjustReasonForm", [](ui::TForm& window) {
        auto& form = dynamic_cast<TAcctAdjustReasonForm&>(window);
        // A search for the text at position 0 is a prefix test, so the caption may go on after
        // these words.
        EXPECT_EQ(form.GetCaption().rfind("Add Withdrawal Reason", 0), 0u);
        // Saving with nothing touched takes the reason preselected in the list, the first one,
        // which gives number 1 below.
        form.SaveBtn->Click();
    });
    // Starts as false, the reverse of the adjustment test, so a handler that leaves the flag alone
    // is noticed on Save. The second call then has to turn the true back into false.
    bool proceed = false;
    int number = -1;
    std::string text;
    TAcctAdjustReasonHandler::AskWithdrawalReason(nullptr, proceed, number, text);
    EXPECT_TRUE(proceed);
    EXPECT_EQ(number, 1);
    Responder().ExpectForm("TAcctAdjustReasonForm", mrCancel);
    Responder().ExpectMessage(mrOk, kCancelText);
    TAcctAdjustReasonHandler::AskWithdrawalReason(nullptr, proceed, number, text);
    EXPECT_FALSE(proceed);
}

TEST_F(AccountDialogs, ANoteOfBlanksKeepsSaveOffAndATypedNoteIsKeptAsTyped)
{
    Responder().ExpectForm("TAddActivityNoteForm", [](ui::TForm& window) {
        auto& form = dynamic_cast<TAddActivityNoteForm&>(window);
        EXPECT_FALSE(form.SaveButton->GetEnabled());
        // Save looks at the note without its surrounding blanks, so three blanks count as empty.
        // The trimming serves this check alone: the accepted note comes back with its blanks at
        // both ends.
        form.NoteMemo->SetText("   ");
        EXPECT_FALSE(form.SaveButton->GetEnabled());
        form.NoteMemo->SetText("  Claims it was returned ");
        EXPECT_TRUE(form.SaveButton->GetEnabled());
        form.SaveButton->Click();
    });
    std::string note;
    EXPECT_TRUE(AskActivityNote(note));
    EXPECT_EQ(note, "  Claims it was returned ");
    // After Cancel the return value is what tells the caller that there is no note. The string's
    // content is not checked.
    Responder().ExpectForm("TAddActivityNoteForm", mrCancel);
    EXPECT_FALSE(AskActivityNote(note));
}

// ----------------------------------------------------------- card terminal

TEST(OctopusTexts, AmountsAreTextsWithAPointWhateverTheLocale)
{
    // The input is a number of cents written as text. The last two digits go behind the point and
    // shorter input is padded to two: "5" gives ".05" and "1250" gives "12.50". No zero is put
    // before the point, unlike in the totals below.
    const std::pair<const char*, const char*> cents[] = {{"1250", "12.50"}, {"50", ".50"}, {"5", ".05"}, {"0", ".00"},
                                                         {"123456", "1234.56"}};
    for (const auto& [in, out] : cents) EXPECT_EQ(TOctopusPaymentUtils::CentsToAmountText(in), out) << in;
    // Totals come in as whole cents and keep a digit before the point: 5 gives "0.05". Thousands
    // are not grouped, so 100000 is "1000.00" and not "1,000.00".
    const std::pair<int64_t, const char*> totals[] = {{0, "0.00"}, {1350, "13.50"}, {5, "0.05"}, {100000, "1000.00"}};
    for (const auto& [in, out] : totals) EXPECT_EQ(TOctopusPaymentUtils::GroupTotalText(in), out) << in;
    for (int code = 0; code <= 24; ++code) {
        // Payable by card are 4, 6, 13 to 17 and 19 to 21. The range has a gap at 18, so the loop
        // tries the codes one by one from 0 to 24 instead of the edges alone.
        const bool card = code == 4 || code == 6 || code == 21 || (code >= 13 && code <= 17) || code == 19 || code == 20;
        EXPECT_EQ(TOctopusPaymentUtils::IsOctopusCategory(code), card) << code;
    }
    // Without a request there is no account to pay, and the answer is false instead of a crash.
    EXPECT_FALSE(TOctopusPaymentUtils::CanPayAccountByOctopus(nullptr));
}

TEST(OctopusTexts, TheRequestIsOneLineInTheTerminalsOrder)
{
    struct TCase {
        const char* Name;
        TOctopusAnswer Amounts;
        std::string Barcode;
        std::string Expected;
    };
    // The whole account: the four amounts are filled, those with nothing due as "0.00".
    TOctopusAnswer whole;
    whole.OverdueAmount = "12.00";
    whole.RequestFeeAmount = "1.50";
    whole.ReplacementCardAmount = whole.MiscFeeAmount = "0.00";
    // A payment of one category fills a single amount. The three left alone come out as "0", which
    // is what the expected text shows for an untouched answer structure.
    TOctopusAnswer category;
    category.MiscFeeAmount = TOctopusPaymentUtils::CentsToAmountText("1250");
    // The element order, the missing line breaks between elements and the closing CR LF are part
    // of the expected text. The amounts are copied as given, while the barcode is escaped: the
    // characters of "<P&1>" that mean something in XML become entities, so they cannot break the
    // elements around them. The patron's number is a separate value and does not depend on the
    // barcode.
    const TCase cases[] = {
        {"overdue and request fees paid whole", whole, "P0091",
         "<TRANSACTION><OF_AMT>12.00</OF_AMT><RF_AMT>1.50</RF_AMT><RC_AMT>0.00</RC_AMT><MC_AMT>0.00</MC_AMT>"
         "<LIB_CARD_NO>P0091</LIB_CARD_NO><PATRON_ID>91</PATRON_ID></TRANSACTION>\r\n"},
        {"a category payment of 12.50 in category 20", category, "P0091",
         "<TRANSACTION><OF_AMT>0</OF_AMT><RF_AMT>0</RF_AMT><RC_AMT>0</RC_AMT><MC_AMT>12.50</MC_AMT>"
         "<LIB_CARD_NO>P0091</LIB_CARD_NO><PATRON_ID>91</PATRON_ID></TRANSACTION>\r\n"},
        {"a barcode with markup", category, "<P&1>",
         "<TRANSACTION><OF_AMT>0</OF_AMT><RF_AMT>0</RF_AMT><RC_AMT>0</RC_AMT><MC_AMT>12.50</MC_AMT>"
         "<LIB_CARD_NO>&lt;P&amp;1&gt;</LIB_CARD_NO><PATRON_ID>91</PATRON_ID></TRANSACTION>\r\n"},
    };
    for (const TCase& c : cases) EXPECT_EQ(TOctopusPaymentUtils::RequestText(c.Amounts, c.Barcode, 91), c.Expected) << c.Name;
}

TEST(OctopusTexts, TheAnswerIsReadWholeAndNothingOutsideItIsFetched)
{
    TOctopusAnswer answer;
    // Set beforehand to show that parsing fills in what the answer has and does not reset the
    // rest.
    answer.DeviceId = "kept";
    // REC_NO lies one level deeper than CARD_NO and must be found all the same. MSG_8 goes to
    // Messages[7], as the array counts from 0. OTHER is unknown and does not make the parse fail.
    const std::string full = "<?xml version=\"1.0\"?><A><B><REC_NO>R9</REC_NO></B><CARD_NO>123</CARD_NO>"
                             "<MSG_8>last</MSG_8><OTHER>x</OTHER></A>";
    ASSERT_TRUE(TOctopusPaymentUtils::ParseAnswer(full, answer));
    EXPECT_EQ(answer.ReceiptNumber, "R9") << "nesting is not looked at";
    EXPECT_EQ(answer.CardNumber, "123");
    EXPECT_EQ(answer.Messages[7], "last");
    EXPECT_EQ(answer.DeviceId, "kept") << "a missing element keeps its value";
    TOctopusAnswer half;
    // Half the text is not well-formed XML. It is refused as a whole, so the caller can go on
    // waiting with its answer unchanged.
    EXPECT_FALSE(TOctopusPaymentUtils::ParseAnswer(full.substr(0, full.size() / 2), half));
    EXPECT_TRUE(half.ReceiptNumber.empty()) << "a half-written answer changes nothing";
    // An entity of the file's own DTD is not expanded, an outside one not read.
    TOctopusAnswer entities;
    // The text is well-formed, so the parse succeeds, but neither entity may be replaced by its
    // content: the receipt number must not hold text from the named file, nor the device number
    // the word "inner".
    ASSERT_TRUE(TOctopusPaymentUtils::ParseAnswer(
        "<!DOCTYPE A [<!ENTITY e SYSTEM \"file:///etc/passwd\"><!ENTITY i \"inner\">]><A><REC_NO>&e;</REC_NO>"
        "<DEVICE_ID>&i;</DEVICE_ID></A>",
        entities));
    EXPECT_EQ(entities.ReceiptNumber.find("root"), std::string::npos);
    EXPECT_NE(entities.DeviceId, "inner");
    EXPECT_FALSE(TOctopusPaymentUtils::ParseAnswer(std::string(TOctopusExchange::MaxAnswerSize + 1, ' '), answer));
    int64_t number = 0;
    // Thirteen digits do not fit into 32 bits, which is why the number is an int64_t.
    EXPECT_TRUE(TOctopusPaymentUtils::ConvertCardNumber("9876543210123", number));
    EXPECT_EQ(number, 9876543210123);
    // Refused are an empty text, a letter after digits, twenty nines, which is more than an
    // int64_t holds, and a leading blank. The last needs a check of its own where a conversion
    // such as strtoll is used, because that skips leading blanks.
    for (const char* bad : {"", "12a", "99999999999999999999", " 1"})
        EXPECT_FALSE(TOctopusPaymentUtils::ConvertCardNumber(bad, number)) << bad;
}

TEST(OctopusTexts, TheReceiptMasksTheCardAndPrintsTheTerminalsMessages)
{
    struct TCase {
        const char* Name;
        std::string Barcode, Message2;
        std::string CardLine;
        bool BlankLine;
    };
    // The last four characters of the barcode become stars: "P0091234" is printed as "P009****",
    // and a barcode of just four characters as "****". The second message is a command and not a
    // text: the exact word in capitals gives a blank line, while the same word in small letters or
    // an empty message prints nothing.
    const TCase cases[] = {
        {"a blank line asked for", "P0091234", "PRINT_BLANKLINE@", "Library Card No.: P009****", true},
        {"another second message", "P0091234", "print_blankline@", "Library Card No.: P009****", false},
        {"a short card number", "P009", "", "Library Card No.: ****", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TOctopusReceiptData data;
        data.ReceiptNumber = "OC1";
        data.TransactionDate = "2026-12-18 10:15:00";
        data.LibraryCardNumber = c.Barcode;
        data.PatronId = 91;
        data.OverdueAmount = "12.00";
        data.RequestFeeAmount = data.ReplacementCardAmount = data.MiscFeeAmount = "0";
        data.DeductedAmount = "12.00";
        data.CardBalance = "88.50";
        data.DeviceId = "DEV-7";
        // Eight messages, most of them empty. Empty ones are skipped, so "Line four" follows
        // directly on the first message or on the blank line.
        data.Messages = {"Thank you", c.Message2, "", "Line four", "", "", "", ""};
        std::vector<std::string> lines;
        TOctopusPaymentUtils::BuildReceipt(lines, data);
        // The checks below read up to index 19 and build a range from index 20, so a shorter
        // receipt has to end the test here.
        ASSERT_GE(lines.size(), 21u);
        EXPECT_EQ(lines[0], "Receipt No.: OC1");
        EXPECT_EQ(lines[2], "Date: 2026-12-18");
        EXPECT_EQ(lines[3], "Time: 10:15:00");
        EXPECT_EQ(lines[5], "Patron ID: 91");
        EXPECT_EQ(lines[7], c.CardLine);
        // The label is padded to 20 columns and followed by a tab, 21 characters in all. The
        // amount takes ten more, "12.00" with five blanks before it, which makes the 31 checked
        // next.
        EXPECT_EQ(lines[10].substr(0, 21), "Overdue Fine:       \t");
        EXPECT_EQ(lines[10].size(), 31u) << "the amount right-aligned in ten";
        EXPECT_EQ(lines[18], "Device No.: DEV-7");
        EXPECT_EQ(lines[19], "Thank you");
        // What follows the first message: the blank line if it was asked for, the fourth message,
        // and one empty line that closes the receipt.
        const std::vector<std::string> tail(lines.begin() + 20, lines.end());
        const std::vector<std::string> expected =
            c.BlankLine ? std::vector<std::string>{"\r\n", "Line four", ""} : std::vector<std::string>{"Line four", ""};
        EXPECT_EQ(tail, expected);
    }
}

// Gives each test a new directory of its own. folder_ is just a name inside it that does not exist
// yet, because Start() has to create the exchange folder itself.
class CardExchange : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the X characters, so this must be an array that
        // can be changed and not a pointer to a literal.
        char pattern[] = "/tmp/halvex-card-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        folder_ = root_ + "/card";
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::string root_, folder_;
};

TEST_F(CardExchange, TheRequestIsWrittenWholeAndAPlantedLinkIsNotFollowed)
{
    TOctopusExchange exchange(folder_);
    std::string reason;
    ASSERT_TRUE(exchange.Start("<TRANSACTION/>\r\n", reason)) << reason;
    struct stat info {};
    ASSERT_EQ(stat(folder_.c_str(), &info), 0);
    // Only the owner may enter, read or write. The mask cuts the file type bits off st_mode before
    // the comparison.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "a private folder";
    // Opened in binary so that the CR LF at the end is compared byte for byte.
    std::ifstream in(folder_ + "/trans_jw_oc.xml", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<TRANSACTION/>\r\n");
    // Taking the request back deletes the file, which is how the payment dialog keeps the terminal
    // from picking it up after a cancelled wait.
    exchange.RemoveRequest();
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/trans_jw_oc.xml"));

    // A link planted where the request goes: refused, its target untouched.
    const std::string target = root_ + "/target";
    // The stream is a temporary and closes at the end of the statement, so "keep" is on disk
    // before the link is made.
    std::ofstream(target) << "keep";
    ASSERT_EQ(symlink(target.c_str(), (folder_ + "/trans_jw_oc.xml").c_str()), 0);
    // The link sits under the very name the request is written to. Start() has to fail, and the
    // target must still read "keep" afterwards, which shows that the refusal came before a write
    // went through the link.
    EXPECT_FALSE(exchange.Start("<TRANSACTION/>\r\n", reason));
    std::ifstream kept(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    // A folder open to others is refused.
    std::filesystem::remove(folder_ + "/trans_jw_oc.xml");
    // The link has been removed just before, so the folder's mode is the one thing left to refuse.
    // chmod is used because it sets the mode exactly, without the umask.
    chmod(folder_.c_str(), 0777);
    EXPECT_FALSE(exchange.Start("<TRANSACTION/>\r\n", reason));
    EXPECT_FALSE(reason.empty());
}

TEST_F(CardExchange, AnAnswerIsTakenOnlyOnceItIsWhole)
{
    TOctopusExchange exchange(folder_);
    std::string reason;
    ASSERT_TRUE(exchange.Start("x\r\n", reason)) << reason;
    TOctopusAnswer answer;
    // A missing file is the normal state while the terminal works, so Poll answers false and is
    // simply called again.
    EXPECT_FALSE(exchange.Poll(answer)) << "no answer yet";
    const std::string body = "<A><REC_NO>OC5</REC_NO><CARD_NO>77</CARD_NO></A>";
    // The first 12 characters are "<A><REC_NO>O", cut in the middle of a value. Poll must treat
    // this like no answer, or a payment would be booked with a broken receipt number.
    std::ofstream(folder_ + "/trans_oc_jw.xml") << body.substr(0, 12);
    EXPECT_FALSE(exchange.Poll(answer));
    // Opening the stream again truncates the file, so the whole answer replaces the half one and
    // the next Poll takes it.
    std::ofstream(folder_ + "/trans_oc_jw.xml") << body;
    ASSERT_TRUE(exchange.Poll(answer));
    EXPECT_EQ(answer.ReceiptNumber, "OC5");
    // The next exchange starts without the old answer.
    ASSERT_TRUE(exchange.Start("x\r\n", reason));
    // An answer left behind would be read by the first Poll of the next payment and pass for that
    // payment's result, so Start() deletes it.
    EXPECT_FALSE(std::filesystem::exists(folder_ + "/trans_oc_jw.xml"));
}

// ------------------------------------------------------------- payment

class PaymentCheck : public AccountDialogs {
protected:
    // The dialog for a request of level `level` with amount `amount`; the
    // method Cash.
    TCircPatPayDlg* Dialog(int level, int amount, int64_t payable)
    {
        // The fixture keeps the request so that a test can read what the dialog wrote into it.
        // Level 1 is a single entry and 0 a summary row; 44 is the entry's number, 6 its category
        // and the amount is in cents.
        request_ = std::make_unique<TXarPatAcctRequest>(nullptr);
        request_->SetField(4, 1);
        request_->SetField(7, level);
        request_->SetField(3, 6);
        request_->SetField(2, 44);
        request_->SetField(5, amount);
        auto* dialog = new TCircPatPayDlg(&ui::Application(), request_.get());
        dialog->PayableTotal = payable;
        // The handler is called directly, so the dialog gets its starting state without a window
        // being opened.
        dialog->FormShow();
        dialog->PaymentMethodComboBox->SetItemIndex(1);
        dialog->PaymentMethodComboBoxChange();
        return dialog;
    }
    std::unique_ptr<TXarPatAcctRequest> request_;
};

TEST_F(PaymentCheck, ValidateRefusesWhatCannotBePaidAndWritesTheAmountToPay)
{
    // The scope of the payment, matching the three radio buttons. Together with the level it
    // decides what the full amount is.
    enum TPayFor { Item, Category, Account };
    // The amounts are cents throughout. Paid, Change and NewBalance are compared in accepted cases
    // alone.
    struct TCase {
        const char* Name;
        int Level, Amount;
        int64_t Payable;
        TPayFor PayFor;
        int64_t Partial, Tendered;  // partial -1: the full amount
        const char* Message;        // nullptr: accepted
        int Paid;
        int64_t Change, NewBalance;
    };
    const char* tooMuch = "Please enter a 'Partial amount' payment that is less than the full amount.";
    const char* tooLittle = "The tendered amount is too little.";
    // The full amount depends on the scope. An item owes the request's amount, 1250. An account
    // owes the payable total, 2500. A category owes the payable total, 4000, when started from an
    // entry, but the row's own amount, 1800, when started from a summary row. A partial amount
    // must be above 0 and below the full amount: 2499 of 2500 passes and leaves a balance of 1,
    // while 2500 is refused.
    const TCase cases[] = {
        {"a partial payment of the whole account", 0, 2500, 2500, Account, 2499, 0, nullptr, 2499, -2499, 1},
        {"a partial payment equal to the full amount", 0, 2500, 2500, Account, 2500, 0, tooMuch, 0, 0, 0},
        {"a partial amount of 0", 0, 2500, 2500, Account, 0, 0,
         "Please enter a 'Partial amount' payment that is greater than 0.", 0, 0, 0},
        {"a partial amount above the tendered", 0, 2500, 2500, Account, 1000, 500, tooLittle, 0, 0, 0},
        {"20.00 tendered for a full 25.00", 0, 2500, 2500, Account, -1, 2000, tooLittle, 0, 0, 0},
        {"a full payment without a tendered amount", 0, 2500, 2500, Account, -1, 0, nullptr, 2500, -2500, 0},
        {"a full item payment of 12.50 with 20.00", 1, 1250, 4000, Item, -1, 2000, nullptr, 1250, 750, 0},
        {"a full item payment with too little", 1, 1250, 4000, Item, -1, 1000, tooLittle, 0, 0, 0},
        {"a partial item payment of the whole fee", 1, 1250, 4000, Item, 1250, 0, tooMuch, 0, 0, 0},
        {"a partial item payment", 1, 1250, 4000, Item, 250, 300, nullptr, 250, 50, 1000},
        {"the entry's whole category", 1, 1250, 4000, Category, -1, 0, nullptr, 4000, -4000, 0},
        {"a summary row's category in full", 0, 1800, 4000, Category, -1, 2000, nullptr, 1800, 200, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCircPatPayDlg* dialog = Dialog(c.Level, c.Amount, c.Payable);
        (c.PayFor == Item ? dialog->ItemRadio : c.PayFor == Category ? dialog->CategRadio : dialog->AcctRadio)
            ->SetChecked(true);
        // -1 leaves the dialog on the full amount it starts with. 0 is a real input here and has
        // to reach the check.
        if (c.Partial >= 0) {
            dialog->PartialRadio->SetChecked(true);
            // The edits count in ten-thousandths and the table in cents, hence the factor: 2499
            // becomes 249900, which is 24.99.
            dialog->AmountEdit->SetValue(c.Partial * 100);
        }
        // A tendered amount of 0 means none was entered, so it is not refused as too little. The
        // change is still tendered minus paid and so goes below zero: 0 - 2499 = -2499.
        // HasTendered() tells the two situations apart.
        dialog->TenderedEdit->SetValue(c.Tendered * 100);
        if (c.Message) Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, c.Message);
        const bool ok = dialog->Validate();
        Responder().VerifyAndClear();
        EXPECT_EQ(ok, c.Message == nullptr);
        if (ok) {
            // Validate() itself writes the amount to pay into the request; in refused cases
            // nothing is said about this field.
            EXPECT_EQ(request_->GetField(5), c.Paid);
            EXPECT_EQ(dialog->ChangeDue, c.Change);
            EXPECT_EQ(dialog->NewBalance, c.NewBalance);
            EXPECT_EQ(dialog->HasTendered(), c.Tendered > 0);
        }
        // Freed inside the loop because the next Dialog() call destroys the request this dialog
        // points to.
        ui::TComponent::Free(dialog);
    }
}

// The amount tendered is money handed over, never below nothing: the minus
// key that turns an amount negative elsewhere does nothing there, so the
// field keeps the positive layout every other amount reads in.
TEST_F(PaymentCheck, TheAmountTenderedTakesNoMinus)
{
    TCircPatPayDlg* dialog = Dialog(0, 2500, 2500);
    ui::testing::GiveTabFocus(dialog->TenderedEdit);
    ui::testing::Type(dialog->TenderedEdit, "-5");
    // The minus is dropped and the 5 is taken, giving 5.00 or 50000 in the edit's unit.
    EXPECT_EQ(dialog->TenderedEdit->GetValue(), 50000);
    EXPECT_EQ(dialog->TenderedEdit->GetText().find('-'), std::string::npos) << dialog->TenderedEdit->GetText();
    ui::testing::Type(dialog->TenderedEdit, "-");
    // A minus typed after the amount does not turn it around either. The dialog's own value is in
    // cents, 50000 / 100 = 500, and follows the keys without a handler being called here.
    EXPECT_EQ(dialog->Tendered, 500);
    // The amount paid in part may still be typed as before.
    ui::testing::GiveTabFocus(dialog->AmountEdit);
    ui::testing::Type(dialog->AmountEdit, "-5");
    // The same keys in the partial amount give -5.00, so the restriction belongs to the tendered
    // field and not to currency edits as such.
    EXPECT_EQ(dialog->AmountEdit->GetValue(), -50000);
    ui::TComponent::Free(dialog);
}

TEST_F(PaymentCheck, MethodsMapToTheirCodesAndACardPaymentEndsOnlyThroughTheTerminal)
{
    // Set before the dialog is built, so that its list of methods is filled with this parameter in
    // force.
    General({testing_parameters::Flat(179, 1)});
    TCircPatPayDlg* dialog = Dialog(0, 2500, 2500);
    // The method codes are not the list positions: the card at index 0 is code 6, cash at index 1
    // is code 1, and the last line, "Deposit Account", is code 8. Code 0 is a real method at index
    // 5, so a missing choice has to be -1.
    const int codes[] = {6, 1, 2, 4, 3, 0, 8};
    ASSERT_EQ(dialog->PaymentMethodComboBox->GetItems().GetCount(), 7);
    EXPECT_EQ(dialog->PaymentMethodComboBox->GetItems().Get(6), "Deposit Account");
    for (int i = 0; i < 7; ++i) {
        dialog->PaymentMethodComboBox->SetItemIndex(i);
        EXPECT_EQ(dialog->GetPaymentMethod(), codes[i]) << i;
    }
    dialog->PaymentMethodComboBox->SetItemIndex(-1);
    EXPECT_EQ(dialog->GetPaymentMethod(), -1);
    // 50.00 is entered first, so that the 0 expected after choosing the card shows a value being
    // cleared and not one that was never set.
    dialog->TenderedEdit->SetValue(500000);
    dialog->PaymentMethodComboBox->SetItemIndex(0);
    dialog->PaymentMethodComboBoxChange();
    // The card takes the full amount through the terminal. OK, the partial choice and the tendered
    // amount are therefore switched off together.
    EXPECT_FALSE(dialog->OKBtn->GetEnabled());
    EXPECT_FALSE(dialog->PartialRadio->GetEnabled());
    EXPECT_FALSE(dialog->TenderedEdit->GetEnabled());
    EXPECT_EQ(dialog->Tendered, 0);
    // What is stored is the position in the list, 0, and not the method's code, 6.
    EXPECT_EQ(TCIRCRegistryInterface().GetPaymentMethodIndex(), 0) << "the choice is remembered";
    // The restriction of a several-account run: cash, full, the account.
    TCircPatPayDlg* run = Dialog(0, 2500, 2500);
    run->MultiAccountPayment = true;
    // FormShow is run again because it is what applies the restriction, and the flag was set after
    // Dialog() had already run it once.
    run->FormShow();
    EXPECT_EQ(run->GetPaymentMethod(), 1);
    EXPECT_FALSE(run->PaymentMethodComboBox->GetEnabled());
    EXPECT_FALSE(run->PartialRadio->GetEnabled());
    EXPECT_TRUE(run->AcctRadio->GetChecked());
    EXPECT_FALSE(run->CategRadio->GetEnabled());
    ui::TComponent::Free(run);
    ui::TComponent::Free(dialog);
}

TEST_F(PaymentCheck, AMethodChosenAfterTheAmountsKeepsThemThoughTheCardWasPassed)
{
    TCircPatPayDlg* dialog = Dialog(0, 2500, 2500);
    // Starts with no method chosen, the state in which an operator can fill in the amounts first.
    // They are 10.00 in part and 20.00 tendered.
    dialog->PaymentMethodComboBox->SetItemIndex(-1);
    dialog->PaymentMethodComboBoxChange();
    dialog->PartialRadio->SetChecked(true);
    dialog->AmountEdit->SetValue(100000);
    dialog->TenderedEdit->SetValue(200000);
    // The arrow keys walk from no method through "Octopus Card" to "Cash".
    for (int index : {0, 1}) {
        // Passing index 0 clears the tendered amount for the card. Arriving at index 1 must bring
        // it back, with the partial choice and the field's enabled state, so the dialog has to
        // remember the values over the card.
        dialog->PaymentMethodComboBox->SetItemIndex(index);
        dialog->PaymentMethodComboBoxChange();
    }
    EXPECT_EQ(dialog->GetPaymentMethod(), 1);
    EXPECT_EQ(dialog->TenderedEdit->GetValue(), 200000);
    EXPECT_EQ(dialog->Tendered, 2000);
    EXPECT_EQ(dialog->AmountEdit->GetValue(), 100000);
    EXPECT_TRUE(dialog->PartialRadio->GetChecked());
    EXPECT_TRUE(dialog->TenderedEdit->GetEnabled());
    // Another method keeps them too, and the card still clears them.
    dialog->PaymentMethodComboBox->SetItemIndex(2);
    dialog->PaymentMethodComboBoxChange();
    EXPECT_EQ(dialog->Tendered, 2000);
    // Last comes the card itself: remembering the amounts must not leave a tendered sum standing
    // in a card payment.
    dialog->PaymentMethodComboBox->SetItemIndex(0);
    dialog->PaymentMethodComboBoxChange();
    EXPECT_EQ(dialog->Tendered, 0);
    EXPECT_EQ(dialog->TenderedEdit->GetValue(), 0);
    ui::TComponent::Free(dialog);
}

TEST_F(PaymentCheck, ClosingRewritesTheRequestForTheScopeChosen)
{
    TCircPatPayDlg* dialog = Dialog(1, 1250, 4000);
    dialog->CategRadio->SetChecked(true);
    // Closing is what narrows the request to the scope. For a category the entry's number 44
    // becomes -1 while category 6 stays, so the request no longer points at a single entry.
    dialog->FormClose();
    EXPECT_EQ(request_->GetField(2), -1) << "a category: no entry";
    EXPECT_EQ(request_->GetField(3), 6);
    ui::TComponent::Free(dialog);
    dialog = Dialog(0, 1250, 4000);
    dialog->AcctRadio->SetChecked(true);
    // For the whole account the category is taken out as well, again with -1 for none.
    dialog->FormClose();
    EXPECT_EQ(request_->GetField(3), -1) << "the account: no category";
    ui::TComponent::Free(dialog);
}


TEST_F(PaymentCheck, AWaitForTheTerminalEndsByCancelOrTimeOutAndTakesTheRequestBack)
{
    const std::string folder = folders_.Root() + "/card";
    TCIRCRegistryInterface().SetCardTerminalFolder(folder);
    // The shortest wait used here, to let the time-out pass within the loop below.
    TCIRCRegistryInterface().SetCardTerminalTimeout(1);
    const std::string request = folder + "/trans_jw_oc.xml";
    // Both ways of ending run on the same folder, so the second pass also shows that a request can
    // be written again after the first was taken back.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "Cancel" : "the time-out");
        TCircPatPayDlg* dialog = Dialog(1, 1250, 4000);
        dialog->ItemRadio->SetChecked(true);
        dialog->PaymentMethodComboBox->SetItemIndex(0);
        dialog->PaymentMethodComboBoxChange();
        // The click returns while the exchange is still open: the request is on disk and the
        // dialog waits for the answer in the background.
        dialog->OctopusPaymentButton->Click();
        ASSERT_TRUE(std::filesystem::exists(request));
        std::ifstream in(request, std::ios::binary);
        // The item is 1250 cents in category 6, so 12.50 goes into OF_AMT and the others stay "0".
        // The fixture's request names no patron, which gives an empty card number and -1.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                  "<TRANSACTION><OF_AMT>12.50</OF_AMT><RF_AMT>0</RF_AMT><RC_AMT>0</RC_AMT><MC_AMT>0</MC_AMT>"
                  "<LIB_CARD_NO></LIB_CARD_NO><PATRON_ID>-1</PATRON_ID></TRANSACTION>\r\n");
        EXPECT_FALSE(dialog->PaymentMethodComboBox->GetEnabled()) << "nothing else while the terminal works";
        EXPECT_TRUE(dialog->CancelBtn->GetEnabled());
        if (cancel) {
            dialog->CancelBtn->Click();
        } else {
            Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError,
                                      "The card terminal did not answer in time. Nothing was paid.");
            // Real time and the user interface's test clock are both moved on in each round, 50
            // milliseconds and 200 steps. The limit of 40 rounds keeps a wait that never ends from
            // hanging the test.
            for (int round = 0; round < 40 && dialog->GetModalResult() == ui::mrNone; ++round) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                ui::testing::AdvanceTime(200);
            }
            Responder().VerifyAndClear();
        }
        // A time-out closes the dialog with the same result as Cancel, so the caller has one case
        // to handle: nothing was paid.
        EXPECT_EQ(dialog->GetModalResult(), mrCancel);
        EXPECT_FALSE(std::filesystem::exists(request)) << "the terminal must not take it later";
        ui::TComponent::Free(dialog);
    }
}

TEST_F(PaymentCheck, NoExchangeStartsForWhatACardCannotPay)
{
    TCIRCRegistryInterface().SetCardTerminalFolder(folders_.Root() + "/card");
    TCircPatPayDlg* dialog = Dialog(1, 1250, 4000);
    // Changed after the dialog was built with category 6, which the card can pay. The refusal
    // therefore shows that the category is read from the request at the click. Category 3 is
    // outside the card's codes.
    request_->SetField(3, 3);  // an item price fee
    dialog->ItemRadio->SetChecked(true);
    dialog->PaymentMethodComboBox->SetItemIndex(0);
    dialog->PaymentMethodComboBoxChange();
    Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError,
                              "This type of Payment cannot be processed through the Octopus Payment System.");
    dialog->OctopusPaymentButton->Click();
    Responder().VerifyAndClear();
    // The refusal closes the dialog instead of leaving it open for another method, and it comes
    // before a request file is written.
    EXPECT_EQ(dialog->GetModalResult(), mrCancel);
    EXPECT_FALSE(std::filesystem::exists(folders_.Root() + "/card/trans_jw_oc.xml"));
    ui::TComponent::Free(dialog);
}

// -------------------------------------------------------------- wizard

class FineWizard : public AccountDialogs {
protected:
    void SetUp() override
    {
        AccountDialogs::SetUp();
        // The base SetUp makes the connection but does not load the categories, so tests that
        // never call General() get them here.
        FineCodes();
    }
    void FineCodes() override
    {
        // The categories arrive under the circulation key, apart from the general parameters. They
        // are listed in a mixed order, so a test has to look a category up by name or code and not
        // count on its position.
        connection_->Source.Arrive(pkCirculation, {testing_parameters::Nested(
                                                      20, {TItem{3, "Item Price Fee"}, TItem{6, "Overdue"},
                                                           TItem{20, "Miscellaneous Fee"}, TItem{11, "Open"}})});
    }
    // A request as the Account page builds it: an entry (level 1) or a
    // summary row, of a category (-1 none).
    TCircFineWizDlg* Wizard(int level, int category, int amount, int64_t payable, bool noPayment = false)
    {
        request_ = std::make_unique<TXarPatAcctRequest>(nullptr);
        // Command 7 is none of the values the flows below expect, so a wizard that forgets to
        // write its own command is noticed.
        request_->SetField(4, 7);
        request_->SetField(7, level);
        request_->SetField(3, category);
        request_->SetField(5, amount);
        request_->SetField(1, -1);
        // A summary row stands for several entries, so it has no entry number and no item barcode.
        if (level == 1) {
            request_->SetField(2, 44);
            request_->SetText(2, "31234000000019");
        }
        auto* wizard = new TCircFineWizDlg(&ui::Application(), request_.get());
        wizard->PayableTotal = payable;
        wizard->NoPaymentMode = noPayment;
        // Called after the total and the no-payment mode are set, so that the first page opens
        // with both in force.
        wizard->FormShow();
        return wizard;
    }
    static void Choose(TCircFineWizDlg&, ui::TRadioButton* radio)
    {
        // The button is checked and then clicked, so that its click handler runs as well and the
        // wizard takes note of the choice.
        radio->SetChecked(true);
        radio->Click();
    }
    std::unique_ptr<TXarPatAcctRequest> request_;
};

// The wizard's amount tendered takes no minus either.
TEST_F(FineWizard, TheAmountTenderedTakesNoMinus)
{
    TCircFineWizDlg* wizard = Wizard(1, 6, 1250, 1250);
    ui::testing::GiveTabFocus(wizard->TenderedEdit);
    ui::testing::Type(wizard->TenderedEdit, "-5");
    EXPECT_EQ(wizard->TenderedEdit->GetValue(), 50000);
    // The edit's 50000 arrives in the wizard as 500 cents, the same conversion as in the payment
    // dialog.
    EXPECT_EQ(wizard->Tendered, 500);
    ui::TComponent::Free(wizard);
}

TEST_F(FineWizard, EachFlowRunsItsPagesAndSendsItsFields)
{
    // One path through the wizard: the choice on the first page, the input on the Entry page, the
    // pages in the order seen, and the fields the request must hold at the end.
    struct TCase {
        const char* Name;
        int Level, Category;
        std::function<void(TCircFineWizDlg&)> Choice;        // on the Choice page
        std::function<void(TCircFineWizDlg&)> Entry;         // on the Entry page
        std::vector<int> Pages;
        int Command, SentCategory, Amount, Fine, Method;
        std::string Barcode;
        bool ReceiptOffered;
    };
    using W = TCircFineWizDlg;
    // The commands are 1 for a payment, 2 for a modification, 3 for a new charge and 4 for a
    // waive. A new charge skips the scope and method pages and sends no entry number. A payment is
    // the one flow with the Method page. A modification may be negative and sends method -1. A
    // waive replaces Entry by Resolve and takes its amount, 1000, from the row.
    const std::vector<TCase> cases = {
        {"a new charge on a row without a category", 0, -1, [](W&) {},
         [](W& w) {
             w.ItemNumberEdit->SetText("31234000000027");
             // Looked up by name, because the position of a category in the combo is not its code;
             // the request must get code 20.
             w.CategoryCombo->SetItemIndex(w.CategoryCombo->GetItems().IndexOf("Miscellaneous Fee"));
             // 450000 in the edit is 45.00, which is 4500 cents in the request.
             w.CurrencyEdit->SetValue(450000);
         },
         {W::pgChoice, W::pgEntry, W::pgFinish}, 3, 20, 4500, -1, -1, "31234000000027", false},
        {"a payment for the item", 1, 6, [](W& w) { Choose(w, w.AcceptRadio); },
         [](W& w) {
             // 10.00 is the item's full debt of 1000 cents, with 20.00 tendered.
             w.CurrencyEdit->SetValue(100000);
             w.TenderedEdit->SetValue(200000);
         },
         {W::pgChoice, W::pgPayment, W::pgMethod, W::pgEntry, W::pgFinish}, 1, 6, 1000, 44, 1, "31234000000019", true},
        {"a modification of the item", 1, 6, [](W& w) { Choose(w, w.ModifyRadio); },
         [](W& w) { w.CurrencyEdit->SetValue(-20000); },
         {W::pgChoice, W::pgPayment, W::pgEntry, W::pgFinish}, 2, 6, -200, 44, -1, "31234000000019", true},
        {"a waive of the category", 0, 6, [](W& w) { Choose(w, w.ResolveRadio); }, [](W&) {},
         {W::pgChoice, W::pgPayment, W::pgResolve, W::pgFinish}, 4, 6, 1000, -1, -1, "", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCircFineWizDlg* wizard = Wizard(c.Level, c.Category, 1000, 3000);
        c.Choice(*wizard);
        std::vector<int> pages{wizard->GetActivePage()};
        // The longest flow has five pages and needs five clicks, four to move on and one to
        // finish. The limit of six stops a wizard that does not get past a page.
        for (int step = 0; step < 6 && wizard->GetModalResult() == ui::mrNone; ++step) {
            // The fields are filled in just before the Next that checks them. Flows without an
            // Entry page never come here.
            if (wizard->GetActivePage() == W::pgEntry) c.Entry(*wizard);
            wizard->NextBtnClick();
            // The last click closes the wizard instead of turning a page, so the page is not
            // recorded a second time.
            if (wizard->GetModalResult() == ui::mrNone) pages.push_back(wizard->GetActivePage());
        }
        EXPECT_EQ(pages, c.Pages);
        EXPECT_EQ(wizard->GetModalResult(), mrOk);
        EXPECT_EQ(wizard->ReceiptCheck->GetVisible(), c.ReceiptOffered);
        EXPECT_EQ(request_->GetField(4), c.Command);
        EXPECT_EQ(request_->GetField(3), c.SentCategory);
        EXPECT_EQ(request_->GetField(5), c.Amount);
        EXPECT_EQ(request_->GetField(2), c.Fine);
        EXPECT_EQ(request_->GetField(6), c.Method);
        EXPECT_EQ(request_->GetText(2), c.Barcode);
        ui::TComponent::Free(wizard);
    }
}

TEST_F(FineWizard, TheEntryCheckRefusesAmountsThatDoNotFit)
{
    const char* tooBig = "Enter an amount that is not greater than the actual balance before proceeding";
    const char* tooSmall = "Enter an amount that is greater than 0 before proceeding";
    struct TCase {
        const char* Name;
        // A pointer to a member, because the table is written before a wizard exists. It is
        // applied to the wizard of the case further down.
        ui::TRadioButton* TCircFineWizDlg::*Operation;
        int64_t Amount, Tendered;
        const char* Message;
    };
    // The limit for an item is its own debt of 1000 cents and not the payable total of 3000, so
    // 1200 is refused. Payments and new charges must be above zero, and a modification may go
    // below it, since it can lower a fee. Zero is refused for both operations tried with it, with
    // a different text for a modification.
    const TCase cases[] = {
        {"paying 12.00 of an item owing 10.00", &TCircFineWizDlg::AcceptRadio, 1200, 0, tooBig},
        {"paying 10.00 with 20.00 tendered", &TCircFineWizDlg::AcceptRadio, 1000, 2000, nullptr},
        {"paying 10.00 with 5.00 tendered", &TCircFineWizDlg::AcceptRadio, 1000, 500,
         "The tendered amount is too little."},
        {"a negative payment", &TCircFineWizDlg::AcceptRadio, -100, 0, tooSmall},
        {"a negative new charge", &TCircFineWizDlg::AddNewRadio, -100, 0, tooSmall},
        {"a negative modification", &TCircFineWizDlg::ModifyRadio, -100, 0, nullptr},
        {"no amount", &TCircFineWizDlg::AddNewRadio, 0, 0, "Enter an amount before proceeding"},
        {"no modification", &TCircFineWizDlg::ModifyRadio, 0, 0, "Enter a modification amount before proceeding"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCircFineWizDlg* wizard = Wizard(1, 6, 1000, 3000);
        // The number of pages before Entry differs by operation, so the loop after this clicks
        // Next until Entry is reached, with the defaults of the pages between.
        Choose(*wizard, wizard->*c.Operation);
        while (wizard->GetActivePage() != TCircFineWizDlg::pgEntry) wizard->NextBtnClick();
        wizard->CurrencyEdit->SetValue(c.Amount * 100);
        wizard->TenderedEdit->SetValue(c.Tendered * 100);
        if (c.Message) Responder().ExpectMessage(mrOk, ui::TMsgDlgType::mtError, c.Message);
        wizard->NextBtnClick();
        Responder().VerifyAndClear();
        // A refused amount leaves the wizard on Entry, where it can be corrected; an accepted one
        // goes on to Finish.
        EXPECT_EQ(wizard->GetActivePage(), c.Message ? TCircFineWizDlg::pgEntry : TCircFineWizDlg::pgFinish);
        // Of the accepted cases one is a payment: 2000 tendered for 1000 gives 1000 in change. It
        // is read after the click that finishes the wizard.
        if (!c.Message && wizard->Operation == TCircFineWizDlg::opPayment) {
            wizard->NextBtnClick();
            EXPECT_EQ(wizard->ChangeDue, c.Tendered - c.Amount);
            EXPECT_TRUE(wizard->HasTendered());
        }
        ui::TComponent::Free(wizard);
    }
}

TEST_F(FineWizard, WithoutACategoryOrAPaymentOnlyANewChargeIsOffered)
{
    struct TCase {
        const char* Name;
        int Category;
        bool NoPayment;
        bool OthersEnabled;
    };
    // A missing category and the no-payment mode have the same effect, each on its own: the third
    // case does have a category, 11, and is still limited to a new charge.
    const TCase cases[] = {{"a category", 6, false, true},
                           {"no category", -1, false, false},
                           {"no payment may be taken", 11, true, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCircFineWizDlg* wizard = Wizard(0, c.Category, 1000, 3000, c.NoPayment);
        EXPECT_TRUE(wizard->AddNewRadio->GetEnabled());
        for (ui::TRadioButton* radio : {wizard->AcceptRadio, wizard->ModifyRadio, wizard->ResolveRadio})
            EXPECT_EQ(radio->GetEnabled(), c.OthersEnabled) << radio->GetName();
        // With no item to select, the scope starts on the category, so the operator always finds a
        // usable choice.
        EXPECT_FALSE(wizard->SelectItemRadio->GetEnabled()) << "a summary row has no item";
        EXPECT_TRUE(wizard->SelectCategoryRadio->GetChecked());
        ui::TComponent::Free(wizard);
    }
}

TEST_F(FineWizard, TheLabelsNameTheOperationAndTheScope)
{
    TCircFineWizDlg* wizard = Wizard(1, 6, 1000, 3000);
    Choose(*wizard, wizard->AcceptRadio);
    wizard->NextBtnClick();
    // The operation is known once the Choice page is left, so its label shows on the next page.
    // The scope is still to be chosen there, and its label stays hidden until the page after.
    EXPECT_EQ(wizard->AdjustmentLabel->GetCaption(), "Adjust: \t\t\tPayment");
    EXPECT_TRUE(wizard->AdjustmentLabel->GetVisible());
    EXPECT_FALSE(wizard->ForLabel->GetVisible());
    wizard->SelectCategoryRadio->SetChecked(true);
    wizard->SelectCategoryRadio->Click();
    wizard->NextBtnClick();
    // Only the beginning is compared; the category's text follows it.
    EXPECT_EQ(wizard->ForLabel->GetCaption().rfind("For: \t\t\tCategory: ", 0), 0u) << wizard->ForLabel->GetCaption();
    // The entry itself owes 1000, but its category covers other entries too, so the amount due
    // switches to the payable total.
    EXPECT_EQ(wizard->AmountDue, 3000) << "an entry's category is the payable total";
    // The payment flow stands on the Method page now, so two steps back pass the scope page and
    // reach Choice. There Back is off, as no page comes before it, and Next has its ordinary
    // caption.
    wizard->BackBtnClick();
    wizard->BackBtnClick();
    EXPECT_EQ(wizard->GetActivePage(), TCircFineWizDlg::pgChoice);
    EXPECT_FALSE(wizard->BackBtn->GetEnabled());
    EXPECT_EQ(wizard->NextBtn->GetCaption(), "Next   >");
    ui::TComponent::Free(wizard);
}

}  // namespace
}  // namespace halvex
