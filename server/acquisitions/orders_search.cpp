/*
 * Finds, presents, summarises, checks, cancels and merges purchase orders. Searches return record
 * ids, and the present functions later load those ids again and build either an order record or a
 * diagnostic, so an order deleted in between is an expected case. Change requests pass through
 * OrderDeskReplyImpl, which hands them to Modify, SendOrders or SetOrdered inside one WithDatabase
 * call. Merged line sets are kept outside the database, in a process-wide map guarded by a mutex,
 * from FinishMergeLinesImpl until PresentMergedOrderImpl reads them.
 */
#include "server/acquisitions/orders.h"

#include "server/acquisitions/edifact_tracker.h"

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
#include "server/acquisitions/orders_internal.h"

namespace halvex::server {

namespace order_desk {

// The term as a LIKE pattern that matches it as it stands, then anything.
std::string StartsWithPattern(const std::string& term)
{
    // The backslash escapes itself too, otherwise one in the term would swallow the character
    // after it. "PG_53" becomes "PG\_53%". The statement that takes the pattern must say ESCAPE
    // '\', as the truncated search in SearchOrdersImpl does.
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
    // The -1 also answers the question whether a use is a date use at all: SearchOrdersImpl routes
    // by it, so a new date use needs no more than a case here.
    switch (use) {
    case 1011: case 5058: return 6;
    case 1012: return 21;
    case 5059: return 22;
    case 5060: return 13;
    default: return -1;
    }
}

// Compares as "value relation term", the stored value on the left: relation 4 with the term
// 20261206 holds for 20261206 and later days. A relation without a case, 3 among them, means
// equality.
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
    // Twelve digits at most keep std::stoll far from overflow. A term that is not a number finds
    // nothing and raises no error.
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
                // The header holds a status id and the term is a status type, so the id is
                // translated through the caller's statuses before the comparison.
                match = TypeOfStatus(statuses, IntOf(order->Header, bt::T273, 8, -1)) == term;
            } else {
                // A day of 0 stands for a header without that date. It is ruled out first, because
                // 0 would otherwise satisfy each "before" relation.
                const int64_t day = DayOf(Get(order->Header, bt::T273, DateElementOfUse(query.Use)));
                match = day != 0 && RelationHolds(day, term, query.Relation);
            }
            if (match) found.push_back(id);
        }
    });
    return found;
}

// Vendor and date uses need no status table and go to the header search with an empty one. The
// status type use is refused here with condition 114, like other unknown uses, since it cannot be
// answered without the statuses.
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
            // Comparing as text avoids converting the term, so a long run of digits cannot
            // overflow. It also means that "05013" does not find order 5013.
            TStatement byId(db, "SELECT id FROM orders WHERE CAST(id AS TEXT) = ?");
            byId.Bind(1, query.Term);
            while (byId.Step()) found.push_back(byId.Int(0));
            return;
        }
        const bool prefixed = query.Term.find('/') != std::string::npos;
        // In both statements instr gives 0 for a number without "/", so substr starts at 1 and
        // yields the whole number. A term with "/" sets ?2 to 1, which switches the second half
        // off: "XX/100" must not match through the part after the prefix. LIKE ignores ASCII
        // letter case by itself, while the exact form needs upper on both sides. ORDER BY id
        // matters to CancelOrderLineImpl, which takes the first hit.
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

