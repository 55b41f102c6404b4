/*
 * Checks the language dialog through the registry interface: the list mirrors the stored flags, OK
 * writes selected and unselected languages alike, and an empty selection is refused with nothing
 * written. The tests set flags or selections themselves and then compare the form with the
 * registry.
 */
#include "client/shell/language_picker.h"

#include <gtest/gtest.h>

#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/language_test_support.h"
#include "utilities/settings/language_registry.h"

namespace halvex {
namespace {

using namespace ui;

class LanguagePickerTest : public testing::TUiTest {
protected:
    // Declared before registry, so it is constructed first and destroyed last.
    testing_support::TLanguageFixture fixture;   // its own registry folder too
    TLanguageRegistryInterface registry;
};

int IndexOf(TLangDispPickForm& form, const std::string& caption) {
    return form.LanguageList->GetItems().IndexOf(caption);
}

TEST_F(LanguagePickerTest, ListsEveryLanguageWithItsFlag) {
    registry.SetLanguageEnabled("French", false);   // French (Switzerland)
    registry.SetLanguageEnabled("Welsh", false);
    auto* form = Create<TLangDispPickForm>(&Application());
    // ASSERT stops the test on a wrong count, before index 41 is read.
    ASSERT_EQ(form->LanguageList->GetItems().GetCount(), 42);
    EXPECT_EQ(form->LanguageList->GetItems()[0], "Arabic");
    EXPECT_EQ(form->LanguageList->GetItems()[41], "Welsh");
    EXPECT_FALSE(form->LanguageList->GetSelected(IndexOf(*form, "French (Switzerland)")));
    EXPECT_TRUE(form->LanguageList->GetSelected(IndexOf(*form, "French (Belgium)")));
    EXPECT_FALSE(form->LanguageList->GetSelected(41));
    // 42 entries less the two disabled above.
    EXPECT_EQ(form->LanguageList->GetSelCount(), 40);
    EXPECT_TRUE(form->OkButton->GetEnabled());
    // The form was never closed, so its caFree handler has not run and the test must free it.
    TComponent::Free(form);
}

TEST_F(LanguagePickerTest, OkWritesEveryFlag) {
    Responder().ExpectForm(
        "TLangDispPickForm",
        [](TForm& f) {
            auto& form = static_cast<TLangDispPickForm&>(f);
            for (int i = 0; i < 42; ++i) form.LanguageList->SetSelected(i, false);
            form.LanguageList->SetSelected(IndexOf(form, "Swedish"), true);
            form.LanguageList->SetSelected(IndexOf(form, "French (Switzerland)"), true);
            // Called by hand to refresh the OK button after the changes made from code.
            form.LanguageListClick();
            testing::Click(form.OkButton);
        },
        mrCancel);
    auto* form = Create<TLangDispPickForm>(&Application());
    EXPECT_EQ(form->ShowModal(), mrOk);
    testing::ProcessEvents();   // it frees itself on close
    for (const char* word : TLanguageRegistryInterface::GetLanguages()) {
        // The entry "French (Switzerland)" has the registry word "French", so these two words
        // match the two entries selected above; any other word must read false.
        bool expected = std::string(word) == "Swedish" || std::string(word) == "French";
        EXPECT_EQ(registry.GetLanguageEnabled(word), expected) << word;
    }
}

TEST_F(LanguagePickerTest, RefusesAnEmptySelection) {
    auto* form = Create<TLangDispPickForm>(&Application());
    for (int i = 0; i < 42; ++i) form->LanguageList->SetSelected(i, false);
    form->LanguageListClick();
    EXPECT_FALSE(form->OkButton->GetEnabled());
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "You must have at least one language selected.");
    // Calls the handler directly, since the button is disabled, to reach the check inside
    // SaveSelection.
    form->OkButtonClick();
    EXPECT_EQ(form->GetModalResult(), mrNone);
    EXPECT_TRUE(registry.GetLanguageEnabled("English"));   // nothing written
    TComponent::Free(form);
}

}  // namespace
}  // namespace halvex
