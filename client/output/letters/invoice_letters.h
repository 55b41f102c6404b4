#pragma once
// Invoices printed, saved or e-mailed as letters, one page an invoice, from
// the invoice template the data set names ("invoiceprint.utf" when none).
// The amounts are worked out for the letter only: the invoice and its lines
// keep what they hold.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/output/letters/acqz_generate.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"

namespace halvex {

class TExportInvoiceRecord;

class TAcqzInvoiceGenerator : public TCustomAcqzFormatGenerator {
public:
    std::string GetFormatName() const override { return "Invoice"; }
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::unique_ptr<TAcqzFileParser> CreateParser() override;
    void GenerateBody() override;
    std::string GetFieldText(const std::string& fieldName);

    // The letter's amounts in ten-thousandths: a line's in the currency of
    // its price, the invoice's in that of its first line; fees, taxes and
    // discounts in another currency converted.
    static int64_t LineDiscountAmount(const IXarRecAcqzInvoice& invoice, const IXarAcqzInvoiceLineItem& line);
    static int64_t LineTotalAmount(const IXarRecAcqzInvoice& invoice, const IXarAcqzInvoiceLineItem& line);
    static int64_t LinesTotalAmount(const IXarRecAcqzInvoice& invoice);
    static int64_t InvoiceDiscountAmount(const IXarRecAcqzInvoice& invoice);
    static int64_t InvoiceTotalAmount(const IXarRecAcqzInvoice& invoice);

private:
    TExportInvoiceRecord& Data() const;
    void WriteNotes(const std::string& fieldName, const IXarAcqzAttachedNotes* notes);

    int invoiceIndex_ = 0;
    IXarRecAcqzInvoice* invoice_ = nullptr;
    const IXarAcqzInvoiceLineItem* currentLine_ = nullptr;
    std::optional<TPrintLocation> currentLocation_;
    std::string languageCode_;
};

}  // namespace halvex
