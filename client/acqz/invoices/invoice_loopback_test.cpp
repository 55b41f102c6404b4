// Invoices on the stand-in's invoice desk over the real connection: the
// demo invoices read with their lines, fees, taxes and notes and their exact
// totals, the lock a single hit takes and the second session it refuses, an
// invoice added, changed, deleted and released, a vendor's number in use,
// and the orders offered for invoicing by id, by line and with the freight
// term.
#include <gtest/gtest.h>

#include <string>

#include "client/acqz/invoices/invoice_amounts.h"
#include "client/acqz/invoices/invoice_components.h"
#include "client/acqz/invoices/invoice_po.h"
#include "client/acqz/invoices/invoice_record.h"
#include "client/acqz/invoices/invoice_requests.h"
#include "client/acqz/invoices/invoice_test_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/query.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/ui_testing.h"
#include "server/acquisitions/invoices.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"

namespace halvex {
namespace invoice_loopback {
namespace {

using invoice_test::D;
// Values for attribute type 1 (use) in the terms that Find builds. The server's invoice database
// has to know the same numbers, or the search finds nothing to match on.
constexpr int kUseNumber = 5002, kUseVendor = 5057, kUseReference = 5063;

// Gives each test its own server and a session for alice. Two paths lead to that server: Read and
// Modify go over the connection as a client does, while Locked looks straight into the server's
// lock table. That lets a test compare what the client was told with what the server really holds.
class InvoiceDeskLoopbackTest : public ui::testing::TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Both registrations come before the first request. The casts in Invoice and Send succeed
        // only if replies and records are built as the registered classes.
        RegisterAcquisitionsAddResponse();
        RegisterInvoiceRecordClasses();
        server_ = std::make_unique<server::testing::TTestServer>();
        alice_ = Login("alice", "secret");
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so the
        // tests can use alice_ without checking the login again.
        ASSERT_TRUE(alice_->IsInitialized());
    }
    void TearDown() override
    {
        // The session goes first, so that its connection closes while the server still exists; the
        // base class is torn down last because SetUp started it first.
        alice_.reset();
        server_.reset();
        TUiTest::TearDown();
    }
    // Opens a further session on the same server. A failed login still returns an object, so the
    // caller has to check IsInitialized before using the connection.
    std::unique_ptr<opac_test::TOPACSession> Login(const std::string& user, const std::string& password)
    {
        return std::make_unique<opac_test::TOPACSession>(server_->Port(), user, password);
    }

