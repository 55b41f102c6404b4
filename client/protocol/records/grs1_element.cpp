/*
 * Presents decoded GRS-1 data as a tree of tagged elements and converts their contents to and from
 * a variant-like value. An element does not hold its data itself: raw_ points into its parent's
 * decoded list, or into own_ while the element is detached, and a root has no raw_ but a list_.
 * The child objects and the decoded list therefore run in parallel, and whatever adds, removes or
 * moves entries must bring the pointers back in line. Searches walk the child objects, and display
 * text starts from the converted content and is then refined by rules that depend on the owning
 * record.
 */
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/int_unit_ber.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <utility>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/new_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/generic_record.h"
#include "utilities/int_unit.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace bt = ber_tables;

// ---------------------------------------------------------------------------
// ElementValue

namespace {

// Strips blanks and tabs but no line breaks, so a number followed by a newline is rejected later
// by ParseDecimal.
std::string Trimmed(const std::string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
    while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
    return text.substr(first, last - first);
}

// A decimal number: sign, digits, optionally a point and more digits, and an
// exponent. Anything else fails.
bool ParseDecimal(const std::string& text, double& result)
{
    const std::string s = Trimmed(text);
    if (s.empty()) return false;
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "." and "-" are not.
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++exponent;
        if (exponent == 0) return false;
    }
    // Anything left over makes the text no number: "12abc" stops at position 2 of 5 and fails.
    if (i != s.size()) return false;
    // strtod reports overflow through errno but does not clear it, so an older ERANGE would make a
    // good number fail. A text such as "1e400" has a valid form and is turned down here.
    errno = 0;
    result = std::strtod(s.c_str(), nullptr);
    return errno != ERANGE && std::isfinite(result);
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
// range is tested on the rounded double, before the cast, because casting a double outside the
// int32_t range is undefined. So 2147483647.4 still passes and 2147483647.5 raises.
int32_t RoundToInteger(double value)
{
    if (!std::isfinite(value)) throw EConvertError("Could not convert variant to type (Integer)");
    const double rounded = std::nearbyint(value);  // half to even
    if (rounded < static_cast<double>(std::numeric_limits<int32_t>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<int32_t>::max()))
        throw EConvertError("Could not convert variant to type (Integer): overflow");
    return static_cast<int32_t>(rounded);
}

// Changes A to Z alone and leaves other bytes as they are, independent of the locale.
std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Fifteen significant digits hide the binary remainder, so 0.1 prints as "0.1".
std::string FloatText(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

}  // namespace

// Null is not the same as a default-made value: an unassigned value converts to 0, false or "",
// while converting Null raises EConvertError.
ElementValue ElementValue::Null()
{
    ElementValue v;
    v.value_ = TNullTag{};
    return v;
}

ElementValue ElementValue::FromDateTime(TDateTime value)
{
    ElementValue v;
    v.value_ = TDateTag{value};
    return v;
}

ElementValue::TType ElementValue::GetType() const
{
    // The variant's index is the type, so the enumerators of TType must stand in the same order as
    // the alternatives of value_.
    return static_cast<TType>(value_.index());
}

// Does not convert: a value of another type gives 0, which is also what a stored date-time of 0
// gives.
TDateTime ElementValue::GetDateTime() const
{
    if (const auto* d = std::get_if<TDateTag>(&value_)) return d->Value;
    return 0;
}

// Fractions and date-times are rounded, and a string must read as a decimal number: " 2.5 " gives
// 2, while "" and "abc" raise EConvertError.
int32_t ElementValue::AsInteger() const
{
    switch (GetType()) {
    case TType::Unassigned:
        return 0;
    case TType::Integer:
        return std::get<int32_t>(value_);
    case TType::Float:
        return RoundToInteger(std::get<double>(value_));
    case TType::DateTime:
        return RoundToInteger(std::get<TDateTag>(value_).Value);
    case TType::Boolean:
        // True is -1 here and in AsFloat, so callers must compare with 0 and not with 1.
        return std::get<bool>(value_) ? -1 : 0;
    case TType::String: {
        double number = 0;
        if (!ParseDecimal(std::get<std::string>(value_), number))
            throw EConvertError("Could not convert variant of type (String) into type (Integer)");
        return RoundToInteger(number);
    }
    case TType::Null:
        // Null leaves the switch and reaches the throw below; the other conversions are built the
        // same way.
        break;
    }
    throw EConvertError("Could not convert variant of type (Null) into type (Integer)");
}

// Takes the same inputs as AsInteger but keeps the fraction and has no int32_t limit.
double ElementValue::AsFloat() const
{
    switch (GetType()) {
    case TType::Unassigned:
        return 0;
    case TType::Integer:
        return std::get<int32_t>(value_);
    case TType::Float:
        return std::get<double>(value_);
    case TType::DateTime:
        return std::get<TDateTag>(value_).Value;
    case TType::Boolean:
        return std::get<bool>(value_) ? -1 : 0;
    case TType::String: {
        double number = 0;
        if (!ParseDecimal(std::get<std::string>(value_), number))
            throw EConvertError("Could not convert variant of type (String) into type (Double)");
        return number;
    }
    case TType::Null:
        break;
    }
    throw EConvertError("Could not convert variant of type (Null) into type (Double)");
}

bool ElementValue::AsBoolean() const
{
    switch (GetType()) {
    case TType::Unassigned:
        return false;
    case TType::Integer:
        return std::get<int32_t>(value_) != 0;
    case TType::Float:
        return std::get<double>(value_) != 0;
    case TType::DateTime:
        return std::get<TDateTag>(value_).Value != 0;
    case TType::Boolean:
        return std::get<bool>(value_);
    case TType::String: {
        const std::string& text = std::get<std::string>(value_);
        double number = 0;
        // The numeric reading comes first, so "0" is false and "-3" is true. After that only the
        // words true and false count, in either case and with outer blanks: " TRUE " works, while
        // "yes" and "" raise.
        if (ParseDecimal(text, number)) return number != 0;
        const std::string lowered = Lowered(Trimmed(text));
        if (lowered == "true") return true;
        if (lowered == "false") return false;
        throw EConvertError("Could not convert variant of type (String) into type (Boolean)");
    }
    case TType::Null:
        break;
    }
    throw EConvertError("Could not convert variant of type (Null) into type (Boolean)");
}

// Does not fail for any type but Null. Floats are cut to 15 digits, so a text read back may differ
// from the number in its last places.
std::string ElementValue::AsString() const
{
    switch (GetType()) {
    case TType::Unassigned:
        return "";
    case TType::Integer:
        return std::to_string(std::get<int32_t>(value_));
    case TType::Float:
        return FloatText(std::get<double>(value_));
    case TType::DateTime:
        return FormatDateTime("c", std::get<TDateTag>(value_).Value);
    case TType::Boolean:
        return std::get<bool>(value_) ? "True" : "False";
    case TType::String:
        return std::get<std::string>(value_);
    case TType::Null:
        break;
    }
    throw EConvertError("Could not convert variant of type (Null) into type (String)");
}

// ---------------------------------------------------------------------------
// Decoded TaggedElement: [0] tagType, [1] tagValue, [2] tagOccurrence,
// [3] content, [4] metaData, [5] appliedVariant.

namespace {

constexpr size_t kTagType = 0;
constexpr size_t kTagValue = 1;
constexpr size_t kTagOccurrence = 2;
constexpr size_t kContent = 3;

constexpr const char* kUnit = "protocol/records/grs1record";

// The smallest element the other methods can work on: tag type 0, numeric tag 0 and empty content.
// The occurrence is left absent here, and EnsureOccurrence sets it to 1 when an element is
// constructed.
TBERValue NewRawElement()
{
    TBERValue raw = TBERValue::Sequence(bt::TaggedElement);
    raw[kTagType] = TBERValue::Integer(0);
    raw[kTagValue] = TBERValue::Choice(2, TBERValue::Integer(0));
    raw[kContent] = TBERValue::Choice(ckElementEmpty, TBERValue::Null());
    return raw;
}

// A decoded element from the wire may carry fewer slots than the table.
void EnsureSlots(TBERValue& raw)
{
    // Replaces anything that is not a sequence by a blank element, so the fixed slot indices can
    // be used afterwards without testing the count.
    if (!raw.IsPresent() || raw.GetKind() != TTagKind::TTbSeq) raw = NewRawElement();
    while (raw.GetCount() < bt::TaggedElement.Count) raw.Items().emplace_back();
}

// A subtree is a GenericRecord sequence whose slot 0 holds the list of children. The list is
// present but empty, so children can be appended straight away.
TBERValue EmptySubtree()
{
    TBERValue tree = TBERValue::Sequence(bt::GenericRecord);
    tree[0] = TBERValue::SequenceOf();
    return tree;
}

// The 14-digit form of a date-time.
std::string DateTimeText(TDateTime value)
{
    // In this pattern "mm" is the month and "nn" the minute. DateTimeFromText reads the same
    // layout back.
    return FormatDateTime("yyyymmddhhnnss", value);
}

// yyyymmdd[hh[nn[ss]]]; shorter than eight characters: the default.
TDateTime DateTimeFromText(const std::string& text, TDateTime defaultValue)
{
    if (text.size() < 8) return defaultValue;
    // Reads two digits at the given position. It checks no length itself, so each call must be
    // covered by one of the size tests.
    auto number = [&](size_t at) {
        const char a = text[at];
        const char b = text[at + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9')
            throw EConvertError("'" + text + "' is not a valid date and time");
        return (a - '0') * 10 + (b - '0');
    };
    // For "20240315" the pairs 20 and 24 give 20 * 100 + 24 = 2024.
    const int year = number(0) * 100 + number(2);
    const int month = number(4);
    const int day = number(6);
    int hour = 0, minute = 0, second = 0;
    // The time is taken in whole pairs: in "202403151" the ninth character is ignored and the hour
    // stays 0. Characters after the fourteenth are ignored as well.
    if (text.size() >= 10) hour = number(8);
    if (text.size() >= 12) minute = number(10);
    if (text.size() >= 14) second = number(12);
    TDateTime date = 0;
    TDateTime time = 0;
    // Well-formed digits can still name no date, such as month 13. That raises, unlike a text that
    // is too short, which gives the default.
    if (!TryEncodeDate(year, month, day, date) || !TryEncodeTime(hour, minute, second, 0, time))
        throw EConvertError("'" + text + "' is not a valid date and time");
    return date + time;
}

// Missing levels yield one shared absent value, so nested calls such as Slot(Slot(value, 0), 0)
// need no test in between. The reference is to a static object and stays valid.
const TBERValue& Slot(const TBERValue& seq, size_t index)
{
    static const TBERValue absent;
    return seq.IsPresent() && index < seq.GetCount() ? seq[index] : absent;
}

// The protocol DateTime (date [1] { year, partOfYear, era }, time [2] {
// hour, minute, second, ... }); 0 when absent or no valid date-time.
TDateTime ZDateTimeToDateTime(const TBERValue& value)
{
    if (!value.IsPresent()) return 0;
    TDateTime date = 0;
    const TBERValue& d = Slot(Slot(value, 0), 0);
    if (d.IsPresent()) {
        // A year without further parts reads as 1 January, and a month without a day as the first
        // of that month.
        int month = 1;
        int day = 1;
        const TBERValue& part = Slot(d, 1);
        if (part.IsPresent() && part.GetChoice() == 1) {
            month = static_cast<int>(Slot(part.GetAlternative(), 0).GetInt());
            const TBERValue& dayValue = Slot(part.GetAlternative(), 1);
            if (dayValue.IsPresent()) day = static_cast<int>(dayValue.GetInt());
        }
        // An impossible date counts as 0 while the time is still read, so the two halves fail
        // independently. DateTimeFromText raises in that case.
        if (!TryEncodeDate(static_cast<int>(Slot(d, 0).GetInt()), month, day, date)) date = 0;
    }
    TDateTime time = 0;
    const TBERValue& t = Slot(Slot(value, 1), 0);
    if (t.IsPresent()) {
        if (!TryEncodeTime(static_cast<int>(Slot(t, 0).GetInt()), static_cast<int>(Slot(t, 1).GetInt()),
                           static_cast<int>(Slot(t, 2).GetInt()), 0, time))
            time = 0;
    }
    return date + time;
}

// IntUnit { [1] value, [2] Unit { [1] system, [2] type, [3] unit, [4] scale } }.
TStringOrNumeric StringOrNumericOf(const TBERValue& choice)
{
    TStringOrNumeric result;
    // Alternative 1 is text and the others are read as numbers. ChoiceOf writes the matching 1 and
    // 2.
    if (choice.GetChoice() == 1) {
        result.Kind = TStringOrNumeric::skString;
        result.Text = choice.GetAlternative().GetText();
    } else {
        result.Kind = TStringOrNumeric::skNumeric;
        result.Number = static_cast<int32_t>(choice.GetAlternative().GetInt());
    }
    return result;
}

TBERValue ChoiceOf(const TStringOrNumeric& value)
{
    if (value.Kind == TStringOrNumeric::skNumeric) return TBERValue::Choice(2, TBERValue::Integer(value.Number));
    return TBERValue::Choice(1, TBERValue::Text(value.Text, TTagKind::TTbPChar));
}

// Absent slots leave the record's optional fields unset, which lets IntUnitValue omit them again.
// The value itself is kept as text, so it is not bound to the range of a machine integer.
TIntUnitRecord IntUnitOf(const TBERValue& value)
{
    TIntUnitRecord record;
    if (Slot(value, 0).IsPresent()) record.Value = Slot(value, 0).GetText();
    const TBERValue& unit = Slot(value, 1);
    if (Slot(unit, 0).IsPresent()) record.Unit.UnitSystem = Slot(Slot(unit, 0), 0).GetText();
    if (Slot(unit, 1).IsPresent()) record.Unit.UnitType = StringOrNumericOf(Slot(unit, 1));
    if (Slot(unit, 2).IsPresent()) record.Unit.Unit = StringOrNumericOf(Slot(unit, 2));
    if (Slot(unit, 3).IsPresent()) record.Unit.ScaleFactor = static_cast<int32_t>(Slot(unit, 3).GetInt());
    return record;
}

TBERValue IntUnitValue(const TIntUnitRecord& record)
{
    TBERValue value = TBERValue::Sequence(bt::IntUnit);
    // The value slot is always written: a record without a value becomes "0", and reading it back
    // gives "0" and not an unset field.
    value[0] = TBERValue::Text(record.Value.value_or("0"), TTagKind::TTbBigInt);
    TBERValue unit = TBERValue::Sequence(bt::Unit);
    if (record.Unit.UnitSystem) {
        // The unit system sits in a sequence of its own, which is why IntUnitOf goes down two
        // levels to read it.
        unit[0] = TBERValue::Sequence(bt::T2);
        unit[0][0] = TBERValue::Text(*record.Unit.UnitSystem, TTagKind::TTbPChar);
    }
    if (record.Unit.UnitType) unit[1] = ChoiceOf(*record.Unit.UnitType);
    if (record.Unit.Unit) unit[2] = ChoiceOf(*record.Unit.Unit);
    if (record.Unit.ScaleFactor) unit[3] = TBERValue::Integer(*record.Unit.ScaleFactor);
    value[1] = std::move(unit);
    return value;
}

// One program-wide pointer, empty until SetGRS1DisplayServices is called. It is returned by
// reference so that the setter can replace it.
std::shared_ptr<IGRS1DisplayServices>& DisplayServices()
{
    static std::shared_ptr<IGRS1DisplayServices> services;
    return services;
}

}  // namespace

TBERValue IntUnitToBER(const TIntUnitRecord& record) { return IntUnitValue(record); }
TIntUnitRecord IntUnitFromBER(const TBERValue& value) { return IntUnitOf(value); }

void SetGRS1DisplayServices(std::shared_ptr<IGRS1DisplayServices> services)
{
    DisplayServices() = std::move(services);
}

// ---------------------------------------------------------------------------
// Construction

TXarTaggedElement::TXarTaggedElement() : TXarTaggedElement(TBERValue()) {}

// The value is kept on the heap, so raw_ and the children's pointers into it remain valid for as
// long as own_ holds it.
TXarTaggedElement::TXarTaggedElement(TBERValue decoded) : own_(std::make_unique<TBERValue>(std::move(decoded)))
{
    if (!own_->IsPresent()) *own_ = NewRawElement();
    EnsureSlots(*own_);
    // raw_ must be set before BuildChildren, which finds the children through it and would
    // otherwise take this element for a root.
    raw_ = own_.get();
    BuildChildren();
    EnsureOccurrence();
}

// Makes a view of a value that the parent's list owns, so own_ stays empty. The parent must
// repoint raw_ whenever that list moves its entries.
TXarTaggedElement::TXarTaggedElement(TBERValue* decoded, TXarTaggedElement* parent) : parent_(parent), raw_(decoded)
{
    if (!raw_) return;  // a root, whose list comes next
    EnsureSlots(*raw_);
    BuildChildren();
    EnsureOccurrence();
}

std::unique_ptr<TXarTaggedElement> TXarTaggedElement::CreateRoot(TBERValue* elementList, TXarRecord* ownerRecord)
{
    std::unique_ptr<TXarTaggedElement> root(new TXarTaggedElement(static_cast<TBERValue*>(nullptr), nullptr));
    // Without a list the root owns an empty one. A list passed in is only pointed to and must
    // outlive the root or be replaced through AdoptList.
    if (!elementList) {
        root->own_ = std::make_unique<TBERValue>(TBERValue::SequenceOf());
        elementList = root->own_.get();
    } else if (!elementList->IsPresent()) {
        *elementList = TBERValue::SequenceOf();
    }
    // The order counts: BuildChildren reads list_, and SetRecord can reach the children only once
    // they exist.
    root->list_ = elementList;
    root->BuildChildren();
    root->SetRecord(ownerRecord);
    return root;
}

// Makes a deep copy that shares no decoded values with the source. An element's copy is detached
// and belongs to no record, whatever the source belongs to.
std::unique_ptr<TXarTaggedElement> TXarTaggedElement::CreateCopy(const TXarTaggedElement* source)
{
    HX_ASSERT(source != nullptr, "TXarTaggedElement.CreateCopy: Original is nil");
    if (source->IsRoot()) {
        auto root = CreateRoot(nullptr, nullptr);
        for (int i = 0; i < source->GetChildCount(); ++i) root->AddElement(CreateCopy(source->GetChild(i)));
        return root;
    }
    auto copy = std::make_unique<TXarTaggedElement>();
    if (source->children_) {
        // CopyOfSubtree: tag and occurrence, then the copied children.
        copy->CopyPrimitive(*source);
        // CopyPrimitive leaves a structured element empty, so the subtree is set up here and
        // filled child by child. The child list is created even when the source has no children,
        // because MergeTag requires one.
        copy->ClearContent();
        copy->Content() = TBERValue::Choice(ckSubtree, EmptySubtree());
        copy->children_ = std::make_unique<TChildren>();
        for (int i = 0; i < source->GetChildCount(); ++i) copy->AddElement(CreateCopy(source->GetChild(i)));
    } else {
        copy->CopyPrimitive(*source);
    }
    return copy;
}

// CreatePrimitiveElement.
void TXarTaggedElement::CopyPrimitive(const TXarTaggedElement& source)
{
    *raw_ = NewRawElement();
    (*raw_)[kTagType] = (*source.raw_)[kTagType];
    (*raw_)[kTagValue] = (*source.raw_)[kTagValue];
    (*raw_)[kTagOccurrence] = (*source.raw_)[kTagOccurrence];
    // Most contents are converted to an ElementValue and back, which knows one string form: an
    // object identifier or octets arrive in the copy as ckString, and an external date as ckDate.
    // Metadata and applied variant are not carried over, since the copy starts from a blank
    // element and takes the tag slots alone.
    switch (source.GetContentKind()) {
    case ckIntUnit:
        // GetContent has no value for an amount, so it is decoded into a record and encoded anew.
        Content() = TBERValue::Choice(ckIntUnit, IntUnitValue(IntUnitOf(source.Content().GetAlternative())));
        break;
    case ckString:
    case ckDate:
    case ckExternal:
    case ckOid:
    case ckOctets:
    case ckNumeric:
    case ckBoolean:
        try {
            SetContent(source.GetContent());
        } catch (const EConvertError&) {
            Content() = source.Content();  // a date text that reads as no date stays as it came
        }
        break;
    default:
        break;  // no data to copy: the copy stays empty
    }
}

TXarTaggedElement::~TXarTaggedElement() = default;

void TXarTaggedElement::Free(TXarTaggedElement* element)
{
    // A detached element belongs to whoever holds it.
    if (!element || !element->parent_) return;
    // RemoveElement hands over ownership and the result is not kept, so the element dies at the
    // end of this statement. The pointer passed in, and pointers to its descendants, are invalid
    // afterwards.
    element->parent_->RemoveElement(element);  // destroyed on return
}

void TXarTaggedElement::BuildChildren()
{
    TBERValue* list = ChildList();
    // No list means a leaf, and children_ stays null. An empty subtree gets an empty child list
    // instead, so the two can be told apart.
    if (!list) return;
    children_ = std::make_unique<TChildren>();
    children_->reserve(list->GetCount());
    // Each child keeps the address of its list entry and builds its own children in turn, so the
    // tree is complete to its full depth when this returns.
    for (TBERValue& item : list->Items())
        children_->push_back(std::unique_ptr<TXarTaggedElement>(new TXarTaggedElement(&item, this)));
}

void TXarTaggedElement::EnsureOccurrence()
{
    // An element that came without an occurrence counts as the first, so a search for stored
    // occurrence 1 finds it. A root has no slots and is passed over.
    if (raw_ && !(*raw_)[kTagOccurrence].IsPresent()) (*raw_)[kTagOccurrence] = TBERValue::Integer(1);
}

TXarTaggedElement* TXarTaggedElement::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount()) throw ERangeError("TXarTaggedElement: Data out of range");
    return (*children_)[static_cast<size_t>(index)].get();
}

