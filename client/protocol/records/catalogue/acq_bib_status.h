#pragma once
// The acquisitions history of a title as the server adds it to an OPAC
// record: one status element (4, 100) per order line, holding the order
// (4, 101) and every receipt, invoice, payment and credit (4, 102..105)
// that followed. Each record reads its element once when made; the element
// stays in the OPAC record's tree.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "utilities/date_time.h"
#include "utilities/int_unit.h"
#include "utilities/object.h"

namespace halvex {

class TXarTaggedElement;

// An amount as it came: currency code and value; Present false when the
// element was missing or held no amount.
struct TAcqAmount {
    bool Present = false;
    std::string CurrencyCode;
    TDecimalAmount Value;
};

class TXarAcqzBibOrderStatusRecord : public TObject {
public:
    explicit TXarAcqzBibOrderStatusRecord(const TXarTaggedElement* element);
    int32_t OrderType = -1;
    int32_t PaymentType = -1;
    int32_t StatusId = -1;
    int32_t Quantity = 0;
    int32_t LocationId = -1;
    int32_t VendorId = -1;
    TAcqAmount Price;
    TDateTime OrderDate = 0;
    TDateTime CancelDate = 0;
    bool Exchange = true;
};

class TXarAcqzBibReceiptStatusRecord : public TObject {
public:
    explicit TXarAcqzBibReceiptStatusRecord(const TXarTaggedElement* element);
    int32_t StatusId = -1;
    int32_t ReceiptValue = -1;
    int32_t Quantity = 0;
    int32_t ConditionId = -1;
    TDateTime Date = 0;
};

class TXarAcqzBibInvoiceStatusRecord : public TObject {
public:
    explicit TXarAcqzBibInvoiceStatusRecord(const TXarTaggedElement* element);
    std::string InvoiceId;
    int32_t StatusId = -1;
    int32_t Quantity = 0;
    TDateTime Date = 0;
    TAcqAmount Price;
    bool Supplemental = true;
    int32_t Reference = -1;
};

class TXarAcqzBibPaymentStatusRecord : public TObject {
public:
    explicit TXarAcqzBibPaymentStatusRecord(const TXarTaggedElement* element);
    std::string VoucherId;
    int32_t StatusId = -1;
    TAcqAmount AmountPaid;
    TDateTime Date = 0;
};

class TXarAcqzBibCreditStatusRecord : public TObject {
public:
    explicit TXarAcqzBibCreditStatusRecord(const TXarTaggedElement* element);
    std::string CreditId;
    int32_t StatusId = -1;
    TDateTime ExpirationDate = 0;
    TAcqAmount AmountUsed;
    TAcqAmount TotalAmount;
};

// One order line of the title.
class TXarAcqzBibStatusRecord : public TObject {
public:
    // EInvalidPointer "TXarAcqzBibStatusRecord: nil constructor data" for nullptr.
    explicit TXarAcqzBibStatusRecord(TXarTaggedElement* element);
    ~TXarAcqzBibStatusRecord() override;
    TXarTaggedElement* GetElement() const { return element_; }

    const std::string& GetOrderId() const { return orderId_; }
    // -1 when absent.
    int32_t GetLineNumber() const { return lineNumber_; }
    // nullptr when the line has no order part.
    TXarAcqzBibOrderStatusRecord* GetOrderStatus() const { return order_.get(); }

    int ReceiptCount() const { return static_cast<int>(receipts_.size()); }
    int InvoiceCount() const { return static_cast<int>(invoices_.size()); }
    int PaymentCount() const { return static_cast<int>(payments_.size()); }
    int CreditCount() const { return static_cast<int>(credits_.size()); }
    // nullptr outside 0 .. count - 1.
    TXarAcqzBibReceiptStatusRecord* GetReceipt(int index) const;
    TXarAcqzBibInvoiceStatusRecord* GetInvoice(int index) const;
    TXarAcqzBibPaymentStatusRecord* GetPayment(int index) const;
    TXarAcqzBibCreditStatusRecord* GetCredit(int index) const;

private:
    TXarTaggedElement* element_;
    std::string orderId_;
    int32_t lineNumber_ = -1;
    std::unique_ptr<TXarAcqzBibOrderStatusRecord> order_;
    std::vector<std::unique_ptr<TXarAcqzBibReceiptStatusRecord>> receipts_;
    std::vector<std::unique_ptr<TXarAcqzBibInvoiceStatusRecord>> invoices_;
    std::vector<std::unique_ptr<TXarAcqzBibPaymentStatusRecord>> payments_;
    std::vector<std::unique_ptr<TXarAcqzBibCreditStatusRecord>> credits_;
};

}  // namespace halvex
