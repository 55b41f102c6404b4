// The deposit-account search against the stand-in over a real, current
// connection, as the cashier: the query the server receives (barcode and a
// timed period ANDed, two locations ORed), the reference field taking
// digits only, the details rows, and "Related Audit Trail" only for a row
// whose record has one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/circ/accounts/deposit_account_search.h"
#include "client/circ/history/circ_audit_form.h"
#include "client/circ/history/circ_history_test_support.h"
#include "client/circ/history/circ_search_parameters_frame.h"
#include "client/circ/history/deposit_account_search_form.h"
#include "client/organisation/locations.h"
#include "utilities/text_routines.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/sql_statement.h"
#include "utilities/language/language_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using history_testing::kHistoryNow;
using history_testing::THistoryDesk;
using Strings = std::vector<std::string>;

// Each test runs against its own desk and a login made in SetUp. The forms a test opens are left
// open and are freed in TearDown.
class DepositAccountSearch : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        desk_ = std::make_unique<THistoryDesk>();
        connection_ = desk_->LogIn("tess", "deposits");
        ASSERT_NE(connection_, nullptr);
    }
    void TearDown() override
    {
        // The forms were handed connection_, which came from the desk, so they must be gone before
        // desk_ is reset below.
        for (TForm* form : Screen().GetForms())
            if (dynamic_cast<TDepositAccountSearchForm*>(form) || dynamic_cast<TCircAuditForm*>(form))
                TComponent::Free(form);
        Responder().VerifyAndClear();
        desk_.reset();
        TUiTest::TearDown();
    }
    // The terms the server was asked for, as "use relation term".
    Strings Terms()
    {
        // Reads the server's own table instead of anything the client keeps, so a test sees what
        // really arrived. Ordering by id makes the list comparable as a whole.
        Strings terms;
        desk_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement statement(db, "SELECT use, relation, term FROM deposit_search_terms ORDER BY id");
            while (statement.Step())
                terms.push_back(std::to_string(statement.Int(0)) + " " + std::to_string(statement.Int(1)) + " " +
                                statement.Text(2));
        });
        return terms;
    }
    // Gives the amounts in cents as text, in the order of the results: "500" for a deposit of 5.00
    // and "-1000" for a withdrawal of 10.00. A record without an amount counts as "0".
    static Strings Barcodes(const std::vector<IDepositAccountSearchRecordPtr>& records)
    {
        Strings amounts;
        for (const auto& record : records) amounts.push_back(std::to_string(record->GetAmount().value_or(0)));
        return amounts;
    }
    // Joins the first two sub-items of a row with "|"; the row's caption is not part of the text.
    // An empty view gives an empty list.
    static Strings Details(TListView& view)
    {
        Strings rows;
        for (int i = 0; i < view.GetItems().GetCount(); ++i)
            rows.push_back(view.GetItems().GetItem(i)->GetSubItems().Get(0) + "|" +
                           view.GetItems().GetItem(i)->GetSubItems().Get(1));
        return rows;
    }
    // Finds the first row whose record has exactly this amount; a withdrawal is looked up by its
    // negative amount. Gives nullptr when no row matches, so a test asserts the result before it
    // reads the row.
    TListItem* RowOfAmount(TDepositAccountSearchForm& form, int64_t cents)
    {
        for (int i = 0; i < form.ResultTree->GetItems().GetCount(); ++i) {
            TListItem* row = form.ResultTree->GetItems().GetItem(i);
            if (form.RecordOf(row)->GetAmount() == cents) return row;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the temporary folders exist before the language
    // fixture and the desk are made and outlast both.
    testing_support::TTemporaryUserFolders folders_{"deposit-search"};
    testing_support::TLanguageFixture language_;
    std::unique_ptr<THistoryDesk> desk_;
    // Comes from desk_->LogIn and is not deleted here; it is of no use once desk_ is reset.
    TConnection* connection_ = nullptr;
};

TEST_F(DepositAccountSearch, ABarcodeAndATimedPeriodAreThreeANDedTerms)
{
    TDepositAccountSearchManager manager(connection_);
    // From the cheque's day at 09:00 to the withdrawal's day at 09:59: the
    // withdrawal at 10:00 falls outside by its time alone.
    const TDateTime from = EncodeDateTime(2026, 12, 3, 9, 0, 0, 0);
    const TDateTime to = EncodeDateTime(2026, 12, 10, 9, 59, 0, 0);
    ASSERT_TRUE(manager.Search("P0097", "", nullptr, from, to));
    // The start goes out with relation 4 and the end with relation 2, both under use 30. Each time
    // is written as fourteen digits down to the second: 10 December 2026, 09:59 becomes
    // 20261210095900.
    EXPECT_EQ(Terms(), (Strings{"12126 3 P0097", "30 4 20261203090000", "30 2 20261210095900"}));
    // The saver has three transactions, 2500, 500 and -1000, as the last search of the next test
    // shows. The period keeps only the cheque of 500.
    EXPECT_EQ(Barcodes(manager.GetResults()), (Strings{"500"}));
    EXPECT_EQ(manager.GetLeftOut(), 0);
}

TEST_F(DepositAccountSearch, TwoLocationsAreOneORedCondition)
{
    TDepositAccountSearchManager manager(connection_);
    const IListPtr locations = TStdTypedListFactory::CreateList<ILocation>();
    locations->Add(TLocationFactory::CreateLocation(10001, "Branch Library", 1));
    locations->Add(TLocationFactory::CreateLocation(20000, "County Library", 2));
    // The empty reference and the two zero dates add no term: the list checked below holds the
    // barcode and the locations alone.
    ASSERT_TRUE(manager.Search("P0097", "", locations, 0, 0));
    // Each location is a term of its own with the same use and relation. A transaction taken at
    // one place could not meet both, so finding the cheque below shows that the two are
    // alternatives.
    EXPECT_EQ(Terms(), (Strings{"12126 3 P0097", "8999 3 10001", "8999 3 20000"}));
    // Only the cheque was taken at the branch; nothing at the county.
    EXPECT_EQ(Barcodes(manager.GetResults()), (Strings{"500"}));
    // The same list grows to three locations and the same manager searches again. The results must
    // be those of the second search alone, not added to the first: three amounts, with 500 among
    // them once.
    locations->Add(TLocationFactory::CreateLocation(10000, "Main Library", 1));
    ASSERT_TRUE(manager.Search("P0097", "", locations, 0, 0));
    EXPECT_EQ(Barcodes(manager.GetResults()), (Strings{"2500", "500", "-1000"}));
}

TEST_F(DepositAccountSearch, TheReferenceFieldTakesDigitsAndBackspaceOnly)
{
    // Opened without a barcode, the window is used here for its search page only; no search is
    // made.
    auto* form = TDepositAccountSearchForm::ShowDepositAccountSearch(connection_, false, "", -1);
    ASSERT_NE(form, nullptr);
    // Of the six characters typed, "a", "-" and "b" are dropped and the digits keep their order,
    // which leaves "123".
    Type(form->SearchParametersFrame->TransactionRefNumEdit, "1a2-b3");
    EXPECT_EQ(form->SearchParametersFrame->TransactionRefNumEdit->GetText(), "123");
}

TEST_F(DepositAccountSearch, FromThePatronsWindowTheTransactionsComeAtOnceWithTheirDetails)
{
    // With true and a barcode the search runs while the window opens: the results page is in front
    // and filled without a click on any button.
    auto* form = TDepositAccountSearchForm::ShowDepositAccountSearch(connection_, true, "P0097", -1);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->DepositAccountSearchFormPageControl->GetActivePage(), form->ResultsTabSheet);
    ASSERT_EQ(form->ResultTree->GetItems().GetCount(), 3);
    // The cash deposit: no reason, no reference; operator and reference number always.
    TListItem* cash = RowOfAmount(*form, 2500);
    ASSERT_NE(cash, nullptr);
    // Selecting the row is what fills DetailsView; the checks below read the view straight
    // afterwards.
    form->ResultTree->SetSelected(cash);
    // The reference number is read from the record, so the test does not depend on the value the
    // server gave it.
    const int64_t cashRef = form->RecordOf(cash)->GetTransactionRefNum();
    // The whole list is compared, so an extra row, such as an empty credit type or note, would
    // fail here too.
    EXPECT_EQ(Details(*form->DetailsView),
              (Strings{"Machine Name: |MAIN-DESK-1", "Operator: |Archer, Alice",
                       "Transaction Reference Number:|" + std::to_string(cashRef)}));
    // Sub-items start after the caption, so sub-item 4 is the fifth column after it.
    EXPECT_EQ(cash->GetSubItems().Get(4), "Cash");
    // The cheque: its credit type and reference text.
    TListItem* cheque = RowOfAmount(*form, 500);
    ASSERT_NE(cheque, nullptr);
    form->ResultTree->SetSelected(cheque);
    // The cheque has more detail rows than the cash deposit, and its own ones come first. Using
    // at() makes a missing row fail the test with an exception instead of reading past the end.
    const Strings details = Details(*form->DetailsView);
    EXPECT_EQ(details.at(0), "Credit type: |Cheque");
    EXPECT_EQ(details.at(1), "Reference Number:|CHQ-1042");
    // The withdrawal: its typed reason.
    TListItem* withdrawal = RowOfAmount(*form, -1000);
    ASSERT_NE(withdrawal, nullptr);
    form->ResultTree->SetSelected(withdrawal);
    EXPECT_EQ(Details(*form->DetailsView).at(0), "Account Adjustment Note: |Overdue fee paid from the deposit");
    // Selected again where it is the current row already.
    form->ResultTree->SetSelected(nullptr);
    // The selection was cleared just before, so this is a real change back to the same row and the
    // details must be filled again.
    form->ResultTree->SetSelected(withdrawal);
    EXPECT_EQ(Details(*form->DetailsView).at(0), "Account Adjustment Note: |Overdue fee paid from the deposit");
}

