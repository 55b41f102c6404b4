// What the stand-in keeps of imported records: the import file and position
// of a saved title, the title the loader left in the error state, the
// validate-only road worded by the loader's rules, and the orders and
// purchase requests of a vendor's MARC file.

#include "server/catalogue/import_sources.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/protocol/cat/es_update.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_element.h"
#include "client/protocol/records/marc_rec.h"
#include "server/catalogue/cat_updates.h"
#include "server/client_test_support.h"
#include "server/acquisitions/depositor_saves.h"
#include "server/iso_record.h"
#include "server/catalogue/record_states.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

using testing::TClient;
using testing::TTestServer;

// The fields in more go in front of the title's own 245. A 245 passed in more therefore makes a
// record with two titles, the passed one first.
std::string Book(const std::string& title, const std::vector<TIsoField>& more = {})
{
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Fields = more;
    record.Fields.push_back({"245", DataField("10", {{'a', title}})});
    return BuildIso(record);
}

// Each test gets a server of its own, so record counts and import orders start afresh. Send leaves
// the last reply in reply_ and validator_, and Conditions and Stored read from there: look at the
// outcome of one request before sending the next.
class ImportSources : public ::testing::Test {
protected:
    void SetUp() override { server_.emplace(); }
    void TearDown() override
    {
        // The clients hold connections to this server, so they go first.
        clients_.clear();
        server_.reset();
    }
    TClient& Client(const std::string& user, const std::string& password = "secret")
    {
        // The clients are held by pointer so that a reference returned earlier stays valid when a
        // later call makes the vector grow.
        clients_.push_back(std::make_unique<TClient>(server_->Port(), user, password));
        return *clients_.back();
    }
    // One MARC record sent with the request the caller shaped.
    TExtendedServicesValidator& Send(TClient& client, int action, const std::string& iso,
                                     const std::function<void(TXarESUpdateRequest&)>& shape)
    {
        TXarESUpdateRequest update(&client.Connection(), "Default");
        update.SetAction(action);
        update.AddSuppliedText("000000000", "1.2.840.10003.5.10", iso);
        // The shaping runs last, when the action and the record are already in the request, so it
        // can add qualifiers to them. A null function sends the plain request.
        if (shape) shape(update);
        reply_ = client.Connection().SendRequest(update);
        // The validator is built on a raw pointer into reply_, which is why the reply is a member
        // and not a local: it has to live as long as the validator is read.
        validator_.emplace(dynamic_cast<const TXarPDU*>(reply_.get()));
        return *validator_;
    }
    std::vector<std::string> Conditions()
    {
        // One string a diagnostic, the condition, a blank and the additional text, as in "290011
        // 245", so that a test compares the whole list at once and an unexpected extra diagnostic
        // fails it too.
        std::vector<std::string> out;
        for (int i = 0; i < validator_->GetDiagnosticCount(); ++i)
            if (const TXarDiagRec* d = validator_->GetDiagnostic(i))
                out.push_back(std::to_string(d->GetCondition()) + " " + d->GetAddInfo());
        return out;
    }
    // stoll throws when the reply has no record id, so this is called only after the save was
    // asserted to have succeeded.
    int64_t Stored() { return std::stoll(validator_->GetRecordId()); }

    std::optional<TTestServer> server_;
    std::vector<std::unique_ptr<TClient>> clients_;
    std::unique_ptr<TXarMessage> reply_;
    std::optional<TExtendedServicesValidator> validator_;
};

