// The search-start routines without a server: what each control-number
// search type leads to (a prepared search, a window of another module, or a
// message), the ISSN check, the filter question, and the titles search
// manager's report of a diagnostic that came with hits.

#include <gtest/gtest.h>

#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/opac_test_support.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/search_filters.h"
#include "client/opac/search/search_start.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/ui_testing.h"
#include "utilities/message_lookup.h"

namespace halvex {
namespace {

using namespace ui::testing;
using opac_test::Pqf;

// Expected as string 5 of the request for every title and holdings search in the table below; the
// patron searches expect the next constant instead.
constexpr const char* kGRS1 = "1.2.840.10003.5.105";
constexpr const char* kPatronSyntax = "1.2.840.10003.5.1000.24.31";

// Expected texts are built from the same caption lookup, so a reworded caption does not break the
// cases.
std::string Caption(int use) { return GetSearchAttributeCaption(std::to_string(use), 2); }

// Database, query, element sets, syntax, present count, kind and text of a
// prepared search.
std::string Describe(TAPISearch& search)
{
    TXarSearchRequest& request = search.GetSearchRequest();
    // One flat string lets a case compare the whole request at once, and a failure prints all of
    // it. The query text comes last, so a search without one ends in "kind 0 | ", which is what
    // the patron cases expect.
    return request.GetString(2) + " | " + Pqf(request.GetQuery().GetRoot()) + " | " + request.GetString(3) + "/" +
           request.GetString(4) + " | " + request.GetString(5) + " | " + std::to_string(search.GetWindowCount()) +
           " | kind " + std::to_string(search.GetSearchKind()) + " | " + search.GetQueryText();
}

// Gives each test a connection entry, recording windows and a hand-over that catches prepared
// searches. What a routine did can then be read from three places: handed_ for searches,
// windows_->Calls for windows of other modules, and the responder for messages.
class SearchStartTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Comes before the connection is added, because Filters() relies on the connection holding
        // a TSearchFilters.
        InstallSearchFilters();
        old_ = ui::Create<TOldMessagesModule>(&ui::Application());
        SetOldMessagesModule(&old_->GetMessageTable());
        windows_ = std::make_shared<opac_test::TRecordingOPACWindows>();
        // With this off, the 12104 case is recorded as "ShowHoldingsSearch DEFAULT-H HI", without
        // a hit count after it.
        windows_->RunHoldingsSearch = false;
        SetOPACWindows(windows_);
        // The search arrives by value and is gone when the lambda returns, so it is described at
        // once and only the text is kept. The lambda holds this, which is why TearDown has to
        // replace it.
        SetSearchHandOver([this](TAPISearchPtr search, bool) { handed_.push_back(Describe(*search)); });
        TConnectionSettings entry;
        entry.Name = "halvex";
        entry.Address = "127.0.0.1";
        entry.Port = 1;
        // The expected databases derive from this name: DEFAULT for titles, DEFAULT-H for holdings
        // and DEFAULT:PATINFO for patrons.
        entry.DefaultDatabase = "DEFAULT";
        connection_ = handler_.AddConnection(entry, true);
    }
    void TearDown() override
    {
        // The hand-over is global and points into this fixture; left in place, it would write into
        // a destroyed object when a later search is handed over.
        SetSearchHandOver(nullptr);
        // windows_ is declared before handler_ and so is destroyed after it. Dropping the search
        // here keeps it from outliving the connection handler.
        windows_->HoldingsSearch.reset();
        SetOPACWindows(nullptr);
        // The global pointer refers to the table inside old_, so it is cleared before old_ is
        // freed.
        SetOldMessagesModule(nullptr);
        ui::TComponent::Free(old_);
        TUiTest::TearDown();
        SetSearchFilterFactory(nullptr);
    }

    // The cast is to a reference: filters of another type raise std::bad_cast in the test instead
    // of giving a null pointer.
    TSearchFilters& Filters() { return dynamic_cast<TSearchFilters&>(*connection_->GetSearchFilters()); }

