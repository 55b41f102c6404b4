#include "client/halvex_form.h"

#include <gtest/gtest.h>

#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/language/form_translator.h"
#include "utilities/language/language_table.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using namespace ui;

class TCheckInForm : public THalvexForm {
public:
    explicit TCheckInForm(TComponent* owner) : THalvexForm(owner) {
        SetName("CheckInForm_2");
        SetCaption("Check In");
        Label = new TLabel(this);
        Label->SetName("BarcodeLabel");
        Label->SetCaption("Barcode:");
        OnCreate = [this](TObject*) { CaptionAtCreate = GetCaption(); };
    }
    void LanguageChanged() override {
        ++Changes;
        Status = GetText("", "StatusText", "Caption");
    }
    TLabel* Label;
    std::string CaptionAtCreate;
    std::string Status;
    int Changes = 0;
};

const char* const Rows =
    "Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\tEnglish\tSwedish\n"
    "CheckInForm\tFormCaption\tCaption\t1\tCheck In\tCheck In\tÅterlämning - ignored\n"
    "CheckInForm\tBarcodeLabel\tCaption\t2\tBarcode:\tBarcode:\tStreckkod:\n"
    "CheckInForm\tStatusText\tCaption\t3\tReady\tReady\tKlar\n";

class HalvexFormTest : public testing::TUiTest {
protected:
    void SetUp() override {
        TUiTest::SetUp();
        fixture.Load(Rows);
    }
    testing_support::TLanguageFixture fixture;
};

TEST_F(HalvexFormTest, TranslatedBeforeTheCreationHandlerAndOnEverySwitch) {
    LanguageTable().LanguageName = "Swedish";
    auto* form = Create<TCheckInForm>(&Application());
    // The caption is cut before " -", where the server name goes.
    EXPECT_EQ(form->CaptionAtCreate, "Återlämning");
    EXPECT_EQ(form->Label->GetCaption(), "Streckkod:");
    EXPECT_EQ(form->Status, "Klar");
    EXPECT_EQ(form->Changes, 1);

    form->Show();
    SwitchLanguage("English");
    testing::ProcessEvents();
    EXPECT_EQ(form->GetCaption(), "Check In");
    EXPECT_EQ(form->Label->GetCaption(), "Barcode:");
    EXPECT_EQ(form->Status, "Ready");
    EXPECT_EQ(form->Changes, 2);
}

TEST_F(HalvexFormTest, MissingTableKeepsDesignTexts) {
    fixture.LoadRaw("not a database");
    ASSERT_FALSE(LanguageTable().HasTable());
    LanguageTable().LanguageName = "Swedish";
    auto* form = Create<TCheckInForm>(&Application());
    EXPECT_EQ(form->GetCaption(), "Check In");
    EXPECT_EQ(form->Label->GetCaption(), "Barcode:");
    EXPECT_EQ(form->Status, "");
}

}  // namespace
}  // namespace halvex
