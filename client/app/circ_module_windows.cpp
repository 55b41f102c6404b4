#include "client/app/circ_module_windows.h"

#include <memory>

#include "client/circ/agency/agency_manage_form.h"
#include "client/circ/agency/agency_pull_list_form.h"
#include "client/circ/agency/agency_records.h"
#include "client/circ/desk/checkin_services.h"
#include "client/circ/setup/circ_setup_dialogs.h"
#include "client/circ/setup/wrapper_manager.h"
#include "client/circ/history/circ_audit_form.h"
#include "client/circ/history/circ_trans_log_form.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"

namespace halvex {

void TProgramCircModuleWindows::ShowAgencyRequestManage(TConnection* connection)
{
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

bool TProgramCircModuleWindows::Opens(const std::string& actionName)
{
    if (IsCircSetupDialog(actionName)) return true;
    if (actionName == "AuditTrailAction" || actionName == "TransactionLogAction") return true;
    if (actionName != "AgencyRequestManageAction" && actionName != "AgencyRequestPullListAction") return false;
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    return connection && TAgencyRequestParameters::AgencyRequestsEnabled(connection);
}

void InstallCircModuleWindows()
{
    RegisterAgencyRequestRecordClasses();
    SetCheckInWrapperPrinter(MakeRequestWrapperPrinter());
    SetCircModuleWindows(std::make_shared<TProgramCircModuleWindows>());
}

void RemoveCircModuleWindows()
{
    if (std::dynamic_pointer_cast<TProgramCircModuleWindows>(GetCircModuleWindows())) SetCircModuleWindows(nullptr);
}

}  // namespace halvex
