/*
 * Builds the replies in three steps: a plain struct holds the values a test wants, a Make function
 * writes them by tag number into a BER sequence, and CircReply sends that body through encoding
 * and decoding before the response object is built on the result. In the structs an empty string,
 * a zero or -1 often means that a field is left out of the message, but some fields are written
 * regardless, so the Make function decides which it is. The connection class is independent of the
 * replies, though its locations match the location numbers the structs use as defaults.
 */
#pragma once
// Test support of the receipt and slip bodies: check-out and check-in
// replies built field by field and passed through the real encoder and
// decoder, as a desk window receives them; a connection of the tests' own
// with locations, item classes and the patron phone format; and the date
// texts the receipts print.

#include <memory>
#include <optional>
#include <string>

#include "client/circ/receipts/receipt_formatter.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/ovel_request.h"
#include "platform/registry/registry.h"
#include "utilities/date_time.h"
#include "utilities/settings/registry_interface.h"

namespace halvex::receipts_test {

// The pattern is read from FormatSettings() at each call, so the expected text follows the
// regional settings in force and not one fixed layout.
inline std::string ShortDate(TDateTime value) { return FormatDateTime(FormatSettings().ShortDateFormat, value); }
inline std::string ShortDateTime(TDateTime value)
{
    return ShortDate(value) + " " + FormatDateTime(FormatSettings().LongTimeFormat, value);
}

// Every value of a settings section removed: the defaults again.
inline void ClearSettings(TRegistryInterface& settings)
{
    for (const std::string& name : settings.GetRegistry().GetValueNames()) settings.GetRegistry().DeleteValue(name);
}

// The response classes get the decoded value, not the tree the test built, so a test also depends
// on the body surviving the codec. The body is moved into the PDU; callers give theirs up and must
// have filled it completely before.
inline TBERValue CircReply(int operation, TBERValue body)
{
    return DecodePDU(EncodePDU(NewPrivatePDU(psCirculation, operation, std::move(body))));
}

// Empty texts and locations of -1 stay out of the message. Item and TransactionRef are written
// even when empty or 0, and both dates go to SetCircDateTimeText even when they are 0.
struct TCkOutReplyFields {
    std::string Item = "39000001";
    std::string Title = "The Hobbit";
    std::string Author = "Tolkien, J. R. R.";
    std::string CallNumber = "823.912 TOL";
    std::string PatronName = "Ada Reader";
    std::string Phone;
    TDateTime Due = 0;
    TDateTime Out = 0;
    int Owning = -1;
    int Shelving = -1;
    int TransactionRef = 0;
};

inline std::shared_ptr<TXarCkOutResponse> MakeCkOutReply(const TCkOutReplyFields& fields)
{
    namespace bt = ber_tables;
    TBERValue body = TBERValue::Sequence(bt::T235);
    // Gives a reference into body, so each field is assigned in place. It must not be called once
    // body has been moved away at the end.
    const auto f = [&](int tag) -> TBERValue& { return CircFieldForWrite(body, bt::T235, tag); };
    // Skips an empty text altogether, so the reply lacks the field instead of carrying an empty
    // string.
    const auto text = [&](int tag, const std::string& value) {
        if (!value.empty()) f(tag) = TBERValue::Text(value, TTagKind::TTbPChar);
    };
    text(1, fields.Title);
    text(2, fields.Author);
    text(3, fields.CallNumber);
    text(25, fields.PatronName);
    text(26, fields.Phone);
    SetCircDateTimeText(f(5), fields.Due);
    SetCircDateTimeText(f(20), fields.Out);
    f(7) = TBERValue::Integer(1);
    f(8) = TBERValue::Text(fields.Item, TTagKind::TTbPChar);
    // Only -1 means no location here; 0 would be sent as a location number.
    if (fields.Owning != -1) f(9) = TBERValue::Integer(fields.Owning);
    if (fields.Shelving != -1) f(10) = TBERValue::Integer(fields.Shelving);
    f(31) = TBERValue::Integer(fields.TransactionRef);
    return std::make_shared<TXarCkOutResponse>(nullptr, CircReply(coCkOutResponse, std::move(body)));
}

// A time of 0 and empty notes are left out of the booking, so a default object gives a booking
// sequence with no field set.
struct TBookingFields {
    TDateTime PrepStart = 0;
    TDateTime Start = 0;
    TDateTime End = 0;
    TDateTime InspectionEnd = 0;
    std::string Notes;
};

// Pickup 10001 is "Branch Library" on TReceiptsConnection. Pickup, PatronBarcode and Expires are
// written in every request, while the other texts are dropped when empty.
struct TRequestFields {
    std::string PatronName = "Hill, Hana";
    std::string Restrictions;
    int Pickup = 10001;
    std::string PatronBarcode = "21234000567890";
    std::string Address1;
    std::string Address2;
    std::string Phone;
    TDateTime Expires = 0;
    std::optional<TBookingFields> Booking;
};

// Copy uses 0 for absent, whereas Owning, Shelving and ItemClass use -1, so a 0 in one of those
// three is sent as a value.
struct TBibFields {
    std::string Author = "Tolkien, J. R. R.";
    std::string Title = "The Hobbit";
    std::string PartTitle;
    std::string CallNumber = "823.912 TOL";
    std::string Units;
    int Copy = 0;
    int Owning = -1;
    int Shelving = -1;
    int ItemClass = -1;
    std::string RootTitle;
};

// The optional members decide whether a whole nested part is sent, which keeps "absent" apart from
// "present with 0". Bib is filled by default, so a test that wants a reply without title data must
// reset it. AgencyExpires counts only when AgencyLocation is set.
struct TCkInReplyFields {
    int Status = -1;
    std::optional<int> TransitTo;
    std::optional<TRequestFields> Request;
    std::optional<TBibFields> Bib = TBibFields{};
    std::optional<TDateTime> BillDate;
    std::optional<int> AgencyLocation;
    TDateTime AgencyExpires = 0;
    std::string PatronBarcode = "21234000111222";
    std::string ItemBarcode = "39000001";
    std::string PatronName = "Ben Borrower";
    TDateTime Due = 0;
    TDateTime Out = 0;
    TDateTime CheckIn = 0;
    int TransactionRef = 0;
};

// Each nested part is built in a sequence of its own and moved into the body only when complete,
// because the small writers refer to the local sequence and not to its place in the body.
inline std::unique_ptr<TXarCkInResponse> MakeCkInReply(const TCkInReplyFields& fields)
{
    namespace bt = ber_tables;
    // Texts of this reply are tagged TTbString, unlike those of the check-out and payment replies,
    // which use TTbPChar.
    const auto string = [](const std::string& value) { return TBERValue::Text(value, TTagKind::TTbString); };
    TBERValue body = TBERValue::Sequence(bt::T231);
    const auto f = [&](int tag) -> TBERValue& { return CircFieldForWrite(body, bt::T231, tag); };
    if (fields.Status != -1) f(1) = TBERValue::Integer(fields.Status);
    if (fields.TransitTo) {
        TBERValue transit = TBERValue::Sequence(bt::T225);
        // Addressed by position and not by tag: index 0 is the first element of the sequence.
        transit[0] = TBERValue::Integer(*fields.TransitTo);
        f(2) = std::move(transit);
    }
    if (fields.Request) {
        const TRequestFields& r = *fields.Request;
        TBERValue request = TBERValue::Sequence(bt::T227);
        const auto rf = [&](int tag) -> TBERValue& { return CircFieldForWrite(request, bt::T227, tag); };
        if (!r.PatronName.empty()) rf(1) = string(r.PatronName);
        if (!r.Restrictions.empty()) rf(2) = string(r.Restrictions);
        rf(3) = TBERValue::Integer(r.Pickup);
        rf(4) = string(r.PatronBarcode);
        if (!r.Address1.empty()) rf(5) = string(r.Address1);
        if (!r.Address2.empty()) rf(6) = string(r.Address2);
        if (!r.Phone.empty()) rf(7) = string(r.Phone);
        // With no expiry date the field is still sent, as an empty string. In the pattern nn
        // stands for minutes, so 15 December 2026 10:30 becomes "20261215103000".
        rf(8) = string(r.Expires == 0 ? std::string() : FormatDateTime("yyyymmddhhnnss", r.Expires));
        if (r.Booking) {
            TBERValue booking = TBERValue::Sequence(bt::T226);
            // A time of 0 is not sent, so a test can give a booking without preparation or
            // inspection time.
            const auto time = [&](int tag, TDateTime value) {
                if (value != 0) CircFieldForWrite(booking, bt::T226, tag) = CircZDateTimeValue(value);
            };
            time(1, r.Booking->PrepStart);
            time(2, r.Booking->Start);
            time(3, r.Booking->End);
            time(4, r.Booking->InspectionEnd);
            if (!r.Booking->Notes.empty()) CircFieldForWrite(booking, bt::T226, 5) = string(r.Booking->Notes);
            rf(9) = std::move(booking);
        }
        f(3) = std::move(request);
    }
    if (fields.Bib) {
        const TBibFields& b = *fields.Bib;
        TBERValue bib = TBERValue::Sequence(bt::T229);
        const auto bf = [&](int tag) -> TBERValue& { return CircFieldForWrite(bib, bt::T229, tag); };
        const auto text = [&](int tag, const std::string& value) {
            if (!value.empty()) bf(tag) = string(value);
        };
        text(1, b.Author);
        text(2, b.Title);
        text(3, b.PartTitle);
        text(4, b.CallNumber);
        text(5, b.Units);
        if (b.Copy != 0) bf(6) = TBERValue::Integer(b.Copy);
        if (b.Owning != -1) bf(7) = TBERValue::Integer(b.Owning);
        if (b.Shelving != -1) bf(8) = TBERValue::Integer(b.Shelving);
        if (b.ItemClass != -1) bf(9) = TBERValue::Integer(b.ItemClass);
        text(10, b.RootTitle);
        f(4) = std::move(bib);
    }
    // A BillDate holding 0 differs from no BillDate: the first sends a bill whose date text is
    // empty, the second sends no bill at all.
    if (fields.BillDate) {
        TBERValue bill = TBERValue::Sequence(bt::T230);
        CircFieldForWrite(bill, bt::T230, 2) = string("B1");
        CircFieldForWrite(bill, bt::T230, 3) =
            string(*fields.BillDate == 0 ? std::string() : FormatDateTime("yyyymmddhhnnss", *fields.BillDate));
        f(5) = std::move(bill);
    }
    if (!fields.PatronBarcode.empty()) f(6) = string(fields.PatronBarcode);
    SetCircDateTimeText(f(7), fields.Due);
    f(10) = TBERValue::Boolean(true);
    if (!fields.ItemBarcode.empty()) f(11) = string(fields.ItemBarcode);
    if (!fields.PatronName.empty()) f(14) = string(fields.PatronName);
    SetCircDateTimeText(f(15), fields.Out);
    if (fields.AgencyLocation) {
        TBERValue agency = TBERValue::Sequence(bt::T228);
        CircFieldForWrite(agency, bt::T228, 1) = TBERValue::Integer(*fields.AgencyLocation);
        // Passed on without a check for 0, unlike the booking times above, so the field is set
        // whenever there is an agency part.
        CircFieldForWrite(agency, bt::T228, 2) = CircZDateTimeValue(fields.AgencyExpires);
        f(18) = std::move(agency);
    }
    f(19) = TBERValue::Integer(fields.TransactionRef);
    SetCircDateTimeText(f(20), fields.CheckIn);
    return std::make_unique<TXarCkInResponse>(nullptr, CircReply(coCkInResponse, std::move(body)));
}

// Paid is given as a positive amount; MakePayment turns its sign for the wire. The two locations
// are "Main Library" and "Branch Library" of TReceiptsConnection.
struct TPaidFee {
    int FineCode = 6;
    int64_t Paid = 800;
    int64_t NewBalance = 0;
    int Owning = 10000, Shelving = 10001;
};

// The totals are independent of Fees: nothing adds the fees up, so a test that needs matching sums
// must set both. With the defaults there are no entries, and the reply holds only the totals.
struct TPayment {
    int Scope = 2;
    int64_t Paid = 1250, NewBalance = 300;
    std::vector<TPaidFee> Fees;
    int SummaryCode = -1;  // a summary entry first instead of fees
    TDateTime PaidAt = EncodeDateTime(2026, 12, 15, 10, 30, 0, 0);
};

// A payment on an account as the server answers it (Ada Reader, P0012345).
inline std::unique_ptr<TXarPatAcctResponse> MakePayment(const TPayment& p)
{
    namespace bt = ber_tables;
    TBERValue body = TBERValue::Sequence(bt::T207);
    auto f = [&body](int tag) -> TBERValue& { return CircFieldForWrite(body, bt::T207, tag); };
    f(1) = TBERValue::Text("Ada Reader", TTagKind::TTbPChar);
    f(2) = TBERValue::Text("P0012345", TTagKind::TTbPChar);
    f(3) = TBERValue::Integer(1);
    f(5) = TBERValue::Integer(p.Scope);
    f(6) = CircAmountValue(p.NewBalance);
    f(7) = CircAmountValue(p.Paid);
    std::vector<TBERValue> entries;
    // Any code from 0 up adds the summary entry. Fees that are also set still follow it in the
    // same list, so a test wanting the summary alone leaves Fees empty.
    if (p.SummaryCode >= 0) {
        TBERValue summary = TBERValue::Sequence(bt::T201);
        CircFieldForWrite(summary, bt::T201, 1) = TBERValue::Integer(p.SummaryCode);
        CircFieldForWrite(summary, bt::T201, 2) = CircAmountValue(p.Paid);
        // The choice number tells the two kinds of entry apart: 0 for a summary, 1 for a fee.
        entries.push_back(TBERValue::Choice(0, std::move(summary)));
    }
    for (const TPaidFee& fee : p.Fees) {
        TBERValue data = TBERValue::Sequence(bt::T202);
        CircFieldForWrite(data, bt::T202, 1) = TBERValue::Text("39000001", TTagKind::TTbPChar);
        CircFieldForWrite(data, bt::T202, 5) = TBERValue::Integer(fee.Owning);
        CircFieldForWrite(data, bt::T202, 6) = TBERValue::Integer(fee.Shelving);
        CircFieldForWrite(data, bt::T202, 12) = CircAmountValue(fee.NewBalance);
        TBERValue entry = TBERValue::Sequence(bt::T203);
        CircFieldForWrite(entry, bt::T203, 1) = TBERValue::Text("Tolkien, J. R. R.", TTagKind::TTbPChar);
        CircFieldForWrite(entry, bt::T203, 2) = TBERValue::Text("The Hobbit", TTagKind::TTbPChar);
        CircFieldForWrite(entry, bt::T203, 4) = TBERValue::Integer(fee.FineCode);
        // A payment lowers the debt, so its amount goes out negative: the default Paid of 800 is
        // sent as -800. It is a plain integer here, while the balances use CircAmountValue.
        CircFieldForWrite(entry, bt::T203, 5) = TBERValue::Integer(-fee.Paid);
        CircFieldForWrite(entry, bt::T203, 6) = std::move(data);
        entries.push_back(TBERValue::Choice(1, std::move(entry)));
    }
    // Without entries the field is left out, so no empty list is sent.
    if (!entries.empty()) f(8) = TBERValue::SequenceOf(std::move(entries));
    f(10) = TBERValue::Text("R77", TTagKind::TTbPChar);
    f(11) = TBERValue::Integer(41);
    if (p.PaidAt != 0) SetCircDateTimeText(f(12), p.PaidAt);
    return std::make_unique<TXarPatAcctResponse>(nullptr, CircReply(coPatAcctResponse, std::move(body)));
}

// A window's connection: locations 10000 "Main Library" (the user's),
// 10001 "Branch Library", 20000 "Annex"; item classes 1 "Book" and 3
// "Audio-visual"; the patron phone format "(999) 999-9999" switched on.
class TReceiptsConnection : public testing_parameters::TFakeConnection {
public:
    TReceiptsConnection()
    {
        using namespace testing_parameters;
        General({Nested(2, {TItem{10000, "Main Library", 0, 1, 1, 1}, TItem{10001, "Branch Library", 0, 1, 1, 1},
                            TItem{20000, "Annex", 0, 1, 1, 2}}),
                 Flat(4, 10000), Nested(18, {TItem{1, "Book"}, TItem{3, "Audio-visual"}}), Flat(98, 1),
                 Flat(165, "(999) 999-9999")});
        // The item classes are supplied a second time, under the circulation package, in addition
        // to the general list above.
        Source.Arrive(pkCirculation, {Nested(18, {TItem{1, "Book"}, TItem{3, "Audio-visual"}})});
        // Until this line has run GetCirculationParameterSet returns null. The set receives a
        // pointer to this connection and, being a member, is destroyed before the base part of the
        // connection.
        parameters_ = std::make_unique<TCirculationParameters>(this);
    }
    // The connection keeps ownership; the pointer is valid only as long as the connection lives.
    TCirculationParameters* GetCirculationParameterSet() override { return parameters_.get(); }
    TCirculationParameters& Parameters() { return *parameters_; }

private:
    std::unique_ptr<TCirculationParameters> parameters_;
};

}  // namespace halvex::receipts_test
