// The invoice desk through yaz-client: the demo invoices by number, vendor
// and reference joined with AND, a use the desk does not know, and the
// orders offered for invoicing by id and line.
#include "server/acquisitions/invoices.h"

#include <gtest/gtest.h>

#include "server/server_test_support.h"

namespace halvex::server {
namespace {

TEST(InvoiceDeskYaz, YazClientFindsTheDemoInvoicesAndTheOrdersForInvoicing)
{
    testing::TTestServer server;
    const struct {
        const char* Database;
        const char* Query;
        const char* Expected;
    } cases[] = {
        {"DEFAULT-INVOICES", "@attr 1=5002 INV-7001", "Number of hits: 1"},
        {"DEFAULT-INVOICES", "@attr 1=5057 101", "Number of hits: 3"},
        {"DEFAULT-INVOICES", "@and @attr 1=5002 INV-7003 @attr 1=5063 9003", "Number of hits: 1"},
        {"DEFAULT-INVOICES", "@and @attr 1=5002 INV-7003 @attr 1=5063 9002", "Number of hits: 0"},
        {"DEFAULT-INVOICES", "@attr 1=4 INV-7001", "114"},
        {"DEFAULT-INVOICEPOS", "@and @attr 1=5009 5001 @attr 1=5056 2", "Number of hits: 1"},
        {"DEFAULT-INVOICEPOS", "@and @attr 1=5009 AB/100 @attr 1=5093 0", "Number of hits: 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Query);
        const auto result = testing::RunYazClient("auth alice/secret\n" + server.OpenCommand() + "\nbase " +
                                                  c.Database + "\nfind " + c.Query + "\nclose\n");
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_NE(result.Output.find(c.Expected), std::string::npos) << result.Output;
    }
}

}  // namespace
}  // namespace halvex::server
