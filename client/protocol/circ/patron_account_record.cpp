/*
 * Reads a patron's fines from a tagged element tree and adds them up by category. The record finds
 * the entry elements (tag type 4, tag 20) under its root and wraps each in an item, which looks up
 * most of its values by tag whenever it is asked. Items and category summaries are built on first
 * use and then kept, so elements added to the tree later do not show up in them. Items refer to
 * elements of that tree and need it to stay alive. Sums are kept in whole cents, and a number that
 * can't be read counts as 0.
 */
#include "client/protocol/circ/patron_account_record.h"

#include <algorithm>
#include <utility>

#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace {

constexpr int kTagType = 4;
constexpr int kEntryTag = 20;

// Derived from AccountInfoLines, so a line added there gets its caption here without a second
// edit. Built on the first call and shared from then on.
const TMessageTable& InfoCaptions()
{
    static const TMessageTable table = [] {
        std::vector<TMessageEntry> entries;
        for (const TAccountInfoLine& line : AccountInfoLines()) entries.push_back({line.Key, line.Caption});
        return TMessageTable("CircModule", std::move(entries));
    }();
    return table;
}

// Turns a missing element into a default ElementValue, so IntegerOf and TextOf can take the result
// of a lookup without checking it for null.
ElementValue ContentOf(TXarTaggedElement* e)
{
    return e ? e->GetContent() : ElementValue();
}

// A value that won't convert gives 0, so callers can't tell it from a real 0. An entry whose
// category can't be read is grouped under category 0.
int IntegerOf(TXarTaggedElement* e)
{
    try {
        return ContentOf(e).AsInteger();
    } catch (const Exception&) {
        return 0;
    }
}

std::string TextOf(TXarTaggedElement* e)
{
    try {
        return ContentOf(e).AsString();
    } catch (const Exception&) {
        return {};
    }
}

}  // namespace

// Rescales to two decimals and takes the digits as an integer: 12.5 becomes 1250. No amount counts
// as 0.
int64_t AmountCents(const TCurrencyUnit* amount)
{
    if (!amount) return 0;
    return amount->GetValue().Rescaled(2).Digits;
}

// The order here is the order GetMoreInfo shows, not tag order: 53 (units) sits between 32 and 33.
// Tags 22 (category) and 55 (lost or damaged note) are not listed, so they never appear among the
// information lines.
const std::vector<TAccountInfoLine>& AccountInfoLines()
{
    static const std::vector<TAccountInfoLine> lines{
        {21, "FineRecordId", "Fine Record Id:"},
        {23, "PostedDate", "Posted Date:"},
        {24, "Amount", "Amount:"},
        {25, "Balance", "Balance:"},
        {26, "OperatorId", "Operator Id:"},
        {27, "LocationId", "Location:"},
        {28, "ItemBarcode", "Item Barcode:"},
        {29, "ItemId", "Item Id:"},
        {30, "CallNumber", "Call Number:"},
        {31, "SecondCallNumber", "Second Call Number:"},
        {32, "ShelfLoc", "Shelf Location:"},
        {53, "Units", "Units:"},
        {33, "BibId", "Bib Id:"},
        {34, "Title", "Title:"},
        {35, "Author", "Author:"},
        {36, "CheckoutType", "Check-Out Type:"},
        {37, "LastNoticeType", "Last Letter Type:"},
        {38, "LastNoticeDate", "Last Letter Date:"},
        {39, "LastNoticeCount", "Last Letter Count:"},
        {40, "NextNoticeType", "Next Letter Type:"},
        {41, "NextNoticeDate", "Next Letter Date:"},
        {42, "NextNoticeCount", "Next Letter Count:"},
        {43, "RenewalCount", "Renewal Count:"},
        {44, "ReturnTransport", "Return Transport Type:"},
        {45, "DisputeCount", "Dispute Count:"},
        {46, "DisputeDate", "Dispute Date:"},
        {47, "WaiveDate", "Waive Date:"},
        {48, "CheckoutDate", "Check-Out Date:"},
        {49, "CheckinDate", "Check-In Date:"},
        {50, "DueDate", "Due Date:"},
        {51, "RecallableDate", "Recallable Date:"},
        {52, "CheckoutLocation", "Check-Out Location:"},
    };
    return lines;
}

// ---------------------------------------------------------------- entries

TXarPatAccountItem::TXarPatAccountItem(TObject* connection, TXarTaggedElement* element)
    : TXarPatDataItem(connection), element_(element)
{
    // A null element is allowed and gives an entry without data: Find then returns nullptr, and
    // the getters answer 0 or empty text.
    if (!element_) return;
    if (element_->GetTagType() != kTagType || !(element_->GetTagValue() == ElementValue(kEntryTag)))
        throw Exception("TXarPatronAccountRecord.Create requires valid ItemElement");
    // Must follow the checks above, since GetCategory already reads from the element.
    SetItemKind(GetCategory());
    if (TXarTaggedElement* e = Find(24)) amount_ = e->GetCurrencyUnit();
    if (TXarTaggedElement* e = Find(25)) balance_ = e->GetCurrencyUnit();
}

