// The acquisitions search databases seen by yaz-client: the demo order
// "War and Peace" found by its title as a GRS-1 order-line hit, a use
// the receipts do not index matching every received entry, a use none of
// them reads refused, and the test hook's bulk lines.
#include "server/acquisitions/acq_search_databases.h"

#include <gtest/gtest.h>

#include "server/server_test_support.h"

namespace halvex::server {
namespace {

TEST(AcqSearchDatabasesYaz, YazClientFindsTheDemoOrderLineByItsTitle)
{
    testing::TTestServer server;
    AddDemoAcqSearchOrders(server.Catalogue());
    const auto found = testing::RunYazClient("auth alice/secret\n" + server.OpenCommand() +
                                             "\nbase DEFAULT-ACQ_PO\nformat grs-1\nelements B\nfind @attr 1=4 war\n"
                                             "show 1\nfind @attr 1=4 WAR @attr 1=4 peace\nclose\n");
    ASSERT_EQ(found.ExitCode, 0) << found.Output;
    EXPECT_NE(found.Output.find("Number of hits: 1"), std::string::npos) << found.Output;
    EXPECT_NE(found.Output.find("1.2.840.10003.13.1000.24.48"), std::string::npos) << found.Output;
    EXPECT_NE(found.Output.find("(4,5) War and Peace"), std::string::npos) << found.Output;
    EXPECT_NE(found.Output.find("(4,33) ED / 5500"), std::string::npos) << found.Output;

    // The receipts index no invoice number: every received entry answers it.
    const auto all = testing::RunYazClient("auth alice/secret\n" + server.OpenCommand() +
                                           "\nbase DEFAULT-ACQ_RCPT\nfind @attr 1=1016 x\n"
                                           "find @and @attr 1=5002 INV-1 @attr 1=4 war\nclose\n");
    ASSERT_EQ(all.ExitCode, 0) << all.Output;
    const size_t first = all.Output.find("Number of hits: ");
    ASSERT_NE(first, std::string::npos) << all.Output;
    EXPECT_NE(all.Output.find("Number of hits: 1", first + 1), std::string::npos) << all.Output;
}

TEST(AcqSearchDatabasesYaz, AUseNoDatabaseReadsIsRefusedAndBulkLinesAreTheVendors)
{
    testing::TTestServer server;
    AddAcqSearchBulkOrderLines(server.Catalogue(), 232, 150, "USD");
    std::string script = "auth alice/secret\n" + server.OpenCommand() + "\nformat grs-1\nelements B\n";
    for (const char* database : {kAcqSearchPODatabase, kAcqSearchReceiptDatabase, kAcqSearchInvoiceDatabase,
                                 kAcqSearchPaymentDatabase, kAcqSearchAccountDatabase, kAcqSearchRequestDatabase})
        script += std::string("base ") + database + "\nfind @attr 1=9999 war\n";
    script += "base DEFAULT-ACQ_PO\nfind @attr 1=5057 232\nshow 150\nclose\n";
    const auto run = testing::RunYazClient(script);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    size_t unsupported = 0;
    for (size_t at = 0; (at = run.Output.find("[114]", at)) != std::string::npos; ++at) ++unsupported;
    EXPECT_EQ(unsupported, 6u) << run.Output;
    EXPECT_NE(run.Output.find("Number of hits: 150"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("(4,33) BULK / 232-2"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("(4,10) USD"), std::string::npos) << run.Output;
}

}  // namespace
}  // namespace halvex::server
