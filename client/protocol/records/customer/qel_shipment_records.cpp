/*
 * Shipments and shipment invoices are kept in GRS-1 element trees, and the getters and setters
 * here work on those trees directly. A shipment stores its values under one (4,29) element and
 * hands out iterators over its boxes and shippers; their lists of views are filled at the first
 * request and then shared. An invoice stores its values on the root, and its lines compute their
 * amounts from price, pieces and adjustment and write them back. The factory decides from the tags
 * under the root whether a shipping record is a box or a shipment. Readers give a default for what
 * is absent, while the shipment's writers and iterators need its element to exist.
 */
#include "client/protocol/records/customer/qel_shipment_records.h"

#include <algorithm>
#include <utility>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

constexpr int32_t kShipTagType = 4;
constexpr int32_t kShipShipmentTag = 29;
constexpr int32_t kShipBoxTag = 28;
// This tag has two places: under a shipment it marks an available box, and directly under the root
// the factory takes it as a box record.
constexpr int32_t kShipAvailableBoxTag = 26;
constexpr int32_t kShipAssignedBoxTag = 27;
constexpr int32_t kShipShipperTag = 24;
constexpr int32_t kShipInvoiceTotalTag = 5;
constexpr int32_t kShipAutoPaymentTag = 8;
constexpr int32_t kShipInvoiceLineTag = 11;
constexpr int32_t kShipLineAmountTag = 18;

int32_t ShipInteger(const TXarTaggedElement* parent, int32_t tag, int32_t absent)
{
    // The -1 asks for any occurrence of the tag. A null parent reads like a missing element, which
    // lets a server shipment without (4,29) still answer its getters.
    return parent ? TGRS1TagAdapter::GetInteger(absent, kShipTagType, tag, -1, false, parent) : absent;
}

std::string ShipText(const TXarTaggedElement* parent, int32_t tag)
{
    return parent ? TGRS1TagAdapter::GetString("", kShipTagType, tag, -1, false, parent) : std::string();
}

TDateTime ShipDate(const TXarTaggedElement* parent, int32_t tag)
{
    // Dates are read as plain floating point numbers, and 0 stands for no date.
    return parent ? TGRS1TagAdapter::GetFloat(0, kShipTagType, tag, -1, false, parent) : 0;
}

bool ShipFlag(const TXarTaggedElement* parent, int32_t tag)
{
    return TGRS1TagAdapter::GetBoolean(false, kShipTagType, tag, -1, false, parent);
}

void WriteShipValue(TXarTaggedElement* parent, int32_t tag, const ElementValue& value)
{
    // Reading without an element gives a default, but a write would have nowhere to go, so it
    // stops here.
    HX_ASSERT(parent != nullptr, "QelShipmentRecord: no element to write");
    TGRS1TagAdapter::SetValue(value, kShipTagType, tag, -1, false, parent);
}

// The (4,tag) amount of parent takes the unit's amount and currency; the
// child is appended when there is none.
void WriteShipAmount(TXarTaggedElement* parent, int32_t tag, const TCurrencyUnit& unit)
{
    // An existing element keeps its place among its siblings and just gets new content; a new one
    // goes to the end.
    TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kShipTagType, tag, -1, false, parent);
    if (!element) {
        auto added = std::make_unique<TXarTaggedElement>();
        added->SetTagType(kShipTagType);
        added->SetTagValue(ElementValue(tag));
        element = parent->AddElement(std::move(added));
    }
    element->SetIntUnitContent(unit.GetIntUnitRecord());
}

int64_t CheckedProduct(int64_t a, int64_t b)
{
    int64_t result = 0;
    // The builtin returns true when the product does not fit in 64 bits, so an amount too large
    // ends in an exception and not in a wrapped value.
    if (__builtin_mul_overflow(a, b, &result)) throw EIntOverflow("Integer overflow");
    return result;
}

// a x factor + b, exactly.
TDecimalAmount MultiplyAdd(const TDecimalAmount& a, int64_t factor, const TDecimalAmount& b)
{
    // Both amounts are brought to the larger scale, so no digit is lost. For 2.50 x 3 + 0.125 the
    // scale is 3: 2500 x 3 = 7500, plus 125 gives 7625, which is 7.625. The factor is a whole
    // number and leaves the scale as it is.
    const int32_t scale = std::max(a.Scale, b.Scale);
    const TDecimalAmount left = a.Rescaled(scale);
    const TDecimalAmount right = b.Rescaled(scale);
    int64_t digits = 0;
    if (__builtin_add_overflow(CheckedProduct(left.Digits, factor), right.Digits, &digits))
        throw EIntOverflow("Integer overflow");
    return TDecimalAmount{digits, scale}.Normalized();
}

}  // namespace

