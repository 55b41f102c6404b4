#pragma once
// Course reserves on the wire: the reserve record of a ":RESERVE1" or
// ":RESERVE0" search (1.2.840.10003.5.1000.24.38) with its reserves, items
// and instructors; the course reserve request (circulation operation 19)
// and response (20); the reserve due request (17) and response (18); the
// reserve on/off request (21) and response (22); and the on/off record of a
// ":RSRV_ON" or ":RSRV_OFF" search (.39).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circ_objects.h"
#include "utilities/date_time.h"

namespace halvex {

inline constexpr const char* kCircReserveSyntax = "1.2.840.10003.5.1000.24.38";
inline constexpr const char* kCircRsrvOnOffSyntax = "1.2.840.10003.5.1000.24.39";

// One reserve item; values copied out of the reply (empty texts, -1 for an
// absent status, 0 for absent dates). owner: what made it (a reserve
// response, a record or a connection), through which it finds its connection.
class TXarReserveItem : public TObject {
public:
    TXarReserveItem(TObject* owner, const TBERValue& item);
    ~TXarReserveItem() override;

    std::string ItemBarcode, Title;
    int Status = -1;
    int ItemClass = 0;
    std::string Text5;
    TDateTime BeginDate = 0, EndDate = 0;
    int ReserveLocation = 0;
    std::string CallNumber;
    bool AllowRequests = false;
    std::string Author, Enumeration;
    int CopyNumber = 0;
    int BibId = 0;
    int OwningLocation = 0;
    TDateTime PullDate = 0;
    std::string Notes;
    std::string Texts18To21[4];
    // [22]: an address the item's row offers to open (empty: none).
    std::string LinkAddress;
    bool Flag23 = false;

    TObject* GetOwner() const { return owner_; }
    void SetOwner(TObject* owner) { owner_ = owner; }
    // The owner's connection: a response's, a record's, or the owner itself
    // when it is a connection; nullptr otherwise.
    TObject* GetConnection() const;

    // Raises Exception "TXarReserveItem: cannot locate a connection for this
    // reserve item." without a connection.
    virtual TItemDataList& GetInfoLines(TItemDataList& list) const;

private:
    TObject* owner_;
};

class TXarReserveInstructor : public TObject {
public:
    TXarReserveInstructor(TObject* owner, const TBERValue& instructor);
    std::string Id, Name;
    TObject* GetOwner() const { return owner_; }
    void SetOwner(TObject* owner) { owner_ = owner; }

private:
    TObject* owner_;
};

class TXarReserveData : public TObject {
public:
    TXarReserveData(TObject* owner, const TBERValue& reserve);
    ~TXarReserveData() override;

    int ReserveId = 0;
    std::string CourseId, CourseTitle, SectionNumber;

    TObject* GetOwner() const { return owner_; }
    // The reserve and its items and instructors now belong to owner.
    void SetOwner(TObject* owner);

    // 1 items, 2 instructors; -1 otherwise.
    int GetCount(int kind) const;
    // ERangeError "TXarReserveData: Item out of range".
    TXarReserveItem* GetItem(int index) const;
    void DeleteItem(int index);
    // Takes the item out of the reserve; the caller owns it.
    std::unique_ptr<TXarReserveItem> TakeItem(int index);
    // At index 0..count (count appends).
    void InsertItem(int index, std::unique_ptr<TXarReserveItem> item);
    void AddItem(std::unique_ptr<TXarReserveItem> item);
    // ERangeError "TXarReserveData: Instructor out of range".
    TXarReserveInstructor* GetInstructor(int index) const;
    // The names joined by a carriage return.
    std::string GetInstructorNames() const;

private:
    TObject* owner_;
    std::vector<std::unique_ptr<TXarReserveItem>> items_;
    std::vector<std::unique_ptr<TXarReserveInstructor>> instructors_;
};

class TXarRecCircReserve : public TXarGeneralRecord {
public:
    // Asserts "TXarRecCircReserve: constructor received nil pointer" without
    // decoded data.
    TXarRecCircReserve(std::string recordSyntax, TBERValue data);
    ~TXarRecCircReserve() override;

