// A host record of the stand-in server in the editor, over loopback: an
// analytic started from it opens in the editor with its host item entry, and
// authority records made from its 100 and 650 open there as new records.

#include "client/cat/derive/analytic_records.h"
#include "client/cat/derive/authority_records.h"
#include "client/cat/derive/create_auth_choices_dlg.h"
#include "client/cat/derive/derive_test_support.h"
#include "client/cat/editor/editor_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/connection/connection.h"
#include "client/protocol/connection/connection_handler.h"
#include "client/protocol/record_factory.h"
#include "client/protocol/records/marc_tag.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "client/protocol/search/api_search.h"
#include "client/protocol/search/search_test_support.h"
#include "platform/ui/check_list_box.h"
#include "platform/ui/ui_testing.h"
#include "server/iso_record.h"
#include "server/server_test_support.h"

namespace halvex::editor_test {
namespace {

// Runs the derive commands against a real client connection to a server on loopback. The hooks set
// here are shared by the whole process, so what SetUp installs through SetMARCRecordFactory and
// SetSearchUI is taken back in TearDown.
class DerivedRecordsLoopback : public EditorTest {
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        RegisterOPACRecordClass();
        RegisterExtendedServicesClasses();
        // Turns the octets of a found record, in the syntax the server names, into a client
        // record. Fetch depends on it to get a MARC record out of the search result.
        SetMARCRecordFactory([](const std::string& octets, const std::string& syntax) -> TPartialPtr<TXarRecord> {
            return TMARCRecFactory::CreateRecord(octets, syntax);
        });
        searchUI_ = std::make_shared<search_test::TSilentSearchUI>();
        SetSearchUI(searchUI_);
    }
    void TearDown() override
    {
        // The fixture keeps its own reference in searchUI_, so its Errors can still be read after
        // the hook is cleared. The base class is torn down last, the reverse of SetUp.
        SetSearchUI(nullptr);
        SetMARCRecordFactory(nullptr);
        EditorTest::TearDown();
    }
    // The stored record with the id, as the editor manager hands it over.
    TPartialPtr<TMARCRec> Fetch(TConnection& connection, int64_t id)
    {
        // The id is sought as its decimal text, the same form the test later expects in $w of the
        // 773.
        auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), "", 1, 12101, std::to_string(id));
        search->Execute();
        // A failed search and an empty result both give null. The test then prints the first error
        // the silent UI collected, if there is one.
        if (search->GetState() != ssReady || !search->FindRecord(1)) return nullptr;
        TPartialPtr<TXarRecord> found = search->ExtractRecord(1);
        if (!found || !found->GetMARCRecord()) return nullptr;
        // The clone is what leaves this function; the search and its extracted record end here.
        TPartialPtr<TMARCRec> record = found->GetMARCRecord()->Clone();
        record->SetOwner(&connection);
        return record;
    }
    TConnectionHandler handler_;
    std::shared_ptr<search_test::TSilentSearchUI> searchUI_;
};

