/*
 * Drives the main window through the UI test helpers and compares three views of the same actions:
 * the rows in the list, the lines in the station's file and the enabled state of the commands. The
 * fixture prepares a station, two locations and an operator in the globals, so a test can record
 * transactions without going through the login. The window keeps a reference to those globals, so
 * a setting changed after the window is made still takes effect. Modal dialogs and message boxes
 * are answered by the Responder, whose expectations have to be queued, in the order they appear,
 * before the call that opens them.
 */
#include "offline/main_form.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "components/multi_column_list_box.h"
#include "offline/blocked_patron_file.h"
#include "offline/checkout_form.h"
#include "offline/config_dialog.h"
#include "offline/login_dialog.h"
#include "offline/tarvik_globals.h"
#include "offline/tarvik_test_support.h"
#include "offline/transaction_texts.h"
#include "offline/transaction_windows.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/ui_testing.h"
#include "utilities/testing/read_only_folder.h"

namespace halvex::tarvik {
namespace {

namespace fs = std::filesystem;
using namespace ui::testing;

// Walks one level only, in menu order; submenus are not entered. A separator shows up as the
// caption "-", so the expected lists pin the grouping as well as the names.
std::vector<std::string> Captions(const ui::TMenuItem* menu) {
    std::vector<std::string> captions;
    for (int i = 0; i < menu->GetCount(); ++i) captions.push_back(menu->GetItem(i)->GetCaption());
    return captions;
}

// Station 01 with no work folder set, which puts the station's file at Trans01.DAT directly in the
// test folder. The operator is entered straight into the globals, so a new window has no rows and
// no log-in line until a test records one.
class TarvikMainFormTest : public tarvik_testing::TTarvikFolderTest {
protected:
    // The base set-up comes first because the settings and the globals used below are inherited.
    // The settings must be read before the location is set: the name "Main Desk" then goes with
    // number 12 of the [LOCATIONS] section. Rows show the name, while lines in the file carry the
    // number.
    void SetUp() override {
        TTarvikFolderTest::SetUp();
        WriteSettings("[MAIN]\nstation=01\n[LOCATIONS]\n12=Main Desk\n3=Branch\n");
        ReadSettings();
        globals_->SetText(tiLocation, "Main Desk");
        globals_->SetText(tiUserName, "alice");
    }
    // The application is passed as the owner, so tests work with a plain pointer and do not delete
    // it. One test frees the window explicitly, to open a second one over the same file.
    TMainForm* MakeForm() { return ui::Create<TMainForm>(&ui::Application(), *globals_); }
    // Holds only while the work folder is unset. Tests that choose another work folder spell out
    // the expected path themselves.
    std::string TransactionFile() const { return folder_ + "Trans01.DAT"; }
};

TEST_F(TarvikMainFormTest, TheWindowItsMenusAndItsList) {
    TMainForm* form = MakeForm();
    EXPECT_EQ(form->GetCaption(), "Halvex Tarvik");
    EXPECT_EQ(Captions(form->MainMenu->GetItems()), (std::vector<std::string>{"&File", "&Transactions", "&Help"}));
    EXPECT_EQ(Captions(form->FileMenu),
              (std::vector<std::string>{"&Log In...", "-", "&Summary...", "&Print Receipt", "Print L&og File", "-",
                                        "P&rinter Setup...", "&Configuration...", "-", "E&xit"}));
    // Add Fee and New Patron are not among these entries; they are offered in the pop-up menu
    // below, and both are disabled.
    EXPECT_EQ(Captions(form->TransactionsMenu),
              (std::vector<std::string>{"Check &In", "Check &Out", "&Renew", "-", "&Accept Payment", "-"}));
    EXPECT_EQ(Captions(form->HelpMenu), (std::vector<std::string>{"&Contents", "-", "&About"}));
    EXPECT_EQ(Captions(form->ListPopupMenu->GetItems()),
              (std::vector<std::string>{"Checkin", "Checkout", "Renew", "-", "Add Fee", "Payment", "-", "New Patron"}));
    EXPECT_EQ(form->CheckInAction->GetShortCut(), ui::TextToShortCut("Ctrl+I"));
    EXPECT_EQ(form->CheckOutAction->GetShortCut(), ui::TextToShortCut("Ctrl+O"));
    EXPECT_EQ(form->RenewAction->GetShortCut(), ui::TextToShortCut("Ctrl+R"));
    EXPECT_EQ(form->PaymentAction->GetShortCut(), ui::TextToShortCut("Ctrl+A"));
    EXPECT_EQ(form->LogInAction->GetHint(), "Login to change location and operator");
    EXPECT_EQ(form->ConfigurationAction->GetHint(), "Configure backup system");
    // A new window has no current row, so there is nothing to print a receipt for. The receipt
    // command is the one of these four that the later tests see switched on, by the row that
    // becomes current.
    for (ui::TAction* off : {form->PrintReceiptAction, form->AddFeeAction, form->NewPatronAction, form->ContentsAction})
        EXPECT_FALSE(off->GetEnabled()) << off->GetName();
    EXPECT_FALSE(form->PrintReceiptButton->GetEnabled());

    // Check In, Check Out, Renew, a gap, Accept Payment, a gap, Print Receipt.
    std::vector<std::string> buttons;
    // A separator is recorded as "|" so that the gaps are compared along with the buttons. Real
    // buttons carry their caption on both sides of a bar as the hint, for example "Renew|Renew".
    for (int i = 0; i < form->ToolBar->GetButtonCount(); ++i) {
        ui::TToolButton* button = form->ToolBar->GetButton(i);
        buttons.push_back(button->GetStyle() == ui::TToolButtonStyle::tbsSeparator ? "|" : button->GetCaption());
        if (button->GetStyle() != ui::TToolButtonStyle::tbsSeparator) {
            EXPECT_EQ(button->GetHint(), button->GetCaption() + "|" + button->GetCaption());
        }
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"Check In", "Check Out", "Renew", "|", "Accept Payment", "|",
                                                 "Print Receipt"}));