    // The invoice search: number AND vendor (AND reference when given); the
    // number term asks for the lock.
    static TAPISearchPtr Find(TConnection& connection, const std::string& number, int vendor, int reference, bool lock)
    {
        auto search = TAPISearch::CreateForDatabase(SearchConnectionOf(connection), server::kInvoicesDatabase);
        search->SetWindowCount(1);
        // Adds one leaf, joined to the query with AND. A lockValue of 0 leaves attribute 7 out
        // altogether instead of sending a zero, so a plain read carries no lock request.
        auto term = [&search](int use, const std::string& text, int lockValue) {
            auto leaf = TXarAttrTermQueryNode::Create();
            leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, use));
            if (lockValue) leaf->GetTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(7, lockValue));
            leaf->GetTerm().GetTerm().SetText(text);
            search->GetSearchRequest().GetQuery().AddNode(kOperatorAnd, std::move(leaf));
        };
        term(kUseNumber, number, lock ? 1 : 0);
        term(kUseVendor, std::to_string(vendor), 0);
        if (reference >= 0) term(kUseReference, std::to_string(reference), 0);
        // The syntax is set on the search and on the present request, so a record has the same
        // form whichever of the two brings it.
        search->GetSearchRequest().SetString(5, kInvoiceSyntax);
        search->GetPresentRequest().SetPreferredRecordSyntax(kInvoiceSyntax);
        search->Execute();
        return search;
    }
    // Takes the single hit out of the search and hands it to the caller. A failed search, no hit,
    // several hits or a record of another class all give nullptr, so a test that needs to tell
    // these apart has to call Find itself.
    static TPartialPtr<TXarRecAcqzInvoice> Invoice(TAPISearch& search)
    {
        if (search.Failed() || search.GetResultCount() != 1) return nullptr;
        TPartialPtr<TXarRecord> record = search.ExtractRecord(1);
        auto* invoice = dynamic_cast<TXarRecAcqzInvoice*>(record.get());
        if (!invoice) return nullptr;
        // Ownership moves only after the cast has succeeded. Until then record still owns the
        // object and frees it on the early return; without the release both pointers would delete
        // it.
        record.release();
        return TPartialPtr<TXarRecAcqzInvoice>(invoice);
    }
    // Reads for vendor 101 in alice's session. The search is a temporary that lasts until the end
    // of the statement, long enough for Invoice to take the record out of it.
    TPartialPtr<TXarRecAcqzInvoice> Read(const std::string& number, bool lock = false)
    {
        return Invoice(*Find(alice_->Connection(), number, 101, -1, lock));
    }
    // Sends the request and passes on the typed reply. A reply of another class is recorded as a
    // test failure and gives nullptr, which is why callers test the pointer before they ask for
    // Succeeded.
    std::unique_ptr<TXarAddResponse> Send(TXarAcqzModifyInvoiceRequest& request)
    {
        auto reply = alice_->Connection().SendRequest(request);
        auto* added = dynamic_cast<TXarAddResponse*>(reply.get());
        EXPECT_NE(added, nullptr);
        if (!added) return nullptr;
        reply.release();
        return std::unique_ptr<TXarAddResponse>(added);
    }
    // Sends in alice's session, the same one that takes the locks through Read. A refusal by the
    // server is no failure here: it comes back as a response for the caller to judge.
    std::unique_ptr<TXarAddResponse> Modify(TXarRecAcqzInvoice& invoice, int32_t action)
    {
        TXarAcqzModifyInvoiceRequest request(&alice_->Connection());
        request.SetInvoice(invoice);
        request.SetAction(action);
        // A release needs only the invoice and the action; add, update and delete carry the lines
        // as well.
        if (action != kModifyInvoiceUnlock) request.SetLines(invoice, false);
        return Send(request);
    }
    bool Locked(int64_t id) { return server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Invoice, id); }

    std::unique_ptr<server::testing::TTestServer> server_;
    std::unique_ptr<opac_test::TOPACSession> alice_;
};

// For INV-7001 the sum is 49.90 for the copies, 5 for the converted fee and 3.99 tax, together
// 58.89. The totals are compared exactly, with no tolerance, so a rounding step added anywhere on
// the way shows up here.
TEST_F(InvoiceDeskLoopbackTest, TheDemoInvoicesComeWithLinesFeesTaxesNotesAndExactTotals)
{
    const invoice_test::TCurrencies currencies;
    const struct {
        const char* Number;
        int Reference;
        int Supplemental;
        int Lines;
        const char* Total;
    } cases[] = {
        {"INV-7001", 9001, 0, 1, "58.89"},  // 2 x 24.95, 4 EUR shipping (5 USD), 3.99 tax
        {"INV-7002", 9002, 1, 1, "6.5"},    // a handling fee on the line, no copies
        {"INV-7003", 9003, 0, 3, "86.95"},  // 24.95, a deleted title's 22.00, a volume at 40.00
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        TPartialPtr<TXarRecAcqzInvoice> invoice = Read(c.Number);
        ASSERT_NE(invoice, nullptr);
        EXPECT_EQ(invoice->VendorId, 101);
        EXPECT_EQ(invoice->ReferenceId, c.Reference);
        EXPECT_EQ(invoice->Supplemental, c.Supplemental);
        ASSERT_NE(invoice->LineItems, nullptr);
        EXPECT_EQ(invoice->LineItems->GetCount(), c.Lines);
        EXPECT_EQ(invoice->LineItems->GetLine(0).PONumber, "AB/100");
        EXPECT_EQ(invoice->GetTotal().GetValue(), D(c.Total));
        EXPECT_EQ(invoice->GetTotal().GetCurrencyCode(), "USD");
    }
    TPartialPtr<TXarRecAcqzInvoice> first = Read("INV-7001");
    ASSERT_NE(first->Fees, nullptr);
    // The fee keeps the currency it was charged in. Only the total is in one currency, which the
    // loop above expects to be USD.
    EXPECT_EQ(first->Fees->GetFee(0).Amount->GetCurrencyCode(), "EUR");
    ASSERT_NE(first->Taxes, nullptr);
    EXPECT_EQ(first->Taxes->GetTax(0).Rate, 80000);
    ASSERT_NE(first->Notes, nullptr);
    EXPECT_EQ(first->Notes->GetNotes().GetNote(0).Text, "Shipping charged in euros");
    TPartialPtr<TXarRecAcqzInvoice> third = Read("INV-7003");
    // The second line is the deleted title: it has no bib record, hence -1, yet its 22.00 still
    // counts in the total of 86.95.
    EXPECT_EQ(third->LineItems->GetLine(1).BibId, -1);
    EXPECT_NE(third->LineItems->GetLine(2).VolumeParts, nullptr);
    // The reference alone narrows to the one invoice.
    EXPECT_EQ(Find(alice_->Connection(), "INV-7003", 101, 9002, false)->GetResultCount(), 0);
}

