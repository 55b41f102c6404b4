/*
 * Answers a desk request to lend or renew an item, or just to open a patron, inside one database
 * transaction. The request is read, the patron, item and loan are looked up, and the findings are
 * sorted into refusals, blocks and messages. A block or message parks the request as an intent in
 * memory under a code, and the desk must send the request again with that code before anything is
 * written. Intents and remembered overrides are kept per session under mutex_; loans, fines and
 * log rows change only on the way to a Commit.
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

// Runs once for the first request and again for the confirmation, repeating the lookups and tests
// each time, so a confirmation can still be refused. The reply is a failure with a diagnostic, a
// question carrying a code, or the finished loan. Input tags are read through T236 and output tags
// through T235, so the same number means different things on the two sides.
TBERValue TCirculation::CheckOut(const TBERValue& pdu, const TBERValue& request, const TCircCaller& caller)
{
    const TTagTable& in = bt::T236;
    const TTagTable& out = bt::T235;
    // Read once, so the due date, the loan's stamps and the log rows of one request agree to the
    // moment.
    const TDateTime now = Now();
    const std::string itemBarcode = Text(request, in, 2);
    // An absent type becomes -1, which is later taken as a regular check-out.
    const int requestedType = static_cast<int>(Int(request, in, 4, -1));
    // 0 is a first request, -1 a cancel, and a positive number the code of a pending intent.
    const int confirmation = static_cast<int>(Int(request, in, 6, 0));
    const int accessMode = static_cast<int>(Int(request, in, 13, 0));
    const bool fromGroup = Int(request, in, 14, 0) == 1 || Int(request, in, 12, 0) == 1;
    const bool waive = R(request, in, 10).IsPresent();
    const bool fromPatronInformation = Int(request, in, 15, 0) == 1;
    const int64_t reference = Int(request, in, 11, -1);
    int piecesGiven = static_cast<int>(Int(request, in, 8, -1));
    // Stays -1 when the desk sent no reference, until a number is drawn inside the transaction
    // below. The fail lambda holds it by reference, so later refusals carry the drawn number.
    int transactionRef = static_cast<int>(reference);
    // Every reply names its transaction, a refusal or a cancel too: the desk
    // sends it back with its next request.
    const auto fail = [&](int condition, const std::string& text, const std::function<void(TBERValue&)>& more = {}) {
        // The caller's extra fields go in first and the transaction number last, so one place
        // supplies field 31 for every failure.
        return Failure(pdu, kCheckOutResponse, condition, text, [&](TBERValue& b) {
            if (more) more(b);
            F(b, out, 31) = TBERValue::Integer(transactionRef);
        });
    };
    // The hook is called before any test, so it also sees requests that are refused further on.
    if (OnCheckOutRequest)
        OnCheckOutRequest("patron=" + Text(request, in, 1) + " item=" + itemBarcode + " type=" +
                          std::to_string(requestedType) + " confirm=" + std::to_string(confirmation) +
                          " pieces=" + std::to_string(piecesGiven) + " waive=" + (waive ? "1" : "0") +
                          " ref=" + std::to_string(reference) + " access=" + std::to_string(accessMode));

    // A renewal from the Renew window names the item alone: its borrower renews.
    const bool renewWindow = IsRenewalType(requestedType);
    // Presence of the tag decides, not its text: a patron field sent empty is looked up as a
    // barcode and does not fall back to the borrower.
    std::string patronGiven = Text(request, in, 1);
    if (!R(request, in, 1).IsPresent() && renewWindow && !itemBarcode.empty()) {
        patronGiven = Borrower(itemBarcode);
        if (patronGiven.empty())
            return fail(kDiagNotLent, itemBarcode);
    } else if (!R(request, in, 1).IsPresent()) {
        return fail(kDiagNoPatron, "");
    }
    // A confirmation carries out the pending check-out with the pieces its
    // first request gave.
    if (confirmation > 0 && piecesGiven < 0) {
        // The lock ends with this block. It must not be held across the database call below, whose
        // body locks mutex_ again.
        std::lock_guard lock(mutex_);
        for (const TIntent& intent : intents_[caller.Session])
            if (intent.Code == confirmation && intent.Item == itemBarcode) piecesGiven = intent.Pieces;
    }
    // Filled in by the lambda: a return in there leaves only the lambda, so each path has to set
    // reply first.
    TBERValue reply;
    catalogue_.WithDatabase([&](sqlite3* db) {
        TTransaction transaction(db);
        // The next number after the log's highest id: with 41 as the last row, this transaction is
        // 42. An empty log gives 1.
        if (transactionRef < 0) transactionRef = static_cast<int>(Scalar(db, "SELECT IFNULL(MAX(id), 0) + 1 FROM translog", 0));
        const auto patron = PatronByBarcode(db, patronGiven, accessMode);
        if (!patron) {
            reply = fail(kDiagNoPatron, patronGiven);
            return;
        }
        // One body serves three replies: the question to the operator, the patron without an item,
        // and the finished loan.
        TBERValue body = TBERValue::Sequence(out);
        F(body, out, 25) = TBERValue::Text(patron->Name, TTagKind::TTbPChar);
        F(body, out, 26) = TBERValue::Text(patron->Phone, TTagKind::TTbPChar);
        F(body, out, 8) = TBERValue::Text(itemBarcode, TTagKind::TTbPChar);
        F(body, out, 31) = TBERValue::Integer(transactionRef);

        // What the operator must decide.
        std::vector<TBERValue> messages, blocks;
        const std::string today = FormatDateTime("yyyymmdd", now);
        bool patronOverridden = false;
        // A number drawn just now cannot have an override behind it, so the list is searched only
        // when the desk sent a reference. Both the number and the patron must match: an override
        // for one patron does not carry over to another in the same transaction.
        if (reference >= 0) {
            std::lock_guard lock(mutex_);
            for (const auto& [ref, who] : overridden_[caller.Session])
                patronOverridden = patronOverridden || (ref == transactionRef && who == patron->Id);
        }
        // The patron's blocks, asked once a transaction: an item lent after
        // their override still carries them and the operator on its record.
        std::vector<TBERValue> patronBlocks;
        if (!patron->BlockCode.empty()) patronBlocks.push_back(DiagRec(kBlockPatron, patron->BlockText));
        // Compared as text, which gives date order because today is written yyyymmdd. A card that
        // expires today still passes, and an empty expiry counts as expired.
        if (patron->Expiry < today) patronBlocks.push_back(DiagRec(kBlockExpired, ReadableDate(patron->Expiry)));
        if (!patronOverridden) blocks = patronBlocks;
        // Taken before the item adds its own blocks, so that confirming an item block alone is not
        // remembered as an override of the patron.
        const bool patronBlocked = !blocks.empty();
        // Collects what the log must say about overrides. It reads blocks when called, so the
        // item's blocks are included by then. Suppose an expired card was overridden for the first
        // item and the second item is over the limit: patronBlocks supplies the expiry, blocks
        // supplies the limit, and the user is recorded. No condition is listed twice, because
        // blocks leaves out the patron's once they are overridden.
        const auto overrideFacts = [&](TTransFacts& facts) {
            const bool overriddenNow = confirmation != 0 && !blocks.empty();
            const bool overriddenBefore = patronOverridden && !patronBlocks.empty();
            if (overriddenNow || overriddenBefore) facts.OverrideUser = DeskUserNumber(caller.User);
            facts.Conditions = LoggedBlocks(overriddenBefore ? patronBlocks : std::vector<TBERValue>{});
            for (auto& condition : LoggedBlocks(blocks)) facts.Conditions.push_back(std::move(condition));
        };
        // Money owed is a message and not a block: it has to be confirmed, but it does not enter
        // the logged conditions.
        const int64_t owed = Owed(db, patron->Id);
        if (owed > 0) messages.push_back(Message(kMessageFines, Cents(owed)));

        std::optional<TItemRow> item;
        std::optional<TLoanRow> loan;
        // Class 0 stands in until the item is known; the rule is read again for the item's own
        // class.
        TLoanRule rule = RuleFor(db, patron->Type, 0);
        // Strips the renewal offset: type 9 gives 3, a selected time, and type 6 gives 0, regular.
        int type = requestedType < 0 ? kRegular : requestedType % kRenewal;
        bool renewal = false;
        TDateTime due = 0;
        // Without an item barcode all item tests are skipped, and only the patron's blocks and
        // fines can ask for a confirmation.
        if (!itemBarcode.empty()) {
            item = ItemByBarcode(db, itemBarcode);
            if (!item) {
                reply = fail(kDiagNoItem, itemBarcode);
                return;
            }
            rule = RuleFor(db, patron->Type, item->ItemClass);
            loan = OpenLoanOf(db, item->Id);
            // The open loan decides whether this is a renewal, not the type asked for: an ordinary
            // check-out of an item the patron already has renews it.
            renewal = loan && loan->Patron == patron->Id;
            if (renewWindow && !renewal) {
                reply = fail(kDiagNotLent, itemBarcode);
                return;
            }
            // The loan can be read without a test here, since a request from the Renew window
            // without a matching loan has just returned. With 2 renewals allowed and 2 made, the
            // window gets the block "2 of 2", while an ordinary check-out is refused outright
            // below.
            if (renewWindow && loan->Renewals >= rule.Renewals) {
                // At the Renew window the limit is the operator's to override.
                blocks.push_back(DiagRec(kBlockRenewalLimit, std::to_string(loan->Renewals) + " of " +
                                                                 std::to_string(rule.Renewals)));
            } else if (renewal && loan->Renewals >= rule.Renewals) {
                reply = fail(kDiagRenewalLimit,
                                std::to_string(loan->Renewals) + " of " + std::to_string(rule.Renewals));
                return;
            }
            // An item in several pieces needs a count from 1 to its total. For 3 pieces, -1 (not
            // given), 0 and 4 are refused, and the reply names the total and the description so
            // the desk can ask. The count restored from the intent above lets a confirmation
            // without one get through here.
            if (item->Pieces > 1 && (piecesGiven < 1 || piecesGiven > item->Pieces)) {
                reply = fail(kDiagPieces, "",
                                [&](TBERValue& b) {
                                    F(b, out, 8) = TBERValue::Text(itemBarcode, TTagKind::TTbPChar);
                                    F(b, out, 27) = TBERValue::Integer(item->Pieces);
                                    F(b, out, 28) = TBERValue::Text(item->PiecesText, TTagKind::TTbString);
                                });
                return;
            }
            // A confirmation answers a reply that passed this test already
            // (its request came from the group).
            bool confirmsPending = false;
            // This only looks; the intent is taken off the list further down, after the remaining
            // tests.
            if (confirmation > 0) {
                std::lock_guard lock(mutex_);
                for (const TIntent& intent : intents_[caller.Session])
                    confirmsPending = confirmsPending || (intent.Code == confirmation && intent.Patron == patron->Id &&
                                                          intent.Item == itemBarcode);
            }
            // A renewal is let through outside the group, except for the first request from the
            // Renew window.
            if (item->Group != 0 && item->GroupOnly && !fromGroup && !confirmsPending &&
                (!renewal || (renewWindow && confirmation == 0))) {
                reply = fail(kDiagGroupOnly, "",
                                [&](TBERValue& b) {
                                    F(b, out, 8) = TBERValue::Text(itemBarcode, TTagKind::TTbPChar);
                                    F(b, out, 32) = TBERValue::Text(GroupLines(db, item->Group), TTagKind::TTbString);
                                });
                return;
            }
            // A loan period of 0 keeps the item in the building, so only an in-house loan passes.
            // Renewals meet this test too.
            if (item->LoanPeriod == 0 && type != kInHouse) {
                reply = fail(kDiagLibraryUseOnly, itemBarcode);
                return;
            }
            // The due date.
            if (type == kInHouse) due = EndOfDay(now);
            else if (type == kSelectedTime) {
                due = FromStamp(Text(request, in, 5));
                if (due <= now) {
                    // The client writes the date of the additional information in the user's format.
                    reply = fail(kDiagSelectedTime, Stamp(now));
                    return;
                }
            } else due = EndOfDay(now + rule.Days);
            // A renewal never shortens a loan: a shorter rule keeps the due date it had.
            if (renewal) due = std::max(due, FromStamp(loan->DueAt));
            if (item->Group != 0 && !item->GroupOnly && !fromGroup && (!renewal || (renewWindow && confirmation == 0)))
                messages.push_back(Message(kMessageGroupOffer, ""));
            // Another patron's open loan does not refuse the check-out. It asks, and on
            // confirmation that loan is closed before the new one is written.
            if (loan && !renewal) {
                // A date the client formats: the other loan's due date.
                messages.push_back(Message(kMessageOtherBorrower, loan->DueAt));
            }
            // The item is not yet among the patron's loans, so the limit is reached when count
            // equals it: 5 loans with a limit of 5 give the block "5 of 5". A negative limit means
            // no limit.
            if (!renewal) {
                const int count = LoansInClass(db, patron->Id, item->ItemClass);
                F(body, out, 16) = TBERValue::Integer(item->ItemClass);
                F(body, out, 17) = TBERValue::Integer(count);
                F(body, out, 18) = TBERValue::Integer(rule.Limit);
                if (rule.Limit >= 0 && count >= rule.Limit)
                    blocks.push_back(DiagRec(kBlockLimit, std::to_string(count) + " of " + std::to_string(rule.Limit)));
                if (NextRequest(db, *item, patron->Id))
                    messages.push_back(Message(kMessageRequested, ""));
            } else if (renewWindow) {
                // The item being renewed is already in this count, so the figures are only shown
                // and not held against the limit.
                const int count = LoansInClass(db, patron->Id, item->ItemClass);
                F(body, out, 16) = TBERValue::Integer(item->ItemClass);
                F(body, out, 17) = TBERValue::Integer(count);
                F(body, out, 18) = TBERValue::Integer(rule.Limit);
                if (NextRequest(db, *item, patron->Id))
                    messages.push_back(Message(kMessageRequested, ""));
            }
            if (renewal && fromPatronInformation) AddPatronInformationRenewalMessages(db, patron->Id, item->Id, messages);
            if (item->Group != 0)
                F(body, out, 32) = TBERValue::Text(GroupLines(db, item->Group), TTagKind::TTbString);
        }

        // The confirmation protocol.
        const bool needsOperator = !blocks.empty() || !messages.empty();
        // A cancel is handled before the code lookup because it carries no code: it drops every
        // intent of this session for the same patron and item.
        if (confirmation == -1) {
            std::lock_guard lock(mutex_);
            auto& list = intents_[caller.Session];
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const TIntent& i) { return i.Patron == patron->Id && i.Item == itemBarcode; }),
                       list.end());
            reply = fail(kDiagCancelled, "", [&](TBERValue& b) {
                if (!itemBarcode.empty()) F(b, out, 8) = TBERValue::Text(itemBarcode, TTagKind::TTbPChar);
            });
            // Only a check-out stopped by a block leaves a denied record. Cancelling one that had
            // nothing but messages, or that named no item, writes nothing.
            if (!blocks.empty() && item) {
                // A blocked check-out the operator did not override is a denied transaction.
                TTransFacts facts;
                facts.Type = kTransCheckOut + type;
                facts.Location = caller.Location != 0 ? caller.Location : kMainDesk;
                facts.FirstDate = due;
                facts.SecondDate = now;
                facts.Denied = true;
                facts.Conditions = LoggedBlocks(blocks);
                // Log runs first and its result ties the facts to the new log row.
                NoteTransaction(db, Log(db, now, caller.User, "checkout denied", patron->Id, item->Id, Stamp(due)), facts);
                // This path returns ahead of the shared Commit, so the denied record needs its
                // own.
                transaction.Commit();
            }
            return;
        }
        // A code works once, and only in the session, for the patron and for the item it was
        // issued for. Sending it a second time finds no intent and is refused.
        if (confirmation != 0) {
            std::lock_guard lock(mutex_);
            auto& list = intents_[caller.Session];
            const auto found = std::find_if(list.begin(), list.end(), [&](const TIntent& i) {
                return i.Code == confirmation && i.Patron == patron->Id && i.Item == itemBarcode;
            });
            if (found == list.end()) {
                reply = fail(kDiagNoIntent, "");
                return;
            }
            list.erase(found);
            // Lets the later items of this transaction pass the patron's blocks without asking
            // again, provided the desk sends the same reference.
            if (patronBlocked) overridden_[caller.Session].push_back({transactionRef, patron->Id});
        } else if (needsOperator) {
            // Codes have to stay above 0, since 0 and -1 have meanings of their own in the
            // confirmation field.
            int code = 0;
            {
                std::lock_guard lock(mutex_);
                code = nextCode_++;
                intents_[caller.Session].push_back({code, patron->Id, itemBarcode, piecesGiven});
            }
            F(body, out, 7) = TBERValue::Integer(1);
            F(body, out, 19) = TBERValue::Integer(code);
            // Shows what confirming would do: a renewal to a selected time reads 6 + 3 = 9.
            F(body, out, 11) = TBERValue::Integer(renewal ? kRenewal + type : type);
            if (due != 0) F(body, out, 5) = TBERValue::Text(Stamp(due), TTagKind::TTbString);
            // Both lists are moved out and empty afterwards, so nothing below may rely on them;
            // this path returns at once, with nothing written to the database.
            if (!messages.empty()) F(body, out, 12) = TBERValue::SequenceOf(std::move(messages));
            if (!blocks.empty()) F(body, out, 24) = TBERValue::SequenceOf(std::move(blocks));
            reply = ReplyPdu(pdu, kCheckOutResponse, std::move(body));
            return;
        }

        // Carried out.
        F(body, out, 7) = TBERValue::Integer(1);
        // Money owed always raises a message, so with owed above 0 this point is reached only
        // through a confirmation. The intent does not store the waiver: the confirming request
        // must carry the field itself.
        if (waive && owed > 0) {
            TStatement waived(db, "UPDATE fines SET state = 2 WHERE patron = ? AND state = 0");
            waived.Bind(1, patron->Id);
            waived.Run();
            Log(db, now, caller.User, "waive", patron->Id, -1, Cents(owed));
        }
        // A patron without an item ends here; the Commit also covers a waiver made just above.
        if (!item) {
            Log(db, now, caller.User, "patron", patron->Id, -1, "");
            transaction.Commit();
            reply = ReplyPdu(pdu, kCheckOutResponse, std::move(body));
            return;
        }
        if (renewal) {
            // The row changes but loan keeps the values read before it. That is why the new count
            // is written as Renewals + 1 below, and why the overdue note can still compare the old
            // due date.
            TStatement renew(db, "UPDATE loans SET due_at = ?, renewals = renewals + 1, kind = ? WHERE id = ?");
            renew.Bind(1, Stamp(due)).Bind(2, kRenewal + type).Bind(3, loan->Id);
            renew.Run();
            if (fromPatronInformation) RenewRenewalKeyPartners(db, patron->Id, item->Id, Stamp(due), kRenewal + type, caller.User, Stamp(now));
            TTransFacts facts;
            facts.Type = kTransRenewal + type;
            facts.Location = caller.Location != 0 ? caller.Location : kMainDesk;
            facts.FirstDate = due;
            // A renewal records when the item first went out; a check-out records the present
            // moment here.
            facts.SecondDate = FromStamp(loan->OutAt);
            facts.FourthNumber = loan->Renewals + 1;
            overrideFacts(facts);
            NoteTransaction(db, Log(db, now, caller.User, "renew", patron->Id, item->Id, Stamp(due)), facts);
            // The lists show renewals so far against those allowed before the type.
            F(body, out, 13) = TBERValue::Integer(loan->Renewals + 1);
            F(body, out, 14) = TBERValue::Integer(rule.Renewals);
            // A note for the operator alone: nothing to confirm.
            if (renewWindow && FromStamp(loan->DueAt) < now) {
                std::vector<TBERValue> notes;
                notes.push_back(Message(kNoteRenewedOverdue, ""));
                F(body, out, 12) = TBERValue::SequenceOf(std::move(notes));
            }
        } else {
            // The old loan is closed before the insert, so that the item does not have two open
            // loans.
            if (loan) {
                // Confirmed over another borrower: that loan ends here.
                TStatement close(db, "UPDATE loans SET returned_at = ? WHERE id = ?");
                close.Bind(1, Stamp(now)).Bind(2, loan->Id);
                close.Run();
                Log(db, now, caller.User, "checkin", loan->Patron, item->Id, "lent on to another patron");
            }
            TStatement lend(db, "INSERT INTO loans(item, patron, out_at, due_at, kind, pieces) VALUES (?, ?, ?, ?, ?, ?)");
            lend.Bind(1, item->Id).Bind(2, patron->Id).Bind(3, Stamp(now)).Bind(4, Stamp(due)).Bind(5, type);
            // An item in one piece is stored as 1, whatever count the desk sent or left out.
            lend.Bind(6, item->Pieces > 1 ? piecesGiven : 1);
            // A rejected insert is answered as lent in the meantime and returns without Commit.
            // The intent is used up by then, so the desk has to begin with a new request.
            if (!lend.TryRun()) {
                reply = fail(kDiagLentMeanwhile, itemBarcode);
                return;
            }
            // The patron's own request is fulfilled.
            TStatement fulfilled(db, "DELETE FROM requests WHERE patron = ? AND (item = ? OR (item IS NULL AND record = ?))");
            // Covers a request for this very item as well as one for any item of the same record,
            // which has no item of its own.
            fulfilled.Bind(1, patron->Id).Bind(2, item->Id).Bind(3, item->Record);
            fulfilled.Run();
            TStatement status(db, "UPDATE item_status SET transit_to = 0 WHERE item = ?");
            status.Bind(1, item->Id);
            status.Run();
            TTransFacts facts;
            facts.Type = kTransCheckOut + type;
            facts.Location = caller.Location != 0 ? caller.Location : kMainDesk;
            facts.FirstDate = due;
            facts.SecondDate = now;
            overrideFacts(facts);
            NoteTransaction(db, Log(db, now, caller.User, "checkout", patron->Id, item->Id, Stamp(due)), facts);
            // Replaces the count set before the loan was written: a patron who had 2 of this class
            // now reads 3.
            F(body, out, 17) = TBERValue::Integer(LoansInClass(db, patron->Id, item->ItemClass));
        }
        F(body, out, 1) = TBERValue::Text(item->Title, TTagKind::TTbPChar);
        F(body, out, 2) = TBERValue::Text(item->Author, TTagKind::TTbPChar);
        F(body, out, 3) = TBERValue::Text(item->CallNumber, TTagKind::TTbPChar);
        F(body, out, 5) = TBERValue::Text(Stamp(due), TTagKind::TTbString);
        F(body, out, 9) = TBERValue::Integer(item->Location);
        F(body, out, 11) = TBERValue::Integer(renewal ? kRenewal + type : type);
        F(body, out, 20) = TBERValue::Text(Stamp(renewal ? FromStamp(loan->OutAt) : now), TTagKind::TTbString);
        if (item->Pieces > 1) {
            F(body, out, 27) = TBERValue::Integer(item->Pieces);
            F(body, out, 28) = TBERValue::Text(item->PiecesText, TTagKind::TTbString);
        }
        F(body, out, 30) = TBERValue::Integer(item->Record);
        // Commit comes before the reply is built, so the desk is not told of a loan that failed to
        // commit.
        transaction.Commit();
        reply = ReplyPdu(pdu, kCheckOutResponse, std::move(body));
    });
    return reply;
}

}  // namespace halvex::server
