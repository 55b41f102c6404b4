/*
 * Reads binding data straight out of a GRS-1 element tree, whose fields here are children of tag
 * type 4 told apart by tag number. Single values are looked up again on each call, while repeated
 * tags are gathered once into a list of views that the record keeps and its iterators walk. The
 * views hold bare element pointers and free nothing, so the tree has to outlive them, and an
 * iterator must not outlive the record whose list it was given. Changes go into the tree itself,
 * through SetValue on an id iterator or SetBibId on the title.
 */
#include "client/protocol/records/customer/qel_binding_title_records.h"

#include <charconv>
#include <utility>

#include "client/protocol/records/grs1_tag_adapter.h"

namespace halvex {

namespace {

constexpr int32_t kInsertTagType = 4;
constexpr int32_t kCopyGroupTag = 8;
constexpr int32_t kIssueIdTag = 11;
constexpr int32_t kHoldingsIdTag = 17;

int32_t InsertInteger(const TXarTaggedElement* parent, int32_t tag, int32_t absent)
{
    return TGRS1TagAdapter::GetInteger(absent, kInsertTagType, tag, -1, false, parent);
}

std::string InsertText(const TXarTaggedElement* parent, int32_t tag)
{
    return TGRS1TagAdapter::GetString("", kInsertTagType, tag, -1, false, parent);
}

// The children of a tag in document order, as views of the given kind.
template <class TView>
std::unique_ptr<std::vector<std::unique_ptr<TView>>> InsertChildren(TXarTaggedElement* parent, int32_t tag)
{
    // A null parent gives an empty list, not a null one, so callers can build an iterator on the
    // result without a check. Occurrences are counted from 1: with three matching children, n runs
    // 1, 2, 3.
    auto list = std::make_unique<std::vector<std::unique_ptr<TView>>>();
    if (!parent) return list;
    const int count = TGRS1TagAdapter::CountElements(kInsertTagType, tag, parent);
    for (int n = 1; n <= count; ++n)
        if (TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kInsertTagType, tag, n, false, parent))
            list->push_back(std::make_unique<TView>(element));
    return list;
}

// The lists are read only: nothing makes new items.
template <class TView>
std::unique_ptr<TView> NoNewInsertItem(int)
{
    return nullptr;
}

}  // namespace

int32_t TQelInsertBindingValueIterator::GetValue()
{
    return TGRS1TagAdapter::VariantToInteger(
        0, Item("client\\protocol\\records\\QelInsertBindingTitleSearch").GetElement()->GetContent());
}

void TQelInsertBindingValueIterator::SetValue(int32_t value)
{
    // Replaces the content in place, so the element keeps its tag and its position among the ids,
    // and a GetValue at the same position reads the tree again.
    Item("client\\protocol\\records\\QelInsertBindingTitleSearch").GetElement()->SetContent(ElementValue(value));
}

bool TQelInsertBindingValueIterator::Find(int32_t value)
{
    // The search starts on the current item and does not rewind. With ids 5, 7, 5 and the position
    // on 7, Find(5) stops at the third item; a second Find(5) stays there, so call Next() before
    // looking for a further match. Content that is no number reads as 0 and therefore matches
    // Find(0).
    for (; !IsDone(); Next())
        if (GetValue() == value) return true;
    return false;
}

int32_t TQelInsertBindingCopyRecord::GetLocationId() const { return InsertInteger(element_, 9, 0); }
int32_t TQelInsertBindingCopyRecord::GetPieceCount() const { return InsertInteger(element_, 10, 0); }
int32_t TQelInsertBindingCopyRecord::GetCopyKey() const { return InsertInteger(element_, 12, 0); }
int32_t TQelInsertBindingCopyRecord::GetVolumeCopyKey() const { return InsertInteger(element_, 13, 0); }

std::unique_ptr<TQelInsertBindingCopyIssueIterator> TQelInsertBindingCopyRecord::GetIssues()
{
    // The list is built on the first call and shared by later iterators, so id elements added to
    // the tree afterwards do not show up in it.
    if (!issues_) issues_ = InsertChildren<TQelInsertBindingValue>(element_, kIssueIdTag);
    return std::make_unique<TQelInsertBindingCopyIssueIterator>(issues_.get(), NoNewInsertItem<TQelInsertBindingValue>);
}

