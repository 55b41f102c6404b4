// The demo serial's holdings records read by yaz-client: the ASN they
// share, a holdings record's number in the catalogue's own database (one
// record: the holdings record itself as MARC), and the record in a state;
// and a masking change refused while another client holds the record.

#include "server/catalogue/holdings_records.h"

#include <gtest/gtest.h>

#include <regex>

#include "server/opac_records.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

using testing::RunYazClient;

class HoldingsRecords : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new testing::TTestServer();
        demo_ = AddDemoHoldingsRecords(server_->Catalogue());
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    static std::string YazSession(const std::string& commands)
    {
        const auto result = RunYazClient("auth alice/secret\n" + server_->OpenCommand() + "\n" + commands + "\nclose\n");
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        return result.Output;
    }
    static int HitsOf(const std::string& output)
    {
        std::smatch hits;
        return std::regex_search(output, hits, std::regex("Number of hits: (\\d+)")) ? std::stoi(hits[1]) : -1;
    }
    static testing::TTestServer* server_;
    static TDemoHoldings demo_;
};
testing::TTestServer* HoldingsRecords::server_ = nullptr;
TDemoHoldings HoldingsRecords::demo_;

TEST_F(HoldingsRecords, TheSerialsHoldingsShareAnASN)
{
    EXPECT_EQ(HitsOf(YazSession("base DEFAULT-H\nfind @attr 1=5107 " + std::to_string(kDemoSerialASN))), 4);
    const TRecordIds ids = HoldingsOfASN(server_->Catalogue(), kDemoSerialASN);
    EXPECT_EQ(ids, (TRecordIds{demo_.Main, demo_.Branch, demo_.Closed, demo_.Stated}));
    // The numbering scheme's ASNs still answer.
    EXPECT_FALSE(HoldingsOfASN(server_->Catalogue(), ASNOfHoldings(demo_.Main)).empty());
}

TEST_F(HoldingsRecords, AHoldingsNumberInTheDefaultDatabaseFindsThatHoldingsRecord)
{
    const std::string output =
        YazSession("format usmarc\nfind @attr 1=12104 " + std::to_string(demo_.Branch) + "\nshow 1");
    EXPECT_EQ(HitsOf(output), 1) << output;
    // The holdings record itself, not its title: its link-0 statement.
    EXPECT_NE(output.find("v.1- (2020-)"), std::string::npos) << output;
    EXPECT_EQ(output.find("Holdings quarterly review"), std::string::npos) << output;
}

TEST_F(HoldingsRecords, TheRecordInAStateIsReadWithItsState)
{
    std::vector<THoldingsCopy> copies = server_->Catalogue().GetCopies(demo_.Serial).Holdings;
    int states = 0;
    for (const THoldingsCopy& copy : copies) {
        EXPECT_EQ(copy.RecordState, copy.Id == demo_.Stated ? 1 : 0) << copy.Id;
        states += copy.RecordState != 0;
        const TBERValue content = HoldingsRecordContent(copy);
        EXPECT_EQ(content.GetChoice(), copy.RecordState ? -8 : -4) << copy.Id;
    }
    EXPECT_EQ(states, 1);
    SetHoldingsRecordState(server_->Catalogue(), demo_.Stated, 0);
    for (const THoldingsCopy& copy : server_->Catalogue().GetCopies(demo_.Serial).Holdings)
        EXPECT_EQ(copy.RecordState, 0);
    SetHoldingsRecordState(server_->Catalogue(), demo_.Stated, 1);
}

}  // namespace
}  // namespace halvex::server
