// "Reserve Items" by keyboard alone on a real display (real key events)
// against the stand-in's desk, from the focus the window gives: the Active
// page's barcode edit. A barcode typed and Enter archives it; Ctrl+Tab turns
// to the Scheduled page, a barcode on three lists and Enter ask, and All
// activates it on every list. In "Reserves Due" the lent item's barcode and
// Enter list its loan, the focus on the grid. In "Reserves Access"
// "HIST-101" and Enter open "View Reserves" of the course. "Create...":
// two instructor barcodes, each with Enter, Tab through the course number,
// section and title and Enter create the list; its "View Reserves" Add
// takes two barcodes one after the other, each with Enter, and Escape
// closes the item dialog. In "View Reserves" Tab to the items, the row
// with a link address and Enter hand the address to the desktop's opener
// (a fake xdg-open on PATH).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "client/circ/reserves/reserves_test_support.h"
#include "client/circ/reserves/reserves_form.h"
#include "client/circ/reserves/rsrv_access_form.h"
#include "client/circ/reserves/rsrv_activate_form.h"
#include "client/circ/reserves/rsrv_dialogs.h"
#include "client/circ/reserves/rsrv_due_form.h"
#include "components/halvex_list_view.h"
#include "components/ovel_grid.h"
#include "client/parameters/current_connection.h"
#include "client/protocol/circ/circ_response.h"
#include "components/multi_column_list_box.h"
#include "platform/mail/desktop_mail_test_support.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/real_display.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/date_time.h"
#include "utilities/language/language_test_support.h"

namespace halvex {
namespace {

using ui::testing::TKeyScript;

// Each test gets its own desk, installed as the program-wide connection handler and current
// connection, so windows opened by the plain Show functions talk to it. The tests queue their
// steps in a script, start it and let Finish run it to the end. State is then checked both in the
// window and in the desk's database.
class ReservesKeyboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        HALVEX_REQUIRE_REAL_DISPLAY();
        // Unless TearDown cancels it, SIGALRM ends the process after 170 seconds, so a window that
        // never returns control cannot hang the test run.
        alarm(170);
        language_.Load("Form_Name\tComponent_Name\tProperty_Name\tIndex_No\tNative\n");
        desk_ = std::make_unique<reserves_testing::TReservesDesk>();
        SetConnectionHandler(&desk_->Handler());
        desk_->Handler().SetCurrentConnection(desk_->Connection());
        // The lambda reads desk_ when it is called, not now, so it has to be uninstalled before
        // desk_ is reset.
        SetCurrentConnectionProvider([this]() -> IParameterConnection* { return desk_->Connection(); });
    }
    void TearDown() override
    {
        // The order matters. The alarm is cancelled first, then the windows are freed while the
        // desk whose connection they hold still exists. The two global hooks are cleared next, and
        // the desk goes last, when nothing global points into it any more.
        alarm(0);
        ui::Application().FreeComponents();
        SetCurrentConnectionProvider(nullptr);
        SetConnectionHandler(nullptr);
        desk_.reset();
    }
    // The edit holds the selected row's barcode: select it all so typing replaces it.
    static void ClearAndType(TKeyScript& script, const std::string& text)
    {
        script.Keys("End").Keys("shift+Home").Type(text);
    }

    testing_support::TLanguageFixture language_;
    std::unique_ptr<reserves_testing::TReservesDesk> desk_;
};

