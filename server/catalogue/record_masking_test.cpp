// What View Record reads of the stand-in beyond the catalogue: the linked
// mark and the stored XML in OPAC records, read by yaz-client; the demo's
// masked title.

#include <gtest/gtest.h>

#include "server/catalogue/cat_updates.h"
#include "server/catalogue.h"
#include "server/catalogue/linked_records.h"
#include "server/catalogue/record_masking.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

TEST(RecordMaskingYaz, OPACRecordsCarryTheLinkedMarkAndTheStoredXML)
{
    testing::TTestServer server;
    const int64_t parent = AddDemoGapRecords(server.Catalogue()).first;
    const int64_t masked = AddDemoMaskedTitle(server.Catalogue());
    EXPECT_TRUE(server.Catalogue().GetCopies(masked).Masked);
    const auto show = [&](int64_t id) {
        return testing::RunYazClient("auth alice/secret\n" + server.OpenCommand() +
                                     "\nformat grs-1\nelements B\nfind @attr 1=12101 " + std::to_string(id) +
                                     "\nshow 1\nclose\n");
    };
    // A part of a demo parent is linked; the masked title is not, but has XML.
    const auto part = show(parent + 2);
    ASSERT_EQ(part.ExitCode, 0) << part.Output;
    EXPECT_NE(part.Output.find("(4,89)"), std::string::npos) << part.Output;
    EXPECT_EQ(part.Output.find("(4,211)"), std::string::npos) << part.Output;
    const auto title = show(masked);
    ASSERT_EQ(title.ExitCode, 0) << title.Output;
    EXPECT_EQ(title.Output.find("(4,89)"), std::string::npos) << title.Output;
    EXPECT_NE(title.Output.find("(4,211)"), std::string::npos) << title.Output;
    EXPECT_NE(title.Output.find("hxmask0001"), std::string::npos) << title.Output;
    // The XML goes; the title and its mark stay.
    EXPECT_TRUE(DeleteRecordXml(server.Catalogue(), masked));
    EXPECT_FALSE(DeleteRecordXml(server.Catalogue(), masked));
    EXPECT_FALSE(FindRecordXml(server.Catalogue(), masked).has_value());
    EXPECT_TRUE(server.Catalogue().HasRecord(masked));
    EXPECT_EQ(show(masked).Output.find("(4,211)"), std::string::npos);
}

}  // namespace
}  // namespace halvex::server
