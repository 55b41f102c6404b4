/*
 * Decodes the parts of an invoice line from BER elements into records, lets callers copy and edit
 * them, and encodes them again for a request. Constructors read slots by position through
 * invoice_wire and the matching Write fills the same positions, so a change of slots has to be
 * made in both. Lists own their records through unique_ptr, and copies clone records and money
 * amounts, so editing a copy leaves its source alone. Volume parts and locations also work out on
 * reading how many copies to invoice and whether they are included, which CreateFiltered uses
 * later. Fee and tax lists add up their amounts in the list's currency each time a total is asked
 * for.
 */
#include "client/acqz/invoices/invoice_components.h"

#include <algorithm>

#include "client/acqz/invoices/invoice_wire.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace bt = ber_tables;
namespace iw = invoice_wire;

namespace {

// Bounds check shared by the lists' getters; the message lets each list name itself. The result is
// a mutable reference although the vector is const, because a const unique_ptr still points to a
// mutable record: that is how the const getters hand out records for editing. Records live on the
// heap, so the reference survives growth of the list but not removal of its record.
template <class T>
T& InvItemAt(const std::vector<std::unique_ptr<T>>& items, int index, const char* message)
{
    // The negative test comes first, so the cast to size_t below sees only valid positions; for a
    // list of 2, indexes 0 and 1 pass while -1 and 2 throw.
    if (index < 0 || index >= static_cast<int>(items.size())) throw ERangeError(message);
    return *items[static_cast<size_t>(index)];
}

// Matches the address, not the contents, so a copy with equal values is not found. On success the
// record is destroyed and the caller's pointer no longer refers to anything; on false the list is
// unchanged and the caller decides whether that is an error.
template <class T>
bool InvRemoveByIdentity(std::vector<std::unique_ptr<T>>& items, const T* item)
{
    const auto found = std::find_if(items.begin(), items.end(), [item](const auto& p) { return p.get() == item; });
    if (found == items.end()) return false;
    items.erase(found);
    return true;
}

// Folds a null pointer and an element that is not present into one nullptr, so list constructors
// test a single condition. A present chain without items passes the test and yields an empty list,
// not a placeholder.
const TBERValue* InvChain(const TBERValue* chain) { return chain && chain->IsPresent() ? chain : nullptr; }

}  // namespace

// --- accounts ---

TXarAcqzInvoiceAccount::TXarAcqzInvoiceAccount(const TBERValue* data)
{
    if (!data || !data->IsPresent()) return;
    AccountId = iw::Int(data, 0, -1);
    Percent = po_decimal::PercentFromWire(iw::Int(data, 1, 0));
    // Slot 2 is not read: no member holds it, and Write fills it with 0 so that the fiscal year
    // keeps slot 3.
    FiscalYearId = iw::Int(data, 3, -1);
    AccountName = iw::Text(data, 4);
}

std::unique_ptr<TXarAcqzInvoiceAccount> TXarAcqzInvoiceAccount::CreateCopy(const TXarAcqzInvoiceAccount* source)
{
    if (!source) throw EXarInvalidData("TXarAcqzInvoiceAccount: Nil Constructor Data");
    // The implicit copy constructor is enough here because the members are plain values; a member
    // held by unique_ptr would need copying by hand, as in the volume record.
    return std::make_unique<TXarAcqzInvoiceAccount>(*source);
}

TBERValue TXarAcqzInvoiceAccount::Write() const
{
    TBERValue element = TBERValue::Sequence(bt::T255);
    iw::PutInt(element, 0, AccountId);
    iw::PutInt(element, 1, po_decimal::PercentToWire(Percent));
    iw::PutInt(element, 2, 0);
    iw::PutInt(element, 3, FiscalYearId);
    iw::PutText(element, 4, AccountName, TTagKind::TTbPChar);
    return element;
}

TXarAcqzInvoiceAccountList::TXarAcqzInvoiceAccountList(const TBERValue* chain)
{
    if (!InvChain(chain)) {
        // With the placeholder in place GetAccount(0) works even when no chain was sent, but
        // GetCount then reports 1 rather than 0.
        items_.push_back(std::make_unique<TXarAcqzInvoiceAccount>());
        return;
    }
    for (const TBERValue& item : chain->Items()) items_.push_back(std::make_unique<TXarAcqzInvoiceAccount>(&item));
}

std::unique_ptr<TXarAcqzInvoiceAccountList> TXarAcqzInvoiceAccountList::CreateCopy(
    const TXarAcqzInvoiceAccountList* source)
{
    if (!source) throw EXarInvalidData("TXarAcqzInvoiceAccountList: Nil Constructor Data");
    // The private default constructor is used on purpose: it starts empty, whereas the public one
    // would add a placeholder to the copy. make_unique cannot reach a private constructor, hence
    // the plain new.
    std::unique_ptr<TXarAcqzInvoiceAccountList> copy(new TXarAcqzInvoiceAccountList());
    for (const auto& item : source->items_) copy->items_.push_back(TXarAcqzInvoiceAccount::CreateCopy(item.get()));
    return copy;
}

