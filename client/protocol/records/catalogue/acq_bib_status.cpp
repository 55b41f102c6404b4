/*
 * Reads the acquisitions history of one order line out of its GRS-1 element into plain fields. The
 * line's constructor drives everything: it takes its own two values, makes the order part, then
 * builds the four lists, and each part reads its own subtree through the small helpers at the top.
 * All values are copied during construction, so later changes to the tree do not show in the
 * records. Missing or mistyped elements never raise an error here; they give the fallback named at
 * the call.
 */
#include "client/protocol/records/catalogue/acq_bib_status.h"

#include "client/protocol/protocol_errors.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/grs1_tag_adapter.h"

namespace halvex {
namespace {

using A = TGRS1TagAdapter;

const TXarTaggedElement* Find(const TXarTaggedElement* parent, int32_t tag)
{
    return A::FindElement(4, tag, 1, false, parent);
}

// A value is taken only when it is of the kind the field holds.
int32_t Integer(const TXarTaggedElement* parent, int32_t tag, int32_t fallback)
{
    const TXarTaggedElement* element = Find(parent, tag);
    // The kind is checked before converting, so a quantity sent as the text "three" gives the
    // fallback 0 and is not parsed.
    if (!element || element->GetContentKind() != ckNumeric) return fallback;
    return A::VariantToInteger(fallback, element->GetContent());
}

std::string Text(const TXarTaggedElement* parent, int32_t tag)
{
    const TXarTaggedElement* element = Find(parent, tag);
    if (!element || element->GetContentKind() != ckString) return {};
    return A::VariantToString({}, element->GetContent());
}

bool Boolean(const TXarTaggedElement* parent, int32_t tag, bool fallback)
{
    const TXarTaggedElement* element = Find(parent, tag);
    if (!element || element->GetContentKind() != ckBoolean) return fallback;
    return A::VariantToBoolean(fallback, element->GetContent());
}

TDateTime DateOf(const TXarTaggedElement* parent, int32_t tag)
{
    const TXarTaggedElement* element = Find(parent, tag);
    if (!element) return 0;
    const ElementValue value = element->GetContent();
    // A date may come as a date value or as a number, which is taken directly as a TDateTime. Any
    // other kind gives 0, the same as a missing element.
    if (value.GetType() == ElementValue::TType::DateTime) return value.GetDateTime();
    if (element->GetContentKind() == ckNumeric) return A::VariantToFloat(0, value);
    return 0;
}

TAcqAmount Amount(const TXarTaggedElement* parent, int32_t tag)
{
    TAcqAmount amount;
    const TXarTaggedElement* element = Find(parent, tag);
    if (!element) return amount;
    std::unique_ptr<TCurrencyUnit> unit = element->GetCurrencyUnit();
    if (!unit) return amount;
    // Reading the value can throw. Present and the currency are set only after it succeeds, so a
    // failed read returns the same empty amount as a missing element.
    try {
        amount.Value = unit->GetValue();
    } catch (const Exception&) {
        return amount;
    }
    amount.Present = true;
    amount.CurrencyCode = unit->GetCurrencyCode();
    return amount;
}

// Every occurrence of the tag that is a subtree, in order.
template <typename T>
void ReadList(const TXarTaggedElement* parent, int32_t tag, std::vector<std::unique_ptr<T>>& list)
{
    const int count = A::CountElements(4, tag, parent);
    // Occurrences count from 1 and the list from 0, and skipped ones leave no gap: if occurrence 2
    // is a text, occurrence 3 becomes index 1.
    for (int n = 1; n <= count; ++n) {
        const TXarTaggedElement* element = A::FindElement(4, tag, n, false, parent);
        if (element && element->GetContentKind() == ckSubtree) list.push_back(std::make_unique<T>(element));
    }
}

template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& list, int index)
{
    // The negative check must come before the cast to size_t, which would turn -1 into a huge
    // index.
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

}  // namespace

// These values replace the defaults written in the header, so a fallback has to be changed here to
// take effect. Ids fall back to -1, the quantity to 0 and the exchange flag to true.
TXarAcqzBibOrderStatusRecord::TXarAcqzBibOrderStatusRecord(const TXarTaggedElement* e)
    : OrderType(Integer(e, 129, -1)),
      PaymentType(Integer(e, 130, -1)),
      StatusId(Integer(e, 113, -1)),
      Quantity(Integer(e, 114, 0)),
      LocationId(Integer(e, 118, -1)),
      VendorId(Integer(e, 107, -1)),
      Price(Amount(e, 127)),
      OrderDate(DateOf(e, 120)),
      CancelDate(DateOf(e, 131)),
      Exchange(Boolean(e, 133, true))
{
}

// The status is tag 113 in every part, while the quantity has a tag of its own in each: 114 for
// the order, 115 here, 116 for the invoice.
TXarAcqzBibReceiptStatusRecord::TXarAcqzBibReceiptStatusRecord(const TXarTaggedElement* e)
    : StatusId(Integer(e, 113, -1)),
      ReceiptValue(Integer(e, 108, -1)),
      Quantity(Integer(e, 115, 0)),
      ConditionId(Integer(e, 119, -1)),
      Date(DateOf(e, 121))
{
}

TXarAcqzBibInvoiceStatusRecord::TXarAcqzBibInvoiceStatusRecord(const TXarTaggedElement* e)
    : InvoiceId(Text(e, 109)),
      StatusId(Integer(e, 113, -1)),
      Quantity(Integer(e, 116, 0)),
      Date(DateOf(e, 122)),
      Price(Amount(e, 128)),
      Supplemental(Boolean(e, 134, true)),
      Reference(Integer(e, 137, -1))
{
}

TXarAcqzBibPaymentStatusRecord::TXarAcqzBibPaymentStatusRecord(const TXarTaggedElement* e)
    : VoucherId(Text(e, 110)), StatusId(Integer(e, 113, -1)), AmountPaid(Amount(e, 117)), Date(DateOf(e, 123))
{
}

TXarAcqzBibCreditStatusRecord::TXarAcqzBibCreditStatusRecord(const TXarTaggedElement* e)
    : CreditId(Text(e, 111)),
      StatusId(Integer(e, 113, -1)),
      ExpirationDate(DateOf(e, 124)),
      AmountUsed(Amount(e, 125)),
      TotalAmount(Amount(e, 126))
{
}

// The element is kept as a plain pointer for GetElement and is not owned, so that pointer is good
// only as long as the tree that holds the element.
TXarAcqzBibStatusRecord::TXarAcqzBibStatusRecord(TXarTaggedElement* element) : element_(element)
{
    if (!element) throw EInvalidPointer("TXarAcqzBibStatusRecord: nil constructor data");
    orderId_ = Text(element, 106);
    lineNumber_ = Integer(element, 112, -1);
    const TXarTaggedElement* order = Find(element, 101);
    // There is at most one order part, from the first occurrence; if that is no subtree, order_
    // stays null.
    if (order && order->GetContentKind() == ckSubtree) order_ = std::make_unique<TXarAcqzBibOrderStatusRecord>(order);
    ReadList(element, 102, receipts_);
    ReadList(element, 103, invoices_);
    ReadList(element, 104, payments_);
    ReadList(element, 105, credits_);
}

TXarAcqzBibStatusRecord::~TXarAcqzBibStatusRecord() = default;

// The lists keep ownership; the returned pointers are valid while this line record lives.
TXarAcqzBibReceiptStatusRecord* TXarAcqzBibStatusRecord::GetReceipt(int index) const { return At(receipts_, index); }
TXarAcqzBibInvoiceStatusRecord* TXarAcqzBibStatusRecord::GetInvoice(int index) const { return At(invoices_, index); }
TXarAcqzBibPaymentStatusRecord* TXarAcqzBibStatusRecord::GetPayment(int index) const { return At(payments_, index); }
TXarAcqzBibCreditStatusRecord* TXarAcqzBibStatusRecord::GetCredit(int index) const { return At(credits_, index); }

}  // namespace halvex
