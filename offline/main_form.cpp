/*
 * Builds the main window, opens the other windows from its commands and keeps the list of
 * transactions that receipts are made from. LogTransaction puts a new row on top of the list with
 * its type in the object slot, then appends the matching line to the station's file and marks the
 * row if that fails. The receipt code later reads the type back to decide whether a receipt can be
 * printed and which rows belong on it. After construction, LogInAtStart has to succeed before the
 * status bar shows hints and the time.
 */
#include "offline/main_form.h"

#include <algorithm>
#include <cstdint>

#include "components/multi_column_list_box.h"
#include "offline/about_box.h"
#include "offline/blocked_patron_file.h"
#include "offline/checkout_form.h"
#include "offline/circ_print.h"
#include "offline/config_dialog.h"
#include "offline/login_dialog.h"
#include "offline/patron_access_form.h"
#include "offline/patron_editor.h"
#include "offline/patron_lists.h"
#include "offline/print_abort_dialog.h"
#include "offline/summary_dialog.h"
#include "offline/tarvik_globals.h"
#include "offline/transaction_texts.h"
#include "offline/transaction_windows.h"
#include "platform/ui/actions.h"
#include "platform/ui/com_ctrls.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/menus.h"
#include "platform/ui/std_ctrls.h"
#include "utilities/station_files.h"

