// The editor manager against the stand-in server: a title opens locked and
// others are refused its lock, an edited title is validated, saved and
// opens again, closing gives the lock up, a refused save keeps the edits,
// and a title on order is deleted after the question. Beside them the
// window captions and the records made from workforms.

#include "client/cat/editor/editor_manager.h"

#include <filesystem>
#include <list>

#include "client/cat/catalog_menu_state.h"
#include "client/cat/cataloging_commands.h"
#include "client/cat/derive/save_copies.h"
#include "client/cat/editor/editor_isbn_prefixes.h"
#include "client/organisation/consortium_locations.h"
#include "client/cat/record_files.h"
#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_test_support.h"
#include "client/cat/editor/record_validation.h"
#include "client/cat/record_updates.h"
#include "client/views/display_row.h"
#include "client/views/marc_display.h"
#include "client/shell/halvex_form.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/cat/es_update.h"
#include "client/parameters/parameter_manager.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/init_messages.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/xar_message.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/cat_updates.h"
#include "server/acquisitions/depositor_saves.h"
#include "server/record_locks.h"
#include "server/server_test_support.h"
#include "utilities/data_path.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex::editor_test {
namespace {

class EditorManagerLoopbackTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        RegisterLoopbackRecordClasses();
        ui_ = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(ui_);
        InstallEditorManager();
        server_ = std::make_unique<server::testing::TTestServer>(server::TServerOptions{}, true, false);
    }
    void TearDown() override {
        RemoveEditorManager();
        EditorTest::TearDown();
        SetSearchUI(nullptr);
    }
    // Each session on a handler of its own: a handler holds one connection
    // to a server.
    TConnection* Connect(const std::string& user, const std::string& password) {
        TConnectionHandler& handler = handlers_.emplace_back();
        TConnection* connection = LogInToStandIn(handler, server_->Port(), user, password);
        EXPECT_TRUE(connection->IsInitialized());
        return connection;
    }
    // The title as a result list hands it over: no lock taken.
    TPartialPtr<TMARCRec> Title(TConnection* connection, int64_t id) { return ListedTitle(connection, id); }
    // A title stored the way the server stores saved ones: its number in 001.
    int64_t Store(const std::string& title) {
        return server_->Catalogue().StoreRecord(-1, BuildRecordText(*MakeBook(title), false));
    }
    TEditorWindow* Active() {
        ICatEditor* editor = GetActiveEditor();
        return editor ? dynamic_cast<TEditorWindow*>(editor->GetEditorForm()) : nullptr;
    }
    bool Locked(int64_t id) { return server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Record, id); }
    std::string D() { return std::string(1, MakePartial<TMARCRec>()->GetSubfieldDelimiter()); }

    std::shared_ptr<search_test::TSilentSearchUI> ui_;
    std::unique_ptr<server::testing::TTestServer> server_;
    std::list<TConnectionHandler> handlers_;
};

TEST_F(EditorManagerLoopbackTest, ATitleOpensLockedAndOthersAreRefusedItsLock) {
    TConnection* alice = Connect("alice", "secret");
    TConnection* bob = Connect("bob", "builder");
    const int64_t id = Store("Qqlockedtitle");
    const std::string number = std::to_string(id);
    auto title = Title(alice, id);
    EXPECT_FALSE(Locked(id));
    TEditorManager().OpenRecord(*title);
    TEditorWindow* window = Active();
    ASSERT_NE(window, nullptr) << (ui_->Errors.empty() ? "" : ui_->Errors.front());
    ASSERT_EQ(window->GetDisplayCount(), 1);
    EXPECT_TRUE(window->GetCurrentRecord()->GetInDatabase());
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(window->GetCurrentRecord()), number);
    EXPECT_FALSE(window->Pending.OpenBySearch);
    EXPECT_TRUE(Locked(id));

    // The lock search of another session is refused and opens nothing.
    auto other = TEditorManager::CreateRecordSearch(*title, number, bob);
    EXPECT_EQ(other->GetSearchRequest().GetString(1), "CATALOG1");
    other->Execute();
    EXPECT_TRUE(other->Failed());
    ASSERT_GE(other->GetDiagnosticCount(), 1);
    EXPECT_NE(other->GetDiagnostic(0)->GetMessage().find("locked by alice"), std::string::npos);
    // yaz-client's lock search too.
    const std::string yaz = server::testing::RunYazClient("auth bob builder\n" + server_->OpenCommand() +
                                                          "\nfind @attr 1=12101 @attr 7=1 " + number)
                                .Output;
    EXPECT_NE(yaz.find("locked by alice"), std::string::npos) << yaz;

    // Closing the record gives the lock up; the other session may take it.
    window->CloseRecord(window->GetCurrentDisplay(), false);
    EXPECT_FALSE(Locked(id));
    auto again = TEditorManager::CreateRecordSearch(*title, number, bob);
    again->Execute();
    EXPECT_FALSE(again->Failed());
    EXPECT_TRUE(Locked(id));
}

