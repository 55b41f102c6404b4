// "View Record" changing the shown title on the stand-in server: a title in a
// record state shows its state and is refused a copy and a library symbol;
// a symbol added and deleted through "Add/Delete Library Symbol"; digital
// content added once from the repository stand-in, its page opened, and a
// repository that hands out no object leaving the title alone.

#include <gtest/gtest.h>

#include <optional>

#include "client/cat/cat_modules.h"
#include "client/cat/catalog_menu_state.h"
#include "client/cat/catalogue_services.h"
#include "client/cat/digital_content.h"
#include "client/cat/fields/task_package_reader.h"
#include "client/shell/msg_disp_form.h"
#include "client/cat/digital_content_test_support.h"
#include "client/opac/record_view/record_view_loopback_test_support.h"
#include "client/opac/record_view/record_view_form.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/cat/extended_services.h"
#include "client/protocol/cat/library_symbol_messages.h"
#include "client/protocol/records/catalogue/marc_general_adapter.h"
#include "client/protocol/records/marc_rec.h"
#include "client/protocol/records/catalogue/opac_record.h"
#include "platform/ui/actions.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "server/catalogue/authority_store.h"
#include "server/iso_record.h"
#include "server/catalogue/library_symbols.h"
#include "server/record_locks.h"
#include "server/catalogue/title_states.h"

namespace halvex {
namespace {

using namespace ui::testing;

class RecordViewChangesTest : public opac_test::TRecordViewLoopbackTest, protected cat_test::TRepositoryStandIn {
protected:
    // Runs once, before the first test. The server comes first because the parameter and the state
    // title are both loaded through server_.
    static void SetUpTestSuite()
    {
        StartServer(false);
        // Symbol editing on; the demo leaves it off.
        server_->Parameters().LoadText("0 8 tree 1", "test");
        stateTitle_ = server::AddDemoStateTitle(server_->Catalogue());
    }
    // The base set-up runs first, and the hooks the window's actions rely on are installed on top
    // of it.
    void SetUp() override
    {
        TRecordViewLoopbackTest::SetUp();
        RegisterExtendedServicesClasses();
        RegisterModifyLibrarySymbolResponse();
        // Update results open the record again in the real window.
        SetOPACWindows(nullptr);
        InstallTaskPackageRecordReader();
        // The lambda reads connection_ at the moment it is called, so it follows the fixture's
        // member and not a pointer copied here.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return connection_; });
        StartRepository();
    }
    // Windows are freed while the connection and the hooks still exist; the base tear-down, which
    // the set-up started with, comes last.
    void TearDown() override
    {
        if (TOPACRecordViewForm* form = TOPACRecordViewForm::Shared()) ui::TComponent::Free(form);
        // Counting down keeps the remaining indexes valid when a freed window drops out of the
        // application's list.
        for (int i = ui::Application().GetComponentCount() - 1; i >= 0; --i)
            if (auto* window = dynamic_cast<TMsgDispForm*>(ui::Application().GetComponent(i)))
                ui::TComponent::Free(window);
        // One test installs a lambda holding a raw pointer to the form freed above, so the source
        // is cleared here.
        SetActiveCatalogingFormSource(nullptr);
        StopRepository();
        SetCurrentConnectionProvider(nullptr);
        SetTaskPackageRecordReader(nullptr);
        TRecordViewLoopbackTest::TearDown();
    }

    // Stores a minimal title, a leader and a 245 with subfield a, straight into the catalogue. The
    // returned number opens the title later and is compared with the shown control number.
    int64_t NewTitle(const std::string& title)
    {
        server::TIsoRecord iso;
        iso.Leader = "00000nam a2200000 a 4500";
        iso.Set("245", server::DataField("10", {{'a', title}}));
        return server_->Catalogue().StoreRecord(-1, server::BuildIso(iso));
    }
    // Parses the record afresh from the catalogue on each call, so a check on it concerns what the
    // server holds and not what the window shows.
    std::optional<server::TIsoRecord> Stored(int64_t id) { return server::ParseIso(server_->Catalogue().GetRecord(id)); }
    // Runs the action's update handler before reading the flag; without that the answer could be
    // left over from an earlier tab or record.
    static bool Enabled(ui::TAction* action)
    {
        action->Update();
        return action->GetEnabled();
    }

