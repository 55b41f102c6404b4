// FRBR saving on the stand-in: a title split into work, expression and
// manifestation linked by 004 and marked, and the manifestation combined
// again for element set "UF" and for the FRBR qualifier.

#include "server/catalogue/frbr_records.h"

#include <gtest/gtest.h>

#include "server/catalogue.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"

namespace halvex::server {
namespace {

// The two forms differ in the LOADOPT 999 alone, so the first two checks of the test depend on
// nothing else.
std::string FrbrTestTitle(bool split)
{
    TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    record.Set("008", "990101s1990    xx            000 0 eng d");
    record.Fields.push_back({"100", DataField("1 ", {{'a', "Verne, Jules."}})});
    record.Fields.push_back({"245", DataField("10", {{'a', "Voyage au centre de la terre"}})});
    record.Fields.push_back({"260", DataField("  ", {{'a', "Paris"}, {'b', "Hetzel"}})});
    if (split) record.Fields.push_back({"999", DataField("  ", {{'a', "LOADOPT"}, {'f', "1"}})});
    return BuildIso(record);
}

// Goes the whole way round: split, follow the links upwards, combine, and compare with the values
// of the source title.
TEST(FrbrRecords, ATitleMarkedForSplittingBecomesThreeLinkedRecordsAndCombinesAgain)
{
    EXPECT_TRUE(AsksForFRBRSplit(FrbrTestTitle(true)));
    EXPECT_FALSE(AsksForFRBRSplit(FrbrTestTitle(false)));
    // Declared before the catalogue and so destroyed after it, which lets the database close
    // before its directory goes.
    testing::TTempDir dir;
    TCatalogue catalogue((dir.Path() / "frbr.db").string());
    // The title without the option is used, since the function splits whatever it is given; the
    // caller decides with AsksForFRBRSplit.
    const int64_t manifestation = StoreAsFRBREntities(catalogue, -1, FrbrTestTitle(false));
    ASSERT_GT(manifestation, 0);
    const std::optional<TIsoRecord> m = ParseIso(catalogue.GetRecord(manifestation));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Subfield("999", 'a'), "HALVEXM");
    EXPECT_EQ(m->Subfield("260", 'b'), "Hetzel");
    // The author has moved to the work, so finding no 100 here shows that the fields were divided
    // and not copied.
    EXPECT_EQ(m->Find("100"), nullptr);
    // The 004 holds the parent's number as plain digits, so it can be read directly; the
    // expression leads on to the work in the same way.
    const std::optional<TIsoRecord> e = ParseIso(catalogue.GetRecord(std::stoll(m->Find("004")->Data)));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Subfield("999", 'a'), "HALVEXE");
    EXPECT_NE(e->Find("008"), nullptr);
    const std::optional<TIsoRecord> w = ParseIso(catalogue.GetRecord(std::stoll(e->Find("004")->Data)));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Subfield("999", 'a'), "HALVEXW");
    EXPECT_EQ(w->Subfield("100", 'a'), "Verne, Jules.");

    const std::optional<TIsoRecord> combined = ParseIso(UnFRBRizedRecord(catalogue, manifestation));
    ASSERT_TRUE(combined);
    // The 100 can only have come from the work, two links up, while the 260 was in the
    // manifestation all along.
    EXPECT_EQ(combined->Subfield("100", 'a'), "Verne, Jules.");
    EXPECT_EQ(combined->Subfield("245", 'a'), "Voyage au centre de la terre");
    EXPECT_EQ(combined->Subfield("260", 'b'), "Hetzel");
    // The combined form must look like an ordinary record, with neither link nor mark left.
    EXPECT_EQ(combined->Find("004"), nullptr);
    EXPECT_EQ(combined->Find("999"), nullptr);
    // A plain record is presented as stored.
    const int64_t plain = catalogue.StoreRecord(-1, FrbrTestTitle(false));
    // Compared as text with the stored form, so even a harmless rebuild that changed a byte would
    // fail.
    EXPECT_EQ(UnFRBRizedRecord(catalogue, plain), catalogue.GetRecord(plain));
}

}  // namespace
}  // namespace halvex::server
