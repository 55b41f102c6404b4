#include "client/cat/items/item_status_formatter.h"

#include "client/cat/items/item_record.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr int32_t kInTransitStatus = 5700;

std::string ShortDate(TDateTime date) { return FormatDateTime("ddddd", date); }

}  // namespace

TItemStatusFormatter::TItemStatusFormatter(TConnection* connection) : connection_(connection) {}

std::string TItemStatusFormatter::LocationName(int32_t number) const
{
    // No location at all shows nothing.
    if (number == -1) return "";
    return connection_ ? connection_->GetCirculationParameters().GetLocationName(number) : std::to_string(number);
}

std::string TItemStatusFormatter::FormatStatus(const TItemStatus* status) const
{
    if (!status) return "ERROR\tMissing Status";
    if (const auto* special = dynamic_cast<const TItemSpecialStatus*>(status)) return SpecialStatusString(special);
    if (const auto* circulation = dynamic_cast<const TItemCircStatus*>(status))
        return CirculationStatusString(circulation);
    return std::string("Unknown status\t") + status->ClassName();
}

std::string TItemStatusFormatter::CirculationStatusString(const TItemCircStatus* status) const
{
    HX_ASSERT(status != nullptr, "CirculationStatusString: received a nil status");
    return status->GetText() + "\t" + ShortDate(status->GetDate()) + "\t" + ShortDate(status->GetDueDate());
}

std::string TItemStatusFormatter::SpecialStatusString(const TItemSpecialStatus* status) const
{
    HX_ASSERT(status != nullptr, "SpecialStatusString: received a nil status");
    std::string line = status->GetText() + "\t" + ShortDate(status->GetDate()) + "\t" +
                       LocationName(status->GetLocation()) + "\t";
    if (status->GetCode() == kInTransitStatus && status->GetToLocation() != -1)
        line += LocationName(status->GetToLocation());
    return line + "\t" + std::to_string(status->GetReportNumber());
}

}  // namespace halvex
