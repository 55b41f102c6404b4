// The stack-request windows by keyboard alone on a real display (real key
// events), against the stand-in's closed-stack desk as sam. In Patron
// Information's activity, a reader's current stack request is cancelled:
// Space on Cancel, Enter to the question, then from the reason chooser Down
// to the second reason, Tab to the note, the note typed, Enter. The request
// placed from a title's item list by keyboard is the closed-stack road's
// (client/app/road).

#include <gtest/gtest.h>
#include <unistd.h>

#include "client/circ/asr/asr_action_forms.h"
#include "client/circ/asr/asr_request_test_support.h"
#include "client/circ/patron_info/categ_info.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/protocol/circ/patron_activity_record.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_control.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// The activity page's stack-request entries, as the program gives them.
class TStackActivityDialogs : public IPatronActivityDialogs {
public:
    // The cancellation under test needs no activity note, so this answers false and leaves the
    // text alone.
    bool AskActivityNote(int, std::string&) override { return false; }
    void RenewStackRequest(TConnection* connection, int id) override { ShowRenewForm(id, connection); }
    void CancelStackRequest(TConnection* connection, int id, const std::string& title) override
    {
        ShowCancelForm(id, title, false, connection);
    }
    void CancelReservation(TConnection*, int) override {}
    void ExtractToFile(TConnection*, const std::vector<TXarPatActivItem*>&, const std::string&) override {}
};

// Gives each test a fresh closed-stack desk, whose connection the window works on, and installs
// the dialogs above for the activity page's buttons.
class ASRRequestKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        alarm(150);  // a window that never goes away must not hang the build
        // The table is just its header row and so brings no translations; the script finds the
        // windows by their English titles.
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<stack_testing::TStackDesk>();
        // These parameters are requested before any window is created on the connection.
        desk_->Connection().RequestParameters(0, {3, 9, 14, 18, 143, 20006, 20010, 20011, 20015});
        desk_->Connection().RequestParameters(2, {10, 11, 12, 13, 18});
        // The dialogs are installed globally, not per form, so TearDown has to take them out
        // again.
        SetPatronActivityDialogs(std::make_shared<TStackActivityDialogs>());
    }
    void TearDown() override
    {
        // Stops the pending alarm; left running, its signal would end the process during a later
        // test.
        alarm(0);
        SetPatronActivityDialogs(nullptr);
        // The windows go before the desk, since they were created on a connection that the desk
        // owns.
        ui::Application().FreeComponents();
        desk_.reset();
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<stack_testing::TStackDesk> desk_;
};

// The steps are queued first and run once the script is started. Each WaitFor holds back the keys
// after it until the window has reached the state they rely on.
TEST_F(ASRRequestKeyboard, ACurrentRequestIsCancelledWithAReasonAndANote)
{
    TCircPatInfoForm* form = TCircPatInfoForm::CreateFor(&desk_->Connection());
    ui::TButton* cancel = nullptr;
    TKeyScript script;
    script.WaitForWindow("Patron Information")
        .WaitFor("the activity", [form] { return form->ItemsTab->GetTabCount() > 1; })
        .Do([&] {
            // Tabs are tried in turn because the position of category 14 is not fixed.
            // ShowActivityCategory takes the tab's index, not the category number. If no tab
            // matches, the wait for the stack requests below cannot succeed.
            for (int i = 0; i < form->ItemsTab->GetTabCount(); ++i) {
                form->ItemsTab->SetTabIndex(i);
                if (form->GetCurrentCategory() != 14) continue;
                form->ShowActivityCategory(i);
                break;
            }
            form->ItemsListBox->GetList().SetFocus();
        })
        .WaitFor("the stack requests", [form] { return form->GetCurrentCategory() == 14; })
        .WaitFor("the list", [form] { return form->ItemsListBox->GetList().Focused(); })
        .Keys("Home, then Down to request 5001",
              [form] {
                  // Works out the keys from the list as it stands when the step runs. A request in
                  // row 2 gives "Home Down Down", one in row 0 just "Home".
                  std::string keys;
                  TXarPatronActivityRecord* record = form->GetActivityRecord();
                  TActivityItemList* items = record ? record->GetList(form->GetCurrentCategory()) : nullptr;
                  for (int row = 0; items && row < form->ItemsListBox->GetItems().GetCount(); ++row) {
                      // A row's object is not a pointer but an index into the category's item
                      // list, stored in pointer form. Row number and index may therefore differ,
                      // and the index is checked against the list's size before use.
                      const auto index =
                          static_cast<size_t>(reinterpret_cast<intptr_t>(form->ItemsListBox->GetItems().GetObject(row)));
                      auto* item = index < items->size() ? dynamic_cast<TXarPatActivItem*>((*items)[index].get())
                                                         : nullptr;
                      if (!item || item->GetStackRequestId() != 5001) continue;
                      keys = "Home";
                      for (int i = 0; i < row; ++i) keys += " Down";
                  }
                  // "Home" is also the answer when the request is not listed; the next wait then
                  // tells the two cases apart.
                  return keys.empty() ? std::string("Home") : keys;
              })
        .WaitFor("request 5001", [form] {
            // Exactly one item may be selected, so that Cancel acts on request 5001 alone.
            const auto items = form->SelectedActivityItems();
            return items.size() == 1 && items.front()->GetStackRequestId() == 5001;
        })
        .Do([&] {
            // The button is found by its tag, which does not depend on its caption. It only
            // receives the focus here; pressing it is left to the real Space key.
            for (ui::TButton* button : form->PlacedActivityButtons())
                if (button->GetTag() == acCancel) cancel = button;
            ASSERT_NE(cancel, nullptr);
            ASSERT_TRUE(cancel->GetEnabled());
            cancel->SetFocus();
        })
        .Keys("space")
        .WaitForWindow("Confirm")
        .Keys("Return")
        .WaitForWindow("Cancel Stack Request")
        .ExpectFocus("ReasonCombo")
        .Keys("Down")
        .Keys("Tab")
        .ExpectFocus("NoteMemo")
        .Type("Reader left early")
        .Keys("Return")
        .WaitFor("the request cancelled",
                 [this] { return desk_->Scalar("SELECT status FROM stack_requests WHERE id = 5001") == 9; })
        .WaitForWindow("Patron Information");
    // The script is started before the window is shown, as its first step waits for that window.
    script.Start();
    form->ShowPatronActivity("P0101");
    ASSERT_TRUE(script.Finish(120000));
    // The script waited for the status only, so the reason and the note are compared here. One
    // Down from the preselected first reason gives 2.
    EXPECT_EQ(desk_->Scalar("SELECT cancel_reason FROM stack_requests WHERE id = 5001"), 2);
    EXPECT_EQ(desk_->Text("SELECT cancel_notes FROM stack_requests WHERE id = ?", 5001), "Reader left early");
}

}  // namespace
}  // namespace halvex
