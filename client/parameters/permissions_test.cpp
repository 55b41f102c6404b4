/*
 * Checks the permission views and the named-permission tests against parameter rows built in
 * memory. Each test loads general parameters into the fixture's Connection, then asks either a
 * view from its manager or the functions that use the current connection. Errors collects the
 * texts the code under test would show, so a test can demand both an answer and the presence or
 * absence of a report.
 */
#include "client/parameters/permissions.h"

#include "client/parameters/current_connection_test_util.h"

namespace halvex {
namespace {

using testing_parameters::Nested;
using testing_parameters::TItem;

class PermissionsTest : public testing_parameters::TCurrentConnectionTest {};

TEST_F(PermissionsTest, WindowPermissionIsTheValueOfTheRowForWindowAndComponent) {
    // "OkBtn" stands under two windows with different values, so a lookup that ignored the window
    // name would fail. The row with 17 as its window name puts an integer where a text is
    // expected.
    Connection.General({Nested(1, {TItem{"ItemBookingForm", "PrepTimeEdit", 0}, TItem{"ItemBookingForm", "DurationEdit", 2},
                                   TItem{"ItemBookingForm", "LimitEdit"}, TItem{"OtherForm", "OkBtn", 1},
                                   TItem{"ItemBookingForm", "OkBtn", "abc"}, TItem{17, "PrepTimeEdit", 0}})});
    const auto view = Connection.Source.Manager.GetPermissionParameter(pkGeneral, 1);
    ASSERT_TRUE(view);
    struct {
        const char* Window;
        const char* Component;
        int32_t Expected;
    } cases[] = {
        {"ItemBookingForm", "PrepTimeEdit", 0},
        {"ItemBookingForm", "DurationEdit", 2},
        {"ItemBookingForm", "LimitEdit", 0},      // no value: hidden
        {"ItemBookingForm", "OkBtn", 0},          // a value that is no number: hidden, no error
        {"OtherForm", "PrepTimeEdit", 1},         // another window's row does not apply
        {"OtherForm", "OkBtn", 1},
        {"ItemBookingForm", "CancelBtn", 1},      // no row
        {"17", "PrepTimeEdit", 0},                // a number cell matches as its text, never raises
    };
    for (const auto& c : cases) EXPECT_EQ(view->GetPermission(c.Window, c.Component), c.Expected) << c.Component;
    // GetPermission gives 1 both for a missing row and for a listed 1; only HasPermissionRow tells
    // them apart.
    EXPECT_TRUE(view->HasPermissionRow("ItemBookingForm", "LimitEdit"));
    EXPECT_FALSE(view->HasPermissionRow("ItemBookingForm", "CancelBtn"));
    EXPECT_EQ(Connection.Source.Manager.GetPermissionParameter(pkGeneral, 2), nullptr);
}

TEST_F(PermissionsTest, RecordStatesLeaveOutTheSystemStates) {
    // State 4 has no name, so it adds "4" to the numbers and nothing to the names.
    Connection.General({Nested(14, {TItem{1, 2, "Active"}, TItem{2, 2, "Deleted"}, TItem{3, 1, "Error"},
                                    TItem{4, 2}, TItem{5, 1, "Suppressed"}})});
    const auto states = Connection.Source.Manager.GetRecordStatesParameter(pkGeneral, 14);
    ASSERT_TRUE(states);
    // The entry "kept" is there beforehand to show that GetStateNames appends.
    std::vector<std::string> names{"kept"}, numbers;
    states->GetStateNames(names);
    states->GetStateNumbers(numbers);
    EXPECT_EQ(names, (std::vector<std::string>{"kept", "Active", "Suppressed"}));
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "4", "5"}));
    EXPECT_EQ(states->GetStateNumber("Suppressed"), 5);
    // The lookup by name does find system states; only the two lists leave them out.
    EXPECT_EQ(states->GetStateNumber("Deleted"), 2);
    EXPECT_EQ(states->GetStateNumber("Closed"), -1);

    // A view without a tree acts as one with no rows: no number is found and the names stay at
    // three.
    const TRecordStatesParameter none;
    EXPECT_EQ(none.GetStateNumber("Active"), -1);
    none.GetStateNames(names);
    EXPECT_EQ(names.size(), 3u);
}

