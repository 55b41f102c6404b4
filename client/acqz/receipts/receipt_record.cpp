/*
 * Decodes a receipt record from its BER value into a tree: the receipt holds line items, and a
 * line item holds received copies, group distribution, volume parts, notes, prices and value
 * lists. Constructors pull elements by number through the Rc helpers, and absent notes, prices and
 * value lists stay null pointers. The CreateCopy functions walk the same tree, so a copied list
 * gets entries of its own. Quantities received, returned and expected are not stored but summed
 * from the received copies on each call.
 */
#include "client/acqz/receipts/receipt_record.h"

#include <algorithm>

#include "client/acqz/orders/po_element_fields.h"
#include "client/protocol/add_response.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/int_unit_ber.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace {

using po_fields::At;
using po_fields::Flag;
using po_fields::Int;
using po_fields::Text;

// Element n of a receipt table sits in slot n - 1.
constexpr size_t RcSlot(int element) { return static_cast<size_t>(element - 1); }

// Quantities are read with 0 as the fallback, so a missing one adds nothing to a sum. Ids and
// codes keep -1 as the mark for a missing value.
int32_t RcInt(const TBERValue& e, int element, int32_t absent = -1) { return Int(e, RcSlot(element), absent); }
std::string RcText(const TBERValue& e, int element) { return Text(e, RcSlot(element)); }
bool RcFlag(const TBERValue& e, int element) { return Flag(e, RcSlot(element)); }
const TBERValue* RcAt(const TBERValue& e, int element) { return At(e, RcSlot(element)); }

// A missing element gives 0, so the result alone does not tell it apart from a stored zero date.
TDateTime RcDate(const TBERValue& e, int element)
{
    const TBERValue* value = RcAt(e, element);
    return value ? CircZDateTime(*value) : 0;
}

std::unique_ptr<TCurrencyUnit> RcUnit(const TBERValue& e, int element)
{
    const TBERValue* value = RcAt(e, element);
    if (!value) return nullptr;
    const TIntUnitRecord record = IntUnitFromBER(*value);
    return TCurrencyUnit::CreateFrom(&record);
}

// Copies by way of the integer unit record, the same form RcUnit builds from; a null unit stays
// null.
std::unique_ptr<TCurrencyUnit> RcCopyUnit(const TCurrencyUnit* unit)
{
    return unit ? TCurrencyUnit::CreateFrom(unit->GetIntUnitRecord()) : nullptr;
}

std::unique_ptr<TXarAcqzAttachedNotes> RcNotes(const TBERValue& e, int element)
{
    const TBERValue* value = RcAt(e, element);
    return value ? std::make_unique<TXarAcqzAttachedNotes>(value) : nullptr;
}

// L needs a static CreateCopy that takes a pointer. Those functions throw on null in the lists
// defined here, so the test turns an absent list into an absent copy instead of an exception.
template <class L>
std::unique_ptr<L> RcCopyList(const L* list)
{
    return list ? L::CreateCopy(list) : nullptr;
}

[[noreturn]] void RcNilData(const char* className)
{
    throw EXarInvalidData(std::string(className) + ": Nil Constructor Data");
}

// Digit-only designations compare as numbers; one too long to convert counts as -1.
bool RcDigitsOnly(const std::string& text)
{
    // The empty test matters because all_of is true for an empty range, and stoll throws on an
    // empty string.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}
int64_t RcDesignationNumber(const std::string& text)
{
    // Any 18-digit number fits in int64_t, whose maximum has 19 digits, so stoll cannot overflow
    // below this limit. The text must already have passed RcDigitsOnly. Two overlong designations
    // both become -1 and compare as equal.
    if (text.size() > 18) return -1;
    return std::stoll(text);
}
bool RcDesignationBefore(const std::string& a, const std::string& b)
{
    // As numbers "9" comes before "10", while plain text order would put "10" first. "07" and "7"
    // are equal here, so neither comes before the other.
    if (RcDigitsOnly(a) && RcDigitsOnly(b)) return RcDesignationNumber(a) < RcDesignationNumber(b);
    return a < b;
}

}  // namespace

