// The claim statuses a user may choose, by the permissions of the stand-in
// server's demo profiles: the clerk is denied "Deleted", the librarian's
// list names no claim status and so hides none.

#include <gtest/gtest.h>

#include "client/acqz/claims/claim_codes.h"
#include "client/opac/search/titles_search_test_support.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using ClaimStatusChoicesTest = ui::testing::TUiTest;

TEST_F(ClaimStatusChoicesTest, ADeniedStatusIsNoChoiceButKeepsItsName)
{
    server::testing::TTestServer server;
    struct Case {
        const char* user;
        const char* password;
        int count;
        const char* last;
    };
    for (const Case& c : {Case{"bob", "builder", 9, "Draft"}, Case{"alice", "secret", 10, "Deleted"}}) {
        opac_test::TOPACSession session(server.Port(), c.user, c.password);
        ASSERT_TRUE(session.IsInitialized()) << c.user;
        TClaimsStatusesManager statuses;
        ui::TStringList choices;
        statuses.FillStrings(choices, &session.Connection());
        EXPECT_EQ(choices.GetCount(), c.count) << c.user;
        EXPECT_EQ(choices.Get(choices.GetCount() - 1), c.last) << c.user;
        EXPECT_EQ(choices.Get(0), "None") << c.user;
        // A claim in that status still shows it.
        EXPECT_EQ(statuses.FindName(csDeleted), "Deleted");
    }
}

}  // namespace
}  // namespace halvex