TEST_F(ImportSources, TheImportFileAndPositionStayWithTheSavedTitle)
{
    TClient& alice = Client("alice");
    const auto withFile = [](int position) {
        // The position is captured by value, because the returned function runs inside Send, after
        // withFile has returned.
        return [position](TXarESUpdateRequest& request) {
            const TPartialPtr<TMARCRec> book = MakePartial<TMARCRec>("1.2.840.10003.5.10");
            request.SetImportQualifier("Export.dat", position, book.get());
        };
    };
    ASSERT_TRUE(Send(alice, 1, Book("Qqfromthefile"), withFile(3)).GetSuccess());
    const std::optional<TRecordSource> source = RecordSourceOf(server_->Catalogue(), Stored());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->File, "Export.dat");
    EXPECT_EQ(source->Position, 3);
    EXPECT_EQ(source->User, "alice");
    const std::vector<std::string> log = server_->Log();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& line) {
                               return line.find("alice sent action 1 with import file Export.dat position 3") !=
                                      std::string::npos;
                           }),
              log.end())
        << ::testing::PrintToString(log);

    // Put into the error state (s 2: a record that is no duplicate): kept
    // for the records-by-state search under its import file.
    const int before = RecordStateCount(server_->Catalogue());
    TIsoRecord parked;
    parked.Leader = "00000nam a2200000 a 4500";
    parked.Fields = {{"245", DataField("10", {{'a', "Qqparked"}})},
                     {"999", DataField("  ", {{'a', "LOADOPT "}, {'s', "2 "}})}};
    // The reply reports failure although the record is kept, so the test tells this case from a
    // plain refusal by the note's wording and by the state count, which rises by exactly one.
    EXPECT_FALSE(Send(alice, 1, BuildIso(parked), withFile(4)).GetSuccess());
    EXPECT_EQ(validator_->GetRecordNote().find("error state") != std::string::npos, true) << validator_->GetRecordNote();
    EXPECT_EQ(RecordStateCount(server_->Catalogue()), before + 1);
    TTermQuery byFile;
    byFile.Use = 2004;
    byFile.Term = "Export.dat";
    // Two records came from Export.dat, at positions 3 and 4, but only the parked one is expected.
    // The first was saved normally and has a source row, not a record state.
    EXPECT_EQ(SearchKeptStateRecords(server_->Catalogue(), byFile).size(), 1u);

    // A save without the element keeps nothing.
    ASSERT_TRUE(Send(alice, 1, Book("Qqtyped"), nullptr).GetSuccess());
    EXPECT_FALSE(RecordSourceOf(server_->Catalogue(), Stored()));
}

TEST_F(ImportSources, ValidatingOnlyAnswersTheLoadersRulesAndStoresNothing)
{
    TClient& alice = Client("alice");
    const int64_t before = server_->Catalogue().GetRecordCount();
    const auto validateOnly = [](TXarESUpdateRequest& request) {
        const TPartialPtr<TMARCRec> book = MakePartial<TMARCRec>("1.2.840.10003.5.10");
        request.SetSpecialUpdateQualifier(book.get());
    };
    // The extra 245 gives the record two titles. That is refused, and the diagnostic's additional
    // text names the tag.
    EXPECT_FALSE(Send(alice, 5, Book("Qqtwotitles", {{"245", DataField("10", {{'a', "Second"}})}}), validateOnly)
                     .GetSuccess());
    EXPECT_EQ(Conditions(), std::vector<std::string>{"290011 245"});
    // A 500 whose $a is only a blank brings a diagnostic too, but the answer is still a success: a
    // diagnostic alone does not mean that the record was refused.
    EXPECT_TRUE(Send(alice, 5, Book("Qqwithanote", {{"500", DataField("  ", {{'a', " "}})}}), validateOnly)
                    .GetSuccess());
    EXPECT_EQ(Conditions(), std::vector<std::string>{"100486 500"});
    EXPECT_NE(validator_->GetRecordNote().find("validated"), std::string::npos) << validator_->GetRecordNote();
    // Neither the refused nor the accepted validation may change the number of records.
    EXPECT_EQ(server_->Catalogue().GetRecordCount(), before);
}

