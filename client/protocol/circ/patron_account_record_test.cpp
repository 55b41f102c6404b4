// The patron account record: entries, the summary order with its exchange
// of "Checked Out Overdue", totals of balances in whole cents with and
// without institution accounting, record-level elements, fine-code names;
// and the deposit account record decoded through the record factory.

#include <gtest/gtest.h>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/circ/deposit_account_record.h"
#include "client/protocol/circ/fine_codes.h"
#include "client/protocol/circ/patron_account_record.h"
#include "client/protocol/circ/patron_activity_messages.h"
#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/exceptions.h"
#include "utilities/int_unit.h"

namespace halvex {

namespace bt = ber_tables;

namespace {

using test::Element;

// Builds a (4, tag) element holding digits divided by ten to the power of scale: "125" with scale
// 3 is 0.125, or 12.5 cents. The digits are text, so a case can reach the int64 limit without
// passing through a floating-point number.
std::unique_ptr<TXarTaggedElement> MoneyElement(int tag, const std::string& digits, int scale)
{
    auto e = Element(4, tag, 1);
    TIntUnitRecord amount;
    amount.Value = digits;
    amount.Unit.ScaleFactor = scale;
    e->SetIntUnitContent(&amount);
    return e;
}

// One account entry in short form. Balance and Amount are digit strings that Add writes with scale
// 2, so "250" stands for 2.50.
struct TFee {
    int Category;
    std::string Balance;  // cents
    int Location = 0;
    std::string Amount = "1";  // cents; the totals must never read it
};

// Assembles an account as a raw element tree, then has the record factory decode it, so the tests
// read a record made the way a received one would be. The decoded record is kept in held and Build
// returns a plain pointer into it: the builder must outlive every use of that pointer.
struct TAccountBuilder {
    TXarGenericRecord scratch;
    TPartialPtr<TXarGenericRecord> held;
    // The schema identifier goes in as element (1, 1) before any entry. The factory picks the
    // record class by it, and without it the cast in Build would have no account record to find.
    TAccountBuilder() { TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(6)), 1, 1, -1, true, scratch.GetRoot()); }
    TXarTaggedElement* Add(const TFee& fee)
    {
        TXarTaggedElement* entry = scratch.GetRoot()->AddElement(Element(4, 20, 1));
        // The fine record id is derived from the category, 106 for category 6, so entries of one
        // category share an id.
        entry->AddElement(Element(4, 21, 1, ElementValue(int32_t(100 + fee.Category))));
        entry->AddElement(Element(4, 22, 1, ElementValue(int32_t(fee.Category))));
        entry->AddElement(MoneyElement(24, fee.Amount, 2));
        entry->AddElement(MoneyElement(25, fee.Balance, 2));
        entry->AddElement(Element(4, 27, 1, ElementValue(int32_t(fee.Location))));
        return entry;
    }
    TXarPatAccountRecord* Build()
    {
        // Registration has to come before CreateRecord, which can only choose the account class
        // once that class is in the schema table.
        RegisterCirculationClasses();
        held = TXarGenericRecord::CreateRecord(GRS1RecordSyntax, scratch.GetData());
        auto* account = dynamic_cast<TXarPatAccountRecord*>(held.get());
        // Build returns a value, and ASSERT macros need a void function, so a failed cast is only
        // noted here. The callers check the pointer with ASSERT_TRUE before they use it.
        EXPECT_NE(account, nullptr);
        return account;
    }
};

// Reads the order through GetCategoryCount and GetCategory, the index interface, and not through
// GetSummaries.
std::vector<int> SummaryCategories(TXarPatAccountRecord& record)
{
    std::vector<int> categories;
    for (int i = 0; i < record.GetCategoryCount(); ++i) categories.push_back(record.GetCategory(i));
    return categories;
}

