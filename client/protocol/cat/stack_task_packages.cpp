/*
 * Fills the request parts of the closed-stack and agency packages where a plain slot setter is not
 * enough: lists, date-times and the choice of one service. The constructors put starting values in
 * some slots, and later calls overwrite them. The service methods build a SEQUENCE from the table
 * of the chosen alternative, fill it and store it in slot 1, so a request holds one service and a
 * later call replaces the earlier one.
 */
#include "client/protocol/cat/stack_task_packages.h"

#include "utilities/list_errors.h"

namespace halvex {

namespace es_detail {

// EncodeProtocolDateTime gives an absent value for 0, which would leave a mandatory field out. For
// 0 this builds the DateTime with its two inner SEQUENCEs present and none of their fields set.
TBERValue MandatoryDateTime(TDateTime value)
{
    if (value != 0) return EncodeProtocolDateTime(value);
    TBERValue empty = TBERValue::Sequence(TableAt(kDateTimeOid, {}));
    empty[0] = TBERValue::Sequence(TableAt(kDateTimeOid, {0}));
    empty[1] = TBERValue::Sequence(TableAt(kDateTimeOid, {1}));
    return empty;
}

}  // namespace es_detail

TXarESASRStackRequest::TXarESASRStackRequest(TObject* connection)
    : TXarESPackageRequest(connection, PrivatePackageOid(5), TPackageShape::Wrapped,
                           "ESASRStackRequest: missing request")
{
    SetPatronId(-1);
    SetReadingRoomId(-1);
    SetFlag(false);
}

void TXarESASRStackRequest::AddFormInput(const std::string& name, const std::string& value, bool flag)
{
    // Slot 4 is a SEQUENCE OF, so the table for one input hangs on the entry's Element and not on
    // the entry itself.
    const TTagEntry& list = EntryOf(4);
    TBERValue input = TBERValue::Sequence(*list.Element->Table);
    input[0] = TBERValue::Text(name);
    input[1] = TBERValue::Text(value);
    input[2] = TBERValue::Boolean(flag);
    TBERValue& inputs = Part()[4];
    // The list is created with the first input, so a request without inputs sends no list. Later
    // calls append and keep the order of the calls.
    if (!inputs.IsPresent()) inputs = TBERValue::SequenceOf();
    inputs.Items().push_back(std::move(input));
}

void TXarESASRStackRequest::SetDateTime(TDateTime value)
{
    Part()[7] = es_detail::EncodeProtocolDateTime(value);
}

void TXarESASRStackRequest::SetLastNeededDate(TDateTime date)
{
    // Storing an absent value also removes a date set by an earlier call.
    if (date == 0) Part()[7] = TBERValue();
    else SetDateTime(date);
}

TXarESASRScanRequest::TXarESASRScanRequest(TObject* connection)
    : TXarESPackageRequest(connection, PrivatePackageOid(7), TPackageShape::Wrapped,
                           "ESASRScanRequest: missing ASR Scan request")
{
    SetScanInteger(-1);
    SetScanType(-1);
    SetScanFlag1(false);
    SetScanFlag2(false);
}

TXarASRScanResponse::TXarASRScanResponse(const TBERValue* data) : TXarESResult(data, "TXarASRScanResponse", 9)
{
    // Slot 7 is read once here, so that the count and the indexed getter work on the same list.
    integers_ = IntsOf(7);
}

int TXarASRScanResponse::GetInteger(int index) const
{
    // The index is checked while still signed: cast to size_t first, -1 would become a huge
    // number.
    CheckIndex("TXarASRScanResponse", index, static_cast<int64_t>(integers_.size()));
    return static_cast<int>(integers_[static_cast<size_t>(index)]);
}

TBERValue TXarESASRServicesRequest::NewService(int alternative)
{
    // Slot 1 is a CHOICE whose alternatives count from 1 while Entries counts from 0: alternative
    // 3 takes Entries[2]. The argument must therefore be at least 1.
    const TTagTable& choice = *EntryOf(1).Table;
    return TBERValue::Sequence(*choice.Entries[alternative - 1].Table);
}

// The date is absent for 0 and a is left out when 0, but b is sent even as 0.
void TXarESASRServicesRequest::Renew(int a, int b, TDateTime until)
{
    TBERValue service = NewService(1);
    service[0] = es_detail::EncodeProtocolDateTime(until);
    if (a != 0) service[1] = TBERValue::Integer(a);
    service[2] = TBERValue::Integer(b);
    Part()[1] = TBERValue::Choice(1, std::move(service));
}

// Only -1 leaves the number out, so 0 travels as a real value.
void TXarESASRServicesRequest::Cancel(int number, const std::string& reason)
{
    TBERValue service = NewService(2);
    if (number != -1) service[0] = TBERValue::Integer(number);
    if (!reason.empty()) service[1] = TBERValue::Text(reason);
    Part()[1] = TBERValue::Choice(2, std::move(service));
}

// The two optional values have different absent marks: -1 for a, 0 for b. ReRoute(4, 0, 0) sends 4
// and 0 and leaves out the third field.
void TXarESASRServicesRequest::ReRoute(int target, int a, int b)
{
    TBERValue service = NewService(3);
    service[0] = TBERValue::Integer(target);
    if (a != -1) service[1] = TBERValue::Integer(a);
    if (b != 0) service[2] = TBERValue::Integer(b);
    Part()[1] = TBERValue::Choice(3, std::move(service));
}

void TXarESASRServicesRequest::Retain()
{
    // This service has no values to set; the alternative number alone tells the server what is
    // asked.
    Part()[1] = TBERValue::Choice(4, NewService(4));
}

void TXarESASRServicesRequest::ChangeItem(const std::string& text)
{
    TBERValue service = NewService(5);
    if (!text.empty()) service[0] = TBERValue::Text(text);
    Part()[1] = TBERValue::Choice(5, std::move(service));
}

TBERValue TXarESAgencyRequestServicesRequest::NewService(int alternative)
{
    const TTagTable& choice = *EntryOf(1).Table;
    return TBERValue::Sequence(*choice.Entries[alternative - 1].Table);
}

void TXarESAgencyRequestServicesRequest::Modify(int value, TDateTime dateTime)
{
    TBERValue service = NewService(1);
    service[0] = TBERValue::Integer(value);
    // The date is mandatory in this service, so a date-time of 0 still puts an empty DateTime in
    // the slot.
    service[1] = es_detail::MandatoryDateTime(dateTime);
    Part()[1] = TBERValue::Choice(1, std::move(service));
}

void TXarESAgencyRequestServicesRequest::Delete()
{
    Part()[1] = TBERValue::Choice(2, NewService(2));
}

void TXarESAgencyRequestServicesRequest::Deny(int value)
{
    TBERValue service = NewService(3);
    service[0] = TBERValue::Integer(value);
    Part()[1] = TBERValue::Choice(3, std::move(service));
}

TXarESAgencyRequest::TXarESAgencyRequest(TObject* connection)
    : TXarESPackageRequest(connection, PrivatePackageOid(19), TPackageShape::Wrapped,
                           "ESAgencyRequest: missing request")
{
    SetField1(-1);
    SetField2(-1);
    // Puts the empty DateTime in place at once, so the mandatory slot is present even when no date
    // is ever set.
    SetDateTime(0);
}

void TXarESAgencyRequest::SetDateTime(TDateTime value)
{
    Part()[2] = es_detail::MandatoryDateTime(value);
}

}  // namespace halvex
