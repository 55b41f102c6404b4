/*
 * Checks the location list and the consortium location manager against one small parameter table:
 * reading of columns, filtered listings, the lookup by workstation name, and access to locations
 * and holdings records. The fixture puts the table on the fake connection before each test, and
 * the lists read their rows from there. Of its six rows five survive reading. The expected ids and
 * counts in several tests hang on those rows, so a changed row has to be followed through all of
 * them.
 */
#include "client/organisation/locations.h"

#include <gtest/gtest.h>

#include "client/organisation/consortium_locations.h"
#include "client/organisation/reference_rows.h"
#include "client/organisation/reference_list_test_support.h"
#include "client/protocol/records/marc_rec.h"
#include "platform/ui/strings.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;

// Main and its reading room, a branch (a library of its own), the county
// library of institution 2 with a way station, and a row whose id is no
// number between them.
TBERValue Locations()
{
    // Columns count from 0: 3 is the selectable flag, 4 pickup, 5 the institution, 8 the slip
    // heading, 9 the workstation prefix, 10 the request group, 11 booking pickup, 12 the
    // abbreviation and 13 the customer flag. Some flags arrive as the text "1" instead of the
    // number.
    return Nested(2, {
        TItem{10000, "Main", "MAIN", 1, 1, 1, 0, 0, "City - Main", "HX-M", 1, 1, "MN", 1},
        TItem{10001, "Reading Room", "RR", "1", 0, 1, 2, 0, "", "HX-MAIN", -1, 0, "RR", 0},
        TItem{"x", "Broken"},
        TItem{20000, "County", "CTY", 1, 1, 2, 1, 0, "", "hx", 2, "1", "CO", 0},
        TItem{20003, "Van", "VAN", 0, 0, 2, 3, 0, "", "HX-M", -1, 0, "", 0},
        TItem{30000, "Short row", "S", 1},
    });
}

class LocationListTest : public organisation_test::TReferenceListTest {
protected:
    void SetUp() override
    {
        // The base installs the memory logger. A list read before that would report its left-out
        // row elsewhere, and Logged would not find it.
        TReferenceListTest::SetUp();
        Connection.General({Locations()});
    }

    // The ids of the entries' items (ListAll: the ids carried as objects).
    static std::vector<int32_t> Ids(const ui::TStrings& strings, bool idObjects)
    {
        // The object slot holds one of two things. ListAll stores the id itself in the pointer,
        // which must not be dereferenced; the other listings store the address of an item,
        // readable while the location list lives.
        std::vector<int32_t> ids;
        for (int i = 0; i < strings.GetCount(); ++i)
            ids.push_back(idObjects ? ObjectId(strings.GetObject(i))
                                    : static_cast<const TLocationItem*>(strings.GetObject(i))->Id);
        return ids;
    }
};

TEST_F(LocationListTest, ReadsEveryColumnAndLeavesOutTheRowThatDoesNotConvert)
{
    // Institution -1 takes the rows of all institutions.
    const TLocationList all(Connection, -1);
    ASSERT_EQ(all.GetCount(), 5);
    // Rows count from 0, so row 2 is the third one, whose id "x" does not convert.
    EXPECT_TRUE(Logged("row 2 of parameter 0/2 left out")) << Log();

    const TLocationItem& main = all.GetEntry(0);
    EXPECT_EQ(main.Id, 10000);
    EXPECT_EQ(main.Name, "Main");
    EXPECT_EQ(main.InstitutionId, 1);
    EXPECT_TRUE(main.IsLibrary);
    EXPECT_TRUE(main.IsSelectable);
    EXPECT_TRUE(main.IsPickup);
    EXPECT_EQ(main.SlipHeading, "City - Main");
    EXPECT_EQ(main.WorkstationPrefix, "HX-M");
    EXPECT_EQ(main.RequestGroupId, 1);
    EXPECT_TRUE(main.IsBookingPickup);
    EXPECT_EQ(main.Abbreviation, "MN");
    EXPECT_FALSE(main.CustomerFlag);  // only in the customer database mode

    // "Equals 1" takes the text "1" too.
    EXPECT_TRUE(all.FindLocation(10001)->IsSelectable);
    EXPECT_TRUE(all.FindLocation(20000)->IsBookingPickup);
    EXPECT_FALSE(all.FindLocation(10001)->IsLibrary);
    // A row that ends early: the missing flags are false, the texts empty.
    const TLocationItem* shortRow = all.FindLocation(30000);
    ASSERT_NE(shortRow, nullptr);
    EXPECT_TRUE(shortRow->IsSelectable);
    EXPECT_FALSE(shortRow->IsPickup);
    EXPECT_FALSE(shortRow->IsBookingPickup);
    EXPECT_EQ(shortRow->Abbreviation, "");
    EXPECT_EQ(all.GetAbbreviation(20000), "CO");
    EXPECT_EQ(all.GetAbbreviation(99), "");
    EXPECT_EQ(all.FindLocation(99), nullptr);
    EXPECT_EQ(all.FindLocationByName("Van")->Id, 20003);
    EXPECT_EQ(all.FindLocationByName("van"), nullptr);

    // Any other institution number is matched as it stands: 2 finds 20000 and 20003, -2 finds
    // nothing. A null source gives an empty list and does not fall back to the fixture's
    // connection.
    EXPECT_EQ(TLocationList(Connection, 2).GetCount(), 2);
    EXPECT_EQ(TLocationList(Connection, -2).GetCount(), 0);
    EXPECT_EQ(TLocationList(nullptr, -1).GetCount(), 0);
}