namespace halvex::tarvik {

namespace {

// Panel numbers follow the order of the AddPanel calls in BuildStatusBar; panel 0, before these
// two, shows the hints.
constexpr int kClockPanel = 1;
constexpr int kDatePanel = 2;
constexpr int kClockInterval = 60000;
// The six column widths below add up to 545, so 620 leaves room for them beside the list's margins
// of 8 on either side.
constexpr int kStartWidth = 620;
constexpr int kStartHeight = 400;
// The first five are start widths that columnWidths_ takes over and keeps up to date. The last,
// Data's 140, holds only until FitDataColumn gives that column the space the others leave.
constexpr int kColumnWidths[] = {50, 75, 95, 120, 65, 140};
constexpr const char* kColumnTitles[] = {"Number", "Transaction", "Date/Time", "Location", "Username", "Data"};

// A row's type travels in its object slot, as a number, never a pointer to
// anything.
ui::TObject* TypeAsRowData(int type) { return reinterpret_cast<ui::TObject*>(static_cast<std::intptr_t>(type)); }

// The type of a row whose line could not be written.
constexpr int kUnwrittenRow = -1;

}  // namespace

TMainForm::TMainForm(ui::TComponent* owner, TTarvikGlobals& globals) : TForm(owner), globals_(globals) {
    SetName("MainForm");
    SetCaption("Halvex Tarvik");
    SetPosition(ui::TPosition::poDefault);
    // The order matters: the menus and the tool bar take pointers to the actions, and the list
    // takes the popup menu that BuildMenus makes.
    BuildActions();
    BuildMenus();
    BuildToolBar();
    BuildList();
    BuildStatusBar();

    customerMode_ = globals_.ReadCustomerMode();
    mainDM_ = std::make_unique<TMainDM>(globals_.GetProgramFolder());
    // No message box yet: the warning waits in blockedPatronWarning_ until LogInAtStart shows it.
    LoadBlockedPatronFile(false);
    PrintAbortDlg = ui::Create<TPrintAbortDlg>(this);

    ClockTimer = new ui::TTimer(this);
    ClockTimer->SetName("ClockTimer");
    ClockTimer->SetInterval(kClockInterval);
    ClockTimer->OnTimer = [this](ui::TObject*) { UpdateClock(); };
    OnResize = [this](ui::TObject*) { FitDataColumn(); };
    // Wide enough at the start for every column's start width, Data's too:
    // the log prints the columns as wide as they are on the screen.
    const ui::TSize shown = GetShowSize();
    SetWidth(std::max(shown.cx, kStartWidth));
    SetHeight(std::max(shown.cy, kStartHeight));
    // The hint handler set in LogInAtStart captures this window and writes to its status bar, so
    // it must not stay with the application once the window is gone.
    OnDestroy = [](ui::TObject*) { ui::Application().OnHint = nullptr; };
    // Closing the main window ends the program: the windows beside it go
    // first, since the platform ends its loop only when no other window is
    // left to refuse the close.
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { FreeOtherWindows(); };
}

// Gathers the windows first and frees them afterwards, so that the loop over the components does
// not run on a list that is changing. Going by ownership also finds the check-out windows, which
// no member points to.
void TMainForm::FreeOtherWindows() {
    std::vector<ui::TForm*> windows;
    for (int i = 0; i < GetComponentCount(); ++i)
        if (auto* window = dynamic_cast<ui::TForm*>(GetComponent(i))) windows.push_back(window);
    // Cleared before anything is freed: the commands test these pointers to see whether a window
    // exists, and one left set would lead them to a freed window.
    CkInForm = nullptr;
    UsageCntForm = nullptr;
    PatPayDlg = nullptr;
    AddFeeDlg = nullptr;
    AccessDlg = nullptr;
    SummaryDlg = nullptr;
    PrintAbortDlg = nullptr;
    for (ui::TForm* window : windows) ui::TComponent::Free(window);
}

// Defined here, where TBlockedPatronFile is a complete type, which a std::unique_ptr needs in
// order to delete what it owns.
TMainForm::~TMainForm() = default;

// Makes the commands that the menus and the tool bar share. In the helper, an empty shortCut sets
// no key and a null run leaves OnExecute unset, as for Contents.
void TMainForm::BuildActions() {
    Actions = new ui::TActionList(this);
    Actions->SetName("ActionList");
    auto action = [this](const char* name, const char* caption, const char* hint, const char* shortCut,
                         std::function<void()> run) {
        auto* a = new ui::TAction(this);
        a->SetName(name);
        a->SetCaption(caption);
        a->SetHint(hint);
        if (*shortCut) a->SetShortCut(ui::TextToShortCut(shortCut));
        a->SetActionList(Actions);
        if (run) a->OnExecute = [run](ui::TObject*) { run(); };
        return a;
    };
    LogInAction = action("LogInAction", "&Log In...", "Login to change location and operator", "",
                         [this] { LogInExecute(); });
    SummaryAction = action("SummaryAction", "&Summary...", "Report system", "", [this] { SummaryExecute(); });
    PrintReceiptAction =
        action("PrintReceiptAction", "&Print Receipt", "Print receipt", "", [this] { PrintReceiptExecute(); });
    // Off until UpdateReceiptCommand finds a row that a receipt can be printed for.
    PrintReceiptAction->SetEnabled(false);
    PrintLogFileAction = action("PrintLogFileAction", "Print L&og File", "Print logfile", "", [this] { FilePrintClick(); });
    PrinterSetupAction = action("PrinterSetupAction", "P&rinter Setup...", "", "", [this] { PrinterSetupExecute(); });
    ConfigurationAction = action("ConfigurationAction", "&Configuration...", "Configure backup system", "",
                                 [this] { ConfigurationExecute(); });
    ExitAction = action("ExitAction", "E&xit", "Exit the system", "", [this] { Close(); });
    CheckInAction = action("CheckInAction", "Check &In", "Check In|Check In", "Ctrl+I", [this] { CheckInExecute(); });
    CheckOutAction =
        action("CheckOutAction", "Check &Out", "Check Out|Check Out", "Ctrl+O", [this] { CheckOutExecute(); });
    RenewAction = action("RenewAction", "&Renew", "Renew|Renew", "Ctrl+R", [this] { RenewExecute(); });
    PaymentAction = action("PaymentAction", "&Accept Payment", "Accept Payment|Accept Payment", "Ctrl+A",
                           [this] { PaymentExecute(); });
    // Disabled, and nothing enables it: the window is there all the same.
    AddFeeAction = action("AddFeeAction", "Add Fee", "", "", [this] { AddFeeExecute(); });
    AddFeeAction->SetEnabled(false);
    NewPatronAction = action("NewPatronAction", "New Patron", "", "", [this] { NewPatronExecute(); });
    NewPatronAction->SetEnabled(false);
    ContentsAction = action("ContentsAction", "&Contents", "", "F1", nullptr);
    ContentsAction->SetEnabled(false);
    AboutAction = action("AboutAction", "&About", "About Tarvik", "", [this] { AboutExecute(); });
}

// Fills the main menu and the list's popup menu from the same actions, so a command behaves alike
// in both. An entry without an action is either a top-level menu or, with the caption "-", a
// dividing line.
void TMainForm::BuildMenus() {
    MainMenu = new ui::TMainMenu(this);
    MainMenu->SetName("MainMenu");
    auto item = [this](ui::TMenuItem* parent, const char* name, ui::TAction* action, const char* caption = nullptr) {
        auto* entry = new ui::TMenuItem(this);
        // Dividing lines pass an empty name and stay unnamed, so several of them can have the same
        // owner.
        if (*name) entry->SetName(name);
        if (action) entry->SetAction(action);
        // Set after the action so that it replaces the caption the action brings: the popup shows
        // "Checkin" where the Transactions menu shows "Check &In".
        if (caption) entry->SetCaption(caption);
        parent->Add(entry);
        return entry;
    };
    auto line = [&](ui::TMenuItem* parent) { item(parent, "", nullptr, "-"); };
    ui::TMenuItem* root = MainMenu->GetItems();

    FileMenu = item(root, "FileMenu", nullptr, "&File");
    item(FileMenu, "LogInMenuItem", LogInAction);
    line(FileMenu);
    item(FileMenu, "SummaryMenuItem", SummaryAction);
    item(FileMenu, "PrintReceiptMenuItem", PrintReceiptAction);
    item(FileMenu, "PrintLogFileMenuItem", PrintLogFileAction);
    line(FileMenu);
    item(FileMenu, "PrinterSetupMenuItem", PrinterSetupAction);
    item(FileMenu, "ConfigurationMenuItem", ConfigurationAction);
    line(FileMenu);
    item(FileMenu, "ExitMenuItem", ExitAction);

    TransactionsMenu = item(root, "TransactionsMenu", nullptr, "&Transactions");
    item(TransactionsMenu, "CheckInMenuItem", CheckInAction);
    item(TransactionsMenu, "CheckOutMenuItem", CheckOutAction);
    item(TransactionsMenu, "RenewMenuItem", RenewAction);
    line(TransactionsMenu);
    item(TransactionsMenu, "PaymentMenuItem", PaymentAction);
    line(TransactionsMenu);

    HelpMenu = item(root, "HelpMenu", nullptr, "&Help");
    item(HelpMenu, "ContentsMenuItem", ContentsAction);
    line(HelpMenu);
    item(HelpMenu, "AboutMenuItem", AboutAction);
    SetMenu(MainMenu);

    ListPopupMenu = new ui::TPopupMenu(this);
    ListPopupMenu->SetName("ListPopupMenu");
    ui::TMenuItem* popup = ListPopupMenu->GetItems();
    item(popup, "CheckinPopupItem", CheckInAction, "Checkin");
    item(popup, "CheckoutPopupItem", CheckOutAction, "Checkout");
    item(popup, "RenewPopupItem", RenewAction, "Renew");
    line(popup);
    item(popup, "AddFeePopupItem", AddFeeAction);
    item(popup, "PaymentPopupItem", PaymentAction, "Payment");
    line(popup);
    item(popup, "NewPatronPopupItem", NewPatronAction);
}

void TMainForm::BuildToolBar() {
    ToolBar = new ui::TToolBar(this);
    ToolBar->SetName("ToolBar");
    ToolBar->SetShowCaptions(true);
    ToolBar->SetParent(this);
    // The buttons run the commands but keep captions and hints of their
    // own, so they are not linked to the actions.
    auto button = [this](const char* name, ui::TAction* action, const char* caption) {
        auto* b = new ui::TToolButton(this);
        b->SetName(name);
        b->SetParent(ToolBar);
        // A null action stands for a gap. It has to return here, since the lines below use the
        // action.
        if (!action) {
            b->SetStyle(ui::TToolButtonStyle::tbsSeparator);
            return b;
        }
        b->SetCaption(caption);
        b->SetHint(std::string(caption) + "|" + caption);
        // Copied once, while the bar is built. A later change to the action does not reach the
        // button, which is why EnableReceiptCommand sets both.
        b->SetEnabled(action->GetEnabled());
        b->OnClick = [action](ui::TObject*) { action->Execute(); };
        return b;
    };
    button("CheckInButton", CheckInAction, "Check In");
    button("CheckOutButton", CheckOutAction, "Check Out");
    button("RenewButton", RenewAction, "Renew");
    button("PaymentGap", nullptr, "");
    button("PaymentButton", PaymentAction, "Accept Payment");
    button("ReceiptGap", nullptr, "");
    // Kept in a member because this button's state changes while the program runs.
    PrintReceiptButton = button("PrintReceiptButton", PrintReceiptAction, "Print Receipt");
}

void TMainForm::BuildList() {
    TransactionList = new TMultiColumnListBox(this);
    TransactionList->SetName("TransactionList");
    for (int i = 0; i < 6; ++i) TransactionList->AddSection(kColumnTitles[i], kColumnWidths[i]);
    // Takes five of the six widths; Data's is worked out anew in FitDataColumn and never
    // remembered.
    std::copy(kColumnWidths, kColumnWidths + 5, columnWidths_.begin());
    TransactionList->SetMultiSelect(true);
    TransactionList->SetExtendedSelect(true);
    // Rows must stay in the order they were inserted: LogTransaction puts the newest at index 0
    // and, if writing fails, goes back to that index to mark it.
    TransactionList->SetSorted(false);
    TransactionList->SetWordWrap(false);
    TransactionList->SetPopupMenu(ListPopupMenu);
    TransactionList->GetList().SetPopupMenu(ListPopupMenu);
    TransactionList->OnClick = [this](ui::TObject*) { UpdateReceiptCommand(); };
    // A drag in the header becomes the new remembered width of the first five columns. Data is
    // then refitted, so dragging Data itself has no lasting effect.
    TransactionList->OnSectionResize = [this](ui::TObject*, ui::THeaderSection&) {
        for (int i = 0; i < 5; ++i) columnWidths_[size_t(i)] = TransactionList->GetHeader().GetSection(i).Width;
        FitDataColumn();
    };
    TransactionList->OnResize = [this](ui::TObject*) { FitDataColumn(); };
    auto& column = SetColumnLayout();
    column.SetMargins(8, 8, 8, 8);
    column.Add(TransactionList, 1);
    // The rows themselves take the keys (the arrows, Shift+arrows), not the
    // panel around them.
    SetActiveControl(&TransactionList->GetList());
}

void TMainForm::BuildStatusBar() {
    StatusBar = new ui::TStatusBar(this);
    StatusBar->SetName("StatusBar");
    StatusBar->SetParent(this);
    StatusBar->AddPanel("", 300);
    StatusBar->AddPanel("", 75).Alignment = ui::TAlignment::taCenter;
    StatusBar->AddPanel("", 100).Alignment = ui::TAlignment::taCenter;
    StatusBar->UpdatePanels();
    // The hint panel takes what the clock and the date leave: with a client width of 620 it gets
    // 620 - 75 - 100 = 445, and never less than 0.
    StatusBar->OnResize = [this](ui::TObject*) {
        const int rest = StatusBar->GetClientWidth() - StatusBar->GetPanel(kClockPanel).Width -
                         StatusBar->GetPanel(kDatePanel).Width;
        StatusBar->GetPanel(0).Width = std::max(rest, 0);
        StatusBar->UpdatePanels();
    };
}

// Sets the first five columns to their remembered widths and gives Data the rest. At the start
// widths the five use 405, so a client width of 600 leaves Data 195 and one of 400 leaves it 0.
// Starting from columnWidths_ rather than from the header means that a narrow window does not lose
// the widths the user chose.
void TMainForm::FitDataColumn() {
    ui::THeaderControl& header = TransactionList->GetHeader();
    // Resize events can call this while the header is incomplete; section 5 must exist before it
    // is used below.
    if (header.GetSectionCount() < 6) return;
    int used = 0;
    for (int i = 0; i < 5; ++i) {
        ui::THeaderSection& section = header.GetSection(i);
        section.Width = columnWidths_[size_t(i)];
        // The limits are stretched to take in the width just set, so that the two never contradict
        // each other, even at width 0.
        section.MinWidth = std::min(section.MinWidth, section.Width);
        section.MaxWidth = std::max(section.MaxWidth, section.Width);
        used += section.Width;
    }
    ui::THeaderSection& data = header.GetSection(5);
    data.Width = std::max(TransactionList->GetClientWidth() - used, 0);
    data.MinWidth = std::min(data.MinWidth, data.Width);
    data.MaxWidth = std::max(data.MaxWidth, data.Width);
    header.UpdateSections();
}

// Replaces the blocked patrons with those of the current work folder. With report set, a warning
// about skipped lines is shown and cleared at once; otherwise it stays in blockedPatronWarning_
// for LogInAtStart.
void TMainForm::LoadBlockedPatronFile(bool report) {
    // Only the work folder: the process's current folder means nothing to
    // a program started from a desktop menu.
    blockedPatrons_ = std::make_unique<TBlockedPatronFile>(globals_.GetText(tiWorkFolder), "ptrnblok");
    blockedPatronWarning_ = SkippedLinesWarning(*blockedPatrons_);
    if (report && !blockedPatronWarning_.empty()) {
        ui::MessageDlg(blockedPatronWarning_, ui::TMsgDlgType::mtWarning, ui::mbOK);
        blockedPatronWarning_.clear();
    }
}

const std::string& TMainForm::GetBlockedPatronFileName() const { return blockedPatrons_->GetFileName(); }

// Returns true without a dialog when the station id is there and valid. Otherwise it says which of
// the two is wrong, opens the configuration and returns whether that ended with OK.
bool TMainForm::SetUpStation() {
    const std::string station = globals_.GetText(tiStation);
    if (!station.empty() && IsValidStationId(station)) return true;
    ui::MessageDlg(station.empty() ? kNoStationMessage : kStationRefusedMessage, ui::TMsgDlgType::mtWarning, ui::mbOK);
    auto* dialog = ui::Create<TConfigDlg>(this, globals_);
    const bool stored = dialog->ShowModal() == ui::mrOk;
    ui::TComponent::Free(dialog);
    return stored;
}

// The station is settled before the login, because the login records a transaction and
// LogTransaction writes nothing to the file while the station is empty. Cancelling either dialog
// returns false, before the hints, the clock and the patron lists are set up.
bool TMainForm::LogInAtStart() {
    if (!blockedPatronWarning_.empty()) {
        ui::MessageDlg(blockedPatronWarning_, ui::TMsgDlgType::mtWarning, ui::mbOK);
        blockedPatronWarning_.clear();
    }
    if (!SetUpStation()) return false;
    auto* login = ui::Create<TTarvikLoginDlg>(this, globals_, *this);
    const bool loggedIn = login->ShowModal() == ui::mrOk;
    ui::TComponent::Free(login);
    if (!loggedIn) return false;
    ui::Application().OnHint = [this](ui::TObject*) { StatusBar->SetPanelText(0, ui::Application().GetHint()); };
    // Fills the clock and the date now; the timer would do so only after its first interval.
    UpdateClock();
    if (customerMode_) LoadPatronLists();
    WarnOfUnreadWorkFolder();
    return true;
}

void TMainForm::LoadPatronLists() {
    // Takes the rebuild step as a pointer to a member function, so that both lists share one way
    // of reporting. A file that is not found gives a warning, a failed rebuild an error; neither
    // stops the program or keeps the second list from being tried.
    auto load = [this](const std::string& name, bool (TMainDM::*rebuild)(), const std::string& consequence) {
        if (!mainDM_->FindListFile(name))
            ui::MessageDlg("The " + name + " file could not be located. " + consequence, ui::TMsgDlgType::mtWarning,
                           ui::mbOK);
        else if (!(mainDM_.get()->*rebuild)())
            ui::MessageDlg("There was a problem processing the " + name + ". " + consequence, ui::TMsgDlgType::mtError,
                           ui::mbOK);
    };
    load(kWhitelistFileName, &TMainDM::RebuildWhitelist, "HKIDs for Patrons who have opted in cannot be verified.");
    load(kBlacklistFileName, &TMainDM::RebuildBlacklist,
         "Disabled patron barcodes cannot be denied from making offline transactions.");
}

void TMainForm::LogInExecute() {
    auto* login = ui::Create<TTarvikLoginDlg>(this, globals_, *this);
    const bool loggedIn = login->ShowModal() == ui::mrOk;
    ui::TComponent::Free(login);
    if (!loggedIn) return;
    // These two windows are kept between uses and may have been made under the previous operator,
    // so they are told of the change. A null pointer means the window was never opened.
    if (CkInForm) CkInForm->ShowOperator();
    if (UsageCntForm) UsageCntForm->ShowOperator();
}

void TMainForm::ConfigurationExecute() {
    const std::string before = globals_.GetText(tiWorkFolder);
    auto* dialog = ui::Create<TConfigDlg>(this, globals_);
    dialog->ShowModal();
    ui::TComponent::Free(dialog);
    // Compares the folder itself instead of the dialog's result, so the blocked patrons are read
    // again only when they come from somewhere else.
    if (globals_.GetText(tiWorkFolder) != before) {
        LoadBlockedPatronFile(true);
        WarnOfUnreadWorkFolder();
    }
}

void TMainForm::WarnOfUnreadWorkFolder() {
    const std::string folder = globals_.GetText(tiWorkFolder);
    if (globals_.IsProgramFolder(folder)) return;
    // Transactions that never reach the server are lost to the library.
    ui::MessageDlg("Tarvik writes this station's transactions to " + folder +
                       ", which the staff client's upload does not read (it reads " + globals_.GetProgramFolder() +
                       "). Move the files there before uploading, or clear the Work Directory in Configuration.",
                   ui::TMsgDlgType::mtWarning, ui::mbOK);
}

void TMainForm::PrinterSetupExecute() {
    ui::TPrinterSetupDialog dialog(nullptr);
    dialog.Execute();
    // The platform's dialog hands the keyboard back to no one where no
    // window manager does.
    if (GetVisible())
        if (ui::TControl* control = GetActiveControl()) control->SetFocus();
}

void TMainForm::AboutExecute() {
    auto* about = ui::Create<TTarvikAboutBoxDlg>(this);
    about->ShowModal();
    ui::TComponent::Free(about);
}

// Undoes TypeAsRowData. The slot holds a plain number and must never be followed as a pointer.
int TMainForm::RowType(int row) const {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(TransactionList->GetItems().GetObject(row)));
}

