/*
 * Turns amounts between exact decimals (int64 digits and a scale) and the protocol record, where
 * the digits are text beside a scale factor. Arithmetic runs in 128 bits and is narrowed at the
 * end, so a result beyond int64 raises an exception instead of wrapping. The wrappers keep no copy
 * of the amount: they work on a record they borrow or own, and an amount's unit type wrapper
 * points into that same record. Value and scale factor together make the amount, so they have to
 * be changed together.
 */
#include "utilities/int_unit.h"

#include <limits>
#include <string_view>

#include "utilities/exceptions.h"

namespace halvex {

namespace {

using Wide = __int128;

constexpr char CurrencyUnitSystem[] = "z3950";
// Any 18 decimal digits fit an int64.
constexpr std::size_t kPlainDigits = 18;
constexpr char CurrencyUnitType[] = "iso4217-1990";

[[noreturn]] void Overflow() {
    throw EIntOverflow("Integer overflow");
}

// The range is checked while the value is still wide; after the cast a value out of range could no
// longer be told from a good one.
std::int64_t Narrow(Wide v) {
    if (v > std::numeric_limits<std::int64_t>::max() ||
        v < std::numeric_limits<std::int64_t>::min())
        Overflow();
    return static_cast<std::int64_t>(v);
}

// |v| as decimal digits.
std::string Magnitude(std::int64_t v) {
    // Negated as unsigned because the magnitude of the smallest int64, 9223372036854775808, does
    // not fit the signed type.
    std::uint64_t u = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return std::to_string(u);
}

// Appends the decimal digits of text[pos..] to acc; false at a non-digit.
bool AccumulateDigits(const std::string& text, std::size_t pos, std::size_t end, Wide& acc,
                      bool negative) {
    // The accumulator holds a magnitude without sign, and a negative number may reach one more
    // than a positive one: 9223372036854775808 passes only after a minus.
    const Wide limit = negative ? -static_cast<Wide>(std::numeric_limits<std::int64_t>::min())
                                : std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = pos; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        acc = acc * 10 + (text[i] - '0');
        // Checked at each digit, so the accumulator cannot outgrow 128 bits however long the text
        // is. Overflow is therefore raised before a bad character further on is seen.
        if (acc > limit) Overflow();
    }
    return true;
}

std::string StringOrNumericText(const std::optional<TStringOrNumeric>& v) {
    if (!v) return {};
    // Whatever is not marked numeric is read as text, including a part whose Kind is still 0.
    if (v->Kind == TStringOrNumeric::skNumeric) return std::to_string(v->Number);
    return v->Text;
}

// StringOrNumericText(v) == text without making the text; a numeric part
// is never empty nor a currency's unit type.
bool StringOrNumericIs(const std::optional<TStringOrNumeric>& v, std::string_view text) {
    // An absent part counts as equal to the empty text, just as StringOrNumericText() gives an
    // empty text for it.
    if (!v) return text.empty();
    if (v->Kind == TStringOrNumeric::skNumeric) return false;
    return v->Text == text;
}

// Folds only the ASCII letters, so the result does not depend on the locale.
bool SameTextNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::string TDecimalAmount::ToString() const {
    // A negative scale stands for trailing zeros, which are written out first: 5 with scale -2
    // becomes 500.
    const TDecimalAmount n = Scale >= 0 ? *this : Rescaled(0);
    std::string digits = Magnitude(n.Digits);
    if (n.Scale > 0) {
        // Pads until one digit stands before the point: 5 with scale 2 has one digit, gets two
        // zeros to make 005, and becomes 0.05. The sign is added last so that it stays in front of
        // the zeros.
        if (digits.size() <= static_cast<std::size_t>(n.Scale))
            digits.insert(0, n.Scale + 1 - digits.size(), '0');
        digits.insert(digits.size() - n.Scale, 1, '.');
    }
    return (n.Digits < 0 ? "-" : "") + digits;
}

TDecimalAmount TDecimalAmount::Parse(const std::string& text) {
    const auto invalid = [&]() {
        return EConvertError("'" + text + "' is not a valid decimal value");
    };
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
    // Only the first point splits the text; a second one falls into the decimals and is refused
    // there as a non-digit.
    const std::size_t dot = text.find('.', pos);
    const std::size_t intEnd = dot == std::string::npos ? text.size() : dot;
    const std::size_t fracLen = dot == std::string::npos ? 0 : text.size() - dot - 1;
    // Refuses an empty text, a lone sign and a lone point, while "5." and ".5" pass because one
    // side has a digit.
    if (intEnd - pos + fracLen == 0) throw invalid();
    Wide acc = 0;
    if (!AccumulateDigits(text, pos, intEnd, acc, negative)) throw invalid();
    // Goes on with the same accumulator, so "12.50" gives 12, then 1250, with scale 2. Trailing
    // zeros are kept; Normalized() is what drops them.
    if (dot != std::string::npos && !AccumulateDigits(text, dot + 1, text.size(), acc, negative))
        throw invalid();
    if (fracLen > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw invalid();
    return {Narrow(negative ? -acc : acc), static_cast<std::int32_t>(fracLen)};
}

TDecimalAmount TDecimalAmount::Rescaled(std::int32_t scale) const {
    // Widened first, as the difference of two int32 scales may not fit an int32.
    const std::int64_t diff = static_cast<std::int64_t>(scale) - Scale;
    if (diff == 0 || Digits == 0) return {Digits, scale};
    if (diff > 0) {
        // A digit other than zero times 10^20 is beyond int64 in any case, and the limit keeps the
        // loop below within 128 bits.
        if (diff > 19) Overflow();
        Wide v = Digits;
        for (std::int64_t i = 0; i < diff; ++i) v *= 10;
        return {Narrow(v), scale};
    }
    // |Digits| < 10^19, so dividing by 10^20 or more leaves less than a half.
    if (-diff > 20) return {0, scale};
    Wide divisor = 1;
    for (std::int64_t i = 0; i < -diff; ++i) divisor *= 10;
    const Wide v = Digits;
    Wide q = v / divisor;
    const Wide r = v % divisor;
    // Division cuts toward zero and the remainder takes the sign of the value, so the correction
    // steps away from zero. For -1.25 at scale 1, -125 / 10 gives -12 with remainder -5; twice 5
    // reaches 10, and the result is -13, that is -1.3.
    if (2 * (r < 0 ? -r : r) >= divisor) q += v < 0 ? -1 : 1;
    return {Narrow(q), scale};
}

TDecimalAmount TDecimalAmount::Normalized() const {
    if (Scale < 0) return Rescaled(0);
    TDecimalAmount n = *this;
    // Gives zero one form whatever its scale was, so 0 and 0.00 compare equal.
    if (n.Digits == 0) return {0, 0};
    while (n.Scale > 0 && n.Digits % 10 == 0) {
        n.Digits /= 10;
        --n.Scale;
    }
    return n;
}

bool operator==(const TDecimalAmount& a, const TDecimalAmount& b) {
    // Normalized forms are unique, so comparing the fields compares the values: 1.50 and 1.5 both
    // become 15 with scale 1. A large negative scale can raise EIntOverflow here.
    const TDecimalAmount x = a.Normalized(), y = b.Normalized();
    return x.Digits == y.Digits && x.Scale == y.Scale;
}

bool operator<(const TDecimalAmount& a, const TDecimalAmount& b) {
    const TDecimalAmount x = a.Normalized(), y = b.Normalized();
    if ((x.Digits < 0) != (y.Digits < 0)) return x.Digits < 0;
    // Same sign: compare magnitudes at the larger scale, where that fits.
    const std::int32_t scale = x.Scale > y.Scale ? x.Scale : y.Scale;
    // The number of tens each side needs to reach the common scale; at least one of the two is 0.
    const std::int64_t dx = static_cast<std::int64_t>(scale) - x.Scale;
    const std::int64_t dy = static_cast<std::int64_t>(scale) - y.Scale;
    if (dx > 19 || dy > 19) {
        // A scale gap that wide: the one with fewer decimals has the larger
        // whole part unless it is zero.
        const TDecimalAmount& fewer = dx > 19 ? x : y;
        // With 20 or more decimals between them, a nonzero value with fewer decimals always has
        // the larger magnitude: 1 against 5 at scale 25. For negative values the larger magnitude
        // is the smaller value, hence the turn in the return below.
        const bool fewerIsLarger = fewer.Digits != 0;
        const bool xLarger = (&fewer == &x) == fewerIsLarger;
        return x.Digits < 0 ? xLarger : !xLarger;
    }
    // Up to 19 factors of ten on an int64 still fit 128 bits, so nothing is narrowed and this
    // comparison cannot overflow.
    Wide vx = x.Digits, vy = y.Digits;
    for (std::int64_t i = 0; i < dx; ++i) vx *= 10;
    for (std::int64_t i = 0; i < dy; ++i) vy *= 10;
    return vx < vy;
}

std::int32_t CountDecimals(const TDecimalAmount& value) {
    return value.Normalized().Scale;
}

std::unique_ptr<TIntUnitRecord> NewIntUnitRecord() {
    return std::make_unique<TIntUnitRecord>();
}

std::unique_ptr<TUnitRecord> NewUnitRecord() {
    return std::make_unique<TUnitRecord>();
}

void ClearIntUnitRecord(TIntUnitRecord& record) {
    record = TIntUnitRecord{};
}

void ClearUnitRecord(TUnitRecord& record) {
    record = TUnitRecord{};
}

void ResetIntUnitRecord(TIntUnitRecord& record) {
    ClearIntUnitRecord(record);
}

void ResetUnitRecord(TUnitRecord& record) {
    ClearUnitRecord(record);
}

void CopyIntUnitRecord(TIntUnitRecord* target, const TIntUnitRecord* source) {
    if (!target || !source || target == source) return;
    // An absent value becomes a present, empty one. GetValue() reads both as 0, but the records'
    // own comparison tells them apart, so a copy need not equal its source.
    target->Value = source->Value ? *source->Value : std::string();
    CopyUnitRecord(&target->Unit, &source->Unit);
}

void CopyUnitRecord(TUnitRecord* target, const TUnitRecord* source) {
    if (!target || !source || target == source) return;
    // Put together aside, so that a text copy that throws leaves the target as it was.
    TUnitRecord copy;
    copy.UnitSystem = source->UnitSystem;
    copy.UnitType = source->UnitType ? *source->UnitType : NewStringOrNumeric("");
    copy.Unit = source->Unit ? *source->Unit : NewStringOrNumeric("");
    copy.ScaleFactor = source->ScaleFactor;
    *target = std::move(copy);
}

TStringOrNumeric NewStringOrNumeric(const std::string& text) {
    TStringOrNumeric v;
    SetStringOrNumericText(v, text);
    return v;
}

void SetStringOrNumericText(TStringOrNumeric& value, const std::string& text) {
    value.Kind = TStringOrNumeric::skString;
    value.Text = text;
    value.Number = 0;
}

void SetStringOrNumericNumber(TStringOrNumeric& value, std::int32_t number) {
    value.Kind = TStringOrNumeric::skNumeric;
    // The field not in use is blanked, as the comparison looks at all three and would see a
    // leftover text.
    value.Text.clear();
    value.Number = number;
}

void CopyStringOrNumeric(TStringOrNumeric& target, const TStringOrNumeric& source) {
    target = source;
}

void ClearStringOrNumeric(TStringOrNumeric& value) {
    value.Text.clear();
}

// The owned record is made first and the pointer taken from it, which relies on the order of the
// members in the class. A borrowed record is not freed here and must outlive the wrapper.
TAbstractUnitType::TAbstractUnitType(TUnitRecord* record)
    : owned_(record ? nullptr : NewUnitRecord()), record_(record ? record : owned_.get()) {}

TAbstractUnitType::~TAbstractUnitType() = default;

std::int32_t TAbstractUnitType::GetScaleFactor() const {
    return record_->ScaleFactor.value_or(0);
}

void TAbstractUnitType::SetScaleFactor(std::int32_t n) {
    record_->ScaleFactor = n;
}

std::string TAbstractUnitType::GetUnit() const {
    return StringOrNumericText(record_->Unit);
}

std::string TAbstractUnitType::GetUnitType() const {
    return StringOrNumericText(record_->UnitType);
}

void TAbstractUnitType::SetUnit(const std::string& text) {
    // Replaces the whole part, so a numeric one becomes text.
    record_->Unit = NewStringOrNumeric(text);
}

void TAbstractUnitType::SetUnitType(const std::string& text) {
    record_->UnitType = NewStringOrNumeric(text);
}

void TAbstractUnitType::Assign(const TAbstractUnitType* other) {
    if (other) CopyUnitRecord(record_, other->record_);
}

// The unit type wraps the Unit inside this record, so it has to be built after the record pointer
// is set. Copying assigns into the record in place, which keeps that inner pointer valid.
TAbstractIntUnit::TAbstractIntUnit(TIntUnitRecord* record)
    : owned_(record ? nullptr : NewIntUnitRecord()),
      record_(record ? record : owned_.get()),
      unitType_(&record_->Unit) {}

TAbstractIntUnit::~TAbstractIntUnit() = default;

TDecimalAmount TAbstractIntUnit::GetValue() const {
    if (!record_->Value || record_->Value->empty()) return {};
    const std::string& text = *record_->Value;
    // Only a minus is taken as a sign; a leading plus is refused as a non-digit, unlike in
    // TDecimalAmount::Parse().
    const bool negative = text[0] == '-';
    const std::size_t start = negative ? 1 : 0;
    const auto invalid = [&] { return EConvertError("'" + text + "' is not a valid integer value"); };
    std::int64_t digits = 0;
    if (start < text.size() && text.size() - start <= kPlainDigits) {
        // Amounts are read far more often than written, and their few digits
        // fit an int64 as they are: no wide arithmetic.
        std::int64_t acc = 0;
        for (std::size_t i = start; i < text.size(); ++i) {
            if (text[i] < '0' || text[i] > '9') throw invalid();
            acc = acc * 10 + (text[i] - '0');
        }
        digits = negative ? -acc : acc;
    } else {
        Wide acc = 0;
        // A lone minus also comes here, since the short path needs at least one digit, and is
        // refused before any accumulating.
        if (start == text.size() || !AccumulateDigits(text, start, text.size(), acc, negative)) throw invalid();
        digits = Narrow(negative ? -acc : acc);
    }
    // The scale factor from the record the unit type wraps, as its
    // GetScaleFactor() reads it: the unit type object is not touched.
    TDecimalAmount value{digits, record_->Unit.ScaleFactor.value_or(0)};
    return value.Scale < 0 ? value.Rescaled(0) : value;
}

void TAbstractIntUnit::SetValue(const TDecimalAmount& value) {
    const TDecimalAmount n = value.Normalized();
    if (n.Scale <= static_cast<std::int32_t>(kPlainDigits)) {
        // Written in place: the record keeps its buffer, no temporaries.
        char text[kPlainDigits + 24];
        // Filled from the back, as digits come out lowest first. The longest content is 19 digits
        // and a sign, well within the buffer.
        char* const end = text + sizeof text;
        char* p = end;
        std::uint64_t u = n.Digits < 0 ? 0 - static_cast<std::uint64_t>(n.Digits)
                                       : static_cast<std::uint64_t>(n.Digits);
        // Runs at least once, so zero is stored as "0". Zeros are then added until there are more
        // digits than decimals: 0.007 is 7 with scale 3 and becomes "0007".
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u != 0);
        while (end - p <= n.Scale) *--p = '0';
        if (n.Digits < 0) *--p = '-';
        if (record_->Value)
            record_->Value->assign(p, end);
        else
            record_->Value.emplace(p, end);
        // Must go with the digits just stored: 12.5 is kept as "125" and would read as 125 without
        // its scale factor of 1.
        record_->Unit.ScaleFactor = n.Scale;
        return;
    }
    // More than 18 decimals could outgrow the buffer, so the same form is built in a string.
    std::string digits = Magnitude(n.Digits);
    if (digits.size() <= static_cast<std::size_t>(n.Scale))
        digits.insert(0, n.Scale + 1 - digits.size(), '0');
    record_->Value = (n.Digits < 0 ? "-" : "") + digits;
    unitType_.SetScaleFactor(n.Scale);
}

void TAbstractIntUnit::Assign(const TAbstractIntUnit* other) {
    if (other) CopyIntUnitRecord(record_, other->record_);
}

TCurrencyUnit::TCurrencyUnit(TIntUnitRecord* record) : TAbstractIntUnit(record) {
    // The parts read and set in the record itself, as GetUnitType() and
    // SetUnitType() of the unit type would, without their copies: every
    // amount of a large reply is made so.
    TIntUnitRecord& r = Record();
    if (!r.Value) r.Value = std::string();
    if (!r.Unit.UnitSystem) r.Unit.UnitSystem = CurrencyUnitSystem;
    // An empty unit type is filled like an absent one, because CopyUnitRecord() leaves an empty
    // text where its source had none. The defaults go into a borrowed record too, where its owner
    // sees them.
    if (StringOrNumericIs(r.Unit.UnitType, "")) SetStringOrNumericText(r.Unit.UnitType.emplace(), CurrencyUnitType);
    if (!r.Unit.Unit) SetStringOrNumericText(r.Unit.Unit.emplace(), "USD");
    // Comes after the defaults, so only parts the record already held can fail it. Letter case
    // counts here, unlike in Assign().
    HX_ASSERT(*r.Unit.UnitSystem == CurrencyUnitSystem && StringOrNumericIs(r.Unit.UnitType, CurrencyUnitType),
              "Not a valid currency");
}

std::unique_ptr<TCurrencyUnit> TCurrencyUnit::CreateFrom(const TIntUnitRecord* record) {
    auto unit = std::make_unique<TCurrencyUnit>();
    // For null the copy returns at once, and the defaults set by the constructor remain.
    CopyIntUnitRecord(unit->GetIntUnitRecord(), record);
    return unit;
}

std::string TCurrencyUnit::GetCurrencyCode() const {
    // The unit as GetUnit() reads it, trimmed, without a copy of the untrimmed text.
    const std::optional<TStringOrNumeric>& part = Record().Unit.Unit;
    if (!part) return {};
    if (part->Kind == TStringOrNumeric::skNumeric) return std::to_string(part->Number);
    const std::string& unit = part->Text;
    // Trims spaces and control characters at both ends, so " GBP" gives "GBP" and an all-blank
    // text gives an empty code. The unsigned comparison keeps bytes above 127 from passing for
    // blanks.
    std::size_t b = 0, e = unit.size();
    while (b < e && static_cast<unsigned char>(unit[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(unit[e - 1]) <= ' ') --e;
    return unit.substr(b, e - b);
}

void TCurrencyUnit::SetCurrencyCode(const std::string& code) {
    GetUnitType()->SetUnit(code);
}

void TCurrencyUnit::Assign(const TAbstractIntUnit* other) {
    // A source that is null, has no unit type or has another one leaves this unit unchanged,
    // without an error.
    if (other && other->GetIntUnitRecord()->Unit.UnitType &&
        SameTextNoCase(other->GetUnitType()->GetUnitType(), CurrencyUnitType))
        TAbstractIntUnit::Assign(other);
}

}  // namespace halvex
