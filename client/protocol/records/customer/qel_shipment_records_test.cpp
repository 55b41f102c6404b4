// Shipments and shipment invoices over their element trees: which class a
// .24.64 record becomes, the boxes and shippers staying in step with the
// tree, the write rules, and the exact line amounts of an invoice.
#include "client/protocol/records/customer/qel_shipment_records.h"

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

// Checks shipment and invoice records against the element trees they wrap. Small builders make the
// children, and ShipReceived puts them under a root with a schema identifier and passes the whole
// through encoding and decoding, so the record class is chosen from decoded data. Other tests
// start from an empty record and fill it through its setters. Results are read through the
// record's own lists and getters and often again straight from the tree with TGRS1TagAdapter,
// because a list and its tree are separate structures that each insert, move and delete has to
// change together.
std::unique_ptr<TXarTaggedElement> ShipValue(int tag, const ElementValue& value) { return test::Element(4, tag, 1, value); }

// A server record of the schema with the root's children as given, decoded from the wire.
TPartialPtr<TXarGenericRecord> ShipReceived(int schema, std::vector<std::unique_ptr<TXarTaggedElement>> children)
{
    auto record = MakePartial<TXarGenericRecord>(GRS1RecordSyntax, TBERValue::SequenceOf());
    // The schema named here leads to the record class: the box schema for boxes and shipments, 67
    // for invoices.
    record->GetRoot()->AddElement(test::Element(1, 1, 1, ElementValue(SchemaOid(schema))));
    for (auto& child : children) record->GetRoot()->AddElement(std::move(child));
    // The record built above only serves to assemble the tree; the one returned owns a freshly
    // decoded tree. It is null when the factory has no class for the root's elements.
    return TXarGenericRecord::CreateRecord(GRS1RecordSyntax, test::RoundTrip(*record->GetRoot()->GetElementList()));
}

// The tag decides the role the subtree plays, 27 for an assigned and 26 for an available box
// inside a shipment; the factory test also uses it for bare 28 and 29 elements, where only the tag
// matters.
std::unique_ptr<TXarTaggedElement> BoxElement(int tag, const std::string& boxId)
{
    auto box = test::Element(4, tag, 1);
    box->AddElement(ShipValue(2, ElementValue(boxId)));
    return box;
}

// Reads through the record's cached list, the counterpart of TreeBoxIds; comparing the two shows
// whether list and tree agree in content and order.
std::vector<std::string> ShipBoxIds(TQelShipmentRecord& shipment)
{
    std::vector<std::string> ids;
    for (auto boxes = shipment.GetAssignedBoxes(); !boxes->IsDone(); boxes->Next())
        ids.push_back(boxes->GetCurrent().GetBoxId());
    return ids;
}

// The box ids of the (4,27) children as the tree holds them.
std::vector<std::string> TreeBoxIds(const TQelShipmentRecord& shipment)
{
    std::vector<std::string> ids;
    const TXarTaggedElement* element = shipment.GetShipmentElement();
    // Occurrences are counted from 1 and only among the (4,27) children, so an available box lying
    // between two assigned ones doesn't shift the numbers.
    for (int n = 1; n <= TGRS1TagAdapter::CountElements(4, 27, element); ++n)
        ids.push_back(TGRS1TagAdapter::GetString("", 4, 2, -1, false,
                                                 TGRS1TagAdapter::FindElement(4, 27, n, false, element)));
    return ids;
}

