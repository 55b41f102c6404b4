#pragma once
// Link cells of the OPAC windows' record trees: the look of a link (the
// user's hyperlink colour and underline) and the address a MARC row's field
// links to.

#include <string>

#include "platform/ui/string_tree.h"

namespace halvex {

class TMARCTag;

// The style of a cell that holds a link.
ui::TStringTreeCellStyle HyperlinkCellStyle();

// The address of an electronic-location field; empty for any other field and
// for a field that makes no address.
std::string MARCTreeLinkAddress(const TMARCTag* tag);

}  // namespace halvex