// --- TXarReceivedCopyRec ---

TXarReceivedCopyRec::TXarReceivedCopyRec(const TBERValue* data)
{
    // Without data the record keeps its member defaults, including the default of IsNew, which is
    // cleared only after decoding.
    if (!data) return;
    const TBERValue& e = *data;
    Quantity = RcInt(e, 1, 0);
    StatusId = RcInt(e, 2);
    ReceiptDate = RcDate(e, 3);
    NewBookList = RcFlag(e, 4);
    ConditionId = RcInt(e, 5);
    CopyRef = RcInt(e, 6);
    // Notes is assigned only when element 7 exists; otherwise it keeps its initial value.
    if (auto notes = RcNotes(e, 7)) Notes = std::move(notes);
    Volume = RcText(e, 8);
    ShipToAddressId = RcInt(e, 9);
    LocationId = RcInt(e, 10);
    ExtraText = RcText(e, 11);
    OrderQuantity = RcInt(e, 12, 0);
    ShippingMethodId = RcInt(e, 13);
    TreatmentCode = RcInt(e, 14);
    DirectShipment = RcFlag(e, 15);
    IsNew = false;
}

std::unique_ptr<TXarReceivedCopyRec> TXarReceivedCopyRec::CreateCopy(const TXarReceivedCopyRec* source)
{
    if (!source) throw ERangeError("Acqz Received Copy Record: Data out of range");
    auto copy = std::make_unique<TXarReceivedCopyRec>(*source);
    // The copy constructor has just carried this flag over, so it is cleared afterwards: a copy
    // starts without the request even if the source has one.
    copy->PrintRequested = false;
    return copy;
}

// --- TXarReceivedCopies ---

TXarReceivedCopies::TXarReceivedCopies(const TBERValue* chain)
{
    // A null or absent chain gives an empty list. Unlike the distribution and volume part lists
    // below, no placeholder entry is added.
    if (chain && chain->IsPresent())
        for (const TBERValue& item : chain->Items()) copies_.push_back(std::make_unique<TXarReceivedCopyRec>(&item));
}

std::unique_ptr<TXarReceivedCopies> TXarReceivedCopies::CreateCopy(const TXarReceivedCopies* source)
{
    if (!source) throw ERangeError("Acqz Received Copies List: Data out of range");
    auto copy = std::make_unique<TXarReceivedCopies>();
    for (const auto& entry : source->copies_) copy->copies_.push_back(TXarReceivedCopyRec::CreateCopy(entry.get()));
    return copy;
}

// Returns a modifiable reference although the method is const, so callers can edit an entry in
// place. The reference stays good when other copies are appended, since the list holds pointers,
// but not after this entry is deleted.
TXarReceivedCopyRec& TXarReceivedCopies::GetCopy(int index) const
{
    if (index < 0 || index >= GetCount()) throw ERangeError("Acqz Receipt History List: Data out of range");
    return *copies_[static_cast<size_t>(index)];
}

void TXarReceivedCopies::Delete(int index)
{
    // Called only for its range check, which throws before erase could be given a bad iterator.
    // Later entries move down by one, so a loop that deletes must allow for that.
    GetCopy(index);
    copies_.erase(copies_.begin() + index);
}

// --- TXarReceiptGroupDist and its list ---

TXarReceiptGroupDist::TXarReceiptGroupDist(const TBERValue* data)
{
    if (!data) return;
    LibraryCode = RcInt(*data, 1);
    OrderedQuantity = RcInt(*data, 2, 0);
    DistributedQuantity = RcInt(*data, 3, 0);
    GroupCode = RcInt(*data, 4);
}

