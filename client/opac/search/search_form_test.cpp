// The Search window without a server: the commands that choose a page and a
// type, which pages and buttons show for which parameters, the term
// histories, the kept ISSN limits, and the queries each page builds, as PQF.

#include <gtest/gtest.h>

#include "client/shell/data_modules.h"
#include "client/opac/search/expert_search_parser.h"
#include "client/opac/search/issn_lists.h"
#include "client/opac/opac_test_support.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/search_filters.h"
#include "client/opac/search/search_form.h"
#include "client/opac/search/search_form_test_support.h"
#include "client/opac/search/search_start.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/search_messages.h"
#include "components/ovel_combo_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/settings/keyword_keep_registry.h"

namespace halvex {
namespace {

using namespace ui::testing;
namespace tp = testing_parameters;
using opac_test::Pqf;

// The connection is never opened. A test stores parameters in it, opens the form and then either
// calls a page's build method and compares the query as PQF, or clicks Search. Clicked searches
// end in handedOver_ or in the window recorder, and syntax errors in syntaxErrors_, so nothing
// needs a server. Most forms are opened after the parameters they depend on are stored.
class SearchFormTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        env_ = std::make_unique<opac_test::TSearchFormTestEnvironment>();
        windows_ = env_->Windows;
        // Takes the place of the real hand-over, so a search started by the button is kept here
        // for inspection. The handler captures this and has to be removed in TearDown.
        SetSearchHandOver([this](TAPISearchPtr search, bool) { handedOver_.push_back(std::move(search)); });
        TExpertSearchParser::SetSyntaxErrorHandler([this](const std::string& text) { syntaxErrors_.push_back(text); });
        // Never opened: the parameters are stored by the tests.
        connection_ = env_->AddConnection(1);
    }
    void TearDown() override
    {
        env_->FreeModules();
        TUiTest::TearDown();
        handedOver_.clear();
        // Both handlers point into this fixture and must be gone before it is destroyed.
        TExpertSearchParser::SetSyntaxErrorHandler(nullptr);
        SetSearchHandOver(nullptr);
        windows_.reset();
        env_.reset();
    }

    // Packs the entries into one general payload and passes it through OverTheWire before storing
    // it. A later call adds to what is stored: the tests set types first and a single flag
    // afterwards, and count on both.
    void Store(std::vector<TBERValue> entries)
    {
        connection_->StoreParameters(tp::OverTheWire(tp::Payload(pkGeneral, std::move(entries))));
    }
    // The holdings and patron search types and the ISSN register format.
    void StoreHoldingsAndPatronTypes()
    {
        // Flags 94 and 95 bring up the holdings and the patron page. Tables 93 and 96 fill their
        // type boxes, each row starting with the use attribute and its short prefix.
        Store({tp::Flat(94, 1), tp::Flat(95, 1),
               tp::Nested(93, {{1016, "g", 1}, {4, "t", 1}, {1003, "a", 1}, {20, "cn", 1}}),
               tp::Nested(96, {{1016, "g", 1}, {1, "pa", 1}, {3033, "ph", 1}, {3038, "bd", 1}})});
    }
    void StoreISSNFormat()
    {
        // The pair 48 = 0 and 49 = 6 makes the form take the ISSN format. The tables give the
        // countries and centres by code and name; the name is shown in the box and the code goes
        // into the query.
        Store({tp::Scalar(48, 0), tp::Scalar(49, 6), tp::Nested(10068, {{1, "FR", "France"}, {2, "SE", "Sweden"}}),
               tp::Nested(10067, {{1, "_0", "International Centre", 1}, {2, "c1", "Centre One", 0}})});
    }

    TOPACSearchForm* Open()
    {
        auto* form = TOPACSearchForm::Open();
        // Lets the events posted on opening run, so that the page and the focus are final when the
        // form is returned.
        ProcessEvents();
        return form;
    }

    // Returns the connection's own filters by reference, so a change made through it applies to
    // the next search.
    TSearchFilters& Filters() { return *dynamic_cast<TSearchFilters*>(connection_->GetSearchFilters()); }

    std::string HandedOverPqf(size_t index = 0) const
    {
        // A missing search gives a text instead of an index out of range, so the comparison fails
        // with a readable message.
        if (index >= handedOver_.size()) return "<nothing handed over>";
        return Pqf(handedOver_[index]->GetSearchRequest().GetQuery().GetRoot());
    }

    static std::string BuiltPqf(const TAPISearchPtr& search)
    {
        // The build methods return null when they refuse the input; that too becomes a text that
        // can be compared.
        return search ? Pqf(search->GetSearchRequest().GetQuery().GetRoot()) : "<no search>";
    }

    std::unique_ptr<opac_test::TSearchFormTestEnvironment> env_;
    std::shared_ptr<opac_test::TRecordingOPACWindows> windows_;
    std::vector<TAPISearchPtr> handedOver_;
    std::vector<std::string> syntaxErrors_;
    // A plain pointer obtained from env_ in SetUp; the fixture does not delete it.
    TConnection* connection_ = nullptr;
};