TEST_F(EditorManagerLoopbackTest, AnEditedTitleIsValidatedSavedAndOpensAgain) {
    TConnection* alice = Connect("alice", "secret");
    TCatalogingRegistryInterface settings;
    settings.SetValidateAtSaveToDatabaseTime(true);
    settings.SetTessumLocation(HALVEX_VALIDATOR_EXE);
    const int64_t id = Store("Qqeditedtitle");
    auto title = Title(alice, id);
    TEditorManager().OpenRecord(*title);
    TEditorWindow* window = Active();
    ASSERT_NE(window, nullptr) << (ui_->Errors.empty() ? "" : ui_->Errors.front());
    TMARCRec* open = window->GetCurrentRecord();
    ASSERT_NE(open, nullptr);
    open->AppendTag("500", "  ", D() + "a Qqsavednote");
    TMARCTag* heading = open->FindTag(245, 0);
    ASSERT_NE(heading, nullptr);
    const std::string indicators = heading->GetIndicators();
    heading->SetIndicators("3" + indicators.substr(1));
    window->RefreshDisplay();

    // The validator's findings stop the save.
    SaveRecordToDatabase();
    TMARCValidationInterface* errors = TMARCValidationInterface::GetInstance();
    ASSERT_NE(errors, nullptr);
    EXPECT_TRUE(errors->GetVisible());
    EXPECT_NE(errors->ErrorMemo->GetText().find("245: Indicator 1"), std::string::npos);
    EXPECT_FALSE(window->Pending.Save);
    EXPECT_EQ(server_->Catalogue().GetRecord(id).find("Qqsavednote"), std::string::npos);
    ui::TComponent::Free(errors);

    heading->SetIndicators(indicators);
    window->RefreshDisplay();
    // The stored record comes back in an editor of the program's making.
    RegisterEditorWindowFactory([]() -> ICatEditor* { return TEditorWindow::CreateWindow(); });
    struct TFactoryBack {
        ~TFactoryBack() { RegisterEditorWindowFactory(nullptr); }
    } factoryBack;
    SaveRecordToDatabase();
    EXPECT_NE(server_->Catalogue().GetRecord(id).find("Qqsavednote"), std::string::npos);
    EXPECT_FALSE(Locked(id));
    // The sent tab went, and with it the editor it left empty; the stored
    // record came back.
    ASSERT_NE(Active(), nullptr);
    EXPECT_NE(Active(), window);
    EXPECT_EQ(GetOpenEditors().size(), 1u);
    ASSERT_EQ(Active()->GetDisplayCount(), 1);
    TMARCRec* reopened = Active()->GetCurrentRecord();
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(reopened), std::to_string(id));
    ASSERT_NE(reopened->FindTag(500, 0), nullptr);
    bool found = false;
    for (int i = 0; const TMARCTag* note = reopened->FindTag(500, i); ++i)
        found = found || note->GetSubfield('a', 0) == "Qqsavednote";
    EXPECT_TRUE(found);
}

