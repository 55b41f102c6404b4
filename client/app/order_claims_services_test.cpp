// The order window's Claims button opens the program's "Claims" window on the
// order, which the window fetches itself: order 5120's vendor allows two
// claims and the order has them, so New Claim asks whether to cancel the
// order; Yes turns the order window to cancelling the order, No leaves it.

#include <gtest/gtest.h>

#include "client/acqz/claims/claim_records.h"
#include "client/acqz/claims/claims_form.h"
#include "client/acqz/orders/po_record.h"
#include "client/acqz/orders/window/po_hdr_form.h"
#include "client/acqz/orders/window/po_hdr_form_test_support.h"
#include "client/acqz/orders/window/po_header_defaults.h"
#include "client/app/program_services.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/current_connection.h"
#include "components/currency_controller.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/claim_demo.h"
#include "server/acquisitions/claim_store.h"
#include "server/server_test_support.h"
#include "utilities/language/utility_routines.h"

namespace halvex {
namespace {

// Sets up a test server holding the demo claims, a session logged in to it and the program's
// services, so that the Claims button takes the program's own path. Each test makes its order
// window itself and leaves it in order_ for TearDown to free.
class OrderClaimsProgramServices : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        server_ = std::make_unique<server::testing::TTestServer>();
        demo_ = server::AddDemoOrderClaims(server_->Catalogue());
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        // A failure here ends SetUp and the test body is not run, but TearDown still is, with
        // order_ still null.
        ASSERT_TRUE(session_->IsInitialized());
        InstallProgramServices();
        InstallSharedCurrencyController(nullptr);
        session_->Connection().RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062, 10065});
        // The provider reaches the session through this fixture, so it must be taken away before
        // session_ is reset.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return &session_->Connection(); });
    }
    void TearDown() override
    {
        // The order matters: the window holds a pointer to the session's connection and goes
        // first, and the session goes before the server it talks to.
        if (order_) ui::TComponent::Free(order_);
        SetCurrentConnectionProvider(nullptr);
        RemoveProgramServices();
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }

    // Declared before the session, so that even plain member destruction, which runs in reverse,
    // would end the session first.
    std::unique_ptr<server::testing::TTestServer> server_;
    server::TDemoOrderClaims demo_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    TAcqzPO_HdrForm* order_ = nullptr;
};

TEST_F(OrderClaimsProgramServices, TheClaimsButtonOpensTheOrdersClaimsAndYesCancelsTheOrder)
{
    // Each answer gets a freshly fetched order and a new window, so the mode left by one pass
    // cannot affect the next. The last window is left to TearDown.
    for (const int answer : {ui::mrNo, ui::mrYes}) {
        if (order_) ui::TComponent::Free(order_);
        TPartialPtr<TXarRecAcqzPO> order = po_hdr_test::FetchOrder(session_->Connection(), demo_.Claimed);
        ASSERT_NE(order, nullptr);
        order_ = ui::Create<TAcqzPO_HdrForm>(&ui::Application());
        order_->SetConnection(&session_->Connection());
        order_->OpenOrder(std::move(order), pmViewOrder);
        ASSERT_TRUE(order_->ClaimsBtn->GetEnabled());
        // Counted before the button is used and compared afterwards, because neither answer may
        // store a new claim.
        const size_t before = server::ClaimRows(server_->Catalogue(), kAcqzClaimDatabase).size();
        // Shows that the callback really ran; without it the checks inside could be missed
        // unnoticed.
        bool shown = false;
        Responder().ExpectForm("TClaimsForm", [&](ui::TForm& form) {
            auto& claims = dynamic_cast<TClaimsForm&>(form);
            shown = true;
            EXPECT_EQ(claims.GetKind(), TClaimsForm::kKindAcquisitions);
            EXPECT_EQ(claims.GetClaimCount(), 2);
            EXPECT_TRUE(claims.NewClaimBtn->GetEnabled());
            // Expected just before the click that raises it: the order has two claims and the
            // vendor allows two, so a third brings the question.
            Responder().ExpectMessage(answer, "Maximum Number of Claims has been exceeded.  Cancel Order?");
            claims.NewClaimBtn->Click();
            form.Close();
        });
        order_->ClaimsBtn->Click();
        EXPECT_TRUE(shown);
        EXPECT_EQ(order_->GetMode(), answer == ui::mrYes ? pmCancelOrder : pmViewOrder) << answer;
        EXPECT_EQ(server::ClaimRows(server_->Catalogue(), kAcqzClaimDatabase).size(), before);
        EXPECT_EQ(FindFormByClass("TClaimsForm"), nullptr) << "the window made for the order goes when closed";
    }
}

}  // namespace
}  // namespace halvex
