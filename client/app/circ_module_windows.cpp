#include "client/app/circ_module_windows.h"
#include "client/app/stack_request_windows.h"

#include <memory>

#include "client/circ/agency/agency_manage_form.h"
#include "client/circ/agency/agency_pull_list_form.h"
#include "client/circ/agency/agency_records.h"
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

bool TProgramCircModuleWindows::Opens(const std::string& actionName)
{
    if (OpensStackRequestWindow(actionName)) return true;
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