TEST_F(EditorManagerLoopbackTest, AFieldTooLongToWriteIsNamedAndClosingStillGivesTheLockUp) {
    TConnection* alice = Connect("alice", "secret");
    TConnection* bob = Connect("bob", "builder");
    TCatalogingRegistryInterface().SetTessumLocation(HALVEX_VALIDATOR_EXE);
    const int64_t id = Store("Qqlongnotetitle");
    auto title = Title(alice, id);
    TEditorManager().OpenRecord(*title);
    TEditorWindow* window = Active();
    ASSERT_NE(window, nullptr) << (ui_->Errors.empty() ? "" : ui_->Errors.front());
    TMARCRec* open = window->GetCurrentRecord();
    ASSERT_TRUE(Locked(id));
    // A pasted note of 10,204 characters: its field is over 9,999 bytes.
    open->AppendTag("500", "  ", D() + "a Qqlong" + std::string(10196, 'x'));
    window->RefreshDisplay();
    const std::string named = "500 Tag length exceeds maximum bytes by: ";

    // Validation names the field, though the validator sees dummy data.
    EXPECT_FALSE(TMARCValidationInterface::Validate(*open));
    TMARCValidationInterface* errors = TMARCValidationInterface::GetInstance();
    ASSERT_NE(errors, nullptr);
    EXPECT_TRUE(errors->GetVisible());
    EXPECT_NE(errors->ErrorMemo->GetText().find(named), std::string::npos) << errors->ErrorMemo->GetText();
    ui::TComponent::Free(errors);

    // Checked when it is saved, validation says so first; without that
    // check the save says why it sends nothing.
    TCatalogingRegistryInterface settings;
    settings.SetValidateAtSaveToDatabaseTime(true);
    SaveRecordToDatabase();
    errors = TMARCValidationInterface::GetInstance();
    ASSERT_NE(errors, nullptr);
    EXPECT_NE(errors->ErrorMemo->GetText().find(named), std::string::npos) << errors->ErrorMemo->GetText();
    ui::TComponent::Free(errors);
    settings.SetValidateAtSaveToDatabaseTime(false);
    Responder().ExpectMessage(ui::mrOk);
    SaveRecordToDatabase();
    Responder().VerifyAndClear();
    ASSERT_FALSE(Responder().Messages().empty());
    EXPECT_NE(Responder().Messages().back().text.find(named), std::string::npos) << Responder().Messages().back().text;
    EXPECT_EQ(server_->Catalogue().GetRecord(id).find("Qqlongxxxx"), std::string::npos);
    ASSERT_EQ(window->GetDisplayCount(), 1);
    EXPECT_EQ(open->GetUpdateAction(), 0);

    // Closing gives the lock up without a word: another user may take it.
    Responder().ClearMessages();
    window->CloseRecord(window->GetCurrentDisplay(), false);
    Responder().VerifyAndClear();
    EXPECT_TRUE(Responder().Messages().empty()) << Responder().Messages().front().text;
    EXPECT_FALSE(Locked(id));
    auto again = TEditorManager::CreateRecordSearch(*title, std::to_string(id), bob);
    again->Execute();
    EXPECT_FALSE(again->Failed());
    EXPECT_TRUE(Locked(id));
}

TEST_F(EditorManagerLoopbackTest, ARefusedSaveKeepsTheEdits) {
    TConnection* alice = Connect("alice", "secret");
    const int64_t id = Store("Qqrefusedtitle");
    auto title = Title(alice, id);
    TEditorManager().OpenRecord(*title);
    TEditorWindow* window = Active();
    ASSERT_NE(window, nullptr) << (ui_->Errors.empty() ? "" : ui_->Errors.front());
    TMARCRec* open = window->GetCurrentRecord();
    open->AppendTag("500", "  ", D() + "a Qqkeptnote");
    window->RefreshDisplay();
    // Gone from the catalogue meanwhile: the replace is refused.
    ASSERT_TRUE(server_->Catalogue().DeleteRecord(id));
    // A failed save has no record id to miss: no box says it lacks one.
    SaveRecordToDatabase();
    Responder().VerifyAndClear();
    ASSERT_EQ(window->GetDisplayCount(), 1);
    EXPECT_EQ(window->GetCurrentRecord(), open);
    EXPECT_EQ(open->GetUpdateAction(), 0);
    EXPECT_FALSE(window->Pending.Save);
    bool kept = false;
    for (int i = 0; const TMARCTag* note = open->FindTag(500, i); ++i)
        kept = kept || note->GetSubfield('a', 0) == "Qqkeptnote";
    EXPECT_TRUE(kept);
}

