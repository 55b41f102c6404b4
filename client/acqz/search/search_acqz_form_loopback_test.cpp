// "Search Acquisitions" over the stand-in server: the checks Search makes
// (digits under Bib Id and Vendor Id, something to search with), what the
// filters pass to the manager the results window gets, the "All" prefixes,
// and the supplier's locked search after Clear.
#include "client/acqz/search/search_acqz_form.h"

#include <gtest/gtest.h>

#include <set>

#include "client/acqz/requests/purchase_request_test_support.h"
#include "client/acqz/search/acq_search_test_support.h"
#include "client/acqz/search/acq_searches_manager.h"
#include "components/currency_label.h"
#include "components/numeric_edit.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

using namespace ui;
using acq_search_test::Render;
using acq_search_test::TQueryHolder;

// Stands a recorder in for the results window: a successful search adds its manager to opened_,
// and a refused one leaves the vector unchanged. The base fixture supplies the log on, the server
// and the responder that answers message boxes.
class SearchAcqzFormTest : public request_test::TRequestWindowTest {
protected:
    void SetUp() override
    {
        TRequestWindowTest::SetUp();
        TSearchAcqzForm::RegisterWindow();
        // The lambda captures the fixture, so the hook has to be dropped in TearDown. Copying the
        // pointer keeps the manager available after the click has returned.
        SetAcqSearchResultsOpener([this](TConnection*, const IAcqSearchesManagerPtr& manager) {
            opened_.push_back(manager);
        });
    }
    void TearDown() override
    {
        // Cleared first, so that nothing run during the rest of the teardown can reach this
        // fixture through the hook.
        SetAcqSearchResultsOpener(nullptr);
        // Pending events run while the windows still exist. The loop then frees search windows
        // until none is found, and the base teardown comes last because the windows use its
        // connection.
        ui::testing::ProcessEvents();
        while (ui::TForm* form = FindOpenWindow("TSearchAcqzForm")) ui::TComponent::Free(form);
        TRequestWindowTest::TearDown();
    }
    TSearchAcqzForm* OpenAs(const char* user, const char* password)
    {
        TSearchAcqzForm* form = TSearchAcqzForm::Open(LogOn(user, password));
        // Lets the queued work of showing the window finish, so that tests see its focus and lists
        // as a user would.
        ui::testing::ProcessEvents();
        return form;
    }
    static void ChooseType(TComboBox* type, const char* caption)
    {
        // An unknown caption gives index -1, which the next line reports. ASSERT leaves this
        // helper alone, not the calling test, so the test goes on after such a failure.
        type->SetItemIndex(type->GetItems().IndexOf(caption));
        ASSERT_GE(type->GetItemIndex(), 0) << caption;
    }
    static void Choose(TListBox* list, const char* entry)
    {
        const int index = list->GetItems().IndexOf(entry);
        ASSERT_GE(index, 0) << entry;
        // Adds to the selection without dropping earlier choices: choosing "Books" and then "Maps"
        // leaves both selected.
        list->SetSelected(index, true);
    }
    // The tree and description the last opened manager builds.
    std::pair<std::string, std::string> Built()
    {
        // With no search recorded, back() would be undefined behaviour; the empty pair makes the
        // caller's comparison fail instead.
        if (opened_.empty()) return {};
        TQueryHolder holder;
        // Both calls add to the same query, keywords first. The filter still ends up on the left
        // of the tree, as in "(5206:5 AND 5057:240)", where 240 comes from the keyword row.
        opened_.back()->BuildKeywordQuery(holder.Query());
        opened_.back()->BuildFilterQuery(holder.Query());
        // DescribeText is reached through the concrete class, so a manager of another type yields
        // an empty description.
        auto* manager = dynamic_cast<TAcqSearchFiltersManager*>(opened_.back().get());
        return {Render(holder.Query().GetRoot()), manager ? manager->DescribeText() : ""};
    }
    std::vector<IAcqSearchesManagerPtr> opened_;
};

TEST_F(SearchAcqzFormTest, TheWindowAsLaidOutFitsA1280By800Screen)
{
    // Its filter lists at their natural size made it 2058 x 1076.
    auto* form = ui::Create<TSearchAcqzForm>(&ui::Application());
    form->SetConnection(LogOn("alice", "secret"));
    const ui::TSize size = form->GetShowSize();
    // EXPECT rather than ASSERT: both dimensions get reported, and the form is still freed below.
    EXPECT_LE(size.cx, 1280) << size.cx << " x " << size.cy;
    EXPECT_LE(size.cy, 800) << size.cx << " x " << size.cy;
    ui::TComponent::Free(form);
}

