// The purchase order as the server sends it and as the client writes it
// back: the read defaults and the elements a write leaves out, amounts
// worked out on read, a record through the codec and the record factory;
// the line operations (discard, duplicate, add after a deleted line, a
// record of the wrong kind); the statuses a copy and a renewal get by
// status type and mode, from the statuses of the order's own institution;
// totals by status type; and the modify-order request's trees.
#include "client/acqz/orders/po_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "client/acqz/orders/po_modify_request.h"
#include "client/acqz/shared/acq_test_support.h"
#include "client/parameters/parameter_test_util.h"
#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/protocol_errors.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {
namespace po_record_test {
namespace {

namespace bt = ber_tables;
using acq_test::Amount;
using namespace testing_parameters;

// Line tags count from 1 while the slots of a decoded sequence count from 0, so tag 55 sits in
// slot 54. Tag 0 has no slot here: the subtraction would wrap round to a huge index.
constexpr size_t L(int tag) { return static_cast<size_t>(tag - 1); }  // line and record slots
// Header tags start at 0, so tag and slot are the same number. Using L for a header, or H for a
// line, would compile and quietly hit the neighbouring element.
constexpr size_t H(int tag) { return static_cast<size_t>(tag); }      // header slots

TBERValue AccountElement(int id, int64_t percent, int year)
{
    TBERValue element = TBERValue::Sequence(bt::T255);
    element[0] = TBERValue::Integer(id);
    element[1] = TBERValue::Integer(percent);
    element[2] = TBERValue::Integer(0);
    element[3] = TBERValue::Integer(year);
    element[4] = TBERValue::Text("Fund " + std::to_string(id), TTagKind::TTbPChar);
    return element;
}

// A line as the server sends it: only the elements it must send.
TBERValue LineElement(int number, int status)
{
    TBERValue line = TBERValue::Sequence(bt::T276);
    // Tests that need another action overwrite this slot before the record is built, as
    // OrderOfLines does.
    line[L(1)] = TBERValue::Integer(kPOActionUnchanged);
    line[L(3)] = TBERValue::Integer(4);
    line[L(4)] = TBERValue::Integer(44);
    line[L(5)] = TBERValue::Text("9780000000002", TTagKind::TTbPChar);
    line[L(7)] = CircZDateTimeValue(EncodeDateTime(2026, 3, 1, 0, 0, 0, 0));
    line[L(8)] = TBERValue::Integer(number);
    line[L(9)] = TBERValue::Integer(status);
    // One account with the full share, so the amount worked out for account 7 equals the line
    // total in tests that keep this default.
    line[L(13)] = TBERValue::SequenceOf({AccountElement(7, 1000000, 1)});
    // Two copies is the default quantity, and the totals further down count on it, for instance
    // 12.50 x 2 = 25.
    line[L(27)] = TBERValue::Integer(2);
    line[L(28)] = TBERValue::Integer(1);
    line[L(29)] = TBERValue::Integer(10001);
    line[L(30)] = TBERValue::Boolean(false);
    line[L(35)] = TBERValue::Boolean(true);
    line[L(37)] = TBERValue::Integer(37);
    line[L(49)] = TBERValue::Boolean(false);
    return line;
}

// A header with the dates [21] to [23] and the process states [24] left out; a test that needs
// them adds them to its own copy.
TBERValue HeaderElement()
{
    TBERValue header = TBERValue::Sequence(bt::T273);
    header[H(0)] = TBERValue::Integer(3);
    for (int tag : {2, 3, 4, 5}) header[H(tag)] = TBERValue::Integer(tag * 10);
    header[H(6)] = CircZDateTimeValue(EncodeDateTime(2026, 1, 10, 0, 0, 0, 0));
    header[H(8)] = TBERValue::Integer(1);
    header[H(9)] = TBERValue::Integer(0);
    header[H(10)] = TBERValue::Integer(0);
    header[H(11)] = TBERValue::Text("AB/100");
    header[H(14)] = TBERValue::Text("fre");
    header[H(15)] = TBERValue::Boolean(false);
    header[H(18)] = TBERValue::Integer(0);
    header[H(20)] = TBERValue::Integer(1);
    header[H(25)] = TBERValue::Boolean(false);
    // Lower case with blanks on both sides, so one value shows two separate steps: reading cuts
    // the blanks but keeps the case, and writing turns it to upper case.
    header[H(26)] = TBERValue::Text(" eur ");
    return header;
}

// Without lines, slot 2 stays absent instead of holding an empty sequence, and the order then
// reads with a null line list. The lines are taken by value and moved in, so a caller can keep its
// own vector for a second order.
TBERValue RecordElement(std::vector<TBERValue> lines)
{
    TBERValue record = TBERValue::Sequence(bt::T278);
    record[0] = TBERValue::Integer(501);
    record[1] = HeaderElement();
    if (!lines.empty()) record[2] = TBERValue::SequenceOf(std::move(lines));
    record[3] = TBERValue::Integer(9);
    record[4] = TBERValue::Boolean(true);
    return record;
}

// This is the codec entry registered for the purchase order syntax, so the tests encode and decode
// by the table that the syntax itself is tied to.
const TTagEntry& RecordEntry() { return FindExternalType(kPurchaseOrderSyntax)->Content; }

// Encodes and decodes again, so a test reads the tree as the codec delivers it and not as it was
// put together by hand. An element that does not fit the table shows up here, before the order is
// read.
TBERValue OverTheWire(const TBERValue& record) { return DecodeValue(EncodeValue(record, RecordEntry()), RecordEntry()); }

// Builds the order straight from the tree, without the codec. Tests that care about the wire form
// pass the record through OverTheWire first.
TPartialPtr<TXarRecAcqzPO> Order(TBERValue record)
{
    return MakePartial<TXarRecAcqzPO>(kPurchaseOrderSyntax, std::move(record));
}

// Gives back the message of the exception, so a test can compare it in full. If nothing is thrown,
// the fixed text at the end makes the comparison fail with a readable reason. Exceptions not
// derived from Exception pass through to the test framework.
template <class F>
std::string Raised(F run)
{
    try {
        run();
    } catch (const Exception& e) {
        return e.what();
    }
    return "nothing raised";
}

TEST(PurchaseOrderRecordTest, ReadsTheHeaderWithItsDefaultsAndWritesItBack)
{
    TBERValue header = HeaderElement();
    header[H(21)] = CircZDateTimeValue(EncodeDateTime(2026, 2, 1, 0, 0, 0, 0));
    header[H(23)] = CircZDateTimeValue(EncodeDateTime(2026, 2, 3, 0, 0, 0, 0));
    // Two states make 1 the last valid index; asking for index 2 must raise instead of reading
    // past the end.
    header[H(24)] = TBERValue::SequenceOf({TBERValue::Integer(kPOStateOrdered), TBERValue::Integer(kPOStatePaid)});
    TBERValue record = RecordElement({});
    record[1] = header;
    const auto order = Order(OverTheWire(record));

    EXPECT_EQ(order->OrderId, 501);
    EXPECT_TRUE(order->AccessRestricted);
    EXPECT_EQ(order->CurrencyCode, "eur");  // blanks cut
    EXPECT_EQ(order->LanguageCode, "fre");
    EXPECT_EQ(order->GetLines(), nullptr);
    ASSERT_NE(order->GetProcessStates(), nullptr);
    EXPECT_EQ(order->GetProcessStates()->Count(), 2);
    EXPECT_EQ(order->GetProcessStates()->GetState(1), kPOStatePaid);
    EXPECT_EQ(Raised([&] { order->GetProcessStates()->GetState(2); }), "Acqz Process State List: Data out of range");
    EXPECT_EQ(order->GetShownDate(), EncodeDateTime(2026, 2, 3, 0, 0, 0, 0));  // 23 before 21
    // An order without lines has zero totals; working them out must cope with the null line list.
    EXPECT_EQ(order->GetTotalPrice(), TDecimalAmount{});
    EXPECT_EQ(order->GetTotalQuantity(), 0);

    const TBERValue written = order->WriteHeader();
    EXPECT_EQ(written[H(26)].GetText(), "EUR");
    EXPECT_EQ(written[H(14)].GetText(), "FRE");
    // Dates 21 and 23 and the state list 24 were present on read and still must not be written:
    // they come from the server and do not go back to it.
    for (int tag : {21, 22, 23, 24}) EXPECT_FALSE(written[H(tag)].IsPresent()) << tag;
    // Optional values at their "none" are left out; [11] and [17] go even when empty.
    for (int tag : {1, 12, 13, 16, 19, 27, 28, 29, 30, 31}) EXPECT_FALSE(written[H(tag)].IsPresent()) << tag;
    EXPECT_EQ(written[H(11)].GetText(), "AB/100");
    EXPECT_TRUE(written[H(17)].IsPresent());
    (void)EncodeValue(written, bt::T277.Entries[1]);  // the codec takes it as the request's header
}

TEST(PurchaseOrderRecordTest, AnAbsentCurrencyAndLanguageReadAsUSDAndENG)
{
    // Clear makes the elements absent, which is not the same as an empty text. The defaults are
    // already in upper case, the form in which a write sends these codes.
    TBERValue record = RecordElement({});
    record[1][H(14)].Clear();
    record[1][H(26)].Clear();
    const auto order = Order(record);
    EXPECT_EQ(order->CurrencyCode, "USD");
    EXPECT_EQ(order->LanguageCode, "ENG");
}

TEST(PurchaseOrderRecordTest, TheShownDateIsTheFirstNonZeroOfItsDates)
{
    // Each row after the first clears the date that won in the row before, which spells out the
    // precedence: 22, 23, 21, the cancel date, then the order date. All five values differ, so a
    // wrong pick can't pass by chance, and with every date at zero the result is zero.
    const TDateTime d21 = 1, d22 = 2, d23 = 3, cancel = 4, ordered = 5;
    const struct {
        TDateTime D21, D22, D23, Cancel, Ordered, Shown;
    } cases[] = {
        {d21, d22, d23, cancel, ordered, d22}, {d21, 0, d23, cancel, ordered, d23}, {d21, 0, 0, cancel, ordered, d21},
        {0, 0, 0, cancel, ordered, cancel},    {0, 0, 0, 0, ordered, ordered},      {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto order = TXarRecAcqzPO::CreateNew();
        order->ServerDate21 = c.D21;
        order->ServerDate22 = c.D22;
        order->ServerDate23 = c.D23;
        order->CancelDate = c.Cancel;
        order->OrderDate = c.Ordered;
        EXPECT_EQ(order->GetShownDate(), c.Shown);
    }
}

TEST(PurchaseOrderRecordTest, ALineWritesWhatItMustAndLeavesOutItsNones)
{
    const auto order = Order(OverTheWire(RecordElement({LineElement(1, 1)})));
    ASSERT_EQ(order->LineCount(), 1);
    // A reference into the order's own list: the changes made further down act on the order's
    // line, and the order has to outlive it.
    TXarAcqzPODetail& line = order->GetLines()->GetDetail(0);
    EXPECT_TRUE(line.FromServer);
    // The line element leaves [10] out, and a missing catalogue id reads as -1. That is the value
    // a write treats as none, so the element stays absent on the way back.
    EXPECT_EQ(line.BibId, -1);
    EXPECT_EQ(line.IssuesNotYetAdded, 0);  // [55] absent
    EXPECT_EQ(line.GetUnitPrice(), nullptr);

    TBERValue written = line.Write();
    for (int tag : {6, 10, 15, 16, 17, 18, 19, 21, 22, 23, 25, 26, 31, 32, 33, 36, 38, 39, 40, 41, 42, 46, 47, 48, 50,
                    51, 53})
        EXPECT_FALSE(written[L(tag)].IsPresent()) << tag;
    // These texts are sent even when empty, unlike the optional elements checked just above.
    // Moving a tag from one group to the other changes the bytes the server gets.
    for (int tag : {2, 11, 12, 20, 24, 34, 43, 44, 45, 52, 54}) {
        EXPECT_TRUE(written[L(tag)].IsPresent()) << tag;
        EXPECT_EQ(written[L(tag)].GetText(), "") << tag;
    }
    EXPECT_EQ(written[L(55)].GetInt(), 0);  // read as absent, written as 0
    // Carried values go back as they came.
    EXPECT_EQ(written[L(4)].GetInt(), 44);
    EXPECT_TRUE(written[L(35)].GetBool());
    EXPECT_EQ(written[L(37)].GetInt(), 37);

    // For this counter 0 and -1 mean different things: 0 is written out, and only -1 leaves [55]
    // away. A line read without [55] holds 0, so reading and writing it back adds the element.
    line.IssuesNotYetAdded = -1;
    line.SetAccounts(nullptr);
    written = line.Write();
    EXPECT_FALSE(written[L(55)].IsPresent());
    // The accounts are always there, an empty SEQUENCE OF without accounts.
    ASSERT_TRUE(written[L(13)].IsPresent());
    EXPECT_TRUE(written[L(13)].Items().empty());
    // A line is normally encoded inside a record or a request. This entry wraps the line table as
    // a sequence of its own, so that a single line can go through the codec.
    const TTagEntry lineEntry{16, 0, false, TTagKind::TTbSeq, false, &bt::T276, nullptr, 0, 0};
    const TBERValue back = DecodeValue(EncodeValue(written, lineEntry), lineEntry);
    // An empty account list survives the wire as a present element, so the reader can tell it from
    // a missing one.
    EXPECT_TRUE(back[L(13)].IsPresent());
}

TEST(PurchaseOrderRecordTest, VolumePartsGiveTheQuantityAndAccountsGetTheirAmountsOnRead)
{
    TBERValue priced = LineElement(1, 1);
    // Amounts are given as a whole number and a count of decimals: "1000" with 2 is 10.00.
    priced[L(6)] = Amount("1000", "EUR", 2);
    priced[L(27)] = TBERValue::Integer(3);
    // [41] is the discount and comes off the line total, while [42] is added to it. Both apply
    // once to the line, not once per copy.
    priced[L(41)] = Amount("200", "EUR", 2);
    priced[L(42)] = Amount("100", "EUR", 2);
    priced[L(13)] = TBERValue::SequenceOf({AccountElement(7, 600000, 1), AccountElement(8, 400000, 1)});

    TBERValue parts = LineElement(2, 1);
    // This 9 must lose: when a line has volume parts, its quantity is their sum, 2 + 3 = 5.
    parts[L(27)] = TBERValue::Integer(9);
    // Builds one volume part priced at 5.00 a copy. The line itself has no unit price, so its
    // total comes from the parts: 2 x 5.00 + 3 x 5.00 = 25.00.
    auto part = [](int quantity) {
        TBERValue element = TBERValue::Sequence(bt::T257);
        element[0] = TBERValue::Integer(quantity);
        element[2] = Amount("500", "EUR", 2);
        element[3] = TBERValue::Integer(0);
        element[8] = TBERValue::Integer(7);
        element[10] = TBERValue::Boolean(false);
        return element;
    };
    parts[L(36)] = TBERValue::SequenceOf({part(2), part(3)});

    const auto order = Order(OverTheWire(RecordElement({priced, parts})));
    const TXarAcqzPODetail& first = order->GetLines()->GetDetail(0);
    // 10.00 x 3 + 1.00 - 2.00 = 29.00, split 60/40.
    EXPECT_EQ(first.GetLineTotal(), TDecimalAmount::Parse("29"));
    EXPECT_EQ(first.GetAccounts()->GetAccount(0).GetAmount()->GetValue(), TDecimalAmount::Parse("17.4"));
    EXPECT_EQ(first.GetAccounts()->GetAccount(1).GetAmount()->GetValue(), TDecimalAmount::Parse("11.6"));

    const TXarAcqzPODetail& second = order->GetLines()->GetDetail(1);
    EXPECT_EQ(second.Quantity, 5);
    EXPECT_EQ(second.GetLineTotal(), TDecimalAmount::Parse("25"));  // no price: the parts' prices
    // The totals add up the lines as worked out on read: 3 + 5 copies, and 29.00 + 25.00 = 54.00.
    EXPECT_EQ(order->GetTotalQuantity(), 8);
    EXPECT_EQ(order->GetTotalPrice(), TDecimalAmount::Parse("54"));
}

// A line without volumes carries the empty list's single entry (quantity
// -1) on the wire; read back, it keeps its own copies and price.
TEST(PurchaseOrderRecordTest, TheEmptyVolumeEntryIsNoQuantityOnRead)
{
    // What a new line holds and writes (TXarAcqzPODetail::CreateEmpty).
    TXarAcqzVolumePartList empty;
    // A newly made list already has an entry at index 0, and after Reset its quantity is -1.
    // Summed like a real part, that entry would turn the quantity of the line into -1.
    empty.GetVolumePart(0).Reset();
    ASSERT_EQ(empty.GetVolumePart(0).Quantity, -1);
    struct Case {
        int copies;
        const char* price;     // in cents
        const char* discount;  // in cents
        const char* total;
    };
    // 25.00 x 1 - 2.50 = 22.50, and 18.40 x 2 - 1.84 = 34.96. The second case also shows that the
    // discount is taken once: taken per copy it would give 33.12.
    const Case cases[] = {{1, "2500", "250", "22.5"}, {2, "1840", "184", "34.96"}};
    std::vector<TBERValue> lines;
    int number = 0;
    for (const Case& c : cases) {
        // The number is raised before use, so the lines are numbered 1 and 2.
        TBERValue line = LineElement(++number, 1);
        line[L(6)] = Amount(c.price, "USD", 2);
        line[L(27)] = TBERValue::Integer(c.copies);
        line[L(41)] = Amount(c.discount, "USD", 2);
        // The entry is written by the list's own code instead of being put together here, so the
        // test keeps following whatever form an empty entry takes on the wire.
        line[L(36)] = TBERValue::SequenceOf({empty.GetVolumePart(0).Write()});
        lines.push_back(line);
    }
    const auto order = Order(OverTheWire(RecordElement(lines)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const TXarAcqzPODetail& line = order->GetLines()->GetDetail(static_cast<int>(i));
        EXPECT_EQ(line.Quantity, cases[i].copies);
        EXPECT_EQ(line.GetLineTotal(), TDecimalAmount::Parse(cases[i].total));
        EXPECT_EQ(line.GetAccounts()->GetAccount(0).GetAmount()->GetValue(), TDecimalAmount::Parse(cases[i].total));
        // Printing leaves the empty entry out, so a line without volumes does not print a part
        // with a quantity of -1.
        EXPECT_TRUE(line.GetPrintVolumeParts().empty());
    }
    EXPECT_EQ(order->GetTotalQuantity(), 3);
    EXPECT_EQ(order->GetTotalPrice(), TDecimalAmount::Parse("57.46"));
}

// The test compares encoded bytes, so the input has to be in the form a write produces from the
// start: every text that is sent even when empty, codes in upper case, and a 0 in [55]. Reading
// has defaults and clean-ups that would otherwise make the two sides differ.
TEST(PurchaseOrderRecordTest, AnOrderGoesThroughTheCodecAndTheRecordFactoryUnchanged)
{
    TBERValue line = LineElement(1, 1);
    line[L(6)] = Amount("1999", "USD", 2);
    line[L(10)] = TBERValue::Integer(1234);
    line[L(17)] = TBERValue::Text("v.1-3", TTagKind::TTbPChar);
    line[L(23)] = TBERValue::Integer(1);
    line[L(55)] = TBERValue::Integer(6);
    TBERValue second = LineElement(2, 1);
    // What a write always sends, as the server sends it back.
    for (TBERValue* each : {&line, &second}) {
        for (int tag : {2, 20, 24, 34, 43, 44, 45, 52, 54}) (*each)[L(tag)] = TBERValue::Text("");
        // Tags 11 and 12 have a different string kind from the other texts; the tree has to name
        // the kind that belongs to the element.
        for (int tag : {11, 12}) (*each)[L(tag)] = TBERValue::Text("", TTagKind::TTbPChar);
    }
    // The first line gets 6 in [55]. The second needs an explicit 0, because a line read without
    // the element writes 0 and the bytes would no longer match.
    second[L(55)] = TBERValue::Integer(0);
    TBERValue record = RecordElement({line, second});
    record[1][H(26)] = TBERValue::Text("USD");
    record[1][H(14)] = TBERValue::Text("ENG");
    record[1][H(17)] = TBERValue::Text("");
    record[3] = TBERValue::Integer(0);

    // The class must be registered before the next step, as the factory picks the class to create
    // by the syntax of the external value.
    RegisterPurchaseOrderRecordClass();
    TBERValue external = TBERValue::ExternalValue(kPurchaseOrderSyntax, OverTheWire(record));
    TPartialPtr<TXarRecord> made = CreateRecordFromExternal(external);
    // The factory returns the base record type. The cast proves that the registered class was
    // made, and not some general record that would merely carry the tree along.
    auto* order = dynamic_cast<TXarRecAcqzPO*>(made.get());
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(EncodeValue(order->WriteRecord(), RecordEntry()), EncodeValue(record, RecordEntry()));
}

TEST(PurchaseOrderRecordTest, NothingToMakeALineOfIsRefusedByName)
{
    // The error texts are compared in full, so rewording one in the client means changing it here
    // too. The second case passes a valid pointer to a value that holds nothing, which must be
    // refused just like a null pointer.
    const struct {
        const char* Name;
        std::function<void()> Run;
        const char* Raised;
    } cases[] = {
        {"no decoded line", [] { TXarAcqzPODetail line(nullptr); }, "PODetailRecord: nil data"},
        {"an absent decoded line", [] { TBERValue absent; TXarAcqzPODetail line(&absent); }, "PODetailRecord: nil data"},
        {"no line to copy", [] { TXarAcqzPODetail::CreateCopy(nullptr); }, "PODetailRecord: nil data"},
        {"no catalogue record", [] { TXarAcqzPODetail::CreateFromMARC(nullptr, 1, 10000, nullptr); },
         "PODetailRecord: nil Bib data"},
        {"no line chain", [] { TXarAcqzPODetailList lines(nullptr); }, "PO Detail List: nil data"},
    };
    for (const auto& c : cases) EXPECT_EQ(Raised(c.Run), c.Raised) << c.Name;
}

// --- line operations ---

TPartialPtr<TXarRecAcqzPO> OrderOfLines(const std::vector<int32_t>& actions)
{
    // One line for each action code, numbered from 1 in list order, so the line at index i has
    // number i + 1. The order is built without the codec.
    std::vector<TBERValue> lines;
    for (size_t i = 0; i < actions.size(); ++i) {
        TBERValue line = LineElement(static_cast<int>(i + 1), 1);
        line[L(1)] = TBERValue::Integer(actions[i]);
        lines.push_back(std::move(line));
    }
    return Order(RecordElement(std::move(lines)));
}

std::vector<int32_t> Actions(const TXarRecAcqzPO& order)
{
    // The codes come in list order. For an order without lines the count is 0, so the loop does
    // not touch the null list.
    std::vector<int32_t> actions;
    for (int i = 0; i < order.LineCount(); ++i) actions.push_back(order.GetLines()->GetDetail(i).ActionCode);
    return actions;
}

TEST(PurchaseOrderRecordTest, DiscardLineMarksServerLinesAndDropsNewOnes)
{
    // A line the server knows has to stay in the list, marked as deleted, so that the next request
    // can tell the server about it. New and renewed lines are unknown to the server and simply go.
    // When the last line goes, the list itself becomes null, so a caller must fetch it again after
    // a discard.
    const struct {
        const char* Name;
        std::vector<int32_t> Actions;
        int Index;
        bool HasLines;
        std::vector<int32_t> After;
    } cases[] = {
        {"the only new line", {kPOActionNew}, 0, false, {}},
        {"the only renewed line", {kPOActionRenewed}, 0, false, {}},
        {"a line from the server", {kPOActionUnchanged}, 0, true, {kPOActionDeleted}},
        {"a modified line", {kPOActionModified, kPOActionNew}, 0, true, {kPOActionDeleted, kPOActionNew}},
        {"a new line beside others", {kPOActionUnchanged, kPOActionNew}, 1, true, {kPOActionUnchanged}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto order = OrderOfLines(c.Actions);
        order->DiscardLine(c.Index);
        EXPECT_EQ(order->GetLines() != nullptr, c.HasLines);
        EXPECT_EQ(Actions(*order), c.After);
    }
    const std::string range = "Acqz Distrbution List: Data out of range";
    EXPECT_EQ(Raised([] { OrderOfLines({kPOActionNew})->DiscardLine(1); }), range);
    EXPECT_EQ(Raised([] { OrderOfLines({kPOActionNew})->DiscardLine(-1); }), range);
    // An order without a line list raises the same error as an index out of range, so callers need
    // no separate check for a missing list.
    EXPECT_EQ(Raised([] { TXarRecAcqzPO::CreateNew()->DiscardLine(0); }), range);
    EXPECT_EQ(Raised([] { OrderOfLines({kPOActionNew})->GetLines()->GetDetail(3); }),
              "Acqz Distribution List: Data out of range");
}

TEST(PurchaseOrderRecordTest, ADuplicateIsNumberedPastEveryNumberOfTheList)
{
    // Line 1 deleted, lines 2 and 3 live: a copy numbered by the live count
    // would be a second line 3.
    const auto order = OrderOfLines({kPOActionDeleted, kPOActionUnchanged, kPOActionUnchanged});
    TXarAcqzPODetailList& lines = *order->GetLines();
    // These three values are put on the original to show what a copy leaves behind: both
    // quantities start again at 0 and the added author is empty, while the title is taken over.
    lines.GetDetail(1).ReceivedQuantity = 2;
    lines.GetDetail(1).SecondProgressQuantity = 1;
    lines.GetDetail(1).AddedAuthor = "carried";
    const TXarAcqzPODetail& copy = lines.DuplicateLine(1);
    EXPECT_EQ(lines.Count(), 4);
    // The highest number in the list is 3, so the copy gets 3 + 1 = 4.
    EXPECT_EQ(copy.LineNumber, 4);
    EXPECT_EQ(copy.ReceivedQuantity, 0);
    EXPECT_EQ(copy.SecondProgressQuantity, 0);
    // The server sent 37 for this value on the original line. The copy goes back to -1 and is
    // marked as not coming from the server.
    EXPECT_EQ(copy.LineValue37, -1);
    EXPECT_EQ(copy.AddedAuthor, "");
    EXPECT_FALSE(copy.FromServer);
    EXPECT_EQ(copy.Title, lines.GetDetail(1).Title);
    // The copy owns its lists: changing it leaves the original alone.
    copy.GetAccounts()->GetAccount(0).SetAccountId(99);
    EXPECT_EQ(lines.GetDetail(1).GetAccounts()->GetAccount(0).GetAccountId(), 7);
    // The list keeps its order: the copy is last.
    EXPECT_EQ(&lines.GetDetail(3), &copy);
}

std::string Field(const std::string& subfields)
{
    // Lets tests write fields with a readable '$' in place of the subfield mark. Each '$' is
    // replaced, so the text of a field can't contain one itself.
    std::string data;
    for (char c : subfields) data += c == '$' ? kSubfieldMark : c;
    return data;
}

TPartialPtr<TMARCRec> Book(const std::string& controlNumber)
{
    // The smallest record the line tests need: the control number in 001, from which the line
    // takes its catalogue id, and a title in 245, with two indicators in front of the first
    // subfield.
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    record->InsertTagFromFieldData("001", controlNumber);
    record->InsertTagFromFieldData("245", Field("10$aOrdered book"));
    return record;
}

TEST(PurchaseOrderRecordTest, ANewLineFromARecordTakesTheDeletedLastLinesNumber)
{
    const auto order = OrderOfLines({kPOActionUnchanged, kPOActionDeleted});
    order->OrderType = 2;
    order->StatusId = 7;
    auto book = Book("4711");
    TXarAcqzPODetail& added = order->AddLineFromRecord(book.get(), nullptr, 2, 1, 10000);
    EXPECT_EQ(added.LineNumber, 2);
    EXPECT_EQ(added.BibId, 4711);
    EXPECT_EQ(added.Quantity, 1);
    EXPECT_EQ(added.ActionCode, kPOActionNew);
    // A new line starts at -1 and therefore leaves [55] out when written, unlike a line read from
    // the server without it, which writes 0.
    EXPECT_EQ(added.IssuesNotYetAdded, -1);
    EXPECT_EQ(added.StatusId, order->StatusId);  // a standing order's line takes the order's status
    EXPECT_FALSE(added.Write()[L(55)].IsPresent());

    auto untitled = Book("not a number");
    EXPECT_EQ(order->AddLineFromRecord(untitled.get(), nullptr, 2, 1, 10000).LineNumber, 3);
    EXPECT_EQ(order->GetLines()->GetDetail(3).BibId, -1);
}

TEST(PurchaseOrderRecordTest, ARecordOfAnotherKindMakesNoLine)
{
    // The error must name the class of the record that was passed in, and a refused record must
    // leave the order as it was.
    auto other = MakePartial<TXarGeneralRecord>("1.2.840.10003.5.109.10", TBERValue());
    const auto order = OrderOfLines({kPOActionUnchanged});
    const std::string raised = Raised([&] { order->AddLineFromRecord(other.get(), nullptr, 0, 1, 10000); });
    EXPECT_NE(raised.find("TXarGeneralRecord"), std::string::npos) << raised;
    EXPECT_EQ(order->LineCount(), 1);

    // The same failure on an order without lines must not leave an empty list behind: other code
    // tells an order without lines by its null list.
    const auto empty = TXarRecAcqzPO::CreateNew();
    EXPECT_THROW(empty->AddLineFromRecord(other.get(), nullptr, 0, 1, 10000), EXarInvalidData);
    EXPECT_EQ(empty->GetLines(), nullptr);
}

TEST(PurchaseOrderRecordTest, TotalsLeaveOutLinesByStatusType)
{
    // Price 1.00 x 2 per line.
    const struct {
        int32_t Type;
        bool InQuantity, InPrice;
    } cases[] = {{0, true, true}, {5, true, true}, {6, false, false}, {7, false, false},
                 {8, true, false}, {9, true, false}, {10, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        TBERValue counted = LineElement(1, 1);
        counted[L(6)] = Amount("100", "USD", 2);
        TBERValue typed = counted;
        const auto order = Order(RecordElement({counted, typed}));
        // The type is set directly on the line after reading. The totals go by this field and are
        // worked out at each call, so no status table is needed here.
        order->GetLines()->GetDetail(1).StatusType = c.Type;
        EXPECT_EQ(order->GetTotalQuantity(), c.InQuantity ? 4 : 2);
        EXPECT_EQ(order->GetTotalPrice(), TDecimalAmount::Parse(c.InPrice ? "4" : "2"));
    }
}

// --- statuses ---

// Institution 1 has a status of every type; institution 2 only of types 1
// (its default), 2, 4 and 8. Location 20005 belongs to institution 2, and
// 10000, where an order without a location falls, to institution 1.
class POStatusesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<TItem> rows;
        // In institution 1 the id of a status equals its type, and only type 2 has rank 2. In
        // institution 2 the ids are 20 plus the type, so an expected result shows at once which
        // institution was used: 24 is type 4 of institution 2.
        for (int type = 1; type <= 10; ++type)
            rows.push_back(TItem{type, "S" + std::to_string(type), type == 2 ? 2 : 1, type == 1 ? 1 : 0, 0, type, 1});
        for (int type : {1, 2, 4, 8})
            rows.push_back(TItem{20 + type, "O" + std::to_string(type), 1, type == 1 ? 1 : 0, 0, type, 2});
        Source.Arrive(pkAcquisitions, {Nested(10002, rows)});
        Source.Arrive(pkGeneral, {Nested(2, {TItem{10000, "Main", 0, 0, 0, 1}, TItem{20000, "Other", 0, 0, 0, 2},
                                              TItem{20005, "Annex", 0, 0, 0, 2}})});
    }
    // Nothing in the fixture switches this mode off again, so a test has to run its cases for the
    // default mode first.
    void CustomerMode() { Source.Arrive(pkGeneral, {Flat(156, 1)}); }

    TFakeParameterSource Source;
};

TEST_F(POStatusesTest, ACopyGetsTheFirstStatusOfItsTypeInTheOrdersInstitution)
{
    // By default types 2, 9 and 10 copy as type 2, types 4, 5 and 7 as type 4, while 1 and 8 keep
    // their type. In customer mode 5, 9 and 10 copy as type 8. For example, an ordered line (5) at
    // 20005 gives 24 by default and 28 in customer mode: the type is found first, then the first
    // status of that type in the order's institution.
    const struct {
        bool Customer;
        int32_t Location;
        int32_t Type;  // of the line's status (its id in institution 1)
        int32_t Status;
    } cases[] = {
        {false, 20005, 2, 22},  {false, 20005, 9, 22},  {false, 20005, 10, 22}, {false, 20005, 4, 24},
        {false, 20005, 5, 24},  {false, 20005, 7, 24},  {false, 20005, 8, 28},  {false, 20005, 1, 21},
        {false, -1, 4, 4},      {false, -1, 1, 1},      {true, 20005, 2, 22},   {true, 20005, 4, 24},
        {true, 20005, 5, 28},   {true, 20005, 10, 28},  {true, 20005, 9, 28},   {true, 20005, 1, 21},
    };
    bool customer = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Customer) + " " + std::to_string(c.Location) + " " + std::to_string(c.Type));
        // The mode is switched on once, at the first customer case, and stays on. A default case
        // placed after it in the table would run in the wrong mode.
        if (c.Customer && !customer) CustomerMode(), customer = true;
        const auto order = OrderOfLines({kPOActionUnchanged});
        order->Location = c.Location;
        TXarAcqzPODetail& line = order->GetLines()->GetDetail(0);
        line.StatusId = c.Type;
        EXPECT_EQ(order->CopyStatusFor(line, &Source), c.Status);
        // The call also fills in the type of the line from its status id; the test sets only the
        // id.
        EXPECT_EQ(line.StatusType, c.Type);
    }
}

TEST_F(POStatusesTest, TheHeaderStatusCombinesTheLinesInTheOrdersInstitution)
{
    const auto order = OrderOfLines({kPOActionUnchanged, kPOActionUnchanged, kPOActionUnchanged});
    order->Location = 20005;
    // Rank 2 (type 2 here) wins over the others.
    order->GetLines()->GetDetail(0).StatusId = 5;
    order->GetLines()->GetDetail(1).StatusId = 2;
    order->GetLines()->GetDetail(2).StatusId = 8;
    order->ComputeOrderStatus(&Source);
    EXPECT_EQ(order->StatusId, 2);

    // Without lines the order gets the default status of its institution: 21 at location 20005,
    // and 1 when no location is set.
    const auto empty = TXarRecAcqzPO::CreateNew();
    empty->Location = 20005;
    empty->ComputeOrderStatus(&Source);
    EXPECT_EQ(empty->StatusId, 21);
    empty->Location = -1;
    empty->ComputeOrderStatus(&Source);
    EXPECT_EQ(empty->StatusId, 1);
}

TEST_F(POStatusesTest, ACopyOfAnOrderKeepsItsCatalogueLinesRenumberedAsNew)
{
    std::vector<TBERValue> lines;
    // The numbers have gaps and the third line has no catalogue id, so the test can tell a line
    // that was dropped from one that was only renumbered: 2, 5 and 9 become 1, 2 and 3.
    const int numbers[] = {2, 5, 7, 9};
    const int bibs[] = {11, 12, -1, 13};
    for (int i = 0; i < 4; ++i) {
        TBERValue line = LineElement(numbers[i], 5);
        if (bibs[i] != -1) line[L(10)] = TBERValue::Integer(bibs[i]);
        line[L(23)] = TBERValue::Integer(2);
        line[L(41)] = Amount("150", "USD", 2);
        // Two location entries: the first names a location in [1], the second does not. A copy
        // keeps only the first, with its received copies set back to 0.
        TBERValue kept = TBERValue::Sequence(bt::T258);
        kept[1] = TBERValue::Integer(10001);
        kept[2] = TBERValue::Integer(2);
        kept[3] = TBERValue::Integer(2);
        kept[9] = TBERValue::Boolean(false);
        TBERValue nowhere = TBERValue::Sequence(bt::T258);
        nowhere[2] = TBERValue::Integer(1);
        nowhere[9] = TBERValue::Boolean(false);
        line[L(46)] = TBERValue::SequenceOf({kept, nowhere});
        lines.push_back(std::move(line));
    }
    const auto monograph = Order(RecordElement(lines));
    monograph->OrderType = 0;
    monograph->PrepareCopy(&Source);
    ASSERT_EQ(monograph->LineCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const TXarAcqzPODetail& line = monograph->GetLines()->GetDetail(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(line.LineNumber, i + 1);
        EXPECT_EQ(line.ActionCode, kPOActionNew);
        EXPECT_EQ(line.ReceivedQuantity, 0);
        EXPECT_EQ(line.StatusId, 4);  // ordered (5) copies as approved
        EXPECT_EQ(line.GetDiscount()->GetValue(), TDecimalAmount{});
        ASSERT_EQ(line.GetMultipleLocations()->Count(), 1);
        EXPECT_EQ(line.GetMultipleLocations()->GetLocation(0).ReceivedCopies, 0);
    }
    // The kept lines stay in their order: what is now the third line was the fourth before the
    // copy.
    EXPECT_EQ(monograph->GetLines()->GetDetail(2).BibId, 13);

    // The same lines in an order of type 2: the copy drops them all, and the list is null
    // afterwards, not empty.
    const auto standing = Order(RecordElement(lines));
    standing->OrderType = 2;
    standing->PrepareCopy(&Source);
    EXPECT_EQ(standing->GetLines(), nullptr);
}

TEST_F(POStatusesTest, ARenewalMovesEachLineToItsRenewedStatus)
{
    // -1: the line is gone after the renewal.
    const struct {
        bool Customer;
        int32_t Type;
        int32_t Status;
    } cases[] = {
        {false, 4, 2},  {false, 6, 2}, {false, 7, 2},  {false, 9, 2}, {false, 10, 2}, {false, 5, 4},
        {false, 8, 8},  {false, 1, 1}, {false, 2, 2},  {true, 4, 2},  {true, 5, 4},   {true, 1, 1},
        {true, 8, -1},  {true, 9, -1}, {true, 6, -1},
    };
    bool customer = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Customer) + " " + std::to_string(c.Type));
        if (c.Customer && !customer) CustomerMode(), customer = true;
        const auto order = OrderOfLines({kPOActionUnchanged, kPOActionUnchanged});
        order->OrderType = 1;
        // The notes of the order itself go in each case and in both modes; the modes differ only
        // in what happens to the notes of a line.
        order->EnsureNotes().GetNotes().AddNote("order note", false, true);
        TXarAcqzPODetailList& lines = *order->GetLines();
        // A line with status 1 stays in both modes, so the list is not emptied when the second
        // line is removed and can still be counted after the renewal.
        lines.GetDetail(0).StatusId = 1;
        lines.GetDetail(1).StatusId = c.Type;
        lines.GetDetail(1).ReceivedQuantity = 2;
        TXarAcqzNoteList& notes = lines.GetDetail(1).EnsureNotes().GetNotes();
        // The two notes differ only in their last flag. In customer mode a renewal keeps the note
        // that has it set; by default both go, and the line is left with null notes instead of an
        // empty list.
        notes.AddNote("kept for the vendor", false, true);
        notes.AddNote("in house", false, false);

