#pragma once
// A binder's invoice for the bound copies of one binding list: a GRS-1
// record of schema .24.63 ("DEFAULT-QEL_ADD_BINDING_INVOICE" proposes one,
// "DEFAULT-QEL_BINDING_INVOICE" keeps them) with one line (4,12) per copy
// and one attribute charge (4,28) per attribute of the line.
//
// Values are the first tag-type-4 child of their tag at any occurrence; a
// write replaces every child of the tag by one. Amounts are exact decimals
// with a currency; an absent one counts 0. The line total (4,27) is the
// client's: binding charge + correction charge + attribute total, written
// back as the one (4,27) of the line.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/xar_record.h"
#include "utilities/int_unit.h"
#include "utilities/object.h"

namespace halvex {

inline constexpr int kBindingInvoiceSchema = 63;
inline constexpr const char* kAddBindingInvoiceDatabase = "DEFAULT-QEL_ADD_BINDING_INVOICE";
inline constexpr const char* kBindingInvoiceDatabase = "DEFAULT-QEL_BINDING_INVOICE";

// A live view of one amount element of a parent: reading finds the element
// each time (0 and no currency when absent); setting a value writes it,
// making the element first when the parent has none.
class TQelBindingAmount {
public:
    TQelBindingAmount(TXarTaggedElement* parent, int32_t tag) : parent_(parent), tag_(tag) {}
    bool IsPresent() const;
    TDecimalAmount GetValue() const;
    void SetValue(const TDecimalAmount& value);
    std::string GetCurrencyCode() const;
    // Written into the element when there is one; kept for a new one.
    void SetCurrencyCode(const std::string& code);

private:
    TXarTaggedElement* parent_;
    int32_t tag_;
    std::string currency_;
};

// An amount the record computed: value and currency.
struct TQelBindingMoney {
    TDecimalAmount Value;
    std::string Currency;
};

class TQelBindingAttributeCharge : public TObject {
public:
    explicit TQelBindingAttributeCharge(TXarTaggedElement* element) : element_(element), amount_(element, 30) {}
    int32_t GetAttributeId() const;
    TQelBindingAmount& GetAmount() { return amount_; }
    TXarTaggedElement* GetElement() const { return element_; }

private:
    TXarTaggedElement* element_;
    TQelBindingAmount amount_;
};

class IQelBindingInvoiceLine : public virtual IInterface {
public:
    virtual std::string GetOrderId() const = 0;
    virtual int32_t GetLineNumber() const = 0;
    virtual int32_t GetNumber16() const = 0;
    virtual std::string GetTitle() const = 0;
    // The copy's location id.
    virtual int32_t GetLocationId() const = 0;
    virtual int32_t GetBindingTypeId() const = 0;
    virtual std::string GetCountryCode() const = 0;
    virtual int32_t GetColourId() const = 0;
    virtual int32_t GetSizeId() const = 0;
    virtual int32_t GetNoteSheetCount() const = 0;
    // Each in the invoice currency.
    virtual TQelBindingAmount& GetNoteSheetPrice() = 0;
    virtual TQelBindingAmount& GetBindingCharge() = 0;
    // Adds a (4,26) of 0 to the line when it has none.
    virtual TQelBindingAmount& GetCorrectionCharge() = 0;
    virtual std::vector<std::shared_ptr<TQelBindingAttributeCharge>>& GetAttributeCharges() = 0;
    // The charges plus note sheets x their price; the currency of the last
    // charge when there is one.
    virtual TQelBindingMoney GetAttributeTotal() = 0;
    virtual TQelBindingMoney GetLineTotal() = 0;
    virtual std::string GetCopyNumberText() const = 0;
    virtual void SetCopyNumber(int32_t value) = 0;
    virtual TXarTaggedElement* GetElement() const = 0;
    virtual void RecomputeTotal() = 0;
};

class TQelBindingInvoiceLine : public IQelBindingInvoiceLine {
public:
    // Over a (4,12) of a record, which keeps the element.
    TQelBindingInvoiceLine(TXarTaggedElement* element, std::string currency);

