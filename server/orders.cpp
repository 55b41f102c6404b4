#include "server/orders.h"

#include "server/edifact_tracker.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/records/int_unit_ber.h"
#include "client/protocol/xar_pdu.h"
#include "server/acq_audit.h"
#include "server/acq_currency.h"
#include "server/acq_funds.h"
#include "server/acq_wire.h"
#include "server/circ_wire.h"
#include "server/order_entry_ids.h"
#include "server/order_numbers.h"
#include "server/parameter_table.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"
#include "utilities/int_unit.h"

namespace halvex::server {

namespace bt = ber_tables;

// Named, not anonymous: the library is built in unity batches.
namespace order_desk {

constexpr int kAcquisitions = 4;
constexpr int kAddResponse = 1;
constexpr int kModifyOrder = 2;
constexpr int kSendOrders = 12;
constexpr int kSendOrdersResponse = 14;
constexpr int kSetOrdered = 16;

enum : int { kAdd = 0, kUpdate = 1, kDelete = 2, kUnlock = 4, kCancel = 5, kRenew = 6, kLimitedUpdate = 7 };
enum : int { kLineNew = 0, kLineModified = 1, kLineDeleted = 2, kLineUnchanged = 3, kLineRenewed = 6, kLineDates = 7 };

// Process states of an order.
enum : int {
    kOrdered = 0,
    kPartiallyCanceled = 4,
    kCanceled = 5,
    kToBeCanceled = 6,
    kNeedsApproval = 7,
    kApproved = 11,
};

// Status types of order lines.
enum : int { kTypeApproved = 4, kTypeOrdered = 5, kTypeCancelled = 6, kTypeClosed = 7 };

// Diagnostics.
constexpr int kDiagLocked = 2;
constexpr int kDiagNoOrder = 14;
constexpr int kDiagRefused = 224;
constexpr int kDiagNumberTaken = 3101;
constexpr int kDiagAlreadySent = 3207;
constexpr int kDiagNotApproved = 3208;  // the stand-in's own: an order asked for by number that is not approved
constexpr int kDiagTooLittle = 3209;
constexpr int kDiagAccountDisabled = 3216;
constexpr int kDiagNothingToCancel = 3236;
constexpr int kDiagNoCancellations = 3238;
constexpr int kDiagLowFunds = 17003;
constexpr int kDiagConfirm = 18001;

// Failure kinds of an encumbrance record.
enum : int { kFailDisabled = 0, kFailTooLittle = 1, kFailLow = 2, kFailConfirm = 3 };

// An account is low when a save leaves it less free balance than this part
// of its allocation (percent).
constexpr int64_t kLowPercent = 10;
constexpr int64_t kWholePercent = 1000000;  // 100 % as the lines carry it
constexpr int64_t kMainLocation = 10000;

const TTagEntry kHeaderEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T273, nullptr, 0, 0};
const TTagEntry kLineEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T276, nullptr, 0, 0};

// --- fields by context tag ----------------------------------------------------------

const TBERValue& Get(const TBERValue& seq, const TTagTable& table, int tag)
{
    return circ_wire::R(seq, table, tag);
}
TBERValue& Put(TBERValue& seq, const TTagTable& table, int tag) { return circ_wire::F(seq, table, tag); }
int64_t IntOf(const TBERValue& seq, const TTagTable& table, int tag, int64_t absent)
{
    return circ_wire::Int(seq, table, tag, absent);
}
std::string TextOf(const TBERValue& seq, const TTagTable& table, int tag) { return circ_wire::Text(seq, table, tag); }
void SetInt(TBERValue& seq, const TTagTable& table, int tag, int64_t value)
{
    Put(seq, table, tag) = TBERValue::Integer(value);
}
void SetText(TBERValue& seq, const TTagTable& table, int tag, const std::string& text)
{
    const TTagKind kind = table.Entries[SlotOfTag(table, tag)].Kind;
    Put(seq, table, tag) = TBERValue::Text(text, kind);
}
void SetBool(TBERValue& seq, const TTagTable& table, int tag, bool value)
{
    Put(seq, table, tag) = TBERValue::Boolean(value);
}

std::string Upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool IsDigits(const std::string& text)
{
    return !text.empty() && text.size() < 19 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// --- dates and money ------------------------------------------------------------------

// yyyymmdd of a protocol DateTime; 0 when absent or without month and day.
int64_t DayOf(const TBERValue& value)
{
    if (!value.IsPresent()) return 0;
    const TBERValue& date = SlotOf(SlotOf(value, 0), 0);
    const TBERValue& part = SlotOf(date, 1);
    if (!date.IsPresent() || !part.IsPresent() || part.GetChoice() != 1) return 0;
    const TBERValue& md = part.GetAlternative();
    return SlotOf(date, 0).GetInt() * 10000 + SlotOf(md, 0).GetInt() * 100 + SlotOf(md, 1).GetInt();
}

// An IntUnit as hundredths (cut toward zero); 0 when absent.
int64_t Hundredths(const TBERValue& intUnit)
{
    if (!intUnit.IsPresent()) return 0;
    TIntUnitRecord record = IntUnitFromBER(intUnit);
    const TDecimalAmount value = TCurrencyUnit(&record).GetValue();
    int64_t hundredths = value.Digits;
    for (int32_t scale = value.Scale; scale < 2; ++scale) hundredths *= 10;
    for (int32_t scale = value.Scale; scale > 2; --scale) hundredths /= 10;
    return hundredths;
}

// What a line costs: the unit price times the copies, or with volume parts
// that carry prices the parts' copies times their prices; less the
// discount, plus the surcharge.
int64_t LineTotal(const TBERValue& line)
{
    const int64_t copies = IntOf(line, bt::T276, 27, 0);
    int64_t total = Hundredths(Get(line, bt::T276, 6)) * copies;
    const TBERValue& parts = Get(line, bt::T276, 36);
    if (parts.IsPresent()) {
        int64_t byParts = 0;
        for (const TBERValue& part : parts.Items())
            byParts += IntOf(part, bt::T257, 1, 0) * Hundredths(Get(part, bt::T257, 3));
        if (byParts != 0) total = byParts;
    }
    return total - Hundredths(Get(line, bt::T276, 41)) + Hundredths(Get(line, bt::T276, 42));
}

// The currency of an amount on the wire; empty when absent.
std::string CurrencyOf(const TBERValue& intUnit)
{
    if (!intUnit.IsPresent()) return std::string();
    TIntUnitRecord record = IntUnitFromBER(intUnit);
    return TCurrencyUnit(&record).GetCurrencyCode();
}

// What a line costs the funds: LineTotal with each amount in the home
// currency the accounts keep (a dollar order on a euro fund is converted).
int64_t LineHomeTotal(const TParameterTable* parameters, const TBERValue& line)
{
    const int64_t copies = IntOf(line, bt::T276, 27, 0);
    const TBERValue& price = Get(line, bt::T276, 6);
    int64_t total = HomeHundredths(parameters, Hundredths(price) * copies, CurrencyOf(price));
    const TBERValue& parts = Get(line, bt::T276, 36);
    if (parts.IsPresent()) {
        int64_t byParts = 0;
        for (const TBERValue& part : parts.Items()) {
            const TBERValue& partPrice = Get(part, bt::T257, 3);
            byParts += HomeHundredths(parameters, IntOf(part, bt::T257, 1, 0) * Hundredths(partPrice),
                                      CurrencyOf(partPrice));
        }
        if (byParts != 0) total = byParts;
    }
    const TBERValue& discount = Get(line, bt::T276, 41);
    const TBERValue& surcharge = Get(line, bt::T276, 42);
    return total - HomeHundredths(parameters, Hundredths(discount), CurrencyOf(discount)) +
           HomeHundredths(parameters, Hundredths(surcharge), CurrencyOf(surcharge));
}

// --- reference data -----------------------------------------------------------------------

std::vector<const TBERValue*> Rows(const TParameterTable* parameters, int kind, int number, const std::string& profile)
{
    std::vector<const TBERValue*> rows;
    const TBERValue* value = parameters ? parameters->Find(kind, number, profile) : nullptr;
    if (!value || value->GetChoice() != 7) return rows;
    for (const TBERValue& row : value->GetAlternative().Items())
        if (row.GetChoice() == 3) rows.push_back(&row.GetAlternative());
    return rows;
}

int64_t IntAt(const TBERValue& list, size_t index, int64_t absent)
{
    if (index >= list.GetCount() || list[index].GetChoice() != 1) return absent;
    return list[index].GetAlternative().GetInt();
}

struct TOrderStatus {
    int64_t Id = -1;
    int64_t Type = -1;
    int64_t Institution = -1;
    bool Default = false;
};

// Acquisitions parameter 10002: [id, name, rank, default, hidden, type, institution].
std::vector<TOrderStatus> OrderStatuses(const TParameterTable* parameters)
{
    std::vector<TOrderStatus> statuses;
    for (const TBERValue* row : Rows(parameters, 1, 10002, ""))
        statuses.push_back({IntAt(*row, 0, -1), IntAt(*row, 5, -1), IntAt(*row, 6, -1), IntAt(*row, 3, 0) != 0});
    return statuses;
}

int64_t TypeOfStatus(const std::vector<TOrderStatus>& statuses, int64_t id)
{
    for (const TOrderStatus& status : statuses)
        if (status.Id == id) return status.Type;
    return -1;
}

int64_t FirstStatusOfType(const std::vector<TOrderStatus>& statuses, int64_t institution, int64_t type)
{
    for (const TOrderStatus& status : statuses)
        if (status.Institution == institution && status.Type == type) return status.Id;
    return -1;
}

// General parameter 2: [number, name, prefix, accessible, pickup, institution, ...].
int64_t InstitutionOfLocation(const TParameterTable* parameters, int64_t location)
{
    if (location == -1) location = kMainLocation;
    for (const TBERValue* row : Rows(parameters, 0, 2, ""))
        if (IntAt(*row, 0, -2) == location) return IntAt(*row, 5, 1);
    return 1;
}

std::set<int64_t> LocationsOfProfile(const TParameterTable* parameters, const std::string& profile)
{
    std::set<int64_t> locations;
    for (const TBERValue* row : Rows(parameters, 0, 2, profile)) locations.insert(IntAt(*row, 0, -2));
    return locations;
}

// --- the tables -------------------------------------------------------------------------

struct TOrder {
    int64_t Id = -1;
    std::string Number;
    std::string CreatedBy;
    std::set<int> States;
    TBERValue Header;
    std::vector<TBERValue> Lines;
};

std::string StatesText(const std::set<int>& states)
{
    std::string text;
    for (const int state : states) text += (text.empty() ? "" : ",") + std::to_string(state);
    return text;
}

std::set<int> StatesOf(const std::string& text)
{
    std::set<int> states;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        if (IsDigits(part)) states.insert(std::stoi(part));
    return states;
}

void AddDemoOrders(sqlite3* db);

void EnsureOrders(sqlite3* db)
{
    EnsureOrderNumbers(db);
    EnsureOrderEntryIds(db);
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'orders'");
    if (exists.Step()) return;
    TTransaction transaction(db);
    TStatement(db,
               "CREATE TABLE orders(id INTEGER PRIMARY KEY, number TEXT NOT NULL, created_by TEXT NOT NULL, "
               "states TEXT NOT NULL, header BLOB NOT NULL)")
        .Run();
    TStatement(db,
               "CREATE TABLE order_lines(order_id INTEGER NOT NULL, position INTEGER NOT NULL, line BLOB NOT NULL, "
               "PRIMARY KEY(order_id, position))")
        .Run();
    TStatement(db,
               "CREATE TABLE order_encumbrances(order_id INTEGER NOT NULL, account INTEGER NOT NULL, "
               "amount INTEGER NOT NULL, PRIMARY KEY(order_id, account))")
        .Run();
    TStatement(db, "CREATE TABLE order_deletions(order_id INTEGER NOT NULL, number TEXT NOT NULL, reason TEXT NOT NULL, "
                   "user TEXT NOT NULL)")
        .Run();
    AddDemoOrders(db);
    transaction.Commit();
}

std::optional<TOrder> LoadOrder(sqlite3* db, int64_t id)
{
    TStatement find(db, "SELECT number, created_by, states, header FROM orders WHERE id = ?");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    TOrder order;
    order.Id = id;
    order.Number = find.Text(0);
    order.CreatedBy = find.Text(1);
    order.States = StatesOf(find.Text(2));
    order.Header = DecodeValue(find.Text(3), kHeaderEntry);
    TStatement lines(db, "SELECT line FROM order_lines WHERE order_id = ? ORDER BY position");
    lines.Bind(1, id);
    while (lines.Step()) order.Lines.push_back(DecodeValue(lines.Text(0), kLineEntry));
    return order;
}

std::vector<int64_t> OrderIds(sqlite3* db)
{
    std::vector<int64_t> ids;
    TStatement all(db, "SELECT id FROM orders ORDER BY id");
    while (all.Step()) ids.push_back(all.Int(0));
    return ids;
}

void StoreOrder(sqlite3* db, const TOrder& order)
{
    TStatement(db, "INSERT OR REPLACE INTO orders(id, number, created_by, states, header) VALUES(?, ?, ?, ?, ?)")
        .Bind(1, order.Id)
        .Bind(2, order.Number)
        .Bind(3, order.CreatedBy)
        .Bind(4, StatesText(order.States))
        .BindBlob(5, EncodeValue(order.Header, kHeaderEntry))
        .Run();
    TStatement(db, "DELETE FROM order_lines WHERE order_id = ?").Bind(1, order.Id).Run();
    int64_t position = 1;
    for (const TBERValue& line : order.Lines)
        TStatement(db, "INSERT INTO order_lines(order_id, position, line) VALUES(?, ?, ?)")
            .Bind(1, order.Id)
            .Bind(2, position++)
            .BindBlob(3, EncodeValue(WithOrderEntryIds(db, line), kLineEntry))
            .Run();
}

std::map<int64_t, int64_t> StoredEncumbrance(sqlite3* db, int64_t id)
{
    std::map<int64_t, int64_t> amounts;
    TStatement find(db, "SELECT account, amount FROM order_encumbrances WHERE order_id = ?");
    find.Bind(1, id);
    while (find.Step()) amounts[find.Int(0)] = find.Int(1);
    return amounts;
}

// Moves the accounts' encumbrance from what the order charged to what it
// charges now, each move in the audit trail under the order's number and
// vendor.
void MoveEncumbrance(sqlite3* db, int64_t id, const std::map<int64_t, int64_t>& now, TMovementSource by)
{
    std::map<int64_t, int64_t> delta = now;
    for (const auto& [account, amount] : StoredEncumbrance(db, id)) delta[account] -= amount;
    if (std::optional<TOrder> order = LoadOrder(db, id)) {
        by.POId = order->Number;
        by.Vendor = IntOf(order->Header, bt::T273, 0, 0);
    } else if (by.POId.empty()) {
        by.POId = OrderNumberOf(db, id);
    }
    for (const auto& [account, amount] : delta)
        if (amount != 0) {
            TStatement(db, "UPDATE accounts SET encumbrance = encumbrance + ? WHERE id = ?")
                .Bind(1, amount)
                .Bind(2, account)
                .Run();
            AppendEncumbranceMovement(db, account, amount, by);
        }
    TStatement(db, "DELETE FROM order_encumbrances WHERE order_id = ?").Bind(1, id).Run();
    for (const auto& [account, amount] : now)
        if (amount != 0)
            TStatement(db, "INSERT INTO order_encumbrances(order_id, account, amount) VALUES(?, ?, ?)")
                .Bind(1, id)
                .Bind(2, account)
                .Bind(3, amount)
                .Run();
}

// --- encumbrance -----------------------------------------------------------------------

bool LineEncumbers(const TBERValue& line, const std::vector<TOrderStatus>& statuses)
{
    const int64_t type = TypeOfStatus(statuses, IntOf(line, bt::T276, 9, -1));
    return IntOf(line, bt::T276, 1, kLineUnchanged) != kLineDeleted && type != kTypeCancelled && type != kTypeClosed;
}

// Account -> hundredths the active lines charge, by their accounts' percents
// (percent times 10000, cut toward zero).
std::map<int64_t, int64_t> EncumbranceOf(const std::vector<TBERValue>& lines, const std::vector<TOrderStatus>& statuses,
                                         const TParameterTable* parameters)
{
    std::map<int64_t, int64_t> amounts;
    for (const TBERValue& line : lines) {
        if (!LineEncumbers(line, statuses)) continue;
        const int64_t total = LineHomeTotal(parameters, line);
        for (const TBERValue& account : Get(line, bt::T276, 13).Items())
            amounts[IntOf(account, bt::T255, 1, -1)] += total * IntOf(account, bt::T255, 2, 0) / kWholePercent;
    }
    return amounts;
}

struct TFundAccount {
    std::string Number;
    std::string Name;
    int64_t Status = 0;
    int64_t Allocation = 0;
    int64_t Free = 0;
    int64_t OverPercent = 0;
};

std::optional<TFundAccount> FundAccount(sqlite3* db, int64_t id)
{
    TStatement find(db, "SELECT number, name, status, allocation, allocation - encumbrance - expenditure, "
                        "over_encumbrance FROM accounts WHERE id = ?");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    return TFundAccount{find.Text(0), find.Text(1), find.Int(2), find.Int(3), find.Int(4), find.Int(5)};
}

TBERValue FailureRecord(int64_t orderId, const std::vector<TBERValue>& lines, int64_t accountId,
                        const std::optional<TFundAccount>& account, int kind, int64_t needed)
{
    TBERValue record = TBERValue::Sequence(bt::T268);
    std::vector<TBERValue> pairs;
    int64_t position = 1;
    for (const TBERValue& line : lines) {
        for (const TBERValue& charged : Get(line, bt::T276, 13).Items()) {
            if (IntOf(charged, bt::T255, 1, -1) != accountId) continue;
            TBERValue pair = TBERValue::Sequence(bt::T267);
            pair[0] = TBERValue::Integer(orderId);
            pair[1] = TBERValue::Integer(IntOf(line, bt::T276, 8, position));
            pairs.push_back(std::move(pair));
            break;
        }
        ++position;
    }
    SetInt(record, bt::T268, 1, 0);
    Put(record, bt::T268, 1) = TBERValue::SequenceOf(std::move(pairs));
    SetInt(record, bt::T268, 2, accountId);
    SetText(record, bt::T268, 3, account ? account->Name : "");
    SetText(record, bt::T268, 4, account ? account->Number : std::to_string(accountId));
    SetInt(record, bt::T268, 5, kind);
    if (needed > 0) Put(record, bt::T268, 6) = ProtocolMoney(needed, "EUR");
    return record;
}

struct TEncumbranceCheck {
    int Condition = 0;  // 0: the save may go on
    std::vector<TBERValue> Failures;
    std::vector<TBERValue> Low;  // accounts the save leaves low
};

// The accounts whose encumbrance would rise: a disabled or unknown account
// refuses (3216, even confirmed); more than the free balance refuses (3209)
// beyond the account's over-encumbrance allowance and asks (18001) within
// it, until the request is sent again confirmed; an account left with less
// than a tenth of its allocation free is reported after the save (17003).
TEncumbranceCheck CheckEncumbrance(sqlite3* db, int64_t orderId, const std::vector<TBERValue>& lines,
                                   const std::map<int64_t, int64_t>& now, bool confirmed)
{
    std::map<int64_t, int64_t> delta = now;
    for (const auto& [account, amount] : StoredEncumbrance(db, orderId)) delta[account] -= amount;
    TEncumbranceCheck check;
    bool disabled = false, tooLittle = false, ask = false;
    for (const auto& [id, amount] : delta) {
        if (amount <= 0) continue;
        const std::optional<TFundAccount> account = FundAccount(db, id);
        if (!account || account->Status == 0) {
            disabled = true;
            check.Failures.push_back(FailureRecord(orderId, lines, id, account, kFailDisabled, 0));
            continue;
        }
        if (amount > account->Free) {
            const int64_t allowance = account->Allocation * account->OverPercent / 100;
            const bool within = amount <= account->Free + allowance;
            (within ? ask : tooLittle) = true;
            check.Failures.push_back(
                FailureRecord(orderId, lines, id, account, within ? kFailConfirm : kFailTooLittle, amount - account->Free));
            continue;
        }
        if ((account->Free - amount) * 100 < account->Allocation * kLowPercent)
            check.Low.push_back(FailureRecord(orderId, lines, id, account, kFailLow, 0));
    }
    if (disabled) check.Condition = kDiagAccountDisabled;
    else if (tooLittle && !confirmed) check.Condition = kDiagTooLittle;
    else if (ask && !confirmed) check.Condition = kDiagConfirm;
    return check;
}

// --- replies --------------------------------------------------------------------------------

TBERValue AddBody(int64_t id, const std::string& text)
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(0);
    if (id >= 0) body[1] = TBERValue::Integer(id);
    if (!text.empty()) body[4] = TBERValue::Text(text);
    return body;
}

