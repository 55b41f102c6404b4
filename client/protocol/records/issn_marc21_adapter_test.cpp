/*
 * Runs each listed tag number through the check three times: in an ISSN record, in a plain MARC 21
 * record and as a clone without a record. Only the first may come out protected, so the test pins
 * the record format and the owner as conditions beside the number.
 */
#include "client/protocol/records/issn_marc21_adapter.h"

#include <gtest/gtest.h>

#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_rec_factory.h"
#include "client/protocol/records/marc_tag.h"

namespace halvex {
namespace {

TEST(ISSNMARC21Adapter, ProtectsTheRegisterFieldsOfISSNRecordsOnly) {
    auto issn = MakePartial<TMARC21IssnRec>();
    auto marc21 = MakePartial<TMARCRec>();
    const struct {
        const char* Tag;
        bool Protected;
    } cases[] = {{"001", true},  {"003", true},  {"005", true},  {"035", true},  {"039", true},
                 {"699", true},  {"008", false}, {"022", false}, {"245", false}, {"698", false}};
    for (const auto& c : cases) {
        // The tags all have three digits, so text order equals number order: "008" sorts before
        // "010", "022" after it.
        const bool control = std::string(c.Tag) < "010";
        TMARCTag* inIssn = issn->InsertTag(c.Tag, control ? "" : "  ", control ? "x" : "\\a x");
        TMARCTag* inMarc21 = marc21->InsertTag(c.Tag, control ? "" : "  ", control ? "x" : "\\a x");
        EXPECT_EQ(TISSNMARC21Adapter::IsProtectedTag(inIssn), c.Protected) << c.Tag;
        EXPECT_FALSE(TISSNMARC21Adapter::IsProtectedTag(inMarc21)) << c.Tag;
        auto loose = inIssn->Clone();
        EXPECT_FALSE(TISSNMARC21Adapter::IsProtectedTag(loose.get())) << c.Tag;
    }
    EXPECT_FALSE(TISSNMARC21Adapter::IsProtectedTag(nullptr));
    EXPECT_FALSE(issn->GetISSNRegisterControl());
}

}  // namespace
}  // namespace halvex