// The two tests read the same rows conversely.
TEST_F(PermissionsTest, GrantedAndDeniedTestsDifferForUnlistedNames) {
    // Only 0 denies and only 1 grants. A value of 2, a row without a value and an unlisted name do
    // neither, so both answers are false.
    struct {
        std::vector<TItem> Rows;
        bool Granted;
        bool Denied;
    } cases[] = {
        {{TItem{"circulation.skipTarvikIniUpdate", 0}}, false, true},
        {{TItem{"circulation.skipTarvikIniUpdate", 1}}, true, false},
        {{TItem{"circulation.skipTarvikIniUpdate", 2}}, false, false},
        {{TItem{"circulation.skipTarvikIniUpdate"}}, false, false},
        {{TItem{"other.name", 0}}, false, false},
        {{}, false, false},
    };
    for (const auto& c : cases) {
        Connection.General({Nested(9, c.Rows)});
        EXPECT_EQ(TPermissionedControl::IsPermissionGranted("circulation.skipTarvikIniUpdate"), c.Granted);
        EXPECT_EQ(CurrentPermissionDenied("circulation.skipTarvikIniUpdate"), c.Denied);
    }
    // A missing value or an unlisted name is not malformed, so nothing may have been reported so
    // far.
    EXPECT_TRUE(Errors.empty());
    // Removing the parameter differs from the last case above, where it exists but has no rows.
    Connection.Source.Manager.Remove(pkGeneral, 9);
    EXPECT_FALSE(TPermissionedControl::IsPermissionGranted("circulation.skipTarvikIniUpdate"));
    EXPECT_FALSE(CurrentPermissionDenied("circulation.skipTarvikIniUpdate"));
}

TEST_F(PermissionsTest, MalformedRowsAreReportedAndAnswerFalse) {
    Connection.General({Nested(9, {TItem{"cataloging.editFixedFields.change", "yes"}})});
    EXPECT_FALSE(TPermissionedControl::IsPermissionGranted("cataloging.editFixedFields.change"));
    EXPECT_FALSE(CurrentPermissionDenied("cataloging.editFixedFields.change"));
    // Each of the two calls converts "yes" and fails on its own, so there is one report per call,
    // the granted test's first.
    ASSERT_EQ(Errors.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this prefix. The exception's own message is left unchecked.
    EXPECT_EQ(Errors[0].rfind("An improperly formed permission parameter (", 0), 0u) << Errors[0];
    EXPECT_NE(Errors[0].find(") was returned"), std::string::npos);
    EXPECT_EQ(Errors[1].rfind("Main library server returned an improperly formed permission parameter (", 0), 0u)
        << Errors[1];

    // A number where the name should be cannot be compared with a name.
    Errors.clear();
    // The value 1 is well formed; it is the comparison of 5 with "a.b" that raises, before any
    // value is read.
    Connection.General({Nested(9, {TItem{5, 1}})});
    EXPECT_FALSE(TPermissionedControl::IsPermissionGranted("a.b"));
    EXPECT_EQ(Errors.size(), 1u);
}

TEST_F(PermissionsTest, NoCurrentConnectionGrantsAndDeniesNothing) {
    // With a connection these rows would grant "a.b" and deny "c.d", so both false answers come
    // from its absence.
    Connection.General({Nested(9, {TItem{"a.b", 1}, TItem{"c.d", 0}})});
    Connected = false;
    EXPECT_FALSE(TPermissionedControl::IsPermissionGranted("a.b"));
    EXPECT_FALSE(CurrentPermissionDenied("c.d"));
}

}  // namespace
}  // namespace halvex
