#pragma once
// Two small printouts from print templates: the distribution of one
// received order line over the groups and libraries that share it
// ("DistributionPrint.utf") and the receiving report of an invoice, a
// table line per invoice line for the accounting form ("receivingreport.utf").
// Each has one template path: a missing file stops the output.

#include <memory>
#include <string>

#include "client/output/letters/acqz_generate.h"

namespace halvex {

class TXarPrintReceipt;
class TXarReceiptGroupDist;

// "mmmm dd, yyyy"; empty for date 0.
std::string ReceiptReportDate(TDateTime date);

class TAcqzDistributionGenerator : public TCustomAcqzFormatGenerator {
public:
    std::string GetFormatName() const override;
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::unique_ptr<TAcqzFileParser> CreateParser() override;
    void GenerateBody() override;
    std::string GetFieldText(const std::string& fieldName) const;

private:
    const TXarPrintReceipt* receipt_ = nullptr;
    const TXarReceiptGroupDist* currentGroup_ = nullptr;
};

class TAcqzReceiptReportGenerator : public TCustomAcqzFormatGenerator {
public:
    std::string GetFormatName() const override { return "Receipt Report"; }
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::unique_ptr<TAcqzFileParser> CreateParser() override;
    void GenerateBody() override;
    std::string GetFieldText(const std::string& fieldName) const;

private:
    int32_t quantity_ = 0;
    std::string description_;
    TDateTime receiptDate_ = 0;
};

}  // namespace halvex
