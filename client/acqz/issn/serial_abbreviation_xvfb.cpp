// The title-word abbreviation window on a real X server (run under
// xvfb-run) against the stand-in server as the register's user: screenshots
// of its three tabs and of the edit dialog beside the build output, and its
// main road by real keys from the browse term: a word typed, Enter, Tab into
// the list, Down, Tab to "Edit", Space, then Tab to "Save", Space.

#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "client/acqz/issn/edit_abbreviation_form.h"
#include "client/acqz/issn/serial_abbreviation.h"
#include "client/acqz/issn/serial_abbreviation_form.h"
#include "client/opac/opac_commands.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/shell/window_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/abbreviations.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Sets up a logged-in client against a server in the same process and takes it down in reverse
// dependency order. Both tests share it through the two aliases below, which only give them
// separate suite names.
class SerialAbbreviationXvfb : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // The default action of SIGALRM ends the process, so a window or a server reply that never
        // comes can't hold up the run for more than 90 seconds. TearDown cancels the alarm.
        alarm(90);
        folders_.emplace("zazivxvfb");
        // The handler is made current before the login, and TearDown clears it again because
        // handler_ lives only as long as the fixture.
        SetConnectionHandler(&handler_);
        server_.emplace();
        server::testing::TClient::Register();
        // The record class is registered before any search runs; the screenshot test later casts a
        // found record to this class.
        RegisterSerialAbbreviationRecordClass();
        connection_ = server::testing::LogIn(handler_, server_->Port(), "iris", "register");
        handler_.SetCurrentConnection(connection_);
        // Parameters are loaded through the connection, so this has to follow the login.
        LoadOPACParameters(*connection_);
        // As program start does.
        InstallSerialAbbreviationWindows();
    }
    void TearDown() override
    {
        // The form goes first, while the connection it works on and the server still exist. It is
        // null when a test stops before opening it.
        if (form_) ui::TComponent::Free(form_);
        SetConnectionHandler(nullptr);
        // The connection is freed before the server it talks to is destroyed.
        handler_.FreeConnection(connection_);
        server_.reset();
        folders_.reset();
        alarm(0);
    }
    void Shoot(ui::TForm& form, const std::string& name)
    {
        // Events are pumped for a while first, so that pending painting is done before the picture
        // is taken. The checks are EXPECTs: a bad picture is reported under its name and the test
        // goes on to the next one.
        ui::testing::PumpFor(300);
        const ui::TBitmap shot = form.Snapshot();
        EXPECT_TRUE(ui::testing::IsDrawn(shot)) << name;
        EXPECT_TRUE(shot.SaveToFile(std::string(HALVEX_SCREENSHOT_DIR) + "/" + name + ".png")) << name;
    }

    // These two are optional so that SetUp and TearDown decide when they begin and end, instead of
    // the fixture's constructor and destructor.
    std::optional<testing_support::TTemporaryUserFolders> folders_;
    std::optional<server::testing::TTestServer> server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
    // A test stores its form here and leaves freeing it to TearDown.
    TSerialAbbreviationForm* form_ = nullptr;
};

using SerialAbbreviationScreenshot = SerialAbbreviationXvfb;
using SerialAbbreviationKeyboard = SerialAbbreviationXvfb;

