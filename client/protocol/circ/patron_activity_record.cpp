/*
 * Turns the element tree of a patron's activity into one list of items per group, plus a summary
 * of the groups that hold any. The constructors fill the lists, except groups 17 and 18, which are
 * built when GetList first asks for them. Items keep bare pointers into the record's tree and look
 * up their values at each call, so they are usable only while that tree exists. A value that is
 * missing or does not convert reads as empty text, 0 or false. The units line can come from a
 * formatter that is installed once and shared by all items.
 */
#include "client/protocol/circ/patron_activity_record.h"

#include <utility>

#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/exceptions.h"
#include "utilities/string_wizard.h"

namespace halvex {

namespace {

// Elements are found by a pair of tag type and tag value; the lookups in this code use this type
// throughout.
constexpr int kTagType = 4;
// Tag values of groups 0-19.
constexpr int kGroupTags[20] = {0, 1, 2, 3, 4, 6, 7, 0, 0, 8, 9, 10, 5, 11, 12, 13, 14, 15, 16, 17};
// The summary's order of groups.
constexpr int kSummaryOrder[] = {1, 2, 3, 4, 12, 5, 6, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19};

// A local static is created at its first use, so a formatter can be installed during start-up
// whatever the order in which other globals are initialised.
TActivityUnitsFormatter& UnitsFormatter()
{
    static TActivityUnitsFormatter formatter;
    return formatter;
}

}  // namespace

int ActivityGroupTag(int group)
{
    // The range is tested before the table is read, so any integer may be passed in.
    return group >= 0 && group < 20 ? kGroupTags[group] : 0;
}

void SetActivityUnitsFormatter(TActivityUnitsFormatter formatter) { UnitsFormatter() = std::move(formatter); }
const TActivityUnitsFormatter& GetActivityUnitsFormatter() { return UnitsFormatter(); }

// The order here is the order in which GetInfoLines shows the lines. It is not sorted by tag: 158
// follows 555. A new entry therefore belongs where it should appear on screen.
const std::vector<TActivityInfoLine>& ActivityInfoLines()
{
    static const std::vector<TActivityInfoLine> lines{
        {101, "Title"},
        {102, "CallNumber"},
        {103, "SecondCallNumber"},
        {104, "ItemBarcode"},
        {105, "Bibid"},
        {106, "CheckoutType"},
        {150, "CheckoutDate"},
        {151, "DueDate"},
        {152, "DisputeDate"},
        {153, "WaiveDate"},
        {154, "RequestPlacedDate"},
        {155, "RequestExpireDate"},
        {156, "CheckinDate"},
        {200, "NextLetterDate"},
        {201, "NextLetterType"},
        {202, "NextLetterCount"},
        {203, "LastLetterDate"},
        {204, "LastLetterType"},
        {205, "LastLetterCount"},
        {250, "OwnLoc"},
        {251, "ShelfLoc"},
        {252, "RequestPlacedLoc"},
        {253, "RequestPickupLoc"},
        {254, "RequestReturnLoc"},
        {300, "RenewCount"},
        {301, "DisputeCount"},
        {350, "RequestControlNum"},
        {351, "RequestType"},
        {352, "RequestStatus"},
        {353, "RequestPriority"},
        {501, "BookingStart"},
        {502, "BookingEnd"},
        {503, "BookingPrepStart"},
        {504, "BookingInspectEnd"},
        {550, "StackRequestID"},
        {551, "StackRequestFromLocation"},
        {552, "StackRequestToLocation"},
        {553, "StackRequestASRStatus"},
        {554, "StackRequestLapseDate"},
        {555, "RequestActiveStatus"},
        {158, "RenewalDate"},
        {565, "RequestSuspensionStart"},
        {566, "RequestSuspensionEnd"},
    };
    return lines;
}

// ------------------------------------------------------------ item

TXarPatActivItem::TXarPatActivItem(TObject* connection, int group, TXarTaggedElement* element)
    : TXarPatDataItem(connection), element_(element)
{
    // A null element is accepted and skips the check; such an item then reads as empty throughout.
    if (element) {
        const int tagType = element->GetTagType();
        int tag = 0;
        // A tag value that isn't a number becomes 0, which is below the valid range, so it ends in
        // the same exception as a wrong tag.
        try {
            tag = element->GetTagValue().AsInteger();
        } catch (const Exception&) {
            tag = 0;
        }
        if (tagType != kTagType || tag < 1 || tag > 17)
            throw Exception("TXarPatActivItem.Create requires validPatron Activity Type");
    }
    // The group is kept as the item kind, and GetGroup reads it from there.
    SetItemKind(group);
}

TXarPatActivItem::~TXarPatActivItem() = default;

ElementValue TXarPatActivItem::Content(int tag) const
{
    if (!element_) return ElementValue();
    TXarTaggedElement* e = TGRS1TagAdapter::FindElement(kTagType, tag, -1, false, element_);
    return e ? e->GetContent() : ElementValue();
}

// Gives 0 for a date that is missing, null or not convertible, so callers should treat 0 as no
// date. A content that is not a date-time but converts to a number is taken as the day number
// itself.
TDateTime TXarPatActivItem::DateOf(int tag) const
{
    const ElementValue value = Content(tag);
    if (value.GetType() == ElementValue::TType::DateTime) return value.GetDateTime();
    if (value.IsUnassigned() || value.IsNull()) return 0;
    try {
        return value.AsFloat();
    } catch (const Exception&) {
        return 0;
    }
}

namespace {

// Turns a failed conversion into an empty text, so that one bad element can't stop the display of
// the whole item.
std::string TextOf(const ElementValue& value)
{
    try {
        return value.AsString();
    } catch (const Exception&) {
        return std::string();
    }
}

int IntegerOf(const ElementValue& value)
{
    try {
        return value.AsInteger();
    } catch (const Exception&) {
        return 0;
    }
}

}  // namespace

// These accessors search the element again at each call and keep nothing. Absent and unreadable
// values give the same result, so a 0 from GetBibId does not tell which of the two it was.
std::string TXarPatActivItem::GetItemNumber() const { return TextOf(Content(100)); }
std::string TXarPatActivItem::GetTitle() const { return TextOf(Content(101)); }
std::string TXarPatActivItem::GetItemBarcode() const { return TextOf(Content(104)); }
int TXarPatActivItem::GetBibId() const { return IntegerOf(Content(105)); }
int TXarPatActivItem::GetHoldingsId() const { return IntegerOf(Content(109)); }
int TXarPatActivItem::GetRenewalKey() const { return IntegerOf(Content(111)); }
TDateTime TXarPatActivItem::GetCheckoutDate() const { return DateOf(150); }
TDateTime TXarPatActivItem::GetDueDate() const { return DateOf(151); }
TDateTime TXarPatActivItem::GetDisputeDate() const { return DateOf(152); }
TDateTime TXarPatActivItem::GetWaiveDate() const { return DateOf(153); }
TDateTime TXarPatActivItem::GetRequestExpireDate() const { return DateOf(155); }
int TXarPatActivItem::GetRequestPickupLocation() const { return IntegerOf(Content(253)); }
int TXarPatActivItem::GetRequestStatus() const { return IntegerOf(Content(352)); }
int TXarPatActivItem::GetStackRequestId() const { return IntegerOf(Content(550)); }
int TXarPatActivItem::GetStackRequestStatus() const { return IntegerOf(Content(553)); }
int TXarPatActivItem::GetUnitsOption() const { return IntegerOf(Content(562)); }
std::string TXarPatActivItem::GetUnitsText() const { return TextOf(Content(564)); }

bool TXarPatActivItem::GetRequestFlag() const
{
    try {
        return Content(556).AsBoolean();
    } catch (const Exception&) {
        return false;
    }
}

// Expects n from 1 to 4 and reads the texts (561) inside element 556 + n, so list 2 comes from
// element 558. The list is built once and kept, even when it turns out empty. It has its own
// allocation, so the returned reference holds as long as the item.
const std::vector<std::string>& TXarPatActivItem::UnitsList(int n)
{
    auto& list = units_[static_cast<size_t>(n - 1)];
    if (!list) {
        list = std::make_unique<std::vector<std::string>>();
        if (TXarTaggedElement* e = element_ ? TGRS1TagAdapter::FindElement(kTagType, 556 + n, -1, false, element_)
                                            : nullptr) {
            const int count = TGRS1TagAdapter::CountElements(kTagType, 561, e);
            // Ordinals of elements start at 1, so the loop runs up to and including count.
            for (int i = 1; i <= count; ++i)
                list->push_back(TGRS1TagAdapter::GetString("", kTagType, 561, i, false, e));
        }
    }
    return *list;
}

const std::vector<std::string>& TXarPatActivItem::GetUnitsList1() { return UnitsList(1); }
const std::vector<std::string>& TXarPatActivItem::GetUnitsList2() { return UnitsList(2); }
const std::vector<std::string>& TXarPatActivItem::GetUnitsList3() { return UnitsList(3); }
const std::vector<std::string>& TXarPatActivItem::GetUnitsList4() { return UnitsList(4); }

TMARCRec* TXarPatActivItem::GetBibRecord()
{
    if (!bibRead_) {
        // Set before the attempt, so a missing record, or one whose creation throws, is not tried
        // again; later calls then return null. The item owns the record, and callers must not
        // delete it.
        bibRead_ = true;
        const ElementValue value = Content(563);
        const std::string iso = value.GetType() == ElementValue::TType::String ? value.AsString() : std::string();
        if (!iso.empty()) bib_ = TMARCRecFactory::CreateRecord(iso, "1.2.840.10003.5.10");
    }
    return bib_.get();
}

// Appends to the caller's list without clearing it and returns the same list. Lines without an
// element or with an empty text are left out.
TItemDataList& TXarPatActivItem::GetInfoLines(TItemDataList& list)
{
    if (!element_) return list;
    for (const TActivityInfoLine& line : ActivityInfoLines()) {
        TXarTaggedElement* e = TGRS1TagAdapter::FindElement(kTagType, line.Tag, -1, false, element_);
        if (!e) continue;
        // Display texts (GeneralizedTime included) are UTF-8 already.
        const std::string text = e->GetDisplayText();
        if (!text.empty()) list.push_back(std::make_unique<TItemData>(CircObjText(line.Key), text));
    }
    std::string units;
    TMARCRec* bib = GetBibRecord();
    if (bib && UnitsFormatter()) {
        int control = 0;
        // stoi reads leading digits and throws when there are none: "123a" gives 123, while "a123"
        // gives 0. The formatter thus gets a number in each case.
        try {
            control = std::stoi(TMARCGeneralAdapter::GetControlNumber(bib));
        } catch (const std::exception&) {
            control = 0;
        }
        // The structure only borrows: its pointers lead to lists and a record owned by this item,
        // so a formatter must not keep them after the item is gone.
        units = UnitsFormatter()(TActivityUnits{&GetUnitsList1(), &GetUnitsList2(), &GetUnitsList3(),
                                                &GetUnitsList4(), bib, GetConnection(), control, GetUnitsOption()});
    } else if (!bib) {
        units = GetUnitsText();
    }
    if (!units.empty()) list.push_back(std::make_unique<TItemData>(CircObjText("Units"), units));
    return list;
}

// ------------------------------------------------------------ record

TXarPatronActivityRecord::TXarPatronActivityRecord(std::string recordSyntax, TBERValue elementList)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList))
{
    // The lists are read from the root, so this has to run after the base class has been
    // constructed.
    FillLists();
}