    ui::THeaderControl& header = form->TransactionList->GetHeader();
    const std::vector<std::string> titles = {"Number", "Transaction", "Date/Time", "Location", "Username", "Data"};
    const int widths[] = {50, 75, 95, 120, 65};
    ASSERT_EQ(header.GetSectionCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(header.GetSection(i).Text, titles[size_t(i)]);
    // Checks five widths out of six sections: the last, "Data", depends on the width of the list
    // and is covered by the widening test.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(header.GetSection(i).Width, widths[i]) << i;
    EXPECT_TRUE(form->TransactionList->GetMultiSelect());
    EXPECT_TRUE(form->TransactionList->GetExtendedSelect());
    EXPECT_FALSE(form->TransactionList->GetSorted());
    EXPECT_FALSE(form->TransactionList->GetWordWrap());
    EXPECT_EQ(form->TransactionList->GetItems().GetCount(), 0);
    ASSERT_EQ(form->StatusBar->GetPanelCount(), 3);
    EXPECT_EQ(form->StatusBar->GetPanel(1).Width, 75);
    EXPECT_EQ(form->StatusBar->GetPanel(2).Width, 100);
    EXPECT_EQ(form->StatusBar->GetPanel(1).Alignment, ui::TAlignment::taCenter);
}

// Follows two transactions into both places they are recorded. The newest is row 0 in the list but
// the last line in the file, so the two orders are opposite.
TEST_F(TarvikMainFormTest, TransactionsAreRowsOnTopAndLinesAtTheEnd) {
    // Written before the window exists, to show that recording appends to an existing file and
    // leaves its lines alone. Binary mode keeps the "\r\n" exactly as given.
    std::ofstream(TransactionFile(), std::ios::binary) << "0;20240101080000;3;bob\r\n";
    TMainForm* form = MakeForm();
    form->LogTransaction(ttLogIn, "", "");
    const TTransactionTexts payment = PaymentTexts("21234000456789", TDecimalAmount::Parse("12.5"));
    form->LogTransaction(ttPayment, payment.Display, payment.Data);

    ui::TStrings& rows = form->TransactionList->GetItems();
    ASSERT_EQ(rows.GetCount(), 2);
    // The first column counts transactions from 0 within this window: the payment is the second
    // one, so it has number 1 although it sits in row 0. The amount appears as it was parsed,
    // 12.5.
    const std::regex row0("1\tPayment\t\\d+/\\d+/\\d{4} \\d\\d:\\d\\d:\\d\\d\tMain Desk\talice\t"
                          "Patron: 21234000456789; Amount: 12.5");
    const std::regex row1("0\tLog-in\t\\d+/\\d+/\\d{4} \\d\\d:\\d\\d:\\d\\d\tMain Desk\talice\t");
    EXPECT_TRUE(std::regex_match(rows.Get(0), row0)) << rows.Get(0);
    EXPECT_TRUE(std::regex_match(rows.Get(1), row1)) << rows.Get(1);
    EXPECT_EQ(form->RowType(0), ttPayment);
    EXPECT_EQ(form->RowType(1), ttLogIn);
    EXPECT_EQ(form->TransactionList->GetItemIndex(), 0);
    // The current row is a payment: its receipt can be printed.
    EXPECT_TRUE(form->PrintReceiptAction->GetEnabled());
    EXPECT_EQ(form->PrintReceiptButton->GetCaption(), "Print Receipt");
    EXPECT_EQ(form->PrintReceiptButton->GetHint(), "Print Receipt|Print Receipt");

    // The earlier lines stay above the new ones.
    const std::regex file("0;20240101080000;3;bob\r\n"
                          "0;\\d{14};12;alice\r\n"
                          "5;\\d{14};12;alice;21234000456789;1250\r\n");
    // Each new line is type, 14-digit time stamp, location number and user, followed by the data
    // if there is any. The payment's 12.5 becomes 1250, in hundredths, and the log-in with empty
    // data ends after the user without a trailing semicolon.
    EXPECT_TRUE(std::regex_match(FileText(TransactionFile()), file)) << FileText(TransactionFile());
    EXPECT_TRUE(Responder().Messages().empty());

    // A fresh window starts with an empty list over the same file.
    ui::TComponent::Free(form);
    TMainForm* again = MakeForm();
    EXPECT_EQ(again->TransactionList->GetItems().GetCount(), 0);
    // The number restarts at 0 even though the file already holds three lines, so the first column
    // cannot be used to find a line in the file.
    again->LogTransaction(ttLogIn, "", "");
    EXPECT_EQ(again->TransactionList->GetCell(0, 0), "0");
}

// Covers the rule for "Print Receipt" in two ways: a table of selections with the update called
// directly, then a real click in the list.
TEST_F(TarvikMainFormTest, ThePrintReceiptRule) {
    TMainForm* form = MakeForm();
    // Rows from the bottom: log-in, check-in, check-out, check-out, renewal,
    // add fee, payment, new patron, usage count.
    for (int type : {0, 1, 2, 2, 3, 4, 5, 6, 7}) form->LogTransaction(type, "", "");
    TMultiColumnListBox* list = form->TransactionList;
    const int rows = list->GetItems().GetCount();
    // Rows run newest first, so a transaction's order has to be turned round. With nine rows,
    // transaction 0 (the log-in) is row 8 and transaction 8 (the usage count) is row 0.
    auto rowOf = [&](int nth) { return rows - 1 - nth; };  // the nth transaction's row
    struct Case {
        const char* name;
        std::vector<int> selected;  // transactions, by their order
        int current;
        bool enabled;
    } cases[] = {
        {"a log-in", {}, 0, false},       {"a check-in", {}, 1, true},    {"a check-out", {}, 2, true},
        {"a renewal", {}, 4, true},       {"an added fee", {}, 5, false}, {"a payment", {}, 6, true},
        {"a new patron", {}, 7, false},   {"a usage count", {}, 8, false},
        {"two check-outs", {2, 3}, 3, true},
        {"a check-out and a payment", {2, 6}, 6, false},
        {"a check-out and a check-out, a payment current", {2, 3}, 6, true},
        {"three of one type but the current row a log-in", {2, 3}, 0, false},
    };
    // An empty selection passes the one-type condition, leaving the current row to decide. The
    // current row need not belong to the selection: check-outs 2 and 3 selected with payment 6
    // current still enable the command. Check-out 2 together with payment 6 mixes types 2 and 5
    // and disables it.
    for (const Case& c : cases) {
        // Clears what the previous case selected; otherwise its rows would add their types to this
        // one.
        for (int row = 0; row < rows; ++row) list->SetSelected(row, false);
        for (int nth : c.selected) list->SetSelected(rowOf(nth), true);
        list->SetItemIndex(rowOf(c.current));
        form->UpdateReceiptCommand();
        EXPECT_EQ(form->PrintReceiptAction->GetEnabled(), c.enabled) << c.name;
        EXPECT_EQ(form->PrintReceiptButton->GetEnabled(), c.enabled) << c.name;
    }
    // A click in the list applies it: the top row is a usage count.
    for (int row = 0; row < rows; ++row) list->SetSelected(row, false);
    form->SetBounds(10, 10, 700, 400);
    form->Show();
    // Forced on against the rule, so that finding it off afterwards shows that the click itself
    // ran the update.
    form->PrintReceiptAction->SetEnabled(true);
    ClickAt(&list->GetList(), 20, 5);
    ProcessEvents();
    EXPECT_EQ(list->GetItemIndex(), 0);
    EXPECT_FALSE(form->PrintReceiptAction->GetEnabled());
}

// The row is added even when the write fails, so the operator still sees what was entered. The row
// then has to carry the failure in its Data column, and the file must stay exactly as it was.
TEST_F(TarvikMainFormTest, ALineThatCannotBeWrittenIsReportedAndItsRowSaysSo) {
    TMainForm* form = MakeForm();
    form->LogTransaction(ttLogIn, "", "");
    const std::string before = FileText(TransactionFile());
    {
        // The read-only state is confined to this block, since the rest of the test reads the file
        // and goes on with another folder. Where the folder cannot be made read-only the write
        // would succeed, so the test is skipped.
        halvex::testing_support::TReadOnlyFolder readOnly(folder_);
        if (!readOnly.Made()) GTEST_SKIP() << "the folder cannot be made read-only here";
        const std::string message = "The transaction could not be written to " + TransactionFile() + ": ";
        Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
        const TTransactionTexts payment = PaymentTexts("21234000456789", TDecimalAmount::Parse("-5"));
        form->LogTransaction(ttPayment, payment.Display, payment.Data);
        ASSERT_EQ(Responder().Messages().size(), 1u);
        // Searching backwards from position 0 matches only at the start, so this is a prefix test.
        // The reason after the colon is left open here because it comes from the system.
        EXPECT_EQ(Responder().Messages()[0].text.rfind(message, 0), 0u) << Responder().Messages()[0].text;
        // A barcode scanner types like a keyboard, so an ordinary box could be dismissed by the
        // next scan before anyone has read it.
        EXPECT_TRUE(Responder().Messages()[0].scanProof);
    }
    // The notice is put before the display text and joined with "; ". With an empty display text,
    // as in the second failure below, the notice stands alone without the separator.
    EXPECT_EQ(form->TransactionList->GetCell(0, 5), "Not written to the file; Patron: 21234000456789; Amount: -5");
    EXPECT_EQ(form->TransactionList->GetCell(1, 5), "");
    EXPECT_EQ(FileText(TransactionFile()), before);

    // A work folder that does not exist.
    globals_->SetText(tiWorkFolder, folder_ + "missing");
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError,
                              "The transaction could not be written to " + folder_ +
                                  "missing/Trans01.DAT: No such file or directory.");
    form->LogTransaction(ttLogIn, "", "");
    EXPECT_EQ(form->TransactionList->GetCell(0, 5), "Not written to the file");
}

