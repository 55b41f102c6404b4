// Request groups from small parameter trees and from the demo server.

#include "client/circ/receipts/request_groups.h"

#include <gtest/gtest.h>

#include "client/circ/receipts/receipts_test_support.h"
#include "client/parameters/parameter_test_util.h"
#include "platform/ui/strings.h"

namespace halvex {
namespace {

using testing_parameters::Nested;
using testing_parameters::TFakeParameterSource;
using testing_parameters::TItem;

TEST(RequestGroups, ReadFromTheParameter)
{
    TFakeParameterSource source;
    // Each row is key, name and one nested item per location. The third row has a text where the
    // key must be a number, so reading it raises.
    source.Arrive(pkGeneral, {Nested(17, {TItem{1, "Downtown", TItem{10000}, TItem{10001}},
                                          TItem{2, "Name only"},
                                          TItem{"three", "Malformed", TItem{10000}},
                                          TItem{4, "Also downtown", TItem{10001}, TItem{20000}}})});
    const TRequestGroups groups(&source);
    // The malformed row is skipped, the others are read.
    ASSERT_EQ(groups.GetCount(), 3);
    // The order of the rows is kept.
    EXPECT_EQ(groups.GetGroup(0).GetName(), "Downtown");
    // A row without locations gives an empty list; nullptr is kept for the default group.
    EXPECT_EQ(groups.GetGroup(1).GetLocations()->GetCount(), 0);
    // Index 2 holds the fourth row, as the skipped one leaves no gap.
    EXPECT_EQ(groups.GetGroup(2).GetKey(), 4);

    // Two groups list 10001: the first one wins.
    EXPECT_EQ(groups.FindGroupByLocation(10001).GetKey(), 1);
    // The first group does not list 20000, so the search goes on to the last one.
    EXPECT_EQ(groups.FindGroupByLocation(20000).GetKey(), 4);
    // The group without members is never found by location.
    EXPECT_EQ(&groups.FindGroupByLocation(0), &groups.GetDefaultGroup());
    // An unknown key: the default group, key -1 and no name.
    const TRequestGroup& unknown = groups.FindGroup(99);
    // Compared by address: the default group itself is returned, not a copy.
    EXPECT_EQ(&unknown, &groups.GetDefaultGroup());
    EXPECT_EQ(unknown.GetKey(), -1);
    EXPECT_EQ(unknown.GetName(), "");
    EXPECT_EQ(unknown.GetLocations(), nullptr);
    EXPECT_EQ(groups.FindGroup(2).GetName(), "Name only");

    ui::TStringList strings;
    // An entry put in beforehand proves that FillStrings appends: 1 + 3 groups make 4, with group
    // i at position i + 1.
    strings.Add("(keep)");
    groups.FillStrings(strings);
    ASSERT_EQ(strings.GetCount(), 4);
    EXPECT_EQ(strings.Get(0), "(keep)");
    EXPECT_EQ(strings.Get(3), "Also downtown");
    // The object is the very group held by groups.
    EXPECT_EQ(strings.GetObject(3), &groups.GetGroup(2));
}

TEST(RequestGroups, NoConnectionOrParameterGivesNoGroups)
{
    EXPECT_EQ(TRequestGroups(nullptr).GetCount(), 0);
    // Nothing has arrived at this source, so it has no parameter 17 to give.
    TFakeParameterSource source;
    const TRequestGroups groups(&source);
    EXPECT_EQ(groups.GetCount(), 0);
    EXPECT_EQ(groups.FindGroup(1).GetKey(), -1);
}

class DemoRequestGroupsTest : public receipts_test::TReceiptTest {};

TEST_F(DemoRequestGroupsTest, TheDemoServersGroupsShareTheMainLibrary)
{
    // The constructor logs in, so the parameters are there before the groups are read.
    receipts_test::TDemoConnection demo;
    const TRequestGroups groups(&demo.Connection());
    ASSERT_EQ(groups.GetCount(), 2);
    // Group 2 lists 10000 as well, as the last check shows, but the first group wins.
    EXPECT_EQ(groups.FindGroupByLocation(10000).GetName(), "City libraries");
    EXPECT_EQ(groups.FindGroupByLocation(20000).GetName(), "Main and County");
    EXPECT_EQ(groups.FindGroup(2).GetLocations()->IndexOf(10000), 0);
}

}  // namespace
}  // namespace halvex
