#pragma once
// The customer's binding lists as the server keeps them: a GRS-1 record of
// schema .24.61 (TQelBindingListRecord) with its header and one subtree
// (10) per title; under a title (TQelBindingTitleRecord) its attribute ids
// (18 for the customer's copies, 21 for the participants'), its bound
// copies (25, TQelBoundCopyRecord: what the binder returns) and its eligible
// copies (34, TQelEligibleCopyRecord: what the server offers for binding).
// All fields are tag-type-4 elements: a getter reads the first of its tag
// (integers 0, texts empty when absent), a setter replaces every element of
// the tag by one. A view frees its element, taking it out of the record,
// when it goes; new elements come through the iterators, at the position
// they take. The whole record goes to the server through Update.
//
// Binding statuses of lists and titles: 0 "In Process", 1 "Hold For
// Pickup", 2 "At Binder", 3 "Partially Bound", 4 "Bound", 5 "Invoiced",
// 6 "Paid"; of bound copies 0 new, 3 "Correction Needed", 4 "Bound",
// 5 "Damaged", 6 "Missing".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/claims/claim_records.h"
#include "client/acqz/shared/acq_grs1_elements.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/int_unit.h"

namespace halvex {

class TConnection;
class TCurrencyUnit;

inline constexpr int kBindingListSchema = 61;

// A live view of an amount element: reading and changing it read and
// change the element itself.
class TQelAmountView {
public:
    explicit TQelAmountView(TXarTaggedElement* element) : element_(element) {}
    TDecimalAmount GetValue() const;
    void SetValue(const TDecimalAmount& value);
    std::string GetCurrencyCode() const;
    void SetCurrencyCode(const std::string& code);
    // A copy the caller owns.
    std::unique_ptr<TCurrencyUnit> GetCurrencyUnit() const;

private:
    TXarTaggedElement* element_;
};

// One repeated value element (an attribute id, a note sheet, an issue id).
class TQelValueElement : public TAcqElementHolder {
public:
    explicit TQelValueElement(TXarTaggedElement* element) : TAcqElementHolder(element, "BindingValueTag") {}
};

// Iterators over repeated integer elements: the content of the current
// one, and moving forward from the current position to the first that
// holds a value (true when found). Past the end is a programming error.
class TQelIntegerElementIterator : public TTagIterator<TQelValueElement> {
public:
    using TTagIterator::TTagIterator;

protected:
    int32_t CurrentInteger(const char* where);
    void SetCurrentInteger(const char* where, int32_t value);
    bool FindInteger(int32_t value);
};

class TQelBindAttributesIterator : public TQelIntegerElementIterator {
public:
    using TQelIntegerElementIterator::TQelIntegerElementIterator;
    int32_t GetAttribute() { return CurrentInteger("QelBindAttributes"); }
    void SetAttribute(int32_t id) { SetCurrentInteger("QelBindAttributes", id); }
    bool FindAttribute(int32_t id) { return FindInteger(id); }
};
class TParticipantBindingAttribIterator : public TQelIntegerElementIterator {
public:
    using TQelIntegerElementIterator::TQelIntegerElementIterator;
    int32_t GetAttribute() { return CurrentInteger("ParticipantBindingAttrib"); }
    void SetAttribute(int32_t id) { SetCurrentInteger("ParticipantBindingAttrib", id); }
    bool FindAttribute(int32_t id) { return FindInteger(id); }
};
class TIssueIdsIterator : public TQelIntegerElementIterator {
public:
    using TQelIntegerElementIterator::TQelIntegerElementIterator;
    int32_t GetIssueId() { return CurrentInteger("IssueIds"); }
    void SetIssueId(int32_t id) { SetCurrentInteger("IssueIds", id); }
    bool FindIssueId(int32_t id) { return FindInteger(id); }
};
// The note sheets: texts; FindNote is exact and case-sensitive.
class TNoteSheetsIterator : public TTagIterator<TQelValueElement> {
public:
    using TTagIterator::TTagIterator;
    std::string GetNote();
    void SetNote(const std::string& text);
    bool FindNote(const std::string& text);
};

// --- an eligible copy (34) ---------------------------------------------------

class TQelEligibleCopyRecord : public TAcqElementHolder {
public:
    // EXarInvalidData "EligibleCopyListTag: Constructor was given NIL tag pointer".
    explicit TQelEligibleCopyRecord(TXarTaggedElement* element);

