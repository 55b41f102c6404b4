/*
 * Converts credits between the positional wire element and a typed record, and builds the search
 * and the requests that carry them. Loading runs from the element through LoadFromData into the
 * record's fields. Sending runs from those fields through SetCredit into the credit slot of the
 * request's operation body. Both directions share one set of slot numbers, so a changed slot
 * changes what is read and what is sent. In the fields -1 stands for no id and a date of 0 for no
 * date.
 */
#include "client/acqz/credits/credit_records.h"

#include <algorithm>
#include <utility>

#include "client/acqz/invoices/invoice_wire.h"
#include "client/acqz/shared/acq_common_routines.h"
#include "client/acqz/shared/acqz_notes.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/query.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/search_messages.h"
#include "utilities/exceptions.h"
#include "client/protocol/present_messages.h"

namespace halvex {

namespace iw = invoice_wire;
namespace bt = ber_tables;

namespace {

// CreditData slots (0-based) and OrderLinePairData slots.
enum : size_t {
    // The order here is the wire order: kCrdId is 0, kCrdOrderId is 11 and kCrdFrozen is 18. A
    // name put in the middle would shift every slot after it.
    kCrdId = 0, kCrdNumber, kCrdVendor, kCrdType, kCrdExpires, kCrdAmount, kCrdAccount, kCrdFiscalYear, kCrdStatus,
    kCrdCreated, kCrdModified, kCrdOrderId, kCrdLine, kCrdNotes, kCrdOrderNumber, kCrdSAP, kCrdOwner, kCrdPairs,
    kCrdFrozen,
};
enum : size_t { kPairOrder = 0, kPairLine, kPairAmount };
// The operation body: { [1] operation, [2] credit? }.
enum : size_t { kCrOpOperation = 0, kCrOpCredit };

// A null amount gives a blank unit, not a null pointer, so the holder of the result can
// dereference it.
std::unique_ptr<TCurrencyUnit> CrCopyAmount(const TCurrencyUnit* amount)
{
    return TCurrencyUnit::CreateFrom(amount ? amount->GetIntUnitRecord() : nullptr);
}

// A date of 0 leaves the slot absent, so an unset date does not go out as a real day.
void CrPutDate(TBERValue& element, size_t slot, TDateTime date)
{
    if (date != 0) element[slot] = CircZDateTimeValue(date);
}

}  // namespace

// ---- pairs

TXarPOOrderLinePairsRecord::TXarPOOrderLinePairsRecord(const TBERValue* data)
{
    // Amount has to be made before the early return, since GetAmount dereferences it without a
    // test. The order number stays empty and the line keeps its initial -1.
    if (!data || !data->IsPresent()) {
        Amount = TCurrencyUnit::CreateFrom(nullptr);
        return;
    }
    PONumber = iw::Text(data, kPairOrder);
    LineNumber = iw::Int(data, kPairLine, -1);
    Amount = iw::Money(data, kPairAmount);
}

TOrderLinePairPtr TXarPOOrderLinePairsRecord::CreateCopy(const TXarPOOrderLinePairsRecord* source)
{
    if (!source) throw EXarInvalidData("TXarPOOrderLinePairsRecord: Nil Constructor Data");
    // The copy starts as a blank pair and then gets its own amount, so a later change to either
    // pair does not reach the other.
    auto copy = std::make_shared<TXarPOOrderLinePairsRecord>();
    copy->PONumber = source->PONumber;
    copy->LineNumber = source->LineNumber;
    copy->Amount = CrCopyAmount(source->Amount.get());
    return copy;
}

void TXarPOOrderLinePairsRecord::SetAmount(std::unique_ptr<TCurrencyUnit> amount)
{
    // Null is turned into a blank unit to keep GetAmount valid. The old unit is destroyed here, so
    // a reference taken earlier from GetAmount must not be used afterwards.
    Amount = amount ? std::move(amount) : TCurrencyUnit::CreateFrom(nullptr);
}

TXarPOOrderLinePairsList::TXarPOOrderLinePairsList(const TBERValue* chain)
{
    if (chain && chain->IsPresent())
        for (const TBERValue& element : chain->Items())
            pairs_.push_back(std::make_shared<TXarPOOrderLinePairsRecord>(&element));
    // This covers a missing chain as well as one that is present with no elements. A list emptied
    // with Remove and sent as an empty chain therefore reads back with a Count of 1.
    if (pairs_.empty()) pairs_.push_back(std::make_shared<TXarPOOrderLinePairsRecord>());
}

std::unique_ptr<TXarPOOrderLinePairsList> TXarPOOrderLinePairsList::CreateCopy(const TXarPOOrderLinePairsList& source)
{
    // The public constructor would put a blank pair in first, and a copy of two pairs would then
    // hold three. The TEmpty constructor is private, which std::make_unique cannot reach, hence
    // the plain new.
    std::unique_ptr<TXarPOOrderLinePairsList> copy(new TXarPOOrderLinePairsList(TEmpty{}));
    for (const TOrderLinePairPtr& pair : source.pairs_)
        copy->pairs_.push_back(TXarPOOrderLinePairsRecord::CreateCopy(pair.get()));
    return copy;
}

TXarPOOrderLinePairsRecord& TXarPOOrderLinePairsList::GetPair(int index) const
{
    // The test is made on the signed index, before the cast, because -1 as a size_t would be a
    // huge position. With a Count of 2 only 0 and 1 pass.
    if (index < 0 || index >= Count()) throw ERangeError("TXarPOOrderLinePairsList: Data out of range");
    return *pairs_[static_cast<size_t>(index)];
}

TXarPOOrderLinePairsRecord& TXarPOOrderLinePairsList::AddBlank()
{
    // Each pair is its own heap object, so references from earlier GetPair or AddBlank calls
    // survive when the vector grows.
    pairs_.push_back(std::make_shared<TXarPOOrderLinePairsRecord>());
    return *pairs_.back();
}

// Pairs are matched by address, not by content, so two pairs with equal values stay distinct.
// After a removal the later pairs move down one index, and references to the removed pair are
// dead.
void TXarPOOrderLinePairsList::Remove(const TXarPOOrderLinePairsRecord* pair)
{
    const auto found =
        std::find_if(pairs_.begin(), pairs_.end(), [pair](const TOrderLinePairPtr& p) { return p.get() == pair; });
    if (found != pairs_.end()) pairs_.erase(found);
}

// ---- the credit

TXarRecAcqzCredit::TXarRecAcqzCredit(std::string recordSyntax) : TXarGeneralRecord(std::move(recordSyntax), TBERValue())
{
    // The other fields have initial values in the class, but Amount would stay null without this
    // call, and CreateCopy dereferences it.
    Clear();
}

TXarRecAcqzCredit::TXarRecAcqzCredit(std::string recordSyntax, TBERValue data)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(data))
{
    // The parameter has been moved into the base class by now, so the element must be read through
    // GetData.
    if (GetData().IsPresent())
        LoadFromData(GetData());
    else
        Clear();
}

