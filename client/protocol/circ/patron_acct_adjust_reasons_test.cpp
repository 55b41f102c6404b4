// The standard adjustment reasons of general parameter 134: active rows in
// row order, inactive and unreadable rows left out.

#include <gtest/gtest.h>

#include <cstdint>

#include "client/parameters/current_connection_test_util.h"
#include "client/protocol/circ/patron_acct_adjust_reasons.h"
#include "platform/ui/strings.h"

namespace halvex {
namespace {

using testing_parameters::TItem;

class AdjustReasons : public testing_parameters::TCurrentConnectionTest {};

// Runs each table case through a newly built object, since the list is read only in the
// constructor.
TEST_F(AdjustReasons, ActiveRowsAreKeptInOrderAndTheRestLeftOut)
{
    struct TCase {
        const char* Name;
        std::vector<TItem> Rows;
        std::vector<int> Numbers;
    };
    // The rows hold number, text and flag; the last member lists the numbers expected to survive.
    // In the third case "x" does not convert to an integer, so only 4 is left.
    const TCase cases[] = {
        {"three active", {TItem{1, "Staff error", 1}, TItem{7, "Hardship", 1}, TItem{3, "Lost mail", 1}}, {1, 7, 3}},
        {"an inactive row", {TItem{1, "Staff error", 1}, TItem{2, "Old policy", 0}}, {1}},
        {"a number that is no integer", {TItem{"x", "Bad", 1}, TItem{4, "Good", 1}}, {4}},
        {"a flag given as text", {TItem{5, "Text flag", "true"}, TItem{6, "Off", "false"}}, {5}},
        {"a row without its flag", {TItem{8, "Short"}, TItem{9, "Whole", 1}}, {9}},
        {"no rows", {}, {}},
    };
    for (const TCase& c : cases) {
        // Names the case in a failure message, as all of them share one expectation.
        SCOPED_TRACE(c.Name);
        Connection.Source.Arrive(pkGeneral, {testing_parameters::Nested(134, c.Rows)});
        const TPatronAcctAdjustReasons reasons(&Connection);
        std::vector<int> numbers;
        for (const TPatronAcctAdjustReason& reason : reasons.GetReasons()) numbers.push_back(reason.Number);
        EXPECT_EQ(numbers, c.Numbers);
    }
}

// Checks the lookups against a list with an inactive row in the middle, so that positions in the
// list and rows of the parameter differ.
TEST_F(AdjustReasons, StringsCarryTheNumbersAndUnknownNumbersHaveNoText)
{
    Connection.Source.Arrive(pkGeneral, {testing_parameters::Nested(
                                             134, {TItem{1, "Staff error", 1}, TItem{2, "Old policy", 0},
                                                   TItem{12, "Patron hardship", 1}})});
    const TPatronAcctAdjustReasons reasons(&Connection);
    ui::TStringList strings;
    reasons.FillStrings(strings);
    // Three rows arrive and the second is inactive, so index 1 below is the third row, number 12.
    // This is an assertion because the next lines index into the list.
    ASSERT_EQ(strings.GetCount(), 2);
    EXPECT_EQ(strings.Get(1), "Patron hardship");
    EXPECT_EQ(reinterpret_cast<intptr_t>(strings.GetObject(1)), 12);
    EXPECT_EQ(reasons.GetReasonText(12), "Patron hardship");
    EXPECT_EQ(reasons.GetReasonText(2), "") << "an inactive reason";
    EXPECT_EQ(reasons.GetReasonText(99), "");
    // A null connection gives an empty list.
    EXPECT_TRUE(TPatronAcctAdjustReasons(nullptr).GetReasons().empty());
}

}  // namespace
}  // namespace halvex
