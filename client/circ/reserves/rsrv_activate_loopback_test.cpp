// "Reserve Items" against the stand-in's desk over a real connection: both
// pages of the Main Library, an item on three lists activated on all of them
// one request after the other, This Item taking the barcode's first row, a
// question declined (nothing changes) and accepted, a lent item refused, and
// Enter deleting with "Delete" chosen.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/circ/desk/circ_info_form.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/reserves/reserves_form.h"
#include "client/circ/reserves/reserves_test_support.h"
#include "client/circ/reserves/rsrv_activate_form.h"
#include "client/protocol/circ/circ_response.h"
#include "client/protocol/circ/reserve_messages.h"
#include "client/protocol/diag_rec.h"
#include "client/protocol/diagnostic_formatter.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/date_time.h"

namespace halvex {
namespace {

using reserves_testing::TReservesDesk;
using namespace ui;
using namespace ui::testing;

// Each test gets its own desk, with its server data and connection, so changes made by one test
// don't reach the next. A test opens the window on that connection, queues the answer to a dialog
// before the click that raises it, then compares the window's rows with the desk's rows for the
// barcode.
class ReserveItemsLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        TUiTest::SetUp();
        RegisterCirculationClasses();
        desk_ = std::make_unique<TReservesDesk>();
    }
    // The order matters: the windows work over the desk's connection, so they are released and the
    // events processed before desk_ is reset, and the base class is torn down last.
    void TearDown() override
    {
        Responder().VerifyAndClear();
        // Just these two window types are released here; a test that opens another kind has to
        // release it itself.
        for (TForm* form : Screen().GetForms())
            if (dynamic_cast<TCircRsrvActivateForm*>(form) || dynamic_cast<TCircInfoForm*>(form)) form->Release();
        ProcessEvents();
        desk_.reset();
        TUiTest::TearDown();
    }
    // Returns the window already open, if there is one, and then only switches it to the page.
    TCircRsrvActivateForm* Open(int page) { return ShowReserveItems(desk_->Connection(), page); }
    // Reads the cells as displayed, in row order. Column 0 holds the barcode and column 2 the
    // course.
    static std::vector<std::string> Column(TMultiColumnListBox* list, int column)
    {
        std::vector<std::string> cells;
        for (int row = 0; row < list->GetItems().GetCount(); ++row) cells.push_back(list->GetCell(row, column));
        return cells;
    }
    // Whole cells are compared, so a barcode that merely contains the value doesn't count. The
    // result is an int to match the literals it is tested against.
    static int Count(const std::vector<std::string>& cells, const std::string& value)
    {
        return static_cast<int>(std::count(cells.begin(), cells.end(), value));
    }

    std::unique_ptr<TReservesDesk> desk_;
};

TEST_F(ReserveItemsLoopback, BothPagesListTheLocationsItems)
{
    TCircRsrvActivateForm* form = Open(TCircRsrvActivateForm::kActivePage);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->GetVisible());
    // rfind with position 0 can match only at the start, so this is a prefix test that leaves the
    // rest of the caption open.
    EXPECT_EQ(form->GetCaption().rfind("Reserve Items - ", 0), 0u) << form->GetCaption();
    EXPECT_EQ(form->ActiveItems->GetItems().GetCount(), 3);
    EXPECT_EQ(form->ActiveLabel->GetCaption(), "Total: 3");
    // A page is searched when it is first shown: opening Active must not load Scheduled as well.
    EXPECT_TRUE(form->IsLoaded(1));
    EXPECT_FALSE(form->IsLoaded(2));
    EXPECT_EQ(Count(Column(form->ActiveItems, 2), "HIST-101"), 3);
    // The first row is selected and its barcode is in the edit.
    EXPECT_EQ(form->ActiveItemNumEdit->GetText(), form->ActiveItems->GetCell(0, 0));
    EXPECT_TRUE(form->ArchiveBtn->GetEnabled());

    // The same window, now with the scheduled items.
    EXPECT_EQ(ShowReserveItems(desk_->Connection(), 2), form);
    EXPECT_EQ(form->ReservePageControl->GetActivePage(), form->ScheduledTabSheet);
    EXPECT_EQ(form->ScheduledItems->GetItems().GetCount(), 4);
    // Rows stand for list entries, not items: one barcode on three lists takes three of the four
    // rows.
    EXPECT_EQ(Count(Column(form->ScheduledItems, 0), desk_->ThreeListBarcode()), 3);
    EXPECT_EQ(form->DeActiveLabel->GetCaption(), "Total: 4");
    // A typed barcode that no row has leaves Activate off.
    form->ScheduledItemBarcodeEdit->SetText("NO-SUCH-ITEM");
    EXPECT_FALSE(form->ActivateBtn->GetEnabled());
}

