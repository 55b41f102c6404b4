#pragma once
// The item module's item record: the element reads of TXarOvelItemRecord
// plus the setters, value lists and statuses, and the commands through which
// a record manager opens, locks, saves, deletes and unlocks an item.
//
// A record made from nothing (or over a copy it is given) owns its element;
// one made over an element of an OPAC record leaves the element to that
// record. Status objects always belong to their record.
//
// InstallItemRecordClass (program start) makes OPAC records build their items
// as this class and gives the item combiner its statuses.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/management/record_manager.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

class TConnection;
class TItemRecord;

// One status (4, 5) of an item: a circulation status (codes 1, 2, 4, 9903)
// or a special one (every other code; 9000-9004 are the stack statuses).
class TItemStatus : public TObject {
public:
    // Raises for nullptr, for an element that is not (4, 5) and for one
    // without its code (4, 47).
    explicit TItemStatus(TXarTaggedElement* element);
    ~TItemStatus() override;

    // The class that fits the element's code; raises "TItemStatus.
    // CreateProperStatus: could not create a status" for a bad element.
    static std::unique_ptr<TItemStatus> CreateProperStatus(TXarTaggedElement* element);
    static bool IsCirculationStatus(int32_t code) { return code == 1 || code == 2 || code == 9903 || code == 4; }
    static bool IsStackRequestStatus(int32_t code) { return code >= 9000 && code <= 9004; }

    int32_t GetCode() const { return code_; }
    void SetCode(int32_t code);
    TXarTaggedElement* GetElement() const { return element_; }
    TItemRecord* GetOwner() const { return owner_; }

    virtual std::string GetText() const = 0;
    virtual TDateTime GetDate() const = 0;

protected:
    // A new status: an element (4, 5) holding the code 0, owned until the
    // status joins an item.
    TItemStatus();
    // The date of a child (4, tag); fallback when absent.
    TDateTime ChildDate(int32_t tag, TDateTime fallback) const;
    TConnection* OwnerConnection() const;

private:
    friend class TItemRecord;
    int32_t code_ = 0;
    TItemRecord* owner_ = nullptr;
    TXarTaggedElement* element_ = nullptr;
    std::unique_ptr<TXarTaggedElement> owned_;
};

class TItemCircStatus : public TItemStatus {
public:
    explicit TItemCircStatus(TXarTaggedElement* element);
    std::string GetText() const override;
    // The check-out date.
    TDateTime GetDate() const override { return checkOutDate_; }
    TDateTime GetDueDate() const { return dueDate_; }
    TDateTime GetRecallDate() const { return recallDate_; }
    TDateTime GetCheckOutDate() const { return checkOutDate_; }
    const std::string& GetNote() const { return note_; }

private:
    TDateTime dueDate_ = 0;
    TDateTime checkOutDate_ = 0;
    TDateTime recallDate_ = 0;
    std::string note_;
};

class TItemSpecialStatus : public TItemStatus {
public:
    explicit TItemSpecialStatus(TXarTaggedElement* element);
    // A new special status: today's date, no locations, report number 0.
    TItemSpecialStatus();
    std::string GetText() const override;
    // The start date.
    TDateTime GetDate() const override { return startDate_; }
    int32_t GetLocation() const { return location_; }
    int32_t GetToLocation() const { return toLocation_; }
    TDateTime GetStartDate() const { return startDate_; }
    int32_t GetReportNumber() const { return reportNumber_; }
    // Writes (4, 51), adding it when missing; nothing for the current number.
    void SetLocation(int32_t location);

private:
    TDateTime startDate_ = 0;
    int32_t location_ = -1;
    int32_t toLocation_ = -1;
    int32_t reportNumber_ = 0;
};

class IOldItemBarcode;
class IItemInvoiceFee;
using TOldItemBarcodeList = std::vector<std::shared_ptr<IOldItemBarcode>>;
using TItemInvoiceFeeList = std::vector<std::shared_ptr<IItemInvoiceFee>>;

