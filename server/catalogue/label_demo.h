#pragma once
// The spine and property labels' demo: a title with the fields the label
// tokens read (100, 130, 245 $a $n $p $c, 300, two 505s and a 099), a copy
// with a call number, an accession number, the other accession number
// (179), the label's call number (196), a collection code and a
// non-parameterized shelf location, and a copy without a call number, whose
// label takes the title's 099.

#include <cstdint>
#include <string>

namespace halvex::server {

class TCatalogue;

struct TDemoLabelItems {
    int64_t Title = -1;
    int64_t Labelled = -1;  // call number "QA76.73 .J38 1999", copy 12, tags 158, 179, 196, 168 and 148
    int64_t Uncalled = -1;  // no call number
    std::string LabelledBarcode;
    std::string UncalledBarcode;
};
TDemoLabelItems AddDemoLabelItems(TCatalogue& catalogue);

// The copies of the saved list "New books spine labels" (demo/saved-lists.txt):
// a title "New books on the cart." (hxlabel2) with three copies whose
// barcodes the list names, each with a call number. The title's id.
inline constexpr const char* kDemoSpineListBarcodes[] = {"31000000000011", "31000000000029", "31000000000037"};
int64_t AddDemoSpineListItems(TCatalogue& catalogue);

}  // namespace halvex::server
