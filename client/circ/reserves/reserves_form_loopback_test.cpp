// "View Reserves" and "Reserves Access" against the stand-in's desk over a
// real connection: a course opened twice leaves one window; by item every
// list shows the item selected; Reserves Access by instructor with
// "Archived" ticked; deleting the only list after the server's question,
// and a declined question keeping the server's list; a run of item
// archives one request after the other and stopping at a refusal; the
// location sort putting the desk's own location first; a list created with
// its instructors and two items scanned onto it, a refused create
// reopening with what was typed, the open patron as the first instructor
// with "AutoPopulateBarcode", past dates asked about, and a modify of
// several items sending only what was set.

#include <gtest/gtest.h>

#include <algorithm>

#include "client/circ/desk/circ_info_form.h"
#include "client/circ/desk/circ_message_display.h"
#include "client/circ/patron_info/circ_pat_info_form.h"
#include "client/circ/patron_info/circ_pat_info_test_support.h"
#include "client/circ/reserves/reserves_form.h"
#include "client/circ/reserves/reserves_test_support.h"
#include "client/circ/reserves/rsrv_access_form.h"
#include "client/circ/reserves/rsrv_dialogs.h"
#include "client/protocol/circ/checkout_messages.h"
#include "client/protocol/circ/circ_response.h"
#include "client/parameters/circulation_parameters.h"
#include "client/protocol/circ/reserve_messages.h"
#include "client/protocol/connection/connection.h"
#include "components/halvex_list_view.h"
#include "components/multi_column_list_box.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/date_time.h"
#include "utilities/settings/circ_registry.h"
#include "utilities/testing/temporary_user_folders.h"

namespace halvex {
namespace {

using reserves_testing::TReservesDesk;
using namespace ui;
using namespace ui::testing;

// Drives the reserves windows end to end: the fixture starts a fresh desk for a test, the test
// opens windows on the desk's connection and calls their handlers, then checks both what the
// window shows and what the desk's tables hold. Modal dialogs and message boxes are answered from
// a queue on Responder, so the answers must be queued before the call that raises the dialog.
// Modeless windows outlive the call that opens them and are found again through Screen or the
// Current... functions. Whatever a test leaves open is released in TearDown while the desk still
// exists.
class ViewReservesLoopback : public TUiTest {
protected:
    void SetUp() override
    {
        // The base comes first, then the classes, then the desk; TearDown undoes this in reverse,
        // with the windows going before the desk and the base last.
        TUiTest::SetUp();
        RegisterCirculationClasses();
        desk_ = std::make_unique<TReservesDesk>();
    }
    void TearDown() override
    {
        // Catches answers a test queued and did not verify itself, so that an expected dialog that
        // stayed away fails this test and does not leak into the next one.
        Responder().VerifyAndClear();
        // Release leaves the destruction to the event loop, as in the VCL, so the form list does
        // not shrink while it is walked. Only these four kinds are collected here; a test that
        // opens another kind, such as the patron window or the dialog for a new list, has to
        // release it itself.
        for (TForm* form : Screen().GetForms())
            if (dynamic_cast<TCircReservesForm*>(form) || dynamic_cast<TCircInfoForm*>(form) ||
                dynamic_cast<TCircRsrvAccessForm*>(form) || dynamic_cast<TCircRsrvItemForm*>(form))
                form->Release();
        // The released forms are really destroyed here. This must come before the desk is reset,
        // because the forms were opened on the desk's connection.
        ProcessEvents();
        desk_.reset();
        TUiTest::TearDown();
    }
    // Counts visible reserves windows only, so a window that is already hidden but not yet
    // destroyed does not disturb a check for a single window.
    static std::vector<TCircReservesForm*> Windows()
    {
        std::vector<TCircReservesForm*> found;
        for (TForm* form : Screen().GetForms())
            if (auto* w = dynamic_cast<TCircReservesForm*>(form); w && w->GetVisible()) found.push_back(w);
        return found;
    }
    // The barcodes come in row order from top to bottom, not in the order they were selected. The
    // archive test relies on this to learn which row a run reaches first.
    static std::vector<std::string> SelectedBarcodes(TCircReservesForm& form)
    {
        std::vector<std::string> barcodes;
        TListItems& items = form.ItemsListView->GetItems();
        for (int i = 0; i < items.GetCount(); ++i)
            if (items.GetItem(i)->GetSelected()) barcodes.push_back(form.ItemOf(items.GetItem(i))->ItemBarcode);
        return barcodes;
    }
    // Sets the state of every row, so an earlier selection is cleared as well. An empty list
    // deselects everything, and a barcode that is not in the window is passed over without an
    // error.
    static void SelectOnly(TCircReservesForm& form, const std::vector<std::string>& barcodes)
    {
        TListItems& items = form.ItemsListView->GetItems();
        for (int i = 0; i < items.GetCount(); ++i) {
            const std::string& barcode = form.ItemOf(items.GetItem(i))->ItemBarcode;
            items.GetItem(i)->SetSelected(std::find(barcodes.begin(), barcodes.end(), barcode) != barcodes.end());
        }
    }
    // The flag belongs to the item's entry on HIST-101, not to the item, since one item can be on
    // several lists with a different state on each.
    int64_t Archived(const std::string& barcode)
    {
        return desk_->Number("SELECT c.archived FROM course_items c JOIN items i ON i.id = c.item JOIN courses k"
                             " ON k.id = c.course WHERE k.code = 'HIST-101' AND i.barcode = ?",
                             barcode);
    }

