#pragma once
// "Deposit Account": past deposit-account transactions by patron barcode,
// reference number, period and locations (the history windows' search
// frame), listed with their details; the patron's windows and the
// transaction's audit trail from the rows' menu.

#include <memory>
#include <string>
#include <vector>

#include "client/circ/accounts/deposit_account_search.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TAction;
class TListItem;
class TListView;
class TMemo;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TTabSheet;
}  // namespace ui

class TCircSearchParametersFrame;
class TMessageString;

class TDepositAccountSearchForm : public THalvexForm {
public:
    explicit TDepositAccountSearchForm(ui::TComponent* owner);
    ~TDepositAccountSearchForm() override;

    // Made, bound to the connection and shown with the barcode (and the
    // reference unless -1) filled in; searches at once with searchNow.
    static TDepositAccountSearchForm* ShowDepositAccountSearch(TConnection* connection, bool searchNow,
                                                               const std::string& patronBarcode,
                                                               int transactionRefNum);

    void FormShow();
    void SearchParametersFrameSearchBtnClick();
    // The details of the focused row.
    void ShowDetails(const IDepositAccountSearchRecord* record);
    void ResultTreeHeaderClick(int column);
    void DepositAccountPopUpMenuPopup();
    void AuditTrailActionUpdate();
    void AuditTrailActionExecute();

    // The record of a row (nullptr for none).
    const IDepositAccountSearchRecord* RecordOf(const ui::TListItem* item) const;
    const IDepositAccountSearchRecord* Focused() const;
    const std::vector<IDepositAccountSearchRecordPtr>& Results() const { return results_; }

    ui::TPageControl* DepositAccountSearchFormPageControl = nullptr;
    ui::TTabSheet* SearchCriteriaTabSheet = nullptr;
    ui::TTabSheet* ResultsTabSheet = nullptr;
    TCircSearchParametersFrame* SearchParametersFrame = nullptr;
    ui::TMemo* SearchCriteria = nullptr;
    ui::TListView* ResultTree = nullptr;
    ui::TListView* DetailsView = nullptr;
    ui::TPopupMenu* DepositAccountPopUpMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    ui::TAction* AuditTrailAction = nullptr;
    ui::TMenuItem* AuditTrailMenuItem = nullptr;
    ui::TMenuItem* PatronAccountMenuItem = nullptr;
    ui::TMenuItem* PatronActivityMenuItem = nullptr;
    ui::TMenuItem* PatronRecordMenuItem = nullptr;

private:
    std::string Message(const char* name, const char* native) const;
    std::string CellText(const IDepositAccountSearchRecord& record, int column) const;
    void FillRows();

    std::unique_ptr<TDepositAccountSearchManager> manager_;
    std::vector<IDepositAccountSearchRecordPtr> results_;
    std::vector<std::string> criteria_;
    bool searchNow_ = false;
    int sortColumn_ = -1;
    bool descending_ = false;
};

// The window's factory in the module registry ("&Deposit Account...": an
// empty window; marks: a patron barcode to search for at once).
void InstallDepositAccountSearchWindow();

}  // namespace halvex
