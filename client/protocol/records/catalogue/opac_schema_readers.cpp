/*
 * Turns the element groups of an OPAC record into objects for items, holdings, acquisition
 * statuses, request counts, circulars and shipments. The item and holdings readers work on demand:
 * a number is checked against the server's count, the element is found by occurrence, and the
 * built record is kept in a map for the next call. The other readers take everything in at once
 * inside SetElement. All of them borrow their element, so it must outlive their use of it. Two
 * process-wide hooks supply the item class and the texts of coded values.
 */
#include "client/protocol/records/catalogue/opac_schema_readers.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "utilities/exceptions.h"
#include "utilities/logger.h"

namespace halvex {

namespace {

using grs1::IntegerOf;
using grs1::TextOf;

// Octet content is read under this one syntax, whichever element it came from.
constexpr const char* kMARC21Syntax = "1.2.840.10003.5.10";

TItemRecordCreator& ItemRecordCreator()
{
    // A function-local static is built on the first call, so a creator can be installed during
    // static initialisation of another module.
    static TItemRecordCreator creator;
    return creator;
}

TXarTaggedElement* FindOwn(const TXarTaggedElement* parent, int32_t tag, int32_t occurrence)
{
    // The path has a single step, so only direct children of type 4 match. Occurrence -1 accepts
    // any occurrence.
    return parent ? parent->FindElementByOccurrence({{4, tag, occurrence}}) : nullptr;
}

// A count element: its value when numeric, else -1 (read again later).
int32_t ReadCount(const TXarTaggedElement* parent, int32_t tag)
{
    const TXarTaggedElement* element = FindOwn(parent, tag, -1);
    // Content that is not numeric yet gives -1, which the counting readers treat as "not known"
    // and do not keep.
    if (!element || element->GetContentKind() != ckNumeric) return -1;
    return element->GetContent().AsInteger();
}

}  // namespace

// The element is borrowed, not copied: the getters below look it up at each call, so the record is
// usable only while the element lives.
TXarOvelItemRecord::TXarOvelItemRecord(TXarTaggedElement* element) : TXarRecord(GRS1RecordSyntax), element_(element)
{
}

TXarTaggedElement* TXarOvelItemRecord::Child(int32_t tag) const
{
    return element_ ? element_->FindElementByOccurrence({{4, tag, -1}}) : nullptr;
}

namespace grs1 {

int32_t IntegerOf(const TXarTaggedElement* element, int32_t fallback)
{
    if (!element) return fallback;
    try {
        // Both a missing element and a failed conversion end in the fallback, and nothing is
        // logged, unlike the circular and shipment views further down.
        return element->GetContent().AsInteger();
    } catch (const std::exception&) {
        return fallback;
    }
}

std::string TextOf(const TXarTaggedElement* element)
{
    if (!element) return "";
    try {
        return element->GetContent().AsString();
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace grs1

namespace {


bool BooleanOf(const TXarTaggedElement* element)
{
    if (!element) return false;
    try {
        return element->GetContent().AsBoolean();
    } catch (const std::exception&) {
        return false;
    }
}


}  // namespace

std::string TXarOvelItemRecord::GetItemURL() const { return TextOf(Child(13)); }
bool TXarOvelItemRecord::UsesLoanMatrix() const
{
    const std::string flags = TextOf(Child(24));
    // The size test comes first because a shorter text has no third position: "NNY" gives true,
    // while "NY" and an absent element give false.
    return flags.size() >= 3 && flags[2] == 'Y';
}
int32_t TXarOvelItemRecord::GetLoanPeriod() const { return IntegerOf(Child(6), 0); }
int32_t TXarOvelItemRecord::GetUnitsType() const { return IntegerOf(Child(63), 0); }
std::string TXarOvelItemRecord::GetUnits() const { return TextOf(Child(26)); }
bool TXarOvelItemRecord::CirculatesPieces() const { return BooleanOf(Child(62)); }
int32_t TXarOvelItemRecord::GetGroupID() const { return IntegerOf(Child(194), 0); }
// Here and for the collection code the fallback is -1, so an absent element can be told from a
// stored 0.
int32_t TXarOvelItemRecord::GetNonParamShelfLocation() const { return IntegerOf(Child(148), -1); }
int32_t TXarOvelItemRecord::GetCollectionCode() const { return IntegerOf(Child(168), -1); }
bool TXarOvelItemRecord::GetFlag135() const { return BooleanOf(Child(135)); }
bool TXarOvelItemRecord::IsBooked() const { return BooleanOf(Child(167)); }
// Content that already is a date and time is returned directly, and any other content is read
// through the element's external date. An absent element gives 0.
TDateTime TXarOvelItemRecord::GetBookingDateTime() const
{
    const TXarTaggedElement* element = Child(199);
    if (!element) return 0;
    const ElementValue content = element->GetContent();
    if (content.GetType() == ElementValue::TType::DateTime) return content.GetDateTime();
    return element->GetExternalDate().GetDateTime();
}
std::string TXarOvelItemRecord::GetElementText(int32_t tag) const
{
    const TXarTaggedElement* element = Child(tag);
    return element ? element->GetDisplayText() : std::string();
}

// Affects only items built afterwards; a reader goes on returning the items it has already built
// until it is cleared.
void SetItemRecordCreator(TItemRecordCreator creator)
{
    ItemRecordCreator() = std::move(creator);
}

// The content kind decides the route, so an element without content of either kind gives nullptr,
// not an exception. Callers must test the result.
TPartialPtr<TXarRecord> RecordOfElement(TXarTaggedElement* element)
{
    if (!element) return nullptr;
    switch (element->GetContentKind()) {
    case ckOctets:
        return TMARCRecFactory::CreateRecord(element->GetContent().AsString(), kMARC21Syntax);
    case ckExternal:
        return element->GetExternalRecord();
    default:
        return nullptr;
    }
}

// Clear is virtual and runs first, so a derived reader drops the objects that wrap the old element
// before the new one is stored. Setting the same element again also discards everything built so
// far.
void TGRS1SchemaReader::SetElement(TXarTaggedElement* element)
{
    Clear();
    element_ = element;
}

// ---------------------------------------------------------------------------

TGRS1OPACItemReader::~TGRS1OPACItemReader()
{
    Clear();
}

// Frees the items handed out by GetItem, so raw pointers to them end here. The two -1 values make
// the next calls read the count and index the children again.
void TGRS1OPACItemReader::Clear()
{
    items_.clear();
    elements_.clear();
    indexedChildren_ = -1;
    count_ = -1;
}

// Finds an item by its occurrence number, not by its position among the children. With children
// 70, 82 (occurrence 1) and 82 (occurrence 2), asking for 2 returns the third child.
TXarTaggedElement* TGRS1OPACItemReader::ItemElement(int n)
{
    if (!element_) return nullptr;
    const auto index = [this] {
        elements_.clear();
        indexedChildren_ = element_->GetChildCount();
        for (int i = 0; i < indexedChildren_; ++i) {
            TXarTaggedElement* child = element_->GetChild(i);
            if (child->GetTagType() != 4) continue;
            // Tag values may be text, and converting one can throw, so the test is made per child
            // and one such tag does not end the pass.
            try {
                if (child->GetTagValue().AsInteger() != 82) continue;
            } catch (const std::exception&) {
                continue;  // a text tag names no item
            }
            // emplace does not overwrite an existing key, which is why the earlier child wins when
            // an occurrence number is repeated.
            elements_.emplace(child->GetTagOccurrence(), child);  // the first of an occurrence
        }
    };
    // The child count serves as the sign of change. It starts at -1, which no real count equals,
    // so the first call builds the index.
    if (indexedChildren_ != element_->GetChildCount()) index();
    auto found = elements_.find(n);
    // A miss may mean that children were replaced while their number stayed the same, so the index
    // is built once more before the item is reported absent.
    if (found == elements_.end()) {
        index();
        found = elements_.find(n);
    }
    return found == elements_.end() ? nullptr : found->second;
}

int TGRS1OPACItemReader::GetCount()
{
    // Only a count of 0 or more is kept. While the element is missing, not numeric or negative,
    // each call reads it again and reports 0.
    if (count_ < 0) count_ = ReadCount(element_, 85);
    return count_ < 0 ? 0 : count_;
}

TXarOvelItemRecord* TGRS1OPACItemReader::GetItem(int n)
{
    // Numbers start at 1. As long as the count reads as 0, every number is out of range and
    // throws.
    if (n < 1 || n > GetCount()) throw ERangeError("TXarOvelOPACRecord: bad item index");
    auto built = items_.find(n);
    if (built != items_.end()) return built->second.get();
    TXarTaggedElement* element = ItemElement(n);
    // The failure is not stored, so a later call can still succeed once the element has arrived.
    if (!element) return nullptr;
    const TItemRecordCreator& creator = ItemRecordCreator();
    TPartialPtr<TXarOvelItemRecord> item = creator ? creator(element) : MakePartial<TXarOvelItemRecord>(element);
    if (!item) return nullptr;
    // The item gets as its owner the record its element belongs to, not this reader.
    item->SetOwner(element->GetRecord());
    // The map owns the item and the caller gets a borrowed pointer, valid until Clear or
    // SetElement.
    return (items_[n] = std::move(item)).get();
}

// ---------------------------------------------------------------------------

TGRS1OPACHoldingsReader::~TGRS1OPACHoldingsReader()
{
    Clear();
}

// Dropping the item readers also frees their items, so references from GetItemReader and pointers
// taken through them end here.
void TGRS1OPACHoldingsReader::Clear()
{
    holdings_.clear();
    itemReaders_.clear();
    count_ = -1;
}

int TGRS1OPACHoldingsReader::GetCount()
{
    // Follows the same rule as the item count: a negative result is read again at the next call.
    if (count_ < 0) count_ = ReadCount(element_, 86);
    return count_ < 0 ? 0 : count_;
}

void TGRS1OPACHoldingsReader::CheckIndex(int n)
{
    if (n < 1 || n > GetCount()) throw ERangeError("bad holdings index");
}

TXarTaggedElement* TGRS1OPACHoldingsReader::GetHoldingsElement(int n) const
{
    return FindOwn(element_, 83, n);
}

// Expects a subtree whose (4, 70) child carries the record itself. A number in range can still
// give nullptr when the element, its subtree or a readable record is not there, and the next call
// tries again.
TXarRecord* TGRS1OPACHoldingsReader::GetHoldings(int n)
{
    CheckIndex(n);
    auto built = holdings_.find(n);
    if (built != holdings_.end()) return built->second.get();
    TXarTaggedElement* holdings = GetHoldingsElement(n);
    if (!holdings || holdings->GetContentKind() != ckSubtree) return nullptr;
    TPartialPtr<TXarRecord> record = RecordOfElement(FindOwn(holdings, 70, -1));
    if (!record) return nullptr;
    record->SetOwner(holdings->GetRecord());
    return (holdings_[n] = std::move(record)).get();
}

TGRS1OPACItemReader& TGRS1OPACHoldingsReader::GetItemReader(int n)
{
    CheckIndex(n);
    // Indexing the map creates an empty entry on first use. The reader lives on the heap, so the
    // returned reference stays valid when other entries are added.
    auto& reader = itemReaders_[n];
    if (!reader) reader = std::make_unique<TGRS1OPACItemReader>(nullptr);
    // If the holdings element is not there yet, the reader stays unbound and counts 0 items. Each
    // later call tries to bind it again, and once bound it keeps its element and its items.
    if (!reader->GetElement()) reader->SetElement(GetHoldingsElement(n));
    return *reader;
}

// ---------------------------------------------------------------------------

TGRS1OPACAcqReader::TGRS1OPACAcqReader(TXarTaggedElement* element) : TGRS1SchemaReader(nullptr)
{
    // The base gets nullptr and the filling happens here, when statuses_ already exists. The
    // qualified name states that this class's version runs, as virtual calls in a constructor do
    // not reach a derived class.
    TGRS1OPACAcqReader::SetElement(element);
}

void TGRS1OPACAcqReader::SetElement(TXarTaggedElement* element)
{
    TGRS1SchemaReader::SetElement(element);
    // Each status holds the next one.
    for (TXarTaggedElement* status = FindOwn(element, 100, 1); status; status = FindOwn(status, 100, 1)) {
        // Walks down a chain, not along siblings: status 0 is the child (4, 100) of the element,
        // status 1 the child (4, 100) of status 0. A status that is not a subtree is stored as
        // nullptr to keep its position, so GetStatus can return nullptr for a valid index.
        statuses_.push_back(status->GetContentKind() == ckSubtree ? std::make_unique<TXarAcqzBibStatusRecord>(status)
                                                                  : nullptr);
    }
}

TXarAcqzBibStatusRecord* TGRS1OPACAcqReader::GetStatus(int i) const
{
    // Indexes start at 0 here, as for circulars and shipments, while items and holdings count from
    // 1.
    if (i < 0 || i >= GetCount()) throw ERangeError("Invalid acq status index");
    return statuses_[static_cast<size_t>(i)].get();
}

// ---------------------------------------------------------------------------

TGRS1OPACMiscReader::TGRS1OPACMiscReader(TXarTaggedElement* element) : TGRS1SchemaReader(nullptr)
{
    TGRS1OPACMiscReader::SetElement(element);
}

void TGRS1OPACMiscReader::SetElement(TXarTaggedElement* element)
{
    TGRS1SchemaReader::SetElement(element);
    // ReadCount answers -1 for an absent or non-numeric count, and the maximum turns that into 0.
    // The values are taken once, so a count that arrives later is seen only after another
    // SetElement.
    total_ = std::max<int32_t>(ReadCount(element, 87), 0);
    unsatisfied_ = std::max<int32_t>(ReadCount(element, 88), 0);
    value_ = element ? TGRS1TagAdapter::GetInteger(0, 4, 216, -1, false, element) : 0;
}

// ---------------------------------------------------------------------------

TGRS1OPACCircularReader::TGRS1OPACCircularReader(TXarTaggedElement* element) : TGRS1SchemaReader(nullptr)
{
    TGRS1OPACCircularReader::SetElement(element);
}

void TGRS1OPACCircularReader::SetElement(TXarTaggedElement* element)
{
    TGRS1SchemaReader::SetElement(element);
    // Occurrences run from 1 to the count while the vector starts at 0, so occurrence 1 is
    // returned by GetCircular(0).
    const int count = TGRS1TagAdapter::CountElements(4, 203, element);
    for (int n = 1; n <= count; ++n)
        circulars_.push_back(std::make_shared<TQelCircular>(TGRS1TagAdapter::FindElement(4, 203, n, false, element)));
}

// Shared ownership lets a view outlive Clear, but the view still borrows its element, which must
// exist whenever a getter is called.
std::shared_ptr<IQelCircular> TGRS1OPACCircularReader::GetCircular(int i) const
{
    if (i < 0 || i >= GetCount()) throw ERangeError("bad circular index");
    return circulars_[static_cast<size_t>(i)];
}

TGRS1OPACShipmentReader::TGRS1OPACShipmentReader(TXarTaggedElement* element) : TGRS1SchemaReader(nullptr)
{
    TGRS1OPACShipmentReader::SetElement(element);
}

// Works as the circular reader does, with one view per (4, 217) element and occurrence n stored at
// index n - 1.
void TGRS1OPACShipmentReader::SetElement(TXarTaggedElement* element)
{
    TGRS1SchemaReader::SetElement(element);
    const int count = TGRS1TagAdapter::CountElements(4, 217, element);
    for (int n = 1; n <= count; ++n)
        shipments_.push_back(std::make_shared<TQelShipment>(TGRS1TagAdapter::FindElement(4, 217, n, false, element)));
}

std::shared_ptr<IQelShipment> TGRS1OPACShipmentReader::GetShipment(int i) const
{
    if (i < 0 || i >= GetCount()) throw ERangeError("bad shipment index");
    return shipments_[static_cast<size_t>(i)];
}

// ---------------------------------------------------------------------------

namespace {

TQelCodeTexts& QelCodeTexts()
{
    static TQelCodeTexts texts;
    return texts;
}

// The content of the first (4,tag) child; nullopt when absent or when it
// does not convert (logged once per read).
template <class T, class F>
std::optional<T> QelViewValue(const TXarTaggedElement* parent, int32_t tag, const char* view, F convert)
{
    // The optional keeps "no value" apart from a real 0 or empty text, which leaves the choice of
    // default to each caller.
    const TXarTaggedElement* child = parent ? TGRS1TagAdapter::FindElement(4, tag, -1, false, parent) : nullptr;
    if (!child) return std::nullopt;
    try {
        // Reading the content and converting it both happen inside the try, so a failure of either
        // is logged with the view's name and the tag.
        return convert(child->GetContent());
    } catch (const std::exception& e) {
        GetLogger().Write(std::string(view) + ": (4," + std::to_string(tag) + ") does not convert: " + e.what());
        return std::nullopt;
    }
}

int32_t QelViewInteger(const TXarTaggedElement* parent, int32_t tag, const char* view, int32_t absent)
{
    return QelViewValue<int32_t>(parent, tag, view, [](const ElementValue& v) { return v.AsInteger(); })
        .value_or(absent);
}

std::string QelViewText(const TXarTaggedElement* parent, int32_t tag, const char* view)
{
    return QelViewValue<std::string>(parent, tag, view, [](const ElementValue& v) { return v.AsString(); })
        .value_or(std::string());
}

TDateTime QelViewDate(const TXarTaggedElement* parent, int32_t tag, const char* view)
{
    // The date is taken from the content's floating-point value, and 0 stands for no date.
    return QelViewValue<TDateTime>(parent, tag, view, [](const ElementValue& v) { return v.AsFloat(); })
        .value_or(TDateTime{0});
}

std::string QelCodedText(const TXarTaggedElement* parent, int32_t tag, const char* view, const TQelCodeText& text)
{
    const std::optional<int32_t> code =
        QelViewValue<int32_t>(parent, tag, view, [](const ElementValue& v) { return v.AsInteger(); });
    // An absent code gives an empty text, while code 0 is a value like any other: without a lookup
    // it reads as "0", and code 3 as "3".
    if (!code) return {};
    return text ? text(*code) : std::to_string(*code);
}

}  // namespace

// Replaces all three lookups together. Views fetch their lookup at each call, so existing views
// use the new texts as well.
void SetQelCodeTexts(TQelCodeTexts texts) { QelCodeTexts() = std::move(texts); }

int32_t TQelCircular::GetId() { return QelViewInteger(element_, 204, "TQelCircular", -1); }
std::string TQelCircular::GetNumber() { return QelViewText(element_, 205, "TQelCircular"); }
std::string TQelCircular::GetName() { return QelViewText(element_, 206, "TQelCircular"); }
TDateTime TQelCircular::GetCreationDate() { return QelViewDate(element_, 207, "TQelCircular"); }
TDateTime TQelCircular::GetCloseDate() { return QelViewDate(element_, 208, "TQelCircular"); }
std::string TQelCircular::GetTypeText()
{
    return QelCodedText(element_, 209, "TQelCircular", QelCodeTexts().CircularType);
}
std::string TQelCircular::GetStatusText()
{
    return QelCodedText(element_, 210, "TQelCircular", QelCodeTexts().CircularStatus);
}

std::string TQelShipment::GetBoxId() { return QelViewText(element_, 218, "TQelShipment"); }
int32_t TQelShipment::GetLocationId() { return QelViewInteger(element_, 219, "TQelShipment", -1); }
std::string TQelShipment::GetShippingId() { return QelViewText(element_, 220, "TQelShipment"); }
TDateTime TQelShipment::GetShippingDate() { return QelViewDate(element_, 221, "TQelShipment"); }
std::string TQelShipment::GetStatusText()
{
    return QelCodedText(element_, 222, "TQelShipment", QelCodeTexts().BoxStatus);
}

}  // namespace halvex
