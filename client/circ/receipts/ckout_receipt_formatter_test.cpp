// The check-out and renew receipt: the item lines of one response under the
// user's settings and the server's layout, compared line by line; and the
// sorter that orders a run's responses by due date or by patron and prints
// them as one receipt on the recording printer.

#include "client/circ/receipts/ckout_receipt_formatter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "client/circ/receipts/ckout_receipt_sorter.h"
#include "client/circ/receipts/receipt_replies_test_support.h"
#include "client/circ/receipts/receipts_test_support.h"
#include "platform/registry/registry.h"

namespace halvex {
namespace {

using receipts_test::MakeCkOutReply;
using receipts_test::ShortDate;
using receipts_test::ShortDateTime;
using receipts_test::TCkOutReplyFields;
using receipts_test::TReceiptsConnection;

// Formats single responses against a loopback connection. The sorter tests below derive from it
// and use the same connection for printing.
class CkOutReceiptTest : public receipts_test::TReceiptTest {
protected:
    TReceiptLines ItemLines(const TCkOutReplyFields& fields, const std::string& patron = "21234000567890",
                            const ICircPrintoutConfig* config = nullptr)
    {
        TReceiptLines lines;
        // The phone layout is taken from the test's own connection and handed over, so the result
        // does not depend on which connection is current.
        const TPatronPhoneFormatter phone(&connection);
        TCkOutReceiptFormatter::AddItemLines(patron, &connection.Parameters(), config, lines, *MakeCkOutReply(fields),
                                             &phone);
        return lines;
    }

