/*
 * Builds search requests and reads search responses as trees of BER values with numbered slots. A
 * request starts from a full set of defaults, and its accessors then edit the slots in place. Its
 * query can be reached as one simple term or as a full query, and taking the second way closes the
 * first for good. A response checks its kind and gathers its diagnostics once, on construction,
 * while record objects are made on demand, either from a copy or by moving the data out. The
 * functions on the records field stand apart from the response class so that other responses can
 * use them.
 */
#include "client/protocol/search_messages.h"

#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/query.h"
#include "client/protocol/record_factory.h"

namespace halvex {

namespace {

constexpr int kSearchRequest = 22;
constexpr int kSearchResponse = 23;
// Object identifier of the Bib-1 attribute set, which goes into slot 0 of each RPN query built
// here.
constexpr const char* kBib1 = "1.2.840.10003.3.1";

// SearchRequest slots.
enum : size_t {
    // Slots 1 to 3 double as the public indexes of GetInteger and SetInteger, so they cannot be
    // renumbered on their own.
    kSmallSetUpperBound = 1,
    kLargeSetLowerBound = 2,
    kMediumSetPresentNumber = 3,
    kReplaceIndicator = 4,
    kResultSetName = 5,
    kDatabaseNames = 6,
    kSmallSetElementSetNames = 7,
    kMediumSetElementSetNames = 8,
    kPreferredRecordSyntax = 9,
    kQuery = 10,
};

// SearchResponse slots.
enum : size_t {
    // The public indexes of TXarSearchResponse::GetInteger match these slots only up to 3; the
    // search status in slot 4 has its own getter.
    kResultCount = 1,
    kRecordsReturned = 2,
    kNextPosition = 3,
    kSearchStatus = 4,
    kResultSetStatus = 5,
    kPresentStatus = 6,
    kRecords = 7,
};

// Records CHOICE.
constexpr int32_t kResponseRecords = 28;
constexpr int32_t kNonSurrogateDiagnostic = 130;
constexpr int32_t kMultipleDiagnostics = 205;
constexpr int32_t kDefaultDiagFormat = -16;

// Query CHOICE, RPN structure and operand alternatives.
constexpr int32_t kType1 = 1;
// Accepted when a query already has this type; queries built here are type 1.
constexpr int32_t kType101 = 101;
constexpr int32_t kRPNOperand = 0;
constexpr int32_t kAttributesPlusTerm = 102;
constexpr int32_t kGeneralTerm = 45;
constexpr int32_t kGenericElementSetName = 0;

// A function-local static is constructed on first use, so a provider can be set even while other
// files' globals are still being initialised.
TDefaultDatabaseFn& DefaultDatabaseProvider()
{
    static TDefaultDatabaseFn provider;
    return provider;
}

std::string DefaultDatabase(TObject* connection)
{
    const TDefaultDatabaseFn& provider = DefaultDatabaseProvider();
    // The provider is not called without a connection, so it need not handle null here.
    if (provider && connection) return provider(connection);
    return "Default";
}

}  // namespace

void SetDefaultDatabaseProvider(TDefaultDatabaseFn provider)
{
    DefaultDatabaseProvider() = std::move(provider);
}

TXarSearchRequest::TXarSearchRequest(TObject* connection) : TXarPDU(connection)
{
    TBERValue& search = NewAPDU(record_, kSearchRequest, ber_tables::SearchRequest);
    // With bounds 0 and 1, a result of one or more records already counts as a large set, for
    // which a Z39.50 server sends no records along with the search response.
    search[kSmallSetUpperBound] = TBERValue::Integer(0);
    search[kLargeSetLowerBound] = TBERValue::Integer(1);
    search[kMediumSetPresentNumber] = TBERValue::Integer(0);
    search[kReplaceIndicator] = TBERValue::Integer(1);
    search[kResultSetName] = TBERValue::Text("default", TTagKind::TTbPChar);
    search[kDatabaseNames] = TBERValue::StrList({DefaultDatabase(connection)});
    // Slot 1, the RPN structure, stays absent until a simple term or a full query fills it.
    TBERValue rpnQuery = TBERValue::Sequence(ber_tables::RPNQuery);
    rpnQuery[0] = TBERValue::Text(kBib1, TTagKind::TTbPOID);
    search[kQuery] = TBERValue::Choice(kType1, std::move(rpnQuery));
}

TXarSearchRequest::~TXarSearchRequest() = default;

int TXarSearchRequest::GetInteger(int index) const
{
    if (index < 1 || index > 3) throw ERangeError(InvalidRangeText("SearchRequest", "integer", index));
    return static_cast<int>(SlotOf(GetAPDU(), static_cast<size_t>(index)).GetInt());
}

void TXarSearchRequest::SetInteger(int index, int value)
{
    if (index < 1 || index > 3) throw ERangeError(InvalidRangeText("SearchRequest", "integer", index));
    // Each bound is checked against the other's current value, so the order of calls matters. To
    // go from 0 / 1 to 10 / 20, set index 2 first: setting index 1 to 10 would throw because 10 >=
    // 1. When lowering both below the current upper bound, set index 1 first.
    if (index == 1 && value >= GetInteger(2))
        throw ERangeError("SearchRequest: SmallSetUpperBound must be less than LargeSetLowerBound");
    if (index == 2 && value <= GetInteger(1))
        throw ERangeError("SearchRequest: LargeSetLowerBound must be greater than SmallSetUpperBound");
    GetAPDU()[static_cast<size_t>(index)] = TBERValue::Integer(value);
}

void TXarSearchRequest::SetReplaceIndicator(bool value)
{
    GetAPDU()[kReplaceIndicator] = TBERValue::Integer(value ? 1 : 0);
}

std::string TXarSearchRequest::GetString(int index) const
{
    const TBERValue& search = GetAPDU();
    switch (index) {
    case 1:
        return SlotOf(search, kResultSetName).GetText();
    case 2: {
        const TBERValue& names = SlotOf(search, kDatabaseNames);
        return names.GetCount() > 0 ? names[0].GetText() : std::string();
    }
    case 3:
    case 4: {
        const TBERValue& names = SlotOf(search, index == 3 ? kSmallSetElementSetNames : kMediumSetElementSetNames);
        // Only the generic alternative holds a single name; an absent field or another alternative
        // reads as empty.
        if (!names.IsPresent() || names.GetChoice() != kGenericElementSetName) return std::string();
        return names.GetAlternative().GetText();
    }
    case 5:
        return SlotOf(search, kPreferredRecordSyntax).GetText();
    default:
        throw ERangeError(InvalidRangeText("SearchRequest", "string", index));
    }
}

void TXarSearchRequest::SetString(int index, const std::string& text)
{
    TBERValue& search = GetAPDU();
    switch (index) {
    case 1:
        search[kResultSetName] = TBERValue::Text(text, TTagKind::TTbPChar);
        return;
    case 2: {
        TBERValue& names = search[kDatabaseNames];
        // Only the first name is replaced; further databases in the list stay.
        if (names.GetCount() == 0)
            names = TBERValue::StrList({text});
        else
            names[0].SetText(text);
        return;
    }
    case 3:
    case 4:
        search[index == 3 ? kSmallSetElementSetNames : kMediumSetElementSetNames] =
            TBERValue::Choice(kGenericElementSetName, TBERValue::Text(text, TTagKind::TTbPChar));
        return;
    case 5:
        // Empty text withdraws the preference, instead of storing an empty object identifier.
        if (text.empty())
            search[kPreferredRecordSyntax].Clear();
        else
            search[kPreferredRecordSyntax] = TBERValue::Text(text, TTagKind::TTbPOID);
        return;
    default:
        throw ERangeError(InvalidRangeText("SearchRequest", "string", index));
    }
}

TBERValue& TXarSearchRequest::GetSimpleTermRecord()
{
    // Once the full query has been handed out, its structure may be anything, and forcing it back
    // to one term would destroy it.
    if (complexQueryUsed_)
        throw EXarError("TXarSearchRequest: cannot access simple term after complex query has been used!");
    TBERValue& query = GetAPDU()[kQuery];
    // A type-1 or type-101 query is kept together with its attribute set; another kind is replaced
    // by a fresh one.
    if (!query.IsPresent() || (query.GetChoice() != kType1 && query.GetChoice() != kType101)) {
        TBERValue rpnQuery = TBERValue::Sequence(ber_tables::RPNQuery);
        rpnQuery[0] = TBERValue::Text(kBib1, TTagKind::TTbPOID);
        query = TBERValue::Choice(kType1, std::move(rpnQuery));
    }
    TBERValue& rpn = query.GetAlternative()[1];
    // Tested from the outside in: the inner choice is read only once the outer one is known to be
    // an operand. Anything but a single attributes-plus-term, such as an operator tree, is
    // replaced below by an empty term.
    const bool simple = rpn.IsPresent() && rpn.GetChoice() == kRPNOperand &&
                        rpn.GetAlternative().GetChoice() == kAttributesPlusTerm;
    if (!simple) {
        TBERValue term = TBERValue::Sequence(ber_tables::AttributesPlusTerm);
        term[0] = TBERValue::SequenceOf();
        term[1] = TBERValue::Choice(kGeneralTerm, TBERValue::Text("", TTagKind::TTbOctets));
        rpn = TBERValue::Choice(kRPNOperand, TBERValue::Choice(kAttributesPlusTerm, std::move(term)));
    }
    // Two steps down, matching the two nested choices: operand, then attributes-plus-term.
    return rpn.GetAlternative().GetAlternative();
}

TXarAttributesPlusTerm& TXarSearchRequest::GetSimpleTerm()
{
    TBERValue& term = GetSimpleTermRecord();
    // The wrapper points into the tree, so it is remade when the term now lives at another
    // address. A reference from an earlier call is then dead.
    if (!simpleTerm_ || simpleTerm_->GetData() != &term) simpleTerm_ = std::make_unique<TXarAttributesPlusTerm>(&term);
    return *simpleTerm_;
}

TBERValue& TXarSearchRequest::GetQueryRecord()
{
    // Set on every access, even one that only reads, and never reset.
    complexQueryUsed_ = true;
    // The complex query may rebuild the RPN structure under the simple term.
    simpleTerm_.reset();
    return GetAPDU()[kQuery];
}

TXarQuery& TXarSearchRequest::GetQuery()
{
    // Goes through GetQueryRecord on every call, not just the first, so the simple term is closed
    // off each time.
    TBERValue& query = GetQueryRecord();
    if (!query_) query_ = std::make_unique<TXarQuery>(&query);
    return *query_;
}

// ---------------------------------------------------------------------------

std::vector<TPartialPtr<TXarDiagRec>> DiagnosticsOfRecords(const TBERValue& records)
{
    // Stays empty for response records as well: a diagnostic sent in place of a single record is
    // not collected here.
    std::vector<TPartialPtr<TXarDiagRec>> diagnostics;
    if (!records.IsPresent()) return diagnostics;
    if (records.GetChoice() == kNonSurrogateDiagnostic) {
        // Wrapped as a DiagRec so that every diagnostic reads the same way.
        diagnostics.push_back(
            TXarDiagRec::CreateFromRecord(TBERValue::Choice(kDefaultDiagFormat, records.GetAlternative())));
    } else if (records.GetChoice() == kMultipleDiagnostics) {
        // These items are diagnostic records already and need no wrapping.
        for (const TBERValue& diagRec : records.GetAlternative().Items())
            diagnostics.push_back(TXarDiagRec::CreateFromRecord(diagRec));
    }
    return diagnostics;
}

namespace {

// The NamePlusRecord of a response-records list; nullptr when there is none.
template <class Value>
Value* NamePlusRecordOf(Value& records, int index)
{
    // Value is deduced as const or mutable, so the copying and the moving reader share the same
    // checks.
    if (!records.IsPresent() || records.GetChoice() != kResponseRecords || index < 0) return nullptr;
    Value& list = records.GetAlternative();
    if (static_cast<size_t>(index) >= list.GetCount()) return nullptr;
    return &list[static_cast<size_t>(index)];
}

TPartialPtr<TXarRecord> BoundRecord(TBERValue& record, TObject* connection)
{
    auto result = TXarRecord::CreateFromData(&record);
    // Data that yields no record object gives nullptr, and nothing is bound or converted.
    if (!result) return nullptr;
    result->SetOwner(connection);
    if (result->GetMARCRecord()) ConvertMARCRecord(*result, connection);
    return result;
}

}  // namespace

TPartialPtr<TXarRecord> RecordOfRecords(const TBERValue& records, int index, TObject* connection)
{
    const TBERValue* named = NamePlusRecordOf(records, index);
    if (!named) return nullptr;
    // NamePlusRecord: name [0], record [1]
    TBERValue record = SlotOf(*named, 1);
    // The list is const here and BoundRecord wants a mutable value, hence the local copy.
    return BoundRecord(record, connection);
}

TPartialPtr<TXarRecord> TakeRecordOfRecords(TBERValue& records, int index, TObject* connection)
{
    TBERValue* named = NamePlusRecordOf(records, index);
    if (!named) return nullptr;
    TBERValue record;
    // An element without slot 1 leaves the record absent, and BoundRecord decides what comes of
    // it.
    if (named->GetCount() > 1) {
        // The slot is emptied but the element stays in the list, so other indexes do not shift:
        // after taking record 0, the next one is still at index 1.
        record = std::move((*named)[1]);
        (*named)[1] = TBERValue();
    }
    return BoundRecord(record, connection);
}

TXarSearchResponse::TXarSearchResponse(TObject* connection, TBERValue record) : TXarPDU(connection, std::move(record))
{
    if (!record_.IsPresent() || record_.GetChoice() != kSearchResponse)
        throw EXarInvalidData("TXarSearchResponse.Create: PDU is not a Search Response");
    // Gathered up front, so taking records later does not change the diagnostics.
    diagnostics_ = DiagnosticsOfRecords(SlotOf(GetAPDU(), kRecords));
}

TXarSearchResponse::~TXarSearchResponse() = default;

int TXarSearchResponse::GetInteger(int index) const
{
    const TBERValue& search = GetAPDU();
    switch (index) {
    case 1:
        return static_cast<int>(SlotOf(search, kResultCount).GetInt());
    case 2:
        return static_cast<int>(SlotOf(search, kRecordsReturned).GetInt());
    case 3:
        return static_cast<int>(SlotOf(search, kNextPosition).GetInt());
    // From here index and slot differ by one: index 4 reads slot 5 and index 5 reads slot 6.
    case 4: {
        const TBERValue& status = SlotOf(search, kResultSetStatus);
        return status ? static_cast<int>(status.GetInt()) : 3;
    }
    case 5: {
        const TBERValue& status = SlotOf(search, kPresentStatus);
        return status ? static_cast<int>(status.GetInt()) : 5;
    }
    default:
        throw ERangeError(InvalidRangeText("SearchResponse", "int", index));
    }
}

bool TXarSearchResponse::GetSearchStatus() const
{
    return SlotOf(GetAPDU(), kSearchStatus).GetInt() != 0;
}

TXarDiagRec* TXarSearchResponse::GetDiagnostic(int index) const
{
    if (index < 0 || index >= GetDiagnosticCount()) throw ERangeError("TXarSearchResponse: Diagnostic out of range");
    // The response keeps ownership, so the pointer must not be deleted or outlive it.
    return diagnostics_[static_cast<size_t>(index)].get();
}

TPartialPtr<TXarRecord> TXarSearchResponse::GetRecord(int index) const
{
    return RecordOfRecords(SlotOf(GetAPDU(), kRecords), index, GetConnection());
}

TPartialPtr<TXarRecord> TXarSearchResponse::TakeRecord(int index)
{
    TBERValue& search = GetAPDU();
    // Writable access indexes the slot directly, so a response with fewer than eight slots has to
    // be turned away first.
    if (kRecords >= search.GetCount()) return nullptr;
    return TakeRecordOfRecords(search[kRecords], index, GetConnection());
}

}  // namespace halvex