TEST(QelShipmentRecordTest, TheShippingFactoryChoosesByTheRootsElements)
{
    // The first case lists 29 before 28 and the fourth 26 before 29, so the outcome has to come
    // from the factory's order of preference, not from the order of the children. An assigned box
    // (27) means something only inside a shipment, so at the root it yields no record.
    const struct {
        const char* Name;
        std::vector<int> Tags;
        const char* Expected;  // "box", "shipment" or "" for none
    } cases[] = {
        {"a box and a shipment: the box is tested first", {29, 28}, "box"},
        {"a shipment", {29}, "shipment"},
        {"only an available box", {26}, "box"},
        {"a shipment before an available box", {26, 29}, "shipment"},
        {"none of them", {27}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<TXarTaggedElement>> children;
        for (int tag : c.Tags) children.push_back(BoxElement(tag, "X"));
        TPartialPtr<TXarGenericRecord> record = ShipReceived(kQelBoxSchema, std::move(children));
        const std::string expected = c.Expected;
        if (expected.empty()) {
            EXPECT_EQ(record, nullptr);
            continue;
        }
        ASSERT_NE(record, nullptr);
        // Both casts are checked in each case, so a record that is neither class, or the wrong
        // one, fails.
        EXPECT_EQ(dynamic_cast<TQelBoxRecord*>(record.get()) != nullptr, expected == "box");
        EXPECT_EQ(dynamic_cast<TQelShipmentRecord*>(record.get()) != nullptr, expected == "shipment");
    }
    EXPECT_NE(dynamic_cast<TQelBoxRecord*>(TQelShippingRecordFactory::CreateEmpty(28).get()), nullptr);
    EXPECT_NE(dynamic_cast<TQelShipmentRecord*>(TQelShippingRecordFactory::CreateEmpty(29).get()), nullptr);
    // A received root with only (4,26) becomes a box, but 26 is no tag to create a new record
    // from.
    EXPECT_EQ(TQelShippingRecordFactory::CreateEmpty(26), nullptr);
}

TEST(QelShipmentRecordTest, ANewShipmentReadsEmptyAndWritesOneElementPerValue)
{
    auto shipment = MakePartial<TQelShipmentRecord>();
    EXPECT_EQ(shipment->GetSchemaIdentifier(), "1.2.840.10003.13.1000.24.64");
    // The two children are the schema identifier (1,1) and the empty shipment (4,29).
    EXPECT_EQ(shipment->GetRoot()->GetChildCount(), 2);
    EXPECT_EQ(shipment->GetShipmentId(), "");
    EXPECT_EQ(shipment->GetStatus(), 0);
    EXPECT_EQ(shipment->GetShipmentDate(), 0);
    EXPECT_EQ(shipment->GetRecordNumber(), 0);
    // The -1 of an unstored shipment has to be written; a new record reads 0 until then.
    shipment->SetRecordNumber(-1);
    shipment->SetTrackingNumber("1Z999");
    // Writing an empty text keeps the element and empties its content, so the count below stays 1.
    // Clearing a value this way is not the same as removing it.
    shipment->SetTrackingNumber("");
    shipment->SetShipmentDate(46123.5);
    shipment->SetStatus(1);
    EXPECT_EQ(shipment->GetRecordNumber(), -1);
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 25, shipment->GetShipmentElement()), 1);
    EXPECT_EQ(shipment->GetTrackingNumber(), "");
    EXPECT_DOUBLE_EQ(shipment->GetShipmentDate(), 46123.5);
    EXPECT_EQ(shipment->GetStatus(), 1);
}

TEST(QelShipmentRecordTest, BoxesAddedAndDeletedThroughIteratorsKeepTheTreeInStep)
{
    std::vector<std::unique_ptr<TXarTaggedElement>> children;
    auto element = test::Element(4, 29, 1);
    element->AddElement(BoxElement(27, "B1"));
    // The available box sits between the assigned ones, so B3 is the third child but position 1 in
    // the assigned list; insertion has to translate between the two.
    element->AddElement(BoxElement(26, "FREE"));
    element->AddElement(BoxElement(27, "B3"));
    children.push_back(std::move(element));
    TPartialPtr<TXarGenericRecord> record = ShipReceived(kQelBoxSchema, std::move(children));
    auto* shipment = dynamic_cast<TQelShipmentRecord*>(record.get());
    ASSERT_NE(shipment, nullptr);
    EXPECT_EQ(ShipBoxIds(*shipment), (std::vector<std::string>{"B1", "B3"}));
    {
        auto boxes = shipment->GetAssignedBoxes();
        // Next moves to B3, Insert puts the new entry in front of it and makes it current, and
        // Append adds another at the end and makes that current. B1, B3 thus becomes B1, B2, B3,
        // B4.
        boxes->Next();
        boxes->Insert();
        boxes->GetCurrent().SetBoxId("B2");
        boxes->Append();
        boxes->GetCurrent().SetBoxId("B4");
    }
    EXPECT_EQ(ShipBoxIds(*shipment), (std::vector<std::string>{"B1", "B2", "B3", "B4"}));
    EXPECT_EQ(TreeBoxIds(*shipment), ShipBoxIds(*shipment));
    {
        // A second iterator over the same list deletes the new one.
        auto boxes = shipment->GetAssignedBoxes();
        // From position 0, three steps reach B4, which this iterator sees because both iterators
        // work on the one list the shipment keeps. Deleting the last entry leaves no successor, so
        // the iterator is done.
        boxes->Skip(3);
        boxes->DeleteCurrent();
        EXPECT_TRUE(boxes->IsDone());
        EXPECT_THROW(boxes->GetCurrent(), EAssertionFailed);
    }
    EXPECT_EQ(ShipBoxIds(*shipment), (std::vector<std::string>{"B1", "B2", "B3"}));
    EXPECT_EQ(TreeBoxIds(*shipment), ShipBoxIds(*shipment));
    // The available box stays where it was, out of the assigned list.
    auto available = shipment->GetAvailableBoxes();
    ASSERT_EQ(available->GetCount(), 1);
    EXPECT_EQ(available->GetCurrent().GetBoxId(), "FREE");
    // Deleting through the available list must remove the (4,26) element from the tree as well,
    // which the count checks.
    available->DeleteCurrent();
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 26, shipment->GetShipmentElement()), 0);
}

