// Typed keyword queries and the search filters against the stand-in server
// on loopback, after the login's preloads: a typed query finds what its PQF
// twin finds through yaz-client, and each filter alone narrows a search of
// the whole demo catalogue.

#include <gtest/gtest.h>

#include <regex>

#include "client/opac/search/expert_search_parser.h"
#include "client/opac/opac_commands.h"
#include "client/opac/opac_test_support.h"
#include "client/opac/search/search_filters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/search_messages.h"
#include "server/server_test_support.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using opac_test::Pqf;

// One server serves the whole suite, while connection, login and parameters are made anew for each
// test. Hits runs a query through the client and YazHits runs one through yaz-client, so the two
// counts can be compared.
class OPACSearchLoopbackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new server::testing::TTestServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override
    {
        // Filters, the search UI and the error handler are global settings, so they are installed
        // before the connection is used and reset in TearDown.
        InstallSearchFilters();
        SetSearchUI(ui_);
        // The handler captures this fixture, which dies with the test; left in place, it would be
        // called on a destroyed object by a later parse.
        TExpertSearchParser::SetSyntaxErrorHandler([this](const std::string& text) { syntaxErrors_.push_back(text); });
        TConnectionSettings entry;
        entry.Name = "halvex";
        entry.Address = "127.0.0.1";
        entry.Port = server_->Port();
        connection_ = handler_.AddConnection(entry, true);
        // A fatal failure here skips the test body, yet TearDown still runs. Login comes first,
        // since the parameters are loaded over the logged-in connection.
        ASSERT_TRUE(opac_test::LogIn(*connection_, "alice", "secret"));
        LoadOPACParameters(*connection_);
        ASSERT_TRUE(connection_->GetParametersLoaded());
    }
    void TearDown() override
    {
        TExpertSearchParser::SetSyntaxErrorHandler(nullptr);
        SetSearchUI(nullptr);
        SetSearchFilterFactory(nullptr);
    }

    // The hits of a search for the node, with the filter's additions.
    int Hits(std::unique_ptr<TXarQueryNode> node, const std::function<void(TXarQuery&)>& filter = {})
    {
        auto search = TAPISearch::CreateForDatabase(SearchConnectionOf(*connection_), "");
        search->SetWindowCount(0);
        TXarQuery& query = search->GetSearchRequest().GetQuery();
        // The node goes in before the filter's additions, so the filter works on a query that
        // already has something to narrow.
        query.AddNode(kOperatorAnd, std::move(node));
        if (filter) filter(query);
        search->Execute();
        // EXPECT rather than ASSERT, because ASSERT can only return from a void function. The UI's
        // last error is added to the message to show why the search failed.
        EXPECT_EQ(search->GetState(), ssReady) << (ui_->Errors.empty() ? "" : ui_->Errors.back());
        return search->GetResultCount();
    }

    static int YazHits(const std::string& pqf)
    {
        // yaz-client runs these lines in order: auth has to precede the open, which sends the
        // credentials with its init request.
        const std::string out =
            server::testing::RunYazClient("auth alice secret\n" + server_->OpenCommand() + "\nfind " + pqf).Output;
        std::smatch hits;
        if (!std::regex_search(out, hits, std::regex("Number of hits: (\\d+)"))) {
            // The -1 equals no real count, so the caller's comparison fails as well.
            ADD_FAILURE() << pqf << "\n" << out;
            return -1;
        }
        return std::stoi(hits[1]);
    }

    static std::unique_ptr<TXarQueryNode> Everything()
    {
        // A leaf with two attributes and no term text; the filter test relies on it matching the
        // whole catalogue, as each filter is measured against its count.
        auto leaf = TXarAttrTermQueryNode::Create();
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(2, 103));
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, 1016));
        return leaf;
    }

    // Static, since SetUpTestSuite runs without a fixture object.
    static server::testing::TTestServer* server_;
    std::shared_ptr<search_test::TSilentSearchUI> ui_ = std::make_shared<search_test::TSilentSearchUI>();
    std::vector<std::string> syntaxErrors_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};