std::unique_ptr<TXarReceiptGroupDist> TXarReceiptGroupDist::CreateCopy(const TXarReceiptGroupDist* source)
{
    if (!source) RcNilData("TXarReceiptGroupDist");
    return std::make_unique<TXarReceiptGroupDist>(*source);
}

TXarReceiptGroupDistList::TXarReceiptGroupDistList(const TBERValue* chain)
{
    if (chain && chain->IsPresent())
        for (const TBERValue& item : chain->Items()) entries_.push_back(std::make_unique<TXarReceiptGroupDist>(&item));
    // A list decoded from a null, absent or empty chain still has one default entry, so GetDist(0)
    // works right after decoding.
    if (entries_.empty()) entries_.push_back(std::make_unique<TXarReceiptGroupDist>());
}

std::unique_ptr<TXarReceiptGroupDistList> TXarReceiptGroupDistList::CreateCopy(const TXarReceiptGroupDistList* source)
{
    if (!source) RcNilData("TXarReceiptGroupDistList");
    // The TEmpty constructor skips the placeholder entry. With the decoding constructor and a null
    // chain, the copy would begin with one default entry ahead of the copied ones.
    std::unique_ptr<TXarReceiptGroupDistList> copy(new TXarReceiptGroupDistList(TEmpty{}));
    for (const auto& entry : source->entries_) copy->entries_.push_back(TXarReceiptGroupDist::CreateCopy(entry.get()));
    return copy;
}

TXarReceiptGroupDist& TXarReceiptGroupDistList::GetDist(int index) const
{
    if (index < 0 || index >= GetCount()) throw ERangeError("TXarReceiptGroupDistList: Data out of range");
    return *entries_[static_cast<size_t>(index)];
}

// --- volume parts ---

TXarAcqzReceiptVolumeRecord::TXarAcqzReceiptVolumeRecord(const TBERValue* data)
{
    if (!data) return;
    const TBERValue& e = *data;
    Designation = RcText(e, 1);
    QuantityOrdered = RcInt(e, 2, 0);
    QuantityReceived = RcInt(e, 3, 0);
    ShipToAddressId = RcInt(e, 4);
    LocationId = RcInt(e, 5);
    ShippingMethodId = RcInt(e, 6);
    TreatmentCode = RcInt(e, 7);
    DirectShipment = RcFlag(e, 8);
}

std::unique_ptr<TXarAcqzReceiptVolumeRecord>
TXarAcqzReceiptVolumeRecord::CreateCopy(const TXarAcqzReceiptVolumeRecord* source)
{
    if (!source) RcNilData("TXarAcqzReceiptVolumeRecord");
    return std::make_unique<TXarAcqzReceiptVolumeRecord>(*source);
}

TXarAcqzReceiptVolumePartList::TXarAcqzReceiptVolumePartList(const TBERValue* chain)
{
    if (chain && chain->IsPresent())
        for (const TBERValue& item : chain->Items())
            parts_.push_back(std::make_unique<TXarAcqzReceiptVolumeRecord>(&item));
    // Same rule as for the distribution list: decoding leaves at least one part, blank if the
    // chain had none.
    if (parts_.empty()) parts_.push_back(std::make_unique<TXarAcqzReceiptVolumeRecord>());
}

std::unique_ptr<TXarAcqzReceiptVolumePartList>
TXarAcqzReceiptVolumePartList::CreateCopy(const TXarAcqzReceiptVolumePartList* source)
{
    if (!source) RcNilData("TXarAcqzReceiptVolumePartList");
    std::unique_ptr<TXarAcqzReceiptVolumePartList> copy(new TXarAcqzReceiptVolumePartList(TEmpty{}));
    for (const auto& part : source->parts_) copy->parts_.push_back(TXarAcqzReceiptVolumeRecord::CreateCopy(part.get()));
    return copy;
}

