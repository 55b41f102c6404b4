// "Search by State" and "Records by State" over the stand-in server: the
// state list and the exclusive criteria, the search terms, the rights of
// each state record, the consortium rule for holdings, the MARC and XML
// edit paths and deleting a state record.

#include "client/opac/state_records/search_state_records_form.h"
#include "client/opac/state_records/view_state_records_form.h"

#include <gtest/gtest.h>

#include "client/opac/opac_loopback_test_support.h"
#include "client/opac/state_records/state_records_test_support.h"
#include "client/protocol/cat/extended_services.h"
#include "components/halvex_grid.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "server/iso_record.h"
#include "server/catalogue/record_states.h"
#include "utilities/settings/cataloging_registry.h"

namespace halvex {
namespace {

using opac_test::TRecordingStateXmlEditor;

// Finds the results windows through the screen's list of forms, since the search window opens them
// itself and returns no pointer. Search takes the first one found, so a test that searches
// repeatedly frees each results window before the next search.
std::vector<TOPACViewStateRecordsForm*> OpenStateResultWindows()
{
    std::vector<TOPACViewStateRecordsForm*> windows;
    for (ui::TForm* form : ui::Screen().GetForms())
        if (auto* window = dynamic_cast<TOPACViewStateRecordsForm*>(form)) windows.push_back(window);
    return windows;
}

// Runs both windows against one server that is started once for the whole suite, with the demo
// state records added. Records a test keeps are therefore still there for later tests; the tests
// that add some do so under users of their own, "ellen" and "frank". Each test gets its own
// recording editor in place of the real XML editor, and TearDown frees whatever windows are left.
class StateRecordsLoopback : public opac_test::TOPACLoopbackTest {
protected:
    static void SetUpTestSuite()
    {
        StartServer(false);
        server::AddDemoStateRecords(server_->Catalogue());
    }
    void SetUp() override
    {
        TOPACLoopbackTest::SetUp();
        RegisterExtendedServicesClasses();
        // Installed before any window opens, so that every editor call of a test lands in editor_.
        SetStateRecordXmlEditor(editor_);
    }
    void TearDown() override
    {
        // The windows go first, while the editor and the base fixture's connection are still in
        // place.
        for (TOPACViewStateRecordsForm* window : OpenStateResultWindows()) ui::TComponent::Free(window);
        for (TOPACSearchStateRecordsForm* window : searchWindows_)
            if (IsOpen(window)) ui::TComponent::Free(window);
        SetStateRecordXmlEditor(nullptr);
        TOPACLoopbackTest::TearDown();
    }
    static bool IsOpen(ui::TForm* form)
    {
        // Compares addresses only and never looks into the form, so it may be asked about a window
        // that has already been freed.
        for (ui::TForm* open : ui::Screen().GetForms())
            if (open == form) return true;
        return false;
    }
    TOPACSearchStateRecordsForm* NewSearchWindow()
    {
        auto* window = ui::Create<TOPACSearchStateRecordsForm>(&ui::Application(), connection_);
        searchWindows_.push_back(window);
        window->Show();
        return window;
    }
    // Runs the search of a window; the results window it opened.
    TOPACViewStateRecordsForm* Search(TOPACSearchStateRecordsForm* window)
    {
        window->SearchButton->Click();
        // Lets the reply arrive, the results window open and the search window go before the
        // screen is examined.
        ui::testing::ProcessEvents();
        const std::vector<TOPACViewStateRecordsForm*> windows = OpenStateResultWindows();
        // Gives nullptr when no results window opened, which the tests check before using it.
        return windows.empty() ? nullptr : windows.front();
    }
    // The stateIndex is a position in StateCombo, not a state number: 0 is "New" and 1 is
    // "Suppressed". With -1 the search goes by user alone.
    TOPACViewStateRecordsForm* SearchByUser(const std::string& user, int stateIndex = -1)
    {
        TOPACSearchStateRecordsForm* window = NewSearchWindow();
        window->UserCheckbox->SetChecked(true);
        window->UserEdit->SetText(user);
        if (stateIndex >= 0) {
            // The box comes before the index, because checking it selects entry 0 and would
            // overwrite an index set earlier.
            window->StateCheckbox->SetChecked(true);
            window->StateCombo->SetItemIndex(stateIndex);
        }
        return Search(window);
    }
    std::string DataOfRow(TPersistentGrid& grid, int row)
    {
        TVariant value;
        // GetValue takes the column before the row; column 3 holds the field data.
        grid.GetValue(3, row, value);
        return value.AsString();
    }
    int64_t KeepBook(const std::string& user, const std::string& title, int state = 1)
    {
        server::TRecordState kept;
        kept.User = user;
        kept.State = state;
        // Lies outside the 8 to 9 December of the date case in RecordsByStateUserAndDates, so
        // books kept here cannot turn up in it, whatever the order of the tests.
        kept.At = "20261212120000";
        // The "nam" in the leader gives bibliographic level "m", which keeps these books out of
        // the search for serials, level "s".
        kept.Iso = server::BuildIso(server::TIsoRecord{"00000nam a2200000 a 4500",
                                                       {{"245", server::DataField("10", {{'a', title}})}}});
        return server::KeepRecordState(server_->Catalogue(), kept);
    }

