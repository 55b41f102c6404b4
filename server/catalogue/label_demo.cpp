/*
 * Stores two demo titles with copies for printing labels. Each function stores its title first,
 * because the copies need the id as parent, and then gives every copy its own number and barcode.
 * The first title's barcodes are built from its id, while the second's are fixed in the header,
 * where the saved list's barcodes stand.
 */
#include "server/catalogue/label_demo.h"

#include <tuple>
#include <utility>

#include "server/catalogue.h"
#include "server/iso_record.h"
#include "server/item_records.h"
#include "server/opac_records.h"

namespace halvex::server {

TDemoLabelItems AddDemoLabelItems(TCatalogue& catalogue)
{
    TDemoLabelItems demo;
    TIsoRecord title;
    title.Leader = "00000nam a2200000 a 4500";
    title.Fields.push_back({"001", "hxlabel1"});
    title.Fields.push_back({"008", "200115s2020    xx            000 0 eng d"});
    // Two $a in one field: the subfields are a list, so codes can repeat and keep their order.
    // Field 300 likewise has a $b between two $a.
    title.Fields.push_back({"099", DataField("  ", {{'a', "QA76.9"}, {'a', ".L33 2020"}})});
    title.Fields.push_back({"100", DataField("1 ", {{'a', "Lindqvist, Maja,"}, {'d', "1970-"}})});
    // The blanks around the title are part of the stored value, so a reader of this field gets
    // them too.
    title.Fields.push_back({"130", DataField("0 ", {{'a', " Spine labels. "}})});
    title.Fields.push_back({"245", DataField("10", {{'a', "Spine labels in practice."}, {'n', "Part 2,"},
                                                    {'p', "Call numbers /"}, {'c', "Maja Lindqvist."}})});
    title.Fields.push_back({"300", DataField("  ", {{'a', "xii, 240 p. "}, {'b', "ill."}, {'a', " 1 folded map"}})});
    title.Fields.push_back({"505", DataField("0 ", {{'a', "Shelving"}, {'g', "pt. 1"}, {'r', "Maja Lindqvist"},
                                                    {'t', "Call numbers"}, {'u', "https://labels.example.org/505"}})});
    title.Fields.push_back({"505", DataField("0 ", {{'a', "Label printers"}})});
    demo.Title = catalogue.StoreRecord(-1, BuildIso(title));

    // Reads demo.Title, so it may be called only after the title is stored. The barcode joins
    // "3970", the title's id, a 0 and the copy number: title 5 and copy 12 give 39705012.
    const auto item = [&](int number, const std::string& callNumber) {
        TItemCopy copy;
        copy.Barcode = "3970" + std::to_string(demo.Title) + "0" + std::to_string(number);
        copy.Location = copy.ShelfLocation = 10000;
        copy.Copy = number;
        copy.CallNumber = callNumber;
        copy.ItemClass = 1;
        copy.LoanPeriod = 28;
        return std::make_pair(catalogue.StoreItem(-1, demo.Title, copy), copy.Barcode);
    };
    // The pair of id and barcode is unpacked into two fields of the result, in that order.
    std::tie(demo.Labelled, demo.LabelledBarcode) = item(12, "QA76.73 .J38 1999");
    SetItemDetails(catalogue, demo.Labelled,
                   {GrsElement(158, 1, GrsText("ACC-2020-0012")), GrsElement(179, 1, GrsText("AV 77")),
                    GrsElement(196, 1, GrsText("LBL 42 .A1")), GrsElement(168, 1, GrsNumber(3)),
                    GrsElement(148, 1, GrsNumber(2))});
    // This copy gets neither a call number nor details, so the title's 099 is the only call number
    // at hand.
    std::tie(demo.Uncalled, demo.UncalledBarcode) = item(1, "");
    return demo;
}

// Returns the title's id; the copies are found by their barcodes.
int64_t AddDemoSpineListItems(TCatalogue& catalogue)
{
    TIsoRecord title;
    title.Leader = "00000nam a2200000 a 4500";
    title.Fields.push_back({"001", "hxlabel2"});
    title.Fields.push_back({"008", "261201s2026    xx            000 0 eng d"});
    title.Fields.push_back({"245", DataField("00", {{'a', "New books on the cart."}})});
    const int64_t id = catalogue.StoreRecord(-1, BuildIso(title));
    const char* const callNumbers[] = {"PZ7.1 .A47 2026", "QA76.76 .B55 2026", "TX714 .C66 2026"};
    // The index pairs each call number with a barcode from the header and gives the copy number i
    // + 1. Both arrays need at least as many entries as the loop has rounds.
    for (int i = 0; i < 3; ++i) {
        TItemCopy copy;
        copy.Barcode = kDemoSpineListBarcodes[i];
        copy.Location = copy.ShelfLocation = 10000;
        copy.Copy = i + 1;
        copy.CallNumber = callNumbers[i];
        copy.ItemClass = 1;
        copy.LoanPeriod = 28;
        catalogue.StoreItem(-1, id, copy);
    }
    return id;
}

}  // namespace halvex::server
