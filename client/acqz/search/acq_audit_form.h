#pragma once
// "Acquisitions Audit Trail": the money movements of the acquisitions
// accounts in a date and time range, sortable by every column, with the
// invoice, account, operator, vendor, machine, credit and shipment of the
// chosen entry.

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/search/acq_audit_managers.h"
#include "client/acqz/search/acq_log_window.h"

namespace halvex {

// The text of an audit action, "AcqAuditTrailAction" and the code for a
// code the window does not name.
std::string AcqAuditActionDefault(int code);

class TAcqAuditForm : public TAcqLogWindow {
public:
    explicit TAcqAuditForm(ui::TComponent* owner);

    // Brings the open window to the front, else makes one on the connection,
    // shows it and resets its scroll position.
    static TAcqAuditForm* Open(TConnection* connection);
    // For the acquisitions "Audit Trail" action.
    static void RegisterWindow();

    std::string ActionText(int code);
    std::string CellText(int index, int column) override;
    TAcqLogDetailRows DetailRows(int index) override;
    int CompareEntries(int a, int b, int column) override;
    const std::vector<IAcqAuditResponsePtr>& GetResults() const { return results_; }

protected:
    int RunManagerSearch(TDateTime from, TDateTime to) override;

private:
    std::unique_ptr<TAcqAuditTrailManager> manager_;
    std::vector<IAcqAuditResponsePtr> results_;
};

}  // namespace halvex
