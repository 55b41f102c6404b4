// Save Copy To Database, Save as FRBR Record and Save as Combined against two
// stand-in servers: a copy to the other server (a listed 003 drops 001 and
// 003), a record view in a special state, saved copies without a destination
// and the default symbol added once, the FRBR split and the combined record
// back, and the un-FRBRized clone with its failure.

#include "client/cat/derive/save_copies.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "client/cat/cat_record_view.h"
#include "client/cat/cat_test_support.h"
#include "client/cat/catalog_menu_state.h"
#include "client/cat/cataloging_commands.h"
#include "client/cat/derive/derive_test_support.h"
#include "client/protocol/cat/library_symbol_messages.h"
#include "client/protocol/records/catalogue/frbr_marc_adapter.h"
#include "client/protocol/records/iso2709.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/frbr_records.h"
#include "server/iso_record.h"
#include "server/catalogue/library_symbols.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using namespace ui::testing;

// Builds a small bibliographic record. The 100 field matters to the FRBR test, which follows the
// author out of the manifestation and back again.
std::string CopyTestIso(const std::string& title, const std::string& field003 = "")
{
    server::TIsoRecord record;
    record.Leader = "00000nam a2200000 a 4500";
    // Without a value the 003 is left out altogether, which is the case where RemoveCopyCatIds
    // keeps the 001.
    if (!field003.empty()) record.Set("003", field003);
    record.Set("008", "990101s1990    xx            000 0 eng d");
    record.Fields.push_back({"100", server::DataField("1 ", {{'a', "Verne, Jules."}})});
    record.Fields.push_back({"245", server::DataField("10", {{'a', title}})});
    record.Fields.push_back({"260", server::DataField("  ", {{'a', "Paris"}})});
    return server::BuildIso(record);
}

// A MARC editor on a window of its own.
class TCopyingEditor : public cat_test::TFakeCatEditor {
public:
    // EditorOf compares the address of this form with the window it is given, so each editor needs
    // its own form. It is freed with the editor.
    TCopyingEditor() { form = ui::Create<ui::TForm>(&ui::Application()); }
    ~TCopyingEditor() override { ui::TComponent::Free(form); }
    ui::TForm* GetEditorForm() override { return form; }
    void SetCopying(bool value) override { copying = value; }
    ui::TForm* form;
    bool copying = false;
};

// A record view: a window with a record and its special state.
class TCopyTestView : public ui::TForm, public ICatRecordView {
public:
    // Deriving from both bases is what lets the cast in ViewOf find the view behind a plain TForm
    // pointer.
    explicit TCopyTestView(ui::TComponent* owner) : ui::TForm(owner) {}
    TMARCRec* GetViewRecord() override { return record.get(); }
    int GetSpecialState() override { return state; }
    void SetCopying(bool value) override { copying = value; }
    // Only counts the requests, so a test can tell whether the record was locked or left to an
    // editor.
    void RequestModLock() override { ++locks; }
    // Keeps the class name of each reply, which shows that HandlerOf routed the answer to this
    // view.
    void HandleViewReply(TObject*, TObject& reply) override { replies.push_back(reply.ClassName()); }
    TPartialPtr<TMARCRec> record;
    std::vector<std::string> replies;
    // With -1, as with 0, the view may be copied; a test sets another value to have it refused.
    int state = -1;
    bool copying = false;
    int locks = 0;
};

// Counts the title searches that would be shown, which reveals whether the record was opened after
// its symbol was added.
class TCopyServices : public cat_test::TFakeCatalogueServices {
public:
    void ShowTitlesSearch(TAPISearchPtr, bool, bool) override { ++shownSearches; }
    int shownSearches = 0;
};

