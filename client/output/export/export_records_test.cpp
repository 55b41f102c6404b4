// The record data sets through the real connection to the stand-in server:
// completing a result set in presents of at most 1000, a busy session and a
// cancel between presents, the index rules, the heading of a displayed
// record, the data set of each record kind, the items search and the
// combined form of FRBR records.

#include "client/output/export/export_data_sets.h"

#include <gtest/gtest.h>

#include "client/output/export/generator_test_support.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/connection/session.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/search_messages.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue.h"
#include "server/client_test_support.h"
#include "server/demo_data.h"
#include "server/catalogue/frbr_records.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

constexpr int kUseAny = 1016, kUseRecordNumber = 12101;

// The real connection, with the presents it carried written down.
class TPresentLog : public ISearchConnection {
public:
    // Takes the link over by value and moves it in, so the log shares ownership and the real
    // connection lives at least as long as the log does.
    explicit TPresentLog(ISearchConnectionPtr link) : link_(std::move(link)) {}
    TObject* GetConnectionObject() override { return link_->GetConnectionObject(); }
    std::unique_ptr<TXarMessage> SendRequest(TXarPDU& request) override
    {
        // Notes a present before passing it on, so one that then fails is still on the list.
        // Integers 1 and 2 of the request are its first position and its count: {21, 1000} asks
        // for 21 to 1020. Searches are not noted.
        if (auto* present = dynamic_cast<TXarPresentRequest*>(&request))
            Presents.emplace_back(present->GetInteger(1), present->GetInteger(2));
        return link_->SendRequest(request);
    }
    void SendAsync(TXarPDU& request,
                   std::function<void(TObject*, std::unique_ptr<TXarMessage>)> handler) override
    {
        // Passed on without a note: a present sent this way would not show up in Presents.
        link_->SendAsync(request, std::move(handler));
    }
    bool IsBusy() override { return link_->IsBusy(); }
    std::uint8_t GetServerKind() override { return link_->GetServerKind(); }
    std::string GetDefaultDatabase() override { return link_->GetDefaultDatabase(); }
    std::string GetPreferredRecordSyntax() override { return link_->GetPreferredRecordSyntax(); }
    TResultSetManager& GetResultSetManager() override { return link_->GetResultSetManager(); }

    std::vector<std::pair<int, int>> Presents;

private:
    ISearchConnectionPtr link_;
};

class ExportRecordsTest : public output_test::TStandInTest {
protected:
    // One server runs for the whole suite, while the log is made new in SetUp for each test.
    static void SetUpTestSuite() { StartServer(true); }
    static void TearDownTestSuite() { StopServer(); }
    void SetUp() override
    {
        TStandInTest::SetUp();
        // Wraps the connection of the base class, so the base SetUp has to run first. Searches
        // must be created on log_ for their presents to be seen.
        log_ = std::make_shared<TPresentLog>(SearchConnectionOf(*connection_));
    }
    void TearDown() override
    {
        // The busy test installs a pump that refers to its own local variables. Should that test
        // be left before it removes the pump, this keeps the pump from being called after those
        // variables are gone.
        SetMessagePump(nullptr);
        TStandInTest::TearDown();
    }
    // A keyword search that brought its first `first` records along.
    TAPISearchPtr Search(const std::string& term, int first = 20, int use = kUseAny)
    {
        TAPISearchPtr search = TAPISearch::CreateTermSearch(log_, "Default", first, use, term);
        // The query text is what the data sets give as their title, so the title checks below
        // expect this very wording.
        search->SetQueryText("Keyword: " + term);
        search->Execute();
        // Cleared after Execute, so that the list holds just the presents made from here on. A
        // second Search in a test therefore also drops what was noted for the first.
        log_->Presents.clear();
        return search;
    }
    static int Fetched(TAPISearch& search)
    {
        int fetched = 0;
        // Result positions run from 1 to the result count, and a position not fetched yet gives
        // nullptr. The comparison adds 1 or 0, and an empty result gives 0.
        for (int p = 1; p <= search.GetResultCount(); ++p) fetched += search.FindRecord(p) != nullptr;
        return fetched;
    }

