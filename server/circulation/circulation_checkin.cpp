/*
 * Carries out one check-in request, from decoding its fields to building the reply PDU. Canned
 * cases and a bad return date are answered before the database is touched; the rest runs in one
 * transaction, where refusals come before the first write. A return then closes or reduces the
 * loan, charges an overdue fine and logs what happened. Last, the item is routed to a waiting
 * request, an agency request or its own location, and the result is stored as its transit target.
 * The reply body is filled along the way and sent only after the commit.
 */
#include "server/circulation/circulation.h"
#include "server/circulation/circ_history.h"
#include "server/circulation/deposit_accounts.h"
#include "server/circulation/reserves.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <utility>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/optional_fields.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/xar_pdu.h"
#include "server/catalogue.h"
#include "server/circulation/agency_requests.h"
#include "server/circulation/checkin_cases.h"
#include "server/circ_wire.h"
#include "server/iso_record.h"
#include "server/opac_records.h"
#include "server/circulation/patron_activity.h"
#include "server/circulation/patinfo_desk.h"
#include "server/circulation/renewals.h"
#include "server/password.h"
#include "server/circulation/loans.h"
#include "server/circulation/requests.h"
#include "server/sql_statement.h"
#include "server/circulation/circulation_internal.h"

namespace halvex::server {
namespace bt = ber_tables;

using namespace circulation_detail;

TBERValue TCirculation::CheckIn(const TBERValue& pdu, const TBERValue& request, const TCircCaller& caller)
{
    // Field numbers mean different things in the two tables: request fields are read through in,
    // reply fields are written through out. Field 6, for example, is the returned piece count in
    // the request but the patron's barcode in the reply.
    const TTagTable& in = bt::T232;
    const TTagTable& out = bt::T231;
    const TDateTime now = Now();
    const std::string itemBarcode = Text(request, in, 1);
    const std::string given = Text(request, in, 2);
    const bool inHouse = Int(request, in, 4, 0) == 1;
    const bool deleteNextRequest = Int(request, in, 9, 0) == 1;
    // Location 0 has to become the main desk's real number here, because the routing below
    // compares desk with pickup and item locations.
    const int desk = caller.Location != 0 ? caller.Location : kMainDesk;
    if (std::optional<TBERValue> canned = CheckInCaseReply(pdu, request, now, desk)) return *canned;
    // Without a given date the return counts as happening now. A given one may lie in the past,
    // and it then drives the fine and the loan's return time, while the log rows are still written
    // with now.
    TDateTime when = now;
    if (!given.empty()) {
        when = FromStamp(given);
        // A stamp that converts to 0 is refused in the same way as a date in the future.
        if (when == 0 || when > now) return Failure(pdu, kCheckInResponse, kDiagFutureCheckIn, given);
    }
    TBERValue reply;
    // A return inside the lambda leaves only the lambda, so each path sets reply first and the
    // method hands it back at the end.
    catalogue_.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        // The request's own reference wins; without one, the next number after the highest log id
        // is used, which is 1 for an empty log.
        const int reference = static_cast<int>(
            Int(request, in, 8, Scalar(db, "SELECT IFNULL(MAX(id), 0) + 1 FROM translog", 0)));
        const auto item = ItemByBarcode(db, itemBarcode);
        if (!item) {
            reply = Failure(pdu, kCheckInResponse, kDiagNoItem, itemBarcode);
            return;
        }
        TBERValue body = TBERValue::Sequence(out);
        F(body, out, 10) = TBERValue::Boolean(true);
        F(body, out, 11) = TBERValue::Text(item->Barcode, TTagKind::TTbString);
        F(body, out, 19) = TBERValue::Integer(reference);
        F(body, out, 20) = TBERValue::Text(Stamp(when), TTagKind::TTbString);
        TBERValue bib = TBERValue::Sequence(bt::T229);
        F(bib, bt::T229, 1) = TBERValue::Text(item->Author, TTagKind::TTbString);
        F(bib, bt::T229, 2) = TBERValue::Text(item->Title, TTagKind::TTbString);
        F(bib, bt::T229, 4) = TBERValue::Text(item->CallNumber, TTagKind::TTbString);
        F(bib, bt::T229, 6) = TBERValue::Integer(item->Copy);
        F(bib, bt::T229, 7) = TBERValue::Integer(item->Location);
        F(bib, bt::T229, 9) = TBERValue::Integer(item->ItemClass);
        F(bib, bt::T229, 11) = TBERValue::Integer(item->Record);
        F(body, out, 4) = std::move(bib);
        const auto loan = OpenLoanOf(db, item->Id);
        // In-house use of a lent item: the operator may check it in instead.
        if (loan && inHouse) {
            reply = Failure(pdu, kCheckInResponse, kDiagNotCheckedOut, itemBarcode, [&](TBERValue& b) {
                F(b, out, 11) = TBERValue::Text(item->Barcode, TTagKind::TTbString);
            });
            return;
        }
        // A loan can exist while its patron row is not found. The reply then carries empty strings
        // for barcode and name, and no fine is charged.
        const auto patron = loan ? PatronById(db, loan->Patron) : std::nullopt;
        if (loan) {
            F(body, out, 6) = TBERValue::Text(patron ? patron->Barcode : std::string(), TTagKind::TTbString);
            F(body, out, 7) = TBERValue::Text(loan->DueAt, TTagKind::TTbString);
            F(body, out, 14) = TBERValue::Text(patron ? patron->Name : std::string(), TTagKind::TTbString);
            F(body, out, 15) = TBERValue::Text(loan->OutAt, TTagKind::TTbString);
        }
        // An item of several pieces: the operator says how many came back.
        const int piecesBack = static_cast<int>(Int(request, in, 6, -1));
        // An absent count reads as -1, so both a missing count and 0 lead to this question.
        // One-piece items and items not on loan skip it.
        if (loan && item->Pieces > 1 && piecesBack < 1) {
            reply = Failure(pdu, kCheckInResponse, kDiagPieces, "", [&](TBERValue& b) {
                F(b, out, 6) = TBERValue::Text(patron ? patron->Barcode : std::string(), TTagKind::TTbString);
                F(b, out, 11) = TBERValue::Text(item->Barcode, TTagKind::TTbString);
                // The pieces still out, which a partial return left fewer.
                F(b, out, 16) = TBERValue::Integer(loan->Pieces > 0 ? loan->Pieces : item->Pieces);
                F(b, out, 17) = TBERValue::Text(item->PiecesText, TTagKind::TTbString);
            });
            return;
        }
        // Some pieces are still out: the loan goes on for them, and the
        // reply's piece count marks the partial check-in. A whole return
        // carries no count.
        if (loan && item->Pieces > 1 && piecesBack < loan->Pieces) {
            TStatement keep(db, "UPDATE loans SET pieces = ? WHERE id = ?");
            keep.Bind(1, loan->Pieces - piecesBack).Bind(2, loan->Id);
            keep.Run();
            Log(db, now, caller.User, "partial checkin", loan->Patron, item->Id,
                std::to_string(piecesBack) + " of " + std::to_string(loan->Pieces));
            // This is the item's full piece count, not the number returned or still out.
            F(body, out, 16) = TBERValue::Integer(item->Pieces);
            const std::string text = Text(request, in, 7);
            F(body, out, 17) = TBERValue::Text(text.empty() ? item->PiecesText : text, TTagKind::TTbString);
            // A partial return ends here: the loan stays open, no fine is worked out, and neither
            // requests nor the transit target are touched.
            transaction.Commit();
            reply = ReplyPdu(pdu, kCheckInResponse, std::move(body));
            return;
        }
        const bool skipFineNote = Int(request, in, 3, 0) == 1;
        std::vector<TBERValue> messages;
        if (loan) {
            const TDateTime due = FromStamp(loan->DueAt);
            // Overdue days by the calendar, at the rule's rate, up to its ceiling.
            const int days = when > due ? static_cast<int>(std::floor(when) - std::floor(due)) : 0;
            if (days > 0 && patron) {
                const TLoanRule rule = RuleFor(db, patron->Type, item->ItemClass);
                int64_t fine = days * rule.FinePerDay;
                // A ceiling of 0 or less means no ceiling. At 20 per day with a ceiling of 500, 10
                // days cost 200, and 30 days come to 600 but are charged as 500.
                if (rule.FineCeiling > 0) fine = std::min(fine, rule.FineCeiling);
                if (fine > 0) {
                    TStatement charge(db, "INSERT INTO fines(patron, item, loan, amount, reason, created_at)"
                                          " VALUES (?, ?, ?, ?, 'Overdue', ?)");
                    charge.Bind(1, patron->Id).Bind(2, item->Id).Bind(3, loan->Id).Bind(4, fine).Bind(5, Stamp(when));
                    charge.Run();
                    F(body, out, 8) = Amount(fine);
                    // In hundredths: the client writes it in the home currency.
                    if (!skipFineNote) messages.push_back(Message(kMessageFineCharged, std::to_string(fine)));
                    Log(db, now, caller.User, "fine", patron->Id, item->Id, Cents(fine));
                }
            }
            TStatement close(db, "UPDATE loans SET returned_at = ? WHERE id = ?");
            close.Bind(1, Stamp(when)).Bind(2, loan->Id);
            close.Run();
            TTransFacts facts;
            // A return with a given date is recorded under its own transaction type, and only then
            // is the third date filled in.
            facts.Type = given.empty() ? kTransCheckIn : kTransSelectedDateCheckIn;
            facts.Location = desk;
            facts.FirstDate = due;
            facts.SecondDate = FromStamp(loan->OutAt);
            if (!given.empty()) facts.ThirdDate = when;
            // Log runs first, and its result ties the facts to the log row just written.
            NoteTransaction(db, Log(db, now, caller.User, "checkin", loan->Patron, item->Id, Stamp(when)), facts);
        } else if (inHouse) {
            // In-house use has no patron, hence the -1, and closes no loan, but the item still
            // goes through the routing below.
            Log(db, now, caller.User, "inhouse", -1, item->Id, "");
        } else {
            // Not on loan: a warning the window may show, and the item's requests are served.
            messages.push_back(Message(kMessageNotCheckedOut, ""));
            Log(db, now, caller.User, "checkin", -1, item->Id, "not checked out");
        }
        // The next request traps the item, here or at its pickup desk.
        std::optional<TRequestRow> next = NextRequest(db, *item, -1);
        // Emptying next after the delete makes the routing below go on as if no request had been
        // found, to the agency check and then the item's own location.
        if (next && deleteNextRequest) {
            TStatement drop(db, "DELETE FROM requests WHERE id = ?");
            drop.Bind(1, next->Id);
            drop.Run();
            Log(db, now, caller.User, "request deleted", next->Patron, item->Id, "");
            next.reset();
        }
        // Zero means the item stays at this desk. The branches below are in order of priority: a
        // patron's request beats an agency request, which beats sending the item home.
        int transitTo = 0;
        if (next) {
            const auto requester = PatronById(db, next->Patron);
            TBERValue info = TBERValue::Sequence(bt::T227);
            F(info, bt::T227, 1) = TBERValue::Text(requester ? requester->Name : std::string(), TTagKind::TTbString);
            F(info, bt::T227, 3) = TBERValue::Integer(next->Pickup);
            F(info, bt::T227, 4) = TBERValue::Text(requester ? requester->Barcode : std::string(), TTagKind::TTbString);
            if (requester && !requester->Street.empty())
                F(info, bt::T227, 5) = TBERValue::Text(requester->Street, TTagKind::TTbString);
            if (requester && !requester->Phone.empty())
                F(info, bt::T227, 7) = TBERValue::Text(requester->Phone, TTagKind::TTbString);
            F(info, bt::T227, 8) = TBERValue::Text(next->Expires, TTagKind::TTbString);
            F(body, out, 3) = std::move(info);
            // An item wanted at this desk is held for pickup and gets no transit, even if its own
            // location is elsewhere. Otherwise it travels to the pickup desk and the request is
            // marked as in transit.
            const bool here = next->Pickup == desk;
            F(body, out, 1) = TBERValue::Integer(here ? 4705 : 5705);
            if (!here) transitTo = next->Pickup;
            TStatement status(db, "UPDATE requests SET status = ? WHERE id = ?");
            status.Bind(1, here ? kRequestPickup : kRequestInTransit).Bind(2, next->Id);
            status.Run();
        } else if (std::optional<TAgencyCheckIn> agency = AgencyCheckIn(db, item->Id, desk, now)) {
            // Sent for another library's agency request.
            F(body, out, 18) = std::move(agency->Part);
            F(body, out, 1) = TBERValue::Integer(5700);
            transitTo = agency->SendTo;
        } else if (item->Location != desk) {
            F(body, out, 1) = TBERValue::Integer(5700);
            transitTo = item->Location;
        }
        if (transitTo != 0) {
            TBERValue transit = TBERValue::Sequence(bt::T225);
            transit[0] = TBERValue::Integer(transitTo);
            F(body, out, 2) = std::move(transit);
        }
        // Written on every full check-in, also with 0, so that a transit target left from an
        // earlier check-in is cleared once the item stays. The upsert covers items without a
        // status row and changes only the target in existing ones.
        TStatement status(db, "INSERT INTO item_status(item, transit_to) VALUES (?, ?)"
                              " ON CONFLICT(item) DO UPDATE SET transit_to = excluded.transit_to");
        status.Bind(1, item->Id).Bind(2, transitTo);
        status.Run();
        // The field is left out altogether when there is nothing to tell, rather than sent as an
        // empty list.
        if (!messages.empty()) F(body, out, 12) = TBERValue::SequenceOf(std::move(messages));
        transaction.Commit();
        reply = ReplyPdu(pdu, kCheckInResponse, std::move(body));
    });
    return reply;
}

}  // namespace halvex::server
