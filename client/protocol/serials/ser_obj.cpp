/*
 * Builds the reminder requests of the serials subsystem and reads reminder records back out of
 * their BER data. Each request constructor fills a sequence and hands it to SetOperation; the add
 * request's setters then overwrite slots in that stored record, so they can be called in whatever
 * order. On the record side Int and Text turn a tag into a slot and supply a default for an absent
 * one. Slots count from 0 while tags count from 1, and both directions share that shift.
 */
#include "client/protocol/serials/ser_obj.h"

#include <cctype>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/record_factory.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

// The serials requests' slots are their context tags less one.
constexpr size_t SerialsSlot(int tag) { return static_cast<size_t>(tag - 1); }

// Tells two failures apart: absent when the text ends before the whole field, -1 for a non-digit
// inside it. With "202703011" the hour would need 10 characters and there are 9, so the lone last
// digit is ignored and absent is returned.
int DigitsAt(const std::string& text, size_t at, size_t count, int absent)
{
    if (text.size() < at + count) return absent;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::string SerialsDateText(TDateTime value) { return FormatDateTime("yyyymmddhhnnss", value); }

TDateTime ParseSerialsDateText(const std::string& text)
{
    // From here on the year, month and day lie within the text, so a -1 for them means a
    // non-digit.
    if (text.size() < 8) return 0;
    const int year = DigitsAt(text, 0, 4, -1), month = DigitsAt(text, 4, 2, -1), day = DigitsAt(text, 6, 2, -1);
    const int hour = DigitsAt(text, 8, 2, 0), minute = DigitsAt(text, 10, 2, 0), second = DigitsAt(text, 12, 2, 0);
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(year, month, day, date)) return 0;
    // A bad time costs the time but keeps the date: "2027030125" has hour 25 and yields 1 March
    // 2027 at midnight.
    if (!TryEncodeTime(hour, minute, second, 0, time)) return date;
    return date + time;
}

TXarSerialsAddRemindersRequest::TXarSerialsAddRemindersRequest(TObject* connection)
    : TXarOvelRequest(connection, psSerials)
{
    TBERValue body = TBERValue::Sequence(bt::T371);
    // Slots 3 and 5 stay unassigned and so are left out, while these two go out as a real -1.
    body[SerialsSlot(1)] = TBERValue::Integer(-1);
    body[SerialsSlot(2)] = TBERValue::Integer(-1);
    body[SerialsSlot(4)] = TBERValue::Text("");
    SetOperation(kSerialsAddReminders, std::move(body));
}

void TXarSerialsAddRemindersRequest::SetHoldingsId(int32_t id)
{
    GetOperationRecord()[SerialsSlot(1)] = TBERValue::Integer(id);
}

void TXarSerialsAddRemindersRequest::SetKind(int32_t kind)
{
    GetOperationRecord()[SerialsSlot(2)] = TBERValue::Integer(kind);
}

void TXarSerialsAddRemindersRequest::SetIgnoreUntilDate(TDateTime value)
{
    // An empty value clears the slot, so passing 0 also takes back a date set earlier.
    GetOperationRecord()[SerialsSlot(3)] = value == 0 ? TBERValue() : TBERValue::Text(SerialsDateText(value));
}

void TXarSerialsAddRemindersRequest::SetRemark(const std::string& remark)
{
    GetOperationRecord()[SerialsSlot(4)] = TBERValue::Text(remark);
}

void TXarSerialsAddRemindersRequest::SetIssueId(int32_t id)
{
    // Issue 0 is a value like others and is sent.
    GetOperationRecord()[SerialsSlot(5)] = id == -1 ? TBERValue() : TBERValue::Integer(id);
}

TXarSerialsIgnoreRemindersRequest::TXarSerialsIgnoreRemindersRequest(TObject* connection, int32_t reminderId,
                                                                     TDateTime newDate)
    : TXarOvelRequest(connection, psSerials)
{
    TBERValue body = TBERValue::Sequence(bt::T372);
    body[SerialsSlot(1)] = TBERValue::Integer(reminderId);
    body[SerialsSlot(2)] = TBERValue::Text(SerialsDateText(newDate));
    SetOperation(kSerialsIgnoreReminders, std::move(body));
}

TXarSerialsDeleteRemindersRequest::TXarSerialsDeleteRemindersRequest(TObject* connection, int32_t reminderId)
    : TXarOvelRequest(connection, psSerials)
{
    TBERValue body = TBERValue::Sequence(bt::T373);
    body[SerialsSlot(1)] = TBERValue::Integer(reminderId);
    SetOperation(kSerialsDeleteReminders, std::move(body));
}

TXarRecSerialsReminders::TXarRecSerialsReminders(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
}

int32_t TXarRecSerialsReminders::Int(int tag, int32_t absent) const
{
    const TBERValue& value = SlotOf(GetData(), SerialsSlot(tag));
    return value.IsPresent() ? static_cast<int32_t>(value.GetInt()) : absent;
}

std::string TXarRecSerialsReminders::Text(int tag) const
{
    const TBERValue& value = SlotOf(GetData(), SerialsSlot(tag));
    return value.IsPresent() ? value.GetText() : std::string();
}

void RegisterSerialsRecordClasses()
{
    // The initializer of a local static runs once, even with concurrent callers, so repeated calls
    // don't register the class again.
    static const bool registered = [] {
        RegisterRecordClassOf<TXarRecSerialsReminders>(kSerialsReminderSyntax);
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
