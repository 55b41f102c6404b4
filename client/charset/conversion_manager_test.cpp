// Conversion of records arriving from other servers, through the record
// factory's conversion hook.

#include "client/charset/conversion_manager.h"

#include <gtest/gtest.h>

#include "client/charset/charset_test_support.h"
#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/records_test_support.h"
#include "client/protocol/search_messages.h"
#include "utilities/char_mapper.h"
#include "utilities/charset_table.h"

namespace halvex {
namespace {

using namespace charset_test;

std::string Capture(const std::string& name) { return ReadFile(std::string(HALVEX_SHARED_DATA) + "/z3950/" + name); }

// Connects a handler, a manager and an error collector to the program-wide hooks for one test.
// Records then travel through the same hook as in the program, and each test starts with no
// connections and no converters.
class ConversionManagerTest : public ::testing::Test {
protected:
    ConversionManagerTest() {
        SetConnectionHandler(&Handler);
        InstallConversionManager(Manager);
        // Collects the mapper's error texts so that tests can count them.
        TCharMapper::OnError = [this](const std::string& text) { Errors.push_back(text); };
    }
    ~ConversionManagerTest() override {
        // The hooks are cleared in the destructor body, while the members still exist: the error
        // hook writes to Errors, and the handler was registered by its address.
        TCharMapper::OnError = nullptr;
        InstallConversionManager(nullptr);
        SetConnectionHandler(nullptr);
    }

    // A connection to the own server or to another one, with the entry's set.
    TConnection* Connect(const std::string& name, bool ownServer, const std::string& characterSet) {
        TConnectionSettings server;
        server.Name = name;
        server.Address = "127.0.0.1";
        server.DefaultCharacterSet = characterSet;
        TConnection* connection = Handler.AddConnection(server, false);
        // A captured initialize response serves as template. The text put at index 6 is what
        // differs between the own server and another one.
        TBERValue init = DecodePDU(Capture("02-initResponse-accept-v3.ber"));
        init.GetAlternative()[6] = TBERValue::Text(ownServer ? "Halvex Server" : "YAZ", TTagKind::TTbPChar);
        init.GetAlternative()[1] = TBERValue::Text("yyy", TTagKind::TTbBits);
        // The edited value is encoded and decoded again, so the response is built from octets just
        // as one received from a server.
        TXarInitializeResponse response(connection, DecodePDU(EncodePDU(init)));
        connection->SetInitializeResponse(response);
        return connection;
    }

    // A record as a response hands it out: owned by the connection, then the hook.
    TPartialPtr<TMARCRec> Arrive(const std::string& title, TConnection* connection) {
        auto record = TMARCRecFactory::CreateRecord(Marc8Record(title), kMARC21RecordSyntax);
        // The owner is set before the hook runs, which is the order the manager's interface
        // expects.
        record->SetOwner(connection);
        ConvertMARCRecord(*record, connection);
        return record;
    }

    // The raw subfield is read so that blanks at the edges stay visible to the comparison.
    static std::string Title(const TMARCRec& record) { return record.FindTag(245, 0)->GetRawSubfield('a', 0); }

