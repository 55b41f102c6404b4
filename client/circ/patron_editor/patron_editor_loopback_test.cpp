// The Patron Editor through the real connection to the stand-in: a demo
// patron opened through the cataloguing editor's record opening, edited on
// three pages and saved; a refused save that keeps the edits; a new patron
// that passes the duplicate check and gets its number.

#include <gtest/gtest.h>

#include <list>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_manager.h"
#include "client/circ/patron_editor/add_patron_block_form.h"
#include "client/circ/patron_editor/patron_alerts.h"
#include "client/circ/patron_editor/patron_editor.h"
#include "client/circ/patron_editor/patron_editor_test_support.h"
#include "client/opac/opac_test_support.h"
#include "client/parameters/circulation_parameters.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/circulation/demo_patrons.h"
#include "server/circulation/patron_updates.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/opac_registry.h"

namespace halvex {
namespace {

using ui::mrOk;

// Drives the editor's controls and handlers directly, then checks each save against the server's
// own copy of the record. One server is shared by the whole suite, while login, handlers and
// settings are set up anew for each test, so whatever a test saves is still there for the next.
// That is why the tests open different patrons (2, 3 and 4) and the new patron has a barcode of
// its own. TearDown frees the editors still open and unhooks what SetUp hooked to the fixture's
// members.
class PatronEditorLoopback : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite()
    {
        // Owned by the suite through a raw static pointer: created once before the first test and
        // deleted in TearDownTestSuite.
        server_ = new server::testing::TTestServer();
        server_->Catalogue().Circulation().LoadDemo();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        server::testing::TClient::Register();
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        InstallEditorManager();
        InstallPatronEditors();
        TCatalogingRegistryInterface().SetUsePatronEditor(true);
        // What the program sets at start: the standard editor for 141 = 0.
        TOPACRegistryInterface().SetHalvexInternal2(true);
        // The handler is a member of the fixture, so TearDown has to clear this pointer before the
        // test object is destroyed.
        SetConnectionHandler(&handler_);
        connection_ = editor_test::LogInToStandIn(handler_, server_->Port(), "alice", "secret");
        ASSERT_TRUE(connection_->IsInitialized());
        // What the program's login fetches: every general and circulation parameter.
        connection_->RequestParameters(pkGeneral, {});
        // An empty list of names asks for the whole kind, as in the call above it.
        connection_->RequestParameters(pkCirculation, {});
        handler_.SetCurrentConnection(connection_);
        // The lambda reads connection_ through this at each call, so it must not stay installed
        // beyond the test.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
        // Per user on the connection: no outside validation program here.
        TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(false);
    }
    void TearDown() override
    {
        // Editors() returns its own list, so freeing a form cannot disturb the loop even though
        // the screen's list of forms changes. This runs first, while the connection and the
        // handlers are still in place.
        for (TPatronEditor* editor : Editors()) ui::TComponent::Free(editor);
        // The refusal is set on the catalogue that all tests share; left in place, it would reach
        // the saves of later tests.
        server::SetPatronRefusal(server_->Catalogue(), 0);
        SetRecordEditors(nullptr);
        RemoveEditorManager();
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        SetSearchUI(nullptr);
        SetMARCRecordFactory(nullptr);
        TUiTest::TearDown();
    }

    // Counts an editor as open only until it is released: a closed form can still be on the
    // screen's list, and the tests take an empty result to mean that the window has closed.
    static std::vector<TPatronEditor*> Editors()
    {
        std::vector<TPatronEditor*> editors;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* editor = dynamic_cast<TPatronEditor*>(form); editor && !editor->IsReleased())
                editors.push_back(editor);
        return editors;
    }

