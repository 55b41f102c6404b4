// The date picker's check box: whether a date is given at all.

#include <gtest/gtest.h>

#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "utilities/date_time.h"

namespace halvex::ui {
namespace {

class DateTimePickerTest : public testing::TUiTest {};

TEST_F(DateTimePickerTest, TheCheckBoxTicksBySpaceAndByStepping)
{
    TForm form(nullptr);
    auto* picker = new TDateTimePicker(&form);
    picker->SetParent(&form);
    picker->SetBounds(8, 8, 160, 24);
    picker->SetKind(TDateTimeKind::dtkDate);
    picker->SetDate(EncodeDate(2025, 11, 3));
    int changes = 0;
    picker->OnChange = [&](TObject*) { ++changes; };

    // Without a check box there is always a date.
    picker->SetChecked(false);
    EXPECT_TRUE(picker->GetChecked());
    EXPECT_EQ(changes, 0);

    picker->SetShowCheckbox(true);
    EXPECT_TRUE(picker->GetShowCheckbox());
    EXPECT_TRUE(picker->GetChecked());
    form.Show();
    picker->SetChecked(false);
    EXPECT_FALSE(picker->GetChecked());
    EXPECT_EQ(changes, 1);
    // Cleared, the date keeps its value.
    EXPECT_EQ(picker->GetDate(), EncodeDate(2025, 11, 3));

    picker->SetFocus();
    testing::PressKey(picker, vk::Space);
    EXPECT_TRUE(picker->GetChecked());
    testing::PressKey(picker, vk::Space);
    EXPECT_FALSE(picker->GetChecked());
    EXPECT_EQ(changes, 3);
    // Space changed no part of the date.
    EXPECT_EQ(picker->GetDate(), EncodeDate(2025, 11, 3));

    // Stepping the date gives one.
    testing::PressKey(picker, vk::Up);
    EXPECT_TRUE(picker->GetChecked());
    // A tick set to what it is changes nothing.
    const int before = changes;
    picker->SetChecked(true);
    EXPECT_EQ(changes, before);

    picker->SetShowCheckbox(false);
    EXPECT_TRUE(picker->GetChecked());
}

}  // namespace
}  // namespace halvex::ui