    // The fixture object is built anew for each test, so the recorded calls of one test are not
    // seen by the next.
    std::shared_ptr<TRecordingStateXmlEditor> editor_ = std::make_shared<TRecordingStateXmlEditor>();
    std::vector<TOPACSearchStateRecordsForm*> searchWindows_;
};

// Walks through the click handlers in an order where each step builds on the boxes left by the one
// before, so steps cannot be moved freely.
TEST_F(StateRecordsLoopback, TheSearchWindowOffersTheViewableStatesAndExclusiveCriteria)
{
    TOPACSearchStateRecordsForm* window = NewSearchWindow();
    // Compares the first 15 characters, the length of "Search by State", so text added after them
    // does not matter.
    EXPECT_EQ(window->GetCaption().substr(0, 15), "Search by State");
    EXPECT_EQ(ui::Screen().GetActiveControl(), window->RecordTypeCombo);
    ASSERT_EQ(window->RecordTypeCombo->GetItems().GetCount(), 4);
    EXPECT_EQ(window->RecordTypeCombo->GetText(), "Bib");
    // States 0 ("Active") and those of right 0 ("Deleted") are not offered.
    ASSERT_EQ(window->StateCombo->GetItems().GetCount(), 2);
    EXPECT_EQ(window->StateCombo->GetItems()[0], "New");
    EXPECT_EQ(window->StateCombo->GetItems()[1], "Suppressed");
    EXPECT_EQ(window->StateCombo->GetItemIndex(), -1);
    EXPECT_FALSE(window->StateCombo->GetEnabled());

    // Checking the box alone must select the first state.
    window->StateCheckbox->SetChecked(true);
    EXPECT_EQ(window->StateCombo->GetItemIndex(), 0);
    window->UserCheckbox->SetChecked(true);
    // State and user are both checked at this point, so System ID has something to clear; the
    // other two must simply stay unchecked.
    window->SystemIDCheckbox->SetChecked(true);
    for (ui::TCheckBox* box : {window->StateCheckbox, window->UserCheckbox, window->BibLevelCheckbox,
                               window->TypeCheckbox})
        EXPECT_FALSE(box->GetChecked()) << box->GetName();
    EXPECT_EQ(window->StateCombo->GetItemIndex(), -1);
    EXPECT_TRUE(window->SystemIDEdit->GetEnabled());
    // The opposite direction: another criterion clears System ID. The box stays checked with an
    // empty edit, which the next step needs.
    window->TypeCheckbox->SetChecked(true);
    EXPECT_FALSE(window->SystemIDCheckbox->GetChecked());

    // A checked criterion without a value: the search does not start.
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtInformation,
                              "All selected search options must have a corresponding value.");
    window->SearchButton->Click();
    Responder().VerifyAndClear();
    // The check for values returns before any parameters are made, so the getter still gives
    // nullptr.
    EXPECT_EQ(window->GetSearchParameters(), nullptr);