TXarAcqzInvoiceAccount& TXarAcqzInvoiceAccountList::GetAccount(int index) const
{
    return InvItemAt(items_, index, "TXarAcqzInvoiceAccountList: Data out of range");
}

void TXarAcqzInvoiceAccountList::DeleteAccount(const TXarAcqzInvoiceAccount* account)
{
    InvRemoveByIdentity(items_, account);
}

// Takes ownership; account must not be null, since the new entry is dereferenced for the return
// value.
TXarAcqzInvoiceAccount& TXarAcqzInvoiceAccountList::Add(std::unique_ptr<TXarAcqzInvoiceAccount> account)
{
    items_.push_back(std::move(account));
    return *items_.back();
}

// --- volume parts ---

TXarInvoiceVolumeRecord::TXarInvoiceVolumeRecord(const TBERValue* data, bool fromOrder, bool nothingReceived)
{
    // For a placeholder the two flags play no part: quantities stay 0 and Include stays true, as
    // the member initialisers set them. The amounts are still assigned because, as pointers, they
    // would otherwise be null.
    if (!data || !data->IsPresent()) {
        Price = invoice_money::Copy(nullptr);
        InvoicePrice = invoice_money::Copy(nullptr);
        return;
    }
    Volume = iw::Text(data, 0);
    OrderedQuantity = iw::Int(data, 1, 0);
    ReceivedQuantity = iw::Int(data, 2, 0);
    InvoicedQuantity = iw::Int(data, 3, 0);
    Price = iw::Money(data, 4);
    // The price while copies remain to be invoiced, the invoiced price after.
    InvoicePrice = InvoicedQuantity < OrderedQuantity ? iw::Money(data, 4) : iw::Money(data, 5);
    // A missing ship-to or location becomes -1, the value for which Write leaves the slot out, so
    // absence survives reading and writing back.
    ShipToAddressId = iw::Int(data, 6, -1);
    LocationId = iw::Int(data, 7, -1);
    // Chooses the quantity to propose. An existing invoice line keeps what it invoiced. For an
    // order line with 10 ordered, 6 received and 4 invoiced, the last branch proposes 6 - 4 = 2.
    // If nothing was received on an order for 10, the middle branch proposes 10 and also records
    // 10 as received.
    if (!fromOrder) {
        InvoiceQuantity = InvoicedQuantity;
    } else if (nothingReceived) {
        InvoiceQuantity = OrderedQuantity;
        ReceivedQuantity = OrderedQuantity;
    } else {
        InvoiceQuantity = ReceivedQuantity - InvoicedQuantity;
    }
    // The difference can be negative: 3 received and 5 invoiced gives -2, so the part starts out
    // excluded just as it does at 0.
    Include = InvoiceQuantity > 0;
}

std::unique_ptr<TXarInvoiceVolumeRecord> TXarInvoiceVolumeRecord::CreateCopy(const TXarInvoiceVolumeRecord* source)
{
    if (!source) throw EXarInvalidData("TXarInvoiceVolumeRecord: Nil Constructor Data");
    // Copied member by member because the unique_ptr amounts make the class non-copyable. A field
    // added to the class must be added here too, or copies quietly keep its default.
    std::unique_ptr<TXarInvoiceVolumeRecord> copy(new TXarInvoiceVolumeRecord());
    copy->Volume = source->Volume;
    copy->OrderedQuantity = source->OrderedQuantity;
    copy->ReceivedQuantity = source->ReceivedQuantity;
    copy->InvoicedQuantity = source->InvoicedQuantity;
    copy->Price = invoice_money::Copy(source->Price.get());
    copy->InvoicePrice = invoice_money::Copy(source->InvoicePrice.get());
    copy->InvoiceQuantity = source->InvoiceQuantity;
    copy->ShipToAddressId = source->ShipToAddressId;
    copy->LocationId = source->LocationId;
    copy->Include = source->Include;
    copy->Applied = source->Applied;
    return copy;
}

TBERValue TXarInvoiceVolumeRecord::Write(bool clearReceipts) const
{
    TBERValue element = TBERValue::Sequence(bt::T261);
    iw::PutText(element, 0, Volume);
    iw::PutInt(element, 1, OrderedQuantity);
    iw::PutInt(element, 2, clearReceipts ? 0 : ReceivedQuantity);
    // One figure goes out, not a sum: with InvoicedQuantity 4 and InvoiceQuantity 6 the slot gets
    // 6, and once the part is applied it gets 4.
    iw::PutInt(element, 3, InvoiceQuantity != 0 && !Applied ? InvoiceQuantity : InvoicedQuantity);
    iw::PutMoney(element, 4, Price.get());
    iw::PutMoney(element, 5, InvoicePrice.get());
    iw::PutIntUnless(element, 6, ShipToAddressId, -1);
    iw::PutIntUnless(element, 7, LocationId, -1);
    return element;
}