    // Held by pointer so that the desk starts after the base's SetUp and ends before the base's
    // TearDown. A plain member would be built before the first and outlive the second.
    std::unique_ptr<TReservesDesk> desk_;
};

TEST_F(ViewReservesLoopback, ACourseOpenedTwiceLeavesOneWindow)
{
    TCircReservesForm* first = ShowReserves(desk_->Connection(), 210, "HIST-101", false);
    ASSERT_NE(first, nullptr);
    // rfind with position 0 matches only at the very start, so this is a prefix test and whatever
    // follows "(Current)" in the caption is left open.
    EXPECT_EQ(first->GetCaption().rfind("View Reserves - Course: HIST-101 (Current)", 0), 0u) << first->GetCaption();
    ASSERT_EQ(first->CourseListBox->GetItems().GetCount(), 1);
    EXPECT_EQ(first->CourseListBox->GetCell(0, 3), "Archer, Ann; Baker, Bo");
    EXPECT_EQ(first->ItemsListView->GetItems().GetCount(), 4);
    EXPECT_EQ(first->ItemsTotalLabel->GetCaption(), "Total: 4");
    EXPECT_TRUE(first->CourseDeleteBtn->GetEnabled());
    TCircReservesForm* second = ShowReserves(desk_->Connection(), 210, "HIST-101", false);
    ASSERT_NE(second, nullptr);
    ProcessEvents();
    // Compares against the second pointer only. The first window may have been destroyed while the
    // events ran, so first must not be dereferenced from here on.
    EXPECT_EQ(Windows(), std::vector<TCircReservesForm*>{second});
}

TEST_F(ViewReservesLoopback, ByItemEveryListShowsItSelected)
{
    const std::string barcode = desk_->ThreeListBarcode();
    // Here the search is by item: 127 goes with an item barcode, where 210 in the other tests goes
    // with a course code. The answer therefore holds three courses, one for each list the item is
    // on.
    TCircReservesForm* form = ShowReserves(desk_->Connection(), 127, barcode, false);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->GetMarkedBarcode(), barcode);
    ASSERT_EQ(form->CourseListBox->GetItems().GetCount(), 3);
    for (int row = 0; row < 3; ++row) {
        form->CourseListBox->SetItemIndex(row);
        // Setting the index from code does not count as a click, so the handler of the inner list
        // is called by hand. It is what makes the window show the items of the row just chosen.
        form->CourseListBox->GetList().OnClick(&form->CourseListBox->GetList());
        // Choosing another course changes the items shown, so the selection has to be made anew
        // from the marked barcode for each of the three rows.
        EXPECT_EQ(SelectedBarcodes(*form), std::vector<std::string>{barcode}) << form->CourseListBox->GetCell(row, 0);
    }
}

TEST_F(ViewReservesLoopback, AccessByInstructorWithArchivedOpensTheArchivedLists)
{
    const std::string item = desk_->FreeActiveBarcode();
    // The item comes from FreeActiveBarcode, which leaves out items on more than one list. The
    // update therefore archives exactly one entry, and that is why the archived view below must
    // hold one item.
    desk_->Number("UPDATE course_items SET archived = 1 WHERE item = (SELECT id FROM items WHERE barcode = ?)", item);
    TCircRsrvAccessForm* access = ShowReservesAccess(desk_->Connection());
    ASSERT_NE(access, nullptr);
    EXPECT_TRUE(access->CourseRadio->GetChecked());
    // Nothing can be sent until a number is typed: OK is off in the fresh dialog and is expected
    // on only after the edit is filled below.
    EXPECT_FALSE(access->OKBtn->GetEnabled());
    access->InstructorRadio->SetChecked(true);
    EXPECT_EQ(access->NumberLabel->GetCaption(), "Instructor Barcode:");
    access->ArchivedRadio->SetChecked(true);
    access->NumberEdit->SetText("I-0001");
    ASSERT_TRUE(access->OKBtn->GetEnabled());
    EXPECT_EQ(access->UseAttribute(), 126);
    access->OKBtnClick(nullptr);
    // The dialog's handler opens the window itself and hands back no pointer, so the window is
    // looked up among the visible ones.
    const auto windows = Windows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows.front()->GetCaption().rfind("View Reserves - Instructor: I-0001 (Archive)", 0), 0u)
        << windows.front()->GetCaption();
    ASSERT_EQ(windows.front()->ItemsListView->GetItems().GetCount(), 1);
    EXPECT_EQ(SelectedBarcodes(*windows.front()), std::vector<std::string>{item});
}

