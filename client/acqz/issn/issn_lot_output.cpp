/*
 * Supplies the output of a title list in two halves: data sets that hand out the records, and
 * generators that write them through a formatter. One data set reads a search's result list and
 * fetches its missing pages first; the other wraps the copies of the checked titles. A generator
 * accepts a data set by its dynamic type and casts it again when it runs, writing no records on a
 * mismatch. Records without MARC data are skipped. The generators are registered by name at the
 * end, which has to happen before one is looked up.
 */
#include "client/acqz/issn/issn_lot_output.h"

#include <algorithm>

#include "client/acqz/issn/dynamic_record_set.h"
#include "client/acqz/issn/issn_titles.h"
#include "client/output/export/generator_registry.h"
#include "client/output/pse_module.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/marc_rec.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

// Upper limit of titles fetched per Update in IsComplete. A smaller page lets a cancel take effect
// sooner but costs more requests.
constexpr std::uint32_t kOutputFetchPage = 30;

// Null for a null pointer as well as for another kind of data set, so callers need a single test.
const TExportISSNLOTSubsetData* SubsetOf(const TExportDataSet* dataSet)
{
    return dynamic_cast<const TExportISSNLOTSubsetData*>(dataSet);
}

std::string SelectedRecords() { return GetPSEText("PSESelectedRecordsFormat"); }

}  // namespace

std::string TExportISSNLOTData::GetFormatName() const { return GetPSEText("PSEISSNBibRecordsFormat"); }

// The same text that TISSNLOTGenerator returns as its format name; the two must stay equal for the
// preference to match that generator.
std::string TExportISSNLOTData::GetPreferredFormat() const { return GetPSEText("PSEISSNLOTFormat"); }

// Fetches what the list still lacks and tells whether the output can be complete. A call while a
// retrieval is running returns false at once, so two passes cannot move the search window against
// each other.
bool TExportISSNLOTData::IsComplete()
{
    TAPISearch* search = GetSearch();
    if (GetState() != dsIdle || !search) return false;
    const int count = GetRecordCount();
    // An empty list without an error is complete; an error makes the answer false whatever the
    // count.
    if (count <= 0 || search->InErrorState()) return !search->InErrorState();
    // The list's own pages, one present at a time, so that Abort takes effect
    // between them.
    const std::uint32_t windowStart = search->GetWindowStart(), windowCount = search->GetWindowCount();
    SetState(dsRetrieving);
    // The window is widened to the whole list on each pass so that the next gap is looked for
    // everywhere, then narrowed to one page of it. With 65 titles all missing, the pages start at
    // 1, 31 and 61 and hold 30, 30 and 5. A first of 0 means no gap is left; the same first twice
    // means the last Update brought nothing, and stopping there prevents an endless loop.
    for (std::uint32_t last = 0;;) {
        search->SetWindowStart(1);
        search->SetWindowCount(static_cast<std::uint32_t>(count));
        const auto [first, end] = search->NextMissingRange();
        if (first == 0 || first == last || GetState() != dsRetrieving || search->InErrorState()) break;
        last = first;
        search->SetWindowStart(first);
        search->SetWindowCount(std::min(kOutputFetchPage, end - first));
        search->Update();
    }
    // Read before the state returns to idle, which would wipe out the cancel request.
    const bool cancelled = GetState() == dsCancelRequested;
    SetState(dsIdle);
    // The search is shared with the list, so its window is put back on every way out of the loop.
    search->SetWindowStart(windowStart);
    search->SetWindowCount(windowCount);
    return !cancelled && !search->InErrorState() && !search->HasMissingRecords();
}

// Sharing the record set keeps it alive if the list drops its subset during output. The search and
// the connection come as plain pointers, and the search may be null.
TExportISSNLOTSubsetData::TExportISSNLOTSubsetData(std::shared_ptr<TDynamicRecordSet> subset, TAPISearch* search,
                                                   TConnection* connection)
    : subset_(std::move(subset)), search_(search), connection_(connection)
{
}

std::string TExportISSNLOTSubsetData::GetFormatName() const { return GetPSEText("PSEISSNBibRecordsFormat"); }

std::string TExportISSNLOTSubsetData::GetPreferredFormat() const { return GetPSEText("PSEISSNLOTFormat"); }

