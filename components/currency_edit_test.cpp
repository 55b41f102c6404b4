/*
 * Drives a currency edit on a live form with keys, focus moves and property calls, then compares
 * its text, value, caret, menu and hint. Tests fill the fixture's controller with formats, join
 * the edit to it, and move the focus between the edit and a second one, because leaving is what
 * lays the text out. Values are fixed point with four decimals, so 125000 is 12.50. Tests that
 * loop over several layouts reuse one edit and one controller, and so clear both at the start of a
 * round. The last test needs no form and calls the parser directly.
 */
#include "components/currency_edit.h"

#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/ui_testing.h"
#include "utilities/exceptions.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// One row of the layout table, handed to AddFormat. Order and NegativeOrder are two separate
// numberings: the krona row pairs 3 with 1, and the last euro row pairs 0 with 2, so one cannot be
// derived from the other.
struct TLayout {
    const char* Name;
    const char* Symbol;
    const char* Decimal;
    const char* Thousands;
    int Order;
    int NegativeOrder;
};

// Value and scale form the factor to the home currency: 92 with scale 2 is 0.92, and the defaults
// 1 and 0 give a factor of one. The number of decimals is fixed at two here, which the expected
// texts and the rule for the typed point both rely on.
void AddFormat(TCurrencyController& controller, const std::string& code, const TLayout& layout,
               const std::string& description, int value = 1, int scale = 0)
{
    TCurrencyFormat* format = controller.GetFormats().Add();
    format->SetCurrencyCode(code);
    format->SetDescription(description);
    format->SetCurrencySymbol(layout.Symbol);
    format->SetDecimalSeparator(layout.Decimal);
    format->SetThousandSeparator(layout.Thousands);
    format->SetDecimalDigits(2);
    format->SetGroupingSize(3);
    format->SetLeadingZero(true);
    format->SetCurrencyFormat(layout.Order);
    format->SetNegativeCurrencyFormat(layout.NegativeOrder);
    format->SetConversionValue(value);
    format->SetConversionScale(scale);
}

// The controller is a plain member, so it is still alive while TearDown runs and goes only with
// the fixture itself.
class CurrencyEditTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Set to a default-built locale before the edit exists and again in TearDown, so that no
        // test depends on what another one set.
        SetCurrencyLocale(TCurrencyLocale{});
        Form = Create<TForm>(&Application());
        Edit = new TOvelCurrencyEdit(Form);
        Edit->SetName("AmountEdit");
        // Gives the focus somewhere to go: Leave works by focusing this edit.
        Other = new TEdit(Form);
        Other->SetName("OtherEdit");
        auto& column = Form->SetColumnLayout();
        column.Add(Edit);
        column.Add(Other);
        Form->Show();
        ProcessEvents();
        Leave();  // the edit gets the focus only when a test gives it
    }
    void TearDown() override
    {
        TUiTest::TearDown();
        SetCurrencyLocale(TCurrencyLocale{});
    }
    // The edit joined to a controller holding one layout as its default.
    void Use(const TLayout& layout)
    {
        AddFormat(Controller, "CUR", layout, "Currency");
        // The default is set before the edit joins, because joining already picks a format and
        // falls back to the default's when the edit's code is unknown.
        Controller.SetDefaultCurrency("CUR");
        Edit->SetController(&Controller);
    }
    void Focus()
    {
        Edit->SetFocus();
        // Lets the focus change be delivered before the check.
        ProcessEvents();
        ASSERT_TRUE(Edit->Focused());
    }
    void Leave()
    {
        Other->SetFocus();
        ProcessEvents();
    }
    void Select(int start, int length)
    {
        Edit->SetSelStart(start);
        Edit->SetSelLength(length);
    }

    TCurrencyController Controller;
    TForm* Form = nullptr;
    TOvelCurrencyEdit* Edit = nullptr;
    TEdit* Other = nullptr;
};

// Other tests pick rows by position (0, 1 and 3), so new layouts belong at the end. The rows cover
// a symbol of two characters, a symbol of several bytes, and both separators.
const TLayout Layouts[] = {
    {"symbol before", "$", ".", ",", 0, 0},
    {"symbol after", "$", ".", ",", 1, 1},
    {"symbol before, blank", "$", ".", ",", 2, 2},
    {"euro after, blank, comma", "€", ",", ".", 3, 3},
    {"krona after, blank, comma", "kr", ",", ".", 3, 1},
    {"euro before, comma", "€", ",", ".", 0, 2},
};