    int32_t GetLocation() const { return Integer(26, 0); }
    void SetLocation(int32_t value) { WriteInteger(26, value); }
    std::string GetVolume() const { return Text(27); }
    void SetVolume(const std::string& value) { WriteText(27, value); }
    // Selected unless the element says otherwise.
    bool IsSelected() const { return Boolean(35, true); }
    void SetSelected(bool value) { WriteBoolean(35, value); }
    std::string GetIssue() const { return Text(36); }
    void SetIssue(const std::string& value) { WriteText(36, value); }
    int32_t GetIssueId() const { return Integer(37, 0); }
    void SetIssueId(int32_t value) { WriteInteger(37, value); }
    // 0 leaves the tag absent.
    int32_t GetCopyKey() const { return Integer(38, 0); }
    void SetCopyKey(int32_t value);
    int32_t GetVolumeCopyKey() const { return Integer(39, 0); }
    void SetVolumeCopyKey(int32_t value);
    int32_t GetCopyNumber() const { return Integer(40, 0); }
    void SetCopyNumber(int32_t value) { WriteInteger(40, value); }
    std::string GetOrderLine() const { return Text(49); }
    void SetOrderLine(const std::string& value) { WriteText(49, value); }
    int32_t GetIssueCapacity() const { return Integer(50, 0); }
    void SetIssueCapacity(int32_t value) { WriteInteger(50, value); }
    int32_t GetSerialCopyKey() const { return Integer(51, 0); }
    void SetSerialCopyKey(int32_t value) { WriteInteger(51, value); }
};

// --- a bound copy (25) -------------------------------------------------------

class TQelBoundCopyRecord : public TAcqElementHolder {
public:
    // EXarInvalidData "BoundCopyListTag: Constructor was given NIL tag
    // pointer". The issue request goes over connection (nullptr: the
    // current one).
    explicit TQelBoundCopyRecord(TXarTaggedElement* element, TConnection* connection = nullptr);
    ~TQelBoundCopyRecord() override;

    // -1 while not yet assigned (0 when absent).
    int32_t GetLocation() const { return Integer(26, 0); }
    void SetLocation(int32_t value) { WriteInteger(26, value); }
    std::string GetVolume() const { return Text(27); }
    void SetVolume(const std::string& value) { WriteText(27, value); }
    // The bound issues as the server names them.
    std::string GetIssues() const { return Text(28); }
    void SetIssues(const std::string& value) { WriteText(28, value); }
    int32_t GetCopyStatus() const { return Integer(29, 0); }
    void SetCopyStatus(int32_t value) { WriteInteger(29, value); }
    int32_t GetCopyKey() const { return Integer(38, 0); }
    void SetCopyKey(int32_t value);
    int32_t GetVolumeCopyKey() const { return Integer(39, 0); }
    void SetVolumeCopyKey(int32_t value);
    int32_t GetBoundCopyId() const { return Integer(42, 0); }
    std::string GetBarcode() const { return Text(48); }

    // Live views of the charges (30, 32), nullptr when the element holds no
    // amount; kept by the copy.
    TQelAmountView* GetCorrectionCharge();
    TQelAmountView* GetNoteSheetCost();
    // Replaces the element by a copy of the amount (nullptr: none) and drops
    // the view; the caller keeps the amount.
    void SetCorrectionCharge(const TCurrencyUnit* amount);
    void SetNoteSheetCost(const TCurrencyUnit* amount);

    std::unique_ptr<TNoteSheetsIterator> GetNoteSheets();
    std::unique_ptr<TIssueIdsIterator> GetIssueIds();
    std::vector<int32_t> GetIssueIdList();

    // For a new copy (status 0) only: the server names the issues of the
    // copy's issue ids, and the issues text takes that name; after a failed
    // request the text stays.
    void DetermineIssues();

