#pragma once
// The receipt a check-out or renew window prints once its run is over: the
// responses of the run, ordered by due date (a bold heading per due day,
// the items indented under it) or by patron (no headings), printed as one
// receipt.
//
// The sorter shares the responses with the window that received them, so a
// window that is closed and freed before the receipt prints leaves nothing
// dangling behind.

#include <memory>
#include <string>
#include <vector>

#include "client/circ/receipts/receipt_printer.h"

namespace halvex {

class IParameterConnection;
class TXarCkOutResponse;

using TCkOutResponsePtr = std::shared_ptr<const TXarCkOutResponse>;

class ICkOutReceiptSorter {
public:
    virtual ~ICkOutReceiptSorter() = default;
    // Files the response at its place: by due date after those due at the
    // same time or earlier, or directly after the first response of the
    // same patron (exact barcode), else at the end.
    virtual void AddResponse(const std::string& patronBarcode, TCkOutResponsePtr response) = 0;
    // Formats and prints every held response as one receipt for the
    // window's connection (location names, circulation parameters, the
    // server's layout). Prints once: afterwards the sorter holds no buffer.
    // Without a connection nothing prints.
    virtual void PrintSortedReceipt(IParameterConnection* connection) = 0;
    // Not printed yet, a printer installed and at least one response held.
    virtual bool HasReceipts() const = 0;
};

using ICkOutReceiptSorterPtr = std::shared_ptr<ICkOutReceiptSorter>;

class TCkOutReceiptSorter : public ICkOutReceiptSorter {
public:
    // printer: the process-wide receipt printer when nullptr.
    explicit TCkOutReceiptSorter(bool groupByPatron, std::shared_ptr<IReceiptPrinter> printer = nullptr);
    ~TCkOutReceiptSorter() override;

    void AddResponse(const std::string& patronBarcode, TCkOutResponsePtr response) override;
    void PrintSortedReceipt(IParameterConnection* connection) override;
    bool HasReceipts() const override;

    bool GroupByPatron() const { return groupByPatron_; }
    // The held responses in receipt order, with their patrons' barcodes.
    const std::vector<TCkOutResponsePtr>& Responses() const { return responses_; }
    const std::vector<std::string>& PatronBarcodes() const { return patronBarcodes_; }

private:
    std::vector<std::string> patronBarcodes_;
    std::vector<TCkOutResponsePtr> responses_;
    std::unique_ptr<TReceiptBuffer> buffer_;
    bool groupByPatron_;
};

}  // namespace halvex