    // Builds a one-term query by hand. The kind matters to the filter test: 0 leads to the filter
    // question there, while 4 and 5 go out without it.
    TAPISearchPtr KeywordSearch(std::uint8_t kind)
    {
        auto search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), "");
        search->SetSearchKind(kind);
        auto leaf = TXarAttrTermQueryNode::Create();
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, 1016));
        leaf->GetTerm().GetTerm().SetText("computer");
        // The leaf is moved into the query, so its attribute and term have to be set before this
        // step.
        search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
        return search;
    }

    TOldMessagesModule* old_ = nullptr;
    std::shared_ptr<opac_test::TRecordingOPACWindows> windows_;
    std::vector<std::string> handed_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

TEST_F(SearchStartTest, EachControlNumberSearchTypeGoesWhereItBelongs)
{
    const std::string idNumeric = GetNewMessage("IdNumeric");
    const std::string idToLong = GetNewMessage("IdToLong");
    const auto search = [](const std::string& text) { return "search " + text; };
    // All patron searches use attribute 12 and carry the type as a prefix of the term: "P1" with
    // 12126 becomes "126:P1". The prefix cannot be computed from the attribute, as 12138 gives 125
    // and 12175 gives 128.
    const auto patron = [&](const std::string& term) {
        return search("DEFAULT:PATINFO | @attr 1=12 " + term + " | FA/FA | " + kPatronSyntax + " | 5 | kind 0 | ");
    };
    // The first word of Outcome tells the channel: "search " is a prepared search, "message " a
    // dialog, anything else a recorded window call. Near twins mark the limits: for 12128 ten
    // digits open the item, eleven give IdToLong and a letter gives IdNumeric. Two texts are easy
    // to get wrong: 5107 has a space before its colon, and 12129 shows the caption of attribute 8.
    const struct {
        int Use;
        const char* Term;
        std::string Outcome;
    } cases[] = {
        {8, "0317-8471", search(std::string("DEFAULT | @attr 1=8 0317-8471 | FA/FA | ") + kGRS1 + " | 5 | kind 0 | " + Caption(8) + ": 0317-8471")},
        {12130, "0317-847X",
         search(std::string("DEFAULT | @attr 1=12130 0317-847X | FA/FA | ") + kGRS1 + " | 5 | kind 0 | " + Caption(12130) + ": 0317-847X")},
        {5107, "1001",
         search(std::string("DEFAULT-H | @attr 1=5107 1001 | HI/HI | ") + kGRS1 + " | 15 | kind 2 | " + Caption(5107) +
                " : 1001")},
        {5107, "10a", "message " + idNumeric},
        {12104, "55", "ShowHoldingsSearch DEFAULT-H HI"},
        {12105, "7", "ShowPatronByRecordNumber 7"},
        {12106, "42", "OpenVendor 42 0"},
        {12106, "4x", "message " + idNumeric},
        {12126, "P1", patron("126:P1")},
        {12138, "P1", patron("125:P1")},
        {12139, "P1", patron("124:P1")},
        {12140, "P1", patron("123:P1")},
        {12175, "P1", patron("128:P1")},
        {12127, "B0001", "ShowItem B0001 127"},
        {12128, "1234567890", "ShowItem 1234567890 128"},
        {12128, "12345678901", "message " + idToLong},
        {12128, "12a", "message " + idNumeric},
        {12131, "E1", "ShowItem E1 131"},
        {12135, "A1", "ShowItem A1 132"},
        {12173, "C1", "ShowItem C1 133"},
        {12129, "1234-5679",
         search(std::string("DEFAULT | @attr 1=12129 1234-5679 | F/B | ") + kGRS1 + " | 5 | kind 1 | " + Caption(8) + ": 1234-5679")},
        {12300, "77", search(std::string("DEFAULT | @attr 1=12300 77 | FA/FA | ") + kGRS1 + " | 5 | kind 0 | " + Caption(12300) + ": 77")},
        {12300, "7a", "message " + idNumeric},
        {12101, "5", search(std::string("DEFAULT | @attr 1=12101 5 | FA/FA | ") + kGRS1 + " | 5 | kind 0 | " + Caption(12101) + ": 5")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Use) + " " + c.Term);
        windows_->Calls.clear();
        handed_.clear();
        // The responder keeps messages for the whole test, so only those from this index on belong
        // to the current case.
        const size_t before = Responder().Messages().size();
        // rfind at position 0 is a starts-with test, and substr(8) drops the eight characters of
        // "message ". The answer has to be queued before the call, since the dialog asks for it
        // while the routine is still running.
        if (c.Outcome.rfind("message ", 0) == 0)
            Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, c.Outcome.substr(8));
        StartIdSearch(*connection_, c.Term, c.Use);
        std::vector<std::string> outcomes = windows_->Calls;
        for (const std::string& text : handed_) outcomes.push_back(search(text));
        for (size_t i = before; i < Responder().Messages().size(); ++i)
            outcomes.push_back("message " + Responder().Messages()[i].text);
        // All three channels are joined and compared with a single entry, so a case also fails
        // when the routine does something extra, such as showing a message and still sending the
        // search.
        EXPECT_EQ(outcomes, std::vector<std::string>{c.Outcome});
    }
}

