// The list of titles and the sort dialog on a scripted connection: how many
// titles a page holds, the scroll bar and its thumb, clicks on slots, and
// what each sort status leads to.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/shell/data_modules.h"
#include "client/shell/msg_disp_form.h"
#include "client/opac/opac_module.h"
#include "client/opac/opac_windows_test_support.h"
#include "client/opac/search/result_set_form.h"
#include "client/opac/search/sort_result_set.h"
#include "client/opac/search/titles_search_manager.h"
#include "client/output/export/export_records.h"
#include "client/output/record_output_test_support.h"
#include "client/protocol/search/search_test_support.h"
#include "client/protocol/sort_messages.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/tab_set.h"
#include "platform/ui/ui_testing.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/records/catalogue/code_lists.h"
#include "client/protocol/records/marc_rec.h"
#include "utilities/settings/opac_registry.h"
#include "server/server_test_support.h"

namespace halvex {
namespace {

using namespace ui::testing;

class ResultSetFormTest : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        config_ = std::make_unique<server::testing::TTempDir>();
        // Set before any test body runs, because a form or registry object created there may look
        // up its settings at once; TearDown unsets it so that the next test starts from its own
        // directory.
        setenv("HALVEX_CONFIG_DIR", config_->Path().c_str(), 1);
        windows_ = std::make_shared<opac_test::TRecordingOPACWindows>();
        SetOPACWindows(windows_);
        SetSearchUI(ui_);
        old_ = ui::Create<TOldMessagesModule>(&ui::Application());
        // The global keeps a pointer into the module, not a copy, so old_ has to outlive the
        // registration.
        SetOldMessagesModule(&old_->GetMessageTable());
    }
    void TearDown() override
    {
        // The recording windows can hold a search manager; it is let go first, while the UI and
        // the connection it works with still exist.
        windows_->Manager.reset();
        // Cleared before old_ is freed, otherwise the global would point into a destroyed module.
        SetOldMessagesModule(nullptr);
        ui::TComponent::Free(old_);
        TUiTest::TearDown();
        // The windows and the search UI stay registered until the base TearDown has finished, so
        // anything it closes can still reach them.
        SetOPACWindows(nullptr);
        SetSearchUI(nullptr);
        unsetenv("HALVEX_CONFIG_DIR");
    }

    // A list over hits records of the scripted connection.
    TOPACResultSetForm* ShowList(int hits, std::uint8_t kind = 0)
    {
        // Hits must be set before the search runs, since the size of the result comes from the
        // connection's answer.
        fake_->Hits = hits;
        auto search = TAPISearch::CreateTermSearch(fake_, "", 5, 1016, "anything");
        search->SetSearchKind(kind);
        auto manager = TTitlesSearchManager::Create(std::move(search), false, -1);
        // The list only reads a result through its manager, so the search has to have run before
        // ShowManager; asking for the first record forces that.
        manager->GetMARCRecord(1);  // runs the search
        // Open returns the existing window if there is one. A test that wants a new list has to
        // free the old one before calling ShowList again.
        TOPACResultSetForm* list = TOPACResultSetForm::Open();
        list->ShowManager(manager);
        return list;
    }

    std::unique_ptr<server::testing::TTempDir> config_;
    // A raw pointer because the component is owned by the application; TearDown frees it
    // explicitly.
    TOldMessagesModule* old_ = nullptr;
    std::shared_ptr<opac_test::TRecordingOPACWindows> windows_;
    std::shared_ptr<search_test::TSilentSearchUI> ui_ = std::make_shared<search_test::TSilentSearchUI>();
    // Shared with each search that ShowList creates, so a test can change Hits, Busy or
    // Diagnostic16 here and see the effect in the open list.
    std::shared_ptr<search_test::TFakeConnection> fake_ = std::make_shared<search_test::TFakeConnection>();
};

