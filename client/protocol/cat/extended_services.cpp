/*
 * Builds Extended Services requests as trees of BER values and turns the server's answers into
 * typed objects. A request starts with the outer APDU, then attaches an EXTERNAL for one package
 * type, and its setters write into that tree by slot number. On the way back the response moves
 * the EXTERNAL's content into a task package record, which chooses a result class by the package
 * OID. Typed results hold pointers into the record's tree and do not own it, so they may be used
 * only while the record lives. RegisterExtendedServicesClasses has to run before the factories can
 * produce the response and record classes defined here.
 */
#include "client/protocol/cat/extended_services.h"

#include <functional>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/cat/acqz_task_packages.h"
#include "client/protocol/cat/cat_task_packages.h"
#include "client/protocol/cat/circ_task_packages.h"
#include "client/protocol/cat/es_update.h"
#include "client/protocol/cat/stack_task_packages.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"
#include "utilities/list_errors.h"

namespace halvex {

namespace {

// Choice tags of the two APDUs. They serve both to build or register a PDU and to check its kind
// before its slots are used.
constexpr int kESRequest = 46;
constexpr int kESResponse = 47;

// ExtendedServicesRequest slots.
constexpr size_t rqFunction = 1, rqPackageType = 2, rqPackageName = 3, rqUserId = 4, rqDescription = 7,
                 rqTaskSpecific = 8, rqWaitAction = 9;
// ExtendedServicesResponse slots.
constexpr size_t rsReferenceId = 0, rsOperationStatus = 1, rsDiagnostics = 2, rsTaskPackage = 3;
// TaskPackage slots.
constexpr size_t tpPackageType = 0, tpPackageName = 1, tpUserId = 2, tpDescription = 5, tpCreation = 7,
                 tpTaskStatus = 8, tpDiagnostics = 9, tpTaskSpecific = 10;

const char* const kBadPDU = "ExtendedServicesRequest: bad internal PDU";

// Makes one object per list item in the order received and adds it without a filter, so an index
// given to a GetDiagnostic method is the item's position in the server's list.
std::vector<TPartialPtr<TXarDiagRec>> DiagnosticsOf(const TBERValue& list)
{
    std::vector<TPartialPtr<TXarDiagRec>> result;
    for (const TBERValue& item : list.Items()) result.push_back(TXarDiagRec::CreateFromRecord(item));
    return result;
}

// The index is handed to CheckIndex while still signed; after the cast to size_t, -1 would look
// like a huge position. The list keeps ownership of the returned object.
TXarDiagRec* DiagnosticAt(const std::vector<TPartialPtr<TXarDiagRec>>& list, int index, const char* className)
{
    CheckIndex(className, index, static_cast<int64_t>(list.size()));
    return list[static_cast<size_t>(index)].get();
}

// One row of the typed results: the package types it serves, the shape of
// its result part and the class.
struct TResultRow {
    // Each number is the last arc of a package OID, completed by PrivatePackageOid. Update does
    // not go through these rows: CreateTypedResult handles it before the search.
    std::vector<int> Private;  // private package numbers; empty for Update
    TPackageShape Shape;
    // Called only with a part that was found; the result classes assert on a null pointer.
    std::function<std::unique_ptr<TXarESResult>(const TBERValue* part)> Create;
};

// Gives every result class a function of the same signature, so that a row can store it. A class
// used here must be constructible from a single pointer to its part.
template <class T>
std::unique_ptr<TXarESResult> Make(const TBERValue* part)
{
    return std::make_unique<T>(part);
}

// The table is built on the first call and reused afterwards. Each package number occurs in one
// row only, so the order of rows does not affect the lookup; keep it that way when adding one,
// because the first match wins.
const std::vector<TResultRow>& ResultRows()
{
    using S = TPackageShape;
    static const std::vector<TResultRow> rows = {
        {{3}, S::Flat, Make<TXarPatronUpdateResponse>},
        {{7}, S::Wrapped, Make<TXarASRScanResponse>},
        {{6}, S::Wrapped, Make<TXarASRSlipReprintResponse>},
        {{5}, S::Wrapped, Make<TXarASRStackRequestResponse>},
        {{8}, S::Wrapped, Make<TXarASRServicesResponse>},
        {{19}, S::Wrapped, Make<TXarAgencyRequestResponse>},
        {{18}, S::Wrapped, Make<TXarAgencyRequestServicesResponse>},
        {{1}, S::Wrapped, Make<TXarMergeResponse>},
        {{11}, S::Flat, Make<TXarPasswordChangeResponse>},
        {{13, 14, 16, 15, 17}, S::Flat, Make<TXarEdifactTrackerDeleteResponse>},
        {{20}, S::Flat, Make<TXarLostDamagedItemResponse>},
        {{21}, S::Wrapped, Make<TXarOfflineTransactionsServicesResponse>},
        {{22}, S::Wrapped, Make<TXarSendEmailResponse>},
        {{23}, S::Flat, Make<TXarPurchaseOrderCancelResponse>},
        {{24, 26}, S::Flat, Make<TXarQelDistributeResponse>},
        {{25}, S::Flat, Make<TXarQelAssignAccountResponse>},
        {{27}, S::Flat, Make<TXarQelBulkSerialsDistributeResponse>},
        {{28}, S::Flat, Make<TXarQelParticipantBlockResponse>},
        {{29}, S::Flat, Make<TXarISBNPublisherPrefixResponse>},
        {{30}, S::Wrapped, Make<TXarDepositAccountServicesResponse>},
        {{32}, S::Flat, Make<TXarQelBindingNextIdResponse>},
        {{31}, S::Flat, Make<TXarQelDetermineBoundVolumeESResponse>},
        {{33}, S::Flat, Make<TXarQelNextBoxIdResponse>},
        {{34}, S::Flat, Make<TXarQelNextShipmentIdResponse>},
    };
    return rows;
}

// Returns null whenever the parameters cannot be typed, and the task package then still offers its
// general fields. The EXTERNAL must repeat the package type as its direct reference and hold
// decoded content; with another encoding or raw bytes there is no value tree to read.
std::unique_ptr<TXarESResult> CreateTypedResult(const std::string& packageType, const TBERValue& parameters)
{
    if (!parameters.IsPresent() || parameters.GetDirectReference() != packageType || parameters.GetEncoding() != 0 ||
        parameters.IsRawContent())
        return nullptr;
    const TBERValue& choice = parameters.GetContent();
    // Arm 2 carries the server's task package, while arm 1 is the request side that StartPackage
    // fills.
    if (!choice.IsPresent() || choice.GetChoice() != 2) return nullptr;
    // Bound by reference, not copied, because the result object keeps a pointer to this value or
    // to a part inside it.
    const TBERValue& alternative = choice.GetAlternative();
    // Both Update OIDs lead to one class, which receives the whole alternative without passing
    // through ResultPart.
    if (packageType == kUpdatePackageOid || packageType == kUpdate0PackageOid)
        return std::make_unique<TXarUpdateTaskPackage>(&alternative);
    for (const TResultRow& row : ResultRows()) {
        for (int number : row.Private) {
            // Whole strings are compared, so number 1 cannot match a package type that ends in 11.
            if (PrivatePackageOid(number) != packageType) continue;
            // A server that leaves out the optional wrapper returned no result.
            const TBERValue* part = es_detail::ResultPart(alternative, row.Shape);
            return part ? row.Create(part) : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

// The number becomes the last arc: 25 gives 1.2.840.10003.9.1000.24.25.
std::string PrivatePackageOid(int number)
{
    return "1.2.840.10003.9.1000.24." + std::to_string(number);
}

// The response class is found by its APDU tag and the task package class by its record syntax. The
// response constructor creates its task package directly, so the second registration matters for
// records that come through the record factory. The record is taken by value and moved on, which
// avoids copying the tree.
void RegisterExtendedServicesClasses()
{
    RegisterPDUClass(kESResponse, [](TObject* connection, TBERValue record) -> std::unique_ptr<TXarPDU> {
        return std::make_unique<TXarExtendedServicesResponse>(connection, std::move(record));
    });
    RegisterRecordClassOf<TXarTaskPackageRecord>(kTaskPackageSyntax);
}

// --- es_detail -----------------------------------------------------------

namespace es_detail {

// Follows entry positions down from the content entry of an OID and returns the table reached. For
// the date type, path {0, 0, 1, 0} goes to the date wrapper, its inner sequence, the part of the
// year in slot 1, and that choice's first arm, the month and day. An empty path gives the table of
// the content itself. A wrong path is a programming error and ends in an assertion.
const TTagTable& TableAt(const std::string& oid, std::initializer_list<size_t> path)
{
    const TExternalType* row = FindExternalType(oid);
    HX_ASSERT(row != nullptr, "TableAt: no external row " + oid);
    const TTagEntry* entry = &row->Content;
    // A SEQUENCE OF entry is described by its element, so the table is taken from there. This
    // applies to a list in the middle of the path as well as at its end.
    auto tableOf = [&oid](const TTagEntry* at) -> const TTagTable& {
        if (at->Kind == TTagKind::TTBSeqOf) at = at->Element;
        HX_ASSERT(at != nullptr && at->Table != nullptr, "TableAt: no table on the path of " + oid);
        return *at->Table;
    };
    // Path numbers are positions counted from 0, not choice tags: the month and day arm has tag 1
    // but position 0.
    for (size_t index : path) {
        const TTagTable& table = tableOf(entry);
        HX_ASSERT(index < table.Count, "TableAt: no table on the path of " + oid);
        entry = &table.Entries[index];
    }
    return tableOf(entry);
}

// Sequences, lists and NULL get a present value that can be filled or sent as it is. Any other
// kind starts absent, so the caller has to assign a value before the element exists.
TBERValue NewValueFor(const TTagEntry& entry)
{
    switch (entry.Kind) {
    case TTagKind::TTbSeq:
        return TBERValue::Sequence(*entry.Table);
    case TTagKind::TTBSeqOf:
        return TBERValue::SequenceOf();
    case TTagKind::TTbNull:
        return TBERValue::Null();
    default:
        return TBERValue();
    }
}

// Finds the part of a result that its class reads. Flat uses the alternative itself; Wrapped goes
// through slot 0 twice, the same path the request constructor builds. Null means that the server
// sent no result, so no result object is made.
const TBERValue* ResultPart(const TBERValue& alternative, TPackageShape shape)
{
    if (!alternative.IsPresent()) return nullptr;
    if (shape != TPackageShape::Wrapped) return &alternative;
    const TBERValue& wrapper = SlotOf(alternative, 0);
    if (!wrapper.IsPresent()) return nullptr;
    const TBERValue& inner = SlotOf(wrapper, 0);
    return inner.IsPresent() ? &inner : nullptr;
}

// Zero stands for no date and yields an absent value. For 5 March 2024, 14:07:09, the date holds
// 2024 with arm 1 {3, 5} and the time holds 14, 7 and 9. Milliseconds are decoded but not sent, so
// a round trip through DecodeProtocolDateTime loses them.
TBERValue EncodeProtocolDateTime(TDateTime value)
{
    if (value == 0) return TBERValue();
    int year, month, day, hour, minute, second, msec;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    TBERValue result = TBERValue::Sequence(TableAt(kDateTimeOid, {}));
    // date: [1] { [U16] { year, partOfYear monthAndDay { month, day } } }
    TBERValue date = TBERValue::Sequence(TableAt(kDateTimeOid, {0, 0}));
    date[0] = TBERValue::Integer(year);
    TBERValue monthAndDay = TBERValue::Sequence(TableAt(kDateTimeOid, {0, 0, 1, 0}));
    monthAndDay[0] = TBERValue::Integer(month);
    monthAndDay[1] = TBERValue::Integer(day);
    // Arm 1 is the only form of the part of the year that DecodeProtocolDateTime reads, so the two
    // functions must agree on this tag.
    date[1] = TBERValue::Choice(1, std::move(monthAndDay));
    // The wrapper sequence has to exist before its slot 0 can receive the date; the time below
    // follows the same order.
    result[0] = TBERValue::Sequence(TableAt(kDateTimeOid, {0}));
    result[0][0] = std::move(date);
    // time: [2] { [U16] { hour, minute, second, timeZone local } }
    TBERValue time = TBERValue::Sequence(TableAt(kDateTimeOid, {1, 0}));
    time[0] = TBERValue::Integer(hour);
    time[1] = TBERValue::Integer(minute);
    time[2] = TBERValue::Integer(second);
    // Slot 3 stays absent. The zone is a NULL under arm 1, so no offset is sent.
    time[4] = TBERValue::Choice(1, TBERValue::Null());
    result[1] = TBERValue::Sequence(TableAt(kDateTimeOid, {1}));
    result[1][0] = std::move(time);
    return result;
}

// Date and time are decoded independently and added. A missing or invalid date contributes 0 while
// a valid time still counts, and the other way round. The time zone is not read, so the hour is
// taken as sent.
TDateTime DecodeProtocolDateTime(const TBERValue& value)
{
    if (!value.IsPresent()) return 0;
    TDateTime result = 0;
    const TBERValue& date = SlotOf(SlotOf(value, 0), 0);
    if (date.IsPresent()) {
        // These defaults apply when the server sends less than a full date: a year alone becomes 1
        // January, and a year with month 3 but no day becomes 1 March.
        int month = 1, day = 1;
        const TBERValue& part = SlotOf(date, 1);
        if (part.IsPresent() && part.GetChoice() == 1) {
            const TBERValue& md = part.GetAlternative();
            month = static_cast<int>(SlotOf(md, 0).GetInt());
            if (SlotOf(md, 1).IsPresent()) day = static_cast<int>(SlotOf(md, 1).GetInt());
        }
        TDateTime encoded = 0;
        // The result is set only when the date is valid; month 13, for example, leaves it at 0.
        if (TryEncodeDate(static_cast<int>(SlotOf(date, 0).GetInt()), month, day, encoded)) result = encoded;
    }
    const TBERValue& time = SlotOf(SlotOf(value, 1), 0);
    if (time.IsPresent()) {
        TDateTime encoded = 0;
        if (TryEncodeTime(static_cast<int>(SlotOf(time, 0).GetInt()), static_cast<int>(SlotOf(time, 1).GetInt()),
                          static_cast<int>(SlotOf(time, 2).GetInt()), 0, encoded))
            result += encoded;
    }
    return result;
}

// Reads digits laid out as YYYYMMDD, optionally followed by HH, MM and SS. 20240305140709 gives 5
// March 2024, 14:07:09, and 2024030514 gives 14:00:00 on that day. A short text or an invalid date
// returns 0, while an invalid time such as hour 25 leaves just the date. Characters after the
// fourteenth are ignored.
TDateTime ParseTextDateTime(const std::string& text)
{
    if (text.size() < 8) return 0;
    // Writes to out only after every character proved to be a digit, so a failed read leaves the
    // caller's default in place. With at most four digits per call the int cannot overflow.
    auto number = [&](size_t at, size_t length, int& out) {
        if (text.size() < at + length) return false;
        int value = 0;
        for (size_t i = at; i < at + length; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            value = value * 10 + (text[i] - '0');
        }
        out = value;
        return true;
    };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!number(0, 4, year) || !number(4, 2, month) || !number(6, 2, day)) return 0;
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result)) return 0;
    if (number(8, 2, hour)) {
        // The return values are ignored because minute and second are optional and already start
        // at 0.
        number(10, 2, minute);
        number(12, 2, second);
        TDateTime time = 0;
        if (TryEncodeTime(hour, minute, second, 0, time)) result += time;
    }
    return result;
}

}  // namespace es_detail

// --- TXarExtendedServicesRequest -----------------------------------------

TXarExtendedServicesRequest::TXarExtendedServicesRequest(TObject* connection) : TXarPDU(connection)
{
    // The request starts as create (function 1) with the wait action that asks the server to wait
    // for the task (1). The package type stays an empty OID until StartPackage or a derived class
    // fills it in.
    TBERValue& apdu = NewAPDU(record_, kESRequest, ber_tables::ExtendedServicesRequest);
    apdu[rqFunction] = TBERValue::Integer(1);
    apdu[rqPackageType] = TBERValue::Text("", TTagKind::TTbPOID);
    apdu[rqWaitAction] = TBERValue::Integer(1);
}

TXarExtendedServicesRequest::~TXarExtendedServicesRequest() = default;

// Index 1 is the function and index 2 the wait action; these are not slot numbers. The index is
// checked before the PDU, so a bad index raises ERangeError whatever the PDU holds. The value
// itself is written without a range check.
void TXarExtendedServicesRequest::SetInteger(int index, int value)
{
    if (index != 1 && index != 2) throw ERangeError(InvalidRangeText("ExtendedServicesRequest", "integer", index));
    if (GetDiscriminant() != kESRequest) throw EInvalidPointer(kBadPDU);
    GetAPDU()[index == 1 ? rqFunction : rqWaitAction] = TBERValue::Integer(value);
}

// Maps the public index to a slot, for example 3 to slot 7, the description. Empty text makes the
// field absent, so the optional element is left out and not sent as an empty string.
void TXarExtendedServicesRequest::SetString(int index, const std::string& text)
{
    size_t slot = 0;
    switch (index) {
    case 1: slot = rqPackageName; break;
    case 2: slot = rqUserId; break;
    case 3: slot = rqDescription; break;
    default: throw ERangeError(InvalidRangeText("ExtendedServicesRequest", "string", index));
    }
    if (GetDiscriminant() != kESRequest) throw EInvalidPointer(kBadPDU);
    GetAPDU()[slot] = text.empty() ? TBERValue() : TBERValue::Text(text, TTagKind::TTbPChar);
}

int TXarExtendedServicesRequest::GetFunction() const
{
    return static_cast<int>(SlotOf(GetAPDU(), rqFunction).GetInt());
}

int TXarExtendedServicesRequest::GetWaitAction() const
{
    return static_cast<int>(SlotOf(GetAPDU(), rqWaitAction).GetInt());
}

std::string TXarExtendedServicesRequest::GetPackageType() const
{
    return SlotOf(GetAPDU(), rqPackageType).GetText();
}

// Uses the same index numbers as SetString, so a new string field has to be added to both
// switches.
std::string TXarExtendedServicesRequest::GetString(int index) const
{
    switch (index) {
    case 1: return SlotOf(GetAPDU(), rqPackageName).GetText();
    case 2: return SlotOf(GetAPDU(), rqUserId).GetText();
    case 3: return SlotOf(GetAPDU(), rqDescription).GetText();
    default: throw ERangeError(InvalidRangeText("ExtendedServicesRequest", "string", index));
    }
}

const TBERValue& TXarExtendedServicesRequest::GetTaskSpecificParameters() const
{
    return SlotOf(GetAPDU(), rqTaskSpecific);
}

// Writes the package type and the EXTERNAL's own reference from one OID, which keeps the two
// equal. The returned reference points into the request's tree. A second call replaces the
// parameters, so references and pointers from an earlier call must not be used afterwards.
TBERValue& TXarExtendedServicesRequest::StartPackage(const std::string& oid)
{
    const TExternalType* row = FindExternalType(oid);
    HX_ASSERT(row != nullptr && row->Content.Kind == TTagKind::TTbChoice, "ExtendedServicesRequest: unknown package type");
    TBERValue& apdu = GetAPDU();
    apdu[rqPackageType] = TBERValue::Text(oid, TTagKind::TTbPOID);
    // The request arm is the first entry of the choice table, position 0, although its choice tag
    // in the next line is 1.
    const TTagEntry& esRequest = row->Content.Table->Entries[0];
    apdu[rqTaskSpecific] = TBERValue::ExternalValue(oid, TBERValue::Choice(1, es_detail::NewValueFor(esRequest)));
    return apdu[rqTaskSpecific].GetContent().GetAlternative();
}

// Makes the same checks as CreateTypedResult but accepts arm 1, the request. It answers null where
// SetInteger and SetString would throw, so callers have to test the pointer.
TBERValue* TXarExtendedServicesRequest::GetESRequest()
{
    if (GetDiscriminant() != kESRequest) return nullptr;
    TBERValue& parameters = GetAPDU()[rqTaskSpecific];
    if (!parameters.IsPresent() || parameters.GetEncoding() != 0 || parameters.IsRawContent()) return nullptr;
    TBERValue& choice = parameters.GetContent();
    if (!choice.IsPresent() || choice.GetChoice() != 1) return nullptr;
    return &choice.GetAlternative();
}

TXarESDeleteTaskPackageRequest::TXarESDeleteTaskPackageRequest(TObject* connection)
    : TXarExtendedServicesRequest(connection)
{
    // Sets the package type alone and does not call StartPackage, so the request carries no
    // task-specific parameters and GetESRequest returns null for it.
    GetAPDU()[rqPackageType] = TBERValue::Text(kUpdatePackageOid, TTagKind::TTbPOID);
    // Function 2 is delete and replaces the create that the base constructor wrote.
    SetInteger(1, 2);
}

// --- TXarESPackageRequest ------------------------------------------------

TXarESPackageRequest::TXarESPackageRequest(TObject* connection, const std::string& oid, TPackageShape shape,
                                           std::string missingText)
    : TXarExtendedServicesRequest(connection), missingText_(std::move(missingText))
{
    // Has to come first: it asserts that the OID is known and a choice, which the unchecked lookup
    // in the next line relies on. The rest of the constructor points part_ at the value the
    // setters fill and partTable_ at the table describing its slots.
    TBERValue& request = StartPackage(oid);
    const TTagEntry& esRequest = FindExternalType(oid)->Content.Table->Entries[0];
    // A bare request has no slots, so partTable_ is not set, and SetIntField takes the null table
    // as the sign to replace the whole value.
    if (shape == TPackageShape::Bare) {
        // NewValueFor leaves an INTEGER absent, so 0 is written to make the element present. Other
        // bare kinds keep the value StartPackage gave them.
        if (esRequest.Kind == TTagKind::TTbInt) request = TBERValue::Integer(0);
        part_ = &request;
        return;
    }
    if (shape == TPackageShape::Flat) {
        part_ = &request;
        partTable_ = esRequest.Table;
        return;
    }
    // The wrapped shape nests two sequences, each in slot 0 of its parent. The outer one is
    // assigned first because the inner one is stored inside it.
    const TTagEntry& wrapper = esRequest.Table->Entries[0];
    const TTagEntry& inner = wrapper.Table->Entries[0];
    request[0] = TBERValue::Sequence(*wrapper.Table);
    request[0][0] = TBERValue::Sequence(*inner.Table);
    // Taken only after both assignments, since it points into the tree just built. Replacing
    // request[0] later would leave part_ pointing at a value that is gone.
    part_ = &request[0][0];
    partTable_ = inner.Table;
}

const TBERValue& TXarESPackageRequest::GetRequestPart() const
{
    HX_ASSERT(part_ != nullptr, missingText_);
    return *part_;
}

// The setters write through this reference, so a change lands directly in the tree that will be
// encoded. The assertion text comes from the derived class and names the request concerned.
TBERValue& TXarESPackageRequest::Part()
{
    HX_ASSERT(part_ != nullptr, missingText_);
    return *part_;
}

// Guards the slot number against the table and supplies the kind a value must be written with. A
// bare request has no table, so the assertion fails for any slot.
const TTagEntry& TXarESPackageRequest::EntryOf(size_t slot) const
{
    HX_ASSERT(partTable_ != nullptr && slot < partTable_->Count, missingText_);
    return partTable_->Entries[slot];
}

// For a bare INTEGER the slot is ignored and the whole part is replaced. Otherwise the table
// decides the integer kind, so the value matches what the slot declares.
void TXarESPackageRequest::SetIntField(size_t slot, int64_t value)
{
    if (partTable_ == nullptr) {  // the bare INTEGER
        Part() = TBERValue::Integer(value);
        return;
    }
    Part()[slot] = TBERValue::Integer(value, EntryOf(slot).Kind);
}

// absentValue is the number by which the caller says "not given". With absentValue 0, a value of 0
// removes the field and 5 writes it.
void TXarESPackageRequest::SetOptionalInt(size_t slot, int64_t value, int64_t absentValue)
{
    if (value == absentValue)
        Part()[slot] = TBERValue();
    else
        SetIntField(slot, value);
}

// With absentWhenEmpty false, empty text is still written as a present, empty string; with true,
// the element is left out.
void TXarESPackageRequest::SetTextField(size_t slot, const std::string& text, bool absentWhenEmpty)
{
    if (absentWhenEmpty && text.empty())
        Part()[slot] = TBERValue();
    else
        Part()[slot] = TBERValue::Text(text, EntryOf(slot).Kind);
}

void TXarESPackageRequest::SetBoolField(size_t slot, bool value)
{
    // Called only for its slot check, since a Boolean needs no kind from the table. AppendInt and
    // ClearList use it in the same way.
    EntryOf(slot);
    Part()[slot] = TBERValue::Boolean(value);
}

// The list is created with the first value, so ClearList need not be called before. Values keep
// their order, and duplicates are kept too.
void TXarESPackageRequest::AppendInt(size_t slot, int64_t value)
{
    EntryOf(slot);
    TBERValue& list = Part()[slot];
    if (!list.IsPresent()) list = TBERValue::SequenceOf();
    list.Items().push_back(TBERValue::Integer(value));
}

// Leaves a present list without items, which is not the same as the absent field that
// SetOptionalInt or SetTextField can leave.
void TXarESPackageRequest::ClearList(size_t slot)
{
    EntryOf(slot);
    Part()[slot] = TBERValue::SequenceOf();
}

// --- TXarESResult ----------------------------------------------------------

TXarESResult::TXarESResult(const TBERValue* data, std::string className, int diagnosticsSlot)
    : data_(data), className_(std::move(className))
{
    // Must precede the diagnostics below, which dereference the pointer. The data is borrowed from
    // the task package's tree and not copied.
    HX_ASSERT(data_ != nullptr, className_ + " given nil data");
    // A negative slot means that this kind of result has no diagnostics field. The flag keeps that
    // case apart from an empty list: the first makes the diagnostic getters assert, the second
    // gives a count of 0.
    if (diagnosticsSlot >= 0) {
        hasDiagnostics_ = true;
        diagnostics_ = DiagnosticsOf(SlotOf(*data_, static_cast<size_t>(diagnosticsSlot)));
    }
}

TXarESResult::~TXarESResult() = default;

const TBERValue& TXarESResult::Data() const
{
    HX_ASSERT(data_ != nullptr, className_ + " is missing data");
    return *data_;
}

// Takes slot 0 as the success flag, so it fits only results whose part begins with that Boolean.
bool TXarESResult::GetSuccess() const
{
    return SlotOf(Data(), 0).GetBool();
}

int TXarESResult::GetDiagnosticCount() const
{
    HX_ASSERT(hasDiagnostics_, className_ + " is missing diagnostics");
    return static_cast<int>(diagnostics_.size());
}

TXarDiagRec* TXarESResult::GetDiagnostic(int index) const
{
    HX_ASSERT(hasDiagnostics_, className_ + " is missing diagnostics");
    return DiagnosticAt(diagnostics_, index, className_.c_str());
}

// Lets a caller tell a missing number from a zero: with absentValue -1, a missing slot gives -1
// and a transmitted 0 gives 0.
int64_t TXarESResult::IntOr(size_t slot, int64_t absentValue) const
{
    const TBERValue& value = SlotOf(Data(), slot);
    return value.IsPresent() ? value.GetInt() : absentValue;
}

std::string TXarESResult::TextOf(size_t slot) const
{
    return SlotOf(Data(), slot).GetText();
}

bool TXarESResult::BoolOf(size_t slot) const
{
    return SlotOf(Data(), slot).GetBool();
}

// For slots that hold the date as a string of digits. DateTimeOf below is for slots with the
// structured date and time value; the slot's type decides which one fits.
TDateTime TXarESResult::TextDateTimeOf(size_t slot) const
{
    return es_detail::ParseTextDateTime(TextOf(slot));
}

TDateTime TXarESResult::DateTimeOf(size_t slot) const
{
    return es_detail::DecodeProtocolDateTime(SlotOf(Data(), slot));
}

// Copies the numbers out in the order received, so the vector stays valid after the result object
// is gone.
std::vector<int64_t> TXarESResult::IntsOf(size_t slot) const
{
    std::vector<int64_t> result;
    for (const TBERValue& item : SlotOf(Data(), slot).Items()) result.push_back(item.GetInt());
    return result;
}

// --- TXarTaskPackageRecord -------------------------------------------------

TXarTaskPackageRecord::TXarTaskPackageRecord(std::string recordSyntax, TBERValue decoded)
    : TXarGeneralRecord(std::move(recordSyntax), std::move(decoded))
{
    // Reads from the record's own data, because the decoded argument has already been moved into
    // the base class. The general fields are copied into members here.
    const TBERValue& data = GetData();
    HX_ASSERT(data.IsPresent(), "Task Package: nil data");
    packageType_ = SlotOf(data, tpPackageType).GetText();
    packageName_ = SlotOf(data, tpPackageName).GetText();
    userId_ = SlotOf(data, tpUserId).GetText();
    description_ = SlotOf(data, tpDescription).GetText();
    creationDateTime_ = es_detail::ParseTextDateTime(SlotOf(data, tpCreation).GetText());
    taskStatus_ = static_cast<int>(SlotOf(data, tpTaskStatus).GetInt());
    diagnostics_ = DiagnosticsOf(SlotOf(data, tpDiagnostics));
    // Needs packageType_, which is set above. The result points into this record's tree, so that
    // tree must not be replaced while result_ exists.
    result_ = CreateTypedResult(packageType_, SlotOf(data, tpTaskSpecific));
}

TXarTaskPackageRecord::~TXarTaskPackageRecord() = default;

TXarDiagRec* TXarTaskPackageRecord::GetDiagnostic(int index) const
{
    return DiagnosticAt(diagnostics_, index, "TXarTaskPackageRecord");
}

// Reads the description of an Update package as a decimal number: "12" gives 12, while "12a" gives
// 0. At most nine digits are accepted, and 999999999 still fits an int. A return of 0 can mean
// another package type, text that is no number, or a real zero.
int TXarTaskPackageRecord::GetRecordState() const
{
    if (dynamic_cast<TXarUpdateTaskPackage*>(result_.get()) == nullptr) return 0;
    if (description_.empty() || description_.size() > 9) return 0;
    int value = 0;
    for (char c : description_) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Shared by the typed accessors below, which differ only in class and message. A missing result
// fails the same way as one of another class, because dynamic_cast of a null pointer is null. The
// reference stays valid only as long as this record.
template <class T>
T& TXarTaskPackageRecord::As(const char* message) const
{
    T* typed = dynamic_cast<T*>(result_.get());
    if (typed == nullptr) throw EInvalidCast(message);
    return *typed;
}

TXarUpdateTaskPackage& TXarTaskPackageRecord::AsUpdate() const
{
    return As<TXarUpdateTaskPackage>("Cannot cast this generic task package to an Update - incompatible type");
}
TXarPatronUpdateResponse& TXarTaskPackageRecord::AsPatronUpdate() const
{
    return As<TXarPatronUpdateResponse>("Cannot cast this task package to a Patron Update - incompatible type");
}
TXarASRScanResponse& TXarTaskPackageRecord::AsASRScan() const
{
    return As<TXarASRScanResponse>("Cannot cast this task package to a ASR Scan Response - incompatible type");
}
TXarASRSlipReprintResponse& TXarTaskPackageRecord::AsASRSlipReprint() const
{
    return As<TXarASRSlipReprintResponse>(
        "Cannot cast this task package to a ASR Slip Reprint Response - incompatible type");
}
TXarASRStackRequestResponse& TXarTaskPackageRecord::AsASRStackRequest() const
{
    return As<TXarASRStackRequestResponse>(
        "Cannot cast this task package to a ASR Stack Request Response - incompatible type");
}
TXarASRServicesResponse& TXarTaskPackageRecord::AsASRService() const
{
    return As<TXarASRServicesResponse>("Cannot cast this task package to a ASR Service Response - incompatible type");
}
TXarAgencyRequestResponse& TXarTaskPackageRecord::AsAgencyRequest() const
{
    return As<TXarAgencyRequestResponse>(
        "Cannot cast this task package to an Agency Request Response - incompatible type");
}
TXarMergeResponse& TXarTaskPackageRecord::AsMerge() const
{
    return As<TXarMergeResponse>("Cannot cast this task package to a Merge Response - incompatible type");
}
TXarPasswordChangeResponse& TXarTaskPackageRecord::AsPasswordChange() const
{
    return As<TXarPasswordChangeResponse>("Cannot cast this task package to a Password Change - incompatible type");
}
// Serves package numbers 13 to 17, which all map to this class; GetPackageType tells them apart.
TXarEdifactTrackerDeleteResponse& TXarTaskPackageRecord::AsEdifactDelete() const
{
    return As<TXarEdifactTrackerDeleteResponse>(
        "Cannot cast this task package to a Edifact Delete Response - incompatible type");
}
TXarLostDamagedItemResponse& TXarTaskPackageRecord::AsLostDamaged() const
{
    return As<TXarLostDamagedItemResponse>(
        "Cannot cast this task package to a Lost Damaged Response - incompatible type");
}
TXarOfflineTransactionsServicesResponse& TXarTaskPackageRecord::AsOfflineTransactionServices() const
{
    return As<TXarOfflineTransactionsServicesResponse>(
        "Cannot cast this task package to an Offline Transaction Services Response - incompatible type");
}
TXarSendEmailResponse& TXarTaskPackageRecord::AsSendEmail() const
{
    return As<TXarSendEmailResponse>("Cannot cast this task package to a Send Email  Response - incompatible type");
}
TXarPurchaseOrderCancelResponse& TXarTaskPackageRecord::AsPurchaseOrderCancel() const
{
    return As<TXarPurchaseOrderCancelResponse>(
        "Cannot cast this task package to a Purchase Order Cancel  Response - incompatible type");
}
// Packages 24 and 26 share this class, so a successful cast does not say which of the two was
// answered.
TXarQelDistributeResponse& TXarTaskPackageRecord::AsQelDistribute() const
{
    return As<TXarQelDistributeResponse>(
        "Cannot cast this task package to a Qel Distribute  Response - incompatible type");
}
TXarQelAssignAccountResponse& TXarTaskPackageRecord::AsQelAssignAccount() const
{
    return As<TXarQelAssignAccountResponse>(
        "Cannot cast this task package to a Qel Assign Account  Response - incompatible type");
}
TXarQelBulkSerialsDistributeResponse& TXarTaskPackageRecord::AsQelBulkSerialsDistribute() const
{
    return As<TXarQelBulkSerialsDistributeResponse>(
        "Cannot cast this task package to a Qel Bulk Serials Distribute  Response - incompatible type");
}
TXarQelParticipantBlockResponse& TXarTaskPackageRecord::AsQelParticipantBlock() const
{
    return As<TXarQelParticipantBlockResponse>(
        "Cannot cast this task package to a Qel Participant Block  Response - incompatible type");
}
TXarISBNPublisherPrefixResponse& TXarTaskPackageRecord::AsISBNPublisherPrefix() const
{
    return As<TXarISBNPublisherPrefixResponse>(
        "Cannot cast this task package to an ISBN Publisher Prefix Response - incompatible type");
}
TXarDepositAccountServicesResponse& TXarTaskPackageRecord::AsDepositAccountServices() const
{
    return As<TXarDepositAccountServicesResponse>(
        "Cannot cast this task package to a Deposit Account Services Response - incompatible type");
}
TXarQelBindingNextIdResponse& TXarTaskPackageRecord::AsQelBindingNextId() const
{
    return As<TXarQelBindingNextIdResponse>(
        "Cannot cast this task package to a Next Id Qel Binding Next Id Response - incompatible type");
}
TXarQelDetermineBoundVolumeESResponse& TXarTaskPackageRecord::AsQelDetermineBoundVolume() const
{
    return As<TXarQelDetermineBoundVolumeESResponse>(
        "Cannot cast this task package to a QelDetermineBoundVolumes  Response - incompatible type");
}
TXarQelNextBoxIdResponse& TXarTaskPackageRecord::AsQelNextBoxId() const
{
    return As<TXarQelNextBoxIdResponse>(
        "Cannot cast this task package to a QelNextBoxIdResponse  Response - incompatible type");
}
TXarQelNextShipmentIdResponse& TXarTaskPackageRecord::AsQelNextShipmentId() const
{
    return As<TXarQelNextShipmentIdResponse>(
        "Cannot cast this task package to a QelNextShipmentIdResponse  Response - incompatible type");
}

// Looks only at the first record of an Update. Another package type, an empty record list or an
// entry without a record gives null, where AsUpdate would throw for a wrong type.
TMARCRec* TXarTaskPackageRecord::GetMARCRecord()
{
    auto* update = dynamic_cast<TXarUpdateTaskPackage*>(result_.get());
    if (update == nullptr || update->GetRecordCount() == 0) return nullptr;
    TXarRecord* record = update->GetRecord(0).GetRecord();
    return record ? record->GetMARCRecord() : nullptr;
}

// The records inside an Update result are objects of their own, so the owner is passed on to each
// of them. Entries without a record are skipped.
void TXarTaskPackageRecord::SetOwner(TObject* owner)
{
    TXarGeneralRecord::SetOwner(owner);
    auto* update = dynamic_cast<TXarUpdateTaskPackage*>(result_.get());
    if (update == nullptr) return;
    for (int i = 0; i < update->GetRecordCount(); ++i)
        if (TXarRecord* record = update->GetRecord(i).GetRecord()) record->SetOwner(owner);
}

// --- TXarExtendedServicesResponse ------------------------------------------

TXarExtendedServicesResponse::TXarExtendedServicesResponse(TObject* connection, TBERValue record)
    : TXarPDU(connection, std::move(record))
{
    // Checked before any slot is read, because slot numbers have a meaning only within the right
    // kind of APDU.
    HX_ASSERT(GetDiscriminant() == kESResponse, "Extended Services Response: PDU has wrong kind");
    TBERValue& apdu = GetAPDU();
    operationStatus_ = static_cast<int>(SlotOf(apdu, rsOperationStatus).GetInt());
    referenceId_ = SlotOf(apdu, rsReferenceId).GetText();
    diagnostics_ = DiagnosticsOf(SlotOf(apdu, rsDiagnostics));
    // The task package is optional. The count is tested first because the next line indexes the
    // APDU directly. Returning here leaves taskPackage_ empty, with status, reference id and
    // diagnostics already filled.
    if (rsTaskPackage >= apdu.GetCount()) return;
    TBERValue& external = apdu[rsTaskPackage];
    // Only decoded content of the task package syntax is taken over. In any other case the
    // EXTERNAL stays untouched in the PDU and no task package is offered.
    if (!external.IsPresent() || external.GetDirectReference() != kTaskPackageSyntax || external.GetEncoding() != 0 ||
        external.IsRawContent() || !external.GetContent().IsPresent())
        return;
    // The task package record takes the decoded content over.
    TBERValue content = std::move(external.GetContent());
    // A moved-from value has no state to rely on, so it is cleared explicitly. Afterwards the PDU
    // record no longer contains the package content, which now lives in the task package record.
    external.GetContent().Clear();
    taskPackage_ = MakePartial<TXarTaskPackageRecord>(kTaskPackageSyntax, std::move(content));
    // Follows construction because the override walks the Update result that the record's
    // constructor has just created, handing the connection to the nested records as well.
    taskPackage_->SetOwner(connection);
}

TXarExtendedServicesResponse::~TXarExtendedServicesResponse() = default;

// The pointer belongs to this response and is valid only while the response exists.
TXarDiagRec* TXarExtendedServicesResponse::GetDiagnostic(int index) const
{
    return DiagnosticAt(diagnostics_, index, "TXarExtendedServicesResponse");
}

}  // namespace halvex
