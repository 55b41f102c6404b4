#pragma once
// The program's windows behind the circulation menu's module entries
// (ICircModuleWindows): so far the agency requests' "Manage" and "Pull
// List", which follow the agency request switch of the current connection.
// The other entries' windows are not built yet and stay disabled.

#include <string>

#include "client/circ/circ_actions.h"

namespace halvex {

class TProgramCircModuleWindows : public ICircModuleWindows {
public:
    void ShowAuditTrail(TConnection*) override {}
    void ShowTransactionLog(TConnection*) override {}
    void CreateReserves(TConnection*) override {}
    void ShowReservesAccess() override {}
    void ShowReserveItems(int) override {}
    void ShowReservesDue() override {}
    void ShowStackRequestScan() override {}
    void ShowStackRequestBrowse() override;
    void ShowStackRequestSearch(TConnection* connection, const std::string& bibId) override;
    void ShowAgencyRequestManage(TConnection* connection) override;
    void ShowAgencyRequestPullList(TConnection* connection) override;
    void ShowSetupDialog(const std::string&) override {}
    bool Opens(const std::string& actionName) override;
};

// Registers the agency request records and installs the windows.
void InstallCircModuleWindows();
void RemoveCircModuleWindows();

}  // namespace halvex
