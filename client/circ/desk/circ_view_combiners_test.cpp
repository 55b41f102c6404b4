// Check-out and check-in replies as rows of the built-in views 20023, 20024
// and 20028 and of a view naming every computed column, for replies built
// on the wire (the stand-in's replies: circ_desk_loopback_test.cpp).

#include "client/circ/desk/circ_view_combiners.h"

#include <gtest/gtest.h>

#include <map>

#include "client/circ/desk/circ_desk_test_support.h"
#include "client/circ/desk/circ_result_records.h"
#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circ_wire.h"
#include "client/protocol/ovel_request.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "client/views/view_builtin.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

namespace bt = ber_tables;
using desk_testing::TRowRecorder;

// Encodes the body as a whole PDU and decodes it again, so the replies under test are built from
// decoded data, as a received message would be.
TBERValue Reply(int operation, TBERValue body)
{
    return DecodePDU(EncodePDU(NewPrivatePDU(psCirculation, operation, std::move(body))));
}

TBERValue Text(const std::string& text) { return TBERValue::Text(text, TTagKind::TTbPChar); }

// Each answer joins a word for the method called with the number passed in, so an expected
// "class2" proves both the lookup chosen and its argument.
class TFakeNames : public ICircDeskNames {
public:
    std::string LocationName(int32_t location) override { return "loc" + std::to_string(location); }
    std::string CodeDescription(int32_t code) override { return "class" + std::to_string(code); }
    std::string StatusName(int32_t status) override { return "status" + std::to_string(status); }
};

std::shared_ptr<IView> BuiltIn(int number) { return TViewFactory::CreateView(nullptr, number, ' ', ' '); }

// Builds a view record with one 300 row per column: label in a, tag in b and a fixed width of 10
// in i. The pair {"Location", 6} therefore comes out as "column Location 10 6".
std::shared_ptr<IView> ViewOf(const std::vector<std::pair<std::string, int>>& columns)
{
    std::vector<TViewRow> rows;
    for (const auto& [label, tag] : columns)
        rows.push_back({"300", "  ", {{'a', label}, {'b', std::to_string(tag)}, {'i', "10"}}});
    return std::make_shared<TView>(TMARCRecFactory::CreateRecord(BuildViewRecordText(rows), kMARC21RecordSyntax), ' ',
                                   ' ');
}

// The due and check-out dates differ in day and time, so a row that shows the wrong one fails its
// comparison.
const TDateTime kDue = EncodeDateTime(2026, 12, 29, 23, 59, 0, 0);
const TDateTime kOut = EncodeDateTime(2026, 12, 15, 10, 5, 0, 0);

// A check-out reply: the fields given as wire tag -> integer, with title
// "Emma", item "39001" and the due date.
std::unique_ptr<TXarCkOutResponse> CheckOutReply(const std::map<int, int>& integers, bool mark = false,
                                                 bool due = true)
{
    TBERValue body = TBERValue::Sequence(bt::T235);
    // The numbers passed to f are wire tags, which match neither the reply's accessor numbers nor
    // the record's tags.
    auto f = [&](int tag) -> TBERValue& { return CircFieldForWrite(body, bt::T235, tag); };
    f(1) = Text("Emma");
    f(8) = Text("39001");
    // Without this field the record gets no tag 4, which is how the case without a due date
    // arises.
    if (due) SetCircDateTimeText(f(5), kDue);
    SetCircDateTimeText(f(20), kOut);
    // This wire field is what the combiner reads as flag 1, the source of the asterisk after the
    // due date.
    if (mark) f(4) = TBERValue::Integer(1);
    for (const auto& [tag, value] : integers) f(tag) = TBERValue::Integer(value);
    return std::make_unique<TXarCkOutResponse>(nullptr, Reply(coCkOutResponse, std::move(body)));
}

class CircCombiners : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite.
    static void SetUpTestSuite() { RegisterCirculationClasses(); }
};