TEST_F(ViewReservesLoopback, ADeclinedDeleteKeepsTheListAndAnAcceptedOneEmptiesTheWindow)
{
    TCircReservesForm* form = ShowReserves(desk_->Connection(), 210, "MUS-120", false);
    ASSERT_NE(form, nullptr);
    std::vector<std::string> shown;
    // Two questions come in this order: the client's own, before anything is sent, and then the
    // server's, shown in the message display because the list still has an item. The first is
    // accepted and the second declined, so it is the second answer that keeps the list.
    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Delete the selected reserve list?");
    Responder().ExpectForm("TCircMessageDisplayForm", [&](TForm& window) {
        shown = static_cast<TCircMessageDisplayForm&>(window).GetMessages();
        window.SetModalResult(mrCancel);
    });
    // The handler returns only after both dialogs have been answered, so the captured texts and
    // the desk's tables can be checked right after it.
    form->CourseDeleteBtnClick(nullptr);
    Responder().VerifyAndClear();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown.front().find("still has items"), std::string::npos);
    // Checked on the desk as well as in the window, since a window that merely kept its old rows
    // would look the same after a list had been deleted.
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM courses WHERE code = 'MUS-120'"), 1);
    ASSERT_EQ(form->CourseListBox->GetItems().GetCount(), 1);
    EXPECT_EQ(form->ItemsListView->GetItems().GetCount(), 1);

    Responder().ExpectMessage(mrYes, TMsgDlgType::mtConfirmation, "Delete the selected reserve list?");
    Responder().ExpectForm("TCircMessageDisplayForm", mrYes);
    form->CourseDeleteBtnClick(nullptr);
    Responder().VerifyAndClear();
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM courses WHERE code = 'MUS-120'"), 0);
    // Deleting the last list leaves the window open but empty. With no course and no item to act
    // on, the buttons below must be off.
    EXPECT_TRUE(form->GetVisible());
    EXPECT_EQ(form->CourseListBox->GetItems().GetCount(), 0);
    EXPECT_EQ(form->ItemsListView->GetItems().GetCount(), 0);
    for (TButton* b : {form->CourseDeleteBtn, form->CourseArchiveBtn, form->ItemDeleteBtn, form->ItemArchiveBtn,
                       form->SelectAllBtn})
        EXPECT_FALSE(b->GetEnabled()) << b->GetName();
}

TEST_F(ViewReservesLoopback, AnItemRunGoesRowByRowAndStopsAtARefusal)
{
    TCircReservesForm* form = ShowReserves(desk_->Connection(), 210, "HIST-101", false);
    ASSERT_NE(form, nullptr);
    const std::string lent = desk_->LentBarcode();
    std::vector<std::string> others;
    for (int i = 0; i < form->ItemsListView->GetItems().GetCount(); ++i) {
        const std::string barcode = form->ItemOf(form->ItemsListView->GetItems().GetItem(i))->ItemBarcode;
        if (barcode != lent) others.push_back(barcode);
    }
    // HIST-101 shows four rows and one of them is lent, which leaves three. The indexes 0 to 2
    // used below depend on this.
    ASSERT_EQ(others.size(), 3u);
    // Two free items archived, one request after the other.
    SelectOnly(*form, {others[0], others[1]});
    form->ItemArchiveBtnClick(nullptr);
    EXPECT_EQ(Archived(others[0]), 1);
    EXPECT_EQ(Archived(others[1]), 1);
    // An archived item leaves the current list, so four rows less the two archived make two, and
    // the total label has to follow.
    EXPECT_EQ(form->ItemsListView->GetItems().GetCount(), 2);
    EXPECT_EQ(form->ItemsTotalLabel->GetCaption(), "Total: 2");

    // The lent item refuses: the run stops and names what it left.
    SelectOnly(*form, {lent, others[2]});
    // The run follows the row order, so what a refusal leaves behind depends on whether the lent
    // row stands above or below the free one. The test reads the order from the window and does
    // not assume it.
    const bool lentFirst = SelectedBarcodes(*form).front() == lent;
    Responder().ExpectForm("TCircMessageDisplayForm", mrOk);
    if (!lentFirst) Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "");
    else Responder().ExpectMessage(mrOk, TMsgDlgType::mtInformation, "The items not changed:\n" + lent + "\n" + others[2]);
    if (!lentFirst) {
        // The free item went first and is archived; the lent one alone is left.
        Responder().VerifyAndClear();
        Responder().ExpectForm("TCircMessageDisplayForm", mrOk);
    }
    form->ItemArchiveBtnClick(nullptr);
    Responder().VerifyAndClear();
    EXPECT_EQ(Archived(lent), 0);
    // With the lent row first, the run stops before others[2] is sent: it stays unarchived and two
    // rows remain. With the lent row second, others[2] has already been archived and only the lent
    // row remains.
    EXPECT_EQ(Archived(others[2]), lentFirst ? 0 : 1);
    EXPECT_EQ(form->ItemsListView->GetItems().GetCount(), lentFirst ? 2 : 1);
}

