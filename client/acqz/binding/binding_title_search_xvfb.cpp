// The windows that fill a binding list, on a real X server (run under
// xvfb-run) over the stand-in as dora: screenshots of the insert window with
// found titles ticked, the note sheet of a serial copy and the copies of a
// serial title; and by keyboard alone: titles found by their order, ticked,
// bound in Library Buckram and inserted; a note sheet added and saved; a
// copy unticked and the copies changed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "client/acqz/binding/binding_list_form.h"
#include "client/acqz/binding/binding_parameters.h"
#include "client/acqz/binding/binding_title_search_form.h"
#include "client/acqz/binding/edit_binding_copies_form.h"
#include "client/acqz/binding/note_sheet_form.h"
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
#include "server/test_passwords.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Runs the real windows on the display against a server in the same process. Keyboard tests write
// a whole key script first, start it and then open a modal window; the script's steps run while
// that window waits. Lists are opened and titles inserted by direct calls where that is only
// preparation.
class BindingTitleSearchXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stands before all other setup. TearDown has to work after a SetUp that ended early,
        // which is why it tests connection_ and resets optionals that may be empty.
        HALVEX_REQUIRE_REAL_DISPLAY();
        // A modal window that is never closed would hang the run, so the alarm signal ends the
        // process after 120 seconds. Each test starts its own count.
        alarm(120);
        folders_.emplace("binding-title-search-xvfb");
        RegisterAcquisitionsAddResponse();
        RegisterVendorRecordClasses();
        RegisterExtendedServicesClasses();
        InstallBindingServices();
        // Only the address is handed over; TearDown takes it back before the fixture and its
        // handler go.
        SetConnectionHandler(&handler_);
        server_.emplace();
        // The user has to exist before LogIn uses the name.
        server_->Catalogue().SetUser({"dora", server::test_passwords::kDora, false, "customer"});
        server::testing::TClient::Register();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "dora", "reasons");
        handler_.SetCurrentConnection(connection_);
        LoadOPACParameters(*connection_);
    }
    void TearDown() override
    {
        // Lists go first, while the connection they were opened with is still there. The loop
        // relies on a freed window no longer being found.
        while (ui::TForm* form = FindOpenWindow("TBindingListForm")) {
            form->SetVisible(false);
            ui::TComponent::Free(form);
        }
        ui::testing::ProcessEvents();
        SetConnectionHandler(nullptr);
        // Freed through the handler that made the login, and before the server is taken down. It
        // is null when SetUp did not get as far as logging in.
        if (connection_) handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        // Switched off last, so that a teardown that hangs is ended too.
        alarm(0);
    }
    // Sets the list's estimated cost to zero, so that its stored cost neither reaches the petty
    // cash limit nor counts in the totals checked later. Returns null when the list does not open.
    TBindingListForm* OpenList(int32_t type, int32_t scope, int32_t binder, const std::string& id)
    {
        TBindingListForm* list = TBindingListForm::OpenBindingList(connection_, type, scope, id, kBindingListUpdateMode, binder);
        if (list) list->SetEstimatedCost(TDecimalAmount{0, 0});
        return list;
    }
    // The list's titles found by an order id, all ticked and inserted.
    void InsertByOrder(TBindingListForm& list, const std::string& orderId)
    {
        // The window is never shown and ends with this function; the titles have been handed to
        // the list by then.
        TBindingListTitleSearchForm form(&ui::Application());
        form.SetConnection(connection_);
        TQelBindingListRecord& record = *list.GetListRecord();
        form.Prepare(list, list.GetListType(), record, record.GetListId(), record.GetBinderId(), list.GetScope());
        form.OrderIdEdit->SetText(orderId);
        form.SearchButtonClick();
        for (ui::TVirtualNode* node = form.TitleTree->GetFirst(); node; node = form.TitleTree->GetNext(node))
            form.TitleTree->SetCheckState(node, 1);
        // Needed between ticking and OK, since it brings the cost and the OK button up to date
        // with the ticks.
        form.RecomputeCost();
        form.OKButtonClick();
    }
    // Adds steps that press Tab until the named control has the focus. The limit must cover the
    // way from the present control; if it does not, the focus check at the end fails.
    static void TabTo(TKeyScript& script, const std::string& control, int tabs = 30)
    {
        // The number of steps is fixed when the script is written, before the window exists, but
        // the key is chosen as each step runs. Once the control is reached the steps left over
        // press Shift alone, which does not move the focus. The name is captured by copy because
        // the script runs after this call has returned.
        for (int i = 0; i < tabs; ++i)
            script.Keys("Tab to " + control,
                        [control] { return ui::testing::FocusedControlName() == control ? std::string("Shift_L") : "Tab"; });
        script.ExpectFocus(control);
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    // Not owned here: the handler frees it. Null until the login.
    TConnection* connection_ = nullptr;
};