// Typed with the whole text selected: the first digit, the separator and
// zeros; more digits extend the integer part; the separator moves the caret
// behind it; a decimal overwrites. Leaving lays it out; "-" makes it negative
// and the negative layout reads back.
TEST_F(CurrencyEditTest, TypedAmountsKeepTheirLayoutAndReadBackExactly)
{
    for (const TLayout& layout : Layouts) {
        SCOPED_TRACE(layout.Name);
        // Use adds "CUR" again in each round; without the clearing, the list would hold several
        // formats under one code.
        Controller.GetFormats().Clear();
        Edit->SetController(nullptr);
        Use(layout);
        const std::string sep = layout.Decimal;
        Edit->SetValue(0);
        Focus();
        // The first digit then replaces the symbol as well, so the text is a bare "1.00" until the
        // edit is left.
        Edit->SelectAll();
        Type(Edit, "1");
        EXPECT_EQ(Edit->GetText(), "1" + sep + "00");
        Type(Edit, "2");
        EXPECT_EQ(Edit->GetText(), "12" + sep + "00");
        // The separator is already in the text, so typing it inserts nothing and only takes the
        // caret from 2 to 3. The 5 then overwrites the first zero, giving "12.50" and not
        // "12.500".
        Type(Edit, sep);
        EXPECT_EQ(Edit->GetSelStart(), 3);
        Type(Edit, "5");
        EXPECT_EQ(Edit->GetText(), "12" + sep + "50");
        // The value follows each key; it does not wait for the edit to be left.
        EXPECT_EQ(Edit->GetValue(), 125000);
        Leave();
        EXPECT_EQ(Edit->GetText(), Controller.FormatAmount("CUR", 125000));
        EXPECT_EQ(Edit->GetValue(), 125000);

        Focus();
        // At position 0 the caret may stand before the symbol; the minus must still change the
        // sign of the whole amount.
        Edit->SetSelStart(0);
        Type(Edit, "-");
        EXPECT_EQ(Edit->GetValue(), -125000);
        Leave();
        EXPECT_EQ(Edit->GetText(), Controller.FormatAmount("CUR", -125000));
        EXPECT_EQ(Edit->GetValue(), -125000);
        Focus();
        Leave();
        EXPECT_EQ(Edit->GetValue(), -125000) << "the negative layout reads back";
        Focus();
        Type(Edit, "-");
        EXPECT_EQ(Edit->GetValue(), 125000) << "a second minus makes it positive again";
        Leave();
    }
}

// The point is the decimal point in every layout when at most the
// currency's decimals follow it, typed or pasted: "5.00" in euros is five.
// With more digits after it, it stays the comma layouts' thousands mark.
TEST_F(CurrencyEditTest, APointBeforeAtMostTheDecimalsIsTheDecimalPoint)
{
    // The values are those of the comma layouts. "1.234" has three digits after the point, more
    // than the two decimals, so there the point groups and the amount is 1234, or 12340000. "12."
    // has none after it and is twelve.
    const struct {
        const char* Text;
        std::int64_t Value;
    } pasted[] = {{"5.00", 50000}, {"5.5", 55000}, {"12.", 120000}, {"1.234", 12340000}, {"1.234.567,5", 12345675000}};
    for (const TLayout& layout : Layouts) {
        SCOPED_TRACE(layout.Name);
        Controller.GetFormats().Clear();
        Edit->SetController(nullptr);
        Use(layout);
        const bool comma = std::string(layout.Decimal) == ",";
        Edit->SetValue(0);
        Focus();
        Edit->SelectAll();
        // In a comma layout the typed point acts as the comma: "5" gives "5,00", the point steps
        // over the separator, and the two zeros overwrite the decimals.
        Type(Edit, "5.00");
        EXPECT_EQ(Edit->GetValue(), 50000);
        Edit->SelectAll();
        Type(Edit, "12.5");
        EXPECT_EQ(Edit->GetValue(), 125000);
        Leave();
        EXPECT_EQ(Edit->GetText(), Controller.FormatAmount("CUR", 125000));
        for (const auto& p : pasted) {
            SCOPED_TRACE(p.Text);
            // In the point layouts a comma is the grouping mark, so the row that ends in ",5" has
            // no matching meaning there.
            if (!comma && std::string(p.Text).find(',') != std::string::npos) continue;
            // Stands in for pasting: the text changes with no key pressed, and the value must
            // still follow.
            Edit->SetText(p.Text);
            // With a point layout, "1.234" is a decimal amount, 1.234 or 12340; the third decimal
            // is kept in the value.
            const std::int64_t expected = !comma && std::string(p.Text) == "1.234" ? 12340 : p.Value;
            EXPECT_EQ(Edit->GetValue(), expected);
        }
    }
}

