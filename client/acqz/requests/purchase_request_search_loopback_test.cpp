// "Purchase Request Search" over the stand-in server: the filters a user
// checks find the requests they name (OR within a filter, AND between),
// a date range, the quantity and the keyword rows, nothing checked
// lists every request, and the checks that stop a search.
#include "client/acqz/requests/purchase_request_search_form.h"

#include <gtest/gtest.h>

#include <set>

#include "client/acqz/requests/purchase_request_management_form.h"
#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/organisation/reference_rows.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

using namespace ui;

// Adds to the base fixture the freeing of search windows, the picking of entries by their text and
// the reading of results from the list window.
class PurchaseRequestSearchTest : public request_test::TRequestWindowTest {
protected:
    // The base class doesn't free search windows, so they go here, before it ends the session and
    // the server they work with.
    void TearDown() override
    {
        // Lets queued events run while the windows they may concern still exist.
        ui::testing::ProcessEvents();
        while (ui::TForm* form = FindOpenWindow("TPurchaseRequestSearchForm")) ui::TComponent::Free(form);
        TRequestWindowTest::TearDown();
    }
    // Adds to the selection and doesn't clear it, so a test that wants a fresh choice calls
    // ClearButtonClick first. The entries must match the list text exactly.
    static void Choose(TListBox* list, std::initializer_list<const char*> entries)
    {
        for (const char* entry : entries) {
            const int index = list->GetItems().IndexOf(entry);
            // A fatal assertion in a helper leaves only the helper; the test is marked as failed
            // but goes on.
            ASSERT_GE(index, 0) << entry;
            list->SetSelected(index, true);
        }
    }
    static void ChooseType(TComboBox* type, const char* caption)
    {
        // An unknown caption gives -1, which leaves the combo without a choice and fails the
        // assertion below.
        type->SetItemIndex(type->GetItems().IndexOf(caption));
        ASSERT_GE(type->GetItemIndex(), 0) << caption;
    }
    // The request ids the list window shows after Search.
    static std::set<int32_t> Found()
    {
        // Results are read only after pending events have run, so the rows are those of the latest
        // search.
        ui::testing::ProcessEvents();
        std::set<int32_t> ids;
        auto* list = dynamic_cast<TPurchaseRequestManagementForm*>(FindOpenWindow("TPurchaseRequestManagementForm"));
        // No list window gives an empty set, the same as a window without rows; a test that needs
        // to tell them apart must look at the messages.
        if (!list) return ids;
        for (int row = 0; row < list->GetRowCount(); ++row) ids.insert(list->GetRowRecord(row)->GetRequestId());
        return ids;
    }
};

// Uses one form for a chain of searches, so each step also shows that Clear removed the criteria
// of the one before.
TEST_F(PurchaseRequestSearchTest, TheCheckedFiltersFindTheirRequests)
{
    TPurchaseRequestSearchForm* form = TPurchaseRequestSearchForm::Open(LogOn("alice", "secret"));
    ASSERT_NE(form, nullptr);
    // Nothing checked: every request.
    form->SearchButton->Click();
    // The total depends on the requests the test server starts with; adding one there changes this
    // number.
    EXPECT_EQ(Found().size(), 16u);

    // (vendor 1 OR vendor 2) AND approved.
    form->VendorCheckBox->SetChecked(true);
    Choose(form->VendorList, {"Acme Library Supply", "Nordic Subscription Agency"});
    form->StatusCheckBox->SetChecked(true);
    Choose(form->StatusList, {"Approved"});
    // Called directly to bring the enabled states in line after the boxes were set from code.
    form->CheckBoxClick();
    EXPECT_TRUE(form->VendorList->GetEnabled());
    form->SearchButton->Click();
    // Two vendors and one status: a request must have either vendor and also be approved.
    EXPECT_EQ(Found(), (std::set<int32_t>{2, 7, 10, 9100, 9101, 9102, 9103}));

    // A start date alone; then the quantity above 1.
    form->ClearButtonClick();
    form->StartDatePicker->SetDate(EncodeDate(2026, 11, 14));
    form->StartDatePicker->SetChecked(true);
    form->SearchButton->Click();
    EXPECT_EQ(Found(), (std::set<int32_t>{9104, 9105}));
    // Clear leaves the dates as they are.
    form->ClearButtonClick();
    EXPECT_TRUE(form->StartDatePicker->GetChecked());
    // Unchecked by hand because the date would otherwise still narrow the quantity search below.
    form->StartDatePicker->SetChecked(false);
    form->QuantityCheckBox->SetChecked(true);
    form->CheckBoxClick();
    // Index 4 in the relation list is greater than, so with 1 as the quantity a request for
    // exactly one copy doesn't match.
    form->QuantityRelationCombo->SetItemIndex(4);
    form->QuantityEdit->SetText("1");
    form->SearchButton->Click();
    EXPECT_EQ(Found(), (std::set<int32_t>{10}));

    // The request id as a keyword.
    form->ClearButtonClick();
    ChooseType(form->KeywordTypeCombos[0], "Purchase Request Id");
    // Four digits, within the limit of nine, so the term passes the check and reaches the server.
    form->KeywordTermEdits[0]->SetText("9101");
    form->SearchButton->Click();
    EXPECT_EQ(Found(), (std::set<int32_t>{9101}));
}

