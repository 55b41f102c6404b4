// The records that feed and bill a binding list, over element trees that
// come through the codec and the schema factory as the server's would: the
// candidate titles with their copy groups and piece ids, the eligible
// copies, and an invoice's lines with their exact totals and copy numbers.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/customer/qel_binding_invoice_record.h"
#include "client/protocol/records/customer/qel_binding_title_records.h"
#include "client/protocol/records/schema_factory.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

using TElements = std::vector<std::unique_ptr<TXarTaggedElement>>;

std::unique_ptr<TXarTaggedElement> BValue(int tag, const ElementValue& value) { return test::Element(4, tag, 1, value); }

// The currency defaults to USD, so a test that names another one shows which currency ends up in
// the result.
std::unique_ptr<TXarTaggedElement> BMoney(int tag, const std::string& value, const std::string& currency = "USD")
{
    auto element = test::Element(4, tag, 1);
    TCurrencyUnit unit;
    unit.SetCurrencyCode(currency);
    unit.SetValue(TDecimalAmount::Parse(value));
    element->SetIntUnitContent(unit.GetIntUnitRecord());
    return element;
}

std::unique_ptr<TXarTaggedElement> BSubtree(int tag, TElements children)
{
    auto element = test::Element(4, tag, 1);
    for (auto& child : children) element->AddElement(std::move(child));
    return element;
}

// Takes the elements as a parameter pack, since a unique_ptr cannot be copied out of an
// initializer list. The fold pushes them from left to right, so the list keeps the order written.
template <class... T>
TElements BList(T... elements)
{
    TElements list;
    (list.push_back(std::move(elements)), ...);
    return list;
}

// A server record of the schema, made by the factory from the wire.
template <class TRecord>
TPartialPtr<TRecord> BReceived(int schema, TElements children)
{
    auto record = MakePartial<TXarGenericRecord>(GRS1RecordSyntax, TBERValue::SequenceOf());
    record->GetRoot()->AddElement(test::Element(1, 1, 1, ElementValue(SchemaOid(schema))));
    for (auto& child : children) record->GetRoot()->AddElement(std::move(child));
    TPartialPtr<TXarGenericRecord> made =
        TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*record->GetRoot()->GetElementList()));
    // EXPECT_NE rather than ASSERT_NE, which needs a function returning void; callers check for
    // null themselves. On a wrong type made still owns the record and frees it.
    auto* typed = dynamic_cast<TRecord*>(made.get());
    EXPECT_NE(typed, nullptr);
    if (!typed) return nullptr;
    // made gives up the record before the typed pointer takes it, otherwise both would own one
    // object.
    made.release();
    return TPartialPtr<TRecord>(typed);
}

// The copy key is derived as location + 1, so 30000 gives 30001 and cannot be mistaken for the
// location. The piece count is written as given and need not match the lists. Issues and holdings
// pair up by position, hence the order within each list matters.
std::unique_ptr<TXarTaggedElement> BCopyGroup(int location, int pieces, std::vector<int> issues,
                                             std::vector<int> holdings)
{
    TElements children = BList(BValue(9, ElementValue(location)), BValue(10, ElementValue(pieces)),
                              BValue(12, ElementValue(location + 1)));
    for (int id : issues) children.push_back(BValue(11, ElementValue(id)));
    for (int id : holdings) children.push_back(BValue(17, ElementValue(id)));
    return BSubtree(8, std::move(children));
}

// The absent values differ: the title id falls back to 0, the order part to -1. With no group the
// copy iterator is done from the start, and Current() asserts instead of returning null.
TEST(QelInsertBindingTitleRecordTest, ValuesAndTheirDefaults)
{
    struct TCase {
        const char* Name;
        TElements Children;
        int32_t BibId;
        std::string IdText;
        int32_t OrderPart;
        int Groups;
    };
    std::vector<TCase> cases;
    cases.push_back({"no copy groups and no order part", BList(BValue(1, ElementValue(41)), BValue(2, ElementValue("Nature"))),
                     41, "41", -1, 0});
    cases.push_back({"no bibliographic id reads 0", BList(BValue(16, ElementValue(2))), 0, "0", 2, 0});
    cases.push_back({"two groups",
                     BList(BValue(1, ElementValue(7)), BCopyGroup(30000, 2, {}, {}), BCopyGroup(10000, 1, {}, {})), 7, "7",
                     -1, 2});
    // Not const, because the children are moved into the record; each case can be used once.
    for (TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto title = BReceived<TQelInsertBindingTitleRecord>(kInsertBindingTitleSchema, std::move(c.Children));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetBibId(), c.BibId);
        EXPECT_EQ(title->GetRecordId(), c.IdText);
        EXPECT_EQ(title->GetOrderPart(), c.OrderPart);
        auto copies = title->GetCopies();
        EXPECT_EQ(copies->GetCount(), c.Groups);
        EXPECT_EQ(copies->IsDone(), c.Groups == 0);
        if (c.Groups == 0) {
            EXPECT_THROW(copies->Current(), EAssertionFailed);
        }
    }
}

