/*
 * Lists the orders that are due to be sent and, as a separate step, records that they were sent.
 * SendOrders reads and reports without changing an order; the client then names the ids to
 * SetOrdered, which alters their states and statuses in one transaction. SentByJob does the same
 * marking for a single order. Approved orders move to ordered through MarkOrdered, while waiting
 * cancellations end as cancelled or partially cancelled.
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

// --- sending ------------------------------------------------------------------------------

TBERValue SendRefusal(int condition, const std::string& text)
{
    // Slot 0 is 1 for a refusal of the whole request and 0 for a list of results. An order refused
    // on its own appears inside the list instead.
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
    // The choice tells which kind of value came: 1 a number, 2 a range of dates, 3 a text. An
    // absent value gives 0, which fits none of the codes that need one.
    const int choice = value.IsPresent() ? value.GetChoice() : 0;
    const TBERValue none;
    const TBERValue& chosen = value.IsPresent() ? value.GetAlternative() : none;
    const std::vector<TOrderStatus> statuses = OrderStatuses(caller.Parameters);
    std::vector<TBERValue> results;
    bool single = false, singleSent = false;
    for (const int64_t id : OrderIds(db)) {
        const TOrder order = *LoadOrder(db, id);
        const TBERValue& header = order.Header;
        // Code 1 has no branch below and so selects each order. Where a branch reads the value,
        // its choice is tested first, so that the value is not read as the wrong alternative.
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
        // The location narrows the codes above. An order without a location passes, and so does
        // each order when the request names none.
        if (location != -1 && at != -1 && at != location) selected = false;
        if (!selected) continue;
        if (code == 2) {
            // Remembered for the end: an order asked for by number that was already sent yields no
            // result, and the reply should say so rather than be an empty list.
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
            // Cancellations are totalled over the cancelled lines, ordinary orders over the lines
            // that still encumber, so a line cancelled before sending is not counted.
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
    // An order already sent gets a refusal. For kind 0 other selections that find nothing get an
    // empty list with status 0; for kind 1 an empty list becomes a refusal worded by whether one
    // order was asked for.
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
    // Without a status of this type the states still change and the statuses stay as they were.
    // Lines that do not encumber, such as cancelled ones, keep their status.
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

// Returns false and stores nothing when the order is gone, or when approval is required and
// missing. With approvedOnly off, an order is marked whatever its states are. It opens no
// transaction of its own.
bool SentByJob(sqlite3* db, int64_t id, const TParameterTable* parameters, bool approvedOnly)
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
    // One transaction spans the whole list and is committed once after the loop. Pairs that are
    // skipped do not stop the others.
    TTransaction transaction(db);
    for (const TBERValue& pair : Get(request, bt::T282, 2).Items()) {
        // A missing flag reads as 1, so an order is marked just when the client says 0 explicitly.
        if (IntOf(pair, bt::T281, 2, 1) != 0) continue;
        std::optional<TOrder> order = LoadOrder(db, IntOf(pair, bt::T281, 1, -1));
        if (!order) continue;
        const int64_t institution = InstitutionOfLocation(caller.Parameters, IntOf(order->Header, bt::T273, 27, -1));
        // Mode 2: printed from the EDIFACT print queue, which it leaves.
        if (kind == 2) RemoveQueuedOrderEntries(db, order->Id);
        if ((kind == 0 || kind == 2) && order->States.count(kApproved)) {
            MarkOrdered(*order, statuses, institution);
        } else if (kind == 1 && order->States.count(kToBeCanceled)) {
            // "Cancelled entirely" is judged by whether a line still encumbers, not by comparing
            // status ids.
            bool all = true;
            for (const TBERValue& line : order->Lines)
                if (LineEncumbers(line, statuses)) all = false;
            order->States.erase(kToBeCanceled);
            if (all) {
                // Replaces the whole set, dropping the ordered state too. In the partial case
                // below the order stays ordered: {0, 6} becomes {0, 4}.
                order->States = {kCanceled};
                const int64_t cancelled = FirstStatusOfType(statuses, institution, kTypeCancelled);
                if (cancelled != -1) SetInt(order->Header, bt::T273, 8, cancelled);
            } else {
                order->States.insert(kPartiallyCanceled);
            }
        } else {
            // No state of the order fits the kind, so it is left unstored. For kind 2 its queue
            // entries have been removed by then all the same.
            continue;
        }
        StoreOrder(db, *order);
    }
    transaction.Commit();
    return AddBody(-1, "");
}

}  // namespace order_desk

}  // namespace halvex::server