// Builds a separate, sorted list of the parts still owed. A part with 3 ordered and 1 received is
// kept, one with 2 and 2 is left out. The result can be empty, as no placeholder is added, and
// changes to its parts do not reach the source.
std::unique_ptr<TXarAcqzReceiptVolumePartList>
TXarAcqzReceiptVolumePartList::CreateUnreceived(const TXarAcqzReceiptVolumePartList* source)
{
    if (!source) RcNilData("TXarAcqzReceiptVolumePartList");
    std::unique_ptr<TXarAcqzReceiptVolumePartList> copy(new TXarAcqzReceiptVolumePartList(TEmpty{}));
    for (const auto& part : source->parts_)
        if (part->QuantityReceived < part->QuantityOrdered)
            copy->parts_.push_back(TXarAcqzReceiptVolumeRecord::CreateCopy(part.get()));
    // Only the new list is reordered. The stable sort keeps parts with equal designations in their
    // source order.
    std::stable_sort(copy->parts_.begin(), copy->parts_.end(), [](const auto& a, const auto& b) {
        return RcDesignationBefore(a->Designation, b->Designation);
    });
    return copy;
}

TXarAcqzReceiptVolumeRecord& TXarAcqzReceiptVolumePartList::GetPart(int index) const
{
    if (index < 0 || index >= GetCount()) throw ERangeError("TXarAcqzReceiptVolumeRecord: Data out of range");
    return *parts_[static_cast<size_t>(index)];
}

TXarAcqzReceiptVolumeRecord& TXarAcqzReceiptVolumePartList::AddPart()
{
    auto part = std::make_unique<TXarAcqzReceiptVolumeRecord>();
    // With -1 ordered, a received quantity of 0 or more is never below it, so CreateUnreceived
    // passes over an added part until a real quantity is set.
    part->QuantityOrdered = -1;
    parts_.push_back(std::move(part));
    return *parts_.back();
}

void TXarAcqzReceiptVolumePartList::RemovePart(const TXarAcqzReceiptVolumeRecord* part)
{
    // Matches by address, not by content, so an equal part at another address is left alone and an
    // unknown pointer changes nothing. After a match the caller's pointer must not be used again.
    auto it = std::find_if(parts_.begin(), parts_.end(), [part](const auto& p) { return p.get() == part; });
    if (it != parts_.end()) parts_.erase(it);
}

// --- TXarReceiptLineItemRec ---

TXarReceiptLineItemRec::TXarReceiptLineItemRec(const TBERValue* data)
{
    // A line item cannot be built from null, unlike the copy, distribution and volume records,
    // which then fall back to defaults.
    if (!data) throw EInvalidPointer("TXarReceiptLineItemRec: nil constructor data");
    const TBERValue& e = *data;
    LineNumber = RcInt(e, 1, 0);
    StdNumber = RcText(e, 2);
    QuantityOrdered = RcInt(e, 3, 0);
    ShipToAddressId = RcInt(e, 4);
    BibId = RcInt(e, 5);
    Title = RcText(e, 6);
    LineStatusId = RcInt(e, 7);
    if (const TBERValue* copies = RcAt(e, 8)) receivedCopies_ = std::make_unique<TXarReceivedCopies>(copies);
    VendorTitleId = RcText(e, 9);
    DistributionCount = RcInt(e, 10);
    // Element 10 decides whether a distribution exists, not element 11. If the count is missing it
    // reads as -1 and distribution_ stays null. A count of 0 with no element 11 still creates a
    // list, holding the one placeholder entry.
    if (DistributionCount != -1) distribution_ = std::make_unique<TXarReceiptGroupDistList>(RcAt(e, 11));
    RequestCount = RcInt(e, 12, 0);
    ReceiveValuesLocked = RcFlag(e, 13);
    if (const TBERValue* values = RcAt(e, 14)) orderValues_ = std::make_unique<TXarAcqzEnrichedValueList>(values);
    if (const TBERValue* values = RcAt(e, 15)) receiveValues_ = std::make_unique<TXarAcqzEnrichedValueList>(values);
    if (const TBERValue* parts = RcAt(e, 16)) volumeParts_ = std::make_unique<TXarAcqzReceiptVolumePartList>(parts);
    notes_ = RcNotes(e, 17);
    if (const TBERValue* locations = RcAt(e, 18))
        locations_ = std::make_unique<TXarAcqzMultipleLocationList>(locations);
    Author = RcText(e, 19);
    VolumeStatement = RcText(e, 20);
    InvoiceNumber = RcText(e, 21);
    OrderLineId = RcInt(e, 22);
    orderPrice_ = RcUnit(e, 23);
    discountPrice_ = RcUnit(e, 24);
    Pagination = RcText(e, 25);
    Edition = RcText(e, 26);
    PublisherBound = RcFlag(e, 27);
    PurchaseRequestId = RcInt(e, 28);
    BranchLibraryRefNumber = RcText(e, 29);
}