    // The patron as a result list hands it over; the editor manager opens
    // it with its lock search.
    TPatronEditor* OpenDemoPatron(int id)
    {
        // The patron is found by a term on its number: id 2 gives the query "105:2".
        auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "DEFAULT-P", 1, 12,
                                                   "105:" + std::to_string(id));
        search->Execute();
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a void
        // function. A search without a usable record ends in the null return below, which callers
        // must check.
        EXPECT_EQ(search->GetState(), ssReady);
        TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
        if (!found || !found->GetMARCRecord()) return nullptr;
        // The editor manager gets a clone, not the search's own record, and the clone is tied to
        // the connection before it is opened.
        TPartialPtr<TMARCRec> record = found->GetMARCRecord()->Clone();
        record->SetOwner(connection_);
        TEditorManager().OpenRecord(*record);
        const auto editors = Editors();
        // Taking the first editor is right only while no other is open, so a test should open one
        // patron at a time.
        return editors.empty() ? nullptr : editors.front();
    }
    // Reads the record straight from the server's catalogue, past the client, so each call shows
    // what is stored at that moment. Empty if the record cannot be parsed.
    std::optional<server::TIsoRecord> Stored(int id)
    {
        return server::ParseIso(server::DemoPatronRecord(server_->Catalogue(), id));
    }
    // Selects the libraries a save needs when the record's are not listed.
    static void EnsureLibraries(TPatronEditor& w)
    {
        // An index below 0 means nothing is selected. A library that the record did select is left
        // alone, so the save does not change it.
        if (w.RegisteringLibraryCombo->GetItemIndex() < 0) w.RegisteringLibraryCombo->SetItemIndex(1);
        if (w.HomeLibraryCombo->GetItemIndex() < 0) w.HomeLibraryCombo->SetItemIndex(0);
    }

    static server::testing::TTestServer* server_;
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

server::testing::TTestServer* PatronEditorLoopback::server_ = nullptr;

TEST_F(PatronEditorLoopback, EditsOnThreePagesAreSavedAndTheSecretsStay)
{
    // Taken before the editor opens, as the reference for the fields that the save must leave
    // unchanged.
    const std::optional<server::TIsoRecord> before = Stored(2);
    ASSERT_TRUE(before);
    const std::string token = before->Subfield("015", 'c');
    TPatronEditor* w = OpenDemoPatron(2);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsNew);
    // The edit shows a fixed mask when the record has a token and stays empty when it has none;
    // the token itself is not shown.
    EXPECT_EQ(w->PasswordEdit->GetText().empty(), token.empty() ? true : false);
    if (!token.empty()) { EXPECT_EQ(w->PasswordEdit->GetText(), "*****"); }
    EnsureLibraries(*w);

    w->StreetAddressEdit->SetText("77 New Street");
    w->AddNoteButtonClick(nullptr);
    // Ends the in-place edit, then hands the text to the tree's handler as if it had been typed in
    // column 3. The new note is taken to be the last root node: with three notes, index 2.
    w->NoteTree->CancelEditNode();
    w->NoteTree->OnNewText(w->NoteTree, w->NoteTree->GetRoot(w->NoteTree->GetRootNodeCount() - 1), 3,
                           "Moved in May");
    // Registered before the button is clicked, since the answer must be ready when the dialog
    // opens.
    Responder().ExpectForm("TAddPatronBlockForm", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TAddPatronBlockForm&>(form);
        // Chosen by its text, so the order of the block list does not matter.
        dialog.BlockCombo->SetItemIndex(dialog.BlockCombo->GetItems().IndexOf("See the patron note"));
        dialog.ApplySelection();
        dialog.NoteEdit->SetText("Ask for the new card");
        dialog.AddBtn->Click();
    });
    w->AddBlockButtonClick(nullptr);
    w->SaveRecordActionExecute(nullptr);
    // Lets pending events run before the open editors are counted.
    ui::testing::ProcessEvents();
    EXPECT_TRUE(Editors().empty()) << "the window stays open after a save";

    const std::optional<server::TIsoRecord> after = Stored(2);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->Subfield("270", 'a'), "77 New Street");
    bool note = false, block = false;
    // Both tags can repeat, so every field is looked at, and the text is searched for in the whole
    // field data whatever its subfield.
    for (const auto& field : after->Fields) {
        if (field.Tag == "500" && field.Data.find("Moved in May") != std::string::npos) note = true;
        if (field.Tag == "043" && field.Data.find("Ask for the new card") != std::string::npos) block = true;
    }
    EXPECT_TRUE(note);
    EXPECT_TRUE(block);
    // The untouched password is still the server's token, and no plain
    // secret was sent.
    EXPECT_EQ(after->Subfield("015", 'c'), token);
    EXPECT_EQ(after->Subfield("015", 'b'), "");
    // The rest of the record is as it was.
    EXPECT_EQ(after->Subfield("100", 'a'), before->Subfield("100", 'a'));
    EXPECT_EQ(after->Subfield("015", 'a'), before->Subfield("015", 'a'));
    // A missing field counts as empty text, so a record without 039 must still have none, or an
    // empty one, after the save.
    EXPECT_EQ(after->Find("039") ? after->Find("039")->Data : "", before->Find("039") ? before->Find("039")->Data : "");
}

