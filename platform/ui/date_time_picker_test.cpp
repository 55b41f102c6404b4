// The date picker's check box: whether a date is given at all; dates typed
// into it.

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/qt/ui_p.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/date_time.h"

namespace halvex::ui {
namespace {

class DateTimePickerTest : public testing::TUiTest {};

// A click in the text lands on the picker's text field, as the window
// system delivers it.
void ClickText(TControl* picker, int x)
{
    auto* line = detail::ControlAccess::Impl(picker)->widget->findChild<QLineEdit*>();
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(x, line->height() / 2));
    testing::ProcessEvents();
}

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
        {"04312019", "04312", 0},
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

// A date typed as the format writes it, with or without leading zeros, is
// taken wherever the caret was when typing began: the focus by Tab, by a
// click anywhere in the text, or given by the window.
TEST_F(DateTimePickerTest, ATypedDateIsTakenWhereverTheCaretIs)
{
    ASSERT_EQ(FormatSettings().ShortDateFormat, "m/d/yyyy");
    enum class Focus { Tab, ClickStart, ClickMiddle, ClickEnd, Given };
    const Focus focuses[] = {Focus::Tab, Focus::ClickStart, Focus::ClickMiddle, Focus::ClickEnd, Focus::Given};
    struct Case {
        const char* typed;
        const char* refused;   // what the message names
        TDateTime date;        // 0: refused, the date stays
    };
    const Case cases[] = {
        {"01/15/2027", "", EncodeDate(2027, 1, 15)},
        {"1/15/2027", "", EncodeDate(2027, 1, 15)},
        {"1/5/2027", "", EncodeDate(2027, 1, 5)},
        {"12/05/2027", "", EncodeDate(2027, 12, 5)},
        {"01152027", "", EncodeDate(2027, 1, 15)},
        {"2/31/2027", "2/31/2", 0},   // refused as the year begins
    };
    const TDateTime was = EncodeDate(2025, 11, 23);
    for (const Focus focus : focuses) {
        for (const Case& c : cases) {
            TForm form(nullptr);
            auto* other = new TEdit(&form);
            other->SetParent(&form);
            other->SetBounds(8, 40, 160, 24);
            auto* picker = new TDateTimePicker(&form);
            picker->SetParent(&form);
            picker->SetBounds(8, 8, 160, 24);
            picker->SetDate(was);
            form.Show();
            switch (focus) {
            case Focus::Tab: testing::GiveTabFocus(picker); break;
            case Focus::ClickStart: ClickText(picker, 2); break;
            case Focus::ClickMiddle: ClickText(picker, 30); break;
            case Focus::ClickEnd: ClickText(picker, 100); break;
            case Focus::Given: picker->SetFocus(); testing::ProcessEvents(); break;
            }
            if (!c.date)
                Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, std::string("'") + c.refused + "' is not a valid date");
            testing::Type(picker, c.typed);
            EXPECT_EQ(FormatDateTime("yyyy-mm-dd", picker->GetDate()), FormatDateTime("yyyy-mm-dd", c.date ? c.date : was))
                << c.typed << " focus " << int(focus);
            EXPECT_EQ(Responder().Pending(), 0u) << c.typed << " focus " << int(focus);
            Responder().VerifyAndClear();
        }
    }
}

}  // namespace
}  // namespace halvex::ui