TEST_F(EditorManagerLoopbackTest, ATitleOnOrderIsDeletedAfterTheQuestion) {
    TConnection* alice = Connect("alice", "secret");
    const int64_t id = Store("Qqorderedtitle");
    server::MarkTitleOrdered(server_->Catalogue(), id);
    TCatalogingRegistryInterface().SetShowDeleteWarnings(true);
    auto title = Title(alice, id);
    TEditorManager().OpenRecord(*title);
    TEditorWindow* window = Active();
    ASSERT_NE(window, nullptr) << (ui_->Errors.empty() ? "" : ui_->Errors.front());
    ASSERT_EQ(window->GetDisplayCount(), 1);

    // No keeps the title and its window.
    Responder()
        .ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation,
                       "Are you sure you want to delete this record from the database?")
        .ExpectMessage(ui::mrNo, ui::TMsgDlgType::mtWarning,
                       "Deleting this bib record will remove the Acquisition Status tab. Do you want to continue? ");
    DeleteRecordFromDatabase();
    Responder().VerifyAndClear();
    EXPECT_TRUE(server_->Catalogue().HasRecord(id));
    EXPECT_EQ(window->GetDisplayCount(), 1);
    EXPECT_FALSE(GetLastDeleteSucceeded());

    Responder()
        .ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtConfirmation,
                       "Are you sure you want to delete this record from the database?")
        .ExpectMessage(ui::mrYes, ui::TMsgDlgType::mtWarning,
                       "Deleting this bib record will remove the Acquisition Status tab. Do you want to continue? ")
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "Record has been successfully deleted");
    DeleteRecordFromDatabase();
    Responder().VerifyAndClear();
    EXPECT_FALSE(server_->Catalogue().HasRecord(id));
    EXPECT_TRUE(GetLastDeleteSucceeded());
    EXPECT_EQ(window->GetDisplayCount(), 0);
}

TEST_F(EditorManagerLoopbackTest, IsbnPrefixesAreAddedAsDatedFieldsAndSavedWithTheRecordKeptOpen) {
    class TPrefixWindows : public IISBNPrefixWindows {
    public:
        void BringCreateISBNPrefixToFront() override { ++Fronts; }
        int Fronts = 0;
    };
    auto windows = std::make_shared<TPrefixWindows>();
    SetISBNPrefixWindows(windows);
    TConnection* alice = Connect("alice", "secret");
    const int64_t id = Store("Qqprefixedtitle");
    auto title = Title(alice, id);
    TEditorManager().OpenRecord(*title);
    TEditorWindow* window = Active();
    ASSERT_NE(window, nullptr) << (ui_->Errors.empty() ? "" : ui_->Errors.front());
    TMARCRec* open = window->GetCurrentRecord();
    const std::string today = TodayText();

    window->AddPrefixes({"978-91-1", "978-91-2"});
    SetISBNPrefixWindows(nullptr);
    // The window keeps its record (the stored one opens beside it), no
    // longer waiting for a reply.
    ASSERT_NE(window->FindDisplay(open), nullptr);
    EXPECT_FALSE(window->Pending.Save);
    EXPECT_FALSE(window->KeepAfterSave);
    EXPECT_TRUE(open->GetSavedToDatabase());
    EXPECT_EQ(windows->Fronts, 1);
    ASSERT_EQ(open->CountTags(920), 2);
    // The blank before the next delimiter only parts the subfields.
    EXPECT_EQ(open->FindTag(920, 0)->GetSubfield('a', 0), "978-91-1");
    EXPECT_EQ(open->FindTag(920, 0)->GetSubfield('y', 0), today);
    const std::string stored = server_->Catalogue().GetRecord(id);
    const std::string d = "\x1F";  // the ISO 2709 delimiter
    EXPECT_NE(stored.find(d + "a978-91-1" + d + "y" + today), std::string::npos) << stored;
    EXPECT_NE(stored.find(d + "a978-91-2" + d + "y" + today), std::string::npos) << stored;
}