// Hands out a writable reference from a const method because the value is pointed to, not
// contained. raw_ must not be null, so callers rule out a root first.
TBERValue& TXarTaggedElement::Content() const
{
    return (*raw_)[kContent];
}

// Returns the root's list, the list inside a subtree, or null for a leaf. Missing parts of a
// subtree are created on the way, so a non-null result can be appended to directly, even though
// the method is const.
TBERValue* TXarTaggedElement::ChildList() const
{
    if (!raw_) return list_;
    TBERValue& content = Content();
    if (!content.IsPresent() || content.GetChoice() != ckSubtree) return nullptr;
    TBERValue& tree = content.GetAlternative();
    if (!tree.IsPresent() || tree.GetCount() < 1) tree = EmptySubtree();
    if (!tree[0].IsPresent()) tree[0] = TBERValue::SequenceOf();
    return &tree[0];
}

// ---------------------------------------------------------------------------
// Tag access

int32_t TXarTaggedElement::GetTagType() const
{
    if (!raw_) return -1;
    const TBERValue& type = (*raw_)[kTagType];
    return type.IsPresent() ? static_cast<int32_t>(type.GetInt()) : -1;
}

// A negative value removes the tag type, and GetTagType then reports -1 for it.
void TXarTaggedElement::SetTagType(int32_t value)
{
    if (!raw_) return;
    (*raw_)[kTagType] = value < 0 ? TBERValue() : TBERValue::Integer(value);
}