// The first group has the higher location id, so reading 30000 before 10000 shows that the groups
// are not sorted.
TEST(QelInsertBindingTitleRecordTest, GroupsInDocumentOrderWithTheirPieces)
{
    auto title = BReceived<TQelInsertBindingTitleRecord>(
        kInsertBindingTitleSchema,
        BList(BValue(2, ElementValue("Nature")), BCopyGroup(30000, 3, {5, 7, 9}, {801, 802, 803}),
             BCopyGroup(10000, 1, {11}, {})));
    ASSERT_NE(title, nullptr);
    auto copies = title->GetCopies();
    ASSERT_FALSE(copies->IsDone());
    TQelInsertBindingCopyRecord* first = copies->Current();
    EXPECT_EQ(first->GetLocationId(), 30000);
    EXPECT_EQ(first->GetPieceCount(), 3);
    EXPECT_EQ(first->GetCopyKey(), 30001);
    EXPECT_EQ(first->GetVolumeCopyKey(), 0);

    // The issues are 5, 7, 9 and positions count from 0: 7 is found at 1, while a search for 8
    // runs past the end and stops at 3, where the iterator is done and has no value.
    const struct {
        int32_t Sought;
        bool Found;
        int Position;
    } finds[] = {{7, true, 1}, {8, false, 3}, {5, true, 0}};
    for (const auto& f : finds) {
        SCOPED_TRACE(f.Sought);
        // A new iterator per search, so no case starts where the last one stopped.
        auto issues = first->GetIssues();
        EXPECT_EQ(issues->Find(f.Sought), f.Found);
        EXPECT_EQ(issues->GetPosition(), f.Position);
        EXPECT_EQ(issues->IsDone(), !f.Found);
        if (!f.Found) {
            EXPECT_THROW(issues->GetValue(), EAssertionFailed);
        }
    }
    // The n-th issue and the n-th holdings id are one piece.
    auto issues = first->GetIssues();
    auto holdings = first->GetHoldings();
    ASSERT_TRUE(issues->Find(9));
    // Issue 9 is at position 2, so two steps lead from holdings id 801 to 803, the same piece.
    for (int step = 0; step < issues->GetPosition(); ++step) holdings->Next();
    EXPECT_EQ(holdings->GetValue(), 803);
    // The new id is written to the element itself, which is why an iterator made afterwards finds
    // it.
    holdings->SetValue(804);
    EXPECT_EQ(first->GetHoldings()->Find(804), true);

    copies->Next();
    EXPECT_EQ(copies->Current()->GetLocationId(), 10000);
    EXPECT_TRUE(copies->Current()->GetHoldings()->IsDone());
}

// Two (4,1) children go in, and the write must leave one. The text "12x" shows that leading digits
// are not enough.
TEST(QelInsertBindingTitleRecordTest, AnIdTextThatIsNoNumberStoresMinusOne)
{
    const struct {
        const char* Text;
        int32_t Stored;
    } cases[] = {{"123", 123}, {"abc", -1}, {"", -1}, {"12x", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        auto title = BReceived<TQelInsertBindingTitleRecord>(kInsertBindingTitleSchema,
                                                            BList(BValue(1, ElementValue(5)), BValue(1, ElementValue(6))));
        ASSERT_NE(title, nullptr);
        title->SetRecordId(c.Text);
        EXPECT_EQ(title->GetBibId(), c.Stored);
        EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 1, title->GetRoot()), 1);
    }
}