        order->PrepareRenewal(&Source);
        EXPECT_EQ(order->GetNotes(), nullptr);
        ASSERT_EQ(lines.Count(), c.Status == -1 ? 1 : 2);
        // The second line is gone in these cases, so reading index 1 further down would raise.
        if (c.Status == -1) continue;
        const TXarAcqzPODetail& renewed = lines.GetDetail(1);
        EXPECT_EQ(renewed.StatusId, c.Status);
        EXPECT_EQ(renewed.ActionCode, kPOActionRenewed);
        EXPECT_EQ(renewed.ReceivedQuantity, 0);
        if (!c.Customer) {
            EXPECT_EQ(renewed.GetNotes(), nullptr);
        } else {
            ASSERT_NE(renewed.GetNotes(), nullptr);
            ASSERT_EQ(renewed.GetNotes()->GetNotes().GetCount(), 1);
            EXPECT_EQ(renewed.GetNotes()->GetNotes().GetNote(0).Text, "kept for the vendor");
        }
    }
}

// --- accounts of a line ---

// Year 1 is institution 1's current year, 2 its disabled old one; account
// 2 is disabled in year 1; year 9 is unknown to the fiscal years. The user
// is at 10000 (institution 1); the customer database mode is on.
class POAccountsTest : public ::testing::Test {
protected:
    static TItem Account(int id, const char* number, const char* name, bool enabled)
    {
        return TItem{id, number, name, 10000, "FC", enabled ? 1 : 0, -1};
    }
    void SetUp() override
    {
        Source.Arrive(pkGeneral, {Nested(2, {TItem{10000, "Main", 0, 1, 0, 1}}), Flat(156, 1)});
        // Account number "SER" exists in both years, as id 3 in year 1 and id 11 in year 2; a
        // renewal finds the new account through this shared number. "GONE" exists only in year 2.
        // Year 9 has an account but no entry among the fiscal years.
        Source.Arrive(pkAcquisitions,
                      {Nested(10008, {TItem{1, 1, "2026", 0, 1}, TItem{2, 0, "2025", 1, 1}}),
                       Nested(10051, {TItem{1, 1, Account(1, "GEN", "General", true), Account(2, "OLD", "Old", false),
                                            Account(3, "SER", "Serials", true)},
                                      TItem{2, 1, Account(11, "SER", "Serials 2025", true),
                                            Account(12, "GONE", "Gone 2025", true)},
                                      TItem{9, 1, Account(20, "LOST", "Lost", true)}}),
                       Nested(10002, {TItem{1, "Pending", 1, 1, 0, 1, 1}, TItem{2, "Selected", 2, 0, 0, 2, 1},
                                      TItem{4, "Approved", 1, 0, 0, 4, 1}, TItem{5, "Ordered", 1, 0, 0, 5, 1}})});
    }
    // A line charged to (year, account) pairs, with a location entry per account.
    static TBERValue ChargedLine(const std::vector<std::pair<int, int>>& accounts)
    {
        TBERValue line = LineElement(1, 5);
        std::vector<TBERValue> elements, locations;
        for (const auto& [year, id] : accounts) {
            // The whole is divided evenly in integers, so three accounts get 333333 each and one
            // millionth is left over. The tests built on this look at ids and statuses, not at
            // amounts.
            elements.push_back(AccountElement(id, 1000000 / static_cast<int64_t>(accounts.size()), year));
            TBERValue location = TBERValue::Sequence(bt::T258);
            location[1] = TBERValue::Integer(10000);
            location[2] = TBERValue::Integer(1);
            // The location entry repeats the account id, so moving an account has to change both
            // places.
            location[7] = TBERValue::Integer(id);
            location[9] = TBERValue::Boolean(false);
            locations.push_back(std::move(location));
        }
        line[L(13)] = TBERValue::SequenceOf(std::move(elements));
        line[L(46)] = TBERValue::SequenceOf(std::move(locations));
        return line;
    }

