/*
 * Reads the server's invoice record into editable fields and writes them back, builds invoice
 * lines from purchase orders, adds up totals and checks a price against the order's. Reading and
 * writing go through the same slot numbers, so a change to one side needs the same change on the
 * other. For an order, the line list decides which lines are taken and the line item works out the
 * values of each. The invoice total rests on the list's total, which in turn sums the lines that
 * are not marked deleted; writing the header computes it afresh.
 */
#include "client/acqz/invoices/invoice_record.h"

#include "client/acqz/shared/vendor_record.h"

#include <algorithm>

#include "client/acqz/acq_code_lists.h"
#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_wire.h"
#include "client/acqz/orders/po_decimal.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/currency_conversion.h"
#include "client/organisation/acq_statuses.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_reads.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"
#include "platform/ui/dialogs.h"
#include "utilities/exceptions.h"
#include "utilities/message_lookup.h"

namespace halvex {

namespace bt = ber_tables;
namespace iw = invoice_wire;

namespace {

constexpr int32_t kInvInvoiceStatuses = 10015;
constexpr int32_t kInvOrderLineStatuses = 10002;
constexpr int32_t kInvVarianceParameter = 10053;
// An order line whose status has one of these types loses its Include mark in the list's
// CreateFromPO.
constexpr int32_t kInvExcludedStatusTypes[] = {6, 7};

// Line slots: the request's tag numbers.
enum : size_t {
    // The position is the wire slot, counted from 0 for kLAction to 32 for kLIssuePrice. A name
    // inserted in the middle would shift all that follow, for reading and writing alike.
    kLAction = 0, kLPOId, kLPOLine, kLBib, kLText, kLTitle, kLQuantity, kLStatus, kLOrderPrice, kLUnitPrice,
    kLFees, kLNotes, kLPONumber, kLVendorTitle, kLTaxes, kLDiscountAmount, kLDiscountPercent, kLSAP, kLDiscountSAP,
    kLAccounts, kLReceived, kLEnrichedReadOnly, kLEnrichedOrder, kLEnrichedInvoice, kLVolumes, kLCustomerAccount,
    kLLocations, kLOrdered, kLLanguage, kLIssues, kLRequest, kLBranch, kLIssuePrice,
};

// Header slots: tag - 1.
enum : size_t {
    // kHUnused is neither read nor written but holds its place: without it kHDate would move from
    // slot 2 (tag 3) to slot 1, and every later field with it.
    kHVendor = 0, kHUnused, kHDate, kHTotal, kHFees, kHReference, kHNotes, kHStatus, kHPaymentMethod, kHTaxes,
    kHSAP, kHDiscountAmount, kHDiscountPercent, kHDiscountSAP, kHSupplemental, kHLocation, kHText, kHAutoPayment,
    kHNumberFixed, kHType,
};

// A missing list stays missing in the copy, so Write leaves its slot out for the copy as well.
std::unique_ptr<TXarAcqzEnrichedValueList> InvCopyEnriched(const TXarAcqzEnrichedValueList* list)
{
    return list ? TXarAcqzEnrichedValueList::CreateCopy(list) : nullptr;
}

// When the notes yield no chain the slot is left untouched, so the element carries no empty note
// sequence.
void InvWriteNotes(TBERValue& element, size_t slot, const TXarAcqzAttachedNotes* notes)
{
    std::unique_ptr<TAcqNoteChain> chain;
    BuildNoteLines(chain, notes, false);
    if (!chain) return;
    TBERValue data = TBERValue::Sequence(bt::T254);
    data[0] = TBERValue::SequenceOf(std::vector<TBERValue>(chain->Notes.begin(), chain->Notes.end()));
    element[slot] = std::move(data);
}

TBERValue InvEnrichedChain(const TXarAcqzEnrichedValueList& list) { return list.Write(); }

bool InvExcludedStatusType(int32_t type)
{
    return std::find(std::begin(kInvExcludedStatusTypes), std::end(kInvExcludedStatusTypes), type) !=
           std::end(kInvExcludedStatusTypes);
}

// Gives -1 when there is no fee manager; a fee built with it then carries -1 as its id.
int32_t InvDefaultFeeId(IParameterSource* connection, int32_t institution)
{
    const IAcqFeeManagerPtr manager = TAcqFeeManagerFactory::GetManager(connection);
    return manager ? manager->GetDefaultLineFeeId(institution) : -1;
}

}  // namespace

// --- one line ---

TXarAcqzInvoiceLineItem::TXarAcqzInvoiceLineItem()
    : OrderPrice(invoice_money::Copy(nullptr)),
      UnitPrice(invoice_money::Copy(nullptr)),
      DiscountAmount(invoice_money::Copy(nullptr)),
      Discount(invoice_money::Copy(nullptr)),
      Accounts(std::make_unique<TXarAcqzInvoiceAccountList>(nullptr)),
      IssuePrice(invoice_money::Copy(nullptr))
{
}

TXarAcqzInvoiceLineItem::~TXarAcqzInvoiceLineItem() = default;

// Delegates to the default constructor first, so the money fields and the account list exist
// before a slot is read. A slot that is missing gives its field the default named in the call.
TXarAcqzInvoiceLineItem::TXarAcqzInvoiceLineItem(const TBERValue* data) : TXarAcqzInvoiceLineItem()
{
    if (!data || !data->IsPresent()) throw EInvalidPointer("TXarAcqzInvoiceLineItem: nil constructor data");
    LineAction = iw::Int(data, kLAction, kInvoiceLineUnchanged);
    POId = iw::Int(data, kLPOId, -1);
    POLineNumber = iw::Int(data, kLPOLine, -1);
    BibId = iw::Int(data, kLBib, -1);
    LineText = iw::Text(data, kLText);
    Title = iw::Text(data, kLTitle);
    Quantity = iw::Int(data, kLQuantity, 0);
    StatusId = iw::Int(data, kLStatus, -1);
    OrderPrice = iw::Money(data, kLOrderPrice);
    UnitPrice = iw::Money(data, kLUnitPrice);
    // The fee and tax lists are handed the currency of the unit price, so UnitPrice has to be read
    // before them.
    const std::string currency = UnitPrice->GetCurrencyCode();
    if (const TBERValue* fees = iw::At(data, kLFees)) {
        Fees = std::make_unique<TXarAcqzFeeList>(fees);
        Fees->CurrencyCode = currency;
    }
    if (const TBERValue* notes = iw::At(data, kLNotes)) Notes = std::make_unique<TXarAcqzAttachedNotes>(notes);
    PONumber = iw::Text(data, kLPONumber);
    VendorTitleId = iw::Text(data, kLVendorTitle);
    if (const TBERValue* taxes = iw::At(data, kLTaxes)) {
        Taxes = std::make_unique<TXarAcqzTaxList>(taxes);
        Taxes->CurrencyCode = currency;
    }
    DiscountAmount = iw::Money(data, kLDiscountAmount);
    if (iw::At(data, kLDiscountPercent)) DiscountPercent = po_decimal::PercentFromWire(iw::Int(data, kLDiscountPercent, 0));
    // A line the server sent without SAP codes reads 0; a new line has -1.
    LineSAPCode = iw::Int(data, kLSAP, 0);
    DiscountSAPCode = iw::Int(data, kLDiscountSAP, 0);
    // Made even when the slot is absent: Accounts is never left null here, and Write follows the
    // pointer without a test when the accounts were changed.
    Accounts = std::make_unique<TXarAcqzInvoiceAccountList>(iw::At(data, kLAccounts));
    ReceivedQuantity = iw::Int(data, kLReceived, 0);
    EnrichedValuesReadOnly = iw::Flag(data, kLEnrichedReadOnly);
    if (const TBERValue* values = iw::At(data, kLEnrichedOrder))
        EnrichedOrderValues = std::make_unique<TXarAcqzEnrichedValueList>(values);
    if (const TBERValue* values = iw::At(data, kLEnrichedInvoice))
        EnrichedInvoiceValues = std::make_unique<TXarAcqzEnrichedValueList>(values);
    // The list is told whether nothing has been received yet, so ReceivedQuantity must already be
    // read; the same holds for the locations below. Clearing the unit price keeps its currency,
    // which the totals still ask for.
    if (const TBERValue* parts = iw::At(data, kLVolumes)) {
        VolumeParts = std::make_unique<TXarInvoiceVolumePartList>(parts, false, ReceivedQuantity == 0);
        // The parts carry the prices.
        UnitPrice->SetValue(TDecimalAmount{});
    }
    CustomerAccountId = iw::Int(data, kLCustomerAccount, -1);
    if (const TBERValue* locations = iw::At(data, kLLocations))
        Locations = std::make_unique<TXarAcqzInvMultipleLocationList>(locations, false, ReceivedQuantity == 0);
    OrderedQuantity = iw::Int(data, kLOrdered, 0);
    LanguageName = iw::Text(data, kLLanguage);
    if (const TBERValue* issues = iw::At(data, kLIssues)) Issues = std::make_unique<TXarAcqzInvoiceDetailIssueList>(issues);
    PurchaseRequestId = iw::Int(data, kLRequest, -1);
    BranchReference = iw::Text(data, kLBranch);
    // An absent slot keeps the amount that the default constructor put there, so IssuePrice is not
    // null either way.
    if (iw::At(data, kLIssuePrice)) IssuePrice = iw::Money(data, kLIssuePrice);
}

// Copies member by member, and the lists and amounts are copied as objects of their own, so
// editing the copy leaves the source alone. A new field has to be added here by hand, or copies
// lose it without notice. A null source throws EXarInvalidData, not the EInvalidPointer of the
// data constructor.
std::unique_ptr<TXarAcqzInvoiceLineItem> TXarAcqzInvoiceLineItem::CreateCopy(const TXarAcqzInvoiceLineItem* source)
{
    if (!source) throw EXarInvalidData("TXarAcqzInvoiceLineItem: Nil Constructor Data");
    std::unique_ptr<TXarAcqzInvoiceLineItem> copy(new TXarAcqzInvoiceLineItem());
    const TXarAcqzInvoiceLineItem& s = *source;
    copy->LineAction = s.LineAction;
    copy->POId = s.POId;
    copy->POLineNumber = s.POLineNumber;
    copy->BibId = s.BibId;
    copy->LineText = s.LineText;
    copy->Title = s.Title;
    copy->Quantity = s.Quantity;
    copy->StatusId = s.StatusId;
    copy->OrderPrice = invoice_money::Copy(s.OrderPrice.get());
    copy->UnitPrice = invoice_money::Copy(s.UnitPrice.get());
    if (s.Fees) copy->Fees = TXarAcqzFeeList::CreateCopy(s.Fees.get());
    if (s.Notes) copy->Notes = TXarAcqzAttachedNotes::CreateCopy(*s.Notes);
    copy->PONumber = s.PONumber;
    copy->VendorTitleId = s.VendorTitleId;
    if (s.Taxes) copy->Taxes = TXarAcqzTaxList::CreateCopy(s.Taxes.get());
    copy->DiscountAmount = invoice_money::Copy(s.DiscountAmount.get());
    copy->DiscountPercent = s.DiscountPercent;
    copy->Discount = invoice_money::Copy(s.Discount.get());
    copy->LineSAPCode = s.LineSAPCode;
    copy->DiscountSAPCode = s.DiscountSAPCode;
    // Travels with the accounts: without the flag the copy would write the placeholder in place of
    // the changed accounts.
    copy->AccountsChanged = s.AccountsChanged;
    copy->Accounts = TXarAcqzInvoiceAccountList::CreateCopy(s.Accounts.get());
    copy->OrderLineDate = s.OrderLineDate;
    copy->ReceivedQuantity = s.ReceivedQuantity;
    copy->ReceiveQuantityEntered = s.ReceiveQuantityEntered;
    copy->EnrichedValuesReadOnly = s.EnrichedValuesReadOnly;
    copy->EnrichedOrderValues = InvCopyEnriched(s.EnrichedOrderValues.get());
    copy->EnrichedInvoiceValues = InvCopyEnriched(s.EnrichedInvoiceValues.get());
    if (s.VolumeParts) copy->VolumeParts = TXarInvoiceVolumePartList::CreateCopy(s.VolumeParts.get());
    copy->CustomerAccountId = s.CustomerAccountId;
    if (s.Locations) copy->Locations = TXarAcqzInvMultipleLocationList::CreateCopy(s.Locations.get());
    copy->OrderedQuantity = s.OrderedQuantity;
    copy->LanguageName = s.LanguageName;
    if (s.Issues) copy->Issues = TXarAcqzInvoiceDetailIssueList::CreateCopy(s.Issues.get());
    copy->PurchaseRequestId = s.PurchaseRequestId;
    copy->BranchReference = s.BranchReference;
    copy->IssuePrice = invoice_money::Copy(s.IssuePrice.get());
    return copy;
}

// Builds an added line from one order line. The order line's quantities, prices and Include mark
// must be settled by the caller, since nothing is filtered here except the volume parts and the
// locations.
std::unique_ptr<TXarAcqzInvoiceLineItem> TXarAcqzInvoiceLineItem::CreateFromPO(
    int32_t poId, int32_t invoiceType, bool byIssue, bool supplemental, IParameterSource* connection,
    int32_t paymentType, const std::string& poNumber, int32_t statusId, int32_t institution,
    const TXarAcqzPOLineForInvoiceRecord& line)
{
    std::unique_ptr<TXarAcqzInvoiceLineItem> item(new TXarAcqzInvoiceLineItem());
    item->LineAction = kInvoiceLineAdded;
    // The status chosen on the order line wins over the one given for the whole call. The
    // institution's status list is asked for its default only when both are -1.
    if (line.InvoiceStatusId != -1)
        item->StatusId = line.InvoiceStatusId;
    else if (statusId != -1)
        item->StatusId = statusId;
    else
        item->StatusId = TAcqzStatuses(connection, institution, kInvInvoiceStatuses).GetDefaultStatus().Id;
    item->POId = poId;
    item->POLineNumber = line.POLineNumber;
    item->BibId = line.BibId;
    item->Title = line.Title;
    item->VendorTitleId = line.VendorTitleId;
    item->PONumber = poNumber;
    item->OrderedQuantity = line.OrderedQuantity;
    item->PurchaseRequestId = line.PurchaseRequestId;
    item->BranchReference = line.BranchReference;
    item->LanguageName = line.LanguageName;
    item->CustomerAccountId = line.CustomerAccountId;
    item->EnrichedValuesReadOnly = line.EnrichedValuesReadOnly;
    item->OrderLineDate = line.OrderLineDate;
    item->Quantity = supplemental && !line.ReceiveQuantityEntered ? line.OrderedQuantity : line.QuantityToInvoice;
    item->OrderPrice = invoice_money::Copy(line.Price.get());
    item->UnitPrice = invoice_money::Copy(line.InvoicePrice.get());
    item->ReceiveQuantityEntered = line.ReceiveQuantityEntered;
    // A receipt given now comes first, then the one on record, and with neither the line counts as
    // fully received. With 5 ordered and both receipts 0 the result is 5, but for payment type 3
    // it stays 0.
    if (line.ReceiveQuantity != 0)
        item->ReceivedQuantity = line.ReceiveQuantity;
    else if (line.ReceivedQuantity != 0 || paymentType == kPaymentTypeNoIssues)
        item->ReceivedQuantity = line.ReceivedQuantity;
    else
        item->ReceivedQuantity = line.OrderedQuantity;
    if (line.Notes) item->Notes = TXarAcqzAttachedNotes::CreateCopy(*line.Notes);
    // An order line without accounts leaves the empty list of the constructor in place, so the
    // pointer stays usable.
    if (line.Accounts) item->Accounts = TXarAcqzInvoiceAccountList::CreateCopy(line.Accounts.get());
    item->EnrichedOrderValues = InvCopyEnriched(line.EnrichedOrderValues.get());
    item->EnrichedInvoiceValues = InvCopyEnriched(line.EnrichedInvoiceValues.get());
    // Write leaves a code of -1 out of the record, whereas 0 would be sent as a code.
    item->LineSAPCode = -1;
    item->DiscountSAPCode = -1;
    // A volume list that orders no copies is the placeholder of an empty
    // list (its single entry marked -1): the line bills its unit price, as
    // a line without volumes, not the nothing its parts would add up to.
    bool ordersVolumes = false;
    // One part with a positive ordered quantity is enough: quantities -1 and 2 make this a line
    // with volumes, a single -1 does not.
    if (line.VolumeParts)
        for (int i = 0; i < line.VolumeParts->GetCount(); ++i)
            ordersVolumes = ordersVolumes || line.VolumeParts->GetPart(i).OrderedQuantity > 0;
    if (ordersVolumes) {
        item->VolumeParts = TXarInvoiceVolumePartList::CreateFiltered(line.VolumeParts.get(), supplemental, false);
        if (supplemental) {
            // The line's quantity has to agree with the parts that passed the filter: parts
            // invoicing 2 and 3 give 5, whatever was set above.
            item->Quantity = 0;
            for (int i = 0; i < item->VolumeParts->GetCount(); ++i)
                item->Quantity += item->VolumeParts->GetPart(i).InvoiceQuantity;
        }
    }
    // A fee of 0 makes no fee record. Otherwise the record takes the scale and currency of the
    // order price, and only the amount comes from the order line's fee.
    if (line.LineFee && !(line.LineFee->GetValue() == TDecimalAmount{})) {
        const TCurrencyUnit& price = *item->OrderPrice;
        auto fee = TXarAcqzFeeRecord::CreateNew(price.GetUnitType()->GetScaleFactor(), price.GetCurrencyCode());
        fee->Amount->SetValue(line.LineFee->GetValue());
        fee->FeeId = InvDefaultFeeId(connection, institution);
        item->Fees = TXarAcqzFeeList::CreateFromFee(fee.get());
    }
    if (line.LineDiscount) item->DiscountAmount = invoice_money::Copy(line.LineDiscount.get());
    if (line.Locations) {
        item->Locations =
            TXarAcqzInvMultipleLocationList::CreateFiltered(line.Locations.get(), supplemental, false);
        // Runs after the volume parts, so on a supplemental line that has both, the sum of the
        // locations is the quantity that stands.
        if (supplemental) {
            item->Quantity = 0;
            for (int i = 0; i < item->Locations->GetCount(); ++i)
                item->Quantity += item->Locations->GetLocation(i).InvoiceQuantity;
        }
    }
    // Copying the issues changes how the line is billed: without volume parts, the list's GetTotal
    // then adds up the selected issues instead of unit price times quantity. Hence the issues are
    // left out unless the invoice is by issue or of type 1.
    if ((byIssue || invoiceType == 1) && line.Issues)
        item->Issues = TXarAcqzInvoiceDetailIssueList::CreateCopy(line.Issues.get());
    return item;
}

// Stores a copy, so the caller's list stays its own. AccountsChanged is not touched here, and
// while it is false Write sends the placeholder instead of these accounts.
void TXarAcqzInvoiceLineItem::SetAccounts(const TXarAcqzInvoiceAccountList& accounts)
{
    Accounts = TXarAcqzInvoiceAccountList::CreateCopy(&accounts);
}

void TXarAcqzInvoiceLineItem::SetEnrichedOrderValues(std::unique_ptr<TXarAcqzEnrichedValueList> list)
{
    EnrichedOrderValues = std::move(list);
}

void TXarAcqzInvoiceLineItem::SetEnrichedInvoiceValues(std::unique_ptr<TXarAcqzEnrichedValueList> list)
{
    EnrichedInvoiceValues = std::move(list);
}

// Takes ownership; null removes the parts. With a list set, totals come from the parts and Write
// sends a unit price of 0, while UnitPrice itself is kept.
void TXarAcqzInvoiceLineItem::SetVolumeParts(std::unique_ptr<TXarInvoiceVolumePartList> list)
{
    VolumeParts = std::move(list);
}

// Takes ownership; null returns the line to billing by unit price and quantity, unless it has
// volume parts.
void TXarAcqzInvoiceLineItem::SetIssues(std::unique_ptr<TXarAcqzInvoiceDetailIssueList> list)
{
    Issues = std::move(list);
}

// The line gets a list rebuilt from the given one, and the caller keeps its own. Null removes the
// fees.
void TXarAcqzInvoiceLineItem::ReplaceFees(const TXarAcqzFeeList* fees)
{
    Fees = fees ? fees->Rebuild() : nullptr;
}

void TXarAcqzInvoiceLineItem::ReplaceTaxes(const TXarAcqzTaxList* taxes)
{
    Taxes = taxes ? taxes->Rebuild() : nullptr;
}

// Discards all fees the line had and leaves exactly one, under the institution's default fee id
// and in the currency of the given amount.
void TXarAcqzInvoiceLineItem::SetSingleFee(const TCurrencyUnit& amount, int32_t institution,
                                           IParameterSource* connection)
{
    auto fee = TXarAcqzFeeRecord::CreateNew(amount.GetUnitType()->GetScaleFactor(), amount.GetCurrencyCode());
    fee->FeeId = InvDefaultFeeId(connection, institution);
    fee->Amount = invoice_money::Copy(&amount);
    Fees = TXarAcqzFeeList::CreateFromFee(fee.get());
}

// Changes the first fee that has the institution's default id and adds none when there is no such
// fee. An amount of 0 or less is ignored, so this cannot be used to clear a fee. Only the number
// is taken over; the fee's currency is not set here.
void TXarAcqzInvoiceLineItem::SetDefaultFeeAmount(int32_t institution, const TCurrencyUnit& amount,
                                                  IParameterSource* connection)
{
    if (!Fees || !(TDecimalAmount{} < amount.GetValue())) return;
    const int32_t id = InvDefaultFeeId(connection, institution);
    for (int i = 0; i < Fees->GetCount(); ++i) {
        TXarAcqzFeeRecord& fee = Fees->GetFee(i);
        if (fee.FeeId != id) continue;
        fee.Amount->SetValue(amount.GetValue());
        return;
    }
}

// Marks the copies along with their issues, because GetIssuesTotal multiplies by the selected
// copies: an issue marked alone would add 0.
void TXarAcqzInvoiceLineItem::SelectAllIssues()
{
    if (!Issues) return;
    for (int i = 0; i < Issues->GetCount(); ++i) {
        TXarAcqzInvoiceDetailIssueRecord& issue = Issues->GetIssue(i);
        issue.Selected = true;
        for (int c = 0; c < issue.Copies->GetCount(); ++c) issue.Copies->GetCopy(c).Selected = true;
    }
}

// An issue with 3 selected copies at 2.50 adds 7.50. One that is not selected adds nothing, even
// if its copies are marked.
TDecimalAmount TXarAcqzInvoiceLineItem::GetIssuesTotal() const
{
    TDecimalAmount total;
    if (!Issues) return total;
    for (int i = 0; i < Issues->GetCount(); ++i) {
        const TXarAcqzInvoiceDetailIssueRecord& issue = Issues->GetIssue(i);
        if (!issue.Selected) continue;
        total = po_decimal::Add(total, po_decimal::Multiply(issue.PricePerCopy->GetValue(),
                                                            issue.Copies->CountSelected()));
    }
    return total;
}

namespace {

// The pointers are borrowed from the list and end with it. Entries without an amount are skipped,
// so a position in the result need not be the fee's index.
std::vector<const TCurrencyUnit*> FeeAmountsOf(const TXarAcqzFeeList* fees)
{
    std::vector<const TCurrencyUnit*> amounts;
    for (int i = 0; fees && i < fees->GetCount(); ++i)
        if (fees->GetFee(i).Amount) amounts.push_back(fees->GetFee(i).Amount.get());
    return amounts;
}

std::vector<const TCurrencyUnit*> TaxAmountsOf(const TXarAcqzTaxList* taxes)
{
    std::vector<const TCurrencyUnit*> amounts;
    for (int i = 0; taxes && i < taxes->GetCount(); ++i)
        if (taxes->GetTax(i).Amount) amounts.push_back(taxes->GetTax(i).Amount.get());
    return amounts;
}

}  // namespace

std::vector<const TCurrencyUnit*> TXarAcqzInvoiceLineItem::GetFeeAmounts() const { return FeeAmountsOf(Fees.get()); }

std::vector<const TCurrencyUnit*> TXarAcqzInvoiceLineItem::GetTaxAmounts() const { return TaxAmountsOf(Taxes.get()); }

// The amount is a whole number of ten-thousandths: 7.50 becomes 75000. A line whose issues are all
// unselected still reports true, with 0; only a line without issues gives the empty result.
TPrintInvoiceIssues TXarAcqzInvoiceLineItem::GetInvoicedIssues() const
{
    if (!Issues || Issues->GetCount() == 0) return {};
    return {true, GetIssuesTotal().Rescaled(4).Digits};
}

// Print values with fallbacks: the order price stands in when a part has no invoice price object,
// and the ordered quantity when the invoice quantity is 0. An invoice price that exists but is 0
// is printed as 0. The price pointers are borrowed from the parts.
std::vector<TPrintVolumePart> TXarAcqzInvoiceLineItem::GetPrintVolumeParts() const
{
    std::vector<TPrintVolumePart> parts;
    for (int i = 0; VolumeParts && i < VolumeParts->GetCount(); ++i) {
        const TXarInvoiceVolumeRecord& part = VolumeParts->GetPart(i);
        const TCurrencyUnit* price = part.InvoicePrice ? part.InvoicePrice.get() : part.Price.get();
        const int32_t quantity = part.InvoiceQuantity != 0 ? part.InvoiceQuantity : part.OrderedQuantity;
        parts.push_back({part.Volume, quantity, price, part.LocationId, part.ShipToAddressId});
    }
    return parts;
}

std::vector<TPrintLocation> TXarAcqzInvoiceLineItem::GetPrintLocations() const
{
    std::vector<TPrintLocation> locations;
    for (int i = 0; Locations && i < Locations->GetCount(); ++i) {
        const TXarAcqzInvMultipleLocationRecord& entry = Locations->GetLocation(i);
        locations.push_back({entry.LocationId, entry.ShipToAddressId, entry.OrderedQuantity, 0, entry.ReceivedQuantity,
                             entry.InvoicedQuantity});
    }
    return locations;
}

std::vector<TPrintAccount> TXarAcqzInvoiceLineItem::GetPrintAccounts() const
{
    std::vector<TPrintAccount> accounts;
    for (int i = 0; Accounts && i < Accounts->GetCount(); ++i) {
        const TXarAcqzInvoiceAccount& account = Accounts->GetAccount(i);
        accounts.push_back({account.AccountId, account.FiscalYearId, nullptr});
    }
    return accounts;
}

// Builds the wire element without changing the line. With clearReceipts the received quantity goes
// out as 0, and the volume parts and locations are written with the same switch.
TBERValue TXarAcqzInvoiceLineItem::Write(bool clearReceipts) const
{
    TBERValue e = TBERValue::Sequence(bt::T291);
    iw::PutInt(e, kLAction, LineAction);
    iw::PutInt(e, kLPOId, POId);
    iw::PutInt(e, kLPOLine, POLineNumber);
    iw::PutIntUnless(e, kLBib, BibId, -1);
    if (!LineText.empty()) iw::PutText(e, kLText, LineText, TTagKind::TTbPChar);
    if (!Title.empty()) iw::PutText(e, kLTitle, Title, TTagKind::TTbPChar);
    iw::PutInt(e, kLQuantity, Quantity);
    iw::PutInt(e, kLStatus, StatusId);
    iw::PutMoney(e, kLOrderPrice, OrderPrice.get());
    if (VolumeParts) {
        // The parts carry the prices: the line goes out at 0.
        auto zero = invoice_money::Copy(UnitPrice.get());
        // Zeroed on a copy, so the line in memory keeps its unit price and the element still
        // carries the right currency.
        zero->SetValue(TDecimalAmount{});
        iw::PutMoney(e, kLUnitPrice, zero.get());
    } else {
        iw::PutMoney(e, kLUnitPrice, UnitPrice.get());
    }
    if (Fees) e[kLFees] = Fees->Write();
    InvWriteNotes(e, kLNotes, Notes.get());
    iw::PutText(e, kLPONumber, PONumber);
    if (Taxes) e[kLTaxes] = Taxes->Write();
    iw::PutMoney(e, kLDiscountAmount, DiscountAmount.get());
    iw::PutIntUnless(e, kLDiscountPercent, po_decimal::PercentToWire(DiscountPercent), 0);
    iw::PutIntUnless(e, kLSAP, LineSAPCode, -1);
    iw::PutIntUnless(e, kLDiscountSAP, DiscountSAPCode, -1);
    // Accounts are sent in full only after a change.
    if (AccountsChanged) {
        std::vector<TBERValue> accounts;
        for (int i = 0; i < Accounts->GetCount(); ++i) accounts.push_back(Accounts->GetAccount(i).Write());
        e[kLAccounts] = TBERValue::SequenceOf(std::move(accounts));
    } else {
        // One placeholder: the accounts are as the server has them.
        e[kLAccounts] = TBERValue::SequenceOf({TXarAcqzInvoiceAccount().Write()});
    }
    iw::PutInt(e, kLReceived, clearReceipts ? 0 : ReceivedQuantity);
    iw::PutBool(e, kLEnrichedReadOnly, EnrichedValuesReadOnly);
    if (EnrichedOrderValues) e[kLEnrichedOrder] = InvEnrichedChain(*EnrichedOrderValues);
    // An empty invoice list is left out, while an order list that exists is written even when it
    // is empty.
    if (EnrichedInvoiceValues && EnrichedInvoiceValues->Count() > 0)
        e[kLEnrichedInvoice] = InvEnrichedChain(*EnrichedInvoiceValues);
    if (VolumeParts) {
        std::vector<TBERValue> parts;
        for (int i = 0; i < VolumeParts->GetCount(); ++i) parts.push_back(VolumeParts->GetPart(i).Write(clearReceipts));
        e[kLVolumes] = TBERValue::SequenceOf(std::move(parts));
    }
    iw::PutIntUnless(e, kLCustomerAccount, CustomerAccountId, 0);
    if (Locations) {
        std::vector<TBERValue> locations;
        for (int i = 0; i < Locations->GetCount(); ++i)
            locations.push_back(Locations->GetLocation(i).Write(clearReceipts));
        e[kLLocations] = TBERValue::SequenceOf(std::move(locations));
    }
    iw::PutInt(e, kLOrdered, OrderedQuantity);
    iw::PutText(e, kLLanguage, LanguageName);
    if (Issues) {
        std::vector<TBERValue> issues;
        // Selected or not, each issue is written, so the list goes out at full length.
        for (int i = 0; i < Issues->GetCount(); ++i) issues.push_back(Issues->GetIssue(i).Write());
        e[kLIssues] = TBERValue::SequenceOf(std::move(issues));
    }
    iw::PutIntUnless(e, kLRequest, PurchaseRequestId, -1);
    iw::PutMoney(e, kLIssuePrice, IssuePrice.get());
    return e;
}

// --- the lines ---

TXarAcqzInvoiceLineItemList::TXarAcqzInvoiceLineItemList() : total_(invoice_money::Zero("USD")) {}

TXarAcqzInvoiceLineItemList::~TXarAcqzInvoiceLineItemList() = default;

// The lines keep the order of the chain. A missing chain throws, so a caller must test for it
// first, as FromData does.
TXarAcqzInvoiceLineItemList::TXarAcqzInvoiceLineItemList(const TBERValue* chain) : TXarAcqzInvoiceLineItemList()
{
    if (!chain || !chain->IsPresent()) throw EInvalidPointer("TXarAcqzInvoiceLineItemList: nil constructor data");
    for (const TBERValue& item : chain->Items()) lines_.push_back(std::make_unique<TXarAcqzInvoiceLineItem>(&item));
}

// Chooses the order lines and settles their quantities before building items from them. It writes
// Include and QuantityToInvoice into the order's own lines, although the order is passed as const,
// so the caller sees the changes afterwards.
std::unique_ptr<TXarAcqzInvoiceLineItemList> TXarAcqzInvoiceLineItemList::CreateFromPO(
    const TXarAcqzPOForInvoice* po, int32_t invoiceType, int32_t institution, bool byIssue, bool supplemental,
    IParameterSource* connection, bool receivedOnly, int32_t statusId)
{
    if (!po) throw EInvalidPointer("TXarAcqzInvoiceLineItemList: nil constructor data");
    std::unique_ptr<TXarAcqzInvoiceLineItemList> list(new TXarAcqzInvoiceLineItemList());
    const TAcqzStatuses statuses(connection, institution, kInvOrderLineStatuses);
    const bool paidByIssue = po->PaymentType == kPaymentTypeNoIssues;
    for (int i = 0; po->Lines && i < po->Lines->GetCount(); ++i) {
        TXarAcqzPOLineForInvoiceRecord& line = po->Lines->GetLine(i);
        if (InvExcludedStatusType(statuses.FindStatus(line.StatusId).StatusType)) line.Include = false;
        // Lines with nothing received are passed over, except on an order of payment type 3, where
        // a received quantity of 0 does not exclude a line.
        if (receivedOnly && line.ReceivedQuantity == 0 && !paidByIssue) continue;
        // Bills what has arrived and is not yet invoiced: 8 received and 5 invoiced give 3. A
        // quantity the user entered is left as it is.
        if (receivedOnly && !paidByIssue && !line.ReceiveQuantityEntered)
            line.QuantityToInvoice = line.ReceivedQuantity - line.InvoicedQuantity;
        // Placed after the received-only step, so the supplemental value is the one that stands
        // when both switches are on.
        if (supplemental && !line.ReceiveQuantityEntered) line.QuantityToInvoice = line.InvoicedQuantity;
        if (!line.Include) continue;
        list->lines_.push_back(TXarAcqzInvoiceLineItem::CreateFromPO(po->POId, invoiceType, byIssue, supplemental,
                                                                     connection, po->PaymentType, po->PONumber,
                                                                     statusId, institution, line));
    }
    list->InvoiceType = invoiceType;
    return list;
}

// Takes the included lines as they stand: no status check, no received-only rule and no change to
// their quantities. Those steps belong to CreateFromPO, so the caller must have settled them.
void TXarAcqzInvoiceLineItemList::AppendPOLines(const TXarAcqzPOForInvoice& po, int32_t statusId,
                                                int32_t invoiceType, bool byIssue, bool supplemental,
                                                IParameterSource* connection, int32_t institution)
{
    for (int i = 0; po.Lines && i < po.Lines->GetCount(); ++i) {
        const TXarAcqzPOLineForInvoiceRecord& line = po.Lines->GetLine(i);
        if (!line.Include) continue;
        lines_.push_back(TXarAcqzInvoiceLineItem::CreateFromPO(po.POId, invoiceType, byIssue, supplemental,
                                                               connection, po.PaymentType, po.PONumber, statusId,
                                                               institution, line));
    }
}

TXarAcqzInvoiceLineItem& TXarAcqzInvoiceLineItemList::GetLine(int index) const
{
    if (index < 0 || index >= GetCount()) throw ERangeError("Acqz Invoice Line List: Data out of range.");
    return *lines_[static_cast<size_t>(index)];
}

void TXarAcqzInvoiceLineItemList::DeleteLine(int index)
{
    // Called just for its range check, which throws before erase could be given an invalid
    // position.
    GetLine(index);
    lines_.erase(lines_.begin() + index);
}

// Finds the very object, not one with equal contents; a copy of a line gives -1.
int TXarAcqzInvoiceLineItemList::IndexOf(const TXarAcqzInvoiceLineItem* line) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (lines_[static_cast<size_t>(i)].get() == line) return i;
    return -1;
}