TXarInvoiceVolumePartList::TXarInvoiceVolumePartList(const TBERValue* chain, bool fromOrder, bool nothingReceived)
{
    if (!InvChain(chain)) {
        items_.push_back(std::make_unique<TXarInvoiceVolumeRecord>(nullptr, fromOrder, nothingReceived));
        return;
    }
    for (const TBERValue& item : chain->Items())
        items_.push_back(std::make_unique<TXarInvoiceVolumeRecord>(&item, fromOrder, nothingReceived));
}

std::unique_ptr<TXarInvoiceVolumePartList> TXarInvoiceVolumePartList::CreateCopy(
    const TXarInvoiceVolumePartList* source)
{
    // keepAll lets every part through and allParts false leaves quantities and prices as they are,
    // which makes the filter a plain copy. The null check happens there as well.
    return CreateFiltered(source, false, true);
}

std::unique_ptr<TXarInvoiceVolumePartList> TXarInvoiceVolumePartList::CreateFiltered(
    const TXarInvoiceVolumePartList* source, bool allParts, bool keepAll)
{
    if (!source) throw EXarInvalidData("TXarInvoiceVolumePartList: Nil Constructor Data");
    std::unique_ptr<TXarInvoiceVolumePartList> copy(new TXarInvoiceVolumePartList());
    for (const auto& part : source->items_) {
        // Skipped parts leave no trace, so the result can be empty; no placeholder is added in
        // that case.
        if (!part->Include && !allParts && !keepAll) continue;
        auto entry = TXarInvoiceVolumeRecord::CreateCopy(part.get());
        // The changes are made to the fresh copy, so the source list keeps its own quantities and
        // prices. With 8 ordered the copy invoices 8; with 0 ordered and 3 invoiced it invoices 3.
        // Include is carried over unchanged, even for parts taken only because of allParts.
        if (allParts) {
            entry->InvoiceQuantity = entry->OrderedQuantity != 0 ? entry->OrderedQuantity : entry->InvoicedQuantity;
            entry->InvoicePrice = invoice_money::Copy(entry->Price.get());
        }
        copy->items_.push_back(std::move(entry));
    }
    return copy;
}

TXarInvoiceVolumeRecord& TXarInvoiceVolumePartList::GetPart(int index) const
{
    return InvItemAt(items_, index, "TXarInvoiceVolumePartList: Data out of range");
}

void TXarInvoiceVolumePartList::DeletePart(const TXarInvoiceVolumeRecord* part) { InvRemoveByIdentity(items_, part); }

// --- locations ---

TXarAcqzInvMultipleLocationRecord::TXarAcqzInvMultipleLocationRecord(const TBERValue* data, bool fromOrder,
                                                                     bool nothingReceived)
{
    if (!data || !data->IsPresent()) return;
    ShipToAddressId = iw::Int(data, 0, -1);
    LocationId = iw::Int(data, 1, -1);
    OrderedQuantity = iw::Int(data, 2, 0);
    ReceivedQuantity = iw::Int(data, 3, 0);
    InvoicedQuantity = iw::Int(data, 4, 0);
    // With 10 ordered, 6 received and 4 invoiced, an order line gives 6 - 4 = 2, or 10 - 4 = 6
    // when nothingReceived is set. ReceivedQuantity itself stays as read.
    if (fromOrder)
        InvoiceQuantity = (nothingReceived ? OrderedQuantity : ReceivedQuantity) - InvoicedQuantity;
    else
        InvoiceQuantity = InvoicedQuantity;
    // The same test as for volume parts, since for whole numbers at least 1 means above 0; zero
    // and negative quantities start out excluded.
    Include = InvoiceQuantity >= 1;
}

std::unique_ptr<TXarAcqzInvMultipleLocationRecord> TXarAcqzInvMultipleLocationRecord::CreateCopy(
    const TXarAcqzInvMultipleLocationRecord* source)
{
    if (!source) throw EXarInvalidData("TXarAcqzInvMultipleLocationRecord: Nil Constructor Data");
    return std::make_unique<TXarAcqzInvMultipleLocationRecord>(*source);
}

