// The demo as the program loads it with --demo on a fresh folder (the
// catalogue's demo first, with patrons of its own, then the desk's), driven
// over a real connection with the client's circulation classes: the desk's
// patrons, loans, fines and requests are there on its real items, a renewal
// keeps a later due date, pieces come back whole or in part, a page placed
// at the desk reaches Loans/Pages, and every message of the desk reads as
// the client's text with the server's particulars, never as a raw code.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "client/parameters/addinfo_formatters.h"
#include "client/protocol/circ/checkin_messages.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circulation_search.h"
#include "client/protocol/circ/loan_messages.h"
#include "client/protocol/circ/place_request.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_formatter.h"
#include "client/protocol/search/search_test_support.h"
#include "server/catalogue.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/demo_start.h"
#include "server/catalogue/label_demo.h"
#include "server/parameter_table.h"
#include "server/sql_statement.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

const TDateTime kStart = EncodeDateTime(2026, 12, 17, 10, 0, 0, 0);
TDateTime EndOfDay(double days) { return std::floor(kStart) + days + EncodeTime(23, 59, 0, 0); }

// Every text a desk window would show of a reply: diagnostics, messages, blocks.
std::vector<std::pair<int, std::string>> Shown(const TXarCircResponse& reply)
{
    std::vector<std::pair<int, std::string>> shown;
    for (int i = 0; i < reply.GetCount(1); ++i)
        shown.emplace_back(reply.GetDiagnostic(i)->GetCondition(), reply.GetDiagnostic(i)->GetMessage());
    for (int i = 0; i < reply.GetCount(2); ++i)
        shown.emplace_back(reply.GetMessage(i)->GetCode(), reply.GetMessage(i)->GetMessage());
    for (int i = 0; i < reply.GetCount(3); ++i)
        shown.emplace_back(reply.GetBlock(i)->GetCondition(), reply.GetBlock(i)->GetMessage());
    return shown;
}

// The text shown for a code of the reply; empty when the reply has none.
std::string TextOf(const TXarCircResponse& reply, int code)
{
    for (const auto& [shownCode, text] : Shown(reply))
        if (shownCode == code) return text;
    return std::string();
}

