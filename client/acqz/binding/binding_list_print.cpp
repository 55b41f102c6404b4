/*
 * Walks a list's titles once, adding entries and country summaries to a fresh model side by side.
 * A serial title gives one entry with issue totals, while a monograph title gives one entry for
 * each distinct volume among its bound copies. The record pointer and the model are kept as
 * members, so building and output can run as separate steps, building first. The record must stay
 * alive as long as those steps are still called.
 */
#include "client/acqz/binding/binding_list_print.h"

#include <algorithm>
#include <string>
#include <vector>

#include "client/acqz/binding/binding_records.h"
#include "client/organisation/locations.h"
#include "client/organisation/reference_rows.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// The lookup yields null for an id the list lacks, and null counts as not the customer's.
bool CountsForCustomer(const TLocationList& locations, int32_t locationId)
{
    const TLocationItem* location = locations.FindLocation(locationId);
    return location != nullptr && location->CustomerFlag;
}

int32_t NoteSheetCount(TQelBoundCopyRecord& copy)
{
    int32_t count = 0;
    for (auto notes = copy.GetNoteSheets(); !notes->IsDone(); notes->Next()) ++count;
    return count;
}

// Starts empty and at zero. Monograph titles leave it so, and their country summaries then receive
// zero issues and note sheets.
struct TSerialTotals {
    std::string Issues;
    int32_t QelIssues = 0, ParticipantIssues = 0, QelNotes = 0, ParticipantNotes = 0;
};

// A text joins the issues once: only an equal text is left out, so "1-1"
// stays beside "1-12". An empty text adds nothing.
TSerialTotals SerialTotals(TQelBindingTitleRecord& title, const TLocationList& locations)
{
    // Texts "1-12", "1-12", "13-24" give "1-12, 13-24". The texts are compared as whole strings in
    // the added list, not searched for in the joined one.
    TSerialTotals totals;
    std::vector<std::string> added;
    for (auto copies = title.GetBoundCopies(); !copies->IsDone(); copies->Next()) {
        TQelBoundCopyRecord& copy = *copies->Current();
        const std::string issues = copy.GetIssues();
        if (!issues.empty() && std::find(added.begin(), added.end(), issues) == added.end()) {
            if (!totals.Issues.empty()) totals.Issues += ", ";
            totals.Issues += issues;
            added.push_back(issues);
        }
        // The count comes from the issue ids, not from the text, so a copy whose text was left out
        // as a repeat still adds its issues.
        const auto issueCount = static_cast<int32_t>(copy.GetIssueIdList().size());
        if (CountsForCustomer(locations, copy.GetLocation())) {
            totals.QelIssues += issueCount;
            totals.QelNotes += NoteSheetCount(copy);
        } else {
            totals.ParticipantIssues += issueCount;
            totals.ParticipantNotes += NoteSheetCount(copy);
        }
    }
    return totals;
}

// Gives one side's attribute ids in record order, repeats included.
std::vector<int32_t> AttributeIds(TQelBindingTitleRecord& title, bool qel)
{
    std::vector<int32_t> ids;
    if (qel)
        for (auto it = title.GetQelAttributes(); !it->IsDone(); it->Next()) ids.push_back(it->GetAttribute());
    else
        for (auto it = title.GetParticipantAttributes(); !it->IsDone(); it->Next()) ids.push_back(it->GetAttribute());
    return ids;
}

}  // namespace

// A null output is allowed: the model can still be built, and OutputFields then does nothing.
TQelBindingListBuilder::TQelBindingListBuilder(std::shared_ptr<IBindingListOutput> output,
                                               IParameterSource* connection)
    : output_(std::move(output)), connection_(ConnectionOrCurrent(connection))
{
}

void TQelBindingListBuilder::PrintBindingList(TQelBindingListRecord& record)
{
    record_ = &record;
    BuildFields();
    OutputFields();
}

IBindingListFieldsPtr TQelBindingListBuilder::BuildFields(TQelBindingListRecord& record)
{
    record_ = &record;
    BuildFields();
    return fields_;
}

