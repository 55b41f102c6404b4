/*
 * Turns tagged elements from catalogue records into editable item records and builds the commands
 * that fetch, lock, save, mask and delete them. An item's data lives in its element tree: getters
 * read a child by tag, setters replace it, and status objects hold pointers into the same tree.
 * Search commands hand back an item built on a deep copy of the element found. Update commands
 * copy the item's tree when constructed, send it, and write a returned record ID back to the item.
 * Installing the class at the end lets record readers and views produce and display these items.
 */
#include "client/cat/items/item_record.h"

#include <charconv>
#include <limits>
#include <optional>

#include "client/cat/items/item_reference_lists.h"
#include "client/cat/items/item_units_formatter.h"
#include "client/cat/items/item_update_services.h"

#include "client/parameters/circulation_parameters.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_value.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"
#include "client/views/item_combiner.h"
#include "utilities/exceptions.h"
#include "utilities/logger.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

enum : int { kActionInsert = 1, kActionReplace = 2, kActionDelete = 3, kActionSpecialUpdate = 5 };
constexpr int32_t kItemTag = 82;
constexpr int32_t kStatusTag = 5;
constexpr int32_t kStatusCodeTag = 47;
constexpr int32_t kValueTag = 69;
constexpr int32_t kRecallRuleParameter = 35;
constexpr const char* kItemDatabase = "DEFAULT";

// Builds a detached element with tag type 4, a numeric tag and empty content. The caller owns it
// until it is passed to AddElement, and the pointer that call returns is the one to keep using.
std::unique_ptr<TXarTaggedElement> NewElement(int32_t tag, int32_t occurrence = 1)
{
    TBERValue raw = TBERValue::Sequence(ber_tables::TaggedElement);
    raw[0] = TBERValue::Integer(4);
    raw[1] = TBERValue::Choice(2, TBERValue::Integer(tag));
    raw[2] = TBERValue::Integer(occurrence);
    raw[3] = TBERValue::Choice(ckElementEmpty, TBERValue::Null());
    return std::make_unique<TXarTaggedElement>(std::move(raw));
}

// A null parent gives null, so lookups can be nested without a test at each step.
TXarTaggedElement* ChildOf(const TXarTaggedElement* parent, int32_t tag)
{
    return parent ? parent->FindElementByOccurrence({{4, tag, -1}}) : nullptr;
}

using grs1::IntegerOf;
using grs1::TextOf;

// A date is taken from plain date content first, then from external content. A missing element or
// content of some other kind gives the fallback, so a caller can't tell those two apart unless it
// tests the element itself.
TDateTime DateOf(const TXarTaggedElement* element, TDateTime fallback)
{
    if (!element) return fallback;
    const ElementValue content = element->GetContent();
    if (content.GetType() == ElementValue::TType::DateTime) return content.GetDateTime();
    if (element->GetContentKind() == ckExternal) return element->GetExternalDate().GetDateTime();
    return fallback;
}

// Accepts null, and a tag value that can't be read as an integer counts as no match instead of
// letting the exception out. The constructors and CreateProperStatus rely on this to test an
// element before they use it.
bool IsElement(const TXarTaggedElement* element, int32_t tag)
{
    if (!element || element->GetTagType() != 4) return false;
    try {
        return element->GetTagValue().AsInteger() == tag;
    } catch (const std::exception&) {
        return false;
    }
}

// Pads a single digit from 1 to 9 only: "7" becomes "07", while "0", "12" and "" come back
// unchanged.
std::string ZeroPadded(const std::string& value)
{
    return value.size() == 1 && value[0] >= '1' && value[0] <= '9' ? "0" + value : value;
}

std::string DateText(TDateTime date) { return FormatDateTime("ddddd tt", date); }

