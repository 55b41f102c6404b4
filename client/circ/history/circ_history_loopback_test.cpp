// The history windows on the stand-in: the demo patron's transaction log
// with each kind of marked row, a check-out whose block was overridden in
// the list, the printed listing and the CSV file, sorting and the output's
// order, a search without matches, the audit trail of a card payment with
// its card rows, and a window of one server searching there while another
// server's connection is the current one.

#include <gtest/gtest.h>

#include <cctype>

#include "client/circ/history/circ_audit_form.h"
#include "client/circ/history/circ_history_test_support.h"
#include "client/circ/history/circ_search_parameters_frame.h"
#include "client/circ/history/circ_trans_log_form.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/output/generators/circ_history_generators.h"
#include "client/output/generators/circ_output_test_support.h"
#include "client/output/record_output_test_support.h"
#include "client/output/formatters/text_formatter.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/shell/data_modules.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using namespace history_testing;
using Strings = std::vector<std::string>;

// Column 0 is the caption and column n is sub-item n - 1, so Column(list, 1) reads
// SubItems.Get(0). The cells come in the order shown, which lets the tests see a sort.
Strings Column(TListView& list, int column)
{
    Strings cells;
    for (int i = 0; i < list.GetItems().GetCount(); ++i) {
        TListItem* item = list.GetItems().GetItem(i);
        cells.push_back(column == 0 ? item->GetCaption() : item->GetSubItems().Get(column - 1));
    }
    return cells;
}

// Joins the first two sub-items of a row as "name|value" and leaves the row's own caption out. The
// selected row decides what the view holds, so select before calling this.
Strings Details(TListView& details)
{
    Strings rows;
    for (int i = 0; i < details.GetItems().GetCount(); ++i) {
        TStrings& cells = details.GetItems().GetItem(i)->GetSubItems();
        rows.push_back(cells.Get(0) + "|" + cells.Get(1));
    }
    return rows;
}

// Being an IFileFormatter as well is what makes the CSV generators write into it; the lines stay
// in memory. The qualified call in WriteLine picks the base version, as a plain call would recurse
// without end.
class TRawCSVLines : public TTextLinesFormatter, public IFileFormatter {
public:
    void WriteLine(const std::string& text) override { TTextLinesFormatter::WriteLine(text); }
};

// The lines a generator writes of the data set.
Strings Render(TFormatGenerator& generator, TExportDataSet& data, bool raw)
{
    // The generator gets the address of the data set, so the data must live until Generate has
    // run. With raw set the result is CSV lines, otherwise cells written as "text@from-to". In
    // both cases index 0 is the heading and the rows start at 1.
    generator.SetDataSet(&data);
    if (raw) {
        auto lines = std::make_shared<TRawCSVLines>();
        generator.SetFormatter(lines);
        generator.Generate();
        return lines->GetLines();
    }
    auto placed = std::make_shared<output_test::TPlacingFormatter>();
    generator.SetFormatter(placed);
    generator.Generate();
    return placed->Lines;
}

// Fixture with one logged-in desk and a recording output, so print, save and e-mail end up in
// output_->Calls. Windows handed to Keep are freed in TearDown.
class HistoryWindows : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<THistoryDesk>();
        connection_ = desk_->LogIn();
        // A fatal failure here ends SetUp and the test body is skipped, but TearDown still runs.
        // It therefore has to cope with an output that was never installed.
        ASSERT_NE(connection_, nullptr);
        output_ = std::make_shared<output_test::TRecordingRecordOutput>();
        SetRecordOutput(output_);
    }
    void TearDown() override
    {
        // The windows go first because they were opened over connections that the desks provide.
        // The desks are reset by hand so that they are gone before the base class tears down; as
        // members they would outlast it.
        for (TForm* form : forms_) TComponent::Free(form);
        SetRecordOutput(nullptr);
        other_.reset();
        desk_.reset();
        TUiTest::TearDown();
    }
    template <class T>
    T* Keep(T* form)
    {
        // Takes over the freeing of the form and returns the same pointer, so it can wrap the call
        // that opens a window. A form passed twice would be freed twice.
        forms_.push_back(form);
        return form;
    }
    // A check-out with whatever the operator is asked accepted.
    void Lend(TConnection& connection, const std::string& patron, const std::string& item)
    {
        // Sends the check-out with the given confirmation and returns field 8 of the reply. A null
        // reply or one of another type fails the cast and gives -1.
        auto send = [&](int confirmation) {
            TXarCkOutRequest request(&connection);
            request.SetPatronBarcode(patron);
            request.SetItem(item);
            request.SetTransactionType(0);
            request.SetConfirmation(confirmation);
            std::unique_ptr<TXarMessage> reply = connection.SendRequest(request);
            auto* typed = dynamic_cast<TXarCkOutResponse*>(reply.get());
            return typed ? typed->GetField(8) : -1;
        };
        // The first request confirms nothing. A positive answer is what the server asks about, and
        // sending that same number back accepts it; 0 and -1 end the exchange. The second reply is
        // not looked at, so a test has to check the outcome in the log.
        const int asked = send(0);
        if (asked > 0) send(asked);
    }

    // connection_ is a plain pointer obtained from desk_ and is not deleted here. other_ stays
    // empty except in the test with two servers.
    std::unique_ptr<THistoryDesk> desk_, other_;
    TConnection* connection_ = nullptr;
    std::shared_ptr<output_test::TRecordingRecordOutput> output_;
    std::vector<TForm*> forms_;
};

