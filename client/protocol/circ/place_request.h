#pragma once
// The place-request operation (circulation operation 11): a hold, recall,
// loan or page placed on a title, holdings record, item or volume, checked
// step by step, modified, moved in its queue or cancelled. Fields by index:
//
//   integer 1 [2] request level     integer 2 [3] target (use attribute)
//   integer 3 [5] request type      integer 4 [6] minimum period
//   integer 5 [10] pickup location  integer 6 [11] action
//   integer 7 [12] request number   integer 8 [14] queue priority
//   integer 9 [15] request group    integer 10 [16] previous reference
//   text 1 [1] patron barcode       text 2 [4] identifier
//   text 3 [9] item barcode
//
// Integers 2 and 6 are always sent (-1 at first); the other integers are
// absent for -1, the optional texts for an empty text.
//
// The reply (operation 12) carries one of four payloads: the patron check,
// the title check, the placed request (a request entry) or the number of
// qualifying items. The requests of an item, title or holdings record come
// from the ":VIEWREQ" search as one record of syntax .24.34, one request
// entry per request.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circ_objects.h"
#include "utilities/date_time.h"

namespace halvex {

class TMARCRec;

inline constexpr const char* kCircViewReqSyntax = "1.2.840.10003.5.1000.24.34";

// Actions of integer 6.
enum THRLPAction : int {
    haCancel = -1,
    haCheckPatron = 1,
    haCheckType = 2,
    haPlace = 3,
    haCountItems = 4,
    haModify = 5,
    haDelete = 6,
    haMove = 8,
};

// The name of a request group key (the request windows know the groups).
using TRequestGroupNamer = std::function<std::string(int key)>;

class TXarHRLPRequest : public TXarCircRequest {
public:
    explicit TXarHRLPRequest(TObject* connection);

    // The window computes priorities (integer 8) in 64 bits; the wire
    // carries 32 (the encoder refuses a value beyond).
    void SetField(int index, int64_t value);
    // -1 for an absent field or another index.
    int64_t GetField(int index);
    // Takes every field of other.
    void CopyFrom(TXarHRLPRequest& other);
    void SetText(int index, const std::string& text);
    std::string GetText(int index);

    // False leaves [7] absent.
    void SetImmediateRecall(bool flag);
    bool GetImmediateRecall();
    // [8]; 0 leaves it absent.
    void SetExpireDate(TDateTime value);
    TDateTime GetExpireDate();
    // [17]; false leaves it absent.
    void SetConfirmed(bool flag);
    bool GetConfirmed();
    // [18] and [19]: sent as true or false once set.
    void SetDeleteFees(bool flag);
    void SetFeeExempt(bool flag);
    // False when absent.
    bool GetFeeExempt();

    // The summary lines: patron, request type, item, pickup location,
    // request group (named by groupName; the key itself without one),
    // not-needed-after date, minimum period, fee exemption.
    TItemDataList GetInfoLines(const TRequestGroupNamer& groupName = nullptr);
};

// Payload 1: the patron check.
class TXarHRLPFirstInfo : public TObject {
public:
    explicit TXarHRLPFirstInfo(const TBERValue& payload);
    // index 1 to 3; false otherwise.
    bool GetFlag(int index) const;

private:
    bool flags_[3] = {false, false, false};
};

// Payload 2: one entry of the title check.
class TXarHRLPSecondData : public TObject {
public:
    explicit TXarHRLPSecondData(const TBERValue& entry);
    std::string Text;
    TDateTime Date1 = 0;
    TDateTime Date2 = 0;
    int Field4 = -1;
    bool Field5 = false;
    // The number of items in the database.
    int DatabaseItems = -1;
    // Request groups may be used.
    bool GroupsAllowed = false;
};

// One request entry of the requests record, or the placed request of a
// reply. Keeps its own copies of the values.
class TXarViewReqData : public TObject {
public:
    TXarViewReqData(TObject* connection, const TBERValue& entry);
    ~TXarViewReqData() override;

