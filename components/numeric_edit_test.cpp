/*
 * Drives the numeric and percent edits on a shown form with simulated typing, key presses and
 * focus changes. A plain edit beside them takes the focus away, so each test starts with both
 * edits unfocused and can trigger entering and leaving itself. Expectations compare the visible
 * text, the caret or selection, the parsed value and the number of beeps. The currency locale is
 * shared by all tests and is therefore reset around each one.
 */
#include "components/numeric_edit.h"

#include <gtest/gtest.h>

#include "components/currency_controller.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

class NumericEditTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Set before the edits are created, because their constructors already format a text with
        // the locale's separator.
        SetCurrencyLocale(TCurrencyLocale{});
        Form = Create<TForm>(&Application());
        Other = new TEdit(Form);
        Numeric = new TOvelNumericEdit(Form);
        Percent = new TOvelPercentEdit(Form);
        auto& column = Form->SetColumnLayout();
        column.Add(Other);
        column.Add(Numeric);
        column.Add(Percent);
        Form->Show();
        ProcessEvents();
        Leave();
    }
    void TearDown() override
    {
        TUiTest::TearDown();
        // Undoes the comma set by the locale test, so that it does not carry over into later
        // tests.
        SetCurrencyLocale(TCurrencyLocale{});
    }
    void Leave()
    {
        Other->SetFocus();
        // Lets the focus change take effect, so that the edit being left has read and reformatted
        // its text before the test goes on.
        ProcessEvents();
    }

    TForm* Form = nullptr;
    TEdit* Other = nullptr;
    TOvelNumericEdit* Numeric = nullptr;
    TOvelPercentEdit* Percent = nullptr;
};

TEST_F(NumericEditTest, TypingInsertsDigitsAndOverwritesDecimals)
{
    Numeric->SetFocus();
    ProcessEvents();
    EXPECT_EQ(Numeric->GetSelLength(), 4);  // "0.00", all of it
    Type(Numeric, "1");
    EXPECT_EQ(Numeric->GetText(), "1.00");
    Type(Numeric, "2");
    EXPECT_EQ(Numeric->GetText(), "12.00");
    Type(Numeric, ".");
    // Five characters less two decimals puts the caret at 3, directly after the separator.
    EXPECT_EQ(Numeric->GetSelStart(), 3);
    Type(Numeric, "5");
    EXPECT_EQ(Numeric->GetText(), "12.50");
    Type(Numeric, "-");  // does nothing
    EXPECT_EQ(Numeric->GetText(), "12.50");
    EXPECT_EQ(Numeric->GetValue(), (TDecimalAmount{125, 1}));
    // In the integer part, with nothing selected, a digit is inserted.
    Numeric->SetSelStart(1);
    Type(Numeric, "7");
    EXPECT_EQ(Numeric->GetText(), "172.50");
    Leave();
    EXPECT_EQ(Numeric->GetText(), "172.50");
}

TEST_F(NumericEditTest, TheEighthIntegerDigitIsRefusedWithABeep)
{
    Numeric->SetFocus();
    ProcessEvents();
    Type(Numeric, "1234567");
    EXPECT_EQ(Numeric->GetText(), "1234567.00");
    const int beeps = GetBeepCount();
    // The text would grow to "12345678.00", 11 characters where 10 are allowed.
    Type(Numeric, "8");
    EXPECT_EQ(Numeric->GetText(), "1234567.00");
    EXPECT_EQ(GetBeepCount(), beeps + 1);
}

TEST_F(NumericEditTest, APercentAbove100IsRefusedWithABeep)
{
    Percent->SetFocus();
    ProcessEvents();
    EXPECT_EQ(Percent->GetText(), "0.00");
    Type(Percent, "10");
    EXPECT_EQ(Percent->GetText(), "10.00");
    const int beeps = GetBeepCount();
    // The caret stands after "10", so this digit would make 101.00, above the maximum. The 0 typed
    // next makes exactly 100.00, which is not above it.
    Type(Percent, "1");
    EXPECT_EQ(Percent->GetText(), "10.00");
    EXPECT_EQ(GetBeepCount(), beeps + 1);
    Type(Percent, "0");
    EXPECT_EQ(Percent->GetText(), "100.00");
    Leave();
    EXPECT_EQ(Percent->GetText(), "100.00 %");
}