TEST_F(CurrencyEditTest, BackspaceAfterAndDeleteBeforeTheSeparatorOnlyMoveTheCaret)
{
    for (const TLayout& layout : Layouts) {
        SCOPED_TRACE(layout.Name);
        Controller.GetFormats().Clear();
        Edit->SetController(nullptr);
        Use(layout);
        Edit->SetValue(125000);
        Focus();
        const std::string text = Edit->GetText();
        const std::u32string chars = amount_text::Chars(text);
        // The caret position just behind the separator, counted in characters. In "$12.50" the
        // point is at 3, so this is 4: Backspace there goes to 3, and Delete at 3 goes back to 4.
        const int after = static_cast<int>(chars.rfind(amount_text::Chars(layout.Decimal)[0])) + 1;
        Edit->SetSelStart(after);
        PressKey(Edit, vk::Back);
        EXPECT_EQ(Edit->GetText(), text);
        EXPECT_EQ(Edit->GetSelStart(), after - 1);
        PressKey(Edit, vk::Delete);
        EXPECT_EQ(Edit->GetText(), text);
        EXPECT_EQ(Edit->GetSelStart(), after);
        // Elsewhere they delete.
        Edit->SetSelStart(after + 1);
        PressKey(Edit, vk::Back);
        // The caret was behind the first decimal, so Backspace took the 5 out of 12.50 and left
        // 12.
        EXPECT_EQ(Edit->GetValue(), 120000);
        Leave();
    }
}

TEST_F(CurrencyEditTest, DeletingASelectionWithTheSeparatorPutsItBackAndPads)
{
    // Each row starts from 12.50 in its layout, and Start and Length count characters. In the
    // first, "$12.50" without "2.5" leaves "$10"; the separator goes back behind the 1 and the
    // remaining 0 is padded to two decimals, giving "$1.00". A symbol inside the selection is not
    // put back at this point, as the last two rows show.
    struct {
        TLayout Layout;
        int Start;
        int Length;
        ui::TKey Key;
        const char* Text;
        TCurrencyAmount Value;
    } cases[] = {
        {Layouts[0], 2, 3, vk::Delete, "$1.00", 10000},     // "$1[2.5]0"
        {Layouts[3], 1, 3, vk::Back, "1,00 €", 10000},      // "1[2,5]0 €"
        {Layouts[0], 0, 6, vk::Delete, "0.00", 0},          // all of it: "0" before the separator
        {Layouts[1], 1, 5, vk::Delete, "1.00", 10000},      // "1[2.50$]"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        Controller.GetFormats().Clear();
        Edit->SetController(nullptr);
        Use(c.Layout);
        Edit->SetValue(125000);
        Focus();
        Select(c.Start, c.Length);
        PressKey(Edit, c.Key);
        EXPECT_EQ(Edit->GetText(), c.Text);
        EXPECT_EQ(Edit->GetValue(), c.Value);
        Leave();
    }
}

// With the symbol directly after the number, the separator replaces the
// selection (and the symbol) and the decimals after it stay.
TEST_F(CurrencyEditTest, TheSeparatorReplacesTheSelectionWhenTheSymbolFollowsDirectly)
{
    Use(Layouts[1]);
    Edit->SetValue(125000);
    Focus();
    EXPECT_EQ(Edit->GetText(), "12.50$");
    Select(0, 2);
    Type(Edit, ".");
    EXPECT_EQ(Edit->GetText(), ".50");
    EXPECT_EQ(Edit->GetSelStart(), 1);
    // An empty integer part counts as zero, so ".50" is 0.50.
    EXPECT_EQ(Edit->GetValue(), 5000);
    // Nothing selected: the caret moves on by one.
    Edit->SetSelStart(0);
    Type(Edit, ".");
    EXPECT_EQ(Edit->GetSelStart(), 1);
    EXPECT_EQ(Edit->GetText(), ".50");
}