// The lock is held for the whole call, so the test also shows that recording gives up and returns
// false instead of waiting for good.
TEST_F(TarvikMainFormTest, AStationFileLockedByAnotherProgramIsReportedAfterABoundedWait) {
    TMainForm* form = MakeForm();
    form->LogTransaction(ttLogIn, "", "");
    const std::string before = FileText(TransactionFile());
    // Another program holding the station file's lock and never letting go.
    const int held = open((TransactionFile() + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtError, "");
    EXPECT_FALSE(form->LogTransaction(ttLogIn, "", ""));
    Responder().VerifyAndClear();
    // Closing the only descriptor releases the lock, which the last call of the test relies on. It
    // comes before the assertions that could end the test early, so the lock is not left held.
    close(held);
    ASSERT_EQ(Responder().Messages().size(), 1u);
    EXPECT_NE(Responder().Messages()[0].text.find("another program has kept it locked"), std::string::npos)
        << Responder().Messages()[0].text;
    EXPECT_EQ(FileText(TransactionFile()), before);
    // Let go: the next one is written.
    EXPECT_TRUE(form->LogTransaction(ttLogIn, "", ""));
}

// The panels are overwritten with text that no clock format matches, so any change must come from
// the timer. One millisecond short of a minute nothing happens; the 60000th brings both panels up
// to date, and a further minute shows that the timer repeats.
TEST_F(TarvikMainFormTest, TheClockPanelsChangeEveryMinute) {
    TMainForm* form = MakeForm();
    form->Show();
    form->StatusBar->SetPanelText(1, "x");
    form->StatusBar->SetPanelText(2, "y");
    AdvanceTime(59999);
    EXPECT_EQ(form->StatusBar->GetPanel(1).Text, "x");
    AdvanceTime(1);
    EXPECT_TRUE(std::regex_match(form->StatusBar->GetPanel(1).Text, std::regex("\\d\\d:\\d\\d")))
        << form->StatusBar->GetPanel(1).Text;
    EXPECT_TRUE(std::regex_match(form->StatusBar->GetPanel(2).Text, std::regex("\\d+/\\d+/\\d{4}")))
        << form->StatusBar->GetPanel(2).Text;
    form->StatusBar->SetPanelText(1, "x");
    AdvanceTime(60000);
    EXPECT_NE(form->StatusBar->GetPanel(1).Text, "x");
}

// The five fixed columns add up to 405 (50 + 75 + 95 + 120 + 65), and Data gets the client width
// less that sum. Client widths are read from the controls instead of being worked out from the
// window's bounds.
TEST_F(TarvikMainFormTest, WideningTheWindowWidensOnlyTheDataColumn) {
    TMainForm* form = MakeForm();
    form->SetBounds(10, 10, 700, 400);
    form->Show();
    ProcessEvents();
    ui::THeaderControl& header = form->TransactionList->GetHeader();
    const int widths[] = {50, 75, 95, 120, 65};
    // Besides adding up the widths, each call asserts that none of the five has moved. It can
    // therefore not be used once the Location column is resized further down.
    auto others = [&] {
        int sum = 0;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(header.GetSection(i).Width, widths[i]) << i;
            sum += header.GetSection(i).Width;
        }
        return sum;
    };
    EXPECT_EQ(header.GetSection(5).Width, form->TransactionList->GetClientWidth() - others());
    const int data = header.GetSection(5).Width;
    // The hint panel takes what the clock and the date leave.
    EXPECT_EQ(form->StatusBar->GetPanel(0).Width, form->StatusBar->GetClientWidth() - 75 - 100);
    form->SetBounds(10, 10, 900, 400);
    ProcessEvents();
    EXPECT_EQ(header.GetSection(5).Width, form->TransactionList->GetClientWidth() - others());
    // The window grew by 200; asking for more than 150 leaves some slack while still showing that
    // the growth went to Data.
    EXPECT_GT(header.GetSection(5).Width, data + 150);

    // A column the user sized keeps its width; Data takes the rest.
    header.GetSection(3).Width = 200;
    // Raises the event that follows a user's drag, since the width was set in code. The other
    // columns now take 485 instead of 405, so Data gives up 80.
    header.OnSectionResize(&header, 3);
    EXPECT_EQ(header.GetSection(3).Width, 200);
    EXPECT_EQ(header.GetSection(5).Width, form->TransactionList->GetClientWidth() - (50 + 75 + 95 + 200 + 65));
}

