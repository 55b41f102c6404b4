#include "client/acqz/orders/po_window.h"

#include "platform/ui/forms.h"

namespace halvex {

std::vector<IPurchaseOrderWindow*> OpenPurchaseOrderWindows()
{
    std::vector<IPurchaseOrderWindow*> windows;
    // Closed, hidden and closing windows take no new line.
    for (ui::TForm* form : ui::Application().OpenForms())
        if (auto* window = dynamic_cast<IPurchaseOrderWindow*>(form)) windows.push_back(window);
    return windows;
}

}  // namespace halvex