void TMainForm::EnableReceiptCommand(bool enabled) {
    PrintReceiptAction->SetEnabled(enabled);
    PrintReceiptButton->SetEnabled(enabled);
}

// Starts with the command off, so that an early return leaves it off. With two or more rows
// selected they must share one type: a check-in and a check-out together give no receipt. After
// that the current row decides, and it must be a check-in, a check-out, a renewal or a payment; a
// log-in or an unwritten row leaves the command off.
void TMainForm::UpdateReceiptCommand() {
    EnableReceiptCommand(false);
    const int count = TransactionList->GetItems().GetCount();
    if (TransactionList->GetSelCount() >= 2) {
        int first = -1;
        for (int row = 0; row < count; ++row) {
            if (!TransactionList->GetSelected(row)) continue;
            if (first < 0) first = RowType(row);
            else if (RowType(row) != first) return;
        }
    }
    const int current = TransactionList->GetItemIndex();
    if (current < 0 || current >= count) return;
    const int type = RowType(current);
    if (type == ttCheckIn || type == ttCheckOut || type == ttRenewal || type == ttPayment) EnableReceiptCommand(true);
}

void TMainForm::UpdateClock() {
    // One reading of the time serves both panels, so they cannot disagree around midnight.
    const TDateTime now = Now();
    StatusBar->SetPanelText(kClockPanel, FormatDateTime("hh:nn", now));
    StatusBar->SetPanelText(kDatePanel, FormatDateTime("ddddd", now));
}