TXarReceiptLineItemRec::~TXarReceiptLineItemRec() = default;

// Copies member by member into a blank record, so a new field has to be added here too or copies
// will silently hold its default. Lists, notes and prices are duplicated, and null ones stay null.
std::unique_ptr<TXarReceiptLineItemRec> TXarReceiptLineItemRec::CreateCopy(const TXarReceiptLineItemRec* source)
{
    if (!source) throw EInvalidPointer("TXarReceiptLineItemRec: nil constructor data");
    std::unique_ptr<TXarReceiptLineItemRec> copy(new TXarReceiptLineItemRec());
    const TXarReceiptLineItemRec& s = *source;
    copy->LineNumber = s.LineNumber;
    copy->StdNumber = s.StdNumber;
    copy->QuantityOrdered = s.QuantityOrdered;
    copy->ShipToAddressId = s.ShipToAddressId;
    copy->BibId = s.BibId;
    copy->Title = s.Title;
    copy->LineStatusId = s.LineStatusId;
    copy->VendorTitleId = s.VendorTitleId;
    copy->DistributionCount = s.DistributionCount;
    copy->RequestCount = s.RequestCount;
    copy->ReceiveValuesLocked = s.ReceiveValuesLocked;
    copy->Author = s.Author;
    copy->VolumeStatement = s.VolumeStatement;
    copy->InvoiceNumber = s.InvoiceNumber;
    copy->OrderLineId = s.OrderLineId;
    // The BER constructor does not fill EnrichedText, nor Barcodes below, so the values set on the
    // source object are what must be carried over.
    copy->EnrichedText = s.EnrichedText;
    copy->Pagination = s.Pagination;
    copy->Edition = s.Edition;
    copy->PublisherBound = s.PublisherBound;
    copy->PurchaseRequestId = s.PurchaseRequestId;
    copy->BranchLibraryRefNumber = s.BranchLibraryRefNumber;
    copy->Barcodes = s.Barcodes;
    copy->receivedCopies_ = RcCopyList(s.receivedCopies_.get());
    copy->distribution_ = RcCopyList(s.distribution_.get());
    copy->orderValues_ = RcCopyList(s.orderValues_.get());
    copy->receiveValues_ = RcCopyList(s.receiveValues_.get());
    copy->volumeParts_ = RcCopyList(s.volumeParts_.get());
    // This CreateCopy takes a reference, so the null test has to come before the dereference and
    // RcCopyList does not fit.
    if (s.notes_) copy->notes_ = TXarAcqzAttachedNotes::CreateCopy(*s.notes_);
    copy->locations_ = RcCopyList(s.locations_.get());
    copy->orderPrice_ = RcCopyUnit(s.orderPrice_.get());
    copy->discountPrice_ = RcCopyUnit(s.discountPrice_.get());
    return copy;
}

