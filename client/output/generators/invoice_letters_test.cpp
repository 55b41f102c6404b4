// The invoice letters from invoices of the acquisitions module decoded as
// the server sends them: the amounts of a line (percent and fixed
// discounts, taxes, volume parts, issues), the invoice's discount and total
// in either order of the fields, a page per invoice, the template's
// language, and invoices left as they were.

#include "client/output/letters/invoice_letters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/output/letters/acqz_export_ds.h"
#include "client/output/generators/letter_test_support.h"
#include "client/output/letters/marc_language_date.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using Lines = std::vector<std::string>;
using letter_test::Contains;
using letter_test::Count;
using invoice_test::D;

// The line of the template's money columns, by its title.
std::string RowOf(const Lines& lines, const std::string& title)
{
    // The first line that contains the title anywhere is taken, so a title printed twice gives its
    // first row.
    for (const std::string& line : lines)
        if (line.find(title) != std::string::npos) return line;
    // Without a match the row is empty, so the search for an amount in it finds nothing and the
    // test fails at that expectation.
    return std::string();
}

// The record is constructed from the encoded invoice, with the lines moved into it. What the
// encoding helpers do not cover is set on the finished record, as DiscountedInvoice does.
std::unique_ptr<TXarRecAcqzInvoice> InvoiceOf(const std::string& number, std::vector<TBERValue> lines)
{
    return std::make_unique<TXarRecAcqzInvoice>(kInvoiceSyntax, invoice_test::Invoice(number, std::move(lines)));
}

// Quantity 2 at 10.00, 10 % and 1.00 off, a tax of 0.50.
std::unique_ptr<TXarRecAcqzInvoice> DiscountedInvoice(const std::string& number)
{
    // The helpers take amounts as whole hundredths: "1000" is the price 10.00 and "50" the tax
    // 0.50.
    invoice_test::TLine line;
    line.Quantity = 2;
    line.Price = "1000";
    line.Taxes = {invoice_test::Tax(1, "50", "USD")};
    auto invoice = InvoiceOf(number, {invoice_test::Line(line)});
    // item refers to the line inside the invoice, so the discounts set through it travel with the
    // returned record.
    TXarAcqzInvoiceLineItem& item = invoice->LineItems->GetLine(0);
    item.DiscountPercent = D("10");
    item.DiscountAmount = letter_test::Money("1.00");
    return invoice;
}

// Each test gets its own user folder, services and vendor. The invoices only borrow the vendor
// through a raw pointer, so vendor_ has to outlive the letters made with it.
class InvoiceLettersTest : public ui::testing::TUiTest {
protected:
    // The record classes are registered before a test body builds its first invoice.
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterInvoiceRecordClasses();
    }
    // Consumes the invoices: they move into a data set that is local to this call. A test that
    // wants to look at the records after printing has to build the data set itself, as
    // InvoicesGetAPageEachAndStayAsTheyWere does.
    Lines Letters(std::vector<std::unique_ptr<TXarRecAcqzInvoice>> invoices, const std::string& templateName = "")
    {
        std::vector<std::unique_ptr<TObject>> records;
        for (auto& invoice : invoices) {
            // The vendor is set before the move, because the loop's pointer is null afterwards.
            invoice->SetPrintVendor(vendor_.get());
            records.push_back(std::move(invoice));
        }
        TExportInvoiceRecord data(std::move(records), templateName, nullptr);
        TAcqzInvoiceGenerator generator;
        return letter_test::Generate(generator, data);
    }
    // Derives a user template from the shipped invoiceprint.utf: the text goes through change and
    // is saved as name in the user's data folder. Both streams are binary so that line ends stay
    // \r\n, which the search for the discount line in a later test depends on.
    void UserTemplate(const std::string& name, const std::function<std::string(std::string)>& change)
    {
        std::ifstream in(std::string(HALVEX_SOURCE_DIR) + "/data/invoiceprint.utf", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::filesystem::create_directories(folders_.Root() + "/data");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a letter can read it.
        std::ofstream(folders_.Root() + "/data/" + name, std::ios::binary) << change(text.str());
    }

    // Declared before the services, so the folder is created ahead of them and removed after they
    // are gone.
    testing_support::TTemporaryUserFolders folders_{"invoiceletters"};
    letter_test::TInstalledServices installed_;
    TPartialPtr<TVendorRecord> vendor_ = letter_test::Vendor(231, "Book House", {{4, true, "Pay within 30 days."}});
};