// The answer is a choice: 1 holds the record as an external, 2 a diagnostic. An empty syntax is
// accepted as the order syntax.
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
    // Accounts are gathered by id first, since a charge on a line names its account and not the
    // location the account belongs to.
    std::set<int64_t> accounts;
    for (const TBERValue& line : order->Lines) {
        used.insert(IntOf(line, bt::T276, 29, -1));
        for (const TBERValue& entry : Get(line, bt::T276, 46).Items()) used.insert(IntOf(entry, bt::T258, 2, -1));
        for (const TBERValue& account : Get(line, bt::T276, 13).Items()) accounts.insert(IntOf(account, bt::T255, 1, -1));
    }
    for (const TAccountRow& row : AccountRows(catalogue))
        if (accounts.count(row.Id)) used.insert(row.Location);
    // -1 is what IntOf gave for an absent location. Left in the set, it would count as a location
    // outside the profile and mark the order restricted.
    used.erase(-1);
    const std::set<int64_t> allowed = LocationsOfProfile(parameters, profile);
    // One location outside the profile is enough to restrict the order. An empty allowed set means
    // that the profile sets no limit, so it must not be read as "nothing allowed".
    const bool restricted = !allowed.empty() && std::any_of(used.begin(), used.end(), [&](int64_t location) {
        return allowed.count(location) == 0;
    });
    TBERValue header = order->Header;
    std::vector<TBERValue> states;
    // The states are held apart from the header in TOrder and are written into its element 24
    // here, on a copy.
    for (const int state : order->States) states.push_back(TBERValue::Integer(state));
    Put(header, bt::T273, 24) = TBERValue::SequenceOf(std::move(states));
    TBERValue record = TBERValue::Sequence(bt::T278);
    SetInt(record, bt::T278, 1, order->Id);
    Put(record, bt::T278, 2) = std::move(header);
    // The lines are moved out of the order, so this has to stay after the location scan above,
    // which reads them. An order without lines leaves the element out.
    if (!order->Lines.empty()) Put(record, bt::T278, 3) = TBERValue::SequenceOf(std::move(order->Lines));
    SetInt(record, bt::T278, 4, 0);
    SetBool(record, bt::T278, 5, restricted);
    TBERValue external = TBERValue::Sequence(bt::T68);
    external[0] = TBERValue::ExternalValue(kOrderRecordOid, std::move(record));
    return TBERValue::Choice(1, std::move(external));
}

TBERValue OrderDeskReplyImpl(TCatalogue& catalogue, const TOrderDeskCaller& caller, const TBERValue& privatePdu)
{
    // An empty value means that the request is not one this function answers: another subsystem,
    // or an operation besides the three below.
    if (PrivateSubsystemOf(privatePdu) != kAcquisitions) return TBERValue();
    const int operation = PrivateOperationOf(privatePdu);
    if (operation != kModifyOrder && operation != kSendOrders && operation != kSetOrdered) return TBERValue();
    (void)AccountRows(catalogue);  // the accounts with their demo rows
    const TBERValue& request = PrivateOperationRecordOf(privatePdu);
    TBERValue body;
    catalogue.WithDatabase([&](sqlite3* db) {
        EnsureOrders(db);
        // The handlers get the open handle and run within this one WithDatabase call. Changes and
        // SetOrdered share the add response; SendOrders has a response type of its own.
        body = operation == kModifyOrder ? Modify(db, catalogue, caller, request)
               : operation == kSendOrders ? SendOrders(db, caller, request)
                                          : SetOrdered(db, caller, request);
    });
    return Reply(privatePdu, operation == kSendOrders ? kSendOrdersResponse : kAddResponse, std::move(body));
}

// For an order that does not exist the summary comes back as constructed, and its Id of -1 tells
// the caller so.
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
            // Titles are keyed by line number, so of two lines with the same number the later
            // title would win, while the Lines list keeps both.
            summary.LineTitles[IntOf(line, bt::T276, 8, -1)] = TextOf(line, bt::T276, 12);
            summary.Lines.push_back({IntOf(line, bt::T276, 8, -1), TextOf(line, bt::T276, 12), TextOf(line, bt::T276, 11),
                                     TextOf(line, bt::T276, 5), IntOf(line, bt::T276, 27, 0)});
        }
        summary.Encumbered = StoredEncumbrance(db, id);
        summary.Vendor = IntOf(order->Header, bt::T273, 0, -1);
    });
    return summary;
}

// Works on the order as it is stored and changes nothing. A missing order gives a default result,
// the same as an order whose accounts raise no objection.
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
            // Accounts that the order does not charge are passed over, so a disabled account with
            // an amount of 0 raises no failure.
            if (amount <= 0) continue;
            // An account that is gone counts as disabled. The low test multiplies both sides
            // instead of dividing, which keeps it exact in integers.
            const std::optional<TFundAccount> account = FundAccount(db, id);
            if (!account || account->Status == 0)
                disabled.push_back(FailureRecord(orderId, order->Lines, id, account, kFailDisabled, 0));
            else if (account->Free * 100 < account->Allocation * kLowPercent)
                low.push_back(FailureRecord(orderId, order->Lines, id, account, kFailLow, 0));
        }
        // Disabled accounts outrank low ones: with both present, just the disabled ones are
        // reported.
        if (!disabled.empty()) {
            result = {kDiagAccountDisabled, "An account of the order cannot be charged", std::move(disabled)};
        } else if (!low.empty()) {
            result = {kDiagLowFunds, "The order leaves an account low", std::move(low)};
        }
    });
    return result;
}