TBERValue TXarAcqzInvMultipleLocationRecord::Write(bool clearReceipts) const
{
    TBERValue element = TBERValue::Sequence(bt::T259);
    iw::PutIntUnless(element, 0, ShipToAddressId, -1);
    iw::PutIntUnless(element, 1, LocationId, -1);
    iw::PutInt(element, 2, OrderedQuantity);
    iw::PutInt(element, 3, clearReceipts ? 0 : ReceivedQuantity);
    // A record read from an existing invoice has InvoiceQuantity equal to InvoicedQuantity, so
    // without edits it writes the same figure back. Edits belong in InvoiceQuantity; changing
    // InvoicedQuantity alone has no effect on the request.
    iw::PutInt(element, 4, InvoiceQuantity);
    return element;
}

TXarAcqzInvMultipleLocationList::TXarAcqzInvMultipleLocationList(const TBERValue* chain, bool fromOrder,
                                                                 bool nothingReceived)
{
    if (!InvChain(chain)) {
        items_.push_back(std::make_unique<TXarAcqzInvMultipleLocationRecord>(nullptr, fromOrder, nothingReceived));
        return;
    }
    for (const TBERValue& item : chain->Items())
        items_.push_back(std::make_unique<TXarAcqzInvMultipleLocationRecord>(&item, fromOrder, nothingReceived));
}

std::unique_ptr<TXarAcqzInvMultipleLocationList> TXarAcqzInvMultipleLocationList::CreateCopy(
    const TXarAcqzInvMultipleLocationList* source)
{
    // As for volume parts: everything is kept and nothing is adjusted.
    return CreateFiltered(source, false, true);
}

std::unique_ptr<TXarAcqzInvMultipleLocationList> TXarAcqzInvMultipleLocationList::CreateFiltered(
    const TXarAcqzInvMultipleLocationList* source, bool allLocations, bool keepAll)
{
    if (!source) throw EXarInvalidData("TXarAcqzInvMultipleLocationList: Nil Constructor Data");
    std::unique_ptr<TXarAcqzInvMultipleLocationList> copy(new TXarAcqzInvMultipleLocationList());
    for (const auto& location : source->items_) {
        if (!location->Include && !allLocations && !keepAll) continue;
        auto entry = TXarAcqzInvMultipleLocationRecord::CreateCopy(location.get());
        // Follows the volume part rule, but a location has no price, so only the quantity changes.
        if (allLocations)
            entry->InvoiceQuantity = entry->OrderedQuantity != 0 ? entry->OrderedQuantity : entry->InvoicedQuantity;
        copy->items_.push_back(std::move(entry));
    }
    return copy;
}

TXarAcqzInvMultipleLocationRecord& TXarAcqzInvMultipleLocationList::GetLocation(int index) const
{
    return InvItemAt(items_, index, "TXarAcqzInvMultipleLocationList: Data out of range");
}

// --- issues and copies ---

TXarAcqzInvoiceDetailIssueCopyRecord::TXarAcqzInvoiceDetailIssueCopyRecord(const TBERValue* data, int32_t issueId)
{
    // A placeholder returns before issueId is stored and so keeps IssueId -1 whatever the caller
    // passed.
    if (!data || !data->IsPresent()) return;
    CopyId = iw::Int(data, 0, -1);
    LocationId = iw::Int(data, 1, -1);
    CopyNumber = iw::Int(data, 2, -1);
    // The issue id comes from the enclosing issue, not from the copy's element, and Write does not
    // send it: on the wire, nesting alone ties a copy to its issue.
    IssueId = issueId;
    Selected = iw::Flag(data, 3);
}

std::unique_ptr<TXarAcqzInvoiceDetailIssueCopyRecord> TXarAcqzInvoiceDetailIssueCopyRecord::CreateCopy(
    const TXarAcqzInvoiceDetailIssueCopyRecord& source)
{
    return std::make_unique<TXarAcqzInvoiceDetailIssueCopyRecord>(source);
}

TBERValue TXarAcqzInvoiceDetailIssueCopyRecord::Write() const
{
    TBERValue element = TBERValue::Sequence(bt::T263);
    iw::PutInt(element, 0, CopyId);
    iw::PutInt(element, 1, LocationId);
    iw::PutInt(element, 2, CopyNumber);
    iw::PutBool(element, 3, Selected);
    return element;
}

TXarAcqzInvoiceDetailIssueCopyList::TXarAcqzInvoiceDetailIssueCopyList(const TBERValue* chain, int32_t issueId)
{
    if (!InvChain(chain)) {
        items_.push_back(std::make_unique<TXarAcqzInvoiceDetailIssueCopyRecord>(nullptr, issueId));
        return;
    }
    for (const TBERValue& item : chain->Items())
        items_.push_back(std::make_unique<TXarAcqzInvoiceDetailIssueCopyRecord>(&item, issueId));
}

