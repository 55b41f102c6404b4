// The box and the waiting title over their element trees: what a new box
// holds, where new items go, the write rules, the copy into another box and
// the copies of a title filling a box; the records come through the codec
// and the schema factory as the server's would.
#include "client/protocol/records/customer/qel_box_records.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "client/protocol/ber/ber_errors.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"

namespace halvex {
namespace {

// The (tag type, tag) pairs of an element's children in order.
std::vector<std::pair<int, int>> Children(const TXarTaggedElement* parent)
{
    // Order counts here: the tests compare the whole list, so an element in the wrong place fails
    // just as a missing one does.
    std::vector<std::pair<int, int>> tags;
    for (int i = 0; i < parent->GetChildCount(); ++i)
        tags.emplace_back(parent->GetChild(i)->GetTagType(), parent->GetChild(i)->GetTagValue().AsInteger());
    return tags;
}

std::unique_ptr<TCurrencyUnit> Money(const std::string& value, const std::string& currency)
{
    auto unit = std::make_unique<TCurrencyUnit>();
    unit->SetCurrencyCode(currency);
    unit->SetValue(TDecimalAmount::Parse(value));
    return unit;
}

std::vector<std::string> Barcodes(TQelBoxRecord& box)
{
    // This goes through the box's views, not through its element tree, so a test that must see the
    // tree as well reads it separately with TGRS1TagAdapter.
    std::vector<std::string> barcodes;
    for (auto items = box.GetItems(); !items->IsDone(); items->Next()) barcodes.push_back(items->CurrentItem().GetBarcode());
    return barcodes;
}

// A server record: the root's children as given, decoded from the wire.
TPartialPtr<TXarGenericRecord> Received(std::vector<std::unique_ptr<TXarTaggedElement>> children)
{
    // The scratch record just holds the children while its list is encoded and decoded.
    // CreateRecord then picks the class for the decoded list, so the caller has to check which
    // class came back.
    auto record = MakePartial<TXarGenericRecord>(GRS1RecordSyntax, TBERValue::SequenceOf());
    for (auto& child : children) record->GetRoot()->AddElement(std::move(child));
    return TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*record->GetRoot()->GetElementList()));
}

std::unique_ptr<TXarTaggedElement> Value(int tag, const ElementValue& value) { return test::Element(4, tag, 1, value); }

// A waiting title of schema .24.66 with copies (item id, barcode).
std::unique_ptr<TXarTaggedElement> Copy(int itemId, const std::string& barcode)
{
    // A tag number has its meaning within its parent: 12 is the barcode in a copy but the title in
    // a box item, and 9 is the item id here but a whole item under a box.
    auto copy = test::Element(4, 10, 1);
    copy->AddElement(Value(9, ElementValue(itemId)));
    copy->AddElement(Value(12, ElementValue(barcode)));
    return copy;
}

TPartialPtr<TInsertBoxTitleRecord> Title(std::vector<std::unique_ptr<TXarTaggedElement>> values)
{
    // The schema identifier goes in front of the values given; it leads CreateRecord to the title
    // class, which the cast below checks.
    values.insert(values.begin(), test::Element(1, 1, 1, ElementValue(SchemaOid(kInsertBoxTitleSchema))));
    TPartialPtr<TXarGenericRecord> made = Received(std::move(values));
    auto* title = dynamic_cast<TInsertBoxTitleRecord*>(made.get());
    EXPECT_NE(title, nullptr);
    // After a failed cast the record stays with made and is freed there. After a good one made
    // lets go first, so that two pointers do not both free the record.
    if (!title) return nullptr;
    made.release();
    return TPartialPtr<TInsertBoxTitleRecord>(title);
}

TEST(QelBoxRecordTest, ANewBoxIsTheSchemaAndAnEmptyBox)
{
    auto box = MakePartial<TQelBoxRecord>();
    EXPECT_EQ(Children(box->GetRoot()), (std::vector<std::pair<int, int>>{{1, 1}, {4, 28}}));
    EXPECT_EQ(box->GetSchemaIdentifier(), "1.2.840.10003.13.1000.24.64");
    // The participant reads -1 when absent, while the piece count and record id below read 0,
    // although none of the three has an element yet.
    EXPECT_EQ(box->GetParticipantId(), -1);
    EXPECT_EQ(box->GetPieceCount(), 0);
    EXPECT_EQ(box->GetRecordId(), 0);
    EXPECT_EQ(box->GetBoxId(), "");
    auto items = box->GetItems();
    EXPECT_TRUE(items->IsDone());
    EXPECT_EQ(items->GetCount(), 0);
    // With no items the iterator is done from the start, and a done iterator has no view to hand
    // out, so it asserts.
    EXPECT_THROW(items->CurrentItem(), EAssertionFailed);
}

