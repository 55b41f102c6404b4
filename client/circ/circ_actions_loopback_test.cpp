// Every circulation action executed on a real connection to the stand-in's
// desk: the windows of this module open (modal dialogs with their mode, the
// check-in window once, a new Renew window), the editor is asked for a new
// patron or the "Circ on the fly" workform (found in the data folder
// without regard to case), and the windows of modules not built here are
// reached through their interface with the current connection.

#include <gtest/gtest.h>

#include <fstream>

#include "client/cat/cat_test_support.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/record_files.h"
#include "client/circ/desk/checkin_form.h"
#include "client/circ/circ_actions.h"
#include "client/circ/circ_modules.h"
#include "client/circ/desk/circ_renew_form.h"
#include "client/circ/circ_windows_test_support.h"
#include "client/circ/loans/loan_page_access.h"
#include "client/circ/loans/loan_test_support.h"
#include "client/circ/desk/patron_access.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/ui/actions.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// Executes the circulation actions one after another on a live test connection and checks what
// each one brought about. The fixture installs the program-wide connection handler, connection
// provider and editor manager before it creates the module, and takes them down again in an order
// that leaves no pointer to a destroyed desk. In the test each row of a table names an action and
// the kind of effect to look for. Every pass clears the recorders, sets up the expected dialog or
// message, executes the action, handles the pending events and then compares.
class TRecordingEditorManager : public IEditorManager {
public:
    void CancelModLock(TMARCRec&) override {}
    void CreatePatronRecord() override { ++newPatrons; }
    int newPatrons = 0;
};

// Counts by exact class name and leaves out hidden forms, so a window that was closed but not yet
// freed does not count.
int VisibleForms(const std::string& className)
{
    int count = 0;
    for (TForm* form : Screen().GetForms())
        if (form->GetVisible() && form->ClassName() == className) ++count;
    return count;
}

// Holds the environment of one test. The members are filled in SetUp and not by a constructor,
// because the folders and the desk must come after the base class's own set-up.
class CircActionsLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        folders_.emplace("circactions");
        // A failure here ends SetUp and skips the test body, but TearDown still runs, with desk_
        // empty and module_ null.
        ASSERT_TRUE(folders_->Made());
        // Deposit accounts kept, so that their receipt setup shows too.
        desk_ = std::make_unique<loan_testing::TLoansDesk>("0 179 tree 1\n");
        SetConnectionHandler(&desk_->Handler());
        desk_->Handler().SetCurrentConnection(desk_->Connection());
        // The lambda captures the fixture and reads desk_ at each call, so parameters and the
        // connection handler work on the same connection. It has to be removed before the desk
        // goes.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return desk_->Connection(); });
        editorManager_ = std::make_shared<TRecordingEditorManager>();
        SetEditorManager(editorManager_);
        // Created last, when the connection and the editor manager are already in place. The
        // application is its owner; module_ only refers to it.
        module_ = Create<TCircModule>(&Application());
    }
    void TearDown() override
    {
        Responder().VerifyAndClear();
        // The module is freed by itself before the application's other components, among them
        // windows the test left open, and the events that follow are handled while the desk still
        // exists.
        TComponent::Free(module_);
        Application().FreeComponents();
        ProcessEvents();
        SetEditorManager(nullptr);
        FinalizeCatSys();
        // The provider and the handler both lead into the desk, so they are cleared before it is
        // destroyed; the other order would leave them dangling.
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        desk_.reset();
        folders_.reset();
        TUiTest::TearDown();
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::unique_ptr<loan_testing::TLoansDesk> desk_;
    std::shared_ptr<TRecordingEditorManager> editorManager_;
    TCircModule* module_ = nullptr;
};