std::unique_ptr<TQelInsertBindingCopyHoldingsIterator> TQelInsertBindingCopyRecord::GetHoldings()
{
    // Issue and holdings iterators move independently. To use the pairing by position, the caller
    // must step both: an issue found at the third place needs the holdings iterator moved to its
    // third place too.
    if (!holdings_) holdings_ = InsertChildren<TQelInsertBindingValue>(element_, kHoldingsIdTag);
    return std::make_unique<TQelInsertBindingCopyHoldingsIterator>(holdings_.get(),
                                                                   NoNewInsertItem<TQelInsertBindingValue>);
}

// The views go before the tree they look into.
TQelInsertBindingTitleRecord::~TQelInsertBindingTitleRecord() { copies_.reset(); }

int32_t TQelInsertBindingTitleRecord::GetBibId() const { return InsertInteger(GetRoot(), 1, 0); }

void TQelInsertBindingTitleRecord::SetBibId(int32_t value)
{
    // The loop ends only because a freed element is no longer found under the root. Once it is
    // done, no earlier id can hide the one written next.
    while (TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kInsertTagType, 1, -1, false, GetRoot()))
        TXarTaggedElement::Free(element);
    TGRS1TagAdapter::SetValue(ElementValue(value), kInsertTagType, 1, -1, false, GetRoot());
}

std::string TQelInsertBindingTitleRecord::GetTitle() const { return InsertText(GetRoot(), 2); }
std::string TQelInsertBindingTitleRecord::GetOrderId() const { return InsertText(GetRoot(), 3); }
int32_t TQelInsertBindingTitleRecord::GetLineNumber() const { return InsertInteger(GetRoot(), 4, 0); }
std::string TQelInsertBindingTitleRecord::GetVolume() const { return InsertText(GetRoot(), 6); }
std::string TQelInsertBindingTitleRecord::GetIssueText() const { return InsertText(GetRoot(), 7); }
std::string TQelInsertBindingTitleRecord::GetCallNumber() const { return InsertText(GetRoot(), 14); }
int32_t TQelInsertBindingTitleRecord::GetIssueCapacity() const { return InsertInteger(GetRoot(), 15, 0); }
// Absent is -1 here, not 0 as for the other numbers, so a part of 0 can be told from no part.
int32_t TQelInsertBindingTitleRecord::GetOrderPart() const { return InsertInteger(GetRoot(), 16, -1); }
std::string TQelInsertBindingTitleRecord::GetLCCN() const { return InsertText(GetRoot(), 18); }

std::unique_ptr<TQelInsertBindingCopyIterator> TQelInsertBindingTitleRecord::GetCopies()
{
    if (!copies_) copies_ = InsertChildren<TQelInsertBindingCopyRecord>(GetRoot(), kCopyGroupTag);
    return std::make_unique<TQelInsertBindingCopyIterator>(copies_.get(), NoNewInsertItem<TQelInsertBindingCopyRecord>);
}

int32_t BindingRecordIdNumber(const std::string& text)
{
    // The whole text has to be one decimal int32: "42" gives 42, while "42a" stops before the end,
    // "+42" and " 42" do not parse, and "3000000000" is out of range, so these give -1. The text
    // "-1" gives the same result as a failure.
    int32_t value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return text.empty() || error != std::errc() || end != text.data() + text.size() ? -1 : value;
}

// The text is not kept, only its number: "042" is stored as 42 and GetRecordId then returns "42".
void TQelInsertBindingTitleRecord::SetRecordId(const std::string& text) { SetBibId(BindingRecordIdNumber(text)); }

bool TQelBindingTitleEligibleCopyRecord::IsSelected() const
{
    return TGRS1TagAdapter::GetBoolean(true, kInsertTagType, 1, -1, false, GetRoot());
}
// Tag numbers belong to this record's own schema: 2 is the location here but the title text in the
// binding title record, so numbers cannot be carried from one class to the other.
int32_t TQelBindingTitleEligibleCopyRecord::GetLocationId() const { return InsertInteger(GetRoot(), 2, 0); }
int32_t TQelBindingTitleEligibleCopyRecord::GetIssueId() const { return InsertInteger(GetRoot(), 3, 0); }
std::string TQelBindingTitleEligibleCopyRecord::GetIssueText() const { return InsertText(GetRoot(), 4); }
int32_t TQelBindingTitleEligibleCopyRecord::GetCopyNumber() const { return InsertInteger(GetRoot(), 5, 0); }
std::string TQelBindingTitleEligibleCopyRecord::GetOrderLine() const { return InsertText(GetRoot(), 6); }
int32_t TQelBindingTitleEligibleCopyRecord::GetIssueCapacity() const { return InsertInteger(GetRoot(), 7, 0); }

}  // namespace halvex