int TXarReceiptLineItemRec::GetQuantityReceived() const
{
    int total = 0;
    if (!receivedCopies_) return total;
    for (int i = 0; i < receivedCopies_->GetCount(); ++i) {
        const TXarReceivedCopyRec& copy = receivedCopies_->GetCopy(i);
        // Every status other than returned counts as received. Entries of 3 received and 2
        // returned give 3 here and 2 in GetQuantityReturned.
        if (copy.StatusId != kReceiptStatusReturned) total += copy.Quantity;
    }
    return total;
}

int TXarReceiptLineItemRec::GetQuantityReturned() const
{
    // The copies returned, not the entries: one return of two copies is 2.
    int total = 0;
    if (!receivedCopies_) return total;
    for (int i = 0; i < receivedCopies_->GetCount(); ++i) {
        const TXarReceivedCopyRec& copy = receivedCopies_->GetCopy(i);
        if (copy.StatusId == kReceiptStatusReturned) total += copy.Quantity;
    }
    return total;
}

int TXarReceiptLineItemRec::GetQuantityExpected() const
{
    // Returned copies count as expected again: with 5 ordered, 3 kept and 2 returned, the result
    // is 2. Receiving more than was ordered, such as 3 against 2, gives 0 and not -1.
    return std::max(0, QuantityOrdered - GetQuantityReceived());
}

bool TXarReceiptLineItemRec::HasPrintRequest() const
{
    if (!receivedCopies_) return false;
    for (int i = 0; i < receivedCopies_->GetCount(); ++i) {
        const TXarReceivedCopyRec& copy = receivedCopies_->GetCopy(i);
        if (copy.PrintReceipt || copy.ReturnPrint || copy.ReplacePrint) return true;
    }
    return false;
}

// Takes ownership in every case: when false is returned, the rejected copy is destroyed with the
// parameter. With unique set, a copy is a duplicate if volume, address, location, shipping method
// and treatment all match a held entry. Quantity and status are not compared, so a second delivery
// of the same volume to the same place is refused rather than merged.
bool TXarReceiptLineItemRec::AddReceivedCopy(std::unique_ptr<TXarReceivedCopyRec> copy, bool unique)
{
    if (!copy) throw EInvalidPointer("TXarReceiptLineItemRec: nil data");
    if (!receivedCopies_) receivedCopies_ = std::make_unique<TXarReceivedCopies>();
    if (unique) {
        for (int i = 0; i < receivedCopies_->GetCount(); ++i) {
            const TXarReceivedCopyRec& held = receivedCopies_->GetCopy(i);
            if (held.Volume == copy->Volume && held.ShipToAddressId == copy->ShipToAddressId &&
                held.LocationId == copy->LocationId && held.ShippingMethodId == copy->ShippingMethodId &&
                held.TreatmentCode == copy->TreatmentCode)
                return false;
        }
    }
    receivedCopies_->Append(std::move(copy));
    return true;
}

void TXarReceiptLineItemRec::DeleteReceivedCopy(int index)
{
    if (!receivedCopies_) throw ERangeError("Acqz Receipts: Data out of range.");
    receivedCopies_->Delete(index);
    // Removing the last copy drops the list too, returning the line to the state in which
    // AddReceivedCopy creates a new one. A reference to the list must not be kept across this
    // call.
    if (receivedCopies_->GetCount() == 0) receivedCopies_.reset();
}

// --- TXarReceiptLineItems ---

TXarReceiptLineItems::TXarReceiptLineItems(const TBERValue* chain)
{
    // Null is an error, but a chain that is not present is accepted and gives an empty list.
    if (!chain) throw EInvalidPointer("TXarReceiptLineItems: nil constructor data.");
    if (chain->IsPresent())
        for (const TBERValue& item : chain->Items()) lines_.push_back(std::make_unique<TXarReceiptLineItemRec>(&item));
}