TEST(QelShipmentRecordTest, ShippersAreFoundFromTheCurrentPosition)
{
    auto shipment = MakePartial<TQelShipmentRecord>();
    {
        auto shippers = shipment->GetShippers();
        for (int id : {5, 7, 5}) {
            shippers->Append();
            shippers->SetShipperId(id);
        }
    }
    // A content that is no integer reads 0.
    TGRS1TagAdapter::FindElement(4, 24, 2, false, shipment->GetShipmentElement())->SetContent(ElementValue("x"));
    // After the overwrite the ids read 5, 0, 5. From position 1 the search for 5 passes the 0 and
    // stops at 2; a search for 0 stops at the unreadable entry at 1; 7 was overwritten, so that
    // search runs off the end.
    const struct {
        const char* Name;
        int Start;
        int Id;
        bool Found;
        int Position;  // -1: done
    } cases[] = {
        {"the first", 0, 5, true, 0},
        {"from the second position on", 1, 5, true, 2},
        {"the unconvertible one reads 0", 0, 0, true, 1},
        {"an id not there", 0, 7, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // FindShipper moves the iterator, so each case takes a fresh one that starts at the first
        // entry.
        auto shippers = shipment->GetShippers();
        shippers->Skip(c.Start);
        EXPECT_EQ(shippers->FindShipper(c.Id), c.Found);
        if (c.Position < 0) {
            EXPECT_TRUE(shippers->IsDone());
            EXPECT_THROW(shippers->GetShipperId(), EAssertionFailed);
        } else {
            EXPECT_EQ(shippers->GetPosition(), c.Position);
        }
    }
}

// Carries just the shipment id and the pieces, so the other values of a line read their defaults.
std::unique_ptr<TXarTaggedElement> InvoiceLine(const std::string& shipmentId, int pieces)
{
    auto line = test::Element(4, 11, 1);
    line->AddElement(ShipValue(14, ElementValue(shipmentId)));
    line->AddElement(ShipValue(17, ElementValue(pieces)));
    return line;
}

TPartialPtr<TQelShipmentInvoiceRecord> ReceivedInvoice(std::vector<std::unique_ptr<TXarTaggedElement>> children)
{
    TPartialPtr<TXarGenericRecord> made = ShipReceived(kQelShipmentInvoiceSchema, std::move(children));
    auto* invoice = dynamic_cast<TQelShipmentInvoiceRecord*>(made.get());
    // EXPECT with an explicit return is used because ASSERT can't leave a function that returns a
    // value.
    EXPECT_NE(invoice, nullptr);
    if (!invoice) return nullptr;
    // Released only after the cast has succeeded: on failure the first pointer still owns and
    // frees the record, on success just the new one does.
    made.release();
    return TPartialPtr<TQelShipmentInvoiceRecord>(invoice);
}

TEST(QelShipmentInvoiceRecordTest, ANewInvoiceReadsItsDefaults)
{
    auto invoice = MakePartial<TQelShipmentInvoiceRecord>();
    EXPECT_EQ(invoice->GetRoot()->GetChildCount(), 1);
    EXPECT_EQ(invoice->GetSchemaIdentifier(), "1.2.840.10003.13.1000.24.67");
    // An invoice without a number reads -1, unlike a shipment, which reads 0; the record id is the
    // same number as text.
    EXPECT_EQ(invoice->GetRecordNumber(), -1);
    EXPECT_EQ(invoice->GetRecordId(), "-1");
    EXPECT_EQ(invoice->GetInvoiceId(), "");
    EXPECT_EQ(invoice->GetShipperId(), 0);
    EXPECT_EQ(invoice->GetStatus(), 0);
    EXPECT_EQ(invoice->GetTotal().GetValue(), TDecimalAmount{});
    EXPECT_EQ(invoice->GetInvoiceDate(), 0);
    EXPECT_FALSE(invoice->GetAutoPaymentAllowed());
    EXPECT_FALSE(invoice->GetAutoPayment());
    EXPECT_TRUE(invoice->GetLines().empty());
    // No total element came of reading it.
    EXPECT_EQ(invoice->GetRoot()->GetChildCount(), 1);
}

TEST(QelShipmentInvoiceRecordTest, AutoPaymentFalseTakesTheElementOut)
{
    auto invoice = MakePartial<TQelShipmentInvoiceRecord>();
    // Writing false to an invoice without the element must not create one.
    invoice->SetAutoPayment(false);
    EXPECT_EQ(invoice->GetRoot()->GetChildCount(), 1);
    invoice->SetAutoPayment(true);
    EXPECT_TRUE(invoice->GetAutoPayment());
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 8, invoice->GetRoot()), 1);
    invoice->SetAutoPayment(false);
    EXPECT_FALSE(invoice->GetAutoPayment());
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 8, invoice->GetRoot()), 0);
}

