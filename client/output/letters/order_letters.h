#pragma once
// The letters that go to vendors when purchase orders are sent or
// cancelled: one letter per order of a TExportOrderRecord, each from the
// print template of the order's language, type and letter kind
// ("ENGMONPrintPO.utf", "ENGSERPrintPORush.utf", "freCOGPrintCancelPO.utf"),
// the English one when that file is missing.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/output/letters/acqz_generate.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"

namespace halvex {

class TExportOrderRecord;

class TAcqzOrderGenerator : public TCustomAcqzFormatGenerator {
public:
    std::string GetFormatName() const override { return "Order"; }
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    // For the order being written; nullptr for a letter kind without template.
    std::unique_ptr<TAcqzFileParser> CreateParser() override;
    void GenerateBody() override;
    // The text of a template field for the line, volume part and location
    // written last.
    std::string GetFieldText(const std::string& fieldName);

private:
    TExportOrderRecord& Data() const;
    const IXarRecAcqzPO* Order() const;
    void WriteLetter();
    void WriteTable();
    bool LineIsWritten(const IXarAcqzPODetail& line) const;
    std::string LetterLanguage() const;
    std::string FieldDate(TDateTime date) const;
    void WriteNotes(const std::string& fieldName, const IXarAcqzAttachedNotes* notes);
    std::string LineTotalText(const IXarAcqzPODetail& line) const;
    std::string OrderTotalText() const;
    std::string QuantityText(const IXarAcqzPODetail& line) const;
    std::string LibraryAddress(bool shipTo) const;
    std::string StandardNumbers() const;

    int printKind_ = 0;
    // The letter's running total in ten-thousandths.
    int64_t total_ = 0;
    std::string languagePath_;
    std::string fallbackPath_;
    const IXarAcqzPODetail* currentLine_ = nullptr;
    std::optional<TPrintVolumePart> currentVolume_;
    std::optional<TPrintLocation> currentLocation_;
    const TMARCRec* currentBib_ = nullptr;
    int orderIndex_ = 0;
};

}  // namespace halvex
