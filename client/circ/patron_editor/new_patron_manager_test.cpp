// The new-patron duplicate check: the query each record gives, and the
// check against the stand-in server's patrons with the candidate list
// answered Save or Cancel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "client/cat/cat_test_support.h"
#include "client/cat/record_updates.h"
#include "client/circ/patron_editor/new_patron_manager.h"
#include "client/circ/patron_editor/patron_results_form.h"
#include "client/circ/patrons/patron_block_codes.h"
#include "client/circ/patrons/patron_languages.h"
#include "client/circ/patrons/postal_codes.h"
#include "client/parameters/parameter_flags.h"
#include "platform/ui/strings.h"
#include "client/circ/patrons/patron_test_support.h"
#include "client/opac/opac_test_support.h"
#include "client/opac/opac_windows.h"
#include "client/protocol/present_messages.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/search_messages.h"
#include "components/hint_labels.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"
#include "platform/ui/ui_testing.h"
#include "server/circulation/circulation.h"
#include "server/client_test_support.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using patron_test::PatronRecord;
using server::DataField;

// Gives the duplicate query of a record as prefix notation, so a whole query tree can be compared
// as one string. It calls the overload that takes the value of parameter 141 directly, so the fake
// connection needs no parameters loaded. The "<no search>" marker stands for a null search, which
// lets records that give no query sit in the same table as the others.
std::string DuplicateQueryOf(const patron_test::TFieldRows& rows, int editorParameter)
{
    auto connection = std::make_shared<search_test::TFakeConnection>();
    const auto record = PatronRecord(rows);
    TAPISearchPtr search = BuildPatronDuplicateSearch(*record, connection, editorParameter);
    if (!search) return "<no search>";
    return opac_test::Pqf(search->GetSearchRequest().GetQuery().GetRoot());
}

TEST(PatronDuplicateQuery, EachRecordGivesItsQuery)
{
    // The attribute list puts the last added first.
    const std::string name = "@attr 4=2 @attr 5=1 @attr 1=2004 ";
    // Each row holds a record, the value of parameter 141 and the expected query. The tree grows
    // to the left as parts are added: in the second row the name is joined with the address, that
    // pair with 020 and the result with 021, which in prefix form puts all three @or in front.
    // Name parts carry 1=2004, the address 1=3032, 020 $a 1=3034 and 021 $a 1=3036.
    const struct {
        patron_test::TFieldRows rows;
        int parameter;
        std::string pqf;
    } cases[] = {
        {{{"100", DataField("1 ", {{'a', "Reader"}, {'h', "Ada"}})}}, 0,
         "@and " + name + "Reader " + name + "Ada"},
        {{{"100", DataField("1 ", {{'a', "Reader"}})}, {"270", DataField("  ", {{'a', "1 Library Lane"}})},
          {"020", DataField("  ", {{'a', "X123"}})}, {"021", DataField("  ", {{'a', "Y9"}})}},
         0,
         "@or @or @or " + name + "Reader @attr 4=2 @attr 5=1 @attr 1=3032 \"1 Library Lane\" "
         "@attr 4=1 @attr 1=3034 X123 @attr 4=1 @attr 1=3036 Y9"},
        {{{"020", DataField("  ", {{'a', "X123"}})}}, 0, "@attr 4=1 @attr 1=3034 X123"},
        // A forename alone is searched rather than sending an empty query.
        {{{"100", DataField("1 ", {{'h', "Ada"}})}, {"021", DataField("  ", {{'a', "Y9"}})}}, 0,
         "@or " + name + "Ada @attr 4=1 @attr 1=3036 Y9"},
        // 141 = 1 leaves out the placeholder address in any case, 2 every address.
        {{{"100", DataField("1 ", {{'a', "Reader"}})}, {"270", DataField("  ", {{'a', "to be ENTERED"}})}}, 1,
         name + "Reader"},
        {{{"100", DataField("1 ", {{'a', "Reader"}})}, {"270", DataField("  ", {{'a', "2 Stack Street"}})}}, 1,
         "@or " + name + "Reader @attr 4=2 @attr 5=1 @attr 1=3032 \"2 Stack Street\""},
        {{{"100", DataField("1 ", {{'a', "Reader"}})}, {"270", DataField("  ", {{'a', "2 Stack Street"}})}}, 2,
         name + "Reader"},
        {{{"270", DataField("  ", {{'a', "2 Stack Street"}})}}, 2, "<no search>"},
        {{{"245", DataField("10", {{'a', "Not a patron field"}})}}, 0, "<no search>"},
    };
    // The rows have no names, so the index, counted from zero, tells which one failed.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(DuplicateQueryOf(cases[i].rows, cases[i].parameter), cases[i].pqf) << "case " << i;
}

