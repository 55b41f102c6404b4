#pragma once
// "Purchase Request List": the purchase requests a search found, one row
// each, with the status changes, deletion and the order made of approved
// requests. One window is reused while it is open.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/acqz/requests/pr_search_filters.h"
#include "client/acqz/requests/purchase_request_form.h"
#include "client/protocol/records/acquisitions/purchase_request_record.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class IMessageReporter;
class TMessageString;
class TMsgDispForm;
class TPurchaseRequestGroups;
class TPurchaseRequestStatuses;
class TTitlesSearchManager;
namespace ui {
class TButton;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
class TStringTree;
struct TVirtualNode;
}  // namespace ui

class TPurchaseRequestManagementForm : public THalvexForm, public IPurchaseRequestList {
public:
    explicit TPurchaseRequestManagementForm(ui::TComponent* owner);
    ~TPurchaseRequestManagementForm() override;

    // The open list (cleared) or a new one on the connection, loaded with
    // what the filters find (every request without them); nullptr when
    // nothing was found (the window closed).
    static TPurchaseRequestManagementForm* ShowSearchResults(TConnection* connection, TPRSearchFiltersPtr filters);

    void Refresh() override;
    bool Load();

    int GetRowCount() const;
    TPurchaseRequestRecord* GetRowRecord(int row) const;
    std::string GetCellText(int row, int column) const;
    void SelectRow(int row, bool selected);
    std::vector<TPurchaseRequestRecord*> GetSelectedRecords() const;
    void SelectAll();
    void SortByColumn(int column);

    void AddButtonClick();
    void UpdateButtonClick();
    void DeleteButtonClick();
    void CreateOrderButtonClick();
    // Every selected request whose status differs from the chosen one gets
    // it when the user may update it; the others are listed.
    void ChangeStatus(int32_t statusId);
    // The buttons and menu entries as the selection allows.
    void SelectionChanged();
    // The title of the first selected request in a titles search.
    void BibRecordClick();
    // The acquisitions search command.
    void SearchAcquisitionsClick();
    // A purchase-request template chosen, then every row in list order (or
    // the selected ones) to the program's printer or e-mailer.
    void PrintRequests(bool selectedOnly);
    void EmailRequests(bool selectedOnly);
    // Every row's request in list order.
    std::vector<TPurchaseRequestRecord*> GetListedRecords() const;
    // The load's message window; that of the latest status change or deletion.
    TMsgDispForm* GetMessageWindow() const { return messages_; }
    // The last status change's or deletion's window; nullptr once a reload
    // freed it for having nothing to show.
    TMsgDispForm* GetActionMessageWindow() const;

    ui::TStringTree* PurchaseRequestTree;
    ui::TButton* AddButton;
    ui::TButton* UpdateButton;
    ui::TButton* DeleteButton;
    ui::TButton* RefreshButton;
    ui::TButton* CreateOrderButton;
    ui::TButton* CloseButton;
    ui::TPopupMenu* PopupMenu;
    ui::TMenuItem* SelectAllMenuItem;
    ui::TMenuItem* BibRecordMenuItem;
    ui::TMenuItem* SearchAcqMenuItem;
    ui::TMenuItem* PrintMenuItem;
    ui::TMenuItem* PrintAllMenuItem;
    ui::TMenuItem* PrintSelectedMenuItem;
    ui::TMenuItem* EmailMenuItem;
    ui::TMenuItem* EmailAllMenuItem;
    ui::TMenuItem* EmailSelectedMenuItem;
    // The status entries of the pop-up menu and of the main menu's
    // "Purchase Request List".
    std::vector<ui::TMenuItem*> StatusMenuItems;
    ui::TMainMenu* MainMenu;
    ui::TMenuItem* PurchaseRequestListMenuItem;
    ui::TMenuItem* MainBibRecordMenuItem;

    TMessageString* SelectLine;
    TMessageString* DeleteTitleQuestion;
    TMessageString* NotApproved;
    TMessageString* NothingFound;
    TMessageString* DifferentCurrencies;
    TMessageString* AllVanished;
    TMessageString* SomeVanished;
    TMessageString* MayNotUpdateRequest;
    TMessageString* MayNotUpdateStatus;
    TMessageString* MayNotUpdateRecords;
    TMessageString* MayNotGiveStatus;

private:
    std::string Text(TMessageString* message) const;
    TPurchaseRequestRecord* RecordOf(ui::TVirtualNode* node) const;
    std::string CellText(const TPurchaseRequestRecord& record, int column) const;
    int CompareRows(const TPurchaseRequestRecord& a, const TPurchaseRequestRecord& b, int column) const;
    TPurchaseRequestPriceRule PriceRule() const;
    void ShowRows(bool selectFirst);
    void Output(bool selectedOnly, bool email);

    std::vector<TPartialPtr<TPurchaseRequestRecord>> records_;
    TPRSearchFiltersPtr filters_;
    std::unique_ptr<TPurchaseRequestStatuses> statuses_;
    std::unique_ptr<TPurchaseRequestGroups> groups_;
    std::map<int32_t, std::string> vendorNames_;
    TMsgDispForm* messages_ = nullptr;
    // Follows messages_: empty once that window is gone.
    std::shared_ptr<IMessageReporter> messagesLink_;
    TMsgDispForm* actionMessages_ = nullptr;
    std::shared_ptr<TTitlesSearchManager> bibManager_;
    bool supplierMode_ = false;
    bool vanished_ = false;
    int sortColumn_ = -1;
    bool descending_ = false;
};

}  // namespace halvex
