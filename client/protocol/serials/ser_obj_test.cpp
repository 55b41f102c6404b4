// The reminder requests as the codec sends them and the reminder record as
// a search delivers it: optional fields left out, defaults of absent ones,
// and the date texts both ways.
#include "client/protocol/serials/ser_obj.h"

#include <gtest/gtest.h>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/record_factory.h"

namespace halvex {
namespace {

// Encodes the request and decodes the bytes again, so the tests see what a receiver would read and
// not the record in memory. It also checks the subsystem and operation before handing back the
// operation's own record.
TBERValue Sent(const TXarOvelRequest& request, int operation)
{
    const TBERValue wire = DecodePDU(EncodePDU(request.GetPDURecord()));
    EXPECT_EQ(PrivateSubsystemOf(wire), psSerials);
    EXPECT_EQ(PrivateOperationOf(wire), operation);
    return PrivateOperationRecordOf(wire);
}

TEST(SerialsReminderRequestsTest, AnAddRequestLeavesOutTheUnsetDateAndIssue)
{
    TXarSerialsAddRemindersRequest bare(nullptr);
    bare.SetRemark("Check the binding");
    const TBERValue plain = Sent(bare, kSerialsAddReminders);
    EXPECT_EQ(plain[0].GetInt(), -1);
    EXPECT_EQ(plain[1].GetInt(), -1);
    // Index 2 is tag 3, the date. It must be missing altogether, not present as an empty text.
    EXPECT_FALSE(plain[2].IsPresent());
    EXPECT_EQ(plain[3].GetText(), "Check the binding");
    EXPECT_FALSE(plain[4].IsPresent());

    TXarSerialsAddRemindersRequest full(nullptr);
    full.SetHoldingsId(4711);
    full.SetKind(1);
    full.SetIgnoreUntilDate(EncodeDateTime(2027, 3, 8, 14, 5, 9, 0));
    full.SetRemark("Ask the vendor");
    // Zero is chosen because a check for "no issue" against 0 instead of -1 would drop it.
    full.SetIssueId(0);
    const TBERValue sent = Sent(full, kSerialsAddReminders);
    EXPECT_EQ(sent[0].GetInt(), 4711);
    EXPECT_EQ(sent[1].GetInt(), 1);
    // Single-digit parts are padded: month 3, day 8, minute 5 and second 9 become 03, 08, 05 and
    // 09.
    EXPECT_EQ(sent[2].GetText(), "20270308140509");
    ASSERT_TRUE(sent[4].IsPresent());
    EXPECT_EQ(sent[4].GetInt(), 0);
}

TEST(SerialsReminderRequestsTest, IgnoreAndDeleteCarryTheReminder)
{
    const TBERValue ignore =
        Sent(TXarSerialsIgnoreRemindersRequest(nullptr, 12, EncodeDate(2027, 3, 8)), kSerialsIgnoreReminders);
    EXPECT_EQ(ignore[0].GetInt(), 12);
    // A date without a time still fills all 14 characters, with six zeros for midnight.
    EXPECT_EQ(ignore[1].GetText(), "20270308000000");
    const TBERValue gone = Sent(TXarSerialsDeleteRemindersRequest(nullptr, 13), kSerialsDeleteReminders);
    EXPECT_EQ(gone[0].GetInt(), 13);
}

TEST(SerialsReminderRecordTest, AbsentFieldsReadTheirDefaults)
{
    // The lookup below finds the class only after registration, so this comes first.
    RegisterSerialsRecordClasses();
    TBERValue body = TBERValue::Sequence(ber_tables::T370);
    // Indexes are tags less one: 2 is the title (tag 3), 6 the reminder date (tag 7) and 9 the
    // reminder id (tag 10). The other slots stay absent to show the defaults.
    body[2] = TBERValue::Text("Nature");
    body[6] = TBERValue::Text("20270301");
    body[9] = TBERValue::Integer(7);
    const TRecordClassCreator* create = FindRecordClass(kSerialsReminderSyntax);
    ASSERT_NE(create, nullptr);
    auto record = (*create)(kSerialsReminderSyntax, std::move(body));
    auto* reminder = dynamic_cast<TXarRecSerialsReminders*>(record.get());
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(reminder->GetTitle(), "Nature");
    EXPECT_EQ(reminder->GetHoldingsId(), -1);
    EXPECT_EQ(reminder->GetIssueId(), -1);
    EXPECT_EQ(reminder->GetClaimCount(), 0);
    EXPECT_EQ(reminder->GetReminderId(), 7);
    EXPECT_EQ(reminder->GetReminderDate(), EncodeDate(2027, 3, 1));
    EXPECT_EQ(reminder->GetRemarks(), "");
}

TEST(SerialsReminderRecordTest, DateTexts)
{
    // The last four give 0 for different reasons: seven characters, no characters, month 13, and
    // an "x" within the month digits.
    const struct {
        const char* Text;
        TDateTime Expected;
    } cases[] = {
        {"20270301", EncodeDate(2027, 3, 1)},
        {"2027030114", EncodeDateTime(2027, 3, 1, 14, 0, 0, 0)},
        {"20270301143005", EncodeDateTime(2027, 3, 1, 14, 30, 5, 0)},
        {"2027031", 0},
        {"", 0},
        {"20271301", 0},
        {"2027x301", 0},
    };
    // Streaming the text names the failing case.
    for (const auto& c : cases) EXPECT_EQ(ParseSerialsDateText(c.Text), c.Expected) << c.Text;
    EXPECT_EQ(SerialsDateText(EncodeDateTime(2027, 12, 31, 23, 59, 58, 0)), "20271231235958");
}

}  // namespace
}  // namespace halvex