class TItemRecord : public TXarOvelItemRecord, public IRecordCommandFactory, public IRecordId {
public:
    // An empty item (4, 82) of its own.
    TItemRecord();
    // Over an element of another record, which keeps it: the item holds a
    // counted reference to that record, so either may be freed first.
    explicit TItemRecord(TXarTaggedElement* element);
    // Over an element it owns from now on.
    explicit TItemRecord(std::unique_ptr<TXarTaggedElement> element);
    ~TItemRecord() override;

    // The items an OPAC record's reader makes over its own elements: no
    // reference back to the record, which holds them (no cycle).
    static TPartialPtr<TItemRecord> CreateForReader(TXarTaggedElement* element);

    // A record owning a deep copy of this one's element.
    TPartialPtr<TItemRecord> Copy() const;
    // A deep copy of the source's element replaces this one's; statuses are
    // rebuilt, SingleItemSave is copied, and the record owns its element.
    // Nothing for nullptr.
    void Assign(const TItemRecord* source);

    // Generic access by item tag (tag type 4).
    // The content of (4, tag); unassigned when absent.
    ElementValue ReadTag(int32_t tag) const;
    // The content and whether the tag is absent.
    std::pair<ElementValue, bool> ReadOptionalTag(int32_t tag) const;
    // Builds the new (4, tag) child first, then replaces every old one with
    // it; an unassigned or null value only removes.
    void WriteTag(int32_t tag, const ElementValue& value);
    void RemoveTag(int32_t tag);
    // The texts of the (4, 69) children of (4, tag), in order.
    std::vector<std::string> ReadValueList(int32_t tag) const;
    // A (4, tag) subtree holding one (4, 69) text per value (also when empty).
    void WriteValueList(int32_t tag, const std::vector<std::string>& values);

