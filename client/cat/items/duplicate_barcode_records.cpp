/*
 * Handles the server's question about a barcode that matches several patrons or items. The record
 * reads its tagged elements into candidate lists on first use and hands out iterators over them.
 * Answer shows the matching choice window and sends the chosen identifier, or a refusal, back over
 * the same connection. Edits through an iterator change both the element tree and the candidate
 * list, which must keep the same order because elements are looked up by list position. The record
 * classes have to be registered before such a challenge can be turned into these records.
 */
#include "client/cat/items/duplicate_barcode_records.h"

#include "client/cat/items/duplicate_barcode_forms.h"
#include "client/protocol/access_control.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "platform/ui/forms.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

// The tag type used for each lookup and each new element in this code.
constexpr int kTagType = 4;
constexpr int kPatronTag = 100;
constexpr int kItemTag = 200;
constexpr int kDeclined = 101;

}  // namespace

// --- candidates -------------------------------------------------------------

TDuplicateCandidate::TDuplicateCandidate(const TXarTaggedElement* element, const char* nilMessage)
{
    if (!element) throw EXarInvalidData(nilMessage);
    // The candidate keeps its own copy, so it does not depend on the record's element staying
    // alive, and later changes to that element do not show in it.
    element_ = TXarTaggedElement::CreateCopy(element);
}

std::string TDuplicateCandidate::TextOf(int tag) const
{
    return TGRS1TagAdapter::GetString("", kTagType, tag, -1, false, element_.get());
}

std::string TDuplicateCandidate::GetIdentifier() const { return TextOf(4); }
std::string TDuplicateCandidate::GetInstitution() const { return TextOf(2); }

TDuplicatePatronRecord::TDuplicatePatronRecord(const TXarTaggedElement* element)
    : TDuplicateCandidate(element, "DuplicatePatronRecord: Constructor was given NIL tag pointer")
{
}

TDuplicateItemRecord::TDuplicateItemRecord(const TXarTaggedElement* element)
    : TDuplicateCandidate(element, "DuplicateItemRecord: Constructor was given NIL tag pointer")
{
}

// --- iterators --------------------------------------------------------------

template <class TCandidate>
TCandidate& TDuplicateIterator<TCandidate>::Current() const
{
    // Callers check IsDone first; past the end there is no candidate to return.
    HX_ASSERT(!IsDone(), "Assertion failure");
    return *list_[position_];
}

namespace {
// The text FindNext compares: the name for a patron, the call number for an item.
std::string KeyOf(const TDuplicatePatronRecord& candidate) { return candidate.GetName(); }
std::string KeyOf(const TDuplicateItemRecord& candidate) { return candidate.GetCallNumber(); }
}  // namespace

template <class TCandidate>
bool TDuplicateIterator<TCandidate>::FindNext(const std::string& text)
{
    // The search starts with the current candidate, so after a match the caller must call Next
    // before searching again, or the same one is found. Without a match the iterator ends up done.
    for (; !IsDone(); Next())
        if (KeyOf(Current()) == text) return true;
    return false;
}

template <class TCandidate>
TCandidate& TDuplicateIterator<TCandidate>::AddAt(size_t index)
{
    if (index > list_.size()) index = list_.size();
    // Elements are counted from 1 and the list from 0, so list index 2 is element 3. The element
    // is made first, then the candidate is inserted at the same place in the list.
    TXarTaggedElement* element = record_.NewCandidateElement(tag_, static_cast<int>(index) + 1);
    list_.insert(list_.begin() + static_cast<std::ptrdiff_t>(index), std::make_unique<TCandidate>(element));
    return *list_[index];
}

template <class TCandidate>
TCandidate& TDuplicateIterator<TCandidate>::Append()
{
    // Moving to the old end first leaves the iterator on the candidate just added.
    position_ = list_.size();
    return AddAt(position_);
}

template <class TCandidate>
TCandidate& TDuplicateIterator<TCandidate>::Insert()
{
    // The new candidate goes after the current one, at index 2 when the position is 1, and the
    // iterator stays where it was. A finished iterator adds at the end.
    return AddAt(IsDone() ? list_.size() : position_ + 1);
}

template <class TCandidate>
void TDuplicateIterator<TCandidate>::DeleteCurrent()
{
    if (IsDone()) return;
    // The element is found by the candidate's position while list and tree still agree; both then
    // lose the entry. The position is unchanged, so it now names the following candidate, or the
    // end.
    TXarTaggedElement* element = TGRS1TagAdapter::FindElement(kTagType, tag_, static_cast<int>(position_) + 1, false,
                                                              record_.GetRoot());
    TXarTaggedElement::Free(element);
    list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(position_));
}

// The member templates are defined in this source file, so the two kinds used elsewhere are
// instantiated here. Another candidate type would need its own line.
template class TDuplicateIterator<TDuplicatePatronRecord>;
template class TDuplicateIterator<TDuplicateItemRecord>;

