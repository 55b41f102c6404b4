#pragma once
// The stand-in with the demo bulk serials title and a session on it, for
// the bulk serials windows' loopback tests.

#include <memory>

#include "client/acqz/serials/bulk_serials_checkin_form.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/records/marc_flavour.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/bulk_serials.h"
#include "server/server_test_support.h"

namespace halvex {

class TBulkSerialsLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterSerialsMessageClasses();
        RegisterAcquisitionsAddResponse();
        RegisterExtendedServicesClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        demo_ = server::AddDemoBulkSerials(server_->Catalogue());
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        TMARCFlag::SetCurrentConnectionSource(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }

    // "Bulk Serials Check-in" of the demo title, as the record view opens it.
    TBulkSerialsCheckinForm& Open()
    {
        return *TBulkSerialsCheckinForm::ShowBulkSerialsCheckin(&session_->Connection(), demo_.ControlNumber);
    }
    // As the user's click on a row's tick box does it.
    static void Tick(ui::TStringTree* tree, int row, bool ticked)
    {
        ui::TVirtualNode* node = tree->GetRoot(row);
        tree->SetCheckState(node, ticked ? 1 : 0);
        tree->OnChecked(tree, node);
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    server::TDemoBulkSerials demo_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

}  // namespace halvex
