/*
 * Keeps orders with their lines and the amounts they encumber on fund accounts, and carries out
 * the changes a client asks for. A change loads the order, alters it in memory and hands it to
 * Save, which checks the accounts, stores the order and moves the encumbrance. The table
 * order_encumbrances remembers what an order has charged so far, so accounts are moved by
 * differences only. An order has the id of its reserved row in order_numbers, so a number must be
 * reserved before its order is added. The functions after the order_desk namespace are the entry
 * points for other code, and most of them only pass the call on.
 */
#include "server/acquisitions/orders.h"

#include "server/acquisitions/edifact_tracker.h"
#include "server/acquisitions/orders_internal.h"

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
#include "server/acquisitions/acq_audit.h"
#include "server/acquisitions/acq_currency.h"
#include "server/acquisitions/acq_funds.h"
#include "server/acquisitions/acq_wire.h"
#include "server/circ_wire.h"
#include "server/acquisitions/order_entry_ids.h"
#include "server/acquisitions/order_numbers.h"
#include "server/parameter_table.h"
#include "server/record_locks.h"
#include "server/sql_statement.h"
#include "utilities/int_unit.h"

namespace halvex::server {

namespace bt = ber_tables;

// Named, not anonymous: the library is built in unity batches.
namespace order_desk {

// --- fields by context tag ----------------------------------------------------------

const TBERValue& Get(const TBERValue& seq, const TTagTable& table, int tag)
{
    return circ_wire::R(seq, table, tag);
}
// Gives the slot itself for writing, where Get only reads; assigning an empty TBERValue clears the
// field.
TBERValue& Put(TBERValue& seq, const TTagTable& table, int tag) { return circ_wire::F(seq, table, tag); }
// The last argument is what the caller gets for a field that was not sent, so each call chooses
// its own default.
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
    // The text type comes from the tag table, so the field is encoded as the kind its record
    // declares.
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
    // At most 18 digits, which fit an int64_t.
    return !text.empty() && text.size() < 19 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// --- dates and money ------------------------------------------------------------------

// yyyymmdd of a protocol DateTime; 0 when absent or without month and day.
int64_t DayOf(const TBERValue& value)
{
    // The date is the first part of the first slot: a year and then a choice, of which only
    // alternative 1 carries month and day. Year 2024, month 3, day 5 gives 2024 * 10000 + 3 * 100
    // + 5 = 20240305, so days compare as plain numbers.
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
    // The value is Digits with Scale decimal places, and the loops bring it to two. Digits 12 with
    // scale 0 becomes 1200; 12345 with scale 3 becomes 1234, the last digit being cut.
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
    // At 10.00 for 3 copies, less 2.00 discount and plus 0.50 surcharge, the result is 3000 - 200
    // + 50 = 2850. Discount and surcharge count once for the line, not per copy.
    const int64_t copies = IntOf(line, bt::T276, 27, 0);
    int64_t total = Hundredths(Get(line, bt::T276, 6)) * copies;
    const TBERValue& parts = Get(line, bt::T276, 36);
    if (parts.IsPresent()) {
        int64_t byParts = 0;
        for (const TBERValue& part : parts.Items())
            byParts += IntOf(part, bt::T257, 1, 0) * Hundredths(Get(part, bt::T257, 3));
        // Parts without prices add up to 0 and leave price times copies standing. Otherwise their
        // sum replaces it and is not added to it.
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
    // Follows the same steps as LineTotal, so a change to one belongs in the other too. Price and
    // copies are multiplied before the conversion, so it is done once for the amount and not once
    // per copy.
    const int64_t copies = IntOf(line, bt::T276, 27, 0);
    const TBERValue& price = Get(line, bt::T276, 6);
    int64_t total = HomeHundredths(parameters, Hundredths(price) * copies, CurrencyOf(price));
    const TBERValue& parts = Get(line, bt::T276, 36);
    if (parts.IsPresent()) {
        int64_t byParts = 0;
        for (const TBERValue& part : parts.Items()) {
            // Each part is converted by the currency of its own price, so the parts of one line
            // may differ in currency.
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
    // A null parameter table, an unknown parameter or a value that is no list gives no rows, so
    // callers need no test of their own. The pointers lead into the parameter table and are good
    // only as long as its value stays.
    std::vector<const TBERValue*> rows;
    const TBERValue* value = parameters ? parameters->Find(kind, number, profile) : nullptr;
    if (!value || value->GetChoice() != 7) return rows;
    for (const TBERValue& row : value->GetAlternative().Items())
        if (row.GetChoice() == 3) rows.push_back(&row.GetAlternative());
    return rows;
}

int64_t IntAt(const TBERValue& list, size_t index, int64_t absent)
{
    // A short row or an entry that is no integer gives the absent value, so rows with fewer
    // columns can still be read.
    if (index >= list.GetCount() || list[index].GetChoice() != 1) return absent;
    return list[index].GetAlternative().GetInt();
}

// Acquisitions parameter 10002: [id, name, rank, default, hidden, type, institution].
std::vector<TOrderStatus> OrderStatuses(const TParameterTable* parameters)
{
    std::vector<TOrderStatus> statuses;
    for (const TBERValue* row : Rows(parameters, 1, 10002, ""))
        statuses.push_back({IntAt(*row, 0, -1), IntAt(*row, 5, -1), IntAt(*row, 6, -1), IntAt(*row, 3, 0) != 0});
    return statuses;
}

// An id that is not in the list gives -1, a type that equals none of the known ones. Such a line
// still encumbers, and such an order needs approval.
int64_t TypeOfStatus(const std::vector<TOrderStatus>& statuses, int64_t id)
{
    for (const TOrderStatus& status : statuses)
        if (status.Id == id) return status.Type;
    return -1;
}

// The first match in parameter order wins, so the order of the rows decides between several
// statuses of one type.
int64_t FirstStatusOfType(const std::vector<TOrderStatus>& statuses, int64_t institution, int64_t type)
{
    for (const TOrderStatus& status : statuses)
        if (status.Institution == institution && status.Type == type) return status.Id;
    return -1;
}

// General parameter 2: [number, name, prefix, accessible, pickup, institution, ...].
int64_t InstitutionOfLocation(const TParameterTable* parameters, int64_t location)
{
    // -1 means that no location was given and stands for the main one. A location without a row,
    // or a row without the column, belongs to institution 1.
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

std::string StatesText(const std::set<int>& states)
{
    // The states 1 and 3 are kept as "1,3". The set is sorted, so equal sets give equal texts.
    std::string text;
    for (const int state : states) text += (text.empty() ? "" : ",") + std::to_string(state);
    return text;
}

// Reverses StatesText. Parts that are not all digits are passed over, and an empty text gives an
// empty set.
std::set<int> StatesOf(const std::string& text)
{
    std::set<int> states;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
        if (IsDigits(part)) states.insert(std::stoi(part));
    return states;
}

void EnsureOrders(sqlite3* db)
{
    // These two run before the early return, so a database whose orders table is older than the
    // entry id counter still gets the counter. They also come before the demo orders are added.
    EnsureOrderNumbers(db);
    EnsureOrderEntryIds(db);
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'orders'");
    if (exists.Step()) return;
    // All four tables and the demo orders are made in one transaction. The test above looks for
    // orders alone and depends on that.
    TTransaction transaction(db);
    TStatement(db,
               "CREATE TABLE orders(id INTEGER PRIMARY KEY, number TEXT NOT NULL, created_by TEXT NOT NULL, "
               "states TEXT NOT NULL, header BLOB NOT NULL)")
        .Run();
    TStatement(db,
               "CREATE TABLE order_lines(order_id INTEGER NOT NULL, position INTEGER NOT NULL, line BLOB NOT NULL, "
               "PRIMARY KEY(order_id, position))")
        .Run();
    // One row per order and account with the hundredths charged at present. MoveEncumbrance
    // compares against it, so each change of an account on behalf of an order must be matched
    // here.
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

// Gives nullopt for an unknown id. The lines come by position, and the place in the vector is what
// MergeLines and CancelOrder match a request against.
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

// Opens no transaction itself. Save calls it within one, so that header, lines and encumbrance
// change together.
void StoreOrder(sqlite3* db, const TOrder& order)
{
    TStatement(db, "INSERT OR REPLACE INTO orders(id, number, created_by, states, header) VALUES(?, ?, ?, ?, ?)")
        .Bind(1, order.Id)
        .Bind(2, order.Number)
        .Bind(3, order.CreatedBy)
        .Bind(4, StatesText(order.States))
        .BindBlob(5, EncodeValue(order.Header, kHeaderEntry))
        .Run();
    // All lines are written anew and numbered from 1, so positions have no gaps after a line was
    // taken out.
    TStatement(db, "DELETE FROM order_lines WHERE order_id = ?").Bind(1, order.Id).Run();
    int64_t position = 1;
    // New entry ids go into the stored copy only; the order in the caller's hands is not changed.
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
    // Starts from the new amounts and subtracts the old ones. With A 1000 and B 500 stored and
    // only A 1200 now, A moves by +200 and B by -500, since the lookup starts an account missing
    // from the new amounts at 0.
    std::map<int64_t, int64_t> delta = now;
    for (const auto& [account, amount] : StoredEncumbrance(db, id)) delta[account] -= amount;
    // The audit entry takes number and vendor from the stored order, so the move has to run after
    // a new order is stored and before a deleted one is removed. With no order left, the number
    // the caller gave stands, or else the reserved one.
    if (std::optional<TOrder> order = LoadOrder(db, id)) {
        by.POId = order->Number;
        by.Vendor = IntOf(order->Header, bt::T273, 0, 0);
    } else if (by.POId.empty()) {
        by.POId = OrderNumberOf(db, id);
    }
    // An account whose charge did not change gets neither an update nor an audit entry.
    for (const auto& [account, amount] : delta)
        if (amount != 0) {
            TStatement(db, "UPDATE accounts SET encumbrance = encumbrance + ? WHERE id = ?")
                .Bind(1, amount)
                .Bind(2, account)
                .Run();
            AppendEncumbranceMovement(db, account, amount, by);
        }
    // The order's rows are replaced as a whole. Accounts at zero are left out, and a later
    // comparison takes a missing row as 0.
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
    // A line whose status is unknown has type -1 and does encumber: only deleted, cancelled and
    // closed lines are free of charge.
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
        // Each share is cut by itself. With 999 hundredths on two accounts of one half, each is
        // charged 499 and the odd hundredth falls to neither. An account named twice on a line, or
        // on several lines, collects the sum.
        for (const TBERValue& account : Get(line, bt::T276, 13).Items())
            amounts[IntOf(account, bt::T255, 1, -1)] += total * IntOf(account, bt::T255, 2, 0) / kWholePercent;
    }
    return amounts;
}

std::optional<TFundAccount> FundAccount(sqlite3* db, int64_t id)
{
    // The fifth column is the free balance, worked out on reading: allocation less encumbrance
    // less expenditure. It already includes what the order under check has charged so far.
    TStatement find(db, "SELECT number, name, status, allocation, allocation - encumbrance - expenditure, "
                        "over_encumbrance FROM accounts WHERE id = ?");
    find.Bind(1, id);
    if (!find.Step()) return std::nullopt;
    return TFundAccount{find.Text(0), find.Text(1), find.Int(2), find.Int(3), find.Int(4), find.Int(5)};
}

// Describes one account that stands in the way, with the lines of the order that charge it.
// Account may be nullopt, in which case the name is empty and the id stands in for the number.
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
            // A line without a number of its own is named by its place in the order, counted from
            // 1.
            pair[1] = TBERValue::Integer(IntOf(line, bt::T276, 8, position));
            pairs.push_back(std::move(pair));
            // One pair per line is enough, even if the line names the account twice.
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
    // The missing amount is given only when there is one; disabled and low accounts pass 0.
    if (needed > 0) Put(record, bt::T268, 6) = ProtocolMoney(needed, "EUR");
    return record;
}

// The accounts whose encumbrance would rise: a disabled or unknown account
// refuses (3216, even confirmed); more than the free balance refuses (3209)
// beyond the account's over-encumbrance allowance and asks (18001) within
// it, until the request is sent again confirmed; an account left with less
// than a tenth of its allocation free is reported after the save (17003).
TEncumbranceCheck CheckEncumbrance(sqlite3* db, int64_t orderId, const std::vector<TBERValue>& lines,
                                   const std::map<int64_t, int64_t>& now, bool confirmed)
{
    // Only the difference to what is already charged is checked, because the free balance is
    // already reduced by the old charge.
    std::map<int64_t, int64_t> delta = now;
    for (const auto& [account, amount] : StoredEncumbrance(db, orderId)) delta[account] -= amount;
    TEncumbranceCheck check;
    bool disabled = false, tooLittle = false, ask = false;
    for (const auto& [id, amount] : delta) {
        // An account whose charge stays or falls is not looked at, so an order can still be saved
        // unchanged or made smaller when its account is disabled or overdrawn.
        if (amount <= 0) continue;
        const std::optional<TFundAccount> account = FundAccount(db, id);
        if (!account || account->Status == 0) {
            disabled = true;
            check.Failures.push_back(FailureRecord(orderId, lines, id, account, kFailDisabled, 0));
            continue;
        }
        if (amount > account->Free) {
            // With 100000 allocated, 10 percent allowed and 5000 free, the allowance is 10000. A
            // rise of 12000 lies within 15000 and asks; a rise of 16000 does not and refuses.
            const int64_t allowance = account->Allocation * account->OverPercent / 100;
            const bool within = amount <= account->Free + allowance;
            (within ? ask : tooLittle) = true;
            check.Failures.push_back(
                FailureRecord(orderId, lines, id, account, within ? kFailConfirm : kFailTooLittle, amount - account->Free));
            continue;
        }
        // Multiplied out to avoid a division that would cut. With 100000 allocated and 30000 free,
        // a rise of 21000 leaves 9000, less than a tenth, so the account is reported.
        if ((account->Free - amount) * 100 < account->Allocation * kLowPercent)
            check.Low.push_back(FailureRecord(orderId, lines, id, account, kFailLow, 0));
    }
    // A disabled account outranks the rest, and confirming does not lift it. Confirming does lift
    // both balance conditions. The failures are filled in even then, so callers must go by
    // Condition and not by the list.
    if (disabled) check.Condition = kDiagAccountDisabled;
    else if (tooLittle && !confirmed) check.Condition = kDiagTooLittle;
    else if (ask && !confirmed) check.Condition = kDiagConfirm;
    return check;
}

// --- replies --------------------------------------------------------------------------------

TBERValue AddBody(int64_t id, const std::string& text)
{
    // Slots of the add response: 0 the result with 0 for success, 1 the id, 2 a diagnostic, 3 the
    // account records, 4 the number as text. A negative id and an empty text are left out.
    TBERValue body = TBERValue::Sequence(bt::T270);
    body[0] = TBERValue::Integer(0);
    if (id >= 0) body[1] = TBERValue::Integer(id);
    if (!text.empty()) body[4] = TBERValue::Text(text);
    return body;
}

// Result 1 marks the refusal, and callers test slot 0 to tell it from a saved order.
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
    // Slot 0 of the request is echoed when present. The operation is the choice inside the
    // acquisitions choice.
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
    // The term "100" finds both "100" and "AB/100", while the term "AB/100" finds only the number
    // with that prefix. Case does not count.
    if (term.find('/') != std::string::npos) return Upper(number) == Upper(term);
    return Upper(number) == Upper(term) || Upper(AfterPrefix(number)) == Upper(term);
}

// The row of order_numbers that reserved the header's number; -1 when none did.
int64_t ReservationOf(sqlite3* db, const TBERValue& header)
{
    const std::string number = TextOf(header, bt::T273, 11);
    const int64_t prefix = IntOf(header, bt::T273, 28, -1);
    // A number with a prefix may have been reserved in two ways. For prefix 1 and "AB/100" the
    // query takes the row (1, "100") or the row (-1, "AB/100"), and the descending sort puts the
    // one with the real prefix first.
    TStatement find(db, "SELECT id FROM order_numbers WHERE (prefix = ? AND number = ?) OR (prefix = -1 AND number = ?) "
                        "ORDER BY prefix DESC");
    find.Bind(1, prefix).Bind(2, prefix == -1 ? number : AfterPrefix(number)).Bind(3, number);
    return find.Step() ? find.Int(0) : -1;
}

// --- changing orders ----------------------------------------------------------------------

// The process states of an order that is not yet sent, from its header status.
std::set<int> StatesOfStatus(int64_t type)
{
    // Any other type, also -1 for an unknown status, means that the order needs approval.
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
    // The request must send each stored line in its place. With two stored lines and the actions
    // unchanged, deleted, new, the result is the first stored line followed by the new one. On
    // nullopt the reason is in why.
    const std::vector<TBERValue> request(sent.Items().begin(), sent.Items().end());
    // A limited update can neither add lines nor leave any out; a full one may send more than are
    // stored.
    if (request.size() < stored.size() || (limited && request.size() != stored.size())) {
        why = "the order has " + std::to_string(stored.size()) + " lines, the request " + std::to_string(request.size());
        return std::nullopt;
    }
    std::vector<TBERValue> merged;
    for (size_t i = 0; i < request.size(); ++i) {
        const int action = static_cast<int>(IntOf(request[i], bt::T276, 1, kLineUnchanged));
        if (i >= stored.size()) {
            // Past the stored lines only new or renewed ones fit. Anything else means that the
            // client worked from a longer order than the one stored.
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
        // Here the stored line counts and whatever else the client sent for it is ignored. A
        // limited update goes past this point, because it takes its fields whatever the action
        // says.
        if (action == kLineUnchanged && !limited) {
            merged.push_back(stored[i]);
            continue;
        }
        // A changed line is taken over whole from the request, less its action code.
        if (!limited && action != kLineDates) {
            merged.push_back(StoredLine(request[i]));
            continue;
        }
        // A viewed order takes only what may change after it is sent.
        static const int kLimited[] = {2, 6, 7, 14, 15, 16, 17, 21, 27, 41, 42, 54};
        static const int kDates[] = {14, 15, 16, 21};
        TBERValue line = stored[i];
        // An optional field that was not sent clears the stored one, which is how a client empties
        // it. A field that is not optional keeps its stored value when it is missing.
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
    // Adds a diagnostic to a reply whose slot 0 stays 0: the order is saved and the client is only
    // warned.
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
    // The table belongs to the invoice desk and may not exist yet; then no invoice has given
    // anything back.
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'invoice_line_releases'");
    if (!exists.Step()) return amounts;
    std::set<int64_t> active;
    int64_t position = 1;
    for (const TBERValue& line : lines) {
        // The position moves on for each line, whether or not the line has a number, so that lines
        // without one fall back to their own place.
        const int64_t number = IntOf(line, bt::T276, 8, position++);
        if (IntOf(line, bt::T276, 1, kLineUnchanged) != kLineDeleted && LineEncumbers(line, statuses))
            active.insert(number);
    }
    // Say a line encumbered 1000 and an invoice gave back 400. When the line ends, 400 remains as
    // the order's amount, so the move is 400 - 1000 = -600 and the account is not credited twice
    // for the 400.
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
    // The check comes before anything is written, so a refusal leaves order and accounts as they
    // were.
    const std::map<int64_t, int64_t> now = OrderEncumbranceNow(db, order, statuses, parameters);
    TEncumbranceCheck check = CheckEncumbrance(db, order.Id, order.Lines, now, confirmed);
    if (check.Condition != 0) return EncumbranceRefusal(std::move(check));
    TTransaction transaction(db);
    TStatement known(db, "SELECT 1 FROM orders WHERE id = ?");
    known.Bind(1, order.Id);
    // Has to be read before StoreOrder, which makes the row: it decides between audit change 200
    // for a new order and 201 for a changed one.
    const bool existed = known.Step();
    StoreOrder(db, order);
    // Runs after StoreOrder so that the audit entries carry the number and vendor just saved.
    MoveEncumbrance(db, order.Id, now, {operatorNumber});
    AppendAcqChange(db, existed ? 201 : 200, [&](TAcqTransLogRow& r) {
        r.POId = order.Number;
        r.Operator = operatorNumber;
    });
    transaction.Commit();
    return WithLow(AddBody(order.Id, order.Number), std::move(check.Low));
}

// Used for a new order only. There is nothing stored to merge with, so lines marked deleted are
// dropped and a missing action counts as new.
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
    // An order may be added without lines but not without a header.
    if (!requested.IsPresent()) return Refusal(kDiagRefused, "The order has no header");
    TBERValue header = requested;
    std::string number = TextOf(header, bt::T273, 11);
    int64_t reservation = ReservationOf(db, header);
    // An order renewed under its own number (the batch renewal sends it as
    // it is) takes the next renewal number, "<number>-<n>".
    bool renewalNumber = false;
    // True when the header still carries the number of the very order being renewed and that order
    // exists. A renewal sent under a freshly reserved number skips this block.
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
        // The renewal number is reserved under prefix -1 with its whole text, so the header's own
        // prefix is cleared below to agree with that row.
        TStatement(db, "INSERT INTO order_numbers(prefix, number) VALUES(-1, ?)").Bind(1, number).Run();
        reservation = sqlite3_last_insert_rowid(db);
        SetText(header, bt::T273, 11, number);
        Put(header, bt::T273, 28) = TBERValue();
    }
    // Two refusals share one diagnostic: the number has no reserved row, or the row already has
    // its order.
    if (reservation < 0) return Refusal(kDiagNumberTaken, "Order number " + number + " is not reserved");
    if (LoadOrder(db, reservation)) return Refusal(kDiagNumberTaken, "Order number " + number + " is already in use");
    TOrder order;
    // Taking over the id of the reserved row ties order and number together and gives each number
    // one order at most.
    order.Id = reservation;
    order.Number = number;
    order.CreatedBy = caller.User;
    // "Ordered By": whoever adds the order, unless the client names someone.
    if (TextOf(header, bt::T273, 17).empty()) SetText(header, bt::T273, 17, caller.User);
    order.Header = StoredHeader(header);
    // The entry ids and positions of these lines are given when StoreOrder writes them.
    order.Lines = SentLines(request);
    order.States = StatesOfStatus(TypeOfStatus(statuses, IntOf(header, bt::T273, 8, -1)));
    TBERValue body = Save(db, order, statuses, caller.Parameters, confirmed, OperatorNumberOf(caller.User));
    // A refused renewal gives its number back: the confirmed resend renews under it.
    if (renewalNumber && SlotOf(body, 0).GetInt() != 0)
        TStatement(db, "DELETE FROM order_numbers WHERE id = ?").Bind(1, reservation).Run();
    // The lock to give up is that of the order renewed, not of the new one. It has to happen here
    // because Modify returns an add or a renewal directly, without reaching its own unlock.
    if (action == kRenew && SlotOf(body, 0).GetInt() == 0)
        catalogue.GetLocks().Unlock(TRecordLocks::TKind::Order, IntOf(request, bt::T277, 0, -1), caller.Session);
    return body;
}

// Update (1) and limited update (7) of a stored order.
TBERValue UpdateOrder(sqlite3* db, TOrder order, const TBERValue& request, bool limited, bool confirmed,
                      const std::vector<TOrderStatus>& statuses, const TParameterTable* parameters,
                      int64_t operatorNumber, const std::string& user)
{
    const TBERValue& header = Get(request, bt::T277, 1);
    // A limited update takes field 7 alone from the header, also when it is empty.
    if (header.IsPresent() && limited) Put(order.Header, bt::T273, 7) = Get(header, bt::T273, 7);
    if (header.IsPresent() && !limited) {
        // The number stays what was reserved for the order, and who ordered
        // it stays too; an order that names no one is ordered by who saves it.
        const TBERValue prefix = Get(order.Header, bt::T273, 28);
        std::string orderedBy = TextOf(order.Header, bt::T273, 17);
        if (orderedBy.empty()) orderedBy = order.CreatedBy.empty() ? user : order.CreatedBy;
        // The sent header replaces the stored one, and then number and prefix are put back. Both
        // were read or kept beforehand, since the assignment overwrites them.
        order.Header = StoredHeader(header);
        SetText(order.Header, bt::T273, 11, order.Number);
        Put(order.Header, bt::T273, 28) = prefix;
        if (TextOf(order.Header, bt::T273, 17).empty()) SetText(order.Header, bt::T273, 17, orderedBy);
    }
    const TBERValue& sent = Get(request, bt::T277, 2);
    if (sent.IsPresent()) {
        std::string why;
        std::optional<std::vector<TBERValue>> lines = MergeLines(order.Lines, sent, limited, why);
        if (!lines) return Refusal(kDiagRefused, "Order lines do not match: " + why);
        order.Lines = std::move(*lines);
    }
    // An order that is sent, or waits for its cancellation, keeps its states whatever status the
    // header names. Before that, the states follow the header status.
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
    // The first cancelled status of the institution that the order's location belongs to; -1 when
    // the parameters have none.
    const int64_t cancelStatus = FirstStatusOfType(statuses, institution, kTypeCancelled);
    const TBERValue& sent = Get(request, bt::T277, 2);
    // Counts the lines this request newly cancels. The flag all stays true while no kept line is
    // still active.
    int cancelled = 0;
    bool all = true;
    std::vector<TBERValue> kept;
    // A line that was cancelled or closed before does not count as cancelled now, but it does not
    // keep the order from being fully cancelled either.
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
        // Without any lines in the request, each active line gets the cancel status. If lines were
        // sent but fewer than are stored, the rest stay as they are.
        if (!given) {
            if (!sent.IsPresent() && !wasCancelled) SetInt(line, bt::T276, 9, cancelStatus);
        } else {
            const int action = static_cast<int>(IntOf(sent[i], bt::T276, 1, kLineUnchanged));
            // A deleted line is left out of the kept ones and not counted, so it does not hold
            // back the full cancellation.
            if (action == kLineDeleted) continue;
            if (action == kLineModified && !wasCancelled) {
                // What the cancel changed; what was received stays the server's.
                const TBERValue received = Get(line, bt::T276, 23);
                line = StoredLine(sent[i]);
                // Field 23 is restored from the stored line after the sent line replaced it.
                Put(line, bt::T276, 23) = received;
            }
            // Takes the status from the request even for a line not marked as changed. Any status
            // of the cancelled type will do, not just the one found above.
            const int64_t sentStatus = IntOf(sent[i], bt::T276, 9, -1);
            if (TypeOfStatus(statuses, sentStatus) == kTypeCancelled && !wasCancelled)
                SetInt(line, bt::T276, 9, sentStatus);
        }
        count(line, wasCancelled);
        kept.push_back(std::move(line));
    }
    // Lines beyond the stored ones count only when marked new; others are passed over. For a split
    // of 5 copies into 3 kept and 2 cancelled, the first line arrives changed and the second
    // arrives here with the cancel status.
    if (sent.IsPresent())
        for (size_t i = order.Lines.size(); i < sent.GetCount(); ++i) {
            const int action = static_cast<int>(IntOf(sent[i], bt::T276, 1, kLineUnchanged));
            if (action != kLineNew) continue;
            TBERValue line = StoredLine(sent[i]);
            // An appended line starts with nothing received.
            SetInt(line, bt::T276, 23, 0);
            count(line, false);
            kept.push_back(std::move(line));
        }
    // An order whose lines were all cancelled or closed before is refused as well. Only an order
    // without lines gets past with a count of 0.
    if (cancelled == 0 && !order.Lines.empty())
        return Refusal(kDiagRefused, "Order " + order.Number + " has no line to cancel");
    order.Lines = std::move(kept);
    // A sent order keeps its ordered state and gains the wait for cancellation beside it. One not
    // sent gets a single new state, as in the split above: one line is still active, so it is
    // partially cancelled.
    if (order.States.count(kOrdered)) {
        order.States.insert(kToBeCanceled);
    } else {
        order.States = {all ? kCanceled : kPartiallyCanceled};
    }
    // The header status follows only when no active line is left and the parameters offer a cancel
    // status.
    if (all && cancelStatus != -1) SetInt(order.Header, bt::T273, 8, cancelStatus);
    // Passed as confirmed, so a balance condition does not stop a cancellation.
    return Save(db, order, statuses, caller.Parameters, true, OperatorNumberOf(caller.User));
}

// The test switch --order-diag: one condition kept for the next change.
void EnsureOrderFault(sqlite3* db)
{
    // Made on demand, apart from the other order tables. The single row has id 1.
    TStatement(db, "CREATE TABLE IF NOT EXISTS order_fault(id INTEGER PRIMARY KEY, diagnostic INTEGER NOT NULL)").Run();
}

// The condition set for the next change, taken (0 when none).
int TakeOrderFault(sqlite3* db)
{
    // Reading removes the row, so the condition hits one change and the next goes through.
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
    // A missing confirmation flag counts as not confirmed.
    const bool confirmed = Get(request, bt::T277, 4).IsPresent() && Get(request, bt::T277, 4).GetBool();
    const std::vector<TOrderStatus> statuses = OrderStatuses(caller.Parameters);
    TRecordLocks& locks = catalogue.GetLocks();
    // Handled before the test condition is taken, so giving a lock free does not use it up.
    if (action == kUnlock) {
        // A renewed order is still known by its number.
        int64_t held = id;
        // If no order has this id, the orders are searched from the lowest id up for one whose
        // number without prefix equals it: 100 finds "AB/100".
        if (!LoadOrder(db, id))
            for (const int64_t other : OrderIds(db))
                if (AfterPrefix(LoadOrder(db, other)->Number) == std::to_string(id)) {
                    held = other;
                    break;
                }
        locks.Unlock(TRecordLocks::TKind::Order, held, caller.Session);
        // Reported as success without regard to whether this session held a lock.
        return AddBody(held, "");
    }
    if (const int fault = TakeOrderFault(db); fault != 0)
        return Refusal(fault, "Condition " + std::to_string(fault) + " (test switch --order-diag)");
    // Comes before the order is loaded, because an add has no stored order yet and a renewal finds
    // its own.
    if (action == kAdd || action == kRenew) return AddOrder(db, catalogue, caller, request, action, confirmed, statuses);
    std::optional<TOrder> order = LoadOrder(db, id);
    if (!order) return Refusal(kDiagNoOrder, "Order " + std::to_string(id) + " does not exist");
    // Only a lock of another session refuses; the caller need not hold one itself.
    const std::string holder = locks.HeldByOther(TRecordLocks::TKind::Order, id, caller.Session);
    if (!holder.empty()) return Refusal(kDiagLocked, OrderLockedText(db, id, holder));
    TBERValue body;
    switch (action) {
    case kDelete: {
        // The encumbrance moves while the order row still exists, because its audit entries read
        // number and vendor from it. The row in order_numbers is not touched, so the number of a
        // deleted order stays reserved.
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
                           caller.Parameters, OperatorNumberOf(caller.User), caller.User);
        break;
    case kCancel:
        body = CancelOrder(db, std::move(*order), request, caller, statuses);
        break;
    default:
        // Returns directly and leaves the lock with the session.
        return Refusal(kDiagRefused, "Action " + std::to_string(action) + " is not an order action");
    }
    // After a refusal the lock stays, so the client can send the change again, for example
    // confirmed, without another session getting in between.
    if (SlotOf(body, 0).GetInt() == 0) locks.Unlock(TRecordLocks::TKind::Order, id, caller.Session);
    return body;
}

}  // namespace order_desk

// Gives what a number of copies of one line takes from each account, in home hundredths. Zero or
// negative copies, a line with no copies ordered and a deleted line give an empty map.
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
        // The share of the whole line is cut first and then divided by copies. With a share of
        // 1000 and 3 ordered, 1 copy gives 333, while 3 or more give the full 1000, so billing all
        // at once loses nothing to cutting.
        const int64_t share = total * IntOf(account, bt::T255, 2, 0) / kWholePercent;
        amounts[IntOf(account, bt::T255, 1, -1)] += copies >= ordered ? share : share * copies / ordered;
    }
    return amounts;
}

