#pragma once
// The serial issue, routing-list and bulk requests of the private family
// (PDU 200, subsystem 7), the check-in and predict responses, the issue and
// routing-list records that searches deliver, and the bound-volume result.
// Lists of issues to modify, delete or uncheck are built at the head, so
// their elements go on the wire in the reverse order of adding.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/ovel_request.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"
#include "utilities/integer_list.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TXarDiagRec;

inline constexpr const char* kSerialsExpectedSyntax = "1.2.840.10003.5.1000.24.15";
inline constexpr const char* kSerialsReceivedSyntax = "1.2.840.10003.5.1000.24.16";
inline constexpr const char* kSerialsRoutingListSyntax = "1.2.840.10003.5.1000.24.19";
inline constexpr const char* kSerialsPatronRoutingListSyntax = "1.2.840.10003.5.1000.24.20";

enum : int {
    kSerialsAddIssue = 1,
    kSerialsModifyIssues = 2,
    kSerialsDeleteIssues = 3,
    kSerialsCheckinIssues = 4,
    kSerialsUncheckinIssues = 5,
    kSerialsPredictAndAddIssue = 6,
    kSerialsPredict = 7,
    kSerialsModifyRoutingList = 12,
    kSerialsDeleteRoutingListPatron = 13,
    kSerialsReplaceRoutingListPatron = 14,
    kSerialsCheckinResponse = 15,
    kSerialsPredictResponse = 16,
    kBulkSerialsAddIssue = 21,
    kBulkSerialsPredictAndAddIssue = 22,
    kBulkSerialsAddPattern = 23,
    kBulkSerialsModifyIssues = 24,
    kBulkSerialsIssueBindingStatus = 25,
};

// Binding states of an issue.
enum : int32_t { kNotBound = 0, kReadyForBinding = 1, kBound = 2, kDoNotBind = 3, kSentForBinding = 4 };
// Issue states.
enum : int32_t { kIssueExpected = 0, kIssueReceived = 1, kIssueClaimed = 2 };

// The protocol DateTime the serials fields carry: 0 as an empty date and an
// empty time; read back as 0 when absent or not convertible.
TBERValue SerialsDateTimeValue(TDateTime value);
TDateTime SerialsDateTimeOf(const TBERValue& field);

class TXarSerialsAddIssueRequest : public TXarOvelRequest {
public:
    explicit TXarSerialsAddIssueRequest(TObject* connection);
    void SetHoldingsId(int32_t id);
    // The 863 subfield text, or the free text of a special issue; an empty
    // text is left unset and the encoder refuses it.
    void SetIssueText(const std::string& text);
    void SetExpectedDate(TDateTime value);
    void SetSpecial(bool special);
};

class TXarBulkSerialsAddIssueRequest : public TXarOvelRequest {
public:
    explicit TXarBulkSerialsAddIssueRequest(TObject* connection);
    void AddId(int32_t id);
    void SetIssueText(const std::string& text);
    void SetExpectedDate(TDateTime value);
    void SetSpecial(bool special);
};

// One issue's values for a modify request.
class TXarSerialsIssueToModify {
public:
    void SetHoldingsId(int32_t id) { HoldingsId = id; }
    void SetIssueId(int32_t id) { IssueId = id; }
    void SetIssueText(const std::string& text) { IssueText = text; }
    void SetExpectedDate(TDateTime value) { ExpectedDate = value; }
    // 0: still expected.
    void SetReceivedDate(TDateTime value) { ReceivedDate = value; }
    // -1: none.
    void SetItemId(int32_t id) { ItemId = id; }
    void SetBindingStatus(int32_t status) { BindingStatus = status; }
    void SetNote(const std::string& note) { Note = note; }
    // -1: left out.
    void SetCopies(int32_t copies) { Copies = copies; }
    void SetPreventReminders(bool value) { PreventReminders = value; }

    int32_t HoldingsId = 0;
    int32_t IssueId = 0;
    std::string IssueText;
    TDateTime ExpectedDate = 0;
    TDateTime ReceivedDate = 0;
    int32_t ItemId = -1;
    int32_t BindingStatus = 0;
    std::string Note;
    int32_t Copies = -1;
    bool PreventReminders = false;
};

class TXarSerialsModifyIssuesRequest : public TXarOvelRequest {
public:
    explicit TXarSerialsModifyIssuesRequest(TObject* connection);
    void AddIssue(const TXarSerialsIssueToModify& issue);
    bool IsEmpty() const;
};