TEST_F(ViewReservesLoopback, SortingByLocationPutsTheDesksOwnFirst)
{
    // One item at the Branch Library: alphabetically before "Main Library".
    desk_->Number("UPDATE course_items SET location = 10001 WHERE rowid = (SELECT MIN(c.rowid) FROM course_items c"
                  " JOIN courses k ON k.id = c.course WHERE k.code = 'HIST-101')");
    // Opened after the update, so that the window loads the changed location.
    TCircReservesForm* form = ShowReserves(desk_->Connection(), 210, "HIST-101", false);
    ASSERT_NE(form, nullptr);
    // Column 3 is the location. The row's caption takes column 0, so the same column is subitem 2
    // in the checks below.
    form->ItemsColumnClick(3);
    TListItems& items = form->ItemsListView->GetItems();
    ASSERT_EQ(items.GetCount(), 4);
    const std::string here = items.GetItem(0)->GetSubItems().Get(2);
    EXPECT_EQ(here, desk_->Connection()->GetCirculationParameters().GetLocationName(
                        desk_->Connection()->GetCirculationParameters().GetLocation()));
    // One of the four rows was moved, so rows 0 to 2 are at the desk's own location and row 3 is
    // the other one. A purely alphabetical sort would put the moved row at the top and fail both
    // checks.
    EXPECT_NE(items.GetItem(3)->GetSubItems().Get(2), here);
    // Again: descending, the other location first.
    form->ItemsColumnClick(3);
    // A second click on the same column turns the order round, and the rule about the desk's own
    // location turns with it: the moved row is now at index 0.
    EXPECT_TRUE(form->GetDescending());
    EXPECT_NE(items.GetItem(0)->GetSubItems().Get(2), here);
}

TEST_F(ViewReservesLoopback, ALinkAddressShowsAnIconAndOpensOnlyAsAWebAddress)
{
    // The demo gives one HIST-101 item its reading list online.
    const std::string linked = desk_->Texts("SELECT i.barcode FROM course_items c JOIN items i ON i.id = c.item"
                                            " WHERE c.link <> ''").at(0);
    const std::string plain = desk_->Texts("SELECT i.barcode FROM course_items c JOIN items i ON i.id = c.item"
                                           " JOIN courses k ON k.id = c.course WHERE k.code = 'HIST-101' AND c.link = ''"
                                           " ORDER BY i.barcode").at(0);
    std::vector<std::string> opened;
    // Stands in for the desktop, so no browser is started and the exact address passed on can be
    // compared. Returning true reports the address as opened.
    SetShellOpenHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    struct Case {
        const char* link;  // nullptr: the demo's own
        TKey key;
        // The address is compared as it is passed on, not as it was stored: a scheme stored as
        // "HTTP" is expected to arrive as "http".
        const char* opens;  // the address the desktop gets; nullptr: refused
    } cases[] = {
        {nullptr, vk::Return, "https://library.example.org/reserves/hist-101"},
        {"HTTP://library.example.org/a", vk::Space, "http://library.example.org/a"},
        {"file:///etc/passwd", vk::Return, nullptr},
        {"javascript:alert(1)", vk::Return, nullptr},
        {"/usr/bin/xterm", vk::Space, nullptr},
    };
    // The case without a link of its own has to come first, because the later ones overwrite the
    // demo's address in the table and nothing restores it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link ? c.link : "demo");
        opened.clear();
        // Finds the same entry in each round, since every replacement is itself not empty. The
        // update comes before the window is opened, because the window shows what it loaded then.
        if (c.link) desk_->Number("UPDATE course_items SET link = ? WHERE link <> ''", std::string(c.link));
        TCircReservesForm* form = ShowReserves(desk_->Connection(), 210, "HIST-101", false);
        ASSERT_NE(form, nullptr);
        TListItems& items = form->ItemsListView->GetItems();
        for (int i = 0; i < items.GetCount(); ++i)
            EXPECT_EQ(items.GetItem(i)->GetImageIndex(), form->ItemOf(items.GetItem(i))->ItemBarcode == linked ? 0 : -1);
        // Two rows: nothing opens.
        SelectOnly(*form, {linked, plain});
        PressKey(form->ItemsListView, c.key);
        EXPECT_TRUE(opened.empty());
        SelectOnly(*form, {linked});
        // A refused address must tell the user so with a message; a key press that did nothing at
        // all would fail here.
        if (!c.opens) Responder().ExpectMessage(mrOk);
        PressKey(form->ItemsListView, c.key);
        Responder().VerifyAndClear();
        if (c.opens) EXPECT_EQ(opened, std::vector<std::string>{c.opens});
        else EXPECT_TRUE(opened.empty());
        // A row without a link address: a double-click does nothing.
        SelectOnly(*form, {plain});
        form->ItemsDblClick(nullptr);
        // The count still includes the key press before it: 1 where the address was opened and 0
        // where it was refused. The double-click on the plain row must add nothing.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        form->Release();
        ProcessEvents();
    }
    // The handler refers to the local vector, so it must be taken out before that vector goes
    // away.
    SetShellOpenHandler(nullptr);
}

