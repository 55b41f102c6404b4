/*
 * Puts ordered pieces on a binding list. Insert passes each record to InsertOne, which finds or
 * creates the title by its bib id, then gives every piece a bound copy and an eligible copy. The
 * helpers that look for those copies hand back either an existing one or a new one whose location
 * is -1, and InsertOne fills in the new ones. Serials (list type 1) can share a bound copy between
 * issues; monographs get one per piece. The functions in binding_order_lines keep a title's order
 * references as one text separated by semicolons.
 */
#include "client/acqz/binding/binding_insert.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "client/acqz/binding/binding_records.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/protocol/records/customer/qel_binding_title_records.h"
#include "utilities/int_unit.h"

namespace halvex {

namespace binding_order_lines {

namespace {

// A text of nothing but blanks comes back empty, which Items relies on to drop it. The casts to
// unsigned char are needed because std::isspace is undefined for negative char values.
std::string TrimmedReference(const std::string& text)
{
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

// Blanks never tell references apart ("5590 - 1" is "5590-1").
std::string Unblanked(const std::string& text)
{
    std::string kept;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) kept += c;
    return kept;
}

// Compares without regard to blanks or letter case. The sizes are compared first because this form
// of std::equal reads as many characters from y as x has.
bool SameReference(const std::string& a, const std::string& b)
{
    const std::string x = Unblanked(a), y = Unblanked(b);
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), [](char l, char r) {
               return std::toupper(static_cast<unsigned char>(l)) == std::toupper(static_cast<unsigned char>(r));
           });
}

// Splits at semicolons, trims each part and drops empty ones, so "5590-1; ;5591-2;" gives two
// items.
std::vector<std::string> Items(const std::string& list)
{
    std::vector<std::string> items;
    size_t start = 0;
    // With a semicolon at the very end, start equals the size; substr still allows that and yields
    // an empty part, and the loop then ends because no further semicolon is found.
    while (start <= list.size()) {
        const size_t semicolon = list.find(';', start);
        std::string item =
            TrimmedReference(list.substr(start, semicolon == std::string::npos ? std::string::npos : semicolon - start));
        if (!item.empty()) items.push_back(std::move(item));
        if (semicolon == std::string::npos) break;
        start = semicolon + 1;
    }
    return items;
}

}  // namespace

// True if each item of the reference is in the list, in whatever order.
bool Contains(const std::string& list, const std::string& reference)
{
    const std::vector<std::string> items = Items(list), wanted = Items(reference);
    // The check for empty is needed because std::all_of is true for an empty range, and a blank
    // reference would then count as contained.
    return !wanted.empty() && std::all_of(wanted.begin(), wanted.end(), [&](const std::string& w) {
        return std::any_of(items.begin(), items.end(), [&](const std::string& item) { return SameReference(item, w); });
    });
}

// Appends the items the list lacks and leaves its existing text untouched. Adding "5590 - 1;
// 5591-2; 5591-2" to "5590-1" gives "5590-1; 5591-2".
std::string Added(const std::string& list, const std::string& reference)
{
    std::string result = list;
    // The test is against the growing result and not the original list, so an item repeated within
    // the reference is added once.
    for (const std::string& w : Items(reference))
        if (!Contains(result, w)) result = result.empty() ? w : result + "; " + w;
    return result;
}

// Takes out all items that match one of the reference's, repeats included.
std::string Removed(const std::string& list, const std::string& reference)
{
    const std::vector<std::string> wanted = Items(reference);
    const auto gone = [&](const std::string& item) {
        return std::any_of(wanted.begin(), wanted.end(), [&](const std::string& w) { return SameReference(item, w); });
    };
    const std::vector<std::string> items = Items(list);
    // Without a match the text goes back exactly as it came; otherwise it is rebuilt with "; "
    // between items, so "5590-1;5591-2;5592-3" without "5591-2" becomes "5590-1; 5592-3".
    if (std::none_of(items.begin(), items.end(), gone)) return list;
    std::string kept;
    for (const std::string& item : items) {
        if (gone(item)) continue;
        if (!kept.empty()) kept += "; ";
        kept += item;
    }
    return kept;
}