// The reference stays valid while the list grows, since the lines are held by pointer; it ends
// when the line is deleted.
TXarAcqzInvoiceLineItem& TXarAcqzInvoiceLineItemList::Append(std::unique_ptr<TXarAcqzInvoiceLineItem> line)
{
    lines_.push_back(std::move(line));
    return *lines_.back();
}

// Answers for the first line, even if that line is marked deleted; an empty list gives an empty
// code.
std::string TXarAcqzInvoiceLineItemList::GetCurrencyCode() const
{
    return lines_.empty() ? std::string() : lines_.front()->UnitPrice->GetCurrencyCode();
}

// Sums price times quantity over the parts. With nothing invoiced before and an invoice price of
// 0, the order price stands in: 12.00 and a quantity of 2 give 24.00. A part invoiced before keeps
// its invoice price, even 0.
TDecimalAmount TXarAcqzInvoiceLineItemList::GetVolumePartsTotal(const TXarAcqzInvoiceLineItem& line)
{
    TDecimalAmount total;
    if (!line.VolumeParts) return total;
    for (int i = 0; i < line.VolumeParts->GetCount(); ++i) {
        const TXarInvoiceVolumeRecord& part = line.VolumeParts->GetPart(i);
        int32_t quantity = part.InvoiceQuantity;
        TDecimalAmount price = part.InvoicePrice->GetValue();
        if (part.InvoicedQuantity != 0) {
            // On a line the server already has, the quantity on record counts; on an added line it
            // is the quantity being invoiced now.
            if (line.LineAction != kInvoiceLineAdded) quantity = part.InvoicedQuantity;
        } else if (price == TDecimalAmount{}) {
            price = part.Price->GetValue();
        }
        total = po_decimal::Add(total, po_decimal::Multiply(price, quantity));
    }
    return total;
}