// ---------------------------------------------------------------------------

int32_t TShipperIterator::GetShipperId()
{
    // The shipper id is the content of the (4,24) element itself, not of a child; content that
    // gives no integer reads as 0.
    return TGRS1TagAdapter::VariantToInteger(0, Item("client\\protocol\\records\\QelShipmentRecord").GetElement()->GetContent());
}

void TShipperIterator::SetShipperId(int32_t id)
{
    Item("client\\protocol\\records\\QelShipmentRecord").GetElement()->SetContent(ElementValue(id));
}

bool TShipperIterator::FindShipper(int32_t id)
{
    // The search begins at the current position, not at the first shipper. A match leaves the
    // iterator on it, ready for SetShipperId; without one the iterator ends up done, so another
    // search needs a fresh iterator.
    for (; !IsDone(); Next())
        if (GetShipperId() == id) return true;
    return false;
}

// ---------------------------------------------------------------------------

TQelShipmentRecord::TQelShipmentRecord() : TXarGenericRecord(GRS1RecordSyntax, TBERValue::SequenceOf())
{
    // A new shipment carries the same schema identifier as a box, so the schema cannot tell the
    // two apart; the factory below goes by the tags instead.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(kQelBoxSchema)), 1, 1, -1, false, GetRoot());
    auto shipment = std::make_unique<TXarTaggedElement>();
    shipment->SetTagType(kShipTagType);
    shipment->SetTagValue(ElementValue(kShipShipmentTag));
    // The tree owns the element; shipment_ just points into it.
    shipment_ = GetRoot()->AddElement(std::move(shipment));
}

TQelShipmentRecord::TQelShipmentRecord(std::string recordSyntax, TBERValue elementList,
                                       std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    // This is nullptr when the server's record has no (4,29). The getters then give their
    // defaults, while setters and iterators assert.
    shipment_ = TGRS1TagAdapter::FindElement(kShipTagType, kShipShipmentTag, -1, false, GetRoot());
}

TQelShipmentRecord::~TQelShipmentRecord()
{
    // The views free their elements while the tree is still there.
    assigned_.reset();
    available_.reset();
    shippers_.reset();
}

int32_t TQelShipmentRecord::GetRecordNumber() const { return ShipInteger(shipment_, 20, 0); }
void TQelShipmentRecord::SetRecordNumber(int32_t value) { WriteShipValue(shipment_, 20, ElementValue(value)); }
std::string TQelShipmentRecord::GetShipmentId() const { return ShipText(shipment_, 21); }
void TQelShipmentRecord::SetShipmentId(const std::string& value)
{
    WriteShipValue(shipment_, 21, ElementValue(value));
}
int32_t TQelShipmentRecord::GetStatus() const { return ShipInteger(shipment_, 22, 0); }
void TQelShipmentRecord::SetStatus(int32_t value) { WriteShipValue(shipment_, 22, ElementValue(value)); }
TDateTime TQelShipmentRecord::GetShipmentDate() const { return ShipDate(shipment_, 23); }
void TQelShipmentRecord::SetShipmentDate(TDateTime value)
{
    WriteShipValue(shipment_, 23, ElementValue::FromDateTime(value));
}
std::string TQelShipmentRecord::GetTrackingNumber() const { return ShipText(shipment_, 25); }
void TQelShipmentRecord::SetTrackingNumber(const std::string& value)
{
    WriteShipValue(shipment_, 25, ElementValue(value));
}

std::unique_ptr<TQelBoxRecordIterator> TQelShipmentRecord::Boxes(std::unique_ptr<TQelBoxRecordIterator::TList>& list,
                                                                 int32_t tag)
{
    HX_ASSERT(shipment_ != nullptr, "TQelShipmentRecord: no shipment element");
    // The list is filled once and every later iterator shares it. Filling it again would put a
    // second view on the same elements, and since a view frees its element, each would be freed
    // twice. A box added to the tree past the iterators after that is not seen here.
    if (!list) {
        list = std::make_unique<TQelBoxRecordIterator::TList>();
        FillQelViews(*list, shipment_, tag);
    }
    // The iterator holds plain pointers to the list and the shipment element, so it must not be
    // used after the record is gone. A box inserted at index 1 goes before the second child of
    // this tag, or to the end if there is none, which keeps list and tree in the same order.
    TXarTaggedElement* shipment = shipment_;
    return std::make_unique<TQelBoxRecordIterator>(list.get(), [shipment, tag](int index) {
        return std::make_unique<TQelBoxRecord>(InsertQelChild(shipment, tag, index));
    });
}

