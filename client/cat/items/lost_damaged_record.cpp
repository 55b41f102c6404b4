/*
 * Reads typed values out of a GRS-1 record whose elements are told apart by tag number, and builds
 * the request that charges for such an item. The getters look their element up from the record
 * root on each call and give a fixed default when it is missing. Money, dates and decimal amounts
 * go through the local helpers, while integers, texts and booleans go straight to the adapter with
 * the default as first argument. The request's constructor fills its four fields in order, and its
 * setters later overwrite them by position.
 */
#include "client/cat/items/lost_damaged_record.h"

#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/int_unit_ber.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"

namespace halvex {

namespace {

// Shared by every lookup below and by the one write; only the tag number differs.
constexpr int kTagType = 4;

TXarTaggedElement* Element(const TXarTaggedElement* root, int tag)
{
    return TGRS1TagAdapter::FindElement(kTagType, tag, -1, false, root);
}

// The caller owns the result. Null stands both for a missing element and for one that yields no
// money.
std::unique_ptr<TCurrencyUnit> MoneyOf(const TXarTaggedElement* root, int tag)
{
    const TXarTaggedElement* element = Element(root, tag);
    return element ? element->GetCurrencyUnit() : nullptr;
}

TDateTime DateOf(const TXarTaggedElement* root, int tag)
{
    const TXarTaggedElement* element = Element(root, tag);
    if (!element) return 0;
    const ElementValue value = element->GetContent();
    // The type is checked before the date is read, so an element with other content gives 0, just
    // like a missing one.
    return value.GetType() == ElementValue::TType::DateTime ? value.GetDateTime() : 0;
}

// An amount as IntUnit content or as a decimal text; zero otherwise.
TDecimalAmount AmountOf(const TXarTaggedElement* root, int tag)
{
    const TXarTaggedElement* element = Element(root, tag);
    if (!element) return {};
    // The IntUnit form is tried first; the content is read as text only when there is none.
    if (std::unique_ptr<TCurrencyUnit> unit = element->GetCurrencyUnit()) return unit->GetValue();
    try {
        // A text that Parse rejects with Exception becomes zero, so callers cannot tell it from a
        // real zero amount.
        return TDecimalAmount::Parse(element->GetContent().AsString());
    } catch (const Exception&) {
        return {};
    }
}

}  // namespace

std::int32_t TPatronLostDamagedItem::GetRecordIdentifier() const
{
    return TGRS1TagAdapter::GetInteger(-1, kTagType, 1, -1, false, GetRoot());
}
std::string TPatronLostDamagedItem::GetItemBarcode() const
{
    return TGRS1TagAdapter::GetString("", kTagType, 2, -1, false, GetRoot());
}
std::int32_t TPatronLostDamagedItem::GetItemClass() const
{
    return TGRS1TagAdapter::GetInteger(-1, kTagType, 3, -1, false, GetRoot());
}
std::string TPatronLostDamagedItem::GetAccessionNumber() const
{
    return TGRS1TagAdapter::GetString("", kTagType, 4, -1, false, GetRoot());
}
std::string TPatronLostDamagedItem::GetTitle() const
{
    return TGRS1TagAdapter::GetString("", kTagType, 5, -1, false, GetRoot());
}
TDateTime TPatronLostDamagedItem::GetCheckOutDateTime() const { return DateOf(GetRoot(), 6); }
TDateTime TPatronLostDamagedItem::GetAcquisitionDate() const { return DateOf(GetRoot(), 7); }
std::int32_t TPatronLostDamagedItem::GetLaminationStatus() const
{
    return TGRS1TagAdapter::GetInteger(-1, kTagType, 8, -1, false, GetRoot());
}
std::unique_ptr<TCurrencyUnit> TPatronLostDamagedItem::GetInvoiceUnitPrice() const { return MoneyOf(GetRoot(), 9); }
std::unique_ptr<TCurrencyUnit> TPatronLostDamagedItem::GetOriginalPrice() const { return MoneyOf(GetRoot(), 10); }
TDecimalAmount TPatronLostDamagedItem::GetExchangeRate() const { return AmountOf(GetRoot(), 11); }
std::int32_t TPatronLostDamagedItem::GetDepreciationRate() const
{
    return TGRS1TagAdapter::GetInteger(-1, kTagType, 12, -1, false, GetRoot());
}
std::int32_t TPatronLostDamagedItem::GetMaxDepreciation() const
{
    // A missing element gives 10000, not -1 as for the depreciation rate, so a negative result is
    // no test for absence here.
    return TGRS1TagAdapter::GetInteger(10000, kTagType, 13, -1, false, GetRoot());
}
std::unique_ptr<TCurrencyUnit> TPatronLostDamagedItem::GetBindingCost() const { return MoneyOf(GetRoot(), 14); }
std::unique_ptr<TCurrencyUnit> TPatronLostDamagedItem::GetLaminationCost() const { return MoneyOf(GetRoot(), 15); }
std::int32_t TPatronLostDamagedItem::GetSurcharge() const
{
    return TGRS1TagAdapter::GetInteger(0, kTagType, 16, -1, false, GetRoot());
}
TDecimalAmount TPatronLostDamagedItem::GetOverdueFines() const { return AmountOf(GetRoot(), 17); }
bool TPatronLostDamagedItem::IsPurchaseDataLocked() const
{
    return TGRS1TagAdapter::GetBoolean(false, kTagType, 18, -1, false, GetRoot());
}

std::string TPatronLostDamagedItem::GetRecordId() { return std::to_string(GetRecordIdentifier()); }

// The whole text must be used up, but stol skips leading blanks: " 42" gives 42, while "42 " stops
// after two of three characters and gives -1.
std::int32_t RecordIdNumberOrMinusOne(const std::string& text)
{
    try {
        size_t used = 0;
        const long value = std::stol(text, &used);
        // The range test matters where long has 64 bits: "3000000000" converts there but is
        // refused here. With a 32-bit long, stol throws instead and the result is again -1.
        if (used == text.size() && value >= INT32_MIN && value <= INT32_MAX) return static_cast<std::int32_t>(value);
    } catch (const std::exception&) {
    }
    return -1;
}

void TPatronLostDamagedItem::SetRecordId(const std::string& text)
{
    // Unusable text replaces the kept id with -1; it does not leave the old one in place.
    TGRS1TagAdapter::SetValue(ElementValue(RecordIdNumberOrMinusOne(text)), kTagType, 1, -1, false, GetRoot());
}

void RegisterLostDamagedRecordClass()
{
    // The static's initialiser runs once, even if threads arrive together. Should it throw, the
    // next call tries again.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TPatronLostDamagedItem>(SchemaOid(43));
        return true;
    }();
    (void)registered;
}

// --- the request ------------------------------------------------------------

TXarESLostDamagedItemRequest::TXarESLostDamagedItemRequest(TObject* connection)
    : TXarESPackageRequest(connection, kLostDamagedPackageOid, TPackageShape::Flat,
                           "ESLostDamagedItemRequest: missing request")
{
    // Fields 0 to 3 are all set here, so a request on which no setter was called still carries id
    // 0, not lost, zero cost and an empty note.
    SetIntField(0, 0);
    SetBoolField(1, false);
    TCurrencyUnit zero;
    SetReplacementCost(zero);
    SetTextField(3, "", false);
}

void TXarESLostDamagedItemRequest::SetRecordId(std::int32_t id) { SetIntField(0, id); }

void TXarESLostDamagedItemRequest::SetLost(bool lost) { SetBoolField(1, lost); }

void TXarESLostDamagedItemRequest::SetReplacementCost(const TCurrencyUnit& money)
{
    (void)GetRequestPart();  // asserts the request part
    Part()[2] = IntUnitToBER(*money.GetIntUnitRecord());
}

void TXarESLostDamagedItemRequest::SetNote(const std::string& note) { SetTextField(3, note, false); }

}  // namespace halvex