    // Travel with the copy, never sent.
    int32_t GetIssueCapacity() const { return issueCapacity_; }
    void SetIssueCapacity(int32_t value) { issueCapacity_ = value; }
    int32_t GetCopyNumber() const { return copyNumber_; }
    void SetCopyNumber(int32_t value) { copyNumber_ = value; }
    int32_t GetSerialCopyKey() const { return serialCopyKey_; }
    void SetSerialCopyKey(int32_t value) { serialCopyKey_ = value; }

private:
    TQelAmountView* AmountView(std::unique_ptr<TQelAmountView>& cached, int32_t tag);
    void ReplaceAmount(std::unique_ptr<TQelAmountView>& cached, int32_t tag, const TCurrencyUnit* amount);

    TConnection* connection_;
    std::unique_ptr<TQelAmountView> correctionCharge_;
    std::unique_ptr<TQelAmountView> noteSheetCost_;
    std::unique_ptr<std::vector<std::unique_ptr<TQelValueElement>>> notes_;
    std::unique_ptr<std::vector<std::unique_ptr<TQelValueElement>>> issueIds_;
    int32_t issueCapacity_ = 0;
    int32_t copyNumber_ = 0;
    int32_t serialCopyKey_ = 0;
};

class TQelBoundCopyIterator : public TTagIterator<TQelBoundCopyRecord> {
public:
    using TTagIterator::TTagIterator;
    TQelBoundCopyRecord* Current() { return &Item("QelBoundCopy"); }
};
class TQelEligibileIterator : public TTagIterator<TQelEligibleCopyRecord> {
public:
    using TTagIterator::TTagIterator;
    TQelEligibleCopyRecord* Current() { return &Item("QelEligibile"); }
};

// --- a title (10) ------------------------------------------------------------

class TQelBindingTitleRecord : public TAcqElementHolder {
public:
    // EXarInvalidData "BindingTitleListTag: Constructor was given NIL tag
    // pointer". Its bound copies ask for their issues over connection.
    explicit TQelBindingTitleRecord(TXarTaggedElement* element, TConnection* connection = nullptr);
    ~TQelBindingTitleRecord() override;

    int32_t GetBibId() const { return Integer(11, 0); }
    void SetBibId(int32_t value) { WriteInteger(11, value); }
    // "Order - Line No." references, "; " between them.
    std::string GetOrderLines() const { return Text(12); }
    void SetOrderLines(const std::string& value) { WriteText(12, value); }
    std::string GetTitle() const { return Text(13); }
    void SetTitle(const std::string& value) { WriteText(13, value); }
    int32_t GetStatus() const { return Integer(14, 0); }
    void SetStatus(int32_t value) { WriteInteger(14, value); }
    std::string GetRemarks() const { return Text(15); }
    void SetRemarks(const std::string& value) { WriteText(15, value); }
    int32_t GetQelCopies() const { return Integer(16, 0); }
    void SetQelCopies(int32_t value) { WriteInteger(16, value); }
    int32_t GetQelBindingType() const { return Integer(17, 0); }
    void SetQelBindingType(int32_t value) { WriteInteger(17, value); }
    int32_t GetParticipantCopies() const { return Integer(19, 0); }
    void SetParticipantCopies(int32_t value) { WriteInteger(19, value); }
    int32_t GetParticipantBindingType() const { return Integer(20, 0); }
    void SetParticipantBindingType(int32_t value) { WriteInteger(20, value); }
    int32_t GetSize() const { return Integer(22, 0); }
    void SetSize(int32_t value) { WriteInteger(22, value); }
    int32_t GetColor() const { return Integer(23, 0); }
    void SetColor(int32_t value) { WriteInteger(23, value); }
    std::string GetCallNumber() const { return Text(24); }
    void SetCallNumber(const std::string& value) { WriteText(24, value); }
    int32_t GetEligibleCopyKey() const { return Integer(41, 0); }
    std::string GetCountry() const { return Text(43); }
    std::string GetLCCN() const { return Text(44); }
    void SetLCCN(const std::string& value) { WriteText(44, value); }
    std::string GetStandardNumber() const { return Text(46); }
    // The leader's type of record and bibliographic level.
    std::string GetMARCFormat() const { return Text(47); }