// The two amounts follow different rules. The discount belongs to the whole order line and is
// shared by copies, 6.00 * 2 / 3 = 4.00. The surcharge is a percentage of what is invoiced, 2 % of
// 49.90 = 0.998, and keeps its third decimal.
TEST_F(InvoiceDeskLoopbackTest, Vendor101sCustomerAccountSharesItsFixedDiscountAndAddsItsSurcharge)
{
    // The demo account: 6.00 off an order line, a 2 % surcharge. Two of the
    // line's three ordered copies invoiced: 4.00 off, and 2 % of 2 x 24.95
    // as the line's one fee.
    const invoice_test::TCurrencies currencies;
    // SetUp registers only the invoice classes; the cast to TVendorRecord below depends on this
    // call.
    RegisterVendorRecordClasses();
    TAPISearchPtr search = TAPISearch::CreateTermSearch(SearchConnectionOf(alice_->Connection()), kVendorDatabase, 1,
                                                        kUseLocalNumber, "101");
    search->GetSearchRequest().SetString(5, GRS1RecordSyntax);
    search->GetPresentRequest().SetPreferredRecordSyntax(GRS1RecordSyntax);
    search->Execute();
    ASSERT_FALSE(search->Failed());
    ASSERT_EQ(search->GetResultCount(), 1);
    TPartialPtr<TXarRecord> record = search->ExtractRecord(1);
    auto* vendor = dynamic_cast<TVendorRecord*>(record.get());
    ASSERT_NE(vendor, nullptr);
    TPartialPtr<TXarRecAcqzInvoice> invoice = Read("INV-7001");
    ASSERT_NE(invoice, nullptr);
    // The vendor still belongs to record, which is not released. As record is declared before
    // invoice it is destroyed after it, so the pointer stays valid for as long as the invoice can
    // use it.
    invoice->VendorRecord = vendor;
    TXarAcqzInvoiceLineItem& line = invoice->LineItems->GetLine(0);
    // These values are set on the client's copy only and are not saved; they supply the 2 of 3
    // copies for the discount's share.
    line.CustomerAccountId = 101;
    line.OrderedQuantity = 3;
    line.Quantity = 2;
    TInvoiceAmountsState state;
    state.InstitutionId = 1;
    TInvoiceAmounts(*invoice, state, &alice_->Connection()).ApplyCustomerAccount(line);
    ASSERT_NE(line.DiscountAmount, nullptr);
    EXPECT_EQ(line.DiscountAmount->GetValue(), D("4.00"));
    ASSERT_NE(line.Fees, nullptr);
    ASSERT_EQ(line.Fees->GetCount(), 1);
    EXPECT_EQ(line.Fees->GetFee(0).Amount->GetValue(), D("0.998"));
    // The institution's default line fee type.
    EXPECT_EQ(line.Fees->GetFee(0).FeeId, 1);
}

