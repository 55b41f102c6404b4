#pragma once
// "Loans/Pages": the loan and page requests of one library. Outstanding
// requests are satisfied with an item or denied, denied ones resubmitted to
// a request group or deleted; each is one loan request over the window's
// connection, and the next of a batch goes only after the previous reply,
// carrying its transaction reference. One window per library.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/circ/receipts/request_groups.h"
#include "client/shell/halvex_form.h"
#include "client/protocol/circ/loan_messages.h"

namespace halvex {

namespace ui {
class TButton;
class TComboBox;
class TLabel;
class TListItem;
class TListView;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TTabSheet;
}  // namespace ui

class TAPISearch;
class TXarMessage;

// What the window reaches in the item module. Until something is
// installed, "Deny By Status" reports that no item editor is available.
// ("Pull List" goes to the agency requests through ICircModuleWindows.)
class ILoanPageServices : public virtual IInterface {
public:
    // Opens the flagged item of line for a new special status at location
    // (locked, "Edit Item Status", saved). True when the status was saved
    // and the record closed; false otherwise with why empty for a cancel.
    virtual bool DenyByStatus(TConnection* connection, const TXarLoanData& line, int location, std::string& why) = 0;
};
void SetLoanPageServices(std::shared_ptr<ILoanPageServices> services);
std::shared_ptr<ILoanPageServices> GetLoanPageServices();

// The Request Date column, as the sort compares it.
inline constexpr int kLoanRequestDateColumn[2] = {5, 4};

class TCircLoansForm : public THalvexForm {
public:
    explicit TCircLoansForm(ui::TComponent* owner);
    ~TCircLoansForm() override;

    // Runs the ":LOANS" search for the library on the window's connection
    // and shows the window; false (the window released) when it failed.
    bool LoadLibrary(int library);

    int GetLibrary() const { return library_; }
    int GetAgencyCount() const { return agencyCount_; }
    int GetTransactionRef() const { return transactionRef_; }
    const TLoanDataList& GetOutstanding() const { return outstanding_; }
    const TLoanDataList& GetDenied() const { return denied_; }
    TXarLoanData* LineOf(const ui::TListItem* item) const;
    bool IsRequestUnderWay() const { return !queue_.empty() || underWay_; }
    int GetSortColumn() const { return sortColumn_; }
    bool IsSortDescending() const { return descending_; }
    // The current circulation location (taken at creation; tests set it).
    void SetCurrentLocation(int location) { currentLocation_ = location; }

    // The order of two rows of a list under the current sort column.
    int ColumnCompare(const ui::TListItem* a, const ui::TListItem* b) const;
    void ColumnClick(ui::TListView* list, int column);
    void UpdateButtons();

    void SatisfyBtnClick(ui::TObject* sender);
    void DenyBtnClick(ui::TObject* sender);
    void DenyByStatusButtonClick(ui::TObject* sender);
    void ResubmitBtnClick(ui::TObject* sender);
    void DeleteBtnClick(ui::TObject* sender);
    void InfoBtnClick(ui::TObject* sender);
    void RefreshButtonClick(ui::TObject* sender);
    void CloseButtonClick(ui::TObject* sender);
    void CopyMenuItemClick(ui::TObject* sender);
    void LoanMenuPopup(ui::TObject* sender);

    // Both lists are filled again.
    void BiDiModeChanged() override;
    bool CanOutput() override { return true; }
    void DoOutput(int command) override;
    // "Print single line per request": one line per row of the page shown.
    void PrintSingleLines();
    // "Outstanding Loans/Pages - " or "Denied ..." and the caption.
    std::string OutputTitle() const;

    ui::TPageControl* TableBook = nullptr;
    ui::TTabSheet* OutStandingTab = nullptr;
    ui::TTabSheet* DeniedTab = nullptr;
    ui::TListView* OutstandingListView = nullptr;
    ui::TListView* DeniedListView = nullptr;
    ui::TButton* SatisfyBtn = nullptr;
    ui::TButton* DenyBtn = nullptr;
    ui::TButton* OutItemInfoBtn = nullptr;
    ui::TButton* DenyByStatusButton = nullptr;
    ui::TLabel* GroupLabel = nullptr;
    ui::TComboBox* GroupCombo = nullptr;
    ui::TButton* ResubmitBtn = nullptr;
    ui::TButton* DeleteBtn = nullptr;
    ui::TButton* DeniedItemInfoBtn = nullptr;
    ui::TButton* RefreshButton = nullptr;
    ui::TButton* CloseButton = nullptr;
    ui::TButton* AgencyRequestButton = nullptr;
    ui::TPopupMenu* LoanMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    ui::TMenuItem* PatronRecordMenuItem = nullptr;
    ui::TMenuItem* PatronActivityMenuItem = nullptr;
    ui::TMenuItem* PatronAccountMenuItem = nullptr;
    ui::TMenuItem* ItemRecordMenuItem = nullptr;
    ui::TMenuItem* ItemRequestMenuItem = nullptr;
    ui::TMenuItem* BibRecordMenuItem = nullptr;
    ui::TMenuItem* BibRequestsMenuItem = nullptr;
    ui::TMenuItem* AgencyRequestsMenuItem = nullptr;
    ui::TMenuItem* CopyMenuItem = nullptr;
    ui::TMenuItem* PrintMenuItem = nullptr;
    ui::TMenuItem* SaveMenuItem = nullptr;
    ui::TMenuItem* EmailMenuItem = nullptr;
    ui::TMenuItem* PrintSingleLineMenuItem = nullptr;

private:
    struct TPendingLoan {
        int Operation;
        int LoanId;
        std::string ItemBarcode;
        int Group;
    };
    void LoadLoansRecord(TAPISearch& search);
    void FillList(ui::TListView* list, const TLoanDataList& lines, bool denied);
    void Resort(ui::TListView* list);
    void SortBy(ui::TListView* list, int column, bool descending);
    // What a row sorts by in column: the request stamp in the Request Date
    // column, else the cell's text (empty for here in column 0).
    std::string SortKey(const ui::TListItem* row, int column, const std::string& here) const;
    void SelectDeniedGroup();
    // Queues one request per row, sends the first.
    void StartAction(std::vector<TPendingLoan> requests);
    void SendNext();
    void HandleLoansReply(std::unique_ptr<TXarMessage> reply);
    void HandleLoanResponse(const TXarLoanResponse& response);
    void RemoveLine(bool denied, int loanId);
    void CloseWhenEmpty();
    std::vector<ui::TListItem*> SelectedRows(ui::TListView* list) const;
    TXarLoanData* SelectedLine() const;
    ui::TListView* ShownList() const;
    std::string Text(const std::string& key) const;
    std::string LocationName(int number) const;

    int library_ = -1;
    int currentLocation_ = -1;
    int agencyCount_ = 0;
    int transactionRef_ = 0;
    TLoanDataList outstanding_;
    TLoanDataList denied_;
    std::unique_ptr<TRequestGroups> groups_;
    int sortColumn_ = 2;
    bool descending_ = false;
    std::deque<TPendingLoan> queue_;
    bool underWay_ = false;
    std::map<std::string, ui::TMenuItem*> separators_;
    std::shared_ptr<bool> alive_;
};

// Opens (or replaces) the window of library on connection; nullptr when the
// load failed.
TCircLoansForm* ShowLoansForLibrary(TConnection* connection, int library);

}  // namespace halvex