TEST_F(LocationListTest, EqualsOneIsAVariantComparison)
{
    // Three outcomes are kept apart: equal to 1, another number, and no number at all. Blanks
    // around a numeric text are accepted, so " 1 " is true, while "True" and "" raise instead of
    // reading as false.
    const struct {
        TParameterValue Value;
        bool Result;
        bool Raises;
    } cases[] = {
        {TParameterValue(int64_t{1}), true, false}, {TParameterValue("1"), true, false},
        {TParameterValue(" 1 "), true, false},      {TParameterValue(int64_t{-1}), false, false},
        {TParameterValue(int64_t{2}), false, false}, {TParameterValue("0"), false, false},
        {TParameterValue("True"), false, true},     {TParameterValue(""), false, true},
        {TParameterValue(), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value.AsString());
        if (c.Raises) {
            EXPECT_THROW(EqualsOne(c.Value), EVariantTypeCastError);
        } else {
            EXPECT_EQ(EqualsOne(c.Value), c.Result);
        }
    }
    // A flag that is no number drops its row.
    TFakeParameterSource source;
    // Column 3 of the first row is "True", which raises while the row is read. The second row
    // still arrives, so the list holds 10001 alone.
    source.Arrive(pkGeneral, {Nested(2, {TItem{10000, "Main", "M", "True", 1, 1}, TItem{10001, "Ok", "O", 1, 1, 1}})});
    const TLocationList list(source, -1);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetEntry(0).Id, 10001);
}

