#pragma once
// The acquisitions add response (private PDU 200, subsystem 4, operation 1):
// the server's answer to most acquisitions updates. Besides a status and the
// id of what was added it may carry a diagnostic, the accounts that could not
// cover order lines, and the receipt printouts of the national library's
// receipts.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/ovel_request.h"
#include "utilities/partial_interface.h"

namespace halvex {

class TCurrencyUnit;
class TXarDiagRec;

// One order line: the order and its line number.
class TXarAcqzOrderLineInfo : public TObject {
public:
    // From a decoded { [1] order, [2] line }; nullptr raises EInvalidPointer.
    explicit TXarAcqzOrderLineInfo(const TBERValue* node);

    std::int32_t GetPOID() const { return poid_; }
    std::int32_t GetPOLineNo() const { return poLineNo_; }

private:
    std::int32_t poid_ = 0;
    std::int32_t poLineNo_ = 0;
};

// Lists made from a decoded SEQUENCE OF, one element per item in order; a
// list made without one was never built, and its Count refuses it.
class TXarAcqzOrderLineInfoList : public TObject {
public:
    TXarAcqzOrderLineInfoList() = default;
    // nullptr or an absent value: an empty list.
    explicit TXarAcqzOrderLineInfoList(const TBERValue* firstNode);
    ~TXarAcqzOrderLineInfoList() override;

    int Count() const;
    // Outside 0 to Count-1: ERangeError.
    TXarAcqzOrderLineInfo* Get(int index) const;

private:
    std::unique_ptr<std::vector<std::unique_ptr<TXarAcqzOrderLineInfo>>> items_;
};

// An order that an account could not cover.
class TXarEncumberExpendRec : public TObject {
public:
    // nullptr raises EInvalidPointer "TXarEncumberExpendRec: nil constructor data".
    explicit TXarEncumberExpendRec(const TBERValue* node);
    ~TXarEncumberExpendRec() override;

    // nullptr when the entry has none.
    TXarAcqzOrderLineInfoList* GetOrderLines() const { return orderLines_.get(); }
    std::int32_t GetNumber() const { return number_; }
    const std::string& GetDescription() const { return description_; }
    const std::string& GetAcctId() const { return acctId_; }
    std::int32_t GetFailReason() const { return failReason_; }
    // nullptr when the entry has none.
    TCurrencyUnit* GetAmountNeeded() const { return amountNeeded_.get(); }

    // 0 account disabled, 1 insufficient funds, 2 low funds, 3 the
    // diagnostic 18001 text with the question whether to go on; empty for
    // any other reason.
    std::string GetFailReasonText() const;

private:
    std::unique_ptr<TXarAcqzOrderLineInfoList> orderLines_;
    std::int32_t number_ = 0;
    std::string description_;
    std::string acctId_;
    std::int32_t failReason_ = 0;
    std::unique_ptr<TCurrencyUnit> amountNeeded_;
};

class TXarEncumberExpendRecList : public TObject {
public:
    TXarEncumberExpendRecList() = default;
    explicit TXarEncumberExpendRecList(const TBERValue* firstNode);
    ~TXarEncumberExpendRecList() override;

    int Count() const;
    TXarEncumberExpendRec* Get(int index) const;

private:
    std::unique_ptr<std::vector<std::unique_ptr<TXarEncumberExpendRec>>> items_;
};

// One receipt printout; the texts are carried as received for the receipt
// code.
class TXarQelReceiptPrintRec : public TObject {
public:
    // nullptr raises EInvalidPointer "TXarQelReceiptPrintRec: nil constructor data".
    explicit TXarQelReceiptPrintRec(const TBERValue* node);
    static std::unique_ptr<TXarQelReceiptPrintRec> CreateCopy(const TXarQelReceiptPrintRec& other);

    // The texts by their field numbers 1 to 8 and 11, empty when absent;
    // another number raises ERangeError.
    const std::string& GetString(int index) const;
    bool GetFlag() const { return flag_; }
    // "receiptQel.utf" when the entry names none.
    const std::string& GetTemplateName() const { return templateName_; }

private:
    std::string texts_[8];
    bool flag_ = false;
    std::string templateName_;
    std::string lastText_;
};

class TXarQelReceiptPrintList : public TObject {
public:
    TXarQelReceiptPrintList() = default;
    explicit TXarQelReceiptPrintList(const TBERValue* firstNode);
    ~TXarQelReceiptPrintList() override;
    // Copies every element.
    static std::unique_ptr<TXarQelReceiptPrintList> CreateCopy(const TXarQelReceiptPrintList& other);

    int Count() const;
    TXarQelReceiptPrintRec* Get(int index) const;

private:
    std::unique_ptr<std::vector<std::unique_ptr<TXarQelReceiptPrintRec>>> items_;
};

class TXarAddResponse : public TXarOvelResponse {
public:
    // Another kind of PDU, or one without its operation record, raises
    // EXarInvalidData. The diagnostic and the lists are taken out of the
    // operation record.
    TXarAddResponse(TObject* connection, TBERValue record);
    ~TXarAddResponse() override;

    // The status is 0.
    bool Succeeded() const;
    // The id of what was added; -1 when the response carries none.
    std::int32_t GetNewId() const;
    // Empty when absent.
    std::string GetText() const;

    bool HasDiagnostic() const { return diagnostic_ != nullptr; }
    TXarDiagRec* GetDiagnostic() const { return diagnostic_.get(); }
    // The diagnostic's message, or "No diagnostic exists for this Add Response.".
    std::string GetDiagnosticText() const;
    // -1 without a diagnostic.
    int GetDiagnosticCondition() const;

    bool HasEncumberExpendList() const { return encumberExpendList_ != nullptr; }
    TXarEncumberExpendRecList* GetEncumberExpendList() const { return encumberExpendList_.get(); }
    TXarQelReceiptPrintList* GetReceiptPrintList() const { return receiptPrintList_.get(); }

private:
    TPartialPtr<TXarDiagRec> diagnostic_;
    std::unique_ptr<TXarEncumberExpendRecList> encumberExpendList_;
    std::unique_ptr<TXarQelReceiptPrintList> receiptPrintList_;
};

// Joins TXarAddResponse to the private family's factory (subsystem 4,
// operation 1). The program calls it once at start, with the other
// registrations.
void RegisterAcquisitionsAddResponse();

}  // namespace halvex