TEST_F(ViewReservesLoopback, TheMainMenuShowsTheEntriesOfTheLastActiveWindow)
{
    auto* main = new TForm(&Application());
    auto* bar = new TMainMenu(main);
    auto* file = new TMenuItem(bar);
    file->SetCaption("&File");
    bar->GetItems()->Add(file);
    main->SetMenu(bar);
    Application().SetMainForm(main);
    const auto shown = [bar] {
        std::vector<std::string> captions;
        for (TMenuItem* item : bar->GetShownItems()) captions.push_back(item->GetCaption());
        return captions;
    };
    TCircReservesForm* course = ShowReserves(desk_->Connection(), 210, "HIST-101", false);
    TCircReservesForm* item = ShowReserves(desk_->Connection(), 127, desk_->ThreeListBarcode(), false);
    ASSERT_NE(course, nullptr);
    ASSERT_NE(item, nullptr);
    // Activation is raised by hand, so the test decides the order itself. The item window comes
    // last, and its entries are the ones the main menu must show.
    course->OnActivate(course);
    item->OnActivate(item);
    EXPECT_EQ(shown(), (std::vector<std::string>{"&File", "&View Reserves"}));
    // Both windows bring an entry with the same caption, so the captions alone cannot tell whose
    // is shown; IsMerged does.
    EXPECT_TRUE(bar->IsMerged(item->ViewReservesMenu));
    EXPECT_FALSE(bar->IsMerged(course->ViewReservesMenu));

    // Opening the entry enables by the focused row; Info acts on that window.
    course->OnActivate(course);
    // Opening the entry is the moment its subentries are switched on or off, so this handler has
    // to run again after each change of selection.
    course->ViewReservesMainMenuItem->OnClick(course->ViewReservesMainMenuItem);
    EXPECT_TRUE(course->InfoMainMenuItem->GetEnabled());
    EXPECT_TRUE(course->AuditTrailMainMenuItem->GetEnabled());
    course->InfoMainMenuItem->Click();
    TCircInfoForm* info = CurrentCircInfoForm();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->GetVisible());
    // With no row selected, the entries that need an item must go off, but only once the entry is
    // opened again.
    SelectOnly(*course, {});
    course->ViewReservesMainMenuItem->OnClick(course->ViewReservesMainMenuItem);
    for (TMenuItem* entry : {course->ItemRecordMainMenuItem, course->InfoMainMenuItem, course->PatronActivityMainMenuItem})
        EXPECT_FALSE(entry->GetEnabled()) << entry->GetCaption();

    // The windows gone take their entries along.
    course->Release();
    item->Release();
    ProcessEvents();
    EXPECT_EQ(shown(), std::vector<std::string>{"&File"});
    // Cleared before the form is released, so that the application does not keep a pointer to a
    // destroyed main form.
    Application().SetMainForm(nullptr);
    main->Release();
    ProcessEvents();
}

TEST_F(ViewReservesLoopback, TheLogAndTheAuditTrailAreSearchedForTheSelectedItem)
{
    auto links = std::make_shared<patinfo_testing::TRecordingPatronInfoLinks>();
    // The links are shared by the whole program, not held by this window. They are set back to
    // null below so that later tests do not record into this object.
    SetPatronInfoLinks(links);
    TCircReservesForm* form = ShowReserves(desk_->Connection(), 210, "HIST-101", false);
    ASSERT_NE(form, nullptr);
    const std::string barcode = form->ItemOf(form->ItemsListView->GetItems().GetItem(0))->ItemBarcode;
    SelectOnly(*form, {barcode});
    form->TransactionLogMenuItem->Click();
    form->AuditTrailMenuItem->Click();
    EXPECT_EQ(links->Calls, (std::vector<std::string>{"log " + barcode + " ", "audit " + barcode + " "}));
    SetPatronInfoLinks(nullptr);
    form->Release();
    ProcessEvents();
}

TEST_F(ViewReservesLoopback, InfoShowsTheListAndTheItem)
{
    TCircReservesForm* form = ShowReserves(desk_->Connection(), 210, "HIST-101", false);
    ASSERT_NE(form, nullptr);
    form->ShowInfoWindow(nullptr);
    TCircInfoForm* info = CurrentCircInfoForm();
    // The info window is left open on purpose; TearDown releases it together with the reserves
    // window.
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->GetVisible());
}