    // 1 the use attribute [1], 2 reserves, 3 messages; -1 otherwise.
    int GetCount(int kind) const;
    // 1 [2], 2 [3]; empty otherwise.
    std::string GetText(int index) const;
    // 1: [4] not 0; false for other indexes.
    bool IsActive(int index) const;
    // ERangeError "TXarRecCircReserve: Data out of range" outside.
    TXarReserveData* GetData(int index) const;
    void ReplaceData(int index, std::unique_ptr<TXarReserveData> data);
    void AddData(std::unique_ptr<TXarReserveData> data);
    // Takes the reserve out of the record; the caller owns it.
    std::unique_ptr<TXarReserveData> RemoveData(int index);
    const TXarMessageDataList& Messages() const { return messages_; }

private:
    const TBERValue& Root() const { return TXarGeneralRecord::GetData(); }
    void CheckIndex(int index) const;
    std::vector<std::unique_ptr<TXarReserveData>> reserves_;
    TXarMessageDataList messages_;
};

// The course data of a course reserve request.
class TXarReserveReqListData : public TObject {
public:
    TXarReserveReqListData();
    // 1 course identifier, 2 course title (sent when empty), 3 section
    // number (absent when empty).
    void SetText(int index, const std::string& text);
    std::string GetText(int index) const;
    void AddInstructor(const std::string& id);
    void ClearInstructors();
    int GetInstructorCount() const;
    // ERangeError "TXarReserveReqListData: Instructor out of range" outside.
    std::string GetInstructor(int index) const;
    const TBERValue& Value() const { return value_; }

private:
    TBERValue value_;
};

// The item data of a course reserve request.
class TXarReserveReqItemData : public TObject {
public:
    TXarReserveReqItemData();
    // 1 item barcode (sent when empty), 2 notes (absent when empty).
    void SetText(int index, const std::string& text);
    std::string GetText(int index) const;
    // 1 item class, 2 reserve location; absent for -1.
    void SetField(int index, int value);
    int GetField(int index) const;
    // 1 begin, 2 end; absent for 0.
    void SetDate(int index, TDateTime value);
    TDateTime GetDate(int index) const;
    // 1 allow requests.
    void SetFlag(int index, bool flag);
    bool GetFlag(int index) const;
    const TBERValue& Value() const { return value_; }

private:
    TBERValue value_;
};

class TXarReserveRequest : public TXarCircRequest {
public:
    // [1] -1, [2] "", [3] 0, [4] -1, [5] "", [6] 0; course and item absent.
    explicit TXarReserveRequest(TObject* connection);

    // 1 use attribute [1], 2 action [4], 3 [6].
    void SetField(int index, int value);
    // 1 key [2], 2 action text [5].
    void SetText(int index, const std::string& text);
    // 1 active [3].
    void SetFlag(int index, bool flag);
    // The course [7] and item [8] as the object holds them now; nullptr
    // removes the field.
    void SetCourse(const TXarReserveReqListData* course);
    void SetItem(const TXarReserveReqItemData* item);
};

class TXarReserveResponse : public TXarCircResponse {
public:
    // Asserts "TXarReserveResponse: constructor received nil response"
    // without a decoded PDU and "... nil PDU" without an operation; raises
    // EXarInvalidData "TXarReserveResponse: PDU sent to constructor is not a
    // Reserve Response" for another operation.
    TXarReserveResponse(TObject* connection, TBERValue record);
    ~TXarReserveResponse() override;

    // 1 [2], 2 [6], 3 [8]; -1 otherwise.
    int GetField(int index) const;
    // 1 [3], 2 [7], 3 [4]; empty otherwise.
    std::string GetText(int index) const;
    // 1: [5] not 0.
    bool GetFlag(int index) const;
    // [9]; nullptr when absent.
    TXarReserveData* Reserve() const { return reserve_.get(); }
    // Takes the reserve out of the response; the caller owns it.
    std::unique_ptr<TXarReserveData> TakeReserve() { return std::move(reserve_); }

private:
    std::unique_ptr<TXarReserveData> reserve_;
};

class TXarRsrvDueRequest : public TXarCircRequest {
public:
    // Every field absent.
    explicit TXarRsrvDueRequest(TObject* connection);
    // 1 item barcode [1]; absent when empty.
    void SetText(int index, const std::string& text);
    // 1 the time of day [2], 2 the date [3]; absent for 0.
    void SetDate(int index, TDateTime value);
};

class TXarRsrvDueData : public TObject {
public:
    TXarRsrvDueData(TObject* connection, const TBERValue& line);