// Pins an exchange, not a move to the end. Entries 11, 6, 2 give summaries 2, 6, 11, where moving
// 11 to the end would give 6, 2, 11. Entries 6, 11, 6, 2 first reduce to 6, 11, 2 and then become
// 6, 2, 11. A lone 11 changes places with itself, and without an 11 the order of first occurrence
// stays.
TEST(PatronAccountRecord, SummariesComeInFirstOccurrenceWithCheckedOutOverdueExchangedWithTheLast)
{
    struct TCase {
        std::vector<int> Entries;
        std::vector<int> Summaries;
    };
    const std::vector<TCase> cases{
        {{6, 11, 6, 2}, {6, 2, 11}},
        {{11, 6, 2}, {2, 6, 11}},
        {{11}, {11}},
        {{3, 18}, {3, 18}},
        {{}, {}},
    };
    for (const TCase& c : cases) {
        TAccountBuilder b;
        for (int category : c.Entries) b.Add({category, "250"});
        TXarPatAccountRecord* record = b.Build();
        ASSERT_TRUE(record);
        EXPECT_EQ(SummaryCategories(*record), c.Summaries);
        // The first index past the end must give -1; for the case without entries that is index 0.
        EXPECT_EQ(record->GetCategory(static_cast<int>(c.Summaries.size())), -1);
    }
    // Repeated categories share one summary: the two entries of category 6 add up to 250 + 1000 =
    // 1250, and the 75 of category 11 stays out of it.
    TAccountBuilder b;
    b.Add({6, "250"});
    b.Add({11, "75"});
    b.Add({6, "1000"});
    TXarPatAccountRecord* record = b.Build();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetSummaries().front()->GetTotalCents(), 1250);
    EXPECT_EQ(record->GetItemsOfCategory(6).size(), 2u);
    // Both entries of category 6 carry id 106, so this confirms the category filter but does not
    // tell the two entries apart.
    EXPECT_EQ(record->GetItemsOfCategory(6)[1]->GetFineRecordId(), 106);
}

// One set of entries is read through each total, so every expected sum differs from its neighbour
// by exactly the entries a rule leaves out. The amounts of 999999 would show at once in a total
// that read element 24 in place of the balance.
TEST(PatronAccountRecord, TotalsAddBalancesInCentsLeavingOutDisputesWaivesAndForeignFees)
{
    TAccountBuilder b;
    b.Add({2, "500", 30001, "999999"});    // waived
    b.Add({1, "300", 30001, "999999"});    // disputed
    b.Add({6, "125", 30500, "999999"});    // here
    // Location 40001 divided by 10000 is 4, while the current location 30012 gives 3, so this
    // entry is foreign once accounting is on. 30500 also gives 3 and counts as here.
    b.Add({6, "1000", 40001, "999999"});   // another institution
    b.Add({11, "40", 30012, "999999"});    // still on loan
    b.Add({20, "300000000000", 30012});     // beyond 32 bits of cents
    TXarPatAccountRecord* record = b.Build();
    ASSERT_TRUE(record);
    // With accounting off the current location plays no part, and every location is held.
    const TAccountInstitution off{false, 30012};
    const TAccountInstitution on{true, 30012};
    // The plain total leaves out only categories 1 and 2; it keeps the overdue 40 and the foreign
    // 1000.
    EXPECT_EQ(record->GetTotal(), 125 + 1000 + 40 + 300000000000LL);
    EXPECT_EQ(record->GetOutstandingTotal(off), 125 + 1000 + 300000000000LL);
    // Compared with the line above, accounting removes just the foreign 1000. The 40 of category
    // 11 is already gone from both outstanding totals.
    EXPECT_EQ(record->GetOutstandingTotal(on), 125 + 300000000000LL);
    // Asked for by category, a waived entry does count: the exclusion of 1 and 2 belongs to the
    // totals over all categories.
    EXPECT_EQ(record->GetTotalOfCategory(2), 500);
    EXPECT_EQ(record->GetTotalOfCategory(6), 1125);
    EXPECT_EQ(record->GetOutstandingTotalOfCategory(6, on), 125);
    EXPECT_EQ(record->GetOutstandingTotalOfCategory(6, off), 1125);

    // An account holding nothing but waived and disputed fees owes 0, yet its category totals
    // still report the balances.
    TAccountBuilder settled;
    settled.Add({2, "500"});
    settled.Add({1, "300"});
    record = settled.Build();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetTotal(), 0);
    EXPECT_EQ(record->GetOutstandingTotal(off), 0);
    EXPECT_EQ(record->GetTotalOfCategory(2), 500);

    // Only the schema identifier is in this record. No entries must mean empty lists and zero
    // totals, not an error.
    TAccountBuilder empty;
    record = empty.Build();
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->GetItems().empty());
    EXPECT_EQ(record->GetCategoryCount(), 0);
    EXPECT_EQ(record->GetTotal(), 0);
    EXPECT_EQ(record->GetOutstandingTotal(on), 0);
}