// A root gives -1 and a missing tag 0. A text tag is returned as a string, so a caller that wants
// a number must expect EConvertError from AsInteger.
ElementValue TXarTaggedElement::GetTagValue() const
{
    if (!raw_) return ElementValue(-1);
    const TBERValue& tag = (*raw_)[kTagValue];
    if (!tag.IsPresent()) return ElementValue(0);
    if (tag.GetChoice() == 1) return ElementValue(tag.GetAlternative().GetText());
    return ElementValue(static_cast<int32_t>(tag.GetAlternative().GetInt()));
}

void TXarTaggedElement::SetTagValue(const ElementValue& value)
{
    if (!raw_) return;
    // Only a string makes a text tag, even one made of digits such as "12". Other types go through
    // AsInteger, so true is stored as -1 and Null raises.
    if (value.GetType() == ElementValue::TType::String)
        (*raw_)[kTagValue] = TBERValue::Choice(1, TBERValue::Text(value.AsString(), TTagKind::TTbPChar));
    else
        (*raw_)[kTagValue] = TBERValue::Choice(2, TBERValue::Integer(value.AsInteger()));
}

int32_t TXarTaggedElement::GetTagOccurrence() const
{
    if (!raw_) return -1;
    const TBERValue& occurrence = (*raw_)[kTagOccurrence];
    return occurrence.IsPresent() ? static_cast<int32_t>(occurrence.GetInt()) : -1;
}

