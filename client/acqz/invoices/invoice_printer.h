#pragma once
// Several invoices printed in one job with one print template: the caller
// names each by number and vendor, the printer fetches it on the caller's
// connection and hands all it found to the record printer as one data set.
// An invoice it cannot find is listed in a Messages window; the others
// still print.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/output/letters/acqz_export_ds.h"
#include "utilities/object.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TConnection;
class TMsgDispForm;
class TXarRecAcqzInvoice;

using TInvoiceRecords = std::vector<TPartialPtr<TXarRecAcqzInvoice>>;

// The invoices of one print job as the record printer takes them: the
// invoice letters print them.
class TExportInvoices : public TExportInvoiceRecord {
public:
    TExportInvoices(TInvoiceRecords invoices, std::string templateName, TConnection* connection);
    ~TExportInvoices() override;
    std::string GetFormatName() const override { return GetTemplateName(); }
    std::string GetTitle() const override;
    int GetCount() const { return static_cast<int>(invoices_.size()); }
    const TXarRecAcqzInvoice& GetInvoice(int index) const { return *invoices_.at(index); }
    int GetInvoiceCount() const override { return GetCount(); }

protected:
    IXarRecAcqzInvoice* InvoiceAt(int index) const override;

private:
    TInvoiceRecords invoices_;
};

class IInvoicePrinter : public virtual IInterface {
public:
    virtual void AddInvoice(const std::string& invoiceNumber, int32_t vendorId) = 0;
    virtual void Print() = 0;
};

class TInvoicePrinter : public IInvoicePrinter {
public:
    // An empty printer for the template, searching on the connection.
    static std::shared_ptr<TInvoicePrinter> Create(const std::string& templateName, TConnection& connection);
    TInvoicePrinter(std::string templateName, TConnection& connection);
    ~TInvoicePrinter() override;

    // Number under 5002, AND the vendor under 5057 unless it is -1; the
    // first hit is kept.
    void AddInvoice(const std::string& invoiceNumber, int32_t vendorId) override;
    // The invoices found, through the record printer; nothing without one.
    // The Messages window, when an invoice was not found, is shown.
    void Print() override;

    int GetCount() const { return static_cast<int>(invoices_.size()); }
    const std::string& GetTemplateName() const { return templateName_; }

private:
    std::string templateName_;
    TConnection& connection_;
    TInvoiceRecords invoices_;
    std::vector<std::string> notFound_;
};

}  // namespace halvex