// Checks what surrounds the query: the database, the record form asked for and the window
// settings. A surname alone is enough to get a search.
TEST(PatronDuplicateQuery, SearchesThePatronDatabaseInBriefRecords)
{
    auto connection = std::make_shared<search_test::TFakeConnection>();
    const auto record = PatronRecord({{"100", DataField("1 ", {{'a', "Reader"}})}});
    TAPISearchPtr search = BuildPatronDuplicateSearch(*record, connection, 0);
    ASSERT_TRUE(search);
    const TXarSearchRequest& request = search->GetSearchRequest();
    EXPECT_EQ(request.GetString(2), "DEFAULT-P");
    EXPECT_EQ(request.GetString(3), "B");
    EXPECT_EQ(request.GetString(4), "B");
    // The record syntax for MARC 21, the same identifier that kMARC21Syntax holds in
    // patron_address_labels.cpp.
    EXPECT_EQ(request.GetString(5), "1.2.840.10003.5.10");
    EXPECT_EQ(request.GetInteger(3), 5);
    EXPECT_EQ(search->GetPresentRequest().GetElementSetName(), "B");
    EXPECT_EQ(search->GetWindowCount(), 5u);
    EXPECT_EQ(search->GetSearchKind(), 6);
    // The duplicate search carries no text for display. A search typed by a user does, as
    // SearchModeListsThePatronsAndViewOpensOne shows with its TermLabel.
    EXPECT_EQ(search->GetQueryText(), "");
}

// Patron View opens the Patron Information window through the OPAC seam.
class TRecordingPatronWindows : public TNoOPACWindows {
public:
    // Keeps the number instead of opening a window, so a test can check both how often View asked
    // for one and for which record.
    void ShowPatronByRecordNumber(TConnection*, const std::string& number) override { Opened.push_back(number); }
    std::vector<std::string> Opened;
};

// One server with the demo library serves the whole suite, while each test gets its own client.
// The fresh connection matters: NoCandidateOrNoCheckSavesWithoutAList counts on starting without
// parameters 95 and 99, even after another test has loaded them on its own connection.
class NewPatronLoopback : public ui::testing::TUiTest {
protected:
    static void SetUpTestSuite()
    {
        server_ = new server::testing::TTestServer();
        server_->Catalogue().Circulation().LoadDemo();
    }
    static void TearDownTestSuite()
    {
        delete server_;
        server_ = nullptr;
    }
    // The search UI and the OPAC windows are set through global hooks, so they are in place before
    // the client connects and a test runs its first search.
    void SetUp() override
    {
        TUiTest::SetUp();
        SetSearchUI(std::make_shared<search_test::TSilentSearchUI>());
        windows_ = std::make_shared<TRecordingPatronWindows>();
        SetOPACWindows(windows_);
        client_ = std::make_unique<server::testing::TClient>(server_->Port(), "alice", "secret");
    }
    // Undoes SetUp in reverse: the client goes while the hooks are still set, and then the hooks
    // are cleared so that the next test doesn't inherit this one's windows.
    void TearDown() override
    {
        client_.reset();
        SetOPACWindows(nullptr);
        SetSearchUI(nullptr);
        TUiTest::TearDown();
    }
    // Loads the two parameters that switch the check on, and 141, which decides whether the
    // address takes part in the search.
    void CheckOn() { client_->Connection().RequestParameters(pkGeneral, {95, 99, 141}); }

    TPartialPtr<TMARCRec> NewPatron(const std::string& surname, const std::string& forename)
    {
        // A new patron needs a barcode of its own on the server.
        auto record = PatronRecord({{"015", DataField("  ", {{'a', "29990000000012"}})},
                                    {"100", DataField("1 ", {{'a', surname}, {'h', forename}})}});
        // Ties the record to the client's connection. TPatronCatalogueChecks::CheckNewPatron is
        // handed a record alone, with no connection argument.
        record->SetOwner(&client_->Connection());
        return record;
    }

    static server::testing::TTestServer* server_;
    std::unique_ptr<server::testing::TClient> client_;
    std::shared_ptr<TRecordingPatronWindows> windows_;
};

server::testing::TTestServer* NewPatronLoopback::server_ = nullptr;