int32_t TXarTaggedElement::GetContentKind() const
{
    if (!raw_) return -1;
    const TBERValue& content = Content();
    // Missing content counts as empty, so callers need not tell the two apart. Only a root gives
    // -1.
    return content.IsPresent() ? content.GetChoice() : ckElementEmpty;
}

// ---------------------------------------------------------------------------
// Content access

ElementValue TXarTaggedElement::GetContent() const
{
    if (!raw_) return ElementValue(1);
    const int32_t kind = GetContentKind();
    // Kinds without data return a message as an ordinary string, so callers must ask
    // GetContentKind when they need to know whether real data is there.
    switch (kind) {
    case ckString:
    case ckOid:
    case ckOctets:
        return ElementValue(Content().GetAlternative().GetText());
    case ckDate:
        // Text shorter than eight characters gives date 0, while longer text that is no date
        // raises EConvertError. CopyPrimitive and GetDisplayText catch that.
        return ElementValue::FromDateTime(DateTimeFromText(Content().GetAlternative().GetText(), 0));
    case ckExternal:
        return GetExternalDate();
    case ckNumeric:
        return ElementValue(static_cast<int32_t>(Content().GetAlternative().GetInt()));
    case ckBoolean:
        return ElementValue(Content().GetAlternative().GetBool());
    case ckIntUnit:
        // An amount has no single value here, so the result is unassigned and its text is "".
        // GetCurrencyUnit delivers the amount itself.
        return ElementValue();
    case ckElementNotThere:
        return ElementValue("TaggedElement: data is not available.");
    case ckElementEmpty:
        return ElementValue("");
    case ckNoDataRequested:
        return ElementValue("No data requested for this element.");
    case ckDiagnostic:
        return ElementValue("Diagnostic error!");
    case ckSubtree:
        return ElementValue("TaggedElement: structured elements have no data.");
    default:
        return ElementValue("TaggedElement: unknown element kind " + std::to_string(kind));
    }
}