// Takes the open handle, so it can run inside a caller's own database work. Condition and failures
// are passed on; the check's other results stay behind.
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
    // The search and the account rows take the catalogue and do their own database access, so they
    // come before the block below opens it.
    const TRecordIds found = SearchOrdersImpl(catalogue, query);
    const std::vector<TAccountRow> accounts = AccountRows(catalogue);
    const std::vector<TOrderStatus> statuses = OrderStatuses(caller.Parameters);
    catalogue.WithDatabase([&](sqlite3* db) {
        result.ErrorCode = 0;
        if (found.empty()) return;
        // A number without a prefix can match several orders, as "100" does with 5001 and 5002.
        // The lowest id is the one worked on.
        std::optional<TOrder> order = LoadOrder(db, found.front());
        if (!order) return;
        result.Number = order->Number;
        // Points into order->Lines, so setting the status through it changes the order that Save
        // stores. Lines must not be added or removed while it is in use.
        TBERValue* line = nullptr;
        for (TBERValue& candidate : order->Lines)
            if (IntOf(candidate, bt::T276, 8, -1) == lineNumber) line = &candidate;
        if (!line) return;
        const int64_t orderLocation = IntOf(order->Header, bt::T273, 27, -1);
        const int64_t type = TypeOfStatus(statuses, IntOf(*line, bt::T276, 9, -1));
        // The first reason that applies is reported: an unsent order answers 1 even when its line
        // is cancelled as well. The account reasons are looked at after these.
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
                // Two locations belong to one library when they agree after division by 10000:
                // 230001 and 230042 both give 23, 240001 gives 24. An unknown location, -1, on
                // either side is let through.
                if (row.Status == 0) result.ErrorCode = 6;
                else if (row.Location != -1 && orderLocation != -1 && row.Location / 10000 != orderLocation / 10000)
                    result.ErrorCode = 4;
            }
        }
        if (result.ErrorCode != 0) return;
        const int64_t institution = InstitutionOfLocation(caller.Parameters, orderLocation);
        const int64_t cancelStatus = FirstStatusOfType(statuses, institution, kTypeCancelled);
        // With no status of the cancelled type there is nothing to set, so the order stays unsaved
        // and Success stays false.
        if (cancelStatus == -1) return;
        SetInt(*line, bt::T276, 9, cancelStatus);
        // The order was sent already, so it keeps its ordered state and gains this one. SendOrders
        // lists it for kind 1 because of it, and SetOrdered clears it.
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
    // Neither this function nor MergeSets locks anything itself: whoever touches the map must hold
    // this mutex.
    static std::mutex mutex;
    return mutex;
}
std::map<int64_t, std::vector<int64_t>>& MergeSets()
{
    static std::map<int64_t, std::vector<int64_t>> sets;
    return sets;
}
constexpr int64_t kMergeLineFactor = 1000;
// 2 to the 40th is 1099511627776, above the largest twelve-digit term, so a set's key cannot be
// mistaken for a line id that a search accepted.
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

// No lines found means no set and an empty result. Otherwise the whole list shrinks to one hit,
// the key of the set, which later presents as one merged order.
TRecordIds FinishMergeLinesImpl(const TRecordIds& ids)
{
    if (ids.empty()) return ids;
    std::lock_guard<std::mutex> lock(MergeSetsMutex());
    // The size serves as a counter: the first key is 1099511627776, the next one higher. That
    // gives fresh keys as long as entries are not erased from the map.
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
        // The ids are copied under the lock and the lock ends with this block, so it is not held
        // during the database work. An unknown key leaves the list empty and ends in the
        // diagnostic below.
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
                    // Counted from the copies made so far, so the numbers run 1, 2, 3 without gaps
                    // even when an order or line is no longer found.
                    SetInt(copy, bt::T276, 8, static_cast<int64_t>(lines.size()) + 1);
                    SetInt(copy, bt::T276, 23, 0);
                    lines.push_back(std::move(copy));
                }
        }
    });
    if (!first) return TBERValue::Choice(2, circ_wire::DiagRec(14, "no order line to merge"));
    TBERValue header = first->Header;
    // The draft must not carry over the source order's number or states. Its other header fields
    // stay and now hold for lines taken from other orders too.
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

}  // namespace halvex::server
