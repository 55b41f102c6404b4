#pragma once
// The distribution window: a monograph line's copies spread over the
// distribution groups of acquisitions parameter 10055 (named sets of
// libraries, each library taking the group's default number of copies).
// The line window shows it modally on its line; Save hands the line the
// working list, the total ordered as its quantity and the number of groups
// chosen; Cancel leaves the line as it was.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/halvex_form.h"

namespace halvex {

class TCheckCell;
class THalvexGrid;
class TMessageString;
class TNumericCell;
class TPlainEditCell;
class TVariant;
class TXarAcqzPODetail;
class TXarAcqzPOGroupDistList;
namespace ui {
class TButton;
class TGroupBox;
class TLabel;
class TListBox;
}  // namespace ui

class TDistributionForm : public THalvexForm {
public:
    enum TGridColumn : int { gcCheck = 0, gcGroup = 1, gcLibrary = 2, gcOrdered = 3, gcDistributed = 4 };

    explicit TDistributionForm(ui::TComponent* owner);
    ~TDistributionForm() override;

    // The line (not owned) and the line window's mode: 0, 2 and 4 edit,
    // 1, 3 and 6 only show.
    void Setup(TXarAcqzPODetail* line, int mode);
    // Set by every move of groups and every cell edit.
    bool GetChanged() const { return changed_; }
    int64_t GetTotalOrdered() const;
    const TXarAcqzPOGroupDistList* WorkingList() const { return groups_.get(); }

    // Handlers.
    void SelectButtonClick();
    void SelectAllButtonClick();
    void NonSelectButtonClick();
    void NonSelectAllButtonClick();
    void SaveButtonClick();
    void SelectLibraryGridSetEditData(int col, int row, const TVariant& value);
    void SelectLibraryGridCellClick(int col, int row);
    void GetGridEditData(int col, int row, TVariant& value) const;

    ui::TLabel* UnselectedLabel;
    ui::TListBox* UnselectedList;
    ui::TLabel* SelectedLabel;
    ui::TListBox* SelectedList;
    ui::TButton* SelectButton;
    ui::TButton* SelectAllButton;
    ui::TButton* NonSelectButton;
    ui::TButton* NonSelectAllButton;
    THalvexGrid* SelectLibraryGrid;
    TCheckCell* CheckCell;
    TPlainEditCell* OrderedCell;
    ui::TGroupBox* QuantitiesGroup;
    ui::TLabel* TotalOrderedLabel;
    ui::TLabel* TotalOrderedValue;
    ui::TLabel* TotalDistributedLabel;
    ui::TLabel* TotalDistributedValue;
    ui::TButton* SaveButton;
    ui::TButton* CancelButton;
    TMessageString* OrderedQuantity;

protected:
    void BeforeShow() override;

private:
    void SetupForModeAddUpdate();
    void SetupForModeView();
    void LoadData();
    void RemoveSelectedGroups();
    void LoadRecord();
    void LoadTheRecord(const std::string& groupName);
    void UnLoadTheRecord(const std::string& groupName);
    void CheckRecord();
    void ShowTotals();
    void ResizeGrid();
    // The names selected in the list, top to bottom (all with everything).
    static std::vector<std::string> Picked(ui::TListBox& list, bool everything);
    static void RemoveNames(ui::TListBox& list, const std::vector<std::string>& names);

    TXarAcqzPODetail* line_ = nullptr;
    int mode_ = 1;
    std::unique_ptr<TXarAcqzPOGroupDistList> groups_;
    int64_t totalOrdered_ = 0;
    int64_t totalDistributed_ = 0;
    bool changed_ = false;
    bool editable_ = false;
};

}  // namespace halvex