class DemoStart : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterCirculationClasses();
        // As the program formats a diagnostic (its start installs both).
        RegisterAddInfoFormatters();
        SetDiagnosticMessageFormatter([](const IDiagnostic& diagnostic) { return FormatDiagnostic(diagnostic); });
        dir_ = new testing::TTempDir();
        catalogue_ = new TCatalogue((dir_->Path() / "catalogue.db").string());
        catalogue_->Circulation().SetClock(kStart);
        loaded_ = LoadDemoStart(*catalogue_, std::string(HALVEX_SHARED_DATA) + "/marc");
        catalogue_->SetUser({"alice", test_passwords::kAlice, false, "librarian"});
        parameters_ = new TParameterTable();
        parameters_->LoadFile(std::string(HALVEX_SOURCE_DIR) + "/server/demo/parameters.txt");
        TServerOptions options;
        options.Port = 0;
        server_ = new THalvexServer(*catalogue_, parameters_, options, nullptr);
        server_->Start();
    }
    static void TearDownTestSuite()
    {
        SetDiagnosticMessageFormatter(nullptr);
        server_->Stop();
        delete server_;
        delete parameters_;
        delete catalogue_;
        delete dir_;
    }
    void SetUp() override
    {
        ui_ = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(ui_);
        link_ = std::make_unique<testing::TLoggedInConnection>(server_->GetPort(), "alice", "secret", "DEFAULT");
    }
    void TearDown() override
    {
        link_.reset();
        SetSearchUI(nullptr);
    }
    static TCirculation& Desk() { return catalogue_->Circulation(); }
    TConnection& Connection() { return link_->Connection(); }

    template <class TReply, class TRequest>
    std::unique_ptr<TReply> Send(TRequest& request)
    {
        auto reply = Connection().SendRequest(request);
        auto* typed = dynamic_cast<TReply*>(reply.get());
        if (!typed) return nullptr;
        reply.release();
        std::unique_ptr<TReply> owned(typed);
        // No reply of the desk shows a code without its text.
        for (const auto& [code, text] : Shown(*owned))
            EXPECT_EQ(text.find("Diagnostic message"), std::string::npos) << code << ": " << text;
        return owned;
    }
    std::unique_ptr<TXarCkOutResponse> CheckOut(const std::string& patron, const std::string& item,
                                                int confirmation = 0, int pieces = -1)
    {
        TXarCkOutRequest request(&Connection());
        request.SetPatronBarcode(patron);
        request.SetItem(item);
        request.SetTransactionType(0);
        request.SetConfirmation(confirmation);
        if (pieces > 0) request.SetPieces(pieces);
        return Send<TXarCkOutResponse>(request);
    }
    // A check-out with whatever the operator is asked accepted.
    std::unique_ptr<TXarCkOutResponse> Lend(const std::string& patron, const std::string& item, int pieces = -1)
    {
        auto first = CheckOut(patron, item, 0, pieces);
        if (!first || !first->IsSuccess() || first->GetField(8) <= 0) return first;
        return CheckOut(patron, item, first->GetField(8), pieces);
    }
    std::unique_ptr<TXarCkInResponse> CheckIn(const std::string& item, int pieces = -1, int inHouse = 0)
    {
        TXarCkInRequest request(&Connection());
        request.SetText(1, item);
        request.SetField(2, inHouse);
        if (pieces > 0) request.SetField(4, pieces);
        return Send<TXarCkInResponse>(request);
    }

    static testing::TTempDir* dir_;
    static TCatalogue* catalogue_;
    static TParameterTable* parameters_;
    static THalvexServer* server_;
    static TDemoStart loaded_;
    std::shared_ptr<search_test::TSilentSearchUI> ui_;
    std::unique_ptr<testing::TLoggedInConnection> link_;
};
testing::TTempDir* DemoStart::dir_ = nullptr;
TCatalogue* DemoStart::catalogue_ = nullptr;
TParameterTable* DemoStart::parameters_ = nullptr;
THalvexServer* DemoStart::server_ = nullptr;
TDemoStart DemoStart::loaded_;

TEST_F(DemoStart, TheDeskDemoLoadsBesideTheCataloguesPatrons)
{
    EXPECT_GT(loaded_.Records, 0);
    EXPECT_GT(loaded_.Patrons, 20);
    // The catalogue's duplicate-barcode patrons came first, and stay.
    EXPECT_EQ(Desk().OpenLoans("P0200"), 0);
    std::vector<std::string> items;
    for (int n = 1; n <= 12; ++n) items.push_back("395000010" + std::string(n < 10 ? "0" : "") + std::to_string(n));
    EXPECT_EQ(Desk().ItemBarcodes(12), items);
    EXPECT_EQ(Desk().OpenLoans("P0002"), 2);
    EXPECT_EQ(Desk().Borrower("39500001001"), "P0002");
    EXPECT_EQ(Desk().FinesOwed("P0006"), 1250);
    // A second start on the same folder adds nothing.
    EXPECT_EQ(LoadDemoStart(*catalogue_, std::string(HALVEX_SHARED_DATA) + "/marc").Patrons, 0);
    EXPECT_EQ(Desk().OpenLoans("P0002"), 2);

    // The patrons answer at the desk.
    for (const char* patron : {"P0001", "P0007", "P0020"}) {
        auto search = TCirculationSearch::Create(SearchConnectionOf(Connection()), kCheckOutSuffix, patron, 126,
                                                 kCircCkOutPatSyntax);
        search->Execute();
        EXPECT_EQ(search->GetResultCount(), 1) << patron;
    }
}

