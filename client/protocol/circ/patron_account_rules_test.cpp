// The account page's rules: enabling by category,
// self check and institution, the tab of the newest fee (ties to the first
// tab), the payment summary's alignment, the receipt file's layout, the
// renewal list of shared renewal keys and the e-mail recipient.

#include <gtest/gtest.h>

#include "client/protocol/circ/patron_account_rules.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/int_unit.h"

namespace halvex {
namespace {

using test::Element;

// Builds a record of the given schema from raw elements and decodes it through the factory. Schema
// 6 yields the account record and schema 3 the activity record. The result lives in held, so
// pointers to it or its items last no longer than this builder.
struct TAccountRulesRecord {
    TXarGenericRecord scratch;
    TPartialPtr<TXarGenericRecord> held;
    explicit TAccountRulesRecord(int schema)
    {
        TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(schema)), 1, 1, -1, true, scratch.GetRoot());
    }
    TXarTaggedElement* AddFee(int category, int location, TDateTime posted)
    {
        TXarTaggedElement* entry = scratch.GetRoot()->AddElement(Element(4, 20, 1));
        entry->AddElement(Element(4, 22, 1, ElementValue(int32_t(category))));
        entry->AddElement(Element(4, 27, 1, ElementValue(int32_t(location))));
        // A date of 0 adds no element at all, so the fee is decoded as one without a posted date.
        if (posted != 0) entry->AddElement(Element(4, 23, 1, ElementValue::FromDateTime(posted)));
        return entry;
    }
    // T has to match the schema given to the constructor; otherwise the cast yields nullptr, which
    // the tests catch with ASSERT_TRUE.
    template <class T>
    T* Build()
    {
        RegisterCirculationClasses();
        held = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, scratch.GetData());
        return dynamic_cast<T*>(held.get());
    }
};

// Each row names the selected category and fee, the payable cents, the self flag and the
// institution, followed by the expected states. Delete, Waive, Reinstate and Dispute share one
// expected value because they are enabled together. Payment has its own, since on the Summary it
// follows the payable cents alone.
TEST(AccountRules, EnablingByCategorySelfAndInstitution)
{
    TAccountRulesRecord b(6);
    // With current location 30012, 30500 belongs to the same institution (both give 3 when divided
    // by 10000) and 40001 does not (4).
    b.AddFee(6, 30500, 0);
    b.AddFee(6, 40001, 0);
    auto* record = b.Build<TXarPatAccountRecord>();
    ASSERT_TRUE(record);
    const TXarPatAccountItem* here = record->GetItems()[0].get();
    const TXarPatAccountItem* away = record->GetItems()[1].get();
    const TAccountInstitution on{true, 30012}, off{false, 30012};
    struct TCase {
        int Category;
        const TXarPatAccountItem* Current;
        int64_t Payable;
        bool Self;
        TAccountInstitution Institution;
        bool Adjust, ItemCommands, Payment;
    } cases[] = {
        {6, here, 0, true, on, true, true, true},
        {6, away, 0, true, on, true, false, false},
        {6, away, 0, true, off, true, true, true},
        {6, here, 0, false, on, false, false, false},
        {6, nullptr, 0, true, off, true, false, false},
        {0, nullptr, 150, true, on, true, false, true},
        {0, nullptr, 0, true, on, true, false, false},
        {0, nullptr, -5, true, on, true, false, false},
        {0, nullptr, 150, false, on, false, false, false},
    };
    // The row number is added to each message, because a failing check would otherwise not say
    // which case it came from.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        const TAccountButtons buttons = AccountButtonStates(c.Category, c.Current, c.Payable, c.Self, c.Institution);
        EXPECT_EQ(buttons.Adjust, c.Adjust) << i;
        EXPECT_EQ(buttons.Payment, c.Payment) << i;
        for (bool b2 : {buttons.Delete, buttons.Waive, buttons.Reinstate, buttons.Dispute}) EXPECT_EQ(b2, c.ItemCommands) << i;
    }
}

// In the tie, category 18 comes first among the fees but 6 comes first among the tabs, and tab 1
// must win: tab order decides, not entry order. Fees without a date leave the Summary open, as
// does a record without fees.
TEST(AccountRules, TheNewestFeeOpensItsTabTheFirstOnATie)
{
    const TDateTime monday = EncodeDateTime(2026, 12, 14, 9, 0, 0, 0);
    const TDateTime tuesday = EncodeDateTime(2026, 12, 15, 9, 0, 0, 0);
    struct TCase {
        std::vector<std::pair<int, TDateTime>> Fees;
        std::vector<int> Tabs;
        int Expected;
    } cases[] = {
        {{{6, monday}, {18, tuesday}}, {0, 6, 18}, 2},
        {{{18, tuesday}, {6, tuesday}}, {0, 6, 18}, 1},
        {{{6, 0}, {18, 0}}, {0, 6, 18}, 0},
        {{}, {0}, 0},
    };
    for (const TCase& c : cases) {
        TAccountRulesRecord b(6);
        for (const auto& [category, posted] : c.Fees) b.AddFee(category, 0, posted);
        auto* record = b.Build<TXarPatAccountRecord>();
        ASSERT_TRUE(record);
        EXPECT_EQ(NewestFeeTab(*record, c.Tabs), c.Expected);
    }
}

