// The customer patron editor and the address labels through the real
// connection to the stand-in: a customer patron opened, edited on several
// pages, saved and read back; a second refusal deleting the package the
// first one left; the labels of three barcodes, one unknown.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/cat/editor/editor_loopback_support.h"
#include "client/cat/editor/editor_manager.h"
#include "client/circ/patron_editor/patron_address_labels.h"
#include "client/circ/patron_editor/patron_alerts.h"
#include "client/circ/patron_editor/patron_editor.h"
#include "client/circ/patron_editor/patron_editor_dunq.h"
#include "client/circ/patron_editor/patron_editor_dunq_rules.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/customer/customer_patrons.h"
#include "server/circulation/demo_patrons.h"
#include "server/circulation/patron_updates.h"
#include "server/server_test_support.h"
#include "utilities/settings/cataloging_registry.h"
#include "utilities/settings/opac_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

// Drives the customer patron editor and the label manager over a real connection to a test server
// in the same process, then checks the result in the server's own catalogue. One server serves the
// whole suite, so saved changes last from test to test, while the login, the installed editors and
// the global hooks are set up and taken down for each test. OpenPatron finds a record by search
// and opens its window, and Stored and All read back what a save wrote.
class DunqLoopback : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite()
    {
        server_ = new server::testing::TTestServer();
        server_->Catalogue().Circulation().LoadDemo();
        // Kept for the suite because the tests take the patrons' ids and barcodes from here and
        // hard-code neither.
        customers_ = server::AddCustomerPatrons(server_->Catalogue());
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override
    {
        TUiTest::SetUp();
        ASSERT_TRUE(folders_.Made());
        server::testing::TClient::Register();
        RegisterCirculationClasses();
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        InstallEditorManager();
        InstallPatronEditors();
        InstallCustomerPatronEditor();
        TCatalogingRegistryInterface().SetUsePatronEditor(true);
        TCatalogingRegistryInterface().SetValidateAtSaveToDatabaseTime(false);
        // 141 = 0 with "HalvexInternal-2" false: the customer editor.
        TOPACRegistryInterface().SetHalvexInternal2(false);
        SetConnectionHandler(&handler_);
        connection_ = editor_test::LogInToStandIn(handler_, server_->Port(), "alice", "secret");
        ASSERT_TRUE(connection_->IsInitialized());
        connection_->RequestParameters(pkGeneral, {});
        connection_->RequestParameters(pkCirculation, {});
        handler_.SetCurrentConnection(connection_);
        // The lambda holds this fixture's pointer, and the handler above is registered by address.
        // Both must be unset in TearDown, before the fixture is destroyed.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
    }
    void TearDown() override
    {
        // Windows go first, while the connection and the editor manager they work with are still
        // installed. Editors returns its own vector, so freeing a form does not disturb the loop.
        for (TPatronEditorDunq* editor : Editors()) ui::TComponent::Free(editor);
        // The server outlives the test, so a refusal left on would make the saves of later tests
        // fail.
        server::SetPatronRefusal(server_->Catalogue(), 0);
        InstallCustomerPatronEditor(false);
        SetRecordEditors(nullptr);
        RemoveEditorManager();
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        SetSearchUI(nullptr);
        SetMARCRecordFactory(nullptr);
        TUiTest::TearDown();
    }

    static std::vector<TPatronEditorDunq*> Editors()
    {
        std::vector<TPatronEditorDunq*> editors;
        // A form that has been released can still be on the screen's list; leaving it out lets a
        // test ask for the open windows right after a close.
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* editor = dynamic_cast<TPatronEditorDunq*>(form); editor && !editor->IsReleased())
                editors.push_back(editor);
        return editors;
    }

    // Opened as a result list opens it: through the editor manager's lock search.
    TPatronEditorDunq* OpenPatron(int64_t id)
    {
        // Searches by record id, so id 57 becomes the term "105:57".
        auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "DEFAULT-P", 1, 12,
                                                   "105:" + std::to_string(id));
        search->Execute();
        TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
        // Null tells the caller that the search found no record, before any window is opened.
        if (!found || !found->GetMARCRecord()) return nullptr;
        // The editor gets a clone with the connection as its owner, so the record held by the
        // search result is not changed.
        TPartialPtr<TMARCRec> record = found->GetMARCRecord()->Clone();
        record->SetOwner(connection_);
        TEditorManager().OpenRecord(*record);
        const auto editors = Editors();
        // The last editor on the screen's list is taken as the one just opened. A window left from
        // before could be mistaken for it, so close the others first.
        return editors.empty() ? nullptr : editors.back();
    }
    static std::optional<server::TIsoRecord> Stored(int64_t id)
    {
        // Reads the catalogue directly and not through the client, so a wrong value in the window
        // cannot hide a wrong value in the store.
        return server::ParseIso(server::DemoPatronRecord(server_->Catalogue(), id));
    }
    static std::vector<std::string> All(const server::TIsoRecord& record, const std::string& tag, char code)
    {
        // Subfield gives one string for a whole record. Putting each matching field into a record
        // of its own yields one value per field, in record order: two 015 fields give two
        // barcodes.
        std::vector<std::string> values;
        for (const auto& field : record.Fields) {
            if (field.Tag != tag) continue;
            server::TIsoRecord one;
            one.Fields.push_back(field);
            values.push_back(one.Subfield(tag, code));
        }
        return values;
    }

    static server::testing::TTestServer* server_;
    static std::vector<server::TCustomerPatron> customers_;
    testing_support::TTemporaryUserFolders folders_{"dunq-loopback"};
    TConnectionHandler handler_;
    TConnection* connection_ = nullptr;
};

