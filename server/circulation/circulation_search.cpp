/*
 * Answers searches on the circulation databases, which are named by a suffix after the last colon,
 * and returns each hit as a wrapped BER record. Loans and view-request names are handed on first,
 * with use and term exactly as they came. For the rest, use 12 is unpacked into a real use and
 * key, reserve databases go to the reserve search, and what remains is a patron lookup. The patron
 * found, at most one, is then written in the shape that the suffix asks for. A separate lookup
 * maps an item barcode to its catalogue records.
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

// ---------------------------------------------------------------------------
// The circulation databases

bool TCirculation::IsCirculationDatabase(const std::string& name)
{
    // The last colon decides: "DEFAULT:PATINFO" gives ":patinfo" after lowering. A name without a
    // colon is an ordinary database.
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos) return false;
    const std::string suffix = Lower(name.substr(colon));
    // The last two tests take the whole name as the client wrote it, not the lowered suffix.
    return suffix == ":patinfo" || suffix == ":ckout" || suffix == ":renew" || suffix == ":patactiv" ||
           suffix == ":patacct" || IsReserveDatabase(suffix) || IsViewRequestsDatabase(name) || IsLoansDatabase(name);
}

// The name must hold a colon, as IsCirculationDatabase requires: without one, rfind gives npos and
// substr throws std::out_of_range. An unknown patron gives an empty vector, while an unsupported
// use throws.
std::vector<TBERValue> TCirculation::Search(const std::string& database, int use, const std::string& term)
{
    const std::string suffix = Lower(database.substr(database.rfind(':')));
    if (IsLoansDatabase(database)) return LoansRecords(catalogue_, database, use, term);
    if (IsViewRequestsDatabase(database)) {
        std::vector<TBERValue> found;
        catalogue_.WithDatabase([&](sqlite3* db) { found = ViewRequestsSearch(db, database, use, term); });
        return found;
    }
    // Use 12 carries "use:term[:ignoreRecalls]"; the record number may also come under its own use.
    int kind = use;
    // For example, use 12 with "126:P0001:ignoreRecalls" becomes kind 126 and key "P0001", with
    // the flag set. With any other use the term is the key unchanged, colons included.
    std::string key = term;
    bool ignoreRecalls = false;
    if (use == 12) {
        const size_t colon = term.find(':');
        if (colon == std::string::npos) throw ESearchError(114, "12: the term needs a use prefix");
        // atoi gives 0 for a prefix that is not a number; on the patron databases 0 is then
        // refused below with condition 114.
        kind = std::atoi(term.substr(0, colon).c_str());
        key = term.substr(colon + 1);
        const size_t flag = key.find(":ignoreRecalls");
        if (flag != std::string::npos) {
            // The flag changes one thing, the request count of the check-out record, which is then
            // sent as -1 instead of being queried. Text after the flag is cut off with it.
            ignoreRecalls = true;
            key = key.substr(0, flag);
        }
    }
    if (IsReserveDatabase(suffix)) {
        std::vector<TBERValue> found;
        const TDateTime when = Now();
        catalogue_.WithDatabase([&](sqlite3* db) {
            TBERValue content = ReserveSearch(db, suffix, kind, key, when);
            // No list found is the server's "Reserve record not found".
            if (!content.IsPresent() && suffix.find("reserve") != std::string::npos)
                throw ESearchError(4047, "Reserve record not found");
            // Content can be missing here only for a suffix without "reserve" in it; the client
            // then gets zero records instead of a diagnostic.
            if (content.IsPresent())
                found.push_back(NamePlusRecord(database, suffix.find("rsrv") != std::string::npos ? kRsrvOnOffSyntaxOid
                                                                                                  : kReserveSyntaxOid,
                                               std::move(content)));
        });
        return found;
    }
    // Use 127 finds a patron through an item barcode, which is accepted on ":renew" alone; on the
    // other patron databases it is refused like an unknown use.
    const bool byItem = kind == 127;
    if (kind != 126 && kind != 125 && kind != 121 && kind != 12105 && !(byItem && suffix == ":renew"))
        throw ESearchError(114, std::to_string(kind));
    // Taken once, so that the date, the time and the overdue count of one record agree with each
    // other.
    const TDateTime now = Now();
    std::vector<TBERValue> records;
    catalogue_.WithDatabase([&](sqlite3* db) {
        std::optional<TPatronRow> patron;
        if (kind == 126) patron = FindPatron(db, "WHERE barcode = ?", key);
        else if (kind == 125) patron = FindPatron(db, "WHERE alternate = ?", key);
        else if (kind == 121) {
            // Either barcode (the desk's "Both"), else the record number.
            patron = FindPatron(db, "WHERE barcode = ?", key);
            // The order settles ambiguous keys: digits that are somebody's barcode find that
            // patron before they are tried as a record number.
            if (!patron) patron = FindPatron(db, "WHERE alternate = ?", key);
            if (!patron) patron = PatronById(db, std::atoll(key.c_str()));
        } else if (kind == 12105) patron = PatronById(db, std::atoll(key.c_str()));
        else if (const auto item = ItemByBarcode(db, key)) {
            // An unknown item, or one that is not on loan, leaves patron empty and so ends as zero
            // hits.
            if (const auto loan = OpenLoanOf(db, item->Id)) patron = PatronById(db, loan->Patron);
        }
        if (!patron) return;
        TBERValue messages = TBERValue::SequenceOf();
        // The block text is used by the ":patinfo" record alone; the other shapes return or finish
        // without reading it.
        if (!patron->BlockCode.empty()) messages.Items().push_back(Message(kBlockPatron, patron->BlockText));
        if (suffix == ":patactiv" || suffix == ":patacct") {
            // Named as the patron record names them, as Patron Information's
            // record page does.
            const TActivityPatron who{patron->Id, patron->Barcode, PatronRecordName(patron->Marc, patron->Name)};
            TBERValue elements = suffix == ":patactiv" ? PatronActivityRecord(db, who, now)
                                                       : PatronAccountRecord(db, who, now);
            records.push_back(NamePlusRecord(database, kGRS1Oid, std::move(elements)));
            return;
        }
        if (suffix == ":patinfo") {
            TBERValue record = TBERValue::Sequence(bt::T224);
            F(record, bt::T224, 1) = TBERValue::Text(patron->Barcode, TTagKind::TTbPChar);
            F(record, bt::T224, 2) = TBERValue::Text(WithPatronNumber(patron->Marc, patron->Id), TTagKind::TTbOctets);
            // Fields 3 and 4 are optional: they are left out, not sent empty or as zero, when
            // there is no block message or the state is 0.
            if (messages.GetCount()) F(record, bt::T224, 3) = std::move(messages);
            if (patron->State != 0) F(record, bt::T224, 4) = TBERValue::Integer(patron->State);
            records.push_back(NamePlusRecord(database, kPatronInfoSyntax, std::move(record)));
            return;
        }
        // ":ckout" and ":renew" are what is left here, and both get the same record. Seconds and
        // milliseconds are decoded because DecodeTime fills them, but are not sent.
        int year, month, day, hour, minute, second, ms;
        DecodeDate(now, year, month, day);
        DecodeTime(now, hour, minute, second, ms);
        TBERValue date = TBERValue::Sequence(bt::T51);
        date[0] = TBERValue::Integer(year);
        date[1] = TBERValue::Integer(month);
        date[2] = TBERValue::Integer(day);
        TBERValue time = TBERValue::Sequence(bt::T50);
        time[0] = TBERValue::Integer(hour);
        time[1] = TBERValue::Integer(minute);
        TBERValue record = TBERValue::Sequence(bt::T237);
        F(record, bt::T237, 1) = TBERValue::Text(WithTypeNames(patron->Marc, patron->Type), TTagKind::TTbOctets);
        F(record, bt::T237, 2) = Amount(Owed(db, patron->Id));
        F(record, bt::T237, 3) = std::move(date);
        F(record, bt::T237, 4) = std::move(time);
        {
            // The comparison is strict, so a loan due at this very moment is not yet overdue.
            // Returned loans do not count, however late they were.
            TStatement overdue(db, "SELECT COUNT(*) FROM loans WHERE patron = ? AND returned_at IS NULL AND due_at < ?");
            overdue.Bind(1, patron->Id).Bind(2, Stamp(now));
            F(record, bt::T237, 5) = TBERValue::Integer(overdue.Step() ? overdue.Int(0) : 0);
        }
        // A block is asked once, by the check-out it stops (the desk's
        // patron-only request): the check-out record does not say it too.
        F(record, bt::T237, 8) = TBERValue::Integer(
            ignoreRecalls ? -1 : Scalar(db, "SELECT COUNT(*) FROM requests WHERE patron = ? AND status IN (1, 2, 3)",
                                        patron->Id));
        F(record, bt::T237, 9) = TBERValue::Text(patron->Barcode, TTagKind::TTbPChar);
        F(record, bt::T237, 10) = TBERValue::Integer(0);
        records.push_back(NamePlusRecord(database, kCkOutPatSyntax, std::move(record)));
    });
    return records;
}

// DISTINCT gives a record once even if several of its item rows share the barcode. The ids come in
// ascending order, and an unknown barcode gives an empty list.
std::vector<int64_t> TCirculation::TitlesOfItem(const std::string& itemBarcode)
{
    std::vector<int64_t> ids;
    catalogue_.WithDatabase([&](sqlite3* db) {
        TStatement find(db, "SELECT DISTINCT record FROM items WHERE barcode = ? ORDER BY record");
        find.Bind(1, itemBarcode);
        while (find.Step()) ids.push_back(find.Int(0));
    });
    return ids;
}

}  // namespace halvex::server
