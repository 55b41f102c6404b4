/*
 * Builds the requests that send orders or mark them as ordered, and reads the send-orders
 * response. The Select methods all go through one builder that makes a complete body. On the way
 * back, the registered factory creates the response, which checks its record and then wraps the
 * result list in small reader objects. These readers point into the response's record and copy
 * nothing, so they live no longer than the response.
 */
#include "client/acqz/orders/po_send_orders.h"

#include "client/acqz/shared/currency_conversion.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/records/int_unit_ber.h"
#include "components/currency_controller.h"
#include "utilities/exceptions.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

// Slots: tag n is slot n - 1.
constexpr size_t kResultStatus = 0, kResultList = 1, kResultDiagnostic = 2;
// The diagnostic sits in the middle, before number, vendor and total, so a record that has a total
// also has a place for the diagnostic, filled or not.
constexpr size_t kOrderId = 0, kOrderResult = 1, kOrderMethod = 2, kOrderDiagnostic = 3, kOrderNumber = 4,
                 kOrderVendor = 5, kOrderTotal = 6;

// Lets the getters read a record that is shorter than the full layout: a slot past the end reads
// as an absent value instead of being indexed out of range. The absent value is static because a
// reference to it is returned.
const TBERValue& Slot(const TBERValue& record, size_t slot)
{
    static const TBERValue absent;
    return slot < record.GetCount() ? record[slot] : absent;
}

std::unique_ptr<TCurrencyUnit> ZeroUSD()
{
    auto zero = std::make_unique<TCurrencyUnit>();
    zero->SetCurrencyCode("USD");
    zero->SetValue(TDecimalAmount{});
    return zero;
}

}  // namespace

// --- the request ---

TXarSendOrdersRequest::TXarSendOrdersRequest(TObject* connection) : TXarOvelRequest(connection, psAcquisitions) {}

// Builds the whole body from nothing, so no part of an earlier selection is carried over. The
// selection number says how value is to be read, and callers must pass the matching choice. For
// example, SelectOrder with location 5 and number "AB/100" gives the kind, then a record of 2,
// alternative 3 with the text, and 5.
void TXarSendOrdersRequest::Select(int32_t kind, int32_t selection, TBERValue value, int32_t location)
{
    TBERValue body = TBERValue::Sequence(bt::T316);
    body[0] = TBERValue::Integer(kind);
    TBERValue chosen = TBERValue::Sequence(bt::T315);
    chosen[0] = TBERValue::Integer(selection);
    chosen[1] = std::move(value);
    if (location != -1) chosen[2] = TBERValue::Integer(location);
    body[1] = std::move(chosen);
    SetOperation(kSendOrdersRequest, std::move(body));
}

void TXarSendOrdersRequest::SelectAllOutstanding(int32_t kind, int32_t location)
{
    // This selection needs no argument, so the value is a plain 0 in the integer alternative.
    Select(kind, 1, TBERValue::Choice(1, TBERValue::Integer(0)), location);
}

void TXarSendOrdersRequest::SelectOrder(int32_t kind, int32_t location, const std::string& orderNumber)
{
    Select(kind, 2, TBERValue::Choice(3, TBERValue::Text(orderNumber)), location);
}

void TXarSendOrdersRequest::SelectVendor(int32_t vendorId, int32_t kind, int32_t location)
{
    Select(kind, 3, TBERValue::Choice(1, TBERValue::Integer(vendorId)), location);
}

void TXarSendOrdersRequest::SelectRushOrders(int32_t location)
{
    // The kind is fixed for rush orders, unlike in the other selections, where the caller chooses
    // it.
    Select(kSendOrdered, 4, TBERValue::Choice(1, TBERValue::Integer(0)), location);
}

void TXarSendOrdersRequest::SelectDateRange(int32_t kind, int32_t location, TDateTime start, TDateTime stop)
{
    // Both ends of the range travel in one record, as alternative 2 of the value.
    TBERValue range = TBERValue::Sequence(bt::T313);
    range[0] = CircZDateTimeValue(start);
    range[1] = CircZDateTimeValue(stop);
    Select(kind, 6, TBERValue::Choice(2, std::move(range)), location);
}

