#include "components/currency_label.h"

#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

TCurrencyRow Row(const std::string& code, const std::string& description, const std::string& symbol, int order,
                 int isDefault = 0, int value = 1, int scale = 0)
{
    return {code,          std::int64_t{value}, std::int64_t{scale}, description,      symbol,
            std::int64_t{2}, std::string("."),  std::int64_t{3},     std::int64_t{1},  std::int64_t{order},
            std::int64_t{1}, std::string(","),  std::int64_t{isDefault}};
}

class CurrencyLabelTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        SetCurrencyLocale(TCurrencyLocale{});
        Controller.SetHomeCurrencyLabel("Home Currency Value:");
        Controller.LoadFormats({Row("EUR", "Euro", "€", 3), Row("USD", "US dollar", "$", 0, 1, 92, 2)});
        Form = Create<TForm>(&Application());
        Label = new TOvelCurrencyLabel(Form);
        Combo = new TOvelCurrencyComboBox(Form);
        List = new TOvelCurrencyListBox(Form);
        auto& column = Form->SetColumnLayout();
        column.Add(Label);
        column.Add(Combo);
        column.Add(List);
    }

    TCurrencyController Controller;
    TForm* Form = nullptr;
    TOvelCurrencyLabel* Label = nullptr;
    TOvelCurrencyComboBox* Combo = nullptr;
    TOvelCurrencyListBox* List = nullptr;
};

TEST_F(CurrencyLabelTest, TheLabelShowsItsAmountAndZeroOnlyWhenAsked)
{
    EXPECT_EQ(Label->GetWidth(), 85);
    EXPECT_EQ(Label->GetAlignment(), TAlignment::taRightJustify);
    Label->SetCaption("before");
    Label->SetValue(125000);
    EXPECT_EQ(Label->GetCaption(), "before") << "without a controller the caption stays";
    Label->SetController(&Controller);
    EXPECT_EQ(Label->GetCaption(), "$12.50");
    Label->SetCurrencyCode("EUR");
    EXPECT_EQ(Label->GetCaption(), "12.50 €");
    Label->SetValue(0);
    EXPECT_EQ(Label->GetCaption(), "");
    Label->SetDisplayZero(true);
    EXPECT_EQ(Label->GetCaption(), "0.00 €");
}

TEST_F(CurrencyLabelTest, TheHintFollowsTheAmount)
{
    Label->SetController(&Controller);
    Label->SetCurrencyCode("USD");
    Label->SetValue(125000);
    Label->MouseMove(0, 1, 1);
    EXPECT_EQ(Label->GetHint(), "Home Currency Value: $11.50 USD");
    Label->SetValue(250000);
    Label->MouseMove(0, 2, 1);
    EXPECT_EQ(Label->GetHint(), "Home Currency Value: $23.00 USD") << "not the first amount's hint";
}

TEST_F(CurrencyLabelTest, OnlyItsOwnFormatsChangeRedisplaysTheLabel)
{
    Label->SetController(&Controller);
    Label->SetCurrencyCode("EUR");
    Label->SetValue(125000);
    TCurrencyFormat* euro = Controller.FindFormat("EUR");
    euro->SetCurrencySymbol("EUR");
    Controller.GetFormats().Changed(Controller.FindFormat("USD"));
    EXPECT_EQ(Label->GetCaption(), "12.50 €");
    Controller.GetFormats().Changed(euro);
    EXPECT_EQ(Label->GetCaption(), "12.50 EUR");
    // The whole list changing leaves the caption until the value is written.
    Controller.LoadFormats({Row("EUR", "Euro", "E", 0, 1)});
    EXPECT_EQ(Label->GetCaption(), "12.50 EUR");
    Label->SetValue(125000);
    EXPECT_EQ(Label->GetCaption(), "E12.50");
}

TEST_F(CurrencyLabelTest, ThePickersListTheCodesAndSelectTheDefault)
{
    Combo->SetController(&Controller);
    List->SetController(&Controller);
    for (TStrings* items : {&Combo->GetItems(), &List->GetItems()}) {
        ASSERT_EQ(items->GetCount(), 2);
        EXPECT_EQ(items->Get(0), "EUR");
        EXPECT_EQ(items->Get(1), "USD");
    }
    EXPECT_EQ(Combo->GetCurrencyCode(), "USD") << "nothing was selected: the default";
    EXPECT_EQ(List->GetCurrencyCode(), "USD");
    Combo->SetCurrencyCode("eur");
    EXPECT_EQ(Combo->GetCurrencyCode(), "EUR");
    Combo->SetCurrencyCode("XYZ");
    EXPECT_EQ(Combo->GetItemIndex(), -1);
    EXPECT_EQ(Combo->GetCurrencyCode(), "");

    // The server's formats arrive: one ControllerChanged refills both.
    Controller.LoadFormats({Row("SEK", "Swedish krona", "kr", 3), Row("EUR", "Euro", "€", 3, 1),
                            Row("USD", "US dollar", "$", 0)});
    for (TStrings* items : {&Combo->GetItems(), &List->GetItems()}) {
        ASSERT_EQ(items->GetCount(), 3);
        EXPECT_EQ(items->Get(0), "SEK");
    }
    List->SetCurrencyCode("SEK");
    EXPECT_EQ(List->GetCurrencyCode(), "SEK");

    // The controller goes first: they only drop it.
    auto* gone = new TCurrencyController;
    List->SetController(gone);
    delete gone;
    EXPECT_EQ(List->GetController(), nullptr);
    EXPECT_EQ(List->GetCurrencyCode(), "");
}

TEST_F(CurrencyLabelTest, EntriesDrawTheDescriptionThenTheCodeAtTheRight)
{
    List->SetController(&Controller);
    List->SetBounds(0, 0, 200, 80);
    Form->Show();
    ProcessEvents();
    TBitmap shot = Form->Snapshot();  // paints the entries
    const int w = List->Painter().GetCodeWidth();
    EXPECT_GT(w, 10);
    EXPECT_EQ(List->Painter().GetGap(), w / 6);
    // A bigger font is measured again.
    TFont font = List->GetFont();
    font.Size = 16;
    List->SetFont(font);
    shot = Form->Snapshot();
    EXPECT_GT(List->Painter().GetCodeWidth(), w);
    EXPECT_EQ(Controller.GetClientCount(), 1);
}

}  // namespace
}  // namespace halvex