TEST_F(HistoryWindows, TheDemoPatronsLogMarksEachKindOfRowAndPrintsInTheOrderShown)
{
    // The description of block code "01" is looked up through the same connection, so the expected
    // text follows the server's code list and not a copy of it.
    TBlockCodeList codes(connection_);
    // With true as the last argument the window searches at once and opens on its results. With
    // false it stays on the search criteria.
    auto* form = Keep(TCircTransLogForm::ShowTransactionLog("", "P0023", connection_, true));
    EXPECT_EQ(form->TransLogPageControl->GetActivePage(), form->ResultsTabSheet);
    EXPECT_EQ(Column(*form->TransactionList, 1),
              (Strings{"Blocked - Regular CkOut", "Blocked - Denied - Late Renewal", "Rolled Back - Regular CkOut",
                       "* Manual Block Added - " + codes.GetDescription("01"), "Patron note added"}));
    EXPECT_EQ(Column(*form->TransactionList, 3)[0], "County Library");
    EXPECT_EQ(Column(*form->TransactionList, 3)[1], "Main Library");
    EXPECT_EQ(form->SearchCriteria->GetText(), "Patron Barcode: P0023");
    // The first row is selected and shows its details.
    ASSERT_EQ(form->TransactionList->GetSelected(), form->TransactionList->GetItems().GetItem(0));
    const Strings details = Details(*form->TransactionDetailsView);
    EXPECT_NE(std::find(details.begin(), details.end(), "Block Override|Yes"), details.end());
    EXPECT_NE(std::find(details.begin(), details.end(), "Block Details|Patron owes more than the limit"),
              details.end());

    // Date/Time sorts by the stored times: twice reverses; the output follows.
    const Strings ascending = Column(*form->TransactionList, 0);
    // The rows already arrive in ascending time order, so the first click must leave them as they
    // are and the second one turns them round.
    form->TransactionListColumnClick(0);
    EXPECT_EQ(Column(*form->TransactionList, 0), ascending);
    form->TransactionListColumnClick(0);
    EXPECT_EQ(Column(*form->TransactionList, 1).front(), "Patron note added");
    form->PrintMenuItemClick(nullptr);
    form->SaveAsCSVActionExecute(nullptr);
    form->DoOutput(cmEmail);
    ASSERT_EQ(output_->Kinds(), (Strings{"print", "save to file", "email"}));
    auto* data = dynamic_cast<TExportCircTransLogData*>(output_->Calls[0].Data.get());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetPatronBarcode(), "P0023");
    // An end date of 0 means that the log was not limited to a date range.
    EXPECT_EQ(data->GetEndDate(), 0);
    TCircTransLogGenerator printed;
    const Strings lines = Render(printed, *data, false);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[1].find("Patron note added@12-24"), std::string::npos) << lines[1];
    EXPECT_NE(lines[5].find("Blocked - Regular CkOut@12-24"), std::string::npos) << lines[5];
    TCircTransLogCSVGenerator csv;
    const Strings file = Render(csv, *data, true);
    ASSERT_EQ(file.size(), 6u);
    // In the reversed list the third row is the rolled back check-out. The window calls it "Rolled
    // Back - Regular CkOut", but the outputs name the denial instead, hence "Denied - Regular
    // CkOut" at index 3.
    EXPECT_NE(file[3].find(",Denied - Regular CkOut,"), std::string::npos) << file[3];
    EXPECT_NE(file[4].find(",Blocked - Denied - Late Renewal,"), std::string::npos) << file[4];
}

