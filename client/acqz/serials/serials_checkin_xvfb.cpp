// "Serials Check-In" on a real X server (run under xvfb-run) against the
// stand-in's demo monthly serial: a screenshot of each tab, and by real keys
// from the focused Check-In button: Shift+Tab into the expected issues,
// Down, Alt+C checks the second one in; Ctrl+Tab to Received, Alt+U returns
// the first received issue to expected. The issue editors: a screenshot of
// each, opened from the issues' pop-up menu by keys, and a regular issue
// added by keys from the pop-up through the editor's boxes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/serials/serials_checkin_form.h"
#include "client/acqz/serials/add_bulk_pattern.h"
#include "client/acqz/serials/issue_notes_forms.h"
#include "client/acqz/serials/serials_issue_editors.h"
#include "client/opac/search/titles_search_test_support.h"
#include "client/protocol/add_response.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/serials/ser_issues.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/serials/serials.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// The issues' pop-up by Shift+F10, its Serials Issue entry, then the entry
// of that key; each menu is waited for before its key.
TKeyScript& OpenIssueCommand(TKeyScript& script, const std::string& key)
{
    // The caller's script comes back by reference, so further steps can be chained on. The second
    // wait reads the caption of the active item: only once an entry with "Regular" in it is active
    // does the last key go out, since a key sent earlier would land in the outer menu.
    return script.Keys("shift+F10")
        .WaitFor("the pop-up", [] { return ui::testing::PopupMenuOpen(); })
        .Keys("i")
        .WaitFor("the Serials Issue entries",
                 [] { return ui::testing::ActiveMenuItemCaption().find("Regular") != std::string::npos; })
        .Keys(key);
}

// Each test gets its own fixture object, hence its own server, session and form. A test only
// describes its key script and hands it to Run, which opens the form on the demo's monthly
// holdings and plays the script to its end.
class SerialsCheckInXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // The default action of SIGALRM ends the process, so a window that never closes stops the
        // run after 120 seconds instead of hanging it. TearDown cancels the timer with alarm(0).
        alarm(120);
        folders_.emplace("scheckinxvfb");
        // The handler is in place before the session opens its connection. It is a member of the
        // fixture, so TearDown has to take the pointer back before the object goes away.
        SetConnectionHandler(&handler_);
        server_.emplace();
        demo_ = server::AddDemoSerialCheckIn(server_->Catalogue());
        // No binding question in the way of the keys.
        server::SetSerialIssueOptions(server_->Catalogue(), 99, false);
        // The two registrations come before the session, so the message classes are known by the
        // time any reply arrives.
        RegisterSerialsMessageClasses();
        RegisterAcquisitionsAddResponse();
        session_.emplace(server_->Port(), "alice", "secret");
        ASSERT_TRUE(session_->IsInitialized());
    }
    void TearDown() override
    {
        // The parts go in reverse of their set-up: the handler is unhooked first, then the session
        // closes while its server still runs, and the folders go last.
        SetConnectionHandler(nullptr);
        session_.reset();
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    void Run(TKeyScript& script)
    {
        // The steps of a script capture the fixture and read form_ only when they run, so a test
        // may build its script before this line has made the form.
        form_ = new TSerialsCheckInForm(&ui::Application());
        form_->SetConnection(&session_->Connection());
        // The script starts before the form opens, because its first step waits for that window to
        // appear. Finish then plays the remaining steps and reports whether they all went through.
        script.Start();
        form_->OpenByHoldingsId(std::to_string(demo_.Monthly));
        EXPECT_TRUE(script.Finish());
    }

    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    server::TDemoSerialIssueHoldings demo_;
    TConnectionHandler handler_;
    std::optional<opac_test::TOPACSession> session_;
    TSerialsCheckInForm* form_ = nullptr;
};
using SerialsCheckInScreenshot = SerialsCheckInXvfb;
using SerialsCheckInKeyboard = SerialsCheckInXvfb;

