// The date picker's check box: whether a date is given at all; dates typed
// into it.

#include <gtest/gtest.h>

#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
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

// Typed digits give the date they spell or none: a digit that no part of
// the date can take refuses the whole run instead of leaving some other date.
TEST_F(DateTimePickerTest, ATypedDateIsTakenAsTypedOrRefused)
{
    ASSERT_EQ(FormatSettings().ShortDateFormat, "m/d/yyyy");
    struct Case {
        const char* typed;
        const char* refused;   // what the message names
        TDateTime date;        // 0: refused, the date stays
    };
    const TDateTime was = EncodeDate(2025, 11, 3);
    const Case cases[] = {
        {"03012019", "", EncodeDate(2019, 3, 1)},
        {"12312019", "", EncodeDate(2019, 12, 31)},
        {"3/7/2019", "", EncodeDate(2019, 3, 7)},
        {"1/15/2019", "", EncodeDate(2019, 1, 15)},
        {"02292024", "", EncodeDate(2024, 2, 29)},
        {"04302019", "", EncodeDate(2019, 4, 30)},
        {"13452019", "13", 0},
        {"00012019", "00", 0},
        {"01322019", "0132", 0},
        {"02302019", "02302", 0},
        {"02292019", "02292019", 0},
        {"04312019", "04312019", 0},
        {"031520199", "031520199", 0},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        auto* picker = new TDateTimePicker(&form);
        picker->SetParent(&form);
        picker->SetBounds(8, 8, 160, 24);
        picker->SetDate(was);
        form.Show();
        testing::GiveTabFocus(picker);
        if (!c.date)
            Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, std::string("'") + c.refused + "' is not a valid date");
        testing::Type(picker, c.typed);
        EXPECT_EQ(FormatDateTime("yyyy-mm-dd", picker->GetDate()), FormatDateTime("yyyy-mm-dd", c.date ? c.date : was))
            << c.typed;
        EXPECT_EQ(Responder().Pending(), 0u) << c.typed;
        Responder().VerifyAndClear();
    }
}

}  // namespace
}  // namespace halvex::ui