std::unique_ptr<TXarReceiptLineItems> TXarReceiptLineItems::CreateCopy(const TXarReceiptLineItems* source)
{
    if (!source) throw EInvalidPointer("TXarReceiptLineItems: nil constructor data.");
    std::unique_ptr<TXarReceiptLineItems> copy(new TXarReceiptLineItems(TEmpty{}));
    for (const auto& line : source->lines_) copy->lines_.push_back(TXarReceiptLineItemRec::CreateCopy(line.get()));
    return copy;
}

TXarReceiptLineItemRec& TXarReceiptLineItems::GetItem(int index) const
{
    if (index < 0 || index >= GetCount()) throw ERangeError("Acqz Receipt List: Data out of range.");
    return *lines_[static_cast<size_t>(index)];
}

// --- TXarRecAcqzReceipt ---

TXarRecAcqzReceipt::TXarRecAcqzReceipt(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    const TBERValue& body = GetData();
    const bool present = body.IsPresent();
    // An absent body passes null here, and the list constructor throws EInvalidPointer, so
    // construction stops before the other elements are read. Once the constructor finishes,
    // lineItems_ is set, which HasPrintRequest and CreateCopy rely on.
    lineItems_ = std::make_unique<TXarReceiptLineItems>(present ? RcAt(body, 3) : nullptr);
    POId = RcInt(body, 1);
    VendorId = RcInt(body, 2);
    PONumber = RcText(body, 4);
    notes_ = RcNotes(body, 5);
    OrderType = RcInt(body, 6);
    OrderLocationId = RcInt(body, 7);
    if (const TBERValue* prints = RcAt(body, 8)) printList_ = std::make_unique<TXarQelReceiptPrintList>(prints);
}

TXarRecAcqzReceipt::~TXarRecAcqzReceipt() = default;

TPartialPtr<TXarRecAcqzReceipt> TXarRecAcqzReceipt::CreateCopy(const TXarRecAcqzReceipt* source)
{
    if (!source) throw EXarInvalidData("TXarRecAcqzReceipt: Nil Constructor Data");
    // The copy is first built from the source's BER data, then overwritten with the source's
    // present members, so edits made since decoding win over the encoded values. A new member that
    // can change after decoding needs its own line below.
    auto copy = MakePartial<TXarRecAcqzReceipt>(source->GetRecordSyntax(), source->GetData());
    copy->POId = source->POId;
    copy->VendorId = source->VendorId;
    copy->VendorNoteText = source->VendorNoteText;
    copy->PONumber = source->PONumber;
    copy->OrderType = source->OrderType;
    copy->OrderLocationId = source->OrderLocationId;
    copy->lineItems_ = TXarReceiptLineItems::CreateCopy(source->lineItems_.get());
    // The null branch is needed because the constructor may already have decoded notes from the
    // data. Assigning null removes them when the source no longer has any; the print list works
    // the same way.
    copy->notes_ = source->notes_ ? TXarAcqzAttachedNotes::CreateCopy(*source->notes_) : nullptr;
    copy->printList_ = source->printList_ ? TXarQelReceiptPrintList::CreateCopy(*source->printList_) : nullptr;
    return copy;
}

// Stops at the first line with a request and looks only at received copies; printList_ plays no
// part in the answer.
bool TXarRecAcqzReceipt::HasPrintRequest() const
{
    for (int i = 0; i < lineItems_->GetCount(); ++i)
        if (lineItems_->GetItem(i).HasPrintRequest()) return true;
    return false;
}

// Takes ownership and replaces any list decoded from element 8; passing null clears it, and
// CreateCopy keeps that state.
void TXarRecAcqzReceipt::SetPrintList(std::unique_ptr<TXarQelReceiptPrintList> list) { printList_ = std::move(list); }

// Ties the class to kReceiptSyntax in the record factory, so it has to run before the factory is
// asked for a record of that syntax.
void RegisterReceiptRecordClass() { RegisterRecordClassOf<TXarRecAcqzReceipt>(kReceiptSyntax); }

}  // namespace halvex