TEST_F(ViewReservesLoopback, AListIsCreatedAndTwoItemsScannedOntoIt)
{
    Responder().ExpectForm("TCircRsrvAddForm", [](TForm& window) {
        auto& dialog = static_cast<TCircRsrvAddForm&>(window);
        EXPECT_FALSE(dialog.OKBtn->GetEnabled());
        // Three entries with P0001 repeated must give two rows. The desk is asked afterwards too,
        // and there the new course must also have two instructors.
        for (const char* barcode : {"P0001", "P0002", "P0001"}) {
            dialog.InstructorEdit->SetText(barcode);
            dialog.AddButtonClick(nullptr);
        }
        // Typed twice, listed once.
        EXPECT_EQ(dialog.InstructorListBox->GetItems().GetCount(), 2);
        dialog.CourseEdit->SetText("GEO-300");
        // A course code and instructors are not enough: OK stays off until there is a title as
        // well.
        EXPECT_FALSE(dialog.OKBtn->GetEnabled());
        dialog.TitleEdit->SetText("Maps and Places");
        ASSERT_TRUE(dialog.OKBtn->GetEnabled());
        dialog.OKBtnClick(nullptr);
    });
    CreateReserveList(desk_->Connection());
    Responder().VerifyAndClear();
    // After a successful create no typed header may be left pending, since a pending one is what a
    // reopened dialog is filled from.
    EXPECT_EQ(PendingReserveHeader(), nullptr);
    const auto windows = Windows();
    ASSERT_EQ(windows.size(), 1u);
    TCircReservesForm* form = windows.front();
    ASSERT_EQ(form->CourseListBox->GetItems().GetCount(), 1);
    EXPECT_EQ(form->CourseListBox->GetCell(0, 0), "GEO-300");
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM course_instructors p JOIN courses k ON k.id = p.course"
                            " WHERE k.code = 'GEO-300'"),
              2);

    // Add: one barcode after the other in the modeless dialog.
    form->ItemAddBtnClick(nullptr);
    TCircRsrvItemForm* add = CurrentAddReserveItemForm();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->GetMode(), TCircRsrvItemForm::kCreate);
    // Takes items that are on no list and not lent, so that neither a question about another list
    // nor a refusal interrupts the two scans.
    const auto free = desk_->Texts("SELECT barcode FROM items WHERE id NOT IN (SELECT item FROM course_items)"
                                   " AND id NOT IN (SELECT item FROM loans WHERE returned_at IS NULL) ORDER BY id LIMIT 2");
    ASSERT_EQ(free.size(), 2u);
    // A period from today to 30 days ahead has not elapsed, so the warning about past dates stays
    // away.
    add->BeginEdit->SetDate(Date());
    add->EndEdit->SetDate(Date() + 30);
    for (const std::string& barcode : free) {
        add->ItemNumEdit->SetText(barcode);
        add->OKBtnClick(nullptr);
        // The barcode field is emptied after each item is added while the dialog stays open, ready
        // for the next scan.
        EXPECT_EQ(add->ItemNumEdit->GetText(), "");
    }
    EXPECT_EQ(form->ItemsListView->GetItems().GetCount(), 2);
    EXPECT_EQ(form->ItemsTotalLabel->GetCaption(), "Total: 2");
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM course_items c JOIN courses k ON k.id = c.course WHERE k.code = 'GEO-300'"),
              2);
}

TEST_F(ViewReservesLoopback, ARefusedCreateReopensTheDialogWithWhatWasTyped)
{
    Responder().ExpectForm("TCircRsrvAddForm", [](TForm& window) {
        auto& dialog = static_cast<TCircRsrvAddForm&>(window);
        dialog.InstructorEdit->SetText("P0001");
        dialog.AddButtonClick(nullptr);
        dialog.CourseEdit->SetText("HIST-101");
        dialog.SectionEdit->SetText("A");
        dialog.TitleEdit->SetText("A second history course");
        dialog.OKBtnClick(nullptr);
    });
    // The server's refusal appears between the two dialogs. The queue must hold the dialog, the
    // message and the dialog again in just this order.
    Responder().ExpectMessage(mrOk);
    Responder().ExpectForm("TCircRsrvAddForm", [](TForm& window) {
        auto& dialog = static_cast<TCircRsrvAddForm&>(window);
        EXPECT_EQ(dialog.CourseEdit->GetText(), "HIST-101");
        EXPECT_EQ(dialog.SectionEdit->GetText(), "A");
        EXPECT_EQ(dialog.TitleEdit->GetText(), "A second history course");
        ASSERT_EQ(dialog.InstructorListBox->GetItems().GetCount(), 1);
        EXPECT_EQ(dialog.InstructorListBox->GetItems().Get(0), "P0001");
        // Cancelling ends the retry. The checks below then find no pending header, still one
        // HIST-101 on the desk and no window opened.
        window.SetModalResult(mrCancel);
    });
    CreateReserveList(desk_->Connection());
    Responder().VerifyAndClear();
    EXPECT_EQ(PendingReserveHeader(), nullptr);
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM courses WHERE code = 'HIST-101'"), 1);
    EXPECT_TRUE(Windows().empty());
}

