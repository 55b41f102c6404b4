// The circulation action list: its entries, enabling by connection, guest
// login and the patron-format flag, the module's texts, and "Reprint Fine
// Receipt" with and without a stored receipt. "Requests Access" refusing
// what is not an id.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "client/circ/circ_actions.h"
#include "client/circ/circ_modules.h"
#include "client/circ/circ_windows_test_support.h"
#include "client/circ/loans/loan_page_access.h"
#include "client/circ/receipts/fee_receipt_file.h"
#include "client/circ/receipts/receipts_test_support.h"
#include "client/parameters/current_connection.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/unopened_connections_test_support.h"
#include "platform/ui/actions.h"
#include "platform/ui/std_ctrls.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
namespace tp = testing_parameters;

// Gives each test a fresh circulation module over its own set of connections. A test that needs a
// session calls Connect itself, so the entries' state depends on nothing an earlier test did.
class CircActions : public receipts_test::TReceiptTest {
protected:
    void SetUp() override
    {
        // The receipt fixture comes up first and the module last, because the module's actions
        // consult the connections as soon as they are updated or executed.
        TReceiptTest::SetUp();
        connections_ = std::make_unique<connection_testing::TUnopenedConnections>();
        module_ = Create<TCircModule>(&Application());
    }
    void TearDown() override
    {
        // The application owns the module, yet it is freed by hand here, or it would live on into
        // the next test. The order reverses SetUp, so the module goes before the connections its
        // actions consult.
        TComponent::Free(module_);
        connections_.reset();
        TReceiptTest::TearDown();
    }
    std::unique_ptr<connection_testing::TUnopenedConnections> connections_;
    TCircModule* module_ = nullptr;
};

TEST_F(CircActions, TheListHoldsEveryEntryWithItsCaptionAndShortCut)
{
    // The list and the table of places must both have 33 entries, and each place must name an
    // existing action. A new action therefore needs its place and a change to both numbers.
    ASSERT_EQ(module_->CircActionList->GetActionCount(), 33);
    EXPECT_EQ(CircActionPlaces().size(), 33u);
    for (const TCircActionPlace& place : CircActionPlaces()) EXPECT_NE(module_->FindAction(place.Action), nullptr) << place.Action;
    struct Row {
        const char* Name;
        const char* Caption;
        const char* ShortCut;
    };
    const Row rows[] = {
        {"PatronActivityAction", "&Activity...", "F2"}, {"CheckInAction", "Check &In...", "F4"},
        {"CheckOutAction", "Check &Out...", "F5"},      {"RenewAction", "&Renew...", "F6"},
        {"NewPatronAction", "&New...", "F7"},           {"CreateReservesAction", "&Create...", "Ctrl+H"},
        {"LoansAction", "&Loans/Pages...", ""},         {"ReprintFineReceiptAction", "Reprint Fine Receipt", ""},
    };
    for (const Row& row : rows) {
        TAction* action = module_->FindAction(row.Name);
        ASSERT_NE(action, nullptr) << row.Name;
        EXPECT_EQ(action->GetCaption(), row.Caption);
        // An empty ShortCut stands for no key at all and is compared with 0, so "" never goes
        // through TextToShortCut.
        EXPECT_EQ(action->GetShortCut(), *row.ShortCut ? TextToShortCut(row.ShortCut) : TShortCut(0)) << row.Name;
    }
}

TEST_F(CircActions, EnablingByConnectionGuestAndPatronFormat)
{
    // These five entries follow the Validated column of the cases; the other 28 of the 33 follow
    // Others.
    const char* validated[] = {"NewPatronAction", "PatronActivityAction", "CheckInAction", "CheckOutAction",
                               "RenewAction"};
    // The windows of the modules not built here are there for this table.
    circ_testing::TInstalledCircWindows windows;
    for (const auto& c : circ_testing::CircEnablingCases()) {
        // Each case starts from no connection.
        connections_->DisconnectAll();
        // Without Connect the case stays disconnected. Parameter 185 is handed over only when the
        // case wants the patron format; otherwise the connection gets an empty parameter list.
        if (c.Connect)
            connections_->Connect(c.Guest ? "Guest" : "Staff", c.Guest,
                                  c.PatronFormat ? std::vector<TBERValue>{tp::Flat(185, 1)} : std::vector<TBERValue>{});
        module_->CircActionListUpdate();
        int validatedSeen = 0;
        for (int i = 0; i < module_->CircActionList->GetActionCount(); ++i) {
            TAction* action = module_->CircActionList->GetAction(i);
            const bool isValidated = std::find_if(std::begin(validated), std::end(validated), [&](const char* n) {
                                         return action->GetName() == n;
                                     }) != std::end(validated);
            validatedSeen += isValidated;
            EXPECT_EQ(action->GetEnabled(), isValidated ? c.Validated : c.Others) << c.What << " " << action->GetName();
        }
        // Guards the table itself: if one of the five names no longer matched an action, that
        // action would quietly be checked against Others instead.
        EXPECT_EQ(validatedSeen, 5);
    }
}