// Covers scaling up (5 with scale 1 is 0.5, so 50 cents), scaling down with rounding, and the
// limits. 12.5 cents becomes 13 and -12.5 becomes -13, away from zero, while 12.4 becomes 12.
// Empty digits read as 0. The long value is odd and above 2 to the 53rd, so a conversion through
// double could not return it unchanged.
TEST(PatronAccountRecord, AmountsBecomeWholeCentsExactly)
{
    struct TCase {
        std::string Digits;
        int Scale;
        int64_t Cents;
    };
    const std::vector<TCase> cases{
        {"50", 2, 50},          {"5", 1, 50},     {"1234", 0, 123400}, {"125", 3, 13},
        {"-125", 3, -13},       {"124", 3, 12},   {"", 2, 0},
        {"9223372036854775", 2, 9223372036854775},
    };
    for (const TCase& c : cases) {
        auto e = MoneyElement(25, c.Digits, c.Scale);
        EXPECT_EQ(AmountCents(e->GetCurrencyUnit().get()), c.Cents) << c.Digits << " scale " << c.Scale;
    }
    EXPECT_EQ(AmountCents(nullptr), 0);
    // With scale 0 these are whole units, and cents would need a hundred times the largest int64.
    // The conversion must raise the exception, not wrap around.
    auto tooLarge = MoneyElement(25, "9223372036854775807", 0);
    EXPECT_THROW(AmountCents(tooLarge->GetCurrencyUnit().get()), EIntOverflow);
}

// Record-level elements sit directly under the root beside the (4, 20) entries, while an entry's
// own elements sit under that entry. The test fills both levels and reads each back through its
// accessor.
TEST(PatronAccountRecord, RecordElementsEntryAccessorsAndInformation)
{
    TAccountBuilder b;
    b.scratch.GetRoot()->AddElement(Element(4, 1, 1, ElementValue("P0100")));
    b.scratch.GetRoot()->AddElement(Element(4, 2, 1, ElementValue("Payer, Paula")));
    b.scratch.GetRoot()->AddElement(Element(4, 56, 1, ElementValue(int32_t(4711))));
    b.scratch.GetRoot()->AddElement(MoneyElement(58, "2550", 2));
    // Add returns the entry already placed in the tree, so the optional elements can still be
    // attached before Build decodes it.
    TXarTaggedElement* entry = b.Add({18, "2000", 30001});
    entry->AddElement(Element(4, 28, 1, ElementValue("39420001")));
    entry->AddElement(Element(4, 34, 1, ElementValue("A lost book")));
    entry->AddElement(Element(4, 55, 1, ElementValue("Cover torn")));
    entry->AddElement(Element(4, 23, 1, ElementValue::FromDateTime(EncodeDateTime(2026, 12, 1, 9, 30, 0, 0))));
    TXarPatAccountRecord* record = b.Build();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetPatronBarcode(), "P0100");
    EXPECT_EQ(record->GetPatronName(), "Payer, Paula");
    EXPECT_EQ(record->GetPatronId(), 4711);
    EXPECT_EQ(record->GetDepositAccountBalanceCents(), 2550);
    ASSERT_EQ(record->GetItems().size(), 1u);
    TXarPatAccountItem& item = *record->GetItems().front();
    EXPECT_EQ(item.GetCategory(), 18);
    EXPECT_EQ(item.GetItemBarcode(), "39420001");
    EXPECT_EQ(item.GetLostDamagedNote(), "Cover torn");
    EXPECT_EQ(item.GetLocation(), 30001);
    EXPECT_EQ(item.GetBalanceCents(), 2000);
    EXPECT_DOUBLE_EQ(item.GetPostedDate(), EncodeDateTime(2026, 12, 1, 9, 30, 0, 0));
    TItemDataList lines;
    item.GetMoreInfo(lines);
    std::vector<std::string> captions;
    for (const auto& line : lines) captions.push_back(line->Caption);
    // In the information list's order; the category (22) and the note (55) are not in it.
    const std::vector<std::string> expected{"Fine Record Id:", "Posted Date:", "Amount:",
                                            "Balance:",        "Location:",    "Item Barcode:",
                                            "Title:"};
    // Amounts show only with a currency formatter; without one their lines may be empty.
    std::vector<std::string> shown;
    // Keeps the expected captions that really occur, in the expected order. Comparing captions
    // with this list fails on an unexpected caption, a repeated one or a wrong order, but
    // tolerates a missing one; the checks that follow therefore demand the title and the leading
    // record id by name.
    for (const std::string& c : expected)
        if (std::find(captions.begin(), captions.end(), c) != captions.end()) shown.push_back(c);
    EXPECT_EQ(captions, shown);
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Title:"), captions.end());
    EXPECT_EQ(std::find(captions.begin(), captions.end(), "Fine Record Id:"), captions.begin());

    // A deposit balance that is no amount reads 0.
    TAccountBuilder plain;
    // Element 58 is present here but holds a plain integer. It must not be taken for 2550 cents.
    plain.scratch.GetRoot()->AddElement(Element(4, 58, 1, ElementValue(int32_t(2550))));
    record = plain.Build();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->GetDepositAccountBalanceCents(), 0);
    EXPECT_EQ(record->GetPatronId(), 0);

    // Tag 21 has the right type, 4, but is not an entry. The constructor has to throw; if it
    // returned, ADD_FAILURE would report it. The message is compared letter for letter, including
    // the class name in it, which differs from the C++ class.
    auto wrong = Element(4, 21, 1);
    try {
        TXarPatAccountItem item2(nullptr, wrong.get());
        ADD_FAILURE() << "an entry of the wrong tag was taken";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TXarPatronAccountRecord.Create requires valid ItemElement");
    }
}