TEST_F(HistoryWindows, ACheckOutWhoseBlockWasOverriddenReadsBlockedInTheListThePrintAndTheFile)
{
    const std::string item = desk_->Desk().ItemBarcodes(20)[14];
    Lend(*connection_, "P0004", item);
    auto* form = Keep(TCircTransLogForm::ShowTransactionLog(item, "", connection_, true));
    // Exactly one row is expected although Lend may send two requests: the unconfirmed first one
    // must not leave an entry of its own. The item must also have no earlier history on the desk.
    ASSERT_EQ(Column(*form->TransactionList, 1), (Strings{"Blocked - Regular CkOut"}));
    EXPECT_EQ(Column(*form->TransactionList, 2), (Strings{"P0004"}));
    EXPECT_EQ(form->SearchCriteria->GetText(), "Item Barcode: " + item);
    // MakeDataSet gives the export data directly, without an output action. The listing and the
    // CSV file are both made from this one data set.
    auto data = form->MakeDataSet();
    TCircTransLogGenerator printed;
    EXPECT_NE(Render(printed, *data, false)[1].find("Blocked - Regular CkOut@12-24"), std::string::npos);
    TCircTransLogCSVGenerator csv;
    const Strings file = Render(csv, *data, true);
    ASSERT_EQ(file.size(), 2u);
    EXPECT_NE(file[1].find(",Blocked - Regular CkOut,P0004,"), std::string::npos) << file[1];
    // "Archer, Alice" overrode it: the quoted name in Authorized By.
    EXPECT_NE(file[1].find(",Yes,\"Archer, Alice\","), std::string::npos) << file[1];
}

TEST_F(HistoryWindows, EveryDetailOfTheLogHasACaptionNotAnInternalKey)
{
    // The program's language table.
    TOldMessagesModule* texts = Create<TOldMessagesModule>(&Application());
    // From here on captions are looked up in this table. The setting is global to the program, so
    // it has to be taken back before the module is freed.
    SetOldMessagesModule(&texts->GetMessageTable());
    const std::string item = desk_->Desk().ItemBarcodes(20)[15];
    Lend(*connection_, "P0004", item);
    auto* form = Keep(TCircTransLogForm::ShowTransactionLog("", "P0023", connection_, true));
    auto* lent = Keep(TCircTransLogForm::ShowTransactionLog(item, "", connection_, true));
    // A key: a word of two or more capitalised parts run together.
    const auto isKey = [](const std::string& caption) {
        // "BlockOverride" has two capitals and only letters, so it counts as a key. "Block
        // Override" is let through at the blank and "Location" has one capital. An abbreviation
        // such as "TRN" would also count as a key.
        int humps = 0;
        for (size_t i = 0; i < caption.size(); ++i) {
            // The character functions are undefined for negative values, which bytes above 127 can
            // be where char is signed.
            const unsigned char c = static_cast<unsigned char>(caption[i]);
            if (!std::isalpha(c)) return false;
            if (std::isupper(c)) ++humps;
        }
        return humps >= 2;
    };
    int seen = 0;
    for (TCircTransLogForm* log : {form, lent})
        for (int row = 0; row < log->TransactionList->GetItems().GetCount(); ++row) {
            // Selecting the row is what fills the details view, so it has to happen before Details
            // reads it.
            log->TransactionList->SetSelected(log->TransactionList->GetItems().GetItem(row));
            for (const std::string& line : Details(*log->TransactionDetailsView)) {
                const std::string caption = line.substr(0, line.find('|'));
                EXPECT_FALSE(isKey(caption)) << line;
                ++seen;
            }
        }
    // Without this the test would pass on empty lists, where the loops check nothing.
    EXPECT_GT(seen, 20);
    // The table is unhooked before its module is freed, otherwise the setting would point at freed
    // memory. The checks above are EXPECTs, so a failed one still gets here.
    SetOldMessagesModule(nullptr);
    TComponent::Free(texts);
}

TEST_F(HistoryWindows, ASearchWithoutMatchesEmptiesTheListAndStaysOnItsPage)
{
    auto* form = Keep(TCircTransLogForm::ShowTransactionLog("", "", connection_, false));
    EXPECT_EQ(form->TransLogPageControl->GetActivePage(), form->SearchCriteriaTabSheet);
    form->SearchParametersFrame->TransactionRefNumEdit->SetText("999999");
    form->SearchParametersFrameSearchBtnClick(nullptr);
    EXPECT_EQ(form->TransactionList->GetItems().GetCount(), 0);
    EXPECT_EQ(form->TransLogPageControl->GetActivePage(), form->SearchCriteriaTabSheet);
    // The transaction log reports an empty result without a message, unlike the audit window
    // below. The empty record also means that the single message counted later is the audit
    // window's.
    EXPECT_TRUE(Responder().Messages().empty());
    EXPECT_EQ(form->SearchCriteria->GetText(), "Transaction Reference Number: 999999");

    auto* audit = Keep(TCircAuditForm::ShowAuditTrail("", "", connection_, false, "R999"));
    // The answer must be registered before the click, because the message comes up during the
    // search.
    Responder().ExpectMessage(mrOk, "No entries exist");
    audit->SearchParametersFrameSearchBtnClick(nullptr);
    EXPECT_EQ(Responder().Messages().size(), 1u);
    EXPECT_FALSE(audit->AuditList->GetEnabled());
    EXPECT_EQ(audit->AuditPageControl->GetActivePage(), audit->SearchCriteriaTabSheet);
}