std::unique_ptr<TXarAcqzInvoiceDetailIssueCopyList> TXarAcqzInvoiceDetailIssueCopyList::CreateCopy(
    const TXarAcqzInvoiceDetailIssueCopyList* source)
{
    if (!source) throw EXarInvalidData("TXarAcqzInvoiceDetailIssueCopyList: Nil Constructor Data");
    std::unique_ptr<TXarAcqzInvoiceDetailIssueCopyList> copy(new TXarAcqzInvoiceDetailIssueCopyList());
    for (const auto& item : source->items_) copy->items_.push_back(TXarAcqzInvoiceDetailIssueCopyRecord::CreateCopy(*item));
    return copy;
}

TXarAcqzInvoiceDetailIssueCopyRecord& TXarAcqzInvoiceDetailIssueCopyList::GetCopy(int index) const
{
    return InvItemAt(items_, index, "TXarAcqzInvoiceDetailIssueCopyList: Data out of range");
}

// Clones the argument, so the caller keeps its own record, and later edits must go through the
// returned reference. The entry keeps the IssueId of its source; the list does not replace it with
// its own.
TXarAcqzInvoiceDetailIssueCopyRecord& TXarAcqzInvoiceDetailIssueCopyList::AddCopy(
    const TXarAcqzInvoiceDetailIssueCopyRecord& copy)
{
    items_.push_back(TXarAcqzInvoiceDetailIssueCopyRecord::CreateCopy(copy));
    return *items_.back();
}

// The placeholder copy is not selected, so an issue without a copy chain counts 0 here although
// GetCount gives 1.
int TXarAcqzInvoiceDetailIssueCopyList::CountSelected() const
{
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const auto& c) { return c->Selected; }));
}

TXarAcqzInvoiceDetailIssueRecord::TXarAcqzInvoiceDetailIssueRecord(const TBERValue* data)
{
    // Unlike most records here, absent data does not return early: PricePerCopy and Copies must be
    // set in either case, because Write and CreateCopy dereference or copy them.
    const bool present = data && data->IsPresent();
    IssueId = present ? iw::Int(data, 0, -1) : -1;
    IssueData = present ? iw::Text(data, 1) : std::string();
    PatternText = present ? iw::Text(data, 2) : std::string();
    PricePerCopy = present ? iw::Money(data, 3) : invoice_money::Copy(nullptr);
    // IssueId has to be read before this line, as it is handed down to the copies.
    Copies = std::make_unique<TXarAcqzInvoiceDetailIssueCopyList>(present ? iw::At(data, 4) : nullptr, IssueId);
    Selected = present && iw::Flag(data, 5);
    DisplayFlag = present && iw::Flag(data, 6);
}

std::unique_ptr<TXarAcqzInvoiceDetailIssueRecord> TXarAcqzInvoiceDetailIssueRecord::CreateCopy(
    const TXarAcqzInvoiceDetailIssueRecord& source)
{
    // Field by field, since both the price and the copy list are owned pointers; the nested list
    // is cloned in turn with its records.
    std::unique_ptr<TXarAcqzInvoiceDetailIssueRecord> copy(new TXarAcqzInvoiceDetailIssueRecord());
    copy->IssueId = source.IssueId;
    copy->IssueData = source.IssueData;
    copy->PatternText = source.PatternText;
    copy->PricePerCopy = invoice_money::Copy(source.PricePerCopy.get());
    copy->Copies = TXarAcqzInvoiceDetailIssueCopyList::CreateCopy(source.Copies.get());
    copy->Selected = source.Selected;
    copy->DisplayFlag = source.DisplayFlag;
    return copy;
}

TBERValue TXarAcqzInvoiceDetailIssueRecord::Write() const
{
    TBERValue element = TBERValue::Sequence(bt::T264);
    iw::PutInt(element, 0, IssueId);
    iw::PutText(element, 1, IssueData);
    iw::PutText(element, 2, PatternText);
    iw::PutMoney(element, 3, PricePerCopy.get());
    std::vector<TBERValue> copies;
    // Selected and unselected copies alike are written, and a placeholder copy goes out too, with
    // its ids at -1.
    for (int i = 0; i < Copies->GetCount(); ++i) copies.push_back(Copies->GetCopy(i).Write());
    element[4] = TBERValue::SequenceOf(std::move(copies));
    iw::PutBool(element, 5, Selected);
    iw::PutBool(element, 6, DisplayFlag);
    return element;
}

TXarAcqzInvoiceDetailIssueList::TXarAcqzInvoiceDetailIssueList(const TBERValue* chain)
{
    if (!InvChain(chain)) {
        items_.push_back(std::make_unique<TXarAcqzInvoiceDetailIssueRecord>(nullptr));
        return;
    }
    for (const TBERValue& item : chain->Items())
        items_.push_back(std::make_unique<TXarAcqzInvoiceDetailIssueRecord>(&item));
}