TEST(QelBoxRecordTest, AServerRecordTakesItsBoxElement)
{
    struct TCase {
        const char* Name;
        std::vector<int> BoxTags;  // the root's box elements in order
        int Expected;              // the record id of the box used; 0: none
    };
    const std::vector<TCase> cases{
        {"both, 26 first", {26, 28}, 28},
        {"only 26", {26}, 26},
        {"neither", {}, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<TXarTaggedElement>> children;
        // Each box element carries its own tag number as its record id, so the id read back tells
        // which one was chosen: with 26 and 28 both present the answer must be 28, although 26
        // stands first.
        for (int tag : c.BoxTags) {
            auto element = test::Element(4, tag, 1);
            element->AddElement(Value(1, ElementValue(tag)));
            children.push_back(std::move(element));
        }
        auto record = Received(std::move(children));
        // Adopted as the shipping factory will: the root over the list where it stands.
        auto list = std::make_unique<TBERValue>(*record->GetRoot()->GetElementList());
        // The root has to be made first: once the next line has moved the list's content into the
        // record, the list can no longer serve as input for CreateRoot.
        auto root = TXarTaggedElement::CreateRoot(list.get(), nullptr);
        auto made = MakePartial<TQelBoxRecord>(GRS1RecordSyntax, std::move(*list), std::move(root));
        // A root without a box element is no error at construction; the record exists and just has
        // no element to show.
        if (c.Expected == 0) EXPECT_EQ(made->GetBoxElement(), nullptr);
        else EXPECT_EQ(made->GetRecordId(), c.Expected);
    }
}

TEST(QelBoxRecordTest, AppendInsertAndDeleteKeepTheTreeInStep)
{
    auto box = MakePartial<TQelBoxRecord>();
    {
        auto items = box->GetItems();
        for (const char* barcode : {"A", "B", "C"}) {
            // Append leaves the iterator on the new item, so CurrentItem can fill it at once.
            items->Append();
            items->CurrentItem().SetBarcode(barcode);
        }
    }
    EXPECT_EQ(Barcodes(*box), (std::vector<std::string>{"A", "B", "C"}));
    {
        auto items = box->GetItems();
        items->Next();
        // Next has moved to B at index 1, so the new element goes before the (4,9) of ordinal 2,
        // which is B. The iterator then stands on the new item, and X is written there and not
        // into B.
        items->Insert();
        items->CurrentItem().SetBarcode("X");
    }
    EXPECT_EQ(Barcodes(*box), (std::vector<std::string>{"A", "X", "B", "C"}));
    // The tree agrees with the list: the new (4,9) stands between A and B.
    const TXarTaggedElement* element = box->GetBoxElement();
    ASSERT_EQ(TGRS1TagAdapter::CountElements(4, 9, element), 4);
    EXPECT_EQ(TGRS1TagAdapter::GetString("", 4, 11, -1, false, TGRS1TagAdapter::FindElement(4, 9, 2, false, element)),
              "X");
    {
        auto items = box->GetItems();
        // From A at index 0, two steps pass A and X and land on B. Deleting its view frees the
        // (4,9) element too, so the tree count below falls from 4 to 3 without a separate call on
        // the tree.
        items->Skip(2);
        items->DeleteCurrent();  // B
    }
    ASSERT_EQ(TGRS1TagAdapter::CountElements(4, 9, element), 3);
    std::vector<std::string> inTree;
    for (int n = 1; n <= 3; ++n)
        inTree.push_back(
            TGRS1TagAdapter::GetString("", 4, 11, -1, false, TGRS1TagAdapter::FindElement(4, 9, n, false, element)));
    EXPECT_EQ(inTree, (std::vector<std::string>{"A", "X", "C"}));
    test::ExpectMirrors(*box->GetRoot());
}

TEST(QelBoxRecordTest, WritesReplaceEveryElementOfTheirTag)
{
    auto box = MakePartial<TQelBoxRecord>();
    auto items = box->GetItems();
    items->Append();
    TQelBoxItemRecord& item = items->CurrentItem();
    // This title goes straight into the element, past the setter. The two SetTitle calls must
    // still leave a single (4,12), holding the last text.
    item.GetElement()->AddElement(Value(12, ElementValue(std::string("old"))));
    item.SetTitle("first");
    item.SetTitle("second");
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 12, item.GetElement()), 1);
    EXPECT_EQ(item.GetTitle(), "second");
    // An empty text is still a value: its element exists after the write, whereas writing no
    // amount removes the tag.
    box->SetBoxId("");
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 2, box->GetBoxElement()), 1);

    // Reading before the first write matters: the view remembers that it has looked for a price,
    // and that remembered none must not hide the amount written next.
    EXPECT_EQ(item.GetPrice(), nullptr);
    item.SetPrice(Money("12.50", "EUR").get());
    // A text under the price's own tag now stands behind the amount. GetPrice must still give
    // 12.50 EUR, and SetPrice(nullptr) must take both elements away, hence the count of 0 below.
    item.GetElement()->AddElement(Value(17, ElementValue(std::string("not an amount"))));
    ASSERT_NE(item.GetPrice(), nullptr);
    EXPECT_EQ(item.GetPrice()->GetCurrencyCode(), "EUR");
    EXPECT_EQ(item.GetPrice()->GetValue(), TDecimalAmount::Parse("12.50"));
    item.SetPrice(nullptr);
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 17, item.GetElement()), 0);
    EXPECT_EQ(item.GetPrice(), nullptr);
    // A text where an amount belongs gives none.
    item.GetElement()->AddElement(Value(30, ElementValue(std::string("9.99"))));
    EXPECT_EQ(item.GetSecondAmount(), nullptr);
}

