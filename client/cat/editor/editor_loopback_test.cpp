// A demo record of the stand-in server opened in the editor over loopback,
// edited, and then the connection cut in the middle of a reply: the record
// keeps its changes and its id, says it was not saved, and the window can
// still close; saved again on a new connection it replaces the stored one.

#include "client/cat/editor/add_tag_dialogs.h"
#include "client/cat/editor/editor_clipboard.h"
#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_services.h"
#include "client/cat/editor/editor_test_support.h"
#include "client/cat/record_updates.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_tag.h"
#include "client/shell/halvex_form.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/query.h"
#include "client/protocol/search_messages.h"
#include "client/protocol/xar_message.h"
#include "platform/ui/ui_testing.h"
#include "server/server_test_support.h"

namespace halvex::editor_test {
namespace {

const char* const kNotSaved =
    "The record was not saved: the connection to the server closed. Its changes are kept; save it again after "
    "connecting.";

class EditorLoopbackTest : public EditorTest {
protected:
    // The record classes and the search answers the tests need.
    std::shared_ptr<search_test::TSilentSearchUI> Prepare() {
        RegisterOPACRecordClass();
        RegisterExtendedServicesClasses();
        SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
            return TMARCRecFactory::CreateRecord(octets, syntax);
        });
        auto ui = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(ui);
        return ui;
    }
    // A connection of the handler to the stand-in server, logged in.
    static TConnection* LogIn(TConnectionHandler& handler, int port, const std::string& user,
                              const std::string& password) {
        return LogInToStandIn(handler, port, user, password);
    }
};

TEST_F(EditorLoopbackTest, ALostConnectionKeepsTheRecordAndItsId) {
    server::TServerOptions options;
    // Init, then the search with its record; the next reply is cut short.
    options.Faults.CloseMidPduAt = 3;
    server::testing::TTestServer server(options, true, false);
    auto ui = Prepare();
    TConnectionHandler handler;
    TConnection* connection = LogIn(handler, server.Port(), "alice", "secret");
    ASSERT_TRUE(connection->IsInitialized());

    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 1, 12101, "1");
    search->Execute();
    ASSERT_EQ(search->GetState(), ssReady) << (ui->Errors.empty() ? "" : ui->Errors[0]);
    ASSERT_GE(search->GetResultCount(), 1);
    ASSERT_NE(search->FindRecord(1), nullptr);
    // The title's MARC record, as the editor manager hands it over.
    TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
    ASSERT_NE(found->GetMARCRecord(), nullptr);
    TPartialPtr<TMARCRec> record = found->GetMARCRecord()->Clone();
    record->SetOwner(connection);
    ASSERT_EQ(GetObjectConnection(record.get()), connection);

    TEditorWindow* window = NewWindow();
    window->SetConnection(connection);
    window->OpenDatabaseRecord(std::move(record));
    TMARCRec* open = window->GetCurrentRecord();
    ASSERT_TRUE(open->GetInDatabase());
    EXPECT_EQ(window->TabSet->GetTabCaption(0), "OPAC1");
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "");
    TMARCDisplay* display = window->GetCurrentDisplay();
    TMARCDisplayRow* title = nullptr;
    for (int i = 0; i < display->GetRowCount() && !title; ++i)
        if (display->RowAt(i)->GetTag() && display->RowAt(i)->GetTag()->GetTagNumber() == 245) title = display->RowAt(i);
    ASSERT_NE(title, nullptr);
    window->EditPart(ekFieldData, title);
    window->EditBox->SetSelStart(0);
    ui::testing::Type(window->EditBox, "New ");
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "Modified");
    // A save was on its way when the line went.
    open->SetUpdateAction(2);
    window->Pending.Save = true;

    // The window's next request meets the cut.
    auto request = TAPISearch::BuildSearchRequest(*SearchConnectionOf(*connection), 1, 12101, "");
    request->GetSimpleTerm().GetAttributes().Add(TXarAttribute::CreateNumeric(1, 12101));
    request->GetSimpleTerm().GetTerm().SetText("2");
    std::unique_ptr<TXarMessage> reply = connection->SendRequest(*request);
    ASSERT_NE(dynamic_cast<TXarError*>(reply.get()), nullptr);
    window->DispatchAPIMessage(nullptr, *reply);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, kNotSaved);
    ui::testing::ProcessEvents();
    Responder().VerifyAndClear();

    EXPECT_TRUE(open->GetInDatabase());
    EXPECT_EQ(GetObjectConnection(open), nullptr);
    EXPECT_EQ(window->GetConnection(), nullptr);
    EXPECT_FALSE(window->Pending.Save);
    EXPECT_EQ(window->TabSet->GetTabCaption(0), "OPAC1");
    EXPECT_EQ(window->ModifiedPanel->GetCaption(), "Modified");
    EXPECT_EQ(window->GetDisplayCount(), 1);  // nothing closed

    Responder().ExpectMessage(ui::mrYes, "All changes to the database record will be lost.\r\n"
                                         "Are you sure you want to close this record?");
    window->Close();
    Responder().VerifyAndClear();
    ui::testing::ProcessEvents();
    EXPECT_TRUE(GetOpenEditors().empty());
    SetSearchUI(nullptr);
}

