/*
 * Replays one line recorded while the desk was offline against the loan and fee tables. The line's
 * type selects the branch, and its fields are read by position. Everything is dated with the time
 * recorded in the line and not with the time of the replay. The outcome gathers errors, which stop
 * the line before it writes anything, and warnings, which accompany a line that is still applied.
 * Check-outs and check-ins share one calculation for overdue days.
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

// ---------------------------------------------------------------------------
// Transactions recorded offline

namespace halvex::server {
namespace bt = ber_tables;

using namespace circulation_detail;

namespace {

// The loans a renewal line names: one item, or all of the patron's ("-1").
std::vector<TLoanRow> OfflineLoansToRenew(sqlite3* db, int64_t patron, const std::optional<TItemRow>& item)
{
    std::vector<TLoanRow> loans;
    if (item) {
        // A loan held by someone else gives an empty list, which the caller reports as an error
        // when an item was named.
        if (auto loan = OpenLoanOf(db, item->Id); loan && loan->Patron == patron) loans.push_back(*loan);
        return loans;
    }
    // The columns stand in the order of TLoanRow's members, because the rows are built by position
    // below.
    TStatement open(db, "SELECT id, patron, out_at, due_at, renewals, kind, pieces FROM loans"
                        " WHERE patron = ? AND returned_at IS NULL ORDER BY id");
    open.Bind(1, patron);
    while (open.Step())
        loans.push_back({open.Int(0), open.Int(1), open.Text(2), open.Text(3), static_cast<int>(open.Int(4)),
                         static_cast<int>(open.Int(5)), static_cast<int>(open.Int(6))});
    return loans;
}

// Reads an amount written as whole hundredths: "1250" is 12.50. Digits with an optional leading
// minus are accepted; "12.50", "+5", a lone "-" and an empty text give no value. Negative amounts
// do parse, so callers test for above 0 themselves.
std::optional<int64_t> OfflineHundredths(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    size_t at = text[0] == '-' ? 1 : 0;
    // At 18 characters or fewer the number fits in 64 bits, so stoll below cannot overflow.
    if (at == text.size() || text.size() > 18) return std::nullopt;
    for (size_t i = at; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    return std::stoll(text);
}

}  // namespace

// No transaction is opened here: the several writes of one line stand or fall together only if the
// caller holds one. A line that finds nothing to do, such as a check-in of an item that is not
// lent, returns with neither error nor warning.
TOfflineOutcome ApplyOfflineTransaction(sqlite3* db, const TOfflineTransaction& line)
{
    TOfflineOutcome out;
    // A missing trailing field reads as empty text, so optional fields need no length test in the
    // branches.
    const auto field = [&](size_t i) { return i < line.Data.size() ? line.Data[i] : std::string(); };
    const auto patronOf = [&](const std::string& barcode) -> std::optional<TPatronRow> {
        // Set before the lookup, so the outcome names the barcode even when it is unknown. The
        // item's lookup does the same.
        out.Patron = barcode;
        auto patron = PatronByBarcode(db, barcode, 0);
        if (!patron) out.Errors.push_back("Patron barcode " + barcode + " is not known");
        return patron;
    };
    const auto itemOf = [&](const std::string& barcode) -> std::optional<TItemRow> {
        out.Item = barcode;
        auto item = ItemByBarcode(db, barcode);
        if (!item) out.Errors.push_back("Item barcode " + barcode + " is not known");
        return item;
    };
    const std::string user = line.User;
    // What a check-in at `when` charges for the loan's overdue days, with
    // its warning; the same whether the item came back or went out again.
    const auto chargeOverdue = [&](const TItemRow& item, const TLoanRow& loan, const std::optional<TPatronRow>& patron,
                                   TDateTime when, const std::string& how) {
        const TDateTime due = FromStamp(loan.DueAt);
        // Counts calendar days, not hours. Due on the 10th at 23:59 and back on the 12th at 00:10
        // is 2 days; due at 14:00 and back at 17:00 the same day is 0 and charges nothing.
        const int days = when > due ? static_cast<int>(std::floor(when) - std::floor(due)) : 0;
        if (days <= 0) return;
        out.Warnings.push_back("Item " + item.Barcode + " " + how + " " + std::to_string(days) +
                               (days == 1 ? " day" : " days") + " late (due " + ReadableDate(loan.DueAt) + ")");
        // With no patron row an empty type is used, and the result goes no further: the warning
        // stands, but no fine is written.
        const TLoanRule rule = RuleFor(db, patron ? patron->Type : "", item.ItemClass);
        int64_t fine = days * rule.FinePerDay;
        // At 25 a day, 30 days make 750, which a ceiling of 500 cuts to 500. A ceiling of 0 leaves
        // the sum as it is.
        if (rule.FineCeiling > 0) fine = std::min(fine, rule.FineCeiling);
        if (fine > 0 && patron) {
            TStatement charge(db, "INSERT INTO fines(patron, item, loan, amount, reason, created_at)"
                                  " VALUES (?, ?, ?, ?, 'Overdue', ?)");
            charge.Bind(1, patron->Id).Bind(2, item.Id).Bind(3, loan.Id).Bind(4, fine).Bind(5, Stamp(when));
            charge.Run();
        }
    };
    switch (line.Type) {
    case 2: {  // check-out: patron;item;kind[;selected time]
        // Both lookups run before the test, so a line with two unknown barcodes reports both.
        const auto patron = patronOf(field(0));
        const auto item = itemOf(field(1));
        if (!patron || !item) return out;
        if (auto loan = OpenLoanOf(db, item->Id)) {
            // Replaying the same check-out while its loan is still open therefore adds no second
            // loan.
            if (loan->Patron == patron->Id) return out;  // lent to this patron already
            const auto other = PatronById(db, loan->Patron);
            out.Warnings.push_back("Item " + item->Barcode + " was checked out to patron " +
                                   (other ? other->Barcode : std::to_string(loan->Patron)) + "; that loan was ended");
            // The previous borrower pays for the days up to the moment the item was lent on, not
            // up to the replay.
            chargeOverdue(*item, *loan, other, line.At, "was ended");
            TStatement close(db, "UPDATE loans SET returned_at = ? WHERE id = ?");
            close.Bind(1, Stamp(line.At)).Bind(2, loan->Id);
            close.Run();
        }
        const TLoanRule rule = RuleFor(db, patron->Type, item->ItemClass);
        // The rule's days run from the recorded check-out. Blocks, loan limits and requests are
        // not consulted in this branch.
        TDateTime due = EndOfDay(line.At + rule.Days);
        int kind = kRegular;
        // The line's kinds are numbered differently from the stored ones: "2" becomes kInHouse,
        // which is 1, while "3" becomes kSelectedTime, which is 3. A "3" without a usable date
        // falls back to the regular loan set up above.
        if (field(2) == "2") {
            kind = kInHouse;
            due = EndOfDay(line.At);
        } else if (field(2) == "3" && FromStamp(field(3)) != 0) {
            kind = kSelectedTime;
            due = FromStamp(field(3));
        }
        TStatement lend(db, "INSERT INTO loans(item, patron, out_at, due_at, kind) VALUES (?, ?, ?, ?, ?)");
        lend.Bind(1, item->Id).Bind(2, patron->Id).Bind(3, Stamp(line.At)).Bind(4, Stamp(due)).Bind(5, kind);
        lend.Run();
        Log(db, line.At, user, "checkout", patron->Id, item->Id, Stamp(due));
        return out;
    }
    case 1: {  // check-in: item[;selected time]
        const auto item = itemOf(field(0));
        if (!item) return out;
        // A selected time, when given, sets the return date and the overdue days; the log row
        // keeps the line's own time.
        const TDateTime when = FromStamp(field(1)) != 0 ? FromStamp(field(1)) : line.At;
        const auto loan = OpenLoanOf(db, item->Id);
        if (!loan) return out;
        const auto patron = PatronById(db, loan->Patron);
        if (patron) out.Patron = patron->Barcode;
        chargeOverdue(*item, *loan, patron, when, "came back");
        TStatement close(db, "UPDATE loans SET returned_at = ? WHERE id = ?");
        close.Bind(1, Stamp(when)).Bind(2, loan->Id);
        close.Run();
        Log(db, line.At, user, "checkin", loan->Patron, item->Id, "");
        return out;
    }
    case 3: {  // renewal: patron;item or -1;kind
        const auto patron = patronOf(field(0));
        std::optional<TItemRow> item;
        // "-1" leaves item empty, which asks for all of the patron's open loans.
        if (field(1) != "-1") {
            item = itemOf(field(1));
            if (!item) return out;
        }
        if (!patron) return out;
        const std::vector<TLoanRow> loans = OfflineLoansToRenew(db, patron->Id, item);
        // Having no loans is an error only for a named item; renewing all of none simply does
        // nothing.
        if (item && loans.empty()) {
            out.Errors.push_back("Item " + item->Barcode + " is not checked out to patron " + patron->Barcode);
            return out;
        }
        for (const TLoanRow& loan : loans) {
            // A loan row carries neither the item's id nor its class, so both are fetched through
            // the loan: the class picks the rule, the id goes into the log.
            TStatement itemClass(db, "SELECT item_class, id FROM items WHERE id = (SELECT item FROM loans WHERE id = ?)");
            itemClass.Bind(1, loan.Id);
            const int cls = itemClass.Step() ? static_cast<int>(itemClass.Int(0)) : 0;
            const int64_t itemId = itemClass.Int(1);
            // A renewal never shortens a loan: one due later keeps its date.
            const TDateTime due = std::max(FromStamp(loan.DueAt), EndOfDay(line.At + RuleFor(db, patron->Type, cls).Days));
            TStatement renew(db, "UPDATE loans SET due_at = ?, renewals = renewals + 1 WHERE id = ?");
            renew.Bind(1, Stamp(due)).Bind(2, loan.Id);
            renew.Run();
            Log(db, line.At, user, "renew", patron->Id, itemId, Stamp(due));
        }
        return out;
    }
    case 4: {  // add fee: patron;category;amount
        const auto patron = patronOf(field(0));
        if (!patron) return out;
        const auto amount = OfflineHundredths(field(2));
        // Rejects unreadable text, 0 and negative amounts alike, and quotes the field as it was
        // recorded.
        if (!amount || *amount <= 0) {
            out.Errors.push_back("The fee amount " + field(2) + " is not above 0");
            return out;
        }
        TStatement fee(db, "INSERT INTO fines(patron, amount, reason, created_at) VALUES (?, ?, ?, ?)");
        // The fee is tied to no item or loan; its category survives only in the reason text.
        fee.Bind(1, patron->Id).Bind(2, *amount).Bind(3, "Offline fee " + field(1)).Bind(4, Stamp(line.At));
        fee.Run();
        return out;
    }
    case 5: {  // payment: patron;amount
        const auto patron = patronOf(field(0));
        const auto amount = OfflineHundredths(field(1));
        // Set before the patron is tested, so the outcome reports the amount even if the barcode
        // is unknown.
        if (amount) out.Paid = *amount;
        if (!patron) return out;
        if (!amount || *amount <= 0) {
            out.Errors.push_back("The payment " + field(1) + " is not above 0");
            return out;
        }
        // Paying too much is a warning and not an error: the payment is still booked, up to the
        // open balances.
        const int64_t owed = PatronFeesOwed(db, patron->Id);
        if (*amount > owed)
            out.Warnings.push_back("The payment of " + Cents(*amount) + " is more than the " + Cents(owed) + " owed");
        int64_t left = *amount;
        // A fine's balance is its amount less the payments already booked against it, and ordering
        // by id pays the lowest id first.
        TStatement fees(db, "SELECT f.id, f.amount - IFNULL((SELECT SUM(t.amount) FROM account_tx t"
                            " WHERE t.fine = f.id AND t.kind = 'payment'), 0) FROM fines f"
                            " WHERE f.patron = ? AND f.state = 0 ORDER BY f.id");
        fees.Bind(1, patron->Id);
        // Read to the end before any payment is written, because the loop below changes both
        // tables this query reads.
        std::vector<std::pair<int64_t, int64_t>> open;
        while (fees.Step()) open.emplace_back(fees.Int(0), fees.Int(1));
        // A payment of 700 against balances of 500 and 300 books 500 on the first fine and settles
        // it, then 200 on the second, which keeps 100 open.
        for (const auto& [fine, balance] : open) {
            if (left <= 0 || balance <= 0) continue;
            const int64_t part = std::min(left, balance);
            TStatement pay(db, "INSERT INTO account_tx(patron, fine, kind, amount, method, at, user)"
                               " VALUES (?, ?, 'payment', ?, 0, ?, ?)");
            pay.Bind(1, patron->Id).Bind(2, fine).Bind(3, part).Bind(4, Stamp(line.At)).Bind(5, user);
            pay.Run();
            // A fine paid only in part stays in state 0, so the next payment finds it again with
            // the smaller balance.
            if (part == balance) {
                TStatement settle(db, "UPDATE fines SET state = 3 WHERE id = ?");
                settle.Bind(1, fine);
                settle.Run();
            }
            left -= part;
        }
        return out;
    }
    // These lines count as handled: they return an empty outcome and change no table.
    default:  // log-in, new patron, usage count: nothing to lend or pay
        return out;
    }
}

}  // namespace halvex::server
