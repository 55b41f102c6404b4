// The invoice desk's refusals over the real connection, as alice, bob and
// the customer profile's dora: a number that may not change (3281), a number
// in use (3101), another user's draft (3250, only in the customer mode), and
// the fund rules on the lines' accounts (18001 until the override, 3209 and
// 3216 whatever it says), each failure naming the account and the order line
// that charges it; and the demo invoices these cases read.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_money.h"
#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_requests.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/acqz/orders/po_modify_request.h"
#include "client/acqz/orders/po_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/acq_audit.h"
#include "server/acquisitions/invoices.h"
#include "server/acquisitions/orders.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"

namespace halvex {
namespace invoice_desk_rules {
namespace {

using invoice_test::D;
// Values of the Z39.50 Use attribute (type 1) that tell the server which field a search term is
// matched against; Read pairs them with the invoice number and the vendor.
constexpr int kUseInvoiceNumber = 5002, kUseInvoiceVendor = 5057;

// Gives each test a server of its own with the demo data, so money moved or numbers taken in one
// test are not seen by another. Tests act through a user's connection from As, change invoices
// with Read and Send or orders with OrderForChange and SendOrder, and then look at the server's
// own state through Figures and LockCount.
class InvoiceDeskRulesTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Registered before a connection is opened, because Read and Send cast the records and
        // replies that arrive to these classes and answer null when the cast fails.
        RegisterAcquisitionsAddResponse();
        RegisterInvoiceRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        // dora is added with the "customer" profile, which the draft refusal (3250) depends on;
        // the same update by bob goes through.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    }
    void TearDown() override
    {
        // The sessions are connected to the server's port, so they are closed while it still runs;
        // the base class is torn down last.
        sessions_.clear();
        server_.reset();
        TUiTest::TearDown();
    }
    // Opens a user's session at the first call and returns the same connection at later ones, so
    // several users can work side by side in a test. The reference is good until sessions_ is
    // cleared. A user without a password in the map makes at() throw. A failed login is reported
    // as a non-fatal failure and the connection is returned all the same.
    TConnection& As(const std::string& user)
    {
        // dora's entry has to agree with the password SetUp gives the server for her.
        static const std::map<std::string, std::string> passwords{{"alice", "secret"}, {"bob", "builder"}, {"dora", "reasons"}};
        auto& session = sessions_[user];
        if (!session) session = std::make_unique<opac_test::TOPACSession>(server_->Port(), user, passwords.at(user));
        EXPECT_TRUE(session->IsInitialized()) << user;
        return session->Connection();
    }
    // Looks the invoice up by number and vendor and hands the record to the caller. Null stands
    // for a failed search, for no match or several, and for a record of another class, so tests
    // also use it to show that an invoice was not stored.
    static TPartialPtr<TXarRecAcqzInvoice> Read(TConnection& connection, const std::string& number, int vendor)
    {
        auto search = TAPISearch::CreateForDatabase(SearchConnectionOf(connection), server::kInvoicesDatabase);
        search->SetWindowCount(1);
        // Both terms are joined with And, because a number is taken per vendor: the number alone
        // would not name one invoice.
        for (const auto& [use, text] : {std::pair<int, std::string>{kUseInvoiceNumber, number},
                                        std::pair<int, std::string>{kUseInvoiceVendor, std::to_string(vendor)}}) {
            auto leaf = TXarAttrTermQueryNode::Create();
            leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
            leaf->GetTerm().GetTerm().SetText(text);
            search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
        }
        // The syntax is set on the search and on the present request, as in Z39.50 either response
        // can bring the record.
        search->GetSearchRequest().SetString(5, kInvoiceSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kInvoiceSyntax);
        search->Execute();
        if (search->Failed() || search->GetResultCount() != 1) return nullptr;
        TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
        // The cast is tried before the owner lets go: if it fails, record still frees the object,
        // and if it succeeds, release hands the same object to the returned pointer, so it has one
        // owner throughout.
        auto* invoice = dynamic_cast<TXarRecAcqzInvoice*>(record.get());
        if (!invoice) return nullptr;
        record.release();
        return TPartialPtr<TXarRecAcqzInvoice>(invoice);
    }
    // Sends the invoice with an action and gives the answer to the caller, or null when the reply
    // is of another class. A refusal is not null: it is an answer whose Succeeded is false and
    // which carries the condition. Warnings are not overridden unless asked, so 18001 comes back
    // by default.
    static std::unique_ptr<TXarAddResponse> Send(TConnection& connection, TXarRecAcqzInvoice& invoice, int32_t action,
                                                 bool overrideWarnings = false)
    {
        TXarAcqzModifyInvoiceRequest request(&connection);
        request.SetInvoice(invoice);
        request.SetAction(action);
        request.SetOverrideWarnings(overrideWarnings);
        // An unlock changes nothing in the invoice, so its lines stay behind; the other actions
        // carry them.
        if (action != kModifyInvoiceUnlock) request.SetLines(invoice, false);
        auto reply = connection.SendRequest(request);
        auto* added = dynamic_cast<TXarAddResponse*>(reply.get());
        // As in Read, ownership passes over only after the cast has succeeded.
        if (!added) return nullptr;
        reply.release();
        return std::unique_ptr<TXarAddResponse>(added);
    }
    // A new invoice of vendor 185 billing one copy of AB/IN-5224's line at the price.
    static ::testing::AssertionResult AddOneCopyOf5224(TConnection& connection, const std::string& number,
                                                       const char* price, const char* currency = nullptr,
                                                       const char* fee = nullptr)
    {
        // Starts from an empty record, so the header fields the server needs are set here by hand.
        // Status 3 is the open status the other tests return to after a cancellation.
        TXarRecAcqzInvoice invoice(kInvoiceSyntax, TBERValue());
        invoice.InvoiceNumber = number;
        invoice.VendorId = 185;
        invoice.StatusId = 3;
        invoice.PaymentMethodId = 1;
        invoice.LocationId = 10000;
        // With 0 the number may still be changed later; 1 would have a change refused with 3281.
        invoice.InvoiceNumberFixed = 0;
        TAPISearchPtr po = TXarAcqzPOForInvoiceRequest::Create(SearchConnectionOf(connection), -1, "5224");
        po->Execute();
        // The order is borrowed from the search, so po has to live until AddPOLines has used it. A
        // search without a result ends in the same null as a record of the wrong class.
        auto* order = dynamic_cast<TXarAcqzPOForInvoice*>(po->FindRecord(1));
        if (!order) return ::testing::AssertionFailure() << "order 5224 not found";
        invoice.AddPOLines(order, 3, 1, false, false, &connection, false);
        // Overwrites whatever quantity and price the order line brought, so the charge is one copy
        // at exactly the given price.
        invoice.LineItems->GetLine(0).Quantity = 1;
        invoice.LineItems->GetLine(0).UnitPrice->SetValue(D(price));
        // Changes the code but not the amount: "12.34" with "USD" bills 12.34 dollars. It comes
        // before the fee, which takes its currency from this price.
        if (currency) invoice.LineItems->GetLine(0).UnitPrice->SetCurrencyCode(currency);
        if (fee) {
            // The fee gets the scale and currency of the line's price, and the list the same code,
            // so the fee total needs no conversion of its own.
            const TCurrencyUnit& unit = *invoice.LineItems->GetLine(0).UnitPrice;
            auto record = TXarAcqzFeeRecord::CreateNew(unit.GetUnitType()->GetScaleFactor(), unit.GetCurrencyCode());
            record->Amount->SetValue(D(fee));
            invoice.Fees = TXarAcqzFeeList::CreateFromFee(record.get());
            invoice.Fees->CurrencyCode = unit.GetCurrencyCode();
        }
        // Sent without the override, so a price that reaches the allowance would make this helper
        // fail.
        auto answer = Send(connection, invoice, kModifyInvoiceAdd);
        if (!answer || !answer->Succeeded()) return ::testing::AssertionFailure() << "invoice " << number << " not added";
        return ::testing::AssertionSuccess();
    }
    // Encumbrance and expenditure of an account in the server's database, hundredths.
    std::pair<int64_t, int64_t> Figures(int64_t account)
    {
        // The figures come straight from the table and not over the connection, so the tests
        // compare what was stored. An unknown account gives -1 for both, which no booked sum is
        // mistaken for.
        std::pair<int64_t, int64_t> figures{-1, -1};
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement find(db, "SELECT encumbrance, expenditure FROM accounts WHERE id = ?");
            // Parameters are bound from 1, whereas result columns are read from 0.
            find.Bind(1, account);
            if (find.Step()) figures = {find.Int(0), find.Int(1)};
        });
        return figures;
    }
    // The demo order locked for a change, as the order window fetches it.
    static TAPISearchPtr OrderForChange(TConnection& connection, const char* id)
    {
        // Returns the search and not the order, because the search owns the record: the caller
        // keeps it for as long as it edits and sends the order found in it.
        auto search = TAPISearch::CreateForDatabase(SearchConnectionOf(connection), server::kOrdersDatabase);
        search->SetWindowCount(1);
        auto leaf = TXarAttrTermQueryNode::Create();
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, server::kUseOrderId));
        // The second attribute, type 7 with value 1, asks for the order to be locked for the
        // change, while the first says that the term is an order id.
        leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));
        leaf->GetTerm().GetTerm().SetText(id);
        search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
        search->GetSearchRequest().SetString(5, server::kOrderRecordOid);
        search->GetPresentRequest().SetPreferredRecordSyntax(server::kOrderRecordOid);
        // A failure is not reported here; the callers notice it when FindRecord and the cast give
        // null.
        search->Execute();
        return search;
    }
    // Sends the whole order with the action and turns a refusal into a failure that shows the
    // server's diagnostic text, so an ASSERT_TRUE around it explains itself.
    static ::testing::AssertionResult SendOrder(TConnection& connection, TXarRecAcqzPO& order, int32_t action)
    {
        TXarAcqzModifyPORequest request(&connection);
        request.SetOrderId(order.OrderId);
        request.SetAction(action);
        request.SetOrder(&order);
        auto reply = connection.SendRequest(request);
        auto* answer = dynamic_cast<TXarAddResponse*>(reply.get());
        if (!answer) return ::testing::AssertionFailure() << "no answer";
        if (!answer->Succeeded()) return ::testing::AssertionFailure() << answer->GetDiagnosticText();
        return ::testing::AssertionSuccess();
    }
    // Asks the server's lock table directly how many of the invoice ids 220 to 223 are held,
    // whoever holds them.
    int LockCount() const
    {
        int held = 0;
        for (const int64_t id : {220, 221, 222, 223})
            held += server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Invoice, id) ? 1 : 0;
        return held;
    }

    // Declared before the sessions, so it is also destroyed after them, since members go in
    // reverse order.
    std::unique_ptr<server::testing::TTestServer> server_;
    std::map<std::string, std::unique_ptr<opac_test::TOPACSession>> sessions_;
};