// F11 from a field of the editor saves as Submit does.
TEST_F(PatronEditorLoopback, F11InAFieldSavesTheRecord)
{
    TPatronEditor* w = OpenDemoPatron(4);
    ASSERT_NE(w, nullptr);
    EnsureLibraries(*w);
    // Climbs from the edit through its parents and activates each tab sheet on the way, so the
    // field is on the page shown when the key is pressed.
    for (ui::TControl* c = w->StreetAddressEdit; c; c = c->GetParent())
        if (auto* sheet = dynamic_cast<ui::TTabSheet*>(c)) w->PatronPageControl->SetActivePage(sheet);
    w->StreetAddressEdit->SetText("11 Function Key Row");
    ui::testing::PressKey(w->StreetAddressEdit, ui::vk::F11);
    ui::testing::ProcessEvents();
    EXPECT_TRUE(Editors().empty());
    EXPECT_EQ(Stored(4)->Subfield("270", 'a'), "11 Function Key Row");
}

TEST_F(PatronEditorLoopback, ARefusalShowsTheCardPageWithTheEditsIntact)
{
    server::SetPatronRefusal(server_->Catalogue(), 5311);
    // Read before the attempt, so that the last check can show the stored street did not change.
    const std::string street = Stored(3)->Subfield("270", 'a');
    TPatronEditor* w = OpenDemoPatron(3);
    ASSERT_NE(w, nullptr);
    EnsureLibraries(*w);
    w->StreetAddressEdit->SetText("5 Refused Road");
    w->SaveRecordActionExecute(nullptr);
    ui::testing::ProcessEvents();
    ASSERT_EQ(Editors().size(), 1u);
    // Page indexes start at 0, so 5 is the sixth page.
    EXPECT_EQ(w->PatronPageControl->GetActivePageIndex(), 5);
    EXPECT_EQ(w->StreetAddressEdit->GetText(), "5 Refused Road");
    // Still marked as edited, because the refused save stored nothing.
    EXPECT_TRUE(w->IsEdited());
    EXPECT_EQ(Stored(3)->Subfield("270", 'a'), street);
}

TEST_F(PatronEditorLoopback, ANewPatronPassesTheDuplicateCheckAndGetsItsNumber)
{
    TPatronEditorFactory::NewPatron(nullptr);
    ASSERT_EQ(Editors().size(), 1u);
    TPatronEditor* w = Editors().front();
    EXPECT_TRUE(w->IsNew);
    w->FirstNameEdit->SetText("Zebedee");
    w->LastNameEdit->SetText("Quillfeather");
    w->PatronTypeSelectionFrame->SelectByCode("A");
    w->StreetAddressEdit->SetText("3 Nowhere Close");
    w->PrimaryCityCombo->SetText("Halvex City");
    w->StateCombo->SetText("HX");
    w->IdVerifiedCheckBox->SetChecked(true);
    // This barcode is also the key by which the saved record is found below, so no other patron
    // may have it.
    w->BarcodeEdit->SetText("PQ7731");
    w->PasswordEdit->SetText("9876");
    EnsureLibraries(*w);
    w->SaveRecordActionExecute(nullptr);
    ui::testing::ProcessEvents();
    EXPECT_TRUE(Editors().empty());
    // The number is given during the save and is not known here, so the patron is looked up by
    // barcode. Exactly one match also shows that the save did not create the patron twice.
    const server::TRecordIds found = server::FindDemoPatrons(server_->Catalogue(), [](const server::TIsoRecord& record) {
        return record.Subfield("015", 'a') == "PQ7731";
    });
    ASSERT_EQ(found.size(), 1u);
    const std::optional<server::TIsoRecord> stored = Stored(static_cast<int>(found.front()));
    ASSERT_TRUE(stored);
    // Field 001 must hold the record's id as decimal text: id 57 would be "57".
    EXPECT_EQ(stored->Find("001") ? stored->Find("001")->Data : "", std::to_string(found.front()));
    EXPECT_EQ(stored->Subfield("100", 'a'), "Quillfeather");
    // The password typed above must not be stored in subfield b; only a token in subfield c shows
    // that one was set.
    EXPECT_EQ(stored->Subfield("015", 'b'), "");
    EXPECT_FALSE(stored->Subfield("015", 'c').empty());
}

}  // namespace
}  // namespace halvex