// The clerk of the demo library over loopback: the server's tag permissions
// keep a 650 from being deleted and an 856 from being added, and parameter
// 129 asks where a pasted tag goes.
TEST_F(EditorLoopbackTest, TheClerksTagPermissionsAndPlacementQuestion) {
    server::TServerOptions options;
    server::testing::TTestServer server(options, true, false);
    auto ui = Prepare();
    TConnectionHandler handler;
    TConnection* connection = LogIn(handler, server.Port(), "bob", "builder");
    ASSERT_TRUE(connection->IsInitialized());
    SetCurrentConnectionProvider([connection]() -> IParameterConnection* { return connection; });
    // The login keeps the init's parameters; here they are asked for.
    connection->RequestParameters(pkGeneral, {91, 128, 129});
    ASSERT_NE(connection->GetConfigurationParameter(pkGeneral, 91), nullptr);
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), "", 1, 12101, "1");
    search->Execute();
    ASSERT_EQ(search->GetState(), ssReady) << (ui->Errors.empty() ? "" : ui->Errors[0]);
    TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
    ASSERT_NE(found->GetMARCRecord(), nullptr);
    TPartialPtr<TMARCRec> record = found->GetMARCRecord()->Clone();
    record->SetOwner(connection);
    const std::string d(1, record->GetSubfieldDelimiter());
    if (!record->FindTag(650, 0)) record->AppendTag("650", " 0", d + "a Poetry");
    if (!record->FindTag(500, 0)) record->AppendTag("500", "  ", d + "a A note.");

    // The window reads the permissions of the connection it opens on.
    TEditorWindow* window = NewWindow();
    window->SetConnection(connection);
    window->OpenDatabaseRecord(std::move(record));
    TMARCDisplay* display = window->GetCurrentDisplay();
    auto rowOf = [&](int tag) -> TMARCDisplayRow* {
        for (const auto& row : display->GetRows())
            if (row->GetTag() && row->GetTag()->GetTagNumber() == tag) return row.get();
        return nullptr;
    };
    const int rows = display->GetRowCount();
    window->EditPart(ekFieldData, rowOf(500));
    rowOf(500)->SetSelected(true);
    rowOf(650)->SetSelected(true);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "Sorry, the current user does not have permission to delete tags with this number");
    window->DeleteTagOrFieldMenuItemClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(display->GetRowCount(), rows);
    rowOf(500)->SetSelected(false);
    rowOf(650)->SetSelected(false);

    Responder().ExpectForm("TAddTagDlg", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TAddTagDlg&>(form);
        dialog.TagNumberEdit->SetText("856");
        EXPECT_EQ(dialog.CheckEntry(), "Sorry, a tag with this number cannot be added to the record");
    }, ui::mrCancel);
    window->AddTagOrFieldMenuItemClick();
    Responder().VerifyAndClear();

    TStoredRowManager::Instance().Reset();
    window->EditPart(ekFieldData, rowOf(650));
    window->CopyTagOrFieldMenuItemClick();
    window->EditPart(ekFieldData, rowOf(245));
    Responder().ExpectForm("TPasteTagDlg", ui::mrCancel);
    window->PasteTagOrFieldMenuItemClick();
    Responder().VerifyAndClear();
    EXPECT_EQ(display->GetRowCount(), rows);
    TStoredRowManager::Instance().Reset();
    SetCurrentConnectionProvider(nullptr);
    SetSearchUI(nullptr);
}

