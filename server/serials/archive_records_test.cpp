// Archived versions on the stand-in: every replace or delete of a title
// through the Update service keeps the version it replaced, and
// "DEFAULT-ARCHIVE" lists them and gives each one's MARC form, read here by
// yaz-client.

#include "server/serials/archive_records.h"

#include <gtest/gtest.h>

#include "client/protocol/cat/es_update.h"
#include "client/protocol/xar_pdu.h"
#include "server/catalogue/cat_updates.h"
#include "server/client_test_support.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

// A negative id leaves out the 001, for a record that has no number yet.
std::string ArchiveIso(int64_t id, const std::string& title)
{
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    if (id >= 0) record.Set("001", std::to_string(id));
    record.Set("245", DataField("10", {{'a', title}}));
    return BuildIso(record);
}

// Sends one change through the Update service and returns whether it reported success. Action 2
// replaces and 3 deletes; a delete sends no record, only the id.
bool Stored(testing::TClient& client, int action, int64_t id, const std::string& title)
{
    auto reply = client.Update(action, std::to_string(id), action == 3 ? "" : ArchiveIso(id, title));
    return TExtendedServicesValidator(dynamic_cast<TXarPDU*>(reply.get())).GetSuccess();
}

TEST(ArchiveRecords, ReplacesAndTheDeleteKeepTheVersionsTheyReplace)
{
    testing::TTestServer server;
    // Two users, so that the test can tell who replaced a version from who wrote it.
    testing::TClient bob(server.Port(), "bob", "builder");
    testing::TClient alice(server.Port(), "alice", "secret");
    // Stored directly in the catalogue and not through the service, so the title starts without
    // versions.
    const int64_t id = server.Catalogue().StoreRecord(-1, ArchiveIso(-1, "Zqarchone"));
    // Gives the first text an XML form, which has to turn up in the version kept by the first
    // replace.
    KeepRecordXml(server.Catalogue(), id, "<record>one</record>");
    EXPECT_FALSE(HasArchivedVersions(server.Catalogue(), id));
    ASSERT_TRUE(Stored(bob, 2, id, "Zqarchtwo"));
    ASSERT_TRUE(Stored(alice, 2, id, "Zqarchthree"));
    std::vector<TArchivedVersion> versions = ArchivedVersions(server.Catalogue(), id);
    // Two replaces leave two versions. "Zqarchthree" is the current record and not in the archive
    // yet.
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_EQ(ParseIso(versions[0].Marc)->Subfield("245", 'a'), "Zqarchone");
    EXPECT_EQ(versions[0].Xml, "<record>one</record>");
    // The user is the one who made the change: bob replaced "Zqarchone", so its version carries
    // his name.
    EXPECT_EQ(versions[0].User, "bob");
    EXPECT_EQ(ParseIso(versions[1].Marc)->Subfield("245", 'a'), "Zqarchtwo");
    EXPECT_EQ(versions[1].User, "alice");
    // "yyyy-mm-dd hh:nn:ss" is 10 + 1 + 8 = 19 characters.
    EXPECT_EQ(versions[1].At.size(), 19u);
    // A refused replace keeps nothing: the record is not there.
    EXPECT_FALSE(Stored(alice, 2, id + 100000, "Zqarchnone"));
    EXPECT_TRUE(ArchivedVersions(server.Catalogue(), id + 100000).empty());
    // The delete keeps the last one.
    ASSERT_TRUE(Stored(alice, 3, id, ""));
    // The versions are found by the title's number in their own table, so they can still be read
    // after the title is gone.
    versions = ArchivedVersions(server.Catalogue(), id);
    ASSERT_EQ(versions.size(), 3u);
    EXPECT_EQ(ParseIso(versions[2].Marc)->Subfield("245", 'a'), "Zqarchthree");
}

// Checks the archive from outside, over the protocol: a title search listed in GRS-1, an archive
// number read as MARC, and a search by a use the archive does not have.
TEST(ArchiveRecordsYaz, YazClientListsTheVersionsAndReadsAMARCForm)
{
    testing::TTestServer server;
    testing::TClient alice(server.Port(), "alice", "secret");
    const int64_t id = server.Catalogue().StoreRecord(-1, ArchiveIso(-1, "Zqyazfirst"));
    ASSERT_TRUE(Stored(alice, 2, id, "Zqyazsecond"));
    ASSERT_TRUE(Stored(alice, 2, id, "Zqyazthird"));
    const std::vector<TArchivedVersion> versions = ArchivedVersions(server.Catalogue(), id);
    ASSERT_EQ(versions.size(), 2u);
    // The auth line stands before the open because yaz-client sends the credentials in its Init
    // request. Use 12 with the title's number should hit one version for each replace.
    const auto listed = testing::RunYazClient("auth alice/secret\n" + server.OpenCommand() +
                                              "\nbase DEFAULT-ARCHIVE\nformat grs-1\nfind @attr 1=12 " +
                                              std::to_string(id) + "\nshow 1+2\nclose\n");
    ASSERT_EQ(listed.ExitCode, 0) << listed.Output;
    EXPECT_NE(listed.Output.find("Number of hits: 2"), std::string::npos) << listed.Output;
    EXPECT_NE(listed.Output.find("alice"), std::string::npos) << listed.Output;
    EXPECT_NE(listed.Output.find(kArchiveSchemaOid), std::string::npos) << listed.Output;
    // Asks by archive number, not title number. Of the two versions, [1] is the text that the
    // second replace took away.
    const auto marc = testing::RunYazClient("auth alice/secret\n" + server.OpenCommand() +
                                            "\nbase DEFAULT-ARCHIVE\nformat usmarc\nfind @attr 1=6051 " +
                                            std::to_string(versions[1].Number) + "\nshow 1\nclose\n");
    ASSERT_EQ(marc.ExitCode, 0) << marc.Output;
    EXPECT_NE(marc.Output.find("Zqyazsecond"), std::string::npos) << marc.Output;
    // "Zqyazthird" is the live record; finding it would mean the catalogue's current text was
    // presented instead of the archived one.
    EXPECT_EQ(marc.Output.find("Zqyazthird"), std::string::npos) << marc.Output;
    // Another use is refused.
    const auto refused = testing::RunYazClient("auth alice/secret\n" + server.OpenCommand() +
                                               "\nbase DEFAULT-ARCHIVE\nfind @attr 1=4 Zqyazfirst\nclose\n");
    // Use 4 is neither 12 nor 6051, so SearchArchive throws 114 and the client prints it.
    EXPECT_NE(refused.Output.find("114"), std::string::npos) << refused.Output;
}

}  // namespace
}  // namespace halvex::server
