// Program start gives the record view's "Bulk Serials Check-in" the bulk
// window on the record's control number, while "Add to Purchase Order"
// still reaches the order windows, and its "Claims" opens "Claims - QEL"
// for the highlighted issues; program end takes both back.

#include <gtest/gtest.h>

#include "client/acqz/serials/bulk_serials_checkin_form.h"
#include "client/acqz/shipments/qel_claims_form.h"
#include "client/app/program_services.h"
#include "client/opac/record_view/record_view_seams.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/serials/bulk_serials_record.h"
#include "components/currency_controller.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/bulk_serials.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

class BulkSerialsProgramServices : public ui::testing::TUiTest {};

TEST_F(BulkSerialsProgramServices, TheRecordViewEntryOpensTheBulkWindow)
{
    server::testing::TTestServer server;
    const server::TDemoBulkSerials demo = server::AddDemoBulkSerials(server.Catalogue());
    opac_test::TOPACSession session(server.Port(), "alice", "secret");
    ASSERT_TRUE(session.IsInitialized());
    InstallProgramServices();
    InstallSharedCurrencyController(nullptr);

    GetRecordViewModuleService()->StartBulkCheckIn(&session.Connection(), demo.ControlNumber);
    auto* window = dynamic_cast<TBulkSerialsCheckinForm*>(FindFormByClass("TBulkSerialsCheckinForm"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetConnection(), &session.Connection());
    EXPECT_EQ(window->TitleData->GetCaption(), "BULK Gazette of the realm.");
    EXPECT_EQ(window->OrdersTree->GetRootNodeCount(), 3);
    // The order windows' services stay behind it.
    EXPECT_TRUE(GetRecordViewModuleService()->OpenPurchaseOrders().empty());
    // "Claims" gives the highlighted issues' claims to the customer's window.
    ASSERT_TRUE(window->ClaimsButton->GetEnabled());
    for (ui::TVirtualNode* node = window->ExpectedIssuesTree->GetFirst(); node;
         node = window->ExpectedIssuesTree->GetNext(node))
        window->ExpectedIssuesTree->SetSelected(node, true);
    size_t shownClaims = 0;
    Responder().ExpectForm("TQelBulkClaimsForm", [&](ui::TForm& form) {
        auto& claims = dynamic_cast<TQelBulkClaimsForm&>(form);
        EXPECT_EQ(claims.GetCaption(), "Claims - QEL");
        EXPECT_EQ(claims.GetConnection(), &session.Connection());
        shownClaims = claims.GetClaims().size();
        form.Close();
    });
    window->ClaimsButton->Click();
    EXPECT_GT(shownClaims, 0u);
    ui::TComponent::Free(window);

    RemoveProgramServices();
    if (const auto service = GetRecordViewModuleService())
        service->StartBulkCheckIn(&session.Connection(), demo.ControlNumber);
    EXPECT_EQ(FindFormByClass("TBulkSerialsCheckinForm"), nullptr);
    EXPECT_FALSE(GetBulkSerialsClaimsWindow());
}

}  // namespace
}  // namespace halvex