TEST_F(ResultSetFormTest, TitlesPerPageFollowThePanelHeight)
{
    // With 16-pixel lines and 4 lines per title a title takes (4 + 1) * 16 = 80 pixels, the extra
    // line being the gap. A panel of 400 gives 5 titles, 1000 gives 12 as the rest is dropped, and
    // 0 or 10 is raised to 1. With 1 line a title takes 32 pixels, so 400 gives 12. A line height
    // of 0 must give 1 and not divide by zero.
    const struct {
        int Panel, LineHeight, Lines, Titles;
    } cases[] = {
        {400, 16, 4, 5}, {0, 16, 4, 1}, {10, 16, 4, 1}, {95, 16, 4, 1}, {96, 16, 4, 1}, {160, 16, 4, 2},
        {1000, 16, 4, 12}, {400, 16, 1, 12}, {400, 0, 4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Panel) + " " + std::to_string(c.LineHeight) + " " + std::to_string(c.Lines));
        EXPECT_EQ(TOPACResultSetForm::TitlesPerPageFor(c.Panel, c.LineHeight, c.Lines), c.Titles);
    }
    // Without a connection there is no parameter to read, so the default applies.
    EXPECT_EQ(TLOTDisplayParameter::GetLinesPerTitle(nullptr), 4);
}

TEST_F(ResultSetFormTest, AFewHitsDisableTheScrollBar)
{
    TOPACResultSetForm* list = ShowList(3);
    // Guards the checks below: they hold only if all three hits fit on one page.
    ASSERT_GE(list->TitlesPerPage(), 3);
    EXPECT_FALSE(list->ResultScrollBar->GetEnabled());
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Titles 1 - 3 / 3");
    // Slots are built for a full page, not for the number of hits; the position text is what stops
    // at the last hit.
    EXPECT_EQ(list->GetSlotCount(), list->TitlesPerPage());
}

TEST_F(ResultSetFormTest, AHoldingsKeywordResultIsAListOfHoldings)
{
    // The search kind alone switches the wording and turns off sort and refine; the hits are the
    // same as in the test before.
    TOPACResultSetForm* list = ShowList(3, 4);
    EXPECT_EQ(list->GetCaption().rfind("Holdings", 0), 0u) << list->GetCaption();
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Holdings 1 - 3 / 3");
    EXPECT_FALSE(list->SortBtn->GetEnabled());
    EXPECT_FALSE(list->RefineBtn->GetEnabled());
    // Its records carry no holdings record: a click opens nothing.
    list->OpenRecordAt(0);
    EXPECT_TRUE(windows_->Calls.empty());
}

TEST_F(ResultSetFormTest, TheDraggedThumbMovesOnlyThePositionUntilItIsLetGo)
{
    TOPACResultSetForm* list = ShowList(100);
    const int page = list->TitlesPerPage();
    ASSERT_TRUE(list->ResultScrollBar->GetEnabled());
    // The count is taken after the first page was fetched, so that only Presents caused by the
    // thumb are measured.
    const size_t presents = fake_->Presents.size();
    // The last argument says whether the thumb is let go. While it is held the caption follows it,
    // but no records are asked for, which keeps a long drag from sending a request per step.
    DragScrollThumb(list->ResultScrollBar, 50, false);
    EXPECT_EQ(list->PositionLabel->GetCaption(),
              "Titles 50 - " + std::to_string(49 + page) + " / 100");
    EXPECT_EQ(fake_->Presents.size(), presents);
    DragScrollThumb(list->ResultScrollBar, 50, true);
    ASSERT_EQ(fake_->Presents.size(), presents + 1);
    EXPECT_EQ(fake_->Presents.back().Start, 50);
    EXPECT_EQ(fake_->Presents.back().ElementSetName, "B");
    // The last page ends at the last hit.
    DragScrollThumb(list->ResultScrollBar, 1000, true);
    EXPECT_EQ(list->PositionLabel->GetCaption(),
              "Titles " + std::to_string(101 - page) + " - 100 / 100");
}

