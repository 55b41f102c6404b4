// The date-and-time range frame: the ranges that end before they begin are
// told and stop the search, and a range without its end time takes in the
// whole last day, to its last second.
#include "client/acqz/search/acq_search_filters_frame.h"

#include <gtest/gtest.h>

#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;

class AcqSearchFiltersFrameTest : public testing::TUiTest {};

TEST_F(AcqSearchFiltersFrameTest, TheRangeIsCheckedAndItsEndsTakeTheirTimes)
{
    struct TCase {
        const char* Name;
        bool Use;
        TDateTime BeginDay, EndDay;
        bool BeginTimed, EndTimed;
        TDateTime BeginTime, EndTime;
        bool Valid;
        TDateTime Start, End;  // when valid
    };
    const TDateTime may5 = EncodeDate(2026, 5, 5);
    const TDateTime may4 = EncodeDate(2026, 5, 4);
    const TDateTime ten = EncodeTime(10, 0, 0, 0);
    const TDateTime nine = EncodeTime(9, 0, 0, 0);
    const TDateTime lastSecond = EncodeTime(23, 59, 59, 0);
    const TCase cases[] = {
        {"the end time before the start time on one day", true, may5, may5, true, true, ten, nine, false, 0, 0},
        {"the same day without an end time runs to its last second", true, may5, may5, true, false, ten, nine, true,
         may5 + ten, may5 + lastSecond},
        {"an end day before the start day", true, may5, may4, false, false, ten, nine, false, 0, 0},
        {"an earlier end time on a later day", true, may4, may5, true, true, ten, nine, true, may4 + ten, may5 + nine},
        {"without Use Dates/Time: no range at all", false, may5, may4, true, true, ten, nine, true, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto* frame = new TAcqSearchFiltersFrame(&Application());
        EXPECT_FALSE(frame->UseDateTimeCheckbox->GetEnabled());
        frame->UseDateTimeCheckbox->SetEnabled(true);
        frame->UseDateTimeCheckbox->SetChecked(c.Use);
        frame->UseDateTimeCheckboxClick();
        EXPECT_EQ(frame->DateBegin->GetEnabled(), c.Use);
        EXPECT_EQ(frame->TimeEnd->GetEnabled(), c.Use);
        frame->DateBegin->SetDate(c.BeginDay);
        frame->DateEnd->SetDate(c.EndDay);
        frame->TimeBegin->SetChecked(c.BeginTimed);
        frame->TimeBegin->SetTime(c.BeginTime);
        frame->TimeEnd->SetChecked(c.EndTimed);
        frame->TimeEnd->SetTime(c.EndTime);
        if (!c.Valid)
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "The beginning date occurs after the ending date.");
        frame->SearchButtonClick();
        EXPECT_EQ(frame->DatesValid, c.Valid);
        if (c.Valid) {
            EXPECT_NEAR(frame->GetStartDateTime(), c.Start, 1e-6);
            EXPECT_NEAR(frame->GetEndDateTime(), c.End, 1e-6);
        }
        TComponent::Free(frame);
    }
    EXPECT_EQ(Responder().Messages().size(), 2u);
}

}  // namespace
}  // namespace halvex
