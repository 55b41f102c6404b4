// Databases the OPAC's searches name, read by yaz-client: the catalogue
// under "DEFAULT" in any case, the holdings database by holdings number and
// by ASN (element set "HI"), a diagnostic for any other name, and sorting by
// call number.

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "server/opac_records.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

using testing::RunYazClient;

// One server is started before the first test and shared by all of them, so a test that changed
// its records would affect the counts in the others. Each Yaz call is a session of its own.
class OPACRoutes : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new testing::TTestServer(); }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    static std::string Yaz(const std::string& commands)
    {
        // A failed exit is recorded with EXPECT because the ASSERT macros return without a value
        // and cannot be used in a function that returns a string.
        const auto result = RunYazClient("auth alice/secret\n" + server_->OpenCommand() + "\n" + commands + "\nclose\n");
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        return result.Output;
    }
    static int Hits(const std::string& output)
    {
        std::smatch hits;
        // The first hit count in the output is taken. Output without one gives -1, which keeps a
        // search that never answered apart from one that found nothing.
        return std::regex_search(output, hits, std::regex("Number of hits: (\\d+)")) ? std::stoi(hits[1]) : -1;
    }
    static testing::TTestServer* server_;
};
testing::TTestServer* OPACRoutes::server_ = nullptr;

TEST_F(OPACRoutes, DatabasesByName)
{
    const int music = Hits(Yaz("find music"));
    // Without hits here, the comparisons below could pass on two empty results.
    ASSERT_GT(music, 0);
    EXPECT_EQ(Hits(Yaz("base default\nfind music")), music);
    EXPECT_EQ(Hits(Yaz("base DEFAULT\nfind music")), music);
    const std::string other = Yaz("base BOOKS\nfind music");
    EXPECT_EQ(Hits(other), 0) << other;
    EXPECT_NE(other.find("[109] Database unavailable"), std::string::npos) << other;
}

TEST_F(OPACRoutes, HoldingsByNumberAndByASN)
{
    TCatalogue& catalogue = server_->Catalogue();
    std::set<int64_t> asns;
    int64_t holdings = -1;
    for (int64_t title : catalogue.AllRecords())
        for (const THoldingsCopy& copy : catalogue.GetCopies(title).Holdings) {
            // The first holdings number met is kept for the search by number at the end; the set
            // gathers each ASN once.
            if (holdings < 0) holdings = copy.Id;
            asns.insert(ASNOfHoldings(copy.Id));
        }
    ASSERT_GE(holdings, 0);
    for (int64_t asn : asns) {
        SCOPED_TRACE(asn);
        const TRecordIds ids = HoldingsOfASN(catalogue, asn);
        ASSERT_FALSE(ids.empty());
        // The mapping is checked in both directions: each holdings record listed for an ASN must
        // lead back to that ASN.
        for (int64_t id : ids) EXPECT_EQ(ASNOfHoldings(id), asn);
    }
    const int64_t asn = *asns.begin();
    const std::string found = Yaz("base DEFAULT-H\nformat grs-1\nelements HI\nfind @attr 1=5107 " +
                                  std::to_string(asn) + "\nshow 1");
    // The client's count is compared with what the catalogue itself lists for the ASN.
    EXPECT_EQ(Hits(found), static_cast<int>(HoldingsOfASN(catalogue, asn).size())) << found;
    EXPECT_NE(found.find("(4,83)"), std::string::npos) << found;
    EXPECT_EQ(Hits(Yaz("base DEFAULT-H\nfind @attr 1=5107 999999")), 0);
    EXPECT_EQ(Hits(Yaz("base DEFAULT-H\nfind @attr 1=12104 " + std::to_string(holdings))), 1);
}

TEST_F(OPACRoutes, SortsByCallNumber)
{
    const std::string sorted = Yaz("find @attr 1=1016 music\nsort 1=20 <\nsort 1=20 >");
    size_t successes = 0;
    // The search resumes one character after each match, so both responses are counted; two means
    // that both sort directions were accepted.
    for (size_t at = sorted.find("SortResponse: status=success"); at != std::string::npos;
         at = sorted.find("SortResponse: status=success", at + 1))
        ++successes;
    EXPECT_EQ(successes, 2u) << sorted;
}

}  // namespace
}  // namespace halvex::server