// An explicit false clears the selection; the missing flag reads true, unlike the missing issue
// id, which reads 0.
TEST(QelBindingTitleEligibleCopyRecordTest, AbsentSelectionReadsSelected)
{
    auto absent = BReceived<TQelBindingTitleEligibleCopyRecord>(kBindingTitleEligibleCopySchema,
                                                               BList(BValue(2, ElementValue(30000))));
    ASSERT_NE(absent, nullptr);
    EXPECT_TRUE(absent->IsSelected());
    EXPECT_EQ(absent->GetLocationId(), 30000);
    EXPECT_EQ(absent->GetIssueId(), 0);
    auto cleared = BReceived<TQelBindingTitleEligibleCopyRecord>(
        kBindingTitleEligibleCopySchema,
        BList(BValue(1, ElementValue(false)), BValue(4, ElementValue("v.12 no.3")), BValue(7, ElementValue(6))));
    ASSERT_NE(cleared, nullptr);
    EXPECT_FALSE(cleared->IsSelected());
    EXPECT_EQ(cleared->GetIssueText(), "v.12 no.3");
    EXPECT_EQ(cleared->GetIssueCapacity(), 6);
}

// --- invoices ---

std::unique_ptr<TXarTaggedElement> BLine(const std::string& title, int participant, TElements more = {})
{
    // Title and participant together form the group in which copies are numbered; the participant
    // is what GetLocationId reads.
    TElements children = BList(BValue(17, ElementValue(title)), BValue(18, ElementValue(participant)));
    for (auto& element : more) children.push_back(std::move(element));
    return BSubtree(12, std::move(children));
}

// Three lines share A and 5 and count 1, 2, 3 although B stands between them; B with 5 and A with
// 6 each start at 1. The first line has no (4,24), so its EUR comes from the invoice total, whose
// amount of 0 does not matter.
TEST(QelBindingInvoiceRecordTest, CopiesAreNumberedPerTitleAndParticipant)
{
    auto invoice = BReceived<TQelBindingInvoiceRecord>(
        kBindingInvoiceSchema,
        BList(BMoney(6, "0", "EUR"), BLine("A", 5), BLine("A", 5), BLine("B", 5), BLine("A", 5), BLine("A", 6)));
    ASSERT_NE(invoice, nullptr);
    std::vector<std::string> numbers;
    for (const auto& line : invoice->GetLines()) numbers.push_back(line->GetCopyNumberText());
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "1", "3", "1"}));
    EXPECT_EQ(invoice->GetLines().front()->GetNoteSheetPrice().GetCurrencyCode(), "EUR");
}

// Attributes: 1.00 + 0.75 + 3 sheets x 0.20 = 2.35. Line: 10.00 + 2.50 + 2.35 = 14.85. The two
// stale (4,27) children, 1 and 2, must give way to one holding the computed total.
TEST(QelBindingInvoiceRecordTest, TheLineTotalIsExactAndWrittenOnce)
{
    auto invoice = BReceived<TQelBindingInvoiceRecord>(
        kBindingInvoiceSchema,
        BList(BMoney(6, "0", "USD"),
             BLine("A", 5,
                  BList(BMoney(25, "10.00"), BMoney(26, "2.50"), BValue(23, ElementValue(3)), BMoney(24, "0.20"),
                       BSubtree(28, BList(BValue(29, ElementValue(1)), BMoney(30, "1.00"))),
                       BSubtree(28, BList(BValue(29, ElementValue(2)), BMoney(30, "0.75", "EUR"))), BMoney(27, "1"),
                       BMoney(27, "2")))));
    ASSERT_NE(invoice, nullptr);
    ASSERT_EQ(invoice->GetLines().size(), 1u);
    const auto& line = invoice->GetLines().front();
    const TQelBindingMoney attributes = line->GetAttributeTotal();
    EXPECT_EQ(attributes.Value, TDecimalAmount::Parse("2.35"));
    EXPECT_EQ(attributes.Currency, "EUR");  // the last charge's
    EXPECT_EQ(line->GetLineTotal().Value, TDecimalAmount::Parse("14.85"));
    ASSERT_EQ(TGRS1TagAdapter::CountElements(4, 27, line->GetElement()), 1);
    const auto total = TGRS1TagAdapter::FindElement(4, 27, -1, false, line->GetElement())->GetCurrencyUnit();
    EXPECT_EQ(total->GetValue(), TDecimalAmount::Parse("14.85"));
    // One charge is in EUR, yet the line total stays in the line's currency, taken from (4,6).
    EXPECT_EQ(total->GetCurrencyCode(), "USD");
}