    int32_t GetItemID() const;                 // 1
    void SetItemID(int32_t id);
    int32_t GetLocation() const;               // 2
    void SetLocation(int32_t location);
    int32_t GetCopyNumber() const;             // 3
    void SetCopyNumber(int32_t number);
    int32_t GetShelfLocation() const;          // 4
    void SetShelfLocation(int32_t location);
    void SetLoanPeriod(int32_t period);        // 6
    int32_t GetCircCount() const { return Integer(7, 0); }
    int32_t GetTempCircCount() const { return Integer(8, 0); }
    int32_t GetReserveCount() const { return Integer(9, 0); }
    int32_t GetTempReserveCount() const { return Integer(10, 0); }
    int32_t GetInHouseCircCount() const { return Integer(11, 0); }
    int32_t GetTempInHouseCircCount() const { return Integer(12, 0); }
    void SetItemURL(const std::string& url);   // 13
    // 14: hundredths; scale 2.
    TDecimalAmount GetPrice() const;
    // ERangeError when the hundredths do not fit 32 bits; the old price stays.
    void SetPrice(const TDecimalAmount& price);
    int32_t GetItemClass() const { return Integer(15, 0); }
    void SetItemClass(int32_t itemClass) { WriteTag(15, ElementValue(itemClass)); }
    int32_t GetPieceCount() const { return Integer(16, 0); }
    void SetPieceCount(int32_t count) { WriteTag(16, ElementValue(count)); }
    std::string GetPublicNote() const { return Text(17); }
    void SetPublicNote(const std::string& note) { WriteTag(17, ElementValue(note)); }
    // 18; the date 0 removes the tag.
    TDateTime GetShelvingLocationUntil() const { return Date(18, 0); }
    void SetShelvingLocationUntil(TDateTime date);
    TDateTime GetTempCircSince() const { return Date(19, 0); }
    void SetTempCircSince(TDateTime date) { WriteDate(19, date); }
    TDateTime GetTempReserveSince() const { return Date(20, 0); }
    void SetTempReserveSince(TDateTime date) { WriteDate(20, date); }
    TDateTime GetTempInHouseSince() const { return Date(21, 0); }
    void SetTempInHouseSince(TDateTime date) { WriteDate(21, date); }
    TDateTime GetCreatedDate() const { return Date(22, 0); }
    void SetCreatedDate(TDateTime date) { WriteDate(22, date); }
    // 23: kept by the server; the setter changes nothing.
    TDateTime GetModifiedDate() const { return Date(23, 0); }
    void SetModifiedDate(TDateTime /*date*/) {}
    std::string GetFlags() const;              // 24
    void SetFlags(const std::string& flags);
    bool AllowsRequests() const;               // 24, position 1 "Y"
    bool UsesOwnLoanPeriod() const { return UsesLoanMatrix(); }  // 24, position 3 "Y"
    std::string GetBarcode() const;            // 25
    void SetBarcode(const std::string& barcode);
    void SetUnits(const std::string& units);   // 26
    std::string GetCallNumber() const;         // 27
    void SetCallNumber(const std::string& callNumber) { WriteTag(27, ElementValue(callNumber)); }
    std::string GetStaffNote() const { return Text(28); }
    void SetStaffNote(const std::string& note) { WriteTag(28, ElementValue(note)); }
    std::string GetCheckOutAlert() const { return Text(29); }
    void SetCheckOutAlert(const std::string& alert) { WriteTag(29, ElementValue(alert)); }
    std::string GetCheckInAlert() const { return Text(30); }
    void SetCheckInAlert(const std::string& alert) { WriteTag(30, ElementValue(alert)); }
    int32_t GetParentRecordType() const;       // 31
    void SetParentRecordType(int32_t type);
    int32_t GetParentRecordID() const;         // 32
    void SetParentRecordID(int32_t id);
    std::string GetSecondCallNumber() const;   // 33
    void SetSecondCallNumber(const std::string& callNumber) { WriteTag(33, ElementValue(callNumber)); }
    std::string GetUnitsSortKey() const;       // 34
    int32_t GetBibRecordID() const { return Integer(35, 0); }
    int32_t GetPACCode() const { return Integer(36, -1); }
    void SetPACCode(int32_t code) { WriteTag(36, ElementValue(code)); }
    void ClearPACCode() { RemoveTag(36); }
    // 40, held as text: -1 when empty; EConvertError for a text that is no number.
    int32_t GetReserveItemClass() const;
    void SetReserveItemClass(int32_t itemClass) { WriteTag(40, ElementValue(std::to_string(itemClass))); }
    TDateTime GetLastInventoryDate() const { return Date(42, 0); }
    void SetLastInventoryDate(TDateTime date) { WriteDate(42, date); }
    TDateTime GetBarcodeDate() const { return Date(43, 0); }
    void SetBarcodeDate(TDateTime date) { WriteDate(43, date); }
    int32_t GetBarcodeOperatorID() const { return Integer(44, 0); }
    bool IsMasked() const;                     // 59
    void SetMasked(bool masked);
    void SetCirculatesPieces(bool value) { WriteTag(62, ElementValue(value)); }
    void SetUnitsType(int32_t type);           // 63
    int32_t GetPatternLink() const { return Integer(64, 0); }
    void SetPatternLink(int32_t link) { WriteTag(64, ElementValue(link)); }
    std::vector<std::string> GetEnumerationValues() const { return ReadValueList(65); }
    std::vector<std::string> GetEnumerationValues2() const { return ReadValueList(66); }
    std::vector<std::string> GetChronologyValues() const { return ReadValueList(67); }
    std::vector<std::string> GetChronologyValues2() const { return ReadValueList(68); }
    void SetEnumerationValues(const std::vector<std::string>& values) { WriteValueList(65, values); }
    void SetEnumerationValues2(const std::vector<std::string>& values) { WriteValueList(66, values); }
    // Single digits 1-9 become two ("5" -> "05"); the caller's list too.
    void SetChronologyValues(std::vector<std::string>& values);
    void SetChronologyValues2(std::vector<std::string>& values);
    bool Floats() const { return Boolean(71); }
    void SetFloats(bool value) { WriteTag(71, ElementValue(value)); }
    std::string GetPurchaseOrderID() const { return Text(106); }
    void SetPurchaseOrderID(const std::string& id) { WriteTag(106, ElementValue(id)); }
    int32_t GetVendorID() const { return Integer(107, 0); }
    std::string GetInvoiceNumber() const { return Text(109); }
    void SetInvoiceNumber(const std::string& number) { WriteTag(109, ElementValue(number)); }
    int32_t GetPOLineNumber() const { return Integer(112, -1); }
    void SetPOLineNumber(int32_t number) { WriteTag(112, ElementValue(number)); }
    void ClearPOLineNumber() { RemoveTag(112); }
    // 121: today's date when absent; the date 0 removes the tag.
    TDateTime GetReceiptDate() const;
    bool HasReceiptDate() const { return Find(121) != nullptr; }
    void SetReceiptDate(TDateTime date);
    // Amounts: a new unit the caller owns; nullptr when absent.
    std::unique_ptr<TCurrencyUnit> GetInvoiceUnitPrice() const { return Amount(128); }
    bool HasCopyNotes() const { return Boolean(135); }
    int32_t GetStackRequestBlock() const;      // 136
    TDateTime GetLastCircDate() const { return Date(147, 0); }
    void SetLastCircDate(TDateTime date) { WriteDate(147, date); }
    void SetNonParamShelfLocation(int32_t number) { WriteTag(148, ElementValue(number)); }
    void ClearNonParamShelfLocation() { RemoveTag(148); }
    std::string GetEPNNumber() const;          // 150
    void SetEPNNumber(const std::string& number) { WriteTag(150, ElementValue(number)); }
    int32_t GetBarcodeType() const { return Integer(151, 0); }
    void SetBarcodeType(int32_t type) { WriteTag(151, ElementValue(type)); }
    int32_t GetStackRequestCount() const { return Integer(153, 0); }
    int32_t GetStackReservationCount() const { return Integer(154, 0); }
    int32_t GetIssuedToReaderCount() const { return Integer(155, 0); }
    int32_t GetSecondaryConsultationCount() const { return Integer(156, 0); }
    bool GetStackRequestFlag() const { return Boolean(157); }
    std::string GetAccessionNumber() const;    // 158
    void SetAccessionNumber(const std::string& number) { WriteTag(158, ElementValue(number)); }
    int32_t GetLamination() const { return Integer(159, 0); }
    void SetLamination(int32_t lamination) { WriteTag(159, ElementValue(lamination)); }
    std::unique_ptr<TCurrencyUnit> GetInvoiceUnitDiscount() const { return Amount(160); }
    std::unique_ptr<TCurrencyUnit> GetInvoiceUnitFee() const { return Amount(161); }
    void SetCollectionCode(int32_t code) { WriteTag(168, ElementValue(code)); }
    void ClearCollectionCode() { RemoveTag(168); }
    int32_t GetDisplayOrder() const;           // 169, -1 when absent
    void SetDisplayOrder(int32_t order);
    int32_t GetDepreciationRate() const { return Integer(170, 0); }
    int32_t GetMaximumDepreciation() const { return Integer(171, 0); }
    std::unique_ptr<TCurrencyUnit> GetBindingCost() const { return Amount(172); }
    std::unique_ptr<TCurrencyUnit> GetLaminationCost() const { return Amount(173); }
    std::unique_ptr<TCurrencyUnit> GetSurcharge() const { return Amount(174); }
    std::unique_ptr<TCurrencyUnit> GetOriginalPurchasePrice() const { return Amount(175); }
    // Removes 175; a non-null amount is written as a copy with its currency.
    void SetOriginalPurchasePrice(const TCurrencyUnit* amount);
    std::string GetOtherAccessionNumber() const { return Text(179); }
    void SetOtherAccessionNumber(const std::string& number) { WriteTag(179, ElementValue(number)); }
    std::string GetSource() const { return Text(180); }
    void SetSource(const std::string& source) { WriteTag(180, ElementValue(source)); }
    std::string GetWithdrawalAuthority() const { return Text(181); }
    TDateTime GetWithdrawalDate() const { return Date(189, 0); }
    // "unserviceable", "longOverdue", "lostPaid" or "missing".
    std::string GetWithdrawalType() const { return Text(190); }
    int32_t GetWithdrawalLocation() const { return Integer(191, 0); }
    void SetGroupID(int32_t id) { WriteTag(194, ElementValue(id)); }
    void ClearGroupID() { RemoveTag(194); }
    int32_t GetLastInventoriedBy() const;      // 195, -1 when absent
    std::string GetLabelCallNumber() const { return Text(196); }
    std::string GetWithdrawalListName() const { return Text(198); }
    TDateTime GetBookingDate() const { return Date(199, 0); }
    bool AddsHoldings863() const { return Find(200) != nullptr; }
    bool IsStackRequestEligible() const;       // 201 equal to 1
    void SetDeletionReason(const std::string& reason);  // 202
    std::string GetRecommendationReason() const { return Text(212); }
    int32_t GetReaderSuggestionStatus() const { return Integer(213, 0); }
    std::string GetAdditionalRemarks() const { return Text(214); }
    int32_t GetRequestingPatronID() const { return Integer(215, 0); }