    std::string GetOrderId() const override;
    int32_t GetLineNumber() const override;
    int32_t GetNumber16() const override;
    std::string GetTitle() const override;
    int32_t GetLocationId() const override;
    int32_t GetBindingTypeId() const override;
    std::string GetCountryCode() const override;
    int32_t GetColourId() const override;
    int32_t GetSizeId() const override;
    int32_t GetNoteSheetCount() const override;
    TQelBindingAmount& GetNoteSheetPrice() override;
    TQelBindingAmount& GetBindingCharge() override;
    TQelBindingAmount& GetCorrectionCharge() override;
    std::vector<std::shared_ptr<TQelBindingAttributeCharge>>& GetAttributeCharges() override;
    TQelBindingMoney GetAttributeTotal() override;
    TQelBindingMoney GetLineTotal() override;
    std::string GetCopyNumberText() const override { return std::to_string(copyNumber_); }
    void SetCopyNumber(int32_t value) override { copyNumber_ = value; }
    int32_t GetCopyNumber() const { return copyNumber_; }
    TXarTaggedElement* GetElement() const override { return element_; }
    void RecomputeTotal() override;

private:
    TXarTaggedElement* element_;
    std::string currency_;
    TQelBindingAmount noteSheetPrice_;
    TQelBindingAmount bindingCharge_;
    TQelBindingAmount correctionCharge_;
    std::unique_ptr<std::vector<std::shared_ptr<TQelBindingAttributeCharge>>> charges_;
    int32_t copyNumber_ = 0;
    TQelBindingMoney lineTotal_;
};

using TQelBindingInvoiceLines = std::vector<std::shared_ptr<TQelBindingInvoiceLine>>;

class IQelBindingInvoiceRecord : public virtual IInterface {
public:
    // -1 for an invoice not yet stored.
    virtual int32_t GetRecordNumber() const = 0;
    virtual std::string GetInvoiceId() const = 0;
    virtual int32_t GetBinderId() const = 0;
    virtual std::string GetBindingListNumber() const = 0;
    virtual int32_t GetStatus() const = 0;
    // nullptr when the record has no total amount.
    virtual TQelBindingAmount* GetInvoiceTotal() = 0;
    virtual double GetDecimalValue() const = 0;
    virtual bool IsAutoPaymentAllowed() const = 0;
    virtual bool IsAutoPayment() const = 0;
    virtual TQelBindingInvoiceLines& GetLines() = 0;
    // Lines the invoice has on the server.
    virtual int32_t GetLineCount() const = 0;
    virtual void SetRecordNumber(int32_t value) = 0;
    virtual void SetInvoiceId(const std::string& value) = 0;
    virtual void SetBinderId(int32_t value) = 0;
    virtual void SetBindingListNumber(const std::string& value) = 0;
    virtual void SetStatus(int32_t value) = 0;
    virtual void SetInvoiceTotal(const TQelBindingMoney& amount) = 0;
    virtual void SetAutoPaymentAllowed(bool value) = 0;
    // False removes (4,9).
    virtual void SetAutoPayment(bool value) = 0;
    virtual void SetLineCount(int32_t value) = 0;
    virtual void SetText10(const std::string& value) = 0;
    virtual void SetNumber11(int32_t value) = 0;
    virtual void DeleteLine(const std::shared_ptr<TQelBindingInvoiceLine>& line) = 0;
    // Moves the line's element to the end of this record.
    virtual void AddLine(const std::shared_ptr<TQelBindingInvoiceLine>& line) = 0;
};

class TQelBindingInvoiceRecord : public TXarGenericRecord, public IQelBindingInvoiceRecord, public IRecordId {
public:
    // A new invoice: the schema element alone.
    TQelBindingInvoiceRecord();
    TQelBindingInvoiceRecord(std::string recordSyntax, TBERValue elementList, std::unique_ptr<TXarTaggedElement> root);
    ~TQelBindingInvoiceRecord() override;

    int32_t GetRecordNumber() const override;
    std::string GetInvoiceId() const override;
    int32_t GetBinderId() const override;
    std::string GetBindingListNumber() const override;
    int32_t GetStatus() const override;
    TQelBindingAmount* GetInvoiceTotal() override;
    double GetDecimalValue() const override;
    bool IsAutoPaymentAllowed() const override;
    bool IsAutoPayment() const override;
    TQelBindingInvoiceLines& GetLines() override;
    int32_t GetLineCount() const override;
    void SetRecordNumber(int32_t value) override;
    void SetInvoiceId(const std::string& value) override;
    void SetBinderId(int32_t value) override;
    void SetBindingListNumber(const std::string& value) override;
    void SetStatus(int32_t value) override;
    void SetInvoiceTotal(const TQelBindingMoney& amount) override;
    void SetAutoPaymentAllowed(bool value) override;
    void SetAutoPayment(bool value) override;
    void SetLineCount(int32_t value) override;
    void SetText10(const std::string& value) override;
    void SetNumber11(int32_t value) override;
    void DeleteLine(const std::shared_ptr<TQelBindingInvoiceLine>& line) override;
    void AddLine(const std::shared_ptr<TQelBindingInvoiceLine>& line) override;

    void SetDecimalValue(double value);
    // The total's view and the lines are built again on next use.
    void ResetCaches();
    // Per title and participant, the copies 1, 2, 3 in list order after the
    // largest number the group already has.
    void RenumberCopies();

    // The record number as text; a text that is no number stores -1.
    std::string GetRecordId() override { return std::to_string(GetRecordNumber()); }
    void SetRecordId(const std::string& text) override;

private:
    std::unique_ptr<TQelBindingAmount> total_;
    std::unique_ptr<TQelBindingInvoiceLines> lines_;
};

// Exact sums of the invoice amounts.
TDecimalAmount AddBindingAmounts(const TDecimalAmount& a, const TDecimalAmount& b);
TDecimalAmount MultiplyBindingAmount(const TDecimalAmount& a, int64_t count);

}  // namespace halvex