TEST_F(SearchAcqzFormTest, SearchChecksTheKeywordRowsAndNeedsSomethingToSearchWith)
{
    TSearchAcqzForm* form = OpenAs("alice", "secret");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetActiveControl(), form->TypeCombos[0]);
    // No record kind is ticked yet, so there is nothing Search could look through.
    EXPECT_FALSE(form->SearchButton->GetEnabled());
    // One such window: opening again brings it back.
    EXPECT_EQ(TSearchAcqzForm::Open(&session_->Connection()), form);
    form->PurchaseOrderCheckBox->SetChecked(true);
    form->CheckBoxClick();
    EXPECT_TRUE(form->SearchButton->GetEnabled());

    // "12a" under Bib Id: the message, the focus on that row's term, no search.
    ChooseType(form->TypeCombos[0], "Title");
    form->TermCombos[0]->SetText("war");
    ChooseType(form->TypeCombos[1], "Bib Id");
    form->TermCombos[1]->SetText("12a");
    // Registered before the click, because the message box is answered while Click is still
    // running.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Numeric data is required for the selected keyword search type.");
    form->SearchButton->Click();
    EXPECT_TRUE(opened_.empty());
    EXPECT_EQ(form->GetActiveControl(), form->TermCombos[1]);
    // A refused search must leave the window usable, so that the term can be corrected.
    EXPECT_TRUE(form->GetEnabled());

    // A ticked list with nothing chosen, and an incomplete Bib Id row, count for nothing.
    form->ClearBtnClick();
    form->PurchaseOrderCheckBox->SetChecked(true);
    form->MaterialTypeCheckBox->SetChecked(true);
    form->CheckBoxClick();
    ChooseType(form->TypeCombos[0], "Bib Id");
    // The Bib Id row has no term, so it is passed over as incomplete and does not raise the
    // numeric message.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Please select search terms.");
    form->SearchButton->Click();
    EXPECT_TRUE(opened_.empty());
    // Counts over the whole test: one message for "12a" and one for the missing terms, with no
    // further box in between.
    EXPECT_EQ(Responder().Messages().size(), 2u);
}