// Shows display in the list but writes data to the file, so the two texts may differ. The row
// comes first and is corrected if the file cannot be written; the result is true only when the
// line was appended.
bool TMainForm::LogTransaction(int type, const std::string& display, const std::string& data) {
    // The row and the file's line share this one time.
    const TDateTime now = Now();
    ui::TStrings& rows = TransactionList->GetItems();
    // Taken before the insertion, so numbers start at 0: with three rows in the list the new one
    // gets number 3.
    const int number = rows.GetCount();
    rows.Insert(0, TransactionRow(number, type, now, globals_.GetText(tiLocation), globals_.GetText(tiUserName), display),
                TypeAsRowData(type));
    // The component may have widened a column for its text.
    for (int i = 0; i < 5; ++i) columnWidths_[size_t(i)] = TransactionList->GetHeader().GetSection(i).Width;
    FitDataColumn();
    // The current row moves; the selection stays as it was.
    TransactionList->SetItemIndex(0);
    UpdateReceiptCommand();

    const std::string file = globals_.TransactionFilePath();
    std::string why;
    bool written = false;
    // Without a station no write is attempted, and the reason is set here because
    // AppendStationLine is not there to give one.
    if (globals_.GetText(tiStation).empty()) {
        why = "no station is set up";
    } else {
        written = AppendStationLine(file, TransactionLine(type, now, globals_.GetNumber(tiLocationNumber),
                                                          globals_.GetText(tiUserName), data),
                                    &why);
    }
    if (written) return true;
    const std::string mark = "Not written to the file";
    // A row the file lacks is no transaction: no receipt takes it in.
    rows.Put(0, TransactionRow(number, type, now, globals_.GetText(tiLocation), globals_.GetText(tiUserName),
                               display.empty() ? mark : mark + "; " + display));
    rows.PutObject(0, TypeAsRowData(kUnwrittenRow));
    // The command was set above while the row still had its real type, so it must be worked out
    // again before the message box appears.
    UpdateReceiptCommand();
    std::vector<std::string> scans;
    ui::MessageDlgKeepingScans("The transaction could not be written to " + file + ": " + why + ".",
                               ui::TMsgDlgType::mtError, ui::mbOK, ui::mbOK, scans);
    // A barcode scanned at the box is refused aloud and in the list: the
    // field still holds the transaction that was not written.
    for (const std::string& scan : scans) {
        ui::Beep();
        // A refused scan keeps the transaction's type in its text but is stored as unwritten, so
        // no receipt counts it. Its number comes from the count at that moment: if the failed row
        // was number 5, two scans get 6 and 7.
        rows.Insert(0, TransactionRow(rows.GetCount(), type, Now(), globals_.GetText(tiLocation),
                                      globals_.GetText(tiUserName), RefusedScanText(scan)),
                    TypeAsRowData(kUnwrittenRow));
        TransactionList->SetItemIndex(0);
    }
    UpdateReceiptCommand();
    return false;
}

}  // namespace halvex::tarvik