TEST_F(SearchStartTest, TheISSNCheckRunsOnlyInTheISSNRegisterFormat)
{
    // Weights 8 down to 2 over the first seven digits, plus the check digit, must give a multiple
    // of 11. For 0317-8471 that is 0+21+6+35+32+12+14 = 120, and 120+1 = 121. For 2434-561X the
    // sum is 122, so the check value is 10, written X in either case. Length comes before the
    // hyphen: 03178471 fails as InvalidLength, while 0317/8471 has nine characters and fails as
    // MissingHyphen.
    const struct {
        const char* Term;
        const char* Failure;
    } cases[] = {
        {"0317-8471", ""},  {"0378-5955", ""},        {"2434-561X", ""},
        {"2434-561x", ""},  {"0317-847X", "InvalidDigit"}, {"03178471", "InvalidLength"},
        {"0317/8471", "MissingHyphen"}, {"03a7-8471", "InvalidDigit"}, {"0317-8472", "InvalidDigit"},
        {"0317-84711", "InvalidLength"}, {"0317-847?", "InvalidDigit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Term);
        EXPECT_EQ(CheckISSN(c.Term), c.Failure);
        // Format 0 (this connection): nothing is checked and nothing shown.
        EXPECT_TRUE(CheckISSNInput(c.Term, connection_));
    }
    EXPECT_TRUE(Responder().Messages().empty());
}

TEST_F(SearchStartTest, TheFilterQuestionDecidesWhatGoesOut)
{
    const std::string question = "Filters are turned on.  Do you wish to use them?";
    const struct {
        const char* Name;
        std::uint8_t Kind;
        ui::TModalResult Answer;  // mrNone: no question expected
        bool Handed;
        bool Filtered;
        bool UseFilters;
    } cases[] = {
        {"Yes", 0, ui::mrYes, true, true, true},
        {"No", 0, ui::mrNo, true, false, false},
        {"Cancel", 0, ui::mrCancel, false, false, false},
        {"holdings keyword", 4, ui::mrNone, true, false, false},
        {"patron keyword", 5, ui::mrNone, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        handed_.clear();
        // The filters are set up again in each round because the answer changes UseFilters.
        // Starting from false shows that only Yes turns it on.
        Filters().SetLocationId(0, 10001);
        Filters().SetLocationSelected(0, true);
        Filters().SetFondsFilter(true);
        Filters().UseFilters = false;
        if (c.Answer != ui::mrNone) Responder().ExpectMessage(c.Answer, ui::TMsgDlgType::mtConfirmation, question);
        StartKeywordSearch(*connection_, KeywordSearch(c.Kind));
        ASSERT_EQ(handed_.size(), c.Handed ? 1u : 0u);
        EXPECT_EQ(Filters().UseFilters, c.UseFilters);
        // After Cancel nothing was handed over, so handed_[0] below would not exist.
        if (!c.Handed) continue;
        // 10001 is the location set above, and 12134 is likewise expected only in a filtered
        // query; both must be present or absent together.
        EXPECT_EQ(handed_[0].find("10001") != std::string::npos, c.Filtered) << handed_[0];
        EXPECT_EQ(handed_[0].find("12134") != std::string::npos, c.Filtered) << handed_[0];
    }
    // The location question of a control-number search: No sends it unfiltered.
    handed_.clear();
    // The last round left the filters selected with UseFilters false, so the question comes up
    // again here.
    Responder().ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtConfirmation, question);
    StartControlNumberSearch(*connection_, "5", 12101, true);
    ASSERT_EQ(handed_.size(), 1u);
    EXPECT_EQ(handed_[0].find("10001"), std::string::npos);
}

TEST_F(SearchStartTest, BrowseNeedsATerm)
{
    try {
        StartBrowse(*connection_, "", 4);
        // Reached only when no exception came, so a missing error fails the test instead of
        // passing unnoticed.
        FAIL() << "no error";
    } catch (const ESearchStartErrorMessage& e) {
        EXPECT_EQ(SearchStartErrorText(e), "You must enter a search term first.");
    }
    // Not initialized: the scan option is not asked.
    StartBrowse(*connection_, "music", 4);
    // Calls is not cleared after the first attempt, so the single entry also proves that the empty
    // term opened no browse window.
    EXPECT_EQ(windows_->Calls, std::vector<std::string>{"OpenBrowse music 4"});
}

TEST_F(SearchStartTest, ADiagnosticWithHitsIsTheOneLineReported)
{
    auto fake = std::make_shared<search_test::TFakeConnection>();
    const auto nonSurrogate = [](int condition) {
        return TBERValue::Choice(130, search_test::DiagFormat(condition, "demo"));
    };
    // Answers with 2600 hits, no records returned and a diagnostic with condition 114, so the
    // manager has to fetch records itself and runs into the present answer below.
    fake->OnSearch = [&](TXarSearchRequest&) {
        TBERValue search = TBERValue::Sequence(10);
        search[1] = TBERValue::Integer(2600);
        search[2] = TBERValue::Integer(0);
        search[3] = TBERValue::Integer(1);
        search[4] = TBERValue::Boolean(true);
        search[7] = nonSurrogate(114);
        return std::make_unique<TXarSearchResponse>(fake.get(),
                                                    search_test::Received(TBERValue::Choice(23, std::move(search))));
    };
    // The present also returns no record, has status 5 (failure) and carries condition 13.
    fake->OnPresent = [&](TXarPresentRequest&) {
        TBERValue present = TBERValue::Sequence(6);
        present[1] = TBERValue::Integer(0);
        present[2] = TBERValue::Integer(1);
        present[3] = TBERValue::Integer(5);
        present[4] = nonSurrogate(13);
        return std::make_unique<TXarPresentResponse>(fake.get(),
                                                     search_test::Received(TBERValue::Choice(25, std::move(present))));
    };
    auto ui = std::make_shared<search_test::TSilentSearchUI>();
    SetSearchUI(ui);
    auto search = TAPISearch::CreateTermSearch(fake, "", 5, 1016, "halvexgen");
    // Of the two diagnostics, 114 from the search and 13 from the present, only the second is to
    // appear, and only once.
    const TXarDiagRec expected("1.2.840.10003.4.1", 13, "demo");
    TTitlesSearchManager::Create(std::move(search), false, -1)->ShowResults(true);
    EXPECT_EQ(opac_test::MessageWindowLines(), std::vector<std::string>{expected.GetMessage()});
    EXPECT_TRUE(windows_->Calls.empty());
    // The search UI is global; clearing it keeps later tests from using this one's.
    SetSearchUI(nullptr);
}

TEST_F(SearchStartTest, ATransportFailureIsNotReportedAsNoHits)
{
    auto fake = std::make_shared<search_test::TFakeConnection>();
    fake->OnSearch = [&](TXarSearchRequest&) {
        // The reply is an error object and not a search response, so there is no hit count to
        // read. The empty message window shows that this is not taken for a search with zero hits.
        return std::make_unique<TXarError>("ConnectionClosedByServer", fake.get());
    };
    auto ui = std::make_shared<search_test::TSilentSearchUI>();
    SetSearchUI(ui);
    TTitlesSearchManager::Create(TAPISearch::CreateTermSearch(fake, "", 5, 1016, "x"), false, -1)->ShowResults(true);
    EXPECT_TRUE(opac_test::MessageWindowLines().empty());
    SetSearchUI(nullptr);
}

}  // namespace
}  // namespace halvex