TEST_F(DepositAccountSearch, TheRowChosenByKeyboardShowsItsDetails)
{
    auto* form = TDepositAccountSearchForm::ShowDepositAccountSearch(connection_, true, "P0097", -1);
    ASSERT_NE(form, nullptr);
    // Lets the events left over from opening the window run, so they cannot move the focus after
    // it is set below.
    ProcessEvents();
    // The list has the keyboard: Space chooses the row the cursor is on.
    form->ResultTree->SetFocus();
    ProcessEvents();
    PressKey(form->ResultTree, vk::Space);
    ProcessEvents();
    // Focused() is read through a pointer below, so the test must stop here if the key chose no
    // record.
    ASSERT_NE(form->Focused(), nullptr);
    const Strings details = Details(*form->DetailsView);
    ASSERT_FALSE(details.empty());
    // The reference number is the last detail row whatever kind of transaction is chosen, so
    // back() finds it without knowing which record the cursor was on.
    EXPECT_EQ(details.back(), "Transaction Reference Number:|" + std::to_string(form->Focused()->GetTransactionRefNum()));
    // Down moves on, the details with it.
    PressKey(form->ResultTree, vk::Down);
    ProcessEvents();
    ASSERT_NE(form->Focused(), nullptr);
    // Compared with the record focused now, not the earlier one: details left over from the first
    // row would fail here.
    EXPECT_EQ(Details(*form->DetailsView).back(),
              "Transaction Reference Number:|" + std::to_string(form->Focused()->GetTransactionRefNum()));
}