TXarPatAccountItem::~TXarPatAccountItem() = default;

// Starts the search at this entry's own element, not at the root, so that a tag repeated in other
// entries is not picked up from them.
TXarTaggedElement* TXarPatAccountItem::Find(int tag) const
{
    return element_ ? TGRS1TagAdapter::FindElement(kTagType, tag, -1, false, element_) : nullptr;
}

int TXarPatAccountItem::GetFineRecordId() const { return IntegerOf(Find(21)); }
int TXarPatAccountItem::GetCategory() const { return IntegerOf(Find(22)); }
int TXarPatAccountItem::GetLocation() const { return IntegerOf(Find(27)); }
std::string TXarPatAccountItem::GetItemBarcode() const { return TextOf(Find(28)); }
std::string TXarPatAccountItem::GetLostDamagedNote() const { return TextOf(Find(55)); }

// Accepts a date element as it is, and otherwise reads the content as a number of days with the
// time as fraction, so .25 means 6:00. A missing or unreadable date gives 0.
TDateTime TXarPatAccountItem::GetPostedDate() const
{
    TXarTaggedElement* e = Find(23);
    if (!e) return 0;
    const ElementValue value = e->GetContent();
    if (value.GetType() == ElementValue::TType::DateTime) return value.GetDateTime();
    try {
        return value.AsFloat();
    } catch (const Exception&) {
        return 0;
    }
}

std::string TXarPatAccountItem::GetText(int tag) const
{
    TXarTaggedElement* e = Find(tag);
    return e ? e->GetDisplayText() : std::string();
}

// Appends to the caller's list without clearing it, and leaves out lines whose text is empty.
TItemDataList& TXarPatAccountItem::GetMoreInfo(TItemDataList& list)
{
    for (const TAccountInfoLine& line : AccountInfoLines()) {
        const std::string text = GetText(line.Tag);
        if (!text.empty())
            list.push_back(std::make_unique<TItemData>(GetDataModuleMessage(InfoCaptions(), line.Key), text));
    }
    return list;
}

// -------------------------------------------------------------- summaries

TXarPatAccountSummary::TXarPatAccountSummary(TObject* connection, int category, int64_t totalCents)
    : TXarPatDataItem(connection), category_(category), total_(totalCents)
{
    // A summary has item kind 0, whereas an entry uses its category as kind; the summary's
    // category is kept in category_.
    SetItemKind(0);
}

std::vector<std::string>& TXarPatAccountSummary::GetTableInfo(std::vector<std::string>& list)
{
    list.push_back(GetFineCodeName(category_));
    // FormatAmount is handed four decimals, not cents: 12.50 is held as 1250 and passed as 125000.
    list.push_back(FormatAmount(total_ * 100));
    return list;
}

// ----------------------------------------------------------------- record

TXarPatAccountRecord::TXarPatAccountRecord(std::string recordSyntax, TBERValue elementList)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList))
{
}

// For a caller that already has the element tree; ownership of root passes to the record.
TXarPatAccountRecord::TXarPatAccountRecord(std::string recordSyntax, TBERValue elementList,
                                           std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
}

TXarPatAccountRecord::~TXarPatAccountRecord() = default;

std::string TXarPatAccountRecord::GetPatronBarcode() const
{
    return GetRoot() ? TextOf(TGRS1TagAdapter::FindElement(kTagType, 1, 1, true, GetRoot())) : std::string();
}

std::string TXarPatAccountRecord::GetPatronName() const
{
    return GetRoot() ? TextOf(TGRS1TagAdapter::FindElement(kTagType, 2, 1, true, GetRoot())) : std::string();
}

int TXarPatAccountRecord::GetPatronId() const
{
    return GetRoot() ? IntegerOf(TGRS1TagAdapter::FindElement(kTagType, 56, 1, true, GetRoot())) : 0;
}

// Content that is not an int unit counts as 0 instead of being converted. The pointer from get()
// is valid only within this statement, which is long enough for AmountCents.
int64_t TXarPatAccountRecord::GetDepositAccountBalanceCents() const
{
    TXarTaggedElement* e = GetRoot() ? TGRS1TagAdapter::FindElement(kTagType, 58, -1, false, GetRoot()) : nullptr;
    if (!e || e->GetContentKind() != ckIntUnit) return 0;
    return AmountCents(e->GetCurrencyUnit().get());
}