TEST_F(DerivedRecordsLoopback, AnAnalyticAndTwoAuthoritiesFromAHostInTheEditor)
{
    server::testing::TTestServer server;
    server::TIsoRecord host;
    // Offset 7 of the leader, counted from zero, is 'm', a monograph. The analytic made from this
    // host must show 'a' there instead.
    host.Leader = "00000nam a2200000 a 4500";
    host.Set("100", server::DataField("1 ", {{'a', "Garcia Marquez, Gabriel,"}, {'d', "1927-"}}));
    host.Set("245", server::DataField("10", {{'a', "Cien anos de soledad"}}));
    host.Set("260", server::DataField("  ", {{'a', "Buenos Aires :"}, {'b', "Sudamericana,"}, {'c', "1967"}}));
    host.Set("650", server::DataField(" 0", {{'a', "Families"}, {'z', "Colombia"}, {'v', "Fiction."}}));
    const int64_t id = server.Catalogue().StoreRecord(-1, server::BuildIso(host));
    ASSERT_GT(id, 0);
    TConnection* connection = derive_test::LogInLibrarian(handler_, server.Port());
    ASSERT_TRUE(connection->IsInitialized());
    TPartialPtr<TMARCRec> fetched = Fetch(*connection, id);
    ASSERT_NE(fetched, nullptr) << (searchUI_->Errors.empty() ? "" : searchUI_->Errors[0]);

    TEditorWindow* window = NewWindow();
    SetActiveEditor(window);
    window->SetConnection(connection);
    // The window takes the record over, so the test asks the window for it again and no longer
    // touches `fetched`.
    window->OpenDatabaseRecord(std::move(fetched));
    TMARCRec* record = window->GetCurrentRecord();
    ASSERT_NE(record, nullptr);

    // A monograph in the editor: no question, a new analytic beside it.
    LinkAnalyticRecord(record);
    // The host and the new analytic. The analytic is the current display now, while `record` still
    // points at the host.
    ASSERT_EQ(window->GetDisplayCount(), 2);
    TMARCRec* analytic = window->GetCurrentRecord();
    ASSERT_NE(analytic, record);
    EXPECT_TRUE(analytic->GetIsWorkform());
    EXPECT_EQ(analytic->GetLeader()[7], 'a');
    const TMARCTag* entry = analytic->FindTag(773, 0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetSubfield('w', 0), std::to_string(id));
    // $a and $d of the host's 100 joined by one blank, with their punctuation kept.
    EXPECT_EQ(entry->GetSubfield('a', 0), "Garcia Marquez, Gabriel, 1927-");
    EXPECT_EQ(entry->GetSubfield('t', 0), "Cien anos de soledad");
    // $a, $b and $c of the 260 joined in the same way.
    EXPECT_EQ(entry->GetSubfield('d', 0), "Buenos Aires : Sudamericana, 1967");

    // The popup command's road, with the 100 and the 650 ticked.
    Responder().ExpectForm("TCreateAuthChoicesDlg", [](ui::TForm& form) {
        auto& dialog = dynamic_cast<TCreateAuthChoicesDlg&>(form);
        // The 100 and the 650 each give a heading; the 245 and the 260 give none.
        ASSERT_EQ(dialog.HeadingsCheckListBox->GetItems().GetCount(), 2);
        dialog.CheckAllButton->Click();
        dialog.OKButton->Click();
    });
    // Opens the dialog, so the expected form has to be registered before this call.
    TAuthorityBuilder::CreateAuthoritiesFromEditor(record);
    Responder().VerifyAndClear();
    // Two displays from before plus one for each ticked heading. The name from the 100 stands at
    // index 2 and the subject from the 650 at index 3.
    ASSERT_EQ(window->GetDisplayCount(), 4);
    const TMARCRec* name = window->GetDisplay(2)->GetRecord();
    const TMARCRec* subject = window->GetDisplay(3)->GetRecord();
    EXPECT_EQ(name->GetRecordKind(), kRecordKindAuthority);
    EXPECT_FALSE(name->GetInDatabase());
    EXPECT_EQ(name->FindTag(100, 0)->GetSubfield('d', 0), "1927-");
    ASSERT_NE(name->FindTag(400, 0), nullptr);
    // The variant moves the first word of the surname behind the rest: "Garcia Marquez, Gabriel,"
    // becomes "Marquez, Gabriel," followed by "Garcia,".
    EXPECT_EQ(name->FindTag(400, 0)->GetSubfield('a', 0), "Marquez, Gabriel, Garcia,");
    // The source note is the host's 245 $a, a comma and the year from its 260 $c.
    EXPECT_EQ(name->FindTag(670, 0)->GetSubfield('a', 0), "Cien anos de soledad, 1967");
    // The host has "Fiction." here; the full stop that ended the 650 is not carried into the
    // heading.
    EXPECT_EQ(subject->FindTag(150, 0)->GetSubfield('v', 0), "Fiction");
    // Offset 14 of the 008, counted from zero, tells in MARC 21 authority records whether the
    // heading suits a main or added entry; 'b' says it does not, as fits a topical subject.
    EXPECT_EQ(subject->FindTag(8, 0)->GetData()[14], 'b');
}

}  // namespace
}  // namespace halvex::editor_test