TEST_F(InvoiceLettersTest, ALineTakesItsPercentAndFixedDiscountsAndItsTax)
{
    // A vector of unique_ptr cannot be filled from an initializer list, which would copy, so a
    // lambda called at once pushes the invoice.
    const Lines lines = Letters([] {
        std::vector<std::unique_ptr<TXarRecAcqzInvoice>> invoices;
        invoices.push_back(DiscountedInvoice("INV-5280"));
        return invoices;
    }());
    const std::string row = RowOf(lines, "The Old Man");
    // 2 x 10.00 = 20.00; 10 % is 2.00, and 1.00 more; 20.00 + 0.50 - 3.00.
    EXPECT_NE(row.find("10.00"), std::string::npos) << ::testing::PrintToString(lines);
    EXPECT_NE(row.find("3.00"), std::string::npos) << row;
    EXPECT_NE(row.find("0.50"), std::string::npos) << row;
    EXPECT_NE(row.find("17.50"), std::string::npos) << row;
    EXPECT_TRUE(Contains(lines, "AB/100-2"));
    EXPECT_TRUE(Contains(lines, "Book House"));
    EXPECT_TRUE(Contains(lines, "INV-5280"));
    EXPECT_TRUE(Contains(lines, "Pay within 30 days."));
    EXPECT_TRUE(Contains(lines, "Invoice Total:"));
}

// The line's own percent and fixed amount would take off 3.00 and leave 17.50. A Discount already
// present on the line replaces both instead of adding to them.
TEST_F(InvoiceLettersTest, ADiscountTheServerComputedStandsWhateverThePercent)
{
    auto invoice = DiscountedInvoice("INV-5281");
    invoice->LineItems->GetLine(0).Discount = letter_test::Money("5.00");
    std::vector<std::unique_ptr<TXarRecAcqzInvoice>> invoices;
    invoices.push_back(std::move(invoice));
    const std::string row = RowOf(Letters(std::move(invoices)), "The Old Man");
    EXPECT_NE(row.find("5.00"), std::string::npos) << row;
    // 20.00 + 0.50 - 5.00.
    EXPECT_NE(row.find("15.50"), std::string::npos) << row;
}

// 60.00 equals the quantity 3 times 20.00, the price given for a part, and not 40.00, the sum of
// the two parts.
TEST_F(InvoiceLettersTest, PartsAndIssuesPriceTheLineByTheirOwnRules)
{
    invoice_test::TLine parts;
    parts.Quantity = 3;
    parts.Parts = {invoice_test::Part(1, 1, 0, "2000"), invoice_test::Part(2, 2, 0, "2000")};
    std::vector<std::unique_ptr<TXarRecAcqzInvoice>> invoices;
    invoices.push_back(InvoiceOf("INV-5282", {invoice_test::Line(parts)}));
    Lines lines = Letters(std::move(invoices));
    std::string row = RowOf(lines, "The Old Man");
    // Outside the customer mode a line of parts prints no price of its own.
    EXPECT_NE(row.find(" 0.0 "), std::string::npos) << row;
    EXPECT_NE(row.find("60.00"), std::string::npos) << row;

    // The same invoice is printed again in the customer mode, where the row must show the part's
    // price, 20.00.
    installed_.Services->CustomerDatabase = true;
    // The vector was moved from, and clear gives it a known empty state before it is used again.
    invoices.clear();
    invoices.push_back(InvoiceOf("INV-5282", {invoice_test::Line(parts)}));
    row = RowOf(Letters(std::move(invoices)), "The Old Man");
    EXPECT_NE(row.find("20.00"), std::string::npos) << row;
}