TEST_F(SerialAbbreviationScreenshot, TheThreeTabsAndTheEditDialog)
{
    form_ = TSerialAbbreviationForm::OpenForWord(connection_, "journal");
    ASSERT_NE(form_, nullptr);
    Shoot(*form_, "serial_abbreviation_browse");

    form_->SearchPageControl->SetActivePage(form_->KeywordTab);
    // The test calls the change handlers itself after setting a page or a combo index, since no
    // user input drives the controls here.
    form_->SearchPageControlChange();
    form_->KeywordFrame->FirstTypeCombo->SetItemIndex(3); // "Creation Date": the date range shows
    form_->KeywordFrame->FirstTypeComboChange();
    form_->KeywordFrame->SecondTypeCombo->SetItemIndex(4); // "Language"
    form_->KeywordFrame->SecondTypeComboChange();
    form_->SearchBtnClick();
    Shoot(*form_, "serial_abbreviation_keyword");

    form_->SearchPageControl->SetActivePage(form_->DuplicateTab);
    form_->SearchPageControlChange();
    form_->SearchBtnClick();
    Shoot(*form_, "serial_abbreviation_duplicates");
    // This is an ASSERT because the steps below pick the second row and need it to exist.
    ASSERT_EQ(form_->GetRowCount(), 4);

    form_->RecordTree->SetSelected(form_->RecordTree->GetRoot(1), true);
    TSerialAbbreviationRecord* record = nullptr;
    {
        TAPISearch* search = form_->GetSearch();
        // The cast gives null both for a missing record and for one of another class, and the
        // ASSERT below stops the test in either case.
        record = dynamic_cast<TSerialAbbreviationRecord*>(search->FindRecord(2));
    }
    ASSERT_NE(record, nullptr);
    auto* dialog = new TEditAbbreviationForm(form_, connection_);
    // Record and mode are set before the dialog is shown, so the picture has the filled edit
    // state. Show returns at once, which leaves the test free to pump events and take the shot.
    dialog->SetRecord(record);
    dialog->SetMode(TEditAbbreviationForm::kEditMode);
    dialog->Show();
    Shoot(*dialog, "edit_abbreviation");
    // The dialog is freed here, before TearDown frees the form it was created with.
    ui::TComponent::Free(dialog);
}

TEST_F(SerialAbbreviationKeyboard, BrowseAWordAndSaveTheSecondEntry)
{
    // As the OPAC's "Serial Abbreviation" action opens it.
    ui::TForm* opened = OpenModuleWindow(TWindowRequest{"TSerialAbbreviationForm", 'M'});
    // The window is asked for by class name, which relies on the installation done in SetUp. The
    // cast confirms that the right form came back.
    form_ = dynamic_cast<TSerialAbbreviationForm*>(opened);
    ASSERT_NE(form_, nullptr);
    TKeyScript script;
    // The chain lays down the steps, and Start sets them going. Focus is checked before typing so
    // that a changed tab order fails at the step where it happens. Down moves to the second row,
    // which is the index 1 that the last condition reads. The conditions look at form_ when they
    // are evaluated, so it has to be set before Start.
    script.WaitForWindow("ISSN Search Serials Title Word Abbreviations")
        .ExpectFocus("BrowseTermCombo")
        .Type("annual")
        .Keys("Return")
        .WaitFor("the browse list", [this] { return form_->GetRowCount() == 13; })
        .Keys("Tab")
        .ExpectFocus("RecordTree")
        .Keys("Down")
        .Keys("Tab Tab Tab")
        .ExpectFocus("EditBtn")
        .Keys("space")
        .WaitForWindow("ISSN Edit Serials Title Word Abbreviation")
        .ExpectFocus("WordEdit")
        .Keys("Tab")
        .ExpectFocus("AbbreviationEdit")
        .Keys("BackSpace BackSpace BackSpace BackSpace BackSpace")
        .Type("Annl.")
        .Keys("Tab Tab Tab")
        .ExpectFocus("SaveButton")
        .Keys("space")
        .WaitForWindow("ISSN Search Serials Title Word Abbreviations")
        .WaitFor("the saved entry in the list",
                 [this] { return form_->GetRowCount() == 13 && form_->RowTexts(1)[1] == "Annl."; });
    script.Start();
    EXPECT_TRUE(script.Finish());
    // The second "annual" (the older form) was changed on the server.
    server::TTermQuery query;
    query.Use = 6053;
    query.Term = "Annl";
    // The catalogue is asked directly, past the client's list, so this proves that the save
    // reached the server. The result must be exactly record 5: a second hit would mean that
    // another entry had been changed too.
    EXPECT_EQ(server::SearchAbbreviations(server_->Catalogue(), query), (server::TRecordIds{5}));
}

} // namespace
} // namespace halvex
