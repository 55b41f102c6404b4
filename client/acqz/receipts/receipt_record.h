#pragma once
// The receipt of a purchase order (record syntax 1.2.840.10003.5.1000.24.7):
// the order's lines with what has arrived of each (the received copies),
// the distribution over library groups and the volume parts of a
// multi-volume order. The receipt windows edit it and send it back with the
// modify-receipt request (receipt_request.h).
//
// Optional lists and amounts are nullptr when the server sent none; a line
// without receipt history has no ReceivedCopies list at all, and loses it
// again when its last copy is deleted.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/acqz/orders/po_line_lists.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

class TXarQelReceiptPrintList;

inline constexpr const char* kReceiptSyntax = "1.2.840.10003.5.1000.24.7";
// A received-copy entry of this status is a return to the vendor.
inline constexpr int32_t kReceiptStatusReturned = 7;
inline constexpr int32_t kMultiVolumeOrder = 5;

// --- one entry of a line's receipt history ---
class TXarReceivedCopyRec : public TObject {
public:
    // From the decoded entry; nullptr makes a new entry (IsNew, ids -1).
    explicit TXarReceivedCopyRec(const TBERValue* data = nullptr);
    // Every field but PrintRequested; the notes are shared with the source.
    // ERangeError "Acqz Received Copy Record: Data out of range" for nullptr.
    static std::unique_ptr<TXarReceivedCopyRec> CreateCopy(const TXarReceivedCopyRec* source);

    int32_t Quantity = 0;
    int32_t StatusId = -1;
    TDateTime ReceiptDate = 0;
    bool NewBookList = false;
    int32_t ConditionId = -1;
    int32_t CopyRef = -1;
    bool PrintReceipt = false;
    std::shared_ptr<TXarAcqzAttachedNotes> Notes;
    std::string Volume;
    int32_t ShipToAddressId = -1;
    int32_t LocationId = -1;
    std::string PrintFile;
    std::string ExtraText;  // kept, never sent
    bool ReturnPrint = false;
    bool ReplacePrint = false;
    int32_t OrderQuantity = 0;
    int32_t ShippingMethodId = -1;
    int32_t TreatmentCode = -1;
    bool PrintRequested = false;
    bool DirectShipment = false;
    bool IsNew = true;
};

class TXarReceivedCopies : public TObject {
public:
    // One entry per element; nullptr gives an empty list.
    explicit TXarReceivedCopies(const TBERValue* chain = nullptr);
    // ERangeError "Acqz Received Copies List: Data out of range" for nullptr.
    static std::unique_ptr<TXarReceivedCopies> CreateCopy(const TXarReceivedCopies* source);

    int GetCount() const { return static_cast<int>(copies_.size()); }
    // ERangeError "Acqz Receipt History List: Data out of range" outside 0..Count-1.
    TXarReceivedCopyRec& GetCopy(int index) const;
    void Append(std::unique_ptr<TXarReceivedCopyRec> copy) { copies_.push_back(std::move(copy)); }
    // Frees the entry (the range error of GetCopy).
    void Delete(int index);

private:
    std::vector<std::unique_ptr<TXarReceivedCopyRec>> copies_;
};

// --- distribution over library groups ---
class TXarReceiptGroupDist : public TObject {
public:
    explicit TXarReceiptGroupDist(const TBERValue* data = nullptr);
    // EXarInvalidData "TXarReceiptGroupDist: Nil Constructor Data" for nullptr.
    static std::unique_ptr<TXarReceiptGroupDist> CreateCopy(const TXarReceiptGroupDist* source);

    int32_t LibraryCode = -1;
    std::string LibraryName;
    int32_t OrderedQuantity = 0;
    int32_t DistributedQuantity = 0;
    bool Selected = false;
    int32_t GroupCode = -1;
    std::string GroupName;
};

class TXarReceiptGroupDistList : public TObject {
public:
    // One entry per element; nullptr or an empty chain gives one empty entry.
    explicit TXarReceiptGroupDistList(const TBERValue* chain = nullptr);
    // EXarInvalidData "TXarReceiptGroupDistList: Nil Constructor Data" for nullptr.
    static std::unique_ptr<TXarReceiptGroupDistList> CreateCopy(const TXarReceiptGroupDistList* source);

    int GetCount() const { return static_cast<int>(entries_.size()); }
    // ERangeError "TXarReceiptGroupDistList: Data out of range" outside 0..Count-1.
    TXarReceiptGroupDist& GetDist(int index) const;

private:
    struct TEmpty {};
    explicit TXarReceiptGroupDistList(TEmpty) {}
    std::vector<std::unique_ptr<TXarReceiptGroupDist>> entries_;
};

