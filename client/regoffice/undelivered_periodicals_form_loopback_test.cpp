// The undelivered periodicals window on a real connection to the stand-in
// server: the connection's pending titles become its rows, a letter that
// was produced empties the pending list and one that was not keeps it, and
// the tree's cells edit the titles (a count that is no number is refused),
// and a letter without a title is refused before anything is printed.

#include "client/regoffice/undelivered_periodicals_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"
#include "utilities/language/language_test_support.h"
#include "utilities/language/utility_routines.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

namespace fs = std::filesystem;

// The suite shares one server, while each test gets its own login, connection handler and window.
// The modal answers come from the Responder of the base fixture, which stands between the form and
// its dialogs.
class UndeliveredPeriodicalsFormTest : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite() { server_ = new server::testing::TTestServer(); }
    // The pointer is reset after the delete because it is static and outlives the suite.
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        language_ = std::make_unique<testing_support::TLanguageFixture>();
        server::testing::TClient::Register();
        handler_ = std::make_unique<TConnectionHandler>();
        connection_ = server::testing::LogIn(*handler_, server_->Port(), "alice", "secret");
        // The same connection is passed to Open by the tests and is also made the current one, for
        // code that asks the handler instead.
        handler_->SetCurrentConnection(connection_);
        // The global keeps a plain pointer to a handler this fixture owns, so TearDown has to
        // withdraw it before handler_ is reset.
        SetConnectionHandler(handler_.get());
    }
    void TearDown() override
    {
        // The window goes first, while the connection it was given still exists. A test that has
        // already lost its window finds none here.
        if (auto* form = FindFormByClass("TUndeliveredPeriodicalsForm")) delete form;
        SetConnectionHandler(nullptr);
        handler_.reset();
        TUiTest::TearDown();
        // The language fixture is dropped last, after the user interface has been taken down.
        language_.reset();
    }
    // Fills the connection's list, which the form reads only on creation, so a test has to call
    // this before Open.
    void Pend(const std::string& title, const std::string& volume, int count)
    {
        connection_->GetPendingPeriodicalTitles().Add(
            TDunqZunUndeliveredPeriodicalTitleFactory::CreateTitle(title, volume, count));
    }
    // Reads the cells through the tree and so through the form's OnGetText: the result is what the
    // window shows, not just what is stored. An empty volume leaves two slashes together, as in
    // "Birds//4".
    static std::vector<std::string> Rows(TUndeliveredPeriodicalsForm& form)
    {
        std::vector<std::string> rows;
        for (ui::TVirtualNode* node = form.TitlesTree->GetFirst(); node; node = form.TitlesTree->GetNext(node))
            rows.push_back(form.TitlesTree->GetText(node, 0) + "/" + form.TitlesTree->GetText(node, 1) + "/" +
                           form.TitlesTree->GetText(node, 2));
        return rows;
    }

    static inline server::testing::TTestServer* server_ = nullptr;
    testing_support::TTemporaryUserFolders folders_{"periodicals-form"};
    std::unique_ptr<testing_support::TLanguageFixture> language_;
    std::unique_ptr<TConnectionHandler> handler_;
    TConnection* connection_ = nullptr;
};

TEST_F(UndeliveredPeriodicalsFormTest, PendingTitlesAndTheLetter)
{
    Pend("Cats Monthly", "v.3", 2);
    Pend("Dogs Weekly", "v.1", 1);
    Pend("Birds", "", 4);
    TUndeliveredPeriodicalsForm* form = TUndeliveredPeriodicalsForm::Open(connection_);
    EXPECT_EQ(Rows(*form), (std::vector<std::string>{"Cats Monthly/v.3/2", "Dogs Weekly/v.1/1", "Birds//4"}));
    // The second Open must not load the pending titles again either; the four rows counted below,
    // three pending and one added, depend on that.
    EXPECT_EQ(TUndeliveredPeriodicalsForm::Open(connection_), form) << "one window for every opener";
    TUndeliveredPeriodicalsForm::AddPeriodicalTitle(connection_, "Fish", "v.9", 0);
    EXPECT_EQ(Rows(*form).size(), 4u);
    // The added title stays out of the connection's list, which still holds the three from the
    // start.
    EXPECT_EQ(connection_->GetPendingPeriodicalTitles().Items().size(), 3u);

    // Item 1 is Save, so the letter asks for a file name, which the Responder supplies.
    form->ZunRemindersFrame->PSERadioGroup->SetItemIndex(1);
    // An empty file name answers the dialog as a cancel would, and the letter counts as not made.
    Responder().ExpectSaveFile("");
    EXPECT_FALSE(form->GenerateLetter());
    EXPECT_EQ(connection_->GetPendingPeriodicalTitles().Items().size(), 3u) << "a cancelled save keeps them";

    Responder().ExpectSaveFile(folders_.Root() + "/letter.odt");
    EXPECT_TRUE(form->GenerateLetter());
    EXPECT_TRUE(fs::exists(folders_.Root() + "/letter.odt"));
    EXPECT_TRUE(connection_->GetPendingPeriodicalTitles().Items().empty());
    EXPECT_EQ(Rows(*form).size(), 4u) << "the window keeps its rows";
    // The open window keeps its rows, so only a newly created one can show that the pending list
    // was emptied.
    delete form;
    form = TUndeliveredPeriodicalsForm::Open(connection_);
    EXPECT_TRUE(Rows(*form).empty());
}