    int GetStatusCount() const { return static_cast<int>(statuses_.size()); }
    // 1-based; nullptr outside 1..count.
    TItemStatus* GetStatus(int index) const;
    bool HasStatus(int32_t code) const;
    bool HasStatus5710() const override { return HasStatus(5710); }
    bool HasStatusCode5710() const { return HasStatus(5710); }
    // Takes the status and its element into the item; nothing for nullptr.
    void AddStatus(std::unique_ptr<TItemStatus> status);
    // ERangeError "OvelItemRecord: delete status index out of bounds".
    void DeleteStatus(int index);

    // The (4, 162) old barcodes and (4, 176) invoice fees, read on first use.
    const TOldItemBarcodeList& GetOldBarcodes();
    const TItemInvoiceFeeList& GetInvoiceFees();

    // Set by the units editor: the save asks for an 863 in the holdings record.
    bool AddHoldings863 = false;
    // A save of one item from the item window sends (4, 193) false.
    void SetSingleItemSave(bool flag) { singleItemSave_ = flag; }
    bool GetSingleItemSave() const { return singleItemSave_; }

    // IRecordId: the item id as decimal text; a text that is no number sets -1.
    std::string GetRecordId() override { return std::to_string(GetItemID()); }
    void SetRecordId(const std::string& text) override;
    std::string GetRecordIdText() { return GetRecordId(); }
    void SetRecordIdText(const std::string& text) { SetRecordId(text); }