TEST_F(CircActions, EntriesOfWindowsNotInstalledStayOffWithAConnection)
{
    // Audit trail, transaction log, reserves, stack and agency requests and
    // the ten setups open windows of modules not built yet.
    const std::vector<std::string> seam = {
        "AuditTrailAction", "TransactionLogAction", "CreateReservesAction", "ViewReservesAction",
        "RsrvActiveItemsAction", "RsrvScheduledItemsAction", "ReservesDueAction", "ASRScanAction",
        "ASRViewRequestsAction", "AgencyRequestManageAction", "AgencyRequestPullListAction",
        "CheckoutRenewReceiptSetupAction", "CheckInReceiptSetupAction", "FineReceiptSetupAction",
        "InTransitSlipSetupAction", "BilledMaterialSlipSetupAction", "RequestedInTransitSlipSetupAction",
        "RequestedSlipSetupAction", "AgencyRequestedSlipSetupAction", "PatronAddressLabelSetupAction",
        "LoansPagesSetupAction", "DepositAccountReceiptSetupAction"};
    connections_->DisconnectAll();
    connections_->Connect("Staff", false, {});
    // Both ways: the module's update of all of them, and the idle pass's
    // update of each action through the list's handler.
    for (bool idle : {false, true})
        for (bool installed : {false, true}) {
            // Held in an optional so that the installation lasts for one pass only. The idle round
            // begins after a pass that left all 33 entries enabled, so its first half shows that
            // the list's handler really switches the 22 entries off, not merely that they were
            // never switched on.
            std::optional<circ_testing::TInstalledCircWindows> windows;
            if (installed) windows.emplace();
            // UpdateActions reaches each action through the list's OnUpdate handler, while
            // CircActionListUpdate goes over the whole list in one call. Both routes must give the
            // same result.
            if (idle)
                module_->CircActionList->UpdateActions();
            else
                module_->CircActionListUpdate();
            for (int i = 0; i < module_->CircActionList->GetActionCount(); ++i) {
                TAction* action = module_->CircActionList->GetAction(i);
                const bool opensSeam = std::find(seam.begin(), seam.end(), action->GetName()) != seam.end();
                // With the windows installed everything is enabled for this staff connection;
                // without them just the 11 entries not named above are.
                EXPECT_EQ(action->GetEnabled(), installed || !opensSeam)
                    << idle << " " << installed << " " << action->GetName();
            }
        }
}

TEST_F(CircActions, TheDepositReceiptSetupShowsOnlyWhereDepositAccountsAreKept)
{
    // Parameter 179 is the only difference between the two rounds. Visibility is checked here, not
    // the enabled state, and the update must run after connecting for the setup to follow the new
    // connection.
    for (bool deposits : {false, true}) {
        connections_->DisconnectAll();
        connections_->Connect("Staff", false,
                              deposits ? std::vector<TBERValue>{tp::Flat(179, 1)} : std::vector<TBERValue>{});
        module_->CircActionListUpdate();
        TAction* setup = module_->FindAction("DepositAccountReceiptSetupAction");
        ASSERT_NE(setup, nullptr);
        EXPECT_EQ(setup->GetVisible(), deposits);
    }
}

TEST_F(CircActions, ModuleTextsAndTheOfflineKindsTable)
{
    EXPECT_EQ(GetCircModuleText("MissingFeeReceiptTextFile"), "No fee receipt stored.");
    EXPECT_EQ(GetCircModuleText("ManifestationLevelMessageStringForViewRequests"), "Manf");
    EXPECT_EQ(GetCircModuleText("BibMessageStringForViewRequestsPSE"), "Bib:");
    // The table's spelling differs in case from the message's name.
    ASSERT_EQ(TarvikTransTypeKeys().size(), 6u);
    EXPECT_EQ(TarvikTransTypeKeys()[2], "TarvikTransTypeCheckOut");
    // The two spellings differ in one letter's case, "CheckOut" against "Checkout", and meet only
    // because the lookup ignores case.
    EXPECT_EQ(GetCircModuleText(TarvikTransTypeKeys()[2]), GetCircModuleText("TarvikTransTypeCheckout"));
    // The answer has to be the message text, "Check-out", and not the key handed back.
    EXPECT_NE(GetCircModuleText(TarvikTransTypeKeys()[2]), "TarvikTransTypeCheckOut");
    // Counts the entries of the module's message table, so adding or removing a message there
    // means changing this number too.
    EXPECT_EQ(module_->GetMessageTable().GetCount(), 131);
}

