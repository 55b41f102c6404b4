#pragma once
// One tab-separated line per item status, for the item window's status
// list, item reports and the item status report. Columns: "Status",
// "Date Added/Checked Out", "Location/DueDate", "To Location" (special
// status 5700 only) and "Report Number".

#include <string>

#include "utilities/object.h"

namespace halvex {

class TConnection;
class TItemStatus;
class TItemCircStatus;
class TItemSpecialStatus;

class TItemStatusFormatter : public TObject {
public:
    // connection: for location names; nullptr gives the numbers.
    explicit TItemStatusFormatter(TConnection* connection);

    // nullptr gives "ERROR\tMissing Status".
    std::string FormatStatus(const TItemStatus* status) const;
    // The text, the check-out date and the due date.
    std::string CirculationStatusString(const TItemCircStatus* status) const;
    // The text, the start date, the location, the destination (5700 only)
    // and the report number.
    std::string SpecialStatusString(const TItemSpecialStatus* status) const;

private:
    std::string LocationName(int32_t number) const;

    TConnection* connection_;
};

}  // namespace halvex