std::unique_ptr<TXarAcqzInvoiceDetailIssueList> TXarAcqzInvoiceDetailIssueList::CreateCopy(
    const TXarAcqzInvoiceDetailIssueList* source)
{
    if (!source) throw EXarInvalidData("TXarAcqzInvoiceDetailIssueList: Nil Constructor Data");
    std::unique_ptr<TXarAcqzInvoiceDetailIssueList> copy(new TXarAcqzInvoiceDetailIssueList());
    for (const auto& item : source->items_) copy->items_.push_back(TXarAcqzInvoiceDetailIssueRecord::CreateCopy(*item));
    // CopiesPerIssue is not part of any element: a list read from a chain starts at -1, and only
    // this line carries a value set later into the copy.
    copy->CopiesPerIssue = source->CopiesPerIssue;
    return copy;
}

TXarAcqzInvoiceDetailIssueRecord& TXarAcqzInvoiceDetailIssueList::GetIssue(int index) const
{
    return InvItemAt(items_, index, "TXarAcqzInvoiceDetailIssueList: Data out of range");
}

// --- fees ---

TXarAcqzFeeRecord::TXarAcqzFeeRecord(const TBERValue* data)
{
    // Fees have no placeholder, so absent data is an error here. The private default constructor
    // leaves Amount null, and the factories below fill it before handing out a fee.
    if (!data || !data->IsPresent()) throw EInvalidPointer("TXarAcqzFeeRecord: nil constructor data");
    FeeId = iw::Int(data, 0, -1);
    Amount = iw::Money(data, 1);
    FeeAction = iw::Int(data, 2, kFeeAdded);
    FeeRef = iw::Int(data, 3, -1);
    FeeSAPCode = iw::Int(data, 4, -1);
}

std::unique_ptr<TXarAcqzFeeRecord> TXarAcqzFeeRecord::CreateNew(int32_t scaleFactor, const std::string& currencyCode)
{
    std::unique_ptr<TXarAcqzFeeRecord> fee(new TXarAcqzFeeRecord());
    fee->Amount = invoice_money::Zero(currencyCode);
    // Applied to the unit of the new amount after Zero has created it; the fee is otherwise left
    // at the member defaults.
    fee->Amount->GetUnitType()->SetScaleFactor(scaleFactor);
    return fee;
}

std::unique_ptr<TXarAcqzFeeRecord> TXarAcqzFeeRecord::CreateCopy(const TXarAcqzFeeRecord& source)
{
    std::unique_ptr<TXarAcqzFeeRecord> copy(new TXarAcqzFeeRecord());
    copy->FeeId = source.FeeId;
    copy->Amount = invoice_money::Copy(source.Amount.get());
    copy->FeeAction = source.FeeAction;
    copy->FeeRef = source.FeeRef;
    copy->FeeSAPCode = source.FeeSAPCode;
    return copy;
}

TBERValue TXarAcqzFeeRecord::Write() const
{
    TBERValue element = TBERValue::Sequence(bt::T289);
    iw::PutInt(element, 0, FeeId);
    iw::PutMoney(element, 1, Amount.get());
    iw::PutInt(element, 2, FeeAction);
    iw::PutInt(element, 3, FeeRef);
    iw::PutIntUnless(element, 4, FeeSAPCode, -1);
    return element;
}

// Allocates the amount that GetTotal returns by reference. The currency given here is only a
// starting value: GetTotal switches the unit to CurrencyCode before summing.
TXarAcqzFeeList::TXarAcqzFeeList() : total_(invoice_money::Zero("USD")) {}

// Delegating to the default constructor guarantees that total_ exists for lists read from the wire
// as well.
TXarAcqzFeeList::TXarAcqzFeeList(const TBERValue* chain) : TXarAcqzFeeList()
{
    if (!InvChain(chain)) throw EInvalidPointer("TXarAcqzFeeList: nil constructor data");
    for (const TBERValue& item : chain->Items()) items_.push_back(std::make_unique<TXarAcqzFeeRecord>(&item));
    // The list's currency is that of its first fee at this moment. Adding, removing or editing
    // fees later does not update it, and an empty chain leaves it unset.
    if (!items_.empty()) CurrencyCode = items_.front()->Amount->GetCurrencyCode();
}

std::unique_ptr<TXarAcqzFeeList> TXarAcqzFeeList::CreateFromFee(const TXarAcqzFeeRecord* fee)
{
    if (!fee) throw EInvalidPointer("TXarAcqzFeeList: nil constructor data");
    std::unique_ptr<TXarAcqzFeeList> list(new TXarAcqzFeeList());
    list->items_.push_back(TXarAcqzFeeRecord::CreateCopy(*fee));
    list->CurrencyCode = fee->Amount->GetCurrencyCode();
    return list;
}