std::unique_ptr<TQelBoxRecordIterator> TQelShipmentRecord::GetAssignedBoxes()
{
    return Boxes(assigned_, kShipAssignedBoxTag);
}

std::unique_ptr<TQelBoxRecordIterator> TQelShipmentRecord::GetAvailableBoxes()
{
    return Boxes(available_, kShipAvailableBoxTag);
}

std::unique_ptr<TShipperIterator> TQelShipmentRecord::GetShippers()
{
    HX_ASSERT(shipment_ != nullptr, "TQelShipmentRecord: no shipment element");
    // The same rule as for the boxes: one list for all iterators, filled at the first call, so
    // that an element has one view.
    if (!shippers_) {
        shippers_ = std::make_unique<TShipperIterator::TList>();
        FillQelViews(*shippers_, shipment_, kShipShipperTag);
    }
    TXarTaggedElement* shipment = shipment_;
    return std::make_unique<TShipperIterator>(shippers_.get(), [shipment](int index) {
        return std::make_unique<TQelShipperElement>(InsertQelChild(shipment, kShipShipperTag, index));
    });
}

// ---------------------------------------------------------------------------

TPartialPtr<TXarGenericRecord> TQelShippingRecordFactory::CreateRecord(const std::string& recordSyntax,
                                                                       TBERValue elementList,
                                                                       std::unique_ptr<TXarTaggedElement> root)
{
    // The lambda looks at root by reference, so all tests must come before the return that moves
    // root away.
    const auto has = [&root](int32_t tag) {
        return TGRS1TagAdapter::FindElement(kShipTagType, tag, -1, false, root.get()) != nullptr;
    };
    // The order of the tests decides when several tags are present: a root with 26 and 28 is a
    // box, one with 26 and 29 is a shipment, and 26 alone is a box again. With none of them the
    // result is nullptr, and the list and root passed in are gone.
    if (has(kShipBoxTag)) return MakePartial<TQelBoxRecord>(recordSyntax, std::move(elementList), std::move(root));
    if (has(kShipShipmentTag))
        return MakePartial<TQelShipmentRecord>(recordSyntax, std::move(elementList), std::move(root));
    if (has(kShipAvailableBoxTag))
        return MakePartial<TQelBoxRecord>(recordSyntax, std::move(elementList), std::move(root));
    return nullptr;
}

TPartialPtr<TXarGenericRecord> TQelShippingRecordFactory::CreateEmpty(int32_t tag)
{
    // A new box is made under (4,28); the other box tag, 26, is accepted when reading but gives
    // nullptr here.
    if (tag == kShipBoxTag) return MakePartial<TQelBoxRecord>();
    if (tag == kShipShipmentTag) return MakePartial<TQelShipmentRecord>();
    return nullptr;
}

// ---------------------------------------------------------------------------

TQelShipmentInvoiceLine::TQelShipmentInvoiceLine(TXarTaggedElement* element, std::string currencyCode)
    : element_(element), currencyCode_(std::move(currencyCode))
{
}

int32_t TQelShipmentInvoiceLine::GetTag12Value() { return ShipInteger(element_, 12, 0); }
// Absent gives -1 here, where the other integers of the line give 0.
int32_t TQelShipmentInvoiceLine::GetTag13Value() { return ShipInteger(element_, 13, -1); }
std::string TQelShipmentInvoiceLine::GetShipmentId() { return ShipText(element_, 14); }
std::string TQelShipmentInvoiceLine::GetTrackingNumber() { return ShipText(element_, 15); }
TDateTime TQelShipmentInvoiceLine::GetShipmentDate() { return ShipDate(element_, 16); }
int32_t TQelShipmentInvoiceLine::GetPieces() { return ShipInteger(element_, 17, 0); }