TEST_F(SerialsCheckInScreenshot, BothTabsOfAMonthlySerial)
{
    TKeyScript script;
    // The pause after the window appears gives it time to paint; a snapshot taken at once could
    // still be blank and fail IsDrawn.
    script.WaitForWindow("Serials Check-In")
        .Pause(300)
        .Do([this] {
            const ui::TBitmap shot = form_->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/serials_checkin_expected.png"));
            // The page is switched by a direct call, as this test is about the picture; the way
            // there by keys belongs to the keyboard test.
            form_->PageControl->SetActivePage(form_->ReceivedTab);
        })
        .Pause(300)
        .Do([this] {
            const ui::TBitmap shot = form_->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/serials_checkin_received.png"));
            form_->Close();
        });
    Run(script);
}

TEST_F(SerialsCheckInKeyboard, AnIssueCheckedInAndOneReturnedByKeys)
{
    // Both counts are read inside the script, once the form has loaded, and later steps compare
    // with them. The test so depends on the change, one less expected and one more received, and
    // not on how many issues the demo holds.
    int expected = -1, received = -1;
    TKeyScript script;
    script.WaitForWindow("Serials Check-In")
        .ExpectFocus("CheckInBtn")
        .Do([&] {
            expected = form_->ExpectedCount();
            received = form_->ReceivedCount();
        })
        .Keys("shift+Tab")
        .ExpectFocus("ExpectedIssueTree")
        .Keys("Down")
        .Keys("alt+c")
        .WaitFor("the check-in", [&] { return form_->ReceivedCount() == received + 1; })
        .Do([&] { EXPECT_EQ(form_->ExpectedCount(), expected - 1); })
        .Keys("ctrl+Tab")
        .WaitFor("the received tab", [this] { return form_->PageControl->GetActivePage() == form_->ReceivedTab; })
        .Keys("alt+u")
        .WaitFor("the uncheck", [&] { return form_->ReceivedCount() == received; })
        .Do([this] { form_->Close(); });
    Run(script);
}

TEST_F(SerialsCheckInScreenshot, BothIssueEditors)
{
    // The editor is looked up by its component name below the check-in form, as the test holds no
    // pointer to it. ASSERT_NE leaves only this lambda when nothing is found; the script's later
    // steps still run.
    const auto shoot = [this](const char* name, const char* file) {
        auto* editor = dynamic_cast<ui::TForm*>(form_->FindComponent(name));
        ASSERT_NE(editor, nullptr) << name;
        const ui::TBitmap shot = editor->Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot));
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + file));
    };
    TKeyScript script;
    script.WaitForWindow("Serials Check-In")
        .ExpectFocus("CheckInBtn")
        .Keys("shift+Tab")
        .ExpectFocus("ExpectedIssueTree");
    // The script is built in pieces on the same object; nothing is played until Run at the end.
    // Each editor must be gone before the next pop-up is asked for, or Shift+F10 would go to the
    // editor.
    OpenIssueCommand(script, "r")
        .WaitForWindow("Add Regular Expected Issue")
        .Pause(300)
        .Do([&] { shoot("SerialsEditRegularIssueForm", "serials_regular_issue_editor.png"); })
        .Keys("Escape")
        .WaitFor("the regular editor gone", [this] { return !form_->FindComponent("SerialsEditRegularIssueForm"); });
    OpenIssueCommand(script, "s")
        .WaitForWindow("Add Special Issue")
        .Pause(300)
        .Do([&] { shoot("SerialsEditSpecialIssueForm", "serials_special_issue_editor.png"); })
        .Keys("Escape")
        .WaitFor("the special editor gone", [this] { return !form_->FindComponent("SerialsEditSpecialIssueForm"); })
        .Do([this] { form_->Close(); });
    Run(script);
}

