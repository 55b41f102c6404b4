#pragma once
// What the receipt windows print after a save: the received copies sorted
// into receipt slips, return notices and replacement notices (or, for a
// customer database, the customer slips the server listed), one data set
// per kind through the record printer. The Print window comes once, for the
// first kind printed; the others reuse its choices. Program start installs
// the handler (InstallReceiptPrintHandler).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/receipts/receipt_request.h"
#include "client/output/receipts/qel_receipt_word_manager.h"

namespace halvex {

class TVendorRecord;
class TXarRecAcqzInvoice;

class TReceiptPrintHandler : public IReceiptPrintHandler {
public:
    // customerMode: whether the database is a customer's (test hook; the
    // program reads the server's flag).
    explicit TReceiptPrintHandler(std::function<bool()> customerMode = nullptr);

    void HandleAddResponse(TXarRecAcqzReceipt& receipt, bool printAll) override;
    // The line's distribution list, with the Print window.
    void PrintDistribution(TXarReceiptLineItemRec& line, TConnection* connection, const std::string& vendorNoteText,
                           int32_t vendorId, const std::string& poText) override;

    // The word-processor manager of the customer slips (test hook).
    std::function<IQelReceiptWordManagerPtr()> MakeWordManager;

private:
    std::function<bool()> customerMode_;
};

// Customer slips of another caller (the bulk serials receipt): a ".utf"
// template name prints through the template without the Print window, any
// other through the word processor.
void PrintCustomerReceipts(std::vector<std::unique_ptr<TXarQelPrintReceipt>> receipts, const std::string& templateName,
                           TConnection* connection);

// The receiving report of an invoice, with the Print window.
void PrintReceivingReport(TConnection* connection, TXarRecAcqzInvoice& invoice, TVendorRecord* vendor);

// Program start: the receipt windows print through TReceiptPrintHandler.
void InstallReceiptPrintHandler();

}  // namespace halvex