// Reads record_ without a check, so one of the calls that take a record must come first.
void TQelBindingListBuilder::BuildFields()
{
    TQelBindingListRecord& record = *record_;
    // Each build starts a new model, so one handed out earlier is not changed by the next build.
    auto fields = std::make_shared<TBindingListFields>(record.GetListId(), record.GetBinderId(),
                                                       record.GetSentDate(), record.GetDueDate(),
                                                       std::make_shared<TBindingListNames>(connection_));
    fields_ = fields;
    const bool serial = record.GetListType() == 1;
    const TLocationList locations(connection_, -1);

    for (auto titles = record.GetTitles(); !titles->IsDone(); titles->Next()) {
        TQelBindingTitleRecord& title = *titles->Current();
        // The code is trimmed before the lookup, so " xxu " and "xxu" give the same name. That
        // name is also the key under which titles share a country summary.
        const std::string country =
            TMARC21CountriesModule::Default().GetCountryName(TStringWizard::TrimSpaces(title.GetCountry()));
        const auto addEntry = [&](const std::string& volume, int32_t qelCopies, int32_t participantCopies) {
            return fields->AddTitle(country, title.GetOrderLines(), title.GetTitle(), volume, title.GetLCCN(),
                                    title.GetSize(), title.GetColor(), qelCopies, title.GetQelBindingType(),
                                    participantCopies, title.GetParticipantBindingType(), title.GetRemarks());
        };

        // Stays null for a monograph title without copies, which is why the attribute loops below
        // test it.
        IBindingListTitlePtr current;
        TSerialTotals totals;
        if (serial) {
            // A serial entry shows the copy numbers stored on the title; a monograph entry shows
            // numbers counted from its bound copies.
            current = addEntry("", title.GetQelCopies(), title.GetParticipantCopies());
            totals = SerialTotals(title, locations);
            current->SetSerialTotals(totals.Issues, totals.QelIssues, totals.ParticipantIssues,
                                     totals.QelNotes + totals.ParticipantNotes);
        } else {
            // Volumes in first-appearance order, compared exactly.
            std::vector<std::string> volumes;
            // Runs parallel to volumes, as (customer, participant). Customer "v.1", participant
            // "v.2", participant "v.1" give (1,1) and (0,1).
            std::vector<std::pair<int32_t, int32_t>> counts;
            for (auto copies = title.GetBoundCopies(); !copies->IsDone(); copies->Next()) {
                TQelBoundCopyRecord& copy = *copies->Current();
                const std::string volume = copy.GetVolume();
                auto at = std::find(volumes.begin(), volumes.end(), volume);
                if (at == volumes.end()) {
                    volumes.push_back(volume);
                    counts.emplace_back(0, 0);
                    // The push_back may have moved the vector's storage, so the iterator has to be
                    // taken anew before it serves as an index.
                    at = volumes.end() - 1;
                }
                auto& [qel, participant] = counts[static_cast<size_t>(at - volumes.begin())];
                if (CountsForCustomer(locations, copy.GetLocation()))
                    ++qel;
                else
                    ++participant;
            }
            // After the loop current is the last volume's entry, the only one that receives the
            // title's attributes.
            for (size_t i = 0; i < volumes.size(); ++i)
                current = addEntry(volumes[i], counts[i].first, counts[i].second);
        }

        // The summaries count the title's own copies, whatever the entries show.
        const ICountrySummaryRecordPtr summary = fields->FindOrAddCountry(country);
        // Each side is added on its own because the two binding types may differ. The zeros fill
        // the other side's copies and issues, and a pair is added even when its own counts are
        // zero.
        summary->AddTypeSize(title.GetQelBindingType(), title.GetSize(), title.GetQelCopies(), 0, totals.QelIssues, 0);
        summary->AddTypeSize(title.GetParticipantBindingType(), title.GetSize(), 0, title.GetParticipantCopies(), 0,
                             totals.ParticipantIssues);
        // An attribute found on both sides reaches the same country in two calls, one for each
        // side's numbers.
        for (const int32_t id : AttributeIds(title, true)) {
            if (current) current->AddQelAttribute(id);
            summary->AddAttribute(id, title.GetQelCopies(), 0, totals.QelIssues, 0, totals.QelNotes);
        }
        for (const int32_t id : AttributeIds(title, false)) {
            if (current) current->AddParticipantAttribute(id);
            summary->AddAttribute(id, 0, title.GetParticipantCopies(), 0, totals.ParticipantIssues,
                                  totals.ParticipantNotes);
        }
    }
}

// Does nothing until there is an output, a record and a built model.
void TQelBindingListBuilder::OutputFields()
{
    if (output_ && record_ && fields_) output_->OutputBindingList(record_->GetListType(), fields_);
}

}  // namespace halvex
