// The invoice printer's job printed as invoice letters: the invoices the
// printer fetched from the stand-in's invoice desk, their vendors fetched
// from "DEFAULT-VENDOR" when the letter asks, the EUR fee of INV-7001 in
// the invoice's USD.

#include <gtest/gtest.h>

#include "client/acqz/invoices/invoice_printer.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/output/generators/letter_test_support.h"
#include "client/output/letters/invoice_letters.h"
#include "client/output/record_output_test_support.h"
#include "utilities/string_wizard.h"

namespace halvex {
namespace {

using letter_test::Contains;

class InvoiceLettersLoopbackTest : public letter_test::TStandInLetterTest {
protected:
    void SetUp() override
    {
        RegisterInvoiceRecordClasses();
        RegisterVendorRecordClasses();
        TStandInLetterTest::SetUp();
        output_ = std::make_shared<output_test::TRecordingRecordOutput>();
        SetRecordOutput(output_);
    }
    void TearDown() override
    {
        SetRecordOutput(nullptr);
        TStandInLetterTest::TearDown();
    }

    std::shared_ptr<output_test::TRecordingRecordOutput> output_;
};

TEST_F(InvoiceLettersLoopbackTest, ThePrintersInvoicesPrintWithTheirVendors)
{
    invoice_test::TCurrencies currencies;
    auto printer = TInvoicePrinter::Create("invoiceprint.utf", Connection());
    printer->AddInvoice("INV-7001", 101);
    printer->Print();
    ASSERT_EQ(output_->Calls.size(), 1u);
    auto* data = dynamic_cast<TExportInvoiceRecord*>(output_->Calls[0].Data.get());
    ASSERT_NE(data, nullptr);
    TAcqzInvoiceGenerator generator;
    ASSERT_TRUE(generator.SupportsDataSet(*data));
    const std::vector<std::string> lines = letter_test::Generate(generator, *data);
    EXPECT_TRUE(Contains(lines, "Demo Books Ltd")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "INV-7001"));
    EXPECT_TRUE(Contains(lines, "The Old Man and the Sea"));
    // 4.00 EUR at 1.25 USD, and 2 x 24.95 + 3.99 + 5.00 (the fixture's
    // currencies print without a decimal separator).
    const auto row = [&](const std::string& caption) {
        for (const std::string& line : lines)
            if (line.find(caption) != std::string::npos) return line.substr(line.find(caption) + caption.size());
        return std::string();
    };
    EXPECT_EQ(TStringWizard::TrimSpaces(row("Fees:")), "500") << ::testing::PrintToString(lines);
    EXPECT_EQ(TStringWizard::TrimSpaces(row("Invoice Total:")), "5889");
}

}  // namespace
}  // namespace halvex