void TQelShipmentInvoiceLine::Recalculate()
{
    if (!amount_) {
        amount_ = std::make_unique<TCurrencyUnit>();
        amount_->SetValue(TDecimalAmount{});
    }
    // With a unit price of 4.50, 3 pieces and an adjustment of -1.25 this gives 13.50 - 1.25 =
    // 12.25. A line without a piece count has 0 pieces, so its amount is the adjustment alone.
    amount_->SetValue(MultiplyAdd(unitPrice_, GetPieces(), adjustment_));
    // A line without an element keeps its result in amount_ alone.
    if (!element_) return;
    // Freeing an element takes it out of its parent, which is what ends this loop. It clears
    // repeated amounts too, so the write below leaves exactly one, at the end of the line.
    while (TXarTaggedElement* old = TGRS1TagAdapter::FindElement(kShipTagType, kShipLineAmountTag, -1, false, element_))
        TXarTaggedElement::Free(old);
    WriteShipAmount(element_, kShipLineAmountTag, *amount_);
}

TCurrencyUnit& TQelShipmentInvoiceLine::GetAmount()
{
    // The currency first, so the rewritten (4,18) carries it too.
    if (!amount_) {
        amount_ = std::make_unique<TCurrencyUnit>();
        amount_->SetValue(TDecimalAmount{});
    }
    // Reading the amount also writes: each call recomputes it and replaces (4,18). The reference
    // returned stays on the same object, whose value changes with the next calculation.
    amount_->SetCurrencyCode(currencyCode_);
    Recalculate();
    return *amount_;
}

void TQelShipmentInvoiceLine::SetAmount(const TCurrencyUnit& unit)
{
    HX_ASSERT(element_ != nullptr, "TQelShipmentInvoiceLine: no line element");
    // This goes to the element and leaves amount_ alone, so the value stands until the next
    // GetAmount or Recalculate writes the computed one.
    WriteShipAmount(element_, kShipLineAmountTag, unit);
}

// ---------------------------------------------------------------------------

TQelShipmentInvoiceRecord::TQelShipmentInvoiceRecord() : TXarGenericRecord(GRS1RecordSyntax, TBERValue::SequenceOf())
{
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(kQelShipmentInvoiceSchema)), 1, 1, -1, false, GetRoot());
}

TQelShipmentInvoiceRecord::TQelShipmentInvoiceRecord(std::string recordSyntax, TBERValue elementList,
                                                     std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
}

TQelShipmentInvoiceRecord::~TQelShipmentInvoiceRecord() = default;

// An invoice without a record number gives the text "-1", the absent value of GetRecordNumber.
std::string TQelShipmentInvoiceRecord::GetRecordId() { return std::to_string(GetRecordNumber()); }
void TQelShipmentInvoiceRecord::SetRecordId(const std::string& text)
{
    WriteShipValue(GetRoot(), 1, ElementValue(text));
}

int32_t TQelShipmentInvoiceRecord::GetRecordNumber() { return ShipInteger(GetRoot(), 1, -1); }
std::string TQelShipmentInvoiceRecord::GetInvoiceId() { return ShipText(GetRoot(), 2); }
int32_t TQelShipmentInvoiceRecord::GetShipperId() { return ShipInteger(GetRoot(), 3, 0); }
int32_t TQelShipmentInvoiceRecord::GetStatus() { return ShipInteger(GetRoot(), 4, 0); }

TCurrencyUnit& TQelShipmentInvoiceRecord::GetTotal()
{
    const TXarTaggedElement* element =
        TGRS1TagAdapter::FindElement(kShipTagType, kShipInvoiceTotalTag, -1, false, GetRoot());
    // Content of another kind, such as a text, counts as no total and gives 0 in the unit's
    // default currency, just like a missing element.
    std::unique_ptr<TCurrencyUnit> total =
        element && element->GetContentKind() == ckIntUnit ? element->GetCurrencyUnit() : nullptr;
    if (!total) {
        total = std::make_unique<TCurrencyUnit>();
        total->SetValue(TDecimalAmount{});
    }
    // Each call builds a new unit and frees the previous one, so a reference from an earlier call
    // must not be kept. Changing the returned unit does not reach the tree; SetTotal does that.
    total_ = std::move(total);
    return *total_;
}

TDateTime TQelShipmentInvoiceRecord::GetInvoiceDate() { return ShipDate(GetRoot(), 6); }
bool TQelShipmentInvoiceRecord::GetAutoPaymentAllowed() { return ShipFlag(GetRoot(), 7); }
bool TQelShipmentInvoiceRecord::GetAutoPayment() { return ShipFlag(GetRoot(), kShipAutoPaymentTag); }