server::testing::TTestServer* DunqLoopback::server_ = nullptr;
std::vector<server::TCustomerPatron> DunqLoopback::customers_;

TEST_F(DunqLoopback, ACustomerPatronIsEditedSavedAndReadBack)
{
    const int64_t id = customers_.at(0).Id;
    TPatronEditorDunq* w = OpenPatron(id);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->IsNew);
    // The patron already exists; the keyboard test reaches this button in the window of a new one.
    EXPECT_FALSE(w->GetZirpDataButton->GetVisible());
    // As loaded: the opt-in status 5, one card, the guarantor and the programme.
    EXPECT_EQ(w->OptInStatusLabel->GetCaption(), "Lost");
    EXPECT_TRUE(w->OptInCheckBox->GetChecked());
    EXPECT_EQ(w->GetCards()->Count(), 1);
    EXPECT_EQ(w->Guarantor[0].Name->GetText(), "Chan Siu Ming");
    EXPECT_EQ(w->ProgramIdEdit->GetText(), "AB-12345");
    EXPECT_TRUE(w->JoinedCheckBox->GetChecked());
    EXPECT_EQ(w->DistrictCombo->GetText(), "CW -- Central and Western");
    EXPECT_EQ(w->ChineseNameEdit->GetText(), "陳大文");
    // Enabled straight after the load, since the last step of LoadFields refreshes the header and
    // with it the button.
    EXPECT_TRUE(w->SubmitButton->GetEnabled());

    // Opted out (5 becomes 6), a second card, a second guarantor.
    w->OptInCheckBox->SetChecked(false);
    w->AddCardClick(nullptr);
    // Adding a card may open the number editor in the tree. It is cancelled so that the text set
    // next is not overwritten by an edit still under way.
    if (w->CardTree->IsEditing()) w->CardTree->CancelEditNode();
    // The patron came with one card at index 0, so the new one is at index 1.
    w->CardTree->SetNodeText(w->CardTree->GetRoot(1), 0, "29001000000054");
    w->Guarantor[1].Title->SetItemIndex(1);
    w->Guarantor[1].Name->SetText("Chan Mei Mei");
    w->Guarantor[1].HKID->SetText("M2468102");
    w->SubmitActionExecute(nullptr);
    // Lets the queued events run before the windows are counted.
    ui::testing::ProcessEvents();
    EXPECT_TRUE(Editors().empty()) << "the window stays open after a save";

    const std::optional<server::TIsoRecord> after = Stored(id);
    ASSERT_TRUE(after);
    // Unchecking the opt-in box turned 5 into 6; the identity number beside it must survive the
    // change.
    EXPECT_EQ(after->Subfield("017", 'o'), "6");
    EXPECT_EQ(after->Subfield("017", 'a'), "A1234563");
    // The loaded card comes first and the added one after it.
    EXPECT_EQ(All(*after, "015", 'a'), (std::vector<std::string>{"29001000000013", "29001000000054"}));
    EXPECT_EQ(All(*after, "719", 'a'), (std::vector<std::string>{"Chan Siu Ming", "Chan Mei Mei"}));
    // The names and these numbers are compared in the same order, which ties each number to its
    // guarantor.
    EXPECT_EQ(All(*after, "719", 'd'), (std::vector<std::string>{"C6688991", "M2468102"}));
    EXPECT_EQ(after->Subfield("303", 'c'), "AB-12345");
    // No plain secret is kept, though the PIN was made from the phone.
    EXPECT_EQ(after->Subfield("019", 'a'), "");
    EXPECT_FALSE(after->Subfield("019", 'b').empty());
    EXPECT_EQ(after->Subfield("270", 'k'), "8522345671");

    // Opened again, the window shows what was written.
    for (TPatronEditorDunq* editor : Editors()) ui::TComponent::Free(editor);
    TPatronEditorDunq* again = OpenPatron(id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->OptInStatusLabel->GetCaption(), "Lost and Discontinued");
    EXPECT_EQ(again->GetCards()->Count(), 2);
    EXPECT_EQ(again->Guarantor[1].HKID->GetText(), "M2468102");
    // The store has the PIN in encrypted form alone, so the loading code shows asterisks instead
    // of a value.
    EXPECT_EQ(again->PINEdit->GetText(), "*****");
}