std::string TExportISSNLOTSubsetData::GetTitle() const { return search_ ? search_->GetQueryText() : std::string(); }

int TExportISSNLOTSubsetData::GetRecordCount() const { return subset_ ? subset_->GetCount() : 0; }

// The result is borrowed from the record, not a copy. It is null without a subset or a record, and
// callers skip such an index.
const TMARCRec* TExportISSNLOTSubsetData::GetMARCRecord(int index) const
{
    TXarRecord* record = subset_ ? subset_->GetRecordAt(index) : nullptr;
    return record ? record->GetMARCRecord() : nullptr;
}

std::string TISSNLOTGenerator::GetFormatName() const { return GetPSEText("PSEISSNLOTFormat"); }

bool TISSNLOTGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return dynamic_cast<const TExportISSNLOTData*>(&dataSet) != nullptr;
}

void TISSNLOTGenerator::Generate()
{
    // Set before the base class starts, so that the headers are already on when it writes.
    if (GetFormatter()) GetFormatter()->SetPrintHeaders(true);
    TFormatGenerator::Generate();
}

// The column bounds here and in WriteRecord must be changed together, or the headings no longer
// stand over their cells. Two positions stay free between columns: ISSN ends at 20 and ISSN-L
// starts at 22.
void TISSNLOTGenerator::WriteHeading()
{
    IPSEFormatter& out = *GetFormatter();
    out.NewLine();
    out.SetBold(true);
    out.OutputLine("Cat", oaLeft, 0, 5);
    out.OutputLine("ISSN", oaLeft, 7, 20);
    out.OutputLine("ISSN-L", oaLeft, 22, 35);
    out.OutputLine("Ct", oaLeft, 37, 41);
    out.OutputLine("Ctry", oaLeft, 43, 48);
    out.OutputLine("Med", oaLeft, 50, 55);
    out.OutputLine("Dates", oaLeft, 57, 70);
    out.OutputStringWithWrap("Key Title", oaLeft, 72, 100);
    out.SetBold(false);
    out.NewLine();
}

void TISSNLOTGenerator::WriteRecord(const TMARCRec& record, const TISSNTitleFormatter& titles)
{
    IPSEFormatter& out = *GetFormatter();
    const TISSNTitleCells cells = TISSNTitleCells::Of(record);
    out.OutputLine(cells.Category, oaLeft, 0, 5);
    out.OutputLine(cells.ISSN, oaLeft, 7, 20);
    out.OutputLine(cells.ISSNL, oaLeft, 22, 35);
    out.OutputLine(cells.Centre, oaLeft, 37, 41);
    out.OutputLine(cells.Country, oaLeft, 43, 48);
    out.OutputLine(cells.Medium, oaLeft, 50, 55);
    out.OutputLine(cells.Dates, oaLeft, 57, 70);
    out.OutputStringWithWrap(cells.KeyTitle, oaLeft, 72, 100);
    // Further titles go on a new line under the key title column, in italics that are switched off
    // again for the next record. Without any, the title takes no extra line.
    if (const std::string further = titles.Format(record); !further.empty()) {
        out.SetItalic(true);
        out.NewLine();
        out.OutputStringWithWrap(further, oaLeft, 72, 100);
        out.SetItalic(false);
    }
    out.NewLine();
}

void TISSNLOTGenerator::GenerateBody()
{
    auto* records = dynamic_cast<TExportISSNLOTData*>(GetDataSet());
    if (!records) return;
    WriteHeading();
    const TISSNTitleFormatter titles(records->GetSearch());
    // The formatter is asked before each record, so output stops between titles once it is no
    // longer active. A skipped record still advances the progress.
    for (int i = 0; i < records->GetRecordCount() && GetFormatter()->IsActive(); ++i) {
        TXarRecord* record = records->GetRecord(i);
        if (const TMARCRec* marc = record ? record->GetMARCRecord() : nullptr) WriteRecord(*marc, titles);
        UpdateProgress();
    }
}

bool TISSNLOTSubsetGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return SubsetOf(&dataSet) != nullptr;
}

std::string TISSNLOTSubsetGenerator::GetSelectionText() const { return SelectedRecords(); }