// Each line adds its base amount, fees and taxes and takes off its discount: 3 at 10.00, a fee of
// 1.50, tax of 1.00 and a discount of 2.00 give 30.50. The discount is the Discount field, which
// must be filled beforehand; DiscountAmount and DiscountPercent are not read. The result is a
// reference to a member that the next call overwrites.
TCurrencyUnit& TXarAcqzInvoiceLineItemList::GetTotal()
{
    // Summed exactly as decimals and stored once: the same amount as storing
    // every step, without a decimal text per step.
    const std::string currency = GetCurrencyCode();
    TDecimalAmount sum;
    for (const auto& line : lines_) {
        // A line marked deleted stays in the list but must not count.
        if (line->LineAction == kInvoiceLineDeleted) continue;
        sum = po_decimal::Subtract(sum, invoice_money::ValueIn(*line->Discount, currency));
        if (line->Fees) sum = po_decimal::Add(sum, invoice_money::ValueIn(line->Fees->GetTotal(), currency));
        if (line->Taxes) sum = po_decimal::Add(sum, line->Taxes->GetTotalIn(currency));
        TDecimalAmount base;
        // The first match decides: parts go before issues, and unit price times quantity is used
        // only without both.
        if (line->VolumeParts)
            base = GetVolumePartsTotal(*line);
        else if (line->Issues)
            base = line->GetIssuesTotal();
        else
            base = po_decimal::Multiply(line->UnitPrice->GetValue(), line->Quantity);
        // The base amount is in the line's unit-price currency.
        const std::string lineCurrency = line->UnitPrice->GetCurrencyCode();
        if (lineCurrency != currency)
            base = ConvertCurrencyValue(base.Normalized(), lineCurrency, currency).Normalized();
        sum = po_decimal::Add(sum, base);
    }
    total_->SetCurrencyCode(currency);
    total_->SetValue(sum);
    return *total_;
}

