/*
 * Reads one log entry out of a record's element tree and copies it into a form that no longer
 * needs the tree. The server's record builds its order line list once in the constructor but looks
 * its other fields up by tag at each call. ValuesOf reads an entry through the interface into
 * plain values, and CreateRecord wraps those in a detached record; both records then share one
 * order line list.
 */
#include "client/acqz/search/acq_trans_log_response.h"

#include <utility>

#include "client/acqz/shared/acq_grs1_elements.h"
#include "utilities/int_unit.h"

namespace halvex {

namespace {

constexpr int32_t kPairTag = 21;

// The absent argument is what a missing element reads as; the status and binder getters pass -1 in
// place of 0.
int32_t LogInteger(const TXarGenericRecord& r, int32_t tag, int32_t absent = 0)
{
    return acq_grs1::Integer(r.GetRoot(), tag, absent);
}
std::string LogText(const TXarGenericRecord& r, int32_t tag) { return acq_grs1::Text(r.GetRoot(), tag); }

}  // namespace

TOrderLinePair::TOrderLinePair(std::string poId, int32_t lineNumber, std::unique_ptr<TCurrencyUnit> amount)
    : poId_(std::move(poId)), lineNumber_(lineNumber), amount_(std::move(amount))
{
}

// Defined here because the header itself only forward-declares TCurrencyUnit, and unique_ptr needs
// the complete type to delete it.
TOrderLinePair::~TOrderLinePair() = default;

const TCurrencyUnit& TOrderLinePair::GetAmount() const
{
    if (amount_) return *amount_;
    // One zero amount is made on first need and shared by the pairs without their own. A reference
    // to it outlasts the pair, while one to amount_ ends with it.
    static const std::unique_ptr<TCurrencyUnit> none = [] {
        auto zero = TCurrencyUnit::CreateFrom(nullptr);
        zero->SetValue(TDecimalAmount{0, 0});
        return zero;
    }();
    return *none;
}

const TCurrencyUnit* OrderLinePairAmount(const IOrderLinePair& pair)
{
    // Only TOrderLinePair can tell a missing amount from zero; for another kind of pair the result
    // is its GetAmount.
    if (const auto* logged = dynamic_cast<const TOrderLinePair*>(&pair))
        return logged->HasAmount() ? &logged->GetAmount() : nullptr;
    return &pair.GetAmount();
}

std::shared_ptr<IOrderLinePair> TOrderLinePairFactory::CreateFromElement(const TXarTaggedElement* element)
{
    // The tags are looked up under the pair's own element, so each pair gets its own number, line
    // and amount.
    return std::make_shared<TOrderLinePair>(acq_grs1::Text(element, 22), acq_grs1::Integer(element, 23, 0),
                                            acq_grs1::Amount(element, 24));
}

TAcqTransLogResponse::TAcqTransLogResponse(std::string recordSyntax, TBERValue elementList,
                                           std::unique_ptr<TXarTaggedElement> root)
    : TXarGenericRecord(std::move(recordSyntax), std::move(elementList), std::move(root))
{
    auto pairs = std::make_shared<TOrderLinePairList>();
    const int count = acq_grs1::CountChildren(GetRoot(), kPairTag);
    // Occurrences count from 1: three elements are fetched as 1, 2 and 3. With none the loop does
    // not run and the list is empty, not null.
    for (int n = 1; n <= count; ++n)
        pairs->push_back(TOrderLinePairFactory::CreateFromElement(acq_grs1::Child(GetRoot(), kPairTag, n)));
    pairs_ = std::move(pairs);
}

int32_t TAcqTransLogResponse::GetAction() const { return LogInteger(*this, 1); }
TDateTime TAcqTransLogResponse::GetDate() const { return acq_grs1::DateTimeOr(GetRoot(), 2, 0); }
std::string TAcqTransLogResponse::GetAccountNumber() const { return LogText(*this, 3); }
std::string TAcqTransLogResponse::GetPOId() const { return LogText(*this, 4); }
int32_t TAcqTransLogResponse::GetLineNumber() const { return LogInteger(*this, 5); }
std::string TAcqTransLogResponse::GetInvoiceId() const { return LogText(*this, 6); }
int32_t TAcqTransLogResponse::GetOperatorId() const { return LogInteger(*this, 7); }
int32_t TAcqTransLogResponse::GetVendorId() const { return LogInteger(*this, 8); }
int32_t TAcqTransLogResponse::GetReceiptId() const { return LogInteger(*this, 9); }
int32_t TAcqTransLogResponse::GetPurchaseRequestId() const { return LogInteger(*this, 10); }
std::string TAcqTransLogResponse::GetReason() const { return LogText(*this, 11); }
int32_t TAcqTransLogResponse::GetBibId() const { return LogInteger(*this, 12); }
std::string TAcqTransLogResponse::GetMachineName() const { return LogText(*this, 13); }
std::string TAcqTransLogResponse::GetVoucherId() const { return LogText(*this, 14); }
std::string TAcqTransLogResponse::GetCreditNumber() const { return LogText(*this, 15); }
std::string TAcqTransLogResponse::GetAccountName() const { return LogText(*this, 16); }
std::string TAcqTransLogResponse::GetTitle() const { return LogText(*this, 17); }
std::string TAcqTransLogResponse::GetPRRequestor() const { return LogText(*this, 18); }
// Absent is -1 because the window's detail rows treat 0 as a status to show.
int32_t TAcqTransLogResponse::GetPreviousPRStatusId() const { return LogInteger(*this, 19, -1); }
std::string TAcqTransLogResponse::GetPRStatusChangeReason() const { return LogText(*this, 20); }
std::string TAcqTransLogResponse::GetBindingListName() const { return LogText(*this, 25); }
int32_t TAcqTransLogResponse::GetBinderId() const { return LogInteger(*this, 26, -1); }
std::string TAcqTransLogResponse::GetBoxId() const { return LogText(*this, 27); }
std::string TAcqTransLogResponse::GetShipmentId() const { return LogText(*this, 28); }

TAcqTransLogResponseRecord::TAcqTransLogResponseRecord(TAcqTransLogValues values) : v_(std::move(values))
{
    // Tests v_ because values has already been moved from. An empty list replaces null, so a
    // detached record always returns a list.
    if (!v_.OrderLinePairs) v_.OrderLinePairs = std::make_shared<TOrderLinePairList>();
}

IAcqTransLogResponsePtr TAcqTransLogResponseFactory::CreateRecord(TAcqTransLogValues values)
{
    return std::make_shared<TAcqTransLogResponseRecord>(std::move(values));
}

// A new field must be copied here as well as added to the struct and both records; left out, the
// detached record would return the struct's default.
TAcqTransLogValues TAcqTransLogResponseFactory::ValuesOf(const IAcqTransLogResponse& e)
{
    TAcqTransLogValues v;
    v.Action = e.GetAction();
    v.Date = e.GetDate();
    v.AccountNumber = e.GetAccountNumber();
    v.POId = e.GetPOId();
    v.LineNumber = e.GetLineNumber();
    v.InvoiceId = e.GetInvoiceId();
    v.OperatorId = e.GetOperatorId();
    v.VendorId = e.GetVendorId();
    v.ReceiptId = e.GetReceiptId();
    v.PurchaseRequestId = e.GetPurchaseRequestId();
    v.Reason = e.GetReason();
    v.BibId = e.GetBibId();
    v.MachineName = e.GetMachineName();
    v.VoucherId = e.GetVoucherId();
    v.CreditNumber = e.GetCreditNumber();
    v.AccountName = e.GetAccountName();
    v.Title = e.GetTitle();
    v.PRRequestor = e.GetPRRequestor();
    v.PreviousPRStatusId = e.GetPreviousPRStatusId();
    v.PRStatusChangeReason = e.GetPRStatusChangeReason();
    // Copies the pointer, not the pairs; shared ownership keeps the list alive after the source
    // entry is gone.
    v.OrderLinePairs = e.GetOrderLinePairs();
    v.BindingListName = e.GetBindingListName();
    v.BinderId = e.GetBinderId();
    v.BoxId = e.GetBoxId();
    v.ShipmentId = e.GetShipmentId();
    return v;
}

}  // namespace halvex