TBERValue Refusal(int condition, const std::string& text, std::vector<TBERValue> failures = {})
{
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(1);
    body[2] = circ_wire::DiagRec(condition, text);
    if (!failures.empty()) body[3] = TBERValue::SequenceOf(std::move(failures));
    return body;
}

TBERValue Reply(const TBERValue& privatePdu, int operation, TBERValue body)
{
    const TBERValue& pdu = privatePdu.GetAlternative();
    TBERValue reply = TBERValue::Sequence(bt::PrivatePDU);
    if (SlotOf(pdu, 0).IsPresent()) reply[0] = pdu[0];
    reply[1] = TBERValue::Choice(kAcquisitions, TBERValue::Choice(operation, std::move(body)));
    return TBERValue::Choice(200, std::move(reply));
}

// --- numbers --------------------------------------------------------------------------------

// "AB/100" -> "100"; a number without a prefix stays.
std::string AfterPrefix(const std::string& number)
{
    const size_t slash = number.find('/');
    return slash == std::string::npos ? number : number.substr(slash + 1);
}

bool NumberMatches(const std::string& number, const std::string& term)
{
    if (term.find('/') != std::string::npos) return Upper(number) == Upper(term);
    return Upper(number) == Upper(term) || Upper(AfterPrefix(number)) == Upper(term);
}

// The row of order_numbers that reserved the header's number; -1 when none did.
int64_t ReservationOf(sqlite3* db, const TBERValue& header)
{
    const std::string number = TextOf(header, bt::T273, 11);
    const int64_t prefix = IntOf(header, bt::T273, 28, -1);
    TStatement find(db, "SELECT id FROM order_numbers WHERE (prefix = ? AND number = ?) OR (prefix = -1 AND number = ?) "
                        "ORDER BY prefix DESC");
    find.Bind(1, prefix).Bind(2, prefix == -1 ? number : AfterPrefix(number)).Bind(3, number);
    return find.Step() ? find.Int(0) : -1;
}

// --- changing orders ----------------------------------------------------------------------

// The process states of an order that is not yet sent, from its header status.
std::set<int> StatesOfStatus(int64_t type)
{
    if (type == kTypeApproved) return {kApproved};
    if (type == kTypeOrdered) return {kOrdered};
    if (type == kTypeCancelled) return {kCanceled};
    return {kNeedsApproval};
}

// Lines as stored: no action code of their own.
TBERValue StoredLine(TBERValue line)
{
    SetInt(line, bt::T276, 1, kLineUnchanged);
    return line;
}

// The request's lines onto the stored ones by position: the stored lines
// first (deleted, unchanged, changed), then the new ones.
std::optional<std::vector<TBERValue>> MergeLines(const std::vector<TBERValue>& stored, const TBERValue& sent,
                                                 bool limited, std::string& why)
{
    const std::vector<TBERValue> request(sent.Items().begin(), sent.Items().end());
    if (request.size() < stored.size() || (limited && request.size() != stored.size())) {
        why = "the order has " + std::to_string(stored.size()) + " lines, the request " + std::to_string(request.size());
        return std::nullopt;
    }
    std::vector<TBERValue> merged;
    for (size_t i = 0; i < request.size(); ++i) {
        const int action = static_cast<int>(IntOf(request[i], bt::T276, 1, kLineUnchanged));
        if (i >= stored.size()) {
            if (action != kLineNew && action != kLineRenewed) {
                why = "line " + std::to_string(i + 1) + " is not a new line";
                return std::nullopt;
            }
            merged.push_back(StoredLine(request[i]));
            continue;
        }
        if (action == kLineNew) {
            why = "line " + std::to_string(i + 1) + " is new in the place of a stored line";
            return std::nullopt;
        }
        if (action == kLineDeleted) continue;
        if (action == kLineUnchanged && !limited) {
            merged.push_back(stored[i]);
            continue;
        }
        if (!limited && action != kLineDates) {
            merged.push_back(StoredLine(request[i]));
            continue;
        }
        // A viewed order takes only what may change after it is sent.
        static const int kLimited[] = {2, 6, 7, 14, 15, 16, 17, 21, 27, 41, 42, 54};
        static const int kDates[] = {14, 15, 16, 21};
        TBERValue line = stored[i];
        const auto take = [&](int tag) {
            const TBERValue& value = Get(request[i], bt::T276, tag);
            if (value.IsPresent() || bt::T276.Entries[SlotOfTag(bt::T276, tag)].Optional) Put(line, bt::T276, tag) = value;
        };
        if (limited)
            for (const int tag : kLimited) take(tag);
        else
            for (const int tag : kDates) take(tag);
        merged.push_back(line);
    }
    return merged;
}

TBERValue WithLow(TBERValue body, std::vector<TBERValue> low)
{
    if (low.empty()) return body;
    body[2] = circ_wire::DiagRec(kDiagLowFunds, "The order leaves an account low");
    body[3] = TBERValue::SequenceOf(std::move(low));
    return body;
}

TBERValue EncumbranceRefusal(TEncumbranceCheck check)
{
    const std::string text = check.Condition == kDiagAccountDisabled ? "An account of the order cannot be charged"
                             : check.Condition == kDiagTooLittle   ? "An account of the order has too little free balance"
                                                                   : "The order goes beyond an account's free balance";
    return Refusal(check.Condition, text, std::move(check.Failures));
}

// What invoices gave back (invoice_line_releases, the invoice desk's) of
// the lines that encumber no more (cancelled or closed after billing, or
// taken out of the order): the order keeps that much, so that ending a line
// gives back only what it still encumbered.
std::map<int64_t, int64_t> ReleasedOfEndedLines(sqlite3* db, int64_t orderId, const std::vector<TBERValue>& lines,
                                                const std::vector<TOrderStatus>& statuses)
{
    std::map<int64_t, int64_t> amounts;
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'invoice_line_releases'");
    if (!exists.Step()) return amounts;
    std::set<int64_t> active;
    int64_t position = 1;
    for (const TBERValue& line : lines) {
        const int64_t number = IntOf(line, bt::T276, 8, position++);
        if (IntOf(line, bt::T276, 1, kLineUnchanged) != kLineDeleted && LineEncumbers(line, statuses))
            active.insert(number);
    }
    TStatement released(db, "SELECT line_number, account, SUM(amount) FROM invoice_line_releases WHERE order_id = ? "
                            "GROUP BY line_number, account");
    released.Bind(1, orderId);
    while (released.Step())
        if (!active.count(released.Int(0))) amounts[released.Int(1)] += released.Int(2);
    return amounts;
}

// What the order encumbers now: its active lines, and what invoices gave
// back of its ended ones.
std::map<int64_t, int64_t> OrderEncumbranceNow(sqlite3* db, const TOrder& order,
                                               const std::vector<TOrderStatus>& statuses,
                                               const TParameterTable* parameters)
{
    std::map<int64_t, int64_t> now = EncumbranceOf(order.Lines, statuses, parameters);
    for (const auto& [account, amount] : ReleasedOfEndedLines(db, order.Id, order.Lines, statuses))
        now[account] += amount;
    return now;
}

// Saves the order and moves the encumbrance in one transaction, unless an
// account refuses.
TBERValue Save(sqlite3* db, const TOrder& order, const std::vector<TOrderStatus>& statuses,
               const TParameterTable* parameters, bool confirmed, int64_t operatorNumber)
{
    const std::map<int64_t, int64_t> now = OrderEncumbranceNow(db, order, statuses, parameters);
    TEncumbranceCheck check = CheckEncumbrance(db, order.Id, order.Lines, now, confirmed);
    if (check.Condition != 0) return EncumbranceRefusal(std::move(check));
    TTransaction transaction(db);
    TStatement known(db, "SELECT 1 FROM orders WHERE id = ?");
    known.Bind(1, order.Id);
    const bool existed = known.Step();
    StoreOrder(db, order);
    MoveEncumbrance(db, order.Id, now, {operatorNumber});
    AppendAcqChange(db, existed ? 201 : 200, [&](TAcqTransLogRow& r) {
        r.POId = order.Number;
        r.Operator = operatorNumber;
    });
    transaction.Commit();
    return WithLow(AddBody(order.Id, order.Number), std::move(check.Low));
}