    // Moving the end date before the start date moves the start date too.
    window->StartDateCheckBox->SetChecked(true);
    window->EndDateCheckBox->SetChecked(true);
    const TDateTime start = window->StartDateTimePicker->GetDate();
    // Three days before the start, so EndDateChange finds the start later than the end and pulls
    // it back to the same day.
    window->EndDateTimePicker->SetDate(start - 3);
    EXPECT_EQ(window->StartDateTimePicker->GetDate(), start - 3);
}

TEST_F(StateRecordsLoopback, ASystemIdSearchSendsTheKeyOfIdAndType)
{
    TOPACSearchStateRecordsForm* window = NewSearchWindow();
    window->SystemIDCheckbox->SetChecked(true);
    // The blanks around the id must be trimmed: with "Bib" selected the key sent is "900003 101".
    window->SystemIDEdit->SetText(" 900003 ");
    TOPACViewStateRecordsForm* results = Search(window);
    ASSERT_NE(results, nullptr);
    EXPECT_FALSE(IsOpen(window));  // the search window went with the hand-over
    EXPECT_EQ(results->RecordCountLabel->GetCaption(), "1");
    EXPECT_EQ(results->CellText(1, 1), "900003");
    EXPECT_EQ(results->CellText(3, 1), "carol");
    EXPECT_EQ(results->CellText(4, 1), "New");
    // Row 0 holds the column headings, so the first record is in row 1.
    EXPECT_EQ(results->CellText(1, 0), "Record ID");
}

TEST_F(StateRecordsLoopback, RecordsByStateUserAndDates)
{
    // Each case sets only the criteria it names on a fresh window; everything else keeps its
    // default, including the record type "Bib". The ids are expected in the order of the rows.
    struct {
        const char* Name;
        std::function<void(TOPACSearchStateRecordsForm&)> Set;
        std::vector<std::string> Ids;
    } const cases[] = {
        {"alice in New", [](TOPACSearchStateRecordsForm& w) {
             w.UserCheckbox->SetChecked(true);
             w.UserEdit->SetText("alice");
             // No index is set here: checking the box already selects entry 0, "New".
             w.StateCheckbox->SetChecked(true);
         }, {"900001", "900002"}},
        {"Suppressed", [](TOPACSearchStateRecordsForm& w) {
             w.StateCheckbox->SetChecked(true);
             w.StateCombo->SetItemIndex(1);
         }, {"900004"}},
        {"authorities", [](TOPACSearchStateRecordsForm& w) { w.RecordTypeCombo->SetItemIndex(1); }, {"900005"}},
        {"kept 8 to 9 December", [](TOPACSearchStateRecordsForm& w) {
             w.StartDateCheckBox->SetChecked(true);
             // Today's date does not matter. If it is before 8 December, this first moves the end
             // to the 8th, and the end is then set to the 9th; if it is later, setting the end to
             // the 9th leaves the start at the 8th.
             w.StartDateTimePicker->SetDate(EncodeDate(2026, 12, 8));
             w.EndDateCheckBox->SetChecked(true);
             w.EndDateTimePicker->SetDate(EncodeDate(2026, 12, 9));
         }, {"900002", "900003"}},
        {"serials", [](TOPACSearchStateRecordsForm& w) {
             w.BibLevelCheckbox->SetChecked(true);
             w.BibLevelEdit->SetText("s");
         }, {"900003"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TOPACSearchStateRecordsForm* window = NewSearchWindow();
        c.Set(*window);
        TOPACViewStateRecordsForm* results = Search(window);
        ASSERT_NE(results, nullptr);
        std::vector<std::string> ids;
        // Starts at 1 to leave out the heading row.
        for (int row = 1; row <= results->GetSearch()->GetResultCount(); ++row) ids.push_back(results->CellText(1, row));
        EXPECT_EQ(ids, c.Ids);
        // Without this, the next case could get this window back from Search and compare the wrong
        // ids.
        ui::TComponent::Free(results);
    }
}

TEST_F(StateRecordsLoopback, TheStatesRightDecidesEditAndDelete)
{
    // Right 2 (New): both; the holdings record at a location nobody reaches:
    // edit only; right 1 (Suppressed): neither.
    TOPACViewStateRecordsForm* results = SearchByUser("alice", 0);
    ASSERT_NE(results, nullptr);
    // The first row is selected on opening, so the buttons already show the rights of row 1.
    EXPECT_EQ(results->GetRememberedRow(), 1);
    EXPECT_TRUE(results->EditButton->GetEnabled());
    EXPECT_TRUE(results->DeleteButton->GetEnabled());
    EXPECT_EQ(results->CellText(4, 1), "New");
    ui::TComponent::Free(results);

    TOPACSearchStateRecordsForm* holdings = NewSearchWindow();
    // Index 2 is "Holdings"; the type is the only criterion of this search.
    holdings->RecordTypeCombo->SetItemIndex(2);
    results = Search(holdings);
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->RecordCountLabel->GetCaption(), "1");
    EXPECT_TRUE(results->EditButton->GetEnabled());
    EXPECT_FALSE(results->DeleteButton->GetEnabled());
    ui::TComponent::Free(results);

    // Searched without a state, so the record is found although it is "Suppressed"; the checks
    // then show that its right is too low for either button.
    results = SearchByUser("bob");
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->CellText(4, 1), "Suppressed");
    EXPECT_FALSE(results->EditButton->GetEnabled());
    EXPECT_FALSE(results->DeleteButton->GetEnabled());
}

TEST_F(StateRecordsLoopback, TheMARCTableAndTheXMLTabOfTheSelectedRecord)
{
    TOPACViewStateRecordsForm* results = SearchByUser("alice", 0);
    ASSERT_NE(results, nullptr);
    // Row 1 has XML: the tab shows it.
    EXPECT_TRUE(results->XMLTabSheet->GetTabVisible());
    EXPECT_NE(editor_->Written.find("Rivers of the north"), std::string::npos);
    // The leader row, then the fields in display order.
    TVariant label;
    results->MARCGrid->GetValue(0, 0, label);
    EXPECT_EQ(label.AsString(), TMARCRec::GetLeaderAbbreviation());
    // Positions 5 to 7 of the leader are the record status, the type and the bibliographic level,
    // here "n", "a" and "m".
    EXPECT_EQ(DataOfRow(*results->MARCGrid, 0).substr(5, 3), "nam");
    EXPECT_NE(DataOfRow(*results->MARCGrid, 2).find("Rivers of the north"), std::string::npos);
    EXPECT_NE(results->DiagnosticsMemo->GetText().find("waits in a record state"), std::string::npos);

    // The MARC edit of a record with XML asks first; No opens nothing.
    TCatalogingRegistryInterface().SetSkipMARCEditWithXMLWarning(false);
    editor_->ConfirmAnswer = false;
    results->EditButton->Click();
    // The last recorded call is the warning, which proves that no editor was opened after the
    // answer No.
    EXPECT_EQ(editor_->Calls.back(), "warning");
    editor_->ConfirmAnswer = true;
    // The same click again, now answered Yes: the warning is followed by the editor, which becomes
    // the last call.
    results->EditButton->Click();
    EXPECT_EQ(editor_->Calls.back(), "marc-editor 900001");
    // From the XML tab the outside editor; its timer runs while it is open.
    results->BibPageControl->SetActivePage(results->XMLTabSheet);
    results->EditButton->Click();
    // Compares only the first 10 characters, the length of "xml-editor", and ignores whatever the
    // call records after them.
    EXPECT_EQ(editor_->Calls.back().substr(0, 10), "xml-editor");
    EXPECT_TRUE(results->XMLEditTimer->GetEnabled());
    editor_->Age = 2;  // the file was saved
    // Runs the timer's tick by hand, so the test need not wait. The tick must notice the saved
    // file, send it and stop the timer.
    results->XMLEditTimer->Fire();
    EXPECT_EQ(editor_->Calls.back(), "send-xml");
    EXPECT_FALSE(results->XMLEditTimer->GetEnabled());

    // Row 2 has none: no tab, and a plain MARC edit.
    results->RecordListGrid->SetRow(2);
    EXPECT_EQ(results->GetRememberedRow(), 2);
    EXPECT_FALSE(results->XMLTabSheet->GetTabVisible());
    results->EditButton->Click();
    EXPECT_EQ(editor_->Calls.back(), "marc-editor 900002");
}

TEST_F(StateRecordsLoopback, DeletingTheLastRowSelectsTheNewLastRowAfterOneRefresh)
{
    // Three books for one user, so that deleting row 3 leaves rows 1 and 2.
    KeepBook("ellen", "First");
    KeepBook("ellen", "Second");
    KeepBook("ellen", "Third");
    TOPACViewStateRecordsForm* results = SearchByUser("ellen");
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->RecordCountLabel->GetCaption(), "3");
    // Painting asks for every row; the remembered row stays the selected one.
    results->RecordListGrid->SetRow(3);
    for (int row = 1; row <= 3; ++row) results->CellText(0, row);
    EXPECT_EQ(results->GetRememberedRow(), 3);
    // Kept to tell later whether a new search has replaced this one.
    TAPISearch* before = results->GetSearch();