TEST(QelBoxRecordTest, CopyToWritesTheBoxInItsOrderWithoutTheDatePublished)
{
    auto box = MakePartial<TQelBoxRecord>();
    // The setters run from the shipment id to the record id, while the target is expected to start
    // with the record id, (4,1). The order checked below therefore comes from CopyTo and not from
    // the order of these calls.
    box->SetShipmentId("S-1");
    box->SetPieceCount(2);
    box->SetAddressText("Main St");
    box->SetBoxTypeId(3);
    box->SetReceiptStatus(1);
    box->SetAddressId(41);
    box->SetParticipantId(40);
    box->SetBoxId("B40-0001");
    box->SetRecordId(9);
    {
        auto items = box->GetItems();
        for (int n = 1; n <= 2; ++n) {
            items->Append();
            TQelBoxItemRecord& item = items->CurrentItem();
            // The date is set on the source so that its absence from the copy proves that CopyTo
            // leaves it out, and not that there was nothing to copy.
            item.SetDatePublished("2020");
            item.SetItemId(100 + n);
            item.SetBarcode("3900000000000" + std::to_string(n));
            // The unit lives just until the end of this statement, so SetPrice has to take over
            // the values and must not keep the pointer.
            item.SetPrice(Money("5.25", "GBP").get());
            item.SetTitleKey(7);
        }
    }
    auto target = MakePartial<TQelBoxRecord>();
    box->CopyTo(*target);
    EXPECT_EQ(Children(target->GetBoxElement()),
              (std::vector<std::pair<int, int>>{
                  {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 7}, {4, 6}, {4, 5}, {4, 8}, {4, 21}, {4, 9}, {4, 9}}));
    auto items = target->GetItems();
    ASSERT_EQ(items->GetCount(), 2);
    TQelBoxItemRecord& first = items->CurrentItem();
    // The source items had four of these values set, yet eleven elements are expected: unset texts
    // and numbers are written as empty or 0. The second amount was never set, and an absent amount
    // leaves no element behind.
    EXPECT_EQ(Children(first.GetElement()),
              (std::vector<std::pair<int, int>>{{4, 31}, {4, 10}, {4, 11}, {4, 12}, {4, 13}, {4, 14}, {4, 15}, {4, 16},
                                                {4, 17}, {4, 18}, {4, 19}}));
    EXPECT_EQ(first.GetItemId(), 101);
    EXPECT_EQ(first.GetDatePublished(), "");
    ASSERT_NE(first.GetPrice(), nullptr);
    EXPECT_EQ(first.GetPrice()->GetCurrencyCode(), "GBP");
    EXPECT_EQ(first.GetSecondAmount(), nullptr);
    EXPECT_EQ(target->GetBoxId(), "B40-0001");
    EXPECT_EQ(target->GetParticipantId(), 40);
}

TEST(QelBoxRecordTest, ANilElementIsRefusedByName)
{
    // The null check belongs to construction, so a view without an element cannot exist and its
    // getters need not expect one. The box over another record's element follows the same rule.
    EXPECT_THROW({ TQelBoxItemRecord item(nullptr); }, EXarInvalidData);
    EXPECT_THROW({ TInsertBoxCopyRecord copy(nullptr); }, EXarInvalidData);
    EXPECT_THROW(MakePartial<TQelBoxRecord>(static_cast<TXarTaggedElement*>(nullptr)), EXarInvalidData);
}