TEST_F(EditorManagerLoopbackTest, TheMaskedBoxShowsTheServersMaskingOfTheTitle) {
    TConnection* alice = Connect("alice", "secret");
    const int64_t masked = Store("Qqmaskedtitle");
    const int64_t open = Store("Qqopentitle");
    ASSERT_TRUE(server_->Catalogue().SetMasked(masked, true));
    TEditorManager().OpenRecord(*Title(alice, masked));
    TEditorWindow* window = Active();
    ASSERT_NE(window, nullptr) << (ui_->Errors.empty() ? "" : ui_->Errors.front());
    EXPECT_TRUE(window->MaskedCheckBox->GetVisible());
    EXPECT_TRUE(window->MaskedCheckBox->GetEnabled());
    EXPECT_TRUE(window->IsMaskedChecked());
    TEditorManager().OpenRecord(*Title(alice, open));
    ASSERT_EQ(Active()->GetDisplayCount(), 2);
    EXPECT_FALSE(Active()->IsMaskedChecked());
    // Back on the first: asked again.
    ASSERT_TRUE(server_->Catalogue().SetMasked(masked, false));
    Active()->SelectDisplay(0);
    EXPECT_FALSE(Active()->IsMaskedChecked());

    // A new record follows the setting.
    TCatalogingRegistryInterface().SetMaskNewRecords(true);
    Active()->OpenRecord(MakeBook("Qqnewtitle"), false);
    EXPECT_TRUE(Active()->IsMaskedChecked());
}

// A depositor's record goes to the server with the import qualifier: the
// server keeps the depositor and masks the record as asked; the form gets
// the reply.
TEST_F(EditorManagerLoopbackTest, ADepositorsRecordIsSavedWithItsImportQualifier) {
    class TReplyForm : public THalvexForm {
    public:
        using THalvexForm::THalvexForm;
        void HandleServerMessage(TXarPDU& pdu) override { successes.push_back(TExtendedServicesValidator(&pdu).GetSuccess()); }
        std::vector<bool> successes;
    };
    TConnection* alice = Connect("alice", "secret");
    auto* form = ui::Create<TReplyForm>(&ui::Application());
    form->SetConnection(alice);
    const server::TRecordIds before = server_->Catalogue().AllRecords();
    auto record = MakeBook("Qqdepositedtitle");
    record->DeleteTag(1, 0);
    record->SetOwner(alice);
    // The depositor is a vendor of the server's (the demo's 101).
    EXPECT_TRUE(TEditorManager().SaveRecord(*record, form, 101, true));
    EXPECT_EQ(form->successes, std::vector<bool>{true});
    const server::TRecordIds after = server_->Catalogue().AllRecords();
    ASSERT_EQ(after.size(), before.size() + 1);
    const int64_t stored = after.back();
    EXPECT_EQ(server::DepositorOf(server_->Catalogue(), stored), 101);
    EXPECT_TRUE(server_->Catalogue().GetCopies(stored).Masked);
    // Without a depositor: no qualifier, nothing kept.
    auto plain = MakeBook("Qqplaintitle");
    plain->DeleteTag(1, 0);
    plain->SetOwner(alice);
    EXPECT_TRUE(TEditorManager().SaveRecord(*plain, form, -1, false));
    const int64_t second = server_->Catalogue().AllRecords().back();
    EXPECT_NE(second, stored);
    EXPECT_EQ(server::DepositorOf(server_->Catalogue(), second), std::nullopt);
    // A form without a connection sends nothing.
    form->SetConnection(nullptr);
    EXPECT_FALSE(TEditorManager().SaveRecord(*record, form, 101, true));
    ui::TComponent::Free(form);
}

// The librarian sees the Rare Books Room (10002) but may not work there.
TEST_F(EditorManagerLoopbackTest, TheMaskingOfHoldingsElsewhereCannotBeChanged) {
    TConnection* alice = Connect("alice", "secret");
    alice->RequestParameters(pkGeneral, {});
    // The program's consent: the consortium location manager.
    SetHoldingsLocationConsent([](TConnection* connection, const TMARCRec& record) {
        return TConsortiumLocationManager(connection).IsRecordAccessible(record);
    });
    const struct {
        const char* Location;
        bool Enabled;
    } cases[] = {{"10002", false}, {"10000", true}, {"x", true}};
    for (const auto& c : cases) {
        auto holdings = MakePartial<TMARCRec>();
        holdings->SetLeader("00000nx  a2200000un 4500");
        holdings->AppendTag("004", "", "5");
        holdings->AppendTag("852", "  ", D() + "b" + c.Location + D() + "hQA76");
        holdings->SetOwner(alice);
        TEditorWindow* window = TEditorManager().NewEditorWindow(nullptr);
        window->OpenRecord(std::move(holdings), false);
        EXPECT_TRUE(window->MaskedCheckBox->GetVisible()) << c.Location;
        EXPECT_EQ(window->MaskedCheckBox->GetEnabled(), c.Enabled) << c.Location;
    }
    SetHoldingsLocationConsent(nullptr);
}