class SaveCopies : public TUiTest {
protected:
    // The global services and the handler point at members of the fixture, so they are installed
    // for each test. The login to the first server becomes the current connection; a test that
    // needs a second one logs in itself.
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterModifyLibrarySymbolResponse();
        RegisterOPACRecordClass();
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        services_ = std::make_shared<TCopyServices>();
        SetCatalogueServices(services_);
        SetConnectionHandler(&handler_);
        home_ = derive_test::LogInLibrarian(handler_, first_.Port(), "halvex");
        handler_.SetCurrentConnection(home_);
    }
    // The members are destroyed after this returns, so the globals that refer to them are cleared
    // first. The form source may also hold a pointer to a view that the test has freed.
    void TearDown() override
    {
        SetActiveCatalogingFormSource(nullptr);
        SetConnectionHandler(nullptr);
        SetCatalogueServices(nullptr);
        SetSearchUI(nullptr);
        TUiTest::TearDown();
    }
    // A record stored on the first server, as the editor holds it.
    TPartialPtr<TMARCRec> Stored(const std::string& title, const std::string& field003 = "")
    {
        // Stored first and read back, so that the record carries the number the server gave it;
        // the tests compare that number with the catalogue.
        const int64_t id = first_.Catalogue().StoreRecord(-1, CopyTestIso(title, field003));
        TPartialPtr<TMARCRec> record =
            TMARCRecFactory::CreateRecord(first_.Catalogue().GetRecord(id), kMARC21RecordSyntax);
        record->SetOwner(home_);
        // Makes a later save update this record instead of adding another.
        record->SetInDatabase(true);
        return record;
    }
    // Searches the whole record text, so each test uses a title of its own. Returns -1 when no
    // record contains it.
    int64_t FindOn(server::testing::TTestServer& server, const std::string& title)
    {
        for (int64_t id : server.Catalogue().AllRecords())
            if (server.Catalogue().GetRecordText(id).find(title) != std::string::npos) return id;
        return -1;
    }

    // Members are destroyed in reverse order: the handler goes before the servers its connections
    // lead to, and the temporary folders go last.
    testing_support::TTemporaryUserFolders folders_{"savecopies"};
    server::testing::TTestServer first_, second_;
    TConnectionHandler handler_;
    TConnection* home_ = nullptr;
    std::shared_ptr<TCopyServices> services_;
};

// The only test with two connections, so the copy has a destination besides its source.
TEST_F(SaveCopies, ACopyGoesToTheOtherServerWithoutTheListedIds)
{
    derive_test::LogInLibrarian(handler_, second_.Port(), "other");
    // The two spaces between the values check that they are split at white space without an empty
    // value in between.
    TCatalogingRegistryInterface().SetCopyCat003Values("OCoLC  DLC");
    TCopyingEditor editor;
    // "DLC" is the second value listed, so the search has to go past the first one to find it.
    editor.Hold(Stored("Qqcopiedtitle", "DLC"));
    SaveCopyToDatabase();
    EXPECT_TRUE(editor.copying);
    const int64_t copy = FindOn(second_, "Qqcopiedtitle");
    ASSERT_GT(copy, 0);
    const std::optional<server::TIsoRecord> stored = server::ParseIso(second_.Catalogue().GetRecord(copy));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Find("003"), nullptr);
    // The copy got the other server's own number, not the source's.
    ASSERT_NE(stored->Find("001"), nullptr);
    EXPECT_EQ(stored->Find("001")->Data, std::to_string(copy));
    // One reply means that the answer from the other server came back to the editor that started
    // the copy.
    EXPECT_EQ(editor.replies.size(), 1u);

    // A 003 that is not listed stays.
    TPartialPtr<TMARCRec> kept = Stored("Qqkepttitle", "XYZ");
    // Called directly on a record, without a server in between, to see the rule for the two fields
    // alone.
    RemoveCopyCatIds(*kept);
    EXPECT_NE(kept->FindTag(3, 0), nullptr);
    EXPECT_NE(kept->FindTag(1, 0), nullptr);
    TPartialPtr<TMARCRec> dropped = Stored("Qqdroppedtitle", "OCoLC");
    RemoveCopyCatIds(*dropped);
    EXPECT_EQ(dropped->FindTag(3, 0), nullptr);
    EXPECT_EQ(dropped->FindTag(1, 0), nullptr);
}

