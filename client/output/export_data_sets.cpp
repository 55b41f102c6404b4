/*
 * Looks up output texts by key, backs the combined and single patron data sets, and keeps the one
 * record output the program shares. SetRecordOutput and GetRecordOutput meet in a function-local
 * static, which is empty until something is set.
 */
#include "client/output/export_data_sets.h"

#include "client/output/record_output.h"

#include "client/protocol/records/marc_rec.h"
#include "utilities/message_lookup.h"

namespace halvex {

std::string GetPSEText(const std::string& key)
{
    // Built once, on the first call, and shared by later ones.
    static const TMessageTable table("PSEModule", {{"PSEPatronMARCRecordsFormat", "Patron MARC Records"},
                                                   {"PSEAccountInformation", "account information"}});
    return GetDataModuleMessage(table, key);
}

TExportCombinedData::TExportCombinedData(std::vector<std::shared_ptr<TExportDataSet>> dataSets,
                                         TConnection* connection, int tabIndex)
    : dataSets_(std::move(dataSets)), connection_(connection), tabIndex_(tabIndex)
{
}

TExportDataSet* TExportCombinedData::GetDataSet(int index) const
{
    // The range is tested before the cast, which would turn -1 into a huge index.
    return index >= 0 && index < GetCount() ? dataSets_[static_cast<size_t>(index)].get() : nullptr;
}

TExportSinglePatronMARCRecords::TExportSinglePatronMARCRecords(TPartialPtr<TMARCRec> record,
                                                               TConnection* connection)
    : record_(std::move(record)), connection_(connection)
{
}

// Defined here, where TMARCRec is a complete type; the header only declares it.
TExportSinglePatronMARCRecords::~TExportSinglePatronMARCRecords() = default;

namespace {
std::shared_ptr<IRecordOutput>& RecordOutput()
{
    static std::shared_ptr<IRecordOutput> output;
    return output;
}
}  // namespace

void SetRecordOutput(std::shared_ptr<IRecordOutput> output) { RecordOutput() = std::move(output); }
// Returns a shared pointer by value, so a caller's output stays alive even if another is set
// meanwhile.
std::shared_ptr<IRecordOutput> GetRecordOutput() { return RecordOutput(); }

}  // namespace halvex
