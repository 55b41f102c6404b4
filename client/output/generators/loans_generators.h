#pragma once
// The slips of Loans/Pages: each request as a block of labelled lines (item
// details), or one table row per request under a row of captions (single
// line). The labels are the server's loan and page layout when it has one,
// else the user's "LoanPagesSetup"; an empty label leaves its field out.

#include <memory>
#include <string>
#include <vector>

#include "client/output/export/format_generator.h"

namespace halvex {

class TExportLoanData;
class TMARCRec;
class TXarLoanData;
class TXarOvelItemRecord;
class TXarRecord;

class IOutputField {
public:
    virtual ~IOutputField() = default;
    virtual std::string GetLabel() const = 0;
    virtual std::string GetKey() const = 0;
};
using IOutputFieldPtr = std::shared_ptr<IOutputField>;

class TOutputField : public IOutputField {
public:
    TOutputField(std::string label, std::string key) : label_(std::move(label)), key_(std::move(key)) {}
    std::string GetLabel() const override { return label_; }
    std::string GetKey() const override { return key_; }

private:
    std::string label_, key_;
};

// The nineteen labels, by field.
struct TLoanLabels {
    std::string PatronName, Author, Title, CallNumber, SecondCallNumber, ItemBarcode, CopyNumber, Edition, BibId,
        Units, ShelvingLocation, PickUpLocation, NonParameterizedShelfLoc, RequestDate, CollectionCode, Copies,
        AVAccessionNumber, GroupRequestIndicator, ItemClass;
};

class TLoansGenerator : public TFormatGenerator {
public:
    // "Loans/Pages Item Details".
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    // 0 every loan of the window's list, another value the selected ones.
    int SetOption(int option) override { return option_ = option; }
    // Without page headers.
    void Generate() override;
    // The loans' selection is set from the option before the data set is
    // completed.
    void GenerateWithProgress() override;
    void GenerateBody() override;

    void LoadLabels();
    const TLoanLabels& GetLabels() const { return labels_; }
    // A line with its label, when both are given.
    void WriteLabeledLine(const std::string& label, const std::string& value);

    // The request's item: the one the loan names by barcode (kind 127),
    // else the record's first; nullptr without items.
    static TXarOvelItemRecord* LoanItem(const TXarLoanData& loan, TXarRecord* record);

protected:
    TExportLoanData& LoanData(const char* invalidText) const;
    TLoanLabels labels_;
    int option_ = 0;
};

class TLoansCustomGenerator : public TLoansGenerator {
public:
    // "Loans/Pages Single Line Items".
    std::string GetFormatName() const override;
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    // With page headers.
    void Generate() override;
    void GenerateBody() override;

    void BuildFields();
    void WriteHeaderRow();
    void WriteLoanRow(const TXarLoanData& loan, TXarOvelItemRecord* item, TMARCRec* bibRecord);
    const std::vector<IOutputFieldPtr>& GetFields() const { return fields_; }
    int GetFieldCount() const { return fieldCount_; }
    int GetColumnWidth() const { return columnWidth_; }

private:
    std::string FieldValue(const std::string& key, const TXarLoanData& loan, TXarOvelItemRecord* item,
                           TMARCRec* bibRecord) const;

    std::vector<IOutputFieldPtr> fields_;
    int fieldCount_ = 0;
    int columnWidth_ = 0;
};

}  // namespace halvex