// The saved list of spine labels names copies the demo holds.
TEST_F(DemoStart, TheSpineLabelListsCopiesAreInTheCatalogue)
{
    TTermQuery query;
    query.Use = kUseTitle;
    query.Term = "cart";
    const TRecordIds found = catalogue_->Search(query);
    ASSERT_EQ(found.size(), 1u);
    const int64_t title = found.front();
    std::vector<std::string> barcodes;
    for (const TItemCopy& copy : catalogue_->GetCopies(title).Items) {
        barcodes.push_back(copy.Barcode);
        EXPECT_FALSE(copy.CallNumber.empty()) << copy.Barcode;
    }
    EXPECT_EQ(barcodes, std::vector<std::string>(std::begin(kDemoSpineListBarcodes), std::end(kDemoSpineListBarcodes)));
    std::ifstream lists(std::string(HALVEX_SOURCE_DIR) + "/server/demo/saved-lists.txt");
    const std::string text((std::istreambuf_iterator<char>(lists)), std::istreambuf_iterator<char>());
    for (const char* barcode : kDemoSpineListBarcodes)
        EXPECT_NE(text.find(std::string("barcode=\"") + barcode + "\""), std::string::npos) << barcode;
}

TEST_F(DemoStart, TheDesksMessagesReadAsText)
{
    struct {
        const char* Patron;
        int Code;
        const char* Text;
    } asked[] = {
        {"P0004", 14001, "Patron is blocked: Card reported lost"},
        // The date in the user's short date format.
        {"P0005", 14003, "Patron card expired on 1/1/2020"},
        {"P0006", 14002, "Patron owes fines: 12.50"},
    };
    for (const auto& c : asked) {
        auto reply = CheckOut(c.Patron, "39500001020");
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(TextOf(*reply, c.Code), c.Text) << c.Patron;
        EXPECT_EQ(CheckOut(c.Patron, "39500001020", -1)->GetDiagnostic(0)->GetMessage(), "Transaction canceled ");
    }
    auto nobody = CheckOut("P9999", "39500001020");
    EXPECT_EQ(TextOf(*nobody, 4001), "Patron not found: P9999");
    auto noItem = CheckOut("P0001", "NO-SUCH-ITEM");
    EXPECT_EQ(TextOf(*noItem, 4002), "Item not found: NO-SUCH-ITEM");
    // Another patron's request waits for the third item.
    auto requested = CheckOut("P0001", "39500001003");
    EXPECT_EQ(TextOf(*requested, 14021), "The item is requested by another patron. ");
    CheckOut("P0001", "39500001003", -1);
    // Out to P0002, due in 14 days: the date in the user's format.
    auto taken = CheckOut("P0001", "39500001001");
    EXPECT_EQ(TextOf(*taken, 14020),
              "The item is checked out to another patron, due " + FormatDateTime("ddddd tt", EndOfDay(14)));
    CheckOut("P0001", "39500001001", -1);

    // Check-in: an item not on loan is a warning, not a failure; the
    // overdue loan's fine is an amount.
    auto shelf = CheckIn("39500001020");
    ASSERT_TRUE(shelf->IsSuccess());
    EXPECT_EQ(TextOf(*shelf, 24012), "The item was not checked out. ");
    auto late = CheckIn("39500001002");  // audio-visual, 3 days overdue at 1.00 a day
    ASSERT_TRUE(late->IsSuccess());
    EXPECT_EQ(late->GetFineAmount(), 300);
    EXPECT_EQ(TextOf(*late, 24028).rfind("Overdue fine added to patron account: ", 0), 0u);
    EXPECT_NE(TextOf(*late, 24028).find("3.00"), std::string::npos);
    // In-house use of a lent item is refused, so that the operator may check it in.
    ASSERT_TRUE(Lend("P0007", "39500001021")->IsSuccess());
    auto inHouse = CheckIn("39500001021", -1, 1);
    EXPECT_FALSE(inHouse->IsSuccess());
    EXPECT_EQ(TextOf(*inHouse, 4103), "The item is checked out: 39500001021");
    EXPECT_TRUE(CheckIn("39500001021")->IsSuccess());
}