// Order, blanks, letter case and repeats make no difference. Two empty lists are not the same
// here, since Contains is false for an empty reference.
bool Same(const std::string& a, const std::string& b) { return Contains(a, b) && Contains(b, a); }

}  // namespace binding_order_lines

std::string BindingOrderLineText(const TQelInsertBindingTitleRecord& record, int32_t listType)
{
    std::string text = record.GetOrderId();
    if (listType == 1) text += "#" + std::to_string(record.GetOrderPart());
    return text + "-" + std::to_string(record.GetLineNumber());
}

TQelBindingTitleInserter::TQelBindingTitleInserter(TVendorRecord& binder, std::function<bool(int32_t)> isQelLocation)
    : binder_(binder), isQelLocation_(std::move(isQelLocation))
{
}

// Builds the list's header without titles. The currency and the lead time come from the binder, so
// the due date is the sent date plus that lead time.
TPartialPtr<TQelBindingListRecord> TQelBindingTitleInserter::NewList(const std::string& listId, int32_t listType,
                                                                     int32_t binderId, int32_t scope,
                                                                     TDateTime now) const
{
    auto list = MakePartial<TQelBindingListRecord>();
    list->SetListId(listId);
    list->SetListType(listType);
    list->SetBinderId(binderId);
    list->SetScope(scope);
    list->SetCurrency(binder_.GetOrderCurrency());
    list->SetStatus(0);
    list->SetSentDate(now);
    list->SetDueDate(now + binder_.GetOrderLeadTime());
    return list;
}

// Null records are skipped. The order of the others matters: the first record of a bib id sets the
// title's data, and copy numbers follow the order of insertion.
void TQelBindingTitleInserter::Insert(TQelBindingListRecord& list, int32_t listType,
                                      const std::vector<TQelInsertBindingTitleRecord*>& records,
                                      const TBindingInsertChoices& choices)
{
    for (TQelInsertBindingTitleRecord* record : records)
        if (record) InsertOne(list, listType, *record, choices);
}

// Finds a bound copy with room for one more issue of the same holdings at the location, else
// appends one. With a capacity of 4, six issues of one holdings fill copy 1 with four and put two
// in copy 2.
TQelBoundCopyRecord* TQelBindingTitleInserter::SerialBoundCopy(TQelBindingTitleRecord& title, int32_t location,
                                                               int32_t holdings)
{
    int32_t largest = 0;
    auto copies = title.GetBoundCopies();
    for (; !copies->IsDone(); copies->Next()) {
        TQelBoundCopyRecord* copy = copies->Current();
        // Copies at other locations are neither shared nor counted, so numbering starts at 1 for
        // each location.
        if (copy->GetLocation() != location) continue;
        largest = std::max(largest, copy->GetCopyNumber());
        const int count = copy->GetIssueIds()->GetCount();
        // A copy with no issue yet is not reused, and a full one is passed over, though its number
        // still counts towards the next.
        if (copy->GetSerialCopyKey() == holdings && count >= 1 && count < copy->GetIssueCapacity()) return copy;
    }
    copies->Append();
    TQelBoundCopyRecord* copy = copies->Current();
    // The -1 tells InsertOne that this copy is new and its other fields are still to be set.
    copy->SetLocation(-1);
    copy->SetSerialCopyKey(holdings);
    copy->SetCopyNumber(largest + 1);
    return copy;
}

// Never reuses a copy: each monograph piece is bound by itself. The number is one above the
// largest of the same volume at the location, so a second volume starts at 1 again.
TQelBoundCopyRecord* TQelBindingTitleInserter::MonographBoundCopy(TQelBindingTitleRecord& title, int32_t location,
                                                                  const std::string& volume)
{
    int32_t largest = 0;
    auto copies = title.GetBoundCopies();
    for (; !copies->IsDone(); copies->Next()) {
        TQelBoundCopyRecord* copy = copies->Current();
        if (copy->GetLocation() == location && copy->GetVolume() == volume)
            largest = std::max(largest, copy->GetCopyNumber());
    }
    copies->Append();
    TQelBoundCopyRecord* copy = copies->Current();
    copy->SetLocation(-1);
    copy->SetCopyNumber(largest + 1);
    return copy;
}