std::unique_ptr<TXarAcqzFeeList> TXarAcqzFeeList::CreateCopy(const TXarAcqzFeeList* source)
{
    if (!source) throw EXarInvalidData("TXarAcqzFeeList: Nil Constructor Data");
    std::unique_ptr<TXarAcqzFeeList> copy(new TXarAcqzFeeList());
    for (const auto& fee : source->items_) copy->items_.push_back(TXarAcqzFeeRecord::CreateCopy(*fee));
    copy->CurrencyCode = source->CurrencyCode;
    // GetTotal is not const because it recalculates total_, hence the cast: copying a list also
    // refreshes the total stored in its source. CurrencyCode has to be right in the source
    // beforehand.
    copy->total_ = invoice_money::Copy(&const_cast<TXarAcqzFeeList*>(source)->GetTotal());
    return copy;
}

TXarAcqzFeeRecord& TXarAcqzFeeList::GetFee(int index) const
{
    return InvItemAt(items_, index, "Acqz Fee List: Data out of range");
}

namespace {

// The code set unless the unit holds just that already: a list's total is
// asked for again and again in the same currency.
void InvKeepCode(TCurrencyUnit& unit, const std::string& code)
{
    const std::optional<TStringOrNumeric>& part = unit.GetIntUnitRecord()->Unit.Unit;
    // Kind, number and text must all match before the write is skipped; a unit with the same text
    // but a nonzero number still gets its code set.
    if (part && part->Kind == TStringOrNumeric::skString && part->Number == 0 && part->Text == code) return;
    unit.SetCurrencyCode(code);
}

}  // namespace

// Recalculated on each call into the one amount the list owns, so a reference kept from an earlier
// call shows the new value. Callers who need a lasting figure should copy it.
TCurrencyUnit& TXarAcqzFeeList::GetTotal()
{
    InvKeepCode(*total_, CurrencyCode);
    // Added up as decimals and stored once, without writing the total's text
    // for every fee (each sum comes back normalized, as the total reads back).
    const std::string code = total_->GetCurrencyCode();
    TDecimalAmount sum;
    for (const auto& fee : items_)
        if (fee->FeeAction != kFeeDeleted)
            sum = po_decimal::Add(sum, invoice_money::ValueIn(*fee->Amount, code));
    total_->SetValue(sum);
    return *total_;
}

TBERValue TXarAcqzFeeList::Write() const
{
    std::vector<TBERValue> fees;
    for (const auto& fee : items_) fees.push_back(fee->Write());
    return TBERValue::SequenceOf(std::move(fees));
}

// A round trip through the wire form. FeeAction has its own slot, so change marks survive, while
// CurrencyCode is taken afresh from the first fee instead of being carried over.
std::unique_ptr<TXarAcqzFeeList> TXarAcqzFeeList::Rebuild() const
{
    if (items_.empty()) return nullptr;
    const TBERValue chain = Write();
    return std::make_unique<TXarAcqzFeeList>(&chain);
}

void TXarAcqzFeeList::AddFee(std::unique_ptr<TXarAcqzFeeRecord> fee)
{
    // Null is ignored without an error. CurrencyCode stays as it was even if this is the first fee
    // of the list.
    if (fee) items_.push_back(std::move(fee));
}

// Drops the fee entirely, so Write no longer mentions it. Setting FeeAction to kFeeDeleted instead
// keeps it in the list and in the request.
void TXarAcqzFeeList::DeleteFee(const TXarAcqzFeeRecord* fee)
{
    if (!InvRemoveByIdentity(items_, fee)) throw EInvalidPointer("TXarAcqzFeeList: Invalid fee to delete");
}

// --- taxes ---

TXarAcqzTaxRecord::TXarAcqzTaxRecord(const TBERValue* data)
{
    if (!data || !data->IsPresent()) {
        // Needed even for a placeholder, because the list constructor reads the currency code of
        // its first tax's amount.
        Amount = invoice_money::Copy(nullptr);
        return;
    }
    TaxId = iw::Int(data, 0, -1);
    Amount = iw::Money(data, 1);
    Rate = iw::Int(data, 2, 0);
    TaxSAPCode = iw::Int(data, 3, -1);
    TaxAction = kFeeUnchanged;
}

std::unique_ptr<TXarAcqzTaxRecord> TXarAcqzTaxRecord::CreateCopy(const TXarAcqzTaxRecord* source)
{
    if (!source) throw EXarInvalidData("TXarAcqzTaxRecord: Nil Constructor Data");
    // Starts from a placeholder, whose amount is replaced just below. TaxName and TaxAction are
    // not in the element, so a copy made here keeps them where writing and reading back would not.
    auto copy = std::make_unique<TXarAcqzTaxRecord>(nullptr);
    copy->TaxId = source->TaxId;
    copy->Amount = invoice_money::Copy(source->Amount.get());
    copy->Rate = source->Rate;
    copy->TaxSAPCode = source->TaxSAPCode;
    copy->TaxName = source->TaxName;
    copy->TaxAction = source->TaxAction;
    return copy;
}

