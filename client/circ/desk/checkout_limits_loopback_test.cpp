// The "Patron Limits" page against the stand-in's limits database: each
// view's rows with one record and with many, absent counts, a group page
// with no group chosen, and the tab hidden when no view is switched on.

#include <gtest/gtest.h>

#include "client/app/windows/windows_support.h"
#include "client/circ/desk/checkout_form.h"
#include "client/circ/desk/checkout_limits.h"
#include "client/circ/desk/checkout_test_support.h"
#include "client/protocol/connection/connection.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

using ui::Application;
using ui::Create;
using ui::mrCancel;
using ui::mrNo;
using ui::mrNone;
using ui::mrOk;
using ui::mrYes;
using ui::Screen;
using ui::TForm;
using ui::TModalResult;
using ui::TMsgDlgType;
using ui::TTabSheet;
using ui::TVirtualNode;
using ui::testing::Click;
using ui::testing::ProcessEvents;
using ui::testing::TUiTest;

class CkOutLimits : public ckout_testing::TCkOutLoopbackTest {
protected:
    void SetUp() override
    {
        TPrintOptions().SetCheckOutRenewPrintOption(false);
        TCkOutLoopbackTest::SetUp();
    }
    // Ben Borrower (two loans) on the limits page.
    TCircCkOutForm* OpenLimits(const std::string& patron = "P0002")
    {
        TCircCkOutForm* form = TCircCkOutForm::CheckOutForPatron(Connection(), patron, 1, "");
        if (form) {
            form->CkOutBook->SetActivePage(form->PatronLimitsTab);
            form->CkOutBookChange(nullptr);  // as the tab chosen by the librarian
            ProcessEvents();
        }
        return form;
    }
    // Each row as "label|current|max".
    static std::vector<std::string> Rows(TCircCkOutForm& form)
    {
        std::vector<std::string> rows;
        for (TVirtualNode* node = form.LimitTree->GetFirst(); node; node = form.LimitTree->GetNext(node))
            rows.push_back(form.LimitTree->GetText(node, 0) + "|" + form.LimitTree->GetText(node, 1) + "|" +
                           form.LimitTree->GetText(node, 2));
        return rows;
    }
    static void ShowPage(TCircCkOutForm& form, TTabSheet* page)
    {
        form.LimitsPageControl->SetActivePage(page);
        form.LimitsPageControlChange(nullptr);
        ProcessEvents();
    }

};

TEST_F(CkOutLimits, EachPageShowsItsRowsAndTheTotal)
{
    TCircCkOutForm* form = OpenLimits();
    ASSERT_NE(form, nullptr);
    // Ben has a periodical and an audio-visual item out; adults may have 10
    // books, 5 periodicals and 3 audio-visual items. No reserve items here.
    struct TCase {
        TTabSheet* Page;
        std::vector<std::string> Rows;
    };
    const std::vector<TCase> cases = {
        {form->PatronItemTabSheet, {"Book|0|10", "Periodical|1|5", "Audio-visual|1|3", "Total|2|18"}},
        // Books and periodicals: one of Ben's two loans.
        {form->PatronItemGroupTabSheet, {"Checked Out|1|15", "Total|1|15"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Page->GetCaption());
        ShowPage(*form, c.Page);
        EXPECT_EQ(Rows(*form), c.Rows);
    }
    // One record: checked out, reserves and their sum.
    ShowPage(*form, form->PatronTabSheet);
    const std::vector<std::string> type = Rows(*form);
    ASSERT_EQ(type.size(), 3u);
    EXPECT_EQ(type[0].substr(0, type[0].find('|', 12)), "Checked Out|2");
    EXPECT_EQ(type[1], "Reserves|0|0");
    EXPECT_EQ(type[2], "Total|2|" + type[0].substr(type[0].rfind('|') + 1));
}

// Cleo is a child: her limit over all classes
// is what her classes allow together (3 books, 2 periodicals, 1 audio-visual).
TEST_F(CkOutLimits, AChildsTypeAndLimitsAreHerRules)
{
    TCircCkOutForm* form = OpenLimits("P0003");
    ASSERT_NE(form, nullptr);
    ShowPage(*form, form->PatronItemTabSheet);
    const std::vector<std::string> rows = Rows(*form);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].substr(rows[0].rfind('|')), "|3");
    EXPECT_EQ(rows[1].substr(rows[1].rfind('|')), "|2");
    EXPECT_EQ(rows[2].substr(rows[2].rfind('|')), "|1");
    ShowPage(*form, form->PatronTabSheet);
    const std::vector<std::string> type = Rows(*form);
    ASSERT_FALSE(type.empty());
    EXPECT_EQ(type[0].substr(type[0].rfind('|')), "|6") << type[0];
    // Her type by its name on every page, not empty nor its code.
    for (ui::TLabel* label : {form->PatronTypeData, form->PatronTypeItemData, form->PatronTypeLocationData,
                              form->PatronTypeItemLocationData, form->PatronTypeItemGroupData})
        EXPECT_EQ(label->GetCaption(), "Child") << label->GetName();
}

