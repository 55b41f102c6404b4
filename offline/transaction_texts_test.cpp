/*
 * Checks the transaction texts against literal strings, because the server parses the line to the
 * character. One table runs each transaction type through its text function and TransactionLine;
 * the other tests cover the list row, the rounding of amounts and the characters kept out of
 * fields. The expected displays have month-first dates, AM/PM times and a decimal point, so they
 * hold only under locale settings that give these.
 */
#include "offline/transaction_texts.h"

#include <string>

#include <gtest/gtest.h>

namespace halvex::tarvik {
namespace {

// The one-digit month and day show both forms: padded in the line (20240105) and unpadded in the
// row (1/5/2024).
const TDateTime kTime = EncodeDateTime(2024, 1, 5, 14, 32, 9, 0);
const TDateTime kSelected = EncodeDateTime(2024, 1, 6, 10, 0, 0, 0);

// Fields are one more than the separators, so a trailing ";" would count as an empty field.
int FieldCount(const std::string& line) {
    int count = 1;
    for (const char c : line) count += c == ';';
    return count;
}

// The texts are built while the table is initialised; the loop then checks Data through the whole
// line and Display on its own. The log-in has no text function and supplies an empty pair.
TEST(TransactionTextsTest, TheLineAndTheDisplayOfEveryType) {
    struct Case {
        int type;
        TTransactionTexts texts;
        const char* line;
        const char* display;
    } cases[] = {
        {ttLogIn, {"", ""}, "0;20240105143209;12;alice", ""},
        {ttCheckIn, CheckInTexts("31234000987654", std::nullopt), "1;20240105143209;12;alice;31234000987654",
         "Item: 31234000987654"},
        {ttCheckIn, CheckInTexts("31234000987654", kSelected),
         "1;20240105143209;12;alice;31234000987654;20240106100000",
         "Item: 31234000987654; Time: 1/6/2024 10:00:00 AM"},
        {ttCheckOut, LoanTexts("21234000456789", "31234000987654", TLoanKind::Regular),
         "2;20240105143209;12;alice;21234000456789;31234000987654;1",
         "Patron: 21234000456789; Item: 31234000987654; Type: Regular"},
        {ttCheckOut, LoanTexts("HKID:A1234563", "31234000987654", TLoanKind::InHouse),
         "2;20240105143209;12;alice;HKID:A1234563;31234000987654;2",
         "Patron: HKID:A1234563; Item: 31234000987654; Type: In-house"},
        {ttCheckOut, LoanTexts("21234000456789", "31234000987654", TLoanKind::Selected, kSelected),
         "2;20240105143209;12;alice;21234000456789;31234000987654;3;20240106100000",
         "Patron: 21234000456789; Item: 31234000987654; Type: Selected; Time: 1/6/2024 10:00:00 AM"},
        {ttRenewal, LoanTexts("21234000456789", kBatchRenewalItem, TLoanKind::Regular),
         "3;20240105143209;12;alice;21234000456789;-1;1", "Patron: 21234000456789; Item: Batch; Type: Regular"},
        {ttRenewal, LoanTexts(" ", "31234000987654", TLoanKind::Regular), "3;20240105143209;12;alice; ;31234000987654;1",
         "Patron:  ; Item: 31234000987654; Type: Regular"},
        {ttAddFee, AddFeeTexts("21234000456789", 3, "Lost card", TDecimalAmount::Parse("12.5")),
         "4;20240105143209;12;alice;21234000456789;3;1250",
         "Patron: 21234000456789; Category: Lost card; Amount: 12.5"},
        {ttPayment, PaymentTexts("21234000456789", TDecimalAmount::Parse("0.125")),
         "5;20240105143209;12;alice;21234000456789;12", "Patron: 21234000456789; Amount: 0.125"},
        {ttPayment, PaymentTexts("21234000456789", TDecimalAmount::Parse("-5")),
         "5;20240105143209;12;alice;21234000456789;-500", "Patron: 21234000456789; Amount: -5"},
        {ttNewPatron, NewPatronTexts("21234000111111"), "6;20240105143209;12;alice;21234000111111",
         "Patron: 21234000111111"},
        {ttUsageCount, UsageCountTexts("31234000987654"), "7;20240105143209;12;alice;31234000987654",
         "Item: 31234000987654"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TransactionLine(c.type, kTime, 12, "alice", c.texts.Data), c.line);
        EXPECT_EQ(c.texts.Display, c.display);
    }
    // A log-in has four fields and no ";" after the user; a check-in five,
    // or six with a time.
    EXPECT_EQ(FieldCount(cases[0].line), 4);
    // The counts are taken from the expected strings, which the loop has already compared with the
    // built lines.
    EXPECT_EQ(FieldCount(cases[1].line), 5);
    EXPECT_EQ(FieldCount(cases[2].line), 6);
    // A negative location is written with its sign, as a plain number.
    EXPECT_EQ(TransactionLine(ttLogIn, kTime, -1, "bob", ""), "0;20240105143209;-1;bob");
}

TEST(TransactionTextsTest, TheListRow) {
    // The expected row ends in a tab: an empty display still has its column.
    EXPECT_EQ(TransactionRow(0, ttLogIn, kTime, "Main Desk", "alice", ""),
              "0\tLog-in\t1/5/2024 14:32:09\tMain Desk\talice\t");
    EXPECT_EQ(TransactionRow(7, ttUsageCount, kTime, "<Unknown>", "bob", "Item: 3"),
              "7\tUsage Count\t1/5/2024 14:32:09\t<Unknown>\tbob\tItem: 3");
    const char* names[] = {"Log-in", "Check-in", "Check-out", "Renewal", "Add Fee", "Payment", "New Patron",
                           "Usage Count"};
    for (int type = 0; type < 8; ++type) EXPECT_EQ(TransactionTypeName(type), names[type]);
    // The first number past each end of the table must give an empty name, not a read outside it.
    EXPECT_EQ(TransactionTypeName(8), "");
    EXPECT_EQ(TransactionTypeName(-1), "");
}

// 0.125 and 0.135 are ties that go to the even neighbours 12 and 14, and the negative pair mirrors
// them. 0.1251 is just over a tie and goes up to 13; 0.0049999 is just under one and gives 0.
// 12.50 shows as 12.5, since the display drops trailing zeros.
TEST(TransactionTextsTest, AmountsInHundredthsRoundHalvesToEven) {
    struct Case {
        const char* amount;
        std::int64_t hundredths;
        const char* display;
    } cases[] = {
        {"12.5", 1250, "12.5"},   {"0.125", 12, "0.125"},  {"0.135", 14, "0.135"},   {"-5", -500, "-5"},
        {"-0.125", -12, "-0.125"}, {"-0.135", -14, "-0.135"}, {"0.1251", 13, "0.1251"}, {"12.50", 1250, "12.5"},
        {"0.005", 0, "0.005"},    {"0.015", 2, "0.015"},   {"0", 0, "0"},            {"0.0049999", 0, "0.0049999"},
        {"123456789.994999", 12345678999, "123456789.994999"},
    };
    for (const Case& c : cases) {
        const TDecimalAmount amount = TDecimalAmount::Parse(c.amount);
        EXPECT_EQ(AmountInHundredths(amount), c.hundredths) << c.amount;
        EXPECT_EQ(AmountDisplay(amount), c.display) << c.amount;
    }
    // Leaves the scaling loop on its second pass, when the divisor 100 exceeds twice the digits,
    // 10.
    EXPECT_EQ(AmountInHundredths({5, 30}), 0);
    // A negative scale stands for trailing zeros: 7 at scale -1 is 70, multiplied by ten three
    // times to reach 7000 hundredths.
    EXPECT_EQ(AmountInHundredths({7, -1}), 7000);
}

TEST(TransactionTextsTest, FieldsKeepSeparatorsAndControlCharactersOut) {
    // The literal is split after \x7f because the "b" would otherwise be read as another hex
    // digit. C2 85 is the control character U+0085 and must go as a whole, while C3 A9, a letter,
    // stays.
    EXPECT_EQ(WithoutRefused("ali;ce\r\n\t\x7f" "b\xC2\x85" "ob \xC3\xA9"), "alice" "bob \xC3\xA9");
    EXPECT_TRUE(IsRefusedInField(U';'));
    EXPECT_TRUE(IsRefusedInField(U'\n'));
    EXPECT_TRUE(IsRefusedInField(0x2028));
    EXPECT_FALSE(IsRefusedInField(U' '));
    EXPECT_FALSE(IsRefusedInField(U'-'));
}

}  // namespace
}  // namespace halvex::tarvik