server::testing::TTestServer* OPACSearchLoopbackTest::server_ = nullptr;

TEST_F(OPACSearchLoopbackTest, TypedQueriesFindWhatTheirPqfTwinsFindThroughYazClient)
{
    // Each row pairs typed text with the query it must become. A prefix picks the use attribute
    // (t: gives 1=4), and a bare word takes the 1016 passed to ParseQuery. Two bare words are
    // joined by @and, + gives @or, - gives @not, a final * becomes 5=101 with #, and quotes change
    // 4=2 to 4=1. In &1 and &0 the number is the second @prox value, the distance.
    const struct {
        const char* Typed;
        const char* Twin;
    } cases[] = {
        {"t:computer", "@attr 4=2 @attr 1=4 computer"},
        {"computer workshop", "@and @attr 4=2 @attr 1=1016 computer @attr 4=2 @attr 1=1016 workshop"},
        {"t:computer + t:music", "@or @attr 4=2 @attr 1=4 computer @attr 4=2 @attr 1=4 music"},
        {"t:computer - t:workshop", "@not @attr 4=2 @attr 1=4 computer @attr 4=2 @attr 1=4 workshop"},
        {"t:comput*", "@attr 4=2 @attr 1=4 @attr 5=101 comput#"},
        {"t:\"computer science\"", "@attr 4=1 @attr 1=4 \"computer science\""},
        {"t:program &1 t:computer", "@prox 0 1 0 2 k 2 @attr 4=2 @attr 1=4 program @attr 4=2 @attr 1=4 computer"},
        {"t:computer &0 t:bible", "@prox 0 0 0 2 k 2 @attr 4=2 @attr 1=4 computer @attr 4=2 @attr 1=4 bible"},
        {"nt:bibliographical", "@attr 4=2 @attr 1=63 bibliographical"},
        {"(t:computer + t:music) - n:larson",
         "@not @or @attr 4=2 @attr 1=4 computer @attr 4=2 @attr 1=4 music @attr 4=2 @attr 1=1002 larson"},
        {"tse:\"NBS special publication\"", "@attr 4=1 @attr 1=5 \"NBS special publication\""},
        {"pp:nyu", "@attr 4=2 @attr 1=59 nyu"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        TExpertSearchParser parser(connection_, 11);
        ASSERT_TRUE(parser.ParseQuery(c.Typed, 1016)) << (syntaxErrors_.empty() ? "" : syntaxErrors_.back());
        // Compared before ReleaseRoot, which takes the tree away from the parser.
        EXPECT_EQ(Pqf(parser.GetRoot()), c.Twin);
        const int hits = Hits(parser.ReleaseRoot());
        // Without this, two empty results would count as agreement.
        EXPECT_GT(hits, 0);
        EXPECT_EQ(hits, YazHits(c.Twin));
    }
    // An unlisted category of the server's table is still a code.
    TExpertSearchParser parser(connection_, 11);
    ASSERT_TRUE(parser.ParseQuery("yr:1976", 1016));
    EXPECT_EQ(Pqf(parser.GetRoot()), "@attr 4=2 @attr 1=31 1976");
    EXPECT_EQ(Hits(parser.ReleaseRoot()), YazHits("@attr 4=2 @attr 1=31 1976"));
    // A query the parser refuses shows its message and searches nothing.
    EXPECT_FALSE(parser.ParseQuery("a:x &5 t:y", 1016));
    // The list has collected refusals since the test began, so one entry also proves that none of
    // the accepted queries reported an error. ASSERT guards the index on the next line.
    ASSERT_EQ(syntaxErrors_.size(), 1u);
    EXPECT_EQ(syntaxErrors_[0], "Proximity Search can only be performed on two terms from the same category.");
}

TEST_F(OPACSearchLoopbackTest, EachFilterAloneNarrowsASearchOfTheWholeCatalogue)
{
    const int all = Hits(Everything());
    // The unfiltered count is the yardstick for every case below; the lower bound leaves room for
    // a filter to narrow it.
    ASSERT_GT(all, 100);
    const struct {
        const char* Name;
        std::function<void(TSearchFilters&)> Set;
        // Points at the one Apply method under test; the other Apply methods are not called for
        // that case.
        void (TSearchFilters::*Apply)(TXarQuery&);
    } cases[] = {
        {"location 10001", [](TSearchFilters& f) { f.SetLocationId(1, 10001), f.SetLocationSelected(1, true); },
         &TSearchFilters::ApplyLocationFilter},
        {"collection group 2", [](TSearchFilters& f) { f.SetCollectionGroupId(0, 2), f.SetCollectionGroupSelected(0, true); },
         &TSearchFilters::ApplyCollectionGroupFilter},
        {"item class 3", [](TSearchFilters& f) { f.SetItemClassId(0, 3), f.SetItemClassSelected(0, true); },
         &TSearchFilters::ApplyItemClassFilter},
        {"circular status 1", [](TSearchFilters& f) { f.SetCircularStatusCode(0, 1), f.SetCircularStatusSelected(0, true); },
         &TSearchFilters::ApplyCircularStatusFilter},
        {"subject thesaurus 7", [](TSearchFilters& f) { f.SetHeadingLanguageId(3, 7), f.SetHeadingLanguageSelected(3, true); },
         &TSearchFilters::ApplyHeadingLanguageFilter},
        {"no orders", [](TSearchFilters&) {}, &TSearchFilters::ApplyNoOrdersFilter},
        {"no circulars", [](TSearchFilters&) {}, &TSearchFilters::ApplyNoCircularsFilter},
        {"fonds", [](TSearchFilters& f) { f.SetFondsFilter(true); }, &TSearchFilters::ApplyFondsFilter},
        {"format: books", [](TSearchFilters& f) { f.SetFormatSelected(0, true); },
         &TSearchFilters::ApplyBibliographicFilters},
        {"format: sound recordings", [](TSearchFilters& f) { f.SetFormatSelected(3, true); },
         &TSearchFilters::ApplyBibliographicFilters},
        {"language: French", [](TSearchFilters& f) { f.SetLanguageSelected(1, true); },
         &TSearchFilters::ApplyBibliographicFilters},
        {"not English", [](TSearchFilters& f) { f.SetLanguageSelected(0, true), f.IncludeLanguage = false; },
         &TSearchFilters::ApplyBibliographicFilters},
        {"nature: bibliographies", [](TSearchFilters& f) { f.SetNatureSelected(0, true); },
         &TSearchFilters::ApplyBibliographicFilters},
        {"place: New York", [](TSearchFilters& f) { f.SetPlaceSelected(0, true); },
         &TSearchFilters::ApplyBibliographicFilters},
        {"published 1970-1979", [](TSearchFilters& f) { f.PublicationYearFrom = "1970", f.PublicationYearThrough = "1979"; },
         &TSearchFilters::ApplyBibliographicFilters},
        {"context years from 1900", [](TSearchFilters& f) { f.ContextYearFrom = "1900", f.ContextYearThrough = "2100"; },
         &TSearchFilters::ApplyBibliographicFilters},
        {"entered before 1990",
         [](TSearchFilters& f) { f.BibCreateDate = {true, 0, EncodeDate(1990, 1, 1)}; },
         &TSearchFilters::ApplyBibliographicFilters},
        {"changed since 2000",
         [](TSearchFilters& f) { f.BibModifyDate = {true, EncodeDate(2000, 1, 1), EncodeDate(2100, 1, 1)}; },
         &TSearchFilters::ApplyBibliographicFilters},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // New filters for each case, so a selection made in one row cannot narrow the next.
        TSearchFilters filters;
        filters.SetConnection(connection_);
        c.Set(filters);
        const int hits = Hits(Everything(), [&](TXarQuery& query) { (filters.*c.Apply)(query); });
        // Both bounds are needed: zero hits would mean a filter that excludes everything, and the
        // full count one that narrowed nothing.
        EXPECT_GT(hits, 0);
        EXPECT_LT(hits, all);
    }
}

}  // namespace
}  // namespace halvex