// Needs no connection: codes up to 23 have built-in names, and 57 lies beyond them, so the answer
// is the sentence that carries the number.
TEST(PatronAccountRecord, FineCodesAreNamedByTheClientUpTo23)
{
    EXPECT_EQ(GetFineCodeName(0), "Summary");
    EXPECT_EQ(GetFineCodeName(6), "Overdue");
    EXPECT_EQ(GetFineCodeName(23), "Damaged Item Replacement Fee");
    EXPECT_EQ(GetFineCodeName(57), "Sorry, the fine code could not be translated: 57");
}

// The base fixture supplies Connection, whose Source can be fed parameters, and the Connected
// switch that the test turns off.
class FineCodes : public testing_parameters::TCurrentConnectionTest {};

TEST_F(FineCodes, HigherCodesAreTheServersAndTheBuiltInNamesStay)
{
    using testing_parameters::TItem;
    // Delivers four codes in a deliberately unsorted order, two of them with names that compete
    // with built-in ones.
    Connection.Source.Arrive(pkCirculation, {testing_parameters::Nested(
                                                 20, {TItem{57, "Interlibrary Loan Fee"}, TItem{6, "Late"},
                                                      TItem{11, "Open Overdue"}, TItem{40, "Locker Key"}})});
    EXPECT_EQ(GetFineCodeName(57), "Interlibrary Loan Fee");
    // With a connection, a code the server did not send reads as its bare number. The sentence
    // about translation appears only when there is no connection, as the end of this test shows.
    EXPECT_EQ(GetFineCodeName(58), "58");
    // The server's name for a built-in code is not taken.
    EXPECT_EQ(GetFineCodeName(6), "Overdue");
    const TFineCodeList list(&Connection);
    std::vector<int> codes, adjustable;
    for (const TFineCode& code : list.GetStrings(false)) codes.push_back(code.Code);
    for (const TFineCode& code : list.GetStrings(true)) adjustable.push_back(code.Code);
    // The list keeps the server's order and does not sort. The adjustable list differs only in
    // lacking 11, the overdue item still on loan.
    EXPECT_EQ(codes, (std::vector<int>{57, 6, 11, 40}));
    EXPECT_EQ(adjustable, (std::vector<int>{57, 6, 40}));
    EXPECT_EQ(list.GetStrings(false)[1].Name, "Overdue");
    // The parameters have already arrived, but the server's name for 57 must no longer be used
    // once the connection is gone.
    Connected = false;
    EXPECT_EQ(GetFineCodeName(57), "Sorry, the fine code could not be translated: 57");
    EXPECT_TRUE(TFineCodeList(nullptr).GetCodes().empty());
}

