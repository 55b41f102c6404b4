#pragma once
// The two order choosers. "Select PO" picks one of the open order windows
// (the record view's "Add to Purchase Order" with several open). "PO By Id"
// picks one of the orders a search by number found, fetching the orders 30
// at a time as the rows are shown, and answers the chosen order's number
// under use 5001 when it holds "/", else its id under use 5012.

#include <cstdint>
#include <string>
#include <vector>

#include "client/acqz/vendors.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class IPurchaseOrderWindow;
class TAPISearch;
class TMessageString;
class TXarRecAcqzPO;
namespace ui {
class TButton;
class TLabel;
class TListBox;
class TStringTree;
struct TVirtualNode;
}  // namespace ui

class TSelectPOForm : public THalvexForm {
public:
    explicit TSelectPOForm(ui::TComponent* owner);

    // Lists each window's order number in list order (the windows are not
    // owned).
    void SetOrderWindows(const std::vector<IPurchaseOrderWindow*>& windows);
    // The chosen position in that list after OK; -1 before.
    int GetSelectedIndex() const { return selected_; }

    // The modal chooser over the windows; -1 when cancelled.
    static int ChooseOrderWindow(const std::vector<IPurchaseOrderWindow*>& windows);

    ui::TLabel* SelectLabel;
    ui::TListBox* POListBox;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    TMessageString* MakeSelection;

protected:
    void BeforeShow() override;

private:
    void OKButtonClick();

    int selected_ = -1;
};

class TPOByIdForm : public THalvexForm {
public:
    static constexpr int kFetchCount = 30;
    static constexpr int kUseOrderNumber = 5001;
    static constexpr int kUseOrderId = 5012;

    explicit TPOByIdForm(ui::TComponent* owner);

    // The number the user typed; after OK the chosen number text.
    void SetNumberText(const std::string& text) { numberText_ = text; }
    const std::string& GetNumberText() const { return numberText_; }
    // The caller's search; it stays the caller's.
    void SetSearch(TAPISearch* search) { search_ = search; }
    // The location whose institution's vendors name the orders' vendors.
    void SetLocation(int32_t location) { location_ = location; }
    // 5001 or 5012 after OK; 0 before.
    int GetUseAttribute() const { return useAttribute_; }
    // The chosen order (the search's) after OK.
    TXarRecAcqzPO* GetChosenOrder() const { return chosen_; }

    // Fills the tree from the search as on show.
    void LoadOrders();
    // The order of a row, fetched when not yet there; nullptr for another
    // record.
    TXarRecAcqzPO* OrderOfRow(int row);

    ui::TStringTree* POSearchRecordTree;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    TMessageString* NonSelected;

protected:
    void BeforeShow() override;

private:
    void RowText(ui::TVirtualNode* node, int column, std::string& text);
    void Choose();

    std::string designCaption_;
    std::string numberText_;
    TAPISearch* search_ = nullptr;
    int32_t location_ = -1;
    IListPtr vendors_;
    TXarRecAcqzPO* chosen_ = nullptr;
    int useAttribute_ = 0;
    bool fetching_ = false;
};

}  // namespace halvex