    std::shared_ptr<TPresentLog> log_;
};

TEST_F(ExportRecordsTest, AResultSetCompletesInPresentsOfAtMostAThousand)
{
    TAPISearchPtr search = Search(server::kGeneratedKeyword);
    ASSERT_EQ(search->GetResultCount(), server::kGeneratedRecordCount);
    // Counted before IsComplete runs, because the number of records that came with the search is
    // measured here, not assumed to be the 20 asked for.
    const int n = Fetched(*search);
    TExportSingleBibRecords records(search.get());
    EXPECT_EQ(records.GetRecordCount(), server::kGeneratedRecordCount);
    EXPECT_TRUE(records.IsComplete());
    EXPECT_EQ(Fetched(*search), server::kGeneratedRecordCount);
    // Fetching starts after the records already there and goes on in steps of 1000. With n = 20
    // the presents are {21, 1000}, {1021, 1000} and {2021, count - 2020}; the last asks for just
    // what is left. The list of three holds while between 2001 and 3000 records are missing.
    EXPECT_EQ(log_->Presents,
              (std::vector<std::pair<int, int>>{
                  {n + 1, 1000}, {n + 1001, 1000}, {n + 2001, server::kGeneratedRecordCount - n - 2000}}));
    EXPECT_FALSE(records.IsRetrieving());
    EXPECT_EQ(records.GetTitle(), std::string("Keyword: ") + server::kGeneratedKeyword);
    EXPECT_EQ(records.GetServerName(), connection_->GetName());

    // Nothing to fetch: no present at all.
    TAPISearchPtr none = Search("zzznotaword");
    TExportSingleBibRecords empty(none.get());
    EXPECT_EQ(empty.GetRecordCount(), 0);
    EXPECT_TRUE(empty.IsComplete());
    EXPECT_TRUE(log_->Presents.empty());
}

TEST_F(ExportRecordsTest, ABusySessionAndACancelLeaveTheSetIncomplete)
{
    TAPISearchPtr first = Search(server::kGeneratedKeyword);
    // Both searches go through log_ and so share one session, which is what makes the second set
    // find it busy.
    TAPISearchPtr second = Search(server::kGeneratedKeyword);
    const int n = Fetched(*first);
    ASSERT_EQ(Fetched(*second), n);
    TExportSingleBibRecords running(first.get());
    TExportSingleBibRecords waiting(second.get());
    // While the first set's present runs, the second asks the same session
    // (busy), and the user cancels the first.
    int pumps = 0;
    // Starts as true, so it can become false only through the refused call inside the pump.
    bool secondComplete = true;
    // The pump is called while the reply to the first present is still being read, so this code
    // runs nested inside running.IsComplete() below.
    SetMessagePump([&] {
        // The pump may be called many times during one present; the calls after the first do
        // nothing, so there is one nested request and one cancel.
        if (pumps++ > 0) return;
        secondComplete = waiting.IsComplete();
        EXPECT_TRUE(running.IsRetrieving());
        // The cancel just leaves a request behind. The present under way is read to its end, and
        // the loop stops before the next one.
        running.CancelRetrieval();
    });
    EXPECT_FALSE(running.IsComplete());
    SetMessagePump(nullptr);
    ASSERT_GT(pumps, 0) << "the present was read in one go";
    EXPECT_FALSE(secondComplete);
    // The refused set has sent nothing and gained nothing; it stays as it was and could be
    // completed later.
    EXPECT_EQ(Fetched(*second), n);
    // The cancel took effect after the present that was running.
    EXPECT_EQ(log_->Presents, (std::vector<std::pair<int, int>>{{n + 1, 1000}}));
    // The thousand records of the finished present are kept despite the cancel: with n = 20, 1020
    // are there afterwards.
    EXPECT_EQ(Fetched(*first), n + 1000);
    EXPECT_EQ(running.GetState(), TExportDataSet::dsIdle);
    // A cancel with nothing running changes nothing.
    running.CancelRetrieval();
    EXPECT_EQ(running.GetState(), TExportDataSet::dsIdle);
}