    // Static because the suite set-up that fills it has no fixture object to store it in.
    static inline int64_t stateTitle_ = 0;
};

TEST_F(RecordViewChangesTest, ATitleInAStateShowsItsStateAndIsRefusedACopyAndASymbol)
{
    TOPACRecordViewForm* form = Open(stateTitle_);
    // A fatal check, since the next lines dereference the record.
    ASSERT_NE(form->GetCurrentMARCRecord(), nullptr);
    // The record its Update carries is the one shown.
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(form->GetCurrentMARCRecord()), std::to_string(stateTitle_));
    ASSERT_NE(dynamic_cast<IOPACRecord*>(form->GetCurrentObject()), nullptr);
    EXPECT_EQ(dynamic_cast<IOPACRecord*>(form->GetCurrentObject())->GetRecordState(), 1);
    EXPECT_EQ(form->RecordStateLabel->GetCaption(), "Record is in state:  New");
    // rfind with position 0 matches at the start of the text or not at all, so this tests a prefix
    // and lets the caption go on after it.
    EXPECT_EQ(form->GetCaption().rfind("View Bibliographic Record", 0), 0u) << form->GetCaption();
    EXPECT_EQ(static_cast<ICatRecordView*>(form)->GetSpecialState(), 1);

    // "Save Copy to Database" as the main window runs it for this window.
    SetActiveCatalogingFormSource([form] { return form; });
    // Taken before the command, so a copy stored despite the message would show up as a higher
    // count.
    const int64_t records = server_->Catalogue().GetRecordCount();
    // The action stays enabled for a title in a state; the refusal comes as a message when it is
    // executed.
    ASSERT_TRUE(Enabled(form->SaveCopyAction));
    // The answer has to be queued before Execute, because the message is shown while Execute runs.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "This record cannot be copied because it is in a special state.");
    form->SaveCopyAction->Execute();
    Responder().VerifyAndClear();
    EXPECT_FALSE(form->GetAwaitingSaveCopy());
    EXPECT_EQ(server_->Catalogue().GetRecordCount(), records);

    // A symbol: refused before the symbol window opens (a window would fail
    // the responder).
    ASSERT_TRUE(Enabled(form->AddSymbolAction));
    // Verifying inside the loop makes both actions show the refusal themselves; one message cannot
    // stand for the two.
    for (ui::TAction* action : {form->AddSymbolAction, form->DeleteSymbolAction}) {
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                                  "Sorry, a library symbol cannot be added to/deleted from records in a state.");
        action->Execute();
        Responder().VerifyAndClear();
    }
    EXPECT_TRUE(server::LibrarySymbolsOf(server_->Catalogue(), stateTitle_).empty());

    // Out of its state the same title shows no state and copies again.
    server::SetTitleRecordState(server_->Catalogue(), stateTitle_, 0, "");
    // The state was changed on the server behind the window's back, so the window has to fetch the
    // record again to notice.
    form->RefreshRecord();
    EXPECT_EQ(form->RecordStateLabel->GetCaption(), "");
    EXPECT_EQ(static_cast<ICatRecordView*>(form)->GetSpecialState(), 0);
    // Puts state 1 back, which the checks at the top of this test expect of the shared title.
    server::SetTitleRecordState(server_->Catalogue(), stateTitle_, 1, "alice");
}