void TXarSendOrdersRequest::SelectUser(int32_t kind, int32_t location)
{
    // No user id is sent, only 0.
    Select(kind, 7, TBERValue::Choice(1, TBERValue::Integer(0)), location);
}

// --- one order's result ---

TXarOrdersSentData::TXarOrdersSentData(TBERValue* element) : element_(element)
{
    // The element is kept as a pointer, so the record it belongs to must outlive this object and
    // must not be moved or resized meanwhile.
    if (!element || !element->IsPresent()) throw EXarInvalidData("TXarOrdersSentData: Invalid pointer");
    // The count is checked first, since a short record may end before the diagnostic's slot.
    if (element->GetCount() > kOrderDiagnostic && (*element)[kOrderDiagnostic].IsPresent())
        diagnostic_ = TXarDiagRec::Create(&(*element)[kOrderDiagnostic]);
}

TXarOrdersSentData::~TXarOrdersSentData() = default;

int32_t TXarOrdersSentData::GetOrderId() const { return static_cast<int32_t>(Slot(*element_, kOrderId).GetInt()); }

// Zero is the success value; any other result means that the order was not transmitted.
bool TXarOrdersSentData::IsTransmitted() const { return Slot(*element_, kOrderResult).GetInt() == 0; }

int32_t TXarOrdersSentData::GetTransmissionMethod() const
{
    return static_cast<int32_t>(Slot(*element_, kOrderMethod).GetInt());
}

std::string TXarOrdersSentData::GetMessage() const { return diagnostic_ ? diagnostic_->GetMessage() : std::string(); }

std::string TXarOrdersSentData::GetOrderNumber() const { return Slot(*element_, kOrderNumber).GetText(); }

int32_t TXarOrdersSentData::GetVendorId() const { return static_cast<int32_t>(Slot(*element_, kOrderVendor).GetInt()); }

std::unique_ptr<TCurrencyUnit> TXarOrdersSentData::GetOrderTotal() const
{
    const TBERValue& total = Slot(*element_, kOrderTotal);
    // An order without a total yields zero in USD, not null, so callers can use the result
    // directly.
    if (!total.IsPresent()) return ZeroUSD();
    const TIntUnitRecord record = IntUnitFromBER(total);
    return TCurrencyUnit::CreateFrom(&record);
}

std::unique_ptr<TCurrencyUnit> TXarOrdersSentData::GetOrderTotalInDefaultCurrency() const
{
    if (!Slot(*element_, kOrderTotal).IsPresent()) return ZeroUSD();
    const TCurrencyController* controller = GetSharedCurrencyController();
    const std::unique_ptr<TCurrencyUnit> total = GetOrderTotal();
    // Without a controller, or with an empty default currency, the total's own currency becomes
    // the target: a EUR total then has EUR as its target. The absent total was handled above and
    // stays zero in USD, whatever the default currency is.
    const std::string target = controller ? controller->GetDefaultCurrency() : total->GetCurrencyCode();
    return ConvertCurrencyUnit(*total, target.empty() ? total->GetCurrencyCode() : target, controller);
}

// --- the results ---

TXarOrdersSentDataList::TXarOrdersSentDataList(TBERValue* chain)
{
    // An empty list that is present passes and gives a count of 0; a missing one throws.
    if (!chain || !chain->IsPresent()) throw EXarInvalidData("TXarOrdersSendDataList: Invalid pointer");
    // Each reader takes the address of an element of the chain itself, hence the loop by
    // reference; a copy would leave the pointers dangling.
    for (TBERValue& element : chain->Items()) orders_.push_back(std::make_unique<TXarOrdersSentData>(&element));
}

TXarOrdersSentDataList::~TXarOrdersSentDataList() = default;

TXarOrdersSentData* TXarOrdersSentDataList::GetOrder(int index) const
{
    if (index < 0 || index >= Count()) throw ERangeError("TXarOrdersSentDataList: Data out of range.");
    return orders_[static_cast<size_t>(index)].get();
}