// Builds the nested value from the inside out, fees into a location, locations into an account,
// accounts into the record, then decodes it through the factory and checks that each level keeps
// its order.
TEST(DepositAccountRecord, AccountsLocationsAndFeesAreDecodedInWireOrder)
{
    RegisterCirculationClasses();
    // Returns the field with this tag for writing. The table passed must be the one the sequence
    // was made with, since it says where the tag belongs.
    auto field = [](TBERValue& v, const TTagTable& t, int tag) -> TBERValue& { return CircFieldForWrite(v, t, tag); };
    auto fee = [&](int code) {
        TBERValue f = TBERValue::Sequence(bt::T168);
        field(f, bt::T168, 1) = TBERValue::Integer(code);
        return f;
    };
    TBERValue location = TBERValue::Sequence(bt::T169);
    field(location, bt::T169, 1) = TBERValue::Integer(30001);
    field(location, bt::T169, 2) = TBERValue::SequenceOf({fee(6), fee(18)});
    TBERValue account = TBERValue::Sequence(bt::T170);
    SetCircText(field(account, bt::T170, 1), "DEP-1");
    SetCircText(field(account, bt::T170, 2), "Main deposit");
    field(account, bt::T170, 4) = CircAmountValue(2500);
    // The only date written is the one in tag 6. It comes back as GetDate(2), and GetDate(1) reads
    // 0 for the date left out.
    field(account, bt::T170, 6) = CircDateAndTimeValue(EncodeDateTime(2026, 12, 16, 10, 0, 0, 0));
    field(account, bt::T170, 9) = TBERValue::SequenceOf({location});
    // An account with no amount, dates or locations, to show what the accessors give for absent
    // fields.
    TBERValue bare = TBERValue::Sequence(bt::T170);
    SetCircText(field(bare, bt::T170, 1), "DEP-2");
    SetCircText(field(bare, bt::T170, 2), "");
    TBERValue record = TBERValue::Sequence(bt::T171);
    field(record, bt::T171, 1) = TBERValue::Integer(2);
    SetCircText(field(record, bt::T171, 2), "P0100");
    SetCircText(field(record, bt::T171, 3), "");
    field(record, bt::T171, 8) = TBERValue::SequenceOf({account, bare});
    field(record, bt::T171, 9) = TBERValue::SequenceOf({CircMessageValue(24001, "Deposit low")});
    // The record is moved into the external value and must not be used after this line. The syntax
    // identifier is what the factory chooses the record class by.
    TBERValue external = TBERValue::ExternalValue(kCircDepAcctSyntax, std::move(record));
    TPartialPtr<TXarRecord> made = CreateRecordFromExternal(external);
    auto* deposit = dynamic_cast<TXarRecCircDepAcct*>(made.get());
    ASSERT_NE(deposit, nullptr);
    ASSERT_EQ(deposit->GetAccounts().size(), 2u);
    const TXarDepAcctData& first = *deposit->GetAccounts()[0];
    EXPECT_EQ(first.GetText(1), "DEP-1");
    EXPECT_EQ(first.GetText(2), "Main deposit");
    EXPECT_EQ(first.GetText(3), "");
    EXPECT_EQ(first.GetAmount(), 2500);
    EXPECT_EQ(first.GetDate(1), 0);
    EXPECT_DOUBLE_EQ(first.GetDate(2), EncodeDateTime(2026, 12, 16, 10, 0, 0, 0));
    ASSERT_EQ(first.GetLocations().size(), 1u);
    EXPECT_EQ(first.GetLocations()[0]->GetLocation(), 30001);
    ASSERT_EQ(first.GetLocations()[0]->GetFees().size(), 2u);
    EXPECT_EQ(first.GetLocations()[0]->GetFees()[1]->GetFeeCode(), 18);
    const TXarDepAcctData& second = *deposit->GetAccounts()[1];
    // An absent amount reads -1, which keeps it apart from a real balance of 0.
    EXPECT_EQ(second.GetAmount(), -1);
    EXPECT_TRUE(second.GetLocations().empty());
    ASSERT_EQ(deposit->Messages().size(), 1u);
    // Locations and fees can be made without a value, and their numbers then read -1.
    EXPECT_EQ(TXarDepAcctLoc(nullptr).GetLocation(), -1);
    EXPECT_EQ(TXarDepAcctFee(nullptr).GetFeeCode(), -1);
}

}  // namespace
}  // namespace halvex
