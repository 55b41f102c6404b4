// The shared "Information" window: the caption with its subject, the
// caption column's width rule, wrapped values pushing the lines below them
// down, the design size on every showing, and the hidden scroll box's key.

#include "client/circ/desk/circ_info_form.h"

#include <gtest/gtest.h>

#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// The list holds unique pointers, which cannot be copied out of a braced list, so the pairs are
// turned into items one by one.
TItemDataList Lines(const std::vector<std::pair<std::string, std::string>>& pairs)
{
    TItemDataList lines;
    for (const auto& [caption, value] : pairs) lines.push_back(std::make_unique<TItemData>(caption, value));
    return lines;
}

class CircInfoForm : public TUiTest {
protected:
    // Gives nullptr when no label has that name, which the tests use to prove that old labels were
    // freed. The search works on the form because the labels are owned by the form and not by the
    // panel they sit in.
    TLabel* Label(TCircInfoForm& form, const std::string& name)
    {
        return dynamic_cast<TLabel*>(form.FindComponent(name));
    }
    // Measures as LayOutInfoLines does, with the panel's font in bold, so the expected positions
    // follow the font in use and need no fixed pixel numbers.
    int AverageWidth(TCircInfoForm& form)
    {
        TBitmap bitmap(1, 1);
        TFont font = form.InfoLines->GetFont();
        font.Style.Bold = true;
        bitmap.GetCanvas().SetFont(font);
        return bitmap.GetCanvas().GetAverageCharWidth();
    }
    testing_support::TLanguageFixture language_;
};

TEST_F(CircInfoForm, TheSubjectFollowsTheCaption)
{
    TCircInfoForm* form = SharedCircInfoForm(&Application());
    // The second call must hand back the first form instead of making another.
    EXPECT_EQ(SharedCircInfoForm(&Application()), form);
    form->SetSubject("Loan");
    EXPECT_EQ(form->GetCaption(), "Information - Loan");
    // An empty subject takes the " - " away with it.
    form->SetSubject("");
    EXPECT_EQ(form->GetCaption(), "Information");
    // Freeing the form runs its destructor, which must clear the shared pointer.
    TComponent::Free(form);
    EXPECT_EQ(CurrentCircInfoForm(), nullptr);
}

TEST_F(CircInfoForm, ALongCaptionWidensTheCaptionColumnAndShortOnesGetTwentyFiveAverageWidths)
{
    TCircInfoForm* form = SharedCircInfoForm(&Application());
    form->Show();
    form->SetItems(Lines({{"Due", "12/29/2026"}, {"Fee", "1.00 & more"}}));
    const int average = AverageWidth(*form);
    ASSERT_NE(Label(*form, "InfoLabel0"), nullptr);
    EXPECT_EQ(Label(*form, "InfoLabel0")->GetWidth(), 25 * average);
    EXPECT_EQ(Label(*form, "InfoLabel0")->GetLeft(), average);
    // 29 is the caption column of 25 plus the 4 average widths of margin and gap.
    EXPECT_EQ(Label(*form, "InfoData0")->GetLeft(), 29 * average);
    // An "&" is shown as it stands.
    EXPECT_FALSE(Label(*form, "InfoData1")->GetShowAccelChar());
    EXPECT_EQ(Label(*form, "InfoData1")->GetCaption(), "1.00 & more");

    // Forty bold W's are far wider than 25 average characters, so the widest caption and not the
    // minimum sets the column.
    const std::string forty(40, 'W');
    form->SetItems(Lines({{forty, "x"}, {"Due", "12/29/2026"}}));
    EXPECT_GT(Label(*form, "InfoLabel0")->GetWidth(), 25 * average);
    // The column is shared: the short caption "Due" gets the width of the long one.
    EXPECT_EQ(Label(*form, "InfoLabel1")->GetWidth(), Label(*form, "InfoLabel0")->GetWidth());
    EXPECT_EQ(Label(*form, "InfoData0")->GetLeft(), 4 * average + Label(*form, "InfoLabel0")->GetWidth());
    // The lines are the window's own copies: the old ones are gone.
    EXPECT_EQ(Label(*form, "InfoLabel2"), nullptr);
    EXPECT_EQ(form->GetItems().size(), 2u);

    // The request windows' rule: at most 25 average widths.
    TItemDataList longLine = Lines({{forty, "x"}});
    // The same long caption that widened the column above is held to the minimum by the smaller-of
    // rule.
    EXPECT_EQ(InfoCaptionColumnWidth(form->InfoLines->GetFont(), longLine, false), 25 * average);
}

