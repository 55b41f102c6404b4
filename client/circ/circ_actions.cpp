/*
 * Turns one table of rows into the circulation actions, decides when each may be used and carries
 * out what it opens. AddCircActions hands each row's handler to its action; when executed, the
 * handler opens a window of this program directly or goes through the installed
 * ICircModuleWindows. That installed object is the state shared by the handlers and the enabling.
 * A second table gives the menu and toolbar place of each action, and the two tables are joined
 * only by the action's name, so a new or renamed entry has to be changed in both. UpdateCircAction
 * works from the name and category alone and never looks back at the rows.
 */
#include "client/circ/circ_actions.h"

#include "client/cat/editor/editor_services.h"
#include "client/cat/record_files.h"
#include "client/circ/desk/checkin_form.h"
#include "client/circ/circ_modules.h"
#include "client/circ/desk/circ_renew_form.h"
#include "client/circ/loans/loan_page_access.h"
#include "client/circ/desk/patron_access.h"
#include "client/circ/receipts/fee_receipt_file.h"
#include "client/circ/receipts/receipt_printer.h"
#include "client/shell/module_actions.h"
#include "client/parameters/parameter_flags.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/actions.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

// The category doubles as a marker: AddCircActions sets it on the rows with Validate, and
// UpdateCircAction reads it back to demand more than a guest login. An action given another
// category later would be enabled by any connection.
constexpr const char* kValidateUser = "ValidateUserActions";

// Returns a reference, so SetCircModuleWindows can assign through it. The pointer is made on first
// use, which keeps it independent of the order in which other static objects are set up.
std::shared_ptr<ICircModuleWindows>& WindowsSlot()
{
    static std::shared_ptr<ICircModuleWindows> windows;
    return windows;
}

// The local copy shares ownership for the length of the call, so the object survives even if the
// installed one is replaced while a dialog is open. With none installed the call does nothing.
void WithWindows(const std::function<void(ICircModuleWindows&)>& act)
{
    if (auto windows = GetCircModuleWindows()) act(*windows);
}

// The owner for a new window: the main form, or the application while there is no main form. The
// casts give both branches of the conditional the same type.
ui::TComponent* MainOwner()
{
    ui::TForm* main = ui::Application().GetMainForm();
    return main ? static_cast<ui::TComponent*>(main) : static_cast<ui::TComponent*>(&ui::Application());
}

// One action as it is to be made. The texts are string literals, an empty ShortCut means none, and
// Validate marks the entries closed to a guest login.
struct TCircActionRow {
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* ShortCut;
    bool Validate;
    std::function<void()> Execute;
};

