// The voucher printouts: the demo voucher fetched over the real connection
// to the stand-in server (its invoices, their total, the net pay), and
// vouchers of the print interface for the cases the demo lacks: header
// lines up to the first gap, a payment against accounts that has credits,
// net pay less the applied credits, and the customer's blocks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/acqz/payments/payment_records.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/output/letters/acqz_export_ds.h"
#include "client/output/generators/letter_test_support.h"
#include "client/output/letters/voucher_letters.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using Lines = std::vector<std::string>;
using letter_test::Contains;
using letter_test::Count;

// Prints vouchers through the voucher generators and checks the lines of text that come out. A
// voucher reaches a generator by one of two paths: StoredLetter searches the server and wraps the
// record it extracts, while Print wraps a fixture object whose values are set here. Both hand a
// TExportVoucherRecord to letter_test::Generate and return its lines, which the tests search for
// wanted and unwanted text. The fixture voucher holds its payment by value, so a test can change
// the invoices before it gives the voucher to Print.
class TFixturePayment : public IXarAcqzPaymentRecord {
public:
    std::string GetVoucherNumber() const override { return "V-5280"; }
    TDateTime GetPaymentDate() const override { return 46100; }
    std::string GetPaymentCurrency() const override { return "USD"; }
    std::vector<std::string> GetPayeeAddressLines() const override { return {"Book House", "1 Order Street"}; }
    std::string GetPrintNoteText() const override { return "Paid in\nfull"; }
    int32_t GetSAPCodeNumber() const override { return 8; }
    std::string GetOutsidePayerYearMonth() const override { return "2026/03"; }
    bool HasInvoices() const override { return !Invoices.empty(); }
    std::vector<TPrintVoucherInvoice> GetPrintInvoices() const override { return Invoices; }
    std::vector<TPrintAccount> GetPrintAccountAmounts() const override { return {{2, 2026, AccountAmount.get()}}; }
    // Whole-number amounts count ten-thousandths: 1000000 is 100.00, the sum of the invoices'
    // 600000 and 400000. The total is a constant, so it stays when a test clears the invoices and
    // then equals the 100.00 of the account.
    int64_t GetPaymentTotal() const override { return 1000000; }

    std::vector<TPrintVoucherInvoice> Invoices{{"INV-5280", 46090, 600000, "USD"}, {"INV-5281", 46091, 400000, "USD"}};
    std::unique_ptr<TCurrencyUnit> AccountAmount = letter_test::Money("100.00");
};

class TFixtureVoucher : public TObject, public IXarRecAcqzVoucher {
public:
    const IXarAcqzPaymentRecord* GetPrintPayment() const override { return &Payment; }
    std::vector<TPrintCredit> GetPrintCredits() const override
    {
        return {{"CR-5280", CreditAmount.get(), CreditApplied.get()}};
    }
    std::vector<TPrintClassification> GetPrintClassifications() const override
    {
        return {{"Monographs", ClassifiedAmount.get()}};
    }
    TFixturePayment Payment;
    // The credit's worth and the part applied differ, so a net pay worked out from the wrong one
    // shows: 100.00 - 25.00 gives 75.00, 100.00 - 15.00 gives 85.00.
    std::unique_ptr<TCurrencyUnit> CreditAmount = letter_test::Money("25.00");
    std::unique_ptr<TCurrencyUnit> CreditApplied = letter_test::Money("15.00");
    std::unique_ptr<TCurrencyUnit> ClassifiedAmount = letter_test::Money("100.00");
};

class VoucherLettersLoopbackTest : public letter_test::TStandInLetterTest {
protected:
    void SetUp() override
    {
        RegisterPaymentRecordClasses();
        TStandInLetterTest::SetUp();
    }
    Lines Print(TAcqzVoucherGenerator& generator, std::unique_ptr<TFixtureVoucher> voucher,
                const std::string& templateName = "")
    {
        // The export record takes over the voucher and stays in scope until the lines are
        // generated, so the amounts that the fixture lends out as bare pointers remain valid
        // meanwhile.
        TExportVoucherRecord data(std::unique_ptr<TObject>(std::move(voucher)), templateName, &session_->Connection());
        return letter_test::Generate(generator, data);
    }
    // The letter of a demo voucher as the stand-in sends it (empty, and a
    // failure, when it is not found).
    Lines StoredLetter(const char* voucherId)
    {
        TAPISearchPtr search =
            TXarAcqzPaymentRequest::Create(SearchConnectionOf(session_->Connection()), 5010, voucherId, true);
        search->Execute();
        // The ASSERT macros cannot be used in a function that returns a value, and ADD_FAILURE
        // does not leave it, so each check returns by hand. The caller then gets no lines.
        if (search->GetResultCount() != 1) {
            ADD_FAILURE() << voucherId << " not found";
            return {};
        }
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        if (!dynamic_cast<TXarRecAcqzVoucher*>(record.get())) {
            ADD_FAILURE() << voucherId << " is no voucher";
            return {};
        }
        // The cast above only tests the type. Ownership moves here, from record to the export
        // record, so record must not be used afterwards.
        TExportVoucherRecord data(TPartialPtr<TPartiallyInterfacedObject>(record.release()), "", &session_->Connection());
        TAcqzVoucherGenerator generator;
        EXPECT_TRUE(generator.SupportsDataSet(data));
        return letter_test::Generate(generator, data);
    }
    void UserTemplate(const std::string& name, const std::string& text)
    {
        std::filesystem::create_directories(folders_.Root() + "/data");
        // Binary mode keeps the \r\n of the text as written on any platform. The stream is a
        // temporary, so the file is closed at the end of this statement, before a generator reads
        // it.
        std::ofstream(folders_.Root() + "/data/" + name, std::ios::binary) << text;
    }