// Both pages are loaded before the change, so each reply has to take a row off one list and add it
// to the other: Scheduled goes from 4 to 1 and Active from 3 to 6.
TEST_F(ReserveItemsLoopback, AllOccurrencesActivateEachListOnceAndTheRowsMove)
{
    TCircRsrvActivateForm* form = Open(TCircRsrvActivateForm::kActivePage);
    ShowReserveItems(desk_->Connection(), TCircRsrvActivateForm::kScheduledPage);
    const std::string barcode = desk_->ThreeListBarcode();
    form->ScheduledItemBarcodeEdit->SetText(barcode);
    ASSERT_TRUE(form->ActivateBtn->GetEnabled());
    // The answer is queued first because the question comes up, and has to be answered, inside the
    // click.
    Responder().ExpectMessage(mrAll, TMsgDlgType::mtWarning,
                              "This item occurs on multiple reserve lists.  Do you want to activate all occurrences "
                              "of this item, or this item only?");
    form->ActivateBtnClick(nullptr);
    Responder().VerifyAndClear();
    // The flag must be down again once the last course is done, or a later single change could be
    // taken for part of the run.
    EXPECT_FALSE(form->AllOccurrences());
    EXPECT_EQ(Count(Column(form->ScheduledItems, 0), barcode), 0);
    EXPECT_EQ(Count(Column(form->ActiveItems, 0), barcode), 3);
    EXPECT_EQ(form->ActiveEntries().size(), 6u);
    EXPECT_EQ(form->ScheduledEntries().size(), 1u);
    EXPECT_EQ(form->DeActiveLabel->GetCaption(), "Total: 1");
    // At the server each list's entry began today.
    const std::string today = FormatDateTime("yyyymmdd", Now());
    // A desk row reads course:start date:archived flag. The comparison covers the order too, here
    // by course.
    EXPECT_EQ(desk_->Rows(barcode), (std::vector<std::string>{"ART-110:" + today + ":0", "HIST-101:" + today + ":0",
                                                              "MUS-120:" + today + ":0"}));
}

