/*
 * Reads members of a combined data set and of a record list by index; for a bad index the combined
 * set answers nullptr, while the record list throws ERangeError.
 */
#include "client/output/export/export_data_sets.h"

#include "utilities/exceptions.h"

namespace halvex {

TExportCombinedData::TExportCombinedData(std::vector<std::shared_ptr<TExportDataSet>> dataSets,
                                         TConnection* connection, int tabIndex)
    : dataSets_(std::move(dataSets)), connection_(connection), tabIndex_(tabIndex)
{
}

TExportDataSet* TExportCombinedData::GetDataSet(int index) const
{
    return index >= 0 && index < GetCount() ? dataSets_[static_cast<size_t>(index)].get() : nullptr;
}

TObject* TExportRecordList::GetRecord(int index) const
{
    if (index < 0 || index >= GetRecordCount()) throw ERangeError("Acqz Export Records: Data out of range");
    // Ownership stays with the list.
    return records_[static_cast<size_t>(index)].get();
}

}  // namespace halvex