TEST_F(CircActions, ReprintFineReceiptPrintsTheStoredCopyOrSaysThereIsNone)
{
    // Clears any copy left from before, so that the first half really runs without a stored
    // receipt. The result is ignored because a file that is already absent suits the test as well.
    std::remove(StoredFeeReceiptPath().c_str());
    // The answer is arranged before Execute, since the message comes up while the action is still
    // running.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "No fee receipt stored.");
    module_->FindAction("ReprintFineReceiptAction")->Execute();
    Responder().VerifyAndClear();
    EXPECT_TRUE(printer->Jobs.empty());

    // The same action now finds a copy and prints one job without a message. The job list was
    // empty before, so a size of 1 belongs to this call alone.
    ASSERT_TRUE(StoreFeeReceipt(" \nHalvex City Library\nPaid 12,50\n"));
    module_->FindAction("ReprintFineReceiptAction")->Execute();
    ASSERT_EQ(printer->Jobs.size(), 1u);
    std::string printed;
    // Each drawn text gets its own line end, so a phrase is found below only if it was drawn in
    // one piece. Positions and line layout are not checked.
    for (const auto& draw : printer->Jobs[0].Draws) printed += draw.Text + "\n";
    EXPECT_NE(printed.find("Halvex City Library"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Paid 12,50"), std::string::npos) << printed;
}

TEST_F(CircActions, CircOnTheFlyWithoutItsWorkformSaysSo)
{
    connections_->Connect("Staff", false);
    // The data folder of the test has no Catalog/CircFly.wfm.
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The workform does not exist.");
    module_->FindAction("CircOnTheFlyAction")->Execute();
    Responder().VerifyAndClear();
}

TEST_F(CircActions, RequestsAccessRefusesWhatIsNoIdAndKeepsTheDialog)
{
    struct Case {
        int Mode;
        const char* Radio;
        const char* Input;
        const char* Refusal;
    };
    // The first input has 10 digits, one over the limit, so it fails on length although it is
    // numeric. "AB12" passes for a specific copy but is refused for a stack request, so the
    // numeric rule depends on both mode and radio button.
    const Case cases[] = {
        {ramItemRequests, "AllCopiesRadio", "1234567890", "Maximum length is 9 digits"},
        {ramItemRequests, "AllCopiesRadio", "12a", "Id must be numeric"},
        {ramItemRequests, "HoldingsRadio", "12a", "Id must be numeric"},
        {ramItemRequests, "SpecificCopyRadio", "AB12", nullptr},
        // The hidden "All copies" stays checked for stack requests.
        {ramStackRequests, "", "AB12", "Id must be numeric"},
        {ramStackRequests, "", "123", nullptr},
    };
    // Stands in for the windows an accepted id would open and records the calls made to them,
    // which the last check reads.
    circ_testing::TInstalledCircWindows windows;
    for (const Case& c : cases) {
        auto* dialog = Create<TRequestsAccessForm>(&Application());
        dialog->Mode = c.Mode;
        dialog->FormShow(dialog);
        EXPECT_EQ(dialog->AllCopiesRadio->GetVisible(), c.Mode == ramItemRequests);
        // The "AllCopiesRadio" rows click nothing: they rely on that button being the dialog's
        // initial choice after FormShow.
        if (std::string(c.Radio) == "HoldingsRadio") dialog->HoldingsRadio->SetChecked(true);
        if (std::string(c.Radio) == "SpecificCopyRadio") dialog->SpecificCopyRadio->SetChecked(true);
        dialog->InputEdit->SetText(c.Input);
        EXPECT_TRUE(dialog->OKBtn->GetEnabled());
        if (c.Refusal) Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, c.Refusal);
        // A refusal returns false and leaves the modal result at mrNone, which keeps the dialog
        // open for another try. Acceptance returns true and sets mrOk.
        EXPECT_EQ(dialog->OKBtnClick(dialog), c.Refusal == nullptr) << c.Input;
        EXPECT_EQ(dialog->GetModalResult(), c.Refusal ? mrNone : mrOk) << c.Input;
        Responder().VerifyAndClear();
        TComponent::Free(dialog);
    }
    // The stack-request search is the closed-stack module's.
    EXPECT_EQ(windows->Calls, std::vector<std::string>{"stack search 123"});
}

}  // namespace
}  // namespace halvex
