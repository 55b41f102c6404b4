#pragma once
// The data sets of the letters to vendors: purchase orders with the
// catalogue records and library addresses fetched for them, invoices with
// their vendors, a voucher, and customer binding slips. The records are
// the acquisitions module's, read through their print interfaces
// (acqz_print_records.h); each data set owns the list it is given and what
// it fetched.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/output/export/export_data_sets.h"
#include "utilities/partial_interface.h"

namespace halvex {

class IQelBindingSlip;
class IVendorRecord;
class IXarRecAcqzInvoice;
class IXarRecAcqzPO;
class IXarRecLibraryBillShip;
class TAPISearch;
class TMARCRec;
class TXarRecord;

// The bill-to and ship-to record fetched for one order.
class TLibraryRecordForPO {
public:
    TLibraryRecordForPO(int32_t poNumber, TPartialPtr<TXarRecord> record);
    ~TLibraryRecordForPO();
    int32_t GetPONumber() const { return poNumber_; }
    const IXarRecLibraryBillShip* GetRecord() const;

private:
    int32_t poNumber_;
    TPartialPtr<TXarRecord> record_;
};

class TExportOrderRecord : public TExportRecordList {
public:
    // Order letters; cancellation letters of the lines of status type 6 or 7.
    enum : int { pkOrder = 0, pkCancelType6 = 1, pkCancelType7 = 2 };

    TExportOrderRecord(std::vector<std::unique_ptr<TObject>> orders, TConnection* connection);
    ~TExportOrderRecord() override;

    // Fetches the catalogue record of every line (or of an order without
    // lines) and each order's library record, then answers true.
    bool IsComplete() override;

    // nullptr for a record that is no order.
    IXarRecAcqzPO* GetOrder(int index) const;
    // The record fetched for the id, else the one whose control number it
    // is; nullptr when not fetched.
    const TMARCRec* FindBibRecord(int32_t bibId) const;
    const IXarRecLibraryBillShip* FindLibraryRecord(int32_t poNumber) const;

    int PrintKind = pkOrder;
    // The lower-case language prefix of the cancellation template the user
    // picked (used with PrintKind 1); empty for none.
    std::string LanguageFolder;

private:
    void FetchBibRecord(int32_t bibId);
    void FetchLibraryRecord(int32_t poNumber);

    // Each record with the id it was fetched for.
    std::vector<std::pair<int32_t, TPartialPtr<TMARCRec>>> bibRecords_;
    std::vector<std::unique_ptr<TLibraryRecordForPO>> libraryRecords_;
};

class TExportInvoiceRecord : public TExportRecordList {
public:
    TExportInvoiceRecord(std::vector<std::unique_ptr<TObject>> invoices, std::string templateName,
                         TConnection* connection);
    ~TExportInvoiceRecord() override;

    // nullptr past the last invoice; else the invoice, its vendor fetched
    // from the server when it has none yet.
    IXarRecAcqzInvoice* GetInvoice(int index);
    virtual int GetInvoiceCount() const { return GetRecordCount(); }
    const std::string& GetTemplateName() const { return templateName_; }

protected:
    // A data set that keeps its invoices elsewhere answers these two.
    virtual IXarRecAcqzInvoice* InvoiceAt(int index) const;

private:
    std::string templateName_;
    // The searches own the vendors they fetched.
    std::vector<TPartialPtr<TXarRecord>> vendors_;
};

class TExportVoucherRecord : public TExportRecordList {
public:
    TExportVoucherRecord(std::unique_ptr<TObject> voucher, std::string templateName, TConnection* connection);
    // A voucher as a search gives it.
    TExportVoucherRecord(TPartialPtr<TPartiallyInterfacedObject> voucher, std::string templateName,
                         TConnection* connection);
    // nullptr when there is none.
    TObject* GetVoucher() const;
    const std::string& GetTemplateName() const { return templateName_; }

private:
    TPartialPtr<TPartiallyInterfacedObject> searched_;
    std::string templateName_;
};

class TExportQelBindingSlipRecord : public TExportRecordList {
public:
    using TExportRecordList::TExportRecordList;
    // nullptr for a record that is no binding slip.
    IQelBindingSlip* GetBindingSlip(int index) const;
};

// The default database, use 12101: a copy of the first record's MARC
// record; nullptr when the search failed or found none.
TPartialPtr<TMARCRec> FetchLetterBibRecord(TConnection& connection, int32_t bibId);
// "DEFAULT-ACQLIBINFO", use 5001: the order's bill-to and ship-to record.
TPartialPtr<TXarRecord> FetchLetterLibraryRecord(TConnection& connection, int32_t poNumber);
// The control number read as a whole number; -1 when it is none.
int32_t LetterBibIdOf(const TMARCRec& record);

// "DEFAULT-VENDOR", use 12: the vendor record when exactly one was found.
TPartialPtr<TXarRecord> FetchLetterVendor(TConnection& connection, int32_t vendorId);

}  // namespace halvex
