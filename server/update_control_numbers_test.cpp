// A record's control number through Update: a replace keeps the 001 the
// record has, whatever the client sends in it (a record sent again after a
// lost answer, an authority presented with its record id in 001), so that
// whoever names the record by it still finds it; an insert gets a new one.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "server/catalogue/heading_service.h"
#include "server/catalogue/regoffice_demo.h"
#include "server/client_test_support.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

using testing::TClient;
using testing::TTestServer;

std::string ControlNumber(TCatalogue& catalogue, int64_t id)
{
    const std::optional<TIsoRecord> record = ParseIso(catalogue.GetRecord(id));
    const TIsoField* control = record ? record->Find("001") : nullptr;
    return control ? control->Data : "";
}

std::string WithNote(const std::string& iso, const std::string& tag, const std::string& text)
{
    std::optional<TIsoRecord> record = ParseIso(iso);
    if (!record) return "";
    record->Fields.push_back({tag, DataField("  ", {{'a', text}})});
    return BuildIso(*record);
}

TEST(UpdateControlNumbers, AReplaceKeepsTheRecordsNumberAnInsertGetsANewOne)
{
    TTestServer server;
    TCatalogue& catalogue = server.Catalogue();
    AddDemoPublisherAuthorities(catalogue);
    // A loaded title whose 001 ends in the number of another title: once
    // its own 001 is gone, that number names the other one.
    TIsoRecord loaded;
    loaded.Leader = "00000nam a2200000 a 4500";
    loaded.Fields = {{"001", "0"}, {"245", DataField("10", {{'a', "Another title"}})}};
    const int64_t other = catalogue.StoreRecord(-1, BuildIso(loaded));
    ASSERT_GT(other, 0);
    const std::string loadedNumber = "hxkeep" + std::to_string(other);
    loaded.Fields = {{"001", loadedNumber}, {"245", DataField("10", {{'a', "Kept number title"}})}};
    catalogue.LoadRecords(BuildIso(loaded));
    const int64_t title = catalogue.RecordOfControlNumber(loadedNumber);
    ASSERT_GT(title, 0);
    ASSERT_NE(title, other);
    const std::string otherBefore = catalogue.GetRecord(other);

    struct TCase {
        const char* Name;
        int Action;
        int64_t Record;      // the record replaced; -1 for an insert
        bool Presented;      // sent as a search presents it (an authority's record id in 001)
        std::string Number;  // the 001 the stored record has after each save
        int Saves;           // sent again as first sent, as after a lost answer
    };
    const int64_t harbour = PublisherRecord(catalogue, kHarbourEnglishNumber);
    const int64_t lotus = PublisherRecord(catalogue, kLotusEnglishNumber);
    ASSERT_GT(harbour, 0);
    ASSERT_GT(lotus, 0);
    const TCase cases[] = {
        {"a title replaced twice with the 001 it was fetched with", 2, title, false, loadedNumber, 2},
        {"a publisher edited after View Authority", 2, harbour, true, kHarbourEnglishNumber, 1},
        {"a publisher given an ISBN prefix", 2, lotus, true, kLotusEnglishNumber, 1},
        {"a copy of a title saved as a new record", 1, -1, false, "", 1},
    };
    TClient client(server.Port(), "alice", "secret");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const int64_t before = catalogue.GetRecordCount();
        const int64_t source = c.Record >= 0 ? c.Record : title;
        std::string iso = catalogue.GetRecord(source);
        if (c.Presented) iso = PresentedAuthority(catalogue, source, iso);
        iso = WithNote(iso, c.Presented ? "920" : "500", "Changed by the update test");
        const std::optional<TIsoRecord> sent = ParseIso(iso);
        ASSERT_TRUE(sent);
        // The editor names the record by the 001 it holds.
        const std::string id = c.Action == 1 ? "000000000" : sent->Find("001")->Data;
        int64_t stored = -1;
        for (int save = 0; save < c.Saves; ++save) {
            const std::unique_ptr<TXarMessage> reply = client.Update(c.Action, id, iso);
            TExtendedServicesValidator validator(dynamic_cast<const TXarPDU*>(reply.get()));
            ASSERT_TRUE(validator.GetSuccess()) << validator.GetRecordNote();
            stored = std::stoll(validator.GetRecordId());
        }
        if (c.Record >= 0) {
            EXPECT_EQ(stored, c.Record);
            EXPECT_EQ(catalogue.GetRecordCount(), before);
            EXPECT_EQ(ControlNumber(catalogue, stored), c.Number);
        } else {
            // A new record gets a number of its own, never the one it was copied with.
            EXPECT_EQ(catalogue.GetRecordCount(), before + 1);
            EXPECT_EQ(ControlNumber(catalogue, stored), std::to_string(stored));
            EXPECT_EQ(catalogue.RecordOfControlNumber(loadedNumber), title);
        }
        EXPECT_NE(catalogue.GetRecord(stored).find("Changed by the update test"), std::string::npos);
    }
    EXPECT_EQ(catalogue.GetRecord(other), otherBefore);
    EXPECT_EQ(PublisherRecord(catalogue, kHarbourEnglishNumber), harbour);
    EXPECT_EQ(PublisherRecord(catalogue, kLotusEnglishNumber), lotus);
    // An outside client finds the publisher by its number after the save.
    const auto found = testing::RunYazClient("auth alice/secret\n" + server.OpenCommand() +
                                             "\nfind @attr 1=12102 880004\nclose\n");
    ASSERT_EQ(found.ExitCode, 0) << found.Output;
    EXPECT_NE(found.Output.find("Number of hits: 1"), std::string::npos) << found.Output;
}

