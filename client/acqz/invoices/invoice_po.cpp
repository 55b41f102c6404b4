/*
 * Turns the records of orders offered for invoicing into objects and builds the searches that
 * fetch them. The order reads its own fields and hands the whole record to the line list, because
 * each line needs the order's payment type and order type. A line then works out its share of
 * discount and fee, the quantity to invoice and whether it is included, in that order. Copies are
 * made from the objects, not from the wire data: they take the shares over as they are but work
 * out quantity and inclusion again.
 */
#include "client/acqz/invoices/invoice_po.h"

#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_wire.h"
#include "client/parameters/parameter_flags.h"
#include "client/parameters/parameter_manager.h"
#include "client/parameters/parameter_reads.h"
#include "client/parameters/user_list.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "utilities/exceptions.h"
#include "client/protocol/present_messages.h"

namespace halvex {

namespace iw = invoice_wire;

namespace {

constexpr int32_t kInvPatronEditorSwitch = 141;
constexpr int32_t kInvCustomerDatabase = 156;

// Line slots: tag - 1.
enum : size_t {
    // The order of the names is the wire layout: kPLNumber is slot 0 and so tag 1, kPLBranch is
    // slot 25 and so tag 26. A name put in between would shift every slot after it and misread the
    // record.
    kPLNumber = 0, kPLTitle, kPLOrdered, kPLReceived, kPLInvoiced, kPLPrice, kPLBib, kPLStatus, kPLVendorTitle,
    kPLNotes, kPLAccounts, kPLDate, kPLStandardNumber, kPLEnrichedReadOnly, kPLEnrichedOrder, kPLEnrichedInvoice,
    kPLVolumes, kPLCustomerAccount, kPLLocations, kPLLanguage, kPLIssues, kPLCopiesPerIssue, kPLDiscount, kPLFee,
    kPLRequest, kPLBranch,
};
// Slots of the order record itself. The line list reads three of them too: the lines, the payment
// type and the order type.
enum : size_t { kPOId = 0, kPOVendor, kPOLines, kPONumber, kPONotes, kPOPaymentType, kPOLocation, kPOOrderType };

// Copies first and then clears the value, so the zero keeps the currency of the given amount.
std::unique_ptr<TCurrencyUnit> InvZeroLike(const TCurrencyUnit& amount)
{
    auto zero = invoice_money::Copy(&amount);
    zero->SetValue(TDecimalAmount{});
    return zero;
}

}  // namespace

// Without a connection the answer comes from the patron editor's own parameters. With one, only a
// value of exactly 1 drops the shares; a missing value counts as 0 and keeps them.
bool OrderLineSharesDropped(IParameterSource* connection)
{
    if (!connection) return TPatronEditorParameters::IsEnabled();
    const auto parameter = connection->GetConfigurationParameter(pkGeneral, kInvPatronEditorSwitch);
    return parameter_reads::IntegerOr(parameter_reads::ValueAt(parameter.get(), {0}), 0) == 1;
}

// --- one order line ---

TXarAcqzPOLineForInvoiceRecord::TXarAcqzPOLineForInvoiceRecord(const TBERValue* data, int32_t paymentType,
                                                               int32_t orderType, IParameterSource* connection)
{
    if (!data || !data->IsPresent()) throw EInvalidPointer("TXarAcqzPOLineForInvoiceRecord: nil constructor data");
    // Absent ids become -1 and absent quantities 0, so the quantities can go straight into the
    // arithmetic below while -1 still means "not given".
    POLineNumber = iw::Int(data, kPLNumber, -1);
    Title = iw::Text(data, kPLTitle);
    OrderedQuantity = iw::Int(data, kPLOrdered, 0);
    ReceivedQuantity = iw::Int(data, kPLReceived, 0);
    InvoicedQuantity = iw::Int(data, kPLInvoiced, 0);
    Price = iw::Money(data, kPLPrice);
    BibId = iw::Int(data, kPLBib, -1);
    StatusId = iw::Int(data, kPLStatus, -1);
    VendorTitleId = iw::Text(data, kPLVendorTitle);
    if (const TBERValue* notes = iw::At(data, kPLNotes)) Notes = std::make_unique<TXarAcqzAttachedNotes>(notes);
    if (const TBERValue* accounts = iw::At(data, kPLAccounts))
        Accounts = std::make_unique<TXarAcqzInvoiceAccountList>(accounts);
    OrderLineDate = iw::Date(data, kPLDate);
    StandardNumber = iw::Text(data, kPLStandardNumber);
    EnrichedValuesReadOnly = iw::Flag(data, kPLEnrichedReadOnly);
    if (const TBERValue* values = iw::At(data, kPLEnrichedOrder))
        EnrichedOrderValues = std::make_unique<TXarAcqzEnrichedValueList>(values);
    if (const TBERValue* values = iw::At(data, kPLEnrichedInvoice))
        EnrichedInvoiceValues = std::make_unique<TXarAcqzEnrichedValueList>(values);
    const bool nothingReceived = ReceivedQuantity == 0;
    if (const TBERValue* parts = iw::At(data, kPLVolumes))
        VolumeParts = std::make_unique<TXarInvoiceVolumePartList>(parts, true, nothingReceived);
    CustomerAccountId = iw::Int(data, kPLCustomerAccount, -1);
    if (const TBERValue* locations = iw::At(data, kPLLocations))
        Locations = std::make_unique<TXarAcqzInvMultipleLocationList>(locations, true, nothingReceived);
    LanguageName = iw::Text(data, kPLLanguage);
    CopiesPerIssue = iw::Int(data, kPLCopiesPerIssue, -1);
    PurchaseRequestId = iw::Int(data, kPLRequest, -1);
    BranchReference = iw::Text(data, kPLBranch);
    // A separate copy, so that a changed invoice price leaves the order's price alone.
    InvoicePrice = invoice_money::Copy(Price.get());

    // The quantity the shares are taken for, q, of the ordered count n.
    int64_t q = ReceivedQuantity != 0 ? ReceivedQuantity : std::max(0, OrderedQuantity - InvoicedQuantity);
    // Example: 5 ordered, 2 invoiced and none received give q = 3 and n = 5, so a discount of
    // 10.00 on the order line becomes 2 per unit and 6 for this invoice. With anything received, q
    // is the received count.
    int64_t n = OrderedQuantity;
    // A serial order paid without issues skips this block: Issues stays empty, and the shares go
    // by plain ordered copies even if the record holds issues.
    if (!(orderType == kSerialOrder && paymentType == kPaymentTypeNoIssues)) {
        if (const TBERValue* issues = iw::At(data, kPLIssues)) {
            Issues = std::make_unique<TXarAcqzInvoiceDetailIssueList>(issues);
            Issues->CopiesPerIssue = CopiesPerIssue;
            // Once there are issues, their number replaces the quantity chosen above.
            q = Issues->GetCount();
        }
        // Widened before the multiplication so that the product cannot overflow 32 bits. 3 ordered
        // at 12 copies per issue give n = 36.
        if (CopiesPerIssue > 0) n = int64_t(OrderedQuantity) * CopiesPerIssue;
    }
    const bool dropped = OrderLineSharesDropped(connection);
    const bool customer = parameter_flags::ReadFlag(connection, kInvCustomerDatabase);
    // Three results are possible. A missing slot or dropped shares give a zero in the price's
    // currency. Without the customer flag, or with nothing ordered, the amount stays whole.
    // Otherwise it is shared. Only this last case sets perUnit.
    auto share = [&](size_t slot, TDecimalAmount& perUnit) {
        if (!iw::At(data, slot) || dropped) return InvZeroLike(*Price);
        auto amount = iw::Money(data, slot);
        if (OrderedQuantity > 0 && customer && n > 0) {
            const TDecimalAmount whole = amount->GetValue();
            perUnit = invoice_money::Share(whole, 1, n);
            // Taken from the whole amount and not from perUnit, which is already rounded: 10.00
            // over 3 units is 3.3333 each, but all 3 together give 10 again and not 9.9999.
            amount->SetValue(invoice_money::Share(whole, q, n));
        }
        return amount;
    };
    LineDiscount = share(kPLDiscount, DiscountPerUnit);
    LineFee = share(kPLFee, FeePerUnit);
    // Here -1 and 0 differ: -1 means no copies per issue were given and leaves the field alone,
    // while 0 sets it to the ordered quantity.
    if (customer && Issues && CopiesPerIssue != -1)
        EffectiveOrderedQuantity = CopiesPerIssue == 0 ? OrderedQuantity : OrderedQuantity * CopiesPerIssue;
    // The order matters. The default quantity reads EffectiveOrderedQuantity, set just above, and
    // IncludeByQuantities reads QuantityToInvoice.
    QuantityToInvoice = GetDefaultQuantityToInvoice();
    Include = IncludeByQuantities();
}

TXarAcqzPOLineForInvoiceRecord::~TXarAcqzPOLineForInvoiceRecord() = default;

// A line has to be open and have something to invoice. With 3 ordered, 2 received and 2 invoiced
// it is still open, but the quantity is 2 - 2 = 0, so it is left out. With issues it counts as
// open whatever the quantities say.
bool TXarAcqzPOLineForInvoiceRecord::IncludeByQuantities() const
{
    return (InvoicedQuantity < GetEffectiveOrderedQuantity() || InvoicedQuantity < ReceivedQuantity || Issues) &&
           QuantityToInvoice != 0;
}

// Works field by field, so a new field of the class has to be added here as well or copies will
// lack it. No parameters are read: the shares were settled when the source was built.
std::unique_ptr<TXarAcqzPOLineForInvoiceRecord> TXarAcqzPOLineForInvoiceRecord::CreateCopy(
    const TXarAcqzPOLineForInvoiceRecord* source)
{
    if (!source) throw EInvalidPointer("TXarAcqzPOLineForInvoiceRecord: nil constructor data");
    const TXarAcqzPOLineForInvoiceRecord& s = *source;
    std::unique_ptr<TXarAcqzPOLineForInvoiceRecord> c(new TXarAcqzPOLineForInvoiceRecord());
    c->POLineNumber = s.POLineNumber;
    c->Title = s.Title;
    c->OrderedQuantity = s.OrderedQuantity;
    c->ReceivedQuantity = s.ReceivedQuantity;
    c->InvoicedQuantity = s.InvoicedQuantity;
    c->Price = invoice_money::Copy(s.Price.get());
    c->BibId = s.BibId;
    c->StatusId = s.StatusId;
    c->VendorTitleId = s.VendorTitleId;
    if (s.Notes) c->Notes = TXarAcqzAttachedNotes::CreateCopy(*s.Notes);
    if (s.Accounts) c->Accounts = TXarAcqzInvoiceAccountList::CreateCopy(s.Accounts.get());
    c->OrderLineDate = s.OrderLineDate;
    c->StandardNumber = s.StandardNumber;
    c->EnrichedValuesReadOnly = s.EnrichedValuesReadOnly;
    if (s.EnrichedOrderValues) c->EnrichedOrderValues = TXarAcqzEnrichedValueList::CreateCopy(s.EnrichedOrderValues.get());
    if (s.EnrichedInvoiceValues)
        c->EnrichedInvoiceValues = TXarAcqzEnrichedValueList::CreateCopy(s.EnrichedInvoiceValues.get());
    // Volume parts, like the locations below, go through CreateFiltered, so the copy may hold
    // fewer of them than the source.
    if (s.VolumeParts) c->VolumeParts = TXarInvoiceVolumePartList::CreateFiltered(s.VolumeParts.get(), false, true);
    c->CustomerAccountId = s.CustomerAccountId;
    if (s.Locations) c->Locations = TXarAcqzInvMultipleLocationList::CreateFiltered(s.Locations.get(), false, true);
    c->LanguageName = s.LanguageName;
    if (s.Issues) c->Issues = TXarAcqzInvoiceDetailIssueList::CreateCopy(s.Issues.get());
    c->CopiesPerIssue = s.CopiesPerIssue;
    // A source without a discount or fee gives the copy a zero in the price's currency, so a copy
    // has both amounts set.
    c->LineDiscount = s.LineDiscount ? invoice_money::Copy(s.LineDiscount.get()) : InvZeroLike(*s.Price);
    c->LineFee = s.LineFee ? invoice_money::Copy(s.LineFee.get()) : InvZeroLike(*s.Price);
    c->PurchaseRequestId = s.PurchaseRequestId;
    c->BranchReference = s.BranchReference;
    c->InvoicePrice = invoice_money::Copy(s.InvoicePrice.get());
    c->EffectiveOrderedQuantity = s.EffectiveOrderedQuantity;
    c->DiscountPerUnit = s.DiscountPerUnit;
    c->FeePerUnit = s.FeePerUnit;
    // The invoice status is not taken over; a copy starts without one.
    c->InvoiceStatusId = -1;
    // A quantity edited on the source is lost here on purpose of the recalculation: the copy
    // starts from the default again.
    c->QuantityToInvoice = c->GetDefaultQuantityToInvoice();
    // An inclusion set on the source survives where the quantities alone would say no. With 3
    // ordered, 3 invoiced and none received the quantity is 3, and the line stays in if the source
    // had it in. A quantity of 0 overrides both.
    c->Include = (c->IncludeByQuantities() || s.Include) && c->QuantityToInvoice != 0;
    return c;
}

// -1 means that no count by issues was worked out, and the plain ordered quantity applies.
int32_t TXarAcqzPOLineForInvoiceRecord::GetEffectiveOrderedQuantity() const
{
    return EffectiveOrderedQuantity != -1 ? EffectiveOrderedQuantity : OrderedQuantity;
}

// Stops at 0 when more was invoiced than ordered.
int32_t TXarAcqzPOLineForInvoiceRecord::GetQuantityNotInvoiced() const
{
    return std::max(0, GetEffectiveOrderedQuantity() - InvoicedQuantity);
}

// With nothing received, the full ordered quantity is offered and the invoiced copies are not
// taken off: 5 ordered and 2 invoiced give 5. Once copies are received only those count: 4
// received and 2 invoiced give 2.
int32_t TXarAcqzPOLineForInvoiceRecord::GetDefaultQuantityToInvoice() const
{
    if (ReceivedQuantity == 0) return GetEffectiveOrderedQuantity();
    return std::max(0, ReceivedQuantity - InvoicedQuantity);
}

// --- the lines ---

TXarAcqzPOLineForInvoiceList::TXarAcqzPOLineForInvoiceList(const TBERValue* order, IParameterSource* connection)
{
    // The slot must be there, but it may be empty; that gives a list with no lines.
    const TBERValue* chain = iw::At(order, kPOLines);
    if (!chain) throw EInvalidPointer("TXarAcqzPOLineForInvoiceList: nil constructor data");
    const int32_t paymentType = iw::Int(order, kPOPaymentType, -1);
    const int32_t orderType = iw::Int(order, kPOOrderType, -1);
    for (const TBERValue& item : chain->Items())
        lines_.push_back(std::make_unique<TXarAcqzPOLineForInvoiceRecord>(&item, paymentType, orderType, connection));
}

TXarAcqzPOLineForInvoiceList::~TXarAcqzPOLineForInvoiceList() = default;

std::unique_ptr<TXarAcqzPOLineForInvoiceList> TXarAcqzPOLineForInvoiceList::CreateCopy(
    const TXarAcqzPOLineForInvoiceList* source)
{
    if (!source) throw EInvalidPointer("TXarAcqzPOLineForInvoiceList: nil constructor data");
    std::unique_ptr<TXarAcqzPOLineForInvoiceList> copy(new TXarAcqzPOLineForInvoiceList());
    for (const auto& line : source->lines_) copy->lines_.push_back(TXarAcqzPOLineForInvoiceRecord::CreateCopy(line.get()));
    return copy;
}

TXarAcqzPOLineForInvoiceRecord& TXarAcqzPOLineForInvoiceList::GetLine(int index) const
{
    if (index < 0 || index >= GetCount()) throw ERangeError("Acqz PO Line For Invoice List: Data out of range");
    return *lines_[static_cast<size_t>(index)];
}

void TXarAcqzPOLineForInvoiceList::DeleteLine(int index)
{
    // Called only for its range check, since erasing at a bad index would be undefined.
    GetLine(index);
    // Destroys the line, so references to it end here, and the lines behind it move down by one
    // index.
    lines_.erase(lines_.begin() + index);
}

// --- the order ---

TXarAcqzPOForInvoice::TXarAcqzPOForInvoice() : TXarGeneralRecord(kPOForInvoiceSyntax, TBERValue()) {}

TXarAcqzPOForInvoice::TXarAcqzPOForInvoice(std::string recordSyntax, TBERValue data, IParameterSource* connection)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    // The data has been moved into the base class, so it is read back from there and not from the
    // parameter.
    const TBERValue& record = GetData();
    if (!record.IsPresent() || !iw::At(&record, kPOLines)) throw EInvalidPointer("TXarAcqzPOForInvoice: nil constructor data");
    POId = iw::Int(&record, kPOId, -1);
    VendorId = iw::Int(&record, kPOVendor, -1);
    Lines = std::make_unique<TXarAcqzPOLineForInvoiceList>(&record, connection);
    PONumber = iw::Text(&record, kPONumber);
    if (const TBERValue* notes = iw::At(&record, kPONotes)) Notes = std::make_unique<TXarAcqzAttachedNotes>(notes);
    PaymentType = iw::Int(&record, kPOPaymentType, -1);
    LocationId = iw::Int(&record, kPOLocation, -1);
    OrderType = iw::Int(&record, kPOOrderType, -1);
}