TEST_F(InvoiceDeskRulesTest, NumbersAndDraftsRefusedAsTheDeskMeansThem)
{
    // The rows run against one server and build on each other. The last one saves INV-7220 under a
    // new number, so it has to stay behind the rows that still look it up by the old one. Rows
    // three to seven show that 3250 needs three things at once: the customer mode, a status of
    // type 6 and another user's invoice.
    const struct {
        const char* Name;
        const char* User;
        const char* Number;
        const char* NewNumber;  // nullptr: the number stays
        int32_t Action;
        int Condition;  // 0: saved
    } cases[] = {
        {"a fixed number changed", "alice", "INV-7221", "INV-7221-B", kModifyInvoiceUpdate, 3281},
        {"a number of the vendor's taken", "alice", "INV-7220", "INV-7221", kModifyInvoiceUpdate, 3101},
        {"alice's draft updated by dora", "dora", "INV-7223", nullptr, kModifyInvoiceUpdate, 3250},
        {"alice's draft deleted by dora", "dora", "INV-7223", nullptr, kModifyInvoiceDelete, 3250},
        {"an invoice that is no draft updated by dora", "dora", "INV-7220", nullptr, kModifyInvoiceUpdate, 0},
        {"outside the customer mode type 6 is no draft", "bob", "INV-7223", nullptr, kModifyInvoiceUpdate, 0},
        {"alice's draft updated by alice", "alice", "INV-7223", nullptr, kModifyInvoiceUpdate, 0},
        {"a number that is not fixed changed", "alice", "INV-7220", "INV-7220-B", kModifyInvoiceUpdate, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TConnection& connection = As(c.User);
        TPartialPtr<TXarRecAcqzInvoice> invoice = Read(connection, c.Number, 185);
        ASSERT_NE(invoice, nullptr);
        // Only the copy in memory changes here; the server decides about the new number when the
        // record is sent.
        if (c.NewNumber) invoice->InvoiceNumber = c.NewNumber;
        // No override is given, as the conditions of this table do not come from the funds.
        auto answer = Send(connection, *invoice, c.Action);
        ASSERT_NE(answer, nullptr);
        if (c.Condition == 0) {
            EXPECT_TRUE(answer->Succeeded()) << answer->GetDiagnosticText();
        } else {
            EXPECT_FALSE(answer->Succeeded());
            EXPECT_EQ(answer->GetDiagnosticCondition(), c.Condition) << answer->GetDiagnosticText();
        }
        // What was refused stays as it was.
        const std::string stored = c.Condition == 0 && c.NewNumber ? c.NewNumber : c.Number;
        // The invoice is looked up under its new number only after a saved change. After a refusal
        // the old number must still be found, which also shows that the refused deletion removed
        // nothing.
        EXPECT_NE(Read(connection, stored, 185), nullptr);
        // Unlocks after saved and refused cases alike, with the same user's connection, so no lock
        // stands in the next user's way and the count after the loop can be 0.
        EXPECT_TRUE(Send(connection, *invoice, kModifyInvoiceUnlock)->Succeeded());
    }
    EXPECT_EQ(LockCount(), 0);
}

TEST_F(InvoiceDeskRulesTest, TheDemoInvoicesOfTheseCasesReadAsTheyShow)
{
    // These values are what the desk cases rest on. INV-7221 is fixed, so changing its number
    // gives 3281; INV-7223 has status 7, which is of type 6 and makes it a draft for a customer
    // user; INV-7222 belongs to vendor 5, so it is not found under 185.
    const struct {
        const char* Number;
        int Vendor;
        int32_t Fixed;
        int32_t Type;
        int32_t Status;
        int Quantity;
    } cases[] = {
        {"INV-7220", 185, 0, 0, 3, 1},
        {"INV-7221", 185, 1, 0, 3, 1},
        {"INV-7222", 5, 0, 1, 3, 0},
        {"INV-7223", 185, 0, 0, 7, 0},
    };
    TConnection& alice = As("alice");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        TPartialPtr<TXarRecAcqzInvoice> invoice = Read(alice, c.Number, c.Vendor);
        ASSERT_NE(invoice, nullptr);
        EXPECT_EQ(invoice->InvoiceNumberFixed, c.Fixed);
        EXPECT_EQ(invoice->InvoiceType, c.Type);
        EXPECT_EQ(invoice->StatusId, c.Status);
        EXPECT_EQ(invoice->HeaderText, "alice");
        // Asserted before the lines are used, because the checks after it dereference the list and
        // its first entry.
        ASSERT_NE(invoice->LineItems, nullptr);
        ASSERT_EQ(invoice->LineItems->GetCount(), 1);
        EXPECT_EQ(invoice->LineItems->GetLine(0).POId, 5220);
        EXPECT_EQ(invoice->LineItems->GetLine(0).Quantity, c.Quantity);
    }
    // Both copies of IN-5220 are invoiced.
    TAPISearchPtr po = TXarAcqzPOForInvoiceRequest::Create(SearchConnectionOf(alice), -1, "5220");
    // The order line's invoiced count agrees with the four invoices above: 1 + 1 + 0 + 0 = 2.
    // Nothing has been received, so these copies were billed ahead of their receipt.
    po->Execute();
    auto* order = dynamic_cast<TXarAcqzPOForInvoice*>(po->FindRecord(1));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->VendorId, 185);
    EXPECT_EQ(order->Lines->GetLine(0).InvoicedQuantity, 2);
    EXPECT_EQ(order->Lines->GetLine(0).ReceivedQuantity, 0);
}

