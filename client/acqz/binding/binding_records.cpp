/*
 * Turns the tagged elements of a binding list into typed views that read and write those elements
 * in place. A list builds its title views, a title its attribute, eligible-copy and bound-copy
 * views, and a bound copy its note, issue-id and amount views; each set is built on first request
 * and then kept by its owner. The iterators handed out work on these kept lists and carry a
 * function that inserts a new element at a matching position. The first request for a title's
 * bound copies does more than the others: it may ask the server for issue names, copies data from
 * the eligible copies and numbers the copies in element order. The connection is passed down from
 * list to title to copy as each view is built, so it has to be set before the titles are first
 * requested.
 */
#include "client/acqz/binding/binding_records.h"

#include <cmath>

#include "client/acqz/binding/qel_bound_volume.h"
#include "client/acqz/shared/scheduler_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/serials/ser_issues.h"
#include "utilities/integer_list.h"

namespace halvex {

namespace {

// Tags that this file looks up, inserts or removes by number. Tags 38 and 39 also stand as plain
// numbers in the header's getters, so a change here must be made there too.
constexpr int32_t kTitleTag = 10;
constexpr int32_t kQelAttributeTag = 18;
constexpr int32_t kParticipantAttributeTag = 21;
constexpr int32_t kBoundCopyTag = 25;
constexpr int32_t kCorrectionChargeTag = 30;
constexpr int32_t kNoteSheetTag = 31;
constexpr int32_t kNoteSheetCostTag = 32;
constexpr int32_t kIssueIdTag = 33;
constexpr int32_t kEligibleCopyTag = 34;
constexpr int32_t kCopyKeyTag = 38;
constexpr int32_t kVolumeCopyKeyTag = 39;

// A new element before the index-th one of its tag (counted from 0),
// appended when there is none.
TXarTaggedElement* InsertBindingElement(TXarTaggedElement* parent, std::unique_ptr<TXarTaggedElement> element,
                                        int index)
{
    // List positions count from 0 and element occurrences from 1, as in ChildViews, so a view
    // inserted at position 0 belongs to occurrence 1.
    return parent->InsertElement(std::move(element), index + 1);
}

// The views over every child of the tag, in element order.
template <class T, class... Args>
std::unique_ptr<std::vector<std::unique_ptr<T>>> ChildViews(TXarTaggedElement* parent, int32_t tag, Args... args)
{
    // The caller has to keep the returned list, because a view that is destroyed takes its element
    // out of the record. The extra arguments are handed to every view in turn, so they are copied
    // and not moved.
    auto list = std::make_unique<std::vector<std::unique_ptr<T>>>();
    const int count = acq_grs1::CountChildren(parent, tag);
    for (int n = 1; n <= count; ++n) list->push_back(std::make_unique<T>(acq_grs1::Child(parent, tag, n), args...));
    return list;
}

// A key of 0 means none: the tag stays absent.
void WriteKey(TXarTaggedElement* parent, int32_t tag, int32_t value)
{
    // Removing first is what makes 0 work: nothing is written afterwards, and the getters, whose
    // default is 0, still read 0.
    acq_grs1::RemoveChildren(parent, tag);
    if (value != 0) acq_grs1::WriteInteger(parent, tag, value);
}

int32_t ElementInteger(const TQelValueElement& element)
{
    return TGRS1TagAdapter::VariantToInteger(0, element.GetElement()->GetContent());
}

}  // namespace

// ---------------------------------------------------------------------------

TDecimalAmount TQelAmountView::GetValue() const
{
    const std::unique_ptr<TCurrencyUnit> unit = element_->GetCurrencyUnit();
    return unit ? unit->GetValue() : TDecimalAmount{0, 0};
}

void TQelAmountView::SetValue(const TDecimalAmount& value)
{
    const std::unique_ptr<TCurrencyUnit> unit = element_->GetCurrencyUnit();
    // Without an amount in the element there is no currency to combine the value with, so the call
    // changes nothing. SetCorrectionCharge and SetNoteSheetCost are the way to put an amount
    // there.
    if (!unit) return;
    unit->SetValue(value);
    // The unit is a separate copy, so the change reaches the element only through this write.
    element_->SetIntUnitContent(unit->GetIntUnitRecord());
}

std::string TQelAmountView::GetCurrencyCode() const
{
    const std::unique_ptr<TCurrencyUnit> unit = element_->GetCurrencyUnit();
    return unit ? unit->GetCurrencyCode() : std::string();
}

void TQelAmountView::SetCurrencyCode(const std::string& code)
{
    const std::unique_ptr<TCurrencyUnit> unit = element_->GetCurrencyUnit();
    if (!unit) return;
    unit->SetCurrencyCode(code);
    // As in SetValue, the changed copy has to be written back; the numeric value stays as it was
    // read.
    element_->SetIntUnitContent(unit->GetIntUnitRecord());
}

std::unique_ptr<TCurrencyUnit> TQelAmountView::GetCurrencyUnit() const { return element_->GetCurrencyUnit(); }

// ---------------------------------------------------------------------------

int32_t TQelIntegerElementIterator::CurrentInteger(const char* where) { return ElementInteger(Item(where)); }

void TQelIntegerElementIterator::SetCurrentInteger(const char* where, int32_t value)
{
    Item(where).GetElement()->SetContent(ElementValue(value));
}

// The search includes the current element. To find a second occurrence, call Next before searching
// again, or the same element matches once more. When nothing matches, the iterator is left at the
// end.
bool TQelIntegerElementIterator::FindInteger(int32_t value)
{
    for (; !IsDone(); Next())
        if (ElementInteger(*TListIterator::Current()) == value) return true;
    return false;
}

std::string TNoteSheetsIterator::GetNote()
{
    return TGRS1TagAdapter::VariantToString("", Item("NoteSheets").GetElement()->GetContent());
}

void TNoteSheetsIterator::SetNote(const std::string& text)
{
    Item("NoteSheets").GetElement()->SetContent(ElementValue(text));
}

// Searches like FindInteger, starting with the current note and leaving the iterator at the end
// when there is no match.
bool TNoteSheetsIterator::FindNote(const std::string& text)
{
    for (; !IsDone(); Next())
        if (TGRS1TagAdapter::VariantToString("", TListIterator::Current()->GetElement()->GetContent()) == text)
            return true;
    return false;
}

// ---------------------------------------------------------------------------

TQelEligibleCopyRecord::TQelEligibleCopyRecord(TXarTaggedElement* element)
    : TAcqElementHolder(element, "EligibleCopyListTag")
{
}

void TQelEligibleCopyRecord::SetCopyKey(int32_t value) { WriteKey(GetElement(), kCopyKeyTag, value); }

void TQelEligibleCopyRecord::SetVolumeCopyKey(int32_t value) { WriteKey(GetElement(), kVolumeCopyKeyTag, value); }

// ---------------------------------------------------------------------------

TQelBoundCopyRecord::TQelBoundCopyRecord(TXarTaggedElement* element, TConnection* connection)
    : TAcqElementHolder(element, "BoundCopyListTag"), connection_(connection)
{
}

TQelBoundCopyRecord::~TQelBoundCopyRecord() = default;

void TQelBoundCopyRecord::SetCopyKey(int32_t value) { WriteKey(GetElement(), kCopyKeyTag, value); }

void TQelBoundCopyRecord::SetVolumeCopyKey(int32_t value) { WriteKey(GetElement(), kVolumeCopyKeyTag, value); }

// Only a view that was found is cached. After a nullptr result the next call looks at the element
// again, so an amount written in between is noticed.
TQelAmountView* TQelBoundCopyRecord::AmountView(std::unique_ptr<TQelAmountView>& cached, int32_t tag)
{
    if (!cached) {
        TXarTaggedElement* element = acq_grs1::Child(GetElement(), tag, 1);
        // An element with other content than an amount counts as having none.
        if (element && element->GetContentKind() == ckIntUnit) cached = std::make_unique<TQelAmountView>(element);
    }
    return cached.get();
}

void TQelBoundCopyRecord::ReplaceAmount(std::unique_ptr<TQelAmountView>& cached, int32_t tag,
                                        const TCurrencyUnit* amount)
{
    // The view points straight at the element that the write is about to replace, so it must go
    // first. Pointers obtained earlier from the getter are invalid from here on; the next getter
    // call builds a fresh view.
    cached.reset();
    acq_grs1::WriteAmount(GetElement(), tag, amount);
}

TQelAmountView* TQelBoundCopyRecord::GetCorrectionCharge()
{
    return AmountView(correctionCharge_, kCorrectionChargeTag);
}

TQelAmountView* TQelBoundCopyRecord::GetNoteSheetCost() { return AmountView(noteSheetCost_, kNoteSheetCostTag); }

void TQelBoundCopyRecord::SetCorrectionCharge(const TCurrencyUnit* amount)
{
    ReplaceAmount(correctionCharge_, kCorrectionChargeTag, amount);
}

void TQelBoundCopyRecord::SetNoteSheetCost(const TCurrencyUnit* amount)
{
    ReplaceAmount(noteSheetCost_, kNoteSheetCostTag, amount);
}

std::unique_ptr<TNoteSheetsIterator> TQelBoundCopyRecord::GetNoteSheets()
{
    // Built once and shared by every iterator of this copy, so a note added through one is in the
    // list the others use. The iterators borrow the list and must not outlive the copy.
    if (!notes_) notes_ = ChildViews<TQelValueElement>(GetElement(), kNoteSheetTag);
    TXarTaggedElement* element = GetElement();
    return std::make_unique<TNoteSheetsIterator>(notes_.get(), [element](int index) {
        std::unique_ptr<TXarTaggedElement> note = acq_grs1::NewElement(kNoteSheetTag);
        // A new note starts as an empty text, whereas a new issue id below gets no content until
        // SetIssueId is called.
        note->SetContent(ElementValue(std::string()));
        return std::make_unique<TQelValueElement>(InsertBindingElement(element, std::move(note), index));
    });
}

std::unique_ptr<TIssueIdsIterator> TQelBoundCopyRecord::GetIssueIds()
{
    if (!issueIds_) issueIds_ = ChildViews<TQelValueElement>(GetElement(), kIssueIdTag);
    TXarTaggedElement* element = GetElement();
    return std::make_unique<TIssueIdsIterator>(issueIds_.get(), [element](int index) {
        return std::make_unique<TQelValueElement>(
            InsertBindingElement(element, acq_grs1::NewElement(kIssueIdTag), index));
    });
}

std::vector<int32_t> TQelBoundCopyRecord::GetIssueIdList()
{
    std::vector<int32_t> ids;
    // Uses an iterator of its own, so the position of any iterator the caller holds is not
    // disturbed. The ids keep element order, which matters to AddBoundCopy because it looks only
    // at the first.
    for (auto it = GetIssueIds(); !it->IsDone(); it->Next()) ids.push_back(it->GetIssueId());
    return ids;
}

void TQelBoundCopyRecord::DetermineIssues()
{
    // A copy the binder has reported on keeps the issues it was sent with.
    if (GetCopyStatus() != 0) return;
    TIntegerList ids;
    for (const int32_t id : GetIssueIdList()) ids.Add(id);
    const TQelDetermineBoundVolume volume(ids, connection_);
    // No result leaves the issues text as it was, and the caller is not told.
    if (const TXarQelDetermineBoundVolume* result = volume.GetResult()) SetIssues(result->GetText());
}

// ---------------------------------------------------------------------------

TQelBindingTitleRecord::TQelBindingTitleRecord(TXarTaggedElement* element, TConnection* connection)
    : TAcqElementHolder(element, "BindingTitleListTag"), connection_(connection)
{
}

TQelBindingTitleRecord::~TQelBindingTitleRecord() = default;

// Serves both attribute tags; the caller passes the member that belongs to the tag, and it is
// filled on the first call only.
TQelBindingTitleRecord::TValueList* TQelBindingTitleRecord::Attributes(std::unique_ptr<TValueList>& list, int32_t tag)
{
    if (!list) list = ChildViews<TQelValueElement>(GetElement(), tag);
    return list.get();
}

std::unique_ptr<TQelBindAttributesIterator> TQelBindingTitleRecord::GetQelAttributes()
{
    TXarTaggedElement* element = GetElement();
    return std::make_unique<TQelBindAttributesIterator>(
        Attributes(qelAttributes_, kQelAttributeTag), [element](int index) {
            return std::make_unique<TQelValueElement>(
                InsertBindingElement(element, acq_grs1::NewElement(kQelAttributeTag), index));
        });
}

std::unique_ptr<TParticipantBindingAttribIterator> TQelBindingTitleRecord::GetParticipantAttributes()
{
    TXarTaggedElement* element = GetElement();
    return std::make_unique<TParticipantBindingAttribIterator>(
        Attributes(participantAttributes_, kParticipantAttributeTag), [element](int index) {
            return std::make_unique<TQelValueElement>(
                InsertBindingElement(element, acq_grs1::NewElement(kParticipantAttributeTag), index));
        });
}

// Shared by GetEligibleCopies and AddBoundCopy, so changes made to an eligible copy before the
// bound copies are built are taken into account there, while later ones are not.
std::vector<std::unique_ptr<TQelEligibleCopyRecord>>* TQelBindingTitleRecord::EligibleList()
{
    if (!eligible_) eligible_ = ChildViews<TQelEligibleCopyRecord>(GetElement(), kEligibleCopyTag);
    return eligible_.get();
}

std::unique_ptr<TQelEligibileIterator> TQelBindingTitleRecord::GetEligibleCopies()
{
    TXarTaggedElement* element = GetElement();
    return std::make_unique<TQelEligibileIterator>(EligibleList(), [element](int index) {
        return std::make_unique<TQelEligibleCopyRecord>(
            InsertBindingElement(element, acq_grs1::NewSubtree(kEligibleCopyTag), index));
    });
}

// Completes one copy and appends it to boundCopies_, which must already exist. Copies have to
// arrive in element order, since each number depends on those already in the list.
void TQelBindingTitleRecord::AddBoundCopy(std::unique_ptr<TQelBoundCopyRecord> copy)
{
    const std::vector<int32_t> issueIds = copy->GetIssueIdList();
    if (!issueIds.empty()) {
        // Does nothing for a copy whose status is not 0, but the capacity and serial copy key
        // below are taken over for such a copy too.
        copy->DetermineIssues();
        // Only the first issue id is compared and the first match wins. Without a match, capacity
        // and serial copy key keep their initial 0.
        for (const auto& eligible : *EligibleList())
            if (eligible->GetIssueId() == issueIds.front()) {
                copy->SetIssueCapacity(eligible->GetIssueCapacity());
                copy->SetSerialCopyKey(eligible->GetSerialCopyKey());
                break;
            }
    }
    // Per participant location, and per volume text for monographs: n
    // follows the numbers of the copies before it.
    int32_t n = 0;
    // Example for one location: monograph copies of v.1, v.1 and v.2 get 1, 2 and 1, because the
    // third skips both earlier volumes. A copy with issue ids following them compares locations
    // only: n goes to 1, then 2, and the earlier number 1, not being larger, raises it to 3, so
    // the copy gets 4.
    for (const auto& earlier : *boundCopies_) {
        if (earlier->GetLocation() != copy->GetLocation()) continue;
        if (issueIds.empty() && earlier->GetVolume() != copy->GetVolume()) continue;
        if (n < earlier->GetCopyNumber())
            n = earlier->GetCopyNumber();
        else
            ++n;
    }
    copy->SetCopyNumber(n + 1);
    boundCopies_->push_back(std::move(copy));
}

std::unique_ptr<TQelBoundCopyIterator> TQelBindingTitleRecord::GetBoundCopies()
{
    if (!boundCopies_) {
        // The empty list has to be in place before the loop, because AddBoundCopy walks it to
        // number even the first copy.
        boundCopies_ = std::make_unique<std::vector<std::unique_ptr<TQelBoundCopyRecord>>>();
        const int count = acq_grs1::CountChildren(GetElement(), kBoundCopyTag);
        for (int n = 1; n <= count; ++n)
            AddBoundCopy(
                std::make_unique<TQelBoundCopyRecord>(acq_grs1::Child(GetElement(), kBoundCopyTag, n), connection_));
    }
    TXarTaggedElement* element = GetElement();
    TConnection* connection = connection_;
    // A copy inserted through the iterator does not pass through AddBoundCopy: it starts with copy
    // number 0, no capacity and no issues text, and the copies already numbered keep their
    // numbers.
    return std::make_unique<TQelBoundCopyIterator>(boundCopies_.get(), [element, connection](int index) {
        return std::make_unique<TQelBoundCopyRecord>(
            InsertBindingElement(element, acq_grs1::NewSubtree(kBoundCopyTag), index), connection);
    });
}

// ---------------------------------------------------------------------------

bool TQelBindingTitleIterator::FindNext(int32_t bibId)
{
    for (; !IsDone(); Next())
        if (TListIterator::Current()->GetBibId() == bibId) return true;
    return false;
}

// Moves the iterator: to the title found, or to the end when there is none. The returned title
// still belongs to the list.
TQelBindingTitleRecord* TQelBindingTitleIterator::Find(int32_t bibId)
{
    First();
    return FindNext(bibId) ? Current() : nullptr;
}

// ---------------------------------------------------------------------------

TQelBindingListRecord::TQelBindingListRecord() : TXarGenericRecord(GRS1RecordSyntax, TBERValue::SequenceOf())
{
    // RegisterBindingRecordClasses registers this class under the same schema id, which is how an
    // encoded list is read back as a TQelBindingListRecord.
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(kBindingListSchema)), 1, 1, -1, false, GetRoot());
}