// The steps build on each other and cannot be reordered freely: the second add needs the first,
// bob's refusal needs the lock that alice's read took, and the last search needs the delete.
TEST_F(InvoiceDeskLoopbackTest, AnInvoiceIsAddedLockedChangedDeletedAndReleased)
{
    // A new invoice on order AB/100's first line.
    TXarRecAcqzInvoice fresh(kInvoiceSyntax, TBERValue());
    fresh.InvoiceNumber = "INV-7100";
    fresh.VendorId = 101;
    fresh.StatusId = 3;
    fresh.PaymentMethodId = 1;
    fresh.LocationId = 10000;
    fresh.InvoiceNumberFixed = 0;
    // The -1 makes Create use its default attribute, the order id, so 5001 is an id here and not
    // an order number.
    TAPISearchPtr po = TXarAcqzPOForInvoiceRequest::Create(SearchConnectionOf(alice_->Connection()), -1, "5001");
    TXarAcqzPOForInvoiceRequest::AddLineNumberTerm(*po, "1");
    po->Execute();
    ASSERT_EQ(po->GetResultCount(), 1);
    auto* order = dynamic_cast<TXarAcqzPOForInvoice*>(po->FindRecord(1));
    ASSERT_NE(order, nullptr);
    // The quantity is taken from the order line, not set by the test; the saved invoice is later
    // expected to show 2 copies.
    fresh.AddPOLines(order, 3, 1, false, false, &alice_->Connection(), false);
    ASSERT_NE(fresh.LineItems, nullptr);
    fresh.Notes = std::make_unique<TXarAcqzAttachedNotes>();
    fresh.Notes->GetNotes().AddNote("Check the second copy", false, false);
    auto added = Modify(fresh, kModifyInvoiceAdd);
    // The message is built only on failure, and then added may be nullptr, so it is tested again
    // there.
    ASSERT_TRUE(added && added->Succeeded()) << (added ? added->GetDiagnosticText() : "");

    // The same vendor's number again: refused.
    auto again = Modify(fresh, kModifyInvoiceAdd);
    ASSERT_NE(again, nullptr);
    // The refusal arrives as a normal add response with a diagnostic in it, not as a missing
    // reply.
    EXPECT_EQ(again->GetDiagnosticCondition(), 3101);

    // Found with the lock: another session is refused, naming the holder.
    TPartialPtr<TXarRecAcqzInvoice> saved = Read("INV-7100", true);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->HeaderText, "alice");
    ASSERT_NE(saved->Notes, nullptr);
    ASSERT_EQ(saved->Notes->GetNotes().GetCount(), 1);
    // An id other than -1 shows that the note was stored as a record of its own.
    EXPECT_NE(saved->Notes->GetNotes().GetNote(0).NoteId, -1);
    // The lock table goes by invoice id, while the record shows a reference that is 9000 higher:
    // reference 9001 belongs to id 1.
    const int64_t id = saved->ReferenceId - 9000;
    EXPECT_TRUE(Locked(id));
    auto bob = Login("bob", "builder");
    ASSERT_TRUE(bob->IsInitialized());
    TAPISearchPtr refused = Find(bob->Connection(), "INV-7100", 101, -1, true);
    ASSERT_TRUE(refused->Failed());
    ASSERT_GE(refused->GetDiagnosticCount(), 1);
    // A lock held elsewhere makes the whole search fail with a diagnostic; it is not reported as
    // an empty result.
    EXPECT_EQ(refused->GetDiagnostic(0)->GetCondition(), 1026);
    EXPECT_NE(refused->GetDiagnostic(0)->GetMessage().find("alice"), std::string::npos);

    // A changed line: one copy of the two now; the save gives the lock free.
    TXarAcqzInvoiceLineItem& line = saved->LineItems->GetLine(0);
    EXPECT_EQ(line.Quantity, 2);
    line.Quantity = 1;
    // The new quantity is a plain assignment, so the line is marked as changed by hand before the
    // save.
    line.LineAction = kInvoiceLineChanged;
    auto updated = Modify(*saved, kModifyInvoiceUpdate);
    ASSERT_TRUE(updated && updated->Succeeded()) << (updated ? updated->GetDiagnosticText() : "");
    EXPECT_FALSE(Locked(id));
    // Reads with the lock again, because the update has just given it up and the release below
    // needs one to free.
    TPartialPtr<TXarRecAcqzInvoice> changed = Read("INV-7100", true);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->LineItems->GetLine(0).Quantity, 1);
    // The order now counts those copies as invoiced.
    po = TXarAcqzPOForInvoiceRequest::Create(SearchConnectionOf(alice_->Connection()), -1, "5001");
    TXarAcqzPOForInvoiceRequest::AddLineNumberTerm(*po, "1");
    po->Execute();
    // The old pointer came from the search that po held before, so the order is taken anew from
    // the fresh one.
    order = dynamic_cast<TXarAcqzPOForInvoice*>(po->FindRecord(1));
    ASSERT_NE(order, nullptr);
    // The count is 1, not 2 or 3: the update replaced the 2 copies first invoiced and did not add
    // to them.
    EXPECT_EQ(order->Lines->GetLine(0).InvoicedQuantity, 1);

    // Released unchanged: always granted, also a second time.
    auto unlocked = Modify(*changed, kModifyInvoiceUnlock);
    ASSERT_TRUE(unlocked && unlocked->Succeeded());
    EXPECT_FALSE(Locked(id));
    EXPECT_TRUE(Modify(*changed, kModifyInvoiceUnlock)->Succeeded());

    // Deleted: the invoice is gone.
    auto deleted = Modify(*changed, kModifyInvoiceDelete);
    // The delete is sent with no lock held, as both releases came before it.
    ASSERT_TRUE(deleted && deleted->Succeeded()) << (deleted ? deleted->GetDiagnosticText() : "");
    EXPECT_EQ(Find(alice_->Connection(), "INV-7100", 101, -1, false)->GetResultCount(), 0);
}