TEST_F(ReservesKeyboard, ArchiveByEnter)
{
    TCircRsrvActivateForm* form = ShowReserveItems(desk_->Connection(), TCircRsrvActivateForm::kActivePage);
    ASSERT_NE(form, nullptr);
    // The barcode has to sit on one list only. With more, StartChange would ask its question and
    // the script, which has no step for it, would stall.
    const std::string item = desk_->FreeActiveBarcode();
    TKeyScript script;
    script.WaitForWindow("Reserve Items").ExpectFocus("ActiveItemNumEdit");
    ClearAndType(script, item);
    // Both halves of the condition are needed: loading puts the first row's barcode in the edit,
    // so Archive can be enabled before the typing has arrived. After Enter the script waits for
    // the server's row and then for the window's, because the row goes only when the reply is
    // handled. The Active page starts with three rows, so two are left.
    script.WaitFor("Archive enabled for the typed barcode",
                   [form, item] { return form->ActiveItemNumEdit->GetText() == item && form->ArchiveBtn->GetEnabled(); })
        .Keys("Return")
        .WaitFor("the item archived at the server", [this, item] {
            // A row's text ends in its archived mark, so the last character is enough. The size is
            // tested first, which keeps front() off an empty vector.
            const auto rows = desk_->Rows(item);
            return rows.size() == 1 && rows.front().back() == '1';
        })
        .WaitFor("its row gone", [form] { return form->ActiveItems->GetItems().GetCount() == 2; });
    script.Start();
    ASSERT_TRUE(script.Finish(150000));
}

TEST_F(ReservesKeyboard, ActivateAllOnTheScheduledPage)
{
    TCircRsrvActivateForm* form = ShowReserveItems(desk_->Connection(), TCircRsrvActivateForm::kActivePage);
    ASSERT_NE(form, nullptr);
    const std::string item = desk_->ThreeListBarcode();
    // Written in the form the desk's rows use between colons, so the search below finds the
    // activation date as a whole field.
    const std::string today = FormatDateTime("yyyymmdd", Now());
    TKeyScript script;
    // The first turn to the Scheduled page loads it from the server. The script waits for its four
    // rows before typing, since loading ends by writing the first row's barcode into the edit.
    script.WaitForWindow("Reserve Items")
        .ExpectFocus("ActiveItemNumEdit")
        .Keys("ctrl+Tab")
        .WaitFor("the scheduled items", [form] { return form->ScheduledItems->GetItems().GetCount() == 4; })
        .ExpectFocus("ScheduledItemBarcodeEdit");
    ClearAndType(script, item);
    // Alt+A answers All. The window then sends one request per list, the next after the reply to
    // the last, so both waits cover three round trips. Three of the four scheduled rows move over:
    // one stays, and the three active entries become six.
    script.WaitFor("Activate enabled", [form] { return form->ActivateBtn->GetEnabled(); })
        .Keys("Return")
        .WaitForWindow("Warning")
        .Keys("alt+a")
        .WaitFor("every list's entry active at the server", [this, item, today] {
            const auto rows = desk_->Rows(item);
            return rows.size() == 3 && std::all_of(rows.begin(), rows.end(), [&](const std::string& row) {
                       return row.find(":" + today + ":") != std::string::npos;
                   });
        })
        .WaitFor("the three rows on the Active page", [form] {
            return form->ScheduledItems->GetItems().GetCount() == 1 && form->ActiveEntries().size() == 6;
        });
    script.Start();
    ASSERT_TRUE(script.Finish(150000));
}

TEST_F(ReservesKeyboard, DueByItemBarcode)
{
    TCircRsrvDueForm* form = ShowReservesDue(desk_->Connection());
    ASSERT_NE(form, nullptr);
    const std::string item = desk_->LentBarcode();
    TKeyScript script;
    script.WaitForWindow("Reserves Due")
        .ExpectFocus("ItemNumEdit")
        .Type(item)
        .Keys("Return")
        .WaitFor("the lent item's loan listed", [form] { return form->Entries().size() == 1; })
        .ExpectFocus("LogGrid");
    script.Start();
    ASSERT_TRUE(script.Finish(150000));
    // The wait above looks at the entry count alone; this shows that the loan was also written
    // into the grid.
    EXPECT_EQ(form->LogGrid->GetCells(1, 0), "P0092");
}

