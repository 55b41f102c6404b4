#pragma once
// "Item Units Search" and "Item Units Search Results": the record view's
// search for the items of its title by enumeration and chronology ranges,
// and the list of what it found, leading to the item and its holdings
// record. Both work on the record view's own connection.

#include <cstdint>
#include <string>
#include <vector>

#include "client/cat/items/item_search_record.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TMARCRec;

namespace ui {
class TButton;
class TEdit;
class TGroupBox;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TStringTree;
struct TVirtualNode;
}  // namespace ui

// The record view's "Item Search": the search window for the record's
// control number, shown modally on the connection; an error on the way is
// shown in an error box.
void ShowItemUnitsSearch(ui::TComponent* owner, TConnection* connection, const TMARCRec* record);

// Lower case of the letters A to Z only.
std::string LowerRangeText(std::string text);

class TItemSearchForm : public THalvexForm {
public:
    TItemSearchForm(ui::TComponent* owner, TConnection* connection);

    void SetRecordId(const std::string& id) { recordId_ = id; }
    const std::string& GetRecordId() const { return recordId_; }
    bool HasRangeValues() const;
    // "OK": nothing without a range; rows found open the results window and
    // close this one; otherwise this window stays.
    void RunSearch();
    // The results window the last search opened; nullptr when none.
    class TItemSearchResultsForm* GetResultsForm() const { return results_; }

    ui::TGroupBox* EnumerationGroup;
    ui::TGroupBox* ChronologyGroup;
    ui::TEdit* MinEnumEdit;
    ui::TEdit* MaxEnumEdit;
    ui::TEdit* MinChronoEdit;
    ui::TEdit* MaxChronoEdit;
    ui::TButton* OkButton;
    ui::TButton* CancelButton;
    ui::TPopupMenu* WhatsThisMenu;

private:
    std::string recordId_;
    class TItemSearchResultsForm* results_ = nullptr;
};

class TItemSearchResultsForm : public THalvexForm {
public:
    TItemSearchResultsForm(ui::TComponent* owner, TConnection* connection);

    // The rows, before the window is shown.
    void SetResults(std::vector<IItemUnitsSearchRecordPtr> results);
    const std::vector<IItemUnitsSearchRecordPtr>& GetResults() const { return results_; }
    // Fills the tree and the units texts.
    void FormShow();
    // The units text of one row, through the list formatter and the holdings
    // record's captions in the record's language.
    std::string ComputeUnitsText(IItemUnitsSearchRecord& row);
    // The first selected row's item in "Item Information".
    void ViewItem();
    // The first selected row's holdings record in "View Holdings Record".
    void ShowHoldingsRecord();
    void HeaderClick(int column);
    // Byte-wise text comparison of a column: -1, 0 or 1.
    int CompareRows(ui::TVirtualNode* a, ui::TVirtualNode* b, int column);
    // The row of a node; nullptr when it holds none.
    IItemUnitsSearchRecord* RowOf(ui::TVirtualNode* node) const;

    ui::TStringTree* ItemTree;
    ui::TButton* ViewItemButton;
    ui::TButton* CloseButton;
    ui::TPopupMenu* TreePopup;
    ui::TMenuItem* HoldingsRecordItem;
    ui::TMenuItem* WhatsThisItem;

protected:
    void BeforeShow() override;

private:
    std::vector<IItemUnitsSearchRecordPtr> results_;
    bool filled_ = false;
    int sortColumn_ = -1;
    bool descending_ = false;
};

}  // namespace halvex