// --- the invoice ---

TXarRecAcqzInvoice::TXarRecAcqzInvoice(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data)), total_(invoice_money::Zero("USD"))
{
    // Sets every field to a new invoice's values first, so a record without data is a complete
    // empty invoice and one with partial data has no unset field.
    InitEmpty();
    if (!GetData().IsPresent()) return;
    FromData(GetData());
    // Everything is in the fields now.
    GetData().Clear();
}

TXarRecAcqzInvoice::~TXarRecAcqzInvoice() = default;

// The state of an invoice not yet on the server: marked as added, automatic payment allowed and no
// line list. FromData replaces what the record carries.
void TXarRecAcqzInvoice::InitEmpty()
{
    InvoiceNumber.clear();
    VendorId = -1;
    InvoiceDate = 0;
    total_ = invoice_money::Zero("USD");
    Fees.reset();
    ReferenceId = -1;
    Notes.reset();
    StatusId = -1;
    PaymentMethodId = -1;
    Taxes.reset();
    InvoiceSAPCode = -1;
    DiscountAmount = invoice_money::Zero("USD");
    DiscountPercent = {};
    Discount = invoice_money::Zero("USD");
    DiscountSAPCode = -1;
    Supplemental = 0;
    LocationId = -1;
    HeaderText.clear();
    AutoPaymentAllowed = true;
    InvoiceNumberFixed = -1;
    InvoiceType = 0;
    LineItems.reset();
    TrailerValue = -1;
    RecordState = kInvoiceLineAdded;
}

