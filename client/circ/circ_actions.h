#pragma once
// The circulation desk's action list: the entries of the main window's
// "&Circulation" menu and circulation toolbar, their enabling, and what
// each opens. Windows of modules not here (reserves, stack requests, agency
// requests, audit trail, transaction log, the setup dialogs) are reached
// through ICircModuleWindows; until one is installed, and while it says it
// does not open an entry's window, those entries are disabled.

#include <memory>
#include <string>
#include <vector>

#include "utilities/object.h"

namespace halvex {

namespace ui {
class TAction;
class TActionList;
}  // namespace ui

class TConnection;

class ICircModuleWindows : public virtual IInterface {
public:
    virtual void ShowAuditTrail(TConnection* connection) = 0;
    virtual void ShowTransactionLog(TConnection* connection) = 0;
    // "Create Reserve List", then "View Reserves".
    virtual void CreateReserves(TConnection* connection) = 0;
    virtual void ShowReservesAccess() = 0;
    // 1 active, 2 scheduled.
    virtual void ShowReserveItems(int kind) = 0;
    virtual void ShowReservesDue() = 0;
    virtual void ShowStackRequestScan() = 0;
    virtual void ShowStackRequestBrowse() = 0;
    // The stack-request search for term ("Requests Access" for stack
    // requests).
    virtual void ShowStackRequestSearch(TConnection* connection, const std::string& term) = 0;
    virtual void ShowAgencyRequestManage(TConnection* connection) = 0;
    virtual void ShowAgencyRequestPullList(TConnection* connection) = 0;
    // A setup dialog by its action's name ("FineReceiptSetupAction" ...),
    // modal.
    virtual void ShowSetupDialog(const std::string& actionName) = 0;
    // Whether the window behind an action (by its name) is there to open
    // now; an action whose window is not stays disabled.
    virtual bool Opens(const std::string& actionName) { return !actionName.empty(); }
};
void SetCircModuleWindows(std::shared_ptr<ICircModuleWindows> windows);  // test hook: none until they are built
std::shared_ptr<ICircModuleWindows> GetCircModuleWindows();

// One row of the action table: where the action sits in the menu and
// whether it is on the toolbar.
struct TCircActionPlace {
    const char* Action;
    const char* Menu;
    bool Toolbar;
};
const std::vector<TCircActionPlace>& CircActionPlaces();
// The names of the toolbar's actions, in the toolbar's order.
std::vector<std::string> CircToolbarActions();

// Makes the 32 actions in list (names, captions, hints, short cuts,
// categories, handlers).
void AddCircActions(ui::TActionList* list);
// Enabling of every action: off with the patron-format flag (general
// parameter 185); else the "ValidateUserActions" ones need a connection
// that is not the guest login, the others a connection.
void UpdateCircActions(ui::TActionList* list);
// The same for one of them: the list's update handler runs once for each of
// its actions in an idle pass, and updating them all each time made the pass
// quadratic.
void UpdateCircAction(ui::TAction* action);

// "Reprint Fine Receipt": the stored receipt on the receipt printer, or
// "No fee receipt stored.".
void ReprintFineReceipt();

}  // namespace halvex