TEST_F(LocationListTest, ListsFilterAndClearFirst)
{
    const TLocationList all(Connection, -1);
    ui::TStringList strings;
    // The same string list passes through all cases, so a listing that did not clear it would show
    // "old" or the entries of the case before.
    strings.Add("old");
    // 20000 is both a library and a stack location, while 10000 is a library only. 10001 is no
    // library, so asking for the locations of library 10001 gives nothing, not even 10001 itself.
    const struct {
        const char* Name;
        std::function<void(ui::TStrings&)> List;
        std::vector<int32_t> Ids;
    } cases[] = {
        {"all", [&](ui::TStrings& s) { all.ListAll(s); }, {10000, 10001, 20000, 20003, 30000}},
        {"libraries", [&](ui::TStrings& s) { all.ListLibraries(s); }, {10000, 20000, 30000}},
        {"accessible", [&](ui::TStrings& s) { all.ListAccessibleLocations(s); }, {10000, 10001, 20000, 30000}},
        {"pickup", [&](ui::TStrings& s) { all.ListPickupLocations(s); }, {10000, 20000}},
        {"booking pickup", [&](ui::TStrings& s) { all.ListBookingPickupLocations(s); }, {10000, 20000}},
        {"stack", [&](ui::TStrings& s) { all.ListStackLocations(s); }, {10001, 20000, 20003}},
        {"way stations", [&](ui::TStrings& s) { all.ListStackLocationsOfRole(s, 3); }, {20003}},
        {"of library 20000", [&](ui::TStrings& s) { all.ListLocationsOfLibrary(20000, s); }, {20000, 20003}},
        {"of a location", [&](ui::TStrings& s) { all.ListLocationsOfLibrary(10001, s); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        c.List(strings);
        EXPECT_EQ(Ids(strings, std::string(c.Name) == "all"), c.Ids);
    }
}

TEST_F(LocationListTest, TheWorkstationTakesTheLongestPrefixInUpperCase)
{
    // Row 30000 ends before its prefix column. That empty prefix must not count as a match, or
    // "PC-1" would find 30000 instead of nothing.
    const TLocationList all(Connection, -1);
    const struct {
        const char* Computer;
        int32_t Id;  // 0: none
    } cases[] = {
        {"hx-main-07", 10001},  // "HX-MAIN" is longer than "HX-M" and "hx"
        {"HX-MOBILE", 20003},   // "HX-M" twice: the later row
        {"hxq", 20000},
        {"h", 0},
        {"", 0},
        {"PC-1", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Computer);
        const TLocationItem* found = all.FindLocationByWorkstation(c.Computer);
        // No match comes back as null and is compared as 0, which is no id in the table.
        EXPECT_EQ(found ? found->Id : 0, c.Id);
    }
}

TEST_F(LocationListTest, TheCustomerFlagIsReadOnlyInTheCustomerDatabaseMode)
{
    // Parameter 156 joins the location rows from SetUp and does not replace them, so both ids are
    // still found.
    Connection.General({Flat(156, 1)});
    const TLocationList all(Connection, -1);
    EXPECT_TRUE(all.FindLocation(10000)->CustomerFlag);
    EXPECT_FALSE(all.FindLocation(10001)->CustomerFlag);
}

TEST_F(LocationListTest, TheConsortiumManagerKeepsTheAccessibleLocations)
{
    const TConsortiumLocationManager manager(&Connection);
    EXPECT_EQ(manager.GetAllLocations()->Count(), 5);
    // The accessible locations are the selectable ones: 20003 has 0 in column 3 and drops out.
    EXPECT_EQ(manager.GetAccessibleLocations()->Count(), 4);
    EXPECT_TRUE(manager.IsAccessibleLocation(10001));
    EXPECT_FALSE(manager.IsAccessibleLocation(20003));
    EXPECT_TRUE(manager.AreLocationsAccessible(10000, 10000));
    // Both locations must be accessible; one that is not makes the pair fail.
    EXPECT_FALSE(manager.AreLocationsAccessible(10000, 20003));

    ui::TStringList strings;
    // The string listing keeps to accessible locations and so shows County alone, while
    // GetInstitutionLocations below also returns Van.
    manager.ListInstitutionLocations(2, strings);
    EXPECT_EQ(strings.ToVector(), Strings{"County"});
    EXPECT_EQ(ObjectId(strings.GetObject(0)), 20000);
    const auto county = ListItems<ILocation>(manager.GetInstitutionLocations(2));
    ASSERT_EQ(county.size(), 2u);
    EXPECT_EQ(county[1]->GetId(), 20003);
    EXPECT_EQ(county[1]->GetName(), "Van");

    // Holdings: the first 852's $b decides when it names a location.
    const struct {
        // An empty $b, a text that is no number and "-1" name no location and leave the record
        // accessible. A number counts as an id, so the unknown 99 is refused just like the closed
        // 20003.
        const char* Location;  // nullptr: no 852
        bool Accessible;
    } cases[] = {{nullptr, true}, {"", true}, {"MAIN", true}, {"-1", true}, {"10001", true}, {"20003", false},
                 {"99", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Location ? c.Location : "no 852");
        TMARCRec record(kMARC21RecordSyntax);
        // The x at leader position 6 marks a MARC 21 holdings record.
        record.SetLeader("00000nx  a2200000un 4500");
        const std::string d(1, record.GetSubfieldDelimiter());
        // An empty Location still writes a $b without text, which is a different case from having
        // no 852.
        if (c.Location) record.AppendTag("852", "  ", d + "b" + c.Location + d + "hQA76");
        EXPECT_EQ(manager.IsRecordAccessible(record), c.Accessible);
    }

    const TConsortiumLocationManager none(nullptr);
    EXPECT_EQ(none.GetAllLocations()->Count(), 0);
    EXPECT_FALSE(none.IsAccessibleLocation(10000));
}

}  // namespace
}  // namespace halvex