// Slot 0 is the number, 1 the header, 2 the lines and 3 the trailer value. Without a header the
// rest is still read, and the header fields keep the values from InitEmpty.
void TXarRecAcqzInvoice::FromData(const TBERValue& data)
{
    if (const TBERValue* lines = iw::At(&data, 2)) LineItems = std::make_unique<TXarAcqzInvoiceLineItemList>(lines);
    RecordState = kInvoiceLineUnchanged;
    InvoiceNumber = iw::Text(&data, 0);
    TrailerValue = iw::Int(&data, 3, -1);
    const TBERValue* h = iw::At(&data, 1);
    if (!h) return;
    if (const TBERValue* fees = iw::At(h, kHFees)) Fees = std::make_unique<TXarAcqzFeeList>(fees);
    if (const TBERValue* taxes = iw::At(h, kHTaxes)) Taxes = std::make_unique<TXarAcqzTaxList>(taxes);
    VendorId = iw::Int(h, kHVendor, -1);
    InvoiceDate = iw::Date(h, kHDate);
    total_ = iw::Money(h, kHTotal);
    ReferenceId = iw::Int(h, kHReference, -1);
    if (const TBERValue* notes = iw::At(h, kHNotes)) Notes = std::make_unique<TXarAcqzAttachedNotes>(notes);
    StatusId = iw::Int(h, kHStatus, -1);
    PaymentMethodId = iw::Int(h, kHPaymentMethod, -1);
    InvoiceSAPCode = iw::Int(h, kHSAP, -1);
    DiscountAmount = iw::Money(h, kHDiscountAmount);
    DiscountPercent = po_decimal::PercentFromWire(iw::Int(h, kHDiscountPercent, 0));
    // The record has no slot for this amount, so it starts at 0. It takes the currency of the
    // total, which therefore has to be read first.
    Discount = invoice_money::Zero(total_->GetCurrencyCode());
    DiscountSAPCode = iw::Int(h, kHDiscountSAP, -1);
    Supplemental = iw::Int(h, kHSupplemental, 0);
    LocationId = iw::Int(h, kHLocation, -1);
    HeaderText = iw::Text(h, kHText);
    AutoPaymentAllowed = iw::Flag(h, kHAutoPayment);
    InvoiceNumberFixed = iw::Int(h, kHNumberFixed, -1);
    InvoiceType = iw::Int(h, kHType, 0);
}

