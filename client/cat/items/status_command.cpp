/*
 * Commands that add, delete or relocate one status on an item record, and the test of whether
 * another command may join a queue. Each command checks the item first and leaves it unchanged if
 * the check fails; delete and modify then add a line to the report, while add skips silently.
 * Adding also needs a source of status names, which ConnectionStatusNames builds over a
 * connection. Statuses are counted from 1, and FindStatus returns -1 for no match.
 */
#include "client/cat/items/status_command.h"

#include "client/cat/items/item_record.h"
#include "client/cat/items/item_status_report.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"

namespace halvex {

namespace {

// Keeps a plain pointer that it does not own, so the connection must outlive this object.
class TConnectionStatusNames : public IItemStatusNames {
public:
    explicit TConnectionStatusNames(TConnection* connection) : connection_(connection) {}
    bool HasConnection() const override { return connection_ != nullptr; }
    std::string StatusName(int32_t code, int32_t location) override
    {
        if (!connection_) return {};
        TCirculationParameters& parameters = connection_->GetCirculationParameters();
        // A negative location, or one that resolves to institution 0, falls back to the
        // parameters' own institution.
        int32_t institution = location >= 0 ? parameters.GetInstitutionOfLocation(location) : 0;
        if (institution == 0) institution = parameters.GetInstitution();
        // Called for its effect, with the result dropped. It has to come first because the lookup
        // below takes only a code and no institution.
        parameters.GetStatusNames(institution);
        return parameters.GetStatusListName(code);
    }

private:
    TConnection* connection_;
};

}  // namespace

IItemStatusNamesPtr ConnectionStatusNames(TConnection* connection)
{
    return std::make_shared<TConnectionStatusNames>(connection);
}

// ---------------------------------------------------------------------------

TAddStatusCommand::TAddStatusCommand(int32_t statusCode, int32_t locationCode, IItemStatusNamesPtr names)
    : statusCode_(statusCode), locationCode_(locationCode), names_(std::move(names))
{
}

bool TAddStatusCommand::IsStatusAbsent(const TItemRecord& item) const
{
    for (int i = 1; i <= item.GetStatusCount(); ++i)
        if (const TItemStatus* status = item.GetStatus(i); status && status->GetCode() == statusCode_) return false;
    return true;
}

// A status is valid where it has a non-empty name. Without names or a connection nothing is valid,
// so Execute adds nothing.
bool TAddStatusCommand::IsValidForLocation(int32_t itemLocation) const
{
    if (!names_ || !names_->HasConnection()) return false;
    return !names_->StatusName(statusCode_, itemLocation).empty();
}

void TAddStatusCommand::Execute(TItemRecord& item)
{
    // Validity is tested at the item's location, but the new status gets the command's own
    // location.
    if (!IsStatusAbsent(item) || !IsValidForLocation(item.GetLocation())) return;
    auto status = std::make_unique<TItemSpecialStatus>();
    status->SetCode(statusCode_);
    status->SetLocation(locationCode_);
    item.AddStatus(std::move(status));
}

// ---------------------------------------------------------------------------

TUpdateStatusCommand::TUpdateStatusCommand(int32_t statusCode, std::shared_ptr<IItemStatusReportBuilder> report,
                                           bool onlyIfLatest)
    : statusCode_(statusCode), onlyIfLatest_(onlyIfLatest), report_(std::move(report))
{
}

// Returns the first match when several statuses share the code.
int TUpdateStatusCommand::FindStatus(const TItemRecord& item) const
{
    for (int i = 1; i <= item.GetStatusCount(); ++i)
        if (const TItemStatus* status = item.GetStatus(i); status && status->GetCode() == statusCode_) return i;
    return -1;
}

bool TUpdateStatusCommand::CanApply(const TItemRecord& item) const
{
    const int found = FindStatus(item);
    if (found == -1) return false;
    if (!onlyIfLatest_) return true;
    const TDateTime date = item.GetStatus(found)->GetDate();
    // Only a strictly later date blocks the command, so a tie still counts as latest: beside a
    // match dated the 10th, another status of the 10th passes and one of the 11th does not.
    for (int i = 1; i <= item.GetStatusCount(); ++i)
        if (const TItemStatus* status = item.GetStatus(i); status && status->GetDate() > date) return false;
    return true;
}

// "Last" means last by position, not by date. A null entry in an item that has statuses gives the
// retrieval problem text.
std::string TUpdateStatusCommand::LastStatusText(const TItemRecord& item)
{
    if (const TItemStatus* last = item.GetStatus(item.GetStatusCount())) return last->GetText();
    return item.GetStatusCount() > 0 ? ProblemRetrievingLastStatus : NoStatuses;
}

void TUpdateStatusCommand::ReportFailure(const TItemRecord& item)
{
    if (!report_) return;
    report_->AddLine(GetName(), GetStatusCode(), LastStatusText(item), item.GetBarcode(), item.GetLocation());
}

TDeleteStatusCommand::TDeleteStatusCommand(int32_t statusCode, std::shared_ptr<IItemStatusReportBuilder> report,
                                           bool onlyIfLatest)
    : TUpdateStatusCommand(statusCode, std::move(report), onlyIfLatest)
{
}

void TDeleteStatusCommand::Execute(TItemRecord& item)
{
    // FindStatus cannot return -1 here, since CanApply has already found a match in the unchanged
    // item.
    if (CanApply(item)) item.DeleteStatus(FindStatus(item));
    else
        ReportFailure(item);
}

TModifyStatusCommand::TModifyStatusCommand(int32_t statusCode, std::shared_ptr<IItemStatusReportBuilder> report,
                                           bool onlyIfLatest, int32_t newLocation)
    : TUpdateStatusCommand(statusCode, std::move(report), onlyIfLatest), newLocation_(newLocation)
{
}

void TModifyStatusCommand::Execute(TItemRecord& item)
{
    // A failed check and a failed cast both leave null, so both end in the report.
    auto* status = CanApply(item) ? dynamic_cast<TItemSpecialStatus*>(item.GetStatus(FindStatus(item))) : nullptr;
    // A circulation status has no location to change.
    if (status) status->SetLocation(newLocation_);
    else
        ReportFailure(item);
}

// ---------------------------------------------------------------------------

bool TStatusCommandsManager::CanQueue(int32_t statusCode, const TStatusQueue& queue, int32_t locationCode) const
{
    // With code 5 at location 2 queued, code 6 at location 2 is refused, while code 6 with -1 is
    // accepted. A repeated code is refused whatever its location.
    for (const IStatusCommandPtr& command : queue) {
        if (command->GetStatusCode() == statusCode) return false;
        if (locationCode != -1 && command->GetLocationCode() == locationCode) return false;
    }
    return true;
}

}  // namespace halvex