TXarAcqzPOForInvoice::~TXarAcqzPOForInvoice() = default;

// The copy gets the decoded fields only. Its raw record stays empty, so code that works on a copy
// cannot go back to GetData for them.
std::unique_ptr<TXarAcqzPOForInvoice> TXarAcqzPOForInvoice::CreateCopy(const TXarAcqzPOForInvoice* source)
{
    if (!source) throw EInvalidPointer("TXarAcqzPOForInvoice: nil constructor data");
    std::unique_ptr<TXarAcqzPOForInvoice> copy(new TXarAcqzPOForInvoice());
    copy->POId = source->POId;
    copy->VendorId = source->VendorId;
    if (source->Lines) copy->Lines = TXarAcqzPOLineForInvoiceList::CreateCopy(source->Lines.get());
    copy->PONumber = source->PONumber;
    if (source->Notes) copy->Notes = TXarAcqzAttachedNotes::CreateCopy(*source->Notes);
    copy->PaymentType = source->PaymentType;
    copy->LocationId = source->LocationId;
    copy->OrderType = source->OrderType;
    return copy;
}

// The first line's price speaks for the whole order. An order without lines has no currency and
// gives an empty string.
std::string TXarAcqzPOForInvoice::GetCurrencyCode() const
{
    return Lines && Lines->GetCount() > 0 ? Lines->GetLine(0).Price->GetCurrencyCode() : std::string();
}