IVendorRecord* TXarRecAcqzInvoice::GetPrintVendor() const { return VendorRecord; }

// A vendor of another class than TVendorRecord fails the cast and leaves the invoice with a null
// vendor.
void TXarRecAcqzInvoice::SetPrintVendor(IVendorRecord* vendor) { VendorRecord = dynamic_cast<TVendorRecord*>(vendor); }

std::vector<const TCurrencyUnit*> TXarRecAcqzInvoice::GetFeeAmounts() const { return FeeAmountsOf(Fees.get()); }

std::vector<const TCurrencyUnit*> TXarRecAcqzInvoice::GetTaxAmounts() const { return TaxAmountsOf(Taxes.get()); }

// Whole ten-thousandths: 12.50 becomes 125000. An empty code means the amount is taken in its own
// currency, without conversion.
int64_t TXarRecAcqzInvoice::AmountIn(const TCurrencyUnit& amount, const std::string& currencyCode) const
{
    if (currencyCode.empty()) return amount.GetValue().Rescaled(4).Digits;
    return invoice_money::ValueIn(amount, currencyCode).Rescaled(4).Digits;
}

// Gives null only when the invoice has no line list; with a list, a bad index throws ERangeError.
const IXarAcqzInvoiceLineItem* TXarRecAcqzInvoice::GetPrintLine(int index) const
{
    return LineItems ? &LineItems->GetLine(index) : nullptr;
}

