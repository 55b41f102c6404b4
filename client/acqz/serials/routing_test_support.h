#pragma once
// The routing windows' tests: the stand-in with its demo routing serial and
// a logged-in session, the records the windows are opened on, and a
// screenshot.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "client/cat/items/holdings_search.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/canvas.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serial_routing.h"
#include "server/server_test_support.h"

namespace halvex::routing_testing {

// The classes the program joins at start, the stand-in and alice's session.
struct TRoutingDesk {
    TRoutingDesk()
    {
        RegisterSerialsMessageClasses();
        RegisterAcquisitionsAddResponse();
        RegisterCirculationClasses();
        Demo = server::AddDemoSerialRouting(Server.Catalogue());
        Session = std::make_unique<opac_test::TOPACSession>(Server.Port(), "alice", "secret");
    }
    TConnection& Connection() { return Session->Connection(); }
    TPartialPtr<TMARCRec> Holdings(int64_t id)
    {
        return TAPIHoldingsSearch::FetchRecord(SearchConnectionOf(Connection()), std::to_string(id), 1, 12104);
    }
    // The patron as Patron Information has it (001 "ovel" and the id).
    TPartialPtr<TMARCRec> Patron(const std::string& barcode)
    {
        TAPISearchPtr search = TCirculationSearch::Create(SearchConnectionOf(Connection()), kPatronInfoSuffix,
                                                          barcode, kCircUsePatronBarcode, kCircPatronInfoSyntax);
        search->Execute();
        const auto* iso = dynamic_cast<const TXarRecExt2709*>(search->FindRecord(1));
        return iso ? TMARCRecFactory::CreateRecord(iso->RecordData(), kMARC21RecordSyntax) : nullptr;
    }
    std::vector<int64_t> Stored(int64_t holdings) { return server::RoutingPatrons(Server.Catalogue(), holdings); }

    server::testing::TTestServer Server;
    server::TDemoRoutingLists Demo;
    std::unique_ptr<opac_test::TOPACSession> Session;
};

inline void Shoot(ui::TForm& form, const std::string& path)
{
    const ui::TBitmap shot = form.Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    EXPECT_TRUE(shot.SaveToFile(path));
}

}  // namespace halvex::routing_testing