namespace {

// The serial piece's eligible copy: an unselected one of its issue at the
// location, else a new one numbered after the copies before it.
TQelEligibleCopyRecord* SerialEligibleCopy(TQelBindingTitleRecord& title, int32_t location, int32_t holdings,
                                           int32_t issueId)
{
    // Copies of the same holdings share a number, so a copy already there passes its number on to
    // the new one; otherwise the new one goes one above the highest. With numbers 1 for holdings
    // 10 and 2 for holdings 11, another issue of 10 gets 1 and a first issue of 12 gets 3.
    int32_t number = 1;
    bool sameKey = false;
    auto copies = title.GetEligibleCopies();
    for (; !copies->IsDone(); copies->Next()) {
        TQelEligibleCopyRecord* copy = copies->Current();
        // Issue id 0 is no issue: it matches nothing.
        if (copy->GetLocation() != location || issueId == 0) continue;
        if (copy->GetSerialCopyKey() == holdings) {
            number = copy->GetCopyNumber();
            // Once the holdings have been met, other copies no longer push the number up.
            sameKey = true;
        } else if (!sameKey && copy->GetCopyNumber() >= number) {
            number = copy->GetCopyNumber() + 1;
        }
        // Selected copies are taken, so two pieces of one issue claim two different eligible
        // copies.
        if (!copy->IsSelected() && copy->GetIssueId() == issueId) {
            copy->SetSelected(true);
            return copy;
        }
    }
    copies->Append();
    TQelEligibleCopyRecord* copy = copies->Current();
    copy->SetLocation(-1);
    copy->SetSelected(true);
    copy->SetSerialCopyKey(holdings);
    copy->SetCopyNumber(number);
    return copy;
}

// The monograph piece's: an unselected one of its volume and key at the
// location, else a new one numbered after those of the volume.
TQelEligibleCopyRecord* MonographEligibleCopy(TQelBindingTitleRecord& title, int32_t location,
                                              const std::string& volume, int32_t key)
{
    int32_t number = 1;
    auto copies = title.GetEligibleCopies();
    for (; !copies->IsDone(); copies->Next()) {
        TQelEligibleCopyRecord* copy = copies->Current();
        if (copy->GetLocation() != location || copy->GetVolume() != volume) continue;
        if (copy->GetCopyNumber() >= number) number = copy->GetCopyNumber() + 1;
        // A copy without a volume is matched by its copy key, one of a volume by its volume copy
        // key.
        const int32_t itsKey = volume.empty() ? copy->GetCopyKey() : copy->GetVolumeCopyKey();
        if (!copy->IsSelected() && itsKey == key) {
            copy->SetSelected(true);
            return copy;
        }
    }
    copies->Append();
    TQelEligibleCopyRecord* copy = copies->Current();
    copy->SetLocation(-1);
    copy->SetSelected(true);
    copy->SetCopyNumber(number);
    return copy;
}

}  // namespace