void EnsureOrderTables(sqlite3* db) { order_desk::EnsureOrders(db); }

// Sets the stored encumbrance to what the order should charge now, without the check of balances
// that Save makes. Opens no transaction of its own.
void RebookOrderEncumbrance(sqlite3* db, int64_t orderId, const TParameterTable* parameters,
                            const TMovementSource& by)
{
    using namespace order_desk;
    TStatement exists(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'orders'");
    // With no orders table there is nothing to book, and the table is not made here.
    if (!exists.Step()) return;
    const std::optional<TOrder> order = LoadOrder(db, orderId);
    // A deleted order keeps only what its invoices still give back.
    if (!order) MoveEncumbrance(db, orderId, ReleasedOfEndedLines(db, orderId, {}, {}), by);
    else MoveEncumbrance(db, orderId, OrderEncumbranceNow(db, *order, OrderStatuses(parameters), parameters), by);
}

// Splits an amount over the accounts of one order line, found by order number and line number. The
// map stays empty when the number is empty, the line number negative or no such line exists.
std::map<int64_t, int64_t> OrderLineShares(sqlite3* db, const std::string& orderNumber, int64_t lineNumber,
                                           int64_t hundredths)
{
    using namespace order_desk;
    std::map<int64_t, int64_t> shares;
    if (orderNumber.empty() || lineNumber < 0) return shares;
    // Goes through the orders by id and stops at the first that matches and has the line. "100"
    // can match several orders, such as "100" and "AB/100"; a matching order that lacks the line
    // is passed over for the next.
    TStatement find(db, "SELECT id, number FROM orders ORDER BY id");
    while (find.Step()) {
        if (!NumberMatches(find.Text(1), orderNumber)) continue;
        const std::optional<TOrder> order = LoadOrder(db, find.Int(0));
        if (!order) continue;
        for (const TBERValue& line : order->Lines) {
            if (IntOf(line, bt::T276, 8, -1) != lineNumber) continue;
            // Each share is cut on its own, so the sum can fall short of the amount: 999 on two
            // halves gives 499 twice.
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

// Differs from SetOrderSentByJob in the false it passes on. The MARC order loader calls it inside
// a transaction with null parameters.
bool PlaceOrderByJob(sqlite3* db, int64_t id, const TParameterTable* parameters)
{
    return order_desk::SentByJob(db, id, parameters, false);
}

// Checks charges by account without naming an order, where CheckOrderAccounts starts from an order
// id.
TOrderAccountCheck CheckFundCharges(sqlite3* db, const std::map<int64_t, int64_t>& added, bool confirmed)
{
    return order_desk::CheckFundChargesImpl(db, added, confirmed);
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

// Passes the order statuses along with the query, read anew from the parameters on each call.
TRecordIds SearchOrdersOfStatusType(TCatalogue& catalogue, const TParameterTable* parameters, const TTermQuery& query)
{
    return order_desk::SearchOrdersByHeader(catalogue, query, order_desk::OrderStatuses(parameters));
}

TRecordIds SearchMergeLines(TCatalogue& catalogue, const TTermQuery& query)
{
    return order_desk::SearchMergeLinesImpl(catalogue, query);
}

TRecordIds FinishMergeLines(const TRecordIds& ids) { return order_desk::FinishMergeLinesImpl(ids); }

// The element set name is accepted but not used: only the syntax is passed on.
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
        // 0 clears a waiting condition. Any other value replaces the one set before, since the row
        // always has id 1, and waits there until TakeOrderFault picks it up on the next change.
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

// For code that already has the database in hand, as Modify does; the form below takes the
// catalogue and opens the database for the one text.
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