    // Declared first and therefore destroyed last, so the record settings outlast the handler and
    // the manager.
    test::TSettingsScope Settings{'$', kFormatMARC21};
    TConnectionHandler Handler;
    std::shared_ptr<TConversionManager> Manager = std::make_shared<TConversionManager>();
    std::vector<std::string> Errors;
};

TEST_F(ConversionManagerTest, ConvertsOnlyRecordsOfOtherServersInAnotherSet) {
    // MARC-8 writes the acute accent (0xE2) before its letter, UTF-8 after.
    const std::string marc8 = "Caf\xE2" "e ";
    // The accent becomes the combining character U+0301 (CC 81) after the e, not a single composed
    // letter, so the text grows from 6 to 7 bytes.
    const std::string utf8 = "Cafe\xCC\x81 ";
    // The rows after the first change the set or the server, and each of them must leave the
    // record alone. The unknown set passes the manager's own checks and is turned away only in
    // ConvertRecord.
    struct {
        const char* name;
        bool ownServer;
        const char* characterSet;
        bool converted;
    } cases[] = {
        {"other MARC-8", false, "MARC-8", true},
        {"other UTF8", false, "UTF8", false},
        {"own MARC-8", true, "MARC-8", false},
        {"other unknown set", false, "KOI-7", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = Arrive(marc8, Connect(c.name, c.ownServer, c.characterSet));
        EXPECT_EQ(Title(*record), c.converted ? utf8 : marc8);  // the edge blank is data
        // Leader/09 changes from blank to a only together with the text; a mark without a
        // conversion would misstate the coding.
        EXPECT_EQ(record->GetLeader()[9], c.converted ? 'a' : ' ');
        EXPECT_EQ(record->FindTag(1, 0)->GetData(), "rec1");
    }
    // An unknown set is skipped quietly, without an error from the mapper.
    EXPECT_TRUE(Errors.empty());
}

// The converter's address is compared across records: the same pointer means that its loaded
// mappers were kept too.
TEST_F(ConversionManagerTest, KeepsOneConverterPerConnectionWhileItLives) {
    TConnection* first = Connect("first", false, "MARC-8");
    TConnection* second = Connect("second", false, "ANSI-8");
    Arrive("a", first);
    TUTF8Converter* converter = Manager->GetConverter(first);
    ASSERT_NE(converter, nullptr);
    Arrive("b", first);
    Arrive("c", second);
    EXPECT_EQ(Manager->GetConverter(first), converter);
    EXPECT_EQ(converter->GetCachedCount(), 1u);  // the mapping was loaded once
    EXPECT_NE(Manager->GetConverter(second), converter);
    EXPECT_EQ(Manager->GetConverterCount(), 2u);

    // Freeing the connection does not tell the manager. The converter goes when the next record
    // arrives, which is why another one is sent through the first connection before counting.
    Handler.FreeConnection(second);
    Arrive("d", first);
    EXPECT_EQ(Manager->GetConverterCount(), 1u);
    EXPECT_EQ(Manager->GetConverter(first), converter);
}

TEST_F(ConversionManagerTest, AFailedMappingIsTriedAgainForTheNextRecord) {
    TConnection* connection = Connect("cccii", false, "CCCII");  // its mapping file is not there
    auto one = Arrive("x", connection);
    auto two = Arrive("y", connection);
    // Two records give two errors. The failure is not cached, so the second record tries again,
    // and ConvertRecord asks for the mapper once per record and not once per subfield.
    EXPECT_EQ(Errors.size(), 2u);
    EXPECT_EQ(Manager->GetConverter(connection)->GetCachedCount(), 0u);
    // The failed record keeps its blank in leader/09, because the conversion returns before the
    // coding is set.
    EXPECT_EQ(two->GetLeader()[9], ' ');
    EXPECT_EQ(Title(*two), "y");
}

TEST_F(ConversionManagerTest, ReportsBytesWithoutMapping) {
    std::vector<size_t> reported;
    // Setting this handler replaces the log line. It holds a local by reference, which is enough
    // because no record arrives after the test body.
    Manager->OnUnmapped = [&](const TConnection& connection, const TMARCRec&, const TRecordConversion& conversion) {
        EXPECT_EQ(connection.GetName(), "other");
        reported.push_back(conversion.UnmappedBytes);
    };
    TConnection* connection = Connect("other", false, "MARC-8");
    Arrive("fine", connection);
    // Two unmapped bytes in one record make one report with the count 2, and the record before it
    // makes none. The literal is split so that the b is not read as part of the hex escape.
    auto record = Arrive("a\x80" "b\x80", connection);
    EXPECT_EQ(reported, std::vector<size_t>{2});
    // Bytes without a mapping stay in the text unchanged instead of being dropped or replaced.
    EXPECT_EQ(Title(*record), "a\x80" "b\x80");
}

// Nothing here calls the hook directly, so the changed leader shows that unpacking the response
// did.
TEST_F(ConversionManagerTest, RecordsOfACapturedSearchResponseGoThroughTheHook) {
    SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
        return TMARCRecFactory::CreateRecord(octets, syntax);
    });
    TConnection* connection = Connect("ztest", false, "MARC-8");
    TXarSearchResponse response(connection, DecodePDU(Capture("09-searchResponse-piggyback-3-usmarc-indefinite.ber")));
    auto record = response.GetRecord(0);
    // The factory is program-wide state. It is removed before the assertions, since a failing
    // ASSERT leaves the test body and would keep it in place for later tests.
    SetMARCRecordFactory(nullptr);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->GetMARCRecord(), nullptr);
    EXPECT_EQ(record->GetMARCRecord()->GetLeader()[9], 'a');
    EXPECT_NE(Manager->GetConverter(connection), nullptr);
}

}  // namespace
}  // namespace halvex