ElementValue TXarTaggedElement::GetExternalDate() const
{
    if (raw_ && GetContentKind() == ckExternal) {
        const TBERValue& external = Content().GetAlternative();
        // The content is read as a date only when the external names this syntax and its content
        // has been decoded. In other cases the result is the integer 1, not an exception.
        if (external.GetDirectReference() == "1.2.840.10003.10.6" && external.GetEncoding() == 0 &&
            !external.IsRawContent())
            return ElementValue::FromDateTime(ZDateTimeToDateTime(external.GetContent()));
    }
    return ElementValue(1);
}

void TXarTaggedElement::SetContent(const ElementValue& value)
{
    if (!raw_) return;
    // Clearing comes first, so a Null value simply leaves the element empty. For an unassigned or
    // float value the exception below is raised with the old content already gone.
    ClearContent();
    switch (value.GetType()) {
    case ElementValue::TType::Null:
        break;
    case ElementValue::TType::Integer:
        Content() = TBERValue::Choice(ckNumeric, TBERValue::Integer(value.AsInteger()));
        break;
    case ElementValue::TType::DateTime:
        // Dates are stored as 14 digits, so fractions of a second are lost.
        Content() = TBERValue::Choice(ckDate, TBERValue::Text(DateTimeText(value.GetDateTime())));
        break;
    case ElementValue::TType::Boolean:
        Content() = TBERValue::Choice(ckBoolean, TBERValue::Boolean(value.AsBoolean()));
        break;
    case ElementValue::TType::String:
        Content() = TBERValue::Choice(ckString, TBERValue::Text(value.AsString()));
        break;
    default:
        throw Exception("TXarTaggedElement.SetContent: unsupported variant type");
    }
}

void TXarTaggedElement::ClearContent()
{
    // The child objects go before the content they point into is replaced. Pointers to former
    // children must not be used after this call.
    children_.reset();
    if (raw_) Content() = TBERValue::Choice(ckElementEmpty, TBERValue::Null());
}

std::unique_ptr<TCurrencyUnit> TXarTaggedElement::GetCurrencyUnit() const
{
    // Null means that the content is no amount. Otherwise the caller receives a new object, and
    // changing it does not change the element.
    if (!raw_ || GetContentKind() != ckIntUnit) return nullptr;
    const TIntUnitRecord record = IntUnitOf(Content().GetAlternative());
    return TCurrencyUnit::CreateFrom(&record);
}

void TXarTaggedElement::SetIntUnitContent(const TIntUnitRecord* intUnit)
{
    if (!intUnit || !raw_) return;
    const TIntUnitRecord copy = *intUnit;  // intUnit may live in this content
    ClearContent();
    Content() = TBERValue::Choice(ckIntUnit, IntUnitValue(copy));
}

TPartialPtr<TXarRecord> TXarTaggedElement::GetExternalRecord()
{
    if (raw_ && GetContentKind() == ckExternal) {
        TBERValue& external = Content().GetAlternative();
        // An external without content, or one for which no record can be made, falls through to
        // the error result below, as does content of another kind.
        if (external.GetCount() > 0 && external.GetContent().IsPresent()) {
            if (auto record = CreateRecordFromExternal(external)) return record;
        }
    }
    return MakePartial<TXarRecord>("ERROR: NON-EXTERNAL RECORD");
}

// ---------------------------------------------------------------------------
// Tree operations

