// Refine Search, the keyword help and search links without a server: the
// queries they hand over (as PQF), the filter question, the link kinds by
// the search-type parameters and the control-number adjustments, and the
// note keys.

#include <gtest/gtest.h>

#include "client/opac/search/expert_search_parser.h"
#include "client/opac/narrowing/keyword_help_form.h"
#include "client/opac/search/notes_search_manager.h"
#include "client/opac/opac_test_support.h"
#include "client/opac/narrowing/refine_search_form.h"
#include "client/opac/search/search_filters.h"
#include "client/opac/search/search_form_test_support.h"
#include "client/opac/search/search_link.h"
#include "client/opac/search/search_start.h"
#include "client/parameters/parameter_test_util.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui::testing;
namespace tp = testing_parameters;
using opac_test::Pqf;
using tp::TItem;

// "*" stands for any text (the proximity's parameters).
bool MatchesPattern(const std::string& text, const std::string& pattern)
{
    // Only the first star is a wildcard; a later one would be compared literally as part of the
    // tail.
    const size_t star = pattern.find('*');
    if (star == std::string::npos) return text == pattern;
    const std::string head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    // The length test keeps head and tail from sharing characters: for the pattern ab*ba the text
    // aba has 3 characters where 4 are needed, so it does not match.
    return text.size() >= head.size() + tail.size() && text.compare(0, head.size(), head) == 0 &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Compared with the message shown, so wording and the double space have to agree with the dialog's
// text.
const char* const kUseFiltersQuestion = "Filters are turned on.  Do you wish to use them?";

class RefineSearchTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        env_ = std::make_unique<opac_test::TSearchFormTestEnvironment>();
        // Keeps the whole search, not just its text, so that tests can read the query tree and the
        // present request after the form has been freed.
        SetSearchHandOver([this](TAPISearchPtr search, bool) { handedOver_.push_back(std::move(search)); });
        connection_ = env_->AddConnection(1);
        // Browse types 10, keyword types 11 (with their category codes),
        // control-number types 12.
        connection_->StoreParameters(tp::OverTheWire(tp::Payload(
            pkGeneral, {tp::Nested(10, {TItem{21, "Subject"}, TItem{4, "Title"}}),
                        tp::Nested(11, {TItem{1016, "g", 1}, TItem{4, "t", 1}, TItem{1003, "a", 1}, TItem{21, "s", 1}}),
                        tp::Nested(12, {TItem{12101, "Bib ID"}, TItem{12128, "Item ID"}, TItem{8, "ISSN"}})})));
        Filters().SetConnection(connection_);
    }
    void TearDown() override
    {
        // The order matters: modules go first, then the base fixture is taken down, and the
        // collected searches and the hook are dropped before env_, in which they were made, is
        // destroyed.
        env_->FreeModules();
        TUiTest::TearDown();
        handedOver_.clear();
        SetSearchHandOver(nullptr);
        env_.reset();
    }

    TSearchFilters& Filters() { return *dynamic_cast<TSearchFilters*>(connection_->GetSearchFilters()); }
    std::string HandedOverPqf(size_t index = 0) const
    {
        // A missing search gives a readable text instead of an access past the end, so a failed
        // comparison says what happened.
        if (index >= handedOver_.size()) return "<nothing handed over>";
        return Pqf(handedOver_[index]->GetSearchRequest().GetQuery().GetRoot());
    }

    // Does what Execute does up to the modal loop, so tests can set controls and click without
    // blocking. An empty set name leaves DEFAULT in place. The caller frees the form.
    TRefineSearchForm* NewRefine(const std::string& original, const std::string& setName)
    {
        auto* form = new TRefineSearchForm(&ui::Application());
        form->SetConnection(connection_);
        form->SetOriginalSearch(original);
        if (!setName.empty()) form->SetResultSetName(setName);
        form->PrepareForConnection();
        return form;
    }

    std::unique_ptr<opac_test::TSearchFormTestEnvironment> env_;
    std::vector<TAPISearchPtr> handedOver_;
    TConnection* connection_ = nullptr;
};