TEST_F(TarvikMainFormTest, AChangedWorkFolderReadsItsBlockedPatronFile) {
    TMainForm* form = MakeForm();
    EXPECT_EQ(form->GetBlockedPatronFileName(), folder_ + "ptrnblok");
    fs::create_directory(folder_ + "work");
    // The folder is typed without a trailing slash; the paths checked afterwards show it added.
    // Both the blocked-patron file and the transaction file move to the new folder, without the
    // window being made again.
    Responder().ExpectForm("TConfigDlg", [&](ui::TForm& dialog) {
        auto& config = static_cast<TConfigDlg&>(dialog);
        config.WorkDirEdit->SetText(folder_ + "work");
        Click(config.OKBtn);
    });
    // The upload never reads that folder: said when it is chosen.
    const std::string unread = "Tarvik writes this station's transactions to " + folder_ +
                               "work, which the staff client's upload does not read (it reads " + folder_ +
                               "). Move the files there before uploading, or clear the Work Directory in Configuration.";
    Responder().ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, unread);
    // Run through the menu item, so the link from the item to the command is tested too. The new
    // folder exists but holds no blocked-patron file, and the warning about the upload is the one
    // message that follows.
    ChooseMenuItem(form->MainMenu->FindItemByName("ConfigurationMenuItem"));
    Responder().VerifyAndClear();
    EXPECT_EQ(form->GetBlockedPatronFileName(), folder_ + "work/ptrnblok");
    EXPECT_EQ(globals_->TransactionFilePath(), folder_ + "work/Trans01.DAT");

    // And after the start's login.
    Responder()
        .ExpectForm("TTarvikLoginDlg",
                    [](ui::TForm& dialog) { Click(static_cast<TTarvikLoginDlg&>(dialog).OKBtn); })
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, unread);
    EXPECT_TRUE(form->LogInAtStart());
    Responder().VerifyAndClear();
}