// Computes the total afresh at each call and overwrites the stored one, including the amount read
// from the server. Header fees of 5, taxes of 2, lines of 100 and a discount of 10 give 97. The
// header discount is taken off only when there are lines.
TCurrencyUnit& TXarRecAcqzInvoice::GetTotal()
{
    TCurrencyUnit& total = *total_;
    // The total's currency is the last part's: lines, else taxes, else fees.
    std::string currency = total.GetCurrencyCode();
    if (Fees) currency = Fees->CurrencyCode;
    if (Taxes) currency = Taxes->CurrencyCode;
    if (LineItems) currency = LineItems->GetCurrencyCode();
    total.SetCurrencyCode(currency);
    total.SetValue(TDecimalAmount{});
    if (Fees) invoice_money::AddTo(total, Fees->GetTotal());
    if (Taxes) invoice_money::AddTo(total, *Taxes->GetTotal());
    if (LineItems) {
        invoice_money::AddTo(total, LineItems->GetTotal());
        invoice_money::SubtractFrom(total, *Discount);
    }
    return total;
}

// The first order creates the line list, and just then are the status check and receivedOnly
// applied; for later orders that argument has no effect. Does nothing for a null order or one
// without a line list.
void TXarRecAcqzInvoice::AddPOLines(const TXarAcqzPOForInvoice* po, int32_t statusId, int32_t institution,
                                    bool byIssue, bool supplemental, IParameterSource* connection, bool receivedOnly)
{
    if (!po || !po->Lines) return;
    if (!LineItems) {
        LineItems = TXarAcqzInvoiceLineItemList::CreateFromPO(po, InvoiceType, institution, byIssue, supplemental,
                                                              connection, receivedOnly, statusId);
        if (po->Lines->GetCount() > 0) {
            // The order's first line sets the scale and currency of the total, whether or not it
            // was included. Its InvoicePrice must be set by then.
            const TCurrencyUnit& price = *po->Lines->GetLine(0).InvoicePrice;
            total_->GetUnitType()->SetScaleFactor(price.GetUnitType()->GetScaleFactor());
            total_->SetCurrencyCode(price.GetCurrencyCode());
        }
        return;
    }
    LineItems->AppendPOLines(*po, statusId, InvoiceType, byIssue, supplemental, connection, institution);
}

