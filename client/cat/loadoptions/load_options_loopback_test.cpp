// The load options against the stand-in server: set in the window, they go
// with the next record saved from the MARC editor, and the server's log shows
// them as they arrived.

#include <gtest/gtest.h>

#include <list>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_manager.h"
#include "client/cat/editor/editor_test_support.h"
#include "client/cat/load_options.h"
#include "client/cat/loadoptions/duplicate_test_form.h"
#include "client/cat/loadoptions/load_options_form.h"
#include "client/cat/record_updates.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "server/server_test_support.h"

namespace halvex::editor_test {
namespace {

using namespace ui;

// The window, the editor and the search messages are reached through process-wide hooks, so SetUp
// installs them and TearDown takes them out again. A test calls Connect before it opens the
// window, since SetUp starts the server but logs nobody in.
class LoadOptionsLoopbackTest : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        RegisterLoopbackRecordClasses();
        ui_ = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(ui_);
        InstallEditorManager();
        InstallLoadOptionsBuilder();
        server_ = std::make_unique<server::testing::TTestServer>(server::TServerOptions{}, true, false);
    }
    void TearDown() override
    {
        SetLoadOptionsBuilder(nullptr);
        RemoveEditorManager();
        // Both hooks must be emptied while the fixture still exists: the provider's lambda holds a
        // raw connection pointer, and the handler hook holds the address of handler_, which is
        // destroyed soon after TearDown returns.
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        EditorTest::TearDown();
        // The search UI stays in place through the base class's TearDown and is taken out last.
        SetSearchUI(nullptr);
    }
    // The session the window and the editor work in, as at the desk.
    TConnection* Connect(const std::string& user, const std::string& password)
    {
        TConnection* connection = LogInToStandIn(handler_, server_->Port(), user, password);
        EXPECT_TRUE(connection->IsInitialized());
        // The general parameters, as the program asks for them at log-in.
        connection->RequestParameters(pkGeneral, {});
        SetConnectionHandler(&handler_);
        handler_.SetCurrentConnection(connection);
        // The pointer is captured by value because the provider is called long after this local
        // variable is gone.
        SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
        return connection;
    }
    // Picks the server's log lines about load options and cuts each one after its first ": ". What
    // stands before that is the log's own prefix, so the result starts at the user's name, as in
    // "alice sent load options: ...".
    std::vector<std::string> LoadOptionLines()
    {
        std::vector<std::string> lines;
        for (const std::string& line : server_->Log())
            if (const size_t at = line.find("sent load options: "); at != std::string::npos)
                lines.push_back(line.substr(line.find(": ") + 2));
        return lines;
    }

    std::shared_ptr<search_test::TSilentSearchUI> ui_;
    std::unique_ptr<server::testing::TTestServer> server_;
    // Declared after server_ and so destroyed before it: the handler goes while the server it
    // logged in to is still there.
    TConnectionHandler handler_;
};

TEST_F(LoadOptionsLoopbackTest, TheOptionsSetInTheWindowGoWithTheNextSavedRecord)
{
    TConnection* alice = Connect("alice", "secret");
    // The id given back here finds the same record twice more: in the title list to open it, and
    // in the catalogue to read what was saved.
    const int64_t id = server_->Catalogue().StoreRecord(-1, BuildRecordText(*MakeBook("Qqloadoptionstitle"), false));

    std::vector<std::string> offered;
    // Both responses are registered before the window opens, because ExecuteLoadOptions shows it
    // modally and returns once it is closed.
    Responder().ExpectForm("TLoadOptionsForm", [&](TForm& f) {
        auto& form = dynamic_cast<TLoadOptionsForm&>(f);
        // The server's record states are there to choose.
        ASSERT_TRUE(form.RecordStateCheckBox->GetEnabled());
        form.RecordStateCheckBox->SetChecked(true);
        const int fresh = form.RecordStateComboBox->GetItems().IndexOf("New");
        // An ASSERT inside this lambda leaves the lambda, not the test, so the steps below it are
        // skipped while the test body goes on.
        ASSERT_GE(fresh, 0) << form.RecordStateComboBox->GetItems().GetText();
        form.RecordStateComboBox->SetItemIndex(fresh);
        form.CharSetCheckBox->SetChecked(true);
        form.CharacterSetComboBox->SetItemIndex(0);  // ALA
        form.BibShelfLocationCheckBox->SetChecked(true);
        form.BibShelfLocationEdit->SetText("REF");
        form.BibDuplicateTestsCheckBox->SetChecked(true);
        // This click opens the duplicate test dialog, so the response registered below runs inside
        // this call, and the test is in the list before OK is clicked.
        form.BibDuplicateTestsAddBtn->Click();
        form.OkButton->Click();
    });
    Responder().ExpectForm("TAddDuplicateTestForm", [&](TForm& f) {
        auto& dialog = dynamic_cast<TAddDuplicateTestForm&>(f);
        offered = dialog.AddComboBox->GetItems().ToVector();
        dialog.AddComboBox->SetItemIndex(dialog.AddComboBox->GetItems().IndexOf("020"));
        // The change handlers are called directly, so the test does not depend on whether a
        // selection made from code raises OnChange.
        dialog.AddComboBoxChange();
        dialog.AddButtonClick();
        dialog.ActionComboBox->SetItemIndex(0);  // Ignore new record
        dialog.ActionComboBoxChange();
        dialog.OKButtonClick();
    });
    ExecuteLoadOptions();
    Responder().VerifyAndClear();
    // A librarian's server indexes 015, 024 and 028 too.
    EXPECT_EQ(offered, (std::vector<std::string>{"001", "010", "015", "020", "022", "024", "028", "035"}));

    auto title = ListedTitle(alice, id);
    ASSERT_TRUE(title);
    TEditorManager().OpenRecord(*title);
    ICatEditor* editor = GetActiveEditor();
    // With no active editor the cast is skipped and window stays null; the assertion then prints
    // the first error the silent UI collected, if there is one.
    auto* window = editor ? dynamic_cast<TEditorWindow*>(editor->GetEditorForm()) : nullptr;
    ASSERT_NE(window, nullptr) << (ui_->Errors.empty() ? "" : ui_->Errors.front());
    TMARCRec* open = window->GetCurrentRecord();
    // A text found nowhere else in the record, so finding it in the catalogue proves that this
    // save arrived.
    open->AppendTag("500", "  ", std::string(1, open->GetSubfieldDelimiter()) + "a Qqsavedwithoptions");
    window->RefreshDisplay();
    SaveRecordToDatabase();
    EXPECT_FALSE(window->Pending.Save);
    const std::string stored = server_->Catalogue().GetRecord(id);
    EXPECT_NE(stored.find("Qqsavedwithoptions"), std::string::npos);
    // The options travel with the save but must not become part of the stored record.
    EXPECT_EQ(stored.find("LOADOPT"), std::string::npos);
    // On the wire a subfield goes without the blanks around its text.
    EXPECT_EQ(LoadOptionLines(), std::vector<std::string>{"alice sent load options: $aLOADOPT$d15$b1$L0$BREF$x020{0}"});
}

}  // namespace
}  // namespace halvex::editor_test