TEST_F(InvoiceDeskRulesTest, TheLinesAccountsAreChargedByTheOrderDesksFundRules)
{
    // The first two rows send the same charge and differ in the override alone: 18001 is a
    // question that it answers, while 3209 and 3216 stand in spite of it. The rows share one
    // server, so the 52000 saved by the second is already on General Fund when the third asks for
    // 56000.
    const struct {
        const char* Name;
        const char* Order;
        const char* Price;
        bool Override;
        int Condition;        // 0: saved
        int32_t Account;      // the failure's account
        const char* AccountNumber;
    } cases[] = {
        {"within General Fund's allowance", "5224", "52000", false, 18001, 1, "GEN"},
        {"within the allowance, overridden", "5224", "52000", true, 0, -1, ""},
        {"beyond the allowance, overridden", "5224", "56000", true, 3209, 1, "GEN"},
        {"the disabled Old Stock, overridden", "5225", "10", true, 3216, 4, "GEN-BOOKS-OLD"},
        {"Books with room to spare", "5222", "20", false, 0, -1, ""},
    };
    TConnection& alice = As("alice");
    // Each row takes a number of its own, INV-7230 onwards, so a number in use (3101) cannot be
    // what refuses it.
    int next = 7230;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TXarRecAcqzInvoice invoice(kInvoiceSyntax, TBERValue());
        invoice.InvoiceNumber = "INV-" + std::to_string(next++);
        invoice.VendorId = 185;
        invoice.StatusId = 3;
        invoice.PaymentMethodId = 1;
        invoice.LocationId = 10000;
        invoice.InvoiceNumberFixed = 0;
        TAPISearchPtr po = TXarAcqzPOForInvoiceRequest::Create(SearchConnectionOf(alice), -1, c.Order);
        TXarAcqzPOForInvoiceRequest::AddLineNumberTerm(*po, "1");
        po->Execute();
        ASSERT_EQ(po->GetResultCount(), 1);
        auto* order = dynamic_cast<TXarAcqzPOForInvoice*>(po->FindRecord(1));
        ASSERT_NE(order, nullptr);
        invoice.AddPOLines(order, 3, 1, false, false, &alice, false);
        ASSERT_NE(invoice.LineItems, nullptr);
        ASSERT_EQ(invoice.LineItems->GetCount(), 1);
        TXarAcqzInvoiceLineItem& line = invoice.LineItems->GetLine(0);
        // With one copy the charge is the price itself, which makes the table's prices the sums
        // that are checked against the fund.
        line.Quantity = 1;
        line.UnitPrice->SetValue(D(c.Price));
        auto answer = Send(alice, invoice, kModifyInvoiceAdd, c.Override);
        ASSERT_NE(answer, nullptr);
        if (c.Condition == 0) {
            EXPECT_TRUE(answer->Succeeded()) << answer->GetDiagnosticText();
            EXPECT_NE(Read(alice, invoice.InvoiceNumber, 185), nullptr);
            // A saved invoice has no failing accounts, so the checks below are for refusals only.
            continue;
        }
        EXPECT_EQ(answer->GetDiagnosticCondition(), c.Condition) << answer->GetDiagnosticText();
        // A refused invoice must not be stored, not even without its lines.
        EXPECT_EQ(Read(alice, invoice.InvoiceNumber, 185), nullptr);
        const TXarEncumberExpendRecList* failures = answer->GetEncumberExpendList();
        ASSERT_NE(failures, nullptr);
        ASSERT_EQ(failures->Count(), 1);
        const TXarEncumberExpendRec& failure = *failures->Get(0);
        // In this record GetNumber gives the account's id, such as 1, and GetAcctId its number as
        // text, such as "GEN", so the two are easily swapped.
        EXPECT_EQ(failure.GetNumber(), c.Account);
        EXPECT_EQ(failure.GetAcctId(), c.AccountNumber);
        ASSERT_NE(failure.GetOrderLines(), nullptr);
        // Below the account stands the order line that charges it, by order id and line number, so
        // the desk can tell which line to change.
        ASSERT_EQ(failure.GetOrderLines()->Count(), 1);
        EXPECT_EQ(failure.GetOrderLines()->Get(0)->GetPOID(), std::stoi(c.Order));
        EXPECT_EQ(failure.GetOrderLines()->Get(0)->GetPOLineNo(), 1);
    }
}

