// Vouchers on the stand-in's payment desk over the real connection: the demo
// voucher read as the client's voucher record with its invoices and the
// vendor's credit, sent back as a new voucher (its id in use), a delete of the approved voucher refused, a release, and
// the vendor whose invoices are all paid offering no possible payments.
#include <gtest/gtest.h>

#include <string>

#include "client/acqz/payments/payment_records.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/search/api_search.h"
#include "platform/ui/ui_testing.h"
#include "server/payments.h"
#include "server/server_test_support.h"

namespace halvex {
namespace voucher_loopback {
namespace {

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
        if (!added) return nullptr;
        reply.release();
        return std::unique_ptr<TXarAddResponse>(added);
    }
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> alice_;
};

TEST_F(VoucherDeskLoopbackTest, TheDemoVoucherArrivesAsAVoucherRecordAndStays)
{
    TAPISearchPtr search =
        TXarAcqzPaymentRequest::Create(SearchConnectionOf(alice_->Connection()), 5010, "V-8001", true);
    search->Execute();
    ASSERT_FALSE(search->Failed());
    ASSERT_EQ(search->GetResultCount(), 1);
    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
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

TEST_F(VoucherDeskLoopbackTest, AVendorPaidInFullOffersNoPossiblePayments)
{
    TAPISearchPtr search =
        TXarAcqzPaymentRequest::Create(SearchConnectionOf(alice_->Connection()), 5057, "101", false);
    search->Execute();
    ASSERT_FALSE(search->Failed());
    ASSERT_EQ(search->GetResultCount(), 1);
    EXPECT_EQ(ExtractPossiblePayments(*search), nullptr);
}

}  // namespace
}  // namespace voucher_loopback
}  // namespace halvex