TEST_F(InvoiceDeskLoopbackTest, OrdersForInvoicingByIdLineAndFreightTerm)
{
    const struct {
        const char* Term;
        const char* Line;  // nullptr: no line term
        int Freight;       // -1: no freight term
        int Lines;
        int FirstLine;
    } cases[] = {
        {"5001", nullptr, -1, 2, 1}, {"5001", "2", -1, 1, 2}, {"5001", nullptr, 1, 2, 1},
        {"5001", "2", 0, 1, 2},      {"AB/100", nullptr, -1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Term << " " << (c.Line ? c.Line : "-") << " " << c.Freight);
        TAPISearchPtr search = TXarAcqzPOForInvoiceRequest::Create(SearchConnectionOf(alice_->Connection()), -1, c.Term);
        if (c.Line) TXarAcqzPOForInvoiceRequest::AddLineNumberTerm(*search, c.Line);
        if (c.Freight >= 0) AddFreightTerm(*search, c.Freight == 1);
        search->Execute();
        ASSERT_EQ(search->GetResultCount(), 1);
        auto* order = dynamic_cast<TXarAcqzPOForInvoice*>(search->FindRecord(1));
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->POId, 5001);
        EXPECT_EQ(order->VendorId, 101);
        EXPECT_EQ(order->PONumber, "AB/100");
        // Has to be fatal, because GetLine throws ERangeError on an empty list.
        ASSERT_EQ(order->Lines->GetCount(), c.Lines);
        EXPECT_EQ(order->Lines->GetLine(0).POLineNumber, c.FirstLine);
    }
    // Line 2 of AB/100 is invoiced on the demo's INV-7001 (2) and INV-7003 (1).
    TAPISearchPtr search = TXarAcqzPOForInvoiceRequest::Create(SearchConnectionOf(alice_->Connection()), 5012, "5001");
    // This search names its use attribute, 5012, so Create does not fall back to the order id
    // attribute.
    TXarAcqzPOForInvoiceRequest::AddLineNumberTerm(*search, "2");
    search->Execute();
    auto* order = dynamic_cast<TXarAcqzPOForInvoice*>(search->FindRecord(1));
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->Lines->GetLine(0).InvoicedQuantity, 3);
    EXPECT_EQ(order->Lines->GetLine(0).Title, "The Old Man and the Sea");
}

}  // namespace
}  // namespace invoice_loopback
}  // namespace halvex