TEST_F(ReserveItemsLoopback, ThisItemChangesTheBarcodesFirstRowOnly)
{
    TCircRsrvActivateForm* form = Open(TCircRsrvActivateForm::kScheduledPage);
    const std::string barcode = desk_->ThreeListBarcode();
    // A later row of the barcode is the one clicked.
    int first = -1, last = -1;
    // Finds the barcode's first and last rows. With no match both stay -1 and with one match they
    // are equal, so the assertion after the loop demands at least two rows.
    for (int row = 0; row < form->ScheduledItems->GetItems().GetCount(); ++row)
        if (form->ScheduledItems->GetCell(row, 0) == barcode) {
            if (first < 0) first = row;
            last = row;
        }
    ASSERT_GT(last, first);

    // Read before the change, since the row it comes from is about to leave the list.
    const std::string firstCourse = form->ScheduledItems->GetCell(first, 2);
    // Selecting the last row sets up the conflict: the command must go by the barcode's first row,
    // not by the selection.
    form->ScheduledItems->SetItemIndex(last);
    form->ScheduledItemBarcodeEdit->SetText(barcode);
    Responder().ExpectMessage(mrThisItem, TMsgDlgType::mtWarning, "");
    form->ActivateBtnClick(nullptr);
    Responder().VerifyAndClear();
    EXPECT_EQ(Count(Column(form->ScheduledItems, 0), barcode), 2);
    // The fourth scheduled row, which belongs to another item, is also for ART-110. If the
    // activated row was ART-110, that one is left; any other course drops to 0.
    EXPECT_EQ(Count(Column(form->ScheduledItems, 2), firstCourse), firstCourse == "ART-110" ? 1 : 0);
    const std::string today = FormatDateTime("yyyymmdd", Now());
    int activated = 0;
    // Looks for today's date between the colons, then takes the text before the first colon as the
    // course.
    for (const std::string& row : desk_->Rows(barcode))
        if (row.find(":" + today + ":") != std::string::npos) {
            ++activated;
            EXPECT_EQ(row.substr(0, row.find(':')), firstCourse);
        }
    // Without this count the loop would also pass if no row had been activated.
    EXPECT_EQ(activated, 1);
    // Cancel sends nothing. (The response put the selected row's barcode
    // into the edit.)
    form->ScheduledItemBarcodeEdit->SetText(barcode);
    // Two rows still have the barcode, so the question comes up again.
    Responder().ExpectMessage(mrCancel, TMsgDlgType::mtWarning, "");
    form->ActivateBtnClick(nullptr);
    Responder().VerifyAndClear();
    EXPECT_EQ(Count(Column(form->ScheduledItems, 0), barcode), 2);
}

// This item has a single scheduled row, so the question about all occurrences doesn't arise and
// the one window to answer is the message display.
TEST_F(ReserveItemsLoopback, ADeclinedQuestionChangesNothingAndAnAcceptedOneActivates)
{
    TCircRsrvActivateForm* form = Open(TCircRsrvActivateForm::kScheduledPage);
    const std::string barcode = desk_->MonthAheadBarcode();
    const std::vector<std::string> before = desk_->Rows(barcode);
    ASSERT_EQ(before.size(), 1u);
    form->ScheduledItemBarcodeEdit->SetText(barcode);
    std::vector<std::string> shown;
    // The messages are copied out while the window is open. The lambda writes to shown by
    // reference during the click, so shown must outlive it.
    Responder().ExpectForm("TCircMessageDisplayForm", [&](TForm& window) {
        shown = static_cast<TCircMessageDisplayForm&>(window).GetMessages();
        window.SetModalResult(mrCancel);
    });
    form->ActivateBtnClick(nullptr);
    Responder().VerifyAndClear();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown.front().find("more than a week"), std::string::npos) << shown.front();
    EXPECT_EQ(desk_->Rows(barcode), before);
    EXPECT_EQ(Count(Column(form->ScheduledItems, 0), barcode), 1);

    // The barcode is still in the edit after the refusal, so the second click repeats the same
    // request. Pending state left from the declined one must not block it.
    Responder().ExpectForm("TCircMessageDisplayForm", mrYes);
    form->ActivateBtnClick(nullptr);
    Responder().VerifyAndClear();
    EXPECT_EQ(Count(Column(form->ScheduledItems, 0), barcode), 0);
    EXPECT_NE(desk_->Rows(barcode), before);
    // The active page, loaded only now, lists the activated item once.
    form->LoadList(TCircRsrvActivateForm::kActivePage);
    // Active was not loaded when the item moved, so its row has to come from the search alone.
    // Adding it for the reply as well would give 2.
    EXPECT_EQ(Count(Column(form->ActiveItems, 0), barcode), 1);
}