    // The framework builds a new fixture object for every test, so no two tests share a
    // connection.
    TReceiptsConnection connection;
};

// Day and time differ between the two dates, so exchanged dates show up both with and without the
// time.
const TDateTime kCkOutOut = EncodeDateTime(2026, 12, 16, 9, 30, 0, 0);
const TDateTime kCkOutDue = EncodeDateTime(2027, 1, 13, 23, 59, 0, 0);

// Starts with a value for every line the receipt can print, and each case then takes away or
// changes what it is about. The name, title, author and call number not set here are the defaults
// of the support type.
TCkOutReplyFields FullCkOutReply()
{
    TCkOutReplyFields f;
    f.Phone = "5551234567";
    f.Out = kCkOutOut;
    f.Due = kCkOutDue;
    f.Owning = 10000;
    f.Shelving = 10001;
    f.TransactionRef = 77;
    return f;
}

// The whole list is compared, so the order counts too. The transaction reference comes before the
// dates here, whereas the check-in receipt prints it last.
TEST_F(CkOutReceiptTest, TheDefaultLabelsInTheirOrder)
{
    EXPECT_EQ(ItemLines(FullCkOutReply()),
              (TReceiptLines{"User: Ada Reader", "User ID: 21234000567890", "User Phone: (555) 123-4567",
                             "Author: Tolkien, J. R. R.", "Title: The Hobbit", "Call Number: 823.912 TOL",
                             "Item ID: 39000001", "Transaction Ref Num: 77",
                             "Checked-out Date: " + ShortDateTime(kCkOutOut), "Due Date: " + ShortDateTime(kCkOutDue),
                             "Location: Main Library -- Branch Library"}));
}

TEST_F(CkOutReceiptTest, LinesBySettingAndReply)
{
    struct TCase {
        const char* Label;
        // The two functions change the reply and the stored settings, the two inputs of the
        // formatter; the loop below applies both before it formats.
        std::function<void(TCkOutReplyFields&)> Reply;
        std::function<void(TRegistryInterface&)> Settings;
        TReceiptLines Expected;
    };
    const auto none = [](auto&) {};
    const TCase cases[] = {
        // Author, title, call number and item lines need a value.
        {"empty author with its label",
         [](TCkOutReplyFields& f) {
             // Clearing the values while the labels stay must remove both lines, without leaving a
             // bare "Author:" or "User Phone:".
             f.Author.clear();
             f.Phone.clear();
         },
         none,
         {"User: Ada Reader", "User ID: 21234000567890", "Title: The Hobbit", "Call Number: 823.912 TOL",
          "Item ID: 39000001", "Transaction Ref Num: 77", "Checked-out Date: " + ShortDateTime(kCkOutOut),
          "Due Date: " + ShortDateTime(kCkOutDue), "Location: Main Library -- Branch Library"}},
        {"author label stored empty", none,
         [](TRegistryInterface& s) {
             // The counterpart of the case above: the values are there and the labels are empty.
             // The expected lines are the same, since a line needs both halves.
             s.WriteString("AuthorFieldLabel", "");
             s.WriteString("PatronPhoneFieldLabel", "");
         },
         {"User: Ada Reader", "User ID: 21234000567890", "Title: The Hobbit", "Call Number: 823.912 TOL",
          "Item ID: 39000001", "Transaction Ref Num: 77", "Checked-out Date: " + ShortDateTime(kCkOutOut),
          "Due Date: " + ShortDateTime(kCkOutDue), "Location: Main Library -- Branch Library"}},
        {"equal location names print once",
         [](TCkOutReplyFields& f) { f.Shelving = 10000; }, none,
         {"User: Ada Reader", "User ID: 21234000567890", "User Phone: (555) 123-4567", "Author: Tolkien, J. R. R.",
          "Title: The Hobbit", "Call Number: 823.912 TOL", "Item ID: 39000001", "Transaction Ref Num: 77",
          "Checked-out Date: " + ShortDateTime(kCkOutOut), "Due Date: " + ShortDateTime(kCkOutDue),
          "Location: Main Library"}},
        // No location reads as its number; so does one that names none.
        {"a missing shelving location and an unknown owning one",
         [](TCkOutReplyFields& f) {
             // 30000 is a number for which the connection knows no name, and -1 stands for no
             // location at all. Both print as numbers, unlike on the check-in receipt, where -1
             // reads "Unspecified".
             f.Owning = 30000;
             f.Shelving = -1;
         },
         [](TRegistryInterface& s) { s.WriteString("CheckedOutDateFieldLabel", ""); },
         {"User: Ada Reader", "User ID: 21234000567890", "User Phone: (555) 123-4567", "Author: Tolkien, J. R. R.",
          "Title: The Hobbit", "Call Number: 823.912 TOL", "Item ID: 39000001", "Transaction Ref Num: 77",
          "Due Date: " + ShortDateTime(kCkOutDue), "Location: 30000 -- -1"}},
        {"the shelving location alone, then the owning one alone",
         [](TCkOutReplyFields& f) {
             // Both dates of 0 drop their lines even though their labels are set. The setting 1
             // then leaves the shelving location alone; the owning one alone follows in the next
             // case with the setting 0.
             f.Out = 0;
             f.Due = 0;
         },
         [](TRegistryInterface& s) { s.WriteInteger("LocationsToShow", 1); },
         {"User: Ada Reader", "User ID: 21234000567890", "User Phone: (555) 123-4567", "Author: Tolkien, J. R. R.",
          "Title: The Hobbit", "Call Number: 823.912 TOL", "Item ID: 39000001", "Transaction Ref Num: 77",
          "Location: Branch Library"}},
        {"a masked patron ID, a phone of the wrong length, dates without time, reference 0",
         [](TCkOutReplyFields& f) {
             // Seven digits do not fit the phone layout, so the text prints exactly as it came.
             // Reference 0 counts as a value and keeps its line.
             f.Phone = "555-1234";
             f.TransactionRef = 0;
         },
         [](TRegistryInterface& s) {
             // Ten of the fourteen characters turn into asterisks and 7890 stays visible.
             s.WriteBool("ShowAllPatronBarcodeCharactersLabel", false);
             s.WriteBool("IncludeCheckedOutTime", false);
             s.WriteBool("IncludeDueTime", false);
             s.WriteInteger("LocationsToShow", 0);
         },
         {"User: Ada Reader", "User ID: **********7890", "User Phone: 555-1234", "Author: Tolkien, J. R. R.",
          "Title: The Hobbit", "Call Number: 823.912 TOL", "Item ID: 39000001", "Transaction Ref Num: 0",
          "Checked-out Date: " + ShortDate(kCkOutOut), "Due Date: " + ShortDate(kCkOutDue), "Location: Main Library"}},
        {"no name, no labels for the reference and the location",
         [](TCkOutReplyFields& f) { f.PatronName.clear(); },
         [](TRegistryInterface& s) {
             // The patron ID line goes although the barcode is still passed in, because its label
             // is empty. The patron name goes for the opposite reason: its label stands but the
             // value was cleared.
             s.WriteString("TransactionRefNum", "");
             s.WriteString("LocationFieldLabel", "");
             s.WriteString("PatronIdFieldLabel", "");
         },
         {"User Phone: (555) 123-4567", "Author: Tolkien, J. R. R.", "Title: The Hobbit", "Call Number: 823.912 TOL",
          "Item ID: 39000001", "Checked-out Date: " + ShortDateTime(kCkOutOut),
          "Due Date: " + ShortDateTime(kCkOutDue)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TCheckOutRenewReceiptSetupRegistryInterface settings;
        c.Settings(settings);
        // A new reply for each case; the changes of an earlier case would otherwise add up.
        TCkOutReplyFields fields = FullCkOutReply();
        c.Reply(fields);
        EXPECT_EQ(ItemLines(fields), c.Expected);
        // Settings are cleared after each case so that the next one starts from the default
        // labels. EXPECT_EQ does not leave the loop on a mismatch, so this line is reached even
        // when a case fails.
        receipts_test::ClearSettings(settings);
    }
}

TEST_F(CkOutReceiptTest, TheServersLayoutTakesThePlaceOfTheSettings)
{
    // Only four labels are filled: 3 the author, 6 the item ID, 10 the location and 51 the
    // reference. The 1 at position 14 picks the shelving location, hence "Branch Library" alone.
    TPrintoutValues values;
    values[3].Text = "Written by:";
    values[6].Text = "Barcode:";
    values[51].Text = "Ref:";
    values[10].Text = "Shelf:";
    values[14].Integer = 1;
    const auto config = TCircPrintoutConfigFactory::CreateCheckOutReceiptConfig(pkCheckOutReceipt, values);
    // Every label the layout leaves empty removes its line, whatever the
    // settings hold.
    TCheckOutRenewReceiptSetupRegistryInterface().WriteString("AuthorFieldLabel", "Author:");
    // The patron's barcode is passed but the layout has no label for it, so no ID line appears.
    // "Written by:" in place of the stored "Author:" shows that the two sources are not mixed.
    EXPECT_EQ(ItemLines(FullCkOutReply(), "21234000567890", config.get()),
              (TReceiptLines{"Written by: Tolkien, J. R. R.", "Barcode: 39000001", "Ref: 77", "Shelf: Branch Library"}));
}

TEST_F(CkOutReceiptTest, TheDueDateHeadingNamesTheMonth)
{
    TReceiptLines lines;
    TCkOutReplyFields fields = FullCkOutReply();
    // The list is shared by three calls, each of which could append a line. The first adds the
    // heading, the second has no due date and the third has an empty label, so the size is still 1
    // at the end.
    TCkOutReceiptFormatter::AddDueDateHeading(*MakeCkOutReply(fields), lines, nullptr);
    EXPECT_EQ(lines, TReceiptLines{"Due Date: January 13, 2027"});
    fields.Due = 0;
    TCkOutReceiptFormatter::AddDueDateHeading(*MakeCkOutReply(fields), lines, nullptr);
    // From here on the label is stored empty, which is why the last call uses a reply that does
    // have a due date: only the label can stop it.
    TCheckOutRenewReceiptSetupRegistryInterface().WriteString("DueDateFieldLabel", "");
    TCkOutReceiptFormatter::AddDueDateHeading(*MakeCkOutReply(FullCkOutReply()), lines, nullptr);
    EXPECT_EQ(lines.size(), 1u);
}

// ------------------------------------------------------------------ sorter

class CkOutSorterTest : public CkOutReceiptTest {
protected:
    // A response of the title for a patron, due then.
    std::shared_ptr<TXarCkOutResponse> Due(const std::string& title, TDateTime due)
    {
        // Empties the values that would print lines the sorter tests do not look at. The patron's
        // barcode is not part of the response and is given to the sorter instead.
        TCkOutReplyFields f;
        f.Title = title;
        f.Author.clear();
        f.CallNumber.clear();
        f.PatronName.clear();
        f.Due = due;
        return MakeCkOutReply(f);
    }
    // Removes through the settings the lines that Due() cannot empty: patron ID, item ID,
    // reference and location. What remains of an item is its title and its due date, which is
    // enough to see the order. Tests call this before they print.
    void KeepOnlyTitleAndDue()
    {
        TCheckOutRenewReceiptSetupRegistryInterface s;
        for (const char* name : {"PatronIdFieldLabel", "ItemIdFieldLabel", "TransactionRefNum", "LocationFieldLabel"})
            s.WriteString(name, "");
        // With the time shown, items due on the same day can be told apart by their due lines.
        s.WriteBool("IncludeDueTime", true);
    }
    // The texts drawn from the first body line on, up to the footer's
    // first line (the ending's first empty line is drawn as ""), with
    // boldness and whether the line is indented.
    struct TDrawn {
        std::string Text;
        bool Bold;
        bool Indented;
        bool operator==(const TDrawn&) const = default;
    };
    // Returns up to count drawn lines from the first one whose text equals the given one. The
    // result is shorter, or empty when that text was never drawn, so callers compare the size
    // before they index into it.
    std::vector<TDrawn> Body(const std::string& first, size_t count)
    {
        std::vector<TDrawn> drawn;
        EXPECT_EQ(printer->Jobs.size(), 1u);
        // EXPECT_EQ records the failure and goes on, so an empty job list has to be caught before
        // the first job is read. ASSERT_EQ is no choice here, as it cannot be used in a function
        // that returns a value.
        if (printer->Jobs.empty()) return drawn;
        const auto& draws = printer->Jobs[0].Draws;
        // The margin is found as the smallest X drawn in the whole job, with -1 meaning that none
        // has been seen yet. A line counts as indented when it starts to the right of it, so no
        // fixed coordinate is assumed.
        int left = -1;
        for (const auto& d : draws)
            if (left < 0 || d.X < left) left = d.X;
        // If the text is not found, the index ends at the size of the list and the loop below adds
        // nothing.
        size_t i = 0;
        while (i < draws.size() && draws[i].Text != first) ++i;
        for (; i < draws.size() && drawn.size() < count; ++i)
            drawn.push_back({draws[i].Text, draws[i].Bold, draws[i].X > left});
        return drawn;
    }
};

TEST_F(CkOutSorterTest, ByDueDateEachDayIsABoldHeadingWithItsItemsIndented)
{
    KeepOnlyTitleAndDue();
    // The responses are added as January 2 at 10:00, January 1 at 17:00 and January 2 at 9:00.
    // They must print as Seventeen, Nine, Ten: first by day, then by time within the day.
    const TDateTime second10 = EncodeDateTime(2027, 1, 2, 10, 0, 0, 0);
    const TDateTime first17 = EncodeDateTime(2027, 1, 1, 17, 0, 0, 0);
    const TDateTime second09 = EncodeDateTime(2027, 1, 2, 9, 0, 0, 0);
    // The argument chooses the order: false sorts by due date, true groups by patron.
    TCkOutReceiptSorter sorter(false);
    EXPECT_FALSE(sorter.HasReceipts());
    sorter.AddResponse("P1", Due("Ten", second10));
    sorter.AddResponse("P1", Due("Seventeen", first17));
    sorter.AddResponse("P1", Due("Nine", second09));
    ASSERT_TRUE(sorter.HasReceipts());
    sorter.PrintSortedReceipt(&connection);
    // Printing empties the sorter, so the same responses cannot come out a second time.
    EXPECT_FALSE(sorter.HasReceipts());

    // Each day opens with a bold heading at the margin, with its items indented below. Two empty
    // lines part the items of one day, as between Nine and Ten, and a single blank follows each
    // day's group.
    const std::vector<TDrawn> expected = {
        {"Due Date: January 1, 2027", true, false},
        {"Title: Seventeen", false, true},
        {"Due Date: " + ShortDateTime(first17), false, true},
        {" ", false, false},  // between entries
        {"Due Date: January 2, 2027", true, false},
        {"Title: Nine", false, true},
        {"Due Date: " + ShortDateTime(second09), false, true},
        {"", false, true},
        {"", false, true},
        {"Title: Ten", false, true},
        {"Due Date: " + ShortDateTime(second10), false, true},
        {" ", false, false},
    };
    const std::vector<TDrawn> body = Body("Due Date: January 1, 2027", expected.size());
    // The loop below reads both lists with one index, so the test has to stop here if the lengths
    // differ.
    ASSERT_EQ(body.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(body[i].Text, expected[i].Text) << i;
        EXPECT_EQ(body[i].Bold, expected[i].Bold) << i;
        // For the blank line between entries only the text and the boldness count; where it starts
        // is left open.
        if (expected[i].Text != " ") { EXPECT_EQ(body[i].Indented, expected[i].Indented) << i; }
    }
    // The heading and ending of the receipt around the groups, as one job.
    const auto& draws = printer->Jobs[0].Draws;
    EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), [](const auto& d) { return d.Text == "Check-Out Receipt"; }));
    EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), [](const auto& d) { return d.Text == "Signature"; }));
}

