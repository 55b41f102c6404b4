#pragma once
// The item list: the embeddable panel that lists the items of a title or
// of one holdings record, with a brief display of the record, the status
// counts, the current selection, a location filter and the item buttons
// (view, request, delete, stack request, view URL, groups); its actions
// hold items for relinking, release them, and open patron activity, the
// reserve list, stack requests and the group windows. The record view, the
// holdings view and the item group windows embed it; the items belong to
// the window's OPAC record, which must outlive the frame's use of them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/forms.h"

namespace halvex {

namespace ui {
class TAction;
class TActionList;
class TButton;
class TComboBox;
class TGroupBox;
class TLabel;
class TListItem;
class TListView;
}  // namespace ui

class IHoldingsRecord;
class IItemRecordIterator;
class IOPACRequests;
class IView;
class TConnection;
class TItemRecord;
class TMARCRec;
class TPersistentGrid;
class TWordWrapCell;
class TXarOvelItemRecord;

// The counts one item adds to the status counts.
struct TItemStatusCounts {
    int CheckedOut = 0;
    int Available = 0;
    int OnHold = 0;
    int OnReserve = 0;
    int Requested = 0;
    int Other = 0;
    int TotalItems = 0;
};
// Asserts "CalculateSingleItemCounts: nil item record" for nullptr.
TItemStatusCounts CalculateSingleItemCounts(const TItemRecord* item);

// What the units comparison reads of an item, read once per sort.
struct TUnitsKey {
    int32_t DisplayOrder = -1;
    int32_t UnitsType = 0;
    // The leading numbers of the two enumeration and two chronology lists.
    std::vector<std::vector<int>> Values;
    std::string SortKey;
    static TUnitsKey Of(const TItemRecord& item);
};

// Negative when a sorts before b: display orders first, then units type
// (none last, free text before enumerated), then the values themselves.
int CompareUnits(const TItemRecord& a, const TItemRecord& b);
int CompareUnits(const TUnitsKey& a, const TUnitsKey& b);
// The four value lists in turn, each entry by its leading number.
int CompareEnumeration(const TItemRecord& a, const TItemRecord& b);
int CompareEnumeration(const TUnitsKey& a, const TUnitsKey& b);

class TItemListFrame : public ui::TFrame {
public:
    explicit TItemListFrame(ui::TComponent* owner);
    ~TItemListFrame() override;

    // The items of a title (itemView also fills the list again after a
    // filter change).
    void LoadTitleItems(TConnection* connection, std::shared_ptr<IItemRecordIterator> items, int groupSelection,
                        TMARCRec* bibRecord, std::shared_ptr<IView> itemView, IOPACRequests* requests);
    // The items of one holdings record.
    void LoadHoldingsItems(TConnection* connection, std::shared_ptr<IHoldingsRecord> holdings, int groupSelection,
                           TMARCRec* bibRecord, std::shared_ptr<IView> itemView, IOPACRequests* requests);
    void ShowBriefRecord(std::shared_ptr<IView> briefView, TMARCRec* record);
    // The bibliographic record and then the holdings record in the brief
    // grid (the holdings view); holdings of serials sort their items by
    // units (leader/06 "v" ascending, "y" descending), always.
    void ShowBriefHoldings(std::shared_ptr<IView> bibView, TMARCRec* bibRecord, TMARCRec* holdingsRecord,
                           std::shared_ptr<IView> holdingsView);
    // The data of the brief grid's current row, trailing blanks cut, to the
    // clipboard.
    void CopyBriefLine();
    void LoadLocationFilter(IItemRecordIterator& items);
    void ApplyLocationFilter(IItemRecordIterator& items);
    void Clear();

    // The item of the selected row; nullptr when nothing (or, with onlyOne,
    // not exactly one row) is selected.
    TItemRecord* GetSelectedItem(bool onlyOne);
    std::vector<TItemRecord*> GetSelectedItems();
    void SortByUnits(bool descending, bool always);
    void SortByGroups();
    void SortByColumn(int column);