void TQelBindingTitleInserter::InsertOne(TQelBindingListRecord& list, int32_t listType,
                                         TQelInsertBindingTitleRecord& record, const TBindingInsertChoices& choices)
{
    const bool serial = listType == 1;
    const std::string orderLine = BindingOrderLineText(record, listType);
    auto titles = list.GetTitles();
    TQelBindingTitleRecord* title = titles->Find(record.GetBibId());
    if (title) {
        // A title already on the list gains the order line and nothing else: its size, color,
        // binding types and attributes stay as they are, and the choices are not applied.
        title->SetOrderLines(binding_order_lines::Added(title->GetOrderLines(), orderLine));
    } else {
        titles->Append();
        title = titles->Current();
        title->SetBibId(record.GetBibId());
        title->SetLCCN(record.GetLCCN());
        title->SetOrderLines(orderLine);
        title->SetCallNumber(record.GetCallNumber());
        title->SetTitle(record.GetTitle());
        title->SetSize(choices.Size);
        title->SetColor(choices.Color);
        title->SetQelBindingType(choices.QelType);
        title->SetParticipantBindingType(choices.ParticipantType);
        title->SetStatus(0);
        // Both counts start at 0 because the piece loop below raises them as it creates bound
        // copies.
        title->SetQelCopies(0);
        title->SetParticipantCopies(0);
        auto qel = title->GetQelAttributes();
        for (int i = 0; i < choices.QelAttributes.GetCount(); ++i) {
            qel->Append();
            qel->SetAttribute(choices.QelAttributes.GetItem(i));
        }
        auto participant = title->GetParticipantAttributes();
        for (int i = 0; i < choices.ParticipantAttributes.GetCount(); ++i) {
            participant->Append();
            participant->SetAttribute(choices.ParticipantAttributes.GetItem(i));
        }
    }

    // New bound copies start with explicit zero amounts in the binder's invoice currency, whereas
    // NewList gives the list the order currency.
    TCurrencyUnit zero;
    zero.SetCurrencyCode(binder_.GetInvoiceCurrency());
    zero.SetValue(TDecimalAmount{0, 2});
    for (auto groups = record.GetCopies(); !groups->IsDone(); groups->Next()) {
        TQelInsertBindingCopyRecord* group = groups->Current();
        const int32_t location = group->GetLocationId();
        // Without a location test, all copies count as the participants'.
        const bool qel = isQelLocation_ && isQelLocation_(location);
        auto issues = group->GetIssues();
        auto holdings = group->GetHoldings();
        for (int32_t piece = 0; piece < group->GetPieceCount(); ++piece) {
            // Issues and holdings run in step with the pieces. When a list is shorter than the
            // piece count, the remaining pieces get id 0.
            const int32_t issueId = serial && !issues->IsDone() ? issues->GetValue() : 0;
            const int32_t holdingsId = serial && !holdings->IsDone() ? holdings->GetValue() : 0;
            TQelBoundCopyRecord* bound = serial ? SerialBoundCopy(*title, location, holdingsId)
                                                : MonographBoundCopy(*title, location, record.GetVolume());
            // The counts go up per new bound copy and not per piece, so six issues bound into two
            // copies add 2.
            if (bound->GetLocation() == -1) {
                if (qel) title->SetQelCopies(title->GetQelCopies() + 1);
                else title->SetParticipantCopies(title->GetParticipantCopies() + 1);
                // The real location must replace -1 before the next piece, or the search for that
                // piece would not see this copy.
                bound->SetLocation(location);
                bound->SetCopyStatus(0);
                bound->SetVolume(record.GetVolume());
                bound->SetCopyKey(group->GetCopyKey());
                bound->SetNoteSheetCost(&zero);
                bound->SetCorrectionCharge(&zero);
                bound->SetIssueCapacity(record.GetIssueCapacity());
                if (group->GetVolumeCopyKey() != 0) bound->SetVolumeCopyKey(group->GetVolumeCopyKey());
            }
            // A reused copy gets the issue too. The added id is what SerialBoundCopy counts when
            // it looks for room for the next piece.
            if (serial) {
                auto ids = bound->GetIssueIds();
                ids->Append();
                ids->SetIssueId(issueId);
                bound->DetermineIssues();
            }

            const int32_t key = group->GetVolumeCopyKey() != 0 ? group->GetVolumeCopyKey() : group->GetCopyKey();
            TQelEligibleCopyRecord* eligible = serial ? SerialEligibleCopy(*title, location, holdingsId, issueId)
                                                      : MonographEligibleCopy(*title, location, record.GetVolume(), key);
            // An eligible copy that was already there has just been marked as selected and keeps
            // its own data.
            if (eligible->GetLocation() == -1) {
                eligible->SetLocation(location);
                eligible->SetVolume(record.GetVolume());
                eligible->SetCopyKey(group->GetCopyKey());
                eligible->SetIssueCapacity(record.GetIssueCapacity());
                if (serial) {
                    eligible->SetIssue(record.GetIssueText());
                    eligible->SetIssueId(issueId);
                }
                if (group->GetVolumeCopyKey() != 0) eligible->SetVolumeCopyKey(group->GetVolumeCopyKey());
                eligible->SetOrderLine(title->GetOrderLines());
            }
            if (serial) {
                // The iterators move on at the end of the turn, so the bound and the eligible copy
                // of one piece are looked up with the same ids.
                if (!issues->IsDone()) issues->Next();
                if (!holdings->IsDone()) holdings->Next();
            }
        }
    }
}

}  // namespace halvex
