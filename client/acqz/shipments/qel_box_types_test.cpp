// The box types of general parameter 10026 over small parameter trees: the
// lists with their ids, the default that wins, names of unknown ids, a row
// that does not convert left out; and the demo's types over the real
// connection.
#include "client/acqz/shipments/qel_box_types.h"

#include <gtest/gtest.h>

#include "client/opac/search/titles_search_test_support.h"
#include "client/organisation/reference_list_test_support.h"
#include "client/organisation/reference_rows.h"
#include "platform/ui/strings.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using namespace testing_parameters;
using Strings = std::vector<std::string>;

class QelBoxTypesTest : public organisation_test::TReferenceListTest {
protected:
    // Puts the rows under parameter 10026 for managers made afterwards; one that already exists
    // has done its reading.
    void BoxTypes(std::vector<TItem> rows) { Connection.Source.Arrive(pkGeneral, {Nested(10026, std::move(rows))}); }
};

TEST_F(QelBoxTypesTest, ListsDefaultsAndNames)
{
    // A row holds id, name and default flag. The bad row is flagged as default, yet Default stays
    // 9, because a row left out does not count for the default either.
    const struct {
        const char* Name;
        std::vector<TItem> Rows;
        Strings Names;
        int Default;  // the caller's 9 stays without a default
        bool BadRowLogged;
    } cases[] = {
        {"small and large", {TItem{1, "Small", 0}, TItem{2, "Large", 1}}, {"Small", "Large"}, 1, false},
        {"two defaults: the later wins", {TItem{1, "Small", 1}, TItem{2, "Large", 1}}, {"Small", "Large"}, 1, false},
        {"no default", {TItem{1, "Small", 0}}, {"Small"}, 9, false},
        {"a row whose id is no number", {TItem{"x", "Bad", 1}, TItem{4, "Oversize", 0}}, {"Oversize"}, 9, true},
        {"none", {}, {}, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        BoxTypes(c.Rows);
        // Made after BoxTypes in each round, since the constructor does the reading.
        TQelBoxTypeManager manager;
        ui::TStringList strings;
        // Must be gone afterwards, which shows that the fill clears the list first.
        strings.Add("stale");
        int defaultIndex = 9;
        manager.FillListWithDefault(strings, defaultIndex);
        EXPECT_EQ(strings.ToVector(), c.Names);
        EXPECT_EQ(defaultIndex, c.Default);
        // Rows are counted from 0, so the bad first row is logged as row 0.
        if (c.BadRowLogged) { EXPECT_TRUE(Logged("TQelBoxTypeManager: row 0 of parameter 0/10026 left out")) << Log(); }
        ui::TStringList plain;
        manager.FillList(plain);
        EXPECT_EQ(plain.ToVector(), c.Names);
        // With the bad row left out, the first entry is "Oversize" with id 4; the other lists
        // begin with id 1.
        if (!c.Names.empty()) { EXPECT_EQ(ObjectId(plain.GetObject(0)), c.BadRowLogged ? 4 : 1); }
        std::string name;
        // No case has a type with id 3, so the name falls back to the number as text.
        manager.GetName(3, name);
        EXPECT_EQ(name, "3");
    }
    BoxTypes({TItem{1, "Small", 0}, TItem{2, "Large", 1}});
    std::string name;
    TQelBoxTypeManager().GetName(2, name);
    EXPECT_EQ(name, "Large");
    // Without a current connection a new manager simply has no types, and the fill gives an empty
    // list.
    Connected = false;
    ui::TStringList strings;
    TQelBoxTypeManager().FillList(strings);
    EXPECT_TRUE(strings.ToVector().empty());
}

class QelBoxTypesLoopbackTest : public ui::testing::TUiTest {};

TEST_F(QelBoxTypesLoopbackTest, TheDemoTypesOnTheWindowsConnection)
{
    server::testing::TTestServer server;
    server.Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
    opac_test::TOPACSession session(server.Port(), "dora", "reasons");
    ASSERT_TRUE(session.IsInitialized());
    // Given the session's connection directly, so the types do not depend on which connection is
    // current.
    TQelBoxTypeManager manager(&session.Connection());
    ui::TStringList strings;
    // Starts at -1, which is no list index, so the 0 expected below can only come from a type
    // flagged as default.
    int defaultIndex = -1;
    manager.FillListWithDefault(strings, defaultIndex);
    EXPECT_EQ(strings.ToVector(), (Strings{"Monographs", "Serials", "Oversize"}));
    EXPECT_EQ(defaultIndex, 0);
    // Index 2 and id 3 differ, which shows that the object carries the type's id and not its place
    // in the list.
    EXPECT_EQ(ObjectId(strings.GetObject(2)), 3);
}

}  // namespace
}  // namespace halvex
