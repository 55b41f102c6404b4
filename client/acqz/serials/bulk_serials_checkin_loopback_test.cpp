// "Bulk Serials Check-in - QEL" over the real connection to the stand-in's
// demo title: the pages' trees, the pattern chosen, the ticking rules of an
// order and its issues, Select All past disabled rows, ticks kept by id
// across a refresh, and a pattern added from the window.
#include "client/acqz/serials/bulk_serials_checkin_form.h"

#include <gtest/gtest.h>

#include "client/acqz/serials/bulk_serials_test_support.h"

#include "client/acqz/serials/add_bulk_pattern.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/serials/bulk_serials_record.h"
#include "client/protocol/serials/ser_issues.h"
#include "components/halvex_grid.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/bulk_serials.h"
#include "server/server_test_support.h"
#include "server/test_passwords.h"

namespace halvex {
namespace {

// Opens the window on the demo title, changes ticks as a user would and compares what the trees
// then show. Ticks and Disabled turn a whole tree into one list, so a single assertion covers the
// row that was changed and also the rows that had to stay as they were. A change travels
// downwards: order lines govern their issues, and issues govern their copies. A page other than
// the first is loaded by setting it active and then running the page control's change handler, and
// its rows may be read only after that.
class BulkSerialsCheckinLoopback : public TBulkSerialsLoopbackTest {
protected:
    // One check state for each root row in row order, 1 for ticked and 0 for unticked; an empty
    // tree gives an empty list.
    static std::vector<int> Ticks(ui::TStringTree* tree)
    {
        std::vector<int> states;
        for (int row = 0; row < tree->GetRootNodeCount(); ++row) states.push_back(tree->GetCheckState(tree->GetRoot(row)));
        return states;
    }
    // Judges a row by the grey text colour of its column 1 and not by IsDisabled, so the tests
    // check what the user sees.
    static std::vector<bool> Disabled(ui::TStringTree* tree)
    {
        std::vector<bool> disabled;
        for (int row = 0; row < tree->GetRootNodeCount(); ++row) {
            disabled.push_back(tree->GetCellStyle(tree->GetRoot(row), 1).Color == ui::clGrayText);
        }
        return disabled;
    }
};

TEST_F(BulkSerialsCheckinLoopback, TheExpectedPageShowsTheOrderLinesIssuesAndCopies)
{
    // All three order lines and their rows start ticked, so the total further down counts every
    // listed copy.
    TBulkSerialsCheckinForm& window = Open();
    // The shell puts the server after " - ".
    EXPECT_EQ(window.GetCaption().rfind("Bulk Serials Check-in - ", 0), 0u);
    EXPECT_EQ(window.TitleData->GetCaption(), "BULK Gazette of the realm.");
    EXPECT_EQ(window.PublisherData->GetCaption(), "Realm Printing Office,");
    EXPECT_EQ(window.ISSNData->GetCaption(), "1234-5679");
    // The row counts are asserted, not merely expected, because the cell reads that follow would
    // otherwise ask for rows that are not there.
    ASSERT_EQ(window.OrdersTree->GetRootNodeCount(), 3);
    EXPECT_EQ(TBulkSerialsCheckinForm::CellText(window.OrdersTree, 0, 1), "5550-1");
    EXPECT_EQ(TBulkSerialsCheckinForm::CellText(window.OrdersTree, 2, 5), "0");
    // The pattern with the largest linking number is chosen.
    ASSERT_EQ(window.PatternComboBox->GetItems().GetCount(), 2);
    // The two patterns have the linking numbers 1 and 2, so the larger one stands at index 1.
    EXPECT_EQ(window.PatternComboBox->GetItemIndex(), 1);
    EXPECT_EQ(window.PatternComboBox->GetItems()[1], " \\8 2 \\a (year) \\b (month) \\w m");
    ASSERT_EQ(window.ExpectedIssuesTree->GetRootNodeCount(), 3);
    // The chosen pattern is number 2, yet this issue is captioned by its own pattern 1: the combo
    // box does not decide how listed issues read.
    EXPECT_EQ(TBulkSerialsCheckinForm::CellText(window.ExpectedIssuesTree, 0, 4), "v. 31 no. 1   Jan. 2026");
    // A special issue stands as it is; one of pattern 2 through that pattern.
    EXPECT_EQ(TBulkSerialsCheckinForm::CellText(window.ExpectedIssuesTree, 1, 4), "BULK supplement");
    // The cell only marks that the issue has a note; the note itself is not shown in the tree.
    EXPECT_EQ(TBulkSerialsCheckinForm::CellText(window.ExpectedIssuesTree, 1, 2), "N");
    EXPECT_EQ(TBulkSerialsCheckinForm::CellText(window.ExpectedIssuesTree, 2, 4), "Jan. 2026");
    // Three copies of v. 31 no. 1, one of the supplement and one of the second pattern's issue
    // make five.
    ASSERT_EQ(window.DistributionTree->GetRootNodeCount(), 5);
    // A claimed copy is still an expected one: it is listed, ticked and counted in the total of 5.
    EXPECT_EQ(TBulkSerialsCheckinForm::CellText(window.DistributionTree, 2, 4), "Claimed");
    EXPECT_EQ(window.TotalData->GetCaption(), "5");

    window.BulkCheckinPageControl->SetActivePage(window.ReceivedPage);
    window.BulkCheckinPageControl->OnChange(window.BulkCheckinPageControl);
    ASSERT_EQ(window.ReceivedIssuesTree->GetRootNodeCount(), 1);
    EXPECT_EQ(TBulkSerialsCheckinForm::CellText(window.ReceivedIssuesTree, 0, 3), "v. 30 no. 12   Dec. 2025");
    // The quantity received agrees with the three copy rows checked next.
    EXPECT_EQ(TBulkSerialsCheckinForm::CellText(window.ReceivedIssuesTree, 0, 7), "3");
    ASSERT_EQ(window.CopiesTree->GetRootNodeCount(), 3);
    EXPECT_EQ(TBulkSerialsCheckinForm::CellText(window.CopiesTree, 1, 5), "Ready for Binding");
    EXPECT_EQ(TBulkSerialsCheckinForm::CellText(window.CopiesTree, 2, 5), "Bound");
    // Unticking the received issue hides its copies.
    Tick(window.ReceivedIssuesTree, 0, false);
    // Here the rows go away altogether, whereas on the Expected page the copies of an unticked
    // issue stay listed and turn grey.
    EXPECT_EQ(window.CopiesTree->GetRootNodeCount(), 0);
    // Ticked again, they are back.
    Tick(window.ReceivedIssuesTree, 0, true);
    EXPECT_EQ(window.CopiesTree->GetRootNodeCount(), 3);
    window.Close();
}

// The customer's own location list names every participant of the demo's
// copies and claims, on each page.
TEST_F(BulkSerialsCheckinLoopback, TheCustomerSeesEveryParticipantByName)
{
    // The user has to be set before the session is made, and the session replaced before Open, so
    // that the window works on the customer's connection.
    server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "dora", "reasons");
    ASSERT_TRUE(session_->IsInitialized());
    TBulkSerialsCheckinForm& window = Open();
    // A participant without a name would show as its bare number. The test accepts a text with at
    // least one character that is no digit: "Branch Library" passes, "17" and an empty cell fail.
    const auto named = [](const std::string& participant) {
        return !participant.empty() && participant.find_first_not_of("0123456789") != std::string::npos;
    };
    ASSERT_EQ(window.DistributionTree->GetRootNodeCount(), 5);
    for (int row = 0; row < 5; ++row) {
        const std::string participant = TBulkSerialsCheckinForm::CellText(window.DistributionTree, row, 5);
        EXPECT_TRUE(named(participant)) << row << ": " << participant;
    }
    // The claims have their participant in column 6, the copies above in column 5.
    window.BulkCheckinPageControl->SetActivePage(window.ClaimsSummaryPage);
    window.BulkCheckinPageControl->OnChange(window.BulkCheckinPageControl);
    ASSERT_EQ(window.ClaimsTree->GetRootNodeCount(), 3);
    for (int row = 0; row < 3; ++row) {
        const std::string participant = TBulkSerialsCheckinForm::CellText(window.ClaimsTree, row, 6);
        EXPECT_TRUE(named(participant)) << row << ": " << participant;
    }
    window.Close();
}

TEST_F(BulkSerialsCheckinLoopback, AnUntickedOrderDisablesItsIssuesAndTheyStayUntickedWhenTickedAgain)
{
    TBulkSerialsCheckinForm& window = Open();
    Tick(window.OrdersTree, 0, false);
    EXPECT_EQ(Ticks(window.ExpectedIssuesTree), (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(Disabled(window.ExpectedIssuesTree), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Ticks(window.DistributionTree), (std::vector<int>{0, 0, 0, 0, 1}));
    // The total counts ticked copies, not rows: five are listed and one is ticked.
    EXPECT_EQ(window.TotalData->GetCaption(), "1");
    // A disabled row does not take a tick.
    Tick(window.ExpectedIssuesTree, 0, true);
    EXPECT_EQ(Ticks(window.ExpectedIssuesTree), (std::vector<int>{0, 0, 1}));
    // Ticking the order line again only makes its issues available; their ticks are not brought
    // back.
    Tick(window.OrdersTree, 0, true);
    EXPECT_EQ(Disabled(window.ExpectedIssuesTree), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Ticks(window.ExpectedIssuesTree), (std::vector<int>{0, 0, 1}));
    // Select All with unticked enabled rows ticks them, and the copies
    // follow their issues again.
    window.SelectAll(window.ExpectedIssuesTree);
    EXPECT_EQ(Ticks(window.ExpectedIssuesTree), (std::vector<int>{1, 1, 1}));
    // The copies are enabled again together with their issues, but they keep their own ticks, so
    // only copy 4 is still ticked.
    EXPECT_EQ(Disabled(window.DistributionTree), (std::vector<bool>{false, false, false, false, false}));
    // Every row ticked: Select All unticks them all.
    EXPECT_EQ(Ticks(window.DistributionTree), (std::vector<int>{0, 0, 0, 0, 1}));
    // Four of the five rows are unticked, so this first call ticks; the second call finds all five
    // ticked and unticks them.
    window.SelectAll(window.DistributionTree);
    EXPECT_EQ(Ticks(window.DistributionTree), (std::vector<int>{1, 1, 1, 1, 1}));
    window.SelectAll(window.DistributionTree);
    EXPECT_EQ(Ticks(window.DistributionTree), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(window.TotalData->GetCaption(), "0");
    window.Close();
}

TEST_F(BulkSerialsCheckinLoopback, TicksSurviveARefreshAndAnAddedPatternIsOffered)
{
    TBulkSerialsCheckinForm& window = Open();
    // Issue 2 is unticked while its order line is still ticked, because a row that is already
    // disabled does not answer to a tick.
    Tick(window.ExpectedIssuesTree, 2, false);
    Tick(window.OrdersTree, 1, false);
    // The ticks are saved before the forced refresh, which makes the rows anew; the states below
    // can only come back through the saved ids.
    window.SaveSelections();
    window.RefreshPage(true);
    EXPECT_EQ(Ticks(window.OrdersTree), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(Ticks(window.ExpectedIssuesTree), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(Disabled(window.ExpectedIssuesTree), (std::vector<bool>{false, false, true}));

    // The answer to the dialog is registered before the click that opens it. Grid rows 0 and 1
    // take the subfield code and its caption, which together become "\a no.".
    Responder().ExpectForm("TAddBulkPatternForm", [](ui::TForm& form) {
        auto& pattern = static_cast<TAddBulkPatternForm&>(form);
        pattern.PatternGrid->OnSetEditData(pattern.PatternGrid, 0, 1, TVariant(std::string("a")));
        pattern.PatternGrid->OnSetEditData(pattern.PatternGrid, 1, 1, TVariant(std::string("no.")));
        pattern.SaveBtnClick();
    });
    window.AddPatternButton->Click();
    ASSERT_EQ(window.PatternComboBox->GetItems().GetCount(), 3);
    // The new pattern gets linking number 3, now the largest, and so it is the chosen one.
    EXPECT_EQ(window.PatternComboBox->GetItemIndex(), 2);
    EXPECT_EQ(window.PatternComboBox->GetItems()[2], " \\8 3 \\a no.");
    // The argument is the linking number 3, not the index 2 of the combo box.
    const std::unique_ptr<TMARCTag> tag = window.GetPatternTag(3);
    ASSERT_NE(tag, nullptr);
    window.Close();
}

}  // namespace
}  // namespace halvex