// Removes a line for good, unlike marking it deleted, and destroys the object: the caller's
// pointer is invalid afterwards. Throws ERangeError if the line is not in this invoice.
void TXarRecAcqzInvoice::DropLine(const TXarAcqzInvoiceLineItem* line)
{
    if (!LineItems) throw ERangeError("Acqz Invoice Line List: Data out of range.");
    const int index = LineItems->IndexOf(line);
    if (index < 0) throw ERangeError("Acqz Invoice Line List: Data not found.");
    // Worked out before the line is destroyed: 4 at 12.50 take 50.00 off the stored total. Fees,
    // taxes and discount of the line are not part of it; the next GetTotal counts everything
    // again.
    const TDecimalAmount amount = po_decimal::Multiply(line->UnitPrice->GetValue(), line->Quantity);
    TCurrencyUnit removed;
    removed.SetCurrencyCode(line->UnitPrice->GetCurrencyCode());
    removed.SetValue(amount);
    LineItems->DeleteLine(index);
    // An empty list has an empty currency code, which GetTotal would put on the total. Without a
    // list the total keeps a usable currency, and the next AddPOLines starts a new one.
    if (LineItems->GetCount() == 0) LineItems.reset();
    invoice_money::SubtractFrom(*total_, removed);
}

void TXarRecAcqzInvoice::ReplaceFees(const TXarAcqzFeeList* fees) { Fees = fees ? fees->Rebuild() : nullptr; }

void TXarRecAcqzInvoice::ReplaceTaxes(const TXarAcqzTaxList* taxes) { Taxes = taxes ? taxes->Rebuild() : nullptr; }

// Not const, since GetTotal refreshes the stored total on the way. Ids and codes at -1 and a
// percentage of 0 are left out where the field is optional. Number and lines are not part of the
// header.
TBERValue TXarRecAcqzInvoice::WriteHeader()
{
    TBERValue h = TBERValue::Sequence(bt::T292);
    iw::PutInt(h, kHVendor, VendorId);
    h[kHDate] = CircZDateTimeValue(InvoiceDate);
    iw::PutMoney(h, kHTotal, &GetTotal());
    if (Fees) h[kHFees] = Fees->Write();
    iw::PutIntUnless(h, kHReference, ReferenceId, -1);
    InvWriteNotes(h, kHNotes, Notes.get());
    iw::PutInt(h, kHStatus, StatusId);
    iw::PutInt(h, kHPaymentMethod, PaymentMethodId);
    if (Taxes) h[kHTaxes] = Taxes->Write();
    iw::PutIntUnless(h, kHSAP, InvoiceSAPCode, -1);
    iw::PutMoney(h, kHDiscountAmount, DiscountAmount.get());
    iw::PutIntUnless(h, kHDiscountPercent, po_decimal::PercentToWire(DiscountPercent), 0);
    iw::PutIntUnless(h, kHDiscountSAP, DiscountSAPCode, -1);
    iw::PutInt(h, kHSupplemental, Supplemental);
    iw::PutInt(h, kHLocation, LocationId);
    iw::PutText(h, kHText, HeaderText);
    iw::PutBool(h, kHAutoPayment, AutoPaymentAllowed);
    iw::PutInt(h, kHNumberFixed, InvoiceNumberFixed);
    iw::PutInt(h, kHType, InvoiceType);
    return h;
}

// --- the variance check ---

namespace {

// A row's value may stand in the row itself or in its first child; the row's own value goes first.
// If neither is a number the result is -1, which turns off the check and the override, as both ask
// for 1.
int32_t InvVarianceValue(const TConfigurationParameter* parameter, int row)
{
    const TParameterValue own = parameter_reads::ValueAt(parameter, {row});
    if (!own.IsEmpty()) return parameter_reads::IntegerOr(own, -1);
    return parameter_reads::IntegerOr(parameter_reads::ValueAt(parameter, {row, 0}), -1);
}

// The fallback is used when the lookup yields an empty text, so that a dialog is not shown blank.
std::string InvFormText(const char* key, const std::string& fallback)
{
    const std::string text = TranslateMessage("TAcqzInvoiceForm", key);
    return text.empty() ? fallback : text;
}

}  // namespace

// True means the price is not accepted. This is more than a comparison: it opens a dialog when the
// limit is passed, and the user's answer can turn the result to false.
bool InvoicePriceExceedsVariance(const TCurrencyUnit& invoicePrice, const TCurrencyUnit& orderPrice,
                                 IParameterSource* connection)
{
    std::unique_ptr<TConfigurationParameter> parameter;
    if (connection) parameter = connection->GetConfigurationParameter(pkAcquisitions, kInvVarianceParameter);
    const int32_t limit = InvVarianceValue(parameter.get(), 0);
    const int32_t check = InvVarianceValue(parameter.get(), 1);
    const int32_t override = InvVarianceValue(parameter.get(), 2);
    const TDecimalAmount converted = ConvertCurrencyUnit(orderPrice, invoicePrice.GetCurrencyCode())->GetValue();
    if (check != 1) return false;

    // (price - order) / order > v / 10000, or price > v / 10000 against an
    // order price of 0; compared exactly, by cross products.
    const TDecimalAmount price = invoicePrice.GetValue();
    // Four decimals: a limit of 1000 is 0.1000, ten percent. Against an order price of 20.00, a
    // price of 22.50 differs by 2.50, more than 2.00, and exceeds; 22.00 differs by exactly 2.00
    // and does not.
    const TDecimalAmount limitValue{limit, 4};
    bool exceeded;
    if (converted == TDecimalAmount{}) {
        // No ratio exists against 0, so the limit itself is the highest price: with 1000, anything
        // above 0.10 exceeds.
        exceeded = limitValue < price;
    } else {
        const TDecimalAmount lhs = po_decimal::Subtract(price, converted);
        const TDecimalAmount rhs = po_decimal::Multiply(converted, limitValue);
        // Multiplying by a negative order price turns the comparison round. For an order price of
        // -20.00 and a price of -22.50, -2.50 is below -2.00, so the limit is exceeded.
        exceeded = TDecimalAmount{} < converted ? rhs < lhs : lhs < rhs;
    }
    if (!exceeded) return false;
    const std::string variance =
        InvFormText("VarianceExceeded",
                        "The invoice price exceeds the purchase order price by more than the acceptable threshold.");
    if (override == 1) {
        const std::string question = InvFormText(
            "OverrideExceededVariance", variance + "\nChanges will not be saved. Do you wish to override?");
        // Only Yes accepts the price; any other way of closing the dialog counts as a refusal.
        return ui::MessageDlg(question, ui::TMsgDlgType::mtError, ui::mbYesNo) != ui::mrYes;
    }
    ui::MessageDlg(variance, ui::TMsgDlgType::mtInformation, ui::mbOK);
    return true;
}

// Ties each record syntax to its class. It has to run before such records are fetched, because
// callers cast what they receive to these classes.
void RegisterInvoiceRecordClasses()
{
    RegisterRecordClassOf<TXarRecAcqzInvoice>(kInvoiceSyntax);
    RegisterRecordClassOf<TXarAcqzPOForInvoice>(kPOForInvoiceSyntax);
}

}  // namespace halvex
