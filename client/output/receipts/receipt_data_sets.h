#pragma once
// The data sets of the receipt printouts: the print records of received
// copies (slips; notices, which also fetch the copies' catalogue records,
// orders with their vendors and the orders' library records when made),
// customer receipts, one line's distribution and an invoice's receiving
// report. Each owns the list it is given and what it fetched.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/output/export/export_data_sets.h"
#include "client/protocol/records/acquisitions/acqz_print_records.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TLibraryRecordForPO;
class TMARCRec;
class TVendorRecord;
class TXarPrintReceipt;
class TXarQelPrintReceipt;
class TXarReceiptLineItemRec;
class TXarRecAcqzInvoice;
class TXarRecAcqzPO;

class TExportReceiptRecord : public TExportRecordList {
public:
    using TExportRecordList::TExportRecordList;
    // nullptr for a record that is no print receipt.
    TXarPrintReceipt* GetReceipt(int index) const;
};

class TExportNotices : public TExportReceiptRecord {
public:
    // Fetches, in this order: the catalogue record of every receipt with a
    // bib id, the order of every receipt with an order number (with its
    // vendor), the library record of every order fetched.
    TExportNotices(std::vector<std::unique_ptr<TObject>> receipts, TConnection* connection);
    ~TExportNotices() override;

    const TMARCRec* FindBibRecord(int32_t bibId) const;
    // The order whose id or number written as text is the text.
    TXarRecAcqzPO* FindOrder(const std::string& orderText) const;
    const IXarRecLibraryBillShip* FindLibraryRecord(int32_t poId) const;

private:
    void FetchOrder(const TXarPrintReceipt& receipt);

    std::vector<std::pair<int32_t, TPartialPtr<TMARCRec>>> bibRecords_;
    std::vector<TPartialPtr<TXarRecAcqzPO>> orders_;
    std::vector<std::unique_ptr<TLibraryRecordForPO>> libraryRecords_;
};

class TExportQelReceiptRecord : public TExportRecordList {
public:
    using TExportRecordList::TExportRecordList;
    TXarQelPrintReceipt* GetReceipt(int index) const;
};

// One line's distribution over its groups and libraries.
class TExportDistributionRecord : public TExportRecordList {
public:
    // ERangeError "Acqz Export Receipt: Data out of range" without a line.
    TExportDistributionRecord(TXarReceiptLineItemRec* line, TConnection* connection, const std::string& poText,
                              int32_t vendorId, const std::string& vendorNotes);
    TXarPrintReceipt* GetDistribution() const;
};

// An invoice and its vendor, neither owned; one placeholder record so that
// the record count is 1.
class TExportReceiptReportDataSet : public TExportRecordList {
public:
    // ERangeError "Acqz Export Receipt Report: Data out of range" without an
    // invoice.
    TExportReceiptReportDataSet(TXarRecAcqzInvoice* invoice, TConnection* connection, TVendorRecord* vendor);
    TXarRecAcqzInvoice* GetInvoice() const { return invoice_; }
    TVendorRecord* GetVendor() const { return vendor_; }

private:
    TXarRecAcqzInvoice* invoice_;
    TVendorRecord* vendor_;
};

// The receipt's two enriched-value lists as the receipt template's
// enriched fields read them: list 1 the order's values, list 2 the
// receive values.
class TPrintReceiptEnrichedValues : public IXarPrintReceipt {
public:
    explicit TPrintReceiptEnrichedValues(const TXarPrintReceipt& receipt) : receipt_(receipt) {}
    int GetEnrichedValueCount(int list) const override;
    int32_t GetEnrichedTypeId(int list, int index) const override;
    int32_t GetEnrichedValueId(int list, int index) const override;

private:
    const TXarPrintReceipt& receipt_;
};

}  // namespace halvex
