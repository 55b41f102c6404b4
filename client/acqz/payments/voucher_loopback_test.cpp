// Vouchers on the stand-in's payment desk over the real connection: the demo
// voucher read as the client's voucher record with its invoices and the
// vendor's credit, sent back as a new voucher (its id in use), a delete of
// the approved voucher refused, a release, and the vendor whose invoices are
// all paid offering no possible payments; a voucher built from vendor 102's
// possible payments added, fetched back, found, locked against a second
// session, released and deleted; a search of 12,000 vouchers keeping 10,000.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/acqz/payments/payment_records.h"
#include "client/acqz/payments/voucher_search_filters.h"
#include "client/protocol/diag_rec.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/payments.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "utilities/date_time.h"

namespace halvex {
namespace voucher_loopback {
namespace {

// Runs voucher requests and searches against a test server and checks both the replies and the
// state they leave behind. SetUp registers the reply and record classes, starts the server and
// logs alice in on its port; each test then works through her connection. Searches are created,
// executed and only then asked for records, while changes go through Send, which turns the generic
// reply into an add response. A new voucher gets a numeric record id from the server, and later
// releases and deletes name it by that id, not by its voucher number.
class VoucherDeskLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterAcquisitionsAddResponse();
        RegisterPaymentRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        alice_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(alice_->IsInitialized());
    }
    // Takes things down in the reverse order of SetUp: the session is closed while the server it
    // is connected to still runs.
    void TearDown() override
    {
        alice_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    std::unique_ptr<TXarAddResponse> Send(TXarAcqzAddVoucherRequest& request)
    {
        auto reply = alice_->Connection().SendRequest(request);
        auto* added = dynamic_cast<TXarAddResponse*>(reply.get());
        EXPECT_NE(added, nullptr);
        // A reply of another type is recorded as a failure and comes back as null, so callers test
        // the pointer before they ask Succeeded(). For the right type, release() gives up the base
        // pointer's ownership first, so that the object has one owner when it is wrapped again.
        if (!added) return nullptr;
        reply.release();
        return std::unique_ptr<TXarAddResponse>(added);
    }
    // The one voucher a search finds, as the client's record.
    static TPartialPtr<TXarRecAcqzVoucher> OneVoucher(TAPISearch& search)
    {
        // A failed search, no hit and several hits all give null, as does a record of another type
        // below. Tests that need to know which it was check the search themselves.
        if (search.Failed() || search.GetResultCount() != 1) return nullptr;
        TPartialPtr<TXarRecord> record = search.ExtractRecord(1);
        auto* voucher = dynamic_cast<TXarRecAcqzVoucher*>(record.get());
        if (!voucher) return nullptr;
        record.release();
        return TPartialPtr<TXarRecAcqzVoucher>(voucher);
    }
    TPartialPtr<TXarRecAcqzPossiblePayments> PossiblePayments(int32_t vendor)
    {
        // The vendor number is the search term with 5057, whereas the searches with 5010 take a
        // voucher number. The result can be null without a failed search, as for vendor 101, who
        // has nothing left to pay.
        TAPISearchPtr search = TXarAcqzPaymentRequest::Create(SearchConnectionOf(alice_->Connection()), 5057,
                                                              std::to_string(vendor), false);
        search->Execute();
        EXPECT_FALSE(search->Failed());
        return ExtractPossiblePayments(*search);
    }
    // Sends an action that needs just the record id, with no payment or invoices; the release and
    // the delete of the round trip use it.
    std::unique_ptr<TXarAddResponse> SendAction(int32_t action, int32_t id)
    {
        TXarAcqzAddVoucherRequest request(&alice_->Connection());
        request.SetAction(action);
        request.SetVoucherId(id);
        return Send(request);
    }
    std::unique_ptr<server::testing::TTestServer> server_;
    // Declared after server_, so it is also destroyed first if TearDown has not reset it.
    std::unique_ptr<opac_test::TOPACSession> alice_;
};

TEST_F(VoucherDeskLoopbackTest, AVoucherBuiltFromAVendorsPossiblePaymentsGoesTheWholeRound)
{
    // Vendor 102 owes INV-7101 (30.00 USD), INV-7102 (2 x 12.50 USD) and
    // INV-7103 (40.00 EUR) and has two credits.
    TPartialPtr<TXarRecAcqzPossiblePayments> possible = PossiblePayments(102);
    ASSERT_NE(possible, nullptr);
    TXarAcqzPaymentInvoices& all = *possible->GetInvoices();
    ASSERT_EQ(all.GetCount(), 3);
    // Each currency is listed once, though two of the three invoices are in USD.
    EXPECT_EQ(all.GetCurrencyCodes(), (std::vector<std::string>{"USD", "EUR"}));
    ASSERT_NE(possible->GetCredits(), nullptr);
    EXPECT_EQ(possible->GetCredits()->GetCount(), 2);
    const std::unique_ptr<TXarAcqzPaymentInvoices> usd = TXarAcqzPaymentInvoices::CreateForCurrency(&all, "USD");
    ASSERT_EQ(usd->GetCount(), 2);
    EXPECT_EQ(usd->GetInvoice(0).GetInvoiceId(), "INV-7101");
    // 30.00 plus 2 x 12.50 is 55; the 40.00 EUR invoice is not in this list.
    EXPECT_EQ(usd->GetBalance(), TDecimalAmount::Parse("55"));
    // Only INV-7101 is paid, so the payment is 30 while INV-7102 stays in the list unpaid. The
    // voucher fetched back later holds one invoice: the unpaid one was not kept with it.
    usd->GetInvoice(0).PayInFull();
    EXPECT_EQ(usd->GetPayment(), TDecimalAmount::Parse("30"));

    TXarAcqzPaymentRecord record(nullptr, nullptr);
    record.SetVoucherId("V-8201");
    record.SetVendorId(102);
    record.SetPaymentDate(EncodeDate(2026, 6, 2));
    record.SetStatusId(1);
    TXarAcqzAddVoucherRequest add(&alice_->Connection());
    add.SetAction(kVoucherAdd);
    add.SetPayment(&record);
    // The request is given bare pointers to the record and the invoice list, so both have to live
    // until it is sent.
    add.SetInvoices(usd.get());
    auto added = Send(add);
    ASSERT_TRUE(added && added->Succeeded()) << (added ? added->GetDiagnosticText() : "");
    const int32_t id = added->GetNewId();

    // Fetched back by its id.
    TAPISearchPtr byId = TXarAcqzPaymentRequest::Create(SearchConnectionOf(alice_->Connection()), 5010, "V-8201", true);
    byId->Execute();
    TPartialPtr<TXarRecAcqzVoucher> fetched = OneVoucher(*byId);
    ASSERT_NE(fetched, nullptr);
    EXPECT_EQ(fetched->GetVoucherRecordId(), id);
    ASSERT_NE(fetched->GetPaymentRecord(), nullptr);
    EXPECT_EQ(fetched->GetPaymentRecord()->GetVendorId(), 102);
    ASSERT_EQ(fetched->GetPaymentRecord()->GetInvoices()->GetCount(), 1);
    EXPECT_EQ(fetched->GetPaymentRecord()->GetInvoices()->GetInvoice(0).GetInvoiceId(), "INV-7101");
    EXPECT_EQ(fetched->GetPaymentRecord()->GetInvoices()->GetPayment(), TDecimalAmount::Parse("30"));

    // Found by the vendor filter of the voucher search.
    const IVoucherSearchFiltersManagerPtr filters = TVoucherSearchFiltersManager::Create(&alice_->Connection());
    filters->SetUseVendor(true);
    filters->SetVendorIds({102});
    ASSERT_TRUE(filters->Search());
    ASSERT_EQ(filters->GetVouchers().size(), 1u);
    EXPECT_EQ(filters->GetVouchers().front()->GetVoucherRecordId(), id);

    // Paid in full, INV-7101 is no longer offered.
    possible = PossiblePayments(102);
    ASSERT_NE(possible, nullptr);
    // One of the three invoices is paid, which leaves INV-7102 and INV-7103. The new reply has
    // replaced the record that the reference all points into, so all must not be used from here
    // on.
    ASSERT_EQ(possible->GetInvoices()->GetCount(), 2);
    EXPECT_EQ(possible->GetInvoices()->GetInvoice(0).GetInvoiceId(), "INV-7102");

    // Kept for update by alice, the voucher is refused to bob's session.
    TAPISearchPtr held = MakeVoucherSearch(SearchConnectionOf(alice_->Connection()), "V-8201", 2, 5010);
    held->Execute();
    // Makes sure alice really received the voucher before bob asks for it; otherwise his refusal
    // would prove nothing.
    ASSERT_NE(OneVoucher(*held), nullptr);
    opac_test::TOPACSession bob(server_->Port(), "bob", "builder");
    ASSERT_TRUE(bob.IsInitialized());
    TAPISearchPtr refused = MakeVoucherSearch(SearchConnectionOf(bob.Connection()), "V-8201", 3, 5010);
    refused->Execute();
    ASSERT_TRUE(refused->Failed());
    ASSERT_GE(refused->GetDiagnosticCount(), 1);
    EXPECT_EQ(refused->GetDiagnostic(0)->GetCondition(), 2);
    EXPECT_NE(refused->GetDiagnostic(0)->GetMessage().find("alice"), std::string::npos);
    TXarAcqzAddVoucherRequest bobDeletes(&bob.Connection());
    bobDeletes.SetAction(kVoucherDelete);
    bobDeletes.SetVoucherId(id);
    // Sent directly on bob's connection, because Send uses alice's. The delete is refused with the
    // same condition 2 as his search.
    auto reply = bob.Connection().SendRequest(bobDeletes);
    auto* bobReply = dynamic_cast<TXarAddResponse*>(reply.get());
    ASSERT_NE(bobReply, nullptr);
    EXPECT_FALSE(bobReply->Succeeded());
    EXPECT_EQ(bobReply->GetDiagnosticCondition(), 2);

    // Released, then deleted: nothing is found any more.
    auto released = SendAction(kVoucherRelease, id);
    ASSERT_TRUE(released && released->Succeeded());
    auto deleted = SendAction(kVoucherDelete, id);
    ASSERT_TRUE(deleted && deleted->Succeeded()) << (deleted ? deleted->GetDiagnosticText() : "");
    TAPISearchPtr gone = TXarAcqzPaymentRequest::Create(SearchConnectionOf(alice_->Connection()), 5010, "V-8201", true);
    gone->Execute();
    EXPECT_EQ(gone->GetResultCount(), 0);
    // Deleting the voucher undoes its payment: INV-7101 is offered again, and the count goes from
    // 2 back to 3.
    EXPECT_EQ(PossiblePayments(102)->GetInvoices()->GetCount(), 3);
}

TEST_F(VoucherDeskLoopbackTest, ASearchOf12000VouchersKeeps10000)
{
    // Copies of the demo voucher for vendor 120, made in the desk's table.
    ASSERT_TRUE(PossiblePayments(101) == nullptr);  // the desk's tables exist from here
    // Writes the rows straight into the database, which avoids sending 12,000 add requests.
    server_->Catalogue().WithDatabase([](sqlite3* db) {
        // The recursive part counts i from 1 to 12000 and is joined with the one row of V-8001,
        // which gives B-1 to B-12000. They differ only in their number; the body is the demo
        // voucher's own.
        server::TStatement(db,
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
                           "INSERT INTO vouchers(voucher, vendor, status, accession, payer_month, made, body) "
                           "SELECT 'B-' || i, 120, 1, '', '202606', 20260602, v.body FROM n, vouchers v "
                           "WHERE v.voucher = 'V-8001'")
            .Run();
    });
    const IVoucherSearchFiltersManagerPtr filters = TVoucherSearchFiltersManager::Create(&alice_->Connection());
    filters->SetUseVendor(true);
    filters->SetVendorIds({120});
    ASSERT_TRUE(filters->Search());
    // Reaching the limit is no failure: Search() returns true, and the 2,000 vouchers above it are
    // left out.
    EXPECT_EQ(filters->GetVouchers().size(), size_t(kVoucherSearchMaxRecords));
}

TEST_F(VoucherDeskLoopbackTest, TheDemoVoucherArrivesAsAVoucherRecordAndStays)
{
    TAPISearchPtr search =
        TXarAcqzPaymentRequest::Create(SearchConnectionOf(alice_->Connection()), 5010, "V-8001", true);
    search->Execute();
    ASSERT_FALSE(search->Failed());
    ASSERT_EQ(search->GetResultCount(), 1);
    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
    // Unlike in OneVoucher, record keeps ownership and voucher only points into it. Record must
    // therefore stay alive to the end of the test, since the add request below borrows its payment
    // record.
    auto* voucher = dynamic_cast<TXarRecAcqzVoucher*>(record.get());
    ASSERT_NE(voucher, nullptr);
    ASSERT_NE(voucher->GetPaymentRecord(), nullptr);
    EXPECT_EQ(voucher->GetPaymentRecord()->GetVoucherId(), "V-8001");
    ASSERT_NE(voucher->GetPaymentRecord()->GetInvoices(), nullptr);
    EXPECT_EQ(voucher->GetPaymentRecord()->GetInvoices()->GetCount(), 3);
    ASSERT_NE(voucher->GetCredits(), nullptr);
    EXPECT_EQ(voucher->GetCredits()->GetCount(), 1);

    // Its payment record sent back as a new voucher: the id is in use.
    TXarAcqzAddVoucherRequest add(&alice_->Connection());
    add.SetAction(kVoucherAdd);
    add.SetPayment(voucher->GetPaymentRecord());
    auto taken = Send(add);
    ASSERT_TRUE(taken && !taken->Succeeded());
    // The reply arrives but reports a refusal. The condition tells the reasons apart: 3101 for a
    // voucher number in use, 3102 below for the delete.
    EXPECT_EQ(taken->GetDiagnosticCondition(), 3101);

    TXarAcqzAddVoucherRequest remove(&alice_->Connection());
    remove.SetAction(kVoucherDelete);
    remove.SetVoucherId(voucher->GetVoucherRecordId());
    auto refused = Send(remove);
    ASSERT_TRUE(refused && !refused->Succeeded());
    EXPECT_EQ(refused->GetDiagnosticCondition(), 3102);

    TXarAcqzAddVoucherRequest release(&alice_->Connection());
    release.SetAction(kVoucherRelease);
    release.SetVoucherId(voucher->GetVoucherRecordId());
    auto released = Send(release);
    EXPECT_TRUE(released && released->Succeeded());
}

// The vendor's open credits come with every voucher (CR-9001 of vendor 101);
// a voucher prints only the credits it applies, at what it applies.
TEST_F(VoucherDeskLoopbackTest, AVoucherPrintsOnlyTheCreditsItApplies)
{
    const struct {
        const char* Voucher;
        std::vector<std::string> Printed;  // credit: amount / applied
    } cases[] = {{"V-8401", {"CR-9001: 10 / 4"}}, {"V-8402", {}}, {"V-8001", {}}};
    for (const auto& c : cases) {
        // Adds the voucher number to any failure message in the loop, since the same checks run
        // for all three vouchers.
        SCOPED_TRACE(c.Voucher);
        TAPISearchPtr search =
            TXarAcqzPaymentRequest::Create(SearchConnectionOf(alice_->Connection()), 5010, c.Voucher, true);
        search->Execute();
        ASSERT_EQ(search->GetResultCount(), 1);
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        auto* voucher = dynamic_cast<TXarRecAcqzVoucher*>(record.get());
        ASSERT_NE(voucher, nullptr);
        ASSERT_NE(voucher->GetCredits(), nullptr);
        // Every voucher here carries at least one credit, so an empty printed list means that
        // GetPrintCredits left it out, not that there was none.
        EXPECT_GE(voucher->GetCredits()->GetCount(), 1);
        std::vector<std::string> printed;
        // Normalized() drops trailing zeros, so the amounts 10.00 and 4.00 compare as "10 / 4"
        // whatever number of decimals they carry.
        for (const TPrintCredit& credit : voucher->GetPrintCredits())
            printed.push_back(credit.CreditId + ": " + credit.Amount->GetValue().Normalized().ToString() + " / " +
                              credit.Applied->GetValue().Normalized().ToString());
        EXPECT_EQ(printed, c.Printed);
    }
}

TEST_F(VoucherDeskLoopbackTest, AVendorPaidInFullOffersNoPossiblePayments)
{
    TAPISearchPtr search =
        TXarAcqzPaymentRequest::Create(SearchConnectionOf(alice_->Connection()), 5057, "101", false);
    search->Execute();
    ASSERT_FALSE(search->Failed());
    // The search succeeds and has one result even with nothing to pay; the null below comes from
    // extracting it, so it must not be read as a failed search.
    ASSERT_EQ(search->GetResultCount(), 1);
    EXPECT_EQ(ExtractPossiblePayments(*search), nullptr);
}

}  // namespace
}  // namespace voucher_loopback
}  // namespace halvex