TBERValue TXarAcqzTaxRecord::Write() const
{
    TBERValue element = TBERValue::Sequence(bt::T290);
    iw::PutInt(element, 0, TaxId);
    iw::PutMoney(element, 1, Amount.get());
    iw::PutInt(element, 2, Rate);
    iw::PutIntUnless(element, 3, TaxSAPCode, -1);
    return element;
}

TXarAcqzTaxList::TXarAcqzTaxList(const TBERValue* chain)
{
    if (!InvChain(chain)) {
        items_.push_back(std::make_unique<TXarAcqzTaxRecord>(nullptr));
    } else {
        for (const TBERValue& item : chain->Items()) items_.push_back(std::make_unique<TXarAcqzTaxRecord>(&item));
    }
    // Also runs for the placeholder, so a list without a chain takes its currency from the
    // placeholder's amount.
    if (!items_.empty()) CurrencyCode = items_.front()->Amount->GetCurrencyCode();
}

// The cached sum_ is not copied; GetTotalIn creates one for the copy when first needed.
std::unique_ptr<TXarAcqzTaxList> TXarAcqzTaxList::CreateCopy(const TXarAcqzTaxList* source)
{
    if (!source) throw EXarInvalidData("TXarAcqzTaxList: Nil Constructor Data");
    std::unique_ptr<TXarAcqzTaxList> copy(new TXarAcqzTaxList());
    for (const auto& tax : source->items_) copy->items_.push_back(TXarAcqzTaxRecord::CreateCopy(tax.get()));
    copy->CurrencyCode = source->CurrencyCode;
    return copy;
}

TXarAcqzTaxRecord& TXarAcqzTaxList::GetTax(int index) const
{
    return InvItemAt(items_, index, "Acqz Tax List: Data out of range");
}

// Taxes count whatever their TaxAction; a tax leaves the total only when DeleteTax removes it.
std::unique_ptr<TCurrencyUnit> TXarAcqzTaxList::GetTotal() const
{
    auto total = invoice_money::Zero(CurrencyCode);
    for (const auto& tax : items_) invoice_money::AddTo(*total, *tax->Amount);
    return total;
}

TDecimalAmount TXarAcqzTaxList::GetTotalIn(const std::string& currency) const
{
    // Created on first use and then reused. sum_ is mutable, so this const method does change the
    // list, and simultaneous calls on one list would write the same amount.
    if (!sum_) sum_ = std::make_unique<TCurrencyUnit>();
    InvKeepCode(*sum_, CurrencyCode);
    // As the fee list's total: decimals, stored once.
    const std::string code = sum_->GetCurrencyCode();
    TDecimalAmount sum;
    for (const auto& tax : items_) sum = po_decimal::Add(sum, invoice_money::ValueIn(*tax->Amount, code));
    sum_->SetValue(sum);
    // Taxes are summed in the list's own currency, and the finished sum is then taken in the
    // requested one, rather than each tax separately.
    return invoice_money::ValueIn(*sum_, currency);
}

TBERValue TXarAcqzTaxList::Write() const
{
    std::vector<TBERValue> taxes;
    for (const auto& tax : items_) taxes.push_back(tax->Write());
    return TBERValue::SequenceOf(std::move(taxes));
}

// Ids, amounts, rates and SAP codes survive the round trip. TaxName comes back empty and TaxAction
// as kFeeUnchanged, since neither is written; use CreateCopy where they matter.
std::unique_ptr<TXarAcqzTaxList> TXarAcqzTaxList::Rebuild() const
{
    if (items_.empty()) return nullptr;
    const TBERValue chain = Write();
    return std::make_unique<TXarAcqzTaxList>(&chain);
}

// The new tax has id -1 and the mark kFeeAdded; the caller fills it in through the returned
// reference. CurrencyCode is not touched.
TXarAcqzTaxRecord& TXarAcqzTaxList::AddPlaceholder()
{
    items_.push_back(std::make_unique<TXarAcqzTaxRecord>(nullptr));
    return *items_.back();
}

void TXarAcqzTaxList::DeleteTax(const TXarAcqzTaxRecord* tax)
{
    // A tax that was already removed, or one from a copied list, is not found by address and ends
    // up here.
    if (!InvRemoveByIdentity(items_, tax)) throw EInvalidPointer("TXarAcqzTaxList: Invalid tax to delete");
}

}  // namespace halvex