TEST(QelShipmentInvoiceRecordTest, TheTotalIsCreatedWhenMissingAndReadWithItsCurrency)
{
    auto invoice = MakePartial<TQelShipmentInvoiceRecord>();
    TCurrencyUnit total;
    total.SetCurrencyCode("EUR");
    total.SetValue(TDecimalAmount::Parse("120.40"));
    invoice->SetTotal(total);
    total.SetValue(TDecimalAmount::Parse("99.99"));
    // The second write has to replace the amount in the existing (4,5) element; a second element
    // would make the count 2.
    invoice->SetTotal(total);
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 5, invoice->GetRoot()), 1);
    // The reference points to a unit the record holds until the next GetTotal call replaces it, so
    // both values are read before calling again.
    TCurrencyUnit& read = invoice->GetTotal();
    EXPECT_EQ(read.GetValue(), TDecimalAmount::Parse("99.99"));
    EXPECT_EQ(read.GetCurrencyCode(), "EUR");
    // A total that is no amount reads 0.
    auto odd = ReceivedInvoice([] {
        // Built in a function because a vector of unique_ptr can't be filled from an initializer
        // list, which would have to copy its elements.
        std::vector<std::unique_ptr<TXarTaggedElement>> children;
        children.push_back(ShipValue(5, ElementValue("lots")));
        return children;
    }());
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->GetTotal().GetValue(), TDecimalAmount{});
}