// An invoice line moves its order line's encumbrance for the copies it
// bills to expenditure at the billed amount; a change moves the
// difference, a cancelled status and a deletion give it all back. AB/IN-5224
// encumbers 1 General Fund with 10 copies at 10.00.
TEST_F(InvoiceDeskRulesTest, AnInvoiceBooksItsLinesFromEncumbranceToExpenditure)
{
    TConnection& alice = As("alice");
    // The demo figures are taken first and everything after is checked as a difference from them,
    // so the test does not depend on what the demo data has booked.
    const auto [encumbered, spent] = Figures(1);
    ASSERT_TRUE(AddOneCopyOf5224(alice, "INV-7239", "12.34"));
    // One copy releases its 10.00 (1000 hundredths) and spends the billed 12.34 (1234); the two
    // differ because the invoice's price is not the order's.
    EXPECT_EQ(Figures(1), std::make_pair(encumbered - 1000, spent + 1234));

    // Released and Spent count from the figures before the invoice, not from the step before.
    // Three copies at 12.34 release 3 x 1000 and spend 3702; at 9.99 they still release 3000 but
    // spend 2997. The cancelled step keeps its three copies and price and yet books nothing, so it
    // is the status that undoes the charge.
    const struct {
        const char* Step;
        int32_t Copies;
        const char* Price;
        int32_t Status;  // 7: Cancelled (type 6)
        int64_t Released, Spent;
    } steps[] = {
        {"three copies", 3, "12.34", 3, 3000, 3702},
        {"a lower price", 3, "9.99", 3, 3000, 2997},
        {"cancelled", 3, "9.99", 7, 0, 0},
        {"open again", 2, "10.01", 3, 2000, 2002},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Step);
        // Read again for every step, so the change is made to the invoice as the step before left
        // it.
        TPartialPtr<TXarRecAcqzInvoice> stored = Read(alice, "INV-7239", 185);
        ASSERT_NE(stored, nullptr);
        stored->StatusId = step.Status;
        // Marks the line as changed, since its quantity and price are being set and the update
        // carries the lines along.
        stored->LineItems->GetLine(0).LineAction = kInvoiceLineChanged;
        stored->LineItems->GetLine(0).Quantity = step.Copies;
        stored->LineItems->GetLine(0).UnitPrice->SetValue(D(step.Price));
        // The override keeps a fund warning from stopping a step; this test is about the amounts
        // booked.
        auto answer = Send(alice, *stored, kModifyInvoiceUpdate, true);
        ASSERT_NE(answer, nullptr);
        ASSERT_TRUE(answer->Succeeded()) << answer->GetDiagnosticText();
        EXPECT_EQ(Figures(1), std::make_pair(encumbered - step.Released, spent + step.Spent));
    }
    TPartialPtr<TXarRecAcqzInvoice> stored = Read(alice, "INV-7239", 185);
    ASSERT_TRUE(Send(alice, *stored, kModifyInvoiceDelete)->Succeeded());
    // The last step left 2000 released and 2002 spent; the deletion takes both back to where they
    // began.
    EXPECT_EQ(Figures(1), std::make_pair(encumbered, spent));
}