void TXarTaggedElement::RepointChildren()
{
    // Pairs children and list entries by index, so both must already have the same order and the
    // list at least as many entries as there are children.
    if (!children_) return;
    TBERValue* list = ChildList();
    if (!list) return;
    for (size_t i = 0; i < children_->size(); ++i) (*children_)[i]->raw_ = &list->Items()[i];
}

// The decoded list again from the child list: each child's value is moved
// over, whether it sat in the old list or was the child's own.
void TXarTaggedElement::RebuildRawList()
{
    TBERValue* list = ChildList();
    if (!list) return;
    // The new list is completed before it replaces the old one, because the children's values may
    // still lie in the old list and would be destroyed with it.
    TBERValue::TItems items;
    const size_t count = children_ ? children_->size() : 0;
    items.reserve(count);
    for (size_t i = 0; i < count; ++i) items.push_back(std::move(*(*children_)[i]->raw_));
    list->Items() = std::move(items);
    for (size_t i = 0; i < count; ++i) {
        TXarTaggedElement& child = *(*children_)[i];
        // The child is pointed at its new entry before its own storage is released, so raw_ is not
        // left pointing at freed memory.
        child.raw_ = &list->Items()[i];
        child.own_.reset();
    }
}

// A list that grows moves its values, and the children's views stay with
// their subtrees only when a move is what the vector does.
static_assert(std::is_nothrow_move_constructible_v<TBERValue>);

void TXarTaggedElement::AppendLastToRawList()
{
    TBERValue* list = ChildList();
    if (!list || !children_ || children_->empty()) return;
    TBERValue::TItems& items = list->Items();
    const size_t count = children_->size();
    // True when the list lacks just the newest child and the others are in place. Only the first
    // and the last of the old children are compared, which keeps the cost constant. With three
    // children, the list must hold two entries and children 0 and 1 must point to entries 0 and 1.
    const bool inPlace = items.size() + 1 == count &&
                         (count == 1 || ((*children_)[0]->raw_ == &items[0] &&
                                         (*children_)[count - 2]->raw_ == &items[count - 2]));
    if (!inPlace) {
        RebuildRawList();
        return;
    }
    // Appending moves the list only when it grows its storage: a rebuild for
    // every added child made building a record quadratic.
    const TBERValue* before = items.data();
    TXarTaggedElement& added = *children_->back();
    // Moving the value takes its nested lists along without relocating their entries, so the views
    // of the added element's own children remain valid.
    items.push_back(std::move(*added.raw_));
    if (items.data() != before)
        for (size_t i = 0; i + 1 < count; ++i) (*children_)[i]->raw_ = &items[i];
    added.raw_ = &items.back();
    added.own_.reset();
}

// The new list must hold the same entries in the same order, since the children are repointed by
// index. A list the root owned until now is released, and the new one stays the caller's.
void TXarTaggedElement::AdoptList(TBERValue* list)
{
    HX_ASSERT(IsRoot(), "TXarTaggedElement: only a root takes an element list");
    list_ = list;
    own_.reset();
    RepointChildren();
}

// Moves the value out of the parent's list into storage of its own. The entry left behind is
// hollow, so the caller has to rebuild the list afterwards, as RemoveElement does.
void TXarTaggedElement::DetachRaw()
{
    auto own = std::make_unique<TBERValue>(std::move(*raw_));
    raw_ = own.get();
    own_ = std::move(own);
}

// Takes ownership of a detached element and returns a plain pointer that stays valid while the
// element remains in the tree.
TXarTaggedElement* TXarTaggedElement::AddElement(std::unique_ptr<TXarTaggedElement> child)
{
    HX_ASSERT(child != nullptr, "TXarTaggedElement.AddElement: child is nil");
    HX_ASSERT(child->parent_ == nullptr && !child->IsRoot(), "TXarTaggedElement.AddElement: child is attached");
    // An element holds either data or children, so adding a child to a leaf discards its data. A
    // root has no content slot and skips this.
    if (raw_ && GetContentKind() != ckSubtree) {
        ClearContent();
        Content() = TBERValue::Choice(ckSubtree, EmptySubtree());
    }
    if (!children_) children_ = std::make_unique<TChildren>();
    TXarTaggedElement* added = child.get();
    added->parent_ = this;
    added->SetRecord(record_);
    children_->push_back(std::move(child));
    // Must follow the push_back, because the append takes the last child object as the one missing
    // from the list.
    AppendLastToRawList();
    return added;
}

// Places the child before the existing one that has the same tag and is number occurrence among
// those, counted by position. With tags A, B, B, inserting a B with occurrence 2 gives A, B, new,
// B. If there is no such element, the child goes to the end.
TXarTaggedElement* TXarTaggedElement::InsertElement(std::unique_ptr<TXarTaggedElement> child, int32_t occurrence)
{
    HX_ASSERT(child != nullptr, "TXarTaggedElement.InsertElement: child is nil");
    HX_ASSERT(child->parent_ == nullptr && !child->IsRoot(), "TXarTaggedElement.InsertElement: child is attached");
    if (children_ && !children_->empty()) {
        TXarTaggedElement* before = nullptr;
        try {
            before = FindElement({{child->GetTagType(), child->GetTagValue().AsInteger(), occurrence}});
        } catch (const EConvertError&) {
            before = nullptr;  // a text tag has no place by number
        }
        if (before) {
            TXarTaggedElement* inserted = child.get();
            inserted->parent_ = this;
            inserted->SetRecord(record_);
            for (auto it = children_->begin(); it != children_->end(); ++it) {
                if (it->get() == before) {
                    children_->insert(it, std::move(child));
                    break;
                }
            }
            // After an insertion in the middle the later entries no longer match by index, so the
            // whole list is rebuilt from the child objects.
            RebuildRawList();
            return inserted;
        }
    }
    return AddElement(std::move(child));
}

// Looks among the direct children alone and returns null if the element is not one of them. On
// success the caller owns the element, which has neither parent nor record any more.
std::unique_ptr<TXarTaggedElement> TXarTaggedElement::RemoveElement(TXarTaggedElement* child)
{
    if (!children_ || !child) return nullptr;
    for (auto it = children_->begin(); it != children_->end(); ++it) {
        if (it->get() != child) continue;
        std::unique_ptr<TXarTaggedElement> taken = std::move(*it);
        // The value has to be taken out before the rebuild, which replaces the old list and
        // destroys what is still in it.
        taken->DetachRaw();
        children_->erase(it);
        RebuildRawList();
        taken->parent_ = nullptr;
        taken->SetRecord(nullptr);
        return taken;
    }
    return nullptr;
}