TEST_F(EditorManagerLoopbackTest, AForeignServersRecordOpensAsACopy) {
    TConnection* alice = Connect("alice", "secret");
    auto title = Title(alice, 5);
    // No control number: no lock search, the copy as it came.
    title->DeleteTag(1, 0);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning,
                              "This record has no id.  It will be considered to be a new record by the editor, even "
                              "though it is from the database.");
    TEditorManager().OpenRecord(*title);
    Responder().VerifyAndClear();
    ASSERT_NE(Active(), nullptr);
    ASSERT_EQ(Active()->GetDisplayCount(), 1);
    EXPECT_FALSE(Locked(5));
    EXPECT_EQ(GetObjectConnection(Active()->GetCurrentRecord()), alice);
}

// A record view's patron record on the consortium's server: the patron
// editor switch is turned off and the record opens in the MARC editor.
TEST_F(EditorManagerLoopbackTest, AConsortiumOpensAViewsPatronRecordInTheMarcEditor) {
    class TRecordingEditors : public IRecordEditors {
    public:
        void ShowPatronEditor(TPartialPtr<TMARCRec>, int mode) override { modes.push_back(mode); }
        std::vector<int> modes;
    };
    auto editors = std::make_shared<TRecordingEditors>();
    SetRecordEditors(editors);
    TConnection* alice = Connect("alice", "secret");
    alice->RequestParameters(pkGeneral, {});
    handlers_.back().SetCurrentConnection(alice);
    SetConnectionHandler(&handlers_.back());
    const std::optional<std::string> path = ResolveDataPath("Catalog\\Patron.wfm");
    ASSERT_TRUE(path);
    TPartialPtr<TMARCRec> patron = TMARCRecFactory::LoadRecordFromFile(*path, 0);
    ASSERT_NE(patron, nullptr);
    patron->SetOwner(alice);
    TCatalogingRegistryInterface().SetUsePatronEditor(true);

    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning,
                              "This record has no id.  It will be considered to be a new record by the editor, even "
                              "though it is from the database.");
    OpenRecordInEditor(patron.get());
    Responder().VerifyAndClear();
    SetConnectionHandler(nullptr);
    SetRecordEditors(nullptr);
    EXPECT_FALSE(TCatalogingRegistryInterface().GetUsePatronEditor());
    EXPECT_TRUE(editors->modes.empty());
    ASSERT_NE(Active(), nullptr);
    ASSERT_EQ(Active()->GetDisplayCount(), 1);
    EXPECT_EQ(Active()->GetCurrentRecord()->GetRecordKind(), kRecordKindPatron);
    // The view keeps its own record.
    EXPECT_NE(Active()->GetCurrentRecord(), patron.get());
}

class EditorManagerTest : public EditorTest {};

TEST_F(EditorManagerTest, ASecondWindowNumbersBothCaptions) {
    TEditorManager manager;
    TEditorWindow* first = manager.NewEditorWindow(nullptr);
    EXPECT_EQ(first->GetCaption(), "MARC Editor");
    EXPECT_FALSE(first->GetVisible());
    TEditorWindow* second = manager.NewEditorWindow(nullptr);
    EXPECT_EQ(first->GetCaption(), "MARC Editor:1");
    EXPECT_EQ(second->GetCaption(), "MARC Editor:2");
    EXPECT_EQ(GetActiveEditor(), second);
}

// A new record goes to the editor that is open already, and the editor
// comes up in front of the window the user was in (a View Record).
TEST_F(EditorManagerTest, ANewRecordBringsTheOpenEditorToTheFront) {
    TEditorManager manager;
    manager.EditRecord(MakeBook("Qqfirst"), nullptr, false);
    TEditorWindow* window = dynamic_cast<TEditorWindow*>(GetActiveEditor()->GetEditorForm());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->GetVisible());
    ui::testing::ProcessEvents();
    auto* view = ui::Create<ui::TForm>(&ui::Application());
    view->SetCaption("View Bibliographic Record");
    view->Show();
    ui::testing::ProcessEvents();
    ASSERT_EQ(ui::Screen().GetForms().front(), view);
    manager.EditRecord(MakeBook("Qqsecond"), nullptr, false);
    ui::testing::ProcessEvents();
    EXPECT_EQ(window->GetDisplayCount(), 2);
    EXPECT_EQ(ui::Screen().GetForms().front(), window);
    ui::TComponent::Free(view);
}