TEST_F(ResultSetFormTest, KeysPageAndAClickOpensOnlyAFetchedTitle)
{
    TOPACResultSetForm* list = ShowList(100);
    const int page = list->TitlesPerPage();
    // A fetched title: fetched again in full, then the record view.
    list->OpenRecordAt(0);
    EXPECT_EQ(windows_->Calls, std::vector<std::string>{"ShowRecordView 1"});
    // The list itself is fetched with element set B; opening a title asks for the same record
    // again as FA.
    EXPECT_EQ(fake_->Presents.back().ElementSetName, "FA");
    windows_->Calls.clear();
    // While the connection is busy nothing is fetched, and an empty slot opens nothing.
    fake_->Busy = true;
    const size_t presents = fake_->Presents.size();
    // The position is worked out from the hit count alone, so paging goes on without records: with
    // 5 titles on a page three steps lead from 1 to 16, and the caption reads 16 - 20.
    for (int i = 0; i < 3; ++i) PressKey(list, ui::vk::Next);
    EXPECT_EQ(list->PositionLabel->GetCaption(),
              "Titles " + std::to_string(1 + 3 * page) + " - " + std::to_string(4 * page) + " / 100");
    list->OpenRecordAt(0);
    EXPECT_TRUE(windows_->Calls.empty());
    EXPECT_EQ(fake_->Presents.size(), presents);
    // An open that comes to nothing must not leave the form disabled.
    EXPECT_TRUE(list->GetEnabled());
    fake_->Busy = false;
    // One Prior more than the way back needs: 16, 11, 6, 1, and the fourth stays at 1.
    for (int i = 0; i < 4; ++i) PressKey(list, ui::vk::Prior);
    PressKey(list, ui::vk::Down);
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Titles 2 - " + std::to_string(1 + page) + " / 100");
    PressKey(list, ui::vk::Up);
    // The first Up goes from 2 back to 1; this one has nowhere to go and must leave the page
    // alone.
    PressKey(list, ui::vk::Up);
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Titles 1 - " + std::to_string(page) + " / 100");
    // Enter opens the title at the top of the page.
    windows_->Calls.clear();
    PressKey(list, ui::vk::Down);
    PressKey(list, ui::vk::Down);
    PressKey(list, ui::vk::Return);
    EXPECT_EQ(windows_->Calls, std::vector<std::string>{"ShowRecordView 3"});
    EXPECT_TRUE(list->GetEnabled());
}

// Home and End reach the first and the last title; the title Return opens
// is marked as the current one wherever the page stands.
TEST_F(ResultSetFormTest, HomeAndEndReachTheEndsAndTheCurrentTitleIsMarked)
{
    TOPACResultSetForm* list = ShowList(100);
    const int page = list->TitlesPerPage();
    const int lines = list->GetLinesPerTitle();
    // Lists the slots whose left and right labels both carry the highlight. Labels are numbered
    // line by line through the slots, so with 4 lines per title labels 4 to 7 belong to slot 1.
    const auto marked = [&] {
        std::vector<int> slots;
        for (int i = 0; i < list->GetSlotCount() * lines; ++i)
            if (list->RightLabel(i)->GetColor() == ui::clHighlight && list->LeftLabel(i)->GetColor() == ui::clHighlight &&
                list->RightLabel(i)->GetFont().Color == ui::clHighlightText)
                slots.push_back(i / lines);
        // Each marked line adds its slot once; as the labels are walked in order, equal slots
        // stand side by side and unique is enough without sorting.
        slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
        return slots;
    };
    EXPECT_EQ(marked(), std::vector<int>{0});
    // End marks the last title itself, below the page's top.
    PressKey(list, ui::vk::End);
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Titles " + std::to_string(101 - page) + " - 100 / 100");
    // The title Return opens is the top title plus the mark: with 5 titles on a page the top is
    // 96, the mark 4, and 96 + 4 gives title 100.
    EXPECT_EQ(marked(), std::vector<int>{page - 1});
    PressKey(list, ui::vk::Return);
    EXPECT_EQ(windows_->Calls, std::vector<std::string>{"ShowRecordView 100"});
    PressKey(list, ui::vk::Next);
    PressKey(list, ui::vk::Home);
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Titles 1 - " + std::to_string(page) + " / 100");
    EXPECT_EQ(marked(), std::vector<int>{0});
}