TEST_F(SerialsCheckInKeyboard, ARegularIssueAddedFromThePopupByKeys)
{
    int expected = -1;
    TKeyScript script;
    script.WaitForWindow("Serials Check-In")
        .ExpectFocus("CheckInBtn")
        .Do([&] { expected = form_->ExpectedCount(); })
        .Keys("shift+Tab")
        .ExpectFocus("ExpectedIssueTree");
    // Return is pressed in a chronology box and not on a button: OK is the editor's default
    // button, so the key accepts the form. The typed values are 31 for the first level and 10 for
    // the second.
    OpenIssueCommand(script, "r")
        .WaitForWindow("Add Regular Expected Issue")
        .ExpectFocus("FirstLevelEnumerationCombo")
        .Type("31")
        .Keys("Tab")
        .ExpectFocus("SecondLevelEnumerationCombo")
        .Type("10")
        .Keys("Tab")
        .ExpectFocus("FirstLevelChronologyCombo")
        .Keys("Return")
        .WaitFor("the added issue", [&] { return form_->ExpectedCount() == expected + 1; })
        .Do([this] {
            bool found = false;
            // rfind with position 0 is a starts-with test: the stored field must begin with the
            // subfields a31 and b10, followed by an i whose value is left open. The literals are
            // split because "\x1fa" would be read as one longer hexadecimal escape.
            for (const server::TSerialIssueRow& row : server::SerialIssueRows(server_->Catalogue(), demo_.Monthly))
                found = found || row.Data863.rfind("\x1f" "a31\x1f" "b10\x1f" "i", 0) == 0;
            EXPECT_TRUE(found);
            form_->Close();
        });
    Run(script);
}

// A note added to the selected issue from the pop-up by keys: Shift+F10,
// "a" opens the note editor, the note typed, Tab to Save, Enter.
TEST_F(SerialsCheckInKeyboard, AnIssueNoteAddedFromThePopupByKeys)
{
    TKeyScript script;
    script.WaitForWindow("Serials Check-In")
        .ExpectFocus("CheckInBtn")
        .Keys("shift+Tab")
        .ExpectFocus("ExpectedIssueTree")
        .Keys("shift+F10")
        .WaitFor("the pop-up", [] { return ui::testing::PopupMenuOpen(); })
        .Keys("a")
        .WaitForWindow("Issue Notes")
        .ExpectFocus("NoteMemo")
        .Type("Late")
        .Keys("Tab")
        .ExpectFocus("SaveBtn")
        .Keys("Return")
        .WaitFor("the stored note",
                 [this] {
                     // The wait asks the server's own rows again and again until the note shows
                     // up, so it proves that the note was stored and not merely displayed.
                     for (const server::TSerialIssueRow& row :
                          server::SerialIssueRows(server_->Catalogue(), demo_.Monthly))
                         if (row.Note == "Late") return true;
                     return false;
                 })
        .Do([this] { form_->Close(); });
    Run(script);
}

// The smaller windows of the issues, each shown on its own.
TEST_F(SerialsCheckInScreenshot, AddPatternAndTheIssueNotes)
{
    // The script captures the parameters by reference, which holds because Finish is called before
    // the lambda returns. These forms are shown without the check-in form, so Run is not used
    // here.
    const auto shoot = [](ui::TForm* form, const char* caption, const char* file) {
        TKeyScript script;
        script.WaitForWindow(caption).Pause(300).Do([&] {
            const ui::TBitmap shot = form->Snapshot();
            EXPECT_TRUE(ui::testing::IsDrawn(shot));
            EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + file));
            form->Close();
        });
        script.Start();
        form->Show();
        EXPECT_TRUE(script.Finish());
    };
    auto* pattern = new TAddBulkPatternForm(&ui::Application());
    shoot(pattern, "Add Pattern", "serials_add_pattern.png");
    auto* notes = new TEditIssueNotesForm(&ui::Application());
    notes->SetMode(TEditIssueNotesForm::nmExisting);
    notes->SetNote("Cover torn; replacement asked for.");
    shoot(notes, "Issue Notes", "serials_issue_notes.png");
}

}  // namespace
}  // namespace halvex
