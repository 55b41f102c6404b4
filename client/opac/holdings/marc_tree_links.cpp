/*
 * Supplies the link look and the link address for record tree cells.
 */
#include "client/opac/holdings/marc_tree_links.h"

#include "client/protocol/records/typed_tags.h"
#include "components/halvex_grid.h"

namespace halvex {

ui::TStringTreeCellStyle HyperlinkCellStyle()
{
    ui::TStringTreeCellStyle style;
    style.Color = THalvexCell::GetHyperlinkColor();
    style.Underline = THalvexCell::GetHyperlinkUnderline();
    return style;
}

std::string MARCTreeLinkAddress(const TMARCTag* tag)
{
    // The cast gives null for a null tag as well as for other field types, so both yield an empty
    // address.
    const auto* location = dynamic_cast<const TElectronicLocationTag*>(tag);
    return location ? location->GetURL() : std::string();
}

}  // namespace halvex
