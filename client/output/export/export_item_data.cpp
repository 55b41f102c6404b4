/*
 * Builds the heading texts of an item report, reading the barcode from the item's element 25;
 * without an item the title ends after its blank.
 */
#include "client/output/export/export_item_data.h"

#include "client/output/pse_module.h"
#include "client/protocol/records/catalogue/opac_schema_readers.h"

namespace halvex {

std::string TExportItemData::GetFormatName() const { return GetPSEText("PSEItemRecordFormat"); }

std::string TExportItemData::GetTitle() const
{
    return GetPSEText("PSEItemInfoForBarcode") + " " + (item_ ? item_->GetElementText(25) : std::string());
}

}  // namespace halvex