// The funds keep euros: a line billed in dollars spends its amount at the
// demo's rate (USD 0.92), and gives back the euro encumbrance of its copy.
TEST_F(InvoiceDeskRulesTest, ALineInDollarsIsBookedInTheFundsEuros)
{
    TConnection& alice = As("alice");
    const auto [encumbered, spent] = Figures(1);
    ASSERT_TRUE(AddOneCopyOf5224(alice, "INV-7237", "12.34", "USD"));
    // 12.34 x 0.92 = 11.3528 euros, booked as 1135 hundredths. The encumbrance gives back the
    // order's own 10.00, which the invoice's currency does not touch.
    EXPECT_EQ(Figures(1), std::make_pair(encumbered - 1000, spent + 1135));  // 11.3528
}

// Cancelling an order line that an invoice billed in part gives back only
// what it still encumbered: the order's whole charge is gone from the
// fund, never more; deleting the invoice afterwards leaves it so.
TEST_F(InvoiceDeskRulesTest, CancellingABilledLineGivesBackOnlyWhatItStillEncumbered)
{
    // SetUp registers the invoice classes only; without this the order found below could not be
    // cast to TXarRecAcqzPO.
    RegisterPurchaseOrderRecordClass();
    TConnection& alice = As("alice");
    const auto [encumbered, spent] = Figures(1);
    ASSERT_TRUE(AddOneCopyOf5224(alice, "INV-7236", "10.00"));
    // Billed at the order's price, so the same 1000 leaves the encumbrance and enters the
    // expenditure.
    ASSERT_EQ(Figures(1), std::make_pair(encumbered - 1000, spent + 1000));

    auto search = TAPISearch::CreateForDatabase(SearchConnectionOf(alice), server::kOrdersDatabase);
    search->SetWindowCount(1);
    auto leaf = TXarAttrTermQueryNode::Create();
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, server::kUseOrderId));
    leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, 1));  // locked for the change
    leaf->GetTerm().GetTerm().SetText("5224");
    search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
    search->GetSearchRequest().SetString(5, server::kOrderRecordOid);
    search->GetPresentRequest().SetPreferredRecordSyntax(server::kOrderRecordOid);
    search->Execute();
    ASSERT_FALSE(search->Failed());
    // The order belongs to the search, which therefore stays in scope until the request has been
    // sent.
    auto* order = dynamic_cast<TXarRecAcqzPO*>(search->FindRecord(1));
    ASSERT_NE(order, nullptr);
    TXarAcqzPODetail& line = order->GetLines()->GetDetail(0);
    line.StatusId = 7;  // "Cancelled", type 6
    // The line is marked as modified to go with its new status, while the request's action cancels
    // the order.
    line.ActionCode = kPOActionModified;
    TXarAcqzModifyPORequest cancel(&alice);
    cancel.SetOrderId(order->OrderId);
    cancel.SetAction(kModifyOrderCancel);
    cancel.SetOrder(order);
    auto reply = alice.SendRequest(cancel);
    auto* answer = dynamic_cast<TXarAddResponse*>(reply.get());
    ASSERT_NE(answer, nullptr);
    ASSERT_TRUE(answer->Succeeded()) << answer->GetDiagnosticText();
    // The order encumbered 10 x 10.00 = 10000. The invoice had released 1000, so the cancellation
    // may give back 9000 more; releasing the full 10000 again would leave the fund 1000 too low.
    EXPECT_EQ(Figures(1), std::make_pair(encumbered - 10000, spent + 1000));

    TPartialPtr<TXarRecAcqzInvoice> stored = Read(alice, "INV-7236", 185);
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(Send(alice, *stored, kModifyInvoiceDelete)->Succeeded());
    // The deletion takes back the 1000 spent, but does not encumber the copy again, because its
    // order line is cancelled.
    EXPECT_EQ(Figures(1), std::make_pair(encumbered - 10000, spent));
}