TEST_F(ReservesKeyboard, AccessByCourseNumber)
{
    ASSERT_NE(ShowReservesAccess(desk_->Connection()), nullptr);
    // The window is looked up afresh on each call because OK creates it while the script is
    // running. Until then the result is null, so the wait tests the pointer before it reads the
    // list.
    const auto view = [] {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* w = dynamic_cast<TCircReservesForm*>(form); w && w->GetVisible()) return w;
        return static_cast<TCircReservesForm*>(nullptr);
    };
    TKeyScript script;
    // No radio button is touched: FormShow ticks Course Number and Current, so the typed text is
    // searched as a course number among the current lists.
    script.WaitForWindow("Reserves Access")
        .ExpectFocus("NumberEdit")
        .Type("HIST-101")
        .Keys("Return")
        .WaitFor("View Reserves of HIST-101", [view] { return view() && view()->ItemsListView->GetItems().GetCount() == 4; })
        .WaitForWindow("View Reserves - Course: HIST-101");
    script.Start();
    ASSERT_TRUE(script.Finish(150000));
    // OK closes the access window and closing frees it. The pointer is null only once its
    // destructor has run.
    EXPECT_EQ(CurrentReservesAccessForm(), nullptr);
}

TEST_F(ReservesKeyboard, CreateListAndAddTwoItems)
{
    const auto view = [] {
        for (ui::TForm* form : ui::Screen().GetForms())
            if (auto* w = dynamic_cast<TCircReservesForm*>(form); w && w->GetVisible()) return w;
        return static_cast<TCircReservesForm*>(nullptr);
    };
    // Two items that are on no list and not out on loan, so adding them raises no question about
    // either. They are ordered by id, as in the closing query, which lets the two results be
    // compared directly.
    const auto free = desk_->Texts("SELECT barcode FROM items WHERE id NOT IN (SELECT item FROM course_items)"
                                   " AND id NOT IN (SELECT item FROM loans WHERE returned_at IS NULL) ORDER BY id LIMIT 2");
    ASSERT_EQ(free.size(), 2u);
    TKeyScript script;
    // The second barcode is typed with no key between, so Enter must add the instructor and leave
    // the focus in the edit. A single Tab must then reach the course number. In the title edit
    // Enter acts as OK.
    script.WaitForWindow("Create Reserve List")
        .ExpectFocus("InstructorEdit")
        .Type("P0001")
        .Keys("Return")
        .Type("P0002")
        .Keys("Return")
        .Keys("Tab")
        .ExpectFocus("CourseEdit")
        .Type("GEO-300")
        .Keys("Tab")
        .ExpectFocus("SectionEdit")
        .Type("A")
        .Keys("Tab")
        .ExpectFocus("TitleEdit")
        .Type("Maps and Places")
        .Keys("Return")
        .WaitFor("the list's View Reserves", [view] { return view() != nullptr; });
    // From the list of lists to Add: Save As, Modify, Delete, Archive, the items, Add.
    script.Keys("Tab Tab Tab Tab Tab Tab")
        .ExpectFocus("ItemAddBtn")
        .Keys("space")
        .WaitForWindow("Create Reserve Item")
        .ExpectFocus("ItemNumEdit")
        .Type(free[0])
        .Keys("Return")
        .WaitFor("the first item on the list", [view] { return view()->ItemsListView->GetItems().GetCount() == 1; })
        .ExpectFocus("ItemNumEdit")
        .Type(free[1])
        .Keys("Return")
        .WaitFor("the second item on the list", [view] { return view()->ItemsListView->GetItems().GetCount() == 2; })
        .Keys("Escape")
        .WaitFor("the item dialog closed", [] { return CurrentAddReserveItemForm() == nullptr; });
    // Started before the dialog exists, unlike in the other tests: the first step waits for the
    // window that the next line opens.
    script.Start();
    CreateReserveList(desk_->Connection());
    ASSERT_TRUE(script.Finish(150000));
    EXPECT_EQ(desk_->Number("SELECT COUNT(*) FROM course_instructors p JOIN courses k ON k.id = p.course"
                            " WHERE k.code = 'GEO-300'"),
              2);
    // Equality with free shows that both items landed on the new list and that nothing else did.
    EXPECT_EQ(desk_->Texts("SELECT i.barcode FROM course_items c JOIN items i ON i.id = c.item"
                           " JOIN courses k ON k.id = c.course WHERE k.code = 'GEO-300' ORDER BY i.id"),
              free);
}