TEST_F(TarvikMainFormTest, LogInThenCancelKeepsTheOperator) {
    TMainForm* form = MakeForm();
    // The dialog is changed before it is cancelled, so the test can tell whether edits reach the
    // globals early. They must not: user and location number stay as they were, and no log-in is
    // recorded, which is why the station's file does not even exist afterwards.
    Responder().ExpectForm("TTarvikLoginDlg", [](ui::TForm& dialog) {
        auto& login = static_cast<TTarvikLoginDlg&>(dialog);
        EXPECT_EQ(login.UserEdit->GetText(), "alice");
        login.UserEdit->SetText("bob");
        login.LocationCombo->SetItemIndex(1);
    }, ui::mrCancel);
    ChooseMenuItem(form->MainMenu->FindItemByName("LogInMenuItem"));
    EXPECT_EQ(globals_->GetText(tiUserName), "alice");
    EXPECT_EQ(globals_->GetNumber(tiLocationNumber), 12);
    EXPECT_EQ(form->TransactionList->GetItems().GetCount(), 0);
    EXPECT_FALSE(fs::exists(TransactionFile()));
}

// The window is never shown and no time is advanced here, so the time in the second panel is there
// without waiting for the first minute of the timer.
TEST_F(TarvikMainFormTest, AfterTheLoginTheHintsShowInTheFirstPanel) {
    TMainForm* form = MakeForm();
    Responder().ExpectForm("TTarvikLoginDlg", [](ui::TForm& dialog) {
        Click(static_cast<TTarvikLoginDlg&>(dialog).OKBtn);
    });
    ASSERT_TRUE(form->LogInAtStart());
    ui::Application().SetHint("Exit the system");
    EXPECT_EQ(form->StatusBar->GetPanel(0).Text, "Exit the system");
    EXPECT_TRUE(std::regex_match(form->StatusBar->GetPanel(1).Text, std::regex("\\d\\d:\\d\\d")));
    // The hint belongs to the application, not to this window, so it is cleared for whatever runs
    // next.
    ui::Application().SetHint("");
}

}  // namespace
}  // namespace halvex::tarvik

