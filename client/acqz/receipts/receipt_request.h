#pragma once
// What leaves the client of a receipt: the modify-receipt request
// (private acquisitions operation 3), which saves every received copy,
// distribution and receive value of the receipt or releases the receipt,
// and the flat print data of one received copy or of a line's
// distribution, from which the receipt, notice and distribution printers
// fill their templates. The printers are reached through the receipt print
// handler; until one is installed nothing prints.

#include <cstdint>
#include <memory>
#include <string>

#include "client/protocol/ovel_request.h"
#include "utilities/date_time.h"

namespace halvex {

class TConnection;
class TXarAddResponse;
class TXarAcqzAttachedNotes;
class TXarAcqzEnrichedValueList;
class TXarQelReceiptPrintRec;
class TXarReceiptGroupDistList;
class TXarReceiptLineItemRec;
class TXarReceiptLineItems;
class TXarRecAcqzReceipt;

enum : int { kModifyReceiptRequest = 3 };
enum : int32_t { kReceiptSave = 1, kReceiptRelease = 4 };

class TXarAcqzModifyReceiptRequest : public TXarOvelRequest {
public:
    // Operation, order id and vendor id -1; no copies, distributions or values.
    explicit TXarAcqzModifyReceiptRequest(TObject* connection);

    void SetOperation(int32_t value);
    void SetPOId(int32_t id);
    void SetVendorId(int32_t id);
    // Each replaces what was built before. Every copy goes, old and new.
    void SetReceivedCopies(const TXarReceiptLineItems& lines);
    // Unselected libraries too (with their quantity 0).
    void SetDistribution(const TXarReceiptLineItems& lines);
    // An entry for each line with receive values or an enriched text, the
    // values as they stand (placeholders included).
    void SetEnrichedValues(const TXarReceiptLineItems& lines);
};

// The print data of one received copy (Create) or of a line's
// distribution (CreateForDistribution). The lists and notes it names belong
// to the receipt.
class TXarPrintReceipt : public TObject {
public:
    // ERangeError "Acqz Print Receipt: Data out of range" without a line or
    // without received copies.
    static std::unique_ptr<TXarPrintReceipt> Create(int32_t poId, TConnection* connection, const std::string& poNumber,
                                                    const std::string& vendorNotes, int copyIndex,
                                                    const TXarReceiptLineItemRec* line, int32_t vendorId);
    // From the line's first received copy; names the distribution's
    // libraries and groups in the line's own list.
    static std::unique_ptr<TXarPrintReceipt> CreateForDistribution(const std::string& poNumberText,
                                                                   TConnection* connection,
                                                                   const std::string& vendorNotes,
                                                                   TXarReceiptLineItemRec* line, int32_t vendorId);
    // The line's family notes that are priority notes marked for the
    // vendor, joined by " -- ".
    static std::string GetInternalNotes(const TXarPrintReceipt& print);

    std::string OrderIdText;
    std::string LineNumber;
    std::string Title;
    std::string BibId;
    std::string StdNumber;
    std::string VendorName;
    TDateTime ReceiptDate = 0;
    std::string Location;
    std::string Condition;
    std::string Status;
    std::string OnNBL;
    std::string VendorNotes;
    std::string VendorTitleId;
    std::string OrderNumber;
    TXarReceiptGroupDistList* Distribution = nullptr;
    std::string Author;
    std::string VolumeStatement;
    std::string InvoiceNumber;
    const TXarAcqzAttachedNotes* CopyNotes = nullptr;
    std::string LocationName;
    std::string LocationAddress;
    std::string PrintFile;
    std::string ReceivedQuantity;
    std::string OrderQuantity;
    const TXarAcqzEnrichedValueList* OrderValues = nullptr;
    const TXarAcqzEnrichedValueList* ReceiveValues = nullptr;
    const TXarAcqzAttachedNotes* LineNotes = nullptr;
    std::string RequestCount;
};

// The data of one customer receipt.
class TXarQelPrintReceipt : public TObject {
public:
    static std::unique_ptr<TXarQelPrintReceipt> Create(std::string barcodeNumber, std::string title, std::string bibId,
                                                       std::string issnIsbn, std::string lccn, std::string participant,
                                                       std::string marcFormat, std::string country, bool continuation,
                                                       std::string issue, std::string volume, std::string orderId);
    static std::unique_ptr<TXarQelPrintReceipt> CreateFromPrintRecord(const TXarQelReceiptPrintRec& entry,
                                                                      int32_t poId);

    std::string BarcodeNumber;
    std::string Title;
    std::string BibId;
    std::string IssnIsbn;
    std::string Lccn;
    std::string Participant;
    std::string MarcFormat;
    std::string Country;
    bool Continuation = false;
    std::string PrintFile;
    std::string Issue;
    std::string Volume;
    std::string OrderId;
};

// What the receipt windows print through.
class IReceiptPrintHandler {
public:
    virtual ~IReceiptPrintHandler() = default;
    // After a save: the receipt, return and replacement notices the copies
    // ask for (every copy with printAll).
    virtual void HandleAddResponse(TXarRecAcqzReceipt& receipt, bool printAll) = 0;
    virtual void PrintDistribution(TXarReceiptLineItemRec& line, TConnection* connection,
                                   const std::string& vendorNoteText, int32_t vendorId, const std::string& poText) = 0;
};

// Prints nothing and says so once in the program log.
class TNoReceiptPrintHandler : public IReceiptPrintHandler {
public:
    void HandleAddResponse(TXarRecAcqzReceipt& receipt, bool printAll) override;
    void PrintDistribution(TXarReceiptLineItemRec& line, TConnection* connection, const std::string& vendorNoteText,
                           int32_t vendorId, const std::string& poText) override;

private:
    void Say();
    bool said_ = false;
};

void SetReceiptPrintHandler(std::shared_ptr<IReceiptPrintHandler> handler);

// The printing after a save's answer: nothing when the receipt asks for no
// print or the save failed. In the customer database mode the answer's print
// list, when it has one, becomes the receipt's; then the handler prints the
// receipts without print-all.
void PrintSavedReceipt(TXarRecAcqzReceipt& receipt, const TXarAddResponse& answer);
// The handler installed; a TNoReceiptPrintHandler before any is.
IReceiptPrintHandler& GetReceiptPrintHandler();

}  // namespace halvex