std::vector<TBERValue> SentLines(const TBERValue& request)
{
    std::vector<TBERValue> lines;
    const TBERValue& sent = Get(request, bt::T277, 2);
    if (!sent.IsPresent()) return lines;
    for (const TBERValue& line : sent.Items())
        if (IntOf(line, bt::T276, 1, kLineNew) != kLineDeleted) lines.push_back(StoredLine(line));
    return lines;
}

// The header as stored: what the server keeps is not taken from the client.
TBERValue StoredHeader(TBERValue header)
{
    for (const int tag : {21, 22, 23, 24}) Put(header, bt::T273, tag) = TBERValue();
    return header;
}

// Add (0) and renew (6): a new order under a number reserved and not yet used.
TBERValue AddOrder(sqlite3* db, TCatalogue& catalogue, const TOrderDeskCaller& caller, const TBERValue& request,
                   int action, bool confirmed, const std::vector<TOrderStatus>& statuses)
{
    const TBERValue& requested = Get(request, bt::T277, 1);
    if (!requested.IsPresent()) return Refusal(kDiagRefused, "The order has no header");
    TBERValue header = requested;
    std::string number = TextOf(header, bt::T273, 11);
    int64_t reservation = ReservationOf(db, header);
    // An order renewed under its own number (the batch renewal sends it as
    // it is) takes the next renewal number, "<number>-<n>".
    bool renewalNumber = false;
    if (action == kRenew && reservation >= 0 && reservation == IntOf(request, bt::T277, 0, -1) &&
        LoadOrder(db, reservation)) {
        renewalNumber = true;
        int n = 1;
        const auto taken = [db](const std::string& candidate) {
            TStatement find(db, "SELECT 1 FROM order_numbers WHERE prefix = -1 AND number = ?");
            find.Bind(1, candidate);
            return find.Step();
        };
        while (taken(number + "-" + std::to_string(n))) ++n;
        number += "-" + std::to_string(n);
        TStatement(db, "INSERT INTO order_numbers(prefix, number) VALUES(-1, ?)").Bind(1, number).Run();
        reservation = sqlite3_last_insert_rowid(db);
        SetText(header, bt::T273, 11, number);
        Put(header, bt::T273, 28) = TBERValue();
    }
    if (reservation < 0) return Refusal(kDiagNumberTaken, "Order number " + number + " is not reserved");
    if (LoadOrder(db, reservation)) return Refusal(kDiagNumberTaken, "Order number " + number + " is already in use");
    TOrder order;
    order.Id = reservation;
    order.Number = number;
    order.CreatedBy = caller.User;
    order.Header = StoredHeader(header);
    order.Lines = SentLines(request);
    order.States = StatesOfStatus(TypeOfStatus(statuses, IntOf(header, bt::T273, 8, -1)));
    TBERValue body = Save(db, order, statuses, caller.Parameters, confirmed, OperatorNumberOf(caller.User));
    // A refused renewal gives its number back: the confirmed resend renews under it.
    if (renewalNumber && SlotOf(body, 0).GetInt() != 0)
        TStatement(db, "DELETE FROM order_numbers WHERE id = ?").Bind(1, reservation).Run();
    if (action == kRenew && SlotOf(body, 0).GetInt() == 0)
        catalogue.GetLocks().Unlock(TRecordLocks::TKind::Order, IntOf(request, bt::T277, 0, -1), caller.Session);
    return body;
}

// Update (1) and limited update (7) of a stored order.
TBERValue UpdateOrder(sqlite3* db, TOrder order, const TBERValue& request, bool limited, bool confirmed,
                      const std::vector<TOrderStatus>& statuses, const TParameterTable* parameters,
                      int64_t operatorNumber)
{
    const TBERValue& header = Get(request, bt::T277, 1);
    if (header.IsPresent() && limited) Put(order.Header, bt::T273, 7) = Get(header, bt::T273, 7);
    if (header.IsPresent() && !limited) {
        // The number stays what was reserved for the order.
        const TBERValue prefix = Get(order.Header, bt::T273, 28);
        order.Header = StoredHeader(header);
        SetText(order.Header, bt::T273, 11, order.Number);
        Put(order.Header, bt::T273, 28) = prefix;
    }
    const TBERValue& sent = Get(request, bt::T277, 2);
    if (sent.IsPresent()) {
        std::string why;
        std::optional<std::vector<TBERValue>> lines = MergeLines(order.Lines, sent, limited, why);
        if (!lines) return Refusal(kDiagRefused, "Order lines do not match: " + why);
        order.Lines = std::move(*lines);
    }
    if (!order.States.count(kOrdered) && !order.States.count(kToBeCanceled))
        order.States = StatesOfStatus(TypeOfStatus(statuses, IntOf(order.Header, bt::T273, 8, -1)));
    return Save(db, order, statuses, parameters, confirmed, operatorNumber);
}

// Cancel (5): the lines the request gives a cancel status (all of them when
// it gives none); an order already sent waits for its cancellation to be sent.
// A line the request changed keeps what the cancel made of it (the copies
// left after a split, its fee and discount, the cancel date); new lines the
// request appends (the cancelled part of a split) are kept; a line it marks
// deleted (a cancelled part merged back) goes. An order without lines takes
// the cancel status.
TBERValue CancelOrder(sqlite3* db, TOrder order, const TBERValue& request, const TOrderDeskCaller& caller,
                      const std::vector<TOrderStatus>& statuses)
{
    const int64_t institution = InstitutionOfLocation(caller.Parameters, IntOf(order.Header, bt::T273, 27, -1));
    const int64_t cancelStatus = FirstStatusOfType(statuses, institution, kTypeCancelled);
    const TBERValue& sent = Get(request, bt::T277, 2);
    int cancelled = 0;
    bool all = true;
    std::vector<TBERValue> kept;
    const auto count = [&](const TBERValue& line, bool wasCancelled) {
        const int64_t type = TypeOfStatus(statuses, IntOf(line, bt::T276, 9, -1));
        if (type == kTypeCancelled || type == kTypeClosed) {
            if (type == kTypeCancelled && !wasCancelled) ++cancelled;
        } else {
            all = false;
        }
    };
    for (size_t i = 0; i < order.Lines.size(); ++i) {
        TBERValue line = order.Lines[i];
        const bool given = sent.IsPresent() && i < sent.GetCount();
        const int64_t type = TypeOfStatus(statuses, IntOf(line, bt::T276, 9, -1));
        const bool wasCancelled = type == kTypeCancelled || type == kTypeClosed;
        if (!given) {
            if (!sent.IsPresent() && !wasCancelled) SetInt(line, bt::T276, 9, cancelStatus);
        } else {
            const int action = static_cast<int>(IntOf(sent[i], bt::T276, 1, kLineUnchanged));
            if (action == kLineDeleted) continue;
            if (action == kLineModified && !wasCancelled) {
                // What the cancel changed; what was received stays the server's.
                const TBERValue received = Get(line, bt::T276, 23);
                line = StoredLine(sent[i]);
                Put(line, bt::T276, 23) = received;
            }
            const int64_t sentStatus = IntOf(sent[i], bt::T276, 9, -1);
            if (TypeOfStatus(statuses, sentStatus) == kTypeCancelled && !wasCancelled)
                SetInt(line, bt::T276, 9, sentStatus);
        }
        count(line, wasCancelled);
        kept.push_back(std::move(line));
    }
    if (sent.IsPresent())
        for (size_t i = order.Lines.size(); i < sent.GetCount(); ++i) {
            const int action = static_cast<int>(IntOf(sent[i], bt::T276, 1, kLineUnchanged));
            if (action != kLineNew) continue;
            TBERValue line = StoredLine(sent[i]);
            SetInt(line, bt::T276, 23, 0);
            count(line, false);
            kept.push_back(std::move(line));
        }
    if (cancelled == 0 && !order.Lines.empty())
        return Refusal(kDiagRefused, "Order " + order.Number + " has no line to cancel");
    order.Lines = std::move(kept);
    if (order.States.count(kOrdered)) {
        order.States.insert(kToBeCanceled);
    } else {
        order.States = {all ? kCanceled : kPartiallyCanceled};
    }
    if (all && cancelStatus != -1) SetInt(order.Header, bt::T273, 8, cancelStatus);
    return Save(db, order, statuses, caller.Parameters, true, OperatorNumberOf(caller.User));
}

// The test switch --order-diag: one condition kept for the next change.
void EnsureOrderFault(sqlite3* db)
{
    TStatement(db, "CREATE TABLE IF NOT EXISTS order_fault(id INTEGER PRIMARY KEY, diagnostic INTEGER NOT NULL)").Run();
}

// The condition set for the next change, taken (0 when none).
int TakeOrderFault(sqlite3* db)
{
    EnsureOrderFault(db);
    TStatement find(db, "SELECT diagnostic FROM order_fault WHERE id = 1");
    if (!find.Step()) return 0;
    const int condition = static_cast<int>(find.Int(0));
    TStatement(db, "DELETE FROM order_fault WHERE id = 1").Run();
    return condition;
}

TBERValue Modify(sqlite3* db, TCatalogue& catalogue, const TOrderDeskCaller& caller, const TBERValue& request)
{
    const int64_t id = IntOf(request, bt::T277, 0, -1);
    const int action = static_cast<int>(IntOf(request, bt::T277, 3, -1));
    const bool confirmed = Get(request, bt::T277, 4).IsPresent() && Get(request, bt::T277, 4).GetBool();
    const std::vector<TOrderStatus> statuses = OrderStatuses(caller.Parameters);
    TRecordLocks& locks = catalogue.GetLocks();
    if (action == kUnlock) {
        // A renewed order is still known by its number.
        int64_t held = id;
        if (!LoadOrder(db, id))
            for (const int64_t other : OrderIds(db))
                if (AfterPrefix(LoadOrder(db, other)->Number) == std::to_string(id)) {
                    held = other;
                    break;
                }
        locks.Unlock(TRecordLocks::TKind::Order, held, caller.Session);
        return AddBody(held, "");
    }
    if (const int fault = TakeOrderFault(db); fault != 0)
        return Refusal(fault, "Condition " + std::to_string(fault) + " (test switch --order-diag)");
    if (action == kAdd || action == kRenew) return AddOrder(db, catalogue, caller, request, action, confirmed, statuses);
    std::optional<TOrder> order = LoadOrder(db, id);
    if (!order) return Refusal(kDiagNoOrder, "Order " + std::to_string(id) + " does not exist");
    const std::string holder = locks.HeldByOther(TRecordLocks::TKind::Order, id, caller.Session);
    if (!holder.empty()) return Refusal(kDiagLocked, OrderLockedText(db, id, holder));
    TBERValue body;
    switch (action) {
    case kDelete: {
        TTransaction transaction(db);
        // What invoices gave back stays given back.
        MoveEncumbrance(db, id, ReleasedOfEndedLines(db, id, {}, statuses), {OperatorNumberOf(caller.User)});
        TStatement(db, "DELETE FROM order_lines WHERE order_id = ?").Bind(1, id).Run();
        TStatement(db, "DELETE FROM orders WHERE id = ?").Bind(1, id).Run();
        TStatement(db, "INSERT INTO order_deletions(order_id, number, reason, user) VALUES(?, ?, ?, ?)")
            .Bind(1, id)
            .Bind(2, order->Number)
            .Bind(3, TextOf(request, bt::T277, 5))
            .Bind(4, caller.User)
            .Run();
        AppendAcqChange(db, 202, [&](TAcqTransLogRow& r) {
            r.POId = order->Number;
            r.Reason = TextOf(request, bt::T277, 5);
            r.Operator = OperatorNumberOf(caller.User);
        });
        transaction.Commit();
        body = AddBody(id, order->Number);
        break;
    }
    case kUpdate:
    case kLimitedUpdate:
        body = UpdateOrder(db, std::move(*order), request, action == kLimitedUpdate, confirmed, statuses,
                           caller.Parameters, OperatorNumberOf(caller.User));
        break;
    case kCancel:
        body = CancelOrder(db, std::move(*order), request, caller, statuses);
        break;
    default:
        return Refusal(kDiagRefused, "Action " + std::to_string(action) + " is not an order action");
    }
    if (SlotOf(body, 0).GetInt() == 0) locks.Unlock(TRecordLocks::TKind::Order, id, caller.Session);
    return body;
}

// --- sending ------------------------------------------------------------------------------

TBERValue SendRefusal(int condition, const std::string& text)
{
    TBERValue body = TBERValue::Sequence(bt::T280);
    body[0] = TBERValue::Integer(1);
    body[2] = circ_wire::DiagRec(condition, text);
    return body;
}