namespace halvex::tarvik {
namespace {

TEST_F(TarvikMainFormTest, TheCommandsOpenTheirWindowsOnce) {
    TMainForm* form = MakeForm();
    form->SetBounds(10, 10, 700, 400);
    form->Show();
    struct Case {
        ui::TKey key;
        std::function<ui::TForm*()> window;
        const char* caption;
    } cases[] = {
        {'I', [&] { return static_cast<ui::TForm*>(form->CkInForm); }, "Check In"},
        {'A', [&] { return static_cast<ui::TForm*>(form->PatPayDlg); }, "Account Payment"},
    };
    // Each window's pointer is null until its shortcut is first pressed. Closing only hides the
    // window: the second press must bring back the same object, so whatever it holds outlives a
    // close. The key goes to the list's inner control, showing that the shortcuts work while the
    // list has the focus.
    for (const Case& c : cases) {
        EXPECT_EQ(c.window(), nullptr);
        PressKey(&form->TransactionList->GetList(), c.key, ui::ssCtrl);
        ui::TForm* window = c.window();
        ASSERT_NE(window, nullptr) << c.caption;
        EXPECT_TRUE(window->GetVisible());
        EXPECT_EQ(window->GetCaption(), c.caption);
        window->Close();
        PressKey(&form->TransactionList->GetList(), c.key, ui::ssCtrl);
        EXPECT_EQ(c.window(), window);
        EXPECT_TRUE(window->GetVisible());
    }
    // Check Out and Renew ask for the patron first.
    Responder().ExpectForm("TAccessDlg", ui::mrCancel).ExpectForm("TAccessDlg", ui::mrCancel);
    ChooseMenuItem(form->MainMenu->FindItemByName("CheckOutMenuItem"));
    ChooseMenuItem(form->MainMenu->FindItemByName("RenewMenuItem"));
    EXPECT_EQ(form->AccessDlg->GetMode(), TLoanMode::Renewal);
    // No menu opens the usage count; the add-fee entry stays disabled.
    EXPECT_FALSE(form->AddFeeAction->GetEnabled());
    EXPECT_EQ(form->UsageCntForm, nullptr);
    EXPECT_EQ(form->AddFeeDlg, nullptr);
}

TEST_F(TarvikMainFormTest, SkippedBlockedPatronLinesAreReportedOnce) {
    std::ofstream(folder_ + "ptrnblok", std::ios::binary) << "P1;12.5;A\r\nP2;100\r\nP3;x\r\n";
    TMainForm* form = MakeForm();
    EXPECT_EQ(form->GetBlockedPatronFile().GetPatronCount(), 1u);
    // Before the login, in one warning.
    Responder()
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning,
                       "Tarvik skipped lines of the blocked-patron file " + folder_ +
                           "ptrnblok whose balance is not a whole number of hundredths, so those patrons are not "
                           "warned about: lines 1, 3.")
        .ExpectForm("TTarvikLoginDlg", ui::mrCancel);
    EXPECT_FALSE(form->LogInAtStart());
    EXPECT_EQ(Responder().Messages().size(), 1u);

