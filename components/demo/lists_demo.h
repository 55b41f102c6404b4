#pragma once
// A demonstration window with the list and picker components: the search
// combo box over vendors with sort keys, a lookup combo box of locations, a
// multi-column heading list with see and see-also pictures, the check-box
// list view of loans, a sorted grid of orders and the labels for cut names. The components' tests
// drive it headless; the screenshot and the keyboard test show it for real.

#include <string>
#include <vector>

#include "components/halvex_list_view.h"
#include "components/hint_labels.h"
#include "components/lookup_combo_box.h"
#include "components/multi_column_list_box.h"
#include "components/ovel_combo_box.h"
#include "components/ovel_grid.h"
#include "platform/ui/actions.h"
#include "platform/ui/forms.h"

namespace halvex::demo {

class TListsDemoForm : public ui::TForm {
public:
    explicit TListsDemoForm(ui::TComponent* owner);

    TOvelComboBox* VendorCombo;
    TOvelCustomLabel* VendorNameLabel;
    TLookupComboBox* LocationCombo;
    TEllipsisLabel* LocationLabel;
    TMultiColumnListBox* HeadingsList;
    THalvexListView* LoansList;
    TOvelGrid* OrdersGrid;
    ui::TActionList* Actions;
    ui::TAction* CopyAction;

    // The vendors in the order of their sort keys.
    std::vector<std::string> Vendors;
    std::vector<int> LocationCodes;
    ui::TBitmap SeePicture;
    ui::TBitmap SeeAlsoPicture;

    // Copies the rows of the focused list.
    void Copy();

private:
    void FillVendors();
    void FillHeadings();
    void FillLoans();
    void FillOrders();
};

}  // namespace halvex::demo
