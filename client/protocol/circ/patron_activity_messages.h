#pragma once
// What a patron has and owes, on the wire: the patron activity request
// (circulation operation 1) and its response (2), the patron account request
// (7) and its response (8) with its summary and fee entries, the summary
// line of the activity record, and the patron account record
// (1.2.840.10003.5.1000.24.33). Entries point into their response's decoded
// body, which outlives them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circ_objects.h"

namespace halvex {

inline constexpr const char* kCircPatAcctSyntax = "1.2.840.10003.5.1000.24.33";

class TXarPatActivRequest : public TXarCircRequest {
public:
    // Barcode [1] and item number [3] empty, category [2] and command [4]
    // -1, confirmation [5] 0; the rest absent.
    explicit TXarPatActivRequest(TObject* connection);

    // 1 item number [3], 2 note [6] (absent when empty), 3 patron barcode [1].
    void SetText(int index, const std::string& text);
    // 1 category [2], 2 command [4], 3 confirmation [5], 4 transaction
    // reference [7] (absent for -1), 5 pickup location [12] (absent for -1).
    void SetField(int index, int value);
    // [8]: sent as true or false once set.
    void SetDeleteRequestFees(bool flag);
    // 1 new date [9], 2 suspension start [10], 3 suspension end [11];
    // absent for 0.
    void SetDate(int index, TDateTime value);
};

class TXarPatActivResponse : public TXarCircResponse {
public:
    // Another operation: EXarInvalidData "Create: PDU is not a circ PatActiv
    // Response".
    TXarPatActivResponse(TObject* connection, TBERValue record);

    // 1 patron barcode [1], 2 item number [3]; empty otherwise.
    std::string GetText(int index) const;
    // 1 command [4], 2 category [2] (0 when absent), 3 transaction
    // reference [8]; -1 otherwise.
    int GetField(int index) const;
};

class TXarPatAcctRequest : public TXarCircRequest {
public:
    // Barcode [1] empty, command [9] and level [10] -1; the rest absent.
    explicit TXarPatAcctRequest(TObject* connection);

    // 1 reason text [8], 2 item barcode [2], 3 patron barcode [1] (kept when
    // empty), 4 receipt number [12], 5 card reference [14], 6 second card
    // reference [16]; the optional ones absent when empty.
    void SetText(int index, const std::string& text);
    std::string GetText(int index);
    // 1 tracking [3], 2 fine record id [4], 3 category [5], 4 command [9],
    // 5 amount [7] in hundredths (absent for 0), 6 payment method [6], 7
    // level [10], 8 reason code [11], 9 transaction reference [13], 10 card
    // reference number [15]; the optional ones absent for -1.
    void SetField(int index, int value);
    // -1 for an absent field, another index or no body; the amount reads 0
    // when absent.
    int GetField(int index);
    // Field 10 whole: a card's number takes 64 bits.
    void SetCardNumber(int64_t number);
    int64_t GetCardNumber();
};

// The fee data of a fee entry.
class TXarPatAcctData : public TObject {
public:
    explicit TXarPatAcctData(const TBERValue& data);

    std::string GetItemBarcode() const;
    // -1 when absent.
    int GetTrackingNumber() const;
    // Date plus time; 0 when absent or when the parts make no date (logged).
    TDateTime GetDueDateTime() const;
    TDateTime GetTransactionDateTime() const;
    int GetField5() const;
    int GetField6() const;
    int GetBilledCount() const;
    int GetPostedAtLocation() const;
    // Hundredths.
    int64_t GetOriginalAmount() const;
    int64_t GetBalance() const;
    std::string GetNotes() const;

private:
    const TBERValue& Field(int tag) const;
    TDateTime DateTimeOf(int dateTag, int timeTag) const;
    const TBERValue& data_;
};

// The activity record's summary line: a group and its count.
class TXarPatActivSummary : public TXarPatDataItem {
public:
    TXarPatActivSummary(TObject* connection, int group, int count);
    int GetGroup() const { return group_; }
    int GetCount() const { return count_; }
    // The group's caption and the count.
    std::vector<std::string>& GetTableInfo(std::vector<std::string>& list) override;

private:
    int group_, count_;
};

// The name of a fee code: the installed namer's when there is one; else
// the built-in names of 0-23 ("FinesModule" texts), a higher code's name
// in the current connection's list (TFineCodeList; the code in decimal
// when not listed), and without a current connection "Sorry, the fine code
// could not be translated: <code>".
using TFineCodeNamer = std::function<std::string(int code)>;
void SetFineCodeNamer(TFineCodeNamer namer);
std::string GetFineCodeName(int code);

class TXarPatAcctSummary : public TXarPatDataItem {
public:
    // entry: the summary alternative's sequence.
    TXarPatAcctSummary(TObject* connection, const TBERValue& entry);
    int GetFeeCode() const;
    // Hundredths.
    int64_t GetTotal() const;
    // The fee code's name and the total in hundredths.
    std::vector<std::string>& GetTableInfo(std::vector<std::string>& list) override;

private:
    const TBERValue& entry_;
};

class TXarPatAcctItems : public TXarPatDataItem {
public:
    TXarPatAcctItems(TObject* connection, const TBERValue& entry);
    ~TXarPatAcctItems() override;

    std::string GetAuthor() const;
    std::string GetTitle() const;
    std::string GetCallNumber() const;
    int GetField4() const;
    int GetField5() const;
    // nullptr without fee data.
    TXarPatAcctData* GetData() const { return data_.get(); }

    // Item barcode, title, transaction date, original amount, balance.
    std::vector<std::string>& GetTableInfo(std::vector<std::string>& list) override;
    TItemDataList& GetMoreInfo(TItemDataList& list) override;

private:
    const TBERValue& entry_;
    std::unique_ptr<TXarPatAcctData> data_;
};

// The name of a location of a connection (the circulation parameters'
// location list); the number as text without one.
std::string CircLocationName(TObject* connection, int number);

class TXarPatAcctResponse : public TXarCircResponse {
public:
    // Another operation: EXarInvalidData "Create: PDU is not a circ PatAcct
    // Response".
    TXarPatAcctResponse(TObject* connection, TBERValue record);
    ~TXarPatAcctResponse() override;

    // 1 patron barcode [2], 2 patron name [1], 5 receipt number [10].
    std::string GetText(int index) const;
    // 1 entry count, 2 scope [5], 3 amount [7], 4 amount [6], 6 transaction
    // reference [11]; -1 when absent or otherwise.
    int GetField(int index) const;
    // ERangeError "TXarPatAcctResponse: Item index out of range".
    TXarPatDataItem* GetItem(int index) const;
    TDateTime GetPaymentDate() const;

private:
    const TBERValue& Field(int tag) const;
    std::vector<std::unique_ptr<TXarPatDataItem>> items_;
};

// The account entries of a decoded SEQUENCE OF account entries, in wire
// order.
std::vector<std::unique_ptr<TXarPatDataItem>> PatAcctEntriesOf(TObject* connection, const TBERValue& list);

class TXarRecCircPatAcct : public TXarGeneralRecord {
public:
    TXarRecCircPatAcct(std::string recordSyntax, TBERValue data);
    ~TXarRecCircPatAcct() override;
    const TXarMessageDataList& Messages() const { return messages_; }

private:
    TXarMessageDataList messages_;
};

}  // namespace halvex