// The legacy message of a circulation status text; its built-in text while
// no message table carries it.
std::string CircStatusMessage(const char* key)
{
    static const std::pair<const char*, const char*> kDefaults[] = {
        {"InHouse", "In-house Due: "}, {"RecallableInHouseBy", "Recallable In-house by: "}, {"Due", "Due: "},
        {"RecallableBy", "Recallable by: "}, {"Reserve", "Reserve Due: "}};
    const std::string text = GetUnitMessage("TItemCircStatus", key);
    // A lookup that echoes the key, alone or with the class name in front, counts as not found.
    // For "Due", both "Due" and "TItemCircStatusDue" lead on to the built-in text.
    if (text != std::string("TItemCircStatus") + key && text != key) return text;
    for (const auto& [name, fallback] : kDefaults)
        if (std::string(name) == key) return fallback;
    // Reached for a key with no built-in text; the caller then gets the echoed key.
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------

TItemStatus::TItemStatus(TXarTaggedElement* element)
{
    // The checks run in this order because the second message reads the element and so needs it to
    // be non-null. The element is borrowed: element_ points into a tree that some other object
    // must keep alive.
    if (!element) throw EInvalidPointer("TItemStatus constructor: received a nil StatusTag value.");
    if (!IsElement(element, kStatusTag))
        throw Exception("TItemStatus constructor: received non-status tag.  Type= " +
                        std::to_string(element->GetTagType()) + ", Value = " + element->GetTagValue().AsString());
    const TXarTaggedElement* code = ChildOf(element, kStatusCodeTag);
    if (!code) throw Exception("TItemStatus constructor: received a status tag with no status code subtag.");
    code_ = IntegerOf(code, 0);
    element_ = element;
}

// A status made from nothing owns its element through owned_ until AddStatus moves that element
// into an item's tree. element_ is set in both states, so the other methods needn't know which one
// applies.
TItemStatus::TItemStatus() : owned_(NewElement(kStatusTag))
{
    // The code subtag is created at once, as SetCode throws when it is missing.
    owned_->AddElement(NewElement(kStatusCodeTag))->SetContent(ElementValue(0));
    element_ = owned_.get();
}

TItemStatus::~TItemStatus() = default;

// The code decides the class: circulation codes give a TItemCircStatus, the rest a
// TItemSpecialStatus. The element is checked before the code is read, so a missing code is refused
// and not taken for 0.
std::unique_ptr<TItemStatus> TItemStatus::CreateProperStatus(TXarTaggedElement* element)
{
    if (!IsElement(element, kStatusTag) || !ChildOf(element, kStatusCodeTag))
        throw Exception("TItemStatus.CreateProperStatus: could not create a status");
    const int32_t code = IntegerOf(ChildOf(element, kStatusCodeTag), 0);
    if (IsCirculationStatus(code)) return std::make_unique<TItemCircStatus>(element);
    return std::make_unique<TItemSpecialStatus>(element);
}

void TItemStatus::SetCode(int32_t code)
{
    if (code == code_) return;
    TXarTaggedElement* child = ChildOf(element_, kStatusCodeTag);
    if (!child) throw Exception("TItemStatus: Cannot set status code, tag is missing");
    // The tree is written before the cached code, so if the write throws, code_ still agrees with
    // the element.
    child->SetContent(ElementValue(code));
    code_ = code;
}

TDateTime TItemStatus::ChildDate(int32_t tag, TDateTime fallback) const
{
    return DateOf(ChildOf(element_, tag), fallback);
}

TConnection* TItemStatus::OwnerConnection() const { return owner_ ? GetObjectConnection(owner_) : nullptr; }

// ---------------------------------------------------------------------------

TItemCircStatus::TItemCircStatus(TXarTaggedElement* element) : TItemStatus(element)
{
    // The fields are read once, here; GetText works from these copies and not from the tree. A
    // missing date becomes 0.
    dueDate_ = ChildDate(49, 0);
    checkOutDate_ = ChildDate(54, 0);
    recallDate_ = ChildDate(56, 0);
    note_ = TextOf(ChildOf(element, 58));
}

std::string TItemCircStatus::GetText() const
{
    // Without an owner there is no connection to ask for the recall rule, so the text is just the
    // code and a blank, as for a code the switch doesn't know.
    if (!GetOwner()) return std::to_string(GetCode()) + " ";
    int32_t recallRule = 0;
    // A rule that can't be read counts as 0, which selects the plain due texts below; a failed
    // lookup must not stop the item from being displayed.
    if (TConnection* connection = OwnerConnection()) try {
            recallRule = connection->GetCirculationParameters().GetRecallRule();
        } catch (const std::exception&) {
            recallRule = 0;
        }
    const auto message = [](const char* key) { return CircStatusMessage(key); };
    const auto withNote = [this](const std::string& text) { return note_.empty() ? text : note_ + ", " + text; };
    switch (GetCode()) {
    case 1:
        // Under recall rule 1 an in-house loan shows its recall date, and the note is left out.
        if (recallRule == 1) return message("RecallableInHouseBy") + DateText(recallDate_);
        return withNote(message("InHouse") + DateText(dueDate_));
    case 2:
        // The recall date is shown only under rule 1 and only when the item is due later than
        // that. Due on the 20th and recallable on the 10th gives "Recallable by" the 10th; due on
        // the 10th and recallable on the 20th gives "Due" the 10th.
        if (recallRule != 1 || dueDate_ <= recallDate_) return withNote(message("Due") + DateText(dueDate_));
        return message("RecallableBy") + DateText(recallDate_);
    case 9903:
        return withNote(message("Reserve") + DateText(dueDate_));
    default:
        return std::to_string(GetCode()) + " ";
    }
}

// ---------------------------------------------------------------------------

TItemSpecialStatus::TItemSpecialStatus(TXarTaggedElement* element) : TItemStatus(element)
{
    // For both locations -1 means absent, and GetText prints no place for it. The start date falls
    // back to the current date, not to 0.
    location_ = IntegerOf(ChildOf(element, 51), -1);
    toLocation_ = IntegerOf(ChildOf(element, 52), -1);
    startDate_ = ChildDate(53, Date());
    reportNumber_ = IntegerOf(ChildOf(element, 55), 0);
}

TItemSpecialStatus::TItemSpecialStatus() : startDate_(Date()) {}

// Unlike SetCode, this creates the subtag when it is missing, since a status may exist without a
// location. An unchanged value returns early, so setting -1 on a status that has no location adds
// nothing to the tree.
void TItemSpecialStatus::SetLocation(int32_t location)
{
    if (location == location_) return;
    TXarTaggedElement* child = ChildOf(GetElement(), 51);
    if (!child) child = GetElement()->AddElement(NewElement(51));
    child->SetContent(ElementValue(location));
    location_ = location;
}

std::string TItemSpecialStatus::GetText() const
{
    TConnection* connection = OwnerConnection();
    if (IsStackRequestStatus(GetCode())) {
        static const char* const kStackTexts[] = {"Requested to", "In transit to", "At", "Out to reader at",
                                                  "=> Stacks"};
        const std::string key = "ItemStatus" + std::to_string(GetCode());
        // The table index is the code less 9000, so 9002 gives "At". The codes let through by the
        // test above must therefore stay within 9000 to 9004; a further code needs its own table
        // entry.
        std::string text = ItemUpdateText("ASRModule", key.c_str(), kStackTexts[GetCode() - 9000]);
        // Codes up to 9001 name the destination, 9002 and 9003 the current location, and 9004 no
        // place at all. With location 12 and no connection, 9002 reads "At 12" if the built-in
        // text is used.
        const int32_t place = GetCode() <= 9001 ? toLocation_ : GetCode() <= 9003 ? location_ : -1;
        if (place != -1)
            text += " " + (connection ? connection->GetCirculationParameters().GetLocationName(place)
                                      : std::to_string(place));
        return text;
    }
    // GetOwner() can be dereferenced here because OwnerConnection gives null for a status without
    // an owner.
    if (connection) return connection->GetCirculationParameters().GetNameForInstitution(GetCode(), GetOwner()->GetLocation());
    return std::to_string(GetCode());
}

// ---------------------------------------------------------------------------

TItemRecord::TItemRecord() : TItemRecord(NewElement(kItemTag)) {}

// The common constructor behind the others. It accepts tag 82 or tag 6, and borrows the element.
// The owner is set before the statuses load, and an element that is in no record leaves it unset.
// A status that can't be built throws, and the construction fails with it.
TItemRecord::TItemRecord(TXarTaggedElement* element, TReaderItem) : TXarOvelItemRecord(element)
{
    if (!element || element->GetTagType() != 4 || (!IsElement(element, kItemTag) && !IsElement(element, 6)))
        throw Exception("TXarOvelItemRecord.Create requires valid ItemElement");
    if (element->GetRecord()) SetOwner(element->GetRecord());
    LoadStatuses();
}

// The delegated constructor runs first and refuses a null element, so the body can dereference it.
TItemRecord::TItemRecord(TXarTaggedElement* element) : TItemRecord(element, TReaderItem{})
{
    // Freed after its record or before it: the record lives as long as we do.
    if (TXarRecord* record = element->GetRecord()) elementRecord_ = record->GetInterface<IInterface>();
}

// Ownership is taken only after the delegated constructor has succeeded. If that one throws, the
// parameter still owns the element and frees it.
TItemRecord::TItemRecord(std::unique_ptr<TXarTaggedElement> element) : TItemRecord(element.get(), TReaderItem{})
{
    owned_ = std::move(element);
}

// Uses the reader constructor directly, so elementRecord_ stays empty and the item does not keep
// its record alive. Something else must hold that record for as long as the item is in use.
TPartialPtr<TItemRecord> TItemRecord::CreateForReader(TXarTaggedElement* element)
{
    return MakePartial<TItemRecord>(element, TReaderItem{});
}

TItemRecord::~TItemRecord()
{
    // Statuses point back to this item and into its tree, so they go first, while both still
    // exist.
    statuses_.clear();
}

// The constructor rebuilds the statuses from the copied tree, so they point into the copy and not
// into this item. The two flags are not part of the tree and have to be carried over by hand.
TPartialPtr<TItemRecord> TItemRecord::Copy() const
{
    auto copy = MakePartial<TItemRecord>(TXarTaggedElement::CreateCopy(GetElement()));
    copy->singleItemSave_ = singleItemSave_;
    copy->AddHoldings863 = AddHoldings863;
    return copy;
}

void TItemRecord::Assign(const TItemRecord* source)
{
    if (!source || source == this) return;
    // The copy is made before anything here changes, so a failure while copying leaves this item
    // as it was.
    std::unique_ptr<TXarTaggedElement> copy = TXarTaggedElement::CreateCopy(source->GetElement());
    SetOwner(nullptr);
    singleItemSave_ = source->singleItemSave_;
    // Statuses and the cached lists belong to the old tree and must go before it does. The new
    // element is set before owned_ and elementRecord_ release what the old one lived in, so the
    // item never keeps a pointer to a freed element. The statuses are loaded last, from the new
    // tree.
    statuses_.clear();
    oldBarcodes_.reset();
    invoiceFees_.reset();
    SetElement(copy.get());
    owned_ = std::move(copy);
    elementRecord_.reset();
    LoadStatuses();
}

// Occurrences are taken from 1 upwards and the first one missing ends the search, so with 1, 2 and
// 4 present only 1 and 2 load. Statuses are appended, so a caller that reloads must clear the list
// first, as Assign does.
void TItemRecord::LoadStatuses()
{
    for (int occurrence = 1;; ++occurrence) {
        TXarTaggedElement* element = GetElement()->FindElement({{4, kStatusTag, occurrence}});
        if (!element) break;
        std::unique_ptr<TItemStatus> status = TItemStatus::CreateProperStatus(element);
        status->owner_ = this;
        statuses_.push_back(std::move(status));
    }
}

TXarTaggedElement* TItemRecord::Find(int32_t tag) const { return ChildOf(GetElement(), tag); }

namespace {

void LogUnconverted(int32_t tag, const std::exception& e)
{
    TLogger& log = GetLogger();
    if (log.IsEnabled()) log.Log("item tag %d read as absent: %s\n", static_cast<int>(tag), e.what());
}

}  // namespace

ElementValue TItemRecord::ReadTag(int32_t tag) const
{
    const TXarTaggedElement* element = Find(tag);
    return element ? element->GetContent() : ElementValue();
}

// The flag is true when the tag is absent, which separates a missing tag from one that is present
// with empty content.
std::pair<ElementValue, bool> TItemRecord::ReadOptionalTag(int32_t tag) const
{
    const TXarTaggedElement* element = Find(tag);
    return {element ? element->GetContent() : ElementValue(), element == nullptr};
}

// A missing tag and a value that won't convert both give the caller's fallback, but only the
// second is logged. Text and Boolean work the same way, with "" and false as their fallbacks.
int32_t TItemRecord::Integer(int32_t tag, int32_t absent) const
{
    const TXarTaggedElement* element = Find(tag);
    if (!element) return absent;
    try {
        return element->GetContent().AsInteger();
    } catch (const std::exception& e) {
        LogUnconverted(tag, e);
        return absent;
    }
}

std::string TItemRecord::Text(int32_t tag) const
{
    const TXarTaggedElement* element = Find(tag);
    if (!element) return "";
    try {
        return element->GetContent().AsString();
    } catch (const std::exception& e) {
        LogUnconverted(tag, e);
        return "";
    }
}

bool TItemRecord::Boolean(int32_t tag) const
{
    const TXarTaggedElement* element = Find(tag);
    if (!element) return false;
    try {
        return element->GetContent().AsBoolean();
    } catch (const std::exception& e) {
        LogUnconverted(tag, e);
        return false;
    }
}

TDateTime TItemRecord::Date(int32_t tag, TDateTime absent) const
{
    const TXarTaggedElement* element = Find(tag);
    if (!element) return absent;
    // -1 stands for "no date found" here, so that a stored date of 0 is still returned as a date
    // and is not logged as unreadable.
    const TDateTime date = DateOf(element, -1);
    if (date == -1) {
        LogUnconverted(tag, Exception("not a date"));
        return absent;
    }
    return date;
}

// The result is null when the tag is absent, so callers must test it before use.
std::unique_ptr<TCurrencyUnit> TItemRecord::Amount(int32_t tag) const
{
    const TXarTaggedElement* element = Find(tag);
    return element ? element->GetCurrencyUnit() : nullptr;
}

// Removes every occurrence, not just the first, so that a getter can't find an older duplicate
// after a write.
void TItemRecord::RemoveTag(int32_t tag)
{
    while (TXarTaggedElement* child = Find(tag)) GetElement()->RemoveElement(child);
}

// An unassigned or null value means "remove the tag"; an empty string or a zero is not treated
// that way here and is written as content. After a write the tag has a single element with
// occurrence 1, even if there were several before.
void TItemRecord::WriteTag(int32_t tag, const ElementValue& value)
{
    if (value.IsUnassigned() || value.IsNull()) {
        RemoveTag(tag);
        return;
    }
    // A content that cannot be written leaves the old one in place.
    std::unique_ptr<TXarTaggedElement> child = NewElement(tag);
    child->SetContent(value);
    RemoveTag(tag);
    GetElement()->AddElement(std::move(child));
}

// Children with another tag are skipped, and the rest are returned in tree order. An absent list
// and an empty one both give an empty vector.
std::vector<std::string> TItemRecord::ReadValueList(int32_t tag) const
{
    std::vector<std::string> values;
    const TXarTaggedElement* list = Find(tag);
    if (!list) return values;
    for (int i = 0; i < list->GetChildCount(); ++i)
        if (IsElement(list->GetChild(i), kValueTag)) values.push_back(TextOf(list->GetChild(i)));
    return values;
}

// The new list is complete before the old one is removed, so a failure while building it changes
// nothing. An empty vector still writes the tag, with no values under it; it doesn't remove it.
void TItemRecord::WriteValueList(int32_t tag, const std::vector<std::string>& values)
{
    std::unique_ptr<TXarTaggedElement> list = NewElement(tag);
    // An empty list is an empty subtree.
    list->RemoveElement(list->AddElement(NewElement(kValueTag)));
    int occurrence = 0;
    // Values are numbered from 1 in the order given, so {"a", "b"} becomes occurrences 1 and 2.
    for (const std::string& value : values) list->AddElement(NewElement(kValueTag, ++occurrence))->SetContent(value);
    RemoveTag(tag);
    GetElement()->AddElement(std::move(list));
}

int32_t TItemRecord::GetItemID() const { return IntegerOf(Find(1), 0); }
void TItemRecord::SetItemID(int32_t id) { WriteTag(1, ElementValue(id)); }
int32_t TItemRecord::GetLocation() const { return IntegerOf(Find(2), 0); }
void TItemRecord::SetLocation(int32_t location) { WriteTag(2, ElementValue(location)); }
int32_t TItemRecord::GetCopyNumber() const { return IntegerOf(Find(3), 0); }
int32_t TItemRecord::GetShelfLocation() const { return IntegerOf(Find(4), 0); }
void TItemRecord::SetShelfLocation(int32_t location) { WriteTag(4, ElementValue(location)); }
void TItemRecord::SetLoanPeriod(int32_t period) { WriteTag(6, ElementValue(period)); }
void TItemRecord::SetItemURL(const std::string& url) { WriteTag(13, ElementValue(url)); }
std::string TItemRecord::GetFlags() const { return TextOf(Find(24)); }
void TItemRecord::SetFlags(const std::string& flags) { WriteTag(24, ElementValue(flags)); }
// The first flag must be 'Y' and the text at least four characters long: "YNNN" allows requests,
// while "Y" and "NYYY" do not.
bool TItemRecord::AllowsRequests() const
{
    const std::string flags = GetFlags();
    return flags.size() >= 4 && flags[0] == 'Y';
}
std::string TItemRecord::GetBarcode() const { return TextOf(Find(25)); }
void TItemRecord::SetBarcode(const std::string& barcode) { WriteTag(25, ElementValue(barcode)); }
void TItemRecord::SetUnits(const std::string& units) { WriteTag(26, ElementValue(units)); }
std::string TItemRecord::GetCallNumber() const { return TextOf(Find(27)); }
int32_t TItemRecord::GetParentRecordType() const { return IntegerOf(Find(31), 0); }
void TItemRecord::SetParentRecordType(int32_t type) { WriteTag(31, ElementValue(type)); }
int32_t TItemRecord::GetParentRecordID() const { return IntegerOf(Find(32), 0); }
void TItemRecord::SetParentRecordID(int32_t id) { WriteTag(32, ElementValue(id)); }
std::string TItemRecord::GetSecondCallNumber() const { return TextOf(Find(33)); }
std::string TItemRecord::GetUnitsSortKey() const { return TextOf(Find(34)); }
// A missing tag, or a value that isn't a boolean, reads as not masked. BuildUnlock sends this
// result to the server as the masking state.
bool TItemRecord::IsMasked() const
{
    const TXarTaggedElement* element = Find(59);
    try {
        return element && element->GetContent().AsBoolean();
    } catch (const std::exception&) {
        return false;
    }
}
void TItemRecord::SetMasked(bool masked) { WriteTag(59, ElementValue(masked)); }
void TItemRecord::SetUnitsType(int32_t type) { WriteTag(63, ElementValue(type)); }
// Pads the caller's own vector in place, so {"3", "12"} is {"03", "12"} for the caller afterwards
// as well as in the tree. The second setter does the same for tag 68.
void TItemRecord::SetChronologyValues(std::vector<std::string>& values)
{
    for (std::string& value : values) value = ZeroPadded(value);
    WriteValueList(67, values);
}
void TItemRecord::SetChronologyValues2(std::vector<std::string>& values)
{
    for (std::string& value : values) value = ZeroPadded(value);
    WriteValueList(68, values);
}
int32_t TItemRecord::GetStackRequestBlock() const { return IntegerOf(Find(136), 0); }
std::string TItemRecord::GetEPNNumber() const { return TextOf(Find(150)); }
std::string TItemRecord::GetAccessionNumber() const { return TextOf(Find(158)); }
// An absent order reads as -1, not as 0 like the other numbers here, so an item with order 0 can
// be told from one with none.
int32_t TItemRecord::GetDisplayOrder() const { return IntegerOf(Find(169), -1); }
void TItemRecord::SetDisplayOrder(int32_t order) { WriteTag(169, ElementValue(order)); }
bool TItemRecord::IsStackRequestEligible() const { return IntegerOf(Find(201), 0) == 1; }
void TItemRecord::SetDeletionReason(const std::string& reason) { WriteTag(202, ElementValue(reason)); }
void TItemRecord::SetCopyNumber(int32_t number) { WriteTag(3, ElementValue(number)); }

// The tag holds whole hundredths: 1250 is a price of 12.50. An absent or unreadable price is 0.
TDecimalAmount TItemRecord::GetPrice() const { return TDecimalAmount{Integer(14, 0), 2}; }

void TItemRecord::SetPrice(const TDecimalAmount& price)
{
    // The amount is brought to two decimals first, so 12.5 is stored as 1250. The range test comes
    // before the narrowing cast, which would otherwise change the value silently; the largest
    // price that fits is 21474836.47.
    const int64_t hundredths = price.Rescaled(2).Digits;
    if (hundredths < std::numeric_limits<int32_t>::min() || hundredths > std::numeric_limits<int32_t>::max())
        throw ERangeError("The price " + price.ToString() + " is too large for an item.");
    WriteTag(14, ElementValue(static_cast<int32_t>(hundredths)));
}

// A date of 0 stands for "no date" and removes the tag. SetReceiptDate follows the same rule.
void TItemRecord::SetShelvingLocationUntil(TDateTime date)
{
    if (date == 0) RemoveTag(18);
    else WriteDate(18, date);
}

// An absent or empty tag gives -1, but text that isn't wholly a number throws. "12" gives 12;
// "12a", " 5" and a number too large for 32 bits are all refused.
int32_t TItemRecord::GetReserveItemClass() const
{
    const std::string text = Text(40);
    if (text.empty()) return -1;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

// Date is qualified because the member of the same name hides the free function. Without a usable
// stored date the current one is returned, so the result doesn't show whether the tag was there.
TDateTime TItemRecord::GetReceiptDate() const { return Date(121, halvex::Date()); }

void TItemRecord::SetReceiptDate(TDateTime date)
{
    if (date == 0) RemoveTag(121);
    else WriteDate(121, date);
}

void TItemRecord::SetOriginalPurchasePrice(const TCurrencyUnit* amount)
{
    std::unique_ptr<TXarTaggedElement> child;
    // The new element is filled before the old one is removed, so an amount that can't be written
    // leaves the stored price alone. A null amount just clears the tag.
    if (amount) {
        child = NewElement(175);
        child->SetIntUnitContent(amount->GetIntUnitRecord());
    }
    RemoveTag(175);
    if (child) GetElement()->AddElement(std::move(child));
}

int32_t TItemRecord::GetLastInventoriedBy() const
{
    const auto [value, absent] = ReadOptionalTag(195);
    return absent ? -1 : Integer(195, -1);
}

// Built from the tree on the first call and then kept; Assign drops it so that the next call reads
// the new tree. The reference is therefore invalid after an Assign. GetInvoiceFees works the same
// way.
const TOldItemBarcodeList& TItemRecord::GetOldBarcodes()
{
    if (!oldBarcodes_) oldBarcodes_ = std::make_unique<TOldItemBarcodeList>(TOldItemBarcodeFactory::CreateList(GetElement()));
    return *oldBarcodes_;
}

const TItemInvoiceFeeList& TItemRecord::GetInvoiceFees()
{
    if (!invoiceFees_) invoiceFees_ = std::make_unique<TItemInvoiceFeeList>(TItemInvoiceFeeFactory::CreateList(GetElement()));
    return *invoiceFees_;
}

// Indexes start at 1, and one out of range gives null, whereas DeleteStatus throws for it.
TItemStatus* TItemRecord::GetStatus(int index) const
{
    if (index < 1 || index > GetStatusCount()) return nullptr;
    return statuses_[static_cast<size_t>(index - 1)].get();
}

bool TItemRecord::HasStatus(int32_t code) const
{
    for (const auto& status : statuses_)
        if (status->GetCode() == code) return true;
    return false;
}

void TItemRecord::AddStatus(std::unique_ptr<TItemStatus> status)
{
    if (!status) return;
    // A status that owns its element gives it to the item's tree, and element_ is set to what the
    // tree now holds. A status that already borrows its element is only listed, and its element
    // stays where it is.
    if (status->owned_) status->element_ = GetElement()->AddElement(std::move(status->owned_));
    status->owner_ = this;
    statuses_.push_back(std::move(status));
}

void TItemRecord::DeleteStatus(int index)
{
    if (index < 1 || index > GetStatusCount()) throw ERangeError("OvelItemRecord: delete status index out of bounds");
    auto at = statuses_.begin() + (index - 1);
    // The element pointer is fetched first because erasing the entry destroys the status that
    // holds it. The status goes before its element so that it never points to a removed one.
    TXarTaggedElement* element = (*at)->GetElement();
    statuses_.erase(at);
    GetElement()->RemoveElement(element);
}

// Text that isn't wholly an integer gives -1: "120" sets 120, while "" and "12x" set -1. As -1 is
// not 0, BuildSearch then looks for that ID and doesn't fall back to the barcode.
void TItemRecord::SetRecordId(const std::string& text)
{
    int32_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    SetItemID(text.empty() || error != std::errc() || end != text.data() + text.size() ? -1 : id);
}

// A non-zero ID is always preferred. Otherwise the first non-empty key wins: barcode, then EPN,
// then accession number, then for an open the second call number. With none of them the search
// goes out for ID "0".
IRecordCommandPtr TItemRecord::BuildSearch(bool modLock) const
{
    const int32_t id = GetItemID();
    if (id == 0) {
        if (!GetBarcode().empty())
            return std::make_shared<TItemRecordSearch>(GetBarcode(), modLock, kItemDatabase, kUseItemBarcode);
        if (!GetEPNNumber().empty())
            return std::make_shared<TItemRecordSearch>(GetEPNNumber(), modLock, kItemDatabase, kUseItemEPN);
        if (!GetAccessionNumber().empty())
            return std::make_shared<TItemRecordSearch>(GetAccessionNumber(), modLock, kItemDatabase,
                                                       kUseItemAccession);
        // Only an open looks an item up by its second call number.
        if (!modLock && !GetSecondCallNumber().empty())
            return std::make_shared<TItemRecordSearch>(GetSecondCallNumber(), modLock, kItemDatabase,
                                                       kUseItemSecondCallNumber);
    }
    return std::make_shared<TItemRecordSearch>(std::to_string(id), modLock, kItemDatabase, kUseItemId);
}

IRecordCommandPtr TItemRecord::BuildOpen() { return BuildSearch(false); }
IRecordCommandPtr TItemRecord::BuildLock() { return BuildSearch(true); }

IRecordCommandPtr TItemRecord::BuildNew()
{
    // A parent of type 104 asks for the defaults that go with the parent's ID; any other parent
    // asks for record "0".
    if (GetParentRecordType() == 104)
        return std::make_shared<TItemRecordSearch>(std::to_string(GetParentRecordID()), false, "DEFAULT-ITEMDEFAULTS",
                                                   12104);
    return std::make_shared<TItemRecordSearch>("0", false, "DEFAULT-ITEMDEFAULTS", 0);
}

// The command copies the item's tree and reads its ID at this point, so later edits to the item
// don't reach the server through it. It also keeps a bare pointer to the item, which must outlive
// the command. An item with ID 0 is inserted instead of replaced.
IRecordCommandPtr TItemRecord::BuildSave() { return std::make_shared<TItemRecordUpdate>(kActionReplace, this); }
IRecordCommandPtr TItemRecord::BuildDelete() { return std::make_shared<TItemRecordUpdate>(kActionDelete, this); }
IRecordCommandPtr TItemRecord::BuildMask(bool flag)
{
    auto command = std::make_shared<TItemRecordUpdate>(kActionSpecialUpdate, this, flag);
    // Marks the command as a real change of masking, which makes Execute check the user's
    // permission before sending.
    command->SetMaskChange(true);
    return command;
}
IRecordCommandPtr TItemRecord::BuildUnlock()
{
    // Shares its action with BuildMask but sends the current masking state, so that stays as the
    // item has it. It isn't marked as a mask change and so needs no masking permission.
    return std::make_shared<TItemRecordUpdate>(kActionSpecialUpdate, this, IsMasked());
}
IRecordCommandPtr TItemRecord::BuildBatchSave() { return std::make_shared<TBatchItemRecordUpdate>(kActionReplace, this); }
IRecordCommandPtr TItemRecord::BuildBatchDelete()
{
    return std::make_shared<TBatchItemRecordDelete>(kActionDelete, this);
}

// ---------------------------------------------------------------------------

TItemRecordSearch::TItemRecordSearch(std::string term, bool modLock, std::string databaseName, int useAttribute)
    : TRecordSearch(term, modLock, databaseName, useAttribute),
      modLock_(modLock),
      databaseName_(std::move(databaseName)),
      useAttribute_(useAttribute)
{
    SetRecordSyntax(GRS1RecordSyntax);
}

namespace {

// Whether the item is the one a search term names (by the use it went under).
bool ItemMatches(TXarOvelItemRecord& item, const std::string& term, int use)
{
    switch (use) {
    case kUseItemId: return item.GetElementText(1) == term;
    case kUseItemBarcode: return item.GetElementText(25) == term;
    case kUseItemEPN: return item.GetElementText(150) == term;
    case kUseItemAccession: return item.GetElementText(158) == term;
    case kUseItemSecondCallNumber: return item.GetElementText(33) == term;
    // An unknown use matches nothing, which leaves the caller with the first item.
    default: return false;
    }
}

}  // namespace

bool TItemRecordSearch::Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter,
                                TCommandRecord& record)
{
    // The search fills a local result, so the caller's record stays untouched unless an item is
    // really found.
    TCommandRecord found;
    if (!TRecordSearch::Execute(connection, reporter, found)) return false;
    auto* opac = dynamic_cast<IOPACRecord*>(found.Record);
    TXarOvelItemRecord* item = nullptr;
    if (opac && opac->GetItemCount() > 0) {
        // The first item is the fallback if none matches the term exactly as text, for example
        // when the stored barcode is spelled differently from the one searched for.
        item = opac->GetItem(1);
        // A title holding several items yields the one the term names.
        for (int n = 1; n <= opac->GetItemCount(); ++n) {
            TXarOvelItemRecord* candidate = opac->GetItem(n);
            if (candidate && ItemMatches(*candidate, GetTerm(), useAttribute_)) {
                item = candidate;
                break;
            }
        }
    }
    if (!item || !item->GetElement()) {
        reporter.AddMessage("ItemRecordSearch: search result was not an item");
        return false;
    }
    // The element belongs to the found record, so it is copied before that record is released. The
    // copy takes the connection as its owner, which its statuses need to look up names and rules.
    auto copy = MakePartial<TItemRecord>(TXarTaggedElement::CreateCopy(item->GetElement()));
    copy->SetOwner(connection->GetConnectionObject());
    found = TCommandRecord();
    // The bare pointer is read before the owning one is moved away; in the other order it would be
    // null.
    record.Record = copy.get();
    record.Owned = std::move(copy);
    return true;
}

// ---------------------------------------------------------------------------

namespace {

TPartialPtr<TXarGenericRecord> UpdateRecordOf(const TItemRecord& item)
{
    auto record = MakePartial<TXarGenericRecord>(GRS1RecordSyntax);
    // The request works on a copy, so the item keeps its own tree and sending can't alter it. The
    // extra tag 193 goes beside the item in the record and never into the item itself.
    record->GetRoot()->AddElement(TXarTaggedElement::CreateCopy(item.GetElement()));
    if (item.GetSingleItemSave()) record->GetRoot()->AddElement(NewElement(193))->SetContent(ElementValue(false));
    return record;
}

// A replace of an item the server has not numbered is an insert.
int EffectiveAction(int action, const TItemRecord& item)
{
    return action == kActionReplace && item.GetItemID() == 0 ? kActionInsert : action;
}

// The whole text must be a number that fits 64 bits: "42" passes, "42 " and "" do not. TakeSuccess
// cuts its text at the first blank for this reason.
bool IsInteger(const std::string& text)
{
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

}  // namespace

TItemRecordUpdate::TItemRecordUpdate(int action, TItemRecord* item, TPartialPtr<TItemRecord>* owned, bool mask)
    : TItemUpdateRecordHolder{UpdateRecordOf(*item)},
      TRecordESUpdate(EffectiveAction(action, *item), UpdateRecord.get(), std::to_string(item->GetItemID())),
      item_(item),
      owned_(owned ? std::move(*owned) : nullptr),
      mask_(mask),
      recordIdText_(std::to_string(item->GetItemID()))
{
}

TItemRecordUpdate::TItemRecordUpdate(int action, TItemRecord* item, bool mask)
    : TItemRecordUpdate(action, item, static_cast<TPartialPtr<TItemRecord>*>(nullptr), mask)
{
}

TItemRecordUpdate::TItemRecordUpdate(int action, TPartialPtr<TItemRecord> item)
    : TItemRecordUpdate(action, item.get(), &item, false)
{
}

TItemRecordUpdate::~TItemRecordUpdate() = default;

std::unique_ptr<TXarESUpdateRequest> TItemRecordUpdate::BuildRequest(const ISearchConnectionPtr& connection, TMode mode,
                                                                     bool longOverdue) const
{
    HX_ASSERT(UpdateRecord != nullptr, "record update: record must be TXarRecord");
    TObject* link = connection->GetConnectionObject();
    std::unique_ptr<TXarESUpdateRequest> request = mode == TMode::BatchDelete
                                                       ? std::make_unique<TXarESItemDeleteRequest>(link)
                                                       : std::make_unique<TXarESUpdateRequest>(link);
    request->SetAction(GetAction());
    request->SetInteger(2, 1);
    // A batch delete names the item by its barcode, not by its ID, and returns before the masking
    // and holdings settings, which don't apply to it.
    if (mode == TMode::BatchDelete) {
        request->AddSuppliedRecord(item_->GetBarcode(), UpdateRecord.get());
        if (longOverdue) request->SetBatchDeleteQualifier();
        return request;
    }
    request->AddSuppliedRecord(recordIdText_, UpdateRecord.get());
    if (GetAction() == kActionSpecialUpdate) {
        auto* connectionObject = dynamic_cast<TConnection*>(link);
        // The callback holds a bare connection pointer, so the request must not outlive the
        // connection. Without a connection object it reports no permission as denied.
        request->SetMasking(mask_, kRecordKindItem, [connectionObject](const std::string& key) {
            return connectionObject && connectionObject->PermissionDenied(key);
        });
    } else if (item_->AddHoldings863) {
        request->SetItemUpdateQualifier();
    }
    return request;
}

// Only the part of the returned ID before the first blank counts: "1234 5" gives "1234". An insert
// fails without a numeric ID, since the new item couldn't be addressed afterwards; the other
// actions go on and keep the ID they have.
bool TItemRecordUpdate::TakeSuccess(const ISearchConnectionPtr& /*connection*/, const std::string& returnedId,
                                    IMessageReporter& out)
{
    std::string id = returnedId;
    const size_t blank = id.find(' ');
    if (blank != std::string::npos) id.resize(blank);
    if (GetAction() == kActionInsert && !IsInteger(id)) {
        out.AddMessage("The server did not provide a record ID.");
        return false;
    }
    if (IsInteger(id)) {
        recordIdText_ = id;
        item_->SetRecordIdText(id);
    }
    return true;
}

// Sends the request and sends it again while a refusal can be lifted by a confirmation. The same
// request object is used each time, so flags set by a confirmation stay on it. The loop ends
// because a refusal whose flag has already been sent is not asked about again.
bool TItemRecordUpdate::Exchange(const ISearchConnectionPtr& connection, IMessageReporter& reporter,
                                 TCommandRecord& record, TMode mode, bool notifyLastServiceable, bool longOverdue)
{
    std::unique_ptr<TXarESUpdateRequest> request = BuildRequest(connection, mode, longOverdue);
    bool lastItemSent = false, cancelSent = false;
    // Set before anything is sent, so the caller can reach the item after a failure too.
    record.Record = item_;
    for (;;) {
        std::unique_ptr<TXarMessage> reply = connection->SendRequest(*request);
        // An interactive run gets a fresh message window for each reply and falls back to the
        // caller's reporter if there is none. Batch runs report to the caller's reporter only.
        std::shared_ptr<IMessageReporter> window =
            mode == TMode::Interactive ? GetItemUpdateDialogs().NewMessageWindow() : nullptr;
        IMessageReporter& out = window ? *window : reporter;
        bool result = false, again = false;
        if (const auto* error = dynamic_cast<const TXarError*>(reply.get())) {
            out.AddMessage(error->GetText());
        } else if (const auto* response = dynamic_cast<const TXarExtendedServicesResponse*>(reply.get())) {
            TExtendedServicesValidator validator(response);
            if (validator.GetSuccess()) {
                result = TakeSuccess(connection, validator.GetRecordId(), out);
                out.AddMessages(validator.GetMessages());
                // The check-in follows only after the update itself has been accepted, and it
                // works by barcode.
                if (result && validator.HasDiagnostic(kDiagCheckInItem))
                    TCheckInHandler::CheckIn(item_->GetBarcode(), connection);
            } else {
                const bool lastItem = validator.HasDiagnostic(kDiagLastServiceableItem);
                const bool cancel = validator.HasDiagnostic(kDiagRequestsCancellable);
                // A refusal that its flag did not lift is final.
                const bool repeated = (lastItem && lastItemSent) || (cancel && cancelSent);
                bool asked = false;
                if (!repeated && mode == TMode::Interactive && (lastItem || cancel)) {
                    asked = true;
                    if (lastItem && cancel) {
                        // Both confirmations are needed when both refusals apply. Declining the
                        // first skips the second question and ends the exchange.
                        again = TLastServiceableHandler::Confirm(*request, true) &&
                                TRequestCancelHandler::Confirm(*request);
                    } else if (lastItem) {
                        again = TLastServiceableHandler::Confirm(*request, true);
                    } else {
                        again = TRequestCancelHandler::Confirm(*request);
                    }
                    // A flag counts as sent only after a yes, so these two variables mirror what
                    // the request now carries.
                    lastItemSent = lastItemSent || (again && lastItem);
                    cancelSent = cancelSent || (again && cancel);
                } else if (!repeated && mode != TMode::Interactive && lastItem) {
                    // With notification on, the caller decides about a last serviceable item, and
                    // RunBatch lets this exception through. Otherwise the batch confirms it by
                    // itself, but only if no requests would have to be cancelled as well; that
                    // case ends as a refusal with its messages reported.
                    if (notifyLastServiceable) throw ELastServiceableNotification("the last serviceable item");
                    if (!cancel) {
                        asked = true;
                        request->SetLastItemConfirmed();
                        lastItemSent = again = true;
                    }
                }
                // A refusal that was put to the user, or confirmed by the batch, isn't reported
                // again as a message.
                if (!asked) out.AddMessages(validator.GetMessages());
            }
        } else {
            // Also covers a null reply, which is reported as "nil".
            out.AddMessage(std::string(ClassName()) + " received message from unexpected class " +
                           (reply ? reply->ClassName() : "nil"));
        }
        if (window) window->ShowIfNotEmpty();
        if (!again) return result;
    }
}

bool TItemRecordUpdate::Execute(const ISearchConnectionPtr& connection, IMessageReporter& reporter,
                                TCommandRecord& record)
{
    bool result = false;
    record.Record = item_;
    try {
        auto* link = dynamic_cast<TConnection*>(connection->GetConnectionObject());
        // Only a command marked by SetMaskChange is checked here. If the connection object isn't a
        // TConnection, the check is skipped and the update is sent.
        if (maskChange_ && link && link->PermissionDenied("recordAccess.itemMasking.alter")) {
            reporter.AddMessage("You are not allowed to change the masking of items.");
        } else {
            result = Exchange(connection, reporter, record, TMode::Interactive, false, false);
        }
    } catch (const std::exception& e) {
        // A failed assertion points to a programming error, so it goes on to the caller, while
        // other exceptions become a message and a false result.
        if (dynamic_cast<const EAssertionFailed*>(&e)) throw;
        reporter.AddMessage(std::string("Update failed with exception ") + e.what());
        result = false;
    }
    // Ownership passes to the caller only on success. After a failure the command still owns the
    // item, and record.Record is valid only as long as the command lives.
    if (result && owned_) record.Owned = std::move(owned_);
    reporter.ShowIfNotEmpty();
    return result;
}

namespace {

template <class F>
bool RunBatch(IMessageReporter& reporter, F&& exchange)
{
    try {
        // The handlers are tried in order, so the notification must be caught ahead of the general
        // one, which would turn it into a message and hide it from the caller.
        return exchange();
    } catch (const ELastServiceableNotification&) {
        throw;
    } catch (const std::exception& e) {
        if (dynamic_cast<const EAssertionFailed*>(&e)) throw;
        reporter.AddMessage(std::string("Update failed with exception ") + e.what());
        return false;
    }
}

}  // namespace

bool TBatchItemRecordUpdate::BatchExecute(const ISearchConnectionPtr& connection, IMessageReporter& reporter,
                                          TCommandRecord& record, bool notifyLastServiceable, bool longOverdue)
{
    return RunBatch(reporter, [&] {
        return Exchange(connection, reporter, record, TMode::Batch, notifyLastServiceable, longOverdue);
    });
}

bool TBatchItemRecordDelete::BatchExecute(const ISearchConnectionPtr& connection, IMessageReporter& reporter,
                                          TCommandRecord& record, bool notifyLastServiceable, bool longOverdue)
{
    record.Record = GetItem();
    // The delete request identifies the item by barcode, so an item without one is refused before
    // anything is sent. The item is put in the record first, so the caller can still see which one
    // failed.
    if (GetItem()->GetBarcode().empty()) {
        reporter.AddMessage("Item " + std::to_string(GetItem()->GetItemID()) +
                            " has no barcode and cannot be deleted by barcode.");
        return false;
    }
    return RunBatch(reporter, [&] {
        return Exchange(connection, reporter, record, TMode::BatchDelete, notifyLastServiceable, longOverdue);
    });
}

// ---------------------------------------------------------------------------

namespace {

std::optional<std::string> ParameterCell(TConnection* connection, int32_t parameter, int32_t number, int column)
{
    if (!connection) return std::nullopt;
    const auto p = connection->GetConfigurationParameter(pkGeneral, parameter);
    if (!p) return std::nullopt;
    // The try stands inside the loop, so an unreadable row is skipped and the search goes on. The
    // first row whose column 0 equals the number supplies the cell; no connection, no parameter or
    // no match gives nullopt, and the callers choose their own fallback.
    for (int row = 0; row < p->GetCount(); ++row) try {
            if (p->GetValue({row, 0}).AsInteger() == number) return p->GetValue({row, column}).AsString();
        } catch (const std::exception&) {
            // A malformed row names nothing.
        }
    return std::nullopt;
}

class TItemStatusServices : public IItemViewServices {
public:
    std::vector<TItemStatusEntry> GetStatuses(TXarOvelItemRecord& item) override
    {
        std::vector<TItemStatusEntry> entries;
        // Items of another class have no status list here and give an empty result. GetStatus
        // counts from 1, so within this range it never returns null.
        if (auto* record = dynamic_cast<TItemRecord*>(&item))
            for (int i = 1; i <= record->GetStatusCount(); ++i)
                entries.push_back({record->GetStatus(i)->GetText(), record->GetStatus(i)->GetDate()});
        return entries;
    }
    // Enumerated units under the captions of the record's 853.
    std::string GetUnitsText(TXarOvelItemRecord& item, const TMARCRec& record, TConnection*,
                             const std::string& language) override
    {
        auto* own = dynamic_cast<TItemRecord*>(&item);
        if (!own) return "";
        // The formatter borrows the item and the record, so it is used up within this call.
        TItemUnitsFormatter formatter(own, nullptr, &record);
        formatter.SetLanguage(language);
        std::string text;
        formatter.GetUnitsText(text);
        return text;
    }
    std::string GetShelfLocationName(TConnection* connection, int32_t number) override
    {
        // An unknown shelf location shows its number, while an unknown collection code below shows
        // nothing.
        return ParameterCell(connection, 101, number, 1).value_or(std::to_string(number));
    }
    std::string GetCollectionCodeName(TConnection* connection, int32_t code) override
    {
        return ParameterCell(connection, 23, code, 2).value_or("");
    }
};

}  // namespace

// Joins enumeration and chronology into one line, with the chronology in brackets. Enumeration
// {"4", "2"} and chronology {"2020", "05"} give "4:2 (2020:05)"; with no enumeration the result is
// "(2020:05)", without a leading blank.
std::string JoinedUnitsText(const TItemRecord& item)
{
    std::string text;
    const auto add = [&text](const std::vector<std::string>& values, const char* separator) {
        for (const std::string& value : values) {
            // Empty values are skipped before the separator is added, so {"4", "", "2"} gives
            // "4:2" and not "4::2".
            if (value.empty()) continue;
            if (!text.empty()) text += separator;
            text += value;
        }
    };
    add(item.GetEnumerationValues(), ":");
    add(item.GetEnumerationValues2(), ":");
    std::string chronology;
    // The helper always appends to text, so the finished enumeration is parked in the other string
    // while the chronology is built. The second swap puts each back in its place; without it the
    // brackets would go round the wrong part.
    std::swap(text, chronology);
    add(item.GetChronologyValues(), ":");
    add(item.GetChronologyValues2(), ":");
    std::swap(text, chronology);
    if (!chronology.empty()) text += (text.empty() ? "(" : " (") + chronology + ")";
    return text;
}

// Sets both hooks for the whole program: the creator makes readers build TItemRecord objects, and
// the services rely on that class when they cast an item. Elements read before this call don't go
// through the creator.
void InstallItemRecordClass()
{
    SetItemRecordCreator([](TXarTaggedElement* element) -> TPartialPtr<TXarOvelItemRecord> {
        return TItemRecord::CreateForReader(element);
    });
    SetItemViewServices(std::make_shared<TItemStatusServices>());
}

// Clears both hooks together, so views aren't left with services for a class that readers no
// longer create.
void UninstallItemRecordClass()
{
    SetItemRecordCreator(nullptr);
    SetItemViewServices(nullptr);
}

}  // namespace halvex
