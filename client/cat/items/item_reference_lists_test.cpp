// The readers of an item's old barcodes and invoice fees, and the lists
// without a connection.

#include <gtest/gtest.h>

#include "client/cat/items/item_record.h"
#include "client/cat/items/item_reference_lists.h"
#include "client/protocol/records/grs1_test_support.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

std::unique_ptr<TXarTaggedElement> ItemListsOldBarcode(const char* barcode, bool withFirst)
{
    auto element = test::Element(4, 162, 1);
    element->AddElement(test::Element(4, 163, 1, ElementValue(barcode)));
    element->AddElement(test::Element(4, 164, 1, ElementValue::FromDateTime(46001)));
    if (withFirst) element->AddElement(test::Element(4, 165, 1, ElementValue::FromDateTime(45001)));
    return element;
}

std::string ItemListsError(const std::function<void()>& read)
{
    try {
        read();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(ItemReferenceLists, OldBarcodesAreReadInOrderUntilOneIsBroken)
{
    auto element = test::Element(4, 82, 1);
    element->AddElement(ItemListsOldBarcode("A1", true));
    element->AddElement(ItemListsOldBarcode("A2", true));
    TItemRecord item(std::move(element));
    ASSERT_EQ(item.GetOldBarcodes().size(), 2u);
    EXPECT_EQ(item.GetOldBarcodes()[1]->GetBarcode(), "A2");
    EXPECT_EQ(item.GetOldBarcodes()[0]->GetFirstUsedDate(), 45001);
    EXPECT_EQ(item.GetOldBarcodes()[0]->GetLastUsedDate(), 46001);

    const auto broken = ItemListsOldBarcode("A3", false);
    EXPECT_EQ(ItemListsError([&] { TOldItemBarcode reader(broken.get()); }),
              "TOldItemBarcode constructor: received an OldItemBarcode list tag with no First Used Date subtag.");
    const auto other = test::Element(4, 176, 1);
    EXPECT_EQ(ItemListsError([&] { TOldItemBarcode reader(other.get()); }),
              "TOldItemBarcode constructor: received non-OldItemBarcode tag.  Type= 4, Value = 176");
    EXPECT_EQ(ItemListsError([] { TOldItemBarcode reader(nullptr); }),
              "TOldItemBarcode constructor: received a nil OldItemBarcodeTag value.");
}

TEST(ItemReferenceLists, InvoiceFeesNeedTheirTypeAndAmount)
{
    auto fee = test::Element(4, 176, 1);
    fee->AddElement(test::Element(4, 177, 1, ElementValue(3)));
    EXPECT_NE(ItemListsError([&] { TItemInvoiceFee reader(fee.get()); }), "");
    auto untyped = test::Element(4, 176, 1);
    EXPECT_EQ(ItemListsError([&] { TItemInvoiceFee reader(untyped.get()); }),
              "TItemInvoiceFee constructor: received an ItemInvoiceFee list tag with no ItemInvoiceFee subtag.");
    TItemRecord item;
    EXPECT_TRUE(item.GetInvoiceFees().empty());
}

TEST(ItemReferenceLists, ListsWithoutAConnectionAreEmptyAndAnswerTheDefault)
{
    const TPACCodeList pac(nullptr);
    EXPECT_EQ(pac.FindByCode(1).Code, -1);
    const TItemClasses classes(nullptr);
    EXPECT_EQ(classes.FindByCode(1).Institution, -1);
    TNamedEntries<const TItemClass*> names;
    classes.GetAllNames(names);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(TCollectionCodeList(nullptr).FindByCode(2).Text2, "");
    EXPECT_EQ(TNonParamShelfLocationManager(nullptr).GetName(4), "4");
}

}  // namespace
}  // namespace halvex