// --- volume parts of a multi-volume order ---
class TXarAcqzReceiptVolumeRecord : public TObject {
public:
    explicit TXarAcqzReceiptVolumeRecord(const TBERValue* data = nullptr);
    // EXarInvalidData "TXarAcqzReceiptVolumeRecord: Nil Constructor Data" for nullptr.
    static std::unique_ptr<TXarAcqzReceiptVolumeRecord> CreateCopy(const TXarAcqzReceiptVolumeRecord* source);

    std::string Designation;
    int32_t QuantityOrdered = 0;
    int32_t QuantityReceived = 0;  // in a receipt being made: received now
    int32_t ShipToAddressId = -1;
    int32_t LocationId = -1;
    int32_t ShippingMethodId = -1;
    int32_t TreatmentCode = -1;
    bool DirectShipment = false;
};

class TXarAcqzReceiptVolumePartList : public TObject {
public:
    // One part per element; nullptr or an empty chain gives one empty part.
    explicit TXarAcqzReceiptVolumePartList(const TBERValue* chain = nullptr);
    // Both raise EXarInvalidData for nullptr.
    static std::unique_ptr<TXarAcqzReceiptVolumePartList> CreateCopy(const TXarAcqzReceiptVolumePartList* source);
    // The parts not fully received, by designation: digit-only designations
    // as numbers ("9" before "10"), others by their characters.
    static std::unique_ptr<TXarAcqzReceiptVolumePartList>
    CreateUnreceived(const TXarAcqzReceiptVolumePartList* source);

    int GetCount() const { return static_cast<int>(parts_.size()); }
    // ERangeError "TXarAcqzReceiptVolumeRecord: Data out of range" outside 0..Count-1.
    TXarAcqzReceiptVolumeRecord& GetPart(int index) const;
    // A new last part: QuantityOrdered -1, the rest cleared.
    TXarAcqzReceiptVolumeRecord& AddPart();
    // Frees the part when it is in the list; otherwise nothing.
    void RemovePart(const TXarAcqzReceiptVolumeRecord* part);

private:
    struct TEmpty {};
    explicit TXarAcqzReceiptVolumePartList(TEmpty) {}
    std::vector<std::unique_ptr<TXarAcqzReceiptVolumeRecord>> parts_;
};

// --- one order line of the receipt ---
class TXarReceiptLineItemRec : public TObject {
public:
    // EInvalidPointer "TXarReceiptLineItemRec: nil constructor data" for nullptr.
    explicit TXarReceiptLineItemRec(const TBERValue* data);
    ~TXarReceiptLineItemRec() override;
    // A deep copy; what the source lacks stays absent. The error of the
    // constructor for nullptr.
    static std::unique_ptr<TXarReceiptLineItemRec> CreateCopy(const TXarReceiptLineItemRec* source);

    // Copies of the entries not returned; 0 without history.
    int GetQuantityReceived() const;
    // Copies of the returned entries (their quantities added).
    int GetQuantityReturned() const;
    // Ordered less received, never below 0.
    int GetQuantityExpected() const;
    bool HasPrintRequest() const;

    // Appends the copy (the line takes it) and returns true; with unique set
    // a copy equal to one in the list in volume, address, location, shipping
    // method and treatment is not kept and false comes back.
    // EInvalidPointer "TXarReceiptLineItemRec: nil data" for nullptr.
    bool AddReceivedCopy(std::unique_ptr<TXarReceivedCopyRec> copy, bool unique);
    // Frees the entry; the last one takes the list with it. ERangeError
    // "Acqz Receipts: Data out of range." without history.
    void DeleteReceivedCopy(int index);

    TXarReceivedCopies* GetReceivedCopies() const { return receivedCopies_.get(); }
    TXarReceiptGroupDistList* GetDistribution() const { return distribution_.get(); }
    TXarAcqzEnrichedValueList* GetOrderValues() const { return orderValues_.get(); }
    TXarAcqzEnrichedValueList* GetReceiveValues() const { return receiveValues_.get(); }
    TXarAcqzReceiptVolumePartList* GetVolumeParts() const { return volumeParts_.get(); }
    TXarAcqzAttachedNotes* GetNotes() const { return notes_.get(); }
    TXarAcqzMultipleLocationList* GetLocations() const { return locations_.get(); }
    TCurrencyUnit* GetOrderPrice() const { return orderPrice_.get(); }
    TCurrencyUnit* GetDiscountPrice() const { return discountPrice_.get(); }