TEST_F(CircCombiners, CheckOutRecordCarriesWhatTheReplyHas)
{
    // Wire tag 9 is read as GetField(11) and lands on tag 6; 22 goes through GetField(9) to tag
    // 13, 30 through GetField(14) to tag 16, and 16 through GetField(5) to tag 17.
    auto reply = CheckOutReply({{9, 10001}, {11, 7}, {13, 1}, {14, 3}, {16, 2}, {22, 5}, {30, 42}});
    TCircCheckOutRecord record(*reply);
    EXPECT_EQ(record.GetSchemaIdentifier(), kCircCheckOutSchema);
    EXPECT_EQ(record.GetItemBarcode(), "39001");
    TXarTaggedElement* root = record.GetRoot();
    // The default of -9 is a value the reply does not hold, so a missing element cannot pass for a
    // written one, not even for a -1.
    EXPECT_EQ(TGRS1TagAdapter::GetInteger(-9, 4, 6, -1, false, root), 10001);
    EXPECT_EQ(TGRS1TagAdapter::GetInteger(-9, 4, 13, -1, false, root), 5);
    EXPECT_EQ(TGRS1TagAdapter::GetInteger(-9, 4, 16, -1, false, root), 42);
    // Absent fields write no element: no author, no second location, no pieces.
    for (int tag : {2, 3, 7, 12, 15}) EXPECT_EQ(TGRS1TagAdapter::FindElement(4, tag, -1, false, root), nullptr) << tag;
    // Tag 17 is always there, -1 for a reply without a class.
    EXPECT_EQ(TGRS1TagAdapter::GetInteger(-9, 4, 17, -1, false, root), 2);
    // The two schemas have no row in the schema table: they are local records only.
    EXPECT_FALSE(IsSchemaClassRegistered(kCircCheckOutSchema));
    EXPECT_FALSE(IsSchemaClassRegistered(kCircCheckInSchema));
}

// The expected cells follow the view's column order: barcode, class, title, due date, type. Cases
// without wire tag 16 expect "class-1", because the class element is written even when the reply
// has none.
TEST_F(CircCombiners, CheckOutRowsOfView20028)
{
    // The combiner shows the element's own display text for a check-out date, and that is expected
    // to equal the "c" format.
    const std::string due = FormatDateTime("c", kDue);
    struct TCase {
        const char* Label;
        std::map<int, int> Integers;
        bool Mark;
        bool Due;
        std::vector<std::string> Row;
    } cases[] = {
        {"regular", {{11, 0}, {16, 2}}, false, true, {"v:39001", "v:class2", "v:Emma", "v:" + due, "v:Regular"}},
        {"due-date mark", {{11, 1}, {16, 1}}, true, true, {"v:39001", "v:class1", "v:Emma", "v:" + due + "*", "v:In House"}},
        {"no due date", {{11, 2}}, false, false, {"v:39001", "v:class-1", "v:Emma", "v:", "v:Fixed Date"}},
        // Renewals name the two counts first; 10 does not.
        {"renewed in house", {{11, 7}, {13, 1}, {14, 3}}, false, true,
         {"v:39001", "v:class-1", "v:Emma", "v:" + due, "v:1/ 3 Renew In House"}},
        {"renewed booking", {{11, 10}, {13, 1}, {14, 3}}, false, true,
         {"v:39001", "v:class-1", "v:Emma", "v:" + due, "v:Renew Materials Booking"}},
        {"unknown type", {{11, 13}}, false, true, {"v:39001", "v:class-1", "v:Emma", "v:" + due, "v:13"}},
    };
    // Each case gets a new recorder and combiner, so no row can leak into the next comparison.
    for (const TCase& c : cases) {
        auto presentation = std::make_shared<TRowRecorder>();
        TViewGRS1CircCkOutCombiner combiner(BuiltIn(20028), std::make_shared<TFakeNames>(), presentation);
        auto reply = CheckOutReply(c.Integers, c.Mark, c.Due);
        combiner.Combine(*reply);
        std::vector<std::string> expected = c.Row;
        // The key is expected last because Combine reports it after the row's values.
        expected.push_back("key:39001");
        EXPECT_EQ(presentation->Values(), expected) << c.Label;
        // Compares addresses: the combiner remembers the very reply it was given and not a copy.
        EXPECT_EQ(combiner.LastCombined(), reply.get());
    }
}