TEST_F(SearchFormTest, CommandsTurnToTheirPageTypeAndFocus)
{
    TOPACSearchForm* form = Open();
    EXPECT_EQ(TOPACSearchForm::Instance(), form);
    // Not initialized: the window opens on Browse.
    EXPECT_EQ(form->SearchPageBook->GetActivePage(), form->BrowseTab);
    EXPECT_EQ(form->GetActiveControl(), form->BrowseTermCombo);

    // Moves the type away from what a command would set, so that command 100 can show that it
    // leaves the type alone.
    TOPACSearchForm::SelectUseAttribute(form->BrowseTypeCombo, 4);
    const struct {
        int Command;
        ui::TTabSheet* Page;
        std::vector<ui::TComboBox*> Boxes;
        // The use attribute expected in each of the listed boxes, since a keyword command sets the
        // type of all three rows.
        int32_t Use;
        ui::TControl* Focus;
    } cases[] = {
        // An index outside the table keeps the type.
        {100, form->BrowseTab, {form->BrowseTypeCombo}, 4, form->BrowseTermCombo},
        {101, form->BrowseTab, {form->BrowseTypeCombo}, 1003, form->BrowseTermCombo},
        {129, form->KeywordTab, {form->FirstTypeCombo, form->SecondTypeCombo, form->ThirdTypeCombo}, 1018,
         form->FirstTermCombo},
        {122, form->KeywordTab, {form->FirstTypeCombo, form->SecondTypeCombo, form->ThirdTypeCombo}, 4,
         form->FirstTermCombo},
        {143, form->ControlNumberTab, {form->CtlNumTypeCombo}, 5107, form->CtlNumTermCombo},
        {156, form->HeadingSearchTabSheet, {form->HeadingTypeCombo}, 12164, form->FirstHeadingCombo},
        // Nothing for a command outside the ranges.
        {160, form->HeadingSearchTabSheet, {form->HeadingTypeCombo}, 12164, form->FirstHeadingCombo},
    };
    // The cases run on one form and build on each other: command 100 finds the type 4 chosen
    // above, and command 160 must leave the page, type and focus that 156 has just set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        form->SelectSearchCommand(c.Command);
        ProcessEvents();
        EXPECT_EQ(form->SearchPageBook->GetActivePage(), c.Page);
        for (ui::TComboBox* box : c.Boxes) EXPECT_EQ(TOPACSearchForm::SelectedUseAttribute(box), c.Use);
        EXPECT_EQ(form->GetActiveControl(), c.Focus);
    }
    // OCLC Number and Local Number both search 12: the last entry wins.
    form->SelectSearchCommand(138);
    int last = -1;
    // Walks through the list to find the last entry with use attribute 12. The walk changes the
    // selection, so the command has to be given again before the index is compared.
    for (int i = 0; i < form->CtlNumTypeCombo->GetItems().GetCount(); ++i) {
        form->CtlNumTypeCombo->SetItemIndex(i);
        if (TOPACSearchForm::SelectedUseAttribute(form->CtlNumTypeCombo) == 12) last = i;
    }
    form->SelectSearchCommand(138);
    EXPECT_EQ(form->CtlNumTypeCombo->GetItemIndex(), last);

    // The term goes to the first box of the page that is active, here the heading page, and the
    // focus stays in that box.
    form->SelectSearchCommand(150);
    form->SetSearchTerm("Twain, Mark");
    EXPECT_EQ(form->FirstHeadingCombo->GetText(), "Twain, Mark");
    EXPECT_EQ(form->GetActiveControl(), form->FirstHeadingCombo);
}