TEST_F(ViewReservesLoopback, TheListDialogLeavesBlankInstructorsOut)
{
    auto* dialog = Create<TCircRsrvAddForm>(&Application());
    TXarReserveReqListData header;
    // Both kinds of blank are tried, a name of spaces only and an empty one, placed before and
    // after the real one. Only the one in the middle may reach the list box.
    header.AddInstructor("  ");
    header.AddInstructor("P0003");
    header.AddInstructor("");
    header.SetText(1, "X-1");
    dialog->LoadHeader(&header);
    ASSERT_EQ(dialog->InstructorListBox->GetItems().GetCount(), 1);
    EXPECT_EQ(dialog->InstructorListBox->GetItems().Get(0), "P0003");
    dialog->Release();
}

// With "AutoPopulateBarcode" on, the open patron's barcode is the list's
// first instructor; with it off the list starts empty.
TEST_F(ViewReservesLoopback, TheOpenPatronIsTheFirstInstructorWhenAutoPopulateIsOn)
{
    // Must come before the setting is written, so that the change lands in temporary folders and
    // not in the settings of the user running the tests.
    testing_support::TTemporaryUserFolders folders{"reserves-autopopulate"};
    TCIRCRegistryInterface().SetAutoPopulateBarcode(true);
    TCircPatInfoForm* patron = TCircPatInfoForm::CreateFor(desk_->Connection());
    patron->SearchPatron("P0001", ":PATINFO", kCircPatronInfoSyntax, "126");
    ASSERT_EQ(patron->GetPatronBarcode(), "P0001");
    auto* dialog = Create<TCircRsrvAddForm>(&Application());
    dialog->SetConnection(desk_->Connection());
    // No header means a new list, and this is the case in which the open patron is filled in.
    dialog->LoadHeader(nullptr);
    ASSERT_EQ(dialog->InstructorListBox->GetItems().GetCount(), 1);
    EXPECT_EQ(dialog->InstructorListBox->GetItems().Get(0), "P0001");
    TCIRCRegistryInterface().SetAutoPopulateBarcode(false);
    // The same dialog is loaded a second time. The setting must be read at each load, and the load
    // must clear the old rows, or P0001 would still be listed.
    dialog->LoadHeader(nullptr);
    EXPECT_EQ(dialog->InstructorListBox->GetItems().GetCount(), 0);
    dialog->Release();
    // TearDown does not collect patron windows, so this one is released here.
    patron->Release();
}

TEST_F(ViewReservesLoopback, AnItemOnAnotherListIsAskedAboutAndAddedWithTheEntryTyped)
{
    TCircReservesForm* form = ShowReserves(desk_->Connection(), 210, "MUS-120", false);
    ASSERT_NE(form, nullptr);
    form->ItemAddBtnClick(nullptr);
    TCircRsrvItemForm* add = CurrentAddReserveItemForm();
    ASSERT_NE(add, nullptr);
    // This item is on HIST-101 and on no other list, so the server has exactly one course to name
    // in its question.
    const std::string item = desk_->FreeActiveBarcode();
    add->ItemNumEdit->SetText(item);
    // Both days lie ahead, so no warning about elapsed dates comes first. They are compared below
    // as eight-digit numbers: the 5th of January 2030 would be 20300105 on both sides.
    const TDateTime begins = Date() + 3, ends = Date() + 40;
    add->BeginEdit->SetDate(begins);
    add->EndEdit->SetDate(ends);
    std::vector<std::string> shown;
    Responder().ExpectForm("TCircMessageDisplayForm", [&](TForm& window) {
        shown = static_cast<TCircMessageDisplayForm&>(window).GetMessages();
        window.SetModalResult(mrYes);
    });
    add->OKBtnClick(nullptr);
    Responder().VerifyAndClear();
    // The question in the client's words, with the other list's course.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), "Add this item here too?  It is on the current reserve list of HIST-101");
    // Stored with the period typed, not the server's default.
    for (const auto& [column, day] : {std::pair<std::string, TDateTime>{"begins", begins}, {"ends", ends}})
        EXPECT_EQ(desk_->Number("SELECT CAST(substr(c." + column + ", 1, 8) AS INTEGER) FROM course_items c"
                                " JOIN items i ON i.id = c.item JOIN courses k ON k.id = c.course"
                                " WHERE k.code = 'MUS-120' AND i.barcode = ?",
                                item),
                  std::stoll(FormatDateTime("yyyymmdd", day)))
            << column;
}