// --- the search ---

TAPISearchPtr TXarAcqzPOForInvoiceRequest::Create(ISearchConnectionPtr connection, int useAttribute,
                                                 const std::string& term)
{
    // A use attribute of -1 stands for the order id; other values are passed on as they are.
    return TAPISearch::CreateTermSearch(std::move(connection), kInvoicePOsDatabase, 1,
                                        useAttribute == -1 ? kUseInvoicePOId : useAttribute, term);
}

namespace {
// Joins one more condition to the query with AND, so it has to be called before the search is
// executed.
void InvAndTerm(TAPISearch& search, int use, const std::string& text)
{
    TXarAttributesPlusTerm& leaf = search.GetSearchRequest().GetQuery().AddAttributesPlusTerm(kOperatorAnd);
    leaf.GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
    leaf.GetTerm().SetText(text);
}
}  // namespace

void TXarAcqzPOForInvoiceRequest::AddLineNumberTerm(TAPISearch& search, const std::string& text)
{
    InvAndTerm(search, kUseInvoicePOLine, text);
}

// False is a condition of its own: it sends "0", which is not the same as leaving the freight term
// out.
void AddFreightTerm(TAPISearch& search, bool isFreight) { InvAndTerm(search, kUseInvoiceFreight, isFreight ? "1" : "0"); }

}  // namespace halvex
