// The bulk serials record as the schema factory delivers it: the title data,
// the pattern and order lists in record order with their issues and copies,
// the defaults of absent elements, the selection flags kept per record, and
// the factories' refusal of no element.
#include "client/protocol/serials/bulk_serials_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <typeinfo>

#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {
namespace {

using A = TGRS1TagAdapter;
using test::Element;

// Every element these tests store through this helper has tag type 4. The schema identifier is the
// exception: it sits at (1,1), so the tests set it directly.
void Put(TXarTaggedElement* parent, int32_t tag, const ElementValue& value)
{
    A::SetValue(value, 4, tag, -1, true, parent);
}

// Adds an element that holds further elements instead of a value. The occurrence, counted from 1,
// tells siblings with the same tag apart, such as the two order lines under tag 12.
TXarTaggedElement* Sub(TXarTaggedElement* parent, int32_t tag, int occurrence)
{
    return parent->AddElement(Element(4, tag, occurrence));
}

// A title with two patterns and two order lines: the first with two issues
// (one with two copies), the second without issues.
TBERValue FullList()
{
    TXarGenericRecord scratch;
    TXarTaggedElement* root = scratch.GetRoot();
    // The factory picks the record class by this identifier, so a list without it could not be
    // expected to arrive as a TBulkSerialsRecord.
    A::SetValue(ElementValue(SchemaOid(kBulkSerialsSchema)), 1, 1, -1, true, root);
    Put(root, 1, ElementValue("BULK Gazette of the realm."));
    Put(root, 4, ElementValue("1234-5679"));
    Put(root, 8, ElementValue("fre"));
    Put(root, 34, ElementValue("as"));
    // The default of this element is true, as the test of absent elements shows, so only a stored
    // false proves that the value is really read.
    Put(root, 36, ElementValue(false));
    for (const char* link : {"1", "2"}) {
        TXarTaggedElement* pattern = Sub(root, 9, std::stoi(link));
        // The literals are split because a hex escape takes in every hex digit that follows:
        // "\x1f8" or "\x1fa" would be read as one longer escape. For link "2" the text is 0x1F,
        // "82", 0x1F, "av.".
        Put(pattern, 10, ElementValue(std::string("\x1f" "8") + link + "\x1f" "av."));
        Put(pattern, 11, ElementValue(link));
    }
    TXarTaggedElement* first = Sub(root, 12, 1);
    Put(first, 13, ElementValue("5550-1"));
    Put(first, 14, ElementValue(5550));
    Put(first, 39, ElementValue(12));
    Put(first, 40, ElementValue("PO-5550"));
    // The ids are chosen so that id - 800 gives both the occurrence and the number in subfield b:
    // issue 802 is occurrence 2 and holds "b2".
    for (int id : {801, 802}) {
        TXarTaggedElement* issue = Sub(first, 19, id - 800);
        Put(issue, 20, ElementValue(id));
        Put(issue, 21, ElementValue("\x1f" "a30\x1f" "b" + std::to_string(id - 800)));
        // The second issue is the sparse one: it is marked special and skips the linking number
        // and the copies, so both kinds of issue are covered by one list.
        if (id == 802) {
            Put(issue, 24, ElementValue(true));
            continue;
        }
        Put(issue, 11, ElementValue("1"));
        for (int copy : {9001, 9002}) {
            TXarTaggedElement* element = Sub(issue, 23, copy - 9000);
            Put(element, 20, ElementValue(copy));
            Put(element, 27, ElementValue(kBulkCopyReadyForBinding));
            Put(element, 31, ElementValue(2));
            // The copy id ends the barcode, so copy 9002 has "39100009002" and a mix-up between
            // copies shows in the comparison.
            Put(element, 37, ElementValue("3910000" + std::to_string(copy)));
        }
    }
    // Only the line id is stored here, which makes this the order line whose issue list must come
    // out empty.
    Put(Sub(root, 12, 2), 14, ElementValue(5551));
    return test::RoundTrip(scratch.GetData());
}

// Registration comes before CreateRecord because the factory can only deliver a class it already
// knows. The list is taken by value and moved on, so each call needs its own.
TPartialPtr<TXarGenericRecord> Delivered(TBERValue list)
{
    RegisterBulkSerialsRecordClass();
    return TXarGenericRecord::CreateRecord(GRS1RecordSyntax, std::move(list));
}

TEST(BulkSerialsRecord, TheSchemaGivesTheRecordWithItsListsInRecordOrder)
{
    TPartialPtr<TXarGenericRecord> made = Delivered(FullList());
    ASSERT_NE(made, nullptr);
    // The exact type is asserted first, which ends the test on a mismatch; the unchecked
    // static_cast below depends on that.
    ASSERT_EQ(typeid(*made), typeid(TBulkSerialsRecord));
    auto& record = static_cast<TBulkSerialsRecord&>(*made);
    EXPECT_EQ(record.GetTitle(), "BULK Gazette of the realm.");
    EXPECT_EQ(record.GetISSN(), "1234-5679");
    // The element holds the code "fre"; the getter answers with the language's name.
    EXPECT_EQ(record.GetLanguage(), "French (France)");
    EXPECT_EQ(record.GetRecordTypeAndLevel(), "as");
    EXPECT_FALSE(record.IsContinuingResource());
    ASSERT_EQ(record.GetPatterns().size(), 2u);
    EXPECT_EQ(record.GetPatterns()[1]->GetLinkingNumber(), "2");
    // The second pattern is checked, not the first, so that a list in the wrong order or with a
    // repeated entry fails here.
    EXPECT_EQ(record.GetPatterns()[1]->GetPattern(), "\x1f" "82\x1f" "av.");
    ASSERT_EQ(record.GetOrders().size(), 2u);
    const auto& order = record.GetOrders()[0];
    EXPECT_EQ(order->GetOrderLineNumber(), "5550-1");
    EXPECT_EQ(order->GetExpectedIssueCount(), 12);
    EXPECT_EQ(order->GetPurchaseOrderId(), "PO-5550");
    const TBulkSerialsIssueList& issues = order->GetIssues();
    ASSERT_EQ(issues.size(), 2u);
    EXPECT_EQ(issues[0]->GetIssueId(), 801);
    EXPECT_EQ(issues[0]->GetLinkingNumber(), "1");
    EXPECT_FALSE(issues[0]->IsSpecial());
    EXPECT_TRUE(issues[1]->IsSpecial());
    // No linking number: an empty text, which the window reads as 1.
    EXPECT_EQ(issues[1]->GetLinkingNumber(), "");
    EXPECT_EQ(issues[1]->GetIssueData(), "\x1f" "a30\x1f" "b2");
    ASSERT_EQ(issues[0]->GetCopies().size(), 2u);
    EXPECT_EQ(issues[0]->GetCopies()[1]->GetCopyId(), 9002);
    EXPECT_EQ(issues[0]->GetCopies()[1]->GetBarcode(), "39100009002");
    EXPECT_EQ(issues[0]->GetCopies()[1]->GetStatus(), kBulkCopyReadyForBinding);
    EXPECT_EQ(issues[0]->GetCopies()[1]->GetTreatment(), 2);
    EXPECT_TRUE(record.GetOrders()[1]->GetIssues().empty());
}

TEST(BulkSerialsRecord, AbsentElementsReadAsTheirDefaults)
{
    TXarGenericRecord scratch;
    TXarTaggedElement* root = scratch.GetRoot();
    A::SetValue(ElementValue(SchemaOid(kBulkSerialsSchema)), 1, 1, -1, true, root);
    // A language of blanks only counts as absent and must read as the default, "English".
    Put(root, 8, ElementValue("   "));
    Put(root, 7, ElementValue(17));  // a number where text belongs converts
    TXarTaggedElement* order = Sub(root, 12, 1);
    // This is the opposite case to the number above: a text where a number belongs. The order line
    // id must then read as 0 and not raise.
    Put(order, 14, ElementValue("no number"));
    // Creates an issue and a copy inside it with no elements of their own, so every value read
    // from them below is a default.
    Sub(Sub(order, 19, 1), 23, 1);
    TPartialPtr<TXarGenericRecord> made = Delivered(test::RoundTrip(scratch.GetData()));
    ASSERT_NE(made, nullptr);
    // The cast to a reference throws std::bad_cast if the factory delivered another class, so no
    // separate type check is needed here.
    auto& record = dynamic_cast<TBulkSerialsRecord&>(*made);
    EXPECT_TRUE(record.GetPatterns().empty());
    EXPECT_TRUE(record.IsContinuingResource());
    EXPECT_EQ(record.GetLanguage(), "English");
    EXPECT_EQ(record.GetTitle(), "");
    ASSERT_EQ(record.GetOrders().size(), 1u);
    const auto& line = record.GetOrders()[0];
    EXPECT_EQ(line->GetOrderLineId(), 0);
    // The number defaults differ: an absent expected count is -1, which keeps it apart from a
    // stored 0, while the remaining count and the order date fall back to 0.
    EXPECT_EQ(line->GetExpectedIssueCount(), -1);
    EXPECT_EQ(line->GetIssuesRemaining(), 0);
    EXPECT_EQ(line->GetOrderDate(), 0);
    // at() throws on an empty list, where operator[] would be undefined behaviour if the issue had
    // not been delivered.
    const auto& issue = line->GetIssues().at(0);
    EXPECT_FALSE(issue->IsSpecial());
    EXPECT_EQ(issue->GetQuantityReceived(), 0);
    const auto& copy = issue->GetCopies().at(0);
    EXPECT_EQ(copy->GetTreatment(), -1);
    EXPECT_EQ(copy->GetStatus(), kBulkCopyExpected);
    EXPECT_EQ(copy->GetBarcode(), "");
    EXPECT_TRUE(line->GetSelected() && issue->GetSelected() && copy->GetSelected());
}

TEST(BulkSerialsRecord, SelectionFlagsStayWithTheirRecord)
{
    // The two records come from separate but equal lists, so a flag kept anywhere outside the
    // record itself would show up in the other one.
    TPartialPtr<TXarGenericRecord> firstMade = Delivered(FullList());
    TPartialPtr<TXarGenericRecord> secondMade = Delivered(FullList());
    auto& first = dynamic_cast<TBulkSerialsRecord&>(*firstMade);
    auto& second = dynamic_cast<TBulkSerialsRecord&>(*secondMade);
    // One flag is cleared at each level, order, issue and copy, and a neighbour is left alone each
    // time to show what must not change.
    first.GetOrders()[0]->SetSelected(false);
    first.GetOrders()[0]->GetIssues()[1]->SetSelected(false);
    first.GetOrders()[0]->GetIssues()[0]->GetCopies()[0]->SetSelected(false);
    // Read again through new calls on the same views: the lists are the same.
    EXPECT_FALSE(first.GetOrders()[0]->GetSelected());
    EXPECT_FALSE(first.GetOrders()[0]->GetIssues()[1]->GetSelected());
    // Clearing the order's flag does not reach down to its issues: the first issue is still
    // selected although its order is not.
    EXPECT_TRUE(first.GetOrders()[0]->GetIssues()[0]->GetSelected());
    EXPECT_FALSE(first.GetOrders()[0]->GetIssues()[0]->GetCopies()[0]->GetSelected());
    EXPECT_TRUE(first.GetOrders()[0]->GetIssues()[0]->GetCopies()[1]->GetSelected());
    // A second record of the same data starts with every flag set.
    EXPECT_TRUE(second.GetOrders()[0]->GetSelected());
    EXPECT_TRUE(second.GetOrders()[0]->GetIssues()[1]->GetSelected());
    EXPECT_TRUE(second.GetOrders()[0]->GetIssues()[0]->GetCopies()[0]->GetSelected());
}

TEST(BulkSerialsRecord, AFactoryGivenNoElementRaises)
{
    const struct {
        std::function<void()> make;
        const char* text;
    } cases[] = {
        {[] { TBulkSerialsPatternFactory::CreatePatternRecord(nullptr); },
         "BulkSerialsPatternList: Constructor was given NIL tag pointer"},
        {[] { TBulkSerialsOrderFactory::CreateOrderRecord(nullptr); },
         "BulkSerialsOrderList: Constructor was given NIL tag pointer"},
        {[] { TBulkSerialsIssueFactory::CreateIssueRecord(nullptr); },
         "BulkSerialsIssueList: Constructor was given NIL tag pointer"},
        {[] { TBulkSerialsCopyFactory::CreateCopyRecord(nullptr); },
         "BulkSerialsCopyList: Constructor was given NIL tag pointer"},
    };
    // Each factory must raise with exactly its own text. A call that returns is recorded as a
    // failure and the loop goes on to the next factory; only EXarInvalidData is caught, so another
    // exception type is not taken for a pass.
    for (const auto& c : cases) {
        try {
            c.make();
            ADD_FAILURE() << "no exception: " << c.text;
        } catch (const EXarInvalidData& error) {
            EXPECT_EQ(std::string(error.what()), c.text);
        }
    }
}

}  // namespace
}  // namespace halvex
