/*
 * Builds the whole reply to a check-in of a demonstration item without consulting the catalogue.
 * CheckInCaseReply finds the barcode in the table from Cases, checks the date, writes the common
 * fields into a T231 body and hands it to the case's Fill, which adds its own parts or turns the
 * reply into a refusal. Reply then wraps the body for the wire. Fill has to come after the common
 * fields, because a refusal overwrites the success flag set among them. The table is the only
 * shared state and is constant once built.
 */
#include "server/circulation/checkin_cases.h"

#include <functional>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/optional_fields.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/xar_pdu.h"

namespace halvex::server {
namespace bt = ber_tables;
namespace {

constexpr int kCirculation = 5;
constexpr int kCheckInResponse = 6;
constexpr const char* kBib1 = "1.2.840.10003.4.1";
constexpr int kMainDesk = 10000, kBranch = 10001, kCounty = 20000;

// Finds the slot by tag, so fields can be filled in any order. A sequence shorter than its table
// is first widened to the full count, otherwise the index could lie past its end.
TBERValue& Put(TBERValue& seq, const TTagTable& table, int tag)
{
    const int slot = SlotOfTag(table, tag);
    if (seq.GetCount() < table.Count) seq.Items().resize(table.Count);
    return seq[static_cast<size_t>(slot)];
}
TBERValue Str(const std::string& text) { return TBERValue::Text(text, TTagKind::TTbString); }
std::string Stamp(TDateTime value) { return FormatDateTime("yyyymmddhhnnss", value); }
// Reads request fields only, as the T232 table is fixed here. The caller picks absent to steer a
// field that was left out: -1 for the pieces, 0 for in-house use.
int64_t Int(const TBERValue& seq, int tag, int64_t absent)
{
    const TBERValue& v = FieldOfTag(seq, bt::T232, tag);
    return v.IsPresent() ? v.GetInt() : absent;
}

TBERValue Reply(const TBERValue& request, TBERValue body)
{
    TBERValue pdu = TBERValue::Sequence(bt::PrivatePDU);
    // The count is tested first because an empty record has no item 0 to look at.
    if (request.GetCount() > 0 && request[0].IsPresent()) pdu[0] = request[0];
    pdu[1] = TBERValue::Choice(kCirculation, TBERValue::Choice(kCheckInResponse, std::move(body)));
    return TBERValue::Choice(200, std::move(pdu));
}

// Empty text leaves the second slot absent instead of sending an empty string; CIN-AVAILABLE and
// CIN-GROUP send a bare code this way.
TBERValue Message(int code, const std::string& text)
{
    TBERValue message = TBERValue::Sequence(bt::T48);
    message[0] = TBERValue::Integer(code);
    if (!text.empty()) message[1] = TBERValue::Text(text, TTagKind::TTbPChar);
    return message;
}

TBERValue Diagnostic(int condition, const std::string& text)
{
    TBERValue diag = TBERValue::Sequence(bt::T5);
    diag[0] = TBERValue::Text(kBib1, TTagKind::TTbPOID);
    diag[1] = TBERValue::Integer(condition);
    diag[2] = TBERValue::Text(text, TTagKind::TTbPChar);
    return TBERValue::SequenceOf({TBERValue::Choice(-16, std::move(diag))});
}

// One case: the title it lends its rows and what it adds to the reply.
struct TCase {
    const char* Barcode;
    const char* Title;
    int ItemClass;
    int Shelving;  // the second location; 0: none
    // Runs once the common fields are in the body. now is the desk's clock even when the check-in
    // is backdated, so loan dates do not shift with it.
    std::function<void(TBERValue& body, const TBERValue& request, TDateTime now, int desk)> Fill;
};

// The patron who had the item (Ada Reader), out three weeks, due yesterday.
void Borrowed(TBERValue& body, TDateTime now)
{
    const TTagTable& out = bt::T231;
    Put(body, out, 6) = Str("P0001");
    Put(body, out, 14) = Str("Ada Reader");
    // A TDateTime counts days, so the time of day is kept: a clock of 15 December 10:00 gives 24
    // November 10:00.
    Put(body, out, 15) = Str(Stamp(now - 21));
    Put(body, out, 7) = Str(Stamp(now - 1));
}

// Hana Hill's request, picked up at the location.
TBERValue Request(int pickup, TDateTime now)
{
    TBERValue info = TBERValue::Sequence(bt::T227);
    Put(info, bt::T227, 1) = Str("Hana Hill");
    Put(info, bt::T227, 3) = TBERValue::Integer(pickup);
    Put(info, bt::T227, 4) = Str("P0008");
    Put(info, bt::T227, 7) = Str("555-0108");
    Put(info, bt::T227, 8) = Str(Stamp(now + 7));
    return info;
}

TBERValue Transit(int location)
{
    TBERValue transit = TBERValue::Sequence(bt::T225);
    transit[0] = TBERValue::Integer(location);
    return transit;
}

// Replaces the list at tag 12, so a case passes all its messages in one call.
void Messages(TBERValue& body, std::vector<TBERValue> messages)
{
    Put(body, bt::T231, 12) = TBERValue::SequenceOf(std::move(messages));
}

// Returns true every time, so that a Fill can write a condition, && and Refuse, and leave in one
// statement. Parts already in the body stay there, which is how CIN-PIECES refuses and still names
// its two pieces.
bool Refuse(TBERValue& body, int condition, const std::string& text)
{
    Put(body, bt::T231, 10) = TBERValue::Boolean(false);
    Put(body, bt::T231, 9) = Diagnostic(condition, text);
    return true;
}

// Built on the first call and kept until the program ends, so references into it stay valid. The
// Fill functions run after that call has returned: through out they capture the T231 table itself,
// and they must not capture a value local to this function.
const std::vector<TCase>& Cases()
{
    const TTagTable& out = bt::T231;
    static const std::vector<TCase> cases = {
        {"CIN-NOTES", "Patron notes at the desk", 1, 0,
         [&](TBERValue& b, const TBERValue&, TDateTime now, int) {
             Borrowed(b, now);
             Messages(b, {Message(24031, "ask for the new address"), Message(24035, "prefers e-mail")});
         }},
        {"CIN-PAYMENT", "An item returned by a patron who owes", 1, 0,
         [&](TBERValue& b, const TBERValue&, TDateTime now, int) {
             Borrowed(b, now);
             // In hundredths: the client writes the amount in the home currency.
             Messages(b, {Message(24028, "1250")});
         }},
        {"CIN-AVAILABLE", "An item that was on the shelf", 1, 0,
         [&](TBERValue& b, const TBERValue&, TDateTime, int) {
             // Borrowed is not called, so the reply names no patron.
             Messages(b, {Message(24012, "")});
         }},
        {"CIN-HELD", "A requested item picked up here", 1, 0,
         [&](TBERValue& b, const TBERValue&, TDateTime now, int desk) {
             Borrowed(b, now);
             Put(b, out, 1) = TBERValue::Integer(4705);
             // The pickup location is the caller's own desk, so the item counts as held here
             // wherever it is scanned: desk 20000 gets pickup 20000.
             Put(b, out, 3) = Request(desk, now);
         }},
        {"CIN-BOOKING", "A booked item", 1, 0,
         [&](TBERValue& b, const TBERValue&, TDateTime now, int desk) {
             Put(b, out, 1) = TBERValue::Integer(4705);
             TBERValue request = Request(desk, now);
             TBERValue booking = TBERValue::Sequence(bt::T226);
             Put(booking, bt::T226, 5) = Str("Seminar room 2");
             // The booking travels inside the request, so it must be in place before the request
             // is moved into the body.
             Put(request, bt::T227, 9) = std::move(booking);
             Put(b, out, 3) = std::move(request);
         }},
        {"CIN-ELSEWHERE", "A requested item picked up at the branch", 1, 0,
         [&](TBERValue& b, const TBERValue&, TDateTime now, int) {
             Borrowed(b, now);
             Put(b, out, 1) = TBERValue::Integer(5705);
             Put(b, out, 3) = Request(kBranch, now);
             Put(b, out, 2) = Transit(kBranch);
         }},
        {"CIN-HOME", "An item of the branch", 2, kBranch,
         [&](TBERValue& b, const TBERValue&, TDateTime now, int) {
             Borrowed(b, now);
             Put(b, out, 1) = TBERValue::Integer(5700);
             Put(b, out, 2) = Transit(kBranch);
             // The text of special status 5700 of the branch's institution.
             Messages(b, {Message(24003, "In transit")});
         }},
        {"CIN-BILLED", "A billed item", 1, 0,
         [&](TBERValue& b, const TBERValue&, TDateTime now, int) {
             Borrowed(b, now);
             TBERValue bill = TBERValue::Sequence(bt::T230);
             Put(bill, bt::T230, 2) = Str("Lost");
             // The cast drops the time of day before the subtraction: 15 December 10:00 gives 5
             // December 00:00.
             Put(bill, bt::T230, 3) = Str(Stamp(static_cast<double>(static_cast<long long>(now)) - 10));
             Put(b, out, 5) = std::move(bill);
         }},
        {"CIN-AGENCY", "An item an agency asked for", 1, 0,
         [&](TBERValue& b, const TBERValue&, TDateTime, int) {
             TBERValue agency = TBERValue::Sequence(bt::T228);
             Put(agency, bt::T228, 1) = TBERValue::Integer(kCounty);
             Put(b, out, 18) = std::move(agency);
         }},
        {"CIN-PIECES", "A book with a disc", 1, 0,
         [&](TBERValue& b, const TBERValue& request, TDateTime now, int) {
             // The count goes with the question, and with a check-in of fewer
             // pieces (a partial check-in); a whole return carries none.
             const int64_t pieces = Int(request, 6, -1);
             // No count reads as -1 and gives the count, the text and refusal 4104; one piece
             // gives the count and text with success; two skip this block.
             if (pieces < 2) {
                 Put(b, out, 16) = TBERValue::Integer(2);
                 Put(b, out, 17) = Str("1 book, 1 disc");
             }
             if (pieces < 0 && Refuse(b, 4104, "")) return;
             Borrowed(b, now);
         }},
        {"CIN-LENT", "A lent item", 1, 0,
         [&](TBERValue& b, const TBERValue& request, TDateTime now, int) {
             // An absent field reads as 0, so only an explicit 1 is refused and a plain return
             // goes on to Borrowed.
             if (Int(request, 4, 0) == 1 && Refuse(b, 4103, "")) return;
             Borrowed(b, now);
         }},
        {"CIN-GROUP", "A boxed set", 1, 0,
         [&](TBERValue& b, const TBERValue&, TDateTime now, int) {
             Borrowed(b, now);
             Messages(b, {Message(24055, "")});
         }},
    };
    return cases;
}

}  // namespace

std::vector<std::string> CheckInCaseBarcodes()
{
    std::vector<std::string> barcodes;
    for (const TCase& c : Cases()) barcodes.push_back(c.Barcode);
    return barcodes;
}

std::optional<TBERValue> CheckInCaseReply(const TBERValue& pdu, const TBERValue& request, TDateTime now, int desk)
{
    const TBERValue& item = FieldOfTag(request, bt::T232, 1);
    // A request without a barcode becomes an empty string, which matches no case and ends in
    // nullopt.
    const std::string barcode = item.IsPresent() ? item.GetText() : std::string();
    for (const TCase& c : Cases()) {
        if (barcode != c.Barcode) continue;
        const TTagTable& out = bt::T231;
        TBERValue body = TBERValue::Sequence(out);
        TDateTime when = now;
        const TBERValue& given = FieldOfTag(request, bt::T232, 2);
        if (given.IsPresent() && !given.GetText().empty()) {
            try {
                when = DateTimeStringToDateTime(given.GetText(), 0);
            } catch (const Exception&) {
                // An unreadable date becomes 0 and so meets the same refusal as a future one.
                when = 0;
            }
            // A date equal to the clock passes. A refusal here leaves before the common fields are
            // written, so it carries no barcode or title.
            if (when == 0 || when > now) {
                Refuse(body, 4108, "the check-in date is in the future");
                return Reply(pdu, std::move(body));
            }
        }
        Put(body, out, 10) = TBERValue::Boolean(true);
        Put(body, out, 11) = Str(c.Barcode);
        // Numbers the item by its row: CIN-NOTES gets 900 and CIN-GROUP, the twelfth, 911.
        // Inserting a row renumbers those after it. The subtraction needs c to be a reference into
        // the vector, not a copy.
        Put(body, out, 19) = TBERValue::Integer(900 + static_cast<int>(&c - Cases().data()));
        Put(body, out, 20) = Str(Stamp(when));
        TBERValue bib = TBERValue::Sequence(bt::T229);
        Put(bib, bt::T229, 1) = Str("Desk, Demo");
        Put(bib, bt::T229, 2) = Str(c.Title);
        // Skips the four characters of the prefix, so CIN-HELD gives "CIN HELD"; a barcode in the
        // table must be at least that long.
        Put(bib, bt::T229, 4) = Str("CIN " + std::string(c.Barcode + 4));
        Put(bib, bt::T229, 6) = TBERValue::Integer(1);
        Put(bib, bt::T229, 7) = TBERValue::Integer(kMainDesk);
        if (c.Shelving != 0) Put(bib, bt::T229, 8) = TBERValue::Integer(c.Shelving);
        Put(bib, bt::T229, 9) = TBERValue::Integer(c.ItemClass);
        Put(body, out, 4) = std::move(bib);
        c.Fill(body, request, now, desk);
        return Reply(pdu, std::move(body));
    }
    return std::nullopt;
}

}  // namespace halvex::server