TEST_F(CircInfoForm, ALongValueWrapsAndPushesTheNextLinesDown)
{
    TCircInfoForm* form = SharedCircInfoForm(&Application());
    form->Show();
    std::string note;
    // 30 times 14 characters make 420, too many for two lines at the design width.
    for (int i = 0; i < 30; ++i) note += "damaged cover ";
    form->SetItems(Lines({{"Title", "Emma"}, {"Note", note}, {"Due", "12/29/2026"}}));
    TLabel* title = Label(*form, "InfoData0");
    TLabel* wrapped = Label(*form, "InfoData1");
    TLabel* after = Label(*form, "InfoData2");
    ASSERT_NE(wrapped, nullptr);
    EXPECT_TRUE(wrapped->GetWordWrap());
    EXPECT_GT(wrapped->GetHeight(), 2 * title->GetHeight());
    // The lines stack without gaps: each top is the top of the line before plus that line's
    // height, so only the wrapped line pushes "Due" down.
    EXPECT_EQ(wrapped->GetTop(), title->GetTop() + title->GetHeight());
    EXPECT_EQ(after->GetTop(), wrapped->GetTop() + wrapped->GetHeight());
    EXPECT_EQ(Label(*form, "InfoLabel2")->GetTop(), after->GetTop());
    // The value's right edge must stay inside the scroll box, or the text would need sideways
    // scrolling.
    EXPECT_LE(wrapped->GetLeft() + wrapped->GetWidth(), form->InfoScroll->GetWidth());
}

TEST_F(CircInfoForm, ShowingAgainRestoresTheDesignSizeAndClosingForgetsTheLines)
{
    TCircInfoForm* form = SharedCircInfoForm(&Application());
    form->SetSubject("Payment");
    form->SetItems(Lines({{"Amount", "2.50"}}));
    form->Show();
    EXPECT_EQ(form->GetWidth(), TCircInfoForm::kDesignWidth);
    // A size other than the design's, so that the check after the second showing proves a reset.
    form->SetBounds(form->GetLeft(), form->GetTop(), 700, 500);
    ProcessEvents();
    EXPECT_EQ(form->GetWidth(), 700);
    // Return presses Close, and FormClose then clears lines, subject and labels while the form
    // itself lives on.
    PressKey(form->CloseBtn, vk::Return);
    ProcessEvents();
    EXPECT_FALSE(form->GetVisible());
    EXPECT_TRUE(form->GetItems().empty());
    EXPECT_EQ(form->GetSubject(), "");
    EXPECT_EQ(Label(*form, "InfoLabel0"), nullptr);

    // The lines have to be given again, as closing dropped them.
    form->SetItems(Lines({{"Amount", "2.50"}}));
    form->Show();
    EXPECT_EQ(form->GetWidth(), TCircInfoForm::kDesignWidth);
    EXPECT_EQ(form->GetHeight(), TCircInfoForm::kDesignHeight);
    EXPECT_EQ(form, CurrentCircInfoForm());
}

TEST_F(CircInfoForm, ControlShiftAltF9OnCloseShowsAndHidesTheHiddenBox)
{
    TCircInfoForm* form = SharedCircInfoForm(&Application());
    form->Show();
    EXPECT_FALSE(form->EggScroll->GetVisible());
    // Without Alt the key does nothing; the handler wants all three modifiers together.
    PressKey(form->CloseBtn, vk::F9, ssCtrl | ssShift);
    EXPECT_FALSE(form->EggScroll->GetVisible());
    PressKey(form->CloseBtn, vk::F9, ssCtrl | ssShift | ssAlt);
    EXPECT_TRUE(form->EggScroll->GetVisible());
    PressKey(form->CloseBtn, vk::F9, ssCtrl | ssShift | ssAlt);
    EXPECT_FALSE(form->EggScroll->GetVisible());
}

}  // namespace
}  // namespace halvex
