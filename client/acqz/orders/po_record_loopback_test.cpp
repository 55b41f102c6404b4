// New order lines on the demo library over the real connection: the status
// a new line gets from the user's default, its ship-to address and first
// account; a line from a purchase request with its price, account, notes
// and location; and a copy of another order's line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "client/acqz/orders/po_record.h"
#include "client/acqz/shared/acqz_save_options.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/acquisitions/purchase_request_record.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace po_record_loopback {
namespace {

class POLineLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The distribution's answer is read as program start registers it.
        RegisterExtendedServicesClasses();
        char pattern[] = "/tmp/halvex-po-lines-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        if (const char* old = std::getenv("HALVEX_CONFIG_DIR")) savedConfig_ = old;
        setenv("HALVEX_CONFIG_DIR", (dir_ + "/config").c_str(), 1);
        server_ = std::make_unique<server::testing::TTestServer>();
        session_ = std::make_unique<opac_test::TOPACSession>(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
        session_->Connection().RequestParameters(pkAcquisitions, {10002, 10006, 10008, 10051, 10052, 10054, 10062});
    }
    void TearDown() override
    {
        session_.reset();
        server_.reset();
        if (savedConfig_) setenv("HALVEX_CONFIG_DIR", savedConfig_->c_str(), 1);
        else unsetenv("HALVEX_CONFIG_DIR");
        std::filesystem::remove_all(dir_);
        TUiTest::TearDown();
    }
    TConnection& Connection() { return session_->Connection(); }
    TAcqzSaveOptions Defaults() { return TAcqzSaveOptions(Connection().GetName(), 10000); }

    std::string dir_;
    std::optional<std::string> savedConfig_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> session_;
};

TPartialPtr<TMARCRec> Book()
{
    auto record = MakePartial<TMARCRec>();
    record->SetLeader("00000nam a2200000 a 4500");
    record->InsertTagFromFieldData("001", "4711");
    record->InsertTagFromFieldData("245", std::string("10") + kSubfieldMark + "aOrdered book");
    return record;
}

TEST_F(POLineLoopbackTest, ANewLineTakesTheUsersDefaultStatusWithinTheInstitution)
{
    // Institution 1: 1 "Pending" (its default, type 1), 3 "Approved" (type 4);
    // 12 is institution 2's.
    const struct {
        int32_t Default;
        int32_t Status, Type;
    } cases[] = {{-1, 1, 1}, {3, 3, 4}, {12, 1, 1}, {99, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Default);
        Defaults().SetUserDefaultStatusId(c.Default);
        auto book = Book();
        const auto line = TXarAcqzPODetail::CreateFromMARC(book.get(), 1, 10000, &Connection());
        EXPECT_EQ(line->StatusId, c.Status);
        EXPECT_EQ(line->StatusType, c.Type);
        EXPECT_EQ(line->BibId, 4711);
        EXPECT_EQ(line->Title, "Ordered book");  // no blanks of the absent subfields
        // No default address: the first acquisitions address (10062 is 0).
        EXPECT_EQ(line->ShipToId, 1);
        ASSERT_EQ(line->GetAccounts()->Count(), 1);
        EXPECT_EQ(line->GetAccounts()->GetAccount(0).GetAccountId(), 1);
        EXPECT_EQ(line->GetAccounts()->GetAccount(0).GetFiscalYearId(), 1);
    }
    Defaults().SetUserDefaultLocationId(2);
    auto book = Book();
    EXPECT_EQ(TXarAcqzPODetail::CreateFromMARC(book.get(), 1, 10000, &Connection())->ShipToId, 2);
}