// First state 5 is refused with an error and the copying flag stays false; then the same view in
// state 0 is copied.
TEST_F(SaveCopies, ARecordViewInASpecialStateIsNotCopied)
{
    auto* view = ui::Create<TCopyTestView>(&ui::Application());
    view->record = Stored("Qqspecialtitle");
    view->state = 5;
    // The view is no open editor, so the command can reach it only as the active window supplied
    // here.
    SetActiveCatalogingFormSource([view] { return static_cast<ui::TForm*>(view); });
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "This record cannot be copied because it is in a special state.");
    SaveCopyToDatabase();
    Responder().VerifyAndClear();
    EXPECT_FALSE(view->copying);

    // State 0 is copied (one connection: to the saved copies).
    view->state = 0;
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "The record has been copied to SavedCopies.rec");
    SaveCopyToDatabase();
    Responder().VerifyAndClear();
    EXPECT_TRUE(view->copying);
    ui::TComponent::Free(view);
}

// Runs the command by its tag instead of calling the function, so the registration is covered as
// well.
TEST_F(SaveCopies, WithoutADestinationTheCopyIsSavedAndTheDefaultSymbolAddedOnce)
{
    TCatalogingRegistryInterface settings;
    settings.SetAddSymbol(true);
    settings.SetDefaultLibrarySymbol("HCL");
    TCopyingEditor editor;
    editor.Hold(Stored("Qqsavedcopytitle"));
    // The number on the source server, under which the symbol must turn up, since the copy itself
    // goes to a file.
    const int64_t source = std::stoll(TMARCGeneralAdapter::GetControlNumber(editor.record.get()));
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, "The record has been copied to SavedCopies.rec");
    InstallSaveCopyCommands();
    auto* sender = ui::Create<ui::TComponent>(nullptr);
    sender->SetTag(cmSaveCopyToDatabase);
    HandleCatalogingCommand(sender);
    ui::TComponent::Free(sender);
    // Takes the commands out again, so that the registration does not reach into later tests.
    InstallSaveCopyCommands(false);
    Responder().VerifyAndClear();
    std::ifstream saved(SavedCopiesFileName(), std::ios::binary);
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_NE(text.str().find("Qqsavedcopytitle"), std::string::npos);
    // Compares the whole list, so a symbol added twice would fail just as a missing one would.
    EXPECT_EQ(server::LibrarySymbolsOf(first_.Catalogue(), source), std::vector<std::string>{"HCL"});
    EXPECT_EQ(services_->shownSearches, 1);
}

// Follows one number on the server through both saves: the record becomes a manifestation, then a
// plain record again under the same id.
TEST_F(SaveCopies, SavedAsFRBRTheServerSplitsTheRecordAndCombinedItComesBack)
{
    TCopyingEditor editor;
    editor.Hold(Stored("Qqfrbrtitle"));
    const int64_t id = std::stoll(TMARCGeneralAdapter::GetControlNumber(editor.record.get()));
    SaveAsFRBRRecord(editor.record.get(), editor.form);
    const std::optional<server::TIsoRecord> manifestation = server::ParseIso(first_.Catalogue().GetRecord(id));
    ASSERT_TRUE(manifestation);
    // The marker and the 004 show that the record was split; the missing 100 shows that the author
    // is no longer held in the manifestation.
    EXPECT_NE(first_.Catalogue().GetRecordText(id).find("HALVEXM"), std::string::npos);
    ASSERT_NE(manifestation->Find("004"), nullptr);
    EXPECT_EQ(manifestation->Find("100"), nullptr);

    // The manifestation as the client reads it: un-FRBRized under "UF".
    TPartialPtr<TMARCRec> stored = TMARCRecFactory::CreateRecord(first_.Catalogue().GetRecord(id), kMARC21RecordSyntax);
    stored->SetOwner(home_);
    stored->SetInDatabase(true);
    ASSERT_TRUE(TFRBRMARCAdapter::IsManifestation(stored.get()));
    TPartialPtr<TMARCRec> combined = GetUnFRBRizedClone(*stored);
    // The stored manifestation has no 100, so an author in the clone can only have come from the
    // server's combined form.
    ASSERT_NE(combined->FindTag(100, 0), nullptr);
    EXPECT_EQ(combined->FindTag(100, 0)->GetSubfield('a', 0), "Verne, Jules.");

    // Save as Combined: the manifestation is one plain record again.
    editor.Hold(std::move(stored));
    // The record was moved into the editor, so it is read from there; stored is empty by now.
    SaveAsCombinedRecord(editor.record.get(), editor.form);
    const std::optional<server::TIsoRecord> plain = server::ParseIso(first_.Catalogue().GetRecord(id));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Find("004"), nullptr);
    EXPECT_EQ(first_.Catalogue().GetRecordText(id).find("HALVEX"), std::string::npos);
    EXPECT_EQ(plain->Subfield("100", 'a'), "Verne, Jules.");
}

