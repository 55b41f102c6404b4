// The binding list windows on a real X server (run under xvfb-run) over the
// stand-in as dora: screenshots of the list window (a monograph list on its
// copy and barcode tabs, a serial list), the request, search and
// confirmation windows; and by keyboard alone: a list found and opened from
// the search window, two copies of a list back from the binder marked Bound
// and the list saved, binding instructions set on the line information, a
// new list requested, and a due date confirmed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/binding/bind_confirmation_form.h"
#include "client/acqz/binding/binding_list_form.h"
#include "client/acqz/binding/binding_list_request_form.h"
#include "client/acqz/binding/binding_list_ui.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/shared/acq_xvfb_support.h"
#include "client/acqz/shared/vendor_record.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/add_response.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/window_registry.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "server/sql_statement.h"
#include "server/test_passwords.h"
#include "utilities/date_time.h"
#include "utilities/testing/temporary_user_folders.h"

#include <sqlite3.h>

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Drives the binding windows over a live connection to a server started afresh for each test.
// SetUp registers the record classes and window factories, starts the server and logs in; the
// tests then open windows through OpenList, OpenModule or a constructor. Screenshot tests call the
// windows' own methods, while keyboard tests queue steps in a TKeyScript, start it and read the
// verdict from Finish. The conditions in those steps look their window up again by class name, as
// it may open or close while the script plays. TearDown closes the windows before the connection
// and server they depend on.
class BindingListXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A window or modal loop that hangs would block the run for good; SIGALRM ends the process
        // after 120 seconds instead. TearDown cancels it, so the limit is counted for each test
        // separately.
        alarm(120);
        folders_.emplace("binding-list-xvfb");
        RegisterAcquisitionsAddResponse();
        RegisterVendorRecordClasses();
        RegisterExtendedServicesClasses();
        InstallBindingServices();
        SetConnectionHandler(&handler_);
        server_.emplace();
        // The user has to be in the catalogue before LogIn below, which also needs the running
        // server's port.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "dora", "reasons");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
        RegisterBindingListWindows();
    }
    void TearDown() override
    {
        // Several windows of one class may be open, so each name is looked up until none is found.
        // The loop ends only because a hidden and freed form is no longer found. A test can
        // therefore leave its windows open, even when an assertion stops it early.
        for (const char* name : {"TBindingListForm", "TBindingListRequestForm", "TBindingListSearchForm", "TMsgDispForm"})
            while (ui::TForm* form = FindOpenWindow(name)) {
                form->SetVisible(false);
                ui::TComponent::Free(form);
            }
        // Lets events still pending from the closed windows run while the connection and server
        // exist.
        ui::testing::ProcessEvents();
        RegisterWindowFactory("TBindingListRequestForm", nullptr);
        RegisterWindowFactory("TBindingListSearchForm", nullptr);
        // The handler is a member of the fixture, so a global pointer left to it would dangle once
        // the test object is destroyed.
        SetConnectionHandler(nullptr);
        // TearDown also runs when SetUp stopped early, and then there is no connection to give
        // back. The client's end goes before the server's.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    // Opens a window through the registry by its class name, on the fixture's connection. The
    // result is a plain form, so callers check it for null and cast it when they need the window's
    // own controls.
    ui::TForm* OpenModule(const char* className)
    {
        TWindowRequest request;
        request.ClassName = className;
        request.Pattern = 'R';
        request.Mode = wmNone;
        request.Connection = connection_;
        return OpenModuleWindow(request);
    }
    // Opens an existing list for update. In these tests type 0 is a monograph list and type 1 a
    // serial one; the binder is given by id, such as 120 for Riverside Bindery.
    TBindingListForm* OpenList(int32_t type, int32_t binder, const std::string& id)
    {
        return TBindingListForm::OpenBindingList(connection_, type, 2, id, kBindingListUpdateMode, binder);
    }
    // Tab until the control has the focus (at most tabs presses).
    static void TabTo(TKeyScript& script, const std::string& control, int tabs = 30)
    {
        // All the steps are queued now, but each picks its key when it is played. Once the control
        // has the focus the rest press Shift alone, which moves nothing: with 30 steps and a
        // control three stops away, three are Tabs and 27 are Shift. The name is captured by value
        // because the steps outlive this call.
        for (int i = 0; i < tabs; ++i)
            script.Keys("Tab to " + control,
                        [control] { return ui::testing::FocusedControlName() == control ? std::string("Shift_L") : "Tab"; });
        // Fails the script here if the control was out of reach, rather than letting later keys go
        // to the wrong control.
        script.ExpectFocus(control);
    }
    // Gives the first column of the first row, so it serves for a single value as well as for a
    // count. A query without rows gives -1, which can't be mistaken for a count of 0.
    int64_t Count(const std::string& sql)
    {
        int64_t n = -1;
        server_->Catalogue().WithDatabase([&](sqlite3* db) {
            server::TStatement count(db, sql.c_str());
            if (count.Step()) n = count.Int(0);
        });
        return n;
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    // Belongs to the handler, which frees it in TearDown; null until the login has succeeded.
    TConnection* connection_ = nullptr;
};

using BindingListScreenshot = BindingListXvfb;
using BindingListKeyboard = BindingListXvfb;

TEST_F(BindingListScreenshot, TheListWindowOnEachTab)
{
    TBindingListForm* monograph = OpenList(0, 120, "BL-2024-0008");
    ASSERT_NE(monograph, nullptr);
    acq_xvfb::ShowAndShoot(*monograph, "binding_list_monograph_copies");
    monograph->Tabs->SetActivePage(monograph->BarcodesTab);
    monograph->BarcodeEdit->SetText("39200000008001");
    monograph->AddBarcodeClick();
    acq_xvfb::ShowAndShoot(*monograph, "binding_list_monograph_barcodes");
    monograph->Tabs->SetActivePage(monograph->LineInfoTab);
    acq_xvfb::ShowAndShoot(*monograph, "binding_list_monograph_line_information");
    // The monograph window goes first, so that only the serial list is open for the last picture.
    monograph->SetVisible(false);
    ui::TComponent::Free(monograph);
    TBindingListForm* serial = OpenList(1, 4, "BL-2026-0002");
    ASSERT_NE(serial, nullptr);
    acq_xvfb::ShowAndShoot(*serial, "binding_list_serial");
}

TEST_F(BindingListScreenshot, TheRequestSearchAndConfirmationWindows)
{
    ui::TForm* request = OpenModule("TBindingListRequestForm");
    ASSERT_NE(request, nullptr);
    acq_xvfb::ShowAndShoot(*request, "binding_list_request");
    auto* search = dynamic_cast<TBindingListSearchForm*>(OpenModule("TBindingListSearchForm"));
    ASSERT_NE(search, nullptr);
    search->StatusCheckBox->SetChecked(true);
    for (int i = 0; i < 4; ++i) search->StatusListBox->SetSelected(i, true);
    search->SearchButtonClick();
    acq_xvfb::ShowAndShoot(*search, "binding_list_search");
    TBindConfirmationForm confirmation(&ui::Application());
    confirmation.SetSentDate(EncodeDate(2026, 4, 2));
    confirmation.SetDueDate(EncodeDate(2026, 4, 30));
    acq_xvfb::ShowAndShoot(confirmation, "binding_confirmation");
    // This form lives on the stack and is not among the classes TearDown closes, so it is hidden
    // here before it is destroyed.
    confirmation.SetVisible(false);
}

TEST_F(BindingListKeyboard, AListFoundByItsBinderOpensByEnter)
{
    ASSERT_NE(OpenModule("TBindingListSearchForm"), nullptr);
    TKeyScript script;
    // The plural caption is the search window's; the later wait for "Binding List - " can't be met
    // by it.
    script.WaitForWindow("Binding Lists -");
    TabTo(script, "BinderCheckBox");
    script.Keys("space").Keys("Tab").ExpectFocus("BinderListBox");
    // Down to Riverside Bindery, then Space selects it.
    script.Keys("the binder's row", [] {
        auto* form = dynamic_cast<TBindingListSearchForm*>(FindOpenWindow("TBindingListSearchForm"));
        if (!form) return std::string("Shift_L");
        std::string keys;
        // One Down for each row up to and including the wanted one: a binder in the third row
        // gives "Down Down Down", as the first press lands on the first row. If the name is
        // missing the keys run to the last row, and the check after Space fails.
        for (int i = 0; i < form->BinderListBox->GetItems().GetCount(); ++i) {
            keys += keys.empty() ? "Down" : " Down";
            if (form->BinderListBox->GetItems().Get(i) == "Riverside Bindery") break;
        }
        return keys;
    });
    script.Keys("space")
        .WaitFor("Riverside Bindery alone selected", [] {
            auto* form = dynamic_cast<TBindingListSearchForm*>(FindOpenWindow("TBindingListSearchForm"));
            if (!form) return false;
            std::string selected;
            // Joins the names of all selected rows, so an exact match also proves that no other
            // binder is selected.
            for (int i = 0; i < form->BinderListBox->GetItems().GetCount(); ++i)
                if (form->BinderListBox->GetSelected(i)) selected += form->BinderListBox->GetItems().Get(i) + ";";
            return selected == "Riverside Bindery;";
        })
        .Keys("Return")
        .ExpectFocus("ResultTree")
        .Keys("Down")
        .Keys("Return")
        .WaitForWindow("Binding List - ")
        .WaitFor("the second of the binder's lists open", [] {
            // The caption alone would fit any list, so the id shows that Down and Return took the
            // intended row.
            auto* form = dynamic_cast<TBindingListForm*>(FindOpenWindow("TBindingListForm"));
            return form && form->ListIdLabel->GetCaption() == "BL-2026-0006";
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(BindingListKeyboard, TwoCopiesBackFromTheBinderAreBoundAndTheListSaved)
{
    ASSERT_NE(OpenList(0, 120, "BL-2024-0008"), nullptr);
    TKeyScript script;
    script.WaitForWindow("Binding List - ").ExpectFocus("TitleTree").Keys("Down").Keys("Up");
    TabTo(script, "MonographCopyTree");
    // Extends the selection by one row, so that Apply changes two copies at once.
    script.Keys("shift+Down");
    TabTo(script, "MonographStatusCombo");
    script.Keys("Down")
        .WaitFor("Bound chosen", [] {
            // Bound is the combo's first item, index 0, while the copy records hold it as status
            // 4.
            auto* form = dynamic_cast<TBindingListForm*>(FindOpenWindow("TBindingListForm"));
            return form && form->MonographStatusCombo->GetItemIndex() == 0;
        });
    TabTo(script, "MonographApplyButton");
    script.Keys("space").WaitFor("two copies Bound", [] {
        auto* form = dynamic_cast<TBindingListForm*>(FindOpenWindow("TBindingListForm"));
        if (!form) return false;
        int bound = 0;
        // Walks every copy of the title, so a third copy changed by mistake fails the step as
        // surely as one left out.
        for (ui::TVirtualNode* n = form->MonographCopyTree->GetFirst(); n; n = form->MonographCopyTree->GetNext(n))
            bound += form->CopyOf(n)->GetCopyStatus() == 4 ? 1 : 0;
        return bound == 2;
    });
    TabTo(script, "SaveButton", 40);
    // The window closes once the list is saved, so waiting for that keeps the database checks
    // below from reading too early.
    script.Keys("space").WaitFor("the window closed", [] { return FindOpenWindow("TBindingListForm") == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(Count("SELECT count(*) FROM binding_bound_copies WHERE id IN (8001, 8002) AND status = 4"), 2);
    // The copy that was not selected must keep its status 2 through the save.
    EXPECT_EQ(Count("SELECT count(*) FROM binding_bound_copies WHERE id = 8003 AND status = 2"), 1);
}

// Old Town Binders' list of one title, the customer's copies only: Ctrl+Tab
// from the copy tab turns past the hidden barcode tab to the line
// information, where a binding type by arrows and remarks are applied;
// Ctrl+Shift+Tab turns back past the hidden serial tab, and Save keeps them.
TEST_F(BindingListKeyboard, BindingInstructionsAreSetOnTheLineInformation)
{
    ASSERT_NE(OpenList(0, 4, "BL-2026-0001"), nullptr);
    // Looks the window up on each call and gives null once it has closed; hence the test of form()
    // before each use.
    const auto form = [] { return dynamic_cast<TBindingListForm*>(FindOpenWindow("TBindingListForm")); };
    TKeyScript script;
    script.WaitForWindow("Binding List - ").ExpectFocus("TitleTree")
        .WaitFor("the title current", [form] { return form() && form()->GetCurrentTitle(); });
    TabTo(script, "MonographCopyTree");
    script.Keys("ctrl+Tab").WaitFor("the line information shown", [form] {
        return form() && form()->Tabs->GetActivePage() == form()->LineInfoTab;
    });
    TabTo(script, "QelTypeCombo");
    // At most one Down is pressed, and none if type 2 is already chosen. The wait after Apply
    // proves that the type was reached.
    script.Keys("Quarter Leather by arrows", [form] {
        return form() && binding_list_ui::ChosenId(*form()->QelTypeCombo) == 2 ? std::string("Shift_L")
                                                                               : std::string("Down");
    });
    TabTo(script, "RemarksMemo");
    script.Type("Keep the original covers");
    TabTo(script, "LineInfoApplyButton");
    script.Keys("space").WaitFor("the instructions applied", [form] {
        // Reads the title record rather than the controls, so it shows that Apply carried both
        // values over before anything is saved.
        TQelBindingTitleRecord* title = form() ? form()->GetCurrentTitle() : nullptr;
        return title && title->GetQelBindingType() == 2 && title->GetRemarks() == "Keep the original covers";
    });
    script.Keys("ctrl+shift+Tab").WaitFor("the copy tab shown", [form] {
        return form() && form()->Tabs->GetActivePage() == form()->MonographCopyTab;
    });
    TabTo(script, "SaveButton", 40);
    script.Keys("space").WaitFor("the window closed", [] { return FindOpenWindow("TBindingListForm") == nullptr; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // This is the stored type itself, not a count; list 1 has a single title, so the first row is
    // the one wanted.
    EXPECT_EQ(Count("SELECT qel_type FROM binding_list_titles WHERE list = 1"), 2);
    EXPECT_EQ(Count("SELECT count(*) FROM binding_title_remarks r JOIN binding_list_titles t ON r.title = t.id"
                    " WHERE t.list = 1 AND r.remarks = 'Keep the original covers'"),
              1);
}

TEST_F(BindingListKeyboard, ANewListIsRequestedByArrowsAndEnter)
{
    ASSERT_NE(OpenModule("TBindingListRequestForm"), nullptr);
    TKeyScript script;
    script.WaitForWindow("Binding List Request -");
    TabTo(script, "BinderCombo", 10);
    // A single step of one Down at most; the binder id checked at the end shows whether it was the
    // right one.
    script.Keys("the binder by arrows", [] {
        auto* form = dynamic_cast<TBindingListRequestForm*>(FindOpenWindow("TBindingListRequestForm"));
        return form && form->BinderCombo->GetItems().Get(form->BinderCombo->GetItemIndex()) == "Riverside Bindery"
                   ? std::string("Shift_L")
                   : std::string("Down");
    });
    // For type and then scope: Tab into the group, Down to a choice, Space to take it. The request
    // button becoming enabled shows that both were accepted, and only then is Return pressed.
    script.Keys("Tab").Keys("Down").Keys("space").Keys("Tab").Keys("Down").Keys("space")
        .WaitFor("type and scope chosen", [] {
            auto* form = dynamic_cast<TBindingListRequestForm*>(FindOpenWindow("TBindingListRequestForm"));
            return form && form->RequestButton->GetEnabled();
        })
        .Keys("Return")
        .WaitForWindow("Binding List - ")
        .WaitFor("a new list of Riverside Bindery", [] {
            auto* form = dynamic_cast<TBindingListForm*>(FindOpenWindow("TBindingListForm"));
            // Add mode tells the new list from a stored one opened for update, and 120 is the
            // binder picked above.
            return form && form->GetMode() == kBindingListAddMode && form->GetListRecord()->GetBinderId() == 120;
        });
    script.Start();
    EXPECT_TRUE(script.Finish());
}

TEST_F(BindingListKeyboard, TheConfirmationTakesADueDateByKeys)
{
    TBindConfirmationForm confirmation(&ui::Application());
    const TDateTime due = EncodeDate(2026, 4, 20);
    confirmation.SetSentDate(EncodeDate(2026, 4, 2));
    confirmation.SetDueDate(due);
    TKeyScript script;
    script.WaitForWindow("Binding Confirmation -");
    TabTo(script, "DueDatePicker", 4);
    script.Keys("Up").Keys("Return");
    // The script must be running before ShowModal, which does not return until the form closes;
    // the keys are played inside its loop. Finish is asked for the verdict afterwards.
    script.Start();
    const ui::TModalResult result = confirmation.ShowModal();
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(result, ui::mrOk);
    // The cast drops the time of day, so whole days are compared. Which part of the date Up
    // changes is left open; it only has to differ from 20 April.
    EXPECT_NE(static_cast<int64_t>(confirmation.GetDueDate()), static_cast<int64_t>(due));
    // The sent date stays as set, so the keys reached the due date alone.
    EXPECT_EQ(static_cast<int64_t>(confirmation.GetSentDate()), static_cast<int64_t>(EncodeDate(2026, 4, 2)));
}

}  // namespace
}  // namespace halvex