// Uses the same WriteHeading and WriteRecord as the full list, so both outputs share one layout.
void TISSNLOTSubsetGenerator::GenerateBody()
{
    const TExportISSNLOTSubsetData* subset = SubsetOf(GetDataSet());
    if (!subset) return;
    WriteHeading();
    const TISSNTitleFormatter titles(subset->GetSearch());
    // The count afresh on every step: the subset may change meanwhile.
    for (int i = 0; i < subset->GetRecordCount() && GetFormatter()->IsActive(); ++i) {
        if (const TMARCRec* marc = subset->GetMARCRecord(i)) WriteRecord(*marc, titles);
        UpdateProgress();
    }
}

bool TMARCTextSubsetGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return SubsetOf(&dataSet) != nullptr;
}

std::string TMARCTextSubsetGenerator::GetSelectionText() const { return SelectedRecords(); }

// Writes no column heading; the line break after each record keeps the records apart.
void TMARCTextSubsetGenerator::GenerateBody()
{
    const TExportISSNLOTSubsetData* subset = SubsetOf(GetDataSet());
    if (!subset) return;
    for (int i = 0; i < subset->GetRecordCount() && GetFormatter()->IsActive(); ++i) {
        if (const TMARCRec* marc = subset->GetMARCRecord(i)) {
            WriteRecord(marc);
            GetFormatter()->NewLine();
        }
    }
}

bool TISSNLOTSubsetCardGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return SubsetOf(&dataSet) != nullptr;
}

std::string TISSNLOTSubsetCardGenerator::GetSelectionText() const { return SelectedRecords(); }

void TISSNLOTSubsetCardGenerator::GenerateBody()
{
    const TExportISSNLOTSubsetData* subset = SubsetOf(GetDataSet());
    if (!subset) return;
    for (int i = 0; i < subset->GetRecordCount() && GetFormatter()->IsActive(); ++i) {
        if (const TMARCRec* marc = subset->GetMARCRecord(i)) {
            WriteRecordThroughView(*marc);
            GetFormatter()->NewLine();
        }
        UpdateProgress();
    }
}

bool TMARC2709SubsetGenerator::SupportsDataSet(const TExportDataSet& dataSet) const
{
    return SubsetOf(&dataSet) != nullptr;
}

std::string TMARC2709SubsetGenerator::GetSelectionText() const { return SelectedRecords(); }

// Replaces Generate itself, as the records go to a file formatter. With another formatter or data
// set it returns before Open, so no file is started.
void TMARC2709SubsetGenerator::Generate()
{
    auto* file = dynamic_cast<IMARC2709Formatter*>(GetFormatter());
    const TExportISSNLOTSubsetData* subset = SubsetOf(GetDataSet());
    if (!file || !subset) return;
    file->Open();
    // An exception while building or writing a record still closes the file, then travels on to
    // the caller.
    try {
        for (int i = 0; i < subset->GetRecordCount(); ++i)
            if (const TMARCRec* marc = subset->GetMARCRecord(i)) file->WriteRecord(BuildRecordText(*marc, false));
    } catch (...) {
        file->Close();
        throw;
    }
    file->Close();
}

// Each lambda makes a new generator per request, so no state carries over from one output to the
// next.
void InstallISSNLOTGenerators()
{
    TPSEGeneratorFactory::RegisterGenerator("TISSNLOTGenerator", [] { return std::make_shared<TISSNLOTGenerator>(); });
    TPSEGeneratorFactory::RegisterGenerator("TISSNLOTSubsetGenerator",
                                            [] { return std::make_shared<TISSNLOTSubsetGenerator>(); });
    TPSEGeneratorFactory::RegisterGenerator("TMARCTextSubsetGenerator",
                                            [] { return std::make_shared<TMARCTextSubsetGenerator>(); });
    TPSEGeneratorFactory::RegisterGenerator("TISSNLOTSubsetCardGenerator",
                                            [] { return std::make_shared<TISSNLOTSubsetCardGenerator>(); });
    TPSEGeneratorFactory::RegisterGenerator("TMARC2709SubsetGenerator",
                                            [] { return std::make_shared<TMARC2709SubsetGenerator>(); });
}

}  // namespace halvex