TEST_F(CkOutLimits, LocationPagesCountTheLibrarysLoansAndLeaveAbsentCountsEmpty)
{
    TCircCkOutForm* form = OpenLimits();
    ASSERT_NE(form, nullptr);
    // Only libraries are offered: the branch belongs to the main library.
    ASSERT_EQ(form->PatronLocations->GetItems().GetCount(), 1);
    EXPECT_EQ(form->PatronLocations->GetItems()[0], "Main Library");
    ShowPage(*form, form->PatronLocationTabSheet);
    const std::vector<std::string> rows = Rows(*form);
    ASSERT_EQ(rows.size(), 3u);
    // The reserve counts are absent: empty cells, and the total leaves them out.
    EXPECT_EQ(rows[1], "Reserves||0");
    EXPECT_EQ(rows[2].substr(0, 6), "Total|");
    EXPECT_EQ(rows[0].substr(rows[0].find('|')), rows[2].substr(rows[2].find('|')));

    ShowPage(*form, form->PatronItemLocationTabSheet);
    EXPECT_EQ(Rows(*form).size(), 4u);
    EXPECT_EQ(Rows(*form).back().substr(0, 6), "Total|");
}

TEST_F(CkOutLimits, NoGroupChosenSendsNothing)
{
    TCircCkOutForm* form = OpenLimits();
    ASSERT_NE(form, nullptr);
    ShowPage(*form, form->PatronItemTabSheet);
    const std::vector<std::string> before = Rows(*form);
    form->ItemClassGroups->SetItemIndex(-1);
    ShowPage(*form, form->PatronItemGroupTabSheet);
    EXPECT_EQ(Rows(*form), before);
}

TEST_F(CkOutLimits, TheSearchAndsItsCriteria)
{
    RegisterCheckOutLimitRecordClass();
    TAPISearchPtr search = TCheckOutLimitsSearch::Create(SearchConnectionOf(*Connection()),
                                                         lkPatronTypeItemLocation, "P0002");
    TCheckOutLimitsSearch::AddLocation(*search, 20000);
    search->Execute();
    ASSERT_FALSE(search->Failed());
    // Ben's loans are all at the main library: none at the county's.
    ASSERT_EQ(search->GetResultCount(), 3);
    for (int i = 1; i <= 3; ++i) {
        const auto* record = dynamic_cast<const TCheckOutLimitRecord*>(search->FindRecord(static_cast<uint32_t>(i)));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetCategory(), i);
        EXPECT_EQ(record->GetCurrentCount(), 0);
        EXPECT_EQ(record->GetReservesCount(), -1);
        EXPECT_EQ(record->GetReservesMax(), 0);
    }
}

TEST_F(CkOutLimits, NoViewSwitchedOnHidesTheTab)
{
    namespace tp = testing_parameters;
    struct TCase {
        std::vector<int> On;
        bool Shown;
    };
    const TCase cases[] = {{{}, false}, {{118}, true}, {{114, 116}, true}};
    for (const TCase& c : cases) {
        std::vector<TBERValue> general;
        for (int number : c.On) general.push_back(tp::Flat(number, 1));
        windows_test::TCurrentDemoConnection demo(general);
        auto* form = Create<TCircCkOutForm>(&Application());
        form->SetConnection(demo.Get());
        form->SetUpLimitTabs();
        EXPECT_EQ(form->PatronLimitsTab->GetTabVisible(), c.Shown);
        EXPECT_EQ(form->PatronItemGroupTabSheet->GetTabVisible(), c.On == std::vector<int>{118});
        form->Release();
        ProcessEvents();
    }
}

}  // namespace
}  // namespace halvex