TEST_F(ReserveItemsLoopback, ALentItemStaysAndEnterDeletesWithDeleteChosen)
{
    TCircRsrvActivateForm* form = Open(TCircRsrvActivateForm::kActivePage);
    const std::string lent = desk_->LentBarcode();
    ASSERT_FALSE(lent.empty());
    form->ActiveItemNumEdit->SetText(lent);
    // The client's text once, as the program shows a diagnostic (the server
    // sends no particulars for it).
    SetDiagnosticMessageFormatter([](const IDiagnostic& diagnostic) { return FormatDiagnostic(diagnostic); });
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "Sorry, this transaction cannot be completed because the reserve item is checked out. ");
    form->ArchiveBtnClick(nullptr);
    Responder().VerifyAndClear();
    // The formatter is set outside the fixture and TearDown doesn't restore it, so it is cleared
    // here to keep it from later tests.
    SetDiagnosticMessageFormatter(nullptr);
    EXPECT_EQ(Count(Column(form->ActiveItems, 0), lent), 1);
    // The last character is the archived flag; '0' means the refused request left the entry
    // active.
    EXPECT_EQ(desk_->Rows(lent).front().back(), '0');

    // Enter in the edit reaches Archive, which deletes while "Delete" is chosen.
    const std::string item = desk_->FreeActiveBarcode();
    form->ArchiveDeleteRadios->SetItemIndex(1);
    form->ActiveItemNumEdit->SetText(item);
    form->ActiveItemNumEdit->SetFocus();
    // A variable rather than a constant, because the handler may change the key it is given; it is
    // set again before the second Enter.
    TKey enter = vk::Return;
    form->ActiveItemNumEdit->OnKeyDown(form->ActiveItemNumEdit, enter, {});
    EXPECT_EQ(Count(Column(form->ActiveItems, 0), item), 0);
    // Deleting leaves no row at the desk, whereas archiving keeps the row with its flag set.
    EXPECT_TRUE(desk_->Rows(item).empty());
    // Three rows less the deleted one; the lent item is still among the two.
    EXPECT_EQ(form->ActiveLabel->GetCaption(), "Total: 2");

    // An unknown barcode on Enter is refused before anything is sent.
    form->ActiveItemNumEdit->SetText("NO-SUCH-ITEM");
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError, "Sorry, you must first specify a valid item barcode");
    enter = vk::Return;
    form->ActiveItemNumEdit->OnKeyDown(form->ActiveItemNumEdit, enter, {});
    Responder().VerifyAndClear();
}

TEST_F(ReserveItemsLoopback, ArchivingMovesTheItemOffThePage)
{
    TCircRsrvActivateForm* form = Open(TCircRsrvActivateForm::kActivePage);
    const std::string item = desk_->FreeActiveBarcode();
    form->ActiveItemNumEdit->SetText(item);
    // No dialog answer is queued: the item is on one list and not lent, so archiving must go
    // through without a question.
    form->ArchiveBtnClick(nullptr);
    EXPECT_EQ(Count(Column(form->ActiveItems, 0), item), 0);
    ASSERT_EQ(desk_->Rows(item).size(), 1u);
    EXPECT_EQ(desk_->Rows(item).front().back(), '1');
    // Double-click shows the selected entry's lines with its list.
    form->ActiveItems->SetItemIndex(0);
    // The sender is null, so the handler has to find the list from the window's own state.
    form->ReserveItemsDblClick(nullptr);
    TCircInfoForm* info = CurrentCircInfoForm();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->GetVisible());
    // View Reserves opens the row's item's lists, the item selected.
    form->RsrvMenu->OnPopup(form->RsrvMenu);
    // Checked after OnPopup, which is where the menu items are brought into line with the selected
    // row.
    ASSERT_TRUE(form->ViewReservesMenuItem->GetEnabled());
    const std::string barcode = form->ActiveItems->GetCell(0, 0);
    form->ViewReservesMenuItem->Click();
    TCircReservesForm* reserves = nullptr;
    for (TForm* f : Screen().GetForms())
        if (auto* r = dynamic_cast<TCircReservesForm*>(f); r && r->GetVisible()) reserves = r;
    ASSERT_NE(reserves, nullptr);
    EXPECT_EQ(reserves->GetMarkedBarcode(), barcode);
    // TearDown passes over this window type, so it is released here, before the desk goes.
    reserves->Release();
}

}  // namespace
}  // namespace halvex