TEST_F(POLineLoopbackTest, ALineFromAPurchaseRequestCarriesItsPriceAccountNotesAndLocation)
{
    auto request = TPurchaseRequestRecord::Create();
    request->SetRequestId(77);
    request->SetTitle("Requested title");
    request->SetISSN("1234-5678");
    request->SetQuantity(3);
    request->SetBibId(900);
    request->SetFiscalYearId(1);
    request->SetFundAccountId(3);
    request->SetLocationId(10001);
    request->SetNotes("For the reading room");
    request->SetRushOrder(true);
    request->SetRushReason("Course starts Monday");
    TCurrencyUnit price;
    price.SetCurrencyCode("EUR");
    price.SetValue(TDecimalAmount::Parse("12.50"));
    request->SetPrice(&price);

    const auto order = TXarRecAcqzPO::CreateNew();
    order->OrderType = 0;
    TXarAcqzPODetail& line = order->AddLineFromRecord(request.get(), &Connection(), 0, 1, 10000);
    EXPECT_EQ(order->CurrencyCode, "EUR");
    EXPECT_EQ(line.LineNumber, 1);
    EXPECT_EQ(line.PurchaseRequestId, 77);
    EXPECT_EQ(line.StandardNumber, "1234-5678");
    EXPECT_EQ(line.Quantity, 3);
    EXPECT_EQ(line.GetUnitPrice()->GetValue(), TDecimalAmount::Parse("12.5"));
    const TXarAcqzPOAccount& account = line.GetAccounts()->GetAccount(0);
    EXPECT_EQ(account.GetAccountId(), 3);
    EXPECT_EQ(account.GetFiscalYearId(), 1);
    EXPECT_FALSE(account.GetAccountName().empty());
    ASSERT_NE(line.GetNotes(), nullptr);
    const TXarAcqzNoteList& notes = line.GetNotes()->GetNotes();
    ASSERT_EQ(notes.GetCount(), 2);
    // Both priority notes, the later first; only the rush reason goes to the vendor.
    EXPECT_EQ(notes.GetNote(0).Text, "Course starts Monday");
    EXPECT_TRUE(notes.GetNote(0).TransmitToVendor);
    EXPECT_EQ(notes.GetNote(1).Text, "For the reading room");
    EXPECT_FALSE(notes.GetNote(1).TransmitToVendor);
    // Lines over several locations: one entry of every copy at the request's location.
    ASSERT_NE(line.GetMultipleLocations(), nullptr);
    ASSERT_EQ(line.GetMultipleLocations()->Count(), 1);
    EXPECT_EQ(line.GetMultipleLocations()->GetLocation(0).Copies, 3);
    EXPECT_EQ(line.GetMultipleLocations()->GetLocation(0).LocationId, 10001);
    // A monograph's header status follows its lines.
    EXPECT_EQ(order->StatusId, line.StatusId);

    // The same request for a multi-volume order: the price is on the parts.
    const auto volumes = TXarRecAcqzPO::CreateNew();
    volumes->OrderType = 5;
    EXPECT_EQ(volumes->AddLineFromRecord(request.get(), &Connection(), 5, 1, 10000).GetUnitPrice()->GetValue(),
              TDecimalAmount{});

    // A copy into another order: new, marked copied, the new-line status, the order's currency.
    Defaults().SetUserDefaultStatusId(3);
    line.StatusId = 2;
    const auto other = TXarRecAcqzPO::CreateNew();
    TXarAcqzPODetail& copy = other->AddLineCopy(&line, &Connection(), 1, 10000);
    EXPECT_EQ(copy.ActionCode, kPOActionNew);
    EXPECT_TRUE(copy.Copied);
    EXPECT_EQ(copy.StatusId, 3);
    EXPECT_EQ(copy.LineNumber, 1);
    EXPECT_EQ(other->CurrencyCode, "EUR");
    EXPECT_EQ(other->AddLineCopy(&line, &Connection(), 1, 10000).LineNumber, 2);
}

TEST_F(POLineLoopbackTest, TheCustomerDistributionsLineTakesTheRecordsCustomerPrice)
{
    auto book = Book();
    book->InsertTagFromFieldData("998", std::string("  ") + kSubfieldMark + "a15.00" + kSubfieldMark + "bNOK");
    const auto order = TXarRecAcqzPO::CreateNew();
    const TXarAcqzPODetail& line = order->AddQelLine(book.get(), &Connection(), 1, 10000);
    EXPECT_EQ(order->LineCount(), 1);
    EXPECT_EQ(line.GetUnitPrice()->GetCurrencyCode(), "NOK");
    EXPECT_EQ(line.GetUnitPrice()->GetValue(), TDecimalAmount::Parse("15"));
    // The stand-in distributes nothing: the line keeps its one copy.
    EXPECT_EQ(line.Quantity, 1);

    auto unnumbered = MakePartial<TMARCRec>();
    unnumbered->SetLeader("00000nam a2200000 a 4500");
    unnumbered->InsertTagFromFieldData("998", std::string("  ") + kSubfieldMark + "a15.00" + kSubfieldMark + "bNOK");
    const TXarAcqzPODetail& plain = order->AddQelLine(unnumbered.get(), &Connection(), 1, 10000);
    EXPECT_EQ(plain.BibId, -1);
    EXPECT_EQ(plain.GetUnitPrice()->GetValue(), TDecimalAmount{});
}

}  // namespace
}  // namespace po_record_loopback
}  // namespace halvex