TEST_F(NumericEditTest, ValuesReadBackFromTheText)
{
    Numeric->SetValue(TDecimalAmount{-5, 0});
    EXPECT_EQ(Numeric->GetText(), "-5.00");
    EXPECT_EQ(Numeric->GetValue(), (TDecimalAmount{-5, 0}));
    struct {
        TDecimalAmount Value;
        // 12.9 and -12.9 are both cut toward zero, 0.99 becomes 0, and the last case is the
        // largest 32-bit integer.
        std::int32_t Integer;
    } cases[] = {{{129, 1}, 12}, {{-129, 1}, -12}, {{99, 2}, 0}, {{2147483647, 0}, 2147483647}};
    for (const auto& c : cases) {
        Numeric->SetValue(c.Value);
        EXPECT_EQ(Numeric->GetAsInteger(), c.Integer) << c.Value.ToString();
    }
    Numeric->SetPrecision(12);
    // One more than the largest 32-bit integer. The precision limits typing only, so it is not
    // what decides here.
    Numeric->SetValue(TDecimalAmount{2147483648, 0});
    EXPECT_THROW(Numeric->GetAsInteger(), ERangeError);
    Numeric->SetAsInteger(-7);
    EXPECT_EQ(Numeric->GetText(), "-7.00");
    // A text that is no number reads as 0.
    Numeric->SetText("abc");
    EXPECT_EQ(Numeric->GetValue(), (TDecimalAmount{0, 0}));
}

TEST_F(NumericEditTest, AsStringFollowsTheFocus)
{
    Percent->SetValue(TDecimalAmount{125, 1});
    EXPECT_EQ(Percent->GetAsString(), "12.50 %");
    Percent->SetFocus();
    ProcessEvents();
    // Entering has removed the suffix, so the text and GetAsString now agree.
    EXPECT_EQ(Percent->GetText(), "12.50");
    EXPECT_EQ(Percent->GetAsString(), "12.50");
    Leave();
    Numeric->SetAsString("3.25");
    EXPECT_EQ(Numeric->GetText(), "3.25");
    EXPECT_THROW(Numeric->SetAsString("three"), EConvertError);
}

TEST_F(NumericEditTest, DecimalDigitsChangeTheLayoutButNotBelowZero)
{
    Numeric->SetValue(TDecimalAmount{125, 1});
    Numeric->SetDecimalDigits(3);
    EXPECT_EQ(Numeric->GetText(), "12.500");
    Numeric->SetDecimalDigits(-1);
    EXPECT_EQ(Numeric->GetDecimalDigits(), 3);
    EXPECT_EQ(Numeric->GetText(), "12.500");
    // No separator is shown without decimals, and 12.5 is rounded to 13.
    Numeric->SetDecimalDigits(0);
    EXPECT_EQ(Numeric->GetText(), "13");
}

TEST_F(NumericEditTest, DeletingKeepsTheSeparatorAndEscapeRestores)
{
    Numeric->SetValue(TDecimalAmount{125, 1});
    Numeric->SetFocus();
    // Entering the edit stores 12.5 as the value that Escape brings back at the end.
    ProcessEvents();
    Numeric->SetSelStart(3);  // directly after the separator
    PressKey(Numeric, vk::Back);
    EXPECT_EQ(Numeric->GetText(), "12.50");
    // The separator was stepped over, not deleted: the text is unchanged and only the caret moved
    // from 3 to 2.
    EXPECT_EQ(Numeric->GetSelStart(), 2);
    PressKey(Numeric, vk::Delete);  // directly before it
    EXPECT_EQ(Numeric->GetSelStart(), 3);
    Numeric->SetSelStart(1);
    Numeric->SetSelLength(3);  // "2.5"
    PressKey(Numeric, vk::Delete);
    // Removing "2.5" leaves "10"; the separator returns at position 1 and a zero fills the second
    // decimal.
    EXPECT_EQ(Numeric->GetText(), "1.00");
    Numeric->SelectAll();
    PressKey(Numeric, vk::Back);
    EXPECT_EQ(Numeric->GetText(), ".00");  // a lone separator gets no leading zero
    EXPECT_EQ(Numeric->GetValue(), (TDecimalAmount{0, 0}));
    PressKey(Numeric, vk::Escape);
    EXPECT_EQ(Numeric->GetText(), "12.50");
    // Escape selects the whole restored text, as entering does.
    EXPECT_EQ(Numeric->GetSelLength(), 5);
}

TEST_F(NumericEditTest, TheLocalesSeparatorIsUsed)
{
    TCurrencyLocale locale;
    locale.DecimalSeparator = ",";
    // The edits already exist with a point in their text. The new separator shows once SetValue
    // formats the text again.
    SetCurrencyLocale(locale);
    Numeric->SetValue(TDecimalAmount{125, 1});
    EXPECT_EQ(Numeric->GetText(), "12,50");
    Numeric->SetFocus();
    ProcessEvents();
    // The 3 replaces the selected text and gives "3,00", the comma only moves the caret to 2, and
    // the 7 overwrites the first decimal.
    Type(Numeric, "3,7");
    EXPECT_EQ(Numeric->GetText(), "3,70");
    EXPECT_EQ(Numeric->GetValue(), (TDecimalAmount{37, 1}));
}

}  // namespace
}  // namespace halvex