    // Called after anything that changed items on the server.
    std::function<void()> OnItemsChanged;
    void NotifyItemsChanged();
    TObject* GroupOwner = nullptr;
    std::shared_ptr<IHoldingsRecord> HoldingsInterface;

    // Commands.
    void ViewItem();
    void RequestItem();
    void DeleteItems();
    void StackRequest();
    void ViewURL();
    void PatronActivity();
    void ReserveList();
    void ViewItemStackRequests();
    void HoldItems();
    void ReleaseItems();
    void CreateGroup();
    void ShowGroups();
    void CreateGroups(int kind);

    void UpdateActions();
    void UpdateSelection();
    // The buttons' enabling from the selection.
    void UpdateButtons();
    void UpdateStatusCounts();
    bool IsLoaded() const { return loaded_; }
    int GetSortColumn() const { return sortColumn_; }
    bool GetAscending() const { return ascending_; }
    // The frame's message of the section "ItemListFrame".
    static std::string Message(const char* key);

    TPersistentGrid* ItemsBriefGrid;
    TWordWrapCell* BriefWordWrapCell;
    ui::TGroupBox* StatusCountGroupBox;
    ui::TLabel* CheckedOutCountLabel;
    ui::TLabel* AvailableCountLabel;
    ui::TLabel* OnHoldCountLabel;
    ui::TLabel* OnReserveCountLabel;
    ui::TLabel* RequestedCountLabel;
    ui::TLabel* OtherCountLabel;
    ui::TLabel* TotalItemsCountLabel;
    ui::TLabel* TotalCircCountLabel;
    ui::TLabel* UnsatisfiedRequestsCountLabel;
    ui::TLabel* TotalRequestsCountLabel;
    ui::TListView* ItemsListView;
    ui::TLabel* ItemSelectionTextLabel;
    ui::TLabel* ItemSelectionLabel;
    ui::TGroupBox* LocationFilterGroupBox;
    ui::TLabel* LocationLabel;
    ui::TComboBox* LocationCombo;
    ui::TButton* ViewItemBtn;
    ui::TButton* ItemsRequestBtn;
    ui::TButton* DeleteItemButton;
    ui::TButton* StackRequestButton;
    ui::TButton* ViewURLBtn;
    ui::TButton* ShowGroupBtn;
    ui::TActionList* ActionList;
    ui::TAction* PatronActivityAction;
    ui::TAction* HoldItemsAction;
    ui::TAction* RelinkAction;
    ui::TAction* ReleaseAction;
    ui::TAction* ReserveListAction;
    ui::TAction* StackRequestsAction;
    ui::TAction* CreateGroupAction;
    ui::TAction* ShowGroupAction;
    ui::TAction* BookGroupAction;
    ui::TAction* AVGroupAction;

private:
    void Attach(TConnection* connection, std::shared_ptr<IItemRecordIterator> items, IOPACRequests* requests);
    void Fill(int groupSelection);
    void Finish();
    void LayOutStackRequests();
    int CompareRows(const ui::TListItem* a, const ui::TListItem* b, int column) const;
    std::string ColumnText(const ui::TListItem* item, int column) const;
    int ColumnElement(int column) const;
    TItemRecord* ItemOf(const ui::TListItem* item) const;
    bool SelectionDeletable();
    int UnfilteredCount();
    void LocationComboChange();

    std::shared_ptr<IItemRecordIterator> items_;
    TConnection* connection_ = nullptr;
    IOPACRequests* requests_ = nullptr;
    bool loaded_ = false;
    int sortColumn_ = -1;
    bool ascending_ = true;
    TMARCRec* bibRecord_ = nullptr;
    TMARCRec* holdingsRecord_ = nullptr;
    bool wrongLocation_ = false;
    std::string deletionReason_;
    bool rowsDeleted_ = false;
    std::shared_ptr<IView> itemView_;
    std::shared_ptr<IView> briefView_;
    std::shared_ptr<IHoldingsRecord> holdings_;
    std::vector<int> columnElements_;
    std::vector<int32_t> filterLocations_;  // by combo index; -1 for "ALL"
    mutable std::map<const TItemRecord*, TUnitsKey> unitsKeys_;  // during a sort by units
};

}  // namespace halvex
