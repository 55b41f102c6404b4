#pragma once
// The printouts of received copies from print templates: receipt slips
// ("receipt.utf"), return notices ("returnnotice.utf") and replacement
// notices ("replacementnotice.utf"), a page per copy; the customer receipt
// slips ("receiptQel.utf", or the template the bulk serials receipt chose)
// with the texts both of their roads share (TAcqzReceiptHelper).

#include <memory>
#include <string>

#include "client/output/letters/acqz_generate.h"

namespace halvex {

class TExportNotices;
class TExportQelReceiptRecord;
class TExportReceiptRecord;
class IXarRecLibraryBillShip;
class TXarPrintReceipt;
class TXarQelPrintReceipt;

// A receipt's template: the receipt's own file when its name holds the
// default name, else the default.
std::string ReceiptTemplateName(const std::string& receiptTemplate, const std::string& defaultName);

class TAcqzReceiptGenerator : public TCustomAcqzFormatGenerator {
public:
    std::string GetFormatName() const override { return "Receipt"; }
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::unique_ptr<TAcqzFileParser> CreateParser() override;
    void GenerateBody() override;
    // The text of a slip's field for the current receipt.
    std::string GetFieldText(const std::string& fieldName) const;

private:
    TExportReceiptRecord& Data() const;

    const TXarPrintReceipt* receipt_ = nullptr;
    std::unique_ptr<IXarPrintReceipt> enriched_;
    IReceiptEnrichedFieldsHandlerPtr handler_;
};

// Return notices; replacement notices differ only in names.
class TAcqzReturnNoticeGenerator : public TCustomAcqzFormatGenerator {
public:
    std::string GetFormatName() const override { return "Return Notice"; }
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::unique_ptr<TAcqzFileParser> CreateParser() override;
    void GenerateBody() override;
    std::string GetFieldText(const std::string& fieldName) const;

protected:
    virtual const char* DefaultTemplate() const { return "returnnotice.utf"; }

private:
    TExportNotices& Data() const;
    void WriteLocation();
    void WriteLibraryAddress(const IXarRecLibraryBillShip& library, const std::string& format, bool wrap);
    std::string Statement(const std::string& fieldName) const;

    const TXarPrintReceipt* receipt_ = nullptr;
};

class TAcqzReplacementNoticeGenerator : public TAcqzReturnNoticeGenerator {
public:
    std::string GetFormatName() const override { return "Replacement Notice"; }

protected:
    const char* DefaultTemplate() const override { return "replacementnotice.utf"; }
};

class TAcqzReceiptHelper {
public:
    // "Continuation" or "Monograph" by the receipt's continuation flag.
    static std::string GetContinuationText(const TXarQelPrintReceipt& receipt);
    // "<record type>, <bibliographic level>" of a two-character code; empty
    // for any other length.
    static std::string GetMARCFormatText(const TXarQelPrintReceipt& receipt);
    // The MARC 21 country name of the trimmed code.
    static std::string GetCountryText(const TXarQelPrintReceipt& receipt);
};

class TAcqzQelReceiptGenerator : public TCustomAcqzFormatGenerator {
public:
    std::string GetFormatName() const override { return "QelReceipt"; }
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::unique_ptr<TAcqzFileParser> CreateParser() override;
    void GenerateBody() override;
    static std::string GetFieldText(const TXarQelPrintReceipt& receipt, const std::string& fieldName);

protected:
    const TXarQelPrintReceipt* Receipt() const { return receipt_; }

private:
    const TXarQelPrintReceipt* receipt_ = nullptr;
};

// The bulk serials receipt's slips, from the template it chose.
class TAcqzBulkSerialsReceiptGenerator : public TAcqzQelReceiptGenerator {
public:
    explicit TAcqzBulkSerialsReceiptGenerator(std::string templateName) : templateName_(std::move(templateName)) {}
    std::string GetFormatName() const override { return "Bulk Serials Receipt"; }
    std::unique_ptr<TAcqzFileParser> CreateParser() override;

private:
    std::string templateName_;
};

}  // namespace halvex