TEST_F(ExportRecordsTest, IndexRulesAndTheHeadingOfADisplayedRecord)
{
    TAPISearchPtr search = Search(server::kGeneratedKeyword);
    TExportSingleBibRecords set(search.get());
    // Turns a call into its error text, or "no error" when it returns, so one comparison checks
    // both that it throws and what it says.
    const auto message = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // The last valid index is count - 1, so the count itself is the first one refused.
    EXPECT_EQ(message([&] { set.GetRecord(server::kGeneratedRecordCount); }), "TExportRecords: index out of bounds");
    EXPECT_EQ(message([&] { set.GetRecord(-1); }), "TExportRecords: index out of bounds");
    // Indexes start at 0 and search positions at 1, so index 2 is position 3.
    EXPECT_EQ(set.GetRecord(2), search->FindRecord(3));

    // A record shown from the result set prints from its search.
    TXarRecord* shown = search->FindRecord(3);
    // No search is passed in: the set learns search and position from the record itself, which is
    // why the title below is the query text.
    TExportSingleBibRecords displayed(shown, connection_);
    EXPECT_EQ(displayed.GetPosition(), 3);
    EXPECT_EQ(displayed.GetRecordCount(), 1);
    EXPECT_EQ(displayed.GetRecord(0), shown);
    EXPECT_EQ(displayed.GetTitle(), std::string("Keyword: ") + server::kGeneratedKeyword);
    EXPECT_EQ(displayed.GetConnection(), connection_);
    EXPECT_TRUE(displayed.IsComplete());
    EXPECT_EQ(message([&] { displayed.GetRecord(1); }),
              "TExportRecords: invalid index (0 required for single record)");
    TPartialPtr<TMARCRec> copy = displayed.GetMARCRecord(0);
    ASSERT_NE(copy, nullptr);
    // A different address shows that the caller got a clone, which it may change without touching
    // the record on display.
    EXPECT_NE(copy.get(), shown->GetMARCRecord());

    // A free record has no query.
    TPartialPtr<TMARCRec> free = shown->GetMARCRecord()->Clone();
    // The clone belongs to no search, so the set falls back on the record and connection given. It
    // does not own the record, which is declared first and so outlives it.
    TExportSingleBibRecords alone(free.get(), connection_);
    EXPECT_EQ(alone.GetTitle(), "Single Record (see below)");
    EXPECT_EQ(alone.GetRecord(0), free.get());
    EXPECT_EQ(alone.GetConnection(), connection_);

    // A set can be built on a null search; the error comes with the first use. IsComplete throws
    // too, where a busy session would make it return false.
    TExportSingleBibRecords nothing(static_cast<TAPISearch*>(nullptr));
    for (const auto& call : std::vector<std::function<void()>>{[&] { nothing.GetRecordCount(); },
                                                              [&] { nothing.GetRecord(0); },
                                                              [&] { nothing.GetTitle(); },
                                                              [&] { nothing.IsComplete(); }})
        EXPECT_EQ(message(call), "TExportRecords: no records. Invalid dataset.");
}