using BindingTitleSearchScreenshot = BindingTitleSearchXvfb;
using BindingTitleSearchKeyboard = BindingTitleSearchXvfb;

// Each window is closed before the next is shown, so a picture has one of them over the list.
TEST_F(BindingTitleSearchScreenshot, TheInsertNoteSheetAndCopyWindows)
{
    TBindingListForm* list = OpenList(1, 2, 4, "BL-2026-0002");
    ASSERT_NE(list, nullptr);
    {
        TBindingListTitleSearchForm form(&ui::Application());
        form.SetConnection(connection_);
        form.Prepare(*list, 1, *list->GetListRecord(), "BL-2026-0002", 4, 2);
        form.OrderIdEdit->SetText("5761");
        form.SearchButtonClick();
        form.TitleTree->SetCheckState(form.TitleTree->GetFirst(), 1);
        // Without it the picture would show the cost from before the tick.
        form.RecomputeCost();
        acq_xvfb::ShowAndShoot(form, "binding_insert_titles");
        // Closed without OK, so nothing has been inserted. The same order can therefore be found
        // again below; lines already on the list would be left out of the search.
        form.SetVisible(false);
    }
    InsertByOrder(*list, "5761");
    TQelBindingTitleRecord* title = list->GetListRecord()->GetTitles()->Find(52);
    ASSERT_NE(title, nullptr);
    {
        TNoteSheetForm notes(&ui::Application());
        notes.SetConnection(connection_);
        TQelBoundCopyRecord* copy = title->GetBoundCopies()->Current();
        notes.Prepare(*list, *copy);
        for (const char* text : {"Index bound at back", "Supplement", "Errata"}) {
            notes.NoteEdit->SetText(text);
            notes.AddButtonClick();
        }
        // Taken before any save: the three notes are rows of the window only, and the copies
        // window below opens on a copy without them.
        acq_xvfb::ShowAndShoot(notes, "binding_note_sheet");
        notes.SetVisible(false);
    }
    TEditBindingCopiesForm copies(&ui::Application());
    copies.SetConnection(connection_);
    ASSERT_TRUE(copies.Prepare(*list, 1, *title, 2));
    acq_xvfb::ShowAndShoot(copies, "binding_edit_copies");
    copies.SetVisible(false);
}

// Follows the whole path by keys, with each step waiting for the effect of the last, so no key
// reaches a control that is not ready.
TEST_F(BindingTitleSearchKeyboard, TitlesFoundTickedBoundAndInserted)
{
    TBindingListForm* list = OpenList(0, 1, 4, "BL-2026-0001");
    ASSERT_NE(list, nullptr);
    TKeyScript script;
    script.WaitForWindow("Insert Binding List Title- QEL").ExpectFocus("OrderIdEdit");
    // The condition looks the window up by class each time, because it is created only later,
    // inside Open. While there is no such window the answer is null and the script goes on
    // waiting.
    script.Type("5760").Keys("Return").WaitFor("one title found", [] {
        auto* form = dynamic_cast<TBindingListTitleSearchForm*>(FindOpenWindow("TBindingListTitleSearchForm"));
        return form && form->GetShownTitles().size() == 1;
    });
    TabTo(script, "TitleTree");
    // Space ticks the row that has the focus in the tree.
    script.Keys("space").WaitFor("the title ticked", [] {
        auto* form = dynamic_cast<TBindingListTitleSearchForm*>(FindOpenWindow("TBindingListTitleSearchForm"));
        return form && form->TickedTitles().size() == 1;
    });
    // The binding type combo is on the second page, so the page has to be in front before Tab can
    // reach it.
    script.Keys("ctrl+Tab").WaitFor("the binding page", [] {
        auto* form = dynamic_cast<TBindingListTitleSearchForm*>(FindOpenWindow("TBindingListTitleSearchForm"));
        return form && form->Pages->GetActivePage() == form->BindingTab;
    });
    TabTo(script, "QelTypeCombo");
    // Library Buckram is the first type.
    script.Keys("Up").WaitFor("Library Buckram chosen", [] {
        auto* form = dynamic_cast<TBindingListTitleSearchForm*>(FindOpenWindow("TBindingListTitleSearchForm"));
        return form && form->QelTypeCombo->GetItemIndex() == 0;
    });
    TabTo(script, "OKButton");
    script.Keys("space");
    // Has to come before Open, which returns only when the window closes, and it is the script
    // that closes it.
    script.Start();
    const ui::TModalResult result =
        TBindingListTitleSearchForm::Open(*list, 0, *list->GetListRecord(), "BL-2026-0001", 4, 1);
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(result, ui::mrOk);
    TQelBindingTitleRecord* title = list->GetListRecord()->GetTitles()->Find(51);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetQelBindingType(), 1);
    EXPECT_EQ(title->GetQelCopies(), 3);
    // Three copies at 16.00 make 48.00. The sum is this exact because OpenList set the list's cost
    // to zero.
    EXPECT_EQ(list->GetEstimatedCost(), (TDecimalAmount{4800, 2}));
}

