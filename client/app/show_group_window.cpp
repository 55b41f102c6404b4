#include "client/app/show_group_services.h"

#include "client/cat/items/groups/item_group_windows.h"

namespace halvex {

void ShowItemGroupOfBarcode(const std::string& barcode)
{
    // A connection of its own for the search, given back when done.
    TShowGroupManager().ShowGroupOfBarcode(barcode);
}

}  // namespace halvex
