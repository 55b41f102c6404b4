#include "client/app/circ_module_windows.h"

#include <memory>

#include "client/circ/agency/agency_manage_form.h"
#include "client/circ/agency/agency_pull_list_form.h"
#include "client/circ/agency/agency_records.h"
#include "client/circ/reserves/rsrv_activate_form.h"
#include "client/circ/reserves/rsrv_due_form.h"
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

void TProgramCircModuleWindows::ShowReserveItems(int kind)
{
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    if (connection) halvex::ShowReserveItems(connection, kind);
}

void TProgramCircModuleWindows::ShowReservesDue()
{
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    if (connection) halvex::ShowReservesDue(connection);
}

bool TProgramCircModuleWindows::Opens(const std::string& actionName)
{
    if (actionName == "RsrvActiveItemsAction" || actionName == "RsrvScheduledItemsAction" ||
        actionName == "ReservesDueAction") {
        TConnectionHandler* handler = GetConnectionHandler();
        return handler && handler->GetCurrentConnection();
    }
    if (actionName != "AgencyRequestManageAction" && actionName != "AgencyRequestPullListAction") return false;
    TConnectionHandler* handler = GetConnectionHandler();
    TConnection* connection = handler ? handler->GetCurrentConnection() : nullptr;
    return connection && TAgencyRequestParameters::AgencyRequestsEnabled(connection);
}

void InstallCircModuleWindows()
{
    RegisterAgencyRequestRecordClasses();
    SetCircModuleWindows(std::make_shared<TProgramCircModuleWindows>());
}

void RemoveCircModuleWindows()
{
    if (std::dynamic_pointer_cast<TProgramCircModuleWindows>(GetCircModuleWindows())) SetCircModuleWindows(nullptr);
}

}  // namespace halvex
