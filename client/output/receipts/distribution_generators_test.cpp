// The distribution list of a received line and the receiving report of an
// invoice, from the shipped templates: only checked groups listed under
// headings that come whenever the line has groups; a table line per
// invoice line with its rows; the report of an invoice without lines.

#include "client/output/receipts/distribution_generators.h"

#include <gtest/gtest.h>

#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/acqz/receipts/receipt_record.h"
#include "client/acqz/receipts/receipt_test_support.h"
#include "client/output/generators/letter_test_support.h"
#include "client/output/receipts/receipt_data_sets.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using Lines = std::vector<std::string>;
using letter_test::Contains;
using letter_test::Count;

// Registers the record classes before a test builds receipts and invoices from their BER elements.
class DistributionGeneratorsTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterReceiptRecordClass();
        RegisterInvoiceRecordClasses();
    }
};

// Follows one received line with two groups through the generator, first with one box checked and
// then with none. The rows must follow the boxes, while the headings stay in both runs.
TEST_F(DistributionGeneratorsTest, OnlyCheckedGroupsAreListed)
{
    TBERValue line = receipt_test::LineElement(1, 3);
    auto receipt = receipt_test::Receipt(receipt_test::OverTheWire(receipt_test::ReceiptElement(5001, {line})));
    TXarReceiptLineItemRec& item = receipt->GetLineItems().GetItem(0);
    item.AddReceivedCopy(std::make_unique<TXarReceivedCopyRec>(), false);
    std::vector<TBERValue> groups = {receipt_test::GroupElement(1, 2, 1, 7), receipt_test::GroupElement(2, 0, 0, 8)};
    const TBERValue chain = TBERValue::SequenceOf(std::move(groups));
    // The line takes over the list, so the test fetches it back by reference and changes the
    // groups in place.
    item.SetDistribution(std::make_unique<TXarReceiptGroupDistList>(&chain));
    TXarReceiptGroupDistList& list = *item.GetDistribution();
    // Only the first group is checked. The second is named as well, so that its absence from the
    // output can be seen by its name and its library.
    list.GetDist(0).Selected = true;
    list.GetDist(0).GroupName = "Reference";
    list.GetDist(0).LibraryName = "Main Library";
    list.GetDist(1).GroupName = "Children";
    list.GetDist(1).LibraryName = "County Library";

    // The data set gets a pointer to the line, which therefore has to outlive it. Order number and
    // vendor notes are handed in here and are looked for in the output below.
    TExportDistributionRecord data(&item, nullptr, "AB/100", 101, "Ship by air");
    TAcqzDistributionGenerator generator;
    EXPECT_EQ(generator.GetFormatName(), "Distribution");
    const Lines lines = letter_test::Generate(generator, data);
    EXPECT_TRUE(Contains(lines, "AB/100")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "Title 1"));
    EXPECT_TRUE(Contains(lines, "Ship by air"));
    // One heading for the whole table, not one for each group.
    EXPECT_EQ(Count(lines, "Group"), 1);
    EXPECT_TRUE(Contains(lines, "Reference"));
    EXPECT_TRUE(Contains(lines, "Main Library"));
    // The 0/0 group, its box clear, is not listed.
    EXPECT_FALSE(Contains(lines, "Children"));
    EXPECT_FALSE(Contains(lines, "County Library"));

    // No group checked: the headings still come.
    list.GetDist(0).Selected = false;
    // A new data set and generator are made after the box is cleared, so the result does not
    // depend on when either of them reads Selected.
    TExportDistributionRecord none(&item, nullptr, "AB/100", 101, "");
    TAcqzDistributionGenerator again;
    const Lines headings = letter_test::Generate(again, none);
    EXPECT_EQ(Count(headings, "Group"), 1) << ::testing::PrintToString(headings);
    EXPECT_FALSE(Contains(headings, "Reference"));
}

// Three lines cover the sources of a description and of a date, then an invoice without lines
// shows what remains when the table is skipped.
TEST_F(DistributionGeneratorsTest, TheReceivingReportHasALinePerInvoiceLine)
{
    auto vendor = letter_test::Vendor(101, "Book House");
    std::vector<TBERValue> lineElements;
    for (int i = 0; i < 3; ++i) {
        invoice_test::TLine line;
        // Quantities run 1, 2, 3, so a value read back later tells which line it came from.
        line.Quantity = i + 1;
        lineElements.push_back(invoice_test::Line(line));
    }
    TXarRecAcqzInvoice invoice(kInvoiceSyntax, invoice_test::Invoice("INV-7001", std::move(lineElements)));
    // The first line has a title and a date, the second a text of its own, the third a title only.
    // The description should thus come from Title, LineText and Title in turn.
    invoice.LineItems->GetLine(0).Title = "Dune";
    invoice.LineItems->GetLine(0).OrderLineDate = EncodeDate(2026, 5, 4);
    invoice.LineItems->GetLine(1).LineText = "Binding";
    invoice.LineItems->GetLine(2).Title = "Emma";
    TExportReceiptReportDataSet data(&invoice, nullptr, vendor.get());
    TAcqzReceiptReportGenerator generator;
    Lines lines = letter_test::Generate(generator, data);
    EXPECT_TRUE(Contains(lines, "Receiving Report")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "Book House"));
    EXPECT_TRUE(Contains(lines, "1 Order Street"));
    // The first line's date, with month name and two-digit day.
    EXPECT_TRUE(Contains(lines, "May 04, 2026"));
    EXPECT_TRUE(Contains(lines, "Binding"));
    EXPECT_TRUE(Contains(lines, "Emma"));
    // Each line followed by its row fields and a rule; the form id after.
    EXPECT_EQ(Count(lines, "Comments:"), 3);
    // A lower bound: further rules elsewhere in the output would not fail the test.
    EXPECT_GE(Count(lines, "-----"), 3);
    EXPECT_TRUE(Contains(lines, "ACCTG"));
    // After the run the generator still holds the third line, so quantity 3 and "Emma" are
    // expected. That line has no date, and date 0 reads as an empty text. "Other" stands for a
    // name the generator does not know.
    const std::pair<const char*, const char*> fields[] = {
        {"Quantity", "3"}, {"Description", "Emma"}, {"ReceiptDate", ""}, {"AgencyComments", "  "}, {"FormID", "ACCTG"},
        {"Other", ""},
    };
    for (const auto& [name, text] : fields) EXPECT_EQ(generator.GetFieldText(name), text) << name;

    // Without lines: head, vendor, salutation and the post table.
    TXarRecAcqzInvoice empty(kInvoiceSyntax, invoice_test::Invoice("INV-7002", {}));
    TExportReceiptReportDataSet bare(&empty, nullptr, vendor.get());
    TAcqzReceiptReportGenerator again;
    lines = letter_test::Generate(again, bare);
    EXPECT_TRUE(Contains(lines, "Book House")) << ::testing::PrintToString(lines);
    // The column headings are written only when there is a line, so this heading must be missing.
    EXPECT_FALSE(Contains(lines, "Description"));
    // The form id belongs to the closing fields, which are written with or without lines.
    EXPECT_TRUE(Contains(lines, "ACCTG"));
}

}  // namespace
}  // namespace halvex