    // A new work folder is read at once, and its file's problems said then.
    fs::create_directory(folder_ + "work");
    // The balance of P5 is empty, which counts as unreadable too. With a single skipped line the
    // message says "a line" instead of listing numbers.
    std::ofstream(folder_ + "work/ptrnblok", std::ios::binary) << "P4;1;A\r\nP5;\r\n";
    Responder()
        .ExpectForm("TConfigDlg", [&](ui::TForm& dialog) {
            auto& config = static_cast<TConfigDlg&>(dialog);
            config.WorkDirEdit->SetText(folder_ + "work");
            Click(config.OKBtn);
        })
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "")
        .ExpectMessage(ui::mrOk, ui::TMsgDlgType::mtWarning, "");
    form->ConfigurationExecute();
    // Message 0 is the one from the cancelled login. The configuration adds two in a fixed order:
    // first the skipped lines of the new file, then the notice that the upload does not read this
    // folder.
    ASSERT_EQ(Responder().Messages().size(), 3u);
    EXPECT_NE(Responder().Messages()[2].text.find("which the staff client's upload does not read"), std::string::npos);
    EXPECT_NE(Responder().Messages()[1].text.find("work/ptrnblok whose balance"), std::string::npos);
    EXPECT_NE(Responder().Messages()[1].text.find("a line"), std::string::npos);
    // The file has "P4" and the lookup asks for "p4": patrons are found regardless of letter case.
    EXPECT_NE(form->GetBlockedPatronFile().FindPatron("p4"), nullptr);
    EXPECT_EQ(form->GetBlockedPatronFile().FindPatron("P1"), nullptr);
}

// Sets up each situation a window can be in: Check In open, Account Payment closed but still
// alive, and two check-out windows at once. After Exit the main window is hidden but still exists,
// so its members can be read.
TEST_F(TarvikMainFormTest, ExitTakesTheWindowsBesideItAlong) {
    TMainForm* form = MakeForm();
    form->Show();
    form->CheckInExecute();
    form->PaymentExecute();
    form->PatPayDlg->Close();
    form->OpenCheckOutWindow(TLoanMode::CheckOut, "21234000456789");
    form->OpenCheckOutWindow(TLoanMode::CheckOut, "21234000111111");
    ChooseMenuItem(form->MainMenu->FindItemByName("ExitMenuItem"));
    EXPECT_FALSE(form->GetVisible());
    EXPECT_EQ(form->CkInForm, nullptr);
    EXPECT_EQ(form->PatPayDlg, nullptr);
    // The check-out windows have no member of their own in the main window, so the list of owned
    // components is searched for forms that are left. The null checks above cover the windows made
    // once, whose pointers must be reset and not left dangling.
    for (int i = 0; i < form->GetComponentCount(); ++i)
        EXPECT_EQ(dynamic_cast<ui::TForm*>(form->GetComponent(i)), nullptr) << form->GetComponent(i)->GetName();
}

}  // namespace
}  // namespace halvex::tarvik