// Each case sets one obstacle and expects one message; the last lines show the same non-request
// box passing once a keyword goes with it.
TEST_F(PurchaseRequestSearchTest, TheChecksStopASearch)
{
    TPurchaseRequestSearchForm* form = TPurchaseRequestSearchForm::Open(LogOn("alice", "secret"));
    ASSERT_NE(form, nullptr);
    // An empty IdTerm leaves the keyword row alone. For Quantity, nullptr and the empty string
    // differ: the latter checks the box without a number and must be refused.
    struct TCase {
        const char* IdTerm;
        const char* Quantity;  // nullptr: not checked
        bool NonRequest;
        TMsgDlgType Type;
        const char* Message;
    };
    const TCase cases[] = {
        {"1234567890", nullptr, false, TMsgDlgType::mtError,
         "For a purchase request ID search, the term must be a string of 9 digits or less."},
        {"12a", nullptr, false, TMsgDlgType::mtError,
         "For a purchase request ID search, the term must be a string of 9 digits or less."},
        {"", "x1", false, TMsgDlgType::mtError, "Quantity must be a string of 9 digits or less."},
        {"", "", false, TMsgDlgType::mtError, "Quantity must be a string of 9 digits or less."},
        {"", nullptr, true, TMsgDlgType::mtInformation,
         "You must set a bibliographic filter when using the non-purchase request filter"},
        // Nine digits pass, and find nothing.
        {"123456789", nullptr, false, TMsgDlgType::mtInformation, "No purchase requests meet your search criteria"},
    };
    for (const TCase& c : cases) {
        // Takes away the fields of the previous case; otherwise its bad id would stop the search
        // before the next check is reached.
        form->ClearButtonClick();
        if (*c.IdTerm) {
            ChooseType(form->KeywordTypeCombos[0], "Purchase Request Id");
            form->KeywordTermEdits[0]->SetText(c.IdTerm);
        }
        if (c.Quantity) {
            form->QuantityCheckBox->SetChecked(true);
            form->QuantityEdit->SetText(c.Quantity);
        }
        form->NonRequestCheckBox->SetChecked(c.NonRequest);
        // The answer is registered before the click because the message appears while Click is
        // still running.
        Responder().ExpectMessage(mrOk, c.Type, c.Message);
        form->SearchButton->Click();
        // Nothing pending means the expected message did come up.
        EXPECT_EQ(Responder().Pending(), 0u) << c.Message;
        // No search before this point finds a request, so an empty result can't be hidden by rows
        // left over from an earlier one.
        EXPECT_TRUE(Found().empty()) << c.Message;
    }
    // With a keyword the non-request box searches.
    form->ClearButtonClick();
    form->NonRequestCheckBox->SetChecked(true);
    ChooseType(form->KeywordTypeCombos[0], "Purchase Request Id");
    form->KeywordTermEdits[0]->SetText("1");
    form->SearchButton->Click();
    // The keyword is a second filter beside the non-request one, so the message about using that
    // box alone doesn't apply.
    EXPECT_EQ(Found(), (std::set<int32_t>{1}));
}

