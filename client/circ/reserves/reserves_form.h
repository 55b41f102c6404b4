#pragma once
// "View Reserves": the course reserve lists one reserve search found (by
// course number, instructor barcode or item barcode; current or archived)
// and the items of the selected list. Staff copy, change, delete and
// archive lists, and add, change, delete and archive items, one or a run of
// several; every change goes to the server as a reserve request and the
// display changes only from its reply. Hidden until a reserve record
// arrives (or, for a new list, until the server made it).

#include <memory>
#include <string>
#include <vector>

#include "client/protocol/search/api_search.h"
#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TGroupBox;
class TImageList;
class TLabel;
class TListItem;
class TMainMenu;
class TMenuItem;
class TPopupMenu;
}  // namespace ui
class THalvexListView;
class TMultiColumnListBox;
class TXarMessage;
class TXarRecCircReserve;
class TXarReserveData;
class TXarReserveItem;
class TXarReserveReqItemData;
class TXarReserveRequest;
class TXarReserveResponse;

class TCircReservesForm : public THalvexForm {
public:
    explicit TCircReservesForm(ui::TComponent* owner);
    ~TCircReservesForm() override;

    void UseSearchResults(TAPISearchPtr search);
    void UseCommandResults(TXarReserveResponse& response);
    // The entry of an item being added: a question the server asks about it
    // is answered with the same entry again.
    void KeepItemEntry(const TXarReserveReqItemData& entry);
    void RefreshDisplay();
    // Null while the window has no record.
    std::unique_ptr<TXarReserveRequest> BuildReserveRequest(int function, int keyType, const std::string& dataText,
                                                            const std::string& key);
    void SendReserveRequest(TXarReserveRequest& request);

    void CourseSaveAsBtnClick(ui::TObject* sender);
    void CourseModifyBtnClick(ui::TObject* sender);
    void ItemAddBtnClick(ui::TObject* sender);
    void ItemModifyBtnClick(ui::TObject* sender);
    void CourseDeleteBtnClick(ui::TObject* sender);
    void CourseArchiveBtnClick(ui::TObject* sender);
    void ItemDeleteBtnClick(ui::TObject* sender);
    void ItemArchiveBtnClick(ui::TObject* sender);
    void SelectAllBtnClick(ui::TObject* sender);
    void ItemsColumnClick(int column);
    // Double-click, Enter or Space on one row with a link address opens it
    // (web addresses only).
    void ItemsDblClick(ui::TObject* sender);
    void ItemsKeyPress(ui::TObject* sender, char32_t& key);
    int ItemsCompare(const ui::TListItem* a, const ui::TListItem* b) const;
    void RsrvMenuPopup(ui::TObject* sender);
    void ViewReservesMainMenuItemClick(ui::TObject* sender);
    void ShowInfoWindow(ui::TObject* sender);

    TXarRecCircReserve* GetRecord() const { return record_; }
    TXarReserveData* SelectedList() const;
    TXarReserveItem* ItemOf(const ui::TListItem* row) const;
    const std::string& GetMarkedBarcode() const { return markedBarcode_; }
    int GetSortColumn() const { return sortColumn_; }
    bool GetDescending() const { return descending_; }
    // The items left unchanged when a run stopped at a refusal (their barcodes).
    const std::vector<std::string>& ItemsLeft() const { return itemsLeft_; }

