#pragma once
// "Reserve Items": the reserve items of the current circulation location in
// two pages, Active and Scheduled. Staff activate a scheduled item, or
// archive or delete an active one, by scanning or picking its barcode; an
// item on several lists can be changed on all of them, one on/off request
// after the other. One window at a time; everything goes over its
// connection.

#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

namespace ui {
class TButton;
class TEdit;
class TLabel;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TRadioGroup;
class TTabSheet;
}  // namespace ui
class TMultiColumnListBox;
class TXarMessage;
class TXarRsrvOnOffItem;
class TXarRsrvOnOffResponse;

class TCircRsrvActivateForm : public THalvexForm {
public:
    enum : int { kActivePage = 1, kScheduledPage = 2 };
    enum : int { kActivate = 1, kArchive = 2, kDelete = 3 };

    explicit TCircRsrvActivateForm(ui::TComponent* owner);
    ~TCircRsrvActivateForm() override;

    // Shows the page (1 Active, 2 Scheduled), searching its items first
    // when it has not been loaded.
    void LoadList(int page);
    // One on/off request for the pending item barcode.
    void SendOnOff(int function, int courseId);

    void ActivateBtnClick(ui::TObject* sender);
    void ArchiveBtnClick(ui::TObject* sender);
    void DeleteBtnClick(ui::TObject* sender);
    void NextPageMenuItemClick(ui::TObject* sender);
    void PreviousPageMenuItemClick(ui::TObject* sender);
    void ReserveItemsDblClick(ui::TObject* sender);
    void RsrvMenuPopup(ui::TObject* sender);
    void ItemRecordMenuItemClick(ui::TObject* sender);

    using TEntries = std::vector<std::unique_ptr<TXarRsrvOnOffItem>>;
    const TEntries& ActiveEntries() const { return active_; }
    const TEntries& ScheduledEntries() const { return scheduled_; }
    bool IsLoaded(int page) const { return page == kActivePage ? activeLoaded_ : scheduledLoaded_; }
    int GetShownPage() const { return shownPage_; }
    bool AllOccurrences() const { return allOccurrences_; }

    ui::TPageControl* ReservePageControl = nullptr;
    ui::TTabSheet* ActiveTabSheet = nullptr;
    ui::TTabSheet* ScheduledTabSheet = nullptr;
    ui::TLabel* ActiveItemNumLabel = nullptr;
    ui::TEdit* ActiveItemNumEdit = nullptr;
    ui::TButton* ArchiveBtn = nullptr;
    ui::TButton* DeleteBtn = nullptr;
    ui::TRadioGroup* ArchiveDeleteRadios = nullptr;
    ui::TLabel* ActiveLabel = nullptr;
    TMultiColumnListBox* ActiveItems = nullptr;
    ui::TLabel* DeActiveItemNumLabel = nullptr;
    ui::TEdit* ScheduledItemBarcodeEdit = nullptr;
    ui::TButton* ActivateBtn = nullptr;
    ui::TLabel* DeActiveLabel = nullptr;
    TMultiColumnListBox* ScheduledItems = nullptr;
    ui::TPopupMenu* RsrvMenu = nullptr;
    ui::TMenuItem* WhatsThisMenuItem = nullptr;
    ui::TMenuItem* PageMenuSeparator = nullptr;
    ui::TMenuItem* NextPageMenuItem = nullptr;
    ui::TMenuItem* PreviousPageMenuItem = nullptr;
    ui::TMenuItem* ItemMenuSeparator = nullptr;
    ui::TMenuItem* ItemRecordMenuItem = nullptr;
    ui::TMenuItem* ViewReservesMenuItem = nullptr;

private:
    std::string Text(const std::string& key) const;
    TEntries& EntriesOf(int page) { return page == kActivePage ? active_ : scheduled_; }
    TMultiColumnListBox* ListOf(int page) const { return page == kActivePage ? ActiveItems : ScheduledItems; }
    ui::TEdit* EditOf(int page) const;
    TXarRsrvOnOffItem* EntryOfRow(int page, int row) const;
    void ShowPage(int page);
    void LoadRecord(class TAPISearch& search);
    void FillList(int page);
    void AddRow(int page, TXarRsrvOnOffItem* entry);
    void UpdateTotals();
    void UpdateButtons();
    void HandleReply(std::unique_ptr<TXarMessage> reply);
    bool ContinueAfterChallenge(const TXarRsrvOnOffResponse& response);
    void ApplyOnOffResponse(const TXarRsrvOnOffResponse& response);
    void RemoveEntry(int page, const std::string& barcode, int courseId, std::unique_ptr<TXarRsrvOnOffItem>* taken);
    // The command of a page: the first row with the edit's barcode, and
    // All / This Item when several rows have it.
    void StartChange(int function, int page);
    void SendNextOccurrence();
    int PageOfFunction(int function) const { return function == kActivate ? kScheduledPage : kActivePage; }

    TEntries active_, scheduled_;
    bool activeLoaded_ = false, scheduledLoaded_ = false;
    int shownPage_ = -1;
    int pendingFunction_ = -1;
    std::string pendingBarcode_;
    int pendingCourse_ = -1;
    bool allOccurrences_ = false;
    // The course ids still to do in an all-occurrences run, taken at its start.
    std::vector<int> pendingCourses_;
    std::shared_ptr<bool> alive_;
};

// The one "Reserve Items" window (nullptr when none).
TCircRsrvActivateForm* CurrentReserveItemsForm();
// Made when needed (owned by the main window) on the current connection,
// then loaded with the page.
TCircRsrvActivateForm* ShowReserveItems(TConnection* connection, int page);

}  // namespace halvex
