#pragma once
// The small wire types every circulation structure shares, read and written
// by context tag over the codec's decoded values: texts, integers, Amount,
// Date, Time, DateAndTime, the "yyyymmddhhnnss" date-time text, the Z39.50
// DateTime and the lists of messages and diagnostics. Tables skip tags, so
// a field is found by its tag in the structure's table, never by position.

#include <cstdint>
#include <string>

#include "client/protocol/ber/ber_codec.h"
#include "utilities/date_time.h"

namespace halvex {

// The slot of field [tag] in table; -1 when the table has no such field.
int CircSlotOf(const TTagTable& table, int tag);
// The field [tag] of a decoded structure of that table; absent when the
// structure is absent or has no such field.
const TBERValue& CircField(const TBERValue& structure, const TTagTable& table, int tag);
// The same for writing: the slot itself (the table must have the tag).
TBERValue& CircFieldForWrite(TBERValue& structure, const TTagTable& table, int tag);

// Readers: absent fields give the default.
std::string CircText(const TBERValue& field);
int64_t CircInteger(const TBERValue& field, int64_t defaultValue = -1);
bool CircBoolean(const TBERValue& field);
// Amount { [1] marker, [2] value }: the value.
int64_t CircAmount(const TBERValue& field, int64_t defaultValue = 0);
// Date { year, month, day }, Time { hour, minute }, DateAndTime: 0 when
// absent; parts that make no date show "DateConvertError: ..." (or
// "TimeConvertError: ...") in an error box and read 0.
TDateTime CircDate(const TBERValue& field);
TDateTime CircTime(const TBERValue& field);
TDateTime CircDateAndTime(const TBERValue& field);
// "yyyymmdd[hh[nn[ss]]]": 0 when absent or shorter than 8 characters. Digits
// that form no date or time show "DateConvertError: ..." and read 0, like
// the Date readers, instead of aborting the reading of the whole reply.
TDateTime CircDateTimeText(const TBERValue& field);
// The Z39.50 DateTime (date [1], time [2]): year, month and day (1 when
// missing), hour, minute, second; 0 when absent or not convertible.
TDateTime CircZDateTime(const TBERValue& field);

// Writers.
void SetCircText(TBERValue& field, const std::string& text, TTagKind kind = TTagKind::TTbPChar);
void SetCircInteger(TBERValue& field, int64_t value);
// Absent when value equals absentValue.
void SetCircOptionalInteger(TBERValue& field, int64_t value, int64_t absentValue);
// "yyyymmddhhnnss"; absent for 0.
void SetCircDateTimeText(TBERValue& field, TDateTime value);
TBERValue CircAmountValue(int64_t value);
TBERValue CircDateAndTimeValue(TDateTime value);
TBERValue CircZDateTimeValue(TDateTime value);
// Message { [1] code, [2] text }; the text left out when empty.
TBERValue CircMessageValue(int code, const std::string& text);

}  // namespace halvex