    Responder().ExpectMessage(ui::mrCancel, ui::TMsgDlgType::mtWarning,
                              "Are you sure you want to delete the selected record?");
    results->DeleteButton->Click();
    Responder().VerifyAndClear();
    EXPECT_EQ(results->GetSearch(), before);  // cancelled: nothing sent, nothing searched

    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "");
    results->DeleteButton->Click();
    // The deletion and the search that follows it are finished only once the events have run.
    ui::testing::ProcessEvents();
    Responder().VerifyAndClear();
    EXPECT_EQ(results->RecordCountLabel->GetCaption(), "2");
    // Row 3 no longer exists, so the selection has to fall back to row 2, both in the remembered
    // row and in the grid.
    EXPECT_EQ(results->GetRememberedRow(), 2);
    EXPECT_EQ(results->RecordListGrid->GetRow(), 2);
    EXPECT_EQ(results->CellText(0, 2), "2");
    // A different search object shows that the list was searched anew rather than shortened in
    // place.
    EXPECT_NE(results->GetSearch(), before);
}

TEST_F(StateRecordsLoopback, AStateRecordWithoutARecordSaysSoAndAllowsNothing)
{
    server::TRecordState empty;
    empty.User = "frank";
    // An empty Iso makes a state record that holds no MARC record.
    empty.Iso = "";
    server::KeepRecordState(server_->Catalogue(), empty);
    TOPACViewStateRecordsForm* results = SearchByUser("frank");
    ASSERT_NE(results, nullptr);
    ASSERT_EQ(results->RecordCountLabel->GetCaption(), "1");
    // The notice takes the place of the leader in the first row of the data column.
    EXPECT_EQ(DataOfRow(*results->MARCGrid, 0), "There is no MARC record in this state record.");
    EXPECT_FALSE(results->EditButton->GetEnabled());
    EXPECT_FALSE(results->DeleteButton->GetEnabled());
}

}  // namespace
}  // namespace halvex
