#pragma once
// The demonstration window of the grids: a long persistent grid (10,000
// rows, sortable titles, a wrapping column), a small editable grid whose
// values live in the window, and a button. Its tests drive it headless, show
// it on a real display for a screenshot and walk it by keyboard.

#include <string>
#include <vector>

#include "components/halvex_grid.h"
#include "components/inplace_edit.h"
#include "components/word_wrap_cell.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_ctrls.h"

namespace halvex::demo {

class TGridDemoForm : public ui::TForm {
public:
    explicit TGridDemoForm(ui::TComponent* owner);

    static constexpr int LongRowCount = 10000;
    static constexpr int EditRows = 2;
    static constexpr int EditCols = 2;

    TPersistentGrid* LongGrid;
    THalvexGrid* EditGrid;
    ui::TButton* CloseButton;
    ui::TLabel* StatusLabel;
    TWordWrapCell* TextCell;
    TWordWrapCell* NoteCell;
    TPlainEditCell* EditCell;

    // The editable grid's values, row by row (scrolling cells only).
    std::string EditValue(int col, int row) const;
    void FillLongGrid();

private:
    std::vector<std::string> editValues_;
};

}  // namespace halvex::demo