TEST_F(RefineSearchTest, TheSetIsJoinedWithTheFirstOperatorToTheTerms)
{
    // The operators are rows of the two combo boxes. In the third case row 2 joins cat and dog
    // with @not first, then row 1 puts the set on the left with @or. With an empty second term the
    // second operator is not used.
    const struct {
        const char* SetName;
        int FirstOperator;
        const char* Second;
        int SecondOperator;
        const char* Pqf;
    } cases[] = {
        {"", 2, "", 0, "@not @set DEFAULT @attr 4=2 @attr 1=1016 cat"},
        {"R7", 0, "", 0, "@and @set R7 @attr 4=2 @attr 1=1016 cat"},
        {"R7", 1, "dog", 2, "@or @set R7 @not @attr 4=2 @attr 1=1016 cat @attr 4=2 @attr 1=1016 dog"},
        {"R7", 0, "dog", 3, "@and @set R7 @prox * @attr 4=2 @attr 1=1016 cat @attr 4=2 @attr 1=1016 dog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pqf);
        handedOver_.clear();
        TRefineSearchForm* form = NewRefine("dogs", c.SetName);
        // The blanks around cat must not reach the query.
        form->FirstTermEdit->SetText("  cat ");
        form->SecondTermEdit->SetText(c.Second);
        form->FirstOperatorCombo->SetItemIndex(c.FirstOperator);
        form->SecondOperatorCombo->SetItemIndex(c.SecondOperator);
        Click(form->SearchBtn);
        EXPECT_EQ(form->GetModalResult(), ui::mrOk);
        // The form can go before the checks because the search now belongs to handedOver_; a
        // failing ASSERT below then leaves no form behind.
        ui::TComponent::Free(form);
        ASSERT_EQ(handedOver_.size(), 1u);
        EXPECT_TRUE(MatchesPattern(HandedOverPqf(), c.Pqf)) << HandedOverPqf();
        EXPECT_EQ(handedOver_[0]->GetPresentRequest().GetElementSetName(), "B");
        EXPECT_FALSE(handedOver_[0]->GetQueryText().empty());
    }
}

// Two refusals in one dialog: a second term without a first, and NEAR between different
// categories. The same form is clicked twice, which also shows that a refusal leaves it usable.
TEST_F(RefineSearchTest, NearAcrossCategoriesAndAMissingFirstTermKeepTheDialogOpen)
{
    TRefineSearchForm* form = NewRefine("dogs", "");
    // Expectations are queued before the click, since the message is answered while the click is
    // still being handled.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "You must provide at least one term in the first term box.");
    form->SecondTermEdit->SetText("dog");
    Click(form->SearchBtn);
    EXPECT_EQ(form->GetModalResult(), ui::mrNone);

    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Proximity Search can only be performed on two terms from the same category.");
    form->FirstTermEdit->SetText("cat");
    // Row 1 belongs to another category than row 0, which the first term still uses, and operator
    // row 3 is NEAR, so joining the trees fails although each term parses.
    form->SecondTypeCombo->SetItemIndex(1);
    form->SecondOperatorCombo->SetItemIndex(3);
    Click(form->SearchBtn);
    EXPECT_EQ(form->GetModalResult(), ui::mrNone);
    Responder().VerifyAndClear();
    EXPECT_TRUE(handedOver_.empty());
    ui::TComponent::Free(form);
}

TEST_F(RefineSearchTest, TheLocationFilterIsAskedAboutAndCancelSendsNothing)
{
    // The location needs both an id and its selection; the id 10001 reappears in the Yes query
    // under attribute 8999.
    Filters().SetLocationId(0, 10001);
    Filters().SetLocationSelected(0, true);
    const struct {
        ui::TModalResult Answer;
        const char* Pqf;
        bool Sent;
    } cases[] = {
        {ui::mrYes, "@and @set DEFAULT @and @attr 4=2 @attr 1=1016 cat @attr 1=8999 10001", true},
        {ui::mrNo, "@and @set DEFAULT @attr 4=2 @attr 1=1016 cat", true},
        {ui::mrCancel, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pqf);
        handedOver_.clear();
        // Starts from the opposite of the expected value for Yes and No, so the later check passes
        // only if the answer was really stored. For Cancel the flag is not checked.
        Filters().UseFilters = c.Answer != ui::mrYes;
        TRefineSearchForm* form = NewRefine("dogs", "");
        form->FirstTermEdit->SetText("cat");
        Responder().ExpectMessage(c.Answer, ui::TMsgDlgType::mtConfirmation, kUseFiltersQuestion);
        Click(form->SearchBtn);
        Responder().VerifyAndClear();
        // Cancel leaves the dialog open with mrNone, just like a refused term.
        EXPECT_EQ(form->GetModalResult(), c.Sent ? ui::mrOk : ui::mrNone);
        ui::TComponent::Free(form);
        ASSERT_EQ(handedOver_.size(), c.Sent ? 1u : 0u);
        if (c.Sent) {
            EXPECT_EQ(HandedOverPqf(), c.Pqf);
            EXPECT_EQ(Filters().UseFilters, c.Answer == ui::mrYes);
        }
    }
}

TEST_F(RefineSearchTest, KeywordHelpListsTheServersCategoriesElseTheBuiltInOnes)
{
    auto* help = new TKeywordSearchHelpForm(&ui::Application());
    EXPECT_EQ(help->HintsMemo->GetLines().GetCount(), 56);
    EXPECT_EQ(help->ExamplesMemo->GetLines().GetCount(), 21);
    EXPECT_EQ(help->HintsMemo->GetLines().Get(0), "HINTS FOR BUILDING KEYWORD SEARCH QUERIES");
    EXPECT_EQ(help->ExamplesMemo->GetLines().Get(20), "t:\"The l?st hope\"");
    // Every example the help gives parses.
    for (const std::string& line : TKeywordSearchHelpForm::ExampleLines()) {
        // Blank lines and lines starting with E are passed over; the rest must parse as queries.
        if (line.empty() || line.front() == 'E') continue;
        SCOPED_TRACE(line);
        // Parses without a connection, so the examples cannot depend on what a server offers.
        TExpertSearchParser parser(nullptr, 11);
        EXPECT_TRUE(parser.ParseQuery(line, 1016));
    }
    help->FillCategories();
    ASSERT_EQ(help->CategoriesMemo->GetLines().GetCount(), 11);
    EXPECT_EQ(help->CategoriesMemo->GetLines().Get(0).substr(0, 2), "a\t");
    EXPECT_EQ(help->CategoriesMemo->GetLines().Get(10).substr(0, 3), "nt\t");
    // SetConnection refills the list by itself: the 11 lines give way to the four keyword types
    // stored in SetUp, the second of which is t.
    help->SetConnection(connection_);
    ASSERT_EQ(help->CategoriesMemo->GetLines().GetCount(), 4);
    EXPECT_EQ(help->CategoriesMemo->GetLines().Get(1).substr(0, 2), "t\t");
    ui::TComponent::Free(help);
}

// ---------------------------------------------------------------------------

class SearchLinkTest : public RefineSearchTest {
protected:
    std::vector<std::string>& Calls() { return env_->Windows->Calls; }
    // Use and type are passed as strings, as a link carries them, so that cases such as -1 or an
    // unknown type can be tried.
    void Follow(const std::string& term, const std::string& use, const std::string& type)
    {
        auto link = std::make_shared<TOPACSearchLink>();
        link->SetTerm(term);
        link->SetUseAttribute(use);
        link->SetLinkType(type);
        link->Execute(connection_);
    }
};

TEST_F(SearchLinkTest, TheKindComesFromTheLinkTypeElseFromTheFirstListHoldingTheUse)
{
    const char* const invalid = "The search type selected for this search hyperlink is invalid.  You may change the "
                                "search type by modifying the appropriate view in the Wemble.";
    // Use 1003 is only in the keyword list, so it becomes a keyword search. Use 21 is in both
    // lists and browsing wins, unless KW asks for keywords. An unknown type such as XX counts as
    // none. The question mark in knew? is searched as a literal character. For CN the note prefix
    // is removed and use 12101 becomes 12128, recorded as 128. Uses -1 and 99 are in no list and
    // are refused.
    const struct {
        const char* Term;
        const char* Use;
        const char* Type;
        const char* Call;
        const char* Pqf;
        bool Refused;
    } cases[] = {
        {"Twain", "1003", "", "", "1=1003", false},
        {"Physics", "21", "", "OpenBrowse Physics 21", "", false},
        {"Who knew?", "21", "KW", "", "knew{?}", false},
        {"Physics", "21", "XX", "OpenBrowse Physics 21", "", false},
        {"OVELNOTEI000000123", "12101", "CN", "ShowItem 000000123 128", "", false},
        {"Physics", "-1", "BR", "", "", true},
        {"Physics", "99", "KW", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Term) + " " + c.Use + " " + c.Type);
        Calls().clear();
        handedOver_.clear();
        if (c.Refused) Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, invalid);
        Follow(c.Term, c.Use, c.Type);
        Responder().VerifyAndClear();
        // An empty Call or Pqf means that nothing of that kind may happen, so each case also rules
        // out the other route.
        if (*c.Call) {
            ASSERT_EQ(Calls().size(), 1u);
            EXPECT_EQ(Calls()[0], c.Call);
        } else {
            EXPECT_TRUE(Calls().empty());
        }
        if (*c.Pqf) {
            ASSERT_EQ(handedOver_.size(), 1u);
            EXPECT_NE(HandedOverPqf().find(c.Pqf), std::string::npos) << HandedOverPqf();
        } else {
            EXPECT_TRUE(handedOver_.empty());
        }
    }
}