TEST_F(SearchFormTest, PagesFollowTheFormatAndTheSearchFlags)
{
    // The case with 95 and 185 both set shows that 185 hides the patron page even though 95 alone
    // would show it. The case without flags has 48 = 0 as well, so it is 49 = 6 that makes the
    // difference for the ISSN format.
    const struct {
        const char* Name;
        std::vector<std::pair<int, int>> Flags;  // number, value
        bool ISSN, Holdings, Patron, Normalize;
    } cases[] = {
        {"none", {}, false, false, false, false},
        {"holdings", {{94, 1}}, false, true, false, false},
        {"patron", {{95, 1}}, false, false, true, false},
        {"patrons elsewhere", {{95, 1}, {185, 1}}, false, false, false, false},
        {"diacritics", {{90, 1}}, false, false, false, true},
        {"issn", {{48, 0}, {49, 6}}, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TBERValue> entries;
        // Each flag is stored in every round, as 0 unless the case names it. The connection is
        // shared by the cases, so a flag left out would keep its value from an earlier one.
        for (int n : {48, 49, 90, 94, 95, 185}) {
            int value = 0;
            for (const auto& [number, v] : c.Flags)
                if (number == n) value = v;
            // The MARC flags are one-row tables.
            entries.push_back(n == 48 || n == 49 ? tp::Scalar(n, value) : tp::Flat(n, value));
        }
        Store(std::move(entries));
        TOPACSearchForm* form = Open();
        EXPECT_EQ(form->KeywordTab->GetTabVisible(), !c.ISSN);
        EXPECT_EQ(form->ISSNKeywordTab->GetTabVisible(), c.ISSN);
        EXPECT_EQ(form->HoldingKeywordTab->GetTabVisible(), c.Holdings);
        EXPECT_EQ(form->PatronTab->GetTabVisible(), c.Patron);
        EXPECT_EQ(form->NormalizeKeywordCheckBox->GetEnabled(), c.Normalize);
        EXPECT_TRUE(form->HeadingSearchTabSheet->GetTabVisible());
        // Command 121 turns to the format's keyword page.
        form->SelectSearchCommand(121);
        EXPECT_EQ(form->SearchPageBook->GetActivePage(), c.ISSN ? form->ISSNKeywordTab : form->KeywordTab);
        // The form is freed so that the next round opens a new one under the new flags instead of
        // finding this one.
        ui::TComponent::Free(form);
        ProcessEvents();
    }
}

TEST_F(SearchFormTest, TheBottomButtonsFollowThePageAndTheFlags)
{
    // What the row of buttons must look like for the page and flags of a case; the last member is
    // about the button being enabled, the others about visibility.
    struct TVisible {
        bool Languages, ItemClass, Groups, Circulars, Fonds, LocationEnabled;
    };
    const struct {
        const char* Name;
        std::vector<std::pair<int, int>> Flags;
        // Picks the page, because the same flag can act differently by page: 184 shows the item
        // class button on the heading page but not on the keyword page, and 73 shows the fonds
        // filter for keyword but not for control numbers.
        int Command;  // the page
        TVisible Expected;
    } cases[] = {
        {"browse, nothing set", {}, 101, {false, false, true, false, false, true}},
        {"keyword, nothing set", {}, 121, {false, false, false, false, false, true}},
        {"browse, circulars", {{156, 1}}, 101, {false, false, false, true, false, true}},
        {"browse, circulars and groups", {{156, 1}, {183, 1}}, 101, {false, false, true, true, false, true}},
        {"control number, circulars", {{156, 1}}, 131, {false, false, false, false, false, true}},
        {"heading, languages and item classes", {{147, 1}, {184, 1}}, 151, {true, true, true, false, false, true}},
        {"keyword, item classes", {{184, 1}}, 121, {false, false, false, false, false, true}},
        {"keyword, hierarchy", {{73, 1}}, 121, {false, false, false, false, true, true}},
        {"control number, hierarchy", {{73, 1}}, 131, {false, false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<TBERValue> entries;
        // Stored in full each round for the same reason as in the previous test: flag 156 left
        // over from one case would hide the groups button on Browse in the next, unless 183 is set
        // too.
        for (int n : {73, 147, 156, 183, 184}) {
            int value = 0;
            for (const auto& [number, v] : c.Flags)
                if (number == n) value = v;
            entries.push_back(tp::Flat(n, value));
        }
        Store(std::move(entries));
        TOPACSearchForm* form = Open();
        form->SelectSearchCommand(c.Command);
        ProcessEvents();
        EXPECT_EQ(form->BrowseHdngLanguageBtn->GetVisible(), c.Expected.Languages);
        EXPECT_EQ(form->ItemClassBtn->GetVisible(), c.Expected.ItemClass);
        EXPECT_EQ(form->BrowseCollectionGroupsBtn->GetVisible(), c.Expected.Groups);
        EXPECT_EQ(form->CircularsButton->GetVisible(), c.Expected.Circulars);
        EXPECT_EQ(form->UseFondsFilter->GetVisible(), c.Expected.Fonds);
        EXPECT_EQ(form->LocationButton->GetEnabled(), c.Expected.LocationEnabled);
        ui::TComponent::Free(form);
        ProcessEvents();
    }

    // Every button of the row shown: in order, 4 pixels apart, clear of the
    // fonds filter.
    Store({tp::Flat(73, 1), tp::Flat(147, 1), tp::Flat(156, 1), tp::Flat(183, 1), tp::Flat(184, 1), tp::Flat(94, 1)});
    TOPACSearchForm* form = Open();
    form->SelectSearchCommand(151);
    ProcessEvents();
    // Listed in the order expected from left to right, because each button is measured against the
    // one before it.
    std::vector<ui::TButton*> row = {form->BrowseHdngLanguageBtn, form->ItemClassBtn,
                                     form->BrowseCollectionGroupsBtn, form->CircularsButton,
                                     form->LocationButton,        form->SearchBtn,
                                     form->CancelBtn};
    for (ui::TButton* button : row) EXPECT_TRUE(button->GetVisible()) << button->GetName();
    // The right edge of the fonds filter may touch the first button but not run under it.
    EXPECT_LE(form->UseFondsFilter->GetLeft() + form->UseFondsFilter->GetWidth(), row[0]->GetLeft());
    // Starts at 1 because the first button has no neighbour on its left. A button at 100 that is
    // 75 wide puts the next one at 179.
    for (size_t i = 1; i < row.size(); ++i)
        EXPECT_EQ(row[i]->GetLeft(), row[i - 1]->GetLeft() + row[i - 1]->GetWidth() + 4) << row[i]->GetName();
    // On the holdings page the location filter does not apply.
    form->SearchPageBook->SetActivePage(form->HoldingKeywordTab);
    // Called directly, so the check does not depend on whether a page set from code arranges the
    // buttons by itself.
    form->ArrangeButtons();
    EXPECT_FALSE(form->LocationButton->GetEnabled());
}

TEST_F(SearchFormTest, ATermEntersTheHistoryOnceAtTheTop)
{
    TOPACSearchForm* form = Open();
    ui::TComboBox* box = form->BrowseTermCombo;
    form->AddToHistory("twain", box);
    form->AddToHistory("melville", box);
    form->AddToHistory("twain", box);
    form->AddToHistory("   ", box);
    // The repeated twain is neither added nor moved, and the blank text is dropped. That leaves
    // melville, the last new term, on top and twain below it.
    ASSERT_EQ(box->GetItems().GetCount(), 2);
    EXPECT_EQ(box->GetItems().Get(0), "melville");
    EXPECT_EQ(box->GetItems().Get(1), "twain");
    // Another case is another term; the untrimmed text is kept.
    form->AddToHistory(" Twain", box);
    EXPECT_EQ(box->GetItems().Get(0), " Twain");
    EXPECT_EQ(box->GetItemIndex(), 0);
}

TEST_F(SearchFormTest, KeptLimitsComeBackAndAVanishedOneStaysKeptWithoutSelection)
{
    StoreISSNFormat();
    {
        // The scope ends before the form opens, so the form can see only what was put into the
        // registry.
        TKeywordKeepRegistry keep;
        keep.SetKeepCountry(true);
        keep.SetCountry("Norway");  // not among this server's countries
        keep.SetKeepCentre(true);
        keep.SetCentre("Centre One");
        keep.SetKeepFrequency(false);
        keep.SetFrequency("Monthly");
        keep.SetKeepMedium(true);
        keep.SetMedium("Select Medium");
    }
    TOPACSearchForm* form = Open();
    ASSERT_TRUE(form->IsISSNFormat());
    EXPECT_TRUE(form->CountryCheckBox->GetChecked());
    // Norway is marked as kept but is not in the list, so the mark stays and nothing is selected.
    // Index -1 is not the prompt, which is 0.
    EXPECT_EQ(form->CountryCombo->GetItemIndex(), -1);
    EXPECT_TRUE(form->CentreCheckBox->GetChecked());
    EXPECT_EQ(form->CentreCombo->GetText(), "Centre One");
    EXPECT_FALSE(form->FrequencyCheckBox->GetChecked());
    // Monthly is stored but not marked as kept, so the box starts on its prompt.
    EXPECT_EQ(form->FrequencyCombo->GetItemIndex(), 0);
    // The prompt kept is nothing kept.
    EXPECT_FALSE(form->MediumCheckBox->GetChecked());
    // Prompts first, then the sorted entries.
    EXPECT_EQ(form->CountryCombo->GetItems().Get(0), "Select Country");
    EXPECT_EQ(form->CountryCombo->GetItems().Get(1), "France");
    // The counts include the prompt: the nine fixed categories make ten items.
    EXPECT_EQ(form->CategoryCombo->GetItems().GetCount(), 10);
    EXPECT_EQ(form->FrequencyCombo->GetItems().GetCount(), 20);
    EXPECT_EQ(form->MediumCombo->GetItems().GetCount(), 112);
    EXPECT_EQ(form->PublicationStatusCombo->GetItems().GetCount(), 4);

    // Closing keeps what is marked.
    form->CountryCombo->SetItemIndex(2);
    form->FrequencyCheckBox->SetChecked(true);
    form->FrequencyCombo->SetItemIndex(form->FrequencyCombo->GetItems().IndexOf("Weekly"));
    form->Close();
    ProcessEvents();
    EXPECT_EQ(TOPACSearchForm::Instance(), nullptr);
    // A new object is used to read back what closing the form has stored.
    TKeywordKeepRegistry keep;
    EXPECT_TRUE(keep.GetKeepCountry());
    EXPECT_EQ(keep.GetCountry(), "Sweden");
    EXPECT_TRUE(keep.GetKeepFrequency());
    EXPECT_EQ(keep.GetFrequency(), "Weekly");
}

TEST_F(SearchFormTest, TheISSNLimitsJoinTheQueryWithTheirCodes)
{
    StoreISSNFormat();
    TOPACSearchForm* form = Open();
    form->SelectSearchCommand(121);
    form->FirstISSNTermCombo->SetText("journal");
    // An ASSERT inside a lambda leaves only the lambda. A text that is not found is reported as a
    // failure, but the test goes on with that box unchanged.
    auto select = [](ui::TComboBox* box, const std::string& text) {
        const int index = box->GetItems().IndexOf(text);
        ASSERT_GT(index, 0) << text;
        box->SetItemIndex(index);
    };
    select(form->CategoryCombo, "Register");
    select(form->CountryCombo, "Sweden");
    select(form->FrequencyCombo, "Annual");
    select(form->MediumCombo, "Computer: Chip cartridge");
    select(form->CentreCombo, "Centre One");
    // Without the language table the languages go by their codes.
    select(form->LanguageCombo, "eng");
    select(form->PublicationStatusCombo, "Serial item ceased publication");
    TAPISearchPtr search = form->BuildKeywordSearch();
    ASSERT_TRUE(search);
    // Building the keyword search covers only the terms; the limits are added to the same search
    // object in a second step.
    form->AddISSNLimits(*search);
    // Seven limits give seven nested ANDs around the one term, which comes first and is followed
    // by the limits in a fixed order. Each name chosen has become its code: Register is sent as
    // reg, Sweden as SE and Annual as a.
    EXPECT_EQ(BuiltPqf(search),
              "@and @and @and @and @and @and @and @attr 4=2 @attr 1=1003 journal @attr 1=1021 reg @attr 1=1053 SE "
              "@attr 1=8160 a @attr 1=6050 cb @attr 1=8700 c1 @attr 1=54 eng @attr 1=8111 d");
}

TEST_F(SearchFormTest, KeywordRowsJoinAsTheyAreFilled)
{
    TOPACSearchForm* form = Open();
    form->SelectSearchCommand(124);  // g: any word
    const std::string cat = "@attr 4=2 @attr 1=1016 cat", dog = "@attr 4=2 @attr 1=1016 dog",
                      mouse = "@attr 4=2 @attr 1=1016 mouse";
    // C1 and C2 are positions in the conjunction boxes: 0 AND, 1 OR, 2 AND NOT, 3 NEAR. Rows join
    // to the right, so cat AND dog OR mouse becomes cat and (dog or mouse). Two AND NOT in a row
    // turn the inner one into OR, since cat without dog and without mouse is cat not (dog or
    // mouse). NEAR becomes a proximity operator of at most one word in either order.
    const struct {
        const char* T1;
        const char* T2;
        const char* T3;
        int C1, C2;
        std::string Expected;
    } cases[] = {
        {"cat", "", "", 0, 0, cat},
        {"cat", "dog", "", 1, 0, "@or " + cat + " " + dog},
        {"cat", "dog", "mouse", 0, 1, "@and " + cat + " @or " + dog + " " + mouse},
        // Neither dog nor mouse.
        {"cat", "dog", "mouse", 2, 2, "@not " + cat + " @or " + dog + " " + mouse},
        {"cat", "dog", "mouse", 2, 0, "@not " + cat + " @and " + dog + " " + mouse},
        // Row 2 empty: the second conjunction joins rows 1 and 3.
        {"cat", "", "mouse", 0, 2, "@not " + cat + " " + mouse},
        {"cat", "dog", "", 3, 0, "@prox 0 1 0 2 k 2 " + cat + " " + dog},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        // Each case writes all three rows, the empty ones too, so no term stays from the case
        // before.
        form->FirstTermCombo->SetText(c.T1);
        form->SecondTermCombo->SetText(c.T2);
        form->ThirdTermCombo->SetText(c.T3);
        form->FirstConjunctionCombo->SetItemIndex(c.C1);
        form->SecondConjunctionCombo->SetItemIndex(c.C2);
        TAPISearchPtr search = form->BuildKeywordSearch();
        EXPECT_EQ(BuiltPqf(search), c.Expected);
        ASSERT_TRUE(search);
        EXPECT_EQ(search->GetWindowCount(), 5u);
    }
    // The normalisation box adds 11=2 to each term.
    Store({tp::Flat(90, 1)});
    form->NormalizeKeywordCheckBox->SetChecked(true);
    // Only the first row is filled, so the expected query is a single term without an operator.
    form->FirstTermCombo->SetText("café");
    form->SecondTermCombo->SetText("");
    form->ThirdTermCombo->SetText("");
    EXPECT_EQ(BuiltPqf(form->BuildKeywordSearch()), "@attr 4=2 @attr 1=1016 @attr 11=2 café");
}

TEST_F(SearchFormTest, TheSearchButtonReportsEachKindOfFailure)
{
    TOPACSearchForm* form = Open();
    // The steps share one form and one responder, so the messages add up: the missing term is the
    // first and the proximity error the second.
    form->SelectSearchCommand(121);
    // No term.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "You must enter a search term first.");
    form->SearchBtn->Click();
    // NEAR between two categories.
    form->FirstTermCombo->SetText("a:twain");
    form->SecondTermCombo->SetText("t:huck");
    form->FirstConjunctionCombo->SetItemIndex(3);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    form->SearchBtn->Click();
    ProcessEvents();
    // Stops the test if the second message did not come, because the next line reads it by index.
    ASSERT_EQ(Responder().Messages().size(), 2u);
    // The expectation above names no text, so the beginning of the message is checked here; what
    // follows it is left open.
    EXPECT_EQ(Responder().Messages()[1].text.rfind("Exception ESearchProximity has been raised: ", 0), 0u)
        << Responder().Messages()[1].text;
    // Neither of the refused searches may have got as far as the hand-over.
    EXPECT_TRUE(handedOver_.empty());
    // A good query reaches the hand-over and the histories.
    form->FirstConjunctionCombo->SetItemIndex(0);
    form->SearchBtn->Click();
    ASSERT_EQ(handedOver_.size(), 1u);
    EXPECT_EQ(HandedOverPqf(), "@and @attr 4=2 @attr 1=1003 twain @attr 4=2 @attr 1=4 huck");
    // The histories keep the terms as they were typed, prefix included, although the query has
    // only the bare words.
    EXPECT_EQ(form->FirstTermCombo->GetItems().Get(0), "a:twain");
    EXPECT_EQ(form->SecondTermCombo->GetItems().Get(0), "t:huck");
}

TEST_F(SearchFormTest, HoldingsRowsChainToTheRight)
{
    StoreHoldingsAndPatronTypes();
    TOPACSearchForm* form = Open();
    form->SearchPageBook->SetActivePage(form->HoldingKeywordTab);
    // The four rows get the same type, so that the cases differ only in which rows are filled and
    // how they are joined.
    for (TOvelComboBox* box : form->HoldingsTypeCombos) ASSERT_TRUE(TOPACSearchForm::SelectUseAttribute(box, 1016));
    // c1 AND, c2 OR, c3 AND NOT.
    form->HoldingsConjunctionCombos[0]->SetItemIndex(0);
    form->HoldingsConjunctionCombos[1]->SetItemIndex(1);
    form->HoldingsConjunctionCombos[2]->SetItemIndex(2);
    auto term = [](const char* t) { return std::string("@attr 4=2 @attr 1=1016 ") + t; };
    const std::string a = term("a"), b = term("b"), c = term("c"), d = term("d");
    // The first conjunction counts only if row 2 is filled, the third only if rows 3 and 4 both
    // are. Across a gap the second one is used: with rows 1, 2 and 4 filled, b and d are joined by
    // OR, and with only rows 1 and 4, a and d are too, although AND NOT stands directly above row
    // 4.
    const struct {
        const char* Rows[4];
        std::string Expected;
    } cases[] = {
        {{"a", "b", "c", "d"}, "@and " + a + " @or " + b + " @not " + c + " " + d},
        {{"a", "b", "c", ""}, "@and " + a + " @or " + b + " " + c},
        {{"a", "b", "", "d"}, "@and " + a + " @or " + b + " " + d},
        {{"a", "", "c", "d"}, "@or " + a + " @not " + c + " " + d},
        {{"a", "", "", "d"}, "@or " + a + " " + d},
        {{"a", "", "c", ""}, "@or " + a + " " + c},
        {{"a", "b", "", ""}, "@and " + a + " " + b},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Expected);
        for (int row = 0; row < 4; ++row) form->HoldingsTermCombos[row]->SetText(k.Rows[row]);
        TAPISearchPtr search = form->BuildHoldingsKeywordSearch();
        EXPECT_EQ(BuiltPqf(search), k.Expected);
        ASSERT_TRUE(search);
        EXPECT_EQ(search->GetSearchRequest().GetString(2), "DEFAULT-H");
    }
    // The rows still hold the last case, a and b, so the click sends one valid search.
    form->SearchBtn->Click();
    ASSERT_EQ(handedOver_.size(), 1u);
    EXPECT_EQ(handedOver_[0]->GetSearchKind(), 4);
}

TEST_F(SearchFormTest, PatronTermsAreCheckedAndCleanedBeforeTheySearch)
{
    StoreHoldingsAndPatronTypes();
    // Flag 98 has phone numbers cleaned before the search. It is stored separately from the types,
    // which stay in place.
    Store({tp::Flat(98, 1)});
    TOPACSearchForm* form = Open();
    form->SearchPageBook->SetActivePage(form->PatronTab);
    ASSERT_TRUE(TOPACSearchForm::SelectUseAttribute(form->PatronTypeCombos[0], 3033));
    ASSERT_TRUE(TOPACSearchForm::SelectUseAttribute(form->PatronTypeCombos[1], 3038));
    form->PatronTermCombos[0]->SetText("555-12 34");
    // Eight digits in the right form, but February 1999 had no 30th day, so the check has to go by
    // the calendar.
    form->PatronTermCombos[1]->SetText("19990230");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Please enter the birthdate using the format YYYYMMDD");
    // After the message the build returns null, so nothing could be searched by mistake with the
    // phone number alone.
    EXPECT_FALSE(form->BuildPatronSearch());
    // One example for each way to fail: seven digits, the year 0000, month 13, and a letter among
    // the digits.
    for (const char* bad : {"1999023", "00000228", "19991301", "1999022a"}) {
        form->PatronTermCombos[1]->SetText(bad);
        // One answer is registered per round because each refused date raises its own message.
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                                  "Please enter the birthdate using the format YYYYMMDD");
        EXPECT_FALSE(form->BuildPatronSearch()) << bad;
    }
    form->PatronTermCombos[1]->SetText("19990228");
    TAPISearchPtr search = form->BuildPatronSearch();
    // The hyphen and the space are gone, so 555-12 34 is searched as the single term 5551234.
    EXPECT_EQ(BuiltPqf(search), "@and @attr 4=2 @attr 1=3033 5551234 @attr 4=2 @attr 1=3038 19990228");
    ASSERT_TRUE(search);
    EXPECT_EQ(search->GetSearchRequest().GetString(2), "DEFAULT-P");
    // This is the Z39.50 identifier of the MARC 21 record syntax.
    EXPECT_EQ(search->GetSearchRequest().GetString(5), "1.2.840.10003.5.10");
    // Without the phone flag the number goes as typed.
    Store({tp::Flat(98, 0)});
    // An empty row is left out of the query and its date is not checked.
    form->PatronTermCombos[1]->SetText("");
    // Uncleaned, the number breaks at its space into two words joined by AND, both searched as
    // phone numbers, and the hyphen stays.
    EXPECT_EQ(BuiltPqf(form->BuildPatronSearch()), "@and @attr 4=2 @attr 1=3033 555-12 @attr 4=2 @attr 1=3033 34");
}

TEST_F(SearchFormTest, HeadingTermsNestToTheLeftWithTheirStructures)
{
    TOPACSearchForm* form = Open();
    form->SelectSearchCommand(153);  // subject
    // The structure decides the attributes: 0 gives 4=6, 1 gives 4=1, and 2 gives 4=1 with 3=1 for
    // the start of the field. A wildcard adds 5=101, and * is rewritten as # while ? stays. The
    // parentheses in Paris (France) are no wildcards, so that term has no attribute 5.
    const struct {
        const char* Term;
        int Structure;
        std::string Expected;
    } leaves[] = {
        {"hist*", 0, "@attr 4=6 @attr 5=101 @attr 1=21 hist#"},
        {"wom?n", 1, "@attr 4=1 @attr 5=101 @attr 1=21 wom?n"},
        {"Paris (France)", 2, "@attr 3=1 @attr 4=1 @attr 1=21 \"Paris (France)\""},
    };
    for (const auto& leaf : leaves) {
        // A new node for each leaf, so that no attributes are carried over from the one before.
        auto node = TXarAttrTermQueryNode::Create();
        TOPACSearchForm::FillHeadingTerm(21, leaf.Term, leaf.Structure, *node);
        EXPECT_EQ(Pqf(node.get()), leaf.Expected);
    }

    form->FirstHeadingCombo->SetText(" history ");
    form->SecondHeadingCombo->SetText("art");
    form->ThirdHeadingCombo->SetText("music");
    // Position 1 is OR and 3 is NEAR. Heading terms group from the left, unlike keyword rows: the
    // query reads (history or art) near music.
    form->FirstHeadingOperatorCombo->SetItemIndex(1);
    form->SecondHeadingOperatorCombo->SetItemIndex(3);
    form->SearchBtn->Click();
    ASSERT_EQ(windows_->Calls.size(), 1u);
    EXPECT_EQ(windows_->Calls[0], "ShowHeadingList 21 DEFAULT-HEADINGS B");
    // The recorder keeps the search it was given, so its query can be examined after the call.
    ASSERT_TRUE(windows_->HeadingSearch);
    EXPECT_EQ(Pqf(windows_->HeadingSearch->GetSearchRequest().GetQuery().GetRoot()),
              "@prox 0 1 0 2 k 2 @or @attr 4=6 @attr 1=21 history @attr 4=6 @attr 1=21 art "
              "@attr 4=6 @attr 1=21 music");
    EXPECT_EQ(windows_->HeadingSearch->GetPresentRequest().GetElementSetName(), "B");
    // A heading list is given a far larger window than the 5 of a keyword search.
    EXPECT_EQ(windows_->HeadingSearch->GetWindowCount(), 10000u);
    // The history has the text with its spaces, while the query above has it trimmed.
    EXPECT_EQ(form->FirstHeadingCombo->GetItems().Get(0), " history ");
}

TEST_F(SearchFormTest, AnEmptyHeadingUnderADateFilterSearchesThePlaceholder)
{
    TOPACSearchForm* form = Open();
    form->SelectSearchCommand(151);
    // Without a filter an empty first term is refused.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "You must enter a search term first.");
    form->SearchBtn->Click();
    EXPECT_TRUE(windows_->Calls.empty());

    // Switching on a date filter is what makes an empty first term acceptable, though the user is
    // still asked whether to apply it.
    Filters().HeadingCreateDate.Use = true;
    Filters().HeadingCreateDate.From = 40000;
    Filters().HeadingCreateDate.To = 40100;
    // Only Yes and Cancel: No would search the placeholder alone.
    Responder().ExpectMessage(ui::mrCancel, ui::TMsgDlgType::mtConfirmation,
                              "Filters are turned on.  Do you wish to use them?");
    form->SearchBtn->Click();
    // Cancel stops the search altogether; it does not run without the filters.
    EXPECT_TRUE(windows_->Calls.empty());
    Responder().ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation,
                              "Filters are turned on.  Do you wish to use them?");
    form->SearchBtn->Click();
    // Counts from the start of the test: the missing term, the question cancelled and the question
    // answered with Yes.
    ASSERT_EQ(Responder().Messages().size(), 3u);
    EXPECT_EQ(Responder().Messages()[2].buttons, ui::mbYes | ui::mbCancel);
    ASSERT_EQ(windows_->Calls.size(), 1u);
    EXPECT_EQ(windows_->Calls[0], "ShowHeadingList 1003 DEFAULT-HEADINGS B filters");
    const std::string pqf = Pqf(windows_->HeadingSearch->GetSearchRequest().GetQuery().GetRoot());
    // The form fills in a term of its own and joins the filter to it. Only the parts of the query
    // are looked for, so the way the dates are written is not fixed here.
    EXPECT_NE(pqf.find("@attr 4=6 @attr 1=1003 bztzq"), std::string::npos) << pqf;
    EXPECT_NE(pqf.find("12165"), std::string::npos) << pqf;
    // The placeholder is no term of the user's.
    EXPECT_EQ(form->FirstHeadingCombo->GetItems().GetCount(), 0);
}