TEST_F(CkOutSorterTest, ByPatronAPatronsLaterResponsesFollowTheFirstInReverseWithoutHeadings)
{
    KeepOnlyTitleAndDue();
    const TDateTime due = EncodeDateTime(2027, 1, 2, 10, 0, 0, 0);
    TCkOutReceiptSorter sorter(true);
    // All due dates are equal, so the order can only come from the patrons and from the order of
    // adding. A's later responses act as if each were put directly behind the first: one; one,
    // two; one, three, two.
    sorter.AddResponse("A", Due("A one", due));
    sorter.AddResponse("B", Due("B one", due));
    sorter.AddResponse("A", Due("A two", due));
    sorter.AddResponse("A", Due("A three", due));
    // Letter case counts.
    sorter.AddResponse("a", Due("small a", due));
    // There is one entry per response, not per patron, so A appears three times. The "a" added
    // last stays apart from A, because barcodes are compared with their letter case.
    EXPECT_EQ(sorter.PatronBarcodes(), (std::vector<std::string>{"A", "A", "A", "B", "a"}));
    sorter.PrintSortedReceipt(&connection);

    const std::string dueLine = "Due Date: " + ShortDateTime(due);
    // The lines run on without a day heading. Two empty lines part the responses of one patron,
    // and a single blank ends each patron's group.
    const std::vector<std::string> expected = {"Title: A one", dueLine, "", "", "Title: A three", dueLine, "", "",
                                               "Title: A two", dueLine, " ", "Title: B one", dueLine, " ",
                                               "Title: small a", dueLine, " "};
    const std::vector<TDrawn> body = Body("Title: A one", expected.size());
    ASSERT_EQ(body.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // No bold and no indented line may appear: both belong to the order by due date.
        EXPECT_EQ(body[i].Text, expected[i]) << i;
        EXPECT_FALSE(body[i].Bold) << i;
        EXPECT_FALSE(body[i].Indented) << i;
    }
}

