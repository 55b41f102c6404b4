// The catalogue road with the program's services against the stand-in
// server: Edit in View Record opens the record with its modification lock,
// into an editor that comes to the front, and a record already open is not
// opened twice.

#include <gtest/gtest.h>

#include <memory>

#include "client/app/program_server_test_support.h"
#include "client/cat/editor/editor_window.h"
#include "client/cat/record_updates.h"
#include "client/cat/editor_list.h"
#include "client/connect/connect_test_support.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/marc_tag.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/iso_record.h"
#include "server/record_locks.h"

namespace halvex {
namespace {

using connect_test::TStandInServer;
using TLockKind = server::TRecordLocks::TKind;

class CatalogueServerTest : public app_test::TProgramServerTest {
protected:
    void TearDown() override
    {
        if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) ui::TComponent::Free(form);
        while (!GetOpenEditors().empty()) {
            auto* window = dynamic_cast<TEditorWindow*>(GetOpenEditors().front());
            RemoveOpenEditor(window);
            ui::TComponent::Free(window);
        }
        SetActiveEditor(nullptr);
        managers_.clear();
        app_test::TProgramServerTest::TearDown();
    }

    // controlNumber: the 001 of another system the title was loaded with.
    int64_t StoreTitle(TStandInServer& server, const std::string& title, const std::string& controlNumber = "")
    {
        server::TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        if (!controlNumber.empty()) record.Set("001", controlNumber);
        record.Set("008", "950101s1995    nyu           000 0 eng d");
        record.Set("245", server::DataField("10", {{'a', title}}));
        return server.Catalogue().StoreRecord(-1, server::BuildIso(record), !controlNumber.empty());
    }

    // The title in View Record, as a search opens it.
    TOPACRecordViewForm* View(TConnection& connection, int64_t id)
    {
        auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(connection), connection.GetDefaultDatabase(), 1,
                                                   12101, std::to_string(id));
        auto manager = TTitlesSearchManager::Create(std::move(search), false, -1);
        EXPECT_NE(manager->GetMARCRecord(1), nullptr) << id;
        managers_.push_back(manager);
        TOPACRecordViewForm* form = TOPACRecordViewForm::OpenShared();
        form->SetSearch(manager, 1, false);
        form->Show();
        return form;
    }

    // Three titles in View Record's set, the second edited and saved.
    void SaveTheSecondOfThreeTitles(bool foreignControlNumbers)
    {
        TStandInServer server;
        TConnection* connection = LogIn(server.Start());
        ASSERT_NE(connection, nullptr);
        int n = 0;
        for (const char* title : {"Qqzsetplace one", "Qqzsetplace two", "Qqzsetplace three"})
            StoreTitle(server, title, foreignControlNumbers ? "   9705114" + std::to_string(++n) + " " : "");
        auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection), connection->GetDefaultDatabase(),
                                                   1, 1016, "qqzsetplace");
        auto manager = TTitlesSearchManager::Create(std::move(search), false, -1);
        ASSERT_NE(manager->GetMARCRecord(1), nullptr);
        ASSERT_EQ(manager->GetCount(), 3);
        managers_.push_back(manager);
        TOPACRecordViewForm* view = TOPACRecordViewForm::OpenShared();
        view->SetSearch(manager, 2, false);
        view->Show();
        const std::string number = TMARCGeneralAdapter::GetControlNumber(view->GetCurrentMARCRecord());
        EXPECT_EQ(number.rfind("   9705114", 0) == 0, foreignControlNumbers) << number;

        ui::testing::Click(view->EditButton);
        auto* editor = dynamic_cast<TEditorWindow*>(GetActiveEditor());
        ASSERT_NE(editor, nullptr);
        TMARCRec* open = editor->GetCurrentRecord();
        ASSERT_NE(open, nullptr);
        open->AppendTag("500", "  ", std::string(1, open->GetSubfieldDelimiter()) + "a Qqzsavedinplace");
        editor->RefreshDisplay();
        SaveRecordToDatabase();
        ui::testing::ProcessEvents();

        EXPECT_TRUE(GetOpenEditors().empty());
        ASSERT_EQ(TOPACRecordViewForm::Shared(), view);
        EXPECT_EQ(view->GetSearchManager(), manager);
        EXPECT_EQ(view->GetPosition(), 2);
        ASSERT_NE(view->GetCurrentMARCRecord(), nullptr);
        // The server writes its own number into a saved title's 001.
        if (!foreignControlNumbers) {
            EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(view->GetCurrentMARCRecord()), number);
        }
        bool shown = false;
        for (int i = 0; const TMARCTag* note = view->GetCurrentMARCRecord()->FindTag(500, i); ++i)
            shown = shown || note->GetSubfield('a', 0) == "Qqzsavedinplace";
        EXPECT_TRUE(shown);
    }

    std::vector<std::shared_ptr<ISearchManager>> managers_;
};

TEST_F(CatalogueServerTest, EditFromViewRecordLocksTheRecordAndBringsTheEditorToTheFront)
{
    TStandInServer server;
    TConnection* connection = LogIn(server.Start());
    ASSERT_NE(connection, nullptr);
    const int64_t first = StoreTitle(server, "Qqzlockedtitle");
    const int64_t second = StoreTitle(server, "Qqzsecondtitle");
    ASSERT_GT(first, 0);

    TOPACRecordViewForm* view = View(*connection, first);
    ASSERT_TRUE(view->EditButton->GetEnabled());
    ui::testing::Click(view->EditButton);
    ASSERT_EQ(GetOpenEditors().size(), 1u);
    auto* editor = dynamic_cast<TEditorWindow*>(GetActiveEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetCurrentRecord(), nullptr);
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(editor->GetCurrentRecord()), std::to_string(first));
    // The server holds the lock for the editor's session.
    EXPECT_TRUE(server.Catalogue().GetLocks().IsLocked(TLockKind::Record, first));
    EXPECT_TRUE(editor->GetVisible());

    // Back in View Record, Edit again: the open tab, not a second copy.
    view->Show();
    ui::testing::Click(view->EditButton);
    EXPECT_EQ(GetOpenEditors().size(), 1u);
    EXPECT_EQ(editor->GetDisplayCount(), 1);
    EXPECT_EQ(ui::Screen().GetActiveForm(), editor);

    // Another title joins the same editor window, which comes to the front.
    View(*connection, second);
    ui::testing::Click(TOPACRecordViewForm::Shared()->EditButton);
    EXPECT_EQ(editor->GetDisplayCount(), 2);
    EXPECT_EQ(ui::Screen().GetActiveForm(), editor);
    EXPECT_TRUE(server.Catalogue().GetLocks().IsLocked(TLockKind::Record, second));
    // The first tab comes back to the front when its title is edited again.
    View(*connection, first);
    ui::testing::Click(TOPACRecordViewForm::Shared()->EditButton);
    EXPECT_EQ(editor->GetDisplayCount(), 2);
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(editor->GetCurrentRecord()), std::to_string(first));
    EXPECT_TRUE(Responder().Messages().empty());
}

// A title saved from the editor stays where it stood in the View Record's
// result set, shown as saved; the editor it leaves empty closes.
TEST_F(CatalogueServerTest, ASavedTitleKeepsItsPlaceInTheViewsSetAndTheEmptyEditorCloses)
{
    SaveTheSecondOfThreeTitles(false);
}

// So does a title loaded with another system's 001, which the server names
// by its own record number when it is saved.
TEST_F(CatalogueServerTest, ASavedTitleWithAnotherSystemsControlNumberKeepsItsPlace)
{
    SaveTheSecondOfThreeTitles(true);
}

}  // namespace
}  // namespace halvex