// Updating counts only what the save adds: an invoice charged near the
// allowance asks again only when its charge rises.
TEST_F(InvoiceDeskRulesTest, AnUpdateIsCheckedForWhatItAddsToTheAccounts)
{
    TConnection& alice = As("alice");
    // One copy at 1000.00 spends 1000.00 and releases 10.00, which is the 990.00 net that the
    // checks below reckon with.
    ASSERT_TRUE(AddOneCopyOf5224(alice, "INV-7238", "1000"));

    TPartialPtr<TXarRecAcqzInvoice> stored = Read(alice, "INV-7238", 185);
    ASSERT_NE(stored, nullptr);
    // The line counts as changed although its price is the same, so the server does check it and
    // has to find a difference of zero.
    stored->LineItems->GetLine(0).LineAction = kInvoiceLineChanged;
    // The same charge again: nothing added, nothing asked.
    EXPECT_TRUE(Send(alice, *stored, kModifyInvoiceUpdate)->Succeeded());
    // Fetched again after the save, so the next change starts from what is stored.
    stored = Read(alice, "INV-7238", 185);
    stored->LineItems->GetLine(0).LineAction = kInvoiceLineChanged;
    stored->LineItems->GetLine(0).UnitPrice->SetValue(D("56000.01"));
    // 55000.01 more than before: beyond General Fund's free balance (less the
    // 990.00 the invoice took already) and allowance.
    auto refused = Send(alice, *stored, kModifyInvoiceUpdate, true);
    // The override is set and the answer is still a refusal, so the test looks for 3209 and not
    // for the warning.
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetDiagnosticCondition(), 3209);
    // The refused price was not saved, so the same record can be sent again; the difference is
    // still taken from the stored 1000: 53000 - 1000 = 52000.
    stored->LineItems->GetLine(0).UnitPrice->SetValue(D("53000"));
    // 52000.00 more: within the allowance, so it asks, and the override passes.
    EXPECT_EQ(Send(alice, *stored, kModifyInvoiceUpdate)->GetDiagnosticCondition(), 18001);
    // The identical record passes once the warning is overridden, so the condition before it was a
    // question and left nothing booked.
    EXPECT_TRUE(Send(alice, *stored, kModifyInvoiceUpdate, true)->Succeeded());
}

