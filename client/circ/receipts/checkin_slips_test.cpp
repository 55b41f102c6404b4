// The five check-in slips, one table each, compared line by line: the
// lines each slip prints in its order, the titles that print their label
// alone, address blocks, bookings, copy numbers and bill dates; then which
// slips a reply calls for and how they print, each as its own job.

#include "client/circ/receipts/checkin_slips.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/circ/receipts/checkin_slip_formatters.h"
#include "client/circ/receipts/receipt_replies_test_support.h"
#include "client/circ/receipts/receipts_test_support.h"
#include "utilities/settings/print_options.h"

namespace halvex {
namespace {

using receipts_test::MakeCkInReply;
using receipts_test::ShortDate;
using receipts_test::ShortDateTime;
using receipts_test::TBookingFields;
using receipts_test::TCkInReplyFields;
using receipts_test::TRequestFields;

// The check-in time carries a time of day and the expiry date is midnight. The expected lines
// therefore print the first with ShortDateTime and the second with ShortDate, so a formatter that
// mixes up the two forms fails.
const TDateTime kSlipBack = EncodeDateTime(2026, 12, 16, 10, 5, 30, 0);
const TDateTime kSlipExpires = EncodeDate(2026, 12, 30);

// A reply with every part a slip reads.
TCkInReplyFields FullSlipReply(int status)
{
    // The author, title, item barcode, borrower and request's patron come from the defaults of
    // TCkInReplyFields, so changing those defaults changes expected lines throughout this file.
    // Bib must be present by default, since the next lines write through it unchecked.
    TCkInReplyFields f;
    f.Status = status;
    f.Bib->Units = "1 book, 2 discs";
    f.Bib->Copy = 2;
    f.Bib->ItemClass = 1;
    // Both the part title and the root title are set in each full reply, yet neither prints under
    // the default labels. They appear in the cases that write PartTitleFieldLabel or
    // RootTitleFieldLabel.
    f.Bib->PartTitle = "Part one";
    f.Bib->RootTitle = "Middle-earth";
    // The in-transit slip depends on this part: with it reset, WhichSlipsAReplyCallsFor expects no
    // InTransit slip even though the status is unchanged.
    f.TransitTo = 10001;
    TRequestFields request;
    request.Address1 = "12 High Street";
    request.Address2 = "Springfield";
    request.Phone = "5551234567";
    request.Restrictions = "Reference only";
    request.Expires = kSlipExpires;
    f.Request = request;
    // A bill date calls for the billed slip and an agency location for the agency slip, beside the
    // slip that the status picks. That is why those two turn up in most expected lists below,
    // whatever status was passed in.
    f.BillDate = EncodeDate(2026, 12, 1);
    f.AgencyLocation = 20000;
    f.AgencyExpires = kSlipExpires;
    f.CheckIn = kSlipBack;
    f.TransactionRef = 41;
    return f;
}

// One row of a table. Reply edits a fresh FullSlipReply before it is encoded, Settings writes to
// settings that were just cleared, and Expected is the entire output: an extra, missing or
// reordered line fails the row.
struct TSlipCase {
    const char* Label;
    std::function<void(TCkInReplyFields&)> Reply;
    std::function<void(TRegistryInterface&)> Settings;
    TReceiptLines Expected;
};

// The generic parameter lets one lambda serve both as a Reply and as a Settings function.
const auto kNoChange = [](auto&) {};

class CheckInSlipTest : public receipts_test::TReceiptTest {
protected:
    // Runs each row through the formatter call given as body. The row's settings reach the
    // formatter only through the store for kind, so kind must be the one that the formatter in
    // body reads; otherwise the labels a row writes have no effect.
    template <class TBody>
    void RunSlipCases(TReceiptKind kind, int status, const std::vector<TSlipCase>& cases, TBody body)
    {
        for (const TSlipCase& c : cases) {
            SCOPED_TRACE(c.Label);
            const auto settings = CreateReceiptSettings(kind);
            // Clearing comes before the row's own writes. Without it a label set by one row, such
            // as "Part:", would still print in the rows after it.
            receipts_test::ClearSettings(*settings);
            c.Settings(*settings);
            TCkInReplyFields fields = FullSlipReply(status);
            c.Reply(fields);
            const auto reply = MakeCkInReply(fields);
            TReceiptLines lines;
            body(*reply, lines);
            EXPECT_EQ(lines, c.Expected);
        }
    }