TEST(QelBindingInvoiceRecordTest, MissingChargesAreMadeWhereTheyCount)
{
    auto invoice = BReceived<TQelBindingInvoiceRecord>(kBindingInvoiceSchema,
                                                      BList(BMoney(6, "0", "CAD"), BLine("A", 5)));
    ASSERT_NE(invoice, nullptr);
    const auto& line = invoice->GetLines().front();
    // No correction element: reading adds one holding 0.
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 26, line->GetElement()), 0);
    EXPECT_EQ(line->GetCorrectionCharge().GetValue(), TDecimalAmount{});
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 26, line->GetElement()), 1);
    // No binding charge: it reads 0, and a value set on it reaches the record.
    EXPECT_EQ(line->GetBindingCharge().GetValue(), TDecimalAmount{});
    // The view was given the invoice currency by GetBindingCharge, so the element it makes has CAD
    // though only a value is set.
    line->GetBindingCharge().SetValue(TDecimalAmount::Parse("4.10"));
    const auto charge = TGRS1TagAdapter::FindElement(4, 25, -1, false, line->GetElement())->GetCurrencyUnit();
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->GetValue(), TDecimalAmount::Parse("4.10"));
    EXPECT_EQ(charge->GetCurrencyCode(), "CAD");
    // 4.10 for the binding plus 0 for the correction and no attributes.
    EXPECT_EQ(line->GetLineTotal().Value, TDecimalAmount::Parse("4.1"));
}

TEST(QelBindingInvoiceRecordTest, HeaderFlagsAndANewRecord)
{
    auto created = MakePartial<TQelBindingInvoiceRecord>();
    EXPECT_EQ(created->GetRecordNumber(), -1);
    EXPECT_EQ(created->GetRecordId(), "-1");
    // The schema element alone: the two reads above have added nothing to the tree.
    EXPECT_EQ(created->GetRoot()->GetChildCount(), 1);
    EXPECT_EQ(created->GetSchemaIdentifier(), SchemaOid(kBindingInvoiceSchema));
    EXPECT_EQ(created->GetInvoiceTotal(), nullptr);
    EXPECT_TRUE(created->GetLines().empty());

    auto invoice = BReceived<TQelBindingInvoiceRecord>(
        kBindingInvoiceSchema, BList(BValue(1, ElementValue(77)), BValue(9, ElementValue(true)), BValue(31, ElementValue(150))));
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->GetRecordNumber(), 77);
    EXPECT_EQ(invoice->GetLineCount(), 150);
    EXPECT_TRUE(invoice->IsAutoPayment());
    invoice->SetAutoPayment(false);
    EXPECT_FALSE(invoice->IsAutoPayment());
    // The element must be gone, not set to false.
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 9, invoice->GetRoot()), 0);
    invoice->SetRecordId("x1");
    EXPECT_EQ(invoice->GetRecordNumber(), -1);
    // The record had no (4,6), so this has to make the element before the view can show it.
    invoice->SetInvoiceTotal({TDecimalAmount::Parse("19.99"), "GBP"});
    ASSERT_NE(invoice->GetInvoiceTotal(), nullptr);
    EXPECT_EQ(invoice->GetInvoiceTotal()->GetValue(), TDecimalAmount::Parse("19.99"));
    EXPECT_EQ(invoice->GetInvoiceTotal()->GetCurrencyCode(), "GBP");
}

TEST(QelBindingInvoiceRecordTest, LinesMoveBetweenRecordsAndLeave)
{
    auto proposed = BReceived<TQelBindingInvoiceRecord>(kBindingInvoiceSchema, BList(BLine("A", 5), BLine("B", 6)));
    ASSERT_NE(proposed, nullptr);
    auto working = MakePartial<TQelBindingInvoiceRecord>();
    // Builds the list of working first, so that AddLine meets a built list and has to append to
    // it.
    working->GetLines();
    // A copy of the shared pointer, not a reference into the list, which keeps the line object
    // alive through the moves and the reset.
    const auto moved = proposed->GetLines().front();
    working->AddLine(moved);
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 12, working->GetRoot()), 1);
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 12, proposed->GetRoot()), 1);
    EXPECT_EQ(working->GetLines().size(), 1u);
    working->DeleteLine(moved);
    EXPECT_TRUE(working->GetLines().empty());
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 12, working->GetRoot()), 0);
    // The list of proposed still holds the moved line, whose element DeleteLine has freed, so the
    // reset must come before its lines are read again.
    proposed->ResetCaches();
    ASSERT_EQ(proposed->GetLines().size(), 1u);
    EXPECT_EQ(proposed->GetLines().front()->GetTitle(), "B");
}

}  // namespace
}  // namespace halvex
