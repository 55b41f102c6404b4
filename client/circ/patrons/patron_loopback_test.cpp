// The demo patrons of the stand-in server through the client's real
// connection: opened from "DEFAULT-P", converted to fields and back without
// loss, their secrets kept out of the protocol trace and of dump copies, and
// the same records as yaz-client shows them.

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "client/circ/patrons/patron_test_support.h"
#include "client/protocol/records/globals.h"
#include "client/protocol/records/circulation/patron_secrets.h"
#include "client/protocol/records/trace_test_support.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

using namespace patron_test;
using server::testing::TClient;
using server::testing::TTestServer;

// Every (tag, code) that holds a secret, with its values.
std::multiset<std::string> Secrets(const TMARCRec& record)
{
    // A multiset, because the same secret may stand in more than one field. Each entry reads
    // tag$code=value, which the tests split again at the first equals sign.
    std::multiset<std::string> values;
    for (int i = 0; i < record.GetTagCount(); ++i) {
        const TMARCTag* tag = record.GetTag(i);
        // This skips tags where neither $a nor $b is secret; the loop below then asks again for
        // each subfield, since a tag may mix secret and ordinary ones.
        if (!TPatronSecrets::IsSecretSubfield(tag->GetTagNumber(), 'b') &&
            !TPatronSecrets::IsSecretSubfield(tag->GetTagNumber(), 'a'))
            continue;
        for (int s = 0; s < tag->GetSubfieldCount(); ++s)
            if (TPatronSecrets::IsSecretSubfield(tag->GetTagNumber(), tag->GetSubfieldCodeAt(s)) &&
                !tag->GetSubfieldAt(s).empty())
                values.insert(tag->GetTagCode() + "$" + tag->GetSubfieldCodeAt(s) + "=" + tag->GetSubfieldAt(s));
    }
    return values;
}

// One server with its demo patrons serves the whole suite, while each test gets its own
// connection. Tests change the records they extracted on the client side and do not send them
// back, so they do not depend on their order.
class PatronLoopback : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server_ = new TTestServer();
        patrons_ = server_->Catalogue().Circulation().LoadDemo();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        // With no patrons the loop over the ids would run zero times and pass without testing
        // anything.
        ASSERT_GT(patrons_, 0);
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        client_ = std::make_unique<TClient>(server_->Port(), "alice", "secret");
        // What the builders read; the shell stores these from the init response.
        client_->Connection().RequestParameters(pkGeneral, {7, 22, 76, 77, 78, 79, 80, 81, 82, 87, 97});
        // Parameter 97 is the last one requested above; if it is missing, the converters would
        // work without their settings and fail in less obvious ways.
        ASSERT_NE(client_->Connection().GetConfigurationParameter(pkGeneral, 97), nullptr);
    }
    void TearDown() override
    {
        // The client goes first, so the search UI is still in place while the connection closes.
        client_.reset();
        SetSearchUI(nullptr);
    }

    // The patron as the patron windows open it: "105:" and the id under use 12.
    TPartialPtr<TXarRecord> Open(int64_t id)
    {
        auto search = TAPISearch::CreateTermSearch(client_->Link(), "DEFAULT-P", 1, 12, "105:" + std::to_string(id));
        search->Execute();
        // No hit and several hits both give null, which the tests assert against before they use
        // the record.
        if (search->GetResultCount() != 1) return nullptr;
        return search->ExtractRecord(1);
    }

    static TTestServer* server_;
    static int patrons_;
    std::unique_ptr<TClient> client_;
};

TTestServer* PatronLoopback::server_ = nullptr;
int PatronLoopback::patrons_ = 0;

TEST_F(PatronLoopback, EachDemoPatronConvertsAndUpdatesWithoutLoss)
{
    // Ids are taken to run from 1 to the number of loaded patrons without gaps.
    for (int64_t id = 1; id <= patrons_; ++id) {
        SCOPED_TRACE("patron " + std::to_string(id));
        auto opened = Open(id);
        ASSERT_NE(opened, nullptr);
        TMARCRec* record = opened->GetMARCRecord();
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->GetRecordKind(), kRecordKindPatron);
        // Taken before the first update, as the converter changes this same record in place.
        const auto secrets = Secrets(*record);
        ASSERT_FALSE(secrets.empty());

        TPatronConverter converter(&client_->Connection());
        auto fields = converter.FromMARC(*record, 1);
        // The fields hold a marker instead of the encrypted value, so a save has to leave or
        // restore the record's own token; the check after the update relies on that.
        EXPECT_EQ(fields->GetLoadedPassword(), kEncryptedValueMarker);
        EXPECT_EQ(fields->GetLoadedPIN(), kEncryptedValueMarker);
        const std::string read = Describe(*fields);
        // The first eight characters of 008 are left out of the comparison; the rest must come
        // through the update unchanged.
        const std::string fixed = ControlTextOf(*record, 8).substr(8);
        SaveAsTheEditorsDo(*fields);
        converter.UpdateMARC(*record, *fields, 1, false);
        record->RemoveEmptyFields();
        EXPECT_EQ(ControlTextOf(*record, 8).substr(8), fixed);
        // The tokens are back where they were (the password's also in a
        // second card's 015).
        for (const std::string& secret : secrets) EXPECT_GE(Secrets(*record).count(secret), 1u) << secret;
        auto again = converter.FromMARC(*record, 1);
        // The first update is compared by what the fields say, not by octets, so a difference in
        // form alone does not fail here.
        EXPECT_EQ(DescriptionDifference(read, Describe(*again)), "");
        SaveAsTheEditorsDo(*again);
        converter.UpdateMARC(*record, *again, 1, false);
        // From the second write on the octets must hold still: reading and writing once more has
        // to give the same record, apart from the write date.
        const std::string second = OctetsWithoutWriteDate(*record);
        auto third = converter.FromMARC(*record, 1);
        SaveAsTheEditorsDo(*third);
        converter.UpdateMARC(*record, *third, 1, false);
        EXPECT_EQ(OctetsWithoutWriteDate(*record), second);
    }
}