TEST(InsertBoxTitleRecordTest, TheTitlesCopiesFillABox)
{
    struct TCase {
        const char* Name;
        std::vector<std::pair<int, std::string>> Copies;
        bool WithParticipant;
        bool WithPrice;
    };
    const std::vector<TCase> cases{
        {"two copies, participant, price", {{501, "39000000000001"}, {502, "39000000000002"}}, true, true},
        {"no price element: 0 in the default currency", {{503, "39000000000003"}}, true, false},
        {"no participant: the box's becomes 0", {{504, "39000000000004"}}, false, true},
        {"no copies", {}, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<TXarTaggedElement>> values;
        values.push_back(Value(1, ElementValue(std::string("Kalevala"))));
        values.push_back(Value(2, ElementValue(std::string("v.2"))));
        values.push_back(Value(3, ElementValue(std::string("2001012345"))));
        values.push_back(Value(4, ElementValue(std::string("fi"))));
        values.push_back(Value(5, ElementValue(std::string("Otava"))));
        if (c.WithPrice) {
            auto price = test::Element(4, 6, 1);
            price->SetIntUnitContent(Money("20.00", "EUR")->GetIntUnitRecord());
            values.push_back(std::move(price));
        }
        values.push_back(Value(7, ElementValue(std::string("fin"))));
        values.push_back(Value(8, ElementValue(std::string("AS"))));
        for (const auto& [itemId, barcode] : c.Copies) values.push_back(Copy(itemId, barcode));
        values.push_back(Value(14, ElementValue(77)));
        // Without this element the title reads participant 0, and that 0 is written over the new
        // box's -1.
        if (c.WithParticipant) values.push_back(Value(16, ElementValue(40)));
        values.push_back(Value(17, ElementValue(900)));
        values.push_back(Value(18, ElementValue(std::string("1999"))));
        auto title = Title(std::move(values));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetCopies()->GetCount(), static_cast<int>(c.Copies.size()));
        // No case gives the title a second amount, so this reads the zero that stands in for a
        // missing one.
        EXPECT_EQ(title->GetSecondAmount().GetValue(), TDecimalAmount{});

        auto box = MakePartial<TQelBoxRecord>();
        // Starting at 5 shows that the count is raised and not set: two copies give 7, and no
        // copies leave 5. Participant and box type are written even then.
        box->SetPieceCount(5);
        AddTitleCopiesToBox(*box, *title, 2);
        EXPECT_EQ(box->GetPieceCount(), 5 + static_cast<int>(c.Copies.size()));
        EXPECT_EQ(box->GetParticipantId(), c.WithParticipant ? 40 : 0);
        EXPECT_EQ(box->GetBoxTypeId(), 2);
        auto items = box->GetItems();
        ASSERT_EQ(items->GetCount(), static_cast<int>(c.Copies.size()));
        for (const auto& [itemId, barcode] : c.Copies) {
            TQelBoxItemRecord& item = items->CurrentItem();
            EXPECT_EQ(item.GetItemId(), itemId);
            EXPECT_EQ(item.GetBarcode(), barcode);
            EXPECT_EQ(item.GetTitleKey(), 900);
            EXPECT_EQ(item.GetTitle(), "Kalevala");
            EXPECT_EQ(item.GetIssueVolume(), "v.2");
            EXPECT_EQ(item.GetLCCN(), "2001012345");
            EXPECT_EQ(item.GetCountry(), "fi");
            EXPECT_EQ(item.GetPublisher(), "Otava");
            EXPECT_EQ(item.GetLanguage(), "fin");
            EXPECT_EQ(item.GetMaterialCode(), "AS");
            EXPECT_EQ(item.GetDatePublished(), "1999");
            ASSERT_NE(item.GetPrice(), nullptr);
            // A title without a price gives 0 in the default currency, and that amount is written
            // to the item like a real one. The item therefore has a price element, not none.
            EXPECT_EQ(item.GetPrice()->GetCurrencyCode(), c.WithPrice ? "EUR" : "USD");
            EXPECT_EQ(item.GetPrice()->GetValue(), TDecimalAmount::Parse(c.WithPrice ? "20.00" : "0"));
            ASSERT_NE(item.GetSecondAmount(), nullptr);
            EXPECT_EQ(item.GetSecondAmount()->GetValue(), TDecimalAmount{});
            items->Next();
        }
        // The box owns its copies of the values.
        title.reset();
        EXPECT_EQ(Barcodes(*box).size(), c.Copies.size());
        EXPECT_THROW(MakePartial<TQelBoxRecord>()->GetItems()->CurrentItem(), EAssertionFailed);
    }
}

TEST(InsertBoxTitleRecordTest, CopyIteratorIsDoneAtOnceWithoutCopies)
{
    // Title adds the schema identifier itself, so an empty list still makes a valid title record
    // with no values and no copies.
    auto title = Title({});
    ASSERT_NE(title, nullptr);
    auto copies = title->GetCopies();
    EXPECT_TRUE(copies->IsDone());
    EXPECT_THROW(copies->CurrentItem(), EAssertionFailed);
    EXPECT_EQ(title->GetPrice().GetCurrencyCode(), "USD");
}

}  // namespace
}  // namespace halvex