    TFakeParameterSource Source;
};

TEST_F(POAccountsTest, CheckLineAccountsFindsDisabledYearsAndAccounts)
{
    // 0 means nothing disabled was found, 1 that a disabled year or account was found, and 2 that
    // there is nothing to check. Ids that can't be looked up count as enabled. In the last row the
    // first account has no year, which gives 2 even though the second one is charged to a disabled
    // year.
    const struct {
        const char* Name;
        std::vector<std::pair<int, int>> Accounts;
        int Result;
    } cases[] = {
        {"enabled accounts of the current year", {{1, 1}, {1, 3}}, 0},
        {"a disabled account after an enabled one", {{1, 1}, {1, 2}}, 1},
        {"an account of a disabled year", {{2, 11}}, 1},
        {"a year nobody knows counts as enabled", {{9, 20}}, 0},
        {"an account nobody knows counts as enabled", {{1, 99}}, 0},
        {"no fiscal year on the first account", {{-1, 1}, {2, 11}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto order = Order(RecordElement({ChargedLine(c.Accounts)}));
        EXPECT_EQ(order->CheckLineAccounts(order->GetLines()->GetDetail(0), &Source), c.Result);
    }
    const auto order = Order(RecordElement({ChargedLine({{1, 1}})}));
    // A line with no account list gives 2 as well, the same answer as a first account without a
    // fiscal year.
    order->GetLines()->GetDetail(0).SetAccounts(nullptr);
    EXPECT_EQ(order->CheckLineAccounts(order->GetLines()->GetDetail(0), &Source), 2);
}

TEST_F(POAccountsTest, ACopyListsTheLinesChargedToDisabledAccounts)
{
    // ChargedLine gives each line number 1, so the 2 and 4 expected in the text can only come from
    // the renumbering in PrepareCopy: the check has to report the new numbers.
    std::vector<TBERValue> lines;
    for (const auto& charged : std::vector<std::vector<std::pair<int, int>>>{{{1, 1}}, {{2, 11}}, {{1, 3}}, {{1, 2}}}) {
        TBERValue line = ChargedLine(charged);
        // Without a catalogue id the copy would drop the line before its accounts mattered.
        line[L(10)] = TBERValue::Integer(100);
        lines.push_back(std::move(line));
    }
    const auto order = Order(RecordElement(lines));
    // The list of disabled accounts is filled by PrepareCopy; before that an order reports none,
    // whatever its lines are charged to.
    EXPECT_FALSE(order->HasDisabledAccounts());
    order->PrepareCopy(&Source);
    EXPECT_TRUE(order->HasDisabledAccounts());
    // A separator follows each number, the last one too, so code that shows the text has to expect
    // it at the end.
    EXPECT_EQ(order->GetDisabledAccountsText(), "2, 4, ");
}

TEST_F(POAccountsTest, ARenewedSerialMovesItsOldAccountsToTheCurrentYear)
{
    // 11 "SER" moves to 3 with its location entry; 12 "GONE" has no account
    // in the current year and stays; 1 is enabled and stays.
    const auto order = Order(RecordElement({ChargedLine({{2, 11}, {2, 12}, {1, 1}})}));
    order->OrderType = 1;
    order->PrepareRenewal(&Source);
    const TXarAcqzPODetail& line = order->GetLines()->GetDetail(0);
    const TXarAcqzPOAccountList& accounts = *line.GetAccounts();
    EXPECT_EQ(accounts.GetAccount(0).GetAccountId(), 3);
    EXPECT_EQ(accounts.GetAccount(0).GetFiscalYearId(), 1);
    EXPECT_EQ(accounts.GetAccount(0).GetAccountName(), "Serials");
    EXPECT_EQ(accounts.GetAccount(1).GetAccountId(), 12);
    EXPECT_EQ(accounts.GetAccount(1).GetFiscalYearId(), 2);
    EXPECT_EQ(accounts.GetAccount(2).GetAccountId(), 1);
    const TXarAcqzMultipleLocationList& locations = *line.GetMultipleLocations();
    EXPECT_EQ(locations.GetLocation(0).AccountId, 3);
    EXPECT_EQ(locations.GetLocation(1).AccountId, 12);
    // An ordered line whose accounts moved renews as approved.
    EXPECT_EQ(line.StatusId, 4);

    // Only accounts that could not move: the renewal asks for selection again.
    const auto stuck = Order(RecordElement({ChargedLine({{2, 12}})}));
    stuck->OrderType = 1;
    // The direct call comes first and gives 1 for a line whose only account stays behind. It
    // leaves the account where it was, so the renewal after it meets the same line and takes the
    // status down to 2 instead of the 4 that an ordered line would get.
    EXPECT_EQ(stuck->RenewLineAccounts(stuck->GetLines()->GetDetail(0), &Source), 1);
    stuck->PrepareRenewal(&Source);
    EXPECT_EQ(stuck->GetLines()->GetDetail(0).StatusId, 2);
}

// --- the modify-order request ---

TBERValue Sent(const TXarOvelRequest& request)
{
    // Sends the request through the whole PDU codec and hands back the operation's body as the
    // server would decode it, after checking that it is addressed as a modify-order request. A
    // tree that doesn't fit the tables fails here already.
    const TBERValue wire = DecodePDU(EncodePDU(request.GetPDURecord()));
    EXPECT_EQ(PrivateSubsystemOf(wire), psAcquisitions);
    EXPECT_EQ(PrivateOperationOf(wire), kModifyOrderRequest);
    return PrivateOperationRecordOf(wire);
}

TEST(ModifyOrderRequestTest, TheRequestsTreesByUse)
{
    const auto order = OrderOfLines({kPOActionUnchanged, kPOActionDeleted});
    // Set in lower case to show that the request carries the header as WriteHeader makes it, with
    // the code in upper case.
    order->CurrencyCode = "nok";
    const auto empty = TXarRecAcqzPO::CreateNew();
    empty->LanguageCode = "ENG";

    // Build fills a new request, Present names the body slots that must then be there, with all
    // others up to 5 absent, and Check looks at the values.
    struct TCase {
        const char* Name;
        std::function<void(TXarAcqzModifyPORequest&)> Build;
        std::vector<int> Present;  // of [0] to [5]
        std::function<void(const TBERValue&)> Check;
    };
    const std::vector<TCase> cases{
        {"as made", [](auto&) {}, {0, 3, 4},
         [](const TBERValue& body) {
             EXPECT_EQ(body[0].GetInt(), -1);
             EXPECT_EQ(body[3].GetInt(), -1);
             EXPECT_FALSE(body[4].GetBool());
         }},
        {"unlock",
         [](auto& r) {
             r.SetOrderId(501);
             r.SetAction(kModifyOrderUnlock);
             // Setting an empty reason still sends slot 5. It is left out only when no reason was
             // set at all.
             r.SetDeletionReason("");
         },
         {0, 3, 4, 5},
         [](const TBERValue& body) {
             EXPECT_EQ(body[0].GetInt(), 501);
             EXPECT_EQ(body[3].GetInt(), 4);
             EXPECT_EQ(body[5].GetText(), "");
         }},
        {"update with its lines, the deleted one too",
         [&](auto& r) {
             r.SetOrderId(501);
             r.SetAction(kModifyOrderUpdate);
             r.SetConfirmed(true);
             // SetOrder fills both header and lines. Deleted lines go along with their number, as
             // this is how the server learns which line to remove.
             r.SetOrder(order.get());
         },
         {0, 1, 2, 3, 4},
         [](const TBERValue& body) {
             EXPECT_EQ(body[1][H(26)].GetText(), "NOK");
             ASSERT_EQ(body[2].Items().size(), 2u);
             EXPECT_EQ(body[2].Items()[1][L(1)].GetInt(), kPOActionDeleted);
             EXPECT_EQ(body[2].Items()[1][L(8)].GetInt(), 2);
             EXPECT_TRUE(body[4].GetBool());
         }},
        {"an order without lines", [&](auto& r) { r.SetOrder(empty.get()); }, {0, 1, 3, 4},
         [](const TBERValue& body) { EXPECT_EQ(body[1][H(26)].GetText(), "USD"); }},
        {"header and lines dropped again",
         [&](auto& r) {
             // SetOrder fills two separate parts, so each has to be taken out by itself; a null
             // pointer makes its slot absent again. For an order without lines SetOrder leaves
             // slot 2 absent on its own.
             r.SetOrder(order.get());
             r.SetHeader(nullptr);
             r.SetLines(nullptr);
         },
         {0, 3, 4}, [](const TBERValue&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TXarAcqzModifyPORequest request(nullptr);
        c.Build(request);
        const TBERValue body = Sent(request);
        // All six slots are checked, not only the expected ones, so an element sent by mistake
        // fails the case too.
        for (int slot = 0; slot <= 5; ++slot) {
            const bool expected = std::find(c.Present.begin(), c.Present.end(), slot) != c.Present.end();
            EXPECT_EQ(body[static_cast<size_t>(slot)].IsPresent(), expected) << slot;
        }
        c.Check(body);
    }
}

TEST(ModifyOrderRequestTest, TheServerReadsTheWrittenOrderAsItWas)
{
    TBERValue line = LineElement(1, 1);
    line[L(6)] = Amount("1250", "NOK", 2);
    line[L(10)] = TBERValue::Integer(77);
    const auto order = Order(OverTheWire(RecordElement({line})));
    order->CurrencyCode = "nok";
    // The action code is set by hand and must come through the request and the second read as it
    // is.
    order->GetLines()->GetDetail(0).ActionCode = kPOActionModified;
    TXarAcqzModifyPORequest request(nullptr);
    request.SetOrder(order.get());
    const TBERValue body = Sent(request);

    // The record the server would send back from what it was given.
    TBERValue stored = TBERValue::Sequence(bt::T278);
    stored[0] = TBERValue::Integer(order->OrderId);
    // Header and lines go from the request into the record without conversion, which works because
    // both use the same layouts. The request has no slots for the remaining record values, so they
    // are filled in here.
    stored[1] = body[1];
    stored[2] = body[2];
    stored[3] = TBERValue::Integer(0);
    stored[4] = TBERValue::Boolean(false);
    const auto back = Order(OverTheWire(stored));
    EXPECT_EQ(back->CurrencyCode, "NOK");
    EXPECT_EQ(back->OrderNumber, "AB/100");
    ASSERT_EQ(back->LineCount(), 1);
    const TXarAcqzPODetail& read = back->GetLines()->GetDetail(0);
    EXPECT_EQ(read.ActionCode, kPOActionModified);
    EXPECT_EQ(read.BibId, 77);
    EXPECT_EQ(read.GetUnitPrice()->GetValue(), TDecimalAmount::Parse("12.5"));
    // The amount of the account is worked out anew on this read: 12.50 x 2 copies, all on one
    // account, gives 25.00.
    EXPECT_EQ(read.GetAccounts()->GetAccount(0).GetAmount()->GetValue(), TDecimalAmount::Parse("25"));
}

}  // namespace
}  // namespace po_record_test
}  // namespace halvex