class TXarBulkSerialsIssueToModify {
public:
    void SetIssueId(int32_t id) { IssueId = id; }
    void SetIssueText(const std::string& text) { IssueText = text; }
    void SetNote(const std::string& note) { Note = note; }
    void SetNoteChange(bool value) { NoteChange = value; }
    // Negative: left out.
    void SetExpectedCount(int32_t count) { ExpectedCount = count; }

    int32_t IssueId = 0;
    std::string IssueText;
    std::string Note;
    bool NoteChange = false;
    int32_t ExpectedCount = -1;
};

class TXarBulkSerialsModifyIssuesRequest : public TXarOvelRequest {
public:
    explicit TXarBulkSerialsModifyIssuesRequest(TObject* connection);
    void AddIssue(const TXarBulkSerialsIssueToModify& issue);
};

class TXarSerialsDeleteIssuesRequest : public TXarOvelRequest {
public:
    explicit TXarSerialsDeleteIssuesRequest(TObject* connection);
    void AddIssueId(int32_t id);
};

class TXarSerialsCheckinIssuesRequest : public TXarOvelRequest {
public:
    explicit TXarSerialsCheckinIssuesRequest(TObject* connection);
    void AddIssueId(int32_t id);
    // Appends one barcode per comma-separated piece, unchanged. An empty
    // piece raises EXarError naming its position, before anything is sent.
    void AddBarcodes(const std::string& barcodes);
};

class TXarSerialsUncheckinIssuesRequest : public TXarOvelRequest {
public:
    explicit TXarSerialsUncheckinIssuesRequest(TObject* connection);
    void AddIssueId(int32_t id);
};

class TXarSerialsPredictAndAddIssueRequest : public TXarOvelRequest {
public:
    explicit TXarSerialsPredictAndAddIssueRequest(TObject* connection);
    void SetHoldingsId(int32_t id);
};

class TXarBulkSerialsPredictAndAddIssueRequest : public TXarOvelRequest {
public:
    explicit TXarBulkSerialsPredictAndAddIssueRequest(TObject* connection);
    void AddId(int32_t id);
};

class TXarSerialsPredictRequest : public TXarOvelRequest {
public:
    // Both texts are sent, also when empty.
    explicit TXarSerialsPredictRequest(TObject* connection);
    void SetIssueText(const std::string& text);
    void SetPatternText(const std::string& text);
};

class TXarBulkSerialsAddPatternRequest : public TXarOvelRequest {
public:
    // The target id is -1 until set.
    explicit TXarBulkSerialsAddPatternRequest(TObject* connection);
    void SetId(int32_t id);
    void SetPatternText(const std::string& text);
};

class TXarBulkSerialsIssueBindingStatusRequest : public TXarOvelRequest {
public:
    explicit TXarBulkSerialsIssueBindingStatusRequest(TObject* connection);
    void AddCopyId(int32_t id);
    // 1 ready for binding, 0 undoes that mark.
    void SetStatus(int32_t status);
};

class TXarSerialsModifyRoutingListRequest : public TXarOvelRequest {
public:
    // Holdings -1 until set; no list until a patron is added.
    explicit TXarSerialsModifyRoutingListRequest(TObject* connection);
    void SetHoldingsId(int32_t id);
    void AddPatronId(int32_t id);
};

class TXarSerialsDeleteRoutingListPatronRequest : public TXarOvelRequest {
public:
    explicit TXarSerialsDeleteRoutingListPatronRequest(TObject* connection);
    void SetPatronId(int32_t id);
    // -1: from every routing list.
    void SetRoutingListId(int32_t id);
};

class TXarSerialsReplaceRoutingListPatronRequest : public TXarOvelRequest {
public:
    // The replacing patron is the number 0 until a barcode is set.
    explicit TXarSerialsReplaceRoutingListPatronRequest(TObject* connection);
    void SetPatronId(int32_t id);
    void SetNewPatronBarcode(const std::string& barcode);
    void SetEntryId(int32_t id);
    void SetFlag(bool value);
};

class TXarSerialsCheckinResponse : public TXarOvelResponse {
public:
    TXarSerialsCheckinResponse(TObject* connection, TBERValue record);
    ~TXarSerialsCheckinResponse() override;

    bool Succeeded() const;
    bool PullCountReached() const;
    // -1 when absent.
    int32_t NotBoundCount() const;
    bool HasDiagnostic() const { return diagnostic_ != nullptr; }
    std::string GetDiagnosticText() const;
    int GetDiagnosticCondition() const;

private:
    TPartialPtr<TXarDiagRec> diagnostic_;
};

class TXarSerialsPredictResponse : public TXarOvelResponse {
public:
    TXarSerialsPredictResponse(TObject* connection, TBERValue record);
    ~TXarSerialsPredictResponse() override;