// One result per approved order of the selection (kind 0), or per order
// whose cancelled lines wait to be sent (kind 1). Nothing is transmitted.
TBERValue SendOrders(sqlite3* db, const TOrderDeskCaller& caller, const TBERValue& request)
{
    const int64_t kind = IntOf(request, bt::T316, 1, 0);
    const TBERValue& selection = Get(request, bt::T316, 2);
    const int64_t code = IntOf(selection, bt::T315, 1, 1);
    const TBERValue& value = Get(selection, bt::T315, 2);
    const int64_t location = IntOf(selection, bt::T315, 3, -1);
    const int choice = value.IsPresent() ? value.GetChoice() : 0;
    const TBERValue none;
    const TBERValue& chosen = value.IsPresent() ? value.GetAlternative() : none;
    const std::vector<TOrderStatus> statuses = OrderStatuses(caller.Parameters);
    std::vector<TBERValue> results;
    bool single = false, singleSent = false;
    for (const int64_t id : OrderIds(db)) {
        const TOrder order = *LoadOrder(db, id);
        const TBERValue& header = order.Header;
        bool selected = true;
        if (code == 2) selected = choice == 3 && NumberMatches(order.Number, chosen.GetText());
        if (code == 3) selected = choice == 1 && IntOf(header, bt::T273, 0, -1) == chosen.GetInt();
        if (code == 4) selected = Get(header, bt::T273, 15).GetBool();
        if (code == 6) {
            const int64_t day = DayOf(Get(header, bt::T273, 6));
            selected = choice == 2 && day >= DayOf(Get(chosen, bt::T313, 1)) && day <= DayOf(Get(chosen, bt::T313, 2));
        }
        if (code == 7) selected = order.CreatedBy == caller.User;
        const int64_t at = IntOf(header, bt::T273, 27, -1);
        if (location != -1 && at != -1 && at != location) selected = false;
        if (!selected) continue;
        if (code == 2) {
            single = true;
            singleSent = order.States.count(kOrdered) && !order.States.count(kApproved);
        }
        const bool due = kind == 1 ? order.States.count(kToBeCanceled) != 0 : order.States.count(kApproved) != 0;
        if (!due && code == 2 && kind == 0 && !singleSent) {
            // The order asked for is listed as not sent, with why.
            TBERValue result = TBERValue::Sequence(bt::T279);
            SetInt(result, bt::T279, 1, id);
            SetInt(result, bt::T279, 2, 1);
            SetInt(result, bt::T279, 3, IntOf(header, bt::T273, 20, 0));
            Put(result, bt::T279, 4) =
                circ_wire::DiagRec(kDiagNotApproved, "Order " + order.Number + " is not approved and was not sent");
            SetText(result, bt::T279, 5, order.Number);
            SetInt(result, bt::T279, 6, IntOf(header, bt::T273, 0, -1));
            results.push_back(std::move(result));
            continue;
        }
        if (!due) continue;
        int64_t total = 0;
        for (const TBERValue& line : order.Lines) {
            const bool cancelled = TypeOfStatus(statuses, IntOf(line, bt::T276, 9, -1)) == kTypeCancelled;
            if (kind == 1 ? cancelled : LineEncumbers(line, statuses)) total += LineTotal(line);
        }
        TBERValue result = TBERValue::Sequence(bt::T279);
        SetInt(result, bt::T279, 1, id);
        SetInt(result, bt::T279, 2, 0);
        SetInt(result, bt::T279, 3, IntOf(header, bt::T273, 20, 0));
        SetText(result, bt::T279, 5, order.Number);
        SetInt(result, bt::T279, 6, IntOf(header, bt::T273, 0, -1));
        Put(result, bt::T279, 7) = ProtocolMoney(total, TextOf(header, bt::T273, 26));
        results.push_back(std::move(result));
    }
    if (results.empty() && kind == 0 && single && singleSent)
        return SendRefusal(kDiagAlreadySent, "The order was already sent");
    if (results.empty() && kind == 1)
        return code == 2 ? SendRefusal(kDiagNothingToCancel, "The order has no cancelled lines to send")
                         : SendRefusal(kDiagNoCancellations, "No order has cancelled lines to send");
    TBERValue body = TBERValue::Sequence(bt::T280);
    body[0] = TBERValue::Integer(0);
    body[1] = TBERValue::SequenceOf(std::move(results));
    return body;
}

// An approved order sent: ordered, its header and encumbering lines taking
// the first status of type 5 when the statuses name one.
void MarkOrdered(TOrder& order, const std::vector<TOrderStatus>& statuses, int64_t institution)
{
    const int64_t ordered = FirstStatusOfType(statuses, institution, kTypeOrdered);
    order.States.erase(kApproved);
    order.States.erase(kNeedsApproval);
    order.States.insert(kOrdered);
    if (ordered != -1) {
        SetInt(order.Header, bt::T273, 8, ordered);
        for (TBERValue& line : order.Lines)
            if (LineEncumbers(line, statuses)) SetInt(line, bt::T276, 9, ordered);
    }
}

bool SentByJob(sqlite3* db, int64_t id, const TParameterTable* parameters, bool approvedOnly = true)
{
    std::optional<TOrder> order = LoadOrder(db, id);
    if (!order || (approvedOnly && !order->States.count(kApproved))) return false;
    MarkOrdered(*order, OrderStatuses(parameters),
                InstitutionOfLocation(parameters, IntOf(order->Header, bt::T273, 27, -1)));
    StoreOrder(db, *order);
    return true;
}

// Flag 0 marks a sent order: ordered (its approved lines and its header take
// the first status of type 5), or for kind 1 its cancellations sent (type 6
// when every line is cancelled).
TBERValue SetOrdered(sqlite3* db, const TOrderDeskCaller& caller, const TBERValue& request)
{
    const int64_t kind = IntOf(request, bt::T282, 1, 0);
    const std::vector<TOrderStatus> statuses = OrderStatuses(caller.Parameters);
    TTransaction transaction(db);
    for (const TBERValue& pair : Get(request, bt::T282, 2).Items()) {
        if (IntOf(pair, bt::T281, 2, 1) != 0) continue;
        std::optional<TOrder> order = LoadOrder(db, IntOf(pair, bt::T281, 1, -1));
        if (!order) continue;
        const int64_t institution = InstitutionOfLocation(caller.Parameters, IntOf(order->Header, bt::T273, 27, -1));
        // Mode 2: printed from the EDIFACT print queue, which it leaves.
        if (kind == 2) RemoveQueuedOrderEntries(db, order->Id);
        if ((kind == 0 || kind == 2) && order->States.count(kApproved)) {
            MarkOrdered(*order, statuses, institution);
        } else if (kind == 1 && order->States.count(kToBeCanceled)) {
            bool all = true;
            for (const TBERValue& line : order->Lines)
                if (LineEncumbers(line, statuses)) all = false;
            order->States.erase(kToBeCanceled);
            if (all) {
                order->States = {kCanceled};
                const int64_t cancelled = FirstStatusOfType(statuses, institution, kTypeCancelled);
                if (cancelled != -1) SetInt(order->Header, bt::T273, 8, cancelled);
            } else {
                order->States.insert(kPartiallyCanceled);
            }
        } else {
            continue;
        }
        StoreOrder(db, *order);
    }
    transaction.Commit();
    return AddBody(-1, "");
}

// --- the demo -------------------------------------------------------------------------------

struct TDemoLine {
    const char* Title;
    const char* Author;
    const char* StandardNumber;
    int64_t Bib;
    int64_t Price;  // hundredths of EUR
    int64_t Copies;
    int64_t Status;
    int64_t Account;
    int64_t Location;
};

struct TDemoOrder {
    int64_t Id;
    int64_t Prefix;
    const char* Number;  // as reserved
    int64_t Type;
    int64_t Vendor;
    int64_t Status;
    std::set<int> States;
    int64_t Day;
    std::vector<TDemoLine> Lines;
    int64_t Transmission = 1;  // header [20]: 0 print, 1 e-mail, 2 EDIFACT
};

constexpr int64_t kBooks = 2;
constexpr int64_t kSerials = 5;
constexpr int64_t kGeneralFund = 1;
constexpr int64_t kOldStock = 4;
constexpr int64_t kPagingVendor = 200;