// Runs the same check twice, answered once with Save and once with Cancel. The list is modal, so
// the handler runs inside Execute and the variables it captures by reference are filled by the
// time Execute returns. The new patron "Reader", "Ada" finds the demo patron "Reader, Ada Marie":
// part of the forename is enough to make a candidate.
TEST_F(NewPatronLoopback, CandidatesListedThenSavedOrAbandoned)
{
    CheckOn();
    for (const bool save : {true, false}) {
        const auto record = NewPatron("Reader", "Ada");
        std::vector<std::string> names;
        bool duplicateMode = false;
        Responder().ExpectForm("TPatronResultsForm", [&](ui::TForm& form) {
            auto& list = dynamic_cast<TPatronResultsForm&>(form);
            // The same form serves search results and duplicates. In duplicate mode Save takes the
            // place of View, and the message takes the place of the position label.
            duplicateMode = list.IsDuplicateMode() && list.SaveBtn->GetVisible() && !list.ViewBtn->GetVisible() &&
                            list.DuplicateMessageLabel->GetVisible() && !list.PositionLabel->GetVisible();
            for (int i = 0; i < list.RecordTree->GetRootNodeCount(); ++i)
                names.push_back(list.RecordTree->GetText(list.RecordTree->GetRoot(i), 0) + "|" +
                                list.RecordTree->GetText(list.RecordTree->GetRoot(i), 3));
            ui::testing::Click(save ? list.SaveBtn : list.CancelBtn);
        });
        const auto manager = TNewPatronManager::Create(record.get(), &client_->Connection(), true);
        EXPECT_EQ(manager->Execute(), save);
        // Verified in each round, so a list that failed to open is reported for the answer it
        // belongs to.
        Responder().VerifyAndClear();
        EXPECT_TRUE(duplicateMode);
        EXPECT_EQ(names, (std::vector<std::string>{"Reader, Ada Marie|P0001"}));
    }
}

// Covers the two ways to a save without a question: the check is off, or it is on and finds
// nobody. No form is expected before either Execute.
TEST_F(NewPatronLoopback, NoCandidateOrNoCheckSavesWithoutAList)
{
    // Parameters 95 and 99 not loaded: the check is off.
    const auto reader = NewPatron("Reader", "Ada");
    EXPECT_TRUE(TNewPatronManager::Create(reader.get(), &client_->Connection(), true)->Execute());
    CheckOn();
    // No demo patron has this name, so the search runs, has no hits and authorises the save.
    const auto stranger = NewPatron("Zyzzyva", "Quentin");
    EXPECT_TRUE(TNewPatronManager::Create(stranger.get(), &client_->Connection(), true)->Execute());
    // The cataloguing save's seam: go on when the list is answered Save.
    Responder().ExpectForm("TPatronResultsForm", [](ui::TForm& form) {
        ui::testing::Click(dynamic_cast<TPatronResultsForm&>(form).CancelBtn);
    });
    // Execute only authorised the save above and sent nothing, so the same record can be checked
    // again. Now that the parameters are loaded it meets the list, and Cancel makes the seam
    // answer false.
    EXPECT_FALSE(TPatronCatalogueChecks::CheckNewPatron(*reader));
    Responder().VerifyAndClear();
}

// The demo library's patron parameters as the readers get them over the wire.
TEST_F(NewPatronLoopback, DemoParametersReachTheReaders)
{
    TConnection& connection = client_->Connection();
    connection.RequestParameters(pkGeneral, {98, 106, 127, 165, 177, 180});
    EXPECT_EQ(TMARCPhoneNumberAdapter::GetEditMask(&connection), "(000) 000-0000;0");
    EXPECT_TRUE(TEditRegisterLibraryFlag::IsSet(&connection));
    // One postal code can belong to several places, so the lookup gives a list; this one has two
    // entries.
    EXPECT_EQ(TPostalCodeManagerFactory::GetManager(&connection)->FindByCode("20001")->Count(), 2);
    TPatronEditorLanguageLoader languages(&connection);
    ui::TStringList items;
    languages.FillList(items);
    EXPECT_EQ(items.GetCount(), 4);   // the fixed English entry and three shown ones
    EXPECT_EQ(languages.GetDefaultIndex(), 1);
    const TBlockCodeList blocks(&connection);   // circulation 19 is asked for
    EXPECT_EQ(blocks.GetDescription("1"), "Card reported lost");
    ui::TStringList assignable;
    blocks.ListAssignable(assignable);
    EXPECT_EQ(assignable.GetCount(), 3);
}

