#pragma once
// The item report of the Item Information window: a few lines of the title,
// the item's circulation data, notes, record information, circulation and
// stack-request statistics, statuses, acquisitions data and old barcodes.

#include <memory>
#include <string>

#include "client/output/export/format_generator.h"
#include "client/views/view_presentation.h"

namespace halvex {

class TItemRecord;

// The title's view lines of the report: label and value side by side.
class TItemDataViewInfoGenerator : public IListCallback {
public:
    explicit TItemDataViewInfoGenerator(IPSEFormatter& formatter) : formatter_(formatter) {}
    void WriteLine(const std::string& label, const std::string& value, int tag, int lineIndex) override;
    void AddLine(const std::string& label, const std::string& value);

private:
    IPSEFormatter& formatter_;
};

class TItemDataGenerator : public TFormatGenerator {
public:
    // "Item record".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::string GetSelectionText() const override { return {}; }
    // With page headers.
    void Generate() override;
    void GenerateBody() override;

private:
    void WriteTitleLines();
    void WriteCirculationData(TItemRecord& item);
    void WriteNotes(TItemRecord& item);
    void WriteRecordInformation(TItemRecord& item);
    void WriteStatistics(TItemRecord& item);
    void WriteStatuses(TItemRecord& item);
    void WriteAcquisitions(TItemRecord& item);
    void WriteBarcodeHistory(TItemRecord& item);

    void Section(const std::string& heading);
    // A label from 0 to 20 and its value from 22 to 100.
    void Pair(const std::string& label, const std::string& value, bool wrap = true);
    // The grid of two pairs a row: labels at 0 and 45, values at 22 and 80.
    void GridRow(const std::string& label1, const std::string& value1, const std::string& label2 = {},
                 const std::string& value2 = {}, bool second = true);
};

}  // namespace halvex