TEST_F(BindingTitleSearchKeyboard, ANoteSheetAddedAndSaved)
{
    TBindingListForm* list = OpenList(1, 2, 4, "BL-2026-0002");
    ASSERT_NE(list, nullptr);
    // Gives the list a serial title with bound copies; the first of them receives the note.
    InsertByOrder(*list, "5761");
    TQelBindingTitleRecord* title = list->GetListRecord()->GetTitles()->Find(52);
    ASSERT_NE(title, nullptr);
    TQelBoundCopyRecord* copy = title->GetBoundCopies()->Current();
    TKeyScript script;
    script.WaitForWindow("Note Sheet - QEL").ExpectFocus("NoteEdit");
    // Typed text is what enables Add. Waiting for it matters, as a disabled button would be passed
    // over by Tab.
    script.Type("Index").WaitFor("Add enabled", [] {
        auto* form = dynamic_cast<TNoteSheetForm*>(FindOpenWindow("TNoteSheetForm"));
        return form && form->AddButton->GetEnabled();
    });
    TabTo(script, "AddButton");
    // The row must be in the window before Save, which writes the rows to the copy.
    script.Keys("space").WaitFor("one note", [] {
        auto* form = dynamic_cast<TNoteSheetForm*>(FindOpenWindow("TNoteSheetForm"));
        return form && form->Rows().size() == 1;
    });
    TabTo(script, "SaveButton");
    script.Keys("space");
    script.Start();
    const ui::TModalResult result = TNoteSheetForm::Open(*list, *copy);
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(result, ui::mrOk);
    // Read from the copy itself after the window has closed, so this shows that Save wrote the
    // note and did not just list it.
    ASSERT_EQ(copy->GetNoteSheets()->GetCount(), 1);
    EXPECT_EQ(copy->GetNoteSheets()->GetNote(), "Index");
}

TEST_F(BindingTitleSearchKeyboard, ACopyUntickedLeavesItsBoundCopy)
{
    TBindingListForm* list = OpenList(0, 1, 4, "BL-2026-0001");
    ASSERT_NE(list, nullptr);
    InsertByOrder(*list, "5760");
    TQelBindingTitleRecord* title = list->GetListRecord()->GetTitles()->Find(51);
    ASSERT_NE(title, nullptr);
    // Three copies to begin with, so the two at the end are the result of one space key.
    ASSERT_EQ(title->GetBoundCopies()->GetCount(), 3);
    TKeyScript script;
    script.WaitForWindow("Edit Copies - QEL").ExpectFocus("CopyTree");
    // The tree has the focus when the window opens and its first row is the current one, so space
    // works without any arrow key.
    script.Keys("space").WaitFor("the first copy unticked", [] {
        auto* form = dynamic_cast<TEditBindingCopiesForm*>(FindOpenWindow("TEditBindingCopiesForm"));
        return form && form->CopyTree->GetCheckState(form->CopyTree->GetFirst()) == 0;
    });
    TabTo(script, "OKButton");
    script.Keys("space");
    script.Start();
    const ui::TModalResult result = TEditBindingCopiesForm::Open(*list, 0, *title, 1);
    EXPECT_TRUE(script.Finish());
    EXPECT_EQ(result, ui::mrOk);
    // The bound copies and the customer's count are kept separately in the title, and both have to
    // fall from 3 to 2.
    EXPECT_EQ(title->GetBoundCopies()->GetCount(), 2);
    EXPECT_EQ(title->GetQelCopies(), 2);
}

}  // namespace
}  // namespace halvex