// --- the response ---

TXarSendOrdersResponse::TXarSendOrdersResponse(TObject* connection, TBERValue record)
    : TXarOvelResponse(connection, std::move(record))
{
    // The record is checked from the outside in: the right operation first, then a body that is
    // present, and only then its slots.
    if (GetSubsystem() != psAcquisitions || GetOperation() != kSendOrdersResponse)
        throw EXarInvalidData(
            "TXarSendOrdersResponse: A PDU that is not an SendOrdersResponse was supplied to the constructor.");
    TBERValue& body = GetOperationRecord();
    if (!body.IsPresent())
        throw EXarInvalidData("TXarSendOrdesrResponse: a nil SendOrdersResponse was supplied to the constructor.");
    if (body.GetCount() > kResultDiagnostic && body[kResultDiagnostic].IsPresent())
        diagnostic_ = TXarDiagRec::Create(&body[kResultDiagnostic]);
    if (Succeeded()) {
        // A success status obliges the server to supply the list: null or an absent value makes
        // the list's constructor throw, and with it this one. After a failure orders_ stays null
        // and the diagnostic tells why.
        TBERValue* list = body.GetCount() > kResultList ? &body[kResultList] : nullptr;
        orders_ = std::make_unique<TXarOrdersSentDataList>(list);
    }
}

TXarSendOrdersResponse::~TXarSendOrdersResponse()
{
    // The results point into the record: they go first.
    orders_.reset();
}

bool TXarSendOrdersResponse::Succeeded() const { return Slot(GetOperationRecord(), kResultStatus).GetInt() == 0; }

std::string TXarSendOrdersResponse::GetDiagnosticMessage() const
{
    return diagnostic_ ? diagnostic_->GetMessage() : std::string();
}

// -1 stands for "no diagnostic", so it cannot be told from a condition of -1.
int TXarSendOrdersResponse::GetDiagnosticCondition() const { return diagnostic_ ? diagnostic_->GetCondition() : -1; }

// --- set ordered ---

TXarOrdersToSetList::TXarOrdersToSetList(std::vector<TXarOrdersToSetData*>& list)
{
    // From the last entry to the first, each in front of the chain.
    std::vector<TBERValue> items;
    items.reserve(list.size());
    while (!list.empty()) {
        // Entries are taken from the back and put in front, which keeps the caller's order: A, B,
        // C is built as C, then B C, then A B C. The caller's vector ends up empty, but the
        // entries it pointed to are only read and not deleted here.
        const TXarOrdersToSetData* entry = list.back();
        list.pop_back();
        TBERValue pair = TBERValue::Sequence(bt::T281);
        pair[0] = TBERValue::Integer(entry->OrderId);
        pair[1] = TBERValue::Integer(entry->Flag);
        items.insert(items.begin(), std::move(pair));
    }
    chain_ = TBERValue::SequenceOf(std::move(items));
}

TXarSetOrderedPORequest::TXarSetOrderedPORequest(TObject* connection, int32_t kind,
                                                 std::vector<TXarOrdersToSetData*>& list)
    : TXarOvelRequest(connection, psAcquisitions)
{
    TBERValue body = TBERValue::Sequence(bt::T282);
    body[0] = TBERValue::Integer(kind);
    // The temporary builder drains the caller's list, so the list is empty once the request exists
    // and cannot be used for a second one.
    body[1] = TXarOrdersToSetList(list).TakeChain();
    SetOperation(kSetOrderedRequest, std::move(body));
}

void RegisterSendOrdersResponse()
{
    // Must run before a send-orders answer arrives, so that the answer can be created as a
    // TXarSendOrdersResponse. The factory passes the record on by move, and the response then owns
    // the data its readers point to.
    RegisterServerMessageClass(psAcquisitions, kSendOrdersResponse,
                               [](TObject* connection, TBERValue record) -> std::unique_ptr<TXarPDU> {
                                   return std::make_unique<TXarSendOrdersResponse>(connection, std::move(record));
                               });
}

}  // namespace halvex