// Built anew at each call, because AddCircActions moves the handlers out of the rows. The handlers
// ask for the connection and the installed windows when they run, not when the table is built, so
// a later login or installation needs no new actions.
std::vector<TCircActionRow> CircActionRows()
{
    // Makes the handler of a setup entry, which asks for its dialog by the action's own name. Only
    // the pointer is captured, which is enough because the names passed are literals that outlive
    // the action.
    const auto setup = [](const char* name) {
        return [name] { WithWindows([name](ICircModuleWindows& w) { w.ShowSetupDialog(name); }); };
    };
    return {
        {"NewPatronAction", "&New...", "Create Patron", "F7", true,
         [] {
             if (IEditorManager* editor = GetEditorManager()) editor->CreatePatronRecord();
         }},
        {"PatronRecordAction", "&Record...", "", "", false, [] { TPatronAccessForm::ShowAccess(pakPatronRecord, ""); }},
        {"PatronActivityAction", "&Activity...", "View Patron Information", "F2", true,
         [] { TPatronAccessForm::ShowAccess(pakPatronActivity, ""); }},
        {"PatronAccountAction", "A&ccount...", "", "", false,
         [] { TPatronAccessForm::ShowAccess(pakPatronAccount, ""); }},
        {"CheckInAction", "Check &In...", "Check In", "F4", true, [] { ShowCheckInWindow(MainOwner()); }},
        {"CheckOutAction", "Check &Out...", "Check Out", "F5", true,
         [] { TPatronAccessForm::ShowAccess(pakCheckOut, ""); }},
        {"RenewAction", "&Renew...", "Renew", "F6", true, [] { TCircRenewForm::ShowRenewWindow(); }},
        {"RequestsAction", "&Requests...", "Requests", "", false, [] { ShowRequestsAccess(ramItemRequests); }},
        {"LoansAction", "&Loans/Pages...", "Loans", "", false, [] { ShowLoanPageAccess(); }},
        {"AuditTrailAction", "&Audit Trail...", "", "", false,
         [] { WithWindows([](ICircModuleWindows& w) { w.ShowAuditTrail(CurrentModuleConnection()); }); }},
        {"TransactionLogAction", "&Transaction Log...", "", "", false,
         [] { WithWindows([](ICircModuleWindows& w) { w.ShowTransactionLog(CurrentModuleConnection()); }); }},
        {"CircOnTheFlyAction", "&Circ on the fly...", "", "", false, [] { NewCircFlyRecord(); }},
        {"ReprintFineReceiptAction", "Reprint Fine Receipt", "", "", false, [] { ReprintFineReceipt(); }},
        {"CreateReservesAction", "&Create...", "", "Ctrl+H", false,
         [] {
             // Without a connection nothing is opened, so CreateReserves is handed a pointer that
             // is not null.
             if (TConnection* connection = CurrentModuleConnection())
                 WithWindows([connection](ICircModuleWindows& w) { w.CreateReserves(connection); });
         }},
        {"ViewReservesAction", "&View...", "Reserves", "", false,
         [] { WithWindows([](ICircModuleWindows& w) { w.ShowReservesAccess(); }); }},
        {"RsrvActiveItemsAction", "&Active Items...", "", "", false,
         [] { WithWindows([](ICircModuleWindows& w) { w.ShowReserveItems(1); }); }},
        {"RsrvScheduledItemsAction", "&Scheduled Items...", "", "", false,
         [] { WithWindows([](ICircModuleWindows& w) { w.ShowReserveItems(2); }); }},
        {"ReservesDueAction", "&Reserves Due...", "", "", false,
         [] { WithWindows([](ICircModuleWindows& w) { w.ShowReservesDue(); }); }},
        {"ASRScanAction", "Scan", "", "", false,
         [] { WithWindows([](ICircModuleWindows& w) { w.ShowStackRequestScan(); }); }},
        {"ASRViewRequestsAction", "View Requests", "", "", false,
         [] { WithWindows([](ICircModuleWindows& w) { w.ShowStackRequestBrowse(); }); }},
        {"AgencyRequestManageAction", "Manage", "", "", false,
         [] { WithWindows([](ICircModuleWindows& w) { w.ShowAgencyRequestManage(CurrentModuleConnection()); }); }},
        {"AgencyRequestPullListAction", "Pull List", "", "", false,
         [] { WithWindows([](ICircModuleWindows& w) { w.ShowAgencyRequestPullList(CurrentModuleConnection()); }); }},
        {"CheckoutRenewReceiptSetupAction", "Check-out/Renew Receipt Setup...", "", "", false,
         setup("CheckoutRenewReceiptSetupAction")},
        {"CheckInReceiptSetupAction", "Check-in Receipt Setup...", "", "", false, setup("CheckInReceiptSetupAction")},
        {"FineReceiptSetupAction", "Fine Receipt Setup...", "", "", false, setup("FineReceiptSetupAction")},
        {"InTransitSlipSetupAction", "In Transit Slip Setup...", "", "", false, setup("InTransitSlipSetupAction")},
        {"BilledMaterialSlipSetupAction", "Billed Material Slip Setup...", "", "", false,
         setup("BilledMaterialSlipSetupAction")},
        {"RequestedInTransitSlipSetupAction", "Requested In Transit Slip Setup...", "", "", false,
         setup("RequestedInTransitSlipSetupAction")},
        {"RequestedSlipSetupAction", "Requested Slip Setup...", "", "", false, setup("RequestedSlipSetupAction")},
        {"AgencyRequestedSlipSetupAction", "Agency Requested Slip Setup...", "", "", false,
         setup("AgencyRequestedSlipSetupAction")},
        {"PatronAddressLabelSetupAction", "Patron Address Label Setup...", "", "", false,
         setup("PatronAddressLabelSetupAction")},
        {"LoansPagesSetupAction", "Loans/Pages Setup...", "", "", false, setup("LoansPagesSetupAction")},
        {"DepositAccountReceiptSetupAction", "Deposit Account Receipt Setup...", "", "", false,
         setup("DepositAccountReceiptSetupAction")},
    };
}

}  // namespace