TEST_F(CkOutSorterTest, ItPrintsOnceAndNotWithoutAConnection)
{
    KeepOnlyTitleAndDue();
    const TDateTime due = EncodeDateTime(2027, 1, 2, 10, 0, 0, 0);
    TCkOutReceiptSorter sorter(false);
    sorter.AddResponse("P1", Due("One", due));
    sorter.PrintSortedReceipt(&connection);
    ASSERT_EQ(printer->Jobs.size(), 1u);
    // A sorter serves one run only. After printing it takes no further response, so the second
    // call to print finds nothing and the number of jobs stays at 1.
    sorter.AddResponse("P1", Due("Two", due));
    EXPECT_FALSE(sorter.HasReceipts());
    sorter.PrintSortedReceipt(&connection);
    EXPECT_EQ(printer->Jobs.size(), 1u);

    TCkOutReceiptSorter unconnected(false);
    unconnected.AddResponse("P1", Due("One", due));
    // Printing without a connection makes no job and still uses the sorter up: the response is
    // dropped, not kept for a later attempt.
    unconnected.PrintSortedReceipt(nullptr);
    EXPECT_EQ(printer->Jobs.size(), 1u);
    EXPECT_FALSE(unconnected.HasReceipts());

    // No printer installed: nothing to print from the start.
    printer->Printers.clear();
    TCkOutReceiptSorter noPrinter(false);
    noPrinter.AddResponse("P1", Due("One", due));
    EXPECT_FALSE(noPrinter.HasReceipts());
}

TEST_F(CkOutSorterTest, AResponseOutlivesTheWindowThatReceivedIt)
{
    KeepOnlyTitleAndDue();
    TCkOutReceiptSorter sorter(false);
    // A weak pointer watches the response without keeping it alive, so it tells whether anyone
    // else still holds it.
    std::weak_ptr<TXarCkOutResponse> held;
    {
        // The window's own reference goes when the window is freed.
        auto windowsReply = Due("Kept", EncodeDateTime(2027, 1, 2, 10, 0, 0, 0));
        held = windowsReply;
        // The sorter must take its own share of the response here, since the local pointer ends
        // with this block.
        sorter.AddResponse("P1", windowsReply);
    }
    // The window's reference is gone by now, so the response can be alive only through the sorter.
    // Had the sorter kept a plain pointer, printing below would read freed memory.
    EXPECT_FALSE(held.expired());
    sorter.PrintSortedReceipt(&connection);
    ASSERT_EQ(printer->Jobs.size(), 1u);
    const auto& draws = printer->Jobs[0].Draws;
    // The title can only come from the kept response, so finding it shows that the response was
    // still whole when it was printed.
    EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), [](const auto& d) { return d.Text == "Title: Kept"; }));
}

}  // namespace
}  // namespace halvex
