// "Tarvik Process Configuration" as the main window opens it, on the
// stand-in's users: what Save writes of Force and its days, the days asked
// for again when Force is ticked without them, and a default user the
// server no longer has.

#include <gtest/gtest.h>

#include "client/circ/offline/offline_test_support.h"
#include "client/circ/offline/tarvik_process_config_form.h"
#include "client/parameters/user_list.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/settings/circ_registry.h"

namespace halvex {
namespace {

using namespace ui;
using namespace ui::testing;
using namespace offline_testing;

// Every test opens the real form against desk_ and judges the outcome by what the stored settings
// hold afterwards. The tests share no values: SetUp writes the same starting options before each
// one, and a test changes only what it is about.
class TarvikProcessConfigLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        // The handler belongs to desk_, a member of the fixture, so TearDown withdraws the pointer
        // while desk_ still exists.
        SetConnectionHandler(&desk_.Handler());
        TCIRCRegistryInterface circ;
        // 45 differs from the 30 the form's days_ starts with, so stored days cannot be mistaken
        // for that initial value.
        circ.SetTarvikDays(45);
        circ.SetTarvikUser(1);
        circ.SetTarvikUserOverride(false);
    }
    void TearDown() override
    {
        SetConnectionHandler(nullptr);
        TUiTest::TearDown();
    }

    TOfflineFolder folder_{"tarvikconfig"};  // the user's own settings
    TOfflineDesk desk_;
};

TEST_F(TarvikProcessConfigLoopback, SaveWritesTheDaysOnlyWithForce)
{
    struct TCase {
        const char* What;
        bool ForceBefore;  // as stored; the user then clicks Force once
        const char* Days;  // typed while Force is ticked
        bool Saved;
        bool ForceAfter;
        int DaysAfter;
    };
    const TCase cases[] = {
        {"unticked after typing: the stored days stay", true, "7", true, false, 45},
        {"ticked with days: they are stored", false, "14", true, true, 14},
        {"ticked without days: asked again, nothing stored", false, "", false, false, 45},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Both options are written again for each case, because the second case leaves 14 days
        // behind and the third expects 45.
        TCIRCRegistryInterface().SetTarvikForce(c.ForceBefore);
        TCIRCRegistryInterface().SetTarvikDays(45);
        bool stayed = false;
        // The form is modal, so its script has to be registered before ShowTarvikProcessConfig
        // opens it.
        Responder().ExpectForm("TTarvikProcessConfigForm", [&](TForm& shown) {
            auto& form = dynamic_cast<TTarvikProcessConfigForm&>(shown);
            // Days are typed while Force is ticked, so the single click on Force comes before the
            // typing when it was stored unticked and after it when it was stored ticked. Either
            // way the box ends up opposite to the stored state.
            if (!c.ForceBefore) Click(form.ForceCheckBox);
            ASSERT_TRUE(form.DaysEdit->GetEnabled());
            form.DaysEdit->SetText("");
            Type(form.DaysEdit, c.Days);
            if (c.ForceBefore) Click(form.ForceCheckBox);
            EXPECT_EQ(form.ForceCheckBox->GetChecked(), !c.ForceBefore);
            // Only a refused Save warns. The answer is prepared just before the click that raises
            // the message.
            if (!c.Saved)
                Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning, "Enter the number of days, or untick Force.");
            Click(form.SaveButton);
            // A modal result still at mrNone means that Save did not close the window. The script
            // must then cancel it, or the modal call would not return.
            stayed = form.GetModalResult() == mrNone;
            if (stayed) {
                EXPECT_TRUE(form.DaysEdit->Focused());
                Click(form.CancelButton);
            }
        });
        ShowTarvikProcessConfig();
        Responder().VerifyAndClear();
        EXPECT_EQ(stayed, !c.Saved);
        // Read back from the settings rather than the form, so a value that only reached the
        // controls does not pass.
        const TCIRCRegistryInterface circ;
        EXPECT_EQ(circ.GetTarvikForce(), c.ForceAfter);
        EXPECT_EQ(circ.GetTarvikDays(), c.DaysAfter);
        EXPECT_EQ(circ.GetTarvikUser(), 1);
    }
}

TEST_F(TarvikProcessConfigLoopback, TheDefaultUserNineIsFoundWithoutAWarning)
{
    TCIRCRegistryInterface().SetTarvikUser(9);
    // The expected name comes from the same connection the form uses, so the test needs no fixed
    // user name.
    const std::string nine = TUserParamList(desk_.Connection()).GetUserDisplayName(9);
    ASSERT_FALSE(nine.empty());
    Responder().ExpectForm("TTarvikProcessConfigForm", [&](TForm& shown) {
        auto& form = dynamic_cast<TTarvikProcessConfigForm&>(shown);
        // Asserted first because the next line uses the index to reach into the items, and -1
        // would be out of range.
        ASSERT_GE(form.UserComboBox->GetItemIndex(), 0);
        EXPECT_EQ(form.UserComboBox->GetItems()[form.UserComboBox->GetItemIndex()], nine);
        Click(form.CancelButton);
    });
    ShowTarvikProcessConfig();
    Responder().VerifyAndClear();
    EXPECT_TRUE(Responder().Messages().empty());
}

// Opens the form twice on the unknown number 99999. Saving without a choice keeps 99999, so the
// second opening warns again; choosing the name of user 1 there replaces it with 1.
TEST_F(TarvikProcessConfigLoopback, ADefaultUserTheServerLacksIsSaidAndKeptUntilOneIsChosen)
{
    TCIRCRegistryInterface().SetTarvikUser(99999);
    const std::string first = TUserParamList(desk_.Connection()).GetUserDisplayName(1);
    ASSERT_FALSE(first.empty());
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning,
                              "The user previously configured can no longer be found on this database.");
    Responder().ExpectForm("TTarvikProcessConfigForm", [](TForm& shown) {
        auto& form = dynamic_cast<TTarvikProcessConfigForm&>(shown);
        EXPECT_EQ(form.UserComboBox->GetItemIndex(), -1);
        Click(form.SaveButton);
    });
    ShowTarvikProcessConfig();
    Responder().VerifyAndClear();
    EXPECT_EQ(TCIRCRegistryInterface().GetTarvikUser(), 99999);

    Responder().ExpectMessage(mrOk, TMsgDlgType::mtWarning,
                              "The user previously configured can no longer be found on this database.");
    Responder().ExpectForm("TTarvikProcessConfigForm", [&](TForm& shown) {
        auto& form = dynamic_cast<TTarvikProcessConfigForm&>(shown);
        form.UserComboBox->SetItemIndex(form.UserComboBox->GetItems().IndexOf(first));
        // IndexOf gives -1 for a name not in the list, which would leave nothing chosen and make
        // the later check on user 1 misleading.
        ASSERT_GE(form.UserComboBox->GetItemIndex(), 0) << first;
        Click(form.SaveButton);
    });
    ShowTarvikProcessConfig();
    Responder().VerifyAndClear();
    EXPECT_EQ(TCIRCRegistryInterface().GetTarvikUser(), 1);
}

}  // namespace
}  // namespace halvex