void TXarPatAccountRecord::BuildItems()
{
    if (itemsBuilt_) return;
    // Set before the root check, so a record without a root also counts as built and keeps an
    // empty list.
    itemsBuilt_ = true;
    if (!GetRoot()) return;
    const int count = TGRS1TagAdapter::CountElements(kTagType, kEntryTag, GetRoot());
    // Occurrences are counted from 1, not 0.
    for (int n = 1; n <= count; ++n)
        if (TXarTaggedElement* e = TGRS1TagAdapter::FindElement(kTagType, kEntryTag, n, false, GetRoot()))
            items_.push_back(std::make_unique<TXarPatAccountItem>(nullptr, e));
}

// Groups the entries by category in order of first appearance. Balances of 500 in category A, 200
// in B and 300 in A give A 800 and B 200.
void TXarPatAccountRecord::BuildSummaries()
{
    if (summariesBuilt_) return;
    summariesBuilt_ = true;
    // The summaries are made from items_, so the entries have to exist first; the call returns at
    // once if they do.
    BuildItems();
    for (const auto& item : items_) {
        const int category = item->GetCategory();
        auto found = std::find_if(summaries_.begin(), summaries_.end(),
                                  [&](const auto& s) { return s->GetCategory() == category; });
        if (found != summaries_.end()) (*found)->Add(item->GetBalanceCents());
        else summaries_.push_back(std::make_unique<TXarPatAccountSummary>(nullptr, category, item->GetBalanceCents()));
    }
    // "Checked Out Overdue" shows last: it changes places with the last one.
    auto overdue = std::find_if(summaries_.begin(), summaries_.end(),
                                [](const auto& s) { return s->GetCategory() == fcCheckedOutOverdue; });
    // This is a swap, not a shift: overdue, A, B becomes B, A, overdue, so the former last one
    // moves forward. If overdue is already last, nothing changes.
    if (overdue != summaries_.end()) std::iter_swap(overdue, summaries_.end() - 1);
}

const std::vector<std::unique_ptr<TXarPatAccountItem>>& TXarPatAccountRecord::GetItems()
{
    BuildItems();
    return items_;
}

// The pointers still belong to the record and must not be deleted or kept beyond it.
std::vector<TXarPatAccountItem*> TXarPatAccountRecord::GetItemsOfCategory(int category)
{
    std::vector<TXarPatAccountItem*> list;
    for (const auto& item : GetItems())
        if (item->GetCategory() == category) list.push_back(item.get());
    return list;
}

const std::vector<std::unique_ptr<TXarPatAccountSummary>>& TXarPatAccountRecord::GetSummaries()
{
    BuildSummaries();
    return summaries_;
}

int TXarPatAccountRecord::GetCategoryCount() { return static_cast<int>(GetSummaries().size()); }

// Index counts from 0 in the order of GetSummaries, after the overdue swap; out of range gives -1.
int TXarPatAccountRecord::GetCategory(int index)
{
    const auto& summaries = GetSummaries();
    if (index < 0 || index >= static_cast<int>(summaries.size())) return -1;
    return summaries[static_cast<size_t>(index)]->GetCategory();
}

// Leaves out disputed and waived entries but counts overdue ones, at whatever location. With 500
// of an ordinary fine, 200 disputed and 300 overdue the total is 800.
int64_t TXarPatAccountRecord::GetTotal()
{
    int64_t total = 0;
    for (const auto& item : GetItems()) {
        const int category = item->GetCategory();
        if (category != fcDispute && category != fcWaive) total += item->GetBalanceCents();
    }
    return total;
}

// Narrower than GetTotal: overdue entries are left out too, and the entry's location must be held
// by the institution. The same three entries give 500 if the location of the ordinary fine is
// held, otherwise 0.
int64_t TXarPatAccountRecord::GetOutstandingTotal(const TAccountInstitution& institution)
{
    int64_t total = 0;
    for (const auto& item : GetItems()) {
        const int category = item->GetCategory();
        if (category != fcDispute && category != fcWaive && category != fcCheckedOutOverdue &&
            institution.Holds(item->GetLocation()))
            total += item->GetBalanceCents();
    }
    return total;
}

// No category is excluded here, so asking for fcDispute or fcWaive returns their balances although
// GetTotal skips them.
int64_t TXarPatAccountRecord::GetTotalOfCategory(int category)
{
    int64_t total = 0;
    for (const auto& item : GetItems())
        if (item->GetCategory() == category) total += item->GetBalanceCents();
    return total;
}

// Filters by location only. Asked for fcCheckedOutOverdue it returns a sum that
// GetOutstandingTotal leaves out, so the results for all categories can add up to more than that
// total.
int64_t TXarPatAccountRecord::GetOutstandingTotalOfCategory(int category, const TAccountInstitution& institution)
{
    int64_t total = 0;
    for (const auto& item : GetItems())
        if (item->GetCategory() == category && institution.Holds(item->GetLocation()))
            total += item->GetBalanceCents();
    return total;
}

// Ties the record class to schema 6 in the schema factory.
void RegisterPatronAccountRecord()
{
    RegisterSchemaRecordClassOf<TXarPatAccountRecord>(SchemaOid(6));
}

}  // namespace halvex