namespace halvex::tarvik {

namespace {

// Ctrl+A in a text field of a window beside the main one selects the text,
// as in any program, rather than opening Accept Payment.
void KeepSelectAllInTextFields(ui::TForm& form) {
    for (int i = 0; i < form.GetComponentCount(); ++i)
        if (auto* edit = dynamic_cast<ui::TCustomEdit*>(form.GetComponent(i))) edit->SetKeepsSelectAll(true);
}

// Shows a window made once, in front; one already shown keeps what it
// holds and gets the keyboard.
void ShowInFront(ui::TForm& form) {
    KeepSelectAllInTextFields(form);
    if (!form.GetVisible()) {
        form.Show();
        return;
    }
    form.BringToFront();
    if (ui::TControl* control = form.GetActiveControl()) control->SetFocus();
}

}  // namespace

// Makes a new window on each call, so several check-outs can be open side by side. The main form
// owns it, and FreeOtherWindows frees it at the close. It does not go through ShowInFront, so the
// Ctrl+A setting is made here.
TCkOutForm* TMainForm::OpenCheckOutWindow(TLoanMode mode, const std::string& patron) {
    auto* form = ui::Create<TCkOutForm>(this, *this, mode, patron);
    KeepSelectAllInTextFields(*form);
    form->Show();
    return form;
}

void TMainForm::CheckInExecute() {
    if (!CkInForm) CkInForm = ui::Create<TCkInForm>(this, *this);
    ShowInFront(*CkInForm);
}

// In customer mode the patron access check takes over. Otherwise one access dialog serves both
// check-out and renewal, so its mode must be set before each showing, or it would keep that of the
// last command.
void TMainForm::CheckOutExecute() {
    if (customerMode_) {
        ShowPatronAccess(*this, TLoanMode::CheckOut);
        return;
    }
    if (!AccessDlg) AccessDlg = ui::Create<TAccessDlg>(this, *this);
    AccessDlg->SetMode(TLoanMode::CheckOut);
    AccessDlg->ShowModal();
}

void TMainForm::RenewExecute() {
    if (customerMode_) {
        ShowPatronAccess(*this, TLoanMode::Renewal);
        return;
    }
    if (!AccessDlg) AccessDlg = ui::Create<TAccessDlg>(this, *this);
    AccessDlg->SetMode(TLoanMode::Renewal);
    AccessDlg->ShowModal();
}

void TMainForm::PaymentExecute() {
    if (!PatPayDlg) PatPayDlg = ui::Create<TPatPayDlg>(this, *this);
    ShowInFront(*PatPayDlg);
}

void TMainForm::AddFeeExecute() {
    if (!AddFeeDlg) AddFeeDlg = ui::Create<TAddFeeDlg>(this, *this);
    ShowInFront(*AddFeeDlg);
}

void TMainForm::UsageCountExecute() {
    if (!UsageCntForm) UsageCntForm = ui::Create<TUsageCntForm>(this, *this);
    ShowInFront(*UsageCntForm);
}

void TMainForm::NewPatronExecute() {
    // Made anew and freed after use, unlike the windows kept in members, so nothing typed for one
    // patron is still there for the next.
    auto* editor = ui::Create<TPatEditorDlg>(this, *this);
    editor->ShowModal();
    ui::TComponent::Free(editor);
}

void TMainForm::SummaryExecute() {
    if (!SummaryDlg) SummaryDlg = ui::Create<TSummaryDlg>(this, *this);
    SummaryDlg->ShowModal();
}

// Printing of the log and of receipts comes through here, so an exception from Print ends in a
// message box and false instead of leaving the command handler.
bool TMainForm::PrintOut(TCircPrint& printout) {
    try {
        return printout.Print(PrintAbortDlg);
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::TMsgDlgType::mtError, ui::mbOK);
        return false;
    }
}

