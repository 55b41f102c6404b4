// The Acquisitions and Barcode History tabs of "Item Information" on the
// stand-in's demo serial: when the acquisitions tab shows, what it writes
// at save, its lookups and commands, and the old barcodes sorted both ways.

#include <gtest/gtest.h>

#include "client/cat/items/item_acquisitions_lookup.h"
#include "client/cat/items/item_information/item_information_form.h"
#include "client/cat/items/item_record.h"
#include "client/cat/items/item_units_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/item_units.h"

namespace halvex {
namespace {

using ui::TVirtualNode;

// Stands in for the acquisitions modules: it knows a single vendor and writes the window commands
// down as text, so a test can compare the arguments and their order.
class TRecordingAcquisitions : public IItemAcquisitionsLookup {
public:
    std::optional<std::string> VendorName(TConnection*, int32_t id) override
    {
        // Id 17 is the one vendor with a name; another id gives nullopt, which lets a test see how
        // the window treats an unknown vendor.
        if (id == 17) return "Serials Direct";
        return std::nullopt;
    }
    std::optional<std::string> FeeName(TConnection*, int32_t) override { return std::nullopt; }
    std::optional<std::string> ReaderSuggestionStatusName(TConnection*, int32_t) override { return std::nullopt; }
    void OpenInvoice(TConnection*, int32_t vendor, const std::string& number) override
    {
        Calls.push_back("invoice " + std::to_string(vendor) + " " + number);
    }
    void OpenPurchaseOrder(TConnection*, const std::string& order, int mode, int context) override
    {
        Calls.push_back("order " + order + " " + std::to_string(mode) + " " + std::to_string(context));
    }
    void OpenVendor(TConnection*, const std::string& vendor, int mode) override
    {
        Calls.push_back("vendor " + vendor + " " + std::to_string(mode));
    }
    // One line for each command in the order it came, for example "invoice 17 INV-5531".
    std::vector<std::string> Calls;
};

// Installs the recording lookup for the length of a test and takes it away again, as the installed
// lookup is shared by the whole program.
class ItemAcquisitionsLoopback : public TItemUnitsLoopbackTest {
protected:
    void SetUp() override
    {
        TItemUnitsLoopbackTest::SetUp();
        SetItemAcquisitionsLookup(lookup_);
    }
    void TearDown() override
    {
        TItemUnitsLoopbackTest::TearDown();
        // Passing nullptr brings back the lookup that finds nothing, so later tests do not write
        // into this fixture's recorder. It comes after the base teardown, which may still have
        // item windows to deal with.
        SetItemAcquisitionsLookup(nullptr);
    }

    std::shared_ptr<TRecordingAcquisitions> lookup_ = std::make_shared<TRecordingAcquisitions>();
};

// Follows the tab through three states of one item: open without data (hidden), locked (shown),
// and open again after a price was saved (shown, but not editable).
TEST_F(ItemAcquisitionsLoopback, TheTabShowsForALockedItemAndForAnOpenOneWithDataOnly)
{
    TItemInformationForm* form = OpenItem(serial_.Items[3]);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->AcquisitionsTabSheet->GetTabVisible());  // open, no data
    form->EditItem();
    ASSERT_EQ(form->GetState(), rsLocked);
    EXPECT_TRUE(form->AcquisitionsTabSheet->GetTabVisible());
    EXPECT_TRUE(form->PurchaseOrderIdEdit->GetEnabled());
    EXPECT_FALSE(form->ReceiptDatePicker->GetEnabled());
    // The date picker follows the check box. It is cleared again below so that the save writes no
    // receipt date, which HasReceiptDate() confirms.
    form->UseDateCheckBox->SetChecked(true);
    EXPECT_TRUE(form->ReceiptDatePicker->GetEnabled());
    form->UseDateCheckBox->SetChecked(false);
    // Letters in the line number remove it; only an original price is kept.
    form->POLineNumberEdit->SetText("4a");
    form->OriginalPriceCheckBox->SetChecked(true);
    EXPECT_TRUE(form->OriginalPriceEdit->GetEnabled());
    form->OriginalPriceEdit->SetText("31.90");
    form->SaveItem();
    ASSERT_TRUE(form->IsReleased());
    ui::testing::ProcessEvents();

