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
#include "client/protocol/records/opac_schema_readers.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"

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

private:
    TDateTime startDate_ = 0;
    int32_t location_ = -1;
    int32_t toLocation_ = -1;
    int32_t reportNumber_ = 0;
};

class TItemRecord : public TXarOvelItemRecord, public IRecordCommandFactory, public IRecordId {
public:
    // An empty item (4, 82) of its own.
    TItemRecord();
    // Over an element of another record, which keeps it.
    explicit TItemRecord(TXarTaggedElement* element);
    // Over an element it owns from now on.
    explicit TItemRecord(std::unique_ptr<TXarTaggedElement> element);
    ~TItemRecord() override;

    // A record owning a deep copy of this one's element.
    TPartialPtr<TItemRecord> Copy() const;

    // Generic access by item tag (tag type 4).
    // Removes every (4, tag) child, then appends one with the value unless
    // it is unassigned or null.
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
    int32_t GetShelfLocation() const;          // 4
    void SetShelfLocation(int32_t location);
    void SetLoanPeriod(int32_t period);        // 6
    void SetItemURL(const std::string& url);   // 13
    std::string GetFlags() const;              // 24
    void SetFlags(const std::string& flags);
    bool AllowsRequests() const;               // 24, position 1 "Y"
    bool UsesOwnLoanPeriod() const { return UsesLoanMatrix(); }  // 24, position 3 "Y"
    std::string GetBarcode() const;            // 25
    void SetBarcode(const std::string& barcode);
    void SetUnits(const std::string& units);   // 26
    std::string GetCallNumber() const;         // 27
    int32_t GetParentRecordType() const;       // 31
    void SetParentRecordType(int32_t type);
    int32_t GetParentRecordID() const;         // 32
    void SetParentRecordID(int32_t id);
    std::string GetSecondCallNumber() const;   // 33
    std::string GetUnitsSortKey() const;       // 34
    bool IsMasked() const;                     // 59
    void SetMasked(bool masked);
    void SetUnitsType(int32_t type);           // 63
    std::vector<std::string> GetEnumerationValues() const { return ReadValueList(65); }
    std::vector<std::string> GetEnumerationValues2() const { return ReadValueList(66); }
    std::vector<std::string> GetChronologyValues() const { return ReadValueList(67); }
    std::vector<std::string> GetChronologyValues2() const { return ReadValueList(68); }
    void SetEnumerationValues(const std::vector<std::string>& values) { WriteValueList(65, values); }
    void SetEnumerationValues2(const std::vector<std::string>& values) { WriteValueList(66, values); }
    // Single digits 1-9 become two ("5" -> "05"); the caller's list too.
    void SetChronologyValues(std::vector<std::string>& values);
    void SetChronologyValues2(std::vector<std::string>& values);
    int32_t GetStackRequestBlock() const;      // 136
    std::string GetEPNNumber() const;          // 150
    std::string GetAccessionNumber() const;    // 158
    int32_t GetDisplayOrder() const;           // 169, -1 when absent
    void SetDisplayOrder(int32_t order);
    bool IsStackRequestEligible() const;       // 201 equal to 1
    void SetDeletionReason(const std::string& reason);  // 202

    int GetStatusCount() const { return static_cast<int>(statuses_.size()); }
    // 1-based; nullptr outside 1..count.
    TItemStatus* GetStatus(int index) const;
    bool HasStatus(int32_t code) const;
    bool HasStatus5710() const override { return HasStatus(5710); }
    // Takes the status and its element into the item; nothing for nullptr.
    void AddStatus(std::unique_ptr<TItemStatus> status);
    // ERangeError "OvelItemRecord: delete status index out of bounds".
    void DeleteStatus(int index);

    // IRecordId: the item id as decimal text; a text that is no number sets -1.
    std::string GetRecordId() override { return std::to_string(GetItemID()); }
    void SetRecordId(const std::string& text) override;

    // IRecordCommandFactory.
    IRecordCommandPtr BuildDelete() override;
    IRecordCommandPtr BuildMask(bool flag) override;
    IRecordCommandPtr BuildLock() override;
    IRecordCommandPtr BuildNew() override;
    IRecordCommandPtr BuildOpen() override;
    IRecordCommandPtr BuildSave() override;
    IRecordCommandPtr BuildUnlock() override;
    // Batch saving is the batch item editor's; not built yet.
    IRecordCommandPtr BuildBatchSave() override;
    IRecordCommandPtr BuildBatchDelete() override;

private:
    TXarTaggedElement* Find(int32_t tag) const;
    void LoadStatuses();
    // The one-term search of open (modLock false) and lock.
    IRecordCommandPtr BuildSearch(bool modLock) const;

    std::unique_ptr<TXarTaggedElement> owned_;
    std::vector<std::unique_ptr<TItemStatus>> statuses_;
};

// Database "DEFAULT"; use attributes of the item searches.
enum : int {
    kUseItemBarcode = 12127,
    kUseItemId = 12128,
    kUseItemEPN = 12131,
    kUseItemAccession = 12135,
    kUseItemSecondCallNumber = 12173,
};

// Fetches one item: the first item of the title that comes back (the one
// with the searched id when the title holds several), copied into a new
// item record that owns its element.
class TItemRecordSearch : public TRecordSearch {
public:
    TItemRecordSearch(std::string term, bool modLock, std::string databaseName, int useAttribute);
    bool Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter, TCommandRecord& record) override;
};

// The GRS-1 record an item update sends, made before the command.
struct TItemUpdateRecordHolder {
    TPartialPtr<TXarGenericRecord> UpdateRecord;
};

// Sends one item through the Update extended service: a GRS-1 record
// holding a copy of the item element, under the item id. A replace of an
// item without an id is an insert; after a save the item takes the id the
// server returned.
class TItemRecordUpdate : private TItemUpdateRecordHolder, public TRecordESUpdate {
public:
    // The item the state holds (delete, mask, unlock).
    TItemRecordUpdate(int action, TItemRecord* item, bool mask = false);
    // A copy made for the command (save): handed out on success.
    TItemRecordUpdate(int action, TPartialPtr<TItemRecord> item);
    ~TItemRecordUpdate() override;

protected:
    void PrepareRequest(TXarESUpdateRequest& request, TObject* connection) override;
    void TakeResult(bool success, const std::string& returnedId, TCommandRecord& record) override;

private:
    TItemRecordUpdate(int action, TItemRecord* item, TPartialPtr<TItemRecord>* owned, bool mask);

    TItemRecord* item_;
    TPartialPtr<TItemRecord> owned_;
    bool mask_;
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