    // IRecordCommandFactory.
    IRecordCommandPtr BuildDelete() override;
    IRecordCommandPtr BuildMask(bool flag) override;
    IRecordCommandPtr BuildLock() override;
    IRecordCommandPtr BuildNew() override;
    IRecordCommandPtr BuildOpen() override;
    IRecordCommandPtr BuildSave() override;
    IRecordCommandPtr BuildUnlock() override;
    IRecordCommandPtr BuildBatchSave() override;
    IRecordCommandPtr BuildBatchDelete() override;

    // The reader's constructor (through CreateForReader).
    struct TReaderItem {};
    TItemRecord(TXarTaggedElement* element, TReaderItem);

private:

    TXarTaggedElement* Find(int32_t tag) const;
    // Typed reads: absent gives the fallback; a content that does not
    // convert reads as absent and is logged.
    int32_t Integer(int32_t tag, int32_t absent) const;
    std::string Text(int32_t tag) const;
    bool Boolean(int32_t tag) const;
    TDateTime Date(int32_t tag, TDateTime absent) const;
    std::unique_ptr<TCurrencyUnit> Amount(int32_t tag) const;
    void WriteDate(int32_t tag, TDateTime date) { WriteTag(tag, ElementValue::FromDateTime(date)); }
    void LoadStatuses();
    // The one-term search of open (modLock false) and lock.
    IRecordCommandPtr BuildSearch(bool modLock) const;

    std::unique_ptr<TXarTaggedElement> owned_;
    // The record whose element this item wraps, kept alive while the item lives.
    std::shared_ptr<IInterface> elementRecord_;
    std::vector<std::unique_ptr<TItemStatus>> statuses_;
    std::unique_ptr<TOldItemBarcodeList> oldBarcodes_;
    std::unique_ptr<TItemInvoiceFeeList> invoiceFees_;
    bool singleItemSave_ = false;
};

// Database "DEFAULT"; use attributes of the item searches.
enum : int {
    kUseItemBarcode = 12127,
    kUseItemId = 12128,
    kUseItemEPN = 12131,
    kUseItemAccession = 12135,
    kUseItemSecondCallNumber = 12173,
};