    void SetOrderValues(std::unique_ptr<TXarAcqzEnrichedValueList> list) { orderValues_ = std::move(list); }
    void SetReceiveValues(std::unique_ptr<TXarAcqzEnrichedValueList> list) { receiveValues_ = std::move(list); }
    void SetDistribution(std::unique_ptr<TXarReceiptGroupDistList> list) { distribution_ = std::move(list); }
    void SetVolumeParts(std::unique_ptr<TXarAcqzReceiptVolumePartList> list) { volumeParts_ = std::move(list); }
    void SetLocations(std::unique_ptr<TXarAcqzMultipleLocationList> list) { locations_ = std::move(list); }
    // nullptr takes the history away (a line without receipt history).
    void SetReceivedCopies(std::unique_ptr<TXarReceivedCopies> list) { receivedCopies_ = std::move(list); }
    // The line window's edited history goes to the receipts window's line.
    void SwapReceivedCopies(TXarReceiptLineItemRec& other) { receivedCopies_.swap(other.receivedCopies_); }

    int32_t LineNumber = 0;
    std::string StdNumber;
    int32_t QuantityOrdered = 0;
    int32_t ShipToAddressId = -1;
    int32_t BibId = -1;  // -1: the title's record was deleted
    std::string Title;
    int32_t LineStatusId = -1;
    std::string VendorTitleId;
    int32_t DistributionCount = -1;
    int32_t RequestCount = 0;
    bool ReceiveValuesLocked = false;
    std::string Author;
    std::string VolumeStatement;
    std::string InvoiceNumber;
    int32_t OrderLineId = -1;
    std::string EnrichedText;  // client only, sent with the enriched values
    std::string Pagination;
    std::string Edition;
    bool PublisherBound = false;
    int32_t PurchaseRequestId = -1;
    std::string BranchLibraryRefNumber;
    std::string Barcodes;  // client only: the customer's barcodes of the line, "," between them

private:
    TXarReceiptLineItemRec() = default;
    std::unique_ptr<TXarReceivedCopies> receivedCopies_;
    std::unique_ptr<TXarReceiptGroupDistList> distribution_;
    std::unique_ptr<TXarAcqzEnrichedValueList> orderValues_;
    std::unique_ptr<TXarAcqzEnrichedValueList> receiveValues_;
    std::unique_ptr<TXarAcqzReceiptVolumePartList> volumeParts_;
    std::unique_ptr<TXarAcqzAttachedNotes> notes_;
    std::unique_ptr<TXarAcqzMultipleLocationList> locations_;
    std::unique_ptr<TCurrencyUnit> orderPrice_;
    std::unique_ptr<TCurrencyUnit> discountPrice_;
};

class TXarReceiptLineItems : public TObject {
public:
    // EInvalidPointer "TXarReceiptLineItems: nil constructor data." for nullptr.
    explicit TXarReceiptLineItems(const TBERValue* chain);
    static std::unique_ptr<TXarReceiptLineItems> CreateCopy(const TXarReceiptLineItems* source);

    int GetCount() const { return static_cast<int>(lines_.size()); }
    // ERangeError "Acqz Receipt List: Data out of range." outside 0..Count-1.
    TXarReceiptLineItemRec& GetItem(int index) const;

private:
    struct TEmpty {};
    explicit TXarReceiptLineItems(TEmpty) {}
    std::vector<std::unique_ptr<TXarReceiptLineItemRec>> lines_;
};

// --- the receipt ---
class TXarRecAcqzReceipt : public TXarGeneralRecord {
public:
    // A body without lines raises the error of TXarReceiptLineItems.
    TXarRecAcqzReceipt(std::string recordSyntax, TBERValue data);
    ~TXarRecAcqzReceipt() override;
    // EXarInvalidData "TXarRecAcqzReceipt: Nil Constructor Data" for nullptr.
    static TPartialPtr<TXarRecAcqzReceipt> CreateCopy(const TXarRecAcqzReceipt* source);

    bool HasPrintRequest() const;

    TXarReceiptLineItems& GetLineItems() const { return *lineItems_; }
    TXarAcqzAttachedNotes* GetNotes() const { return notes_.get(); }
    TXarQelReceiptPrintList* GetPrintList() const { return printList_.get(); }
    // The customer receipt print list of a save's answer (none for nullptr).
    void SetPrintList(std::unique_ptr<TXarQelReceiptPrintList> list);

    int32_t POId = -1;
    int32_t VendorId = -1;
    std::string VendorNoteText;  // client only: the vendor's receipt print notes
    std::string PONumber;
    int32_t OrderType = -1;
    int32_t OrderLocationId = -1;

private:
    std::unique_ptr<TXarReceiptLineItems> lineItems_;
    std::unique_ptr<TXarAcqzAttachedNotes> notes_;
    std::unique_ptr<TXarQelReceiptPrintList> printList_;
};

// Joins the retrieval-record factory (program start).
void RegisterReceiptRecordClass();

}  // namespace halvex