    bool Succeeded() const;
    std::string GetNextIssueText() const;
    bool HasDiagnostic() const { return diagnostic_ != nullptr; }
    std::string GetDiagnosticText() const;

private:
    TPartialPtr<TXarDiagRec> diagnostic_;
};

// One issue of the expected (.15) or received (.16) list.
class TXarRecSerialsCheckin : public TXarGeneralRecord {
public:
    // An absent body raises EInvalidPointer.
    TXarRecSerialsCheckin(std::string recordSyntax, TBERValue data);

    int32_t GetHoldingsId() const { return Int(1, -1); }
    int32_t GetIssueId() const { return Int(2, -1); }
    std::string GetIssueText() const { return Text(3); }
    std::string GetDisplayText() const { return Text(4); }
    TDateTime GetReceivedDate() const;
    TDateTime GetExpectedDate() const;
    int32_t GetStatus() const { return Int(7, -1); }
    std::string GetNote() const { return Text(8); }
    bool GetSpecial() const { return Bool(9); }
    int32_t GetLink() const { return Int(10, -1); }
    int32_t GetItemId() const { return Int(11, -1); }
    int32_t GetItemKind() const { return Int(12, -1); }
    int32_t GetBindingStatus() const { return Int(13, -1); }
    int32_t GetCopies() const { return Int(14, -1); }
    bool GetPreventReminders() const { return Bool(15); }

private:
    int32_t Int(int tag, int32_t absent) const;
    std::string Text(int tag) const;
    bool Bool(int tag) const;
};

class TXarSerialsRoutingListItem : public TObject {
public:
    // nullptr raises EInvalidPointer.
    explicit TXarSerialsRoutingListItem(const TBERValue* data);
    TXarSerialsRoutingListItem(int32_t patronId, std::vector<std::string> texts);

    int32_t GetPatronId() const { return patronId_; }
    // Columns 0 to 3; empty outside.
    std::string GetText(int index) const;

private:
    int32_t patronId_ = 0;
    std::vector<std::string> texts_;
};

// One holdings record's routing list.
class TXarRecSerialsRoutingList : public TXarGeneralRecord {
public:
    TXarRecSerialsRoutingList(std::string recordSyntax, TBERValue data);
    // An empty list the window builds itself.
    TXarRecSerialsRoutingList(int32_t holdingsId, int32_t bibId, const std::string& title);
    ~TXarRecSerialsRoutingList() override;

    int32_t GetHoldingsId() const;
    int32_t GetBibId() const;
    std::string GetTitle() const;

    int GetCount() const { return static_cast<int>(items_.size()); }
    TXarSerialsRoutingListItem* GetItem(int index) const;
    void AddItem(int32_t patronId, const std::string& text1, const std::string& text2, const std::string& text3,
                 const std::string& text4);
    void DeleteItem(int index);
    void ClearItems() { items_.clear(); }
    void MoveItem(int from, int to);

private:
    std::vector<std::unique_ptr<TXarSerialsRoutingListItem>> items_;
};

class TXarSerialsPatronRoutingListItem : public TObject {
public:
    explicit TXarSerialsPatronRoutingListItem(const TBERValue* data);
    int32_t GetEntryId() const { return entryId_; }
    int32_t GetLocationId() const { return locationId_; }
    const std::string& GetText() const { return text_; }
    const std::string& GetTitle() const { return title_; }

private:
    int32_t entryId_ = 0;
    int32_t locationId_ = 0;
    std::string text_;
    std::string title_;
};

// The routing lists of one patron.
class TXarRecSerialsPatronRoutingList : public TXarGeneralRecord {
public:
    TXarRecSerialsPatronRoutingList(std::string recordSyntax, TBERValue data);
    ~TXarRecSerialsPatronRoutingList() override;

    int32_t GetPatronId() const;
    int GetCount() const { return static_cast<int>(items_.size()); }
    TXarSerialsPatronRoutingListItem* GetItem(int index) const;

private:
    std::vector<std::unique_ptr<TXarSerialsPatronRoutingListItem>> items_;
};

// One result element of the bound-volume service.
class TXarQelDetermineBoundVolume : public TObject {
public:
    // nullptr: -1, an empty text and an empty list.
    explicit TXarQelDetermineBoundVolume(const TBERValue* element);
    int32_t GetNumber() const { return number_; }
    const std::string& GetText() const { return text_; }
    const TIntegerList& GetIds() const { return ids_; }

private:
    int32_t number_ = -1;
    std::string text_;
    TIntegerList ids_;
};

// Joins the serials responses and records to the factories (once); also
// joins the reminder record.
void RegisterSerialsMessageClasses();

}  // namespace halvex