TEST_F(EditorManagerTest, TheShippedWorkformsAreRecordsOfTheirKinds) {
    const std::pair<const char*, int> forms[] = {
        {"Catalog\\book.wfm", kRecordKindBib},          {"Catalog\\serial.wfm", kRecordKindBib},
        {"Catalog\\authority.wfm", kRecordKindAuthority}, {"Catalog\\holdings.wfm", kRecordKindHoldings},
        {"Catalog\\note.wfm", kRecordKindNote},          {"Catalog\\Patron.wfm", kRecordKindPatron},
        {"Catalog\\patrnlab.wfm", kRecordKindPatron},    {"Catalog\\participantQel.wfm", kRecordKindPatron},
    };
    for (const auto& [name, kind] : forms) {
        const std::optional<std::string> path = ResolveDataPath(name);
        ASSERT_TRUE(path) << name;
        TPartialPtr<TMARCRec> record = TMARCRecFactory::LoadRecordFromFile(*path, 0);
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(record->GetRecordKind(), kind) << name;
    }
    // A new patron record comes from Patron.wfm as a new record.
    TEditorManager().CreatePatronRecord();
    ASSERT_NE(GetActiveEditor(), nullptr);
    TMARCRec* patron = GetActiveEditor()->GetCurrentRecord();
    ASSERT_NE(patron, nullptr);
    EXPECT_EQ(patron->GetRecordKind(), kRecordKindPatron);
    EXPECT_TRUE(patron->GetFileName().empty());
}

// F7's record opens where typing counts: on the first data the librarian can
// change (the barcode's $a of 015), not on a tag that takes no key. So in
// the tags view and the labels view alike.
TEST_F(EditorManagerTest, ANewPatronRecordOpensOnItsFirstEditableData) {
    for (const bool labels : {false, true}) {
        SCOPED_TRACE(labels ? "labels" : "tags");
        TCatalogingRegistryInterface().SetMARCEditorUseLabelsMode(labels);
        TEditorManager().CreatePatronRecord();
        auto* window = dynamic_cast<TEditorWindow*>(GetActiveEditor());
        ASSERT_NE(window, nullptr);
        TMARCDisplay* display = window->GetCurrentMARCDisplay();
        ASSERT_NE(display, nullptr);
        TMARCDisplayRow* row = display->CurrentRow;
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetTag(), nullptr);
        EXPECT_EQ(row->GetTag()->GetTagNumber(), 15);
        EXPECT_TRUE(row->CurrentElement == ekSubfieldData || row->CurrentElement == ekFieldData)
            << static_cast<int>(row->CurrentElement);
        EXPECT_FALSE(row->IsReadOnly(row->CurrentElement));
        EXPECT_FALSE(window->EditBox->GetReadOnly());
        // What is typed is the barcode: the caret after the code of $a (the
        // labels view shows the subfield's text alone).
        const std::string text = window->EditBox->GetText();
        if (labels) {
            EXPECT_EQ(text, "");
        } else {
            ASSERT_EQ(text.substr(0, 3), "\\a ");
            EXPECT_EQ(window->EditBox->GetSelStart(), 3);
        }
        window->CloseCurrentRecord();
    }
    TCatalogingRegistryInterface().SetMARCEditorUseLabelsMode(false);
}

