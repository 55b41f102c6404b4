/*
 * Stores a booking as tagged elements of a GRS-1 tree, so the class holds no fields of its own and
 * each getter or setter goes straight to the tree under the root. A getter and its setter meet
 * only through the tag number they share, 1 to 9 under one tag type. Absent values come back as a
 * default: 0, an empty text or the present moment. Create marks a new record with its schema, and
 * the registration at the end ties that same schema to this class.
 */
#include "client/cat/items/item_booking_record.h"

#include "client/cat/items/lost_damaged_record.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {

namespace {

constexpr int kTagType = 4;

// Falls back to the present moment in two cases: the element is missing, or its content is of
// another type than DateTime. The fallback is taken afresh at each call, so two reads of an absent
// date can differ slightly, and a caller cannot tell it from a stored date.
TDateTime DateOr(const TXarTaggedElement* root, int tag)
{
    const TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kTagType, tag, -1, false, root);
    if (!element) return Now();
    const ElementValue value = element->GetContent();
    return value.GetType() == ElementValue::TType::DateTime ? value.GetDateTime() : Now();
}

}  // namespace

TPartialPtr<TItemBookingRecord> TItemBookingRecord::Create()
{
    // The root starts as an empty sequence, so until the setters run the getters give their
    // defaults.
    auto record = MakePartial<TItemBookingRecord>(GRS1RecordSyntax, TBERValue::SequenceOf());
    // The schema element has tag type 1, unlike the booking's own elements of type 4, so it does
    // not collide with the booking id, which is also tag 1. Its number 25 must stay equal to the
    // one registered below.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(25)), 1, 1, -1, false, record->GetRoot());
    return record;
}

std::int32_t TItemBookingRecord::GetBookingId() const
{
    // 0 stands for an absent id, so a stored 0 looks the same to the caller.
    return TGRS1TagAdapter::GetInteger(0, kTagType, 1, -1, false, GetRoot());
}
void TItemBookingRecord::SetBookingId(std::int32_t id)
{
    TGRS1TagAdapter::SetValue(ElementValue(id), kTagType, 1, -1, false, GetRoot());
}
std::string TItemBookingRecord::GetPatronBarcode() const
{
    return TGRS1TagAdapter::GetString("", kTagType, 2, -1, false, GetRoot());
}
void TItemBookingRecord::SetPatronBarcode(const std::string& barcode)
{
    TGRS1TagAdapter::SetValue(ElementValue(barcode), kTagType, 2, -1, false, GetRoot());
}
std::string TItemBookingRecord::GetItemBarcode() const
{
    return TGRS1TagAdapter::GetString("", kTagType, 3, -1, false, GetRoot());
}
void TItemBookingRecord::SetItemBarcode(const std::string& barcode)
{
    TGRS1TagAdapter::SetValue(ElementValue(barcode), kTagType, 3, -1, false, GetRoot());
}
// The four dates differ only in the tag, 4 to 7 in the order of time, and each setter must write
// the tag its getter reads.
TDateTime TItemBookingRecord::GetPrepStart() const { return DateOr(GetRoot(), 4); }
void TItemBookingRecord::SetPrepStart(TDateTime value)
{
    TGRS1TagAdapter::SetValue(ElementValue::FromDateTime(value), kTagType, 4, -1, false, GetRoot());
}
TDateTime TItemBookingRecord::GetBookedStart() const { return DateOr(GetRoot(), 5); }
void TItemBookingRecord::SetBookedStart(TDateTime value)
{
    TGRS1TagAdapter::SetValue(ElementValue::FromDateTime(value), kTagType, 5, -1, false, GetRoot());
}
TDateTime TItemBookingRecord::GetBookedEnd() const { return DateOr(GetRoot(), 6); }
void TItemBookingRecord::SetBookedEnd(TDateTime value)
{
    TGRS1TagAdapter::SetValue(ElementValue::FromDateTime(value), kTagType, 6, -1, false, GetRoot());
}
TDateTime TItemBookingRecord::GetInspectEnd() const { return DateOr(GetRoot(), 7); }
void TItemBookingRecord::SetInspectEnd(TDateTime value)
{
    TGRS1TagAdapter::SetValue(ElementValue::FromDateTime(value), kTagType, 7, -1, false, GetRoot());
}
std::int32_t TItemBookingRecord::GetPickupLocation() const
{
    return TGRS1TagAdapter::GetInteger(0, kTagType, 8, -1, false, GetRoot());
}
void TItemBookingRecord::SetPickupLocation(std::int32_t location)
{
    TGRS1TagAdapter::SetValue(ElementValue(location), kTagType, 8, -1, false, GetRoot());
}
std::string TItemBookingRecord::GetNotes() const
{
    return TGRS1TagAdapter::GetString("", kTagType, 9, -1, false, GetRoot());
}
void TItemBookingRecord::SetNotes(const std::string& notes)
{
    TGRS1TagAdapter::SetValue(ElementValue(notes), kTagType, 9, -1, false, GetRoot());
}

// Built from the stored id at each call: id 42 gives "42", and a record without an id gives "0".
std::string TItemBookingRecord::GetRecordId() { return std::to_string(GetBookingId()); }

void TItemBookingRecord::SetRecordId(const std::string& text) { SetBookingId(RecordIdNumberOrMinusOne(text)); }

void RegisterItemBookingRecordClass()
{
    // The initialiser of a local static runs once, at the first call, and the language guards it
    // against concurrent first calls. Later calls find the flag set and register nothing.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TItemBookingRecord>(SchemaOid(25));
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
