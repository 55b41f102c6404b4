#pragma once
// Lending and renewing on the wire: the check-out request (circulation
// operation 3) and its response (4), and the three records of lending: the
// check-out record of a patron (1.2.840.10003.5.1000.24.30), the patron
// information record (.31) and the check-out limits record (.36).

#include <memory>
#include <string>
#include <vector>

#include "client/protocol/circ/circ_response.h"
#include "client/protocol/xar_record.h"
#include "utilities/date_time.h"

namespace halvex {

class TMARCRec;

inline constexpr const char* kCircCkOutPatSyntax = "1.2.840.10003.5.1000.24.30";
inline constexpr const char* kCircPatronInfoSyntax = "1.2.840.10003.5.1000.24.31";
inline constexpr const char* kCircCkOutLimitSyntax = "1.2.840.10003.5.1000.24.36";

// The base of the circulation requests: the operation's body, read and
// written by wire tag. Without a body (an operation without its record)
// setters do nothing and getters give -1, an empty text or 0.
class TXarCircRequest : public TXarOvelRequest {
public:
    TXarCircRequest(TObject* connection, int operation, const TTagTable& table);

    bool HasBody();
    // By wire tag: present, text, integer (-1 when absent), date-time text.
    bool IsFieldPresent(int tag);
    std::string GetFieldText(int tag);
    int64_t GetFieldInteger(int tag);
    TDateTime GetFieldDate(int tag);

protected:
    // nullptr without a body.
    TBERValue* Field(int tag);

private:
    const TTagTable& table_;
};

class TXarCkOutRequest : public TXarCircRequest {
public:
    // Defaults: item [2] empty, transaction type [4] -1, confirmation [6] 0,
    // access mode [13] 0; every optional field absent.
    explicit TXarCkOutRequest(TObject* connection);

    // Present once set, also when empty.
    void SetPatronBarcode(const std::string& text);
    void SetItem(const std::string& text);
    void SetTransactionType(int value);
    // Absent for 0.
    void SetDueDate(TDateTime value);
    void SetConfirmation(int value);
    // Absent for -1.
    void SetPieces(int value);
    void SetPiecesText(const std::string& text);
    // Present exactly for 1.
    void SetAcceptWaive(int flag);
    // Absent for -1.
    void SetTransactionRef(int value);
    // Absent for 0.
    void SetGroupCheckOut(int flag);
    void SetPatronAccessMode(int value);
    // Absent for 0.
    void SetFromItemList(int flag);
    void SetFromPatronInformation(int flag);
};

class TXarCkOutResponse : public TXarCircResponse {
public:
    // Another operation raises EXarInvalidData "Create: PDU is not a circ
    // CkOut Response".
    TXarCkOutResponse(TObject* connection, TBERValue record);

    // 1 item [8], 2 title [1], 3 author [2], 4 call number [3], 5 patron
    // name [25], 6 phone [26], 14 pieces text [28]; empty otherwise.
    std::string GetText(int index) const;
    // 1 [11], 2 [13], 3 [14], 4 [15], 5 [16], 6 [17], 7 [18], 8 [19], 9 [22],
    // 10 [23], 11 [9], 12 [10], 13 [27], 14 [30]; -1 when absent or otherwise.
    int GetField(int index) const;
    int GetInteger(int index) const { return GetField(index); }
    // 1 due [5], 2 checked out [20] (texts), 3 [21], 4 [29] (DateAndTime).
    TDateTime GetDate(int index) const;
    // 1: due-date mark [4] present and not 0.
    bool IsFlagSet(int index) const;
    // 15: refilled with the lines of [32]; other indexes leave it as it is.
    std::vector<std::string>& GetItemList(int index);

private:
    std::vector<std::string> itemList_;
};

// The check-out and renew list of a patron: the patron's MARC record, fines,
// counts and messages.
class TXarRecCircCkOutPat : public TXarGeneralRecord {
public:
    TXarRecCircCkOutPat(std::string recordSyntax, TBERValue data);
    ~TXarRecCircCkOutPat() override;

    // 1 patron barcode [9]; empty otherwise.
    std::string GetText(int index) const;
    // 1 overdue [5], 2 requested [8], 3 fines [2] (hundredths), 4 message
    // count, 5 billed [10]; -1 otherwise.
    int GetField(int index) const;
    // nullptr when [1] holds no MARC record.
    TMARCRec* PatronRecord() const;
    TMARCRec* GetMARCRecord() override { return PatronRecord(); }
    const TXarMessageDataList& Messages() const { return messages_; }

private:
    TPartialPtr<TMARCRec> patron_;
    TXarMessageDataList messages_;
};

// The patron information record: barcode, the ISO 2709 patron record,
// messages and the record's workflow state.
class TXarRecExt2709 : public TXarGeneralRecord {
public:
    TXarRecExt2709(std::string recordSyntax, TBERValue data);
    ~TXarRecExt2709() override;

    std::string PatronBarcode() const;
    // The record's octets as received (not a copy).
    const std::string& RecordData() const;
    std::uint32_t RecordLength() const { return static_cast<std::uint32_t>(RecordData().size()); }
    int GetMessageCount() const { return static_cast<int>(messages_.size()); }
    const TXarMessageDataList& Messages() const { return messages_; }
    // [4]; 0 when absent.
    int GetState() const;

private:
    const TBERValue& Data() const;
    TXarMessageDataList messages_;
};

// One limit entry of the limits record: its three integers.
class TXarCkOutLimitData : public TObject {
public:
    explicit TXarCkOutLimitData(const TBERValue* entry);
    // 1 to 3; -1 otherwise.
    int GetField(int index) const;

private:
    int values_[3] = {-1, -1, -1};
};

class TXarRecCircCkOutLimit : public TXarGeneralRecord {
public:
    TXarRecCircCkOutLimit(std::string recordSyntax, TBERValue data);
    ~TXarRecCircCkOutLimit() override;

    int GetLimitCount() const { return static_cast<int>(limits_.size()); }
    // ERangeError "TXarRecCircCkOutLimit: Data out of range".
    const TXarCkOutLimitData& GetLimit(int index) const;
    const TXarMessageDataList& Messages() const { return messages_; }

private:
    std::vector<std::unique_ptr<TXarCkOutLimitData>> limits_;
    TXarMessageDataList messages_;
};

}  // namespace halvex
