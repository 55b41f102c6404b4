// "What's This?" on a pop-up menu: the help of the control the menu was
// opened on, of its nearest parent with a context, or of the form.

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "platform/ui/whats_this.h"

namespace halvex::ui {
namespace {

using namespace testing;

class WhatsThisTest : public TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        // Records the context in place of showing help, so a case can compare exactly what was
        // asked for, including nothing at all.
        Application().OnHelp = [this](unsigned, std::intptr_t data, bool& callHelp) {
            shown.push_back(int(data));
            callHelp = false;
            return true;
        };
    }
    void TearDown() override {
        // The handler holds this fixture's address, so it is cleared before the fixture goes; a
        // later help call would otherwise write to a dead vector.
        Application().OnHelp = nullptr;
        TUiTest::TearDown();
    }
    std::vector<int> shown;
};

TEST_F(WhatsThisTest, TheItemShowsTheHelpOfTheControlItWasOpenedOnOrOfItsNearestParentWithOne) {
    auto* form = Create<TForm>(&Application());
    auto& column = form->SetColumnLayout();
    auto* group = new TGroupBox(form);
    column.Add(group);
    auto* own = new TEdit(group);
    auto* inherits = new TEdit(group);
    auto& inner = group->SetColumnLayout();
    inner.Add(own);
    inner.Add(inherits);
    auto* plain = new TEdit(form);
    column.Add(plain);
    auto* popup = new TPopupMenu(form);
    TMenuItem* item = AddWhatsThisItem(*popup, form, "WhatsThisItem");
    EXPECT_EQ(item->GetCaption(), "&What's This?");
    EXPECT_EQ(popup->GetItems()->IndexOf(item), 0);
    // All three edits share one popup, so a right answer can only come from the control it was
    // opened on.
    for (TControl* c : std::initializer_list<TControl*>{own, inherits, plain}) c->SetPopupMenu(popup);
    SetHelpContexts({{own, 2301}, {group, 2300}});
    form->Show();

    struct Case {
        TControl* control;
        int formContext;
        std::vector<int> shown;
    };
    // own has 2301 itself; inherits has 0 and takes 2300 from group; plain stands outside group
    // and reaches the form's 2213. With the form at 0 the walk ends without a context, and nothing
    // may be recorded.
    const Case cases[] = {{own, 0, {2301}}, {inherits, 0, {2300}}, {plain, 2213, {2213}}, {plain, 0, {}}};
    for (const Case& c : cases) {
        shown.clear();
        form->SetHelpContext(c.formContext);
        // Queued before the menu opens, because the answer is taken from the script while it is
        // open.
        Responder().ExpectPopup("What's This?");
        OpenPopup(c.control);
        EXPECT_EQ(shown, c.shown) << c.control->GetName() << " form " << c.formContext;
    }
    EXPECT_EQ(HelpContextOf(nullptr), 0);
}

}  // namespace
}  // namespace halvex::ui