TEST_F(InvoiceLettersTest, TheInvoiceTotalTakesOffTheDiscountItPrintsInEitherOrder)
{
    // Letters consumes its invoices, so each template gets a freshly built one.
    const auto total = [this](const std::string& templateName) {
        auto invoice = DiscountedInvoice("INV-5283");
        invoice->DiscountPercent = D("10");
        std::vector<std::unique_ptr<TXarRecAcqzInvoice>> invoices;
        invoices.push_back(std::move(invoice));
        return Letters(std::move(invoices), templateName);
    };
    // Moves the discount's line to just before the end marker, so that the total comes ahead of
    // it. The text must match the shipped template exactly, line end included: if find returns
    // npos, erase or insert throws std::out_of_range and the test fails here.
    UserTemplate("ENGtotalfirst.utf", [](std::string text) {
        const std::string discount = "InvoiceDiscount=Discount:,60,80\r\n";
        text.erase(text.find(discount), discount.size());
        const std::string end = "EndPostTableColumns";
        return text.insert(text.find(end), discount);
    });
    for (const std::string& name : {std::string("invoiceprint.utf"), std::string("ENGtotalfirst.utf")}) {
        const Lines lines = total(name);
        // 10 % of the line's 17.50 is 1.75; 17.50 - 1.75.
        EXPECT_TRUE(Contains(lines, "1.75")) << name << ::testing::PrintToString(lines);
        EXPECT_TRUE(Contains(lines, "15.75")) << name;
    }
}

TEST_F(InvoiceLettersTest, InvoicesGetAPageEachAndStayAsTheyWere)
{
    std::vector<std::unique_ptr<TXarRecAcqzInvoice>> invoices;
    invoices.push_back(DiscountedInvoice("INV-5284"));
    invoices.push_back(DiscountedInvoice("INV-5285"));
    // Taken before the invoices move into the data set. Moving a unique_ptr leaves the object at
    // its address, so both pointers stay good while data holds the records.
    const TXarRecAcqzInvoice* first = invoices[0].get();
    const TXarAcqzInvoiceLineItem* line = &first->LineItems->GetLine(0);
    std::vector<std::unique_ptr<TObject>> records;
    for (auto& invoice : invoices) {
        invoice->SetPrintVendor(vendor_.get());
        records.push_back(std::move(invoice));
    }
    TExportInvoiceRecord data(std::move(records), "", nullptr);
    TAcqzInvoiceGenerator generator;
    const Lines lines = letter_test::Generate(generator, data);
    // Two invoices need one break between them.
    EXPECT_EQ(Count(lines, letter_test::kPageBreak), 1);
    EXPECT_EQ(Count(lines, "Invoice Total:"), 2);
    // Nothing computed for the letter is kept in the records.
    EXPECT_EQ(line->Discount->GetValue(), D("0"));
    EXPECT_EQ(first->Discount->GetValue(), D("0"));
    // Invoices are counted from 0, so 2 is the first index past the two records and gives null.
    EXPECT_EQ(data.GetInvoice(2), nullptr);
}

// The language comes from the first letters of the template's name, but only if that template is
// found.
TEST_F(InvoiceLettersTest, ATemplateNameGivesTheLanguageOfTheDates)
{
    // The content is the shipped template unchanged, which leaves the name as the one thing that
    // can turn the dates French.
    UserTemplate("FREfacture.utf", [](std::string text) { return text; });
    std::vector<std::unique_ptr<TXarRecAcqzInvoice>> invoices;
    invoices.push_back(DiscountedInvoice("INV-5286"));
    const Lines french = Letters(std::move(invoices), "FREfacture.utf");
    EXPECT_TRUE(Contains(french, TMARCLanguageDateInterpreter("fre", 0, "MMMM d, yyyy").DateText))
        << ::testing::PrintToString(french);

    invoices.clear();
    invoices.push_back(DiscountedInvoice("INV-5286"));
    // No file of this name was written, so the dates come out in English in spite of the FRE
    // prefix.
    const Lines missing = Letters(std::move(invoices), "FREnowhere.utf");
    EXPECT_TRUE(Contains(missing, TMARCLanguageDateInterpreter("eng", 0, "MMMM d, yyyy").DateText));
}

}  // namespace
}  // namespace halvex
