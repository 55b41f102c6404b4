#pragma once
// Vouchers (the payment documents of acquisitions) laid out from name=value
// templates ("ENGprintvoucher.utf"; the customer variant
// "printvoucherQel.utf" with its approval block), and the customer binding
// slips, a page each, from "bindingSlipQel.utf".

#include <string>
#include <vector>

#include "client/output/letters/acqz_generate.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"

namespace halvex {

class TAcqzVoucherGenerator : public TAcqzFormatGenerator {
public:
    std::string GetFormatName() const override { return "Voucher"; }
    std::string GetFileFilter() const override { return "|*.*|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void GenerateBody() override;

protected:
    // The template's lines: the data set's template first, then the default.
    virtual std::vector<std::string> ReadTemplate() const;
    const IXarRecAcqzVoucher* Voucher() const;
    std::string Value(const std::string& name) const;
    void WriteHead(const IXarAcqzPaymentRecord& payment);
    // The currency line, the invoices or accounts, and the net pay.
    void WritePayment(const IXarRecAcqzVoucher& voucher, const IXarAcqzPaymentRecord& payment);
    void WriteNotes(const IXarAcqzPaymentRecord& payment);

    std::vector<std::string> template_;
};

class TAcqzQelVoucherGenerator : public TAcqzVoucherGenerator {
public:
    // Only while the customer database mode is on.
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    void GenerateBody() override;

protected:
    std::vector<std::string> ReadTemplate() const override;
};

class TQelBindingSlipGenerator : public TCustomAcqzFormatGenerator {
public:
    std::string GetFormatName() const override { return "Qel Binding Slip"; }
    std::string GetFileFilter() const override { return "|*.txt|"; }
    bool SupportsDataSet(const TExportDataSet& dataSet) const override;
    std::unique_ptr<TAcqzFileParser> CreateParser() override;
    void GenerateBody() override;
    static std::string GetFieldText(const IQelBindingSlip& slip, const std::string& fieldName);
};

}  // namespace halvex
