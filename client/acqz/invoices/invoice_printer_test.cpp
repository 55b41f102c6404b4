// The invoice printer against the stand-in's invoice desk: what reaches the
// record printer (one data set, the invoices in the order asked, the same
// invoice twice when asked twice) and what a missing invoice leaves in the
// Messages window.
#include "client/acqz/invoices/invoice_printer.h"

#include <gtest/gtest.h>

#include "client/acqz/invoices/invoice_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/output/record_output_test_support.h"
#include "client/shell/msg_disp_test_support.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using Texts = std::vector<std::string>;

class InvoicePrinterLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // AddInvoice keeps a hit only if it is a TXarRecAcqzInvoice, so the class is registered
        // for its syntax before a test searches.
        RegisterInvoiceRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        output_ = std::make_shared<output_test::TRecordingRecordOutput>();
        SetRecordOutput(output_);
    }
    void TearDown() override
    {
        // Undone in reverse order of SetUp: the recording output is uninstalled first, and the
        // session goes before the server it is connected to.
        SetRecordOutput(nullptr);
        session_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // The invoice numbers of each print job.
    std::vector<Texts> Jobs() const
    {
        std::vector<Texts> jobs;
        for (const auto& call : output_->Calls) {
            Texts numbers;
            // A call with other data leaves an empty entry instead of being skipped, so that an
            // unexpected job shows up in the comparison.
            if (auto* invoices = dynamic_cast<TExportInvoices*>(call.Data.get()))
                for (int i = 0; i < invoices->GetCount(); ++i) numbers.push_back(invoices->GetInvoice(i).InvoiceNumber);
            jobs.push_back(numbers);
        }
        return jobs;
    }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
    std::shared_ptr<output_test::TRecordingRecordOutput> output_;
};

// Covers repeated, found and missing invoices in one run; the order of the AddInvoice calls is the
// order expected in the job.
TEST_F(InvoicePrinterLoopbackTest, SeveralInvoicesPrintInOneJobAndAMissingOneIsListed)
{
    auto printer = TInvoicePrinter::Create("Invoice letter", session_->Connection());
    printer->AddInvoice("INV-7001", 101);
    printer->AddInvoice("INV-7001", 101);
    printer->AddInvoice("INV-7002", -1);
    // One missing invoice is asked with a vendor and one without, which covers both wordings of
    // the not-found line.
    printer->AddInvoice("INV-7003", 202);
    printer->AddInvoice("INV-9999", -1);
    // The repeated INV-7001 counts twice and INV-7002 once; the two misses do not count.
    EXPECT_EQ(printer->GetCount(), 3);
    printer->Print();
    ASSERT_EQ(output_->Kinds(), Texts{"print"});
    EXPECT_EQ(Jobs(), (std::vector<Texts>{{"INV-7001", "INV-7001", "INV-7002"}}));
    EXPECT_EQ(output_->Calls[0].FormatName, "Invoice letter");
    EXPECT_EQ(output_->Calls[0].Title, "3 invoices");
    EXPECT_EQ(test::OpenMessageWindowLines(),
              (Texts{"Invoice INV-7003 of vendor 202 was not found and is not printed.",
                     "Invoice INV-9999 was not found and is not printed."}));
}

// A miss alone must bring up the window and still start no job.
TEST_F(InvoicePrinterLoopbackTest, NothingFoundPrintsNothing)
{
    auto printer = TInvoicePrinter::Create("Invoice letter", session_->Connection());
    printer->AddInvoice("INV-0000", 101);
    printer->Print();
    EXPECT_TRUE(output_->Calls.empty());
    EXPECT_EQ(test::OpenMessageWindowLines(), Texts{"Invoice INV-0000 of vendor 101 was not found and is not printed."});

    // A printer that was never given an invoice takes the early return in Print, so the recorded
    // calls stay empty.
    auto empty = TInvoicePrinter::Create("Invoice letter", session_->Connection());
    empty->Print();
    EXPECT_TRUE(output_->Calls.empty());
}

}  // namespace
}  // namespace halvex