    std::string Author, Title, CallNumber, Column1, Column2;
    int BibId = 0;
    TDateTime CheckOutDate = 0, DueDate = 0, LetterDate = 0;
    int OwningLocation = 0, ShelfLocation = 0, Renewals = 0, ReserveLocation = 0;
    std::string Notes;
    int LetterType = 0;

    TItemDataList& GetInfoLines(TItemDataList& list) const;

private:
    TObject* connection_;
};

class TXarRsrvDueResponse : public TXarCircResponse {
public:
    // Another operation: EXarInvalidData "Create: PDU is not a circ RsrvDue
    // Response".
    TXarRsrvDueResponse(TObject* connection, TBERValue record);
    ~TXarRsrvDueResponse() override;
    // 1: the number of lines; -1 otherwise.
    int GetCount(int kind) const;
    // A new line the caller owns; nullptr outside the lines.
    std::unique_ptr<TXarRsrvDueData> GetItem(int index) const;
};

class TXarRsrvOnOffRequest : public TXarCircRequest {
public:
    // [1] -1, [2] "", [3] 0, [4] -1.
    explicit TXarRsrvOnOffRequest(TObject* connection);
    // 1 item barcode [2].
    void SetText(int index, const std::string& text);
    // 1 reserve id [1], 2 [3], 3 [4].
    void SetField(int index, int value);
};

class TXarRsrvOnOffResponse : public TXarCircResponse {
public:
    // Another operation: EXarInvalidData "Create: PDU is not a circ Reserve
    // On/Off Response".
    TXarRsrvOnOffResponse(TObject* connection, TBERValue record);
    // 1 [2], 2 [4], 3 reserve id [5]; -1 otherwise.
    int GetField(int index) const;
    // 1 [3]; empty otherwise.
    std::string GetText(int index) const;
};

// An item of the on/off record: the reserve item, its state (1: on reserve
// now; other values: scheduled) and the reserves it belongs to.
class TXarRsrvOnOffItem : public TXarReserveItem {
public:
    TXarRsrvOnOffItem(TObject* owner, const TBERValue& entry);
    ~TXarRsrvOnOffItem() override;

    int State = 0;
    // 1 reserves; -1 otherwise.
    int GetCount(int kind) const;
    // ERangeError "TXarRsrvOnOffItem: Data out of range".
    TXarReserveData* GetData(int index) const;

    // The item's lines, then per reserve an empty line, "CourseId",
    // "CourseTitle", "SectionNo" and "InstructorName" (the first instructor;
    // empty for a reserve without instructors).
    TItemDataList& GetInfoLines(TItemDataList& list) const override;

private:
    std::vector<std::unique_ptr<TXarReserveData>> reserves_;
};

class TXarRecCircRsrvOnOff : public TXarGeneralRecord {
public:
    TXarRecCircRsrvOnOff(std::string recordSyntax, TBERValue data);
    ~TXarRecCircRsrvOnOff() override;
    // 1 entries, 2 messages; -1 otherwise.
    int GetCount(int kind) const;
    // A new entry the caller owns; nullptr outside the entries.
    std::unique_ptr<TXarRsrvOnOffItem> GetEntry(int index);
    const TXarMessageDataList& Messages() const { return messages_; }

private:
    TXarMessageDataList messages_;
};

// The names these lines take from the layers above: the letter type of a
// reserve due line and whether an item status is a circulation status.
// Installed by the circulation module; without them the letter type shows
// as its number and every status is named through the institution's list.
using TReserveLetterTypeNamer = std::string (*)(int32_t letterType);
using TCirculationStatusTest = bool (*)(int32_t status);
void SetReserveNameHooks(TReserveLetterTypeNamer letterTypes, TCirculationStatusTest circulationStatus);

}  // namespace halvex
