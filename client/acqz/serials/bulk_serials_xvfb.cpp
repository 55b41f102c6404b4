// The bulk serials windows on a real X server (run under xvfb-run):
// screenshots of "Quantity" and of the bulk check-in's five pages over the
// stand-in's demo title; by real keys, from the focused box of "Quantity" a
// number and Enter, and in the check-in window from the Orders tree Space
// (the order unticked, its issues with it), Space again, then Ctrl+Tab to
// Received; and from the Orders tree two lines unticked, Tab into the
// Distribution tree, a copy unticked, Tab to "Check-In", Space and Enter
// on the binding question; and Ctrl+Tab on to the Claims Summary, Tab into
// its claims and Down through them; and on "Select Issue(s)" the last issue
// highlighted and "Claims" pressed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "client/acqz/serials/bulk_serials_checkin_form.h"
#include "client/acqz/serials/bulk_serials_distribute_form.h"
#include "client/acqz/serials/bulk_serials_entries.h"
#include "client/acqz/serials/bulk_serials_managers.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/string_tree.h"
#include "server/serials/bulk_serials.h"
#include "server/server_test_support.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Drives the bulk serials windows with scripted keys and direct calls, and checks the result in
// the controls, the server's catalogue or a saved picture. A key script is built first as a chain
// of waits, keys and actions, then started, and only then is the window opened; Finish reports
// whether the chain got through. The check-in tests share one fixture that adds a server, a
// connection handler and a session to the display and folder setup of the base fixture. Script
// steps capture the window pointer by reference, since it is still null when they are written. The
// class here merely records each quantity it is given.
class TQuantityKept : public IQelBulkSerialsDistributeHandler {
public:
    void Distribute(int quantity) override { Quantities.push_back(quantity); }
    std::vector<int> Quantities;
};

class TRealBulkSerialsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // On a skip this returns from this SetUp only, so a derived SetUp must test IsSkipped
        // itself. GoogleTest still runs TearDown afterwards.
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A script or modal window that hangs would block the run for good. By default SIGALRM
        // ends the process after 90 seconds, and TearDown cancels the alarm.
        alarm(90);
        folders_.emplace("bulk-serials-xvfb");
        ASSERT_TRUE(folders_->Made());
    }
    void TearDown() override
    {
        // Harmless after a skip too, when no alarm was set and the folders are still empty.
        alarm(0);
        folders_.reset();
    }

    // Optional so that the folders are made only once a display is known to be there.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    TQuantityKept handler_;
};

class BulkSerialsScreenshot : public TRealBulkSerialsTest {};

TEST_F(BulkSerialsScreenshot, Quantity)
{
    auto* form = new TBulkSerialsDistributeForm(&ui::Application());
    form->SetHandler(&handler_);
    form->QuantityEdit->SetText("2");
    ASSERT_TRUE(ui::testing::ShowAndWait(*form));
    // The picture has to be taken while the form is still showing, before Close.
    const ui::TBitmap shot = form->Snapshot();
    EXPECT_TRUE(ui::testing::IsDrawn(shot));
    ASSERT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/bulk_serials_quantity.png"));
    form->Close();
    ui::TComponent::Free(form);
}

class BulkSerialsKeyboard : public TRealBulkSerialsTest {};

TEST_F(BulkSerialsKeyboard, QuantityTypedAndEnter)
{
    TKeyScript script;
    script.WaitForWindow("Quantity").ExpectFocus("QuantityEdit").Type("3").Keys("Return");
    script.Start();
    // Returns only when the window has closed, so the script must already be running to type into
    // it.
    EXPECT_EQ(TBulkSerialsDistributeForm::ShowDistribute(handler_), ui::mrOk);
    ASSERT_TRUE(script.Finish());
    // The braces make a list holding the single value 3, not three zeros. The check therefore also
    // proves that Distribute was called exactly once.
    EXPECT_EQ(handler_.Quantities, std::vector<int>{3});
}

