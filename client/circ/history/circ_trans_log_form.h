#pragma once
// "Transaction Log": the server's circulation transactions of a patron or an
// item (check-outs, renewals, returns, requests, notices, blocks, notes) by
// barcode, period, location and reference number, with the labelled details
// of the selected one, the patron or item behind it, and the list printed,
// saved, e-mailed or written as CSV in the order it is shown.

#include <memory>
#include <string>
#include <vector>

#include "client/protocol/circ/translog_messages.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TListItem;
class TListView;
class TMemo;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TTabSheet;
class TAction;
}  // namespace ui
class TBlockCodeList;
class TCircSearchParametersFrame;
class TExportCircTransLogData;

// The window's type text of an entry: the late renewal or the type, the
// rolled-back or denied prefix, the blocked prefix (marking the entry), the
// note marker and a manual block's description.
std::string TransLogTypeText(TXarTransLogData& entry, const TBlockCodeList* blockCodes);

class TCircTransLogForm : public THalvexForm {
public:
    explicit TCircTransLogForm(ui::TComponent* owner);
    ~TCircTransLogForm() override;

    // Made, bound to the connection, shown with the barcodes filled and,
    // with runNow, searched at once.
    static TCircTransLogForm* ShowTransactionLog(const std::string& itemBarcode, const std::string& patronBarcode,
                                                 TConnection* connection, bool runNow);

    bool CanOutput() override { return true; }
    void DoOutput(int command) override;
    void ConnectionChanged() override;

    void FormShow();
    void SearchParametersFrameSearchBtnClick(ui::TObject* sender);
    void TransLogMenuPopup(ui::TObject* sender);
    void TransactionListSelectItem(ui::TListItem* item, bool selected);
    void TransactionListColumnClick(int column);
    int TransactionListCompare(const ui::TListItem* a, const ui::TListItem* b) const;
    void PatRecPopUpClick(ui::TObject* sender);
    void PatActivPopupClick(ui::TObject* sender);
    void PatAcctPopUpClick(ui::TObject* sender);
    void ItemRecPopUpClick(ui::TObject* sender);
    void ItemReqPopUpClick(ui::TObject* sender);
    void DisplayNoteMenuItemClick(ui::TObject* sender);
    void PrintMenuItemClick(ui::TObject* sender);
    void SaveMenuItemClick(ui::TObject* sender);
    void EmailMenuItemClick(ui::TObject* sender);
    void SaveAsCSVActionExecute(ui::TObject* sender);

    // The entries as the list shows them, each the row's data.
    const std::vector<std::unique_ptr<TXarTransLogData>>& GetEntries() const { return entries_; }
    TXarTransLogData* EntryOf(const ui::TListItem* item) const;
    const std::vector<std::string>& GetCriteriaLines() const { return criteria_; }
    // The data set of the list in display order (the window's entries).
    std::shared_ptr<TExportCircTransLogData> MakeDataSet() const;
    // The rows of a reply's entries, the first selected (the search's last step).
    void FillList(const TXarTransLogResponse& response);

    ui::TPageControl* TransLogPageControl = nullptr;
    ui::TTabSheet* SearchCriteriaTabSheet = nullptr;
    ui::TTabSheet* ResultsTabSheet = nullptr;
    TCircSearchParametersFrame* SearchParametersFrame = nullptr;
    ui::TMemo* SearchCriteria = nullptr;
    ui::TListView* TransactionList = nullptr;
    ui::TListView* TransactionDetailsView = nullptr;
    ui::TPopupMenu* TransLogMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    ui::TMenuItem* NoteMenuSeparator = nullptr;
    ui::TMenuItem* DisplayNoteMenuItem = nullptr;
    ui::TMenuItem* PatronMenuSeparator = nullptr;
    ui::TMenuItem* PatRecPopUp = nullptr;
    ui::TMenuItem* PatActivPopup = nullptr;
    ui::TMenuItem* PatAcctPopUp = nullptr;
    ui::TMenuItem* ItemMenuSeparator = nullptr;
    ui::TMenuItem* ItemRecPopUp = nullptr;
    ui::TMenuItem* ItemReqPopUp = nullptr;
    ui::TMenuItem* PSEMenuSeparator = nullptr;
    ui::TMenuItem* PrintMenuItem = nullptr;
    ui::TMenuItem* SaveMenuItem = nullptr;
    ui::TMenuItem* EmailMenuItem = nullptr;
    ui::TMenuItem* SaveAsCSVMenuItem = nullptr;
    ui::TAction* SaveAsCSVAction = nullptr;

private:
    void RunSearch();
    void HandleReply(TXarMessage* reply);
    TXarTransLogData* Selected() const;

    std::vector<std::unique_ptr<TXarTransLogData>> entries_;
    std::vector<std::string> criteria_;
    std::unique_ptr<TBlockCodeList> blockCodes_;
    int sortColumn_ = -1;
    bool ascending_ = true;
    bool runNow_ = false;
};

}  // namespace halvex