TEST_F(SearchFormTest, ControlNumbersAndBrowsesGoToTheirRoutines)
{
    TOPACSearchForm* form = Open();
    form->SelectSearchCommand(131);
    ASSERT_TRUE(TOPACSearchForm::SelectUseAttribute(form->CtlNumTypeCombo, 12160));
    form->CtlNumTermCombo->SetText(" 12-34-5 ");
    form->SearchBtn->Click();
    // The hyphens and spaces are removed for the search, but the history below keeps the hyphens
    // and loses only the outer spaces.
    EXPECT_EQ(HandedOverPqf(), "@attr 1=12160 12345");
    EXPECT_EQ(form->CtlNumTermCombo->GetItems().Get(0), "12-34-5");

    // The industry-code question may change the prefix, or stop the search.
    ASSERT_TRUE(TOPACSearchForm::SelectUseAttribute(form->CtlNumTypeCombo, 12159));
    bool cancel = false;
    // The completer gets the term by reference and may rewrite it; returning false stops the
    // search. From 91 and type 12159 it makes 978-91/12159. The flag is captured by reference, so
    // the test can change the answer later.
    TOPACSearchForm::SetISBNPrefixCompleter([&](TConnection*, int use, std::string& term) {
        term = "978-" + term + "/" + std::to_string(use);
        return !cancel;
    });
    form->CtlNumTermCombo->SetText("91");
    form->SearchBtn->Click();
    EXPECT_EQ(HandedOverPqf(1), "@attr 1=12159 978-91/12159");
    cancel = true;
    form->SearchBtn->Click();
    // The completer has run a third time for this type of number or less, yet no third search was
    // handed over after it returned false.
    EXPECT_EQ(handedOver_.size(), 2u);
    // The completer refers to a local variable of this test and must not outlive it.
    TOPACSearchForm::SetISBNPrefixCompleter(nullptr);

    // Call-number browse under parameter 84 wants a location filter.
    Store({tp::Flat(84, 1)});
    form->SelectSearchCommand(104);
    form->BrowseTermCombo->SetText("QA76");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Location filters are required for call number browse");
    // No location filter is set on this connection, so the browse is refused before a window is
    // asked for.
    form->SearchBtn->Click();
    EXPECT_TRUE(windows_->Calls.empty());
    // The same flag leaves other browse types alone: 1003 goes through without a location filter.
    form->SelectSearchCommand(101);
    form->BrowseTermCombo->SetText("Twain");
    form->SearchBtn->Click();
    ASSERT_EQ(windows_->Calls.size(), 1u);
    EXPECT_EQ(windows_->Calls[0], "OpenBrowse Twain 1003");
}

