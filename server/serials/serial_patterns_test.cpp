// The stored patterns of "DEFAULT-PATTERN": insert with the name's limit
// counted in characters, delete, the listing of every record, and the
// record of another schema presented without a pattern.

#include "server/serials/serial_patterns.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/protocol/records/generic_record.h"
#include "client/protocol/records/grs1_tag_adapter.h"
#include "client/protocol/records/schema_factory.h"
#include "server/opac_records.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

TBERValue PatternElements(const std::string& name, const std::string& pattern)
{
    TXarGenericRecord record(kGRS1Oid, TBERValue::SequenceOf());
    TXarTaggedElement* root = record.GetRoot();
    TGRS1TagAdapter::SetValue(ElementValue(SchemaOid(9)), 1, 1, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue(name), 4, 2, -1, false, root);
    TGRS1TagAdapter::SetValue(ElementValue(pattern), 4, 3, -1, false, root);
    return *root->GetElementList();
}

std::string Repeated(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

TEST(SerialPatternStore, InsertKeepsNamesOfAtMost200CharactersAndDeleteRemoves)
{
    testing::TTestServer server;
    TCatalogue& catalogue = server.Catalogue();
    ASSERT_EQ(SerialPatternRows(catalogue).size(), 4u);
    const struct {
        std::string Name;
        bool Stored;
    } cases[] = {
        {Repeated("é", 200), true},   // 400 bytes, 200 characters
        {Repeated("é", 201), false},
        {Repeated("a", 201), false},
        {"", false},
    };
    for (const auto& c : cases) {
        const size_t before = SerialPatternRows(catalogue).size();
        const TAcqRecordUpdate result = UpdateSerialPattern(catalogue, 1, "", PatternElements(c.Name, "  \x1f" "av."));
        EXPECT_EQ(result.Success, c.Stored) << c.Name.size();
        EXPECT_EQ(SerialPatternRows(catalogue).size(), before + (c.Stored ? 1 : 0));
        if (!c.Stored) {
            EXPECT_EQ(result.Condition, 224);
        }
    }
    const TSerialPatternRow last = SerialPatternRows(catalogue).back();
    EXPECT_EQ(last.Name, Repeated("é", 200));
    EXPECT_EQ(last.Pattern, "  \x1f" "av.");

    EXPECT_TRUE(UpdateSerialPattern(catalogue, 3, std::to_string(last.Id), TBERValue::SequenceOf()).Success);
    EXPECT_EQ(SerialPatternRows(catalogue).size(), 4u);
    const TAcqRecordUpdate again = UpdateSerialPattern(catalogue, 3, std::to_string(last.Id), TBERValue::SequenceOf());
    EXPECT_FALSE(again.Success);
    EXPECT_FALSE(UpdateSerialPattern(catalogue, 2, "1", PatternElements("x", "")).Success);
}

TEST(SerialPatternStore, EveryRecordListsAndTheForeignOneHasNoPattern)
{
    testing::TTestServer server;
    TCatalogue& catalogue = server.Catalogue();
    TTermQuery all;
    all.Use = 1016;
    const TRecordIds ids = SearchSerialPatterns(catalogue, all);
    ASSERT_EQ(ids.size(), 4u);
    TTermQuery word = all;
    word.Term = "weekly";
    EXPECT_EQ(SearchSerialPatterns(catalogue, word).size(), 1u);
    for (int64_t id : ids) {
        const TBERValue presented = PresentSerialPattern(catalogue, id, kGRS1Oid, "F");
        ASSERT_EQ(presented.GetChoice(), 1);
        TXarGenericRecord record(kGRS1Oid, presented.GetAlternative()[0].GetContent());
        const std::string schema = TGRS1TagAdapter::GetString("", 1, 1, -1, false, record.GetRoot());
        const std::string pattern = TGRS1TagAdapter::GetString("", 4, 3, -1, false, record.GetRoot());
        EXPECT_EQ(schema == SchemaOid(9), !pattern.empty()) << id;
    }
}

}  // namespace
}  // namespace halvex::server