TEST_F(DemoStart, ARenewalNeverMovesTheDueDateEarlier)
{
    // P0002's periodical is due in 14 days; a periodical's rule gives 7.
    ASSERT_EQ(Desk().Borrower("39500001001"), "P0002");
    auto renewed = CheckOut("P0002", "39500001001");
    ASSERT_NE(renewed, nullptr);
    ASSERT_TRUE(renewed->IsSuccess());
    EXPECT_EQ(renewed->GetField(1), 6);
    EXPECT_EQ(renewed->GetDate(1), EndOfDay(14));
    // A book's 28 days do move it on.
    ASSERT_TRUE(Lend("P0001", "39500001006")->IsSuccess());
    Desk().AdvanceClock(3);
    auto book = CheckOut("P0001", "39500001006");
    Desk().SetClock(kStart);
    ASSERT_TRUE(book->IsSuccess());
    EXPECT_EQ(book->GetDate(1), EndOfDay(31));
    EXPECT_TRUE(CheckIn("39500001006")->IsSuccess());
}

TEST_F(DemoStart, PiecesComeBackWholeOrInPart)
{
    const std::string boxed = "39500001005";  // 1 book, 2 discs
    ASSERT_TRUE(Lend("P0007", boxed, 3)->IsSuccess());
    auto asked = CheckIn(boxed);
    EXPECT_FALSE(asked->IsSuccess());
    EXPECT_EQ(asked->GetDiagnostic(0)->GetCondition(), 4104);
    EXPECT_EQ(asked->GetPieces(), 3);
    EXPECT_EQ(asked->GetPatronBarcode(), "P0007");
    auto part = CheckIn(boxed, 1);
    ASSERT_TRUE(part->IsSuccess());
    EXPECT_GE(part->GetPieces(), 0);  // the partial check-in
    EXPECT_EQ(Desk().Borrower(boxed), "P0007");
    // The rest: asked again, with the pieces still out.
    EXPECT_EQ(CheckIn(boxed)->GetPieces(), 2);
    auto rest = CheckIn(boxed, 2);
    ASSERT_TRUE(rest->IsSuccess());
    EXPECT_LT(rest->GetPieces(), 0);
    EXPECT_EQ(Desk().Borrower(boxed), "");
    // Lent and returned whole: no partial check-in.
    ASSERT_TRUE(Lend("P0007", boxed, 3)->IsSuccess());
    auto whole = CheckIn(boxed, 3);
    ASSERT_TRUE(whole->IsSuccess());
    EXPECT_LT(whole->GetPieces(), 0);
    EXPECT_EQ(Desk().Borrower(boxed), "");
}

