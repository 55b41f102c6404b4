// The request windows' rules that need no server: the priority midpoint,
// the "Reorder Request" positions and the suspension dates.

#include <gtest/gtest.h>

#include "client/circ/requests/circ_item_req_form.h"
#include "client/circ/requests/reorder_request_form.h"
#include "client/circ/patron_info/request_deactivate_dates_form.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// Checks one pure function and two forms without opening a connection. The function is run through
// a table of inputs, while the forms are created directly on the application object and driven
// through their controls. Where a check should raise a message box, the test queues the expected
// box with the responder before making the call. Both form tests free what they create.
TEST(RequestMidpoint, PutsTheRequestBetweenItsNeighbours)
{
    struct Case {
        bool HasPrev;
        int64_t Prev;
        bool HasNext;
        int64_t Next;
        int64_t Expected;
    };
    // In the second row the gap is 3 and its half is cut to 1, so 10 becomes 11. In the last row
    // the gap is 647 and its half 323, although the two priorities add up to 4294966647, beyond a
    // signed 32-bit value.
    const Case cases[] = {
        {false, 0, false, 0, 10000},                          // alone in its queue
        {true, 10, true, 13, 11},                             // the half truncated
        {false, 0, true, 10000, 5000},                        // first: half the neighbour's
        {true, 30000, false, 0, 40000},                       // end: previous + 10000
        {true, 2147483000, false, 0, 2147493000},             // past the 32-bit limit, no wrap
        {true, 2147483000, true, 2147483647, 2147483323},     // no overflow of the sum
    };
    for (const Case& c : cases)
        EXPECT_EQ(RequestMidpointPriority(c.HasPrev, c.Prev, c.HasNext, c.Next), c.Expected)
            << c.Prev << " " << c.Next;
}

class ReorderRequestFormTest : public TUiTest {};

TEST_F(ReorderRequestFormTest, AcceptsOnlyANewPositionAboveZero)
{
    struct Case {
        const char* Text;
        bool Accepted;
        // Null means that no message box is queued for the case.
        const char* Message;
    };
    const Case cases[] = {
        {"0", false, "Please fix the position. It should be a number greater than 0."},
        {"x", false, "Please fix the position. It should be a number greater than 0."},
        {"-3", false, "Please fix the position. It should be a number greater than 0."},
        {"2", false, "The request is currently at this position. Please enter a new position."},
        {"3", true, nullptr},
    };
    for (const Case& c : cases) {
        // A new form for each case keeps the text and position of one case out of the next.
        auto* form = Create<TReorderRequestForm>(&Application());
        form->SetCurrentPosition(2);
        // Setting the current position also fills the edit, so leaving the text unchanged is the
        // "2" case, which is refused.
        EXPECT_EQ(form->PositionEdit->GetText(), "2");
        form->PositionEdit->SetText(c.Text);
        if (c.Message) Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, c.Message);
        EXPECT_EQ(form->CheckPosition(), c.Accepted) << c.Text;
        // Verifying inside the loop ties a missing message to the case that should have raised it.
        Responder().VerifyAndClear();
        // The literal 3 fits the one accepted row; another accepted row would need its own
        // expected position.
        if (c.Accepted) { EXPECT_EQ(form->GetNewPosition(), 3); }
        TComponent::Free(form);
    }
}

class RequestDeactivateDatesTest : public TUiTest {};

TEST_F(RequestDeactivateDatesTest, EndMustComeAfterStart)
{
    auto* form = Create<TRequestDeactivateDatesForm>(&Application());
    EXPECT_FALSE(form->EndDate->GetEnabled());
    // Zero stands for no end date while the check box is off, and the dates then pass without a
    // message.
    EXPECT_EQ(form->GetEndDateTime(), 0);
    EXPECT_TRUE(form->CheckDates());
    const TDateTime start = EncodeDateTime(2026, 12, 1, 9, 30, 0, 0);
    form->StartDate->SetDate(start);
    form->StartTime->SetTime(start);
    Click(form->UseEndDateCheckBox);
    EXPECT_TRUE(form->EndDate->GetEnabled());
    // An end equal to the start is refused, so the comparison is strict.
    form->EndDate->SetDate(start);
    form->EndTime->SetTime(start);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The end date/time must occur after the start date/time.");
    EXPECT_FALSE(form->CheckDates());
    // Date-times count in days, so 1.0 / 24 is one hour: 9:30 becomes 10:30 on the same date, and
    // the date control can stay as it is.
    form->EndTime->SetTime(start + 1.0 / 24);
    EXPECT_TRUE(form->CheckDates());
    // The tolerance is one second, as a day has 86400.
    EXPECT_NEAR(form->GetStartDateTime(), start, 1.0 / 86400);
    EXPECT_NEAR(form->GetEndDateTime(), start + 1.0 / 24, 1.0 / 86400);
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