TXarPatronActivityRecord::TXarPatronActivityRecord(std::string recordSyntax, TBERValue elementList,
                                                   std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    FillLists();
}

TXarPatronActivityRecord::~TXarPatronActivityRecord()
{
    // Empties the lists from 19 down to 0. The items go before the base class is destroyed, and so
    // never outlast the tree they point into.
    for (size_t i = lists_.size(); i-- > 0;) lists_[i].clear();
}

void TXarPatronActivityRecord::FillLists()
{
    // The summary can come first because it counts elements in the root and not the entries of the
    // other lists. Groups 17 and 18 therefore show up in it although their lists are still
    // unfilled.
    Fill(0);
    for (int group = 1; group < 20; ++group)
        if (group != 7 && group != 8 && group != 17 && group != 18) Fill(group);
}

void TXarPatronActivityRecord::Fill(int group)
{
    TActivityItemList& list = lists_[static_cast<size_t>(group)];
    // A filled list is never built twice, which keeps item pointers handed out earlier valid. An
    // empty group is simply searched again.
    if (!list.empty()) return;
    if (group == 0) {
        for (int g : kSummaryOrder) {
            const int count = GetCount(g);
            // The test for more than 0 drops empty groups and also the -1 that GetCount returns
            // without a root.
            if (count > 0) list.push_back(std::make_unique<TXarPatActivSummary>(nullptr, g, count));
        }
        return;
    }
    const int tag = ActivityGroupTag(group);
    if (tag == 0 || !GetRoot()) return;
    const int count = TGRS1TagAdapter::CountElements(kTagType, tag, GetRoot());
    for (int i = 1; i <= count; ++i) {
        // An ordinal the root lacks is passed over.
        if (TXarTaggedElement* e = TGRS1TagAdapter::FindElement(kTagType, tag, i, false, GetRoot()))
            list.push_back(std::make_unique<TXarPatActivItem>(nullptr, group, e));
    }
}