// The MARC editor's save of a new patron: Cancel in the list sends nothing,
// Save sends the record.
TEST_F(NewPatronLoopback, CataloguingSaveMeetsTheListFirst)
{
    CheckOn();
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/halvex-newpatron-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    // Points the data directory into the temporary one, so the dump file checked below can only
    // come from this test.
    setenv("HALVEX_DATA_DIR", (dir + "/data").c_str(), 1);
    // Puts the patron checks behind the cataloguing save; they are reached through this hook.
    SetCatalogueServices(std::make_shared<TPatronCatalogueServices>());
    {
        // The inner block ends the editor's life before the services are taken away again.
        cat_test::TFakeCatEditor editor;
        editor.Hold(NewPatron("Reader", "Ada"));
        Responder().ExpectForm("TPatronResultsForm", [](ui::TForm& form) {
            ui::testing::Click(dynamic_cast<TPatronResultsForm&>(form).CancelBtn);
        });
        SaveRecordToDatabase();
        Responder().VerifyAndClear();
        // Cancel must leave no trace: no reply from the server, no sent mark and no dump file.
        EXPECT_TRUE(editor.replies.empty());
        EXPECT_FALSE(editor.sentToDatabase);
        EXPECT_FALSE(std::filesystem::exists(dir + "/data/Catalog/MARCDump.rec"));

        Responder().ExpectForm("TPatronResultsForm", [](ui::TForm& form) {
            ui::testing::Click(dynamic_cast<TPatronResultsForm&>(form).SaveBtn);
        });
        // Cancel left the record in the editor, so the second save starts from the same one and
        // meets the list again.
        SaveRecordToDatabase();
        Responder().VerifyAndClear();
        // Exactly one reply, because the cancelled attempt added none.
        EXPECT_EQ(editor.replies.size(), 1u);
        EXPECT_TRUE(std::filesystem::exists(dir + "/data/Catalog/MARCDump.rec"));
    }
    // Services and environment belong to the whole process, so both are reset for the tests that
    // follow.
    SetCatalogueServices(nullptr);
    unsetenv("HALVEX_DATA_DIR");
    std::filesystem::remove_all(dir);
}

TEST_F(NewPatronLoopback, SearchModeListsThePatronsAndViewOpensOne)
{
    auto search = TAPISearch::CreateTermSearch(client_->Link(), "DEFAULT-P", 5, 1016, "Halvex");
    search->SetQueryText("Any word: Halvex");
    search->SetSearchKind(5);
    // The search is moved into the manager and from here on is reached through GetSearch.
    auto manager = TTitlesSearchManager::Create(std::move(search), false, 0);
    manager->GetSearch()->Execute();
    ASSERT_GT(manager->GetCount(), 5);   // more rows than came with the search
    // Unlike the duplicate list, this one is not modal: ShowResults returns the open form, and
    // pending events are processed before its labels are read.
    TPatronResultsForm* form = TPatronResultsForm::ShowResults(manager);
    ui::testing::ProcessEvents();
    // A reverse search limited to position 0 can only match at the start, so this is a test for
    // the prefix.
    EXPECT_EQ(form->GetCaption().rfind("Patron Search Results", 0), 0u);
    EXPECT_EQ(form->TermLabel->GetCaption(), "Any word: Halvex");
    EXPECT_TRUE(form->ViewBtn->GetVisible());
    EXPECT_FALSE(form->SaveBtn->GetVisible());
    EXPECT_GE(form->GetWidth(), TPatronResultsForm::kMinWidth);
    const int rows = form->RecordTree->GetRootNodeCount();
    EXPECT_EQ(rows, manager->GetCount());
    // Every row has its record, those past the first fetch too.
    EXPECT_FALSE(form->RecordTree->GetText(form->RecordTree->GetRoot(rows - 1), 0).empty());
    // The last visible row depends on the height of the window, so only the start and the total
    // are checked: with 8 rows the caption must contain " / 8".
    EXPECT_EQ(form->PositionLabel->GetCaption().rfind("Titles 1 - ", 0), 0u) << form->PositionLabel->GetCaption();
    EXPECT_NE(form->PositionLabel->GetCaption().find(" / " + std::to_string(rows)), std::string::npos);
    // Nodes count from zero and record numbers from one, so node 1 opens record "2".
    form->RecordTree->SetFocusedNode(form->RecordTree->GetRoot(1));
    ui::testing::Click(form->ViewBtn);
    ASSERT_EQ(windows_->Opened.size(), 1u);
    EXPECT_EQ(windows_->Opened[0], "2");
    // The events are processed once more so that the close is handled before TearDown removes the
    // windows.
    form->Close();
    ui::testing::ProcessEvents();
}

}  // namespace
}  // namespace halvex