TEST_F(RecordViewChangesTest, ASymbolIsAddedAndDeletedAndAnAuthorityOffersNone)
{
    const int64_t id = NewTitle("Symbol title");
    TOPACRecordViewForm* form = Open(id);
    ASSERT_TRUE(Enabled(form->AddSymbolAction));
    ASSERT_TRUE(Enabled(form->DeleteSymbolAction));
    // Builds the callback that plays the user in the symbol window: it checks that the button for
    // the wanted direction is the visible one, picks the symbol and clicks.
    const auto choose = [](const std::string& symbol, bool add) {
        // Both values are captured by copy, as the callback runs after choose has returned.
        return [symbol, add](ui::TForm& shown) {
            // The window by its controls' names (its header clashes with the
            // views' members interface in a unity batch).
            auto* combo = dynamic_cast<ui::TComboBox*>(shown.FindComponent("SymbolCombo"));
            auto* addButton = dynamic_cast<ui::TButton*>(shown.FindComponent("AddButton"));
            auto* deleteButton = dynamic_cast<ui::TButton*>(shown.FindComponent("DeleteButton"));
            ASSERT_TRUE(combo && addButton && deleteButton);
            EXPECT_EQ(addButton->GetVisible(), add);
            EXPECT_EQ(deleteButton->GetVisible(), !add);
            combo->SetItemIndex(combo->GetItems().IndexOf(symbol));
            (add ? addButton : deleteButton)->Click();
        };
    };
    const std::string success = "The library symbol list has been successfully modified.";
    // Expectations are queued in the order the user would meet them: first the window, then the
    // success message.
    Responder().ExpectForm("TModifyLibrarySymbolForm", choose("HCL", true));
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, success);
    form->AddSymbolAction->Execute();
    Responder().VerifyAndClear();
    EXPECT_EQ(server::LibrarySymbolsOf(server_->Catalogue(), id), std::vector<std::string>{"HCL"});
    // The window showed the record again and is still on it.
    ASSERT_NE(TOPACRecordViewForm::Shared(), nullptr);
    EXPECT_EQ(TMARCGeneralAdapter::GetControlNumber(form->GetCurrentMARCRecord()), std::to_string(id));

    // Deletes the symbol added above, so the list goes from one entry back to empty.
    Responder().ExpectForm("TModifyLibrarySymbolForm", choose("HCL", false));
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation, success);
    form->DeleteSymbolAction->Execute();
    Responder().VerifyAndClear();
    EXPECT_TRUE(server::LibrarySymbolsOf(server_->Catalogue(), id).empty());

    // Cancel changes nothing.
    Responder().ExpectForm("TModifyLibrarySymbolForm", ui::mrCancel);
    form->AddSymbolAction->Execute();
    Responder().VerifyAndClear();
    EXPECT_TRUE(server::LibrarySymbolsOf(server_->Catalogue(), id).empty());

    // Authorities have no symbols.
    server::TIsoRecord authority;
    authority.Leader = "00000nz  a2200000n  4500";
    authority.Set("008", "061215n| azannaabn          |a aaa      ");
    authority.Set("100", server::DataField("1 ", {{'a', "Symbolless, Anna."}}));
    ASSERT_EQ(server_->Catalogue().LoadRecords(server::BuildIso(authority)), 1);
    const auto authorities = server::AuthorityRecords(server_->Catalogue());
    // Guards the call to back() below, which needs at least one entry.
    ASSERT_FALSE(authorities.empty());
    auto search = TAPISearch::CreateTermSearch(SearchConnectionOf(*connection_), "DEFAULT", 1, 12101,
                                               std::to_string(authorities.back().first));
    auto manager = TTitlesSearchManager::Create(std::move(search), false, -1);
    ASSERT_NE(manager->GetMARCRecord(1), nullptr);
    // Kept in the fixture because the form goes on showing this search until the tear-down.
    managers_.push_back(manager);
    form->SetSearch(manager, 1, false);
    // Confirms that an authority is shown, so the disabled actions below cannot be explained by a
    // missing record.
    ASSERT_TRUE(form->GetCurrentMARCRecord() && form->GetCurrentMARCRecord()->IsAuthority());
    EXPECT_FALSE(Enabled(form->AddSymbolAction));
    EXPECT_FALSE(Enabled(form->DeleteSymbolAction));
}

