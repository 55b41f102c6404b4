/*
 * Opens the program's own windows for the circulation menu's entries, and for the item list's
 * reserve command and the browse's course lines. Once InstallCircModuleWindows has put the shared
 * objects in place, Opens tells whether an action has a window at that moment and the Show methods
 * bring it up. The menu methods below that are handed a connection do nothing when it is null; the
 * reserves ones without that parameter ask the connection handler at the time of the call. No
 * connection is kept here between calls.
 */
#include "client/app/circ_module_windows.h"
#include "client/app/stack_request_windows.h"

#include <memory>

#include "client/circ/agency/agency_manage_form.h"
#include "client/circ/agency/agency_pull_list_form.h"
#include "client/circ/agency/agency_records.h"
#include "client/circ/desk/checkin_services.h"
#include "client/circ/history/circ_audit_form.h"
#include "client/circ/history/circ_trans_log_form.h"
#include "client/circ/reserves/reserves_form.h"
#include "client/circ/reserves/rsrv_access_form.h"
#include "client/circ/reserves/rsrv_activate_form.h"
#include "client/circ/reserves/rsrv_dialogs.h"
#include "client/circ/reserves/rsrv_due_form.h"
#include "client/circ/setup/circ_setup_dialogs.h"
#include "client/circ/setup/wrapper_manager.h"
#include "client/opac/holdings/item_services.h"
#include "client/opac/opac_windows.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"

namespace halvex {

namespace {

// The item list's reserve command: the item's current lists.
class TProgramReserveWindowService : public IReserveWindowService {
public:
    void ShowReservesForItem(TConnection* connection, const std::string& barcode) override
    {
        // The same call as the course opener in InstallCircModuleWindows makes, with the fixed
        // attribute 127 and the barcode as the term.
        ShowReserves(connection, 127, barcode, false);
    }
};

}  // namespace

void TProgramCircModuleWindows::ShowAgencyRequestManage(TConnection* connection)
{
    // The halvex:: prefix reaches the free function; without it the name would find this method
    // again and the call would never end.
    if (connection) halvex::ShowAgencyRequestManage(connection);
}

void TProgramCircModuleWindows::ShowAgencyRequestPullList(TConnection* connection)
{
    if (connection) halvex::ShowAgencyRequestPullList(connection);
}

void TProgramCircModuleWindows::ShowSetupDialog(const std::string& actionName)
{
    ShowCircSetupDialog(actionName);
}

void TProgramCircModuleWindows::ShowAuditTrail(TConnection* connection)
{
    if (connection) TCircAuditForm::ShowAuditTrail("", "", connection, false);
}

void TProgramCircModuleWindows::ShowTransactionLog(TConnection* connection)
{
    if (connection) TCircTransLogForm::ShowTransactionLog("", "", connection, false);
}

void TProgramCircModuleWindows::CreateReserves(TConnection* connection)
{
    if (connection) CreateReserveList(connection);
}

void TProgramCircModuleWindows::ShowReserveItems(int kind)
{
    // Either step can come up empty, no handler or a handler with no current connection; both
    // leave connection null and no window opens.
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    if (connection) halvex::ShowReserveItems(connection, kind);
}

void TProgramCircModuleWindows::ShowReservesAccess()
{
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    if (connection) halvex::ShowReservesAccess(connection);
}

void TProgramCircModuleWindows::ShowReservesDue()
{
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    if (connection) halvex::ShowReservesDue(connection);
}

// The first matching group decides. Setup dialogs, audit trail and transaction log answer true
// even without a connection, reserves need a current one, and agency requests need their switch on
// as well.
bool TProgramCircModuleWindows::Opens(const std::string& actionName)
{
    if (IsCircSetupDialog(actionName)) return true;
    if (actionName == "AuditTrailAction" || actionName == "TransactionLogAction") return true;
    if (actionName == "RsrvActiveItemsAction" || actionName == "RsrvScheduledItemsAction" ||
        actionName == "ReservesDueAction" || actionName == "ViewReservesAction" ||
        actionName == "CreateReservesAction") {
        TConnectionHandler* handler = GetConnectionHandler();
        // Final for the reserves: with no current connection "ViewReservesAction" gives false here
        // and the tests below are not run.
        return handler && handler->GetCurrentConnection();
    }
    if (OpensStackRequestWindow(actionName)) return true;
    // Past this line only the two agency names remain; a name no group knows ends here with false.
    if (actionName != "AgencyRequestManageAction" && actionName != "AgencyRequestPullListAction") return false;
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    // The connection is tested first because the switch is read through it.
    return connection && TAgencyRequestParameters::AgencyRequestsEnabled(connection);
}

void InstallCircModuleWindows()
{
    RegisterAgencyRequestRecordClasses();
    SetCheckInWrapperPrinter(MakeRequestWrapperPrinter());
    SetCircModuleWindows(std::make_shared<TProgramCircModuleWindows>());
    SetReserveWindowService(std::make_shared<TProgramReserveWindowService>());
    // The browse's course lines (kinds 2013-2015): the current lists of the term.
    SetCourseReservesOpener([](TConnection* connection, const std::string& term, int reserveAttribute) {
        ShowReserves(connection, reserveAttribute, term, false);
    });
}

void RemoveCircModuleWindows()
{
    // The cast limits removal to this file's own type: another implementation set in the meantime
    // stays, and with none set the cast gives null and nothing changes.
    if (std::dynamic_pointer_cast<TProgramCircModuleWindows>(GetCircModuleWindows())) SetCircModuleWindows(nullptr);
    if (std::dynamic_pointer_cast<TProgramReserveWindowService>(GetReserveWindowService()))
        SetReserveWindowService(nullptr);
    SetCourseReservesOpener(nullptr);
}

}  // namespace halvex
