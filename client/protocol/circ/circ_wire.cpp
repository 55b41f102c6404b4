/*
 * Reads and writes the small values that circulation structures share, as trees of decoded values.
 * The readers accept an absent field, so the result of CircField can go straight into them without
 * a check in between. Fields of a tabled structure are found by turning the tag into a slot, while
 * the parts of a fixed shape such as a date are taken by position through Slot. The setters
 * overwrite a slot obtained from CircFieldForWrite, and the builders return a whole tree for the
 * caller to place.
 */
#include "client/protocol/circ/circ_wire.h"

#include "client/protocol/optional_fields.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/xar_pdu.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

// Gives Slot something to refer to when there is no element; being static, it stays valid after
// the call returns.
const TBERValue& Absent()
{
    static const TBERValue absent;
    return absent;
}

// A sequence shorter than its full shape is normal input: a missing element reads as absent, and
// nested calls such as Slot(Slot(field, 0), 0) pass the absence through.
const TBERValue& Slot(const TBERValue& seq, size_t index)
{
    return seq.IsPresent() && index < seq.GetCount() ? seq[index] : Absent();
}

int Int(const TBERValue& seq, size_t index, int defaultValue)
{
    const TBERValue& v = Slot(seq, index);
    return v.IsPresent() ? static_cast<int>(v.GetInt()) : defaultValue;
}

}  // namespace

int CircSlotOf(const TTagTable& table, int tag)
{
    return SlotOfTag(table, tag);
}

const TBERValue& CircField(const TBERValue& structure, const TTagTable& table, int tag)
{
    return FieldOfTag(structure, table, tag);
}

TBERValue& CircFieldForWrite(TBERValue& structure, const TTagTable& table, int tag)
{
    const int slot = CircSlotOf(table, tag);
    // Must come before the cast below, where -1 as size_t would become a huge index.
    if (slot < 0) throw EXarInvalidData(std::string(table.Name) + ": no field [" + std::to_string(tag) + "]");
    // A new or short structure is grown to the table's full slot count before it is indexed.
    // Growing can move the items, so take no references into the structure before the first such
    // call.
    if (structure.GetCount() < table.Count) structure.Items().resize(table.Count);
    return structure[static_cast<size_t>(slot)];
}

std::string CircText(const TBERValue& field)
{
    return field.IsPresent() ? field.GetText() : std::string();
}

int64_t CircInteger(const TBERValue& field, int64_t defaultValue)
{
    return field.IsPresent() ? field.GetInt() : defaultValue;
}

bool CircBoolean(const TBERValue& field)
{
    return field.IsPresent() && field.GetInt() != 0;
}

int64_t CircAmount(const TBERValue& field, int64_t defaultValue)
{
    // Slot 1 is the value. An Amount that is present but lacks its value part gives the default,
    // just as an absent one does.
    const TBERValue& value = Slot(field, 1);
    return value.IsPresent() ? value.GetInt() : defaultValue;
}

TDateTime CircDate(const TBERValue& field)
{
    // Only a wholly absent date stops here; one that lacks a part goes on with 0 in its place.
    if (!field.IsPresent()) return 0;
    return GetOptionalDate(TProtocolDate{Int(field, 0, 0), Int(field, 1, 0), Int(field, 2, 0)}, 0);
}

TDateTime CircTime(const TBERValue& field)
{
    if (!field.IsPresent()) return 0;
    return GetOptionalTime(TProtocolTime{Int(field, 0, 0), Int(field, 1, 0)}, 0);
}

TDateTime CircDateAndTime(const TBERValue& field)
{
    if (!field.IsPresent()) return 0;
    return GetOptionalDateAndTime(
        TProtocolDateAndTime{Int(field, 0, 0), Int(field, 1, 0), Int(field, 2, 0), Int(field, 3, 0), Int(field, 4, 0)},
        0);
}

TDateTime CircDateTimeText(const TBERValue& field)
{
    if (!field.IsPresent()) return 0;
    // GetText is inside the try too, so an Exception raised while fetching the text is reported in
    // the same way as a failed conversion.
    try {
        return DateTimeStringToDateTime(field.GetText(), 0);
    } catch (const Exception& e) {
        ShowErrorBox(std::string("DateConvertError: ") + e.what());
        return 0;
    }
}