    ui::TGroupBox* ViewGroup = nullptr;
    TMultiColumnListBox* CourseListBox = nullptr;
    ui::TButton* CourseSaveAsBtn = nullptr;
    ui::TButton* CourseModifyBtn = nullptr;
    ui::TButton* CourseDeleteBtn = nullptr;
    ui::TButton* CourseArchiveBtn = nullptr;
    ui::TGroupBox* ItemsGroup = nullptr;
    THalvexListView* ItemsListView = nullptr;
    ui::TImageList* LinkImages = nullptr;
    ui::TLabel* ItemsTotalLabel = nullptr;
    ui::TButton* ItemAddBtn = nullptr;
    ui::TButton* ItemModifyBtn = nullptr;
    ui::TButton* ItemDeleteBtn = nullptr;
    ui::TButton* ItemArchiveBtn = nullptr;
    ui::TButton* SelectAllBtn = nullptr;
    ui::TPopupMenu* RsrvMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    ui::TMenuItem* MenuItemSeparator = nullptr;
    ui::TMenuItem* ItemRecordMenuItem = nullptr;
    ui::TMenuItem* ItemRequestMenuItem = nullptr;
    ui::TMenuItem* InfoMenuItem = nullptr;
    ui::TMenuItem* BibRecordMenuItem = nullptr;
    ui::TMenuItem* PatronActivityMenuItem = nullptr;
    ui::TMenuItem* TransactionLogMenuItem = nullptr;
    ui::TMenuItem* AuditTrailMenuItem = nullptr;
    ui::TMainMenu* ViewReservesMenu = nullptr;
    ui::TMenuItem* ViewReservesMainMenuItem = nullptr;
    ui::TMenuItem* ItemRecordMainMenuItem = nullptr;
    ui::TMenuItem* ItemRequestsMainMenuItem = nullptr;
    ui::TMenuItem* InfoMainMenuItem = nullptr;
    ui::TMenuItem* BibRecordMainMenuItem = nullptr;
    ui::TMenuItem* PatronActivityMainMenuItem = nullptr;
    ui::TMenuItem* TransactionLogMainMenuItem = nullptr;
    ui::TMenuItem* AuditTrailMainMenuItem = nullptr;

private:
    std::string Text(const std::string& key) const;
    void HandleReply(std::unique_ptr<TXarMessage> reply);
    bool ContinueAfterChallenge(TXarReserveResponse& response);
    void ApplyFunctionResult(TXarReserveResponse& response);
    void CloseDuplicateWindows();
    void FillItems();
    void AddItemRow(TXarReserveItem* item, int at = -1);
    void SortItems();
    void EnableControls();
    void CloseQuietly();
    // True when the one selected row has a link address (opened or refused).
    bool OpenItemLink();
    // Shows this window's menu in the main window's in place of another's.
    void MergeMainMenu();
    std::vector<ui::TListItem*> SelectedRows() const;
    TXarReserveItem* FocusedItem() const;
    // Item runs: one request per selected row, each after the previous reply.
    void StartItemRun(int function);
    void SendItemRun();
    void RunSearch(int keyType, const std::string& key, bool archived);

    TAPISearchPtr search_{nullptr, &ReleaseSearch};
    TXarRecCircReserve* record_ = nullptr;
    int courseToSelect_ = -1;
    std::string markedBarcode_;
    int sortColumn_ = 1;
    bool descending_ = false;
    bool closing_ = false;
    int runFunction_ = -1;
    std::vector<TXarReserveItem*> runItems_;
    TXarReserveItem* changing_ = nullptr;
    std::vector<std::string> itemsLeft_;
    // The entry a run of modifies shares (each request with its row's barcode).
    std::unique_ptr<class TXarReserveReqItemData> sharedEntry_;
    void CourseDialog(int function);
    std::shared_ptr<bool> alive_;
    std::unique_ptr<TXarReserveReqItemData> itemEntry_;
};

// A list's instructors for a list row: their names, "; " between two.
std::string InstructorNamesText(const TXarReserveData& list);

// A hidden "View Reserves" on the connection running the reserve-list
// search for the use attribute (210 course number, 126 instructor barcode,
// 127 item barcode; 211 and 105 from the catalogue browse) and term; the
// connection's search filters, when switched on, apply to 210, 211 and 105.
// The window shows itself once a list arrived.
TCircReservesForm* ShowReserves(TConnection* connection, int useAttribute, const std::string& term, bool archived);

}  // namespace halvex