TEST_F(DepositAccountSearch, AWithdrawalIsWrittenAsTheDepositsAreWithItsMinusSignFirst)
{
    // The demo's euro: "25,00 \u20ac", its negative order "-\u20ac10,00".
    SetCurrencyAmountFormatter([](const std::string&, std::int64_t amount) {
        // The amount arrives in hundredths of a cent, so it is divided by 100 once for cents and
        // again for whole euros: 250000 gives 2500 cents and then "25,00". The sign is taken off
        // first so that the remainder is not negative.
        const std::int64_t cents = (amount < 0 ? -amount : amount) / 100;
        const std::string number = std::to_string(cents / 100) + "," + (cents % 100 < 10 ? "0" : "") +
                                   std::to_string(cents % 100);
        // For a negative amount this gives the sign and the currency before the number. The list
        // must not show that form, as the check on the withdrawal below demands.
        return amount < 0 ? "-\u20ac" + number : number + " \u20ac";
    });
    auto* form = TDepositAccountSearchForm::ShowDepositAccountSearch(connection_, true, "P0097", -1);
    ASSERT_NE(form, nullptr);
    TListItem* withdrawal = RowOfAmount(*form, -1000);
    TListItem* cash = RowOfAmount(*form, 2500);
    ASSERT_TRUE(withdrawal && cash);
    EXPECT_EQ(withdrawal->GetSubItems().Get(2), "-10,00 \u20ac");
    EXPECT_EQ(cash->GetSubItems().Get(2), "25,00 \u20ac");
    // The formatter is set for the whole program, not for this window, so it is taken back for the
    // tests that follow.
    SetCurrencyAmountFormatter(nullptr);
    // Both amounts lie within the list as the window opens.
    int right = 0;
    // The amounts are sub-item 2, which is column 3 counted from the caption. Adding the widths of
    // columns 0 to 4 therefore covers the amount column and one more after it.
    for (int column = 0; column <= 4; ++column) right += form->ResultTree->GetColumn(column).Width;
    EXPECT_LE(right, form->ResultTree->GetClientWidth());
}

