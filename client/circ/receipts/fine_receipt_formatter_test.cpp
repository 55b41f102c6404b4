// The fine receipt's body: the payment type by scope, the patron block,
// the paid items' details with their locations, the amounts (negative ones
// left out), several payments summed, and the reprint text.

#include "client/circ/receipts/fine_receipt_formatter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/circ/receipts/receipt_replies_test_support.h"
#include "client/circ/receipts/receipts_test_support.h"
#include "client/protocol/circ/patron_activity_messages.h"

namespace halvex {
namespace {

namespace bt = ber_tables;
using receipts_test::CircReply;

using receipts_test::MakePayment;
using receipts_test::TPaidFee;
using receipts_test::TPayment;

// Each test gets a fresh fixture, and with it its own connection, whose parameters supply the
// location names.
class FineReceiptTest : public receipts_test::TReceiptTest {
protected:
    TReceiptLines Body(const TPayment& payment)
    {
        TReceiptLines lines;
        // With nullptr as the layout, the labels and switches come from the user's settings of the
        // fine kind, so a test changes the output by writing to those settings before it calls
        // this.
        TFineReceiptFormatter::AddPaymentLines(&connection.Parameters(), *MakePayment(payment), nullptr, lines);
        return lines;
    }
    receipts_test::TReceiptsConnection connection;
};

TEST_F(FineReceiptTest, TheWholeAccountPaidWithoutItems)
{
    // The default payment carries no paid items, so the payment date follows the blank line
    // directly. The receipt number shows two blanks because the default label already ends in one
    // and is joined to its value with another.
    const TReceiptLines lines = Body(TPayment{});
    const TReceiptLines expected = {"Payment Type: Account",
                                    "User: Ada Reader",
                                    "User ID: P0012345",
                                    "Receipt Number:  R77",
                                    "Transaction Ref Num: 41",
                                    " ",
                                    "Payment Date: " + receipts_test::ShortDateTime(TPayment{}.PaidAt),
                                    "Amount Paid: " + receipt_rules::FormatReceiptAmount(1250),
                                    "New Balance: " + receipt_rules::FormatReceiptAmount(300)};
    EXPECT_EQ(lines, expected);
}

TEST_F(FineReceiptTest, PaymentTypeFollowsTheScopeAndTheFirstEntrysFineCode)
{
    // Scope 1 takes its name from the summary's code, scope 0 from the first paid item's. Scope 5
    // gets no type even though a summary code is there.
    struct TCase {
        int Scope;
        int SummaryCode;
        bool Fee;
        const char* Expected;  // nullptr: no payment type line
    } cases[] = {
        {2, -1, false, "Payment Type: Account"},
        {1, 3, false, "Payment Type: Item Price Fee Category"},
        {0, -1, true, "Payment Type: Overdue Charge"},
        // One charge or a category named by nothing prints no type.
        {0, -1, false, nullptr},
        {1, -1, false, nullptr},
        {5, 3, false, nullptr},
    };
    for (const TCase& c : cases) {
        TPayment payment;
        payment.Scope = c.Scope;
        payment.SummaryCode = c.SummaryCode;
        if (c.Fee) payment.Fees.push_back(TPaidFee{});
        const TReceiptLines lines = Body(payment);
        // The payment type is the first line when it is printed, so a missing one shows as the
        // patron's name moving up to the front.
        if (c.Expected) EXPECT_EQ(lines.front(), c.Expected) << c.Scope;
        else EXPECT_EQ(lines.front(), "User: Ada Reader") << c.Scope;
    }
}

TEST_F(FineReceiptTest, PaidItemsShowTheirDetailsAndNegativeAmountsAreLeftOut)
{
    TPayment payment;
    payment.Scope = 0;
    payment.NewBalance = -500;
    // The two items paid 800 and 450, together the 1250 of the payment, and leave 0 and 150. A
    // balance of 0 is still printed: only negative ones are dropped.
    payment.Fees = {TPaidFee{6, 800, 0, 10000, 10001}, TPaidFee{23, 450, 150, 10000, 10000}};
    const TReceiptLines lines = Body(payment);
    auto has = [&lines](const std::string& line) { return std::count(lines.begin(), lines.end(), line); };
    EXPECT_EQ(has("Author: Tolkien, J. R. R."), 2);
    EXPECT_EQ(has("Title: The Hobbit"), 2);
    EXPECT_EQ(has("Item Barcode: 39000001"), 2);
    // Both locations where they differ, one where they are the same.
    EXPECT_EQ(has("Location: Main Library -- Branch Library"), 1);
    EXPECT_EQ(has("Location: Main Library"), 1);
    EXPECT_EQ(has("Amount Paid (For Item): " + receipt_rules::FormatReceiptAmount(800)), 1);
    EXPECT_EQ(has("New Balance (For Item): " + receipt_rules::FormatReceiptAmount(0)), 1);
    EXPECT_EQ(has("New Balance (For Item): " + receipt_rules::FormatReceiptAmount(150)), 1);
    EXPECT_EQ(has("Fine: Overdue"), 1);
    EXPECT_EQ(has("Fine: Damaged Item Replacement Fee"), 1);
    // The account's new balance is negative: no line.
    for (const std::string& line : lines) EXPECT_NE(line.rfind("New Balance: ", 0), 0u) << line;
    EXPECT_EQ(lines.back(), "Amount Paid: " + receipt_rules::FormatReceiptAmount(1250));

    // Switched off, the items go and the blank line after the patron block stays.
    CreateReceiptSettings(TReceiptKind::Fine)->WriteBool("PrintItemDetail", false);
    const TReceiptLines plain = Body(payment);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "Fine: Overdue"), 0);
    // Type, name, ID, receipt number and reference fill indexes 0 to 4, which puts the blank line
    // at 5.
    EXPECT_EQ(plain[5], " ");
}