TEST_F(SearchFormTest, ATranslationKeepsTheChoicesAndDropDownsFitTheirTexts)
{
    StoreISSNFormat();
    StoreHoldingsAndPatronTypes();
    TOPACSearchForm* form = Open();
    // Rows other than the first are chosen, so a translation that resets a box to its default
    // would be noticed.
    ASSERT_TRUE(TOPACSearchForm::SelectUseAttribute(form->HoldingsTypeCombos[2], 20));
    ASSERT_TRUE(TOPACSearchForm::SelectUseAttribute(form->PatronTypeCombos[1], 3038));
    form->MediumCombo->SetItemIndex(7);
    const std::string medium = form->MediumCombo->GetText();
    // Translating fills the lists again, so each selection has to be found anew and set back.
    form->SendMessage(ui::WM_HALVEX_TRANSLATE, 0, 0);
    EXPECT_EQ(TOPACSearchForm::SelectedUseAttribute(form->HoldingsTypeCombos[2]), 20);
    EXPECT_EQ(TOPACSearchForm::SelectedUseAttribute(form->PatronTypeCombos[1]), 3038);
    EXPECT_EQ(form->MediumCombo->GetText(), medium);
    EXPECT_EQ(form->GetCaption(), "Search - halvex");

    // The widest type caption fits, within 80 % of the screen.
    ui::TComboBox* box = form->FirstISSNTypeCombo;
    // The text is far wider than the box, so it tests both bounds at once: the list must grow
    // beyond the box but stop at 80 % of the screen, which is 1536 on a screen 1920 wide.
    box->GetItems().Add(std::string(300, 'W'));
    box->DropDown();
    EXPECT_GT(box->GetDropDownWidth(), box->GetWidth());
    EXPECT_LE(box->GetDropDownWidth(), ui::Screen().GetWidth() * 8 / 10);
}

TEST_F(SearchFormTest, TheCategoryListIsFixed)
{
    const std::vector<std::string> names = TISSNCategoryList::CodedNames();
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names[0], "(0) Free");
    // Code 7 does not exist, so from there on position and code differ: position 7 holds code 8.
    EXPECT_EQ(names[7], "(8) Request");
    EXPECT_EQ(TISSNCategoryList::FindByCode(7), nullptr);
    ASSERT_NE(TISSNCategoryList::FindByCode(9), nullptr);
    EXPECT_EQ(TISSNCategoryList::FindByCode(9)->Abbreviation, "cnd");
    // A row that does not read is left out.
    Store({tp::Nested(10067, {{1, "_0", "All", 0}, {"x", "c2", "Broken", 1}, {3, "c3", "Three", 1}})});
    // Built after the table is stored, since it takes its centres from the connection.
    TISSNCenters centers(connection_);
    ASSERT_EQ(centers.GetCenters().size(), 2u);
    EXPECT_EQ(centers.FindCenter("c3").Name, "Three");
    // Codes are compared with their case, and a code that is not found gives a centre with Id -1.
    EXPECT_EQ(centers.FindCenter("C3").Id, -1);
}

}  // namespace
}  // namespace halvex