// Status ids of the demo parameters (10002): 3 Approved, 4 Awaiting
// Approval, 2 On Order, 7 Cancelled, 8 Closed.
const std::vector<TDemoOrder>& DemoOrders()
{
    static const std::vector<TDemoOrder> orders = {
        {5001, 1, "100", 0, 101, 3, {kApproved}, 20261110,
         {{"Dune", "Herbert, Frank", "9780441013593", 1, 2500, 2, 3, kBooks, 10000},
          {"The Old Man and the Sea", "Hemingway, Ernest", "9780684801223", 3, 1850, 1, 3, kBooks, 10000}}},
        {5002, -1, "100", 0, 1, 4, {kNeedsApproval}, 20261112,
         {{"Collected Poems", "Larkin, Philip", "9780571216543", 2, 3000, 1, 4, kBooks, 10000}}},
        {5003, 1, "D-03", 0, 101, 2, {kOrdered}, 20261001,
         {{"Station Eleven", "Mandel, Emily St. John", "9780385353304", -1, 2200, 1, 2, kBooks, 10000}}},
        {5004, 1, "D-04", 0, 101, 2, {kOrdered, 1}, 20261002,
         {{"A Field Guide to Lichens", "Orange, Alan", "9780950836690", -1, 1500, 3, 2, kBooks, 10000}}},
        {5005, 1, "D-05", 0, 101, 2, {kOrdered, 8}, 20261003,
         {{"Harbour Lights", "Berg, Anna", "9789100123456", -1, 1200, 2, 2, kBooks, 10000}}},
        {5006, 1, "D-06", 0, 1, 2, {kOrdered, 8, 2}, 20261004,
         {{"The Salt Road", "Kivi, Eero", "9789510012345", -1, 2000, 1, 2, kBooks, 10000}}},
        {5007, 1, "D-07", 0, 1, 2, {kOrdered, 8, 9}, 20261005,
         {{"Winter Gardens", "Lund, Maja", "9789170012346", -1, 1600, 1, 2, kBooks, 10000}}},
        {5008, 1, "D-08", 0, 1, 2, {kOrdered, 8, 9, 3}, 20261006,
         {{"Maps of the North", "Hale, Tom", "9780000000017", -1, 1400, 1, 2, kBooks, 10000}}},
        {5009, 1, "D-09", 0, 1, 8, {kOrdered, 8, 9, 10}, 20260901,
         {{"River Towns", "Dale, Ruth", "9780000000024", -1, 2600, 1, 8, kBooks, 10000}}},
        {5010, 1, "D-10", 0, 101, 2, {kOrdered, kPartiallyCanceled}, 20261007,
         {{"Night Trains", "Moss, Ida", "9780000000031", -1, 1900, 1, 2, kBooks, 10000},
          {"Lost Letters", "Moss, Ida", "9780000000048", -1, 900, 1, 7, kBooks, 10000}}},
        {5011, 1, "D-11", 0, 101, 7, {kCanceled}, 20260915,
         {{"The Glass Bell", "Fenn, Otto", "9780000000055", -1, 1700, 1, 7, kBooks, 10000}}},
        {5012, 1, "D-12", 0, 101, 2, {kOrdered, kToBeCanceled}, 20261008,
         {{"Tidal Atlas", "Ness, Lars", "9780000000062", -1, 1100, 1, 7, kBooks, 10000},
          {"Coastal Birds", "Ness, Lars", "9780000000079", -1, 1300, 1, 2, kBooks, 10000}}},
        {5013, 1, "S-13", 1, 2, 2, {kOrdered}, 20251201,
         {{"Library Journal", "", "0363-0277", -1, 12000, 1, 2, kSerials, 10001}}},
        {5014, 1, "C-14", 2, 1, 2, {kOrdered}, 20260110,
         {{"Halvex Authors Series, vol. 4", "", "", -1, 3500, 1, 2, kBooks, 10000}}},
        {5015, 1, "V-15", 5, 101, 4, {kNeedsApproval}, 20261113,
         {{"The Complete Sagas", "", "9780000000086", -1, 0, 2, 4, kBooks, 10000}}},
        {5016, 1, "L-16", 0, 101, 3, {kApproved}, 20261114,
         {{"Town Plans 1900-1950", "Rowe, Nils", "9780000000093", -1, 1000, 3, 3, kBooks, 10000},
          {"Early Printed Maps", "Rowe, Nils", "9780000000109", -1, 5000, 1, 3, kBooks, 10002}}},
        // The order request window's: a draft (status 5, type 8) alice
        // ordered, someone else's draft for the customer profile; the
        // contract and the EDIFACT vendor's orders without a customer
        // account; an approved order to transmit.
        {5020, 1, "DR-5020", 0, 101, 5, {kNeedsApproval}, 20261115,
         {{"Draft Atlas", "Vale, Ines", "9780000005020", -1, 0, 1, 5, kBooks, 10000}}},
        {5021, 1, "CV-5021", 0, 110, 4, {kNeedsApproval}, 20261116,
         {{"Contract Reader", "Quill, Ada", "9780000005021", -1, 0, 2, 4, kBooks, 10000}}},
        {5022, 1, "ED-5022", 0, 111, 4, {kNeedsApproval}, 20261117,
         {{"Electronic Ledger", "Byte, Ola", "9780000005022", -1, 0, 1, 4, kBooks, 10000}}},
        {5023, 1, "TX-5023", 0, 101, 3, {kApproved}, 20261118,
         {{"Transmit Me", "Post, Ulla", "9780000005023", -1, 0, 1, 3, kBooks, 10000}}},
        // The "Add Invoice Line Items" dialog's: every copy invoiced and none
        // received (INV-7220, INV-7221); one line of two volumes, 2 and 1
        // copies at 10.00; two plain lines (a price variance, a zero
        // quantity, a line number, an ISBN and an ISSN ending in X); a
        // serial invoiced by issue; lines charged to General Fund (its
        // allowance: 18001, beyond it 3209) and to the disabled Old Stock
        // (3216) for the invoice desk's fund rules.
        {5220, 1, "IN-5220", 0, 185, 2, {kOrdered}, 20261101,
         {{"Invoiced In Full", "Hale, Tom", "9780000052206", -1, 1200, 2, 2, kBooks, 10000}}},
        {5221, 1, "IN-5221", 0, 185, 2, {kOrdered}, 20261102,
         {{"Harbour Charts", "Ness, Lars", "9780000052213", -1, 0, 3, 2, kBooks, 10000}}},
        {5222, 1, "IN-5222", 0, 185, 2, {kOrdered}, 20261103,
         {{"Coral Atlas", "Reef, Ana", "9780000052220", -1, 2000, 2, 2, kBooks, 10000},
          {"Quiet Harbours Review", "", "0317-847X", -1, 1500, 1, 2, kBooks, 10000}}},
        {5223, 1, "IN-5223", 1, 2, 2, {kOrdered}, 20251202,
         {{"Harbour Quarterly", "", "1050-5223", -1, 4000, 1, 2, kSerials, 10001}}},
        {5224, 1, "IN-5224", 0, 185, 2, {kOrdered}, 20261104,
         {{"General Fund Reader", "Vale, Ines", "9780000052244", -1, 1000, 10, 2, kGeneralFund, 10000}}},
        {5225, 1, "IN-5225", 0, 185, 2, {kOrdered}, 20261105,
         {{"Old Stock Reader", "Vale, Ines", "9780000052251", -1, 1000, 10, 2, kOldStock, 10000}}},
        // The order line window's cases.
        {5140, 1, "P-40", 0, 1, 4, {kNeedsApproval}, 20261115,
         {{"Contract Copies", "Lind, Eva", "9780000000116", 1, 2000, 2, 3, kBooks, 10000}}},
        {5141, 1, "P-41", 0, 101, 2, {kOrdered, 8, 9}, 20261016,
         {{"Credited Atlas", "Berg, Anna", "9780000000123", 2, 4500, 1, 2, kBooks, 10000}}},
        {5142, 1, "P-42", 0, 101, 4, {kNeedsApproval}, 20261116,
         {{"Old Branch Readers", "Moss, Ida", "9780000000130", 3, 1200, 1, 3, kBooks, 10000}}},
        {5143, 1, "P-43", 0, 101, 14, {kNeedsApproval}, 20261117,
         {{"Last Year's Fund", "Dale, Ruth", "9780000000147", -1, 900, 1, 11, kBooks, 10000},
          {"Exempt From The Check", "Dale, Ruth", "9780000000154", -1, 900, 1, 11, kBooks, 10000}}},
        {5144, 1, "P-44", 0, 101, 4, {kNeedsApproval}, 20261118,
         {{"Dune", "Herbert, Frank", "9780441013593", 1, 1500, 1, 3, kBooks, 10000},
          {"Collected Poems", "Larkin, Philip", "9780571216543", 2, 2000, 1, 3, kBooks, 10000}}},
        // The receiving windows': two lines on order of the receiving vendor,
        // the first shared by the city's libraries, nothing received yet.
        {5260, 1, "RV-5260", 0, 220, 2, {kOrdered}, 20261120,
         {{"Orchard Keeping", "Appel, Rosa", "9780000005260", -1, 1000, 5, 2, kBooks, 10000},
          {"Moorland Walks", "Heath, Olle", "9780000005261", -1, 800, 2, 2, kBooks, 10000}}},
        // The invoice line window's: three volume parts for two ship-to
        // addresses, with a discount and a fee on the line.
        {5461, 1, "IN-5461", 5, 185, 2, {kOrdered}, 20261122,
         {{"The Tidewater Atlas", "Reef, Ana", "9780000054618", -1, 0, 5, 2, kBooks, 10000}}},
        // Its order already invoiced (INV-7460) and paid by an approved
        // voucher (V-8460): the receipts carry the voucher's status. Priced 0,
        // so no account moves.
        {5460, 1, "RV-5460", 0, 220, 2, {kOrdered}, 20261121,
         {{"Harbour Ledger", "Quay, Lena", "9780000054601", -1, 0, 1, 2, kBooks, 10000}}},
        // Cancelling outstanding copies: a line of 5 with 2 received (fee
        // 10.00, discount 5.00) beside one with nothing received; three
        // volumes, the first received; a line over three locations; a
        // serial line with expected issues, 6 of 12 not yet added.
        {5240, 1, "PO6-40", 0, 101, 2, {kOrdered, 1}, 20261010,
         {{"Partly Received Atlas", "Strand, Eli", "9780000005240", -1, 2000, 5, 2, kBooks, 10000},
          {"Nothing Received Yet", "Strand, Eli", "9780000005241", -1, 1000, 1, 2, kBooks, 10000}}},
        {5241, 1, "PO6-41", 5, 101, 2, {kOrdered, 1}, 20261011,
         {{"The Northern Sagas", "", "9780000005242", -1, 0, 3, 2, kBooks, 10000}}},
        {5242, 1, "PO6-42", 0, 101, 2, {kOrdered, 1}, 20261012,
         {{"Three Branch Readers", "Moss, Ida", "9780000005243", -1, 1500, 5, 2, kBooks, 10000}}},
        {5243, 1, "PO6-43", 1, 2, 2, {kOrdered, 1}, 20260101,
         {{"Nordic Archaeology Review", "", "0000-5243", -1, 6000, 1, 2, kSerials, 10000}}},
        // A multi-volume set awaiting approval whose line has no volumes yet.
        {5244, 1, "PO6-44", 5, 101, 4, {kNeedsApproval}, 20261119,
         {{"The Collected Letters", "Vale, Ines", "9780000005244", -1, 0, 0, 4, kBooks, 10000}}},
        // The customer's lines over participants: a title the server
        // distributes over North, South and East (4 copies at 20.00, no
        // participant yet), and one already spread over North and South with
        // one of North's copies received.
        {5680, 1, "QL-5680", 0, 101, 4, {kNeedsApproval}, 20261121,
         {{"Participants' Atlas", "Lund, Mia", "9780000056800", 5680, 2000, 4, 4, kBooks, 10000}}},
        {5681, 1, "QL-5681", 0, 101, 2, {kOrdered}, 20261122,
         {{"Bound Participants", "Lund, Mia", "9780000056817", 5681, 1000, 3, 2, kBooks, 10000}}},
        // A line with North's two copies, for a participant added by keys.
        {5682, 1, "QL-5682", 0, 101, 4, {kNeedsApproval}, 20261123,
         {{"Keyboard Atlas", "Lund, Mia", "9780000056824", 5682, 2000, 2, 4, kBooks, 10000}}},
        // A customer set in volumes awaiting approval, none entered yet; the
        // server spreads it over North and South.
        {5683, 1, "QL-5683", 5, 101, 4, {kNeedsApproval}, 20261124,
         {{"Participants' Sagas", "Lund, Mia", "9780000056831", 5683, 0, 0, 4, kBooks, 10000}}},
        // The customer's serials at North: one awaiting approval for 2027,
        // one on order with 6 of its 12 issues added; and a contract
        // vendor's order for a customer account without any fund account.
        {5820, 1, "QL-5820", 1, 101, 4, {kNeedsApproval}, 20261125,
         {{"Participants' Quarterly", "", "0000-5820", -1, 6000, 1, 4, kSerials, 10000}}},
        {5821, 1, "QL-5821", 1, 101, 2, {kOrdered}, 20261126,
         {{"Participants' Monthly", "", "0000-5821", -1, 12000, 1, 2, kSerials, 10000}}},
        {5822, 1, "QL-5822", 0, 110, 4, {kNeedsApproval}, 20261127,
         {{"Contract Participants", "Lund, Mia", "9780000058228", -1, 1000, 1, 4, kBooks, 10000}}},
        // A customer serial on order with 6 of its 12 issues received.
        {5824, 1, "QL-5824", 1, 101, 2, {kOrdered}, 20261129,
         {{"Participants' Review", "", "0000-5824", -1, 12000, 1, 2, kSerials, 10000}}},
        // A customer line still charged to the county's disabled 2025 year.
        {5823, 1, "QL-5823", 0, 101, 4, {kNeedsApproval}, 20261128,
         {{"Last Year's Participants", "Lund, Mia", "9780000058235", -1, 1000, 1, 4, kBooks, 10000}}},
        // A customer set on order in three volumes at 30.00, one copy of the
        // first received: cancelled volume by volume. And a line whose two
        // participants were entered by hand and saved, for a third entry
        // that would store one of them again.
        {5910, 1, "QL-5910", 5, 101, 2, {kOrdered}, 20261130,
         {{"Participants' Chronicles", "Lund, Mia", "9780000059100", 5683, 0, 5, 2, kBooks, 10000}}},
        {5911, 1, "QL-5911", 0, 101, 4, {kNeedsApproval}, 20261130,
         {{"Participants' Gazetteer", "Lund, Mia", "9780000059117", 5680, 2000, 4, 4, kBooks, 10000}}},
        // The save roads': lines with their required Binding, priced 0 so
        // that no account moves until a road prices one.
        {5300, 1, "PF-5300", 0, 101, 4, {kNeedsApproval}, 20261119,
         {{"Dune", "Herbert, Frank", "9780441013593", 1, 0, 1, 3, kBooks, 10000},
          {"Collected Poems", "Larkin, Philip", "9780571216543", 2, 0, 1, 3, kBooks, 10000}}},
        {5301, 1, "PF-5301", 0, 101, 4, {kNeedsApproval}, 20261120,
         {{"The Old Man and the Sea", "Hemingway, Ernest", "9780684801223", 3, 0, 1, 3, kBooks, 10000}}},
        // The acquisitions day's: an approved paper order of its own vendor,
        // two lines priced 0 (one copy, two copies) for the day to price,
        // send, receive, claim, invoice and pay.
        {5302, 1, "DY-5302", 0, 264, 3, {kApproved}, 20261121,
         {{"Dune", "Herbert, Frank", "9780441013593", 1, 0, 1, 3, kBooks, 10000},
          {"Collected Poems", "Larkin, Philip", "9780571216543", 2, 0, 2, 3, kBooks, 10000}}, 0},
        // Sending orders: two approved orders of one e-mail vendor and one of
        // another, an approved paper order, an EDIFACT vendor's order whose
        // cancelled line waits to be sent (its cancellations are printed),
        // an order already sent, and one sent with nothing to cancel.
        {5400, 1, "SO-5400", 0, 260, 3, {kApproved}, 20261201,
         {{"Mail Order One", "Post, Ulla", "9780000005400", 1, 0, 1, 3, kBooks, 10000}}, 1},
        {5401, 1, "SO-5401", 0, 260, 3, {kApproved}, 20261202,
         {{"Mail Order Two", "Post, Ulla", "9780000005401", 2, 0, 1, 3, kBooks, 10000}}, 1},
        {5402, 1, "SO-5402", 0, 261, 3, {kApproved}, 20261203,
         {{"Mail Order Three", "Byte, Ola", "9780000005402", 3, 0, 1, 3, kBooks, 10000}}, 1},
        {5403, 1, "SO-5403", 0, 262, 3, {kApproved}, 20261204,
         {{"Paper Order", "Quill, Ada", "9780000005403", 1, 0, 2, 3, kBooks, 10000}}, 0},
        {5404, 1, "SO-5404", 0, 263, 2, {kOrdered, kToBeCanceled}, 20261205,
         {{"Cancelled By EDI", "Ness, Lars", "9780000005404", 2, 0, 1, 7, kBooks, 10000},
          {"Kept By EDI", "Ness, Lars", "9780000005405", 3, 0, 1, 2, kBooks, 10000}}, 2},
        {5405, 1, "SO-5405", 0, 262, 2, {kOrdered}, 20261206,
         {{"Sent Before", "Quill, Ada", "9780000005406", 1, 0, 1, 2, kBooks, 10000}}, 0},
        // Bulk cancelling, merging and renewing: an order of two lines on
        // order, and a serial order of three lines to renew.
        {5406, 1, "BC-5406", 0, 262, 2, {kOrdered}, 20261207,
         {{"Cancel Me First", "Quill, Ada", "9780000005407", 1, 0, 2, 2, kBooks, 10000},
          {"Cancel Me Too", "Quill, Ada", "9780000005408", 2, 0, 1, 2, kBooks, 10000}}, 0},
        {5407, 1, "RN-5407", 1, 2, 2, {kOrdered}, 20260102,
         {{"Nordic Review of Maps", "", "0000-5407", -1, 0, 1, 2, kSerials, 10000},
          {"Nordic Review of Seas", "", "0000-5408", -1, 0, 1, 2, kSerials, 10000},
          {"Nordic Review of Ships", "", "0000-5409", -1, 0, 1, 2, kSerials, 10000}}, 0},
        // A serial whose renewal takes more than General Fund has free, within
        // its allowance: the renewal is asked about (18001).
        {5480, 1, "RN-5480", 1, 2, 2, {kOrdered}, 20260103,
         {{"Nordic Review of Funds", "", "0000-5410", -1, 5200000, 1, 2, kGeneralFund, 10000}}, 0},
        // The reminders' claimed order: a line of 5 with 2 received, still
        // on order, priced 0 so that no account moves when it is cancelled.
        {5440, 1, "RM-5440", 0, 101, 2, {kOrdered, 1}, 20261121,
         {{"Partly Claimed Reader", "Lund, Mia", "9780000005440", -1, 0, 5, 2, kBooks, 10000}}},
        // The customer's receiving: a line over three participants, nothing
        // received, and a multi-volume set over the same three whose volume
        // "2" is listed twice. Priced 0, so that no account moves.
        {5720, 1, "QR-5720", 0, 101, 2, {kOrdered}, 20261124,
         {{"Three Participants Reader", "Lund, Ada", "9780000057201", -1, 0, 6, 2, kBooks, 10000}}},
        {5721, 1, "QR-5721", 5, 101, 2, {kOrdered}, 20261124,
         {{"The Island Chronicles", "Lund, Ada", "9780000057218", -1, 0, 6, 2, kBooks, 10000}}},
        // The customer's line with a returned row: two in at Main, one of
        // the Branch's sent back.
        {5840, 1, "QR-5840", 0, 101, 2, {kOrdered}, 20261124,
         {{"Returned Participants Reader", "Lund, Ada", "9780000058406", -1, 0, 4, 2, kBooks, 10000}}},
    };
    return orders;
}

// The demo orders, then fifty of one vendor numbered "PG-5310" to
// "PG-5359" for the choosers that page through many hits.
const std::vector<TDemoOrder>& AllDemoOrders()
{
    static const std::vector<TDemoOrder> orders = [] {
        static const std::vector<std::string> numbers = [] {
            std::vector<std::string> list;
            for (int64_t id = 5310; id < 5360; ++id) list.push_back("PG-" + std::to_string(id));
            return list;
        }();
        std::vector<TDemoOrder> all = DemoOrders();
        for (int64_t i = 0; i < 50; ++i)
            all.push_back({5310 + i, 1, numbers[size_t(i)].c_str(), 0, kPagingVendor, 4, {kNeedsApproval},
                           20261101 + i % 28,
                           {{"Paged Title", "Page, Paula", "", -1, 0, 1 + i % 3, 3, kBooks, 10000}}});
        return all;
    }();
    return orders;
}

const char* DemoVendorName(int64_t vendor)
{
    switch (vendor) {
    case 101: return "Demo Books Ltd";
    case 2: return "Nordic Subscription Agency";
    case 110: return "Westbay Contract Books";
    case 111: return "Zenith EDI Books";
    case 185: return "Harbour Lane Books";
    case 260: return "Quayside Mail Books";
    case 261: return "Lakeside Mail Books";
    case 262: return "Paper Lane Books";
    case 264: return "Meadow Day Books";
    case 263: return "Tidewater EDI Books";
    case kPagingVendor: return "Paging Press";
    default: return "Acme Library Supply";
    }
}