TEST_F(DepositAccountSearch, RelatedAuditTrailOnlyWhereTheRecordHasOne)
{
    auto* form = TDepositAccountSearchForm::ShowDepositAccountSearch(connection_, true, "P0097", -1);
    ASSERT_NE(form, nullptr);
    struct TCase {
        int64_t Amount;
        bool Shown;
    };
    // The withdrawal must stay the last case: the click after the loop acts on the row that is
    // still selected.
    for (const TCase& c : {TCase{2500, false}, TCase{500, false}, TCase{-1000, true}}) {
        form->ResultTree->SetSelected(RowOfAmount(*form, c.Amount));
        // Calls the menu's popup handler directly, which sets the visibility of the entries for
        // the selected row without opening a menu on the screen.
        form->DepositAccountPopUpMenuPopup();
        EXPECT_EQ(form->AuditTrailMenuItem->GetVisible(), c.Shown) << c.Amount;
        EXPECT_TRUE(form->PatronAccountMenuItem->GetVisible()) << c.Amount;
    }
    // The withdrawal's audit trail is the payment it made, from its entry.
    form->AuditTrailMenuItem->Click();
    // The audit window is opened by the click and not returned, so it is looked for among the open
    // forms; none found leaves nullptr and fails the assertion.
    TCircAuditForm* audit = nullptr;
    for (TForm* open : Screen().GetForms())
        if (auto* window = dynamic_cast<TCircAuditForm*>(open)) audit = window;
    ASSERT_NE(audit, nullptr);
    ASSERT_EQ(audit->AuditList->GetItems().GetCount(), 1);
    EXPECT_EQ(audit->AuditList->GetItems().GetItem(0)->GetCaption(), "P0097");
    // Without a selected row there is no record and no patron, so both entries must be hidden
    // again after having been shown above.
    form->ResultTree->SetSelected(nullptr);
    form->DepositAccountPopUpMenuPopup();
    EXPECT_FALSE(form->AuditTrailMenuItem->GetVisible());
    EXPECT_FALSE(form->PatronAccountMenuItem->GetVisible());
}

}  // namespace
}  // namespace halvex
