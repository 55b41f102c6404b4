// For the loopback tests: the label and value rows a grid presentation
// writes, read back from a two-column grid. Apart from them because the
// grids' headers and the connection's do not go into one unit.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/views/view_presentation.h"
#include "components/halvex_grid.h"

namespace halvex::view_testing {

std::vector<std::string> GridLines(const std::function<void(std::shared_ptr<IViewPresentation>)>& write,
                                   ui::TComponent* owner) {
    auto* grid = new TPersistentGrid(owner);
    grid->GetColumns().Clear();
    grid->GetColumns().Add();
    grid->GetColumns().Add();
    write(TViewPresentationFactory::CreatePresentation(grid, 0));
    std::vector<std::string> rows;
    for (int row = grid->GetFixedRows() + 1; row < grid->GetRowLimit(); ++row) {
        TVariant label, value;
        grid->GetValue(0, row, label);
        grid->GetValue(1, row, value);
        rows.push_back(label.ToString() + " " + value.ToString());
    }
    return rows;
}

}  // namespace halvex::view_testing
