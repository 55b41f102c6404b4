// The payment desk through the codec: vouchers added, found, fetched back,
// refused, locked, released and deleted, and the credits' used amounts the
// desk works out itself; the demo voucher found by yaz-client.

#include "server/acquisitions/payments.h"

#include <gtest/gtest.h>

#include <regex>
#include <utility>
#include <vector>

#include "client/protocol/ber/z3950_tables.h"
#include "client/protocol/records/int_unit_ber.h"
#include "client/protocol/xar_pdu.h"
#include "server/acquisitions/acq_funds.h"
#include "server/acquisitions/invoices.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "utilities/int_unit.h"

namespace halvex::server {
namespace {

namespace bt = ber_tables;

enum : int { kActAdd = 0, kActUpdate = 1, kActDelete = 2, kActRelease = 4 };

TBERValue VoucherPdu(TBERValue body)
{
    TBERValue pdu = TBERValue::Sequence(bt::PrivatePDU);
    pdu[1] = TBERValue::Choice(4, TBERValue::Choice(4, std::move(body)));
    return DecodePDU(EncodePDU(TBERValue::Choice(200, std::move(pdu))));
}

TBERValue ReplyBody(const TBERValue& reply)
{
    const TBERValue decoded = DecodePDU(EncodePDU(reply));
    return decoded.GetAlternative()[1].GetAlternative().GetAlternative();
}

int ConditionOf(const TBERValue& body)
{
    const TBERValue& diag = body[2];
    return diag.IsPresent() ? static_cast<int>(diag.GetAlternative()[1].GetInt()) : 0;
}

TBERValue Usd(int64_t hundredths)
{
    TCurrencyUnit amount;
    amount.SetValue(TDecimalAmount{hundredths, 2});
    amount.SetCurrencyCode("USD");
    return IntUnitToBER(*amount.GetIntUnitRecord());
}

int64_t CentsOf(const TBERValue& money)
{
    TIntUnitRecord record = IntUnitFromBER(money);
    return TCurrencyUnit(&record).GetValue().Rescaled(2).Digits;
}

TBERValue Date(int64_t day)
{
    TBERValue monthAndDay = TBERValue::Sequence(bt::T52);
    monthAndDay[0] = TBERValue::Integer(day / 100 % 100);
    monthAndDay[1] = TBERValue::Integer(day % 100);
    TBERValue date = TBERValue::Sequence(bt::T58);
    date[0] = TBERValue::Integer(day / 10000);
    date[1] = TBERValue::Choice(1, std::move(monthAndDay));
    TBERValue result = TBERValue::Sequence(bt::T63);
    result[0] = TBERValue::Sequence(bt::T61);
    result[0][0] = std::move(date);
    return result;
}

// A voucher of vendor 102 paying invoice "U-1" on account 2, with credit
// record 2 (CR-9101) applied; the used amount the client claims is forged.
TBERValue Request(int action, const std::string& voucher, int64_t paid, int64_t applied, int status = 1)
{
    TBERValue credit = TBERValue::Sequence(bt::T295);
    credit[0] = TBERValue::Integer(2);
    credit[1] = TBERValue::Text("CR-9101");
    credit[3] = Usd(applied);
    credit[4] = Usd(2400);
    TBERValue account = TBERValue::Sequence(bt::T296);
    account[0] = TBERValue::Integer(2);
    account[1] = TBERValue::Integer(1);
    account[2] = Usd(paid);
    if (applied > 0) account[3] = TBERValue::SequenceOf({credit});
    account[4] = Usd(paid);
    TBERValue invoice = TBERValue::Sequence(bt::T298);
    invoice[0] = TBERValue::Text("U-1");
    invoice[1] = TBERValue::SequenceOf({account});
    invoice[5] = Date(20260601);
    invoice[6] = TBERValue::Integer(0);
    invoice[7] = TBERValue::Integer(0);
    TBERValue body = TBERValue::Sequence(bt::T300);
    body[0] = TBERValue::Text(voucher);
    body[1] = TBERValue::Integer(102);
    body[2] = Date(20260602);
    body[5] = TBERValue::Choice(1, TBERValue::SequenceOf({invoice}));
    body[8] = TBERValue::Text("20260610");
    body[10] = TBERValue::Integer(status);
    TBERValue request = TBERValue::Sequence(bt::T301);
    request[0] = TBERValue::Integer(action);
    request[2] = TBERValue::Boolean(false);
    request[3] = std::move(body);
    return request;
}

TBERValue Release(int64_t id)
{
    TBERValue request = TBERValue::Sequence(bt::T301);
    request[0] = TBERValue::Integer(kActRelease);
    request[1] = TBERValue::Integer(id);
    request[2] = TBERValue::Boolean(false);
    return request;
}

TBERValue DeleteOf(int64_t id)
{
    TBERValue request = Release(id);
    request[0] = TBERValue::Integer(kActDelete);
    return request;
}

class PaymentDesk : public ::testing::Test {
protected:
    TBERValue Send(const TBERValue& request, const void* session)
    {
        return ReplyBody(PaymentDeskReply(server_.Catalogue(), {session, "alice"}, VoucherPdu(request)));
    }
    TRecordIds Find(int use, const std::string& term, int relation = 3)
    {
        TTermQuery query;
        query.Use = use;
        query.Term = term;
        query.Relation = relation;
        return SearchVouchers(server_.Catalogue(), query);
    }
    // The record a voucher is presented as, after the codec.
    TBERValue Fetch(int64_t id)
    {
        const TBERValue presented = PresentVoucher(server_.Catalogue(), id, "1.2.840.10003.5.105", "B");
        EXPECT_EQ(presented.GetChoice(), 1);
        return presented.GetAlternative()[0].GetAlternative();
    }
    // The used amount of credit CR-9101 as a voucher of vendor 102 shows it.
    int64_t UsedOfFirstCredit(int64_t id)
    {
        const TBERValue record = Fetch(id);
        const TBERValue& credit = record[2].Items().at(0);
        EXPECT_EQ(credit[1].GetText(), "CR-9101");
        return credit[4].IsPresent() ? CentsOf(credit[4]) : 0;
    }
    testing::TTestServer server_;
    const int me_ = 0, other_ = 0;
};

TEST_F(PaymentDesk, AddsFindsFetchesBackAndDeletesAVoucher)
{
    const TBERValue added = Send(Request(kActAdd, "V-8101", 4000, 1000), &me_);
    ASSERT_EQ(added[0].GetInt(), 0) << ConditionOf(added);
    const int64_t id = added[1].GetInt();
    EXPECT_EQ(Find(5010, "V-8101"), TRecordIds{id});
    EXPECT_EQ(Find(5002, "U-1"), TRecordIds{id});
    EXPECT_EQ(Find(5057, "102"), TRecordIds{id});
    EXPECT_EQ(Find(5084, "202606"), TRecordIds{id});
    // The customer's demo voucher by its embassy year and month.
    EXPECT_EQ(Find(5084, "202605"), TRecordIds{404});
    // V-8530 and V-8532 by the shipper's order 5703 they pay; an order no voucher pays finds none.
    EXPECT_EQ(Find(5092, "5703"), (TRecordIds{530, 532}));
    EXPECT_EQ(Find(5092, "5799"), TRecordIds{});
    // The voucher windows' pending demo vouchers V-8400, V-8401 and V-8403 too.
    EXPECT_EQ(Find(5083, "1"), (TRecordIds{400, 401, 403, id}));
    const TBERValue record = Fetch(id);
    EXPECT_EQ(record[0].GetInt(), id);
    EXPECT_EQ(record[1][0].GetText(), "V-8101");
    // The client's 24.00 is not believed: the server counts the 10.00 applied.
    EXPECT_EQ(UsedOfFirstCredit(id), 1000);

    const TBERValue again = Send(Request(kActAdd, "V-8101", 100, 0), &me_);
    EXPECT_EQ(again[0].GetInt(), 1);
    EXPECT_EQ(ConditionOf(again), 3101);

    const TBERValue deleted = Send(DeleteOf(id), &me_);
    EXPECT_EQ(deleted[0].GetInt(), 0) << ConditionOf(deleted);
    EXPECT_TRUE(Find(5010, "V-8101").empty());
    EXPECT_TRUE(Find(5002, "U-1").empty());
}

TEST_F(PaymentDesk, ANewVouchersChargesFollowTheOrderDesksFundRules)
{
    // Account 1 (GEN) allows 10 % beyond its free balance, account 2 none;
    // account 4 is disabled. 18001 asks, and the same request sent again
    // confirmed is added; 3216 stays even confirmed.
    std::map<int64_t, int64_t> free;
    for (const TAccountRow& row : AccountRows(server_.Catalogue()))
        free[row.Id] = row.Allocation - row.Encumbrance - row.Expenditure;
    const struct {
        const char* Voucher;
        int64_t Account;
        int64_t Paid;
        int Condition;
        int ConfirmedCondition;
    } cases[] = {
        {"V-F1", 2, 4000, 0, 0},
        {"V-F2", 1, free[1] + 100, 18001, 0},
        {"V-F3", 2, free[2] + 100, 3209, 0},
        {"V-F4", 4, 100, 3216, 3216},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Voucher);
        TBERValue request = Request(kActAdd, c.Voucher, c.Paid, 0);
        TBERValue& account = request[3][5].GetAlternative().Items().at(0)[1].Items().at(0);
        account[0] = TBERValue::Integer(c.Account);
        const TBERValue reply = Send(request, &me_);
        EXPECT_EQ(ConditionOf(reply), c.Condition);
        if (c.Condition == 0) {
            EXPECT_EQ(Find(5010, c.Voucher).size(), 1u);
            continue;
        }
        EXPECT_EQ(reply[0].GetInt(), 1);
        ASSERT_TRUE(reply[3].IsPresent());
        // The failing account named in the failure record.
        EXPECT_EQ(reply[3].Items().at(0)[1].GetInt(), c.Account);
        EXPECT_TRUE(Find(5010, c.Voucher).empty());
        request[2] = TBERValue::Boolean(true);
        const TBERValue confirmed = Send(request, &me_);
        EXPECT_EQ(ConditionOf(confirmed), c.ConfirmedCondition);
        EXPECT_EQ(Find(5010, c.Voucher).size(), c.ConfirmedCondition == 0 ? 1u : 0u);
    }
}

// An entry on the placeholder account (-1) pays on the accounts of the
// invoice line it pays: INV-7101's line is on 2 Books. An invoice the
// invoice desk lacks keeps the placeholder.
TEST_F(PaymentDesk, APlaceholderAccountPaysOnTheInvoiceLinesAccounts)
{
    TTermQuery any;
    any.Use = 5002;
    any.Term = "INV-7101";
    ASSERT_FALSE(SearchInvoices(server_.Catalogue(), any).empty());  // the invoice desk and its demo
    const struct {
        const char* Voucher;
        const char* Invoice;
        int64_t Account;
    } cases[] = {{"V-P1", "INV-7101", 2}, {"V-P2", "U-1", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Voucher);
        TBERValue request = Request(kActAdd, c.Voucher, 3000, 0);
        TBERValue& invoice = request[3][5].GetAlternative().Items().at(0);
        invoice[0] = TBERValue::Text(c.Invoice);
        invoice[1].Items().at(0)[0] = TBERValue::Integer(-1);
        const TBERValue reply = Send(request, &me_);
        ASSERT_EQ(reply[0].GetInt(), 0) << ConditionOf(reply);
        std::vector<std::pair<int64_t, int64_t>> rows;
        server_.Catalogue().WithDatabase([&](sqlite3* db) {
            TStatement paid(db, "SELECT account, amount FROM voucher_payments WHERE voucher_id = ?");
            paid.Bind(1, reply[1].GetInt());
            while (paid.Step()) rows.emplace_back(paid.Int(0), paid.Int(1));
        });
        EXPECT_EQ(rows, (std::vector<std::pair<int64_t, int64_t>>{{c.Account, 3000}}));
    }
}

TEST_F(PaymentDesk, UpdateRecountsTheCreditsUsedAmount)
{
    const int64_t id = Send(Request(kActAdd, "V-8102", 4000, 1000), &me_)[1].GetInt();
    TBERValue update = Request(kActUpdate, "V-8102", 4000, 250);
    update[1] = TBERValue::Integer(id);
    EXPECT_EQ(Send(update, &me_)[0].GetInt(), 0);
    EXPECT_EQ(UsedOfFirstCredit(id), 250);
}

TEST_F(PaymentDesk, DeleteIsRefusedForClosedStatuses)
{
    // Status 1 is open; 4 approved, 7 paid, 8 cancelled stay.
    const struct {
        int Status;
        bool Deleted;
    } cases[] = {{1, true}, {4, false}, {7, false}, {8, false}};
    for (const auto& c : cases) {
        const std::string voucher = "V-S" + std::to_string(c.Status);
        const int64_t id = Send(Request(kActAdd, voucher, 100, 0, c.Status), &me_)[1].GetInt();
        const TBERValue reply = Send(DeleteOf(id), &me_);
        EXPECT_EQ(reply[0].GetInt() == 0, c.Deleted) << c.Status;
        EXPECT_EQ(ConditionOf(reply), c.Deleted ? 0 : 3102) << c.Status;
        EXPECT_EQ(Find(5010, voucher).empty(), c.Deleted) << c.Status;
    }
    // The demo voucher is approved.
    const TRecordIds demo = Find(5010, "V-8001");
    ASSERT_EQ(demo.size(), 1u);
    EXPECT_EQ(ConditionOf(Send(DeleteOf(demo.front()), &me_)), 3102);
}

TEST_F(PaymentDesk, AnotherSessionsLockRefusesChangesUntilReleased)
{
    const int64_t id = Send(Request(kActAdd, "V-8103", 4000, 0), &me_)[1].GetInt();
    std::string holder;
    ASSERT_TRUE(server_.Catalogue().GetLocks().Lock(TRecordLocks::TKind::Voucher, id, &other_, "bob", holder));
    TBERValue update = Request(kActUpdate, "V-8103", 3000, 0);
    update[1] = TBERValue::Integer(id);
    const TBERValue refused = Send(update, &me_);
    EXPECT_EQ(ConditionOf(refused), 2);
    EXPECT_EQ(ConditionOf(Send(DeleteOf(id), &me_)), 2);
    // A release by someone else leaves the lock; the holder's frees it.
    EXPECT_EQ(Send(Release(id), &me_)[0].GetInt(), 0);
    EXPECT_EQ(ConditionOf(Send(update, &me_)), 2);
    Send(Release(id), &other_);
    EXPECT_EQ(Send(update, &me_)[0].GetInt(), 0);
}

TEST_F(PaymentDesk, DaysMadeAnswerRelationsFourAndTwo)
{
    const TRecordIds demo = Find(5010, "V-8001");
    // The voucher windows' demo vouchers were made in April and May, the
    // receiving vendor's voucher on 2026-11-26, the customer's shipper's
    // V-8530 and V-8532 on 2026-12-01 and 02.
    const TRecordIds receiving = Find(5010, "V-8460");
    ASSERT_EQ(demo.size(), 1u);
    ASSERT_EQ(receiving.size(), 1u);
    const int64_t r = receiving.front();
    EXPECT_EQ(Find(5082, "20260315", 4), (TRecordIds{demo.front(), 400, 401, 402, 403, 404, 405, r, 530, 532}));
    EXPECT_EQ(Find(5082, "20260315", 2), demo);
    EXPECT_EQ(Find(5082, "20260316", 4), (TRecordIds{400, 401, 402, 403, 404, 405, r, 530, 532}));
    EXPECT_EQ(Find(5082, "20260426", 4), (TRecordIds{404, 405, r, 530, 532}));
    EXPECT_EQ(Find(5082, "20260509", 4), (TRecordIds{r, 530, 532}));
    EXPECT_EQ(Find(5082, "20261126", 2), (TRecordIds{demo.front(), 400, 401, 402, 403, 404, 405, r}));
    EXPECT_EQ(Find(5082, "20261127", 4), (TRecordIds{530, 532}));
    EXPECT_EQ(Find(5082, "20261202", 4), (TRecordIds{532}));
    EXPECT_TRUE(Find(5082, "20261203", 4).empty());
    EXPECT_TRUE(Find(5082, "20260314", 2).empty());
}

TEST_F(PaymentDesk, PossiblePaymentsLeaveOutWhatVouchersPaidInFull)
{
    const auto possible = [&](int64_t vendor) {
        TTermQuery query;
        query.Use = 5057;
        query.Term = std::to_string(vendor);
        EXPECT_EQ(SearchInvoicesForPayment(server_.Catalogue(), query), TRecordIds{vendor});
        const TBERValue presented = PresentInvoicesForPayment(server_.Catalogue(), vendor, "", "B");
        EXPECT_EQ(presented.GetChoice(), 1);
        return presented.GetAlternative()[0].GetAlternative();
    };
    // V-8001 pays all three of vendor 101's invoices; CR-9001 is still offered.
    TBERValue record = possible(101);
    EXPECT_FALSE(record[1].IsPresent());
    ASSERT_TRUE(record[2].IsPresent());
    EXPECT_EQ(record[2].Items().at(0)[1].GetText(), "CR-9001");

    // Paying INV-7001 in full and 50.00 of INV-7003's 86.95 leaves INV-7002 whole and INV-7003 open.
    const int64_t demo = Find(5010, "V-8001").front();
    TBERValue update = Request(kActUpdate, "V-8001", 0, 0, 4);
    update[1] = TBERValue::Integer(demo);
    update[3][1] = TBERValue::Integer(101);
    TBERValue& invoices = update[3][5].GetAlternative();
    TBERValue second = invoices.Items().at(0);
    invoices.Items().at(0)[0] = TBERValue::Text("INV-7001");
    invoices.Items().at(0)[1].Items().at(0)[4] = Usd(5824);
    second[0] = TBERValue::Text("INV-7003");
    second[1].Items().at(0)[4] = Usd(5000);
    invoices.Items().push_back(second);
    ASSERT_EQ(Send(update, &me_)[0].GetInt(), 0);
    record = possible(101);
    ASSERT_TRUE(record[1].IsPresent());
    ASSERT_EQ(record[1].Items().size(), 2u);
    EXPECT_EQ(record[1].Items()[0][0].GetText(), "INV-7002");
    EXPECT_FALSE(record[1].Items()[0][8].IsPresent());
    EXPECT_EQ(record[1].Items()[1][0].GetText(), "INV-7003");
    EXPECT_EQ(CentsOf(record[1].Items()[1][1].Items().at(0)[2]), 8695);
    EXPECT_EQ(CentsOf(record[1].Items()[1][8]), 5000);
}

// An invoice's own fee and tax are offered as its fee and tax entries
// beside its lines, not as one fee of its total.
TEST_F(PaymentDesk, AnInvoicesOwnFeeAndTaxAreOfferedApartFromItsLines)
{
    // INV-7001 (two copies at 24.95, a fee and a tax) with its fee in its
    // own currency and nothing paid on it yet.
    const TTagEntry headerEntry{16, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::T292, nullptr, 0, 0};
    TTermQuery byVendor;
    byVendor.Use = 5057;
    byVendor.Term = "101";
    ASSERT_FALSE(SearchInvoices(server_.Catalogue(), byVendor).empty());
    (void)PresentInvoicesForPayment(server_.Catalogue(), 101, "", "B");  // the payment tables
    server_.Catalogue().WithDatabase([&](sqlite3* db) {
        TStatement read(db, "SELECT header FROM invoices WHERE number = 'INV-7001'");
        ASSERT_TRUE(read.Step());
        TBERValue header = DecodeValue(read.Text(0), headerEntry);
        header[4].Items().at(0)[1] = Usd(435);
        TStatement(db, "UPDATE invoices SET header = ? WHERE number = 'INV-7001'")
            .BindBlob(1, EncodeValue(header, headerEntry))
            .Run();
        TStatement(db, "DELETE FROM voucher_payments WHERE invoice = 'INV-7001'").Run();
    });
    TTermQuery query;
    query.Use = 5057;
    query.Term = "101";
    ASSERT_EQ(SearchInvoicesForPayment(server_.Catalogue(), query), TRecordIds{101});
    const TBERValue presented = PresentInvoicesForPayment(server_.Catalogue(), 101, "", "B");
    ASSERT_EQ(presented.GetChoice(), 1);
    const TBERValue& record = presented.GetAlternative()[0].GetAlternative();
    ASSERT_TRUE(record[1].IsPresent());
    const TBERValue* invoice = nullptr;
    for (const TBERValue& offered : record[1].Items())
        if (offered[0].GetText() == "INV-7001") invoice = &offered;
    ASSERT_NE(invoice, nullptr);
    const auto amounts = [](const TBERValue& list) {
        std::vector<int64_t> cents;
        if (list.IsPresent())
            for (const TBERValue& entry : list.Items()) cents.push_back(CentsOf(entry[2]));
        return cents;
    };
    EXPECT_EQ(amounts((*invoice)[1]), std::vector<int64_t>{435});
    EXPECT_EQ(amounts((*invoice)[3]), std::vector<int64_t>{399});
    ASSERT_TRUE((*invoice)[2].IsPresent());
    ASSERT_EQ((*invoice)[2].Items().size(), 1u);
    EXPECT_EQ(amounts((*invoice)[2].Items()[0][4]), std::vector<int64_t>{4990});
}

TEST_F(PaymentDesk, AnInvoiceEntryCarriesTheCopiesItsLinesBill)
{
    // Shipper 5's INV-7530 offered for payment: two shipments, one copy each.
    TTermQuery query;
    query.Use = 5057;
    query.Term = "5";
    ASSERT_EQ(SearchInvoicesForPayment(server_.Catalogue(), query), TRecordIds{5});
    const TBERValue presented = PresentInvoicesForPayment(server_.Catalogue(), 5, "", "B");
    ASSERT_EQ(presented.GetChoice(), 1);
    const TBERValue& record = presented.GetAlternative()[0].GetAlternative();
    ASSERT_TRUE(record[1].IsPresent());
    bool offered = false;
    for (const TBERValue& invoice : record[1].Items()) {
        if (invoice[0].GetText() != "INV-7530") continue;
        offered = true;
        ASSERT_TRUE(invoice[10].IsPresent());
        EXPECT_EQ(invoice[10].GetInt(), 2);
    }
    EXPECT_TRUE(offered);
    // V-8530, kept without them as the client sends it, paying INV-7534's two shipments.
    const TBERValue kept = Fetch(530);
    const TBERValue& invoices = kept[1][5].GetAlternative();
    ASSERT_EQ(invoices.Items().size(), 1u);
    EXPECT_EQ(invoices.Items()[0][0].GetText(), "INV-7534");
    ASSERT_TRUE(invoices.Items()[0][10].IsPresent());
    EXPECT_EQ(invoices.Items()[0][10].GetInt(), 2);
}

TEST_F(PaymentDesk, YazClientFindsTheDemoVoucher)
{
    const auto hits = [](const std::string& output) {
        std::smatch m;
        return std::regex_search(output, m, std::regex("Number of hits: (\\d+)")) ? std::stoi(m[1]) : -1;
    };
    const auto yaz = [&](const std::string& commands) {
        const auto result =
            testing::RunYazClient("auth alice/secret\n" + server_.OpenCommand() + "\n" + commands + "\nclose\n");
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        return result.Output;
    };
    EXPECT_EQ(hits(yaz("base DEFAULT-VOUCHERS\nfind @attr 1=5010 V-8001")), 1);
    EXPECT_EQ(hits(yaz("base DEFAULT-VOUCHERS\nfind @attr 1=5002 INV-7002")), 1);
    // Both records go over the wire whatever syntax is asked for.
    // Vendor 101 has V-8001 and the voucher windows' six demo vouchers.
    const struct {
        const char* Base;
        const char* Syntax;
        int Hits;
    } records[] = {{"DEFAULT-VOUCHERS", "1.2.840.10003.5.1000.24.6", 7},
                   {"DEFAULT-INVOICE_FOR_PAYMENT", "1.2.840.10003.5.1000.24.3", 1}};
    for (const auto& r : records) {
        const std::string output = yaz(std::string("base ") + r.Base + "\nformat xml\nfind @attr 1=5057 101\nshow 1");
        EXPECT_EQ(hits(output), r.Hits) << output;
        EXPECT_NE(output.find(std::string("Record type: ") + r.Syntax), std::string::npos) << output;
    }
    // A voucher opened for modification by 7 = 2 is free again when the session ends.
    yaz("base DEFAULT-VOUCHERS\nfind @attr 7=2 @attr 1=5010 V-8001");
    const int64_t demo = Find(5010, "V-8001").front();
    EXPECT_FALSE(server_.Catalogue().GetLocks().IsLocked(TRecordLocks::TKind::Voucher, demo));
}

// A present of many vouchers reads them in one go: each is sent as it would
// be alone (two of one vendor share its credits), a gone one as its
// diagnostic.
TEST_F(PaymentDesk, VouchersPresentedTogetherAreSentAsEachAlone)
{
    ASSERT_EQ(Send(Request(kActAdd, "V-8101", 4000, 1000), &me_)[0].GetInt(), 0);
    ASSERT_EQ(Send(Request(kActAdd, "V-8102", 500, 0), &me_)[0].GetInt(), 0);
    TRecordIds ids;
    server_.Catalogue().WithDatabase([&](sqlite3* db) {
        TStatement all(db, "SELECT id FROM vouchers ORDER BY id");
        while (all.Step()) ids.push_back(all.Int(0));
    });
    ASSERT_GE(ids.size(), 6u);
    ids.push_back(ids.back() + 1000);
    const TTagEntry entry{BER_SEQUENCE, BER_UNIVERSAL, false, TTagKind::TTbSeq, false, &bt::NamePlusRecord, nullptr, 0, 0};
    const auto octets = [&](TBERValue presented) {
        TBERValue named = TBERValue::Sequence(bt::NamePlusRecord);
        named[1] = std::move(presented);
        return EncodeValue(named, entry);
    };
    const std::vector<TBERValue> run = PresentVouchers(server_.Catalogue(), ids, "1.2.840.10003.5.105", "B");
    ASSERT_EQ(run.size(), ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_TRUE(octets(run[i]) == octets(PresentVoucher(server_.Catalogue(), ids[i], "1.2.840.10003.5.105", "B")))
            << ids[i];
    EXPECT_EQ(run.back().GetChoice(), 2);
}

// Presenting keeps statements prepared on the catalogue's database; they
// must not keep the file open, nor serve the next catalogue, once it closes.
TEST(PaymentDeskCatalogues, PresentedVouchersLeaveNoDatabaseOpenBehind)
{
    namespace fs = std::filesystem;
    const auto openLinks = [](const fs::path& file) {
        int count = 0;
        std::error_code error;
        for (const auto& fd : fs::directory_iterator("/proc/self/fd", error)) {
            std::error_code unreadable;
            if (fs::read_symlink(fd.path(), unreadable) == file) ++count;
        }
        return count;
    };
    testing::TTempDir dir;
    for (int round = 0; round < 2; ++round) {
        const fs::path file = dir.Path() / ("catalogue-" + std::to_string(round) + ".db");
        {
            TCatalogue catalogue(file.string());
            TTermQuery query;
            query.Use = 5010;
            query.Term = "V-8001";
            query.Relation = 3;
            const TRecordIds ids = SearchVouchers(catalogue, query);
            ASSERT_EQ(ids.size(), 1u);
            const TBERValue presented = PresentVoucher(catalogue, ids.front(), "1.2.840.10003.5.105", "B");
            ASSERT_EQ(presented.GetChoice(), 1);
            EXPECT_EQ(presented.GetAlternative()[0].GetAlternative()[0].GetInt(), ids.front());
            EXPECT_EQ(openLinks(file), 1);
        }
        EXPECT_EQ(openLinks(file), 0) << "round " << round;
    }
}

}  // namespace
}  // namespace halvex::server
