#pragma once
// "Receipt/PO By Id -": picks one of the receipts a search by order number
// found, fetching them 30 at a time from the row's position as the rows are
// shown. The choice is the order's number under use 5003 when the number
// has a word "/" of its own ("AB / 1200"), else the order's id under 5012.

#include <cstdint>
#include <string>

#include "client/acqz/vendors.h"
#include "client/shell/halvex_form.h"

namespace halvex {

class TAPISearch;
class TMessageString;
class TXarRecAcqzReceipt;

namespace ui {
class TButton;
class TStringTree;
class TVirtualNode;
}  // namespace ui

class TReceiptByIdForm : public THalvexForm {
public:
    static constexpr int kFetchCount = 30;
    static constexpr int kUseOrderNumber = 5003;
    static constexpr int kUseOrderId = 5012;

    explicit TReceiptByIdForm(ui::TComponent* owner);

    // What the user typed in the request window.
    std::string SearchText;
    // The request window's search; it stays the caller's.
    TAPISearch* Search = nullptr;
    int32_t InstitutionId = -1;
    // After OK: the number or id to search for, and its use.
    std::string ChosenText;
    int ChosenUse = 0;

    // Fills the tree from the search as on show.
    void LoadReceipts();
    // The receipt of a row, fetched when not yet there; nullptr for another record.
    TXarRecAcqzReceipt* ReceiptOfRow(int row);

    ui::TStringTree* ReceiptSearchRecordTree;
    ui::TButton* OKButton;
    ui::TButton* CancelButton;
    TMessageString* NonSelected;

protected:
    void BeforeShow() override;

private:
    void RowText(ui::TVirtualNode* node, int column, std::string& text);
    void Choose();

    std::string designCaption_;
    IListPtr vendors_;
    bool fetching_ = false;
};

}  // namespace halvex