// The first table checks the padding alone: 1250 at width 4 fills it, 100 has three digits and
// gets one blank, and 50, 5 and 0 all get 4 - 2 = 2.
TEST(AccountRules, PaymentSummaryAlignsTheAmounts)
{
    struct TCase {
        int64_t Cents;
        int Width;
        int Padding;
    } cases[] = {
        {1250, 4, 0}, {50, 4, 2}, {5, 4, 2}, {0, 4, 2}, {100, 4, 1}, {99999, 5, 0}, {250, 5, 2},
    };
    for (const TCase& c : cases) EXPECT_EQ(PaymentSummaryPadding(c.Cents, c.Width), c.Padding) << c.Cents;

    TPaymentSummary summary{"Account Balance Due:", "New Account Balance:", 1250, 2000, 750, 0};
    // Paid is 2000 - 750 = 1250, so the widest amounts have four digits and the width is 4.
    const std::vector<std::string> lines = PaymentSummaryLines(summary);
    ASSERT_EQ(lines.size(), 5u);
    // Paid is tendered less change; every amount starts after label and tab.
    EXPECT_EQ(lines[0].rfind("Account Balance Due:\t", 0), 0u);
    // This label ends in a blank of its own before the tab, which must not be taken for padding.
    EXPECT_EQ(lines[1].rfind("Amount Tendered: \t", 0), 0u);
    // Looks only for the leading 12, which leaves the decimal separator open.
    EXPECT_NE(lines[2].find("12"), std::string::npos);
    // 7.50 among four-digit amounts: one blank; 0.00 below 1: W - 2 blanks.
    EXPECT_EQ(lines[3].rfind("Change Due to Patron: \t 7", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4].rfind("New Account Balance:\t  0", 0), 0u) << lines[4];
}

// The first text has every part; the second has no reprint text, header or footer. The reprint
// text takes its blank line with it when it is missing, but both separators around the body stay.
TEST(AccountRules, TheReceiptFileTextKeepsItsLayout)
{
    EXPECT_EQ(FeeReceiptFileText(false, "Reprinting Fine Receipt", {"Main Library"}, {"Paid 5.00"}, {"Thank you"}),
              " \r\nReprinting Fine Receipt\r\n \r\nMain Library\r\n \r\nPaid 5.00\r\n \r\nThank you\r\n");
    EXPECT_EQ(FeeReceiptFileText(true, "", {}, {"Card 1234"}, {}), "OCTOPUS\r\n \r\nCard 1234\r\n \r\n");
}

// The keys 0, 7, 7, 0, 9, 7 keep positions 0, 1, 3 and 4: both zeros, the first 7 and the 9.
// Repeats need not be neighbours, as the last 7 shows.
TEST(AccountRules, RenewalsSharingAKeyAreSentOnce)
{
    TAccountRulesRecord b(3);
    for (int key : {0, 7, 7, 0, 9, 7}) {
        TXarTaggedElement* item = b.scratch.GetRoot()->AddElement(Element(4, 1, 1));
        item->AddElement(Element(4, 111, 1, ElementValue(int32_t(key))));
    }
    auto* record = b.Build<TXarPatronActivityRecord>();
    ASSERT_TRUE(record);
    std::vector<TXarPatActivItem*> items;
    // The list hands out items by their base class, and the cast relies on list 1 holding activity
    // items. The pointers still belong to the record.
    for (const auto& item : *record->GetList(1)) items.push_back(static_cast<TXarPatActivItem*>(item.get()));
    ASSERT_EQ(items.size(), 6u);
    // Compares pointers, so the result must hold the very same items in their original order.
    const std::vector<TXarPatActivItem*> expected{items[0], items[1], items[3], items[4]};
    EXPECT_EQ(RenewalList(items), expected);
}

// The cases follow the search step by step. First indicator 1 wins although a 2 stands before it;
// an empty address under 1 gives way to 2; and "11" matches neither, so the first 271 is taken as
// the last resort.
TEST(AccountRules, TheEmailRecipientPrefersThePrimaryAddress)
{
    struct TCase {
        std::vector<std::pair<std::string, std::string>> Fields;  // indicators, subfield a
        const char* Expected;
    } cases[] = {
        {{{"2 ", "second@example.org"}, {"1 ", "first@example.org"}}, "first@example.org"},
        {{{"1 ", ""}, {"2 ", "second@example.org"}}, "second@example.org"},
        {{{"11", "odd@example.org"}, {"3 ", "third@example.org"}}, "odd@example.org"},
        {{}, ""},
    };
    for (const TCase& c : cases) {
        // The fields are appended in the order listed, which matters for the last resort, where
        // the first 271 wins.
        auto record = MakePartial<TMARCRec>();
        for (const auto& [indicators, address] : c.Fields)
            record->AppendTag("271", indicators, "\\a " + address);
        EXPECT_EQ(PatronEmailRecipient(record.get()), c.Expected);
    }
    // No record at all must give an empty recipient, just like a record without a 271.
    EXPECT_EQ(PatronEmailRecipient(nullptr), "");
}

}  // namespace
}  // namespace halvex