// Passes the record down the whole subtree, so an element added with children of its own brings
// them all into the same record.
void TXarTaggedElement::SetRecord(TXarRecord* record)
{
    record_ = record;
    if (children_)
        for (auto& child : *children_) child->SetRecord(record);
}

// Empties mergeElement into this element. Children with the same tag and stored occurrence are
// merged if both are subtrees, otherwise the incoming one replaces the old. A replacement is added
// at the end: merging a new A into A, B gives B, A.
void TXarTaggedElement::MergeTag(TXarTaggedElement* mergeElement)
{
    HX_ASSERT(raw_ != nullptr, "TXarTaggedElement.MergeTag: target tag has no content");
    HX_ASSERT(GetContentKind() == ckSubtree, "TXarTaggedElement.MergeTag: target tag is not a subtree");
    HX_ASSERT(mergeElement != nullptr, "TXarTaggedElement.MergeTag: merge tag is nil");
    HX_ASSERT(mergeElement->raw_ != nullptr, "TXarTaggedElement.MergeTag: merge tag has no content");
    HX_ASSERT(mergeElement->children_ != nullptr, "TXarTaggedElement.MergeTag: merge tag has no element list");
    HX_ASSERT(mergeElement->GetContentKind() == ckSubtree, "TXarTaggedElement.MergeTag: merge tag is not a subtree");
    while (mergeElement->GetChildCount() > 0) {
        // Child 0 is taken each time, and since the removal shortens the list the loop ends when
        // mergeElement is empty.
        std::unique_ptr<TXarTaggedElement> taken = mergeElement->RemoveElement(mergeElement->GetChild(0));
        TXarTaggedElement* found = nullptr;
        try {
            found = FindElementByOccurrence(
                {{taken->GetTagType(), taken->GetTagValue().AsInteger(), taken->GetTagOccurrence()}});
        } catch (const EConvertError&) {
            // A word as tag cannot be compared by number, so such an element is added without
            // replacing anything. A text tag such as "12" does convert and can meet a numeric 12.
            found = nullptr;
        }
        if (found && found->GetContentKind() == ckSubtree && taken->GetContentKind() == ckSubtree &&
            taken->children_) {
            found->MergeTag(taken.get());
            continue;  // the emptied element goes
        }
        if (found) RemoveElement(found);
        AddElement(std::move(taken));
    }
}

// ---------------------------------------------------------------------------
// Searches

bool TXarTaggedElement::Matches(const TPathStep& step) const
{
    if (GetTagType() != step.TagType) return false;
    const TBERValue& tag = (*raw_)[kTagValue];
    // A missing tag value counts as 0, in agreement with GetTagValue.
    if (!tag.IsPresent()) return step.TagNumber == 0;
    if (tag.GetChoice() != 1) return tag.GetAlternative().GetInt() == step.TagNumber;
    // A text tag matches when it reads as that number; a word never does.
    double number = 0;
    if (!ParseDecimal(tag.GetAlternative().GetText(), number)) return false;
    // The text is rounded as AsInteger would do, so "12.4" matches 12. Comparing as doubles avoids
    // a cast that could overflow for a very long number.
    const double rounded = std::nearbyint(number);
    return rounded == static_cast<double>(step.TagNumber);
}

// Compares the occurrence stored in each element. With -1 it tries the matching children in turn
// and goes on to the next when the rest of the path is not found below one. With a given
// occurrence it settles on the first match, even if the search below it fails.
TXarTaggedElement* TXarTaggedElement::FindByOccurrence(std::span<const TPathStep> path, size_t level) const
{
    if (!children_) return nullptr;
    const TPathStep& step = path[level];
    const bool last = level + 1 == path.size();
    for (const auto& child : *children_) {
        if (!child->Matches(step)) continue;
        if (step.Occurrence == -1) {
            TXarTaggedElement* found = last ? child.get() : child->FindByOccurrence(path, level + 1);
            if (found) return found;
        } else if (child->GetTagOccurrence() == step.Occurrence) {
            return last ? child.get() : child->FindByOccurrence(path, level + 1);
        }
    }
    return nullptr;
}

// Compares the position among matching siblings and not the stored occurrence. If two siblings
// have the same tag and the stored occurrences 5 and 9, a step with occurrence 2 finds the second
// one here, while FindByOccurrence finds nothing.
TXarTaggedElement* TXarTaggedElement::FindByCount(std::span<const TPathStep> path, size_t level) const
{
    if (!children_) return nullptr;
    const TPathStep& step = path[level];
    const bool last = level + 1 == path.size();
    int32_t number = 0;
    for (const auto& child : *children_) {
        if (!child->Matches(step)) continue;
        ++number;
        if (step.Occurrence == -1) {
            TXarTaggedElement* found = last ? child.get() : child->FindByCount(path, level + 1);
            if (found) return found;
        } else if (number == step.Occurrence) {
            return last ? child.get() : child->FindByCount(path, level + 1);
        }
    }
    return nullptr;
}

// Counts the elements that the whole path reaches. With -1 in both steps, and two matching parents
// that have 3 and 1 matching children, the result is 4. A given occurrence selects one sibling by
// position and counts below that one alone.
int TXarTaggedElement::Count(std::span<const TPathStep> path, size_t level) const
{
    if (level == path.size()) return 1;
    if (!children_) return 0;
    const TPathStep& step = path[level];
    int total = 0;
    int32_t number = 0;
    for (const auto& child : *children_) {
        if (!child->Matches(step)) continue;
        ++number;
        if (step.Occurrence == -1)
            total += child->Count(path, level + 1);
        else if (number == step.Occurrence)
            return child->Count(path, level + 1);
    }
    return total;
}

int TXarTaggedElement::CountElements(const TElementPath& path) const
{
    // Without this test an empty path would count as 1, because Count takes level 0 as the end of
    // the path.
    return path.empty() ? 0 : Count(path, 0);
}

