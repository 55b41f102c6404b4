/*
 * Stores a demonstration title with its holdings, items, an authority record and a note, and adds
 * extra elements to that title's OPAC record. The two public functions meet in the 035 $a: the
 * first writes the mark into the stored record, the second parses the record it is given and goes
 * on only if it finds the mark. The extras are built from constants on each call and are not read
 * from the catalogue. Circulars and boxes are subtrees, repeated under one tag and told apart by
 * their occurrence number.
 */
#include "server/catalogue/opac_record_extras.h"

#include "server/acquisitions/acq_status_demo.h"
#include "server/catalogue.h"
#include "server/iso_record.h"
#include "server/opac_records.h"

namespace halvex::server {
namespace {

// The first three numbers go both into the 852 $b of the holdings and into the Location of the
// items, so a copy and its holdings record name the same place. The last serves as the destination
// of a box.
constexpr int kMainLocation = 10000;
constexpr int kBranchLocation = 10001;
constexpr int kCountyLocation = 20000;
constexpr int kNorthParticipant = 30000;

TBERValue Date(const std::string& text) { return TBERValue::Choice(-24, TBERValue::Text(text)); }
TBERValue Flag(bool value) { return TBERValue::Choice(-1, TBERValue::Boolean(value)); }

std::string Holdings(int64_t title, int institution, int location)
{
    TIsoRecord marc;
    marc.Leader = "00000nx  a2200000un 4500";
    // StoreHoldings is given no title number beside the record, so this 004 is what ties the
    // holdings to the title. The title must have its number before this is built.
    marc.Set("004", std::to_string(title));
    marc.Set("008", "0612150u    8   4001uueng0000000");
    marc.Fields.push_back({"852", DataField("0 ", {{'a', std::to_string(institution)},
                                                   {'b', std::to_string(location)},
                                                   {'h', "Z 699 .H35 2026"}})});
    return BuildIso(marc);
}

// A circular of the customer (types and statuses coded, as the client's
// tables number them).
TBERValue Circular(int id, const char* number, const char* name, const char* created, const char* closed, int type,
                   int status)
{
    // The children are tagged 204 to 210 in the order of the parameters. Both dates are added
    // unconditionally, unlike the date of a shipment.
    return GrsSubtree({GrsElement(204, 1, GrsNumber(id)), GrsElement(205, 1, GrsText(number)),
                       GrsElement(206, 1, GrsText(name)), GrsElement(207, 1, Date(created)),
                       GrsElement(208, 1, Date(closed)), GrsElement(209, 1, GrsNumber(type)),
                       GrsElement(210, 1, GrsNumber(status))});
}

// A box a copy of the title went in; no date while it is not shipped.
TBERValue Shipment(const char* box, int location, const char* shippingId, const char* date, int status)
{
    std::vector<TBERValue> children = {GrsElement(218, 1, GrsText(box)), GrsElement(219, 1, GrsNumber(location)),
                                       GrsElement(220, 1, GrsText(shippingId))};
    // An empty date leaves element 221 out altogether, and the status still follows as 222. The
    // pointer itself must not be null, since it is read here.
    if (*date) children.push_back(GrsElement(221, 1, Date(date)));
    children.push_back(GrsElement(222, 1, GrsNumber(status)));
    return GrsSubtree(std::move(children));
}

// The adjacent literals join into one string. It is written by hand and not made from the stored
// record, so a change to the title's 245 or 650 has to be made here as well.
const char* const kDemoXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<record xmlns=\"http://www.loc.gov/MARC21/slim\"><leader>00000nam a2200000 a 4500</leader>"
    "<datafield tag=\"245\" ind1=\"1\" ind2=\"0\"><subfield code=\"a\">Record view demonstration title :</subfield>"
    "<subfield code=\"b\">fifty copies in five places.</subfield></datafield>"
    "<datafield tag=\"650\" ind1=\" \" ind2=\"0\"><subfield code=\"a\">Cataloging</subfield></datafield></record>";

}  // namespace

int64_t AddDemoRecordViewTitles(TCatalogue& catalogue)
{
    TIsoRecord title;
    title.Leader = "00000nam a2200000 a 4500";
    title.Fields.push_back({"008", "061215s2026    xx            000 0 eng d"});
    title.Fields.push_back({"035", DataField("  ", {{'a', kRecordViewDemoTitle}})});
    title.Fields.push_back({"100", DataField("1 ", {{'a', "Lindqvist, Maja."}})});
    title.Fields.push_back({"245", DataField("10", {{'a', "Record view demonstration title :"},
                                                   {'b', "fifty copies in five places."}})});
    title.Fields.push_back({"260", DataField("  ", {{'a', "Halvex City :"}, {'b', "Demo Press,"}, {'c', "2026."}})});
    title.Fields.push_back({"650", DataField(" 0", {{'a', "Cataloging"}})});
    title.Fields.push_back({"856", DataField("40", {{'u', "https://catalogue.example.org/view-demo"}})});
    // The number -1 asks for a new record. A negative answer goes straight back to the caller,
    // before any holdings or items are stored for a title that does not exist.
    const int64_t id = catalogue.StoreRecord(-1, BuildIso(title));
    if (id < 0) return id;
    // Five holdings: three main, one branch, and one at the county library,
    // which the city library's users do not see.
    const struct {
        // The item counts add up to 20 + 20 + 10 + 0 + 0 = 50 in five rows, and must agree with
        // kRecordViewDemoItems and kRecordViewDemoHoldings. The last two rows give holdings
        // records without copies.
        int Institution, Location, Items;
    } holdings[] = {{1, kMainLocation, 20}, {1, kBranchLocation, 20}, {2, kCountyLocation, 10},
                    {1, kMainLocation, 0}, {1, kBranchLocation, 0}};
    for (const auto& h : holdings) catalogue.StoreHoldings(-1, Holdings(id, h.Institution, h.Location));
    int copy = 0;
    for (const auto& h : holdings)
        for (int n = 0; n < h.Items; ++n) {
            TItemCopy item;
            // The copy number runs on across the holdings: 1 to 20 main, 21 to 40 branch, 41 to 50
            // county. The text of the note below depends on this. Barcodes run from 39500001001 to
            // 39500001050.
            item.Copy = ++copy;
            item.Barcode = "3950000" + std::to_string(1000 + copy);
            item.Location = h.Location;
            item.ShelfLocation = h.Location;
            item.CallNumber = "Z 699 .H35 2026";
            // The classes repeat as 2, 3, 1: copy 1 gets 2, copy 2 gets 3 and copy 3 gets 1.
            item.ItemClass = 1 + copy % 3;
            item.LoanPeriod = h.Location == kCountyLocation ? 0 : 28;
            item.Flags = h.Location == kCountyLocation ? "NNYNN" : "YNNNN";
            catalogue.StoreItem(-1, id, item);
        }

    TIsoRecord authority;
    authority.Leader = "00000nz  a2200000n  4500";
    authority.Fields.push_back({"008", "061215n| azannaabn          |a aaa      "});
    // The heading is the same text as the title's 100, so the two belong together; the 400 adds a
    // variant form.
    authority.Fields.push_back({"100", DataField("1 ", {{'a', "Lindqvist, Maja."}})});
    authority.Fields.push_back({"400", DataField("1 ", {{'a', "Lindqvist, M."}})});
    authority.Fields.push_back({"670", DataField("  ", {{'a', "Record view demonstration title, 2026."}})});
    catalogue.LoadRecords(BuildIso(authority));

    TIsoRecord note;
    note.Leader = "00000nal a2200000 a 4500";
    note.Fields.push_back({"245", DataField("00", {{'a', "Note on the record view demonstration title."}})});
    note.Fields.push_back({"500", DataField("  ", {{'a', "Copies 41 to 50 are kept at the county library."}})});
    catalogue.StoreRecord(-1, BuildIso(note));
    return id;
}

void AppendOPACRecordExtras(TBERValue& elements, const std::string& marc, bool full)
{
    const std::optional<TIsoRecord> record = ParseIso(marc);
    // A record that cannot be parsed is treated like any other title: the list stays as it was.
    if (!record || record->Subfield("035", 'a') != kRecordViewDemoTitle) return;
    auto& list = elements.Items();
    // The title has archived versions.
    for (TBERValue& element : list)
        if (element.GetCount() > 3 && element[0].GetInt() == 4 && element[1].GetAlternative().GetInt() == 60)
            element[3] = Flag(true);
    list.push_back(GrsElement(211, 1, GrsText(kDemoXml)));
    // A brief record ends here, with the archive flag and the XML.
    if (!full) return;
    list.push_back(DemoAcqStatuses());
    // Circulars: closed books, approved music; boxes: shipped to North, one being packed for South.
    list.push_back(GrsElement(203, 1, Circular(71, "C-2026-01", "Spring acquisitions", "20260302093000",
                                               "20260331170000", 0, 3)));
    list.push_back(GrsElement(203, 2, Circular(72, "C-2026-02", "Summer reading", "20260601080000",
                                               "20260630160000", 1, 2)));
    list.push_back(GrsElement(217, 1, Shipment("B30000-0001", kNorthParticipant, "2026/1", "20260412120000", 2)));
    // The empty date makes Shipment leave the date element out.
    list.push_back(GrsElement(217, 2, Shipment("B31000-0001", 99999, "", "", 0)));
}

}  // namespace halvex::server
