#pragma once
// "Acquisition Reminders": the reminders of "DEFAULT-ACQREMINDER" a filter
// selects, one a row, fetched 30 at a time, with a detail panel of the
// selected one. Staff add reminders, push their dates on, delete them,
// open the claims and the order of a reminder, and sort the list on the
// server. Close hides the window; its opener frees it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/reminders/reminders_manager.h"
#include "client/opac/search/result_set_form.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TMultiplePOSearchManager;

namespace ui {
class TAction;
class TButton;
class TMenuItem;
class TPopupMenu;
class TPanel;
class TStringTree;
struct TVirtualNode;
}  // namespace ui
class TAcquisitionReminderRecord;
class TClaimsForm;
class TMessageString;
class TXarRecAcqzPO;

// What both reminder lists share. The detail panel: a bold label and its
// value a row, named "Label" and "Data" with the pair's index, "&" shown as
// it stands.
void FillReminderDetailPanel(ui::TPanel* panel, const std::vector<std::pair<std::string, std::string>>& pairs);
// The selected rows in tree order.
std::vector<int> ReminderSelectedRows(const ui::TStringTree& tree);
// Up or Down (step -1, 1): the next row selected, the selection cleared
// first unless extend; false at either end.
bool MoveReminderSelection(ui::TStringTree& tree, int step, bool extend);
std::vector<std::string> ReminderRowTexts(ui::TStringTree& tree, int row);
// The records from the row (from 0) on, fetch of them at a time, unless the
// row's is there; the window is off meanwhile.
void FetchReminderRows(ui::TForm& window, ui::TStringTree& tree, TAPISearch* search, int row, int fetch);
// "Exception E has been raised: message" in an error box.
void ShowReminderException(const std::exception& e);

class TAcqzRemindForm : public THalvexForm, public IResultSetInterface {
public:
    enum : int { kColumnTitle, kColumnVendor, kColumnClaimCount, kColumnDate, kColumnLocation };
    static constexpr const char* kResultSetName = "AREMINDS";

    explicit TAcqzRemindForm(ui::TComponent* owner);
    ~TAcqzRemindForm() override;

    // The window owns the filter from now on.
    void ShowReminders(std::unique_ptr<TRemindersManager> filter, const std::string& captionSuffix);
    const TRemindersManager* GetFilter() const { return filter_.get(); }
    TAPISearch* GetSearch() const { return search_.get(); }

    // IResultSetInterface.
    void Refresh() override;
    void ResultSetStatusChanged(int status) override;

    void AddReminderBtnClick();
    void ClaimsBtnClick();
    void IgnoreUntilBtnClick();
    void DeleteBtnClick();
    void RefreshBtnClick();
    void HeaderClick(int column);
    void OpenOrder();
    void SelectAll();
    // The (order number, line) of every selected reminder that allows
    // renewal, in row order: what Renew hands the multiple-order renewal.
    std::vector<std::pair<std::string, int32_t>> RenewableSelection();
    void RenewActionExecute();
    void RenewActionUpdate();
    // The order's lines cancelled after the maximum of claims (the Claims
    // window's cancel callback).
    void CancelFromClaims(TClaimsForm* claims);
    // After a click or a key moved the selection.
    void SelectionChanged();

    int GetRowCount() const;
    // The reminder of the row (from 0), fetched when missing; nullptr for
    // none or a diagnostic.
    TAcquisitionReminderRecord* GetReminder(int row);
    std::vector<std::string> RowTexts(int row);
    // The detail panel's label pairs, in order.
    std::vector<std::pair<std::string, std::string>> DetailTexts() const;
    bool GetAscending() const { return headerAscending_; }
    int GetSortColumn() const { return sortColumn_; }

    ui::TStringTree* ReminderTree;
    ui::TPanel* InfoScroll;
    ui::TButton* AddReminderBtn;
    ui::TButton* ClaimsBtn;
    ui::TButton* IgnoreUntilBtn;
    ui::TButton* DeleteBtn;
    ui::TButton* CloseBtn;
    ui::TButton* RefreshBtn;
    ui::TPopupMenu* ReminderPopup;
    ui::TMenuItem* WhatsThisMenuItem;
    ui::TMenuItem* RenewSeparator;
    ui::TMenuItem* RenewMenuItem;
    ui::TMenuItem* SelectAllMenuItem;
    ui::TAction* RenewAction;
    ui::TAction* SelectAllAction;
    TMessageString* ReminderID;
    TMessageString* Remarks;
    TMessageString* SubTypeNameMsg;
    TMessageString* Quantity;
    TMessageString* UserName;
    TMessageString* ConfirmDeleteLastReminder;
    TMessageString* SelectReminderToDelete;
    TMessageString* PONumberLine;
    TMessageString* OrderTypeNameMsg;
    TMessageString* IgnoreUntilDate;
    TMessageString* DateChangedSuccessfully;
    TMessageString* SelectReminderToModify;
    TMessageString* MissingRecord;
    TMessageString* NoResultSet;
    TMessageString* RenewalAllowed;

private:
    std::string Message(const TMessageString* message) const;
    void Search();
    void Display();
    void Reload(bool keepSelection);
    void FetchRow(int row);
    void FillNode(ui::TVirtualNode* node, int column, std::string& text);
    void BuildDetails(TAcquisitionReminderRecord& reminder);
    std::vector<int> SelectedRows() const;
    void MoveSelection(int step, bool extend);
    void ShowError(const std::exception& e);

    std::unique_ptr<TRemindersManager> filter_;
    // The last Renew's search: the renewal window reads the orders it owns.
    std::unique_ptr<TMultiplePOSearchManager> renewal_;
    TAPISearchPtr search_{nullptr, &ReleaseSearch};
    int sortColumn_ = kColumnDate;
    int headerColumn_ = -1;
    bool headerAscending_ = true;
    bool resortPending_ = false;
    std::vector<std::pair<std::string, std::string>> details_;
    TPartialPtr<TXarRecAcqzPO> order_;
};

}  // namespace halvex
