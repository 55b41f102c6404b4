// The opening patterns of the module commands, over fake windows.

#include "client/shell/window_registry.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

// Keeps a copy of the request it was made with and counts constructions in Made, which tells a
// reused window from a new one.
class TFakeRequestForm : public TForm {
public:
    TFakeRequestForm(TComponent* owner, const TWindowRequest& request) : TForm(owner), Request(request)
    {
        SetCaption("Fake Request");
        ++Made;
    }
    // Must equal the name the factory is registered under, since FindOpenWindow compares ClassName
    // with the requested name.
    std::string ClassName() const override { return "TFakeRequestForm"; }
    TWindowRequest Request;
    static int Made;
};
int TFakeRequestForm::Made = 0;

class WindowRegistryTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // Made is static and outlives each test, so it starts again from zero here.
        TFakeRequestForm::Made = 0;
        RegisterWindowFactory("TFakeRequestForm", [](TComponent* owner, const TWindowRequest& request) -> TForm* {
            return Create<TFakeRequestForm>(owner, request);
        });
        main_ = Create<TForm>(&Application());
        // The earlier main form is remembered before it is replaced, so TearDown can put it back.
        previousMain_ = Application().GetMainForm();
        Application().SetMainForm(main_);
    }
    void TearDown() override
    {
        RegisterWindowFactory("TFakeRequestForm", nullptr);
        // The earlier main form goes back before main_ is freed, so the application is not left
        // pointing at a destroyed form.
        Application().SetMainForm(previousMain_);
        for (TForm* form : std::vector<TForm*>(Application().Forms()))
            if (dynamic_cast<TFakeRequestForm*>(form)) TComponent::Free(form);
        TComponent::Free(main_);
        TUiTest::TearDown();
    }
    static TWindowRequest Request(char pattern)
    {
        TWindowRequest request;
        request.ClassName = "TFakeRequestForm";
        request.Pattern = pattern;
        return request;
    }
    // Counts visible fakes only, so a window that was closed but not yet freed is left out.
    static int OpenCount()
    {
        int count = 0;
        for (TForm* form : Application().Forms())
            if (dynamic_cast<TFakeRequestForm*>(form) && form->GetVisible()) ++count;
        return count;
    }

    TForm* main_ = nullptr;
    TForm* previousMain_ = nullptr;
};

TEST_F(WindowRegistryTest, ThePatternsOpenKeepOrReplaceTheOpenWindow)
{
    // Each pattern runs twice. For R the first run makes one window, the second closes it and
    // makes another: Made is 2 but one window is shown. For F both runs return the same pointer
    // and Made stays 1.
    struct TCase {
        char Pattern;
        bool SecondIsNew;   // the second run makes a new window
        int OpenAfter;      // windows of the class shown after the second run
    } cases[] = {{'N', true, 2}, {'M', true, 2}, {'F', false, 1}, {'S', false, 1}, {'R', true, 1}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.Pattern));
        TFakeRequestForm::Made = 0;
        TForm* first = OpenModuleWindow(Request(c.Pattern));
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->GetVisible());
        EXPECT_EQ(first->GetOwner(), c.Pattern == 'M' ? static_cast<TComponent*>(main_)
                                                      : static_cast<TComponent*>(&Application()));
        TForm* second = OpenModuleWindow(Request(c.Pattern));
        EXPECT_EQ(second != first, c.SecondIsNew);
        EXPECT_EQ(TFakeRequestForm::Made, c.SecondIsNew ? 2 : 1);
        EXPECT_EQ(OpenCount(), c.OpenAfter);
        // Leftover windows are freed so the next pattern starts with none open; otherwise F and S
        // would return a window from an earlier pattern.
        for (TForm* form : std::vector<TForm*>(Application().Forms()))
            if (dynamic_cast<TFakeRequestForm*>(form)) TComponent::Free(form);
    }
}

TEST_F(WindowRegistryTest, TheWindowGetsModeCaptionMarksAndAModalRunIsReleased)
{
    TWindowRequest request = Request('N');
    request.Mode = wmUpdate;
    request.Caption = "Update Invoice Request";
    request.Marks = {"supplemental"};
    request.Kind = 2;
    auto* form = dynamic_cast<TFakeRequestForm*>(OpenModuleWindow(request));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Request.Mode, wmUpdate);
    EXPECT_TRUE(form->Request.HasMark("supplemental"));
    EXPECT_FALSE(form->Request.HasMark("freight"));
    EXPECT_EQ(form->Request.Kind, 2);
    EXPECT_EQ(form->GetCaption(), "Update Invoice Request");
    TComponent::Free(form);

    request.Modal = true;
    Responder().ExpectForm("TFakeRequestForm", mrOk);
    EXPECT_EQ(OpenModuleWindow(request), nullptr);
    EXPECT_EQ(OpenCount(), 0);
    // One window from the plain run and one from the modal run.
    EXPECT_EQ(TFakeRequestForm::Made, 2);
}

TEST_F(WindowRegistryTest, AnUnregisteredWindowIsNotAvailable)
{
    TWindowRequest request = Request('F');
    // The factory lookup comes before the pattern, so even F ends at the message.
    request.ClassName = "TNotYetBuiltForm";
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "This command is not available.");
    EXPECT_EQ(OpenModuleWindow(request), nullptr);
    EXPECT_FALSE(IsWindowRegistered("TNotYetBuiltForm"));
    EXPECT_TRUE(IsWindowRegistered("TFakeRequestForm"));
}

}  // namespace
}  // namespace halvex