// Returns the record's own list, not a copy, so it must not be used after the record is destroyed.
// For a group without elements the list is empty, not null; null is kept for numbers that name no
// list.
TActivityItemList* TXarPatronActivityRecord::GetList(int group)
{
    if (group < 0 || group > 19 || group == 7 || group == 8) return nullptr;
    Fill(group);
    return &lists_[static_cast<size_t>(group)];
}

int TXarPatronActivityRecord::GetCount(int group) const
{
    // This comes before the group is looked at, so without a root even an unknown group gives -1
    // and not 0.
    if (!GetRoot()) return -1;
    const int tag = ActivityGroupTag(group);
    return tag == 0 ? 0 : TGRS1TagAdapter::CountElements(kTagType, tag, GetRoot());
}

std::string TXarPatronActivityRecord::GetPatronBarcode() const
{
    TXarTaggedElement* e = GetRoot() ? TGRS1TagAdapter::FindElement(kTagType, 50, 1, false, GetRoot()) : nullptr;
    return e ? e->GetDisplayText() : std::string();
}

std::string TXarPatronActivityRecord::GetPatronName() const
{
    TXarTaggedElement* e = GetRoot() ? TGRS1TagAdapter::FindElement(kTagType, 51, 1, false, GetRoot()) : nullptr;
    return e ? e->GetDisplayText() : std::string();
}

int TXarPatronActivityRecord::GetSummaryCount()
{
    // Reads the list directly, relying on the constructor having filled it.
    return static_cast<int>(lists_[0].size());
}

int TXarPatronActivityRecord::GetSummaryGroup(int index)
{
    if (index < 0 || index >= GetSummaryCount()) return -1;
    // The cast needs no check because Fill puts only summary entries into list 0.
    return static_cast<TXarPatActivSummary*>(lists_[0][static_cast<size_t>(index)].get())->GetGroup();
}

void RegisterPatronActivityRecord()
{
    RegisterSchemaRecordClassOf<TXarPatronActivityRecord>(SchemaOid(3));
}

}  // namespace halvex