// Defined here because the header only forward-declares the notes class, and destroying the
// unique_ptr needs the complete type.
TXarRecAcqzCredit::~TXarRecAcqzCredit() = default;

// Resets the fields only; the element held by the base class is left as it is.
void TXarRecAcqzCredit::Clear()
{
    CreditId = -1;
    CreditNumber.clear();
    VendorId = -1;
    CreditType = -1;
    ExpirationDate = 0;
    Amount = TCurrencyUnit::CreateFrom(nullptr);
    AccountId = -1;
    FiscalYearId = -1;
    StatusId = -1;
    CreateDate = 0;
    ModifyDate = 0;
    POId = -1;
    POLineNumber = -1;
    Notes.reset();
    PONumber.clear();
    SAPCodeId = -1;
    OwnerUserId.clear();
    OrderLinePairs.reset();
    Frozen = false;
}

// Every field is assigned, also when its slot is absent, so a record already in use can be loaded
// again without Clear.
void TXarRecAcqzCredit::LoadFromData(const TBERValue& data)
{
    const TBERValue* d = &data;
    CreditId = iw::Int(d, kCrdId, -1);
    CreditNumber = iw::Text(d, kCrdNumber);
    CreditType = iw::Int(d, kCrdType, -1);
    StatusId = iw::Int(d, kCrdStatus, -1);
    CreateDate = iw::Date(d, kCrdCreated);
    ModifyDate = iw::Date(d, kCrdModified);
    PONumber = iw::Text(d, kCrdOrderNumber);
    OwnerUserId = iw::Text(d, kCrdOwner);
    Amount = iw::Money(d, kCrdAmount);
    // A fiscal year means something only with its account.
    if (iw::At(d, kCrdAccount)) {
        AccountId = iw::Int(d, kCrdAccount, -1);
        FiscalYearId = iw::Int(d, kCrdFiscalYear, -1);
    } else {
        // A fiscal year of 1 that arrives without an account is dropped, and both fields become
        // -1.
        AccountId = -1;
        FiscalYearId = -1;
    }
    VendorId = iw::Int(d, kCrdVendor, -1);
    SAPCodeId = iw::Int(d, kCrdSAP, -1);
    ExpirationDate = iw::Date(d, kCrdExpires);
    // Likewise a line only with its order.
    if (iw::At(d, kCrdOrderId)) {
        POId = iw::Int(d, kCrdOrderId, -1);
        POLineNumber = iw::Int(d, kCrdLine, -1);
    } else {
        POId = -1;
        POLineNumber = -1;
    }
    const TBERValue* notes = iw::At(d, kCrdNotes);
    Notes = notes ? std::make_unique<TXarAcqzAttachedNotes>(notes) : nullptr;
    const TBERValue* pairs = iw::At(d, kCrdPairs);
    // An absent slot gives a null list, while a present but empty chain gives a list with one
    // blank pair.
    OrderLinePairs = pairs ? std::make_unique<TXarPOOrderLinePairsList>(pairs) : nullptr;
    Frozen = iw::Flag(d, kCrdFrozen);
}

