#include "components/key_redirector.h"

#include <gtest/gtest.h>

#include <cctype>

#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;

void DigitsOnly(TObject*, char32_t& key)
{
    if (key < U'0' || key > U'9') key = 0;
}

void Capitals(TObject*, char32_t& key)
{
    if (key >= U'a' && key <= U'z') key = key - U'a' + U'A';
}

class KeyRedirectorTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        Form = Create<TForm>(&Application());
        Digits = new TEdit(Form);
        Letters = new TEdit(Form);
        auto& column = Form->SetColumnLayout();
        column.Add(Digits);
        column.Add(Letters);
        Form->Show();
        ProcessEvents();
        Redirector = TKeyRedirector::Create();
        Redirector->AddEdit(Digits, DigitsOnly);
        Redirector->AddEdit(Letters, Capitals);
    }

    TForm* Form = nullptr;
    TEdit* Digits = nullptr;
    TEdit* Letters = nullptr;
    std::shared_ptr<IKeyRedirector> Redirector;
};

TEST_F(KeyRedirectorTest, TypedCharactersPassTheHandler)
{
    Type(Digits, "12a3");
    EXPECT_EQ(Digits->GetText(), "123");
    Type(Letters, "abc");
    EXPECT_EQ(Letters->GetText(), "ABC");
}

TEST_F(KeyRedirectorTest, EveryPasteIsFiltered)
{
    struct {
        const char* Name;
        std::function<void(TEdit*)> Paste;
    } ways[] = {
        {"Ctrl+V", [](TEdit* edit) { PressKey(edit, 'V', ssCtrl); }},
        {"Shift+Insert", [](TEdit* edit) { PressKey(edit, vk::Insert, ssShift); }},
        {"the context menu", [](TEdit* edit) { ChooseEditMenuItem(edit, "Paste"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.Name);
        Digits->SetText("");
        Letters->SetText("");
        SetClipboardText("12a3");
        Digits->SetFocus();
        way.Paste(Digits);
        EXPECT_EQ(Digits->GetText(), "123");
        SetClipboardText("abc");
        Letters->SetFocus();
        way.Paste(Letters);
        EXPECT_EQ(Letters->GetText(), "ABC");
        // The paste replaces the selection.
        Digits->SetText("9999");
        Digits->SetSelStart(1);
        Digits->SetSelLength(2);
        SetClipboardText("x5");
        Digits->SetFocus();
        way.Paste(Digits);
        EXPECT_EQ(Digits->GetText(), "959");
    }
}

TEST_F(KeyRedirectorTest, AClipboardWithoutTextChangesNothing)
{
    Digits->SetText("42");
    Digits->SetFocus();
    Digits->SelectAll();
    SetClipboardText("");
    PressKey(Digits, 'V', ssCtrl);
    EXPECT_EQ(Digits->GetText(), "42");
    SetClipboardPicture();
    PressKey(Digits, 'V', ssCtrl);
    EXPECT_EQ(Digits->GetText(), "42");
    // The key itself: Ctrl+V as a character is left as it was.
    char32_t key = 22;
    static_cast<TKeyRedirector&>(*Redirector).KeyPress(Digits, key);
    EXPECT_EQ(key, 22u);
    EXPECT_EQ(Digits->GetText(), "42");
}

TEST_F(KeyRedirectorTest, OnlyTheFirstValidatorOfAnEditIsAsked)
{
    int asked = 0;
    Redirector->AddEdit(Digits, [&](TObject*, char32_t&) { ++asked; });
    Type(Digits, "4b");
    EXPECT_EQ(Digits->GetText(), "4");
    EXPECT_EQ(asked, 0);
    // Ctrl+V as a character pastes filtered and is then swallowed.
    SetClipboardText("7z8");
    char32_t key = 22;
    static_cast<TKeyRedirector&>(*Redirector).KeyPress(Digits, key);
    EXPECT_EQ(key, 0u);
    EXPECT_EQ(Digits->GetText(), "478");
}

TEST_F(KeyRedirectorTest, AnEditOutlivingItsRedirectorTakesKeysUnfiltered)
{
    Redirector.reset();
    Type(Digits, "1a");
    EXPECT_EQ(Digits->GetText(), "1a");
}

}  // namespace
}  // namespace halvex