// Seven titles on a page of fewer: every one of them opens by keys, the
// last ones by Down past the end of the bar and by End.
TEST_F(ResultSetFormTest, TheLastTitlesOfASetOpenByKeys)
{
    TOPACResultSetForm* list = ShowList(100);
    // The page size depends on the real panel height, so it is measured on a first list and the
    // number of hits is derived from it.
    const int page = list->TitlesPerPage();
    ui::TComponent::Free(list);
    const int hits = page + 2;
    list = ShowList(hits);
    ASSERT_TRUE(list->ResultScrollBar->GetEnabled());
    // With 5 titles on a page and 7 hits the top can only move to title 3. The first two Downs
    // move the page; the next four move the mark from slot 0 to slot 4, which reaches titles 4 to
    // 7. The Down after the last title changes nothing.
    for (int title = 1; title <= hits; ++title) {
        windows_->Calls.clear();
        PressKey(list, ui::vk::Return);
        EXPECT_EQ(windows_->Calls, std::vector<std::string>{"ShowRecordView " + std::to_string(title)}) << title;
        PressKey(list, ui::vk::Down);
    }
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Titles 3 - " + std::to_string(hits) + " / " + std::to_string(hits));
    EXPECT_EQ(list->GetMarkedSlot(), page - 1);
    // Up walks the mark back to the page's top before the page moves.
    for (int i = 0; i < page - 1; ++i) PressKey(list, ui::vk::Up);
    EXPECT_EQ(list->GetMarkedSlot(), 0);
    EXPECT_EQ(list->PositionLabel->GetCaption(), "Titles 3 - " + std::to_string(hits) + " / " + std::to_string(hits));
    PressKey(list, ui::vk::Home);
    PressKey(list, ui::vk::End);
    windows_->Calls.clear();
    PressKey(list, ui::vk::Return);
    EXPECT_EQ(windows_->Calls, std::vector<std::string>{"ShowRecordView " + std::to_string(hits)});
}

TEST_F(ResultSetFormTest, DraggingATitleCarriesItToADropTarget)
{
    TOPACResultSetForm* list = ShowList(10);
    ui::TLabel* label = list->RightLabel(0);
    std::vector<ui::TControl*> dropped;
    // The handler also checks that the drag started from this very label, so a drag from elsewhere
    // would not be counted.
    ui::SetDropTarget(list->ResultPanel, [&](ui::TControl* target, ui::TDragObject& object, int, int) {
        auto* title = dynamic_cast<TMARCRecordDragObject*>(&object);
        if (title && title->GetControl() == label) dropped.push_back(target);
    });
    const int threshold = ui::GetDragThreshold();
    list->LabelMouseDown(label, 5, 5);
    list->LabelMouseMove(label, 0, 50, 5);  // no button held
    // The press was at 5, 5, so this is a move of exactly the threshold on both axes, which does
    // not yet start a drag. One pixel more on a single axis does.
    list->LabelMouseMove(label, ui::ssLeft, 5 + threshold, 5 + threshold);
    EXPECT_FALSE(ui::IsDragging());
    list->LabelMouseMove(label, ui::ssLeft, 6 + threshold, 5);
    ASSERT_TRUE(ui::IsDragging());
    auto* object = dynamic_cast<TMARCRecordDragObject*>(ui::GetDragObject());
    ASSERT_NE(object, nullptr);
    // The scripted records are no MARC records: nothing to carry.
    EXPECT_EQ(object->GetRecord(), nullptr);
    // The release ends the drag, it does not open the title.
    EXPECT_FALSE(label->OnClick);
    ui::EndDragAt(list->ResultPanel->ClientToScreen({list->ResultPanel->GetClientWidth() / 2, 2}));
    EXPECT_FALSE(ui::IsDragging());
    EXPECT_TRUE(static_cast<bool>(label->OnClick));
    EXPECT_EQ(dropped, std::vector<ui::TControl*>{list->ResultPanel});
    EXPECT_TRUE(windows_->Calls.empty());
    // The handler captures local variables by reference, so it is removed before they go out of
    // scope.
    ui::SetDropTarget(list->ResultPanel, nullptr);
}

TEST_F(ResultSetFormTest, ADiagnosticRecordShowsTheSurrogateMessage)
{
    // Makes the connection answer record 2 with a diagnostic in place of the record; it has to be
    // set before the list fetches its page.
    fake_->Diagnostic16 = {2};
    TOPACResultSetForm* list = ShowList(5);
    ASSERT_NE(dynamic_cast<TXarDiagRec*>(list->GetManager()->GetRecord(2)), nullptr);
    // Index of the first label of the second title: slot 1 times the lines per title.
    const int second = list->GetLinesPerTitle();
    EXPECT_EQ(list->RightLabel(second)->GetCaption(), "*** System Error in displaying record ***");
    EXPECT_TRUE(list->RightLabel(second)->GetVisible());
    EXPECT_EQ(list->LeftLabel(second)->GetCaption(), "");
    // The title before it stays empty: a record without MARC data shows nothing.
    EXPECT_FALSE(list->RightLabel(0)->GetVisible());
}

