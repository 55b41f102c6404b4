#pragma once
// "Acquisitions Transaction Log": every acquisitions change in a date and
// time range, sortable by every column (the order lines by order number as
// a number, then line), with the details of the chosen change and the order
// lines it touched.

#include <memory>
#include <string>
#include <vector>

#include "client/acqz/search/acq_audit_managers.h"
#include "client/acqz/search/acq_log_window.h"

namespace halvex {

// The text of a log action; "AcqTransLogAction" and the code for one the
// window does not name.
std::string AcqTransLogActionDefault(int code);

class TAcqTransLogForm : public TAcqLogWindow {
public:
    explicit TAcqTransLogForm(ui::TComponent* owner);

    // As the audit trail's Open, for the "Transaction Log" action.
    static TAcqTransLogForm* Open(TConnection* connection);
    static void RegisterWindow();

    std::string ActionText(int code);
    std::string CellText(int index, int column) override;
    TAcqLogDetailRows DetailRows(int index) override;
    int CompareEntries(int a, int b, int column) override;
    const std::vector<IAcqTransLogResponsePtr>& GetResults() const { return results_; }

protected:
    int RunManagerSearch(TDateTime from, TDateTime to) override;

private:
    std::unique_ptr<TAcqTransLogManager> manager_;
    std::vector<IAcqTransLogResponsePtr> results_;
};

}  // namespace halvex