// Gives the header's titles with their widths as whole percentages of the list. Division rounds
// down: a width of 50 in a list 600 wide gives 8, so the shares can add up to less than 100.
std::vector<TLogColumn> TMainForm::LogColumns() const {
    ui::THeaderControl& header = TransactionList->GetHeader();
    int listWidth = TransactionList->GetWidth();
    // A list without a width yet falls back on the sum of its columns; if that is 0 as well, the
    // shares are 0 and nothing is divided by zero.
    if (listWidth <= 0)
        for (int i = 0; i < header.GetSectionCount(); ++i) listWidth += header.GetSection(i).Width;
    std::vector<TLogColumn> columns;
    for (int i = 0; i < header.GetSectionCount(); ++i) {
        const ui::THeaderSection& section = header.GetSection(i);
        columns.push_back({section.Text, listWidth > 0 ? section.Width * 100 / listWidth : 0});
    }
    return columns;
}

// Collects the selected rows of one type from the top down, so the newest comes first. Unwritten
// rows carry a type of their own and drop out here.
std::vector<TReceiptRow> TMainForm::SelectedRows(int type) const {
    std::vector<TReceiptRow> rows;
    for (int row = 0, count = TransactionList->GetItems().GetCount(); row < count; ++row) {
        if (!TransactionList->GetSelected(row) || RowType(row) != type) continue;
        // Cells 2 to 5 are Date/Time, Location, Username and Data; the number and the
        // transaction's name are left out.
        rows.push_back({TransactionList->GetCell(row, 2), TransactionList->GetCell(row, 3),
                        TransactionList->GetCell(row, 4), TransactionList->GetCell(row, 5)});
    }
    return rows;
}