TEST_F(SearchAcqzFormTest, TheControlsPassTheirValuesToTheManager)
{
    TSearchAcqzForm* form = OpenAs("alice", "secret");
    ASSERT_NE(form, nullptr);
    // Fill sets up the controls, Tree is the expected query as rendered text, and a null
    // Description skips that comparison.
    struct TCase {
        const char* Name;
        std::function<void(TSearchAcqzForm&)> Fill;
        const char* Tree;
        const char* Description;
    };
    const TCase cases[] = {
        {"Books gives 1",
         [](TSearchAcqzForm& f) {
             f.MaterialTypeCheckBox->SetChecked(true);
             Choose(f.MaterialTypeListBox, "Books");
         },
         "5208:1", "Material Type: Books"},
        {"the rows up to the first incomplete one, no conjunction joining by OR",
         [](TSearchAcqzForm& f) {
             ChooseType(f.TypeCombos[0], "Title");
             f.TermCombos[0]->SetText("war");
             ChooseType(f.TypeCombos[1], "Author");
             f.TermCombos[1]->SetText("smith");
             // This conjunction stands between rows two and three. Row three has no term, so the
             // choice goes unused, and the complete Vendor Id row below it is dropped as well. The
             // first conjunction is left alone, which gives the OR between "war" and "smith".
             f.ConjunctionCombos[1]->SetItemIndex(2);
             ChooseType(f.TypeCombos[2], "ISBN");
             f.TermCombos[2]->SetText("");
             ChooseType(f.TypeCombos[3], "Vendor Id");
             f.TermCombos[3]->SetText("101");
         },
         "(4:war OR 1003:smith)", "Title: war or Author: smith"},
        {"an empty first row passes no keyword",
         [](TSearchAcqzForm& f) {
             // Row two is complete, but row one is empty, so the keywords end before they start
             // and the price filter is all that remains.
             ChooseType(f.TypeCombos[1], "Author");
             f.TermCombos[1]->SetText("smith");
             f.PriceCheckBox->SetChecked(true);
             f.PriceConjunctionCombo->SetItemIndex(1);
             f.OrderPriceEdit->SetText("25.00");
         },
         "5212/2:25.00", "PO Price: <= 25.00"},
        {"statuses by their ids, order states by position",
         [](TSearchAcqzForm& f) {
             f.OrderStatusCheckBox->SetChecked(true);
             // "On Order" goes out as 2 and "Paid" below as 7, both status ids, while "Received"
             // goes out as 3, its place in the list of states.
             Choose(f.OrderStatusListBox, "On Order");
             f.StateStatusCheckBox->SetChecked(true);
             Choose(f.StateStatusListBox, "Received");
             f.InvoiceStatusCheckBox->SetChecked(true);
             Choose(f.InvoiceStatusListBox, "Paid");
         },
         "(5224:3 AND (5206:2 AND 5205:7))", "Order State: Received and PO Status: On Order and Invoice Status: Paid"},
        {"a date filter sends the days it shows",
         [](TSearchAcqzForm& f) {
             f.DueDateCheckBox->SetChecked(true);
             // The times of day, 15:30 here and 8:00 below, must not show up in the query: the
             // dates are sent as 20260301 and 20260331.
             f.DueDateStartDateTimePicker->SetDateTime(EncodeDateTime(2026, 3, 1, 15, 30, 0, 0));
             f.DueDateStopDateTimePicker->SetDateTime(EncodeDateTime(2026, 3, 31, 8, 0, 0, 0));
         },
         "(5215/4:20260301 AND 5215/2:20260331)", nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The cases share one window, so without this a filter ticked by one case would join the
        // tree of the next.
        form->ClearBtnClick();
        form->PurchaseOrderCheckBox->SetChecked(true);
        c.Fill(*form);
        form->CheckBoxClick();
        // opened_ keeps growing across the cases, so success is measured as one more entry than
        // before the click.
        const size_t before = opened_.size();
        form->SearchButton->Click();
        // Must stop here on failure, since Built would otherwise read the manager of an earlier
        // case.
        ASSERT_EQ(opened_.size(), before + 1);
        EXPECT_TRUE(opened_.back()->GetSearchPurchaseOrders());
        // Holds for the case with an invoice status too: a filter on invoices does not tick the
        // invoice kind.
        EXPECT_FALSE(opened_.back()->GetSearchInvoices());
        const auto [tree, description] = Built();
        EXPECT_EQ(tree, c.Tree);
        if (c.Description) { EXPECT_EQ(description, c.Description); }
    }
}

TEST_F(SearchAcqzFormTest, AListsHintNamesItsChosenEntries)
{
    TSearchAcqzForm* form = OpenAs("alice", "secret");
    ASSERT_NE(form, nullptr);
    form->MaterialTypeCheckBox->SetChecked(true);
    form->CheckBoxClick();
    Choose(form->MaterialTypeListBox, "Books");
    Choose(form->MaterialTypeListBox, "Maps");
    // The hint is built by this handler, so it has to be assigned before the test calls it in
    // place of a real mouse move.
    ASSERT_TRUE(form->MaterialTypeListBox->OnMouseMove);
    form->MaterialTypeListBox->OnMouseMove(form->MaterialTypeListBox, {}, 1, 1);
    EXPECT_EQ(form->MaterialTypeListBox->GetHint(), "Books\r\nMaps");
}

TEST_F(SearchAcqzFormTest, AllListsEveryPrefixOnceHowEverOftenItIsTicked)
{
    TSearchAcqzForm* form = OpenAs("alice", "secret");
    ASSERT_NE(form, nullptr);
    // The baseline: the prefixes listed before "All" is ticked, to which Clear has to return.
    const int visible = form->OrderPrefixListBox->GetItems().GetCount();
    EXPECT_FALSE(form->OrderPrefixAllCheckBox->GetEnabled());
    form->OrderPrefixCheckBox->SetChecked(true);
    form->CheckBoxClick();
    EXPECT_TRUE(form->OrderPrefixAllCheckBox->GetEnabled());
    for (int i = 0; i < 2; ++i) {
        form->OrderPrefixAllCheckBox->SetChecked(true);
        form->CheckBoxClick();
        // Clicks an unrelated box while "All" is ticked, which runs the same handler again.
        // Negating the current state makes this a real change in both passes.
        form->FrequencyCheckBox->SetChecked(!form->FrequencyCheckBox->GetChecked());
        form->CheckBoxClick();
        form->OrderPrefixAllCheckBox->SetChecked(false);
        form->CheckBoxClick();
    }
    form->OrderPrefixAllCheckBox->SetChecked(true);
    form->CheckBoxClick();
    // insert reports false for a name already in the set, so a prefix listed twice fails and is
    // named in the output.
    std::set<std::string> names;
    for (int i = 0; i < form->OrderPrefixListBox->GetItems().GetCount(); ++i)
        EXPECT_TRUE(names.insert(form->OrderPrefixListBox->GetItems().Get(i)).second)
            << form->OrderPrefixListBox->GetItems().Get(i);
    // Needs at least one prefix on the server that is not listed at first; with none, the counts
    // would be equal and this would fail.
    EXPECT_GT(form->OrderPrefixListBox->GetItems().GetCount(), visible);
    form->ClearBtnClick();
    EXPECT_EQ(form->OrderPrefixListBox->GetItems().GetCount(), visible);
}

TEST_F(SearchAcqzFormTest, TheSupplierSearchesItsOwnOrdersAgainAfterClear)
{
    // Loaded before the window is opened, so that the supplier settings are in place when it looks
    // for them. The closing 240 is the id expected later in the Vendor Id row.
    server_->Parameters().LoadText("0 186 tree 240", "test");
    TSearchAcqzForm* form = OpenAs("dora", "reasons");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->IsSupplierMode());
    // The first pass checks the window as opened and ends with Clear; the second repeats the
    // checks on what Clear left.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "on show" : "after Clear");
        EXPECT_TRUE(form->PurchaseOrderCheckBox->GetChecked());
        EXPECT_FALSE(form->PurchaseOrderCheckBox->GetEnabled());
        ASSERT_EQ(form->OrderStatusListBox->GetItems().GetCount(), 1);
        EXPECT_TRUE(form->OrderStatusListBox->GetSelected(0));
        EXPECT_FALSE(form->OrderStatusListBox->GetEnabled());
        EXPECT_EQ(form->TypeCombos[0]->GetText(), "Vendor Id");
        EXPECT_EQ(form->TermCombos[0]->GetText(), "240");
        EXPECT_FALSE(form->TermCombos[0]->GetEnabled());
        for (TCheckBox* hidden : {form->ReceiptsCheckBox, form->InvoicesCheckBox, form->PaymentsCheckBox,
                                  form->AccountCheckBox, form->PurchaseRequestCheckBox})
            EXPECT_FALSE(hidden->GetVisible()) << hidden->GetName();
        // Also runs at the end of the second pass, so the search below starts from a window
        // cleared twice.
        form->ClearBtnClick();
    }
    form->SearchButton->Click();
    ASSERT_EQ(opened_.size(), 1u);
    // Disabled controls still count: the locked status gives 5206:5 and the locked keyword row
    // gives 5057:240.
    EXPECT_EQ(Built().first, "(5206:5 AND 5057:240)");
}