TEST_F(ResultSetFormTest, TheSizeIsKeptAndTheOutputCommandsReachTheSearch)
{
    {
        // Written before the list exists, because the size is taken up when the window is opened.
        // The block ends the registry object before the form uses its own.
        TOPACRegistryInterface registry;
        registry.WriteInteger("LOTHeight", 520);
        registry.WriteInteger("LOTWidth", 610);
    }
    TOPACResultSetForm* list = ShowList(3);
    EXPECT_EQ(list->GetHeight(), 520);
    EXPECT_EQ(list->GetWidth(), 610);
    // Has to be in place before the first output command, since it records the calls that the
    // checks below read.
    output_test::TRecordOutputScope output;
    list->DoOutput(cmPrint);
    ChooseMenuItem(list->SaveItem);
    list->DoOutput(cmEmail);
    ASSERT_EQ(output->Kinds(), (std::vector<std::string>{"print", "save", "email"}));
    for (int i : {0, 1, 2}) {
        EXPECT_EQ(output->Calls[i].Class, "TExportSingleBibRecords");
        EXPECT_EQ(output->Calls[i].FormatName, "Bibliographic Records");
        // The export covers the whole result of three hits, whichever of the commands started it.
        EXPECT_EQ(static_cast<TExportRecords&>(*output->Calls[i].Data).GetRecordCount(), 3);
    }
    list->SetHeight(480);
    // Freeing the window is what stores its size and clears the single instance, so both are
    // checked only afterwards.
    ui::TComponent::Free(list);
    EXPECT_EQ(TOPACResultSetForm::Instance(), nullptr);
    EXPECT_EQ(TOPACRegistryInterface().ReadInteger("LOTHeight", 0), 480);
}

TEST_F(ResultSetFormTest, AHoldingsRecordNamesItsLanguage)
{
    auto holdings = MakePartial<TMARCRec>();
    holdings->SetLeader("00000nx  a2200000   4500");
    std::string name;
    TMARCRecordUtils::GetRecordLanguage(*holdings, name);
    EXPECT_EQ(name, "English");
    // Counting from 1, positions 23-25 of this field hold "fre"; the digits and blanks before it
    // must keep their number or the code moves.
    holdings->AppendTag("008", "", "0612152u    8   4001aafre0000000");
    TMARCRecordUtils::GetRecordLanguage(*holdings, name);
    EXPECT_EQ(name, TMARCLanguageNamesModule::Default().GetLanguageName("fre"));
    EXPECT_NE(name, "English");
    auto title = MakePartial<TMARCRec>();
    title->SetLeader("00000nam a2200000 a 4500");
    title->AppendTag("008", "", "0612152u    8   4001aafre0000000");
    // Same 008, but the leader marks a bibliographic record, so the field is not consulted. name
    // still holds the French name from the call before, which shows that the default is written
    // and not just left standing.
    TMARCRecordUtils::GetRecordLanguage(*title, name);
    EXPECT_EQ(name, "English");
}

// A window that counts what the sort manager asks of it.
class TCountingResultSet : public IResultSetInterface {
public:
    void Refresh() override { ++Refreshes; }
    // Kept in order, so a test sees both which statuses were passed on and that none came twice.
    void ResultSetStatusChanged(int status) override { Statuses.push_back(status); }
    int Refreshes = 0;
    std::vector<int> Statuses;
};

