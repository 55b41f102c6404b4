// "Line Quantity": the shown default, refusals while a positive quantity is
// required, and any text taken (letters as -1) when it is not.
#include "client/acqz/orders/line/acq_line_quantity_form.h"

#include <gtest/gtest.h>

#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using ui::mrCancel;
using ui::mrNone;
using ui::mrOk;
using ui::TMsgDlgType;

class AcqLineQuantityTest : public ui::testing::TUiTest {};

// Shows the window once for the default of 1, then clicks OK on the same form without showing it
// again, since the click handler alone decides the modal result.
TEST_F(AcqLineQuantityTest, RequiredPositiveQuantity)
{
    auto* form = ui::Create<TAcqLineQuantityForm>(&ui::Application());
    std::string shown;
    // Queued before ShowModal, because the answer has to be given while that call is running.
    Responder().ExpectForm("TAcqLineQuantityForm", [&shown](ui::TForm& window) {
        auto& prompt = dynamic_cast<TAcqLineQuantityForm&>(window);
        shown = prompt.LineQuantityEdit->GetText();
        prompt.OKButton->Click();
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(shown, "1");
    EXPECT_EQ(form->GetQuantity(), 1);

    for (const char* text : {"0", "-2", "two", "", "3x"}) {
        // The earlier OK left mrOk behind; without this reset the check below could not tell a
        // refusal from an acceptance.
        form->SetModalResult(mrNone);
        form->LineQuantityEdit->SetText(text);
        Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "Please enter a valid quantity.");
        form->OKButton->Click();
        EXPECT_EQ(form->GetModalResult(), mrNone) << text;
    }
    form->LineQuantityEdit->SetText("2");
    form->OKButton->Click();
    EXPECT_EQ(form->GetModalResult(), mrOk);
    EXPECT_EQ(form->GetQuantity(), 2);
    ui::TComponent::Free(form);
}

TEST_F(AcqLineQuantityTest, WithoutTheRequirementAnyTextCloses)
{
    auto* form = ui::Create<TAcqLineQuantityForm>(&ui::Application());
    form->SetRequirePositive(false);
    // A start value the edit would not show, so the empty string expected below proves that the
    // callback ran and read the edit.
    std::string shown = "?";
    Responder().ExpectForm("TAcqLineQuantityForm", [&shown](ui::TForm& window) {
        auto& prompt = dynamic_cast<TAcqLineQuantityForm&>(window);
        shown = prompt.LineQuantityEdit->GetText();
        prompt.LineQuantityEdit->SetText("letters");
        prompt.OKButton->Click();
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_EQ(shown, "");
    // "letters" is no whole number, yet the window closed with mrOk; callers that drop the
    // requirement must expect -1.
    EXPECT_EQ(form->GetQuantity(), -1);
    Responder().ExpectForm("TAcqLineQuantityForm", mrCancel);
    EXPECT_EQ(form->ShowModal(), mrCancel);
    ui::TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
