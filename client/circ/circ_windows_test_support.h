#pragma once
// A recording stand-in for the windows the circulation entries reach in
// modules not built here: each call is kept as a line ("pull list",
// "setup FineReceiptSetupAction", "stack search 123") with the connection
// it was given, installed for the stand-in's life; and the table of the
// actions' enabling.

#include <memory>
#include <string>
#include <vector>

#include "client/circ/circ_actions.h"

namespace halvex::circ_testing {

class TRecordingCircWindows : public ICircModuleWindows {
public:
    void ShowAuditTrail(TConnection* connection) override { Note("audit trail", connection); }
    void ShowTransactionLog(TConnection* connection) override { Note("transaction log", connection); }
    void CreateReserves(TConnection* connection) override { Note("create reserves", connection); }
    void ShowReservesAccess() override { Note("reserves access", nullptr); }
    void ShowReserveItems(int kind) override { Note("reserve items " + std::to_string(kind), nullptr); }
    void ShowReservesDue() override { Note("reserves due", nullptr); }
    void ShowStackRequestScan() override { Note("stack scan", nullptr); }
    void ShowStackRequestBrowse() override { Note("stack browse", nullptr); }
    void ShowStackRequestSearch(TConnection* connection, const std::string& term) override
    {
        Note("stack search " + term, connection);
    }
    void ShowAgencyRequestManage(TConnection* connection) override { Note("agency manage", connection); }
    void ShowAgencyRequestPullList(TConnection* connection) override { Note("pull list", connection); }
    void ShowSetupDialog(const std::string& actionName) override { Note("setup " + actionName, nullptr); }

    std::vector<std::string> Calls;
    std::vector<TConnection*> Connections;

private:
    void Note(const std::string& call, TConnection* connection)
    {
        Calls.push_back(call);
        Connections.push_back(connection);
    }
};

// Installs a recorder while it lives.
class TInstalledCircWindows {
public:
    TInstalledCircWindows() : windows_(std::make_shared<TRecordingCircWindows>()) { SetCircModuleWindows(windows_); }
    ~TInstalledCircWindows() { SetCircModuleWindows(nullptr); }
    TRecordingCircWindows& operator*() const { return *windows_; }
    TRecordingCircWindows* operator->() const { return windows_.get(); }

private:
    std::shared_ptr<TRecordingCircWindows> windows_;
};

// The enabling of the circulation actions: without a connection, for the
// guest login, for a user, with the patron-format flag (general parameter
// 185). Validated: the five "ValidateUserActions" ones.
struct TCircEnablingCase {
    const char* What;
    bool Connect, Guest, PatronFormat;
    bool Validated, Others;
};
inline const std::vector<TCircEnablingCase>& CircEnablingCases()
{
    static const std::vector<TCircEnablingCase> cases = {
        {"no connection", false, false, false, false, false},
        {"guest", true, true, false, false, true},
        {"user", true, false, false, true, true},
        {"patron format", true, false, true, false, false},
    };
    return cases;
}

}  // namespace halvex::circ_testing