TEST_F(ResultSetFormTest, EachSortStatusLeadsWhereItShould)
{
    const std::string partial = GetOPACMessage("PartialSortMessage");
    const std::string lost = GetOPACMessage("NoSortResultsMessage");
    const TXarDiagRec diagnostic("1.2.840.10003.4.1", 207, "bad key");
    // A sort status of 0 refreshes, 1 asks the user first, and 2 fails. On failure a diagnostic
    // takes precedence over the set status; otherwise an absent set status is reported as 4, a
    // status of 1 is passed on, and 3 reports nothing to the window because the old list still
    // holds.
    const struct {
        const char* Name;
        int Status;
        int SetStatus;  // -1 absent
        bool Diagnostic;
        ui::TModalResult Answer;  // the partial question's
        int Refreshes;
        std::vector<int> Statuses;
        std::vector<std::string> Lines;
    } cases[] = {
        {"success", 0, -1, false, ui::mrNone, 1, {}, {}},
        {"partial, shown", 1, -1, false, ui::mrYes, 1, {}, {}},
        {"partial, not shown", 1, -1, false, ui::mrNo, 0, {}, {}},
        {"failed with a diagnostic", 2, 1, true, ui::mrNone, 0, {}, {diagnostic.GetMessage()}},
        {"failed, set gone", 2, -1, false, ui::mrNone, 0, {4}, {lost}},
        {"failed, set empty", 2, 1, false, ui::mrNone, 0, {1}, {lost}},
        {"failed, set unchanged", 2, 3, false, ui::mrNone, 0, {}, {"Sort failed."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Captures the current case by reference, so it is replaced on each round and again after
        // the loop.
        fake_->OnOther = [&](TXarPDU&) {
            TBERValue response = TBERValue::Sequence(5);
            response[1] = TBERValue::Integer(c.Status);
            // An absent status leaves its element of the sequence unset, which differs from
            // sending a value.
            if (c.SetStatus >= 0) response[2] = TBERValue::Integer(c.SetStatus);
            if (c.Diagnostic)
                response[3] = TBERValue::SequenceOf({TBERValue::Choice(-16, search_test::DiagFormat(207, "bad key"))});
            return std::make_unique<TXarSortResponse>(fake_.get(), search_test::Received(TBERValue::Choice(44, response)));
        };
        // Only a partial sort asks a question; the other cases register no expected dialog.
        if (c.Answer != ui::mrNone) Responder().ExpectMessage(c.Answer, ui::TMsgDlgType::mtConfirmation, partial);
        TCountingResultSet window;
        TSortRequestManager(&window, fake_).Sort(1003, -1, "set1", false);
        EXPECT_EQ(window.Refreshes, c.Refreshes);
        EXPECT_EQ(window.Statuses, c.Statuses);
        std::vector<std::string> lines;
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* messages = dynamic_cast<TMsgDispForm*>(form)) {
                for (const std::string& line : messages->GetMessages()) lines.push_back(line);
                // Closed after reading, so the next case starts without lines left over from this
                // one.
                ui::TComponent::Free(messages);
            }
        EXPECT_EQ(lines, c.Lines);
    }
    // A transport failure is shown as it is.
    fake_->OnOther = [&](TXarPDU&) { return std::make_unique<TXarError>("ConnectionClosedByServer", fake_.get()); };
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "ConnectionClosedByServer");
    TCountingResultSet window;
    TSortRequestManager(&window, fake_).Sort(4, -1, "set1", true);
    EXPECT_EQ(window.Refreshes, 0);
}

TEST_F(ResultSetFormTest, TheSortDialogMapsItsChoicesToKeys)
{
    TOPACResultSetForm* list = ShowList(3);
    auto* dialog = ui::Create<TOPACSortResultSetForm>(list);
    // Default: publication date, then title, ascending.
    EXPECT_EQ(dialog->GetPrimaryUse(), 31);
    EXPECT_EQ(dialog->GetSecondaryUse(), 4);
    EXPECT_TRUE(dialog->GetAscending());
    // Order 0 is ascending and 1 descending. A secondary use of -1 means no second key; only the
    // two choices that sort by date first have one, to order titles of the same date.
    const struct {
        int Key, Order, Primary, Secondary;
        bool Ascending;
    } cases[] = {{0, 0, 4, -1, true}, {1, 1, 1003, -1, false}, {2, 0, 20, -1, true}, {3, 1, 31, 4, false},
                 {4, 0, 31, 1003, true}};
    for (const auto& c : cases) {
        dialog->SortKeysRadioGroup->SetItemIndex(c.Key);
        dialog->SortOrderRadioGroup->SetItemIndex(c.Order);
        EXPECT_EQ(dialog->GetPrimaryUse(), c.Primary);
        EXPECT_EQ(dialog->GetSecondaryUse(), c.Secondary);
        EXPECT_EQ(dialog->GetAscending(), c.Ascending);
    }
    ui::TComponent::Free(dialog);
    // Any other owner is refused.
    EXPECT_ANY_THROW(ui::Create<TOPACSortResultSetForm>(&ui::Application()));
}

}  // namespace
}  // namespace halvex