TEST_F(EditorManagerTest, NoteAndChildRecordsFromTheirWorkforms) {
    auto form = MakeBook("Workform");
    const std::string path = WriteRecordFile("note.wfm", *form);
    TCatalogingRegistryInterface settings;
    settings.SetMARCEditorDefaultNoteWorkform(path);
    settings.SetMARCEditorDefaultChildWorkform(path);
    auto source = MakeBook("Source");
    TEditorManager manager;
    manager.CreateItemNoteRecord(*source, 42);
    TMARCRec* note = GetActiveEditor()->GetCurrentRecord();
    ASSERT_NE(note, nullptr);
    ASSERT_NE(note->FindTag(35, 0), nullptr);
    EXPECT_EQ(note->FindTag(35, 0)->GetSubfield('a', 0), "OVELNOTEI000000042");

    for (const auto& [level, link] : {std::pair{3, std::string("ocm0001 3")}, std::pair{-1, std::string("ocm0001")}}) {
        manager.CreateChildRecord(*source, level);
        TMARCRec* child = GetActiveEditor()->GetCurrentRecord();
        ASSERT_NE(child->FindTag(4, 0), nullptr);
        EXPECT_EQ(child->FindTag(4, 0)->GetData(), link);
    }
    // A missing default workform with the picker cancelled: the message.
    settings.SetMARCEditorDefaultWorkform(Dir() + "/none.wfm");
    SetFileChooser([](const TFileChoice&) { return std::vector<std::string>{}; });
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "The workform does not exist.");
    manager.CreateSiblingRecord(*source);
    Responder().VerifyAndClear();
    SetFileChooser(nullptr);
}

// Edit Local Record, Edit Workform and Extract Local Record start in the
// user's own Catalog folder, made when missing, not in the program's shipped
// one; once the user has opened a file elsewhere they start there.
TEST_F(EditorManagerTest, EditLocalRecordAndEditWorkformStartInTheUsersOwnCatalogFolder) {
    const std::string own = GetUserDataFolder() + "/Catalog";
    std::filesystem::remove_all(own);
    FinalizeCatSys();
    InitializeCatSys();
    std::vector<std::string> starts;
    SetFileChooser([&](const TFileChoice& choice) {
        starts.push_back(choice.InitialDir);
        return std::vector<std::string>{};
    });
    TEditorManager().EditLocalRecord();
    TEditorManager().EditWorkform();
    TEditorManager().ExtractLocalRecords();
    EXPECT_EQ(starts, (std::vector<std::string>{own, own, own}));
    EXPECT_TRUE(std::filesystem::is_directory(own));
    starts.clear();
    CatSys().CurrentFolder = Dir();
    TEditorManager().EditLocalRecord();
    EXPECT_EQ(starts, std::vector<std::string>{Dir()});
    SetFileChooser(nullptr);
}

// "Open SavedCopies.rec" from the menu: the file the copies went to opens as
// a local record; without it the user is asked where it is, and a file that
// is not there is said to be empty rather than nothing happening.
TEST_F(EditorManagerTest, OpenSavedCopiesEditsTheCopiesFileElseAsksForIt) {
    InstallEditorManager();
    InstallSaveCopyCommands();
    TCatalogingRegistryInterface().SetSavedCopiesRec(Dir() + "/");
    auto* sender = ui::Create<ui::TComponent>(nullptr);
    sender->SetTag(cmOpenSavedCopies);
    std::vector<TFileChoice> asked;
    std::vector<std::string> answer;
    SetFileChooser([&](const TFileChoice& choice) {
        asked.push_back(choice);
        return answer;
    });

    // No file, the chooser cancelled.
    HandleCatalogingCommand(sender);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].Title, "Select SavedCopies.rec");
    EXPECT_EQ(asked[0].FileName, "SavedCopies.rec");
    // A chosen name that is no file: the user hears of it.
    answer = {Dir() + "/SavedCopies.rec"};
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              Dir() + "/SavedCopies.rec" + "There are no MARC records in the file");
    HandleCatalogingCommand(sender);
    Responder().VerifyAndClear();

    // The copies' file: edited where it is, no question.
    const std::string path = WriteRecordFile("SavedCopies.rec", *MakeBook("A saved copy"));
    asked.clear();
    HandleCatalogingCommand(sender);
    EXPECT_TRUE(asked.empty());
    ASSERT_NE(GetActiveEditor(), nullptr);
    TMARCRec* opened = GetActiveEditor()->GetCurrentRecord();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetFileName(), path);

    SetFileChooser(nullptr);
    ui::TComponent::Free(sender);
    InstallSaveCopyCommands(false);
    RemoveEditorManager();
}

}  // namespace
}  // namespace halvex::editor_test