TEST_F(ExportRecordsTest, EachRecordKindHasItsDataSet)
{
    struct TCase {
        char Type;
        char Level;
        int Kind;
        std::string FormatName;  // empty: no data set
    };
    // The kind follows from the two leader characters: 'z' with 'n' is an authority record (1).
    // Kind 3 has an empty name here because no data set is made for it.
    const TCase cases[] = {
        {'a', 'm', 0, "Bibliographic Records"}, {'z', 'n', 1, "Authority Records"},
        {'y', ' ', 2, "Holdings Record"},       {'w', ' ', 3, ""},
        {'P', ' ', 4, "Patron MARC Records"},   {'q', ' ', 5, "Community Information Records"},
        {'l', 'l', 6, "Notes"},
    };
    for (const TCase& c : cases) {
        auto record = MakePartial<TMARCRec>();
        std::string leader = "00000nam a2200000 a 4500";
        // Characters 6 and 7, counted from 0, are the record type and level. For the authority
        // case "00000nam a22..." becomes "00000nzn a22...".
        leader[6] = c.Type;
        leader[7] = c.Level;
        record->SetLeader(leader);
        // The choice of data set rests on the kind, so a wrong kind ends the test here instead of
        // showing up as a wrong format name.
        ASSERT_EQ(record->GetRecordKind(), c.Kind) << c.Type;
        const std::shared_ptr<TExportRecords> data = CreateSingleRecordExport(record.get(), connection_);
        if (c.FormatName.empty()) {
            EXPECT_EQ(data, nullptr) << c.Type;
            continue;
        }
        ASSERT_NE(data, nullptr) << c.Type;
        EXPECT_EQ(data->GetFormatName(), c.FormatName);
        EXPECT_NE(dynamic_cast<TExportSingleMARCRecords*>(data.get()), nullptr);
        EXPECT_EQ(data->GetRecord(0), record.get());
    }
    EXPECT_EQ(CreateSingleRecordExport(nullptr, connection_), nullptr);

    // An empty record is enough, as the loop changes nothing but the child kind between its
    // checks.
    auto title = MakePartial<TMARCRec>();
    TExportBibRecordWithChildren children(title.get(), connection_);
    for (const auto& [kind, name] : std::vector<std::pair<std::string, std::string>>{
             {"I", "Items Menu"}, {"H", "Holdings Menu"}, {"X", "Unspecified dataset type"}, {"", "Unspecified dataset type"}}) {
        children.SetChildKind(kind);
        EXPECT_EQ(children.GetFormatName(), name) << kind;
    }
    TAPISearchPtr many = Search(server::kGeneratedKeyword);
    // A result set is accepted with exactly one hit; this one has thousands, so the constructor
    // throws.
    EXPECT_THROW(TExportBibRecordWithChildren{many.get()}, Exception);
}

TEST_F(ExportRecordsTest, TheItemsSearchAsksItsSyntaxOverTheShownWindow)
{
    struct TCase {
        int Format;
        const char* Syntax;
    };
    // Formats 0 and 2 share one syntax, 4 and 5 share another, and 1 has its own.
    for (const TCase c : {TCase{0, "1.2.840.10003.5.10"}, TCase{1, "1.2.840.10003.5.1000.24.40"},
                          TCase{2, "1.2.840.10003.5.10"}, TCase{4, "1.2.840.10003.5.1"},
                          TCase{5, "1.2.840.10003.5.1"}})
        EXPECT_EQ(TExportBibRecordsWithItems::ItemRecordSyntax(c.Format), c.Syntax) << c.Format;

    TCatalogingRegistryInterface settings;
    // Has to be set before the data set is built, because its constructor picks the record syntax
    // from the user's format and runs the search at once.
    settings.SetBibliographicMARCFormatName("MARC 21");
    TAPISearchPtr search = Search(server::kGeneratedKeyword);
    // The list shows its last ten titles.
    search->SetWindowStart(server::kGeneratedRecordCount - 9);
    TExportBibRecordsWithItems items(search.get());
    TAPISearch* itemSearch = items.GetItemSearch();
    ASSERT_NE(itemSearch, nullptr);
    // The base class now reads the new search, so GetRecord and the count come from the records
    // with items and not from the list's search.
    EXPECT_EQ(items.GetSearch(), itemSearch);
    EXPECT_EQ(itemSearch->GetSearchRequest().GetString(4), "I");
    EXPECT_EQ(itemSearch->GetSearchRequest().GetString(5), "1.2.840.10003.5.10");
    EXPECT_EQ(itemSearch->GetWindowStart(), static_cast<std::uint32_t>(server::kGeneratedRecordCount - 9));
    EXPECT_EQ(itemSearch->GetWindowCount(), 10u);
    EXPECT_EQ(itemSearch->GetState(), ssReady);
    EXPECT_EQ(itemSearch->GetResultCount(), server::kGeneratedRecordCount);
    EXPECT_EQ(items.GetFormatName(), "");
    // The last title is there without a call to IsComplete: the constructor has already fetched
    // the window.
    EXPECT_NE(itemSearch->FindRecord(server::kGeneratedRecordCount), nullptr);
    EXPECT_NE(dynamic_cast<TMARCRec*>(itemSearch->FindRecord(server::kGeneratedRecordCount)), nullptr);
}