// What the invoice costs beyond its lines (an invoice fee) is spent too,
// on its line's accounts, as the voucher pays it; a change moves the
// difference and a deletion gives it all back.
TEST_F(InvoiceDeskRulesTest, AnInvoiceFeeIsSpentWithTheLine)
{
    TConnection& alice = As("alice");
    const auto [encumbered, spent] = Figures(1);
    ASSERT_TRUE(AddOneCopyOf5224(alice, "INV-7234", "12.34", nullptr, "5.00"));
    // 12.34 for the line and 5.00 for the fee make 1734 spent. The release stays at 1000, since
    // the order never encumbered the fee.
    EXPECT_EQ(Figures(1), std::make_pair(encumbered - 1000, spent + 1734));

    TPartialPtr<TXarRecAcqzInvoice> stored = Read(alice, "INV-7234", 185);
    ASSERT_NE(stored, nullptr);
    ASSERT_NE(stored->Fees, nullptr);
    // Only the fee changes here and the line is not marked: 12.34 + 2.50 = 14.84, so the
    // expenditure falls by 250 and the encumbrance stays where it was.
    stored->Fees->GetFee(0).Amount->SetValue(D("2.50"));
    stored->Fees->GetFee(0).FeeAction = kFeeChanged;
    ASSERT_TRUE(Send(alice, *stored, kModifyInvoiceUpdate, true)->Succeeded());
    EXPECT_EQ(Figures(1), std::make_pair(encumbered - 1000, spent + 1484));

    stored = Read(alice, "INV-7234", 185);
    ASSERT_TRUE(Send(alice, *stored, kModifyInvoiceDelete)->Succeeded());
    // Line and fee are both given back, so nothing of the 1484 remains spent.
    EXPECT_EQ(Figures(1), std::make_pair(encumbered, spent));
}

// A line taken out of its order after an invoice billed part of it gives
// back only what it still encumbered, as a cancelled line does; so does
// the whole order deleted; the invoice's deletion afterwards leaves it so.
TEST_F(InvoiceDeskRulesTest, ALineTakenOutOfItsOrderAfterBillingGivesBackOnlyWhatItStillEncumbered)
{
    RegisterPurchaseOrderRecordClass();
    // The two runs take the line away in different ways, by an update without it and by deleting
    // the order, and expect the same figures.
    for (const int32_t action : {kModifyOrderUpdate, kModifyOrderDelete}) {
        SCOPED_TRACE(action == kModifyOrderUpdate ? "the line taken out" : "the order deleted");
        if (action != kModifyOrderUpdate) {
            // The first run has removed the line from the order, so the second needs a fresh
            // server. The sessions to the old one are closed first, and As then opens a new one on
            // the new port; this is why alice is fetched inside the loop.
            sessions_.clear();
            server_ = std::make_unique<server::testing::TTestServer>();
        }
        TConnection& alice = As("alice");
        const auto [encumbered, spent] = Figures(1);
        ASSERT_TRUE(AddOneCopyOf5224(alice, "INV-7233", "10.00"));
        ASSERT_EQ(Figures(1), std::make_pair(encumbered - 1000, spent + 1000));

        TAPISearchPtr search = OrderForChange(alice, "5224");
        auto* order = dynamic_cast<TXarRecAcqzPO*>(search->FindRecord(1));
        ASSERT_NE(order, nullptr);
        // The line is marked as deleted in both runs; the action sent with the order is what
        // differs.
        order->GetLines()->GetDetail(0).ActionCode = kPOActionDeleted;
        ASSERT_TRUE(SendOrder(alice, *order, action));
        // Of the order's 10000 the invoice had released 1000, so taking the line away releases the
        // other 9000. What the invoice spent is not touched.
        EXPECT_EQ(Figures(1), std::make_pair(encumbered - 10000, spent + 1000));

        TPartialPtr<TXarRecAcqzInvoice> stored = Read(alice, "INV-7233", 185);
        ASSERT_NE(stored, nullptr);
        ASSERT_TRUE(Send(alice, *stored, kModifyInvoiceDelete)->Succeeded());
        // The expenditure goes back, but the copy is not encumbered again, as its order line no
        // longer exists.
        EXPECT_EQ(Figures(1), std::make_pair(encumbered - 10000, spent));
    }
}

// Three invoices of one copy each bill a line of three copies whose total
// (29.99) does not share out evenly: whatever order they are saved in, the
// line's encumbrance goes back to the cent, not a cent more.
TEST_F(InvoiceDeskRulesTest, SeveralInvoicesOfOneLineGiveBackItsEncumbranceToTheCent)
{
    RegisterPurchaseOrderRecordClass();
    TConnection& alice = As("alice");
    const auto [encumbered, spent] = Figures(1);
    {
        TAPISearchPtr search = OrderForChange(alice, "5224");
        auto* order = dynamic_cast<TXarRecAcqzPO*>(search->FindRecord(1));
        ASSERT_NE(order, nullptr);
        TXarAcqzPODetail& line = order->GetLines()->GetDetail(0);
        line.ActionCode = kPOActionModified;
        // The line goes from 10 copies to 3, and a discount of 0.01 makes its total 3 x 10.00 -
        // 0.01 = 29.99, which three copies cannot share in whole cents.
        line.Quantity = 3;
        // Copying the unit price gives the discount the same currency and scale; just the value is
        // replaced.
        auto discount = invoice_money::Copy(line.GetUnitPrice());
        discount->SetValue(D("0.01"));
        line.SetDiscount(std::move(discount));
        ASSERT_TRUE(SendOrder(alice, *order, kModifyOrderUpdate));
    }
    // The order's old charge of 10000 is out and the new one of 2999 is in.
    ASSERT_EQ(Figures(1).first, encumbered - 10000 + 2999);
    for (const char* number : {"INV-7240", "INV-7241", "INV-7242"}) ASSERT_TRUE(AddOneCopyOf5224(alice, number, "9.99"));
    // A third of 29.99 is 9.9967, so three shares rounded to 10.00 each would release 30.00, a
    // cent too much. The encumbrance must end exactly where the order's whole charge is gone, and
    // 3 x 9.99 = 2997 is spent.
    EXPECT_EQ(Figures(1), std::make_pair(encumbered - 10000, spent + 2997));
    // The first saved again, after the others took the later copies.
    TPartialPtr<TXarRecAcqzInvoice> first = Read(alice, "INV-7240", 185);
    ASSERT_NE(first, nullptr);
    first->LineItems->GetLine(0).LineAction = kInvoiceLineChanged;
    first->LineItems->GetLine(0).UnitPrice->SetValue(D("10.00"));
    ASSERT_TRUE(Send(alice, *first, kModifyInvoiceUpdate, true)->Succeeded());
    // The price rises from 9.99 to 10.00, so one cent more is spent. The encumbrance must not
    // move: the copy's share was released before and is not worked out anew at the others' cost.
    EXPECT_EQ(Figures(1), std::make_pair(encumbered - 10000, spent + 2998));
}