TEST_F(SaveCopies, AnUnFRBRizeThatFindsNothingFallsBackToTheRecord)
{
    TPartialPtr<TMARCRec> lost = Stored("Qqlosttitle");
    // Without this the record would be cloned at once and the search that has to fail would not
    // run.
    TFRBRMARCAdapter::MakeManifestation(lost.get());
    lost->DeleteTag(1, 0);
    // Replaces the stored number by one that the catalogue is expected not to hold. The same
    // number in the clone then proves that the fallback was used.
    lost->AppendTag("001", "", "987654321");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "An attempt to obtain an unFRBRized (combined) version of the record failed.");
    TPartialPtr<TMARCRec> clone = GetUnFRBRizedClone(*lost);
    Responder().VerifyAndClear();
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(clone.get()), "987654321");
    // A record that is no manifestation is cloned without asking.
    TPartialPtr<TMARCRec> plain = Stored("Qqplaintitle");
    EXPECT_EQ(GetUnFRBRizedClone(*plain)->FindTag(245, 0)->GetSubfield('a', 0), "Qqplaintitle");
}

// Goes through the two steps of the save command by hand: fetching the record takes the lock, and
// the failed check has to give it back.
TEST_F(SaveCopies, AViewThatCannotSendGivesItsLockBack)
{
    auto* view = ui::Create<TCopyTestView>(&ui::Application());
    view->record = Stored("Qqlockedtitle");
    // Two start markers: the non-sorting area is not proper.
    view->record->FindTag(245, 0)->SetSubfield('a', 0, "\xC2\x88The \xC2\x88Locked title");
    // Must come before the save, as it is the call that requests the lock.
    TMARCRec* record = GetRecordOfForm(view);
    ASSERT_EQ(record, view->record.get());
    EXPECT_EQ(view->locks, 1);
    // Any message will do here; the test is about what happens after the user has closed it.
    Responder().ExpectMessage(ui::mrOk);
    SaveAsFRBRRecord(record, view);
    Responder().VerifyAndClear();
    // Nothing was saved, and the lock went back by a special update.
    EXPECT_EQ(view->replies.size(), 1u);
    EXPECT_EQ(first_.Catalogue().GetRecordText(std::stoll(TMARCGeneralAdapter::GetControlNumber(record))).find("HALVEX"),
              std::string::npos);
    ui::TComponent::Free(view);
}

// An editor that holds every record.
class TEditorHoldingAll : public TCopyingEditor {
public:
    // Makes any record with a number count as open, whatever the connection, which leads
    // GetRecordOfForm into the conflict branch.
    bool IsRecordOpen(const std::string&, TConnection*) override { return true; }
};

// The editor has a form of its own, so the view is still handled as a view and receives the reply
// itself. The lock count stays at 0 because the conflict replaces the request.
TEST_F(SaveCopies, AViewRecordOpenInAnEditorIsStillSentAfterTheConflictNote)
{
    TEditorHoldingAll editor;
    auto* view = ui::Create<TCopyTestView>(&ui::Application());
    view->record = Stored("Qqconflicttitle");
    const int64_t id = std::stoll(TMARCGeneralAdapter::GetControlNumber(view->record.get()));
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "This record is open in a MARC Editor Window.  You should save it as a FRBR record from "
                              "the editor to avoid losing your changes.");
    TMARCRec* record = GetRecordOfForm(view);
    Responder().VerifyAndClear();
    EXPECT_EQ(view->locks, 0);
    SaveAsFRBRRecord(record, view);
    EXPECT_NE(first_.Catalogue().GetRecordText(id).find("HALVEXM"), std::string::npos);
    EXPECT_EQ(view->replies.size(), 1u);
    ui::TComponent::Free(view);
}

}  // namespace
}  // namespace halvex