TBERValue DemoHeader(const TDemoOrder& demo)
{
    const TTagTable& t = bt::T273;
    TBERValue header = TBERValue::Sequence(t);
    SetInt(header, t, 0, demo.Vendor);
    SetText(header, t, 1, DemoVendorName(demo.Vendor));
    SetInt(header, t, 2, 1);
    SetInt(header, t, 3, 1);
    SetInt(header, t, 4, 1);
    SetInt(header, t, 5, 0);
    Put(header, t, 6) = ProtocolDay(demo.Day);
    SetInt(header, t, 8, demo.Status);
    SetInt(header, t, 9, demo.Type);
    SetInt(header, t, 10, 0);
    SetText(header, t, 11, demo.Prefix == 1 ? std::string("AB/") + demo.Number : demo.Number);
    SetText(header, t, 14, "ENG");
    SetBool(header, t, 15, false);
    SetText(header, t, 17, "alice");
    SetInt(header, t, 18, 0);
    SetInt(header, t, 20, demo.Transmission);
    SetBool(header, t, 25, false);
    SetText(header, t, 26, "EUR");
    SetInt(header, t, 27, kMainLocation);
    if (demo.Prefix != -1) SetInt(header, t, 28, demo.Prefix);
    return header;
}

TBERValue DemoLineValue(const TDemoLine& demo, int64_t number, int64_t day)
{
    const TTagTable& t = bt::T276;
    TBERValue line = TBERValue::Sequence(t);
    SetInt(line, t, 1, kLineUnchanged);
    SetText(line, t, 2, "");
    SetInt(line, t, 3, 1);
    SetInt(line, t, 4, -1);
    SetText(line, t, 5, demo.StandardNumber);
    Put(line, t, 6) = ProtocolMoney(demo.Price, "EUR");
    Put(line, t, 7) = ProtocolDay(day + 100 > 20261231 ? day : day + 100);
    SetInt(line, t, 8, number);
    SetInt(line, t, 9, demo.Status);
    if (demo.Bib != -1) SetInt(line, t, 10, demo.Bib);
    SetText(line, t, 11, demo.Author);
    SetText(line, t, 12, demo.Title);
    TBERValue account = TBERValue::Sequence(bt::T255);
    SetInt(account, bt::T255, 1, demo.Account);
    SetInt(account, bt::T255, 2, kWholePercent);
    SetInt(account, bt::T255, 3, 0);
    SetInt(account, bt::T255, 4, 1);
    SetText(account, bt::T255, 5,
            demo.Account == kSerials       ? "Serials"
            : demo.Account == kGeneralFund ? "General Fund"
            : demo.Account == kOldStock    ? "Old Stock"
                                           : "Books");
    Put(line, t, 13) = TBERValue::SequenceOf({std::move(account)});
    SetText(line, t, 20, "");
    SetText(line, t, 24, "");
    SetInt(line, t, 27, demo.Copies);
    SetInt(line, t, 28, 1);
    SetInt(line, t, 29, demo.Location);
    SetBool(line, t, 30, false);
    SetText(line, t, 34, "");
    SetBool(line, t, 35, false);
    SetInt(line, t, 37, -1);
    SetText(line, t, 43, "");
    SetText(line, t, 44, "");
    SetText(line, t, 45, "");
    SetBool(line, t, 49, false);
    SetText(line, t, 52, "");
    SetText(line, t, 54, "");
    return line;
}

TBERValue VolumePart(const char* designation, int64_t price)
{
    const TTagTable& t = bt::T257;
    TBERValue part = TBERValue::Sequence(t);
    SetInt(part, t, 1, 1);
    SetText(part, t, 2, designation);
    Put(part, t, 3) = ProtocolMoney(price, "EUR");
    SetInt(part, t, 4, 0);
    SetText(part, t, 10, "");
    SetBool(part, t, 11, false);
    return part;
}

TBERValue LocationEntry(int64_t location, int64_t copies)
{
    const TTagTable& t = bt::T258;
    TBERValue entry = TBERValue::Sequence(t);
    SetInt(entry, t, 1, 1);
    SetInt(entry, t, 2, location);
    SetInt(entry, t, 3, copies);
    SetInt(entry, t, 8, kBooks);
    SetText(entry, t, 9, "");
    SetBool(entry, t, 10, false);
    return entry;
}

// The line's first account keeps `percent` (of kWholePercent), a second one
// takes the rest.
void SplitDemoAccounts(TBERValue& line, int64_t percent, const char* name, int64_t second, const char* secondName)
{
    TBERValue& first = Put(line, bt::T276, 13).Items().front();
    SetInt(first, bt::T255, 2, percent);
    SetText(first, bt::T255, 5, name);
    TBERValue other = TBERValue::Sequence(bt::T255);
    SetInt(other, bt::T255, 1, second);
    SetInt(other, bt::T255, 2, kWholePercent - percent);
    SetInt(other, bt::T255, 3, 0);
    SetInt(other, bt::T255, 4, 1);
    SetText(other, bt::T255, 5, secondName);
    Put(line, bt::T276, 13).Items().push_back(std::move(other));
}

// What makes some demo orders what they show.
void DemoDetails(TOrder& order)
{
    if (order.Id == 5013) {  // a serial at the branch, for 2026
        SetInt(order.Header, bt::T273, 27, 10001);
        Put(order.Lines[0], bt::T276, 15) = ProtocolDay(20260101);
        Put(order.Lines[0], bt::T276, 16) = ProtocolDay(20261231);
        SetText(order.Lines[0], bt::T276, 17, "Vol. 151, nos. 1-12");
    }
    if (order.Id == 5014) {  // a standing order described by a catalogue record
        SetText(order.Header, bt::T273, 12, "Halvex Authors Series, continuation");
        SetInt(order.Header, bt::T273, 16, 3);
    }
    if (order.Id == 5015)  // two volumes, priced by volume
        Put(order.Lines[0], bt::T276, 36) =
            TBERValue::SequenceOf({VolumePart("v. 1", 4000), VolumePart("v. 2", 4000)});
    if (order.Id == 5016)  // two copies at Main, one at the Branch
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({LocationEntry(10000, 2), LocationEntry(10001, 1)});
    if (order.Id == 5221) {  // two volumes at 10.00, two copies of the first and one of the second
        TBERValue first = VolumePart("v. 1", 1000);
        SetInt(first, bt::T257, 1, 2);
        Put(order.Lines[0], bt::T276, 36) = TBERValue::SequenceOf({std::move(first), VolumePart("v. 2", 1000)});
    }
    if (order.Id == 5223) SetInt(order.Header, bt::T273, 27, 10001);  // a serial at the branch
    if (order.Id == 5720 || order.Id == 5721)  // two copies for each of three participants
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf(
            {LocationEntry(10000, 2), LocationEntry(10001, 2), LocationEntry(20000, 2)});
    if (order.Id == 5840)  // two copies for Main and two for the Branch
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({LocationEntry(10000, 2), LocationEntry(10001, 2)});
    if (order.Id == 5721) {  // volumes "1", "2" and "2" again, two copies each
        std::vector<TBERValue> parts;
        for (const char* designation : {"1", "2", "2"}) {
            TBERValue part = VolumePart(designation, 0);
            SetInt(part, bt::T257, 1, 2);
            parts.push_back(std::move(part));
        }
        Put(order.Lines[0], bt::T276, 36) = TBERValue::SequenceOf(std::move(parts));
    }
    if (order.Id == 5140) {  // customer account 1 of the contract vendor; the line's first account is not 1
        SetInt(order.Header, bt::T273, 19, 1);
        TBERValue second = TBERValue::Sequence(bt::T255);
        SetInt(second, bt::T255, 1, 3);
        SetInt(second, bt::T255, 2, 0);
        SetInt(second, bt::T255, 3, 0);
        SetInt(second, bt::T255, 4, 1);
        SetText(second, bt::T255, 5, "Fiction");
        Put(order.Lines[0], bt::T276, 13).Items().push_back(std::move(second));
    }
    if (order.Id == 5141) {  // two credits on an invoiced line
        const auto credit = [](const char* id, int64_t type, int64_t hundredths) {
            TBERValue entry = TBERValue::Sequence(bt::T275);
            SetText(entry, bt::T275, 1, id);
            SetInt(entry, bt::T275, 2, type);
            Put(entry, bt::T275, 3) = ProtocolMoney(hundredths, "EUR");
            return entry;
        };
        Put(order.Lines[0], bt::T276, 53) = TBERValue::SequenceOf({credit("CR-7", 1, 500), credit("CR-8", 2, 250)});
        SetInt(order.Lines[0], bt::T276, 23, 1);
    }
    if (order.Id == 5142) SetInt(order.Lines[0], bt::T276, 28, 3);  // the disabled Old Branch address
    if (order.Id == 5403) {  // the paper order's line with its added author and binding, for its letter
        SetText(order.Lines[0], bt::T276, 43, "Quill, Ben");
        SetText(order.Lines[0], bt::T276, 44, "Library buckram");
    }
    if (order.Id == 5241) SetBool(order.Lines[0], bt::T276, 35, true);  // its volumes share a set price
    if (order.Id == 5680) SetBool(order.Header, bt::T273, 25, true);   // an approval copy received
    if (order.Id >= 5240 && order.Id <= 5244)  // the required Binding (Hardback) too, so the line window saves
        for (TBERValue& line : order.Lines) {
            TBERValue binding = TBERValue::Sequence(bt::T256);
            SetInt(binding, bt::T256, 1, 1);
            SetInt(binding, bt::T256, 2, 1);
            Put(line, bt::T276, 31) = TBERValue::SequenceOf({std::move(binding)});
        }
    if (order.Id == 5240) {  // 2 of 5 received, fee and discount; each line's copies at Main
        TBERValue& line = order.Lines[0];
        SetInt(line, bt::T276, 23, 2);
        Put(line, bt::T276, 41) = ProtocolMoney(500, "EUR");
        Put(line, bt::T276, 42) = ProtocolMoney(1000, "EUR");
        TBERValue main = LocationEntry(10000, 5);
        SetInt(main, bt::T258, 4, 2);
        Put(line, bt::T276, 46) = TBERValue::SequenceOf({std::move(main)});
        Put(order.Lines[1], bt::T276, 46) = TBERValue::SequenceOf({LocationEntry(10000, 1)});
    }
    if (order.Id == 5461) {  // v. 1 (2) and v. 2 (1) to address 1, v. 3 (2) to address 2, at 20.00; discount 5.00, fee 10.00
        std::vector<TBERValue> parts;
        for (const auto& [designation, copies, shipTo] :
             std::vector<std::tuple<const char*, int64_t, int64_t>>{{"v. 1", 2, 1}, {"v. 2", 1, 1}, {"v. 3", 2, 2}}) {
            TBERValue part = VolumePart(designation, 2000);
            SetInt(part, bt::T257, 1, copies);
            SetInt(part, bt::T257, 5, shipTo);
            parts.push_back(std::move(part));
        }
        Put(order.Lines[0], bt::T276, 36) = TBERValue::SequenceOf(std::move(parts));
        Put(order.Lines[0], bt::T276, 41) = ProtocolMoney(500, "EUR");
        Put(order.Lines[0], bt::T276, 42) = ProtocolMoney(1000, "EUR");
    }
    if (order.Id == 5440) {  // 2 of 5 received, all at Main
        SetInt(order.Lines[0], bt::T276, 23, 2);
        TBERValue main = LocationEntry(10000, 5);
        SetInt(main, bt::T258, 4, 2);
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({std::move(main)});
    }
    if (order.Id == 5241) {  // three volumes at 30.00, the first received
        TBERValue first = VolumePart("v. 1", 3000);
        SetInt(first, bt::T257, 4, 1);
        Put(order.Lines[0], bt::T276, 36) =
            TBERValue::SequenceOf({std::move(first), VolumePart("v. 2", 3000), VolumePart("v. 3", 3000)});
        SetInt(order.Lines[0], bt::T276, 23, 1);
    }
    if (order.Id == 5242) {  // 2 at Main (1 received), 2 at the Branch, 1 at the County
        TBERValue main = LocationEntry(10000, 2);
        SetInt(main, bt::T258, 4, 1);
        TBERValue county = LocationEntry(20000, 1);
        SetInt(county, bt::T258, 1, 2);
        Put(order.Lines[0], bt::T276, 46) =
            TBERValue::SequenceOf({std::move(main), LocationEntry(10001, 2), std::move(county)});
        SetInt(order.Lines[0], bt::T276, 23, 1);
    }
    if (order.Id == 5682) {  // North's two copies on Books, bound "B"
        TBERValue north = LocationEntry(30000, 2);
        SetInt(north, bt::T258, 6, 0);
        SetInt(north, bt::T258, 7, 1);
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({std::move(north)});
    }
    if (order.Id == 5681) {  // North 2 (1 received) on Books, South 1 on Fiction
        TBERValue north = LocationEntry(30000, 2);
        SetInt(north, bt::T258, 4, 1);
        TBERValue south = LocationEntry(31000, 1);
        SetInt(south, bt::T258, 8, 3);
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({std::move(north), std::move(south)});
        SetInt(order.Lines[0], bt::T276, 23, 1);
    }
    if (order.Id == 5820 || order.Id == 5821 || order.Id == 5824) {  // North's copy, 12 issues expected
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({LocationEntry(30000, 1)});
        SetInt(order.Lines[0], bt::T276, 51, 12);
        SetInt(order.Lines[0], bt::T276, 55, order.Id == 5820 ? 12 : 6);
        if (order.Id == 5824) {  // 6 issues received; a discount of 12.00 (1.00 an issue)
            SetInt(order.Lines[0], bt::T276, 23, 6);
            Put(order.Lines[0], bt::T276, 41) = ProtocolMoney(1200, "EUR");
        }
        Put(order.Lines[0], bt::T276, 15) = ProtocolDay(order.Id == 5820 ? 20270101 : 20260101);
        Put(order.Lines[0], bt::T276, 16) = ProtocolDay(order.Id == 5820 ? 20271231 : 20261231);
    }
    if (order.Id == 5822) SetInt(order.Header, bt::T273, 19, 2);  // a customer account no fund account belongs to
    if (order.Id == 5823) {  // North's copy on the County Fund 2025
        TBERValue& account = Put(order.Lines[0], bt::T276, 13).Items().front();
        SetInt(account, bt::T255, 1, 10);
        SetInt(account, bt::T255, 4, 4);
        SetText(account, bt::T255, 5, "County Fund 2025");
        TBERValue north = LocationEntry(30000, 1);
        SetInt(north, bt::T258, 8, 10);
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({std::move(north)});
    }
    if (order.Id == 5910) {  // "1" (1 of 2 received) and "2" for North on Books, "3" for South on Fiction
        const struct {
            const char* Volume;
            int64_t Copies, Received, Location, Treatment, Method, Account, Record;
        } rows[] = {{"1", 2, 1, 30000, 0, 1, kBooks, 591001},
                    {"2", 2, 0, 30000, 0, 1, kBooks, 591002},
                    {"3", 1, 0, 31000, -1, 2, 3, 591003}};
        std::vector<TBERValue> parts;
        for (const auto& row : rows) {
            TBERValue part = VolumePart(row.Volume, 3000);
            SetInt(part, bt::T257, 1, row.Copies);
            SetInt(part, bt::T257, 4, row.Received);
            SetInt(part, bt::T257, 6, row.Location);
            if (row.Treatment != -1) SetInt(part, bt::T257, 7, row.Treatment);
            SetInt(part, bt::T257, 8, row.Method);
            SetInt(part, bt::T257, 9, row.Account);
            SetInt(part, bt::T257, 13, row.Record);
            parts.push_back(std::move(part));
        }
        Put(order.Lines[0], bt::T276, 36) = TBERValue::SequenceOf(std::move(parts));
        SetInt(order.Lines[0], bt::T276, 23, 1);
        SplitDemoAccounts(order.Lines[0], 800000, "Books", 3, "Fiction");
        // Received: the Binding as received too.
        TBERValue binding = TBERValue::Sequence(bt::T256);
        SetInt(binding, bt::T256, 1, 1);
        SetInt(binding, bt::T256, 2, 1);
        Put(order.Lines[0], bt::T276, 32) = TBERValue::SequenceOf({std::move(binding)});
    }
    if (order.Id == 5911) {  // North 3 ("B", method 1) on Books, South 1 (method 2) on Fiction
        TBERValue north = LocationEntry(30000, 3);
        SetInt(north, bt::T258, 1, -1);
        SetInt(north, bt::T258, 6, 0);
        SetInt(north, bt::T258, 7, 1);
        SetInt(north, bt::T258, 11, 591101);
        TBERValue south = LocationEntry(31000, 1);
        SetInt(south, bt::T258, 1, -1);
        SetInt(south, bt::T258, 7, 2);
        SetInt(south, bt::T258, 8, 3);
        SetInt(south, bt::T258, 11, 591102);
        Put(order.Lines[0], bt::T276, 46) = TBERValue::SequenceOf({std::move(north), std::move(south)});
        SplitDemoAccounts(order.Lines[0], 750000, "Books", 3, "Fiction");
    }
    if (order.Id == 5243) {  // 12 issues expected, 6 not yet added, 6 received
        SetInt(order.Lines[0], bt::T276, 51, 12);
        SetInt(order.Lines[0], bt::T276, 55, 6);
        SetInt(order.Lines[0], bt::T276, 23, 6);
        Put(order.Lines[0], bt::T276, 15) = ProtocolDay(20260101);
        Put(order.Lines[0], bt::T276, 16) = ProtocolDay(20261231);
    }
    if ((order.Id >= 5140 && order.Id <= 5144) || order.Id == 5300 || order.Id == 5301 || order.Id == 5302 ||
        order.Id == 5461 || (order.Id >= 5680 && order.Id <= 5683) ||
        (order.Id >= 5820 && order.Id <= 5824) ||
        (order.Id >= 5910 && order.Id <= 5929))  // the required Binding set (Hardback) on every line
        for (TBERValue& line : order.Lines) {
            TBERValue binding = TBERValue::Sequence(bt::T256);
            SetInt(binding, bt::T256, 1, 1);
            SetInt(binding, bt::T256, 2, 1);
            Put(line, bt::T276, 31) = TBERValue::SequenceOf({std::move(binding)});
        }
    if (order.Id == 5300 || order.Id == 5301 || order.Id == 5302)  // the copies at Main, as lines over several locations carry them
        for (TBERValue& line : order.Lines)
            Put(line, bt::T276, 46) = TBERValue::SequenceOf({LocationEntry(kMainLocation, IntOf(line, bt::T276, 27, 1))});
    if (order.Id == 5143) {  // charged to the disabled 2025 year of the county; the second line is exempt
        SetInt(order.Header, bt::T273, 27, 20000);
        for (TBERValue& line : order.Lines) {
            TBERValue& account = Put(line, bt::T276, 13).Items().front();
            SetInt(account, bt::T255, 1, 10);
            SetInt(account, bt::T255, 4, 4);
            SetText(account, bt::T255, 5, "County Fund 2025");
            SetInt(line, bt::T276, 29, 20000);
            SetInt(line, bt::T276, 28, 2);
        }
        SetBool(order.Lines[1], bt::T276, 30, true);
    }
}