TPartialPtr<TXarRecAcqzCredit> TXarRecAcqzCredit::CreateCopy(const TXarRecAcqzCredit& source)
{
    // The arguments run from the last field to the first, and many neighbours are int32_t, so the
    // compiler would not notice two of them swapped. Amount must not be null here. The pairs and
    // the frozen flag are not among the values and are added afterwards.
    TPartialPtr<TXarRecAcqzCredit> copy =
        CreateFromValues(source.CreditId, source.OwnerUserId, source.SAPCodeId, source.PONumber, source.Notes.get(),
                         source.POLineNumber, source.POId, source.ModifyDate, source.CreateDate, source.StatusId,
                         source.FiscalYearId, source.AccountId, *source.Amount, source.ExpirationDate,
                         source.CreditType, source.VendorId, source.CreditNumber);
    if (source.OrderLinePairs) copy->OrderLinePairs = TXarPOOrderLinePairsList::CreateCopy(*source.OrderLinePairs);
    copy->Frozen = source.Frozen;
    return copy;
}

TPartialPtr<TXarRecAcqzCredit> TXarRecAcqzCredit::CreateFromValues(
    int32_t creditId, const std::string& ownerUserId, int32_t sapCodeId, const std::string& poNumber,
    const TXarAcqzAttachedNotes* notes, int32_t poLineNumber, int32_t poId, TDateTime modifyDate,
    TDateTime createDate, int32_t statusId, int32_t fiscalYearId, int32_t accountId, const TCurrencyUnit& amount,
    TDateTime expirationDate, int32_t creditType, int32_t vendorId, const std::string& creditNumber)
{
    // The new record has been through Clear, so whatever is not assigned below, such as the pairs,
    // stays empty.
    TPartialPtr<TXarRecAcqzCredit> credit = MakePartial<TXarRecAcqzCredit>(std::string(kCreditSyntax));
    credit->CreditId = creditId;
    credit->OwnerUserId = ownerUserId;
    credit->SAPCodeId = sapCodeId;
    credit->PONumber = poNumber;
    if (notes) credit->Notes = TXarAcqzAttachedNotes::CreateCopy(*notes);
    credit->POLineNumber = poLineNumber;
    credit->POId = poId;
    credit->ModifyDate = modifyDate;
    credit->CreateDate = createDate;
    credit->StatusId = statusId;
    credit->FiscalYearId = fiscalYearId;
    credit->AccountId = accountId;
    credit->Amount = CrCopyAmount(&amount);
    credit->ExpirationDate = expirationDate;
    credit->CreditType = creditType;
    credit->VendorId = vendorId;
    credit->CreditNumber = creditNumber;
    return credit;
}

void RegisterCreditRecordClass() { RegisterRecordClassOf<TXarRecAcqzCredit>(kCreditSyntax); }

// ---- requests

TAPISearchPtr TXarAcqzCreditRequest::Create(ISearchConnectionPtr connection, bool forUpdate,
                                            const std::string& creditNumber)
{
    TAPISearchPtr search =
        TAPISearch::CreateTermSearch(std::move(connection), kCreditsDatabase, 1, kUseCreditNumber, creditNumber);
    // The extra attribute goes on the search term itself. If the root is not a single attribute
    // term, the cast gives null and the search is returned without it.
    if (forUpdate)
        if (auto* leaf = dynamic_cast<TXarAttrTermQueryNode*>(search->GetSearchRequest().GetQuery().GetRoot()))
            leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
    return search;
}

TXarAcqzAddOrModifyCreditRequest::TXarAcqzAddOrModifyCreditRequest(TObject* connection)
    : TXarOvelRequest(connection, psAcquisitions)
{
    TBERValue body = TBERValue::Sequence(bt::T312);
    body[kCrOpOperation] = TBERValue::Integer(-1);
    // The qualified name is needed because this class's own SetOperation hides the one in the
    // base. The body must be in place before SetOperation or SetCredit writes into its slots.
    TXarOvelRequest::SetOperation(kCreditRequestOperation, std::move(body));
}

// The operation body belongs to the base class, which is still alive while this destructor runs.
TXarAcqzAddOrModifyCreditRequest::~TXarAcqzAddOrModifyCreditRequest() { FreeCredit(); }