    std::unique_ptr<TQelBindAttributesIterator> GetQelAttributes();
    std::unique_ptr<TParticipantBindingAttribIterator> GetParticipantAttributes();
    // The first call builds the copies: each copy with issue ids names its
    // issues (DetermineIssues) and takes capacity and serial copy key from
    // the first eligible copy of its first issue id; and each is numbered
    // per participant location (and per volume text for monographs).
    std::unique_ptr<TQelBoundCopyIterator> GetBoundCopies();
    std::unique_ptr<TQelEligibileIterator> GetEligibleCopies();

private:
    using TValueList = std::vector<std::unique_ptr<TQelValueElement>>;
    TValueList* Attributes(std::unique_ptr<TValueList>& list, int32_t tag);
    std::vector<std::unique_ptr<TQelEligibleCopyRecord>>* EligibleList();
    void AddBoundCopy(std::unique_ptr<TQelBoundCopyRecord> copy);

    TConnection* connection_;
    std::unique_ptr<TValueList> qelAttributes_;
    std::unique_ptr<TValueList> participantAttributes_;
    std::unique_ptr<std::vector<std::unique_ptr<TQelEligibleCopyRecord>>> eligible_;
    std::unique_ptr<std::vector<std::unique_ptr<TQelBoundCopyRecord>>> boundCopies_;
};

class TQelBindingTitleIterator : public TTagIterator<TQelBindingTitleRecord> {
public:
    using TTagIterator::TTagIterator;
    TQelBindingTitleRecord* Current() { return &Item("QelBindingTitle"); }
    // From the current position to the first title of the bibliographic
    // record; false at the end.
    bool FindNext(int32_t bibId);
    // From the first title; nullptr when none has it.
    TQelBindingTitleRecord* Find(int32_t bibId);
};

// --- the list ----------------------------------------------------------------

class TQelBindingListRecord : public TXarGenericRecord, public IRecordId {
public:
    // A new list: the schema element alone.
    TQelBindingListRecord();
    TQelBindingListRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    ~TQelBindingListRecord() override;

    // The record id on the server (1); as text through IRecordId, where a
    // text that is no number sets -1.
    int32_t GetRecordNumber() const { return acq_grs1::Integer(GetRoot(), 1, 0); }
    void SetRecordNumber(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 1, value); }
    std::string GetRecordId() override { return std::to_string(GetRecordNumber()); }
    void SetRecordId(const std::string& text) override;

    std::string GetListId() const { return acq_grs1::Text(GetRoot(), 2); }
    void SetListId(const std::string& value) { acq_grs1::WriteText(GetRoot(), 2, value); }
    // 0 monograph, 1 serial.
    int32_t GetListType() const { return acq_grs1::Integer(GetRoot(), 3, 0); }
    void SetListType(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 3, value); }
    // The binder's vendor id.
    int32_t GetBinderId() const { return acq_grs1::Integer(GetRoot(), 4, 0); }
    void SetBinderId(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 4, value); }
    // 0 participants' copies, 1 the customer's, 2 all.
    int32_t GetScope() const { return acq_grs1::Integer(GetRoot(), 5, 0); }
    void SetScope(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 5, value); }
    std::string GetCurrency() const { return acq_grs1::Text(GetRoot(), 6); }
    void SetCurrency(const std::string& value) { acq_grs1::WriteText(GetRoot(), 6, value); }
    int32_t GetStatus() const { return acq_grs1::Integer(GetRoot(), 7, 0); }
    void SetStatus(int32_t value) { acq_grs1::WriteInteger(GetRoot(), 7, value); }
    TDateTime GetSentDate() const { return acq_grs1::DateTimeOr(GetRoot(), 8, 0); }
    void SetSentDate(TDateTime value) { acq_grs1::WriteDateTime(GetRoot(), 8, value); }
    // The stored day, its time dropped (a due date is a day).
    TDateTime GetDueDate() const;
    void SetDueDate(TDateTime value) { acq_grs1::WriteDateTime(GetRoot(), 9, value); }

    std::unique_ptr<TQelBindingTitleIterator> GetTitles();

    // The connection the copies ask for their issues over (nullptr: the
    // current one); for the titles made after it is set.
    void SetConnection(TConnection* connection) { connection_ = connection; }

private:
    TConnection* connection_ = nullptr;
    std::unique_ptr<std::vector<std::unique_ptr<TQelBindingTitleRecord>>> titles_;
};

// Joins the binding-list record to the record factory.
void RegisterBindingRecordClasses();

}  // namespace halvex
