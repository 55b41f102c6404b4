/*
 * Fills a catalogue with four small titles and their items and returns the ids and barcodes. Each
 * title is stored before its items because they need its id as their parent. The items differ only
 * in barcode, copy number and details, which hold the staff notes and accession numbers that tie
 * them together.
 */
#include "server/catalogue/item_groups_demo.h"

#include "server/catalogue.h"
#include "server/iso_record.h"
#include "server/item_records.h"
#include "server/opac_records.h"

namespace halvex::server {

TBatchItemDemo AddBatchItemDemo(TCatalogue& catalogue)
{
    TBatchItemDemo demo;
    // Returns the id the catalogue gave the new record, which the items then take as parent.
    const auto title = [&](const char* control, const char* name) {
        TIsoRecord record;
        record.Leader = "00000nam a2200000 a 4500";
        record.Fields.push_back({"001", control});
        record.Fields.push_back({"008", "061215s2020    xx            000 0 eng d"});
        record.Fields.push_back({"245", DataField("10", {{'a', name}})});
        return catalogue.StoreRecord(-1, BuildIso(record));
    };
    // The details come by value because the group element is added to them here. StoreItem has to
    // run first, as SetItemDetails needs the item's id.
    const auto item = [&](int64_t parent, const std::string& barcode, int copyNumber,
                          std::vector<TBERValue> details) {
        TItemCopy copy;
        copy.Barcode = barcode;
        copy.Location = copy.ShelfLocation = 10000;
        copy.Copy = copyNumber;
        copy.CallNumber = "QA 76.9 .B38 2020";
        copy.ItemClass = 1;
        copy.LoanPeriod = 28;
        const int64_t id = catalogue.StoreItem(-1, parent, copy);
        // In no group: the stored 0 keeps the item lists' demo group away.
        details.push_back(GrsElement(194, 1, GrsNumber(0)));
        SetItemDetails(catalogue, id, details);
        return barcode;
    };
    // A note is one element whatever its number of lines; CR LF separates the lines, as in "BK
    // 39200000000011\r\nCD-ROM in pocket".
    const auto note = [](const std::string& text) { return GrsElement(28, 1, GrsText(text)); };

    demo.BookTitle = title("hxgroup1", "Book with accompanying parts /");
    const std::string first = "39200000000011";
    const std::string second = "39200000000021";
    // A braced list is evaluated from left to right, so the items are stored in the order written.
    // Copies 2 and 3 name copy 1 by its barcode, and copies 5 and 6 name copy 4.
    demo.BookItems = {
        item(demo.BookTitle, first, 1, {note("Main volume")}),
        item(demo.BookTitle, "39200000000012", 2, {note("BK " + first + "\r\nCD-ROM in pocket")}),
        item(demo.BookTitle, "39200000000013", 3, {note("BK " + first)}),
        item(demo.BookTitle, second, 4, {note("Teacher's edition")}),
        item(demo.BookTitle, "39200000000022", 5, {note("ML " + second)}),
        // Written without a blank after the code.
        item(demo.BookTitle, "39200000000023", 6, {note("BK" + second + "\r\nAnswer key")}),
        item(demo.BookTitle, "39200000000031", 7, {}),
        item(demo.BookTitle, "39200000000032", 8, {}),
    };

    demo.AVTitle = title("hxgroup2", "Sounds of the seasons [sound recording].");
    const auto part = [](const std::string& accession) {
        return std::vector<TBERValue>{GrsElement(30, 1, GrsText("Group: 3 parts")),
                                      GrsElement(158, 1, GrsText(accession))};
    };
    // The parts share the number A100; the second and third add a letter to it. The text "Group: 3
    // parts" matches the number of items here and has to change with it.
    demo.AVItems = {item(demo.AVTitle, "39200000000041", 1, part("A100")),
                    item(demo.AVTitle, "39200000000042", 2, part("A100a")),
                    item(demo.AVTitle, "39200000000043", 3, part("A100b"))};

    demo.LastCopyTitle = title("hxgroup3", "The only copy left /");
    // The empty details still gain the stored 0, so this item has a details row too.
    demo.LastCopy = item(demo.LastCopyTitle, "39200000000051", 1, {});

    demo.OverdueTitle = title("hxgroup4", "Never returned : a history /");
    demo.OverdueItems = {item(demo.OverdueTitle, "39200000000061", 1, {}),
                         item(demo.OverdueTitle, "39200000000062", 2, {}),
                         item(demo.OverdueTitle, "39200000000063", 3, {})};
    return demo;
}

}  // namespace halvex::server