TEST_F(HistoryWindows, AnItemsAuditTrailAfterACardPaymentShowsTheCardRows)
{
    // Fay owes 12.50 on no item; the card pays 2.00 of it.
    TXarPatAcctRequest pay(connection_);
    pay.SetText(3, "P0006");
    pay.SetField(4, 1);
    pay.SetField(7, 0);
    // Number fields and text fields are counted separately: SetField(5) is the amount in cents,
    // while SetText(5) is the device id that the details show later.
    pay.SetField(5, 200);
    pay.SetField(6, 6);
    pay.SetText(5, "DEV-7");
    pay.SetCardNumber(9876543210123);
    pay.SetText(6, "OC000123");
    std::unique_ptr<TXarMessage> paid = connection_->SendRequest(pay);
    ASSERT_NE(dynamic_cast<TXarPatAcctResponse*>(paid.get()), nullptr);

    auto* form = Keep(TCircAuditForm::ShowAuditTrail("", "P0006", connection_, true));
    ASSERT_EQ(form->AuditList->GetItems().GetCount(), 2);
    EXPECT_TRUE(form->AuditList->GetEnabled());
    // rfind with position 0 can match at the start only, so this is a prefix test. The name of the
    // fine after the dash is left open.
    EXPECT_EQ(Column(*form->AuditList, 1)[0].rfind("Assessment - ", 0), 0u);
    EXPECT_EQ(Column(*form->AuditList, 1)[1].rfind("Payment - ", 0), 0u);
    EXPECT_EQ(Column(*form->AuditList, 6)[1], "Octopus Card");
    EXPECT_EQ(Column(*form->AuditList, 4)[1], CircAuditAmount(200));
    // The balance after the payment: 1250 - 200 = 1050 cents.
    EXPECT_EQ(Column(*form->AuditList, 5)[1], CircAuditAmount(1050));
    form->AuditList->SetSelected(form->AuditList->GetItems().GetItem(1));
    const Strings details = Details(*form->AuditDetailsView);
    // Rows are compared whole, so the blank after the colon matters: some captions end in ": " and
    // the Octopus ones in ":" alone. The receipt number OC000123 appears under two captions.
    for (const std::string& row : {std::string("Operator: |Archer, Alice"), std::string("Location: |Main Library"),
                                   std::string("System Generated: |No"), std::string("Octopus Device Id:|DEV-7"),
                                   std::string("Octopus Card Number:|9876543210123"),
                                   std::string("Octopus Receipt Number:|OC000123"),
                                   std::string("E-Transaction Reference Num:|OC000123")})
        EXPECT_NE(std::find(details.begin(), details.end(), row), details.end()) << row;

    // Fee sorts by amount; the output follows the list.
    form->AuditListColumnClick(4);
    EXPECT_EQ(Column(*form->AuditList, 4), (Strings{CircAuditAmount(200), CircAuditAmount(1250)}));
    auto data = form->MakeDataSet();
    TCircAuditCSVGenerator csv;
    const Strings file = Render(csv, *data, true);
    ASSERT_EQ(file.size(), 3u);
    EXPECT_NE(file[1].find(",Octopus Card,"), std::string::npos) << file[1];
    EXPECT_NE(file[1].find(",DEV-7,9876543210123,OC000123,"), std::string::npos) << file[1];
}

TEST_F(HistoryWindows, AWindowSearchesItsOwnServerWhileAnotherIsCurrent)
{
    // Server B knows one more transaction of the demo patron than A.
    other_ = std::make_unique<THistoryDesk>();
    TConnection* b = other_->LogIn();
    ASSERT_NE(b, nullptr);
    // The extra check-out exists on B alone, so the two logs differ by one row and the counts tell
    // which server was asked.
    Lend(*b, "P0023", other_->Desk().ItemBarcodes(20)[15]);
    // A is made current before the windows open. A window that searched the current connection
    // instead of its own would then show 5 rows for B, not 6.
    desk_->MakeCurrent(connection_);
    auto* onB = Keep(TCircTransLogForm::ShowTransactionLog("", "P0023", b, true));
    auto* onA = Keep(TCircTransLogForm::ShowTransactionLog("", "P0023", connection_, true));
    EXPECT_EQ(onB->TransactionList->GetItems().GetCount(), 6);
    EXPECT_EQ(onA->TransactionList->GetItems().GetCount(), 5);
    EXPECT_EQ(onB->GetConnection(), b);
}

}  // namespace
}  // namespace halvex