// Runs each case through the form's own rows, from the top down, and compares the ids found.
TEST_F(PurchaseRequestSearchTest, TheKeywordRowsSearchTheirIndexesJoinedByAnd)
{
    TPurchaseRequestSearchForm* form = TPurchaseRequestSearchForm::Open(LogOn("alice", "secret"));
    ASSERT_NE(form, nullptr);
    // Looks at the last of the five rows, which shows that the rows after the first get the index
    // list too.
    ASSERT_EQ(form->KeywordTypeCombos[4]->GetItems().GetCount(), 12);
    // The three Publisher cases belong together: alone it finds 1, 2 and 9105, with Author in row
    // 2 only 2 remains, and with an empty Title between them Author is never sent, so all three
    // come back.
    const struct {
        std::vector<std::pair<const char*, const char*>> Rows;
        std::set<int32_t> Found;
    } cases[] = {
        {{{"Title", "left HAND"}}, {1}},
        {{{"ISBN", "978-0441478125"}}, {1}},
        {{{"ISSN", "03630277"}}, {6}},
        {{{"Publisher", "books"}}, {1, 2, 9105}},
        // The second row narrows the first; an empty row ends the list.
        {{{"Publisher", "books"}, {"Author", "herbert"}}, {2}},
        {{{"Publisher", "books"}, {"Title", ""}, {"Author", "herbert"}}, {1, 2, 9105}},
        {{{"Requestor Id", "20000000001007"}}, {7}},
    };
    for (const auto& c : cases) {
        // A case fills only its own rows, so Clear has to empty the ones below them.
        form->ClearButtonClick();
        for (size_t row = 0; row < c.Rows.size(); ++row) {
            ChooseType(form->KeywordTypeCombos[row], c.Rows[row].first);
            // The type is chosen even where the term is empty, which shows that the missing term
            // alone ends the list.
            form->KeywordTermEdits[row]->SetText(c.Rows[row].second);
        }
        form->SearchButton->Click();
        EXPECT_EQ(Found(), c.Found) << c.Rows.front().first << " " << c.Rows.front().second;
    }
}

// Covers the two filters whose choices are more than a fixed list: staff sorted on loading, and
// accounts that depend on another combo.
TEST_F(PurchaseRequestSearchTest, TheStaffRequestorAndTheAccountFilterTheRequests)
{
    TPurchaseRequestSearchForm* form = TPurchaseRequestSearchForm::Open(LogOn("alice", "secret"));
    ASSERT_NE(form, nullptr);
    // The staff sorted by last name.
    ASSERT_GE(form->StaffRequestorList->GetItems().GetCount(), 2);
    // The surname comes first in the text, so sorting by text is sorting by surname.
    EXPECT_EQ(form->StaffRequestorList->GetItems().Get(0), "Archer, Alice");
    EXPECT_EQ(form->StaffRequestorList->GetItems().Get(1), "Brook, Bob");
    form->StaffRequestorCheckBox->SetChecked(true);
    form->CheckBoxClick();
    Choose(form->StaffRequestorList, {"Brook, Bob"});
    form->SearchButton->Click();
    EXPECT_EQ(Found(), (std::set<int32_t>{2, 4, 6, 8, 10, 9100, 9102, 9104}));

    // Use Accounts: the account list follows the fiscal year chosen.
    form->ClearButtonClick();
    form->UseAccountsCheckBox->SetChecked(true);
    form->CheckBoxClick();
    EXPECT_TRUE(form->FiscalYearCombo->GetEnabled());
    // A checked box is not enough for the accounts; no fiscal year is chosen yet.
    EXPECT_FALSE(form->AccountCombo->GetEnabled());
    ASSERT_GT(form->FiscalYearCombo->GetItems().GetCount(), 0);
    int account = -1;
    // Stops at the first year that lists account 2, so that year's accounts are still in the combo
    // when the index is used below.
    for (int year = 0; year < form->FiscalYearCombo->GetItems().GetCount() && account < 0; ++year) {
        form->FiscalYearCombo->SetItemIndex(year);
        // Called directly after the index is set, to load the accounts of that year.
        form->FiscalYearComboChange();
        for (int i = 0; i < form->AccountCombo->GetItems().GetCount(); ++i)
            if (ObjectId(form->AccountCombo->GetItems().GetObject(i)) == 2) account = i;
    }
    ASSERT_GE(account, 0) << "no fiscal year lists account 2";
    EXPECT_TRUE(form->AccountCombo->GetEnabled());
    // Replaces the first account, which the change of year had chosen.
    form->AccountCombo->SetItemIndex(account);
    form->StatusCheckBox->SetChecked(true);
    Choose(form->StatusList, {"Rejected"});
    form->CheckBoxClick();
    form->SearchButton->Click();
    // Account and status are joined by AND, so only the rejected request on account 2 is left.
    EXPECT_EQ(Found(), (std::set<int32_t>{3}));
    // Clear takes the account choice away.
    form->ClearButtonClick();
    EXPECT_FALSE(form->UseAccountsCheckBox->GetChecked());
    // FillLists, called by Clear, empties the accounts along with the years.
    EXPECT_EQ(form->AccountCombo->GetItems().GetCount(), 0);
}

}  // namespace
}  // namespace halvex