TEST_F(CircActionsLoopback, EveryActionOpensItsWindowOrReachesItsModule)
{
    // The workform "Catalog\CircFly.wfm" as a file of other case.
    const std::string workform = folders_->MakeDataFolder("catalog") + "/CIRCFLY.WFM";
    {
        auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
        // The backslash stands for the subfield delimiter in this record, so the text appended to
        // tag 245 below is read as subfield a.
        record->SetSubfieldDelimiter('\\');
        record->SetLeader("00000nam a2200000 a 4500");
        record->AppendTag("245", "10", "\\a Circ on the fly");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before an action looks for it. Binary mode keeps the record's bytes as they were built.
        std::ofstream(workform, std::ios::binary) << BuildRecordText(*record, false);
    }
    cat_test::TFakeCatEditor editor;
    // Has to be installed before the actions are updated, since the entries that open windows
    // through the interface are disabled without it.
    circ_testing::TInstalledCircWindows windows;
    TConnection* here = desk_->Connection();

    // The kind decides both what is prepared before the action runs and what is compared after it:
    // a call through ICircModuleWindows, a modal dialog, a window that stays open, a message or a
    // request to the editor.
    enum TKind { kSeam, kModal, kWindow, kMessage, kEditor };
    struct Case {
        const char* Action;
        TKind Kind;
        // The recorded call, the dialog's or window's class, the message, or
        // the editor's side ("new patron", "workform").
        std::string What;
        // The access kind of "Patron Access", the mode of "Requests Access".
        int Mode = -1;
        // Set for the calls that take a connection, which must then be the desk's own.
        bool OnConnection = false;
    };
    const Case cases[] = {
        {"NewPatronAction", kEditor, "new patron"},
        {"PatronRecordAction", kModal, "TPatronAccessForm", pakPatronRecord},
        {"PatronActivityAction", kModal, "TPatronAccessForm", pakPatronActivity},
        {"PatronAccountAction", kModal, "TPatronAccessForm", pakPatronAccount},
        {"CheckInAction", kWindow, "TCircCkInForm"},
        {"CheckOutAction", kModal, "TPatronAccessForm", pakCheckOut},
        {"RenewAction", kWindow, "TCircRenewForm"},
        {"RequestsAction", kModal, "TRequestsAccessForm", ramItemRequests},
        {"LoansAction", kModal, "TLoanPageAccessForm"},
        {"AuditTrailAction", kSeam, "audit trail", -1, true},
        {"TransactionLogAction", kSeam, "transaction log", -1, true},
        {"CircOnTheFlyAction", kEditor, "workform"},
        {"ReprintFineReceiptAction", kMessage, "No fee receipt stored."},
        {"CreateReservesAction", kSeam, "create reserves", -1, true},
        {"ViewReservesAction", kSeam, "reserves access"},
        {"RsrvActiveItemsAction", kSeam, "reserve items 1"},
        {"RsrvScheduledItemsAction", kSeam, "reserve items 2"},
        {"ReservesDueAction", kSeam, "reserves due"},
        {"ASRScanAction", kSeam, "stack scan"},
        {"ASRViewRequestsAction", kSeam, "stack browse"},
        {"AgencyRequestManageAction", kSeam, "agency manage", -1, true},
        {"AgencyRequestPullListAction", kSeam, "pull list", -1, true},
        {"CheckoutRenewReceiptSetupAction", kSeam, "setup CheckoutRenewReceiptSetupAction"},
        {"CheckInReceiptSetupAction", kSeam, "setup CheckInReceiptSetupAction"},
        {"FineReceiptSetupAction", kSeam, "setup FineReceiptSetupAction"},
        {"InTransitSlipSetupAction", kSeam, "setup InTransitSlipSetupAction"},
        {"BilledMaterialSlipSetupAction", kSeam, "setup BilledMaterialSlipSetupAction"},
        {"RequestedInTransitSlipSetupAction", kSeam, "setup RequestedInTransitSlipSetupAction"},
        {"RequestedSlipSetupAction", kSeam, "setup RequestedSlipSetupAction"},
        {"AgencyRequestedSlipSetupAction", kSeam, "setup AgencyRequestedSlipSetupAction"},
        {"PatronAddressLabelSetupAction", kSeam, "setup PatronAddressLabelSetupAction"},
        {"LoansPagesSetupAction", kSeam, "setup LoansPagesSetupAction"},
        {"DepositAccountReceiptSetupAction", kSeam, "setup DepositAccountReceiptSetupAction"},
    };
    // Ties this table to the action table: an action added there without a row here stops the test
    // at once.
    ASSERT_EQ(std::size(cases), CircActionPlaces().size());
    // One update is enough for the whole loop, because the connection, the flags and the installed
    // windows stay the same throughout.
    module_->CircActionListUpdate();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Action);
        TAction* action = module_->FindAction(c.Action);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->GetEnabled());
        // Cleared for each action, so that the comparison below also catches a call made twice or
        // a call to a second window.
        windows->Calls.clear();
        windows->Connections.clear();
        // The counters run on over the whole loop, so each action is judged by the difference it
        // makes and not by the total.
        const int patrons = editorManager_->newPatrons;
        const size_t workforms = editor.recordFiles.size();
        // Windows opened by earlier rows stay open, hence the count from before the action is
        // needed.
        const int shownBefore = c.Kind == kWindow ? VisibleForms(c.What) : 0;
        if (c.Kind == kModal) {
            const int mode = c.Mode;
            // The answer is arranged before Execute, because a modal dialog runs inside that call
            // and has to be closed from there.
            Responder().ExpectForm(
                c.What,
                [mode](TForm& form) {
                    // The cast tells which dialog has come. TLoanPageAccessForm matches neither
                    // type, so its mode stays at -1 and is not compared.
                    if (auto* access = dynamic_cast<TPatronAccessForm*>(&form)) { EXPECT_EQ(access->AccessKind, mode); }
                    if (auto* requests = dynamic_cast<TRequestsAccessForm*>(&form)) { EXPECT_EQ(requests->Mode, mode); }
                },
                mrCancel);
        }
        if (c.Kind == kMessage) Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, c.What);
        EXPECT_TRUE(action->Execute());
        ProcessEvents();
        Responder().VerifyAndClear();
        switch (c.Kind) {
        case kSeam:
            // The whole list is compared, so exactly one call is allowed. The text carries the
            // argument too: RsrvScheduledItemsAction must arrive as "reserve items 2", not as kind
            // 1.
            EXPECT_EQ(windows->Calls, std::vector<std::string>{c.What});
            if (c.OnConnection) { EXPECT_EQ(windows->Connections, std::vector<TConnection*>{here}); }
            break;
        case kWindow:
            EXPECT_EQ(VisibleForms(c.What), shownBefore + 1);
            break;
        case kEditor:
            if (c.What == "new patron") EXPECT_EQ(editorManager_->newPatrons, patrons + 1);
            else {
                // A new record made from the workform, not the workform itself.
                ASSERT_EQ(editor.recordFiles.size(), workforms + 1);
                EXPECT_EQ(editor.recordFiles.back(), workform);
                ASSERT_NE(editor.record, nullptr);
            }
            break;
        default:
            // Dialogs and messages belong to this program, so nothing may have gone through the
            // interface.
            EXPECT_TRUE(windows->Calls.empty());
        }
    }
    // The check-in window exists once; each Renew is a window of its own.
    module_->FindAction("CheckInAction")->Execute();
    module_->FindAction("RenewAction")->Execute();
    ProcessEvents();
    // The loop has already opened one window of each class. The second check-in therefore leaves
    // the count at 1, while the second Renew raises it from 1 to 2.
    EXPECT_EQ(VisibleForms("TCircCkInForm"), 1);
    EXPECT_EQ(VisibleForms("TCircRenewForm"), 2);
}

}  // namespace
}  // namespace halvex
