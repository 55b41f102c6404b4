#pragma once
// Tarvik's main window ("Halvex Tarvik"): the transactions made since the
// program started, newest first, with the menus, the pop-up menu and the
// tool bar of the commands, and a status bar with the hint, the time and
// the date. Every transaction is recorded by LogTransaction: a row at the
// top of the list and a line appended to the station's transaction file.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "offline/circ_printouts.h"
#include "platform/ui/forms.h"

namespace halvex {
class TMultiColumnListBox;
}

namespace halvex::ui {
class TAction;
class TActionList;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TStatusBar;
class TToolBar;
class TToolButton;
}  // namespace halvex::ui

namespace halvex::tarvik {

class TAccessDlg;
class TAddFeeDlg;
class TBlockedPatronFile;
class TCircPrint;
class TCkInForm;
class TCkOutForm;
class TPatPayDlg;
class TPrintAbortDlg;
class TSummaryDlg;
class TTarvikGlobals;
class TUsageCntForm;
enum class TLoanMode;
class TMainDM;

class TMainForm : public ui::TForm {
public:
    TMainForm(ui::TComponent* owner, TTarvikGlobals& globals);
    ~TMainForm() override;

    TTarvikGlobals& GetGlobals() { return globals_; }
    bool IsCustomerMode() const { return customerMode_; }

    // The start's login: a missing station is set up first (Cancel there
    // ends the program), then the login dialog. False when cancelled: the
    // program ends without showing the window.
    bool LogInAtStart();

    // Records a transaction (types 0-7, transaction_texts.h): the row at
    // the top of the list (made the current row; the receipt command
    // follows it), then the line appended to the station's file. A line
    // that cannot be written is reported in an error box naming the file
    // and the reason, which a scanner's next barcode cannot dismiss, and
    // its row says so. False then: the window keeps what was entered and
    // counts nothing.
    bool LogTransaction(int type, const std::string& display, const std::string& data);

    // A work folder other than the program folder is one the staff
    // client's upload never reads: said at the start and when it is chosen.
    void WarnOfUnreadWorkFolder();

    // The type a row carries.
    int RowType(int row) const;
    // "Print Receipt" is on exactly when the selected rows are of one type
    // and the current row is a check-in, check-out, renewal or payment.
    void UpdateReceiptCommand();
    // The clock panels, as the timer writes them every minute.
    void UpdateClock();
    // The blocked-patron file the check-out windows consult: "ptrnblok" of
    // the work folder, read again when the work folder changes.
    const std::string& GetBlockedPatronFileName() const;
    const TBlockedPatronFile& GetBlockedPatronFile() const { return *blockedPatrons_; }
    // The customer's allow-list and deny-list, rebuilt by LoadPatronLists.
    TMainDM& GetMainDM() { return *mainDM_; }
    // Rebuilds both lists from the program folder's files, with a warning
    // for a missing file and an error for one whose lines did not all go
    // in. Once, after the start's login, in customer mode.
    void LoadPatronLists();

    // A check-out window for the patron, shown beside the others.
    TCkOutForm* OpenCheckOutWindow(TLoanMode mode, const std::string& patron);
    // Prints with the print-abort dialog; a printer error is shown in an
    // error box. False when it did not print to the end.
    bool PrintOut(TCircPrint& printout);
    // The list's columns with their share of its width, for the log.
    std::vector<TLogColumn> LogColumns() const;
    // The selected rows of a type, top down (newest first).
    std::vector<TReceiptRow> SelectedRows(int type) const;

    TMultiColumnListBox* TransactionList;
    ui::TStatusBar* StatusBar;
    ui::TToolBar* ToolBar;
    ui::TToolButton* PrintReceiptButton;
    ui::TTimer* ClockTimer;
    ui::TMainMenu* MainMenu;
    ui::TPopupMenu* ListPopupMenu;
    ui::TActionList* Actions;

    ui::TAction* LogInAction;
    ui::TAction* SummaryAction;
    ui::TAction* PrintReceiptAction;
    ui::TAction* PrintLogFileAction;
    ui::TAction* PrinterSetupAction;
    ui::TAction* ConfigurationAction;
    ui::TAction* ExitAction;
    ui::TAction* CheckInAction;
    ui::TAction* CheckOutAction;
    ui::TAction* RenewAction;
    ui::TAction* PaymentAction;
    ui::TAction* AddFeeAction;
    ui::TAction* NewPatronAction;
    ui::TAction* ContentsAction;
    ui::TAction* AboutAction;

    // The windows made once, on first use (nullptr before).
    TCkInForm* CkInForm = nullptr;
    TUsageCntForm* UsageCntForm = nullptr;
    TPatPayDlg* PatPayDlg = nullptr;
    TAddFeeDlg* AddFeeDlg = nullptr;
    TAccessDlg* AccessDlg = nullptr;
    TSummaryDlg* SummaryDlg = nullptr;
    TPrintAbortDlg* PrintAbortDlg;

    ui::TMenuItem* FileMenu;
    ui::TMenuItem* TransactionsMenu;
    ui::TMenuItem* HelpMenu;

    // The commands, as the menus, the pop-up and the buttons run them.
    void LogInExecute();
    void ConfigurationExecute();
    void PrinterSetupExecute();
    void AboutExecute();
    void CheckInExecute();
    void CheckOutExecute();
    void RenewExecute();
    void PaymentExecute();
    // No menu opens these two.
    void AddFeeExecute();
    void UsageCountExecute();
    // The patron editor, modal; its command stays disabled.
    void NewPatronExecute();
    void SummaryExecute();
    // The receipt of the current row's type.
    void PrintReceiptExecute();
    void FilePrintClick();
    void PrintCheckinReceipt();
    void PrintCheckoutReceipt();
    void PrintRenewReceipt();
    void PrintPaymentReceipt();

private:
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildList();
    void BuildStatusBar();
    // The file menu's "Print Receipt" and its button.
    void EnableReceiptCommand(bool enabled);
    // The last column takes what the others leave of the list's width.
    void FitDataColumn();
    // Reads the file; lines it skipped are reported now, or at the start's
    // login when `report` is false.
    void LoadBlockedPatronFile(bool report);
    void FreeOtherWindows();
    void PrintReceipt(int type);
    // A start without a station: the configuration first.
    bool SetUpStation();

    TTarvikGlobals& globals_;
    bool customerMode_ = false;
    std::unique_ptr<TBlockedPatronFile> blockedPatrons_;
    std::unique_ptr<TMainDM> mainDM_;
    std::string blockedPatronWarning_;
    // The widths of the columns before "Data", as the user left them.
    std::array<int, 5> columnWidths_{};
};

// What a start without a station says before the configuration opens.
inline constexpr const char* kNoStationMessage =
    "Tarvik has no station yet. Enter the Station ID of this workstation in the configuration: the station names "
    "the transaction file that the staff client uploads.";

}  // namespace halvex::tarvik