TEST(QelShipmentInvoiceRecordTest, LineAmountsArePiecesTimesPricePlusAdjustmentExactly)
{
    // 3 x 10.5 is 31.5, plus 0.01 gives 31.51; 7 x 0.1 is 0.7, less 0.7 gives exactly 0. In binary
    // floating point 7 x 0.1 comes out slightly above 0.7 and would leave a remainder, so these
    // cases fail if the sum ever passes through a double.
    const struct {
        const char* Name;
        int Pieces;
        const char* Price;
        const char* Adjustment;
        const char* Amount;
    } cases[] = {
        {"3 x 10.5 + 0.01", 3, "10.5", "0.01", "31.51"},
        {"no pieces", 0, "10.5", "2.25", "2.25"},
        {"a negative adjustment", 7, "0.1", "-0.7", "0"},
        {"many pieces of a cent", 100000, "0.01", "0", "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<TXarTaggedElement>> children;
        TCurrencyUnit total;
        // The total is the only place that names EUR here, so the currency found on the line's
        // amount below must come from it. Its value of 1 has no bearing on the line.
        total.SetCurrencyCode("EUR");
        total.SetValue(TDecimalAmount::Parse("1"));
        auto totalElement = test::Element(4, 5, 1);
        totalElement->SetIntUnitContent(total.GetIntUnitRecord());
        children.push_back(std::move(totalElement));
        children.push_back(InvoiceLine("2026/1", c.Pieces));
        auto invoice = ReceivedInvoice(std::move(children));
        ASSERT_NE(invoice, nullptr);
        ASSERT_EQ(invoice->GetLines().size(), 1u);
        IQelShipmentInvoiceLine& line = *invoice->GetLines().front();
        // Price and adjustment are kept in the line object, not in its element, and the setters
        // don't recalculate; the amount follows at the next GetAmount.
        line.SetUnitPrice(TDecimalAmount::Parse(c.Price));
        line.SetAdjustment(TDecimalAmount::Parse(c.Adjustment));
        // Each read recalculates and rewrites the amount. Repeating it shows that the adjustment
        // isn't added to an earlier result and that no further (4,18) element appears.
        for (int read = 0; read < 4; ++read) {
            TCurrencyUnit& amount = line.GetAmount();
            EXPECT_EQ(amount.GetValue(), TDecimalAmount::Parse(c.Amount));
            EXPECT_EQ(amount.GetCurrencyCode(), "EUR");
        }
        EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 18, line.GetElement()), 1);
        // Reads the amount back from the tree, since the unit that GetAmount returns is a separate
        // object held by the line.
        const auto written = TGRS1TagAdapter::FindElement(4, 18, -1, false, line.GetElement())->GetCurrencyUnit();
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(written->GetValue(), TDecimalAmount::Parse(c.Amount));
        EXPECT_EQ(written->GetCurrencyCode(), "EUR");
    }
}

TEST(QelShipmentInvoiceRecordTest, LinesMoveBetweenRecordsAndLeaveTheListToTheCaller)
{
    std::vector<std::unique_ptr<TXarTaggedElement>> children;
    children.push_back(InvoiceLine("2026/1", 2));
    children.push_back(InvoiceLine("2026/2", 1));
    auto source = ReceivedInvoice(std::move(children));
    ASSERT_NE(source, nullptr);
    TQelShipmentInvoiceLines& lines = source->GetLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->GetShipmentId(), "2026/1");
    EXPECT_EQ(lines[1]->GetShipmentId(), "2026/2");
    // The builder writes no (4,13), and this value reads -1 when absent.
    EXPECT_EQ(lines[1]->GetTag13Value(), -1);

    auto target = MakePartial<TQelShipmentInvoiceRecord>();
    // This call matters beyond its check: it builds the target's list while there are no lines.
    // The list is built only once, so it stays empty after AddLine; built later, it would pick up
    // the moved element.
    EXPECT_TRUE(target->GetLines().empty());
    std::shared_ptr<IQelShipmentInvoiceLine> moved = lines[0];
    target->AddLine(*moved);
    // Only the element has moved. The source's list still holds both lines, and the moved one now
    // points into the target's tree.
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 11, source->GetRoot()), 1);
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 11, target->GetRoot()), 1);
    EXPECT_TRUE(target->GetLines().empty());
    EXPECT_EQ(moved->GetShipmentId(), "2026/1");

    // DeleteLine drops the list's own pointer to the line, so this copy keeps the object alive
    // through the call.
    std::shared_ptr<IQelShipmentInvoiceLine> second = lines[1];
    std::unique_ptr<TXarTaggedElement> element = source->DeleteLine(*second);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(TGRS1TagAdapter::CountElements(4, 11, source->GetRoot()), 0);
    // The list had two entries and loses one; the one left is the moved line, which AddLine didn't
    // unlist, so the source lists a line while its tree holds none.
    EXPECT_EQ(source->GetLines().size(), 1u);
    // The detached element still has its content, and it lives only as long as this pointer, while
    // the line merely refers to it.
    EXPECT_EQ(TGRS1TagAdapter::GetString("", 4, 14, -1, false, element.get()), "2026/2");
}

}  // namespace
}  // namespace halvex
