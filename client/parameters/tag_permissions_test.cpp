/*
 * Checks how denial codes from general parameter 91 turn into answers about adding, editing and
 * deleting a record's tags. The first two tests call the code table and the pattern matcher
 * directly. The others put rows on the fixture's connection, build an applier or parameter view
 * afterwards, and ask it about a record kind and a numeric tag. A row takes part when both its
 * record type and its pattern fit, and a tag that no row covers stays free.
 */
#include "client/parameters/tag_permissions.h"

#include "client/parameters/current_connection_test_util.h"

namespace halvex {
namespace {

using testing_parameters::Nested;
using testing_parameters::TItem;

// Callers pass record kinds, while rows hold record types, and the two numberings differ: kind 0
// goes with type 1, kind 1 with type 0, kind 2 with type 2 and kind 4 with type 3. Swapping the
// two sets would still compile, since both are plain integers.
constexpr uint8_t Bibliographic = 0, Authority = 1, Holdings = 2, Patron = 4;
constexpr int32_t TypeAuthority = 0, TypeBibliographic = 1, TypeHoldings = 2;

class TagPermissionsTest : public testing_parameters::TCurrentConnectionTest {};

// The codes are a table and not a bit mask: 3 denies adding alone, while 4 denies adding and
// deleting but not editing. Code 7 has the same denials as 5 and differs only by the mark.
TEST(TagPermissionCodes, DecodeAndEncodeFollowTheTable) {
    struct {
        int32_t Code;
        bool Add, Edit, Delete, Marked;
    } table[] = {
        {0, false, false, true, false}, {1, false, true, false, false}, {2, false, true, true, false},
        {3, true, false, false, false}, {4, true, false, true, false},  {5, true, true, false, false},
        {6, true, true, true, false},   {7, true, true, false, true},
    };
    for (const auto& row : table) {
        const auto permission = TTagPermissionFactory::CreateTagPermission(-1, "245", row.Code);
        EXPECT_EQ(permission->IsAddDenied(), row.Add) << row.Code;
        EXPECT_EQ(permission->IsEditDenied(), row.Edit) << row.Code;
        EXPECT_EQ(permission->IsDeleteDenied(), row.Delete) << row.Code;
        EXPECT_EQ(permission->IsMarked(), row.Marked) << row.Code;
        EXPECT_EQ(permission->GetCode(), row.Code);
        // Encoding the decoded flags must give back the same code, so the two directions cannot
        // drift apart.
        EXPECT_EQ(EncodeTagPermission(row.Add, row.Edit, row.Delete, row.Marked), row.Code);
    }
    // SetCode leaves the mark alone.
    const auto marked = TTagPermissionFactory::CreateTagPermission(3, "100", 7);
    // Code 0 replaces the denials underneath, but while the mark is set GetCode still answers 7.
    marked->SetCode(0);
    EXPECT_TRUE(marked->IsMarked());
    EXPECT_EQ(marked->GetCode(), 7);
    // With the mark gone, the code set above comes through: only deleting is denied, which is 0.
    marked->SetMarked(false);
    EXPECT_EQ(marked->GetCode(), 0);
    marked->AddRecordType("Bibliographic", 1);
    marked->AddRecordType("Holdings", 2);
    EXPECT_EQ(marked->GetRecordTypesText(), "Bibliographic, Holdings");
}

// An x stands for a digit only at the end of a pattern: 24x covers 245 but not 250, and 2xx covers
// 299 but not 300. A leading x as in x45 matches nothing here, and neither does an empty pattern.
TEST(TagPermissionPatterns, ExactOneAndTwoWildDigits) {
    struct {
        const char* Pattern;
        const char* Tag;
        bool Matches;
    } cases[] = {
        {"245", "245", true}, {"24x", "245", true}, {"24x", "250", false}, {"2xx", "299", true},
        {"2xx", "300", false}, {"00x", "008", true}, {"", "245", false},  {"x45", "245", false},
    };
    for (const auto& c : cases) EXPECT_EQ(TagPatternMatches(c.Pattern, c.Tag), c.Matches) << c.Pattern << " " << c.Tag;
}

TEST_F(TagPermissionsTest, ExactTagBeforeItsPatternAndRecordKinds) {
    // The wider pattern comes first, so 650 getting code 1 shows that an exact tag beats a pattern
    // whatever the row order.
    Connection.General({Nested(91, {TItem{"6xx", 6, TypeBibliographic}, TItem{"650", 1, TypeBibliographic}})});
    TTagPermissionApplier applier;
    EXPECT_TRUE(applier.CanAddTag(Bibliographic, 650));
    EXPECT_TRUE(applier.CanDeleteTag(Bibliographic, 650));
    // Code 1 denies editing alone. Had 6xx with code 6 been used for 650, the two checks above
    // would fail as well.
    EXPECT_FALSE(applier.CanEditTag(Bibliographic, 650));
    // No row names 651, so it falls back to 6xx, whose code 6 denies all three actions.
    EXPECT_FALSE(applier.CanAddTag(Bibliographic, 651));
    EXPECT_FALSE(applier.CanEditTag(Bibliographic, 651));
    EXPECT_FALSE(applier.CanDeleteTag(Bibliographic, 651));
    // Both rows are for bibliographic records, so the same tags stay free in authority records.
    for (int32_t tag : {650, 651}) {
        EXPECT_TRUE(applier.CanAddTag(Authority, tag));
        EXPECT_TRUE(applier.CanEditTag(Authority, tag));
        EXPECT_TRUE(applier.CanDeleteTag(Authority, tag));
    }
}

TEST_F(TagPermissionsTest, RowsAreReadWithTheirDefaults) {
    Connection.General({Nested(91, {
                                       TItem{"24x", 0, TypeHoldings},
                                       TItem{"00x", 3, TypeAuthority},
                                       TItem{"100", "3", TypeBibliographic},  // a text code counts as 6
                                       TItem{"500", 6},                        // no record type: never matches
                                       TItem{7, 6, TypeBibliographic},         // no text pattern: never matches
                                       TItem{"700", 7, 3},
                                   })});
    TTagPermissionApplier applier;
    // 245 falls under 24x with code 0, which denies deleting but leaves editing free. The row is
    // for holdings, so the bibliographic 245 is not touched.
    EXPECT_FALSE(applier.CanDeleteTag(Holdings, 245));
    EXPECT_TRUE(applier.CanDeleteTag(Bibliographic, 245));
    EXPECT_TRUE(applier.CanEditTag(Holdings, 245));
    EXPECT_FALSE(applier.CanAddTag(Authority, 8));  // tag 8 is looked up as 008
    // The three denials together tell code 6 from code 3, which would have denied adding alone.
    EXPECT_FALSE(applier.CanAddTag(Bibliographic, 100));
    EXPECT_FALSE(applier.CanEditTag(Bibliographic, 100));
    EXPECT_FALSE(applier.CanDeleteTag(Bibliographic, 100));
    // Code 6 would deny deleting, so these two answers show that the rows without a record type or
    // a text pattern have no effect.
    EXPECT_TRUE(applier.CanDeleteTag(Bibliographic, 500));
    EXPECT_TRUE(applier.CanDeleteTag(Bibliographic, 7));
    // Patron is kind 4 and the row says type 3, so this also checks the pairing of kinds with
    // types.
    EXPECT_FALSE(applier.CanAddTag(Patron, 700));
    EXPECT_FALSE(applier.CanEditTag(Patron, 700));
    EXPECT_TRUE(applier.CanDeleteTag(Patron, 700));  // code 7 allows deleting
    EXPECT_TRUE(applier.CanAddTag(3, 700));          // record kind 3 matches no type
}

TEST_F(TagPermissionsTest, OfTwoRowsWithOnePatternTheFirstWins) {
    std::vector<TItem> rows;
    // Even rows get 9xx and odd ones 2xx, ten of each. The 2xx rows match 245 too and stand before
    // the exact rows, yet must not win. With 22 rows, a sort that swaps equal entries is more
    // likely to show than with a handful.
    for (int i = 0; i < 20; ++i) rows.push_back(TItem{i % 2 ? "2xx" : "9xx", 6, TypeBibliographic});
    rows.push_back(TItem{"245", 0, TypeBibliographic});
    rows.push_back(TItem{"245", 6, TypeBibliographic});
    Connection.General({Nested(91, rows)});
    const TTagPermissionsParameter parameter;
    const auto found = parameter.Find(Bibliographic, 245);
    ASSERT_TRUE(found);
    // The two 245 rows differ only in their code, so 0 proves that the earlier one was taken.
    EXPECT_EQ(found->GetCode(), 0);
    // The 245 rows arrived last, so finding one at the front shows that exact tags are ordered
    // ahead of patterns.
    EXPECT_EQ(parameter.GetPermissions().front()->GetTag(), "245");
}

TEST_F(TagPermissionsTest, WithoutConnectionOrParameterEverythingIsFree) {
    Connection.General({Nested(91, {TItem{"245", 6, TypeBibliographic}})});
    // The row stays on the connection and would deny editing, so a free answer can only come from
    // there being no current connection.
    Connected = false;
    TTagPermissionApplier offline;
    EXPECT_TRUE(offline.CanEditTag(Bibliographic, 245));
    Connected = true;
    // Now the connection is back but parameter 91 is gone, which must free the tags just the same.
    Connection.Source.Manager.Remove(pkGeneral, 91);
    TTagPermissionApplier empty;
    EXPECT_TRUE(empty.CanDeleteTag(Bibliographic, 245));
}

}  // namespace
}  // namespace halvex