TEST_F(DunqLoopback, ASecondRefusalDeletesTheFirstPackageAndClosingTheLast)
{
    // From here on saves are refused, until TearDown sets the code back to 0.
    server::SetPatronRefusal(server_->Catalogue(), 5398);
    // The server is shared, so packages are counted against this starting number and not against
    // zero.
    const int kept = server::KeptPackageCount(server_->Catalogue());
    TPatronEditorFactory::NewPatron(nullptr);
    ASSERT_EQ(Editors().size(), 1u);
    TPatronEditorDunq* w = Editors().front();
    EXPECT_TRUE(w->IsNew);
    w->TitleCombo->SetItemIndex(3);
    w->EnglishNameEdit->SetText("Ho Wing Sze");
    w->PatronTypeFrame->SelectByCode("A");
    w->PrimaryAddressMemo->SetText("8 Refusal Road");
    w->HomePhoneEdit->SetText("2345-6799");
    // About 24 years back, well past the one day the header asks for before it accepts a birth
    // date.
    w->BirthdatePicker->SetDate(Date() - 9000);
    w->ExpirationDatePicker->SetDate(Date() + 365);
    w->AddCardClick(nullptr);
    if (w->CardTree->IsEditing()) w->CardTree->CancelEditNode();
    // A new patron has no cards, so the added one is at index 0.
    w->CardTree->SetNodeText(w->CardTree->GetRoot(0), 0, "29001000000062");
    // Brings the header labels up to date with the values set from code, since the button's state
    // is worked out from them.
    w->RefreshHeader();
    ASSERT_TRUE(w->SubmitButton->GetEnabled());

    w->SubmitActionExecute(nullptr);
    ui::testing::ProcessEvents();
    ASSERT_EQ(Editors().size(), 1u) << "a refusal keeps the window";
    EXPECT_EQ(w->PageControl->GetActivePageIndex(), TPatronEditorDunq::pgReadingProgram);
    EXPECT_EQ(w->EnglishNameEdit->GetText(), "Ho Wing Sze");
    const std::string first = w->GetHeldPackageName();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(server::KeptPackageCount(server_->Catalogue()), kept + 1);

    // The second refusal: the first package is gone before the new one is held.
    w->SubmitActionExecute(nullptr);
    ui::testing::ProcessEvents();
    const std::string second = w->GetHeldPackageName();
    ASSERT_FALSE(second.empty());
    // The new name and the unchanged count belong together: a different name shows that a new
    // package was made, and kept + 1 instead of kept + 2 shows that the first one was deleted.
    EXPECT_NE(second, first);
    EXPECT_EQ(server::KeptPackageCount(server_->Catalogue()), kept + 1);

    // Closing asks, and deletes the held package, answered before the window goes.
    Responder().ExpectMessage(ui::mrYes, "The record has not been saved to the database. Do you really want to close?");
    w->Close();
    ui::testing::ProcessEvents();
    EXPECT_EQ(Responder().Pending(), 0u);
    EXPECT_TRUE(Editors().empty());
    EXPECT_EQ(server::KeptPackageCount(server_->Catalogue()), kept);
}

TEST_F(DunqLoopback, LabelsForThreeBarcodesOneUnknown)
{
    const std::string templateFile = folders_.Root() + "/address.lbl";
    std::ofstream(templateFile, std::ios::binary) << "$PREFIX $PATRON_NAME\r\n$FIRST_ADDR_LINE\r\n$CITY, $STATE\r\n";
    TPatronLabelManager manager(connection_);
    // Queued in advance for the message about the unknown barcode, which appears during the call
    // below.
    Responder().ExpectMessage(ui::mrOk, "");
    // The unknown barcode stands between two known ones, so the test also shows that the work goes
    // on after it and still returns true.
    ASSERT_TRUE(manager.GenerateLabels({customers_.at(0).Barcode, "29009999999990", customers_.at(2).Barcode},
                                       templateFile));
    EXPECT_EQ(Responder().Pending(), 0u);
    ASSERT_FALSE(Responder().Messages().empty());
    EXPECT_NE(Responder().Messages().back().text.find("29009999999990"), std::string::npos);
    EXPECT_EQ(manager.GetUnknownBarcodes(), (std::vector<std::string>{"29009999999990"}));
    // The output lies beside the template under the same base name: address.lbl gives address.OUT.
    // Binary mode keeps the \r\n pairs for the comparison.
    std::ifstream out(folders_.Root() + "/address.OUT", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    // A UTF-8 byte order mark and an empty line come first, then one line per known barcode. The
    // three template lines become three fields parted by commas, and "Hong Kong, HK" is quoted
    // because it contains a comma itself.
    EXPECT_EQ(text, "\xEF\xBB\xBF\r\n"
                    "Mr. Chan Tai Man,1 Harbour Road,\"Hong Kong, HK\"\r\n"
                    "Miss Lee Siu Fong,3 Temple Street,\"Hong Kong, HK\"\r\n")
        << "the labels of the two known barcodes, in order";
}

}  // namespace
}  // namespace halvex