TEST_F(CurrencyEditTest, EscapeRestoresTheValueFromWhenTheFocusCame)
{
    Use(Layouts[3]);
    Edit->SetValue(125000);
    Focus();
    EXPECT_EQ(Edit->GetPreviousValue(), 125000);
    // The result is 99 and not a mix with 12.50, so receiving the focus has left the old text
    // selected and the first digit replaces it.
    Type(Edit, "99");
    EXPECT_EQ(Edit->GetValue(), 990000);
    PressKey(Edit, vk::Escape);
    EXPECT_EQ(Edit->GetValue(), 125000);
    EXPECT_EQ(Edit->GetText(), "12,50 €");
    // The whole text is selected again: "12,50 €" is seven characters, though it takes nine bytes
    // in UTF-8.
    EXPECT_EQ(Edit->GetSelLength(), 7);
}

TEST_F(CurrencyEditTest, ADigitBeyondThePrecisionIsRefusedWithABeep)
{
    Use(Layouts[3]);
    Focus();
    // Seven integer digits are the edit's default precision, so the 8 below is the first one
    // refused.
    Type(Edit, "1234567");
    EXPECT_EQ(Edit->GetText(), "1234567,00");
    // Only the difference is checked, so earlier beeps do not matter.
    const int beeps = GetBeepCount();
    Type(Edit, "8");
    EXPECT_EQ(Edit->GetText(), "1234567,00");
    EXPECT_EQ(GetBeepCount(), beeps + 1);
    Leave();
    // Grouping marks appear only once the edit is left; while typing, the digits stand together.
    EXPECT_EQ(Edit->GetText(), "1.234.567,00 €");
    EXPECT_EQ(Edit->GetValue(), 12345670000);
}

TEST_F(CurrencyEditTest, AnUnknownCodeShowsOnTheButtonAndLaysOutInTheDefaultCurrency)
{
    AddFormat(Controller, "USD", Layouts[0], "US dollar");
    AddFormat(Controller, "EUR", Layouts[3], "Euro");
    Controller.SetDefaultCurrency("EUR");
    Edit->SetController(&Controller);
    Edit->SetValue(125000);
    Edit->SetCurrencyCode("USD");
    EXPECT_EQ(Edit->GetText(), "$12.50");
    Edit->SetCurrencyCode("XYZ");
    // The button and the format can differ: the caption keeps the code that was asked for, while
    // GetCurrencyCode names the format in use. The button exists here without SetShowButton.
    EXPECT_EQ(Edit->GetButton()->GetCaption(), "XYZ");
    EXPECT_EQ(Edit->GetCurrencyCode(), "EUR");
    EXPECT_EQ(Edit->GetText(), "12,50 €");
}

TEST_F(CurrencyEditTest, WithoutAFormatTheTextIsZero)
{
    Edit->SetValue(125000);
    EXPECT_EQ(Edit->GetText(), "0.00");
    EXPECT_EQ(Edit->GetHint(), "");
    Edit->SetController(&Controller);  // an empty controller has no format either
    EXPECT_EQ(Edit->GetText(), "0.00");
}

TEST_F(CurrencyEditTest, TheHintShowsTheHomeCurrencyAmount)
{
    Controller.SetHomeCurrencyLabel("Home Currency Value:");
    AddFormat(Controller, "EUR", Layouts[3], "Euro");
    AddFormat(Controller, "USD", Layouts[0], "US dollar", 92, 2);
    Controller.SetDefaultCurrency("EUR");
    Edit->SetController(&Controller);
    Edit->SetCurrencyCode("USD");
    Edit->SetValue(125000);
    Edit->MouseMove(0, 2, 2);
    // 12.50 times 0.92 is 11.50, laid out in the default currency and followed by its code.
    EXPECT_EQ(Edit->GetHint(), "Home Currency Value: 11,50 € EUR");
    // No alternative factor: the main one.
    Edit->SetUseAltConversionFactor(true);
    EXPECT_EQ(Edit->GetHint(), "Home Currency Value: 11,50 € EUR");
    // Item 1 is the dollar, added second. The factor is changed on the format itself, and the
    // mouse move then works the hint out again: 12.50 times 0.90 is 11.25.
    Controller.GetFormats().GetItem(1)->SetAltConversionValue(90);
    Controller.GetFormats().GetItem(1)->SetAltConversionScale(2);
    Edit->MouseMove(0, 3, 3);
    EXPECT_EQ(Edit->GetHint(), "Home Currency Value: 11,25 € EUR");
    // Beyond the range: no hint.
    Controller.GetFormats().GetItem(1)->SetAltConversionValue(2);
    Controller.GetFormats().GetItem(1)->SetAltConversionScale(0);
    // Twice the largest 64-bit value does not fit, so the multiplication fails and the hint is
    // emptied.
    Edit->SetValue(INT64_MAX);
    EXPECT_EQ(Edit->GetHint(), "");
}