TEST_F(PatronLoopback, WhatTheFirstPatronCarriesSurvivesAnUpdate)
{
    auto opened = Open(1);
    ASSERT_NE(opened, nullptr);
    TMARCRec& record = *opened->GetMARCRecord();
    TPatronConverter converter(&client_->Connection());
    auto fields = converter.FromMARC(record, 1);
    // The 042 $b of this patron is no readable date, so the field is 0. The update must still keep
    // the original text, as checked below.
    EXPECT_EQ(fields->GetExpirationDate(), 0);
    EXPECT_EQ(fields->GetHomeLibraryName(), "Main");
    EXPECT_TRUE(fields->HasBlock("05"));
    EXPECT_TRUE(fields->HasBlock("17"));
    EXPECT_TRUE(fields->HasBlock("30"));
    EXPECT_EQ(fields->GetHistory()->GetPreviousChangeOperator3(), "alice");
    // The last name is the one value edited on purpose; what is checked after the update must
    // otherwise be as it was loaded.
    fields->SetLastName("Reader-Smith");
    SaveAsTheEditorsDo(*fields);
    converter.UpdateMARC(record, *fields, 1, false);
    record.RemoveEmptyFields();
    EXPECT_EQ(record.FindTag(42, 0)->GetSubfield('b', 0), "2O3O1231");
    // Month 13 and day 45 make no date, and this text too must come back as it was.
    EXPECT_EQ(record.FindTag(43, 0)->GetSubfield('d', 0), "2024-13-45");
    // The second indicator "4" has no caption of its own, so the note would lose it if indicators
    // were saved by caption.
    EXPECT_EQ(record.FindTagByIndicators(501, "04", 0) != nullptr, true);
    EXPECT_EQ(ControlTextOf(record, 7).substr(0, 17), "00001000000000001");
    int otherInstitution = 0;
    // Each comparison adds 0 or 1. The total must be 1: the other institution's field is neither
    // dropped nor doubled.
    for (int i = 0; i < record.CountTags(247); ++i)
        otherInstitution += record.FindTag(247, i)->GetSubfield('5', 0) == "Halvex County Library";
    EXPECT_EQ(otherInstitution, 1);
    EXPECT_EQ(record.FindTag(100, 0)->GetSubfield('a', 0), "Reader-Smith");
}

TEST_F(PatronLoopback, NoSecretInTheTraceOrADumpCopy)
{
    // The connection handler installed the trace's mask.
    auto logger = std::make_shared<TMemoryLogger>();
    // The logger is in place just while the patron is opened, so the trace covers that search and
    // its record.
    SetLogger(logger);
    auto opened = Open(1);
    SetLogger(nullptr);
    ASSERT_NE(opened, nullptr);
    TMARCRec& record = *opened->GetMARCRecord();
    const auto secrets = Secrets(record);
    // Guards the loops below, which would pass on an empty set.
    ASSERT_GE(secrets.size(), 3u);
    const std::string trace = logger->GetText();
    // The name must be in the trace, or the absence of the secrets would prove nothing.
    ASSERT_TRUE(test::TraceShows(trace, record.FindTag(100, 0)->GetSubfield('a', 0)));
    for (const std::string& secret : secrets)
        EXPECT_FALSE(test::TraceShows(trace, secret.substr(secret.find('=') + 1))) << secret;

    // Stripping works on a clone, because the masking below still needs the secrets in the record
    // itself.
    auto copy = record.Clone();
    TPatronSecrets::Strip(*copy);
    EXPECT_TRUE(Secrets(*copy).empty());
    // Searching the raw octets also finds a secret value that was left in a field Secrets does not
    // look at.
    const std::string octets = Octets(*copy);
    for (const std::string& secret : secrets)
        EXPECT_EQ(octets.find(secret.substr(secret.find('=') + 1)), std::string::npos) << secret;
    // Masking keeps the subfields and replaces their values, so Secrets still lists them, each now
    // with the stars.
    TPatronSecrets::Mask(record);
    for (const std::string& secret : Secrets(record)) EXPECT_EQ(secret.substr(secret.find('=') + 1), "*****");
}

TEST_F(PatronLoopback, YazClientFindsThePatron)
{
    // The query is the one Open sends, attribute 12 with "105:" and the id, here typed into a
    // separate client program.
    const auto result = server::testing::RunYazClient("auth alice secret\n" + server_->OpenCommand() +
                                                      "\nbase DEFAULT-P\nfind @attr 1=12 105:3\nshow 1\n");
    EXPECT_NE(result.Output.find("Number of hits: 1"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("Young"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("enc1:"), std::string::npos) << result.Output;
    // The PIN is never sent; yaz-client's own timings ("Elapsed: 0.003333") are no record.
    std::string shown;
    std::istringstream lines(result.Output);
    // The test for position 0 drops a line just when it begins with the word, so record lines stay
    // in the searched text.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Elapsed:", 0) != 0) shown += line + '\n';
    EXPECT_EQ(shown.find("3333"), std::string::npos) << result.Output;
    // An id no demo patron has must give zero hits, which shows that the single hit above came
    // from the id.
    const auto none = server::testing::RunYazClient("auth alice secret\n" + server_->OpenCommand() +
                                                    "\nbase DEFAULT-P\nfind @attr 1=12 105:999\n");
    EXPECT_NE(none.Output.find("Number of hits: 0"), std::string::npos) << none.Output;
}

}  // namespace
}  // namespace halvex