    testing_support::TTemporaryUserFolders folders_{"voucherletters"};
};

TEST_F(VoucherLettersLoopbackTest, TheDemoVoucherListsTheInvoicesItPays)
{
    const Lines lines = StoredLetter("V-8001");
    EXPECT_TRUE(Contains(lines, "Payment Voucher")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "V-8001"));
    EXPECT_TRUE(Contains(lines, "Invoices Paid by This Voucher"));
    for (const char* invoice : {"INV-7001", "INV-7002", "INV-7003"}) EXPECT_TRUE(Contains(lines, invoice));
    EXPECT_TRUE(Contains(lines, "Net Pay"));
    EXPECT_FALSE(Contains(lines, "Fiscal Year"));
}

TEST_F(VoucherLettersLoopbackTest, TheDemoVoucherListsTheCreditItAppliesAtWhatItApplies)
{
    // V-8401 applies 4.00 of vendor 101's CR-9001 (10.00).
    const Lines lines = StoredLetter("V-8401");
    std::vector<std::string> creditRows;
    for (const std::string& line : lines)
        if (line.find("CR-9001") != std::string::npos) creditRows.push_back(line);
    // Fatal, because the lines below index creditRows[0]. The text 10.00 does not contain 4.00, so
    // one figure cannot satisfy both searches.
    ASSERT_EQ(creditRows.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(creditRows[0].find("10.00"), std::string::npos) << creditRows[0];
    EXPECT_NE(creditRows[0].find("4.00"), std::string::npos) << creditRows[0];
    EXPECT_EQ(Count(lines, "CR-9"), 1) << ::testing::PrintToString(lines);
}

TEST_F(VoucherLettersLoopbackTest, HeaderLinesStopAtTheFirstGap)
{
    UserTemplate("gapvoucher.utf", "HeaderString1=First Header\r\nHeaderString3=Third Header\r\nNetPay=Net Pay\r\n");
    TAcqzVoucherGenerator generator;
    const Lines lines = Print(generator, std::make_unique<TFixtureVoucher>(), "gapvoucher.utf");
    EXPECT_TRUE(Contains(lines, "First Header")) << ::testing::PrintToString(lines);
    EXPECT_FALSE(Contains(lines, "Third Header"));
}

TEST_F(VoucherLettersLoopbackTest, NetPayTakesOffTheAppliedCreditsAndAccountsComeOnlyWithoutInvoices)
{
    // One generator prints both vouchers, so the second half also shows that no credit row carries
    // over from the first letter.
    TAcqzVoucherGenerator generator;
    Lines lines = Print(generator, std::make_unique<TFixtureVoucher>());
    EXPECT_TRUE(Contains(lines, "CR-5280")) << ::testing::PrintToString(lines);
    // The invoices' 60.00 and 40.00.
    EXPECT_TRUE(Contains(lines, "100.00"));
    // 100.00 less the 15.00 applied, not the credit's 25.00.
    EXPECT_TRUE(Contains(lines, "85.00"));
    EXPECT_FALSE(Contains(lines, "75.00"));
    // The fixture's note has a line break after "in"; it must come out as a space.
    EXPECT_TRUE(Contains(lines, "Paid in full"));

    auto byAccounts = std::make_unique<TFixtureVoucher>();
    // HasInvoices() looks at this list, so emptying it makes the voucher a payment against
    // accounts. GetPrintCredits still returns CR-5280; leaving it out is up to the generator.
    byAccounts->Payment.Invoices.clear();
    lines = Print(generator, std::move(byAccounts));
    EXPECT_TRUE(Contains(lines, "Account 2")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "FY2026"));
    EXPECT_FALSE(Contains(lines, "CR-5280"));
    EXPECT_FALSE(Contains(lines, "Credits Applied"));
    EXPECT_TRUE(Contains(lines, "100.00"));
}

TEST_F(VoucherLettersLoopbackTest, TheCustomersVoucherAddsItsBlocks)
{
    TAcqzQelVoucherGenerator generator;
    // An export record with no voucher and no connection is enough here: the answer for this same
    // probe turns from false to true when CustomerDatabase alone is switched.
    TExportVoucherRecord probe(std::unique_ptr<TObject>(), "", nullptr);
    EXPECT_FALSE(generator.SupportsDataSet(probe));
    installed_.Services->CustomerDatabase = true;
    EXPECT_TRUE(generator.SupportsDataSet(probe));

    Lines lines = Print(generator, std::make_unique<TFixtureVoucher>());
    EXPECT_TRUE(Contains(lines, "Approved by the Embassy:")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Contains(lines, "2026/03"));
    EXPECT_TRUE(Contains(lines, "USD 100.00-Monographs"));
    EXPECT_FALSE(Contains(lines, "SAP 8 Books"));

    // The payment returns code 8 in both prints; this switch alone decides whether the line
    // appears.
    installed_.Services->VoucherSAPCodes = true;
    lines = Print(generator, std::make_unique<TFixtureVoucher>());
    EXPECT_TRUE(Contains(lines, "SAP 8 Books"));
}

}  // namespace
}  // namespace halvex
