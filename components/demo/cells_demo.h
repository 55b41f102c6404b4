#pragma once
// The demonstration window of in-place editing: a grid with one cell of
// every editable kind (an amount, a check mark, a choice, a date, a number, a
// masked shelf mark) and a link, and a tree of loans whose choice, date and
// amount columns edit through the tree edit links. The values live in the
// window; its tests drive it headless, show it on a real display for a
// screenshot and walk it by keyboard.

#include <memory>
#include <string>
#include <vector>

#include "components/check_cell.h"
#include "components/combo_cell.h"
#include "components/currency_cell.h"
#include "components/date_time_cell.h"
#include "components/link_cells.h"
#include "components/mask_cell.h"
#include "components/numeric_cell.h"
#include "components/tree_edit_links.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"
#include "platform/ui/string_tree.h"

namespace halvex::demo {

class TCellsDemoForm : public ui::TForm {
public:
    explicit TCellsDemoForm(ui::TComponent* owner);

    // The grid's columns (column 0 is the fixed row number).
    enum { FeeCol = 1, PaidCol, LoanTypeCol, DueCol, CopiesCol, ShelfCol, LinkCol, ColCount };
    // The tree's columns.
    enum { TitleColumn, LoanTypeColumn, DueColumn, FeeColumn };

    ui::TEdit* PatronEdit;
    THalvexGrid* EditGrid;
    ui::TStringTree* LoanTree;
    ui::TButton* CloseButton;
    TCurrencyController* Controller;
    TCurrencyGridCell* FeeCell;
    TCheckCell* PaidCell;
    TComboCell* LoanTypeCell;
    TDateTimeCell* DueCell;
    TNumericCell* CopiesCell;
    TMaskCell* ShelfCell;
    TURLCell* LinkCell;

    // The grid's values (row 1) and the tree's texts, as the window keeps them.
    TVariant GridValue(int col) const { return gridValues_[size_t(col)]; }
    std::string TreeText(int node, int column) const { return treeTexts_[size_t(node)][size_t(column)]; }
    // How often the window was handed a value.
    int GridWrites() const { return gridWrites_; }
    int TreeWrites() const { return treeWrites_; }

private:
    std::vector<TVariant> gridValues_;
    std::vector<std::vector<std::string>> treeTexts_;
    int gridWrites_ = 0;
    int treeWrites_ = 0;
    ui::TStringList loanTypes_;
};

}  // namespace halvex::demo