// Fetches one item: the item of the title that comes back whose id,
// barcode, EPN or accession number is the term (else the first), copied
// into a new item record that owns its element.
class TItemRecordSearch : public TRecordSearch {
public:
    TItemRecordSearch(std::string term, bool modLock, std::string databaseName, int useAttribute);
    bool Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record) override;
    // What the search asks (tests of the item's choice).
    const std::string& GetSearchTerm() const { return GetTerm(); }
    bool GetModLock() const { return modLock_; }
    const std::string& GetDatabaseName() const { return databaseName_; }
    int GetUseAttribute() const { return useAttribute_; }

private:
    bool modLock_;
    std::string databaseName_;
    int useAttribute_;
};

// The GRS-1 record an item update sends, made before the command.
struct TItemUpdateRecordHolder {
    TPartialPtr<TXarGenericRecord> UpdateRecord;
};

// Sends one item through the Update extended service: a GRS-1 record
// holding a copy of the item element (and (4, 193) false for a single-item
// save), under the item id. A replace of an item without an id is an
// insert; after a save the item takes the id the server returned.
//
// The server may refuse with 5020 (the last serviceable copy: needs flag 30)
// or 5021 (requests may become cancellable: needs flag 31); the user is
// asked and, on yes, the same request goes again with the flag. A
// diagnostic that comes back after its flag was sent ends the exchange with
// the server's messages. 24047 in a successful answer checks the item in.
class TItemRecordUpdate : private TItemUpdateRecordHolder, public TRecordESUpdate {
public:
    // The item the state holds.
    TItemRecordUpdate(int action, TItemRecord* item, bool mask = false);
    // A copy made for the command: handed out on success.
    TItemRecordUpdate(int action, TPartialPtr<TItemRecord> item);
    ~TItemRecordUpdate() override;

    bool Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record) override;
    int GetItemAction() const { return GetAction(); }
    // A masking change (not an unlock): refused without the masking right.
    void SetMaskChange(bool value) { maskChange_ = value; }

protected:
    enum class TMode { Interactive, Batch, BatchDelete };
    // One exchange, repeated after each confirmation.
    bool Exchange(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record,
                  TMode mode, bool notifyLastServiceable, bool longOverdue);
    TItemRecord* GetItem() const { return item_; }

private:
    TItemRecordUpdate(int action, TItemRecord* item, TPartialPtr<TItemRecord>* owned, bool mask);
    std::unique_ptr<TXarESUpdateRequest> BuildRequest(const ISearchConnectionPtr& connection, TMode mode,
                                                      bool longOverdue) const;
    // After a success: the id the server gave, and the check-in it asks for.
    bool TakeSuccess(const ISearchConnectionPtr& connection, const std::string& returnedId, IMessageReporter& out);

    TItemRecord* item_;
    TPartialPtr<TItemRecord> owned_;
    bool mask_;
    bool maskChange_ = false;
    std::string recordIdText_;
};

// The batch item editor's save: 5020 is answered without asking (flag 30,
// or ELastServiceableNotification when the caller wants to be told); 5021
// fails with the server's messages; everything goes to the caller's reporter.
class TBatchItemRecordUpdate : public TItemRecordUpdate {
public:
    using TItemRecordUpdate::TItemRecordUpdate;
    bool BatchExecute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record,
                      bool notifyLastServiceable, bool longOverdue) override;
};

// The batch delete: the item-delete request keyed by the barcode, flag 33
// for a long-overdue item. An item without a barcode is not sent.
class TBatchItemRecordDelete : public TBatchItemRecordUpdate {
public:
    using TBatchItemRecordUpdate::TBatchItemRecordUpdate;
    bool BatchExecute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record,
                      bool notifyLastServiceable, bool longOverdue) override;
};

// The units text of enumerated units: the enumeration values joined by ":",
// then the chronology values in parentheses; stands in for the items
// module's units formatter.
std::string JoinedUnitsText(const TItemRecord& item);

// OPAC records build their items as TItemRecord; the item combiner reads
// their statuses. Uninstall restores the plain classes.
void InstallItemRecordClass();
void UninstallItemRecordClass();

}  // namespace halvex