TEST_F(ViewReservesLoopback, ANewListsInstructorWhoIsNoPatronKeepsTheNameKnown)
{
    Responder().ExpectForm("TCircRsrvAddForm", [](TForm& window) {
        auto& dialog = static_cast<TCircRsrvAddForm&>(window);
        dialog.InstructorEdit->SetText("I-0002");
        dialog.AddButtonClick(nullptr);
        dialog.CourseEdit->SetText("ENG-300");
        dialog.TitleEdit->SetText("Essays");
        dialog.OKBtnClick(nullptr);
    });
    CreateReserveList(desk_->Connection());
    Responder().VerifyAndClear();
    const auto windows = Windows();
    ASSERT_EQ(windows.size(), 1u);
    // Only the number I-0002 was typed, so the name must come from what is already known of this
    // instructor; the HIST-101 row shows the same name in this column.
    EXPECT_EQ(windows.front()->CourseListBox->GetCell(0, 3), "Baker, Bo");
}

TEST_F(ViewReservesLoopback, PastDatesAskAndCancelSendsNothing)
{
    TCircReservesForm* form = ShowReserves(desk_->Connection(), 210, "MUS-120", false);
    ASSERT_NE(form, nullptr);
    form->ItemAddBtnClick(nullptr);
    TCircRsrvItemForm* add = CurrentAddReserveItemForm();
    ASSERT_NE(add, nullptr);
    add->ItemNumEdit->SetText(desk_->FreeActiveBarcode());
    add->BeginEdit->SetDate(Date() - 20);
    add->EndEdit->SetDate(Date() - 10);
    Responder().ExpectMessage(mrCancel, TMsgDlgType::mtWarning,
                              "You have specified start and end dates that have already elapsed.  Would you like to "
                              "continue and add the new item as an Archived item?");
    add->OKBtnClick(nullptr);
    Responder().VerifyAndClear();
    // MUS-120 starts with one item, so a count of one means that nothing was added.
    EXPECT_EQ(form->ItemsListView->GetItems().GetCount(), 1);
    // After a cancel the barcode stays in the dialog, so the dates can be corrected without
    // scanning again.
    EXPECT_FALSE(add->ItemNumEdit->GetText().empty());
    // A reversed period is refused outright.
    add->EndEdit->SetDate(Date() - 30);
    Responder().ExpectMessage(mrOk, TMsgDlgType::mtError,
                              "Sorry, the Active Period begin date must occur on or before the end date.");
    add->OKBtnClick(nullptr);
    Responder().VerifyAndClear();
}

TEST_F(ViewReservesLoopback, ModifyingSeveralItemsSendsOnlyWhatWasSet)
{
    TCircReservesForm* form = ShowReserves(desk_->Connection(), 210, "HIST-101", false);
    ASSERT_NE(form, nullptr);
    // A snapshot of the fields that the dialog leaves unset, taken before the change and compared
    // with the same query afterwards.
    const std::string before = desk_->Texts("SELECT group_concat(begins || ends || location, ',') FROM course_items c"
                                            " JOIN courses k ON k.id = c.course WHERE k.code = 'HIST-101'")
                                   .front();
    TListItems& items = form->ItemsListView->GetItems();
    // Selects rows 0 to 2 and deselects row 3, which serves as the one that must stay unchanged.
    for (int i = 0; i < items.GetCount(); ++i) items.GetItem(i)->SetSelected(i < 3);
    Responder().ExpectForm("TCircRsrvItemForm", [](TForm& window) {
        auto& dialog = static_cast<TCircRsrvItemForm&>(window);
        EXPECT_EQ(dialog.GetMode(), TCircRsrvItemForm::kModifySeveral);
        // Unlike the dialog for a new list, this one can be confirmed at once, as no single field
        // is required when several items are modified.
        EXPECT_TRUE(dialog.OKBtn->GetEnabled());
        dialog.AllowReqCheck->SetState(TCheckBoxState::cbChecked);
        dialog.OKBtnClick(nullptr);
    });
    form->ItemModifyBtnClick(nullptr);
    Responder().VerifyAndClear();
    // Exactly three: the selected rows have all been changed and the fourth has not.
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM course_items c JOIN courses k ON k.id = c.course"
                            " WHERE k.code = 'HIST-101' AND c.allow_requests = 1"),
              3);
    // An unset field must be left out of the request. Sent as a blank or as the dialog's own
    // default, it would overwrite the dates or locations of all three items.
    EXPECT_EQ(desk_->Texts("SELECT group_concat(begins || ends || location, ',') FROM course_items c"
                           " JOIN courses k ON k.id = c.course WHERE k.code = 'HIST-101'")
                  .front(),
              before);
    EXPECT_EQ(items.GetCount(), 4);
}

}  // namespace
}  // namespace halvex
