// The secrets of GRS-1 records hidden in the codec's trace: found by schema
// and tag at any depth, hidden both ways, and nothing else hidden.

#include <gtest/gtest.h>

#include "client/protocol/ber/ber_codec.h"
#include "client/protocol/ber/ber_tag.h"
#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_secrets.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/grs1_test_support.h"
#include "client/protocol/records/schema_factory.h"
#include "client/protocol/records/trace_test_support.h"
#include "utilities/logger.h"

namespace halvex {
namespace {

// A record of the schema with two customer accounts (46) holding an FTP
// password (4, 59) each, and a (4, 59) at the top too.
TBERValue RecordList(int schema)
{
    TXarGenericRecord record(GRS1RecordSyntax);
    TXarTaggedElement* root = record.GetRoot();
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(schema)), 1, 1, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue(std::string("Blackwell Books")), 4, 29, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue(std::string("toplevelpw")), 4, 59, -1, false, root);
    for (const char* password : {"ftp-s3cret", "other-s3cret"}) {
        TXarTaggedElement* account = root->AddElement(test::Element(4, 46, -1));
        account->AddElement(test::Element(4, 47, -1, ElementValue(std::string("Main account"))));
        account->AddElement(test::Element(4, 59, -1, ElementValue(std::string(password))));
    }
    return test::RoundTrip(*root->GetElementList());
}

const char* const kPasswords[] = {"toplevelpw", "ftp-s3cret", "other-s3cret"};

TEST(GRS1Secrets, FoundByTheVendorSchemaAtAnyDepth)
{
    const TBERValue vendor = RecordList(8);
    std::vector<std::string> found;
    for (const TBERValue* content : TGRS1Secrets::FindSecretContents(vendor))
        found.push_back(content->GetAlternative().GetText());
    EXPECT_EQ(found, (std::vector<std::string>{"toplevelpw", "ftp-s3cret", "other-s3cret"}));
    // The same tag means nothing in a record of another schema.
    EXPECT_TRUE(TGRS1Secrets::FindSecretContents(RecordList(18)).empty());
    EXPECT_TRUE(TGRS1Secrets::FindSecretContents(TBERValue()).empty());
}

TEST(GRS1Secrets, TraceHidesThemBothWays)
{
    const TTagEntry entry{8, BER_UNIVERSAL, false, TTagKind::TTbExt, false, nullptr, nullptr, 0, 0};
    TGRS1Secrets::InstallTraceMask();
    for (const int schema : {8, 18}) {
        const TBERValue record = TBERValue::ExternalValue(GRS1RecordSyntax, RecordList(schema));
        auto logger = std::make_shared<TMemoryLogger>();
        SetLogger(logger);
        const std::string octets = EncodeValue(record, entry);
        const TBERValue decoded = DecodeValue(octets, entry);
        SetLogger(nullptr);
        // The values themselves travel unchanged.
        ASSERT_EQ(TGRS1Secrets::FindSecretContents(decoded.GetContent()).size(), schema == 8 ? 3u : 0u);
        const std::string trace = logger->GetText();
        EXPECT_NE(trace.find("Encoded data:"), std::string::npos);
        EXPECT_NE(trace.find("Decoding data:"), std::string::npos);
        EXPECT_TRUE(test::TraceShows(trace, "Blackwell Books")) << schema;
        EXPECT_TRUE(test::TraceShows(trace, "Main account")) << schema;
        for (const char* password : kPasswords) {
            EXPECT_EQ(test::TraceShows(trace, password), schema != 8) << schema << " " << password;
            EXPECT_EQ(trace.find(password) != std::string::npos, schema != 8) << schema << " " << password;
        }
    }
}

}  // namespace
}  // namespace halvex