TEST_F(UndeliveredPeriodicalsFormTest, EditingAndDeletingRows)
{
    TUndeliveredPeriodicalsForm* form = TUndeliveredPeriodicalsForm::Open(connection_);
    // The edit flag opens the title cell at once, which the next check relies on before typing.
    form->AddTitle("", "", true, 0);
    ASSERT_TRUE(form->TitlesTree->IsEditing());
    ui::testing::Type(form->TitlesTree->GetEditor(), "Rivers");
    form->TitlesTree->EndEditNode();
    // This node is used for all edits of row 0 that follow; the deletion, which replaces the
    // nodes, comes after the last of them.
    ui::TVirtualNode* node = form->TitlesTree->GetRoot(0);
    const auto edit = [&](int column, const std::string& text) {
        // A failed ASSERT leaves only the lambda, not the test, so the row comparisons after the
        // calls are what catch an edit that never opened.
        ASSERT_TRUE(form->TitlesTree->EditNode(node, column));
        ui::testing::Type(form->TitlesTree->GetEditor(), text);
        form->TitlesTree->EndEditNode();
    };
    edit(1, "v.2");
    edit(2, "4");
    EXPECT_EQ(Rows(*form), (std::vector<std::string>{"Rivers/v.2/4"}));
    // A count that is no number is refused, and the one before stays.
    for (const char* typed : {"three", "-2", "4 issues"}) {
        // Announced before the edit, because the box appears inside EndEditNode. The three texts
        // fail on a letter, a sign, and a space after a valid digit.
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                                  std::string("The missing-issue count must be a whole number of issues, not: ") +
                                      typed);
        edit(2, typed);
        EXPECT_EQ(Rows(*form), (std::vector<std::string>{"Rivers/v.2/4"})) << typed;
    }
    // Added without editing, so no cell is open when the rows are deleted.
    form->AddTitle("B", "", false, 1);
    form->AddTitle("C", "", false, 2);
    form->TitlesTree->ClearSelection();
    form->TitlesTree->SetSelected(form->TitlesTree->GetRoot(0), true);
    form->TitlesTree->SetSelected(form->TitlesTree->GetRoot(2), true);
    // The two chosen rows lie on either side of B, so this would fail if erasing one shifted the
    // index of the other.
    form->DeleteSelectedTitles();
    EXPECT_EQ(Rows(*form), (std::vector<std::string>{"B//1"}));
    ASSERT_EQ(form->GetTitles().size(), 1u);

    // Chinese without a publisher only changes the address language.
    form->ZunRemindersFrame->PublisherAddressEdit->SetText("typed address");
    form->ZunRemindersFrame->LanguageRadioGroup->SetItemIndex(1);
    // Called directly, so the test doesn't depend on whether setting the index raises a click.
    form->LanguageClick();
    EXPECT_EQ(form->GetAddressLanguage(), 1);
    // No publisher was looked up, so FillPublisher returned before touching the box.
    EXPECT_EQ(form->ZunRemindersFrame->PublisherAddressEdit->GetText(), "typed address");
}

TEST_F(UndeliveredPeriodicalsFormTest, ALetterWithoutTitlesIsRefusedBeforePrinting)
{
    TUndeliveredPeriodicalsForm* form = TUndeliveredPeriodicalsForm::Open(connection_);
    ASSERT_TRUE(Rows(*form).empty());
    form->ZunRemindersFrame->PSERadioGroup->SetItemIndex(1);
    // No save dialog: nothing is made.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please add at least one title to the letter.");
    EXPECT_FALSE(form->GenerateLetter());
    // There is a row now, with a volume and a count, but its title is empty once trimmed, so the
    // letter is refused just the same.
    form->AddTitle("  ", "v.1", false, 1);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "Please add at least one title to the letter.");
    EXPECT_FALSE(form->GenerateLetter());
    EXPECT_FALSE(fs::exists(folders_.Root() + "/letter.odt"));
}


// A box as a real one is: its own message loop runs while it is up.
class TPeriodicalBoxesWithALoop : public ui::IModalResponder {
public:
    // Notes the text of each message box and answers OK; other dialogs are cancelled and not
    // noted.
    ui::TModalResult Respond(ui::TDialogRequest& request) override
    {
        if (request.kind != ui::TDialogRequest::Kind::MessageBox) return ui::mrCancel;
        Texts.push_back(request.text);
        // Handling events before answering lets a release already waiting run while the box is up,
        // which is how a form could vanish under the code that showed the box.
        ui::testing::ProcessEvents();
        return ui::mrOk;
    }
    std::vector<std::string> Texts;
};

TEST_F(UndeliveredPeriodicalsFormTest, CancelWithACellStillOpenFreesTheWindowOnlyAfterItsHandlingEnds)
{
    TUndeliveredPeriodicalsForm* form = TUndeliveredPeriodicalsForm::Open(connection_);
    form->AddTitle("", "", true, 0);
    // Ends the title edit that AddTitle opened, so the count cell can be opened by itself.
    form->TitlesTree->EndEditNode();
    // The count cell open with a text that is no number.
    ASSERT_TRUE(form->TitlesTree->EditNode(form->TitlesTree->GetRoot(0), 2));
    ui::testing::Type(form->TitlesTree->GetEditor(), "many");
    TPeriodicalBoxesWithALoop boxes;
    // The responder is set by address, so boxes has to stay alive until the fixture's own is put
    // back below.
    ui::SetModalResponder(&boxes);
    // Cancel; the cell's edit ends as the focus leaves it, after the click.
    form->CancelBtn->Click();
    // OnClose has already cancelled the edit, so there should be nothing left to take. The form
    // may still be used here because its release waits for the event handling that follows.
    form->TitlesTree->EndEditNode();
    // The window is freed in here, so form must not be used after it.
    ui::testing::ProcessEvents();
    ui::SetModalResponder(&Responder());
    // No box means "many" never reached the check on the count. The front() is evaluated only when
    // the check fails, so an empty list does no harm.
    EXPECT_TRUE(boxes.Texts.empty()) << boxes.Texts.front();
}

}  // namespace
}  // namespace halvex
