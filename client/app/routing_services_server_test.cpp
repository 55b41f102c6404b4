// The program's routing links against the stand-in server: Patron
// Information's "Patron Routing" opens the patron's routing lists, and a
// second call reuses the open window.

#include <gtest/gtest.h>

#include <string>

#include "client/acqz/serials/patron_routing_form.h"
#include "client/app/program_server_test_support.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serial_routing.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

class RoutingServicesServerTest : public app_test::TProgramServerTest {
protected:
    void SetUp() override
    {
        app_test::TProgramServerTest::SetUp();
        // The lists go in before Start, so a client that connects finds them already there.
        demo_ = server::AddDemoSerialRouting(server_.Catalogue());
        port_ = server_.Start();
    }
    connect_test::TStandInServer server_;
    server::TDemoRoutingLists demo_;
    int port_ = 0;
};

TEST_F(RoutingServicesServerTest, PatronInformationOpensThePatronsRoutingLists)
{
    TConnection* connection = LogIn(port_);
    ASSERT_NE(connection, nullptr);
    TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(*connection), kPatronInfoSuffix, "RT0001",
                                                      kCircUsePatronBarcode, kCircPatronInfoSyntax);
    search->Execute();
    // The cast gives null for a missing record as well as for one of another type, so the one
    // assertion below covers both.
    const auto* iso = dynamic_cast<const TXarRecExt2709*>(search->FindRecord(1));
    ASSERT_NE(iso, nullptr);
    TPartialPtr<TMARCRec> patron = TMARCRecFactory::CreateRecord(iso->RecordData(), kMARC21RecordSyntax);
    ASSERT_TRUE(patron);
    auto links = GetPatronInfoLinks();
    ASSERT_TRUE(links);
    links->OpenPatronRouting(connection, *patron);
    // No events are processed after the call, so the window has to exist as soon as the link
    // returns.
    auto* window = dynamic_cast<TPatronRoutingForm*>(FindFormByClass("TPatronRoutingForm"));
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetRoutingLists(), nullptr);
    EXPECT_EQ(window->GetRoutingLists()->GetCount(), 2);
    links->OpenPatronRouting(connection, *patron);
    EXPECT_EQ(FindFormByClass("TPatronRoutingForm"), window);
    window->Close();
    // Runs any events the close has queued while the server, a fixture member, still exists.
    ui::testing::ProcessEvents();
}

}  // namespace
}  // namespace halvex