TDateTime CircZDateTime(const TBERValue& field)
{
    if (!field.IsPresent()) return 0;
    // date [1] { [U16] Date { year, partOfYear CHOICE { [1] monthAndDay { month, day } ... }, era } },
    // time [2] { [U16] Time { hour, minute, second, partOfSecond, zone } }.
    TZDateTime value;
    // Two steps, because the first Slot picks the tagged wrapper and the second the Date inside
    // it; the time below is nested alike.
    const TBERValue& date = Slot(Slot(field, 0), 0);
    if (date.IsPresent()) {
        TZDate z;
        z.Year = Int(date, 0, 0);
        const TBERValue& part = Slot(date, 1);
        if (part.IsPresent()) {
            TZPartOfYear p;
            p.Kind = part.GetChoice();
            // Only alternative 1 carries month and day. For another kind just the kind is handed
            // on.
            if (p.Kind == 1) {
                const TBERValue& monthAndDay = part.GetAlternative();
                // A missing month reads 1, but a missing day stays unset and is left to
                // ZDateTimeToDateTime.
                p.Month = Int(monthAndDay, 0, 1);
                if (Slot(monthAndDay, 1).IsPresent()) p.Day = Int(monthAndDay, 1, 1);
            }
            z.PartOfYear = p;
        }
        value.Date = z;
    }
    const TBERValue& time = Slot(Slot(field, 1), 0);
    if (time.IsPresent()) {
        TZTime t;
        t.Hour = Int(time, 0, 0);
        // Minute and second stay unset when not sent. The zone in slot 4 is not read, so no zone
        // reaches the conversion.
        if (Slot(time, 1).IsPresent()) t.Minute = Int(time, 1, 0);
        if (Slot(time, 2).IsPresent()) t.Second = Int(time, 2, 0);
        value.Time = t;
    }
    return ZDateTimeToDateTime(value);
}

void SetCircText(TBERValue& field, const std::string& text, TTagKind kind)
{
    field = TBERValue::Text(text, kind);
}

void SetCircInteger(TBERValue& field, int64_t value)
{
    field = TBERValue::Integer(value);
}

void SetCircOptionalInteger(TBERValue& field, int64_t value, int64_t absentValue)
{
    // Clearing also withdraws a value set earlier: with absentValue -1, writing 5 and then -1
    // leaves the field absent.
    if (value == absentValue) field.Clear();
    else field = TBERValue::Integer(value);
}

void SetCircDateTimeText(TBERValue& field, TDateTime value)
{
    if (value == 0) field.Clear();
    else field = TBERValue::Text(DateTimeToDateTimeString(value), TTagKind::TTbString);
}

TBERValue CircAmountValue(int64_t value)
{
    TBERValue amount = TBERValue::Sequence(2);
    // The marker is -1 whatever the amount; CircAmount skips it, so an amount written as 250 reads
    // back as 250.
    amount[0] = TBERValue::Integer(-1);
    amount[1] = TBERValue::Integer(value);
    return amount;
}

TBERValue CircDateAndTimeValue(TDateTime value)
{
    int y, m, d, h, n, s, ms;
    DecodeDate(value, y, m, d);
    DecodeTime(value, h, n, s, ms);
    TBERValue result = TBERValue::Sequence(5);
    // Seconds and milliseconds are decoded but not sent: 14:35:50 goes out as 14, 35 and reads
    // back as 14:35.
    const int parts[] = {y, m, d, h, n};
    for (size_t i = 0; i < 5; ++i) result[i] = TBERValue::Integer(parts[i]);
    return result;
}

TBERValue CircZDateTimeValue(TDateTime value)
{
    const TZDateTime z = DateTimeToZDateTime(value);
    // Both wrappers are made even if the date or time is missing; the empty slot inside then reads
    // as absent in CircZDateTime.
    TBERValue result = TBERValue::Sequence(2);
    result[0] = TBERValue::Sequence(1);
    result[1] = TBERValue::Sequence(1);
    if (z.Date) {
        TBERValue date = TBERValue::Sequence(3);
        date[0] = TBERValue::Integer(z.Date->Year);
        if (z.Date->PartOfYear) {
            TBERValue monthAndDay = TBERValue::Sequence(2);
            monthAndDay[0] = TBERValue::Integer(z.Date->PartOfYear->Month);
            if (z.Date->PartOfYear->Day) monthAndDay[1] = TBERValue::Integer(*z.Date->PartOfYear->Day);
            date[1] = TBERValue::Choice(1, std::move(monthAndDay));
        }
        result[0][0] = std::move(date);
    }
    if (z.Time) {
        TBERValue time = TBERValue::Sequence(5);
        time[0] = TBERValue::Integer(z.Time->Hour);
        if (z.Time->Minute) time[1] = TBERValue::Integer(*z.Time->Minute);
        if (z.Time->Second) time[2] = TBERValue::Integer(*z.Time->Second);
        // zone: local time (NULL alternative [1])
        time[4] = TBERValue::Choice(1, TBERValue::Null());
        result[1][0] = std::move(time);
    }
    return result;
}

TBERValue CircMessageValue(int code, const std::string& text)
{
    TBERValue message = TBERValue::Sequence(2);
    message[0] = TBERValue::Integer(code);
    if (!text.empty()) message[1] = TBERValue::Text(text, TTagKind::TTbPChar);
    return message;
}

}  // namespace halvex