// Passing null takes the windows away again. The enabling of the actions follows only at their
// next update, and until then a handler that goes through WithWindows does nothing.
void SetCircModuleWindows(std::shared_ptr<ICircModuleWindows> windows) { WindowsSlot() = std::move(windows); }
std::shared_ptr<ICircModuleWindows> GetCircModuleWindows() { return WindowsSlot(); }

// The order of the rows counts, since CircToolbarActions keeps it for the toolbar. The table is
// built once and lives as long as the program, so the reference may be kept.
const std::vector<TCircActionPlace>& CircActionPlaces()
{
    static const std::vector<TCircActionPlace> places = {
        {"NewPatronAction", "&Patron", true},
        {"PatronRecordAction", "&Patron", false},
        {"PatronActivityAction", "&Patron", true},
        {"PatronAccountAction", "&Patron", false},
        {"CheckInAction", "&Circ Desk", true},
        {"CheckOutAction", "&Circ Desk", true},
        {"RenewAction", "&Circ Desk", true},
        {"RequestsAction", "&Transactions", true},
        {"LoansAction", "&Transactions", true},
        {"AuditTrailAction", "&Transactions", false},
        {"TransactionLogAction", "&Transactions", false},
        {"CircOnTheFlyAction", "&Transactions", false},
        {"ReprintFineReceiptAction", "&Transactions", false},
        {"CreateReservesAction", "&Reserves", false},
        {"ViewReservesAction", "&Reserves", true},
        {"RsrvActiveItemsAction", "&Reserves", false},
        {"RsrvScheduledItemsAction", "&Reserves", false},
        {"ReservesDueAction", "&Reserves", false},
        {"ASRScanAction", "&ASR Options", false},
        {"ASRViewRequestsAction", "&ASR Options", false},
        {"AgencyRequestManageAction", "A&gency Requests", false},
        {"AgencyRequestPullListAction", "A&gency Requests", false},
        {"CheckoutRenewReceiptSetupAction", "Circulation Options", false},
        {"CheckInReceiptSetupAction", "Circulation Options", false},
        {"FineReceiptSetupAction", "Circulation Options", false},
        {"InTransitSlipSetupAction", "Circulation Options", false},
        {"BilledMaterialSlipSetupAction", "Circulation Options", false},
        {"RequestedInTransitSlipSetupAction", "Circulation Options", false},
        {"RequestedSlipSetupAction", "Circulation Options", false},
        {"AgencyRequestedSlipSetupAction", "Circulation Options", false},
        {"PatronAddressLabelSetupAction", "Circulation Options", false},
        {"LoansPagesSetupAction", "Circulation Options", false},
        {"DepositAccountReceiptSetupAction", "Circulation Options", false},
    };
    return places;
}

// Picks the rows marked for the toolbar in table order, from NewPatronAction to
// ViewReservesAction.
std::vector<std::string> CircToolbarActions()
{
    std::vector<std::string> names;
    for (const TCircActionPlace& place : CircActionPlaces())
        if (place.Toolbar) names.emplace_back(place.Action);
    return names;
}