    TItemRecord& stored = Stored(serial_.Items[3]);
    // "4a" is not a whole number, so the line number is stored as -1, meaning none.
    EXPECT_EQ(stored.GetPOLineNumber(), -1);
    EXPECT_FALSE(stored.HasReceiptDate());
    ASSERT_NE(stored.GetOriginalPurchasePrice(), nullptr);
    // Rescaled to two decimals first, so the comparison does not depend on the scale in which the
    // server returns the amount.
    EXPECT_EQ(stored.GetOriginalPurchasePrice()->GetValue().Rescaled(2).ToString(), "31.90");
    // Open with only an original purchase price: shown.
    TItemInformationForm* again = OpenItem(serial_.Items[3]);
    EXPECT_TRUE(again->AcquisitionsTabSheet->GetTabVisible());
    EXPECT_TRUE(again->OriginalPriceCheckBox->GetChecked());
    // The second window was opened without EditItem, so its fields stay disabled although the tab
    // is visible.
    EXPECT_FALSE(again->PurchaseOrderIdEdit->GetEnabled());
}

TEST_F(ItemAcquisitionsLoopback, OrderDataIsShownAndTheCommandsOpenTheirWindows)
{
    TItemInformationForm* form = OpenItem(serial_.Items[4]);
    form->EditItem();
    ASSERT_EQ(form->GetState(), rsLocked);
    // These two values have no edit field in this test, so they are written into the record by
    // tag: 107 is read back as the vendor and 170 as the depreciation rate.
    form->GetItemRecord().WriteTag(107, ElementValue(17));
    form->GetItemRecord().WriteTag(170, ElementValue(1250));
    form->PurchaseOrderIdEdit->SetText("PO-2025-117");
    form->POLineNumberEdit->SetText("3");
    form->InvoiceNumberEdit->SetText("INV-5531");
    form->SaveItem();
    ASSERT_TRUE(form->IsReleased());
    ui::testing::ProcessEvents();

    TItemInformationForm* shown = OpenItem(serial_.Items[4]);
    ASSERT_TRUE(shown->AcquisitionsTabSheet->GetTabVisible());
    EXPECT_EQ(shown->PurchaseOrderIdEdit->GetText(), "PO-2025-117");
    EXPECT_EQ(shown->POLineNumberEdit->GetText(), "3");
    EXPECT_EQ(shown->InvoiceNumberEdit->GetText(), "INV-5531");
    EXPECT_EQ(shown->VendorLabel->GetCaption(), "Serials Direct");
    // The expected text is built with the running locale's decimal separator, so the test also
    // passes where 1250 reads "12,5%".
    EXPECT_EQ(shown->DepreciationRateLabel->GetCaption(), DepreciationText(1250, FormatSettings().DecimalSeparator));
    EXPECT_EQ(shown->MaximumDepreciationLabel->GetCaption(), "0%");
    shown->InvoiceMenuItem->Click();
    shown->PurchaseOrderMenuItem->Click();
    shown->VendorMenuItem->Click();
    // The vendor id written under tag 107 reaches both the invoice and the vendor command, and the
    // order number is the text typed before the save.
    EXPECT_EQ(lookup_->Calls, (std::vector<std::string>{"invoice 17 INV-5531", "order PO-2025-117 1 5001", "vendor 17 0"}));

    // Another item whose vendor is unknown: the label does not keep the name.
    shown->EditItem();
    shown->GetItemRecord().WriteTag(107, ElementValue(99));
    // UpdateDisplay has to empty the label when the lookup returns nullopt; otherwise "Serials
    // Direct" would stay beside vendor 99.
    shown->UpdateDisplay();
    EXPECT_EQ(shown->VendorLabel->GetCaption(), "");
}

// Sorting is checked through the text of the first column, whichever header is clicked, so the
// expected lists show how whole rows move.
TEST_F(ItemAcquisitionsLoopback, TheOldBarcodesAreListedAndSortBothWays)
{
    TItemInformationForm* form = OpenItem(serial_.Items[0]);
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->BarcodeHistoryTabSheet->GetTabVisible());
    // Walks the tree in display order and collects the text of one column, so the result reflects
    // the current sort.
    const auto column = [form](int index) {
        std::vector<std::string> texts;
        for (TVirtualNode* node = form->BarcodeHistoryTree->GetFirst(); node; node = form->BarcodeHistoryTree->GetNext(node))
            texts.push_back(form->BarcodeHistoryTree->GetText(node, index));
        return texts;
    };
    EXPECT_EQ(column(0), (std::vector<std::string>{"39511OLD0001", "39511old0002"}));
    EXPECT_EQ(column(1).front(), FormatDateTime("ddddd tt", EncodeDateTime(2023, 1, 10, 9, 0, 0, 0)));
    // The first click on a new column sorts upwards, which leaves the two rows as they were; the
    // second click on the same column reverses them.
    form->BarcodeHistoryHeaderClick(2);
    EXPECT_EQ(column(0), (std::vector<std::string>{"39511OLD0001", "39511old0002"}));
    form->BarcodeHistoryHeaderClick(2);
    EXPECT_EQ(column(0), (std::vector<std::string>{"39511old0002", "39511OLD0001"}));
    // Going to another column starts upwards again instead of carrying over the descending order.
    form->BarcodeHistoryHeaderClick(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"39511OLD0001", "39511old0002"}));

    TItemInformationForm* plain = OpenItem(serial_.Items[2]);
    EXPECT_FALSE(plain->BarcodeHistoryTabSheet->GetTabVisible());
}

}  // namespace
}  // namespace halvex