// A new record saved from the editor window: the stand-in gives it a
// number, the sent tab goes and the record opens again as stored.
TEST_F(EditorLoopbackTest, ANewRecordSavedToTheServerReopensUnderItsId) {
    server::TServerOptions options;
    server::testing::TTestServer server(options, true, false);
    auto ui = Prepare();
    TConnectionHandler handler;
    TConnection* connection = LogIn(handler, server.Port(), "alice", "secret");
    ASSERT_TRUE(connection->IsInitialized());
    TEditorWindow::InstallRecordUpdateReplies();
    TEditorWindow* window = NewWindow();
    auto record = MakePartial<TMARCRec>(kMARC21RecordSyntax);
    record->SetLeader("00000nam a2200000 a 4500");
    const std::string d(1, record->GetSubfieldDelimiter());
    record->AppendTag("245", "10", d + "a Qqeditorsavedtitle");
    record->SetOwner(connection);
    window->SetConnection(connection);
    window->OpenRecord(std::move(record), false);
    ASSERT_EQ(window->GetDisplayCount(), 1);

    SaveRecordToDatabase();

    EXPECT_FALSE(window->Pending.Save);
    ASSERT_EQ(window->GetDisplayCount(), 1);
    TMARCRec* open = window->GetCurrentRecord();
    ASSERT_NE(open, nullptr);
    EXPECT_TRUE(open->GetInDatabase());
    const std::string id = TMARCGeneralAdapter::GetControlNumber(open);
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(server.Catalogue().HasRecord(std::stoll(id)));
    EXPECT_EQ(open->FindTag(245, 0)->GetSubfield('a', 0), "Qqeditorsavedtitle");
    EditorReplyHandlers() = TEditorReplyHandlers{};
    SetSearchUI(nullptr);
}

// F11 on an edited stored record while the line goes: the record stays in
// the window with its change and its id, and F11 on a new connection stores
// it once, in place of the original.
TEST_F(EditorLoopbackTest, AStoredRecordSavedAgainAfterALostConnectionReplacesItsOriginal) {
    server::TServerOptions options;
    // Init, the search and its record, then the save's reply is cut short.
    options.Faults.CloseMidPduAt = 4;
    server::testing::TTestServer server(options, true, false);
    auto ui = Prepare();
    TConnectionHandler handler;
    SetConnectionHandler(&handler);
    TConnection* connection = LogIn(handler, server.Port(), "alice", "secret");
    ASSERT_TRUE(connection->IsInitialized());
    handler.SetCurrentConnection(connection);
    TEditorWindow::InstallRecordUpdateReplies();
    const int64_t records = server.Catalogue().GetRecordCount();
    TPartialPtr<TMARCRec> record = ListedTitle(connection, 1);
    ASSERT_NE(record, nullptr);
    TEditorWindow* window = NewWindow();
    window->SetConnection(connection);
    window->OpenDatabaseRecord(std::move(record));
    TMARCRec* open = window->GetCurrentRecord();
    const std::string d(1, open->GetSubfieldDelimiter());
    open->AppendTag("500", "  ", d + "a Qqnotekeptacrossthelostline");
    window->GetCurrentDisplay()->Refresh();

    ASSERT_EQ(connection->GetSessionState(), ssIdle);
    SaveRecordToDatabase();
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, kNotSaved);
    ui::testing::ProcessEvents();
    Responder().VerifyAndClear();
    ASSERT_EQ(window->GetDisplayCount(), 1);
    ASSERT_EQ(window->GetCurrentRecord(), open);
    EXPECT_EQ(GetObjectConnection(open), nullptr);
    ASSERT_NE(open->FindTag(500, 0), nullptr);

    // The main window lets the lost connection go; File > New Connection.
    handler.FreeConnection(connection);
    TConnection* again = LogIn(handler, server.Port(), "alice", "secret");
    ASSERT_TRUE(again->IsInitialized());
    handler.SetCurrentConnection(again);
    SaveRecordToDatabase();

    EXPECT_EQ(server.Catalogue().GetRecordCount(), records);
    EXPECT_NE(server.Catalogue().GetRecordText(1).find("Qqnotekeptacrossthelostline"), std::string::npos);
    EditorReplyHandlers() = TEditorReplyHandlers{};
    SetConnectionHandler(nullptr);
    SetSearchUI(nullptr);
}

}  // namespace
}  // namespace halvex::editor_test