class TRealBulkCheckinTest : public TRealBulkSerialsTest {
protected:
    void SetUp() override
    {
        TRealBulkSerialsTest::SetUp();
        // After a skip in the base the server and session are never made, and TearDown copes with
        // the empty optionals.
        if (IsSkipped()) return;
        SetConnectionHandler(&handler_);
        RegisterSerialsMessageClasses();
        RegisterAcquisitionsAddResponse();
        RegisterExtendedServicesClasses();
        server_.emplace();
        demo_ = server::AddDemoBulkSerials(server_->Catalogue());
        session_.emplace(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        // The global handler points at a member of this fixture, so it is cleared before the
        // fixture goes away. The session is then closed while its server is still running, and the
        // base comes last so that the alarm covers this whole teardown.
        SetConnectionHandler(nullptr);
        session_.reset();
        server_.reset();
        TRealBulkSerialsTest::TearDown();
    }
    // Sets the page and then calls the change handler by hand, so that the handler runs as it
    // would for a user's turn of the page.
    void Turn(TBulkSerialsCheckinForm* window, ui::TTabSheet* page)
    {
        window->BulkCheckinPageControl->SetActivePage(page);
        window->BulkCheckinPageControl->OnChange(window->BulkCheckinPageControl);
    }
    // Uses EXPECT so that one bad picture does not keep the script from reaching the later pages
    // and closing the window. The name tells which picture failed.
    static void Shoot(ui::TForm* form, const std::string& name)
    {
        const ui::TBitmap shot = form->Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png")) << name;
    }

    std::optional<server::testing::TTestServer> server_;
    server::TDemoBulkSerials demo_;
    // Hides the base fixture's member of the same name, which records quantities. Inside the
    // check-in tests the name means this connection handler.
    TConnectionHandler handler_;
    std::optional<opac_test::TOPACSession> session_;
};

class BulkCheckinScreenshot : public TRealBulkCheckinTest {};

TEST_F(BulkCheckinScreenshot, ThePages)
{
    // Stays null until the opening call below has returned. The script may look at it before then,
    // which is why the first wait tests the pointer before it reads the tree; later steps can rely
    // on it.
    TBulkSerialsCheckinForm* window = nullptr;
    TKeyScript script;
    // Pages whose rows are counted get a wait after the turn, because the picture would otherwise
    // risk showing an unfilled tree. The two inner pages and the barcodes page are shot straight
    // after they are set.
    script.WaitForWindow("Bulk Serials Check-in")
        .WaitFor("the order lines", [&] { return window && window->OrdersTree->GetRootNodeCount() == 3; })
        .Do([&] {
            window->ExpectedInnerPageControl->SetActivePage(window->SelectIssuesPage);
            Shoot(window, "bulk_checkin_expected");
            window->ExpectedInnerPageControl->SetActivePage(window->DistributionPage);
            Shoot(window, "bulk_checkin_distribution");
            Turn(window, window->ReceivedPage);
        })
        .WaitFor("the received copies", [&] { return window->CopiesTree->GetRootNodeCount() == 3; })
        .Do([&] {
            Shoot(window, "bulk_checkin_received");
            Turn(window, window->BarcodesPage);
            Shoot(window, "bulk_checkin_barcodes");
            Turn(window, window->ClaimsSummaryPage);
        })
        .WaitFor("the claims", [&] { return window->ClaimsTree->GetRootNodeCount() == 3; })
        .Do([&] {
            Shoot(window, "bulk_checkin_claims");
            Turn(window, window->BindingPage);
        })
        .WaitFor("the binding orders", [&] { return window->BindingOrdersTree->GetRootNodeCount() == 3; })
        .Do([&] {
            Shoot(window, "bulk_checkin_binding");
            window->Close();
        });
    script.Start();
    window = TBulkSerialsCheckinForm::ShowBulkSerialsCheckin(&session_->Connection(), demo_.ControlNumber);
    ASSERT_TRUE(script.Finish());
}

class BulkCheckinKeyboard : public TRealBulkCheckinTest {};

TEST_F(BulkCheckinKeyboard, SpaceTicksAnOrderAndCtrlTabTurnsToReceived)
{
    TBulkSerialsCheckinForm* window = nullptr;
    // These helpers read the tree anew at each call, so a wait sees the current state: 1 is ticked
    // and 0 is unticked.
    const auto firstOrder = [&] { return window->OrdersTree->GetCheckState(window->OrdersTree->GetRoot(0)); };
    const auto firstIssue = [&] {
        return window->ExpectedIssuesTree->GetCheckState(window->ExpectedIssuesTree->GetRoot(0));
    };
    TKeyScript script;
    // The first wait checks the order and its first issue together, which shows that unticking the
    // order carries down to the issue. Each key waits for the effect of the one before, so that
    // two presses of Space cannot run together.
    script.WaitForWindow("Bulk Serials Check-in")
        .WaitFor("the order lines", [&] { return window && window->OrdersTree->GetRootNodeCount() == 3; })
        .ExpectFocus("OrdersTree")
        .Keys("space")
        .WaitFor("the first order unticked with its issues", [&] { return firstOrder() == 0 && firstIssue() == 0; })
        .Keys("space")
        .WaitFor("the first order ticked again", [&] { return firstOrder() == 1; })
        .Keys("ctrl+Tab")
        .WaitFor("the received issues", [&] {
            // Asks for the page and its row both, since the page can be active before its issue
            // has been listed.
            return window->BulkCheckinPageControl->GetActivePage() == window->ReceivedPage &&
                   window->ReceivedIssuesTree->GetRootNodeCount() == 1;
        })
        .Do([&] { window->Close(); });
    script.Start();
    window = TBulkSerialsCheckinForm::ShowBulkSerialsCheckin(&session_->Connection(), demo_.ControlNumber);
    ASSERT_TRUE(script.Finish());
}


TEST_F(BulkCheckinKeyboard, CopiesOfOneOrderLineCheckedInFromTheOrdersTree)
{
    TBulkSerialsCheckinForm* window = nullptr;
    // Reads the copies from the server's own catalogue, so the test sees what was stored and not
    // just what the window shows.
    const auto statuses = [&] {
        std::vector<int32_t> found;
        for (const auto& row : server::BulkCopyRows(server_->Catalogue(), demo_.ExpectedIssue)) found.push_back(row.Status);
        return found;
    };
    const auto ticked = [&](ui::TStringTree* tree, int row) { return tree->GetCheckState(tree->GetRoot(row)) == 1; };
    TKeyScript script;
    script.WaitForWindow("Bulk Serials Check-in")
        .WaitFor("the order lines", [&] { return window && window->OrdersTree->GetRootNodeCount() == 3; })
        .ExpectFocus("OrdersTree")
        // 5551 and 5552 unticked: only the copies of 5550 stay to check in.
        .Keys("Down")
        .Keys("space")
        .Keys("Down")
        .Keys("space")
        .WaitFor("5551 and 5552 unticked",
                 [&] { return !ticked(window->OrdersTree, 1) && !ticked(window->OrdersTree, 2); })
        .Keys("Tab")
        .Keys("Tab")
        .ExpectFocus("DistributionTree")
        // The special issue's copy (the row above 5551's) waits for later.
        .Keys("End")
        .Keys("Up")
        .Keys("space")
        .WaitFor("three copies ticked", [&] { return window->TotalData->GetCaption() == "3"; })
        .Keys("Tab")
        .Keys("Tab")
        .Keys("Tab")
        .Keys("Tab")
        .ExpectFocus("CheckinButton")
        .Keys("space")
        .WaitForWindow("Warning")
        .Keys("Return")
        .WaitFor("the copies received and the Binding page shown", [&] {
            // All three copies of the expected issue must have status 1. The page is checked as
            // well, because the answer to the question is meant to lead on to Binding.
            return statuses() == std::vector<int32_t>{1, 1, 1} &&
                   window->BulkCheckinPageControl->GetActivePage() == window->BindingPage;
        })
        .Do([&] { window->Close(); });
    script.Start();
    window = TBulkSerialsCheckinForm::ShowBulkSerialsCheckin(&session_->Connection(), demo_.ControlNumber);
    ASSERT_TRUE(script.Finish());
}

TEST_F(BulkCheckinKeyboard, CtrlTabTurnsToTheClaimsSummaryAndDownWalksItsClaims)
{
    TBulkSerialsCheckinForm* window = nullptr;
    // Gives the root row with the focus, or -1 when no node has it or the focused node is not a
    // root.
    const auto focusedRow = [&]() -> int {
        ui::TVirtualNode* focused = window->ClaimsTree->GetFocusedNode();
        for (int row = 0; focused && row < window->ClaimsTree->GetRootNodeCount(); ++row)
            if (window->ClaimsTree->GetRoot(row) == focused) return row;
        return -1;
    };
    TKeyScript script;
    // Starting from the expected page, the first turn reaches Received and the third the Claims
    // Summary.
    script.WaitForWindow("Bulk Serials Check-in")
        .WaitFor("the order lines", [&] { return window && window->OrdersTree->GetRootNodeCount() == 3; })
        .ExpectFocus("OrdersTree")
        .Keys("ctrl+Tab")
        .Keys("ctrl+Tab")
        .Keys("ctrl+Tab")
        .WaitFor("the title's claims", [&] {
            return window->BulkCheckinPageControl->GetActivePage() == window->ClaimsSummaryPage &&
                   window->ClaimsTree->GetRootNodeCount() == 3;
        })
        .Keys("Tab")
        .ExpectFocus("ClaimsTree")
        .Keys("Down")
        .Keys("Down")
        .WaitFor("the third claim focused", [&] { return focusedRow() == 2; })
        .Do([&] {
            EXPECT_EQ(TBulkSerialsCheckinForm::CellText(window->ClaimsTree, 2, 7), "BULK supplement");
            window->Close();
        });
    script.Start();
    window = TBulkSerialsCheckinForm::ShowBulkSerialsCheckin(&session_->Connection(), demo_.ControlNumber);
    ASSERT_TRUE(script.Finish());
}

TEST_F(BulkCheckinKeyboard, ClaimsFromTheSelectIssuesPageByKeys)
{
    std::vector<int32_t> claimed;
    // Takes the place of the real claims window: it opens nothing and keeps the ids of the issues
    // it is handed.
    SetBulkSerialsClaimsWindow([&](ui::TComponent*, TConnection*,
                                   const std::vector<std::shared_ptr<IBulkSerialsIssueHoldingsIDRecord>>& issues,
                                   const TBulkSerialsClaimList&) {
        for (const auto& issue : issues) claimed.push_back(issue->GetIssueId());
    });
    // Clears the replacement on every way out, including an ASSERT that returns early. Being
    // declared after the list, it is destroyed first, so the lambda is gone before the list it
    // refers to.
    struct TRestore {
        ~TRestore() { SetBulkSerialsClaimsWindow(nullptr); }
    } restore;
    TBulkSerialsCheckinForm* window = nullptr;
    TKeyScript script;
    // The inner pages open on the distribution, so Left is needed to reach the issues. End then
    // has to leave exactly one row highlighted, the third, because the highlight decides which
    // issue is claimed.
    script.WaitForWindow("Bulk Serials Check-in")
        .WaitFor("the order lines", [&] { return window && window->OrdersTree->GetRootNodeCount() == 3; })
        .ExpectFocus("OrdersTree")
        // Into the inner pages, back to "Select Issue(s)", into its issues.
        .Keys("Tab")
        .Keys("Left")
        .WaitFor("the issues page", [&] {
            return window->ExpectedInnerPageControl->GetActivePage() == window->SelectIssuesPage;
        })
        .Keys("Tab")
        .ExpectFocus("ExpectedIssuesTree")
        .Keys("End")
        .WaitFor("the last issue highlighted", [&] {
            const auto selected = window->ExpectedIssuesTree->GetSelectedNodes();
            return selected.size() == 1 && selected[0] == window->ExpectedIssuesTree->GetRoot(2);
        })
        .Keys("Tab")
        .Keys("Tab")
        .ExpectFocus("ClaimsButton")
        .Keys("space")
        .WaitFor("the claims window given the issue", [&] { return !claimed.empty(); })
        .Do([&] { window->Close(); });
    script.Start();
    window = TBulkSerialsCheckinForm::ShowBulkSerialsCheckin(&session_->Connection(), demo_.ControlNumber);
    ASSERT_TRUE(script.Finish());
    // Exactly one id may arrive: the issue on row 2, and neither of the rows above it.
    EXPECT_EQ(claimed, std::vector<int32_t>{static_cast<int32_t>(demo_.SecondPattern)});
}

}  // namespace
}  // namespace halvex