TEST_F(CircCombiners, CheckOutColumnsLocationsAndLetterTypes)
{
    auto presentation = std::make_shared<TRowRecorder>();
    // A literal nullptr selects the TConnection* constructor, which yields no names object, so
    // this also covers the fallback to bare numbers.
    TViewGRS1CircCkOutCombiner combiner(ViewOf({{"Location", 6}, {"Letter", 13}, {"Second", 7}}), nullptr,
                                        presentation);
    // Nothing has been combined yet; the headings come from the constructor alone.
    EXPECT_EQ(presentation->Writes, (std::vector<std::string>{"column Location 10 6", "column Letter 10 13",
                                                                 "column Second 10 7"}));
    // Type 5 is a gap inside the key table and 11 lies just past its end; both give an empty text.
    struct TCase {
        int Letter;
        std::string Text;
    } letters[] = {{0, "Other"}, {2, "Overdue"}, {5, ""}, {6, "Bill"}, {10, "Recall Cancel"}, {11, ""}};
    for (const TCase& c : letters) {
        // The recorder is shared by all the letters, so the earlier writes are dropped before each
        // row.
        presentation->Writes.clear();
        // No second location is sent, so the third cell is empty for want of an element, whereas
        // letter types 5 and 11 have an element but no name.
        auto reply = CheckOutReply({{9, 10001}, {22, c.Letter}});
        combiner.Combine(*reply);
        // Without a connection a location shows its number.
        EXPECT_EQ(presentation->Values(), (std::vector<std::string>{"v:10001", "v:" + c.Text, "v:", "key:39001"}))
            << c.Letter;
    }
    // Asked directly, because a negative letter type writes no element and so would not get this
    // far through Combine.
    EXPECT_EQ(TCircLetterTypeTranslator::GetLetterTypeName(-1), "");
    EXPECT_EQ(TCircLetterTypeTranslator::GetLetterTypeName(4), "");
    // The built-in view 20023 has the same columns less the class.
    auto plain = std::make_shared<TRowRecorder>();
    TViewGRS1CircCkOutCombiner without(BuiltIn(20023), nullptr, plain);
    EXPECT_EQ(plain->Writes, (std::vector<std::string>{"column Item Barcode 17 5", "column Title 36 1",
                                                          "column Due Date/Time 21 4", "column Type 26 8"}));
}

// The defaults describe a plain return: a piece count of -1 and a fine of 0 leave their fields out
// altogether, and no request part is added.
std::unique_ptr<TXarCkInResponse> CheckInReply(int status, int64_t fine, bool due, int pieces = -1,
                                               bool request = false)
{
    TBERValue body = TBERValue::Sequence(bt::T231);
    auto f = [&](int tag) -> TBERValue& { return CircFieldForWrite(body, bt::T231, tag); };
    f(1) = TBERValue::Integer(status);
    f(11) = Text("39002");
    if (due) SetCircDateTimeText(f(7), kDue);
    SetCircDateTimeText(f(15), kOut);
    if (fine) f(8) = CircAmountValue(fine);
    // Zero would be sent, since only a negative count stands for an absent field.
    if (pieces >= 0) f(16) = TBERValue::Integer(pieces);
    if (request) {
        TBERValue part = TBERValue::Sequence(bt::T227);
        CircFieldForWrite(part, bt::T227, 1) = TBERValue::Text("Ada Reader", TTagKind::TTbString);
        CircFieldForWrite(part, bt::T227, 3) = TBERValue::Integer(10001);
        CircFieldForWrite(part, bt::T227, 4) = TBERValue::Text("P0001", TTagKind::TTbString);
        CircFieldForWrite(part, bt::T227, 8) = TBERValue::Text("20261222", TTagKind::TTbString);
        // The presence of this part is what turns an in-transit status into the hold text; its
        // contents do not appear in the tested rows.
        f(3) = std::move(part);
    }
    TBERValue bib = TBERValue::Sequence(bt::T229);
    CircFieldForWrite(bib, bt::T229, 2) = TBERValue::Text("Persuasion", TTagKind::TTbString);
    CircFieldForWrite(bib, bt::T229, 7) = TBERValue::Integer(10000);
    // This number ends up in tag 18 and is what GetBibRecordNumber returns below.
    CircFieldForWrite(bib, bt::T229, 11) = TBERValue::Integer(77);
    f(4) = std::move(bib);
    return std::make_unique<TXarCkInResponse>(nullptr, Reply(coCkInResponse, std::move(body)));
}