// Every move of an account's money writes its audit row with the operator
// who made it (alice is user 1, bob 2): bob's order change encumbers, alice's
// invoice disencumbers and spends, and her deletion of it undoes both.
TEST_F(InvoiceDeskRulesTest, EveryMoveOfAnAccountWritesItsAuditRowWithItsOperator)
{
    RegisterPurchaseOrderRecordClass();
    TConnection& alice = As("alice");
    TConnection& bob = As("bob");
    int64_t first = 0, firstChange = 0;
    server_->Catalogue().WithDatabase([&](sqlite3* db) {
        // The tables have to exist before they are queried, or the statements on them could not be
        // prepared.
        server::EnsureAcqLogTables(db);
        server::TStatement last(db, "SELECT COALESCE(MAX(id), 0) FROM acq_audit");
        // Remembers the id the next row will get, so rows already in the table are left out of the
        // comparison. COALESCE turns the null of an empty table into 0, which makes the first id
        // 1.
        if (last.Step()) first = last.Int(0) + 1;
        server::TStatement lastChange(db, "SELECT COALESCE(MAX(id), 0) FROM acq_translog");
        if (lastChange.Step()) firstChange = lastChange.Int(0) + 1;
    });
    {
        TAPISearchPtr search = OrderForChange(bob, "5224");
        auto* order = dynamic_cast<TXarRecAcqzPO*>(search->FindRecord(1));
        ASSERT_NE(order, nullptr);
        order->GetLines()->GetDetail(0).ActionCode = kPOActionModified;
        // One copy more than the order's 10 adds 10.00, which gives bob a single encumbrance of
        // 1000 to be logged.
        order->GetLines()->GetDetail(0).Quantity = 11;
        ASSERT_TRUE(SendOrder(bob, *order, kModifyOrderUpdate));
    }
    ASSERT_TRUE(AddOneCopyOf5224(alice, "INV-7232", "12.34"));
    TPartialPtr<TXarRecAcqzInvoice> stored = Read(alice, "INV-7232", 185);
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(Send(alice, *stored, kModifyInvoiceDelete)->Succeeded());

    std::vector<std::string> rows;
    server_->Catalogue().WithDatabase([&](sqlite3* db) {
        // Ordering by id gives the rows as they were written, so the order of the moves is checked
        // along with their contents.
        server::TStatement audit(db, "SELECT action, account_number, amount, operator, po_id, invoice_id, vendor "
                                     "FROM acq_audit WHERE id >= ? ORDER BY id");
        audit.Bind(1, first);
        while (audit.Step())
            rows.push_back(std::to_string(audit.Int(0)) + " " + audit.Text(1) + " " + std::to_string(audit.Int(2)) +
                           " " + std::to_string(audit.Int(3)) + " [" + audit.Text(4) + "] [" + audit.Text(5) + "] " +
                           std::to_string(audit.Int(6)));
        // The transaction log's rows of the same changes name their operators too.
        server::TStatement log(db, "SELECT action, operator FROM acq_translog WHERE id >= ? ORDER BY id");
        log.Bind(1, firstChange);
        while (log.Step()) rows.push_back("log " + std::to_string(log.Int(0)) + " " + std::to_string(log.Int(1)));
    });
    // Action 1 encumbers, 2 disencumbers and 3 spends. The deletion undoes the release with a new
    // row of action 1 but the spending with a negative amount under action 3. Order moves name the
    // order, invoice moves the invoice, and the number after the account's amount is the operator.
    // The whole list is compared, so an extra row fails as well as a missing one.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "1 GEN 1000 2 [AB/IN-5224] [] 185",
                        "2 GEN 1000 1 [] [INV-7232] 185",
                        "3 GEN 1234 1 [] [INV-7232] 185",
                        "1 GEN 1000 1 [] [INV-7232] 185",
                        "3 GEN -1234 1 [] [INV-7232] 185",
                        "log 201 2",
                        "log 400 1",
                        "log 402 1",
                    }));
}

}  // namespace
}  // namespace invoice_desk_rules
}  // namespace halvex