TQelBindingListRecord::TQelBindingListRecord(std::string recordSyntax, TBERValue elementList,
                                             std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
}

TQelBindingListRecord::~TQelBindingListRecord() = default;

void TQelBindingListRecord::SetRecordId(const std::string& text) { SetRecordNumber(AcqRecordIdNumber(text)); }

TDateTime TQelBindingListRecord::GetDueDate() const
{
    // Days are the whole part of the value, so 45000.75 reads as 45000. SetDueDate stores its
    // value unrounded, and an absent date reads as 0.
    return std::floor(acq_grs1::DateTimeOr(GetRoot(), 9, 0));
}

std::unique_ptr<TQelBindingTitleIterator> TQelBindingListRecord::GetTitles()
{
    // The titles take the connection as it is at this first call. A later SetConnection does not
    // reach them, only titles inserted through iterators obtained after it.
    if (!titles_) titles_ = ChildViews<TQelBindingTitleRecord>(GetRoot(), kTitleTag, connection_);
    TXarTaggedElement* root = GetRoot();
    TConnection* connection = connection_;
    return std::make_unique<TQelBindingTitleIterator>(titles_.get(), [root, connection](int index) {
        return std::make_unique<TQelBindingTitleRecord>(
            InsertBindingElement(root, acq_grs1::NewSubtree(kTitleTag), index), connection);
    });
}

void RegisterBindingRecordClasses()
{
    // The static initializer runs once however often the function is called, so each user of the
    // records can call it without registering the class twice.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        RegisterSchemaRecordClassOf<TQelBindingListRecord>(SchemaOid(kBindingListSchema));
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
