#pragma once
// The program's windows behind the circulation menu's module entries
// (ICircModuleWindows): so far the agency requests' "Manage" and "Pull
// List", which follow the agency request switch of the current connection,
// the setup dialogs of Options > Circulation, the transaction log and audit
// trail, and the reserves' "View...", "Active Items...", "Scheduled Items..."
// and "Reserves Due...".
// The other entries' windows are not built yet and stay disabled.

#include <string>

#include "client/circ/circ_actions.h"

namespace halvex {

class TProgramCircModuleWindows : public ICircModuleWindows {
public:
    void ShowAuditTrail(TConnection* connection) override;
    void ShowTransactionLog(TConnection* connection) override;
    void CreateReserves(TConnection* connection) override;
    void ShowReservesAccess() override;
    void ShowReserveItems(int kind) override;
    void ShowReservesDue() override;
    void ShowStackRequestScan() override;
    void ShowStackRequestBrowse() override;
    void ShowStackRequestSearch(TConnection* connection, const std::string& bibId) override;
    void ShowAgencyRequestManage(TConnection* connection) override;
    void ShowAgencyRequestPullList(TConnection* connection) override;
    void ShowSetupDialog(const std::string& actionName) override;
    bool Opens(const std::string& actionName) override;
};

// Registers the agency request records and installs the windows and the
// check-in window's request wrapper.
void InstallCircModuleWindows();
void RemoveCircModuleWindows();

}  // namespace halvex
