// The records kept in a record state, asked for by yaz-client on
// "IR-Extend-1": each criterion alone and together, and the patron saves
// beside them.

#include "server/catalogue/record_states.h"

#include <gtest/gtest.h>

#include <regex>

#include "server/customer/customer_patrons.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

using testing::RunYazClient;

class RecordStates : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new testing::TTestServer();
        AddDemoStateRecords(server_->Catalogue());
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    static int Hits(const std::string& query)
    {
        const auto result = RunYazClient("auth alice/secret\n" + server_->OpenCommand() +
                                         "\nbase IR-Extend-1\nfind @attrset 1.2.840.10003.3.3 " + query + "\nclose\n");
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        std::smatch hits;
        return std::regex_search(result.Output, hits, std::regex("Number of hits: (\\d+)")) ? std::stoi(hits[1]) : -1;
    }
    static testing::TTestServer* server_;
};
testing::TTestServer* RecordStates::server_ = nullptr;

TEST_F(RecordStates, YazClientFindsStateRecordsByEachCriterion)
{
    struct {
        const char* Query;
        int Hits;
    } const cases[] = {
        {"@attr 1=7 101", 4},
        {"@attr 1=7 \"900003 101\"", 1},
        {"@attr 1=7 102", 1},
        {"@and @attr 1=7 101 @attr 1=1 alice", 2},
        {"@and @attr 1=7 101 @attr 1=2001 2", 1},
        {"@and @attr 1=7 101 @attr 1=2002 s", 1},
        {"@and @attr 1=7 101 @attr 1=2003 a", 4},
        {"@and @attr 1=7 101 @attr 1=2004 import-2026-12.mrc", 1},
        {"@and @attr 1=7 101 @attr 1=2005 7", 1},
        {"@and @attr 1=7 101 @and @attr 1=3 @attr 2=4 20261208 @attr 1=3 @attr 2=2 20261209", 2},
        {"@and @attr 1=7 101 @attr 1=3 @attr 2=2 20261130", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Hits(c.Query), c.Hits) << c.Query;
}

TEST_F(RecordStates, DeletingAPackageByNameRemovesTheKeptRecordOnly)
{
    TCatalogue scratch(":memory:");
    TRecordState state;
    state.User = "alice";
    state.Iso = BuildIso(TIsoRecord{"00000nam a2200000 a 4500", {{"245", DataField("10", {{'a', "x"}})}}});
    const int64_t id = KeepRecordState(scratch, state);
    EXPECT_GE(id, kRecordStateIdBase);
    EXPECT_FALSE(DeleteRecordStatePackage(scratch, "no such name"));
    EXPECT_FALSE(DeleteRecordStatePackage(scratch, KeptPackageName(3)));  // a patron's save
    EXPECT_EQ(RecordStateCount(scratch), 1);
    EXPECT_TRUE(DeleteRecordStatePackage(scratch, KeptPackageName(id)));
    EXPECT_EQ(RecordStateCount(scratch), 0);
    EXPECT_FALSE(DeleteRecordStatePackage(scratch, KeptPackageName(id)));
    // A deleted package presents as a diagnostic.
    EXPECT_EQ(PresentKeptStateRecord(scratch, id, "", "").GetChoice(), 2);
}

}  // namespace
}  // namespace halvex::server
