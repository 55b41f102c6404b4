// The customer's binding databases seen by yaz-client: a binder's lists
// found by its vendor id as GRS-1 records of the binding-list schema, with
// their titles and bound copies.
#include "server/customer/binding.h"

#include <gtest/gtest.h>

#include "server/server_test_support.h"
#include "server/test_passwords.h"

namespace halvex::server {
namespace {

TEST(BindingYaz, YazClientFindsABindersLists)
{
    testing::TTestServer server;
    server.Catalogue().SetUser({"dora", test_passwords::kDora, false, "customer"});
    const auto found = testing::RunYazClient("auth dora/reasons\n" + server.OpenCommand() +
                                             "\nbase DEFAULT-QEL_BINDING_LIST\nformat grs-1\nfind @attr 1=13004 4\n"
                                             "show 1\nfind @and @attr 1=13004 4 @attr 1=13003 4\nshow 1\n"
                                             "find @attr 1=13004 999\nclose\n");
    ASSERT_EQ(found.ExitCode, 0) << found.Output;
    EXPECT_NE(found.Output.find("Number of hits: 4"), std::string::npos) << found.Output;
    EXPECT_NE(found.Output.find("1.2.840.10003.13.1000.24.61"), std::string::npos) << found.Output;
    EXPECT_NE(found.Output.find("(4,2) BL-2026-0001"), std::string::npos) << found.Output;
    EXPECT_NE(found.Output.find("(4,13) The Voyage of the Beagle"), std::string::npos) << found.Output;
    // The bound list: its titles on both sides, its copies' barcodes.
    EXPECT_NE(found.Output.find("(4,2) BL-2026-0005"), std::string::npos) << found.Output;
    EXPECT_NE(found.Output.find("(4,48) 39200000005002"), std::string::npos) << found.Output;
    EXPECT_NE(found.Output.find("Number of hits: 0"), std::string::npos) << found.Output;
}

}  // namespace
}  // namespace halvex::server