TEST_F(ReservesKeyboard, OpenTheLinkAddressByEnter)
{
    // The desktop opener Qt runs for web addresses, recording its arguments.
    const std::string bin = std::filesystem::temp_directory_path() / ("halvex-opener-" + std::to_string(getpid()));
    std::filesystem::create_directories(bin);
    const std::string out = bin + "/opened";
    // The fake opener writes to a ".part" file and renames it at the end, so the result file
    // appears only when it is complete and the wait on its existence cannot read half of it. The
    // stream is a temporary, closed at the end of this statement, so the script is fully written
    // before it is run.
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$HALVEX_FAKE_OPEN_OUT.part\"\n"
                                        "mv \"$HALVEX_FAKE_OPEN_OUT.part\" \"$HALVEX_FAKE_OPEN_OUT\"\n";
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    // The fake's directory goes first so that its xdg-open is found before a real one. The rest of
    // the path is kept, since the script itself needs mv.
    const char* path = std::getenv("PATH");
    mail_test::TEnvironment fakePath("PATH", bin + ":" + (path ? path : "/usr/bin:/bin"));
    mail_test::TEnvironment fakeOut("HALVEX_FAKE_OPEN_OUT", out);

    TCircReservesForm* form = ShowReserves(desk_->Connection(), 210, "HIST-101", false);
    ASSERT_NE(form, nullptr);
    // Stays -1 if no row carries image 0, which the assertion catches. With several such rows the
    // last one is taken.
    int linked = -1;
    ui::TListItems& rows = form->ItemsListView->GetItems();
    for (int i = 0; i < rows.GetCount(); ++i)
        if (rows.GetItem(i)->GetImageIndex() == 0) linked = i;
    ASSERT_GE(linked, 0);
    TKeyScript script;
    // The Tab count below starts from the list of lists, so the focus must have arrived there
    // first.
    script.WaitForWindow("View Reserves - Course: HIST-101").WaitFor("the focus in the list of lists", [form] {
        return form->CourseListBox->GetList().Focused();
    });
    // The focus is checked after each Tab, so a changed tab order fails at the control where it
    // differs and not later in the grid.
    for (const char* control : {"CourseSaveAsBtn", "CourseModifyBtn", "CourseDeleteBtn", "CourseArchiveBtn", "ItemsListView"})
        script.Keys("Tab").ExpectFocus(control);
    script.Keys("Home");
    // Home has put the selection on row 0, so linked presses of Down reach the row: for linked = 2
    // the waits are for rows 1 and 2. For linked = 0 the loop does nothing.
    for (int i = 0; i < linked; ++i) {
        script.Keys("Down").WaitFor("row " + std::to_string(i + 1), [form, i] {
            return form->ItemsListView->GetSelCount() == 1 && form->ItemsListView->GetItems().GetItem(i + 1)->GetSelected();
        });
    }
    script.Keys("Return").WaitFor("the opener ran", [out] { return std::filesystem::exists(out); });
    script.Start();
    ASSERT_TRUE(script.Finish(150000));
    // The fake prints one argument per line, so this also proves that the address was passed as a
    // single, unchanged argument.
    EXPECT_EQ(mail_test::ReadWholeFile(out), "https://library.example.org/reserves/hist-101\n");
    std::filesystem::remove_all(bin);
}

}  // namespace
}  // namespace halvex