TEST_F(RecordViewChangesTest, DigitalContentIsAddedOnceAndItsPageOpens)
{
    const int64_t id = NewTitle("Digitised from the view");
    TOPACRecordViewForm* form = Open(id);
    // Visibility and caption are read after an update, as in the other checks of this action.
    form->FenraObjectManagementAction->Update();
    EXPECT_TRUE(form->FenraObjectManagementAction->GetVisible());
    EXPECT_TRUE(form->FenraSeparatorPopUpMenuItem->GetVisible());
    EXPECT_EQ(form->FenraObjectManagementAction->GetCaption(), "Add Digital Content");

    form->FenraObjectManagementAction->Execute();
    // Held in a local because link points into it.
    const std::optional<server::TIsoRecord> stored = Stored(id);
    ASSERT_TRUE(stored);
    const server::TIsoField* link = stored->Find("856");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->Data.substr(0, 2), "1 ");
    EXPECT_EQ(stored->Subfield("856", 'i'), "FENRA");
    EXPECT_EQ(stored->Subfield("856", 'w'), "demo:1");
    // The colon of the object's identifier is escaped in the address: demo:1 becomes demo%3A1.
    EXPECT_EQ(opened_, std::vector<std::string>{base_ + "fenra/access/manager/Repository/demo%3A1"});
    // The lock went with the replace; nothing waits for a reply.
    EXPECT_FALSE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Record, id));
    EXPECT_FALSE(form->GetAwaitingUpdate());
    EXPECT_FALSE(form->GetAwaitingRefetch());
    EXPECT_TRUE(form->GetEnabled());

    // The record came back with its link: the action modifies now, and a
    // second run only opens the object's page.
    form = TOPACRecordViewForm::Shared();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->GetCurrentMARCRecord(), nullptr);
    EXPECT_EQ(TMARCGeneralAdapter::Get856w(form->GetCurrentMARCRecord()), "demo:1");
    form->FenraObjectManagementAction->Update();
    EXPECT_EQ(form->FenraObjectManagementAction->GetCaption(), "Modify Digital Content");
    form->FenraObjectManagementAction->Execute();
    // The count stays at 1 while the opened pages go from one to two, which shows that the second
    // run reused the object.
    EXPECT_EQ(repository_.GetCreatedCount(), 1);
    EXPECT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_.back(), opened_.front());
}

TEST_F(RecordViewChangesTest, ARepositoryWithoutANewObjectLeavesTheTitleAlone)
{
    const int64_t id = NewTitle("Not digitised");
    TOPACRecordViewForm* form = Open(id);
    // Changed after the window is open and before the action runs, so the failure falls in the
    // repository step.
    password_ = "wrong";
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "Sorry, digital content could not be added to the bibliographic record. Please check "
                              "your FENRA parameter configuration.");
    form->FenraObjectManagementAction->Execute();
    Responder().VerifyAndClear();
    // Looks at both sides: the stored record here and the record in the window on the next line
    // have gained no 856.
    EXPECT_EQ(Stored(id)->Find("856"), nullptr);
    EXPECT_EQ(form->GetCurrentMARCRecord()->FindTag(856, 0), nullptr);
    EXPECT_TRUE(opened_.empty());
    // The failed attempt must not leave the title locked for other users.
    EXPECT_FALSE(server_->Catalogue().GetLocks().IsLocked(server::TRecordLocks::TKind::Record, id));
}

TEST_F(RecordViewChangesTest, TheClerkHasNoRepository)
{
    opac_test::TOPACSession bob(server_->Port(), "bob", "builder");
    ASSERT_TRUE(bob.IsInitialized());
    // Replaces the fixture's connection with bob's before the window opens, so the action's
    // visibility is worked out for his session.
    SetCurrentConnectionProvider([&bob]() -> IParameterConnection* { return &bob.Connection(); });
    TOPACRecordViewForm* form = Open(NewTitle("Clerk's title"));
    form->FenraObjectManagementAction->Update();
    EXPECT_FALSE(form->FenraObjectManagementAction->GetVisible());
    EXPECT_FALSE(form->FenraSeparatorPopUpMenuItem->GetVisible());
}

}  // namespace
}  // namespace halvex
