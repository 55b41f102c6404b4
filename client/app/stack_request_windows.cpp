/*
 * Connects other modules' stack-request actions to the windows that carry them out. Requests for
 * an item go to the shared TASRManager, while the viewing actions open the search window with a
 * start value or without one. InstallStackRequestWindows registers the service and the messages'
 * detail view, and RemoveStackRequestWindows clears both along with the manager's state.
 */
#include "client/app/stack_request_windows.h"

#include <memory>

#include "client/app/circ_module_windows.h"
#include "client/app/record_view_services.h"
#include "client/circ/asr/asr_manager.h"
#include "client/circ/asr/asr_message_display.h"
#include "client/circ/asr/asr_request_browse.h"
#include "client/circ/asr/asr_scan_form.h"
#include "client/circ/asr/asr_services.h"
#include "client/opac/holdings/item_services.h"
#include "client/parameters/general_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/records/marc_rec.h"
#include "utilities/singleton.h"

namespace halvex {

namespace {

class TProgramStackRequestWindows : public IStackRequestWindowService {
public:
    void RequestForItem(TConnection* connection, TXarOvelItemRecord& item) override
    {
        TSingleton<TASRManager>::Instance().RequestForItem(nullptr, &item, connection);
    }
    void ShowItemStackRequests(TConnection* connection, int32_t itemId) override
    {
        // The search takes its start value as text, so item 5005 is passed as "5005".
        ShowStackRequestSearchForItem(connection, std::to_string(itemId));
    }
};

}  // namespace

// The circulation menu's "View Requests": the search without a start value.
void TProgramCircModuleWindows::ShowStackRequestBrowse() { ShowStackRequestSearch(nullptr, std::string()); }

// The circulation menu's "Scan": a new scan window each time.
void TProgramCircModuleWindows::ShowStackRequestScan() { ShowStackRequestScanWindow(nullptr); }

// "Requests Access" for stack requests: the title's requests.
void TProgramCircModuleWindows::ShowStackRequestSearch(TConnection* connection, const std::string& bibId)
{
    // The qualifier is needed: inside this method the plain name finds the method itself, which
    // would call itself without end.
    halvex::ShowStackRequestSearch(connection, bibId);
}

void TDeskRecordRequests::ShowStackRequestSearch(TConnection* connection, const std::string& bibId)
{
    halvex::ShowStackRequestSearch(connection, bibId);
}

// Other action names give false before a connection is looked up. Without a connection the two
// known actions give false too.
bool OpensStackRequestWindow(const std::string& actionName)
{
    if (actionName != "ASRViewRequestsAction" && actionName != "ASRScanAction") return false;
    TConnection* connection = StackConnection(nullptr);
    return connection && connection->GetGeneralParameters().IsStackRequestEnabled();
}

void InstallStackRequestWindows()
{
    SetStackRequestWindowService(std::make_shared<TProgramStackRequestWindows>());
    InstallStackRequestViewDetail();
}

void RemoveStackRequestWindows()
{
    SetStackRequestWindowService(nullptr);
    GetASRMessageDisplayHooks().ViewDetail = nullptr;
    // The manager is a singleton and lives on after the service is dropped, so it is told
    // separately to let go of what it holds.
    TSingleton<TASRManager>::Instance().Forget();
}

}  // namespace halvex
