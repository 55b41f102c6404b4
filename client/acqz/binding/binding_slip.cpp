/*
 * Turns a binding title into the finished texts of one slip and prints the collected slips as a
 * single job. The slip's constructor does all the reading: it resolves names through the binding
 * tables, then walks the bound copies once to gather notes, count copies per location and build
 * the spine label. What it keeps is text and counts, so the title may change or go away
 * afterwards. The manager owns the slips from AddSlip until PrintSlips hands them to the print
 * data and leaves it empty for the next batch.
 */
#include "client/acqz/binding/binding_slip.h"

#include <algorithm>

#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_records.h"
#include "client/output/letters/acqz_export_ds.h"
#include "client/output/record_commands.h"
#include "client/output/letters/voucher_letters.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/connection/connection.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/connection/connection_handler.h"

namespace halvex {

namespace {

constexpr const char* kSpineRule = " _____________________________________";

// Falls back to the handler's current connection, and to nullptr when there is no handler, so
// callers must allow for having none.
TConnection* ConnectionOrCurrentHandler(TConnection* connection)
{
    if (connection) return connection;
    TConnectionHandler* handler = GetConnectionHandler();
    return handler ? handler->GetCurrentConnection() : nullptr;
}

// Runs the iterator to its end, putting "; " between names but not after the last: three
// attributes give "Note Sheet; Map Pocket; 55", where 55 is an id the table has no name for.
template <typename Iterator>
std::string JoinedNames(Iterator iterator, const TQelBindingTable& table)
{
    std::string text;
    for (; !iterator->IsDone(); iterator->Next()) {
        std::string name;
        table.GetName(iterator->GetAttribute(), name);
        if (!text.empty()) text += "; ";
        text += name;
    }
    return text;
}

}  // namespace

// An item of another type, or a null one, counts as no match.
bool TParticipantMatch::Execute(const std::shared_ptr<IInterface>& item)
{
    const auto summary = std::dynamic_pointer_cast<IParticipantSummary>(item);
    return summary && summary->GetLocationId() == locationId_;
}

TQelBindingSlip::TQelBindingSlip(TQelBindingTitleRecord& title, int lineNumber, IParameterSource* connection)
    : lineNumber_(std::to_string(lineNumber)), lccn_(title.GetLCCN()), callNumber_(title.GetCallNumber())
{
    connection = ConnectionOrCurrent(connection);
    TQelBindingTypeManager types(connection);
    TQelBindingAttributeManager attributes(connection);
    types.GetName(title.GetQelBindingType(), qelBindingType_);
    types.GetName(title.GetParticipantBindingType(), participantBindingType_);
    qelAttributes_ = JoinedNames(title.GetQelAttributes(), attributes);
    participantAttributes_ = JoinedNames(title.GetParticipantAttributes(), attributes);

    std::unique_ptr<TCirculationParameters> circulation;
    // Without a connection there are no location names to look up, and the id itself stands in for
    // the name further down.
    if (connection) circulation = std::make_unique<TCirculationParameters>(connection);
    // The remarks go in first, so the test for an empty notes_ below also decides whether the
    // first note needs a comma.
    notes_ = title.GetRemarks();
    spineLabel_ = title.GetTitle();
    // Issues join the label once each; only an equal text is left out, so
    // "1-1" stays beside "1-12" and a text found in the title still shows.
    std::vector<std::string> issuesAdded;
    for (auto copies = title.GetBoundCopies(); !copies->IsDone(); copies->Next()) {
        TQelBoundCopyRecord& copy = *copies->Current();
        for (auto notes = copy.GetNoteSheets(); !notes->IsDone(); notes->Next()) {
            const std::string note = notes->GetNote();
            if (note.empty()) continue;
            if (!notes_.empty()) notes_ += ", ";
            notes_ += note;
        }
        const int32_t location = copy.GetLocation();
        // One entry per location, in order of first appearance: copies at 20000, 10000 and 20000
        // give two entries with counts 2 and 1.
        TParticipantMatch match(location);
        const auto found = std::find_if(participants_.begin(), participants_.end(),
                                        [&match](const IParticipantSummaryPtr& p) { return match.Execute(p); });
        if (found != participants_.end())
            (*found)->IncrementCount();
        else
            participants_.push_back(
                std::make_shared<TParticipantSummary>(location, circulation ? circulation->GetLocationName(location) : std::to_string(location), 1));
        const std::string issues = copy.GetIssues();
        if (!issues.empty() && std::find(issuesAdded.begin(), issuesAdded.end(), issues) == issuesAdded.end()) {
            spineLabel_ += ", " + issues;
            issuesAdded.push_back(issues);
        }
    }
    spineLabel_ += kSpineRule;
}

std::string TQelBindingSlip::GetParticipantSummaryText() const
{
    std::string text;
    for (const auto& p : participants_) text += p->GetName() + " (" + std::to_string(p->GetCount()) + "); ";
    return text;
}

TQelBindingSlipManager::TQelBindingSlipManager(TConnection* connection, IPrintDevicePtr device)
    : connection_(ConnectionOrCurrentHandler(connection)), device_(std::move(device))
{
}

int TQelBindingSlipManager::AddSlip(TQelBindingTitleRecord& title, int lineNumber)
{
    // A slip's index is its position in slips_, and it holds only until PrintSlips empties the
    // list.
    slips_.push_back(std::make_unique<TQelBindingSlip>(title, lineNumber, static_cast<IParameterSource*>(connection_)));
    return static_cast<int>(slips_.size()) - 1;
}

void TQelBindingSlipManager::PrintSlips()
{
    if (slips_.empty()) return;
    auto data = std::make_shared<TExportQelBindingSlipRecord>(std::move(slips_), connection_);
    // A moved-from vector has no guaranteed content, so it is cleared to make the manager certain
    // to start again at index 0.
    slips_.clear();
    TRecordPrinter printer;
    // Without a device of its own the printer keeps its default.
    if (device_) printer.SetPrintDevice(device_);
    printer.Print(data, std::make_shared<TQelBindingSlipGenerator>(), false);
}

}  // namespace halvex