TQelShipmentInvoiceLines& TQelShipmentInvoiceRecord::GetLines()
{
    if (!lines_) {
        lines_ = std::make_unique<TQelShipmentInvoiceLines>();
        // The lines have no currency of their own and take that of the total, as it stands at the
        // first call; a later SetTotal does not change lines already made. This call also replaces
        // total_, so a reference from GetTotal ends here too.
        const std::string currency = GetTotal().GetCurrencyCode();
        const int count = TGRS1TagAdapter::CountElements(kShipTagType, kShipInvoiceLineTag, GetRoot());
        // Occurrences are counted from 1, and the lines keep the order of their elements.
        for (int n = 1; n <= count; ++n)
            if (TXarTaggedElement* element =
                    TGRS1TagAdapter::FindElement(kShipTagType, kShipInvoiceLineTag, n, false, GetRoot()))
                lines_->push_back(std::make_shared<TQelShipmentInvoiceLine>(element, currency));
    }
    return *lines_;
}

void TQelShipmentInvoiceRecord::SetRecordNumber(int32_t value) { WriteShipValue(GetRoot(), 1, ElementValue(value)); }
void TQelShipmentInvoiceRecord::SetInvoiceId(const std::string& value)
{
    WriteShipValue(GetRoot(), 2, ElementValue(value));
}
void TQelShipmentInvoiceRecord::SetShipperId(int32_t value) { WriteShipValue(GetRoot(), 3, ElementValue(value)); }

void TQelShipmentInvoiceRecord::SetAutoPayment(bool value)
{
    if (value) {
        WriteShipValue(GetRoot(), kShipAutoPaymentTag, ElementValue(true));
        return;
    }
    // False is stored as absence, which the getter reads as false. The loop removes repeated
    // elements as well, since a single one left behind could still read as true.
    // SetAutoPaymentAllowed differs: it writes its false as a value.
    while (TXarTaggedElement* element =
               TGRS1TagAdapter::FindElement(kShipTagType, kShipAutoPaymentTag, -1, false, GetRoot()))
        TXarTaggedElement::Free(element);
}

void TQelShipmentInvoiceRecord::SetStatus(int32_t value) { WriteShipValue(GetRoot(), 4, ElementValue(value)); }
void TQelShipmentInvoiceRecord::SetTotal(const TCurrencyUnit& unit)
{
    // The unit kept in total_ is not touched; the next GetTotal reads the new amount from the
    // tree.
    WriteShipAmount(GetRoot(), kShipInvoiceTotalTag, unit);
}
void TQelShipmentInvoiceRecord::SetInvoiceDate(TDateTime value)
{
    WriteShipValue(GetRoot(), 6, ElementValue::FromDateTime(value));
}
void TQelShipmentInvoiceRecord::SetAutoPaymentAllowed(bool value)
{
    WriteShipValue(GetRoot(), 7, ElementValue(value));
}
void TQelShipmentInvoiceRecord::SetTag9Text(const std::string& value)
{
    WriteShipValue(GetRoot(), 9, ElementValue(value));
}
void TQelShipmentInvoiceRecord::SetTag10Value(int32_t value) { WriteShipValue(GetRoot(), 10, ElementValue(value)); }

std::unique_ptr<TXarTaggedElement> TQelShipmentInvoiceRecord::DeleteLine(IQelShipmentInvoiceLine& line)
{
    TQelShipmentInvoiceLines& lines = GetLines();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&line](const std::shared_ptr<IQelShipmentInvoiceLine>& listed) {
                                   // Lines are matched by address, not by value, so another line
                                   // with the same numbers stays in the list.
                                   return listed.get() == &line;
                               }),
                lines.end());
    TXarTaggedElement* element = line.GetElement();
    // The element is handed to the caller and not freed, so it lives as long as the caller keeps
    // the result; a line without an element gives nullptr.
    return element ? GetRoot()->RemoveElement(element) : nullptr;
}

void TQelShipmentInvoiceRecord::AddLine(IQelShipmentInvoiceLine& line)
{
    TXarTaggedElement* element = line.GetElement();
    if (!element) return;
    std::unique_ptr<TXarTaggedElement> moved;
    // The element changes owner: it leaves its present parent and goes to the end of this root, so
    // the other record no longer has it.
    if (TXarTaggedElement* parent = element->GetParent()) moved = parent->RemoveElement(element);
    if (!moved) return;  // a detached element has an owner of its own
    TXarTaggedElement* added = GetRoot()->AddElement(std::move(moved));
    // The line is pointed at the element in its new place, so that its later reads and writes work
    // on this invoice. Another implementation of the interface has no element_ to set and is left
    // as it is.
    if (auto* own = dynamic_cast<TQelShipmentInvoiceLine*>(&line)) own->element_ = added;
}

}  // namespace halvex