// The demo orders are part of the demo accounts' encumbrance already: their
// rows are written without moving the accounts.
void AddDemoOrders(sqlite3* db)
{
    const std::vector<TOrderStatus> ended = {{7, kTypeCancelled, 1, false}, {8, kTypeClosed, 1, false}};
    for (const TDemoOrder& demo : AllDemoOrders()) {
        // A table of numbers older than the demo orders may have given the id away.
        TStatement reserved(db, "SELECT 1 FROM order_numbers WHERE id = ? AND prefix = ? AND number = ?");
        reserved.Bind(1, demo.Id).Bind(2, demo.Prefix).Bind(3, std::string(demo.Number));
        if (!reserved.Step()) continue;
        TOrder order;
        order.Id = demo.Id;
        order.Header = DemoHeader(demo);
        order.Number = TextOf(order.Header, bt::T273, 11);
        order.CreatedBy = "alice";
        order.States = demo.States;
        int64_t number = 1;
        for (const TDemoLine& line : demo.Lines) order.Lines.push_back(DemoLineValue(line, number++, demo.Day));
        DemoDetails(order);
        StoreOrder(db, order);
        for (const auto& [account, amount] : EncumbranceOf(order.Lines, ended, nullptr))
            TStatement(db, "INSERT INTO order_encumbrances(order_id, account, amount) VALUES(?, ?, ?)")
                .Bind(1, order.Id)
                .Bind(2, account)
                .Bind(3, amount)
                .Run();
    }
}

// The term as a LIKE pattern that matches it as it stands, then anything.
std::string StartsWithPattern(const std::string& term)
{
    std::string pattern;
    for (const char c : term) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

// A number term matches the whole number, and without "/" also the part
// after the prefix, letter case aside; right truncation matches the numbers
// that start with it, so one term can find many orders.
// The header element a date use reads: creation and user date the order
// date [6], modification [21], transmission [22], cancellation [13].
int DateElementOfUse(int use)
{
    switch (use) {
    case 1011: case 5058: return 6;
    case 1012: return 21;
    case 5059: return 22;
    case 5060: return 13;
    default: return -1;
    }
}

bool RelationHolds(int64_t value, int64_t term, int relation)
{
    switch (relation) {
    case 1: return value < term;
    case 2: return value <= term;
    case 4: return value >= term;
    case 5: return value > term;
    default: return value == term;
    }
}

// A vendor's orders (5057), orders of a status type (5061, the type of the
// header's status by `statuses`), or by a date of the header as "yyyymmdd"
// with its relation.
TRecordIds SearchOrdersByHeader(TCatalogue& catalogue, const TTermQuery& query,
                                const std::vector<TOrderStatus>& statuses)
{
    TRecordIds found;
    if (!IsDigits(query.Term) || query.Term.size() > 12) return found;
    const int64_t term = std::stoll(query.Term);
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOrders(db);
        for (const int64_t id : OrderIds(db)) {
            const std::optional<TOrder> order = LoadOrder(db, id);
            if (!order) continue;
            bool match = false;
            if (query.Use == kUseOrderVendor) {
                match = IntOf(order->Header, bt::T273, 0, -1) == term;
            } else if (query.Use == kUseOrderStatusType) {
                match = TypeOfStatus(statuses, IntOf(order->Header, bt::T273, 8, -1)) == term;
            } else {
                const int64_t day = DayOf(Get(order->Header, bt::T273, DateElementOfUse(query.Use)));
                match = day != 0 && RelationHolds(day, term, query.Relation);
            }
            if (match) found.push_back(id);
        }
    });
    return found;
}

TRecordIds SearchOrdersImpl(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Use == kUseOrderVendor || DateElementOfUse(query.Use) != -1)
        return SearchOrdersByHeader(catalogue, query, {});
    if (query.Use != kUseOrderNumber && query.Use != kUseOrderId) throw ESearchError(114, std::to_string(query.Use));
    TRecordIds found;
    if (query.Use == kUseOrderId && !IsDigits(query.Term)) return found;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOrders(db);
        if (query.Use == kUseOrderId) {
            TStatement byId(db, "SELECT id FROM orders WHERE CAST(id AS TEXT) = ?");
            byId.Bind(1, query.Term);
            while (byId.Step()) found.push_back(byId.Int(0));
            return;
        }
        const bool prefixed = query.Term.find('/') != std::string::npos;
        const char* sql = query.RightTruncation
                              ? "SELECT id FROM orders WHERE number LIKE ?1 ESCAPE '\\' OR (?2 = 0 AND "
                                "substr(number, instr(number, '/') + 1) LIKE ?1 ESCAPE '\\') ORDER BY id"
                              : "SELECT id FROM orders WHERE upper(number) = upper(?1) OR (?2 = 0 AND "
                                "upper(substr(number, instr(number, '/') + 1)) = upper(?1)) ORDER BY id";
        TStatement numbers(db, sql);
        numbers.Bind(1, query.RightTruncation ? StartsWithPattern(query.Term) : query.Term)
            .Bind(2, int64_t{prefixed ? 1 : 0});
        while (numbers.Step()) found.push_back(numbers.Int(0));
    });
    return found;
}

TBERValue PresentOrderImpl(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&,
                       const TParameterTable* parameters, const std::string& profile)
{
    if (!syntax.empty() && syntax != kOrderRecordOid) return TBERValue::Choice(2, circ_wire::DiagRec(239, syntax));
    std::optional<TOrder> order;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOrders(db);
        order = LoadOrder(db, id);
    });
    if (!order) return TBERValue::Choice(2, circ_wire::DiagRec(14, "order " + std::to_string(id) + " is gone"));
    // The locations the order names, its lines' and their accounts'.
    std::set<int64_t> used = {IntOf(order->Header, bt::T273, 27, -1)};
    std::set<int64_t> accounts;
    for (const TBERValue& line : order->Lines) {
        used.insert(IntOf(line, bt::T276, 29, -1));
        for (const TBERValue& entry : Get(line, bt::T276, 46).Items()) used.insert(IntOf(entry, bt::T258, 2, -1));
        for (const TBERValue& account : Get(line, bt::T276, 13).Items()) accounts.insert(IntOf(account, bt::T255, 1, -1));
    }
    for (const TAccountRow& row : AccountRows(catalogue))
        if (accounts.count(row.Id)) used.insert(row.Location);
    used.erase(-1);
    const std::set<int64_t> allowed = LocationsOfProfile(parameters, profile);
    const bool restricted = !allowed.empty() && std::any_of(used.begin(), used.end(), [&](int64_t location) {
        return allowed.count(location) == 0;
    });
    TBERValue header = order->Header;
    std::vector<TBERValue> states;
    for (const int state : order->States) states.push_back(TBERValue::Integer(state));
    Put(header, bt::T273, 24) = TBERValue::SequenceOf(std::move(states));
    TBERValue record = TBERValue::Sequence(bt::T278);
    SetInt(record, bt::T278, 1, order->Id);
    Put(record, bt::T278, 2) = std::move(header);
    if (!order->Lines.empty()) Put(record, bt::T278, 3) = TBERValue::SequenceOf(std::move(order->Lines));
    SetInt(record, bt::T278, 4, 0);
    SetBool(record, bt::T278, 5, restricted);
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue(kOrderRecordOid, std::move(record));
    return TBERValue::Choice(1, std::move(external));
}

TBERValue OrderDeskReplyImpl(TCatalogue& catalogue, const TOrderDeskCaller& caller, const TBERValue& privatePdu)
{
    if (PrivateSubsystemOf(privatePdu) != kAcquisitions) return TBERValue();
    const int operation = PrivateOperationOf(privatePdu);
    if (operation != kModifyOrder && operation != kSendOrders && operation != kSetOrdered) return TBERValue();
    (void)AccountRows(catalogue);  // the accounts with their demo rows
    const TBERValue& request = PrivateOperationRecordOf(privatePdu);
    TBERValue body;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOrders(db);
        body = operation == kModifyOrder ? Modify(db, catalogue, caller, request)
               : operation == kSendOrders ? SendOrders(db, caller, request)
                                          : SetOrdered(db, caller, request);
    });
    return Reply(privatePdu, operation == kSendOrders ? kSendOrdersResponse : kAddResponse, std::move(body));
}

TOrderSummary OrderSummaryImpl(TCatalogue& catalogue, int64_t id)
{
    TOrderSummary summary;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOrders(db);
        const std::optional<TOrder> order = LoadOrder(db, id);
        if (!order) return;
        summary.Id = id;
        summary.Number = order->Number;
        summary.Status = IntOf(order->Header, bt::T273, 8, -1);
        summary.States.assign(order->States.begin(), order->States.end());
        for (const TBERValue& line : order->Lines) {
            summary.LineStatuses.push_back(IntOf(line, bt::T276, 9, -1));
            summary.LineTitles[IntOf(line, bt::T276, 8, -1)] = TextOf(line, bt::T276, 12);
            summary.Lines.push_back({IntOf(line, bt::T276, 8, -1), TextOf(line, bt::T276, 12), TextOf(line, bt::T276, 11),
                                     TextOf(line, bt::T276, 5), IntOf(line, bt::T276, 27, 0)});
        }
        summary.Encumbered = StoredEncumbrance(db, id);
        summary.Vendor = IntOf(order->Header, bt::T273, 0, -1);
    });
    return summary;
}