// Builds a full record with author, title and imprint. Stored as FRBR entities, its author (100)
// is not in the manifestation, which lets the test tell the combined form from the shown one.
std::string ManifestationSource()
{
    server::TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    // A fixed-length field of 40 characters, read by position, so the blanks count.
    record.Set("008", "990101s1990    xx            000 0 eng d");
    record.Fields.push_back({"100", server::DataField("1 ", {{'a', "Verne, Jules."}})});
    record.Fields.push_back({"245", server::DataField("10", {{'a', "Voyage au centre de la terre"}})});
    record.Fields.push_back({"260", server::DataField("  ", {{'a', "Paris"}, {'b', "Hetzel"}})});
    return server::BuildIso(record);
}

TEST_F(ExportRecordsTest, AnFRBRManifestationPrintsCombinedOrAsItIs)
{
    const int64_t id = server::StoreAsFRBREntities(server_->Catalogue(), -1, ManifestationSource());
    ASSERT_GT(id, 0);
    TAPISearchPtr search = Search(std::to_string(id), 1, kUseRecordNumber);
    ASSERT_EQ(search->GetResultCount(), 1);
    TXarRecord* shown = search->FindRecord(1);
    ASSERT_NE(shown, nullptr);
    // Without this check, finding the author in the combined record below would prove nothing.
    ASSERT_EQ(shown->GetMARCRecord()->FindTag(100, 0), nullptr);

    // The second search, for the combined form, runs inside this constructor; afterwards GetRecord
    // gives the record the set keeps for itself.
    TExportSingleBibRecords combined(shown, connection_);
    TMARCRec* printed = combined.GetRecord(0)->GetMARCRecord();
    ASSERT_NE(printed, nullptr);
    EXPECT_NE(printed, shown->GetMARCRecord());
    ASSERT_NE(printed->FindTag(100, 0), nullptr);
    EXPECT_EQ(printed->FindTag(100, 0)->GetSubfield('a', 0), "Verne, Jules.");
    EXPECT_EQ(combined.GetConnection(), connection_);

    // The combined form cannot be found: the record given is printed.
    ASSERT_NE(shown->GetMARCRecord()->FindTag(1, 0), nullptr);
    // Changes the control number in the client's copy to one the catalogue does not have, so that
    // the search for the combined form finds nothing.
    shown->GetMARCRecord()->FindTag(1, 0)->SetData("99999999");
    // Registered before the data set is built, because the message appears during construction.
    // The Pending check afterwards shows that it really came up.
    Responder().ExpectMessage(ui::mrOk, "An attempt to obtain an unFRBRized (combined) version of the record failed.");
    TExportSingleBibRecords asItIs(shown, connection_);
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_EQ(asItIs.GetRecord(0), shown);
    // The record given still belongs to its search, so the title is the query text and not the one
    // for a free record.
    EXPECT_EQ(asItIs.GetTitle(), "Keyword: " + std::to_string(id));
}

}  // namespace
}  // namespace halvex