// --- the record ---------------------------------------------------------------

std::string TDuplicateBarcodeRecord::GetRecordId()
{
    return TGRS1TagAdapter::GetString("", kTagType, 1, -1, false, GetRoot());
}

void TDuplicateBarcodeRecord::SetRecordId(const std::string& text)
{
    TGRS1TagAdapter::SetValue(ElementValue(text), kTagType, 1, -1, false, GetRoot());
}

template <class TCandidate>
void TDuplicateBarcodeRecord::Build(std::vector<std::unique_ptr<TCandidate>>& list, int tag, bool& built)
{
    // A flag is used, not a test for an empty list, so a record without candidates is not scanned
    // again and a list emptied by deletions is not refilled.
    if (built) return;
    built = true;
    const int count = TGRS1TagAdapter::CountElements(kTagType, tag, GetRoot());
    for (int i = 1; i <= count; ++i)
        list.push_back(std::make_unique<TCandidate>(TGRS1TagAdapter::FindElement(kTagType, tag, i, false, GetRoot())));
}

TDuplicatePatronIterator TDuplicateBarcodeRecord::GetPatronIterator()
{
    // The list is built once and shared by reference, so a change made through one iterator is
    // seen by the others. Adding or deleting through one can shift what another's position refers
    // to.
    Build(patrons_, kPatronTag, patronsBuilt_);
    return TDuplicatePatronIterator(*this, patrons_, kPatronTag);
}

TDuplicateItemIterator TDuplicateBarcodeRecord::GetItemIterator()
{
    Build(items_, kItemTag, itemsBuilt_);
    return TDuplicateItemIterator(*this, items_, kItemTag);
}

TXarTaggedElement* TDuplicateBarcodeRecord::NewCandidateElement(int tag, int before)
{
    auto element = std::make_unique<TXarTaggedElement>();
    element->SetTagType(kTagType);
    element->SetTagValue(ElementValue(tag));
    element->SetContent(ElementValue::Null());
    // The root takes ownership of the element; the returned pointer is for the caller to use, not
    // to free.
    return GetRoot()->InsertElement(std::move(element), before);
}

std::unique_ptr<TXarMessage> TDuplicateBarcodeRecord::SendAnswer(ISessionConnection& connection,
                                                                  const std::string& chosen)
{
    TXarSimpleAccessControlResponse response(connection.GetConnectionObject());
    // An empty identifier is the sign of refusal, whether the window was cancelled or the chosen
    // candidate had no identifier.
    if (chosen.empty()) {
        // Declined: the prompt answer 101 with an empty text.
        response.SetSimpleForm("");
        response.SetDiagnostic(kDeclined, "");
    } else {
        response.SetSimpleForm(chosen);
    }
    return connection.SendRequest(response);
}

std::unique_ptr<TXarMessage> TDuplicatePatronBarcodeRecord::Answer(ISessionConnection& connection)
{
    auto* window = ui::Create<TDuplicateBarcodeForm>(&ui::Application());
    window->BringToFront();
    window->SetRecord(this);
    const bool chosen = window->ShowModal() == ui::mrOk;
    // The identifier is copied into a local string because the window that holds it is freed
    // before the answer is sent.
    const std::string identifier = chosen ? window->GetChosenIdentifier() : "";
    ui::TComponent::Free(window);
    return SendAnswer(connection, identifier);
}

std::unique_ptr<TXarMessage> TDuplicateItemBarcodeRecord::Answer(ISessionConnection& connection)
{
    auto* window = ui::Create<TDuplicateItemForm>(&ui::Application());
    // The window reads candidates from this record until it closes, so the record must outlive the
    // modal loop.
    window->SetRecord(this);
    const bool chosen = window->ShowModal() == ui::mrOk;
    const std::string identifier = chosen ? window->GetChosenIdentifier() : "";
    ui::TComponent::Free(window);
    return SendAnswer(connection, identifier);
}

void RegisterDuplicateBarcodeRecordClasses()
{
    // The static's initializer runs once, so repeated calls register nothing twice.
    static const bool registered = [] {
        RegisterGRS1RecordClass();
        // The schema decides which window the user sees: 31 makes the patron record and 32 the
        // item record.
        RegisterSchemaRecordClassOf<TDuplicatePatronBarcodeRecord>(SchemaOid(31));
        RegisterSchemaRecordClassOf<TDuplicateItemBarcodeRecord>(SchemaOid(32));
        // The challenge's record is a GRS-1 element list: the schema decides.
        RegisterRecordClass(kDuplicateBarcodeChallengeOid,
                            [](const std::string& syntax, TBERValue data) -> TPartialPtr<TXarGeneralRecord> {
                                return TXarGenericRecord::CreateRecord(syntax, std::move(data));
                            });
        return true;
    }();
    (void)registered;
}

}  // namespace halvex