TEST_F(SearchLinkTest, NoConnectionIsReported)
{
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "No connection to the database.");
    TOPACSearchLink link;
    link.SetUseAttribute("21");
    // A null connection must end in the message before the link looks up any search type.
    link.Execute(nullptr);
    Responder().VerifyAndClear();
}

TEST_F(SearchLinkTest, ControlNumberTermsLoseNotePrefixesAndBibIdsKeepTheirTrailingDigits)
{
    const struct {
        const char* Term;
        int Use;
        const char* Adjusted;
        int AdjustedUse;
    } cases[] = {
        {"OVELNOTEI000000123", 12101, "000000123", 12128},
        {"OVELNOTEH000000042", 12101, "000000042", 12104},
        {"ocm4711", 12101, "4711", 12101},
        {"4711x", 12101, "4711x", 12101},
        {"ocm4711", 8, "ocm4711", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Term);
        // Both arguments are changed in place, so each case works on its own copies.
        std::string term = c.Term;
        int use = c.Use;
        TOPACSearchLink::AdjustControlNumber(term, use);
        EXPECT_EQ(term, c.Adjusted);
        EXPECT_EQ(use, c.AdjustedUse);
    }
}

TEST_F(SearchLinkTest, LinkTypesOnlyEverAddAKind)
{
    TOPACSearchLink link;
    // The kinds add up over the calls: after BR and KW both hold, and the empty type clears the
    // stored text without clearing either kind.
    link.SetLinkType("BR");
    link.SetLinkType("KW");
    link.SetLinkType("");
    EXPECT_TRUE(link.IsBrowse());
    EXPECT_TRUE(link.IsKeyword());
    EXPECT_FALSE(link.IsControlNumber());
    EXPECT_EQ(link.GetLinkType(), "");
    InstallSearchLinks();
    EXPECT_NE(std::dynamic_pointer_cast<TOPACSearchLink>(CreateSearchLink()), nullptr);
    // The factory is global, so it is removed again for the tests that follow.
    SetSearchLinkFactory(nullptr);
}

TEST(NoteKeys, AreThePrefixAndTheIdWithAtLeastNineDigits)
{
    // Padding sets a minimum, not a fixed width: 7 becomes 000000007, while the ten digits of
    // 1234567890 are kept in full.
    EXPECT_EQ(TNotesSearchManager::NoteKey(TNotesSearchManager::kItemNotePrefix, 7), "OVELNOTEI000000007");
    EXPECT_EQ(TNotesSearchManager::NoteKey(TNotesSearchManager::kHoldingsNotePrefix, 1234567890),
              "OVELNOTEH1234567890");
    // Anything that is not a prefix followed by a number that fits gives -1: letters, no digits, a
    // foreign prefix, or 99999999999, which is above the 32-bit limit of 2147483647. The ten-digit
    // 1234567890 still fits.
    const struct {
        const char* Key;
        int Id;
    } cases[] = {
        {"OVELNOTEI000000007", 7},
        {"OVELNOTEH1234567890", 1234567890},
        {"OVELNOTEIabc", -1},
        {"OVELNOTEI", -1},
        {"OVELNOTEI99999999999", -1},
        {"note 7", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(TNotesSearchManager::IdOfKey(c.Key), c.Id);
    }
}

}  // namespace
}  // namespace halvex