void AddCircActions(ui::TActionList* list)
{
    // The row is taken by non-const reference so that its handler can be moved into the action
    // instead of copied.
    for (TCircActionRow& row : CircActionRows()) {
        ui::TAction* action = AddModuleAction(list, row.Name, row.Caption, row.Hint, std::move(row.Execute));
        if (*row.ShortCut) action->SetShortCut(ui::TextToShortCut(row.ShortCut));
        // The other rows keep whatever category AddModuleAction gave them, which UpdateCircAction
        // reads as needing just a connection.
        if (row.Validate) action->SetCategory(kValidateUser);
    }
}

namespace {

// The entries whose windows come through ICircModuleWindows: off while none
// is installed, rather than doing nothing.
bool OpensModuleWindow(const std::string& action)
{
    // These are the entries whose handlers go through WithWindows, apart from the setup dialogs. A
    // new entry of that sort has to be named here, or it stays enabled while nothing can open.
    static const char* const names[] = {
        "AuditTrailAction",      "TransactionLogAction",     "CreateReservesAction", "ViewReservesAction",
        "RsrvActiveItemsAction", "RsrvScheduledItemsAction", "ReservesDueAction",    "ASRScanAction",
        "ASRViewRequestsAction", "AgencyRequestManageAction", "AgencyRequestPullListAction",
    };
    // Setup entries are known by the end of their name and need no place in the list:
    // FineReceiptSetupAction has 22 characters, so its last 11 are compared. The length test comes
    // first because the unsigned subtraction would wrap for a shorter name.
    const std::string setup = "SetupAction";
    if (action.size() > setup.size() && action.compare(action.size() - setup.size(), setup.size(), setup) == 0)
        return true;
    for (const char* name : names)
        if (action == name) return true;
    return false;
}

// False while nothing is installed; only an installed object is asked about the action.
bool OpensInThisProgram(const std::string& action)
{
    const std::shared_ptr<ICircModuleWindows> windows = GetCircModuleWindows();
    return windows && windows->Opens(action);
}

}  // namespace

void UpdateCircActions(ui::TActionList* list)
{
    for (int i = 0; i < list->GetActionCount(); ++i) UpdateCircAction(list->GetAction(i));
}

// The patron-format flag and a window that cannot be opened turn an entry off before the login is
// considered. Otherwise, under a guest login, LoansAction is enabled while CheckOutAction, which
// carries the validating category, is not. Visibility is set for the deposit account entry alone
// and apart from its enabling.
void UpdateCircAction(ui::TAction* action)
{
    const bool patronFormat = TPatronFormatFlag::IsSet();
    TConnectionHandler* handler = GetConnectionHandler();
    const bool connected = handler && handler->GetCurrentConnection();
    // The guest question is asked only when there is a connection to ask about.
    const bool user = connected && IsNotGuestSession();
    const std::string& name = action->GetName();
    if (patronFormat || (OpensModuleWindow(name) && !OpensInThisProgram(name))) action->SetEnabled(false);
    else action->SetEnabled(action->GetCategory() == kValidateUser ? user : connected);
    // Only a library that keeps patron deposit accounts sets their receipt up.
    if (name == "DepositAccountReceiptSetupAction") action->SetVisible(connected && TPatronDepositAccountsFlag::IsSet());
}

void ReprintFineReceipt()
{
    // With no stored receipt to read, the user gets a message and the printer is not touched.
    if (!ReadStoredFeeReceipt()) {
        ui::MessageDlg(GetCircModuleText("MissingFeeReceiptTextFile"), ui::TMsgDlgType::mtInformation, ui::mbOK);
        return;
    }
    // A failure to set up the buffer or to print is shown as an error message and does not leave
    // the action's handler. The buffer is made inside the block so that its own construction is
    // covered too.
    try {
        TReceiptBuffer buffer;
        buffer.PrintFile(StoredFeeReceiptPath());
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
    }
}

}  // namespace halvex