TOrderAccountCheck CheckOrderAccountsImpl(TCatalogue& catalogue, int64_t orderId, const TParameterTable* parameters)
{
    TOrderAccountCheck result;
    (void)AccountRows(catalogue);  // the accounts with their demo rows
    const std::vector<TOrderStatus> statuses = OrderStatuses(parameters);
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOrders(db);
        const std::optional<TOrder> order = LoadOrder(db, orderId);
        if (!order) return;
        std::vector<TBERValue> disabled, low;
        for (const auto& [id, amount] : EncumbranceOf(order->Lines, statuses, parameters)) {
            if (amount <= 0) continue;
            const std::optional<TFundAccount> account = FundAccount(db, id);
            if (!account || account->Status == 0)
                disabled.push_back(FailureRecord(orderId, order->Lines, id, account, kFailDisabled, 0));
            else if (account->Free * 100 < account->Allocation * kLowPercent)
                low.push_back(FailureRecord(orderId, order->Lines, id, account, kFailLow, 0));
        }
        if (!disabled.empty()) {
            result = {kDiagAccountDisabled, "An account of the order cannot be charged", std::move(disabled)};
        } else if (!low.empty()) {
            result = {kDiagLowFunds, "The order leaves an account low", std::move(low)};
        }
    });
    return result;
}

TOrderAccountCheck CheckFundChargesImpl(sqlite3* db, const std::map<int64_t, int64_t>& added, bool confirmed)
{
    EnsureOrders(db);
    // No order has id -1: nothing was charged before.
    TEncumbranceCheck check = CheckEncumbrance(db, -1, {}, added, confirmed);
    if (check.Condition == 0) return {};
    TOrderAccountCheck result;
    result.Condition = check.Condition;
    result.Failures = std::move(check.Failures);
    return result;
}


// One line cancelled by the purchase-order cancel service: the error codes
// 1 not sent, 2 already cancelled, 3 a continuation order, 4 an account of
// another library, 5 copies received, 6 a disabled account, 0 no such line.
TOrderLineCancel CancelOrderLineImpl(TCatalogue& catalogue, const TOrderDeskCaller& caller, const std::string& number,
                                     int64_t lineNumber)
{
    TOrderLineCancel result;
    result.Number = number;
    result.Line = lineNumber;
    TTermQuery query;
    query.Use = kUseOrderNumber;
    query.Term = number;
    const TRecordIds found = SearchOrdersImpl(catalogue, query);
    const std::vector<TAccountRow> accounts = AccountRows(catalogue);
    const std::vector<TOrderStatus> statuses = OrderStatuses(caller.Parameters);
    catalogue.WithDatabase([&](sqlite3* db) {
        result.ErrorCode = 0;
        if (found.empty()) return;
        std::optional<TOrder> order = LoadOrder(db, found.front());
        if (!order) return;
        result.Number = order->Number;
        TBERValue* line = nullptr;
        for (TBERValue& candidate : order->Lines)
            if (IntOf(candidate, bt::T276, 8, -1) == lineNumber) line = &candidate;
        if (!line) return;
        const int64_t orderLocation = IntOf(order->Header, bt::T273, 27, -1);
        const int64_t type = TypeOfStatus(statuses, IntOf(*line, bt::T276, 9, -1));
        if (!order->States.count(kOrdered)) {
            result.ErrorCode = 1;
        } else if (type == kTypeCancelled || type == kTypeClosed) {
            result.ErrorCode = 2;
        } else if (IntOf(order->Header, bt::T273, 9, -1) == 2) {
            result.ErrorCode = 3;
        } else if (IntOf(*line, bt::T276, 23, 0) > 0) {
            result.ErrorCode = 5;
        }
        for (const TBERValue& charge : Get(*line, bt::T276, 13).Items()) {
            if (result.ErrorCode != 0) break;
            const int64_t id = IntOf(charge, bt::T255, 1, -1);
            for (const TAccountRow& row : accounts) {
                if (row.Id != id) continue;
                if (row.Status == 0) result.ErrorCode = 6;
                else if (row.Location != -1 && orderLocation != -1 && row.Location / 10000 != orderLocation / 10000)
                    result.ErrorCode = 4;
            }
        }
        if (result.ErrorCode != 0) return;
        const int64_t institution = InstitutionOfLocation(caller.Parameters, orderLocation);
        const int64_t cancelStatus = FirstStatusOfType(statuses, institution, kTypeCancelled);
        if (cancelStatus == -1) return;
        SetInt(*line, bt::T276, 9, cancelStatus);
        order->States.insert(kToBeCanceled);
        const TBERValue body = Save(db, *order, statuses, caller.Parameters, true, OperatorNumberOf(caller.User));
        if (SlotOf(body, 0).GetInt() != 0) return;
        result.ErrorCode = -1;
        result.Success = true;
        result.Quantity = IntOf(*line, bt::T276, 27, 0);
    });
    return result;
}


// --- merging lines ("DEFAULT-PO_MERGE") ---

// The line sets asked for, each found under a key of its own.
std::mutex& MergeSetsMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::map<int64_t, std::vector<int64_t>>& MergeSets()
{
    static std::map<int64_t, std::vector<int64_t>> sets;
    return sets;
}
constexpr int64_t kMergeLineFactor = 1000;
constexpr int64_t kFirstMergeKey = int64_t{1} << 40;

TRecordIds SearchMergeLinesImpl(TCatalogue& catalogue, const TTermQuery& query)
{
    if (query.Use != kUseMergeLine) throw ESearchError(114, std::to_string(query.Use));
    TRecordIds found;
    if (!IsDigits(query.Term) || query.Term.size() > 12) return found;
    const int64_t lineId = std::stoll(query.Term);
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOrders(db);
        const std::optional<TOrder> order = LoadOrder(db, lineId / kMergeLineFactor);
        if (!order) return;
        for (const TBERValue& line : order->Lines)
            if (IntOf(line, bt::T276, 8, -1) == lineId % kMergeLineFactor) found.push_back(lineId);
    });
    return found;
}

TRecordIds FinishMergeLinesImpl(const TRecordIds& ids)
{
    if (ids.empty()) return ids;
    std::lock_guard<std::mutex> lock(MergeSetsMutex());
    const int64_t key = kFirstMergeKey + static_cast<int64_t>(MergeSets().size());
    MergeSets()[key] = ids;
    return {key};
}

// A new order (id -1, no number) with the first line's order's header and
// copies of the lines, renumbered from 1; nothing is stored.
TBERValue PresentMergedOrderImpl(TCatalogue& catalogue, int64_t key, const std::string& syntax)
{
    if (!syntax.empty() && syntax != kOrderRecordOid) return TBERValue::Choice(2, circ_wire::DiagRec(239, syntax));
    std::vector<int64_t> lineIds;
    {
        std::lock_guard<std::mutex> lock(MergeSetsMutex());
        const auto found = MergeSets().find(key);
        if (found != MergeSets().end()) lineIds = found->second;
    }
    std::optional<TOrder> first;
    std::vector<TBERValue> lines;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOrders(db);
        for (const int64_t lineId : lineIds) {
            const std::optional<TOrder> order = LoadOrder(db, lineId / kMergeLineFactor);
            if (!order) continue;
            if (!first) first = order;
            for (const TBERValue& line : order->Lines)
                if (IntOf(line, bt::T276, 8, -1) == lineId % kMergeLineFactor) {
                    TBERValue copy = line;
                    SetInt(copy, bt::T276, 1, kLineNew);
                    SetInt(copy, bt::T276, 8, static_cast<int64_t>(lines.size()) + 1);
                    SetInt(copy, bt::T276, 23, 0);
                    lines.push_back(std::move(copy));
                }
        }
    });
    if (!first) return TBERValue::Choice(2, circ_wire::DiagRec(14, "no order line to merge"));
    TBERValue header = first->Header;
    SetText(header, bt::T273, 11, "");
    Put(header, bt::T273, 24) = TBERValue::SequenceOf({});
    TBERValue record = TBERValue::Sequence(bt::T278);
    SetInt(record, bt::T278, 1, -1);
    Put(record, bt::T278, 2) = std::move(header);
    Put(record, bt::T278, 3) = TBERValue::SequenceOf(std::move(lines));
    SetInt(record, bt::T278, 4, 0);
    SetBool(record, bt::T278, 5, false);
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue(kOrderRecordOid, std::move(record));
    return TBERValue::Choice(1, std::move(external));
}

}  // namespace order_desk

std::map<int64_t, int64_t> OrderLineEncumbrance(const TParameterTable* parameters, const TBERValue& line,
                                                int64_t copies)
{
    using namespace order_desk;
    std::map<int64_t, int64_t> amounts;
    const int64_t ordered = IntOf(line, bt::T276, 27, 0);
    // Whatever the line's status now: an invoice keeps giving back what the
    // line encumbered for its copies when the line is cancelled or closed.
    if (copies <= 0 || ordered <= 0 || IntOf(line, bt::T276, 1, kLineUnchanged) == kLineDeleted) return amounts;
    const int64_t total = LineHomeTotal(parameters, line);
    for (const TBERValue& account : Get(line, bt::T276, 13).Items()) {
        const int64_t share = total * IntOf(account, bt::T255, 2, 0) / kWholePercent;
        amounts[IntOf(account, bt::T255, 1, -1)] += copies >= ordered ? share : share * copies / ordered;
    }
    return amounts;
}

void EnsureOrderTables(sqlite3* db) { order_desk::EnsureOrders(db); }

void RebookOrderEncumbrance(sqlite3* db, int64_t orderId, const TParameterTable* parameters,
                            const TMovementSource& by)
{
    using namespace order_desk;
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'orders'");
    if (!exists.Step()) return;
    const std::optional<TOrder> order = LoadOrder(db, orderId);
    // A deleted order keeps only what its invoices still give back.
    if (!order) MoveEncumbrance(db, orderId, ReleasedOfEndedLines(db, orderId, {}, {}), by);
    else MoveEncumbrance(db, orderId, OrderEncumbranceNow(db, *order, OrderStatuses(parameters), parameters), by);
}

std::map<int64_t, int64_t> OrderLineShares(sqlite3* db, const std::string& orderNumber, int64_t lineNumber,
                                           int64_t hundredths)
{
    using namespace order_desk;
    std::map<int64_t, int64_t> shares;
    if (orderNumber.empty() || lineNumber < 0) return shares;
    TStatement find(db, "SELECT id, number FROM orders ORDER BY id");
    while (find.Step()) {
        if (!NumberMatches(find.Text(1), orderNumber)) continue;
        const std::optional<TOrder> order = LoadOrder(db, find.Int(0));
        if (!order) continue;
        for (const TBERValue& line : order->Lines) {
            if (IntOf(line, bt::T276, 8, -1) != lineNumber) continue;
            for (const TBERValue& account : Get(line, bt::T276, 13).Items())
                shares[IntOf(account, bt::T255, 1, -1)] += hundredths * IntOf(account, bt::T255, 2, 0) / kWholePercent;
            return shares;
        }
    }
    return shares;
}

bool SetOrderSentByJob(sqlite3* db, int64_t id, const TParameterTable* parameters)
{
    return order_desk::SentByJob(db, id, parameters);
}

bool PlaceOrderByJob(sqlite3* db, int64_t id, const TParameterTable* parameters)
{
    return order_desk::SentByJob(db, id, parameters, false);
}

TOrderAccountCheck CheckFundCharges(sqlite3* db, const std::map<int64_t, int64_t>& added, bool confirmed)
{
    return order_desk::CheckFundChargesImpl(db, added, confirmed);
}

void AddDemoOrderNumbers(sqlite3* db)
{
    for (const order_desk::TDemoOrder& demo : order_desk::AllDemoOrders())
        TStatement(db, "INSERT OR IGNORE INTO order_numbers(id, prefix, number) VALUES(?, ?, ?)")
            .Bind(1, demo.Id)
            .Bind(2, demo.Prefix)
            .Bind(3, std::string(demo.Number))
            .Run();
}

TRecordIds SearchOrders(TCatalogue& catalogue, const TTermQuery& query)
{
    return order_desk::SearchOrdersImpl(catalogue, query);
}

TBERValue PresentOrder(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string& elementSetName,
                       const TParameterTable* parameters, const std::string& profile)
{
    return order_desk::PresentOrderImpl(catalogue, id, syntax, elementSetName, parameters, profile);
}

TBERValue OrderDeskReply(TCatalogue& catalogue, const TOrderDeskCaller& caller, const TBERValue& privatePdu)
{
    return order_desk::OrderDeskReplyImpl(catalogue, caller, privatePdu);
}

TOrderSummary OrderSummary(TCatalogue& catalogue, int64_t id) { return order_desk::OrderSummaryImpl(catalogue, id); }

TRecordIds SearchOrdersOfStatusType(TCatalogue& catalogue, const TParameterTable* parameters, const TTermQuery& query)
{
    return order_desk::SearchOrdersByHeader(catalogue, query, order_desk::OrderStatuses(parameters));
}

TRecordIds SearchMergeLines(TCatalogue& catalogue, const TTermQuery& query)
{
    return order_desk::SearchMergeLinesImpl(catalogue, query);
}

TRecordIds FinishMergeLines(const TRecordIds& ids) { return order_desk::FinishMergeLinesImpl(ids); }

TBERValue PresentMergedOrder(TCatalogue& catalogue, int64_t id, const std::string& syntax, const std::string&)
{
    return order_desk::PresentMergedOrderImpl(catalogue, id, syntax);
}

TOrderLineCancel CancelOrderLine(TCatalogue& catalogue, const TOrderDeskCaller& caller, const std::string& number,
                                 int64_t lineNumber)
{
    return order_desk::CancelOrderLineImpl(catalogue, caller, number, lineNumber);
}

void SetOrderDiagnostic(TCatalogue& catalogue, int condition)
{
    catalogue.WithDatabase([&](sqlite3* db) {
        order_desk::EnsureOrderFault(db);
        if (condition == 0) {
            TStatement(db, "DELETE FROM order_fault WHERE id = 1").Run();
            return;
        }
        TStatement store(db, "INSERT OR REPLACE INTO order_fault(id, diagnostic) VALUES(1, ?)");
        store.Bind(1, static_cast<int64_t>(condition)).Run();
    });
}

TOrderAccountCheck CheckOrderAccounts(TCatalogue& catalogue, int64_t orderId, const TParameterTable* parameters)
{
    return order_desk::CheckOrderAccountsImpl(catalogue, orderId, parameters);
}

std::string OrderLockedText(sqlite3* db, int64_t id, const std::string& holder)
{
    return "order " + OrderNumberOf(db, id) + " is locked by " + holder;
}

std::string OrderLockedText(TCatalogue& catalogue, int64_t id, const std::string& holder)
{
    std::string text;
    catalogue.WithDatabase([&](sqlite3* db) { text = OrderLockedText(db, id, holder); });
    return text;
}

}  // namespace halvex::server