TEST_F(ImportSources, OrdersAndRequestsNameAnActiveVendorOrNone)
{
    TClient& alice = Client("alice");
    // (4, 21) holding the vendor (4, 22), workflow (4, 23), masked (4, 24)
    // and destination 1 (4, 25), as the order import sends them.
    const auto order = [](int32_t vendor, int32_t workflow, bool masked) {
        // The three values are captured by copy, because the returned function is called after
        // order has ended.
        return [=](TXarESUpdateRequest& request) {
            const auto qualifier = MakePartial<TXarGenericRecord>(kUpdateQualifierSyntax);
            auto element = [](int32_t tag) {
                auto made = std::make_unique<TXarTaggedElement>();
                made->SetTagType(4);
                made->SetTagValue(ElementValue(tag));
                return made;
            };
            auto import = element(21);
            const std::pair<int32_t, ElementValue> children[] = {
                {22, ElementValue(vendor)}, {23, ElementValue(workflow)}, {24, ElementValue(masked)},
                {25, ElementValue(int32_t{1})}};
            for (const auto& [tag, value] : children) {
                auto child = element(tag);
                child->SetContent(value);
                import->AddElement(std::move(child));
            }
            // The children are in place before this move, which leaves the local pointer empty, so
            // nothing can be added through it afterwards.
            qualifier->GetRoot()->AddElement(std::move(import));
            request.SetActionQualifier(kUpdateQualifierSyntax, *qualifier);
        };
    };
    const int64_t before = server_->Catalogue().GetRecordCount();
    // 4 is inactive, 77 unknown: refused before anything is stored.
    for (int32_t vendor : {4, 77}) {
        EXPECT_FALSE(Send(alice, 1, Book("Qqrefusedorder"), order(vendor, 1, false)).GetSuccess()) << vendor;
        // The diagnostic names the vendor, so the same check covers the inactive and the unknown
        // one: for 77 it reads "224 vendor 77 is not an active vendor".
        EXPECT_EQ(Conditions(), std::vector<std::string>{"224 vendor " + std::to_string(vendor) +
                                                         " is not an active vendor"});
    }
    EXPECT_EQ(server_->Catalogue().GetRecordCount(), before);

    ASSERT_TRUE(Send(alice, 1, Book("Qqordered"), order(101, 1, true)).GetSuccess());
    const int64_t ordered = Stored();
    // The masked flag of the order reaches the stored title itself, not only the order kept beside
    // it.
    EXPECT_TRUE(server_->Catalogue().GetCopies(ordered).Masked);
    // Vendor -1 stands for no vendor and passes the check that refused 4 and 77. Workflow 2 makes
    // this one a purchase request. Bob's order below sends vendor 0, which is accepted as well.
    ASSERT_TRUE(Send(alice, 1, Book("Qqrequested"), order(-1, 2, false)).GetSuccess());
    const int64_t requested = Stored();
    // Bob may not mask: his record stays unmasked whatever he sends.
    TClient& bob = Client("bob", "builder");
    ASSERT_TRUE(Send(bob, 1, Book("Qqbobsorder"), order(0, 1, true)).GetSuccess());
    const int64_t bobs = Stored();
    EXPECT_FALSE(server_->Catalogue().GetCopies(bobs).Masked);

    const std::vector<TImportedOrder> orders = ImportedOrders(server_->Catalogue());
    // An assertion, because the lines below index the list: a shorter one has to end the test
    // here. Three is also the proof that the two refused sends left no order behind. The orders
    // are expected in the order they were sent.
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_EQ(orders[0].Record, ordered);
    EXPECT_EQ(orders[0].Vendor, 101);
    EXPECT_EQ(orders[0].Workflow, 1);
    EXPECT_TRUE(orders[0].Masked);
    EXPECT_EQ(orders[0].Destination, 1);
    EXPECT_EQ(orders[1].Record, requested);
    EXPECT_EQ(orders[1].Vendor, -1);
    EXPECT_EQ(orders[1].Workflow, 2);
    EXPECT_EQ(orders[2].Record, bobs);
    EXPECT_EQ(orders[2].User, "bob");
    // The vendor of an imported order also answers as the depositor of its title.
    EXPECT_EQ(DepositorOf(server_->Catalogue(), ordered), 101);
}

}  // namespace
}  // namespace halvex::server