TEST_F(DemoStart, APagePlacedAtTheDeskReachesLoansAndPages)
{
    const auto place = [&](int type, int action, bool confirmed = false) {
        TXarHRLPRequest request(&Connection());
        request.SetField(1, 2);
        request.SetField(2, 127);
        request.SetText(2, "39500001022");
        request.SetText(1, "P0001");
        request.SetField(3, type);
        request.SetField(5, 10001);
        request.SetField(6, action);
        request.SetConfirmed(confirmed);
        return Send<TXarHRLPResponse>(request);
    };
    for (int action : {2, 3}) {
        auto reply = place(4, action);
        ASSERT_NE(reply, nullptr);
        EXPECT_TRUE(reply->IsSuccess()) << action << " " << (reply->GetCount(1) ? reply->GetDiagnostic(0)->GetMessage() : "");
    }
    auto search = TCirculationSearch::Create(SearchConnectionOf(Connection()), ":LOANS", "10000", 205,
                                             kCircLoansSyntax);
    search->Execute();
    ASSERT_EQ(search->GetResultCount(), 1);
    auto* loans = dynamic_cast<TXarRecCircLoan*>(search->FindRecord(1));
    ASSERT_NE(loans, nullptr);
    bool found = false;
    for (int i = 0; auto line = loans->GetEntry(i); ++i) {
        if (line->GetText(8) != "P0001" || line->GetText(9) != "39500001022") continue;
        found = true;
        EXPECT_EQ(line->GetField(1), 1);  // outstanding
        EXPECT_EQ(line->GetField(4), 10001);
        EXPECT_EQ(line->GetText(3).rfind("Record view demonstration title", 0), 0u) << line->GetText(3);
        EXPECT_EQ(line->GetText(2), "Lindqvist, Maja");
    }
    EXPECT_TRUE(found);

    // A recall charges its fee once the operator confirms it.
    const int64_t owed = Desk().FinesOwed("P0001");
    auto recall = place(2, 3);
    ASSERT_TRUE(recall->IsSuccess());
    EXPECT_EQ(TextOf(*recall, 14039).rfind("Placing this request will charge a request fee", 0), 0u);
    EXPECT_NE(TextOf(*recall, 14039).find("1.50"), std::string::npos);
    EXPECT_EQ(Desk().FinesOwed("P0001"), owed);
    ASSERT_TRUE(place(2, 3, true)->IsSuccess());
    EXPECT_EQ(Desk().FinesOwed("P0001"), owed + 150);
}

TEST_F(DemoStart, TheDeskShowsTitlesAndAuthorsAsCatalogued)
{
    auto lent = Lend("P0001", "39500001023");
    ASSERT_TRUE(lent->IsSuccess());
    // Without the closing full stops.
    EXPECT_EQ(lent->GetText(2), "Record view demonstration title : fifty copies in five places");
    EXPECT_EQ(lent->GetText(3), "Lindqvist, Maja");
    auto back = CheckIn("39500001023");
    ASSERT_NE(back->BibInfo(), nullptr);
    EXPECT_EQ(back->BibInfo()->GetTitle(), "Record view demonstration title : fifty copies in five places");
    EXPECT_EQ(back->BibInfo()->GetAuthor(), "Lindqvist, Maja");
}

}  // namespace
}  // namespace halvex::server

namespace halvex::server {
namespace {

// The item classes whose general 18 row offers bookings (column 2 is 2).
std::set<int64_t> BookableClasses(const TParameterTable& parameters)
{
    std::set<int64_t> classes;
    const TBERValue* rows = parameters.Find(0, 18);
    if (!rows || rows->GetChoice() != 7) return classes;
    for (const TBERValue& row : rows->GetAlternative().Items()) {
        if (row.GetChoice() != 3 || row.GetAlternative().GetCount() < 3) continue;
        const TBERValue& code = row.GetAlternative()[0];
        const TBERValue& booking = row.GetAlternative()[2];
        if (code.GetChoice() == 1 && booking.GetChoice() == 1 && booking.GetAlternative().GetInt() == 2)
            classes.insert(code.GetAlternative().GetInt());
    }
    return classes;
}

TEST_F(DemoStart, EveryBookedItemIsOfAClassThatOffersBookings)
{
    const std::set<int64_t> bookable = BookableClasses(*parameters_);
    ASSERT_FALSE(bookable.empty());
    std::vector<std::pair<std::string, int64_t>> booked;
    catalogue_->WithDatabase([&](sqlite3* db) {
        TStatement items(db, "SELECT DISTINCT i.barcode, i.item_class FROM item_bookings b JOIN items i ON i.id = b.item");
        while (items.Step()) booked.emplace_back(items.Text(0), items.Int(1));
    });
    ASSERT_FALSE(booked.empty());
    for (const auto& [barcode, itemClass] : booked) EXPECT_TRUE(bookable.count(itemClass)) << barcode;
}

}  // namespace
}  // namespace halvex::server