    TObject* GetConnection() const { return connection_; }
    void SetConnection(TObject* connection) { connection_ = connection; }

    std::string PatronBarcode, VolumeNumber, ItemBarcode, CallNumber, PatronType, PatronName, UnitsText;
    int RequestNumber = -1, RequestType = -1, Status = -1, Level = -1;
    int PlacedLocation = -1, PickupLocation = -1;
    TDateTime PlacedDateTime = 0, ExpireDateTime = 0;
    int MinPeriod = -1, RequestGroup = -1;
    int Queue = 0;
    int64_t Priority = 0;
    int BibId = 0, FRBRLevel = 0, HoldingsId = -1, UnitsOption = -1;
    int GroupRequest = 0, FeeExempt = 0;
    bool ImmediateRecall = false;
    bool Active = true;
    std::vector<std::string> Units1, Units2, Units3, Units4;
    // ISO 2709 bibliographic record [50]; empty when none.
    std::string BibRecordOctets;

    bool IsImmediateRecall() const { return ImmediateRecall; }
    // The decoded [50]; nullptr when none.
    TMARCRec* GetBibRecord();
    TItemDataList& GetInfoLines(TItemDataList& list);

private:
    TObject* connection_;
    TPartialPtr<TMARCRec> bib_;
    bool bibRead_ = false;
};

class TXarHRLPResponse : public TXarCircResponse {
public:
    // Another operation: EXarInvalidData "Create: PDU is not a circ HRLP
    // Response".
    TXarHRLPResponse(TObject* connection, TBERValue record);
    ~TXarHRLPResponse() override;

    // 1 target, 2 level, 3 type, 4 request number, 5 answer kind (-1 when
    // absent), 6 number of payload objects, 7 the count of payload 4
    // (Exception "TXarHRLPResponse: Invalid format requested" for another
    // payload); -1 otherwise.
    int GetField(int index) const;
    // 1 identifier, 2 patron barcode.
    std::string GetText(int index) const;
    // 0 none, 1-4 the payload's kind.
    int GetPayloadKind() const { return payloadKind_; }
    // Owned by the response; ERangeError "TXarHRLPResponse: Item Index out
    // of range".
    TObject* GetItem(int index) const;
    // A new wrapper the caller owns: payloads 1 and 3 only index 0 (else
    // Exception "Wrong format"), payload 2 the entry or nullptr beyond the
    // last, nullptr for payload 4 and without payload.
    std::unique_ptr<TObject> GetPayloadItem(int index) const;

private:
    const TBERValue& Field(int tag) const;

    int payloadKind_ = 0;
    std::vector<std::unique_ptr<TObject>> items_;
};

// The requests record (.24.34).
class TXarRecCircViewReq : public TXarGeneralRecord {
public:
    TXarRecCircViewReq(std::string recordSyntax, TBERValue data);
    ~TXarRecCircViewReq() override;

    // 1 target, 2 number of messages, 3 number of entries; -1 otherwise.
    int GetField(int index) const;
    // 1 [1] (author), 2 [2] (title), 3 identifier.
    std::string GetText(int index) const;
    // A new copy the caller owns, bound to connection; nullptr beyond the last.
    std::unique_ptr<TXarViewReqData> GetEntry(int index, TObject* connection = nullptr) const;
    const std::vector<std::unique_ptr<TXarViewReqData>>& Entries() const { return entries_; }
    // Hands the record's own entries over, bound to connection; the record
    // keeps none afterwards (GetEntry still reads the data).
    std::vector<std::unique_ptr<TXarViewReqData>> TakeEntries(TObject* connection);
    const TXarMessageDataList& Messages() const { return messages_; }

private:
    std::vector<std::unique_ptr<TXarViewReqData>> entries_;
    TXarMessageDataList messages_;
};

// Registers the reply and the record class (RegisterCirculationClasses
// calls it).
void RegisterPlaceRequestClasses();

}  // namespace halvex