void TMainForm::FilePrintClick() {
    const std::string file = globals_.TransactionFilePath();
    // The log is given the path of the station's file, not the rows on the screen; only the column
    // titles and shares come from the list.
    PrintOut(*LogPrintout(PlatformPrinter(), globals_.GetText(tiStation), file, ShownFileName(file), LogColumns(),
                          Now()));
}

void TMainForm::PrintReceipt(int type) {
    PrintOut(*ReceiptPrintout(PlatformPrinter(), type, globals_.GetText(tiStation), SelectedRows(type)));
}

void TMainForm::PrintCheckinReceipt() { PrintReceipt(ttCheckIn); }
void TMainForm::PrintCheckoutReceipt() { PrintReceipt(ttCheckOut); }
void TMainForm::PrintRenewReceipt() { PrintReceipt(ttRenewal); }
void TMainForm::PrintPaymentReceipt() { PrintReceipt(ttPayment); }

// The current row's type picks the receipt, and SelectedRows then gathers the selected rows of
// that type. An index of -1, no current row, must be caught before RowType reads the slot.
void TMainForm::PrintReceiptExecute() {
    const int current = TransactionList->GetItemIndex();
    if (current < 0 || current >= TransactionList->GetItems().GetCount()) return;
    switch (RowType(current)) {
        case ttCheckIn:
            PrintCheckinReceipt();
            break;
        case ttCheckOut:
            PrintCheckoutReceipt();
            break;
        case ttRenewal:
            PrintRenewReceipt();
            break;
        case ttPayment:
            PrintPaymentReceipt();
            break;
        default:
            break;
    }
}

}  // namespace halvex::tarvik