TEST_F(SearchAcqzFormTest, CurrencyListsAreGreyWhileTheirFilterIsOffAndHelpIsOnEveryControl)
{
    TSearchAcqzForm* form = OpenAs("alice", "secret");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetBorderStyle(), TFormBorderStyle::bsSingle);
    for (auto [box, list] : {std::pair{form->POCurrencyCheckBox, form->POCurrencyListBox},
                             std::pair{form->CurrencyCheckBox, form->InvoiceCurrencyListBox}}) {
        // The font colour is checked because it is what shows the list as off; the box is then
        // ticked and unticked to see it change both ways.
        EXPECT_EQ(list->GetFont().Color, clGray) << list->GetName();
        box->SetChecked(true);
        form->CheckBoxClick();
        EXPECT_EQ(list->GetFont().Color, clBlack) << list->GetName();
        box->SetChecked(false);
        form->CheckBoxClick();
        EXPECT_EQ(list->GetFont().Color, clGray) << list->GetName();
    }
    // The casts give the braced list one element type, which the range-based for needs, as the
    // three controls have different classes.
    for (TControl* control : {static_cast<TControl*>(form->TypeCombos[0]), static_cast<TControl*>(form->SearchButton),
                              static_cast<TControl*>(form->InvoiceCurrencyListBox)})
        EXPECT_EQ(control->GetPopupMenu(), form->WhatsThisMenu) << control->GetName();
}

}  // namespace
}  // namespace halvex