TXarTaggedElement* TXarTaggedElement::FindElementByOccurrence(const TElementPath& path) const
{
    // The recursion reads path[level] without a test, so an empty path must be stopped here.
    return path.empty() ? nullptr : FindByOccurrence(path, 0);
}

TXarTaggedElement* TXarTaggedElement::FindElement(const TElementPath& path) const
{
    return path.empty() ? nullptr : FindByCount(path, 0);
}

int TXarTaggedElement::CountChildren(const TPathStep& step) const
{
    // The single step is viewed as a path of length one, which needs no allocation.
    return Count({&step, 1}, 0);
}

TXarTaggedElement* TXarTaggedElement::FindChildByOccurrence(const TPathStep& step) const
{
    return FindByOccurrence({&step, 1}, 0);
}

TXarTaggedElement* TXarTaggedElement::FindChild(const TPathStep& step) const
{
    return FindByCount({&step, 1}, 0);
}

// ---------------------------------------------------------------------------
// Display text

std::string TXarTaggedElement::GetDisplayText() const
{
    // This text remains when the content cannot be converted, for example a date of the right
    // length with letters in it.
    std::string text = "Undisplayable content";
    try {
        text = GetContent().AsString();
    } catch (const EConvertError&) {
    }
    if (record_ && GetTagType() == 4) ApplyDisplayRules(text);
    return text;
}

namespace {

bool InRange(int32_t tag, int32_t low, int32_t high)
{
    return tag >= low && tag <= high;
}

}  // namespace

void TXarTaggedElement::ApplyDisplayRules(std::string& text) const
{
    // The cast gives null for an element without a record and for records of other kinds, and the
    // text then stays unchanged.
    const auto* record = dynamic_cast<const TXarGenericRecord*>(record_);
    if (!record) return;
    const TGRS1DisplayRules rules = record->GetDisplayRules();
    if (rules == TGRS1DisplayRules::None) return;
    int32_t tag = 0;
    try {
        // The rules go by tag number, so an element whose tag is a word has none.
        tag = GetTagValue().AsInteger();
    } catch (const EConvertError&) {
        return;
    }
    // Both pointers may be null. A rule that needs one of them tests it and otherwise leaves the
    // plain content text standing.
    IGRS1DisplayServices* services = DisplayServices().get();
    TObject* connection = services ? services->GetRecordConnection(*record_) : nullptr;
    // A rule whose own reading of the content fails leaves the text.
    try {
        const ElementValue content = GetContent();
        switch (rules) {
        case TGRS1DisplayRules::OPAC:
            if (tag == 2 || tag == 4 || tag == 51 || tag == 52) {
                if (connection) text = services->GetLocationName(connection, content.AsInteger());
            } else if (tag == 3) {
                // Zero and negative numbers show as blank, while positive ones keep their digits.
                if (content.AsInteger() <= 0) text.clear();
            } else if (tag == 15 || tag == 40) {
                if (connection) text = services->GetCodeDescription(connection, content.AsInteger());
            } else if (tag == 36) {
                std::string name;
                // The name goes into a variable of its own, so an unsuccessful lookup leaves the
                // number visible.
                if (connection && services->FindPACCodeName(connection, content.AsInteger(), name)) text = name;
            } else if (tag == 168) {
                std::string name;
                const int32_t code = content.AsInteger();
                // The code -1 is not looked up and shows as it is.
                if (code != -1 && connection && services->FindCollectionCodeName(connection, code, name)) text = name;
            } else if (tag == 201) {
                text = GetNewMessage(content.AsInteger() == 1 ? "ItemRequestTypeASR" : "ItemRequestTypeNone");
            }
            break;
        case TGRS1DisplayRules::PatronActivity:
            if (InRange(tag, 150, 156) || tag == 200 || tag == 203) {
                if (content.AsInteger() == 0) text.clear();
            } else if (tag == 201 || tag == 204) {
                if (services) text = services->GetLetterTypeName(content.AsInteger());
            } else if (InRange(tag, 250, 255) || tag == 551 || tag == 552) {
                if (connection) text = services->GetLocationName(connection, content.AsInteger());
            } else if (tag == 351) {
                static const char* const keys[] = {"Auto",        "Hold", "Recall", "Loan",       "Page",     "BatchRecall",
                                                   "ILL",         "DDS",  "MatBooking", "Searching", "Reserve"};
                const int32_t kind = content.AsInteger();
                // The kind is the index itself, 0 to 10 for the eleven keys. Other numbers keep
                // their digits, and the range test also guards the array access.
                if (InRange(kind, 0, 10)) text = GetUnitMessage("CircObj", keys[kind]);
            } else if (tag == 352) {
                static const char* const keys[] = {"Pending", "InTransit", "Pickup", "Denied", "Expired"};
                const int32_t status = content.AsInteger();
                // Status numbers start at 1, so status 3 takes keys[2], "Pickup". Status 0 and
                // numbers above 5 stay as digits.
                if (InRange(status, 1, 5)) text = GetUnitMessage("CircObj", keys[status - 1]);
            } else if (tag == 555) {
                if (content.AsBoolean())
                    text.clear();  // the message of the empty key
                else
                    text = GetUnitMessage("CircObj", "Inactive");
            }
            break;
        case TGRS1DisplayRules::PatronAccount:
            if (tag == 23 || tag == 38 || tag == 41 || InRange(tag, 46, 51)) {
                if (content.AsInteger() == 0) text.clear();
            } else if (tag == 24 || tag == 25) {
                if (services) {
                    // The amount is fetched separately because GetContent returns no value for it.
                    // Content that is no amount gives null and keeps its text.
                    if (auto amount = GetCurrencyUnit()) text = services->FormatCurrencyUnit(*amount);
                }
            } else if (tag == 27 || tag == 52) {
                if (connection) text = services->GetLocationName(connection, content.AsInteger());
            } else if (tag == 37 || tag == 40) {
                if (services) text = services->GetLetterTypeName(content.AsInteger());
            }
            break;
        case TGRS1DisplayRules::None:
            break;
        }
    } catch (const EConvertError&) {
    }
}

}  // namespace halvex