// The same title loaded twice (as the demo's files hold one): the second
// copy gets a number of its own, so that saving either one replaces it and
// not the other.
TEST(UpdateControlNumbers, ATitleLoadedTwiceGetsANumberOfItsOwnAndEachIsReplacedAlone)
{
    TTestServer server;
    TCatalogue& catalogue = server.Catalogue();
    TIsoRecord title;
    title.Leader = "00000nam a2200000 a 4500";
    title.Fields = {{"001", "   hx0000twice "}, {"245", DataField("10", {{'a', "Twice loaded title"}})}};
    ASSERT_EQ(catalogue.LoadRecords(BuildIso(title) + BuildIso(title)), 2);
    const TRecordIds all = catalogue.AllRecords();
    ASSERT_GE(all.size(), 2u);
    const int64_t first = all[all.size() - 2], second = all.back();
    EXPECT_EQ(ControlNumber(catalogue, first), "   hx0000twice ");
    EXPECT_EQ(ControlNumber(catalogue, second), std::to_string(second));
    EXPECT_EQ(catalogue.RecordOfControlNumber("   hx0000twice "), first);

    TClient client(server.Port(), "alice", "secret");
    for (const int64_t id : {second, first}) {
        const std::string note = "Saved as " + std::to_string(id);
        const std::string iso = WithNote(catalogue.GetRecord(id), "500", note);
        const std::unique_ptr<TXarMessage> reply = client.Update(2, ParseIso(iso)->Find("001")->Data, iso);
        TExtendedServicesValidator validator(dynamic_cast<const TXarPDU*>(reply.get()));
        ASSERT_TRUE(validator.GetSuccess()) << validator.GetRecordNote();
        EXPECT_EQ(validator.GetRecordId(), std::to_string(id));
    }
    EXPECT_NE(catalogue.GetRecord(first).find("Saved as " + std::to_string(first)), std::string::npos);
    EXPECT_EQ(catalogue.GetRecord(first).find("Saved as " + std::to_string(second)), std::string::npos);
    EXPECT_NE(catalogue.GetRecord(second).find("Saved as " + std::to_string(second)), std::string::npos);
    EXPECT_EQ(catalogue.GetRecord(second).find("Saved as " + std::to_string(first)), std::string::npos);
}

}  // namespace
}  // namespace halvex::server