    // Declared before phone, which takes its address: members are built in order of declaration
    // and destroyed in reverse, so the connection exists for as long as the phone formatter does.
    receipts_test::TReceiptsConnection connection;
    const TPatronPhoneFormatter phone{&connection};
};

TEST_F(CheckInSlipTest, InTransitSlip)
{
    const std::vector<TSlipCase> cases = {
        {"the default labels", kNoChange, kNoChange,
         {"Author: Tolkien, J. R. R.", "Title: The Hobbit", "Call Number: 823.912 TOL", "Units: 1 book, 2 discs",
          "Copy Number: 2", "Item Barcode: 39000001", "Logon Location: Main Library",
          "Shelving Location: Branch Library", "Transaction Ref Num: 41"}},
        {"copy 0, a part title label, no units",
         [](TCkInReplyFields& f) {
             // Copy number 0 and empty units each drop their whole line, label included. An empty
             // title is treated differently on the satisfied request and agency slips, where its
             // label still prints.
             f.Bib->Copy = 0;
             f.Bib->Units.clear();
         },
         [](TRegistryInterface& s) { s.WriteString("PartTitleFieldLabel", "Part:"); },
         {"Author: Tolkien, J. R. R.", "Title: The Hobbit", "Part: Part one", "Call Number: 823.912 TOL",
          "Item Barcode: 39000001", "Logon Location: Main Library", "Shelving Location: Branch Library",
          "Transaction Ref Num: 41"}},
        {"no transit part, no title part",
         [](TCkInReplyFields& f) {
             // Without these parts the slip shrinks to three lines. The item barcode, logon
             // location and transaction number do not come from the title part, so they stay.
             f.TransitTo.reset();
             f.Bib.reset();
         },
         kNoChange, {"Item Barcode: 39000001", "Logon Location: Main Library", "Transaction Ref Num: 41"}},
    };
    // With nullptr as the third argument, the labels come from the settings, or from the built-in
    // defaults where a row wrote none.
    RunSlipCases(TReceiptKind::InTransit, kCkInInTransit, cases, [&](const TXarCkInResponse& r, TReceiptLines& l) {
        TInTransitSlipFormatter::AddBodyLines(&connection.Parameters(), r, nullptr, l);
    });
}

TEST_F(CheckInSlipTest, RequestedInTransitSlip)
{
    // On this slip the transaction number stands between the patron's name and barcode. The
    // satisfied request slip prints it before the patron's name, so the two tests cannot share
    // this block.
    const TReceiptLines patronBlock = {"Patron Name: Hill, Hana", "Transaction Ref Num: 41",
                                       "Patron Barcode: 21234000567890"};
    const TReceiptLines head = {"Author: Tolkien, J. R. R.", "Title: The Hobbit", "Call Number: 823.912 TOL",
                                "Units: 1 book, 2 discs", "Copy Number: 2", "Item Barcode: 39000001",
                                "Logon Location: Main Library", "Item Class: Book"};
    const auto join = [](std::initializer_list<TReceiptLines> parts) {
        TReceiptLines all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::vector<TSlipCase> cases = {
        {"the default labels", kNoChange, kNoChange,
         join({head, patronBlock,
               {"Patron Address:", " 12 High Street", " Springfield", "Patron Phone: (555) 123-4567",
                "Pickup Location: Branch Library", "Check In Date: " + ShortDateTime(kSlipBack),
                "Restrictions: Reference only"}})},
        // The address block prints whenever its label is set.
        {"a patron without address lines, a phone of the wrong length, no pickup location",
         [](TCkInReplyFields& f) {
             // Both address lines are emptied but the label is still set, so the block prints its
             // label and two blank lines. The satisfied request slip drops the block in the same
             // situation.
             f.Request->Address1.clear();
             f.Request->Address2.clear();
             // Ten digits are laid out, 5551234567 becoming (555) 123-4567, while a number of
             // another length prints as it stands.
             f.Request->Phone = "555-1234";
             // A pickup location without a name to show prints as its number, here -1; the line is
             // not dropped. A check-in date of 0, set below, does drop its line.
             f.Request->Pickup = -1;
             f.Request->Restrictions.clear();
             f.CheckIn = 0;
         },
         kNoChange,
         join({head, patronBlock,
               {"Patron Address:", " ", " ", "Patron Phone: 555-1234", "Pickup Location: -1"}})},
        {"the root title above the title, the barcode masked, an unknown item class",
         [](TCkInReplyFields& f) { f.Bib->ItemClass = 7; },
         [](TRegistryInterface& s) {
             // The root title prints just above the title, under whatever label is set. Giving it
             // "Title:" yields two lines with the same label, the root title first.
             s.WriteString("RootTitleFieldLabel", "Title:");
             // Masking keeps the length of the barcode. With no count of visible characters set,
             // the last four remain: the 14 characters of 21234000567890 become ten asterisks and
             // 7890.
             s.WriteBool("ShowAllPatronBarcodeCharactersLabel", false);
             // An empty label switches off the whole address block, not just the label: the two
             // address lines, which the reply still holds, go with it.
             s.WriteString("PatronAddressLabel", "");
         },
         {"Author: Tolkien, J. R. R.", "Title: Middle-earth", "Title: The Hobbit", "Call Number: 823.912 TOL",
          "Units: 1 book, 2 discs", "Copy Number: 2", "Item Barcode: 39000001", "Logon Location: Main Library",
          "Patron Name: Hill, Hana", "Transaction Ref Num: 41", "Patron Barcode: **********7890",
          "Patron Phone: (555) 123-4567", "Pickup Location: Branch Library",
          "Check In Date: " + ShortDateTime(kSlipBack), "Restrictions: Reference only"}},
    };
    RunSlipCases(TReceiptKind::InTransitRequested, kCkInRequestedInTransit, cases,
                 [&](const TXarCkInResponse& r, TReceiptLines& l) {
                     // Unlike the in-transit slip, this one prints a patron's phone number, so it
                     // also takes the phone formatter.
                     TInTransitRequestedSlipFormatter::AddBodyLines(&connection.Parameters(), r, nullptr, l, &phone);
                 });
}

TEST_F(CheckInSlipTest, SatisfiedRequestSlip)
{
    // The parts are split where rows differ: the expiration date goes between middle and patron,
    // and the address block between patron and tail. Each row can then leave out either one
    // without repeating the rest.
    const TReceiptLines middle = {"Copy Number: 2", "Item Barcode: 39000001", "Logon Location: Main Library",
                                  "Item Class: Book", "Transaction Ref Num: 41"};
    const TReceiptLines patron = {"Patron Name: Hill, Hana", "Patron Barcode: 21234000567890"};
    const TReceiptLines tail = {"Patron Phone: (555) 123-4567", "Pickup Location: Branch Library",
                                "Check In Date: " + ShortDateTime(kSlipBack), "Restrictions: Reference only"};
    const auto join = [](std::initializer_list<TReceiptLines> parts) {
        TReceiptLines all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const TReceiptLines head = {"Author: Tolkien, J. R. R.", "Title: The Hobbit", "Call Number: 823.912 TOL",
                                "Units: 1 book, 2 discs"};
    const std::vector<TSlipCase> cases = {
        {"the default labels", kNoChange, kNoChange,
         join({head, middle, {"Request Expiration Date: " + ShortDate(kSlipExpires)}, patron,
               {"Patron Address:", " 12 High Street", " Springfield"}, tail})},
        // No address lines: no block; an empty title: its label alone.
        {"no address, an empty title",
         [](TCkInReplyFields& f) {
             // Both address lines must be empty for the block to vanish. The next row clears only
             // the first and gets the label, a blank line and the second address line.
             f.Request->Address1.clear();
             f.Request->Address2.clear();
             f.Bib->Title.clear();
         },
         kNoChange,
         join({{"Author: Tolkien, J. R. R.", "Title:", "Call Number: 823.912 TOL", "Units: 1 book, 2 discs"}, middle,
               {"Request Expiration Date: " + ShortDate(kSlipExpires)}, patron, tail})},
        {"one address line is enough; the root title by its own label",
         [](TCkInReplyFields& f) { f.Request->Address1.clear(); },
         [](TRegistryInterface& s) { s.WriteString("RootTitleFieldLabel", "Series:"); },
         join({{"Author: Tolkien, J. R. R.", "Series: Middle-earth", "Title: The Hobbit", "Call Number: 823.912 TOL",
                "Units: 1 book, 2 discs"},
               middle, {"Request Expiration Date: " + ShortDate(kSlipExpires)}, patron,
               {"Patron Address:", " ", " Springfield"}, tail})},
        // A booking says when the item is wanted: no expiration date.
        {"a booking",
         [](TCkInReplyFields& f) { f.Request->Booking = TBookingFields{EncodeDate(2027, 1, 4)}; }, kNoChange,
         join({head, middle, patron, {"Patron Address:", " 12 High Street", " Springfield"}, tail})},
    };
    RunSlipCases(TReceiptKind::SatisfiedRequest, kCkInHeldForRequest, cases,
                 [&](const TXarCkInResponse& r, TReceiptLines& l) {
                     TSatisfiedRequestSlipFormatter::AddBodyLines(&connection.Parameters(), r, nullptr, l, &phone);
                 });
}

TEST_F(CheckInSlipTest, BookingLinesAfterTheBody)
{
    // Midnight means a whole day and prints as a date alone; the other three times print with
    // their time of day. Four different values also show up a booking time printed under the wrong
    // label.
    const TDateTime midnight = EncodeDate(2027, 1, 4);
    const TDateTime half2 = EncodeDateTime(2027, 1, 4, 14, 30, 0, 0);
    const TDateTime end = EncodeDateTime(2027, 1, 6, 12, 0, 0, 0);
    const TDateTime inspected = EncodeDateTime(2027, 1, 6, 16, 0, 0, 0);
    const std::vector<TSlipCase> cases = {
        {"four times and two lines of notes",
         [&](TCkInReplyFields& f) {
             // The fields are prep start, start, end, inspection end and notes. Notes of two lines
             // put the label on a line of its own with the text below, split at the line break; a
             // single line of notes follows its label directly, as the next row shows.
             f.Request->Booking = TBookingFields{midnight, half2, end, inspected, "Projector\r\nBring the cables"};
         },
         kNoChange,
         {"Prep Start Time: " + ShortDate(midnight), "Start Time: " + ShortDateTime(half2),
          "End Time: " + ShortDateTime(end), "Inspection End Time: " + ShortDateTime(inspected), "Notes:",
          "Projector", "Bring the cables"}},
        {"notes on one line, a label removed, a time the booking lacks",
         [&](TCkInReplyFields& f) { f.Request->Booking = TBookingFields{0, midnight, end, inspected, "Projector"}; },
         [](TRegistryInterface& s) { s.WriteString("EndTimeFieldLabel", ""); },
         {"Start Time: " + ShortDate(midnight), "Inspection End Time: " + ShortDateTime(inspected),
          "Notes: Projector"}},
        {"no booking", kNoChange, kNoChange, {}},
    };
    // The same table runs against both slips that can carry a booking. Each run writes to the
    // settings of its own kind, so the two formatters must agree on label names, defaults and
    // order.
    RunSlipCases(TReceiptKind::SatisfiedRequest, kCkInHeldForRequest, cases,
                 [&](const TXarCkInResponse& r, TReceiptLines& l) {
                     // Only the booking lines are added here, not the body. A reply without a
                     // booking must leave the list empty, so the call needs no check before it.
                     TSatisfiedRequestSlipFormatter::AddBookingLines(r, l, nullptr);
                 });
    RunSlipCases(TReceiptKind::InTransitRequested, kCkInRequestedInTransit, cases,
                 [&](const TXarCkInResponse& r, TReceiptLines& l) {
                     TInTransitRequestedSlipFormatter::AddBookingLines(r, l, nullptr);
                 });
}

TEST_F(CheckInSlipTest, BilledMaterialSlip)
{
    // The patron here is the borrower who was billed, Ben Borrower, and not Hana Hill from the
    // request part that the same reply carries.
    const TReceiptLines head = {"Author: Tolkien, J. R. R.", "Title: The Hobbit",     "Call Number: 823.912 TOL",
                                "Units: 1 book, 2 discs",    "Copy Number: 2",        "Item Barcode: 39000001",
                                "Logon Location: Main Library", "Transaction Ref Num: 41", "Patron Name: Ben Borrower"};
    const auto with = [&head](TReceiptLines tail) {
        TReceiptLines lines = head;
        lines.insert(lines.end(), tail.begin(), tail.end());
        return lines;
    };
    const TDateTime billedAt = EncodeDateTime(2026, 12, 1, 8, 45, 0, 0);
    const std::vector<TSlipCase> cases = {
        {"billed on a whole day", kNoChange, kNoChange,
         with({"Patron Barcode: 21234000111222", "Bill Date: " + ShortDate(EncodeDate(2026, 12, 1))})},
        {"billed at a time, the barcode masked", [&](TCkInReplyFields& f) { f.BillDate = billedAt; },
         [](TRegistryInterface& s) {
             // With three characters to show, 21234000111222 becomes eleven asterisks and 222. The
             // count matters only because showing all characters is switched off on the line above
             // it.
             s.WriteBool("ShowAllPatronBarcodeCharactersLabel", false);
             s.WriteInteger("PatronBarcodeCharactersToShowLabel", 3);
         },
         with({"Patron Barcode: ***********222", "Bill Date: " + ShortDateTime(billedAt)})},
        {"no bill date, no patron barcode",
         [](TCkInReplyFields& f) {
             // A bill date of 0 is still present in the reply but prints no line. Resetting the
             // field, as WhichSlipsAReplyCallsFor does, instead takes away the reason for the
             // slip.
             f.BillDate = 0;
             f.PatronBarcode.clear();
         },
         kNoChange, head},
    };
    RunSlipCases(TReceiptKind::BilledMaterial, -1, cases, [&](const TXarCkInResponse& r, TReceiptLines& l) {
        TBilledMaterialSlipFormatter::AddBodyLines(&connection.Parameters(), r, nullptr, l);
    });
}

TEST_F(CheckInSlipTest, AgencyRequestedSlip)
{
    // The reply has a request part with a patron, but this slip prints none of it: no name,
    // barcode, address or phone.
    const TReceiptLines tail = {"Call Number: 823.912 TOL",    "Units: 1 book, 2 discs", "Copy Number: 2",
                                "Item Barcode: 39000001",      "Logon Location: Main Library", "Item Class: Book",
                                "Request Expiration Date: " + ShortDate(kSlipExpires), "Requesting Location: Annex"};
    // Takes its argument by value, so the shared tail is appended to a copy and stays the same for
    // each row.
    const auto with = [&tail](TReceiptLines head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::vector<TSlipCase> cases = {
        {"the default labels", kNoChange, kNoChange, with({"Author: Tolkien, J. R. R.", "Title: The Hobbit"})},
        {"an empty title prints its label; the root title under Title:",
         [](TCkInReplyFields& f) { f.Bib->Title.clear(); },
         [](TRegistryInterface& s) { s.WriteString("RootTitleFieldLabel", "Title:"); },
         with({"Author: Tolkien, J. R. R.", "Title: Middle-earth", "Title:"})},
    };
    RunSlipCases(TReceiptKind::AgencyRequest, -1, cases, [&](const TXarCkInResponse& r, TReceiptLines& l) {
        TAgencyRequestSlipFormatter::AddBodyLines(&connection.Parameters(), r, nullptr, l);
    });
}

// ------------------------------------------------------------ printing

struct TRecordingWrapperPrinter : IWrapperPrinter {
    // The texts are copied out of the request, so the record can be checked after the reply is
    // gone.
    struct TCall {
        std::string Patron;
        std::string Title;
        std::string Barcode;
    };
    std::vector<TCall> Calls;
    void PrintWrapper(const TXarCircCkinRequestInfo& request, const std::string& title,
                      const std::string& itemBarcode, IParameterConnection*) override
    {
        Calls.push_back({request.GetPatronName(), title, itemBarcode});
    }
};

TCheckInSlipOptions AllSlipOptions()
{
    // Three options start out false and are set here; the other four are true by default. Rows
    // below then only need to switch something off.
    TCheckInSlipOptions o;
    o.RequestWrapper = true;
    o.RequestWrapperAtAnyLocation = true;
    o.AgencyRequested = true;
    return o;
}

TEST_F(CheckInSlipTest, WhichSlipsAReplyCallsFor)
{
    using S = TCheckInSlip;
    struct TCase {
        const char* Label;
        int Status;
        std::function<void(TCkInReplyFields&)> Reply;
        // Applied on top of AllSlipOptions, so a row without changes has everything ticked and its
        // list is limited by the reply alone.
        std::function<void(TCheckInSlipOptions&)> Options;
        std::vector<S> Expected;
    };
    const auto none = [](auto&) {};
    // The status picks at most one of the first three slips; billed and agency slips depend on
    // their own parts. Plain in-transit gets no wrapper although the reply holds a request. A held
    // item gets its wrapper from either wrapper option, a travelling one only from
    // RequestWrapperAtAnyLocation. Without the title part nothing prints.
    const TCase cases[] = {
        {"in transit, everything wanted", kCkInInTransit, none, none,
         {S::InTransit, S::BilledMaterial, S::AgencyRequested}},
        {"requested in transit", kCkInRequestedInTransit, none, none,
         {S::RequestedInTransit, S::BilledMaterial, S::RequestWrapper, S::AgencyRequested}},
        {"held here", kCkInHeldForRequest, none, none,
         {S::SatisfiedRequest, S::BilledMaterial, S::RequestWrapper, S::AgencyRequested}},
        // Travelling on, only "at any location" prints the wrapper.
        {"requested in transit, the wrapper only here", kCkInRequestedInTransit, none,
         [](TCheckInSlipOptions& o) { o.RequestWrapperAtAnyLocation = false; },
         {S::RequestedInTransit, S::BilledMaterial, S::AgencyRequested}},
        {"held here, the wrapper at any location only", kCkInHeldForRequest, none,
         [](TCheckInSlipOptions& o) { o.RequestWrapper = false; },
         {S::SatisfiedRequest, S::BilledMaterial, S::RequestWrapper, S::AgencyRequested}},
        {"held here, nothing ticked", kCkInHeldForRequest, none,
         [](TCheckInSlipOptions& o) { o = TCheckInSlipOptions{false, false, false, false, false, false, false}; },
         {}},
        {"in transit without the transit part", kCkInInTransit, [](TCkInReplyFields& f) { f.TransitTo.reset(); },
         none, {S::BilledMaterial, S::AgencyRequested}},
        {"held here without the request part", kCkInHeldForRequest,
         [](TCkInReplyFields& f) {
             // Each reset removes its own slips: the request part takes the satisfied request slip
             // and the wrapper, the bill date the billed slip, the agency location the agency
             // slip. The status alone calls for nothing.
             f.Request.reset();
             f.BillDate.reset();
             f.AgencyLocation.reset();
         },
         none, {}},
        {"no title part: no slip at all", kCkInRequestedInTransit, [](TCkInReplyFields& f) { f.Bib.reset(); }, none,
         {}},
        {"the first-start options: no wrapper, no agency slip", kCkInHeldForRequest, none,
         [](TCheckInSlipOptions& o) { o = TCheckInSlipOptions::FromPrintOptions(TPrintOptions()); },
         {S::SatisfiedRequest, S::BilledMaterial}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TCkInReplyFields fields = FullSlipReply(c.Status);
        c.Reply(fields);
        TCheckInSlipOptions options = AllSlipOptions();
        c.Options(options);
        // Comparing whole vectors checks the printing order as well as the choice.
        EXPECT_EQ(CheckInSlipsFor(*MakeCkInReply(fields), options), c.Expected);
    }
}

TEST_F(CheckInSlipTest, EachSlipPrintsAsItsOwnJobInOrder)
{
    // Written to the billed slip's own settings before printing. The satisfied request slip is
    // checked to keep its single copy, so the number must not spread from one slip to another.
    TBilledMaterialSlipSetupRegistryInterface().WriteInteger("CopiesToPrint", 2);
    TCkInReplyFields fields = FullSlipReply(kCkInHeldForRequest);
    fields.Request->Booking = TBookingFields{EncodeDate(2027, 1, 4)};
    const auto reply = MakeCkInReply(fields);
    TRecordingWrapperPrinter wrappers;
    const std::vector<TCheckInSlip> printed = PrintCheckInSlips(*reply, AllSlipOptions(), &connection, &wrappers);
    EXPECT_EQ(printed, (std::vector<TCheckInSlip>{TCheckInSlip::SatisfiedRequest, TCheckInSlip::BilledMaterial,
                                                  TCheckInSlip::RequestWrapper, TCheckInSlip::AgencyRequested}));
    // Four slips are answered but only three jobs reach the receipt printer, because the wrapper
    // goes to wrapperPrinter. Job 2 is therefore the agency slip, although it is the fourth slip
    // in the answer.
    ASSERT_EQ(printer->Jobs.size(), 3u);
    ASSERT_EQ(wrappers.Calls.size(), 1u);
    // The wrapper gets the patron of the request, not the borrower; the title and barcode are
    // those of the item checked in.
    EXPECT_EQ(wrappers.Calls[0].Patron, "Hill, Hana");
    EXPECT_EQ(wrappers.Calls[0].Title, "The Hobbit");
    EXPECT_EQ(wrappers.Calls[0].Barcode, "39000001");

    // Each job is its slip: heading, body (with the booking after it), ending.
    const auto texts = [&](size_t job) {
        std::vector<std::string> t;
        for (const auto& d : printer->Jobs[job].Draws) t.push_back(d.Text);
        return t;
    };
    const auto has = [&](size_t job, const std::string& text) {
        const auto t = texts(job);
        return std::find(t.begin(), t.end(), text) != t.end();
    };
    EXPECT_TRUE(has(0, "Requested Slip"));
    EXPECT_TRUE(has(0, "Prep Start Time: " + ShortDate(EncodeDate(2027, 1, 4))));
    EXPECT_TRUE(has(0, "Have a nice day!"));
    EXPECT_TRUE(has(1, "Billed Material Slip"));
    // Two copies are a property of one job. Printing the slip as two jobs would break the job
    // count above and shift the agency slip's index.
    EXPECT_EQ(printer->Jobs[1].Copies, 2);
    EXPECT_EQ(printer->Jobs[0].Copies, 1);
    // The agency slip shares its heading with the satisfied request slip, so the heading cannot
    // tell them apart; the requesting location on the next line does.
    EXPECT_TRUE(has(2, "Requested Slip"));
    EXPECT_TRUE(has(2, "Requesting Location: Annex"));
    // Built a second time from the same reply and settings, and expected to match the printed job
    // line for line from its first draw. What the job draws beyond these lines comes after them.
    const TReceiptLines lines = CheckInSlipLines(TCheckInSlip::SatisfiedRequest, *reply, &connection);
    EXPECT_EQ(texts(0).size(), lines.size() + 8);
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(texts(0)[i], lines[i]) << i;

    // Without a wrapper printer the wrapper is not printed and not answered.
    printer->Jobs.clear();
    // The options still ask for the wrapper, so its absence comes from the missing printer alone.
    // The answer lists what was printed, not what the reply called for, and the other slips keep
    // their order.
    EXPECT_EQ(PrintCheckInSlips(*reply, AllSlipOptions(), &connection, nullptr),
              (std::vector<TCheckInSlip>{TCheckInSlip::SatisfiedRequest, TCheckInSlip::BilledMaterial,
                                         TCheckInSlip::AgencyRequested}));
    EXPECT_EQ(printer->Jobs.size(), 3u);
}

}  // namespace
}  // namespace halvex