TEST_F(FineReceiptTest, SeveralPaymentsShowEachPatronBlockThenOneDateAndTheSums)
{
    TPayment first, second;
    first.Paid = 500;
    first.NewBalance = 700;
    second.Paid = 250;
    second.NewBalance = 450;
    // Only the second payment gets its own time, so the date line shows which of the two was used.
    second.PaidAt = EncodeDateTime(2026, 12, 15, 11, 0, 0, 0);
    auto a = MakePayment(first);
    auto b = MakePayment(second);
    // A plain object between the two payments must neither add lines nor end the walk before the
    // second.
    const TObject other;
    TReceiptLines lines;
    TFineReceiptFormatter::AddPaymentListLines(&connection.Parameters(), {a.get(), &other, b.get()}, nullptr, lines);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "User: Ada Reader"), 2);
    // Indexes counted back from the size would wrap round on a shorter list, so the test stops
    // here first.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Payment Date: " + receipts_test::ShortDateTime(second.PaidAt));
    EXPECT_EQ(lines[lines.size() - 2], "Amount Paid: " + receipt_rules::FormatReceiptAmount(750));
    // Balances are summed like the payments: 700 + 450 = 1150 here, 500 + 250 = 750 above.
    EXPECT_EQ(lines.back(), "New Balance: " + receipt_rules::FormatReceiptAmount(1150));
}

TEST_F(FineReceiptTest, TheReprintTextComesFromTheSettingsAndMayBeEmpty)
{
    EXPECT_EQ(TFineReceiptFormatter::GetReprintText(nullptr), "Reprinting Fine Receipt");
    // A stored empty string counts as a value and does not bring the default text back.
    CreateReceiptSettings(TReceiptKind::Fine)->WriteString("ReprintText", "");
    EXPECT_EQ(TFineReceiptFormatter::GetReprintText(nullptr), "");
}

}  // namespace
}  // namespace halvex