TEST_F(CurrencyEditTest, TheButtonsMenuSwitchesTheCurrency)
{
    AddFormat(Controller, "EUR", Layouts[3], "Euro");
    AddFormat(Controller, "USD", Layouts[0], "US dollar");
    Controller.SetDefaultCurrency("EUR");
    Edit->SetController(&Controller);
    Edit->SetShowButton(true);
    Edit->SetValue(125000);
    ProcessEvents();
    EXPECT_EQ(Edit->GetButton()->GetCaption(), "EUR");
    ASSERT_EQ(Edit->GetCurrencyMenu()->GetItems()->GetCount(), 2);
    EXPECT_EQ(Edit->GetCurrencyMenu()->GetItems()->GetItem(1)->GetCaption(), "US dollar\tUSD");
    // The answer is registered before the click, because the choice is already in force when Click
    // returns: the checks follow without processing events.
    Responder().ExpectPopup("US dollar\tUSD");
    Click(Edit->GetButton());
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->GetCurrencyCode(), "USD");
    EXPECT_EQ(Edit->GetButton()->GetCaption(), "USD");
    EXPECT_EQ(Edit->GetText(), "$12.50");
    // Switching changes only the layout; the amount is not converted.
    EXPECT_EQ(Edit->GetValue(), 125000);
}

TEST_F(CurrencyEditTest, NewFormatsRebuildTheMenuAndTakeTheDefault)
{
    AddFormat(Controller, "USD", Layouts[0], "US dollar");
    Edit->SetController(&Controller);
    Edit->SetValue(125000);
    EXPECT_EQ(Edit->GetText(), "$12.50");
    // The fields are positional, so their order matters.
    TCurrencyRow eur{std::string("EUR"), std::int64_t{1}, std::int64_t{0}, std::string("Euro"), std::string("€"),
                     std::int64_t{2}, std::string(","), std::int64_t{3}, std::int64_t{1}, std::int64_t{3},
                     std::int64_t{1}, std::string("."), std::int64_t{1}};
    // Loading replaces the list: the dollar is gone, the menu has one entry, and the edit falls
    // back to the loaded euro with its amount unchanged.
    Controller.LoadFormats({eur});
    EXPECT_EQ(Edit->GetCurrencyCode(), "EUR");
    EXPECT_EQ(Edit->GetText(), "12,50 €");
    ASSERT_EQ(Edit->GetCurrencyMenu()->GetItems()->GetCount(), 1);
    // The controller goes first: the edit only drops it.
    TCurrencyController* gone = new TCurrencyController;
    Edit->SetController(gone);
    delete gone;
    EXPECT_EQ(Edit->GetController(), nullptr);
    EXPECT_EQ(Edit->GetFormat(), nullptr);
}

TEST_F(CurrencyEditTest, AReadOnlyEditTakesNoKeys)
{
    Use(Layouts[0]);
    Edit->SetValue(125000);
    Edit->SetReadOnly(true);
    Focus();
    // Covers a digit and the sign, then Backspace; the edit can still receive the focus.
    Type(Edit, "9-");
    PressKey(Edit, vk::Back);
    EXPECT_EQ(Edit->GetText(), "$12.50");
    EXPECT_EQ(Edit->GetValue(), 125000);
}

TEST(AmountTextTest, ParsesFixedPointExactly)
{
    struct {
        const char* Text;
        bool Ok;
        std::int64_t Value;
    } cases[] = {
        {"12.5", true, 125000},   {"-0.00005", true, -1},     {".5", true, 5000},
        {"7.", true, 70000},      {"1.23456", true, 12346},   {"", false, 0},
        {".", false, 0},          {"1.2.3", false, 0},        {"12a", false, 0},
        {"922337203685477.5807", true, INT64_MAX},           {"922337203685477.5808", false, 0},
        {"-922337203685477.5808", true, INT64_MIN},
    };
    for (const auto& c : cases) {
        std::int64_t value = 0;
        EXPECT_EQ(amount_text::ParseFixed(amount_text::Chars(c.Text), 4, value), c.Ok) << c.Text;
        if (c.Ok) { EXPECT_EQ(value, c.Value) << c.Text; }
    }
}

}  // namespace
}  // namespace halvex