std::unique_ptr<TXarAcqzAddOrModifyCreditRequest> TXarAcqzAddOrModifyCreditRequest::CreateCancel(
    TObject* connection, const std::string& creditNumber)
{
    auto request = std::make_unique<TXarAcqzAddOrModifyCreditRequest>(connection);
    request->SetOperation(kCreditCancel);
    // Built by hand instead of through SetCredit, which would also write the order number and
    // owner as empty texts.
    TBERValue credit = TBERValue::Sequence(bt::T311);
    credit[kCrdId] = TBERValue::Integer(-1);
    credit[kCrdNumber] = TBERValue::Text(creditNumber);
    credit[kCrdType] = TBERValue::Integer(-1);
    // No value in the default unit ("z3950", "iso4217-1990", "USD").
    credit[kCrdAmount] = iw::MoneyValue(nullptr);
    credit[kCrdStatus] = TBERValue::Integer(-1);
    request->GetOperationRecord()[kCrOpCredit] = std::move(credit);
    return request;
}

void TXarAcqzAddOrModifyCreditRequest::SetOperation(int32_t operation)
{
    GetOperationRecord()[kCrOpOperation] = TBERValue::Integer(operation);
}

// Only the credit slot is emptied; the operation number stays.
void TXarAcqzAddOrModifyCreditRequest::FreeCredit() { GetOperationRecord()[kCrOpCredit].Clear(); }

// Pairs keep their list order and blank ones are not skipped: a new list goes out as one element
// with an empty order number and line -1. An empty list gives an empty chain.
TBERValue TXarAcqzAddOrModifyCreditRequest::WriteOrderLinePairs(const TXarPOOrderLinePairsList& list)
{
    std::vector<TBERValue> chain;
    for (int i = 0; i < list.Count(); ++i) {
        const TXarPOOrderLinePairsRecord& pair = list.GetPair(i);
        TBERValue element = TBERValue::Sequence(bt::T310);
        element[kPairOrder] = TBERValue::Text(pair.GetPONumber());
        element[kPairLine] = TBERValue::Integer(pair.GetLineNumber());
        element[kPairAmount] = iw::MoneyValue(&pair.GetAmount());
        chain.push_back(std::move(element));
    }
    return TBERValue::SequenceOf(std::move(chain));
}

void TXarAcqzAddOrModifyCreditRequest::SetCredit(const TXarRecAcqzCredit& credit)
{
    // The request takes the values as they are now, so a credit changed later must be set again.
    FreeCredit();
    TBERValue data = TBERValue::Sequence(bt::T311);
    iw::PutInt(data, kCrdId, credit.CreditId);
    data[kCrdNumber] = TBERValue::Text(credit.CreditNumber);
    iw::PutInt(data, kCrdType, credit.CreditType);
    iw::PutMoney(data, kCrdAmount, credit.Amount.get());
    CrPutDate(data, kCrdCreated, credit.CreateDate);
    CrPutDate(data, kCrdModified, credit.ModifyDate);
    iw::PutInt(data, kCrdStatus, credit.StatusId);
    // An Internal Order credit is spread over its lines, never an account.
    if (credit.CreditType != kCreditInternalOrder) {
        // A value of -1 leaves the slot absent, so a credit without an account sends none.
        iw::PutIntUnless(data, kCrdAccount, credit.AccountId, -1);
        iw::PutIntUnless(data, kCrdFiscalYear, credit.FiscalYearId, -1);
    }
    iw::PutIntUnless(data, kCrdVendor, credit.VendorId, -1);
    iw::PutIntUnless(data, kCrdSAP, credit.SAPCodeId, -1);
    iw::PutIntUnless(data, kCrdOrderId, credit.POId, -1);
    iw::PutIntUnless(data, kCrdLine, credit.POLineNumber, -1);
    CrPutDate(data, kCrdExpires, credit.ExpirationDate);
    data[kCrdOrderNumber] = TBERValue::Text(credit.PONumber);
    data[kCrdOwner] = TBERValue::Text(credit.OwnerUserId);
    std::unique_ptr<TAcqNoteChain> chain;
    BuildNoteLines(chain, credit.Notes.get(), false);
    if (chain) {
        TBERValue notes = TBERValue::Sequence(bt::T254);
        // The lines are copied into the new sequence before FreeNoteLines releases the chain.
        notes[0] = TBERValue::SequenceOf(std::vector<TBERValue>(chain->Notes.begin(), chain->Notes.end()));
        data[kCrdNotes] = std::move(notes);
        FreeNoteLines(chain);
    }
    // A null list leaves the slot absent, whereas an empty list is sent as a present, empty chain.
    // Frozen is not written at all.
    if (credit.OrderLinePairs) data[kCrdPairs] = WriteOrderLinePairs(*credit.OrderLinePairs);
    GetOperationRecord()[kCrOpCredit] = std::move(data);
}

}  // namespace halvex