TEST_F(CircCombiners, CheckInRowsOfView20024)
{
    // Check-in dates are formatted by the combiner with this pattern, unlike the check-out dates
    // above.
    const std::string due = FormatDateTime("ddddd tt", kDue);
    struct TCase {
        const char* Label;
        int Status;
        int64_t Fine;
        bool Due;
        int Pieces;
        bool Request;
        // The cases change one condition at a time. Status 5705 with a request still gets its
        // plain name, which shows that a request alone does not make a hold in transit.
        std::vector<std::string> Cells;  // due, fine, status
    } cases[] = {
        {"available", -1, 0, true, -1, false, {due, "", "Available"}},
        {"partial", -1, 0, true, 1, false, {due, "", "Partial Check-in"}},
        {"not checked out, fined", -1, 125, false, -1, false, {"Not Checked Out", "1.25", "Available"}},
        {"on hold", kCkInHeldForRequest, 0, true, -1, false, {due, "", "On Hold"}},
        {"hold in transit", kCkInInTransit, 0, true, -1, true, {due, "", "Hold Transit"}},
        {"in transit home", kCkInInTransit, 0, true, -1, false, {due, "", "status5700"}},
        {"another status", 5705, 0, true, -1, true, {due, "", "status5705"}},
    };
    auto presentation = std::make_shared<TRowRecorder>();
    // One combiner serves all the cases, so its row counter runs on from 1 and is checked against
    // the local count.
    TViewGRS1CircCkInCombiner combiner(BuiltIn(20024), std::make_shared<TFakeNames>(), presentation);
    int row = 1;
    for (const TCase& c : cases) {
        presentation->Writes.clear();
        auto reply = CheckInReply(c.Status, c.Fine, c.Due, c.Pieces, c.Request);
        combiner.Combine(*reply);
        EXPECT_EQ(presentation->Values(),
                  (std::vector<std::string>{"a:" + std::to_string(row), "a:39002", "a:" + c.Cells[0], "a:" + c.Cells[1],
                                            "a:" + c.Cells[2]}))
            << c.Label;
        // The row owns the record, which knows its reply.
        ASSERT_FALSE(presentation->owned_.empty());
        // Checked inside the loop while the reply is still alive, because the record only refers
        // to it and the reply ends with this pass.
        EXPECT_EQ(&presentation->owned_.back()->GetResponse(), reply.get());
        EXPECT_EQ(presentation->owned_.back()->GetBibRecordNumber(), 77);
        EXPECT_EQ(presentation->owned_.back()->GetItemBarcode(), "39002");
        // The getter reports a zero fine as 0 even though the record has no tag 7 for it.
        EXPECT_EQ(presentation->owned_.back()->GetFineCents(), c.Fine);
        ++row;
    }
    // Building the columns again (a language change) numbers from 1.
    combiner.BuildColumns();
    // Rebuilding wrote the headings again; they are dropped so that only the next row is left to
    // look at.
    presentation->Writes.clear();
    auto again = CheckInReply(-1, 0, true);
    combiner.Combine(*again);
    // The first column of this view is the row number, which would have gone on to 8 after the
    // seven cases without the rebuild.
    EXPECT_EQ(presentation->Values().front(), "a:1");
    // A check-out reply is not a check-in reply.
    auto wrong = CheckOutReply({});
    // The type test comes first in Combine, so the exception is raised before a record is built or
    // a cell written.
    EXPECT_THROW(combiner.Combine(*wrong), EInvalidArgument);
}

}  // namespace
}  // namespace halvex
