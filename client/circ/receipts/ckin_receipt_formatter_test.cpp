// The check-in receipt's body under the user's settings and the server's
// layout, compared line by line: missing dates and locations, the switches
// of the dates, the locations shown, masking, and a reply without its
// title part.

#include "client/circ/receipts/ckin_receipt_formatter.h"

#include <gtest/gtest.h>

#include <functional>

#include "client/circ/receipts/receipt_replies_test_support.h"
#include "client/circ/receipts/receipts_test_support.h"
#include "platform/registry/registry.h"

namespace halvex {
namespace {

using receipts_test::MakeCkInReply;
using receipts_test::ShortDate;
using receipts_test::ShortDateTime;
using receipts_test::TCkInReplyFields;

// The three moments differ in day and time, so a line that took the wrong date of the reply would
// not match.
const TDateTime kCkInOut = EncodeDateTime(2026, 11, 20, 11, 15, 0, 0);
const TDateTime kCkInDue = EncodeDateTime(2026, 12, 18, 23, 59, 0, 0);
const TDateTime kCkInBack = EncodeDateTime(2026, 12, 16, 10, 5, 30, 0);

// Builds the reply that the cases start from. Location 10000 prints as "Main Library" and 10001 as
// "Branch Library"; patron, title and item keep the defaults of the support type, which the
// expected lines spell out. Each call returns a new reply, so a case may change or reset parts
// freely.
TCkInReplyFields LoanedCkInReply()
{
    TCkInReplyFields f;
    f.Out = kCkInOut;
    f.Due = kCkInDue;
    f.CheckIn = kCkInBack;
    f.Bib->Owning = 10000;
    f.Bib->Shelving = 10001;
    f.TransactionRef = 41;
    return f;
}

class CkInReceiptTest : public receipts_test::TReceiptTest {
protected:
    // Runs the formatter on an empty list and returns just the body. Without a configuration the
    // labels come from the user's settings, so a test has to write those before it calls this.
    TReceiptLines Body(const TCkInReplyFields& fields, const ICircPrintoutConfig* config = nullptr)
    {
        TReceiptLines lines;
        TCkInReceiptFormatter::AddBodyLines(&connection.Parameters(), *MakeCkInReply(fields), config, lines);
        return lines;
    }
    receipts_test::TReceiptsConnection connection;
};

TEST_F(CkInReceiptTest, LinesBySettingAndReply)
{
    // These six lines come before the dates. Cases that change the patron, the author or the title
    // part cannot use them and write out their full list.
    const TReceiptLines head = {"User: Ben Borrower", "User ID: 21234000111222", "Author: Tolkien, J. R. R.",
                                "Title: The Hobbit", "Call Number: 823.912 TOL", "Item ID: 39000001"};
    // Works on a copy, so that one case's tail does not end up in the next case's lines.
    const auto with = [&head](TReceiptLines tail) {
        TReceiptLines lines = head;
        lines.insert(lines.end(), tail.begin(), tail.end());
        return lines;
    };
    // The generic parameter lets this one lambda fill both the reply and the settings column,
    // whose argument types differ.
    const auto none = [](auto&) {};
    struct TCase {
        const char* Label;
        std::function<void(TCkInReplyFields&)> Reply;
        std::function<void(TRegistryInterface&)> Settings;
        TReceiptLines Expected;
    };
    const TCase cases[] = {
        {"the default labels", none, none,
         with({"Checked Out Date: " + ShortDateTime(kCkInOut), "Due Date: " + ShortDateTime(kCkInDue),
               "Check In Date: " + ShortDateTime(kCkInBack), "Location: Main Library -- Branch Library",
               "Transaction Ref Num: 41"})},
        {"an item that was not on loan",
         [](TCkInReplyFields& f) {
             // The same value 0 has two outcomes under the user's settings: the checked-out and
             // due lines print "Unspecified", while the check-in line is left out.
             f.Out = 0;
             f.Due = 0;
             f.CheckIn = 0;
         },
         none,
         with({"Checked Out Date: Unspecified", "Due Date: Unspecified", "Location: Main Library -- Branch Library",
               "Transaction Ref Num: 41"})},
        {"the due date without its time, the owning location alone", none,
         [](TRegistryInterface& s) {
             // The two switches are independent: the due date loses its time while the other dates
             // keep theirs, and 0 locations to show means the owning one, not none.
             s.WriteBool("IncludeDueTime", false);
             s.WriteInteger("LocationsToShow", 0);
         },
         with({"Checked Out Date: " + ShortDateTime(kCkInOut), "Due Date: " + ShortDate(kCkInDue),
               "Check In Date: " + ShortDateTime(kCkInBack), "Location: Main Library", "Transaction Ref Num: 41"})},
        {"no shelving location", [](TCkInReplyFields& f) { f.Bib->Shelving = -1; },
         [](TRegistryInterface& s) { s.WriteString("CheckInDateFieldLabel", ""); },
         with({"Checked Out Date: " + ShortDateTime(kCkInOut), "Due Date: " + ShortDateTime(kCkInDue),
               "Location: Main Library -- Unspecified", "Transaction Ref Num: 41"})},
        {"neither location, the shelving one alone",
         [](TCkInReplyFields& f) {
             // Both locations are missing, but 1 selects the shelving one alone, so "Unspecified"
             // appears once and without the separator.
             f.Bib->Owning = -1;
             f.Bib->Shelving = -1;
         },
         [](TRegistryInterface& s) {
             s.WriteInteger("LocationsToShow", 1);
             s.WriteBool("IncludeCheckedOutTime", false);
             s.WriteBool("IncludeCheckInTime", false);
         },
         with({"Checked Out Date: " + ShortDate(kCkInOut), "Due Date: " + ShortDateTime(kCkInDue),
               "Check In Date: " + ShortDate(kCkInBack), "Location: Unspecified", "Transaction Ref Num: 41"})},
        {"a three-character barcode with four to show",
         [](TCkInReplyFields& f) {
             // The barcode is shorter than the four characters that stay visible, so nothing is
             // masked and no asterisks are added to fill it up.
             f.PatronBarcode = "P07";
             f.TransactionRef = 0;
         },
         [](TRegistryInterface& s) { s.WriteBool("ShowAllPatronBarcodeCharactersLabel", false); },
         {"User: Ben Borrower", "User ID: P07", "Author: Tolkien, J. R. R.", "Title: The Hobbit",
          "Call Number: 823.912 TOL", "Item ID: 39000001", "Checked Out Date: " + ShortDateTime(kCkInOut),
          "Due Date: " + ShortDateTime(kCkInDue), "Check In Date: " + ShortDateTime(kCkInBack),
          "Location: Main Library -- Branch Library", "Transaction Ref Num: 0"}},
        {"a fourteen-character barcode masked",
         none,
         [](TRegistryInterface& s) {
             // Fourteen characters less the four shown leave ten asterisks before 1222.
             s.WriteBool("ShowAllPatronBarcodeCharactersLabel", false);
             // A label stored as an empty text removes its line. That differs from a label that
             // was never stored, for which the default label is used.
             s.WriteString("DueDateFieldLabel", "");
             s.WriteString("TransactionRefNum", "");
         },
         {"User: Ben Borrower", "User ID: **********1222", "Author: Tolkien, J. R. R.", "Title: The Hobbit",
          "Call Number: 823.912 TOL", "Item ID: 39000001", "Checked Out Date: " + ShortDateTime(kCkInOut),
          "Check In Date: " + ShortDateTime(kCkInBack), "Location: Main Library -- Branch Library"}},
        // Only the lines that read the title part go.
        {"a reply without its title part", [](TCkInReplyFields& f) { f.Bib.reset(); }, none,
         {"User: Ben Borrower", "User ID: 21234000111222", "Item ID: 39000001",
          "Checked Out Date: " + ShortDateTime(kCkInOut), "Due Date: " + ShortDateTime(kCkInDue),
          "Check In Date: " + ShortDateTime(kCkInBack), "Transaction Ref Num: 41"}},
        {"no patron and no author",
         [](TCkInReplyFields& f) {
             // The labels are still set here; the lines go because their values are empty.
             // Clearing the barcode drops the whole patron ID line instead of leaving a bare
             // label.
             f.PatronName.clear();
             f.PatronBarcode.clear();
             f.Bib->Author.clear();
         },
         [](TRegistryInterface& s) { s.WriteString("LocationFieldLabel", ""); },
         {"Title: The Hobbit", "Call Number: 823.912 TOL", "Item ID: 39000001",
          "Checked Out Date: " + ShortDateTime(kCkInOut), "Due Date: " + ShortDateTime(kCkInDue),
          "Check In Date: " + ShortDateTime(kCkInBack), "Transaction Ref Num: 41"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TCheckInReceiptSetupRegistryInterface settings;
        // Settings outlast a single case, so they are cleared before each one; a label emptied by
        // one case would otherwise be missing in the next.
        receipts_test::ClearSettings(settings);
        c.Settings(settings);
        // The case changes a new reply each time, after its settings are in place, and the
        // formatter reads both only in the call below.
        TCkInReplyFields fields = LoanedCkInReply();
        c.Reply(fields);
        EXPECT_EQ(Body(fields), c.Expected);
    }
}

TEST_F(CkInReceiptTest, UnderTheServersLayoutTheCheckInDateLineAlwaysPrints)
{
    // Values are filled by position: 1 is the patron name label, 9 the check-in label with its
    // time switch at 13, 10 the location label with the choice of locations at 14, and 51 the
    // reference label. The labels left unset are empty, so patron ID, author, title, call number,
    // item ID and the other two dates print no line.
    TPrintoutValues values;
    values[1].Text = "Borrower:";
    values[9].Text = "Returned:";
    values[13].Boolean = true;
    values[10].Text = "Shelf:";
    values[14].Integer = 2;
    values[51].Text = "Ref:";
    const auto config = TCircPrintoutConfigFactory::CreateCheckInReceiptConfig(pkCheckInReceipt, values);
    // The settings' empty check-in label does not count under a layout.
    TCheckInReceiptSetupRegistryInterface().WriteString("CheckInDateFieldLabel", "");
    TCkInReplyFields fields = LoanedCkInReply();
    // The stored empty label would remove the "Returned:" line if the formatter mixed the user's
    // settings into a layout.
    EXPECT_EQ(Body(fields, config.get()),
              (TReceiptLines{"Borrower: Ben Borrower", "Returned: " + ShortDateTime(kCkInBack),
                             "Shelf: Main Library -- Branch Library", "Ref: 41"}));
    // Only the date changes, so the line must stay in its place and read "Unspecified".
    fields.CheckIn = 0;
    EXPECT_EQ(Body(fields, config.get()),
              (TReceiptLines{"Borrower: Ben Borrower", "Returned: Unspecified", "Shelf: Main Library -- Branch Library",
                             "Ref: 41"}));
    // The user's settings leave a missing check-in date out.
    EXPECT_EQ(Body(fields), (TReceiptLines{"User: Ben Borrower", "User ID: 21234000111222", "Author: Tolkien, J. R. R.",
                                           "Title: The Hobbit", "Call Number: 823.912 TOL", "Item ID: 39000001",
                                           "Checked Out Date: " + ShortDateTime(kCkInOut),
                                           "Due Date: " + ShortDateTime(kCkInDue),
                                           "Location: Main Library -- Branch Library", "Transaction Ref Num: 41"}));
}

}  // namespace
}  // namespace halvex
